/*
 * Maintains the document's table of list styles and derives from it the number labels and indents
 * of paragraphs. A paragraph's format gives a list style and a level, and the level's record gives
 * a numbering definition and a label pattern. The numbers of higher levels in a label come from
 * walking backwards in document order, through table cells, to the nearest paragraph of each such
 * level. The ends of those walks are kept in file-wide state while a numbering pass is open, so
 * begin and end calls must pair up. Index 0 never counts as a usable style.
 */
#include "docmodel/list_style.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "base/string_functions.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/tab_list.h"
#include "docstruct/table.h"
#include "docmodel/document_heaps.h"
#include "services/language_file.h"

namespace {
// Names of up to 32 units, not always terminated.
int CompareListNames(const wchar_t* stored, const wchar_t* name) {
    return CompareWideStringsN(stored, name, kListStyleNameLength, 0);
}

// Clears the whole field first, so a null name gives an empty one. A name that fills the field
// leaves no terminator, so readers must bound their reads or copy it into a longer buffer.
void SetName(ListStyle* style, const wchar_t* name) {
    std::memset(style->name, 0, sizeof style->name);
    for (int i = 0; name && name[i] && i < kListStyleNameLength; ++i) style->name[i] = name[i];
}

int LevelIndent(const Document* doc, const ListLevel& level) {
    const NumberingDef* def = GetNumberingDef(doc, level.definition);
    if (!def || def->type <= kNumberingNone || def->type == kNumberingSwitchedOff) return 0;
    return def->indent + level.levelIndent;
}

// Units 0 to 8 in a pattern stand for the number of a level, counted from 0; larger units are
// literal text. For k = 3 the units are 0, '.', 1, '.', 2, '.', with length 6, so counters 2, 1
// and 4 give the three numbers each followed by a dot.
void StandardPattern(ListLevel* level, int k) {
    level->patternLength = uint32_t(2 * k);
    for (int i = 0; i < k; ++i) {
        level->pattern[2 * i] = wchar_t(i);
        level->pattern[2 * i + 1] = L'.';
    }
}

bool BreakDeletedAndHidden(const Document* doc, const Paragraph* p) {
    const ParaFormat* f = GetParagraphFormat(doc, p);
    return f->breakDeletionRevision > 0 && !doc->tracking.showMarksOnScreen;
}

// The walks read the story's first paragraph without a further test, so every cell they move to
// must pass this one.
bool UsableCell(const TableCell& c) {
    return !(c.flags & kCellMerged) && (c.flags & kCellKindMask) == kCellHoldsStory && c.story && c.story->first;
}

// The story's last paragraph is an end mark that the walks do not visit: for A, B, end this gives
// B. A story with a single paragraph gives that paragraph. The story must have at least one.
Paragraph* LastBeforeSentinel(Story* s) {
    Paragraph* p = s->first;
    while (p->next && p->next->next) p = p->next;
    return p;
}

// Puts the walk on the paragraph that anchors the table. A table not owned by an inline object has
// no such place, and the null paragraph then ends the walk.
void LeaveTable(Table* table, Story** story, Paragraph** para) {
    auto* object = table->kind == kTableOfObject ? static_cast<InlineObject*>(table->owner) : nullptr;
    *story = object ? object->anchorStory : nullptr;
    *para = object ? object->anchorParagraph : nullptr;
}

// Where the last step in document order went: walks move from a cell to the
// one beside it, so the cell of the next step is checked there before the
// whole table is searched (a table of thousands of cells walked through).
struct CellHint {
    const Table* table;
    int row, col;
};
CellHint gCellHint = {};

void NoteCell(const Table* t, int row, int col) { gCellHint = {t, row, col}; }

bool FindCell(const Table* t, const Story* s, int* row, int* col) {
    // The hint counts only when table, bounds and story all match the present state, so an
    // outdated one leads to the full search below and not to a wrong cell.
    if (gCellHint.table == t && gCellHint.row >= 0 && gCellHint.row < t->rowCount && gCellHint.col >= 0 &&
        gCellHint.col < t->rows[gCellHint.row].cellCount && t->rows[gCellHint.row].cells[gCellHint.col].story == s) {
        *row = gCellHint.row;
        *col = gCellHint.col;
        return true;
    }
    for (int r = 0; r < t->rowCount; ++r)
        for (int c = 0; c < t->rows[r].cellCount; ++c)
            if (t->rows[r].cells[c].story == s) {
                *row = r;
                *col = c;
                return true;
            }
    return false;
}

// Moves one paragraph back in document order. From a cell's first paragraph it goes to the last
// paragraph of the nearest earlier usable cell, and from the first usable cell out to the table's
// anchor. There *mayEnter becomes 0, so that StepIntoTableCells does not go straight back into the
// table just left.
void StepBackOnce(Document*, Story** story, Paragraph** para, int* mayEnter) {
    Paragraph* p = *para;
    if (p->prev || ((*story)->kindFlags & kStoryKindMask) != kStoryCell) {
        *para = p->prev;
        *mayEnter = 1;
        return;
    }
    auto* table = static_cast<Table*>((*story)->owner);
    int row = 0, col = 0;
    if (table && FindCell(table, *story, &row, &col)) {
        for (int r = row; r >= 0; --r) {
            const TableRow& tr = table->rows[r];
            for (int c = (r == row ? col - 1 : tr.cellCount - 1); c >= 0; --c) {
                if (!UsableCell(tr.cells[c])) continue;
                *story = tr.cells[c].story;
                *para = LastBeforeSentinel(*story);
                NoteCell(table, r, c);
                return;
            }
        }
    }
    if (table) LeaveTable(table, story, para);
    else *para = nullptr;
    *mayEnter = 0;
}

// Moves one paragraph forward. A table's cells come after the paragraph that anchors it, so with
// *mayEnter set the first usable cell is entered before the walk goes on to the next paragraph.
void StepForwardOnce(Document* doc, Story** story, Paragraph** para, int* mayEnter) {
    Paragraph* p = *para;
    if (*mayEnter) {
        if (Table* t = GetParagraphTable(doc, p)) {
            for (int r = 0; r < t->rowCount; ++r)
                for (int c = 0; c < t->rows[r].cellCount; ++c)
                    if (UsableCell(t->rows[r].cells[c])) {
                        *story = t->rows[r].cells[c].story;
                        *para = (*story)->first;
                        return;
                    }
            *mayEnter = 0;
        }
    }
    *mayEnter = 1;
    // Needs two paragraphs ahead, as the last one is the end mark and must not be returned.
    if (p->next && p->next->next) {
        *para = p->next;
        return;
    }
    if (((*story)->kindFlags & kStoryKindMask) != kStoryCell) {
        *para = nullptr;
        return;
    }
    auto* table = static_cast<Table*>((*story)->owner);
    int row = 0, col = 0;
    if (table && FindCell(table, *story, &row, &col)) {
        for (int r = row; r < table->rowCount; ++r) {
            const TableRow& tr = table->rows[r];
            for (int c = (r == row ? col + 1 : 0); c < tr.cellCount; ++c) {
                if (!UsableCell(tr.cells[c])) continue;
                *story = tr.cells[c].story;
                *para = (*story)->first;
                NoteCell(table, r, c);
                return;
            }
        }
    }
    if (!table) {
        *para = nullptr;
        return;
    }
    LeaveTable(table, story, para);
    *mayEnter = 0;
    // The anchor was visited before the cells, so one more step is taken to get past it. With
    // *mayEnter at 0 that step does not enter the same table again. When the anchor is itself last
    // in an outer cell, the call repeats for each enclosing table.
    if (*para) StepForwardOnce(doc, story, para, mayEnter);
}
}  // namespace

