/*
 * Turns the first letter of a paragraph into a line record of its own and works out the space
 * around it. PrepareDropCapRecord cuts, formats and measures the letter and sets kLineDropCap.
 * SetDropCapState, GetFirstLineBand and SetStoredDropCapRun find the entry again through that
 * mark, so a record without it gets the ordinary result. SetDropCapState also reads the record's x
 * and y, so the record must be placed first.
 */
#include "layout/drop_cap_lines.h"

#include "base/int_math.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "layout/layout_measure.h"
#include "layout/line_breaking.h"
#include "layout/line_records.h"
#include "docmodel/format_records.h"

namespace {

// Entry words after the flags: left, top, right and bottom distances.
constexpr int kLeft = 0, kTop = 1, kRight = 2, kBottom = 3;

bool IsTab(const LineRecord* r) { return (r->flags & 0x0404) == kRecTab; }

}  // namespace

const FormatRecord* GetParagraphDropCap(Document* doc, const Paragraph* para) {
    if (!para || doc->viewMode == 3) return nullptr;
    const ParaFormat* pf = GetParagraphFormat(doc, para);
    const int alignment = pf->flags & 3;
    // Index 0 counts as no entry, so only 1 to count - 1 is looked up.
    if (pf->formatRecord <= 0 || pf->formatRecord >= doc->formatRecords.count || (alignment != 0 && alignment != 3))
        return nullptr;
    const FormatRecord* entry = &doc->formatRecords.items[pf->formatRecord];
    return (entry->flags & kFormatRecordFree) || !(entry->flags & kFormatRecordKind) ? nullptr : entry;
}

const FormatRecord* GetRecordDropCap(Document* doc, const LineRecord* r) {
    return r && (r->lineFlags & kLineDropCap) ? GetParagraphDropCap(doc, r->paragraph) : nullptr;
}

int DropCapKind(const FormatRecord* entry) { return entry ? entry->flags & kFormatRecordKind : 0; }

int DropCapSideRoom(const FormatRecord* entry) { return entry ? entry->values[kLeft] + entry->values[kRight] : 0; }

int PrepareDropCapRecord(LayoutContext* c, int i) {
    Document* doc = c->doc;
    LineRecord* r = PeekLayoutLine(c, i);
    const FormatRecord* entry = r ? GetParagraphDropCap(doc, r->paragraph) : nullptr;
    if (!entry || (r->flags & kRecObject) || (r->lineFlags & kLinePageField)) return 0;
    if (r->count > 1 || (r->count == 1 && IsTab(r))) {
        if (!SplitLineRecord(c, i, 1, -1)) return 0;
        // Fetched again because the split changes the record list.
        r = PeekLayoutLine(c, i);
        // The first half ends no line: the rest of the word follows it.
        r->lineFlags &= ~uint32_t(kLineEndMask | kLineParaEnd);
    }
    if (r->count != 1 || IsTab(r)) return 0;
    const wchar_t letter = wchar_t(r->paragraph->text[r->first]);
    if (entry->attributeSet >= 0 && entry->attributeSet < doc->attributeSets.count &&
        r->charFormat >= 0 && r->charFormat < doc->charFormats.count) {
        // Changes a copy, since other text may use the same table entry; a negative index below
        // leaves the record in its old format.
        CharFormat f = doc->charFormats.items[r->charFormat];
        ApplyAttributeSetToCharFormat(&f, &doc->attributeSets.items[entry->attributeSet]);
        const int index = FindOrAddCharFormat(doc, &f, -1);
        if (index >= 0) r->charFormat = int16_t(index);
    }
    int a = 0, d = 0;
    if (SelectMeasureFont(doc, r->charFormat, letter, &a, &d)) {
        r->ascent = int16_t(a);
        r->descent = int16_t(d);
        r->width = int16_t(MeasureChar(doc, letter));
    }
    r->lineFlags |= kLineDropCap;
    return 1;
}

void SetDropCapState(LayoutContext* c, const LineRecord* r) {
    const FormatRecord* entry = GetRecordDropCap(c->doc, r);
    if (!entry) {
        c->dropCapKind = c->dropCapRight = c->dropCapBottom = c->dropCapWidth = 0;
        return;
    }
    c->dropCapKind = DropCapKind(entry);
    c->dropCapWidth = r->width + DropCapSideRoom(entry);
    c->dropCapRight = r->x + c->dropCapWidth;
    // A quarter of the ascent beyond ascentPart is taken off. With y 1000, ascent 800, ascentPart
    // 200, top 20 and bottom 30 this gives 1000 + 800 + 20 + 30 - 150 = 1700.
    c->dropCapBottom = r->y + r->ascent + entry->values[kTop] + entry->values[kBottom] -
                       MulDivRound(r->ascent - r->ascentPart, 25, 100);
}

int GetFirstLineBand(LayoutContext* c, int first, int height, int spaceAbove, int* bandTop) {
    const LineRecord* r = PeekLayoutLine(c, first);
    const FormatRecord* entry = GetRecordDropCap(c->doc, r);
    // A null entry has kind 0 and leaves here too, so r is not null below.
    if (DropCapKind(entry) != kDropCapRaised) return spaceAbove + height;
    const ParaFormat* pf = GetParagraphFormat(c->doc, r->paragraph);
    int a = 0, d = 0;
    SelectMeasureFont(c->doc, pf->markFormat, L' ', &a, &d);
    const int exact = (pf->lineSpacing & 0x8000) ? (pf->lineSpacing & 0x3FFF) : 0;
    // Rounds up to whole lines and moves the band top by the difference: exact 240 and needed 500
    // take 3 lines, 720, so the top moves down 220. The test also keeps a zero height out of the
    // division.
    if (exact > 0) {
        // The letter and the text below it take whole lines of the exact
        // height.
        const int needed = r->ascent + d;
        *bandTop += exact * ((needed + exact - 1) / exact) - needed;
    }
    return spaceAbove + r->ascent + d;
}

void SetStoredDropCapRun(Document* doc, const LineRecord& r, TextRun* run) {
    const FormatRecord* entry = GetRecordDropCap(doc, &r);
    if (!entry) return;
    run->x = int16_t(r.x + entry->values[kLeft]);
    run->width = int16_t(run->width + entry->values[kRight]);
    if (DropCapKind(entry) == kDropCapRaised) {
        run->baseline = r.ascent;
        run->textHeight = int16_t(r.ascent + r.lineHeight - r.ascentPart);
    } else {
        // Uses the same quarter as SetDropCapState, so y + textHeight equals dropCapBottom; change
        // both together. Ascent 800, ascentPart 200, top 20 and bottom 30 give baseline 670 and
        // height 700.
        run->baseline = int16_t(r.ascent + entry->values[kTop] - MulDivRound(r.ascent - r.ascentPart, 25, 100));
        run->textHeight = int16_t(run->baseline + entry->values[kBottom]);
    }
}
