// First-page headers and footers are text boxes on the body's drawing
// page, one of each kind per section: the reader makes them, the writer
// writes their text as the section's first-page header and footer.
#pragma once
#include <cstdint>

struct Document;
class TextBoxShape;

// The section's first-page header (kind 0x10000) or footer (0x20000) text
// box on the body's object layer, or null.
TextBoxShape* FindRtfFirstPageBox(Document* doc, int section, uint32_t kind);