const ListStyle* GetUsableListStyle(const Document* doc, int index) {
    if (index < 1 || index >= doc->listStyles.count) return nullptr;
    const ListStyle* s = doc->listStyles.items[index];
    if (!s || (s->flags & (kListStyleFree | kListStyleHidden))) return nullptr;
    return s;
}

// Gives the level counted from 1, so callers index levels with level - 1; 0 means no level.
// Outline styles take it from the outline level, others from the list level, and an unset value
// reads as 0.
int ListLevelOf(const ListStyle* style, const ParaFormat* f) {
    int level = (style->flags & kListStyleOutline) ? (f->outlineLevel == kNotSet8 ? 0 : f->outlineLevel) : f->listLevel;
    if (level == kNotSet16) level = 0;
    return level;
}

// A usable list style takes precedence over the format's own numbering definition, even when its
// level gives no indent.
int ParagraphNumberingIndent(const Document* doc, const ParaFormat* f) {
    if (const ListStyle* s = GetUsableListStyle(doc, f->listStyle)) {
        const int level = ListLevelOf(s, f);
        if (level < 1 || level > kListLevelCount) return 0;
        return LevelIndent(doc, s->levels[level - 1]);
    }
    if (f->numberingDef == kNotSet16) return 0;
    const NumberingDef* def = GetNumberingDef(doc, f->numberingDef);
    if (!def || def->type <= kNumberingNone) return 0;
    return def->indent;
}

// Has two results that are not a style: 0 for a null or empty name and 0xFFFF for a name not
// found. Callers must tell both from a real index, which starts at 1.
int FindListStyleByName(const Document* doc, const wchar_t* name) {
    if (!name || !name[0]) return 0;
    for (int i = 1; i < doc->listStyles.count; ++i) {
        const ListStyle* s = doc->listStyles.items[i];
        if (s && !(s->flags & (kListStyleFree | kListStyleHidden)) && CompareListNames(s->name, name) == 0) return i;
    }
    return 0xFFFF;
}

