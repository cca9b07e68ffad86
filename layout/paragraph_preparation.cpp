#include "layout/paragraph_preparation.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <unordered_map>

#include "docmodel/document.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/comment_changes.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docmodel/editing_view.h"
#include "layout/pagination.h"

namespace {

constexpr uint16_t kResetValue = 0x8000;
constexpr int kMaxLevelEntries = 8;

int FormatUnits(const uint16_t* text, int pos, int length) {
    const int n = EscapeUnitsAt(text, pos);
    return n < 1 ? 1 : pos + n > length ? length - pos : n;
}

uint16_t AttributeOf(const Paragraph* p, const EscapeEntry& e) { return p->text[e.offset + 1] & 0x7F; }
uint16_t ValueOf(const Paragraph* p, const EscapeEntry& e) { return p->text[e.offset + 2]; }
bool IsStyle(const Paragraph* p, const EscapeEntry& e) { return AttributeOf(p, e) == 0; }

bool MarkDeleted(const ParaFormat* f) { return f->breakDeletionRevision > 0; }

const NumberingDef* DefinitionOf(Document* doc, const Paragraph* p) {
    return GetNumberingDef(doc, GetParagraphFormat(doc, p)->numberingDef);
}

// Removes count units at pos from the paragraph and moves the views'
// positions behind them back.
void RemoveUnits(Document* doc, Paragraph* p, int pos, int count) {
    std::memmove(p->text + pos, p->text + pos + count, size_t(p->length - pos - count + 1) * sizeof(uint16_t));
    p->length = uint16_t(p->length - count);
    for (View* v = doc->firstView; v; v = v->nextView) {
        if (v->document != doc) continue;
        for (ViewCursor* c : {&v->cursor, &v->anchor}) {
            if (c->pos.paragraph != p || c->pos.offset <= pos) continue;
            c->pos.offset = uint16_t(c->pos.offset >= pos + count ? c->pos.offset - count : pos);
        }
    }
}

// The first paragraph of each list in a story, found by one look over the
// story in a layout run: the first item of a list takes its start without a
// walk back to the story's start (a page of thousands of lists of one item
// each walked back over all the others for each). Forgotten when the run
// ends or the paragraphs change.
struct FirstListItems {
    uint32_t run = 0;
    uint32_t changes = 0;
    std::unordered_map<const Story*, std::unordered_map<int, const Paragraph*>> firsts;
};

bool IsFirstOfItsList(Document* doc, Story* story, const Paragraph* para, int listStyle) {
    static FirstListItems known;
    const uint32_t run = CurrentLayoutRun();
    if (!run || !story) return false;
    if (known.run != run || known.changes != ListNumberingChanges()) {
        known.firsts.clear();
        known.run = run;
        known.changes = ListNumberingChanges();
    }
    auto found = known.firsts.find(story);
    if (found == known.firsts.end()) {
        found = known.firsts.emplace(story, std::unordered_map<int, const Paragraph*>{}).first;
        for (const Paragraph* q = story->first; q; q = q->next) {
            const int s = GetParagraphFormat(doc, q)->listStyle;
            if (s >= 1) found->second.emplace(s, q);
        }
    }
    const auto first = found->second.find(listStyle);
    // A story that does not hold the paragraph answers no.
    return first != found->second.end() && first->second == para;
}

// A run of numbered paragraphs as the last one numbered in a layout run
// found it: the numbers of each style seen before that paragraph, the
// paragraph before the run that ended the walk back, and the least indent
// of the bullets in it (bullets continue a run only when indented further
// than the paragraph asking). The next paragraph, numbered in order, goes on
// from there when the same run stands before it: walking back to the run's
// start and forward again for each was quadratic in the run's length
// (nested lists of alternating styles, thousands of them).
struct NumberLevel {
    int style, number;
};

struct NumberedRun {
    uint32_t run = 0;
    uint32_t changes = 0;
    const Document* doc = nullptr;
    const Paragraph* last = nullptr;
    const Paragraph* stop = nullptr;
    int bulletIndent = 0;
    NumberLevel levels[kMaxLevelEntries];
    int count = 0;
};

NumberedRun gNumberedRun;
constexpr int kNoBullet = 0x7FFFFFFF;

bool IsBullet(int type) { return type >= 2 && type <= 8; }

void CountNumbered(NumberLevel* levels, int* count, const NumberingDef* def, const Paragraph* q) {
    int k = *count - 1;
    while (k >= 0 && levels[k].style != def->numberStyle) --k;
    if (k >= 0) {
        *count = k + 1;
        levels[k].number = q->listNumber;
    } else if (*count < kMaxLevelEntries) {
        levels[(*count)++] = {def->numberStyle, q->listNumber};
    }
}

// The run that the last paragraph numbered found, when the walk back from
// this one would find it too; null otherwise.
NumberedRun* RunGoingOn(Document* doc, const Paragraph* para, const ParaFormat* f) {
    NumberedRun& known = gNumberedRun;
    const Paragraph* prev = para->prev;
    const uint32_t run = CurrentLayoutRun();
    if (!run || !prev || known.run != run || known.changes != ListNumberingChanges() || known.doc != doc ||
        known.last != prev)
        return nullptr;
    const int type = DefinitionOf(doc, prev)->type;
    if (type != kNumberingNumbered && type != kNumberingSwitchedOff) return nullptr;
    if (known.bulletIndent <= f->leftIndent) return nullptr;
    if (known.stop && IsBullet(DefinitionOf(doc, known.stop)->type) &&
        GetParagraphFormat(doc, known.stop)->leftIndent > f->leftIndent)
        return nullptr;
    return &known;
}

}  // namespace

