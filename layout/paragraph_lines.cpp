#include "layout/paragraph_lines.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "layout/drop_cap_lines.h"
#include "layout/east_asian_spacing.h"
#include "layout/field_text_dispatch.h"
#include "layout/field_text_position.h"
#include "layout/inline_sizing_objects.h"
#include "layout/layout_measure.h"
#include "layout/line_breaking.h"
#include "layout/line_records.h"
#include "layout/positioned_object_anchors.h"
#include "layout/relayout.h"
#include "layout/ruby_text.h"
#include "layout/page_areas.h"
#include "layout/paragraph_preparation.h"
#include "layout/pagination.h"
#include "docmodel/list_paragraphs.h"

namespace {

constexpr int kBatchRecords = 100;
constexpr int kRecordWidthCut = 0x4000;

struct Walk {
    LayoutContext* c;
    Document* doc;
    Paragraph* para;
    CharFormat format;
    int formatIndex = -1;  // interned index of `format`, -1 when stale
    LineRecord open{};
    bool isOpen = false;
    int madeFrom = 0;  // line count when the paragraph began
    bool failed = false;

    int Index() {
        if (formatIndex < 0) formatIndex = FindOrAddCharFormat(doc, &format, -1);
        return formatIndex < 0 ? 0 : formatIndex;
    }
    bool Hidden() const { return IsFormatHidden(c, &format) != 0; }
    void Close(int end) {
        if (!isOpen) return;
        isOpen = false;
        if (!AppendLineRecord(c, &open, end)) failed = true;
    }
    void Start(int p, wchar_t ch) {
        StartLineRecord(doc, para, Index(), ch, p, &open);
        isOpen = true;
    }
};

// The display text of a field record inside its payload, or -1.
int FieldTextStart(Walk& w, int p, int n) {
    int removal = 0;
    const wchar_t* text = GetFieldText(w.c->story, w.para, w.para->text + p, &w.format, kFieldModeLayout, &removal);
    if (!text) return -1;
    const uint16_t* t = reinterpret_cast<const uint16_t*>(text);
    const uint16_t* payload = w.para->text + p + 3;
    if (t < payload || t >= payload + n) return -1;
    return int(t - w.para->text);
}

// A paragraph of a table cell is formatted again each time its cell is
// measured or laid out, at every level of nesting above it, and a long
// paragraph that a cell or frame resumes in each of its areas each time
// from its start. Its records depend only on its text and formats, which
// a layout run does not change, so the paragraphs of cells and the long
// ones formatted in the run keep theirs (not those with fields, whose
// text may depend on the page, nor those with objects, which the walk
// anchors). Without it a paragraph over P pages costs P times its length,
// and a cell nested N deep is formatted for every measure above it.
constexpr int kKeptMinimumLength = 512;
// The records kept in all: past it the store starts again.
constexpr size_t kKeptRecordBudget = size_t(1) << 20;

struct KeptRecords {
    const uint16_t* text;
    int length;
    uint32_t layoutFlags;
    uint16_t flags, flags2;
    std::vector<LineRecord> records;
};

struct KeptStore {
    uint32_t run = 0;
    size_t records = 0;
    std::unordered_map<const Paragraph*, KeptRecords> byParagraph;
};

KeptStore& KeptParagraphs(uint32_t run) {
    static KeptStore kept;
    if (kept.run != run) {
        kept.byParagraph.clear();
        kept.records = 0;
        kept.run = run;
    }
    return kept;
}

bool KeepsRecords(const LayoutContext* c, const Paragraph* para) {
    const int kind = c->story ? (c->story->kindFlags & kStoryKindMask) : kStoryBody;
    return para->length >= kKeptMinimumLength || kind == kStoryCell;
}

// A run changes no text but by the preparation of a paragraph, which
// changes its length (codes and fields taken out) and leaves nothing to
// take out again: a paragraph met again in the run with the same text and
// length holds what it held, and is neither prepared nor walked again (a
// paragraph over many pages would be walked whole on each of them, at
// every level of nesting above it).
bool SameKeptParagraph(const KeptRecords& k, const Paragraph* para, uint32_t layoutFlags) {
    return k.text == para->text && k.length == para->length && k.layoutFlags == layoutFlags;
}

const KeptRecords* KeptRecordsOf(const LayoutContext* c, const Paragraph* para) {
    const uint32_t run = KeepsRecords(c, para) ? CurrentLayoutRun() : 0;
    if (!run) return nullptr;
    const KeptStore& kept = KeptParagraphs(run);
    const auto found = kept.byParagraph.find(para);
    return found != kept.byParagraph.end() && SameKeptParagraph(found->second, para, c->doc->layoutFlags) ? &found->second
                                                                                                          : nullptr;
}

}  // namespace