// Stores a copy of the style and returns its index, or 0xFFFF. A usable style of the same name is
// overwritten, else a freed slot is reused, else the table grows. Callers that must not replace a
// style check the name first.
int FindOrAddListStyle(Document* doc, const ListStyle* style) {
    DocTable<ListStyle*>& table = doc->listStyles;
    // Only the first entry of an empty table, index 0, may be nameless.
    if (table.count && !style->name[0]) return 0xFFFF;
    if (table.count) {
        int i = -1;
        for (int j = 1; j < table.count && i < 0; ++j) {
            const ListStyle* s = table.items[j];
            if (s && !(s->flags & (kListStyleFree | kListStyleHidden)) && CompareListNames(s->name, style->name) == 0) i = j;
        }
        for (int j = 1; j < table.count && i < 0; ++j)
            if (table.items[j] && (table.items[j]->flags & kListStyleFree)) i = j;
        if (i > 0) {
            *table.items[i] = *style;
            return i;
        }
    }
    auto* items = static_cast<ListStyle**>(
        GrowDocumentTable(doc, table.items, table.count, sizeof(ListStyle*), table.count + 1, true));
    if (!items) return 0xFFFF;
    table.items = items;
    auto* record = static_cast<ListStyle*>(AllocDocumentBlock(doc, sizeof(ListStyle)));
    // The count rises only once the record exists, so a failure here leaves the grown table with
    // its old number of entries.
    if (!record) return 0xFFFF;
    *record = *style;
    items[table.count] = record;
    return table.count++;
}

int AddListStyle(Document* doc, const ListStyle* style) {
    const int i = FindOrAddListStyle(doc, style);
    return i == 0xFFFF ? -1 : i;
}

void InitDefaultListStyleLevels(Document* doc, ListStyle* style) {
    NumberingDef def;
    InitDefaultNumberingDef(doc, &def);
    def.type = kNumberingNumbered;
    def.numberStyle = 1;
    def.start = 1;
    for (int k = 1; k <= kListLevelCount; ++k) {
        ListLevel& level = style->levels[k - 1];
        std::memset(&level, 0, sizeof level);
        // Each level is indented 118 further than the one above: 236, 354, 472 and so on up to
        // 1180 for level 9.
        def.indent = int16_t(236 + 118 * (k - 1));
        const int index = AddNumberingDef(doc, &def);
        // A level whose definition could not be added refers to definition 0.
        level.definition = int16_t(index < 0 ? 0 : index);
        StandardPattern(&level, k);
    }
}

// The caller fills in defs[0] only; the array needs room for kListLevelCount entries, and the rest
// are derived here, each from the one before. Numbered definitions grow their own indent, while
// other kinds keep it and put the growth in the level record.
void InitListStyleLevelsFrom(Document* doc, ListStyle* style, NumberingDef* defs) {
    static const uint16_t kBulletCycle[] = {2, 3, 5, 6, 7, 8, 9};
    for (int k = 0; k < kListLevelCount; ++k) {
        ListLevel& level = style->levels[k];
        std::memset(&level, 0, sizeof level);
        if (k > 0) {
            defs[k] = defs[k - 1];
            if (defs[k].type == kNumberingNumbered) {
                defs[k].indent = int16_t(defs[k].indent + 118);
            } else {
                // Multiplying before dividing keeps the rounding from adding up: k = 1, 2 and 3
                // give 118, 236 and 354, and k = 8 gives 945 where eight steps of 118 would give
                // 944.
                level.levelIndent = int16_t(k * 945 / 8);
                // Takes the type after the previous level's in the cycle, wrapping from 9 to 2. A
                // type that is not in the cycle is followed by its first entry.
                int next = 0;
                for (int c = 0; c < 7; ++c)
                    if (kBulletCycle[c] == defs[k].type) next = (c + 1) % 7;
                defs[k].type = kBulletCycle[next];
            }
        }
        defs[k].numberStyle = 1;
        StandardPattern(&level, k + 1);
        const int index = AddNumberingDef(doc, &defs[k]);
        level.definition = int16_t(index < 0 ? 0 : index);
    }
}

