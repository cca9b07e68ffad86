// Interning of page formats: an equal entry of the document's table is
// shared, else the format is added.
#pragma once

struct Document;
struct PageFormat;

// The index of an equal page format (flags compared without bit 15), a
// reused free slot or a new entry; -1 without memory.
int FindOrAddPageFormat(Document* doc, const PageFormat* format, int ignored);