int FieldSwallowsBlanks(int type) { return type == 0 || type == 6 || type == 7 || type == 8 || type == 19; }

int FormatParagraphLines(LayoutContext* c, Paragraph* para) {
    const uint32_t run = KeepsRecords(c, para) ? CurrentLayoutRun() : 0;
    if (run) {
        if (const KeptRecords* found = KeptRecordsOf(c, para)) {
            const KeptRecords& k = *found;
            const int madeFrom = c->lineCount;
            for (LineRecord r : k.records) {
                if (!AppendLineRecord(c, &r, r.first + r.count)) {
                    while (c->lineCount > madeFrom) RemoveLineRecord(c, c->lineCount - 1);
                    return 0;
                }
            }
            para->flags = k.flags;
            para->flags2 = k.flags2;
            return 1;
        }
    }
    Walk w{c, c->doc, para, {}};
    const ParaFormat* pf = GetParagraphFormat(w.doc, para);
    const uint16_t paraFlags = pf->flags;
    const int base = pf->markFormat >= 0 && pf->markFormat < w.doc->charFormats.count ? pf->markFormat : 0;
    if (w.doc->charFormats.count > 0) w.format = w.doc->charFormats.items[base];
    else InitCharFormat(&w.format);
    w.formatIndex = w.doc->charFormats.count > 0 ? base : -1;
    w.madeFrom = c->lineCount;
    para->flags &= uint16_t(~0x0208);
    para->flags2 &= uint16_t(~kParaHidden);

    const uint16_t* t = para->text;
    const int length = para->length;
    int p = 0;
    bool swallow = false;
    bool lastWasText = false;
    bool emptyTypeZeroField = false;
    bool visible = false;
    bool keepable = run != 0;
    // The field whose display text is being walked.
    int fieldEnd = -1, fieldFirstRecord = 0, fieldAt = 0, fieldType = 0;
    uint32_t fieldKind = 0;

    while (!w.failed) {
        const uint16_t u = p < length ? t[p] : 0;
        if (u != 32) swallow = false;
        if (u == 0) {
            if (fieldEnd < 0) break;
            w.Close(p);
            if (fieldType == kFieldRuby) PlaceRubyRecords(c, t + fieldAt, w.madeFrom, fieldFirstRecord, c->lineCount);
            for (int i = fieldFirstRecord; i < c->lineCount; ++i) {
                LineRecord* r = PeekLayoutLine(c, i);
                r->flags |= kRecField | (i == fieldFirstRecord ? kRecFieldFirst : 0);
                r->lineFlags |= fieldKind;
            }
            p = fieldEnd;
            fieldEnd = -1;
            lastWasText = false;
            continue;
        }
        if (u == kEscFormat) {
            w.Close(p);
            while (p + kFormatEscUnits <= length && t[p] == kEscFormat) {
                ApplyFormatInstruction(w.doc, para, para->text + p, &w.format);
                p += kFormatEscUnits;
            }
            if (p < length && t[p] == kEscFormat) p = length;  // cut short
            w.formatIndex = -1;
            lastWasText = false;
            continue;
        }
        if (u == kEscObject) {
            keepable = false;
            w.Close(p);
            if (p + kObjectEscUnits > length) break;
            InlineObject* object = ObjectFromHandle(w.doc, HandleAt(t + p + 2));
            if (object) {
                object->anchorStory = c->story;
                object->anchorParagraph = para;
                object->anchorOffset = p;
                para->flags |= object->type == 2 ? 0x0001 : 0x0002;
            }
            if (!w.Hidden() && t[p + 1] == 0) {
                if (object) object->flags |= 0x0004;
                w.Start(p, L' ');
                w.open.flags |= kRecObject;
                if (object) SetObjectLineSize(&w.open, object);
                w.Close(p + kObjectEscUnits);
                visible = true;
            }
            p += kObjectEscUnits;
            lastWasText = false;
            continue;
        }
        if (u == kEscField) {
            keepable = false;
            // Head {3, n, type}, n payload units, trailer {255, n, 3}.
            const int n = p + 1 < length ? t[p + 1] : 0;
            const int end = p + n + kFieldEscOverhead;
            const int type = p + 2 < length ? (t[p + 2] & 0xFF) : 0;
            if (end > length || fieldEnd >= 0) {
                w.Close(p);
                p = end > length ? length : end;
                continue;
            }
            if (w.Hidden()) {
                p = end;
                continue;
            }
            w.Close(p);
            lastWasText = false;
            const int start = FieldTextStart(w, p, n);
            if (start >= 0 && t[start] != 0) {
                fieldKind = GetFieldResultLineFlags(w.doc, t + p);
                fieldEnd = end;
                fieldFirstRecord = c->lineCount;
                fieldAt = p;
                fieldType = type;
                p = start;
                visible = true;
                continue;
            }
            if (type == 0) emptyTypeZeroField = true;
            if (FieldSwallowsBlanks(type)) swallow = true;
            p = end;
            continue;
        }
        if (u == kEscMarker) {
            if (!w.Hidden() && w.isOpen) {
                w.open.lineFlags |= kLineMarker;
                w.Close(p);
            }
            ++p;
            continue;
        }
        if (w.Hidden()) {
            ++p;
            continue;
        }
        if (swallow && u == 32) {
            while (p < length && t[p] == 32) ++p;
            continue;
        }
        visible = true;
        if (u == 9 || u == 10) {
            if (!w.isOpen) w.Start(p, L' ');
            if (u == 10) {
                w.open.lineFlags |= kLineParaEnd;
                w.open.flags = uint16_t((w.open.flags | kRecLineBreak) & ~kRecTab);
            } else {
                w.open.flags = uint16_t((w.open.flags | kRecTab) & ~kRecLineBreak);
            }
            w.Close(p);
            ++p;
            lastWasText = false;
            continue;
        }
        if (!w.isOpen) {
            SpaceBeforeRecord(c, w.madeFrom, paraFlags, w.Index(), wchar_t(u));
            w.Start(p, wchar_t(u));
        }
        lastWasText = true;
        const int format = w.Index();
        int width = w.open.width;
        int a = 0, d = 0;
        SelectMeasureFont(w.doc, format, wchar_t(u), &a, &d);
        while (true) {
            width += MeasureChar(w.doc, wchar_t(t[p]));
            ++p;
            if (width > kRecordWidthCut) {
                w.open.width = int16_t(width);
                w.Close(p);
                break;
            }
            const uint16_t next = p < length ? t[p] : 0;
            if (next < 32 || (fieldEnd >= 0 && next == 0)) {
                w.open.width = int16_t(width);  // stays open at a control unit
                break;
            }
            if ((!IsSameFontVariant(w.doc, format, wchar_t(u), wchar_t(next)) &&
                 !ContinuesComplexStretch(wchar_t(u), t, p, length)) ||
                EastAsianSpacing(w.doc, paraFlags, format, wchar_t(t[p - 1]), format, wchar_t(next)) > 0) {
                w.open.width = int16_t(width);
                w.Close(p);
                break;
            }
        }
    }
    if (w.failed) {
        while (c->lineCount > w.madeFrom) RemoveLineRecord(c, c->lineCount - 1);
        return 0;
    }
    if (w.isOpen) {
        w.Close(p > length ? length : p);
    } else if (c->lineCount > w.madeFrom && (PeekLayoutLine(c, c->lineCount - 1)->flags & (kRecTab | kRecLineBreak)) &&
               !w.Hidden()) {
        // A tab or line break that ends the paragraph is followed by the
        // paragraph mark as a record of its own: the tab reaches its stop,
        // as one before text does, so that its leader or underline fills
        // the form line; after a line break the mark stands on a line of
        // its own, which the paragraph takes below the break's.
        w.Start(length, L' ');
        w.Close(length);
    } else if (!lastWasText && c->lineCount == w.madeFrom && emptyTypeZeroField) {
        w.format.westernSize = 2;  // a tenth of a point
        w.formatIndex = -1;
    }
    if (w.failed) {
        while (c->lineCount > w.madeFrom) RemoveLineRecord(c, c->lineCount - 1);
        return 0;
    }
    if (c->lineCount == w.madeFrom) {
        const bool hiddenAway = para->next && para->next->next && !visible && w.Hidden() &&
                                !(para->flags & (kParaOwnPageFormat | kParaSectionStart));
        if (hiddenAway) {
            para->flags2 |= kParaHidden;
        } else {
            LineRecord r;
            w.Start(length, L' ');
            r = w.open;
            w.isOpen = false;
            r.lineFlags |= kLineParaEnd;
            if (!AppendLineRecord(c, &r, length)) return 0;
        }
    } else if (w.Hidden()) {
        PeekLayoutLine(c, c->lineCount - 1)->lineFlags |= kLineHiddenMark;
    }
    if (keepable) {
        KeptStore& kept = KeptParagraphs(run);
        const size_t made = size_t(c->lineCount - w.madeFrom);
        if (kept.records + made > kKeptRecordBudget) {
            kept.byParagraph.clear();
            kept.records = 0;
        }
        KeptRecords k{para->text, para->length, c->doc->layoutFlags, para->flags, para->flags2, {}};
        k.records.reserve(made);
        for (int i = w.madeFrom; i < c->lineCount; ++i) k.records.push_back(*PeekLayoutLine(c, i));
        KeptRecords& slot = kept.byParagraph[para];
        kept.records = kept.records - slot.records.size() + made;
        slot = std::move(k);
    }
    return 1;
}