int AddNamedListStyle(Document* doc, const wchar_t* name, int templateIndex) {
    if (!name || (!name[0] && doc->listStyles.count)) return -1;
    // FindOrAddListStyle would overwrite a style of this name, so a name in use is refused here.
    // The empty name skips the test because the lookup answers 0 for it, not 0xFFFF.
    if (name[0] && FindListStyleByName(doc, name) != 0xFFFF) return -1;
    ListStyle style;
    std::memset(&style, 0, sizeof style);
    if (templateIndex > 0 && templateIndex < doc->listStyles.count && doc->listStyles.items[templateIndex]) {
        style = *doc->listStyles.items[templateIndex];
        // A freed or hidden entry can serve as template, but the new style must be usable. Its
        // levels go on referring to the same numbering definitions as the template's.
        style.flags &= ~(kListStyleFree | kListStyleHidden);
    } else {
        InitDefaultListStyleLevels(doc, &style);
    }
    SetName(&style, name);
    const int i = FindOrAddListStyle(doc, &style);
    return i == 0xFFFF ? -1 : i;
}

// Returns the style's index in the target, or 0 when there is none.
int CopyListStyleToDocument(Document* source, Document* target, int index) {
    if (index < 1 || index >= source->listStyles.count || !source->listStyles.items[index]) return 0;
    ListStyle copy = *source->listStyles.items[index];
    wchar_t name[kListStyleNameLength + 1] = {};
    std::memcpy(name, copy.name, sizeof copy.name);
    // A usable style of the same name in the target is taken as it is, without comparing its
    // levels.
    const int existing = FindListStyleByName(target, name);
    if (existing != 0xFFFF && existing > 0) return existing;
    // The levels hold indexes into the source's numbering definitions, which mean nothing in the
    // target until each definition is copied and its index replaced.
    for (ListLevel& level : copy.levels)
        level.definition = int16_t(CopyNumberingDefToDocument(source, target, level.definition));
    const int i = FindOrAddListStyle(target, &copy);
    return i == 0xFFFF ? 0 : i;
}

// Makes a deep copy, all or nothing: when one record cannot be allocated, those already made and
// the array are freed. Each of the count pointers must be non-null.
ListStyle** CopyListStyleArray(Document* doc, ListStyle* const* styles, int count) {
    if (count <= 0) return nullptr;
    auto* array = static_cast<ListStyle**>(AllocDocumentBlock(doc, uint32_t(count) * sizeof(ListStyle*)));
    if (!array) return nullptr;
    for (int i = 0; i < count; ++i) {
        array[i] = static_cast<ListStyle*>(AllocDocumentBlock(doc, sizeof(ListStyle)));
        if (!array[i]) {
            for (int j = 0; j < i; ++j) PoolFree(array[j]);
            PoolFree(array);
            return nullptr;
        }
        *array[i] = *styles[i];
    }
    return array;
}

// The entry stays in the table, so the indexes of other styles do not move; GetUsableListStyle
// then answers null for it.
int HideListStyle(Document* doc, int index) {
    if (index < 1 || index >= doc->listStyles.count || !doc->listStyles.items[index]) return 0;
    doc->listStyles.items[index]->flags |= kListStyleHidden;
    return 1;
}

int GetListStyleLevelCount(const Document* doc, int index) {
    const ListStyle* s = GetUsableListStyle(doc, index);
    if (!s) return 0;
    return (s->flags & kListStyleSingleLevel) ? 1 : kListLevelCount;
}

int IsOutlineListStyle(const Document* doc, int index) {
    const ListStyle* s = GetUsableListStyle(doc, index);
    return s && (s->flags & kListStyleOutline) ? 1 : 0;
}

// Level 0 is accepted and leaves the paragraph in the list without a label. The return value is 1
// in every case, also when nothing was changed.
int SetParagraphListLevel(Document* doc, Story*, Paragraph* para, int index, int level) {
    const ListStyle* style = GetUsableListStyle(doc, index);
    if (!style || level < 0 || level > GetListStyleLevelCount(doc, index)) return 1;
    // Formats are shared between paragraphs through their index, so the change is made on a copy
    // that is then looked up or added.
    ParaFormat f = *GetParagraphFormat(doc, para);
    // The left indent includes the numbering's indent, so it is measured before and after the
    // change and only the difference is applied. Going from a level with 236 to one with 354 moves
    // the left indent by 118.
    const int oldIndent = ParagraphNumberingIndent(doc, &f);
    f.listStyle = int16_t(index);
    if (style->flags & kListStyleOutline)
        f.outlineLevel = uint8_t(level);
    else
        f.listLevel = int16_t(level);
    // The list style now supplies the numbering, so a definition of the format's own is dropped
    // before the new indent is measured.
    if (f.numberingDef > 0 && f.numberingDef != kNotSet16) f.numberingDef = 0;
    const int newIndent = ParagraphNumberingIndent(doc, &f);
    if (f.leftIndent != kNotSet16) f.leftIndent = int16_t(f.leftIndent + newIndent - oldIndent);
    const int interned = FindOrAddParaFormat(doc, &f, para->paraFormat);
    if (interned >= 0) {
        para->paraFormat = uint16_t(interned);
        para->flags |= kParaChanged;
    }
    return 1;
}