int ComputeListNumber(Document* doc, Story* story, Paragraph* para) {
    const ParaFormat* f = GetParagraphFormat(doc, para);
    if (f->listStyle >= 1) {
        const ListStyle* style = GetUsableListStyle(doc, f->listStyle);
        if (!style) return 0;
        const int level = ListLevelOf(style, f);
        if (level <= 0 || level > GetListStyleLevelCount(doc, f->listStyle)) return 0;
        const NumberingDef* def = GetNumberingDef(doc, style->levels[level - 1].definition);
        if (def->type != kNumberingNumbered) return 0;
        // No item of its list before it: the walk back would pass only
        // paragraphs of other lists.
        if (IsFirstOfItsList(doc, story, para, f->listStyle)) return def->start;
        bool deeper = false;
        for (Paragraph* q = para->prev; q; q = q->prev) {
            if (q->flags2 & kParaHidden) break;
            const ParaFormat* g = GetParagraphFormat(doc, q);
            if (g->listStyle != f->listStyle) continue;
            const int m = ListLevelOf(style, g);
            if (m == 0) continue;
            if (m == level) return int(uint16_t(q->listNumber)) + 1;
            if (m > level) deeper = true;
            else if (!(style->levels[level - 1].flags & kListLevelPassHigher)) break;
        }
        return def->start + (deeper ? 1 : 0);
    }
    const NumberingDef* def = DefinitionOf(doc, para);
    if (MarkDeleted(f) && !doc->tracking.showMarksOnScreen) return 0;
    if (def->type == kNumberingNumbered) {
        Paragraph* prev = para->prev;
        if (NumberedRun* known = RunGoingOn(doc, para, f)) {
            const NumberingDef* pd = DefinitionOf(doc, prev);
            if (pd->type == kNumberingNumbered) CountNumbered(known->levels, &known->count, pd, prev);
            known->last = para;
            for (int k = known->count - 1; k >= 0; --k)
                if (known->levels[k].style == def->numberStyle) return known->levels[k].number + 1;
            return def->start;
        }
        if (prev) {
            const NumberingDef* pd = DefinitionOf(doc, prev);
            if (pd->type == kNumberingNumbered && pd->numberStyle == def->numberStyle) return prev->listNumber + 1;
        }
        // Back to the last paragraph without numbering, then forward with
        // the numbers of each style seen. Bullets indented further than
        // this paragraph stand under an earlier item and end no run.
        auto nestedBullet = [&](const Paragraph* q, int type) {
            return IsBullet(type) && GetParagraphFormat(doc, q)->leftIndent > f->leftIndent;
        };
        Paragraph* start = prev;
        while (start) {
            const int type = DefinitionOf(doc, start)->type;
            if (type != kNumberingNumbered && type != kNumberingSwitchedOff && !nestedBullet(start, type)) break;
            start = start->prev;
        }
        const Paragraph* stop = start;
        start = start ? start->next : story->first;
        NumberLevel levels[kMaxLevelEntries];
        int count = 0;
        int bulletIndent = kNoBullet;
        for (Paragraph* q = start; q && q != para; q = q->next) {
            const NumberingDef* qd = DefinitionOf(doc, q);
            if (IsBullet(qd->type)) bulletIndent = std::min(bulletIndent, int(GetParagraphFormat(doc, q)->leftIndent));
            if (qd->type == kNumberingNumbered) CountNumbered(levels, &count, qd, q);
        }
        if (const uint32_t run = CurrentLayoutRun()) {
            NumberedRun& known = gNumberedRun;
            known.run = run;
            known.changes = ListNumberingChanges();
            known.doc = doc;
            known.last = para;
            known.stop = stop;
            known.bulletIndent = bulletIndent;
            std::memcpy(known.levels, levels, sizeof levels);
            known.count = count;
        }
        for (int k = count - 1; k >= 0; --k)
            if (levels[k].style == def->numberStyle) return levels[k].number + 1;
        return def->start;
    }
    if (def->type == kNumberingSwitchedOff) {
        for (Paragraph* q = para->prev; q; q = q->prev) {
            if (MarkDeleted(GetParagraphFormat(doc, q)) && !doc->tracking.showMarksOnScreen) continue;
            const NumberingDef* qd = DefinitionOf(doc, q);
            if (qd->type == kNumberingSwitchedOff ||
                (qd->type == kNumberingNumbered && qd->numberStyle == def->numberStyle))
                return q->listNumber;
            break;
        }
        return def->start;
    }
    return 0;
}

