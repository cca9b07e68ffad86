// Pocket Word Ink files (binary documents of handheld word processors)
// into the body story of an empty document: paragraphs with their text,
// alignment, indents and bullets, and the character formats their codes
// give. Drawings and ink are passed over. Saving for such devices writes
// the Pocket Word form of RTF.
#pragma once
#include <cstdint>

struct Document;

// 1 read (also when the file ends early: what was read whole stays), 0
// when it cannot be opened, does not begin with the Pocket Word Ink magic
// or ends before its font records; 0 leaves the document as it was.
int ImportPocketWordInk(Document* doc, const wchar_t* path);

// The document saved as Pocket Word RTF: what ExportRtf gives in its
// Pocket Word mode (1 written, 0 not, the user told why).
int ExportPocketWord(Document* doc, const wchar_t* path);
