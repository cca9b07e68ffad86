/*
 * Classes the two characters at a boundary and turns the pair into a gap width. EastAsianSpacing
 * holds the rule; SpaceBeforeRecord applies it while records are added, and SpacingAfterRun works
 * it out again from the paragraph's text. Both go through the one rule, so that the width added
 * and the width reported follow the same test.
 */
#include "layout/east_asian_spacing.h"

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "layout/line_records.h"
#include "services/char_classes.h"

namespace {

constexpr int kEastAsianBlock = 2;  // the block kind of CJK text
constexpr int kComplexBlock = 3;

enum Side { kOther, kEastAsian, kLatin, kDigit };

Side SideOf(wchar_t c) {
    if (c >= L'0' && c <= L'9') return kDigit;
    const int kind = GetCharBlockKind(c);
    if (kind == kEastAsianBlock) return kEastAsian;
    if (kind != kComplexBlock && c > 32 && IsLetterChar(c)) return kLatin;
    return kOther;
}

// The western size stands in when no Asian size is set. The division drops the remainder, so size
// 21 gives 5, and a bad index gives 0.
int QuarterOfSize(Document* doc, int format) {
    if (format < 0 || format >= doc->charFormats.count) return 0;
    const CharFormat& f = doc->charFormats.items[format];
    const int size = f.asianSize > 0 ? f.asianSize : f.westernSize;
    return size > 0 ? size / 4 : 0;
}

}  // namespace

int EastAsianSpacing(Document* doc, uint16_t paraFlags, int formatBefore, wchar_t before, int formatAfter, wchar_t after) {
    if (!(paraFlags & (kParaAutoSpaceLatin | kParaAutoSpaceDigits))) return 0;
    const Side a = SideOf(before), b = SideOf(after);
    // Exactly one side must be East Asian; two such characters, or none, get no gap.
    if ((a == kEastAsian) == (b == kEastAsian)) return 0;
    const Side other = a == kEastAsian ? b : a;
    const bool wanted = (other == kLatin && (paraFlags & kParaAutoSpaceLatin)) ||
                        (other == kDigit && (paraFlags & kParaAutoSpaceDigits));
    if (!wanted) return 0;
    return QuarterOfSize(doc, a == kEastAsian ? formatBefore : formatAfter);
}

void SpaceBeforeRecord(LayoutContext* c, int paragraphFirst, uint16_t paraFlags, int format, wchar_t first) {
    // With no record at or after paragraphFirst, the last one belongs to earlier text and must not
    // be widened.
    if (!(paraFlags & (kParaAutoSpaceLatin | kParaAutoSpaceDigits)) || c->lineCount <= paragraphFirst) return;
    LineRecord* r = PeekLayoutLine(c, c->lineCount - 1);
    if (!r || !r->paragraph || r->count == 0 || (r->flags & (kRecTab | kRecObject | kRecLineBreak))) return;
    if (r->first + r->count > r->paragraph->length) return;
    const wchar_t last = wchar_t(r->paragraph->text[r->first + r->count - 1]);
    const int gap = EastAsianSpacing(c->doc, paraFlags, r->charFormat, last, format, first);
    // Width is 16 bits, so a gap that would take it to 0x7FFF or beyond is left out.
    if (gap > 0 && r->width < 0x7FFF - gap) r->width = int16_t(r->width + gap);
}

int SpacingAfterRun(Document* doc, const Paragraph* para, int offset, int length, int format) {
    const ParaFormat* pf = GetParagraphFormat(doc, para);
    if (!pf || !(pf->flags & (kParaAutoSpaceLatin | kParaAutoSpaceDigits)) || length <= 0) return 0;
    const int end = offset + length;
    if (end > para->length) return 0;
    int next = end;
    while (next + kFormatEscUnits <= para->length && para->text[next] == kEscFormat) next += kFormatEscUnits;
    if (next >= para->length || para->text[next] <= kEscMarker) return 0;
    const wchar_t before = wchar_t(para->text[end - 1]), after = wchar_t(para->text[next]);
    // Tries the run's own format on both sides first, so the format lookup runs only for a pair
    // that yields a gap.
    if (EastAsianSpacing(doc, pf->flags, format, before, format, after) == 0) return 0;
    // If no format escape was skipped, the next character shares the run's format.
    const int afterFormat = next == end ? format : GetCharFormatAt(doc, para, next, nullptr);
    return EastAsianSpacing(doc, pf->flags, format, before, afterFormat < 0 ? format : afterFormat, after);
}