int NumberParagraph(Document* doc, Story* story, Paragraph* para) {
    para->listNumber = uint16_t(ComputeListNumber(doc, story, para));
    return 1;
}

int StripParagraphCodes(Document* doc, Story* story, Paragraph* para, int restricted) {
    const int kind = story->kindFlags & kStoryKindMask;
    const bool inComment = IsInCommentFrame(story, nullptr, nullptr);
    if (kind != kStoryBody) {
        const auto* frame = kind == kStoryFrame ? static_cast<const InlineObject*>(story->owner) : nullptr;
        // A restricted story is one that holds a list paragraph. A list
        // beside a note reference, a named item, a reference or a merge
        // field is ordinary text, so the flag takes nothing out of the
        // text: only a host frame's keep settings go, as in other frames.
        const bool keeps = frame && (frame->flags & kObjectHostItem) && !restricted && !inComment;
        if (!keeps) para->flags &= uint16_t(~0x0180);
    }
    const bool body = kind == kStoryBody && story == &doc->body;
    bool anchorsAsUnits = false;
    int pos = 0;
    while (pos < para->length) {
        const uint16_t* t = para->text;
        const uint16_t u = t[pos];
        int units = 1;
        bool remove = false;
        if (u == kEscFormat) {
            pos += kFormatEscUnits;
            continue;
        }
        if (u == kEscObject) {
            units = kObjectEscUnits;
            if (pos + units > para->length) break;
            if (inComment) {
                // A comment keeps no frames or form fields of its own.
                const uint32_t handle = HandleAt(t + pos + 2);
                InlineObject* o = ObjectFromHandle(doc, handle);
                if (!o || o->type == kObjectFrame || o->type == kObjectCheckBox || o->type == kObjectDropDown) {
                    if (o) {
                        FreeInlineObject(doc, o);
                        ReleaseObjectHandle(doc, handle);
                    }
                    remove = true;
                }
            }
        } else if (u == kEscField) {
            const int n = pos + 1 < para->length ? t[pos + 1] : 0;
            units = n + kFieldEscOverhead;
            if (pos + units > para->length) break;  // a damaged record: left alone
            const int type = t[pos + 2] & 0xFF;
            uint16_t* payload = para->text + pos + 3;
            // A payload too short for a field counts as absent.
            auto byteAt = [&](int b) { return b / 2 < n ? int((payload[b / 2] >> (8 * (b & 1))) & 0xFF) : 0; };
            auto wordAt = [&](int b) { return b / 2 < n ? int(payload[b / 2]) : 0; };
            switch (type) {
            case 12: remove = true; break;
            case 9: remove = inComment || wordAt(4) == 0 || (byteAt(1) & 0x04); break;
            case 10:
                // A note reference cannot stand in a comment, nor without
                // its note.
                if (byteAt(0)) {
                    const bool hasNote = n >= 3 && NoteOfMark(doc, payload - 3);
                    remove = inComment || !hasNote;
                    if (remove && n >= 3) ReleaseNoteMark(doc, payload);
                }
                break;
            case 11: remove = n < 3 || HandleAt(payload + 1) == 0; break;
            case 22: remove = inComment || wordAt(2) == 0; break;
            default: break;
            }
        }
        if (!remove) {
            pos += units;
            continue;
        }
        if (body && !anchorsAsUnits) {
            CommentAnchorsToUnits(doc, story, para);
            anchorsAsUnits = true;
        }
        RemoveUnits(doc, para, pos, units);
        if (body) {
            CommentAnchorsToChars(doc, story, para, pos, -units);
            anchorsAsUnits = false;
        }
    }
    return 0;
}