namespace {

// The first record of a body paragraph that anchors drawing objects is
// marked; a paragraph that gave no records hides its objects.
void MarkAnchoringParagraph(LayoutContext* c, Paragraph* para, int firstRecord) {
    if (!c->doc->objectLayer || para->order < c->nextAnchorParagraph) return;
    if (c->lineCount > firstRecord) {
        int next = kNoAnchorOrder;
        if (FindObjectsAnchoredAt(c->doc, para->order, &next))
            PeekLayoutLine(c, firstRecord)->lineFlags |= kLineAnchoredObject;
        c->nextAnchorParagraph = next;
    } else {
        HideObjectsAnchoredAt(c->doc, para->order);
    }
}

// Whether the story (other than the body) holds a list paragraph. A cell
// or frame laid out page by page asks in every batch; the document does
// not change while a layout run lasts, so each story is looked at once a
// run.
bool StoryHoldsListParagraph(LayoutContext* c) {
    static uint32_t run = 0;
    static std::unordered_map<const Story*, bool> known;
    const uint32_t now = CurrentLayoutRun();
    if (now == 0) return FindListParagraphInRange(c->doc, c->story, nullptr, nullptr) != nullptr;
    if (now != run) {
        known.clear();
        run = now;
    }
    const auto found = known.find(c->story);
    if (found != known.end()) return found->second;
    const bool holds = FindListParagraphInRange(c->doc, c->story, nullptr, nullptr) != nullptr;
    known.emplace(c->story, holds);
    return holds;
}

}  // namespace