// Call this once the table entry holds the new style, with previous as a copy of the old one, or
// null for none. Formats are adjusted in place, which reaches every paragraph that uses them. Both
// sets of indents are read from the document's present numbering definitions, so those named by
// previous must still hold their old values.
void ApplyListStyleChange(Document* doc, int index, const ListStyle* previous) {
    const ListStyle* now = index > 0 && index < doc->listStyles.count ? doc->listStyles.items[index] : nullptr;
    if (!now) return;
    auto usable = [](const ListStyle* s) { return s && !(s->flags & (kListStyleFree | kListStyleHidden)); };
    auto totals = [&](const ListStyle* s, int* out) {
        for (int k = 0; k < kListLevelCount; ++k) out[k] = 0;
        if (!usable(s)) return;
        const int levels = (s->flags & kListStyleSingleLevel) ? 1 : kListLevelCount;
        for (int k = 0; k < levels; ++k) out[k] = LevelIndent(doc, s->levels[k]);
    };
    int before[kListLevelCount], after[kListLevelCount];
    totals(previous, before);
    totals(now, after);
    for (int i = 0; i < doc->paraFormats.count; ++i) {
        ParaFormat& f = doc->paraFormats.items[i];
        if ((f.flags & kParaFormatFree) || f.listStyle != index) continue;
        const int lp = previous ? ListLevelOf(previous, &f) : 0;
        const int ln = ListLevelOf(now, &f);
        const int oldIndent = lp >= 1 && lp <= 9 ? before[lp - 1] : 0;
        const int newIndent = ln >= 1 && ln <= 9 ? after[ln - 1] : 0;
        if (f.leftIndent != kNotSet16) f.leftIndent = int16_t(f.leftIndent + newIndent - oldIndent);
        // A style that was hidden or freed leaves its formats without a list. This comes after the
        // indent step, which still needs the format's level to take the old indent away.
        if (!usable(now)) {
            f.listStyle = 0;
            f.listLevel = 0;
        }
    }
    doc->modified = 1;
}

void PurgeUnusedListStyles(Document* doc) {
    const int count = doc->listStyles.count;
    if (count <= 1) return;
    auto* uses = static_cast<int32_t*>(AllocMem(uint32_t(count) * 4));
    if (!uses) return;
    // Uses are counted by formats, not paragraphs, so a style that only an unused format refers to
    // is kept.
    for (int i = 0; i < doc->paraFormats.count; ++i) {
        const ParaFormat& f = doc->paraFormats.items[i];
        if (!(f.flags & kParaFormatFree) && f.listStyle > 0 && f.listStyle < count) ++uses[f.listStyle];
    }
    wchar_t generic[kListStyleNameLength + 1] = {};
    GetLanguageString(kTextGenericListName, generic, kListStyleNameLength + 1);
    const uint32_t genericLength = uint32_t(std::wcslen(generic));
    int number = 1;
    for (int i = 1; i < count; ++i) {
        ListStyle* s = doc->listStyles.items[i];
        if (!s) continue;
        if (!uses[i]) {
            // The entry is marked and not removed, since formats refer to styles by index.
            // FindOrAddListStyle can fill the slot later.
            s->flags |= kListStyleFree;
        } else if (genericLength && CompareWideStringsN(s->name, generic, genericLength, 1) == 0) {
            // Used styles whose names begin with the generic name are numbered afresh in table
            // order, so two ending in 4 and 9 end in 1 and 2 afterwards. SetName cuts a result
            // that is too long.
            wchar_t name[kListStyleNameLength + 16];
            std::swprintf(name, kListStyleNameLength + 16, L"%ls %d", generic, number++);
            SetName(s, name);
        }
    }
    FreeMem(uses);
}

void StepToPreviousParagraphAcrossCells(Document* doc, Story** story, Paragraph** para, int* mayEnter) {
    do StepBackOnce(doc, story, para, mayEnter);
    while (*para && BreakDeletedAndHidden(doc, *para));
}

// Completes a step back: when the paragraph reached anchors a table, its cells come after it in
// document order, so the walk goes to the last usable cell first. With *mayEnter at 0 the walk has
// just come out of that table, and only the flag is set again.
void StepIntoTableCells(Document* doc, Story** story, Paragraph** para, int* mayEnter) {
    if (!*para) return;
    if (!*mayEnter) {
        *mayEnter = 1;
        return;
    }
    Table* t = GetParagraphTable(doc, *para);
    if (!t || t->rowCount <= 0) return;
    for (int r = t->rowCount - 1; r >= 0; --r) {
        const TableRow& tr = t->rows[r];
        for (int c = tr.cellCount - 1; c >= 0; --c) {
            if (!UsableCell(tr.cells[c])) continue;
            *story = tr.cells[c].story;
            NoteCell(t, r, c);
            // The search for a visible paragraph stops at the cell's first one, which is taken
            // whatever its state.
            Paragraph* p = LastBeforeSentinel(*story);
            while (p->prev && BreakDeletedAndHidden(doc, p)) p = p->prev;
            *para = p;
            return;
        }
    }
}

