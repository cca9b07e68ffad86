#include "layout/ruby_text.h"

#include <algorithm>
#include <cwchar>

#include "base/int_math.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/story.h"
#include "docstruct/field_record.h"
#include "graphics/device_context.h"
#include "graphics/text_runs.h"
#include "layout/layout_measure.h"
#include "layout/line_records.h"
#include "layout/paint_flags.h"

namespace {

constexpr int kUnitsPerPoint = 1200 / 72;

// The reading's format: the base's with the reading's size (half the
// base's when the field names none), on every script.
int RubyFormat(Document* doc, int baseFormat, const uint16_t* record) {
    if (baseFormat < 0 || baseFormat >= doc->charFormats.count) return -1;
    CharFormat f = doc->charFormats.items[baseFormat];
    const int halfPoints = GetRubyHalfPoints(record);
    const int size = halfPoints > 0 ? MulDivRound(halfPoints, 1200, 144) : std::max(1, int(f.westernSize) / 2);
    f.westernSize = f.asianSize = f.complexSize = int16_t(std::clamp(size, 1, 0x7FFF));
    f.baselineShift = 0;
    const int index = FindOrAddCharFormat(doc, &f, -1);
    return index < 0 || (index & 0x8000) ? -1 : index;
}

int RubyLength(const wchar_t* ruby) { return int(std::min<size_t>(wcslen(ruby), 1024)); }

// The reading's baseline above the base's: the raise the field gives, but
// never so low that the reading touches the base's letters.
int RubyRaise(const uint16_t* record, int baseAscent, int rubyDescent) {
    return std::max(GetRubyRaisePoints(record) * kUnitsPerPoint, baseAscent + rubyDescent);
}

// The ruby field record whose base text starts at the run's first unit:
// the record's head stands right before its payload.
const uint16_t* RubyFieldOfRun(const Paragraph* para, const TextRun& run) {
    if (!(run.flags & kRunFlagField) || run.offset < kFieldHeadUnits) return nullptr;
    const uint16_t* head = para->text + run.offset - kFieldHeadUnits;
    if (head[0] != kEscField || (head[2] & 0xFF) != kFieldRuby) return nullptr;
    if (!IsFieldRecordSound(head, para->length - (run.offset - kFieldHeadUnits))) return nullptr;
    return head;
}

}  // namespace

void PlaceRubyRecords(LayoutContext* c, const uint16_t* record, int paragraphFirst, int first, int end) {
    if (end <= first) return;
    LineRecord* head = PeekLayoutLine(c, first);
    LineRecord* last = PeekLayoutLine(c, end - 1);
    if (!head || !last) return;
    const wchar_t* ruby = GetRubyText(record);
    const int n = RubyLength(ruby);
    if (n == 0) return;
    const int format = RubyFormat(c->doc, head->charFormat, record);
    if (format < 0) return;
    int ascent = 0, descent = 0;
    if (!SelectMeasureFont(c->doc, format, ruby[0], &ascent, &descent)) return;
    int rubyWidth = 0;
    for (int i = 0; i < n; ++i) rubyWidth += MeasureChar(c->doc, ruby[i]);
    int baseWidth = 0, baseAscent = 0;
    for (int i = first; i < end; ++i) {
        const LineRecord* r = PeekLayoutLine(c, i);
        if (!r) return;
        baseWidth += r->width;
        baseAscent = std::max(baseAscent, int(r->ascent));
    }
    const int top = RubyRaise(record, baseAscent, descent) + ascent;
    if (top > head->ascent) head->ascent = int16_t(std::min(top, 0x7FFF));
    // A wider reading overhangs its base equally on both sides: the base
    // stands apart from the text before and after it by half the excess.
    if (rubyWidth <= baseWidth) return;
    int before = (rubyWidth - baseWidth) / 2;
    LineRecord* previous = first > paragraphFirst ? PeekLayoutLine(c, first - 1) : nullptr;
    if (previous && !(previous->flags & (kRecTab | kRecLineBreak))) previous->width = int16_t(std::min(previous->width + before, 0x7FFF));
    else before = 0;
    last->width = int16_t(std::min(last->width + rubyWidth - baseWidth - before, 0x7FFF));
}

void DrawRubyOverRun(Document* doc, DeviceContext* dc, const Paragraph* para, int runIndex, int32_t baseline,
                     uint16_t options) {
    const TextRun& run = para->runs[runIndex];
    const uint16_t* record = RubyFieldOfRun(para, run);
    if (!record) return;
    const wchar_t* ruby = GetRubyText(record);
    const int n = RubyLength(ruby);
    const int format = n > 0 ? RubyFormat(doc, run.charFormat, record) : -1;
    if (format < 0) return;
    int ascent = 0, descent = 0;
    if (!SelectMeasureFont(doc, format, ruby[0], &ascent, &descent)) return;
    int32_t width = 0;
    for (int i = 0; i < n; ++i) width += MeasureChar(doc, ruby[i]);
    // Centred over the base's letters, as they are measured in the line.
    const uint16_t* base = GetFieldData(record);
    int baseLength = 0;
    while (base[baseLength]) ++baseLength;
    const int32_t baseWidth = MeasureTextWidth(doc, run.charFormat, base, baseLength);
    int baseAscent = 0, d = 0;
    SelectMeasureFont(doc, run.charFormat, wchar_t(base[0]), &baseAscent, &d);
    const int32_t x = run.x + (baseWidth - width) / 2;
    const int32_t y = baseline - RubyRaise(record, baseAscent, descent);
    RealiseFontForFormat(doc, format, ruby[0], dc);
    RECT clip = {x, run.lineTop, x + width + DeviceToLogicalWidth(dc, 1), baseline};
    DrawTextRun(dc, x, y, 0x8000, &clip, ruby, n, nullptr, options);
}