void ListEscapes(EscapeList* list, const uint16_t* text, int length) {
    list->count = list->deletedCount = 0;
    int pos = 0;
    while (pos < length && list->count < kMaxEscapeEntries) {
        const uint16_t u = text[pos];
        EscapeEntry e{0, 0, uint16_t(pos)};
        if (list->count == kMaxEscapeEntries - 1) {
            e.kind = 4;  // the last entry holds the rest as plain text
            list->entries[list->count++] = e;
            break;
        }
        if (u == kEscFormat && pos + kFormatEscUnits <= length) e.kind = 1;
        else if (u == kEscObject) e.kind = 2;
        else if (u == kEscField) e.kind = 3;
        if (e.kind) {
            list->entries[list->count++] = e;
            pos += FormatUnits(text, pos, length);
            continue;
        }
        e.kind = 4;
        list->entries[list->count++] = e;
        do ++pos;
        while (pos < length && text[pos] != kEscFormat && text[pos] != kEscObject && text[pos] != kEscField);
    }
}

void DropRedundantFormatCodes(EscapeList* list, Paragraph* p) {
    EscapeEntry* e = list->entries;
    const int n = list->count;
    auto kept = [&](int i) { return e[i].kind == 1 && !e[i].deleted; };
    auto drop = [&](int i) {
        e[i].deleted = 1;
        ++list->deletedCount;
    };
    // 1. An instruction that a later one of its group sets again.
    for (int i = 0; i < n; ++i) {
        if (!kept(i) || ValueOf(p, e[i]) == kResetValue || IsStyle(p, e[i])) continue;
        for (int j = i + 1; j < n && e[j].kind == 1; ++j) {
            if (e[j].deleted) continue;
            if (IsStyle(p, e[j])) break;
            if (AttributeOf(p, e[j]) != AttributeOf(p, e[i])) continue;
            if (ValueOf(p, e[j]) == kResetValue) break;
            drop(i);
            break;
        }
    }
    if (list->deletedCount) CompactEscapeText(p, list);
    // 2. A set and a reset of one attribute within a group.
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 0; i < list->count && !changed; ++i) {
            if (!kept(i) || IsStyle(p, e[i])) continue;
            for (int j = i + 1; j < list->count && e[j].kind == 1; ++j) {
                if (IsStyle(p, e[j])) break;
                if (e[j].deleted || AttributeOf(p, e[j]) != AttributeOf(p, e[i])) continue;
                if ((ValueOf(p, e[i]) == kResetValue) != (ValueOf(p, e[j]) == kResetValue)) {
                    drop(i);
                    changed = true;
                }
                break;
            }
        }
        if (changed) CompactEscapeText(p, list);
    }
    // 3. A later instruction that repeats the value already in force.
    for (int i = 0; i < list->count; ++i) {
        if (!kept(i) || IsStyle(p, e[i]) || ValueOf(p, e[i]) == kResetValue) continue;
        for (int j = i + 1; j < list->count; ++j) {
            if (!kept(j)) continue;
            if (IsStyle(p, e[j])) break;
            if (AttributeOf(p, e[j]) != AttributeOf(p, e[i])) continue;
            if (ValueOf(p, e[j]) != ValueOf(p, e[i])) break;
            drop(j);
        }
    }
    if (list->deletedCount) CompactEscapeText(p, list);
    // 4. A reset of what nothing before it set.
    for (int i = 0; i < list->count; ++i) {
        if (!kept(i) || ValueOf(p, e[i]) != kResetValue) continue;
        bool set = false;
        for (int j = 0; j < i && !set; ++j)
            if (kept(j) && (IsStyle(p, e[j]) || AttributeOf(p, e[j]) == AttributeOf(p, e[i]))) set = true;
        if (IsStyle(p, e[i])) {
            set = false;
            for (int j = 0; j < i && !set; ++j) set = !e[j].deleted;
        }
        if (!set) drop(i);
    }
    if (list->deletedCount) CompactEscapeText(p, list);
}