int FormatPendingParagraphs(LayoutContext* c, Paragraph* seed) {
    if (!c->nextParagraph) return 1;
    const int atEntry = c->lineCount;
    Paragraph* para = c->nextParagraph;
    const int kind = c->story ? (c->story->kindFlags & kStoryKindMask) : kStoryBody;
    // A story other than the body that holds a list paragraph is laid out
    // as a restricted one; decided once for the whole batch.
    const int restricted = c->story != &c->doc->body && StoryHoldsListParagraph(c) ? 1 : 0;
    while (para) {
        if ((para->flags & kParaSectionStart) && para != c->sectionFirstParagraph) {
            // A section that goes on on the page of the one before joins
            // its run of lines.
            if (kind != kStoryBody || !SectionContinuesPage(c->doc, para)) break;
            c->currentSection = int16_t(para->section);
        }
        para->order = uint16_t(c->nextOrdinal);
        if (para == c->story->first || (para->flags & kParaOwnPageFormat))
            c->currentPageFormat = int16_t(para->pageFormat);
        else
            para->pageFormat = uint16_t(c->currentPageFormat);
        if (kind == kStoryBody) {
            para->section = uint16_t(c->currentSection);
        } else {
            para->section = 0;
            para->flags &= uint16_t(kind == kStoryFrame ? ~kParaSectionStart : ~(kParaSectionStart | 0x0004));
        }
        NumberParagraph(c->doc, c->story, para);
        if (para != seed && !KeptRecordsOf(c, para)) {
            CompactFormatCodes(c->doc, para);
            StripParagraphCodes(c->doc, c->story, para, restricted);
        }
        const int before = c->lineCount;
        const bool body = c->story == &c->doc->body;
        if (body) {
            if (c->bodyIndexOf != para) c->bodyIndex = IndexOfParagraph(c->story, para);
            SetBodyParagraphInLayout(c->doc, para, c->bodyIndex);
        }
        const int formatted = FormatParagraphLines(c, para);
        if (body) SetBodyParagraphInLayout(c->doc, nullptr, -1);
        if (!formatted) {
            c->bodyIndexOf = nullptr;
            c->nextParagraph = para;  // stays pending; the run reports the failure
            if (c->lineCount > atEntry) {
                RunBreakFlagPass(c, atEntry);
                RunFirstLinePass(c, atEntry, 0);
            }
            return 0;
        }
        if (c->story == &c->doc->body) MarkAnchoringParagraph(c, para, before);
        ++c->nextOrdinal;
        para = GetNextParagraph(c->story, para);
        if (body) {
            c->bodyIndexOf = para;
            ++c->bodyIndex;
        }
        if (c->lineCount - atEntry > kBatchRecords) break;
    }
    c->nextParagraph = para;
    RunBreakFlagPass(c, atEntry);
    RunFirstLinePass(c, atEntry, 0);
    return 1;
}