void StepToNextParagraphAcrossCells(Document* doc, Story** story, Paragraph** para, int* mayEnter) {
    do StepForwardOnce(doc, story, para, mayEnter);
    while (*para && BreakDeletedAndHidden(doc, *para));
}

namespace {

// A label wider than its room is followed by its tab: the text then starts
// at the next tab stop after the label (the hanging indent, the
// paragraph's own stops, then the default ones), not at the label's end.
// A level without room (a space or nothing after its label) keeps the text
// at the label's end.
int OverrunToTabStop(Document* doc, Paragraph* para, const NumberingDef* def, int overrun) {
    if (overrun <= 0 || def->indent <= 0) return overrun;
    const ParaFormat* pf = GetParagraphFormat(doc, para);
    // Both positions count from the same origin as the tab stops. With a text start of 354, an
    // overrun of 40 and the next stop at 472, the label ends at 394 and the text moves by 472 -
    // 354 = 118.
    const int start = pf->leftIndent + pf->firstLineIndent;
    const TabList* tabs =
        pf->tabList >= 0 && pf->tabList < doc->tabLists.count ? &doc->tabLists.items[pf->tabList] : nullptr;
    int kind = 0, leader = 0;
    const int stop = FindNextTabStop(doc, tabs, start + overrun, 0, pf->leftIndent, &kind, &leader);
    return stop > start + overrun ? stop - start : overrun;
}

}  // namespace

namespace {

// The end of the last walk back for a list and a higher level: where it
// started and the paragraph whose number it took (null when it found none).
// The walk from any paragraph ends where the walk from the paragraph before
// it ends unless that paragraph stops it itself, so a later walk of the same
// list and level that meets the start of this one ends where it ended. Kept
// only inside a numbering pass, in which no paragraph is added, removed or
// reformatted: a document numbered in order then costs one step a paragraph,
// not a walk to its start for each (lists whose higher levels are missing).
// What passes that edit nothing (painting) learn outlives them, until the
// document changes: a layout run or a writer starts afresh, and a restarted
// layout or a paragraph made or freed forgets it.
struct ListWalkEnd {
    const Document* doc;
    int listStyle;
    const Paragraph* from;
    Paragraph* found;
};
// Must be a power of two, as the slot is the style index masked with this value less one. Styles 3
// and 11 share slot 3, for example.
constexpr int kListWalkSlots = 8;
ListWalkEnd gListWalkEnds[kListLevelCount][kListWalkSlots];
int gListNumberingDepth = 0;
bool gListWalkEndsHeld = false;  // something may be in gListWalkEnds

void ForgetListWalkEnds() {
    if (!gListWalkEndsHeld) return;
    std::memset(gListWalkEnds, 0, sizeof gListWalkEnds);
    gListWalkEndsHeld = false;
}

// Null outside a pass, and the caller then walks in full each time. The slot may hold the walk of
// another list or document, so the caller must compare both before using it.
ListWalkEnd* ListWalkEndOf(const Document* doc, int listStyle, int level) {
    if (gListNumberingDepth <= 0 || level < 1 || level > kListLevelCount) return nullptr;
    (void)doc;
    gListWalkEndsHeld = true;
    return &gListWalkEnds[level - 1][listStyle & (kListWalkSlots - 1)];
}

// The outermost pass's kind: its end keeps what it learnt only when it
// edits nothing.
bool gListNumberingKeeps = false;
uint32_t gListNumberingChanges = 0;

}  // namespace

// Only the outermost call clears the slots and sets the kind of pass; one begun inside another
// takes over the outer kind.
void BeginListNumberingPass() {
    if (gListNumberingDepth++ == 0) {
        ForgetListWalkEnds();
        gListNumberingKeeps = false;
    }
}

// Does not clear the slots, so what an earlier reading pass learnt is used again.
void BeginReadingListNumberingPass() {
    if (gListNumberingDepth++ == 0) gListNumberingKeeps = true;
}

// An end without a matching begin is ignored, which keeps the depth from going below zero.
void EndListNumberingPass() {
    if (gListNumberingDepth > 0 && --gListNumberingDepth == 0 && !gListNumberingKeeps) ForgetListWalkEnds();
}

// The counter goes up even when no walk ends were held, so two equal readings of
// ListNumberingChanges mean no call of this came between them.
void ForgetListNumberingPass() {
    ++gListNumberingChanges;
    ForgetListWalkEnds();
}

uint32_t ListNumberingChanges() { return gListNumberingChanges; }