void CompactEscapeText(Paragraph* p, EscapeList* list) {
    int write = 0;
    int out = 0;
    for (int i = 0; i < list->count; ++i) {
        const int start = list->entries[i].offset;
        const int end = i + 1 < list->count ? list->entries[i + 1].offset : p->length;
        if (list->entries[i].deleted) continue;
        std::memmove(p->text + write, p->text + start, size_t(end - start) * sizeof(uint16_t));
        list->entries[out] = list->entries[i];
        list->entries[out].offset = uint16_t(write);
        ++out;
        write += end - start;
    }
    p->length = uint16_t(write);
    p->text[write] = 0;
    list->count = out;
    list->deletedCount = 0;
}

int CompactFormatCodes(Document* doc, Paragraph* para) {
    // A caret standing between two escapes keeps the paragraph as it is.
    for (View* v = doc->firstView; v; v = v->nextView) {
        if (v->document != doc || v->cursorKind != 0 || v->cursor.pos.paragraph != para) continue;
        const int at = v->cursor.pos.offset;
        if (at > 0 && at < para->length && para->text[at] <= kEscMarker && para->text[at - 1] <= kEscMarker) return 1;
    }
    // Views' positions as character indices: the units before them that
    // are not format instructions.
    struct Saved {
        ViewCursor* cursor;
        int index;
    } saved[16];
    int savedCount = 0;
    for (View* v = doc->firstView; v && savedCount < 15; v = v->nextView)
        for (ViewCursor* c : {&v->cursor, &v->anchor})
            if (v->document == doc && c->pos.paragraph == para && savedCount < 16) {
                int index = 0;
                for (int k = 0; k < c->pos.offset && k < para->length;) {
                    if (para->text[k] == kEscFormat && k + kFormatEscUnits <= para->length) {
                        k += kFormatEscUnits;
                        continue;
                    }
                    ++index, ++k;
                }
                saved[savedCount++] = {c, index};
            }
    EscapeList* list = new EscapeList;
    ListEscapes(list, para->text, para->length);
    DropRedundantFormatCodes(list, para);
    delete list;
    for (int i = 0; i < savedCount; ++i) {
        int index = saved[i].index, k = 0;
        while (k < para->length && (index > 0 || para->text[k] == kEscFormat)) {
            if (para->text[k] == kEscFormat && k + kFormatEscUnits <= para->length) {
                k += kFormatEscUnits;
                continue;
            }
            --index, ++k;
        }
        // Moved back over the instructions before it, like a position on
        // an escape.
        while (k >= kFormatEscUnits && para->text[k - 1] == kEscFormat) k -= kFormatEscUnits;
        saved[i].cursor->pos.offset = uint16_t(k);
    }
    return 1;
}