void RunBreakFlagPass(LayoutContext* c, int firstNew) {
    for (int i = firstNew; i < c->lineCount; ++i) {
        LineRecord* r = PeekLayoutLine(c, i);
        LineRecord* q = i > c->firstKept ? PeekLayoutLine(c, i - 1) : nullptr;
        if (i == c->lineCount - 1 && r->paragraph->next && (r->paragraph->next->flags & kParaSectionStart))
            r->lineFlags |= SectionContinuesPage(c->doc, r->paragraph->next) ? 0x07 : 0x0F;
        if (q && q->paragraph != r->paragraph) {
            if (!(q->lineFlags & kLineHiddenMark)) q->lineFlags |= kLineParaEnd;
            const uint16_t f = r->paragraph->flags;
            if (f & kParaOwnPageFormat) q->lineFlags |= 0x07;
            if (f & 0x0004) q->lineFlags |= 0x0F;
            // A section that goes on on the page starts a column area of its own.
            if (SectionContinuesPage(c->doc, r->paragraph)) q->lineFlags |= 0x07;
            if ((f & 0x0040) && !(f & kParaOwnPageFormat)) q->lineFlags |= 0x03;
            // The paragraph's format asks for a page or column break before
            // it (a heading style that starts a page), unless the mark
            // before it is hidden.
            if (!(q->lineFlags & kLineHiddenMark)) {
                const uint16_t ff = GetParagraphFormat(c->doc, r->paragraph)->flags;
                if (ff & kParaFormatPageBreakBefore) q->lineFlags |= 0x0F;
                if (ff & kParaFormatColumnBreakBefore) q->lineFlags |= 0x03;
            }
            const int kind = c->story ? (c->story->kindFlags & kStoryKindMask) : kStoryBody;
            if (kind == kStoryCell) q->lineFlags &= ~uint32_t(0x88);
        }
        if (q && (r->flags & kRecObject)) SetBreakBeforeObject(c, r, q);
    }
}

void SetObjectLineSize(LineRecord* line, const InlineObject* object) {
    // The object's geometry as its sizing left it: the width and the
    // heights above and below the baseline.
    line->width = int16_t(object->width);
    line->ascent = int16_t(object->ascent ? object->ascent : object->height);
    line->descent = int16_t(object->descent);
}

void RunFirstLinePass(LayoutContext* c, int firstNew, int continuing) {
    for (int i = firstNew; i < c->lineCount; ++i) {
        LineRecord* r = PeekLayoutLine(c, i);
        LineRecord* prev = i > c->firstKept ? PeekLayoutLine(c, i - 1) : nullptr;
        const bool begun = continuing && i == firstNew;
        if (!begun && (!prev || (prev->paragraph != r->paragraph && (prev->lineFlags & kLineParaEnd)) ||
                       (prev->paragraph != r->paragraph && !(prev->lineFlags & kLineHiddenMark))))
        {
            r->lineFlags |= kLineParaFirst;
            if (PrepareDropCapRecord(c, i)) {
                PeekLayoutLine(c, i)->paraFormat = int16_t(r->paragraph->paraFormat);
                continue;
            }
            // The first line shows the paragraph's numbering label.
            const ParaFormat* pf = GetParagraphFormat(c->doc, r->paragraph);
            int def = pf->numberingDef;
            if (pf->listStyle >= 1) {
                const ListStyle* style = GetUsableListStyle(c->doc, pf->listStyle);
                const int level = style ? ListLevelOf(style, pf) : 0;
                def = style && level >= 1 && level <= GetListStyleLevelCount(c->doc, pf->listStyle)
                          ? style->levels[level - 1].definition
                          : 0;
            }
            const NumberingDef* nd = GetNumberingDef(c->doc, def);
            if (def > 0 && nd->type != kNumberingNone && !(r->flags & kRecObject)) r->flags |= kRecLabel;
        }
        r->paraFormat = int16_t(r->paragraph->paraFormat);
    }
}