// Builds the paragraph's label and returns how far its text is pushed on by a label wider than its
// room, or 0 without a label. The paragraph's own number is its listNumber; each higher level
// takes the number of the nearest earlier paragraph of that level. A level 3 item numbered 2,
// after a level 2 item numbered 4 and a level 1 item numbered 1, uses the counters 1, 4 and 2.
int ComputeListNumbers(Document* doc, Story* story, Paragraph* para, wchar_t* label, int capacity) {
    if (label && capacity > 0) label[0] = 0;
    const ParaFormat* f = GetParagraphFormat(doc, para);
    const ListStyle* style = GetUsableListStyle(doc, f->listStyle);
    if (!style) return 0;
    const int level = ListLevelOf(style, f);
    if (level < 1 || level > GetListStyleLevelCount(doc, f->listStyle)) return 0;
    int counters[kListLevelCount + 1];
    // Start values stand in for each level whose walk finds no paragraph. A hidden paragraph makes
    // no walk at all and keeps them for its higher levels.
    for (int k = 1; k <= kListLevelCount; ++k) {
        const NumberingDef* def = GetNumberingDef(doc, style->levels[k - 1].definition);
        counters[k] = def ? def->start : 1;
    }
    counters[level] = para->listNumber;
    if (!(para->flags2 & kParaHidden)) {
        for (int L = level - 1; L >= 1; --L) {
            Story* s = story;
            Paragraph* p = para;
            int mayEnter = 1;
            ListWalkEnd* known = ListWalkEndOf(doc, f->listStyle, L);
            // Clearing the start is enough to disown a slot of another list or document, because
            // no paragraph compared with it below is null.
            if (known && (known->doc != doc || known->listStyle != f->listStyle)) known->from = nullptr;
            Paragraph* found = nullptr;
            // The same paragraph asked again (its label drawn, then
            // measured) ends where it ended.
            const bool again = known && known->from == para;
            if (again) found = known->found;
            // Every step moves back by one paragraph, so the walk ends at
            // the document's start.
            while (!again) {
                StepToPreviousParagraphAcrossCells(doc, &s, &p, &mayEnter);
                if (!p) break;
                StepIntoTableCells(doc, &s, &p, &mayEnter);
                const ParaFormat* pf = GetParagraphFormat(doc, p);
                if (pf->listStyle == f->listStyle) {
                    const int b = ListLevelOf(style, pf);
                    if (b == L) {
                        found = p;
                        break;
                    }
                    // A paragraph above level L begins a new branch, so L goes back to its start
                    // value: a search for level 2 that meets level 1 ends there. The flag that
                    // lets the walk go on is read from levels[L], which is the record of level L +
                    // 1.
                    if (b > 0 && b < L && !(style->levels[L].flags & kListLevelPassHigher)) break;
                }
                // Comes after the level test, so a hidden paragraph of level L still supplies its
                // number.
                if (p->flags2 & kParaHidden) break;
                // The earlier walk began behind p and never tested p itself, so its result holds
                // only once p has passed the tests above.
                if (known && known->from == p) {
                    found = known->found;
                    break;
                }
            }
            if (found) counters[L] = found->listNumber;
            if (known) *known = {doc, f->listStyle, para, found};
        }
    }
    const ListLevel& own = style->levels[level - 1];
    const NumberingDef* ownDef = GetNumberingDef(doc, own.definition);
    // The label is bounded by the drawing code's buffer, whatever the
    // pattern and the level texts hold.
    wchar_t text[kListLabelCapacity];
    int n = 0;
    text[0] = 0;
    if (ownDef && ownDef->type == kNumberingNumbered) {
        const int units = own.patternLength > kListPatternLength ? kListPatternLength : int(own.patternLength);
        for (int i = 0; i < units && n < kListLabelCapacity - 1; ++i) {
            const wchar_t u = own.pattern[i];
            if (u > 8) {
                text[n++] = u;
                continue;
            }
            // The unit counts levels from 0 and counters from 1, hence u + 1. A level that is not
            // numbered adds nothing, while the literal text around it stays.
            const NumberingDef* def = GetNumberingDef(doc, style->levels[u].definition);
            if (!def || def->type != kNumberingNumbered) continue;
            n += FormatNumberingText(def, counters[u + 1], text + n, kListLabelCapacity - n);
        }
        text[n] = 0;
    }
    if (label && capacity > 0) {
        // A short buffer receives a cut label, but the width below is measured from the whole
        // text.
        const int copy = n < capacity - 1 ? n : capacity - 1;
        std::memcpy(label, text, uint32_t(copy) * sizeof(wchar_t));
        label[copy] = 0;
    }
    if (!n || !ownDef) return 0;
    return OverrunToTabStop(doc, para, ownDef, LabelOverrun(ownDef, MeasureLabelWidth(doc, para, ownDef, text)));
}

