// The header and footer frames of a section's sets, made on first use.
#pragma once

struct Document;
struct FrameObject;

// The header (header 1) or footer frame of set setIndex (0 all or odd
// pages, 1 even pages) of the section, created with its story when
// missing; null when the set or the frame cannot be made.
FrameObject* GetHeaderFooterFrame(Document* doc, int section, int setIndex, int header, int styleIndex);
