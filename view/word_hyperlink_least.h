// Interning of hyperlinks: an equal entry of the document's table is
// shared, else the entry is added (entry 0 stands for none).
#pragma once

struct Document;
struct HyperlinkEntry;

// The index of an equal entry (kind, address and sub-address) or of the
// added one; the address is copied into the document's heap. -1 without
// memory.
int FindOrAddHyperlink(Document* doc, const HyperlinkEntry* entry);