namespace {

// The label starts the level's room before where the
// paragraph's indents put the first line's text. The tab after it takes the
// text to the paragraph's own left indent (the hanging indent) when the
// label starts left of it and ends before it, whatever room the level gave;
// else to the next tab stop after the label's end. A level without room (a
// space or nothing after its label) keeps the text at the label's end.
// Returns how far the text moves from where the indents put it.
int LabelTabShift(Document* doc, Paragraph* para, const NumberingDef* def, int width) {
    const int room = LabelRoom(def);
    const int beyond = width - LabelAlignmentShift(def, width) - room;
    if (room <= 0) return beyond > 0 ? beyond : 0;
    const ParaFormat* pf = GetParagraphFormat(doc, para);
    const int start = pf->leftIndent + pf->firstLineIndent;
    // With a left indent of 354, a first line indent of -118 and a room of 118, the text starts at
    // 236 and the label at 118. A label 200 wide with no alignment shift ends at 318, before 354,
    // so the text moves by 118 to the left indent. At 250 wide it ends at 368, and the next tab
    // stop decides.
    const int labelStart = start - room, labelEnd = start + beyond;
    if (labelStart < pf->leftIndent && labelEnd <= pf->leftIndent) return pf->leftIndent - start;
    const TabList* tabs =
        pf->tabList >= 0 && pf->tabList < doc->tabLists.count ? &doc->tabLists.items[pf->tabList] : nullptr;
    int kind = 0, leader = 0;
    const int stop = FindNextTabStop(doc, tabs, labelEnd, 0, pf->leftIndent, &kind, &leader);
    if (stop > labelEnd) return stop - start;
    return beyond > 0 ? beyond : 0;
}

}  // namespace

int MeasureListStyleLabel(Document* doc, Story* story, Paragraph* para) {
    const ParaFormat* f = GetParagraphFormat(doc, para);
    const NumberingDef* def = nullptr;
    wchar_t text[kListLabelCapacity] = {};
    // A style index within the table settles the route: when that style is unusable the result is
    // 0, and the format's own numbering definition is not tried.
    if (f->listStyle > 0 && f->listStyle < doc->listStyles.count) {
        const ListStyle* style = GetUsableListStyle(doc, f->listStyle);
        const int level = style ? ListLevelOf(style, f) : 0;
        if (level < 1 || level > GetListStyleLevelCount(doc, f->listStyle)) return 0;
        def = GetNumberingDef(doc, style->levels[level - 1].definition);
        if (def && def->type == kNumberingNumbered) ComputeListNumbers(doc, story, para, text, kListLabelCapacity);
    } else {
        def = GetNumberingDef(doc, f->numberingDef == kNotSet16 ? 0 : f->numberingDef);
        if (def && def->type == kNumberingNumbered) FormatNumberingText(def, para->listNumber, text, 64);
    }
    // Only these kinds draw a label: a shape, a bullet or a number.
    if (!def || !((def->type >= 2 && def->type <= 8) || def->type == kNumberingNumbered)) return 0;
    if (def->type == kNumberingBulletChar) text[0] = wchar_t(def->character);
    // Shapes have no text and count with width 0, yet still go through the tab rule, since the
    // text after them moves to the hanging indent too.
    return LabelTabShift(doc, para, def, text[0] ? MeasureLabelWidth(doc, para, def, text) : 0);
}

// Turns "{1}.{2}" into the units 0, '.', 1 and returns 3. The pattern gets no terminator, so the
// count must be kept with it, and it needs room for kListPatternLength units.
int ParseLabelPattern(wchar_t* pattern, const wchar_t* text) {
    int n = 0;
    bool used[kListLevelCount] = {};
    for (int i = 0; text[i] && n < kListPatternLength; ++i) {
        if (text[i] == L'{' && text[i + 1] >= L'1' && text[i + 1] <= L'9' && text[i + 2] == L'}') {
            const int level = text[i + 1] - L'1';
            // Each level can appear once; a repeated placeholder is dropped, not kept as text.
            if (!used[level]) pattern[n++] = wchar_t(level);
            used[level] = true;
            i += 2;
            continue;
        }
        pattern[n++] = text[i];
    }
    return n;
}

int FormatLabelPattern(wchar_t* text, int length, const wchar_t* pattern, int count) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (pattern[i] <= 8) {
            // A placeholder is written whole or not at all, leaving room for the terminator. With
            // a length of 6, the units 0, '.', 1 give "{1}." because the second placeholder would
            // need seven units before the terminator.
            if (n + 3 > length - 1) break;
            text[n++] = L'{';
            text[n++] = wchar_t(L'1' + pattern[i]);
            text[n++] = L'}';
        } else {
            if (n + 1 > length - 1) break;
            text[n++] = pattern[i];
        }
    }
    if (length > 0) text[n] = 0;
    return n;
}
