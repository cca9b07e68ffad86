// The space a paragraph puts between East Asian text and the Latin letters
// or digits beside it, when it asks for it (kParaAutoSpaceLatin,
// kParaAutoSpaceDigits): a quarter of the East Asian text's size, added at
// the end of the earlier of the two line records.
#pragma once
#include <cstdint>

struct Document;
struct LayoutContext;
struct Paragraph;

// The extra width between the two characters in the paragraph's flags, in
// layout units; 0 where none goes.
int EastAsianSpacing(Document* doc, uint16_t paraFlags, int formatBefore, wchar_t before, int formatAfter, wchar_t after);

// Before a record of text in `format` starting with `first` is opened: the
// record before it, when it is text of the same paragraph (from record
// `paragraphFirst` on), gains the space between them.
void SpaceBeforeRecord(LayoutContext* c, int paragraphFirst, uint16_t paraFlags, int format, wchar_t first);

// The space a text run of the paragraph (its units [offset, offset +
// length) in `format`) carries at its end before the character after it:
// a justified run spreads only what it gained beyond it.
int SpacingAfterRun(Document* doc, const Paragraph* para, int offset, int length, int format);
