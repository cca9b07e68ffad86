// Which lists the file has and which list number each numbered paragraph
// gets: one list per usable list style, one simple list per run of
// paragraphs that share a numbering definition; and the list table and
// list-override table that describe them.
#include <cstdlib>
#include <cstring>

#include "base/time_values.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/object_traversal.h"
#include "rtf/writer/rtf_writer.h"
#include "docstruct/header_footer_sets.h"

using namespace rtfkw;

namespace {

// The numbering in force while a story is walked: a stack whose head is
// the innermost numbering (definition 0 = none).
struct RtfNumberingContext {
    int32_t definition;
    // Stays 0 until a list number has been drawn for this numbering; the story walk then takes the
    // next one from the shared counter.
    int32_t listNumber;
    // The outer numberings, each in a node from malloc. The head itself is a local variable of
    // CollectRtfListNumbers, so the functions below free what hangs behind it but not the head.
    RtfNumberingContext* next;
};

// Leaves the head's own definition and number as they are and frees just the numberings behind it.
void FreeOuter(RtfNumberingContext* head) {
    RtfNumberingContext* c = head->next;
    while (c) {
        RtfNumberingContext* n = c->next;
        std::free(c);
        c = n;
    }
    head->next = nullptr;
}

// Forgets the current numbering and the suspended ones, so that the next numbered paragraph starts
// a new list even if it has the same definition as the last one.
void ClearContext(RtfNumberingContext* head) {
    FreeOuter(head);
    head->definition = 0;
    head->listNumber = 0;
}

// When the array cannot grow, the paragraph is left out and the old entries stay valid;
// FindRtfListParagraph then answers 0 for it.
void AppendListParagraph(RtfWriter* w, const Paragraph* para, int number) {
    if (w->listParagraphCount == w->listParagraphCapacity) {
        const int capacity = w->listParagraphCapacity ? w->listParagraphCapacity * 2 : 64;
        // The capacity goes 64, 128, 256 and so on. The result is held apart until it is checked,
        // because a failed realloc leaves the old block allocated and still in use.
        auto* grown = static_cast<RtfListParagraph*>(std::realloc(w->listParagraphs, sizeof(RtfListParagraph) * size_t(capacity)));
        if (!grown) return;
        w->listParagraphs = grown;
        w->listParagraphCapacity = capacity;
    }
    w->listParagraphs[w->listParagraphCount++] = {para, number};
}

// The walk over a drawing's objects: where their texts' numbers go.
struct RtfDrawingWalk {
    RtfWriter* w;
    RtfNumberingContext* head;
    int* counter;
    // Nesting depth of the object that led to the drawing; the callback passes on one more, so the
    // depth limit also holds through drawings within drawings.
    int depth;
};

void CollectRtfStoryListNumbers(RtfWriter* w, Story* story, RtfNumberingContext* head, int* counter, int depth);
void CollectRtfObjectListNumbers(RtfWriter* w, InlineObject* object, RtfNumberingContext* head, int* counter, int depth);
int CollectRtfDrawingListNumbers(VisitorRecord* record);

// Finds the stories inside a frame, a drawing or a table and walks them with the caller's head.
// Text in a table cell can therefore continue the numbering around the table, and an unnumbered
// paragraph in a cell ends that numbering for the text after the table too. Beyond depth 64 the
// content is passed over, which bounds the recursion.
void CollectRtfObjectListNumbers(RtfWriter* w, InlineObject* object, RtfNumberingContext* head, int* counter, int depth) {
    if (!object || depth > 64) return;
    if (object->type == kObjectFrame) {
        CollectRtfStoryListNumbers(w, static_cast<FrameObject*>(object)->story, head, counter, depth + 1);
    } else if (object->type == kObjectDrawing) {
        // The members' texts of an inline drawing.
        if (DrawObject* drawing = static_cast<DrawingInlineObject*>(object)->drawObject) {
            // The visitor takes one record of integers, so the walk's state travels as a pointer
            // in values[0]. It lives on this stack frame and is valid just for the duration of the
            // visit.
            RtfDrawingWalk walk{w, head, counter, depth};
            VisitorRecord record{};
            record.values[0] = reinterpret_cast<intptr_t>(&walk);
            drawing->Visit(CollectRtfDrawingListNumbers, &record, 1);
        }
    } else if (object->type == kObjectTable) {
        const Table* table = static_cast<TableObject*>(object)->table;
        for (int r = 0; table && r < table->rowCount; ++r) {
            const TableRow& row = table->rows[r];
            for (int c = 0; c < row.cellCount; ++c) {
                const TableCell& cell = row.cells[c];
                // A merged cell is skipped, as is one that holds something other than a story.
                if ((cell.flags & kCellKindMask) == kCellHoldsStory && !(cell.flags & kCellMerged))
                    CollectRtfStoryListNumbers(w, cell.story, head, counter, depth + 1);
            }
        }
    }
}

// A drawing object's text: the inline object it hosts (a text box's frame).
int CollectRtfDrawingListNumbers(VisitorRecord* record) {
    const auto* walk = reinterpret_cast<const RtfDrawingWalk*>(record->values[0]);
    if (walk && record->visited && record->visited->hostItem)
        CollectRtfObjectListNumbers(walk->w, record->visited->hostItem, walk->head, walk->counter, walk->depth + 1);
    return 1;
}

// Clears the numbering once, before the first object: a layer's texts do not continue the list of
// the text walked before, but one object's text may continue that of the object visited just ahead
// of it.
void CollectRtfLayerListNumbers(RtfWriter* w, const DrawingPage* page, RtfNumberingContext* head, int* counter) {
    if (!page) return;
    ClearContext(head);
    RtfDrawingWalk walk{w, head, counter, 0};
    VisitObjects(page, CollectRtfDrawingListNumbers, 1, reinterpret_cast<intptr_t>(&walk));
}

// Gives each numbered paragraph its list number. With definitions 3, 3, 7, 3 and the counter at 0,
// the first two paragraphs get 1, the third suspends numbering 3 and gets 2, and the last takes
// numbering 3 up again with 1. Numbering 7 is dropped at that point, so a later paragraph with 7
// would get 3.
void CollectRtfStoryListNumbers(RtfWriter* w, Story* story, RtfNumberingContext* head, int* counter, int depth) {
    if (!story) return;
    const Document* doc = w->document;
    // The last paragraph of the chain, the one without a successor, is not looked at.
    for (Paragraph* p = story->first; p && p->next; p = p->next) {
        const ParaFormat* f = GetParagraphFormat(doc, p);
        const int def = f->numberingDef;
        // Definition 0, an index past the table and a freed definition all count as unnumbered.
        const bool numbered = def > 0 && def < doc->numberingDefs.count && !(doc->numberingDefs.items[def].type & kNumberingFree);
        if (!numbered) {
            ClearContext(head);
        } else if (head->definition != def) {
            // The node ahead of the match is kept so that the chain can be cut there.
            RtfNumberingContext* before = head;
            RtfNumberingContext* found = head->next;
            while (found && found->definition != def) {
                before = found;
                found = found->next;
            }
            if (found) {
                // An outer numbering resumes with its number.
                head->definition = found->definition;
                head->listNumber = found->listNumber;
                RtfNumberingContext* rest = found->next;
                // Cutting the chain before the match makes FreeOuter release just the numberings
                // nested inside the resumed one. The match's own successors were saved in rest and
                // are hung back on afterwards.
                before->next = nullptr;
                FreeOuter(head);
                head->next = rest;
                std::free(found);
            } else if (auto* node = static_cast<RtfNumberingContext*>(std::malloc(sizeof(RtfNumberingContext)))) {
                *node = *head;
                // The current numbering moves into the new node, and the head is reused for the
                // inner one, so callers can keep their pointer to the head.
                head->next = node;
                head->definition = def;
                head->listNumber = 0;
            }
        }
        if (numbered) {
            // The counter is shared by the whole export, so a number is not used again for another
            // list.
            if (head->listNumber == 0) head->listNumber = ++*counter;
            AppendListParagraph(w, p, head->listNumber);
        }
        // The paragraph's own number was taken above, before those of texts in objects anchored
        // within it. Stepping by EscapeUnitsAt keeps the units inside an escape from being read as
        // text.
        for (int i = 0; i < p->length;) {
            const uint16_t u = p->text[i];
            if (u == 0) break;
            if (u == kEscObject && i + kObjectEscUnits <= p->length)
                CollectRtfObjectListNumbers(w, ObjectFromHandle(doc, HandleAt(p->text + i + 2)), head, counter, depth);
            i += EscapeUnitsAt(p->text, i);
        }
    }
}

// Walks the body, the document's layer, then for each section in use its headers and footers and
// its layer. The order decides the numbers; the counter arrives holding the last number given to a
// list style.
void CollectRtfListNumbers(RtfWriter* w, int* counter) {
    Document* doc = w->document;
    RtfNumberingContext head = {0, 0, nullptr};
    CollectRtfStoryListNumbers(w, &doc->body, &head, counter, 0);
    CollectRtfLayerListNumbers(w, doc->objectLayer, &head, counter);
    for (int s = 0; s < doc->sections.count; ++s) {
        const Section& section = doc->sections.items[s];
        if (!(section.flags & kSectionInUse)) continue;
        for (int i = 0; i < section.frameSetCount && section.frameSets; ++i) {
            // Header and footer each begin without a numbering, so neither continues a list of the
            // text walked before it.
            ClearContext(&head);
            CollectRtfObjectListNumbers(w, section.frameSets[i].header, &head, counter, 0);
            ClearContext(&head);
            CollectRtfObjectListNumbers(w, section.frameSets[i].footer, &head, counter, 0);
        }
        CollectRtfLayerListNumbers(w, section.objectLayer, &head, counter);
    }
    // The head is a local variable, but nodes may still hang from it.
    ClearContext(&head);
}

// Maps a definition to RTF's number format code: 23 is a bullet, 255 no number. Types 2 to 9 are
// bullets; type 10 looks its style up in the table, where style 1 gives 0, plain Arabic figures,
// as does a style outside the table.
int NumberFormat(const NumberingDef* def) {
    const int type = def->type & 0x7F;
    if (type <= 1 || type >= 11) return 255;
    if (type <= 9) return 23;
    static const int kStyles[] = {5, 0, 3, 4, 1, 2, 255, 22, 30, 31, 11, 10, 14, 18};
    return def->numberStyle >= 0 && def->numberStyle < int(sizeof kStyles / sizeof kStyles[0]) ? kStyles[def->numberStyle] : 0;
}

// Writes the text as a length byte and its characters, then the positions of the level numbers in
// it. Prefix "(" and suffix ")" give length 3, the characters "(", 0 and ")", and the single
// position 2.
int WriteLevelText(RtfWriter* w, const wchar_t* text, int length, const int* numbers, int numberCount) {
    if (OpenRtfGroup(w) || WriteRtfWord(w, kLeveltext)) return 1;
    WriteRtfDelimiter(w);
    WriteRtfHexByte(w, length);
    for (int i = 0; i < length; ++i) {
        // Codes up to 31 include the placeholders 0 to 8 that stand for level numbers. They and
        // RTF's own characters go out in hexadecimal, so each remains one character of the counted
        // length.
        if (text[i] <= 31 || text[i] == L'\\' || text[i] == L'{' || text[i] == L'}')
            WriteRtfHexByte(w, text[i]);
        else if (WriteRtfChar(w, text[i], 0))
            return 1;
    }
    WriteRtfByte(w, ';');
    // Marks that no blank is due, so that the closing brace follows the semicolon directly.
    w->delimited = 1;
    if (CloseRtfGroup(w) || OpenRtfGroup(w) || WriteRtfWord(w, kLevelnumbers)) return 1;
    WriteRtfDelimiter(w);
    // Positions count from 1, since the length byte takes place 0; a 0 here is an unused entry.
    for (int i = 0; i < numberCount; ++i)
        if (numbers[i]) WriteRtfHexByte(w, numbers[i]);
    WriteRtfByte(w, ';');
    w->delimited = 1;
    return CloseRtfGroup(w);
}

// One level; `level` null for the level of a paragraph numbering.
int WriteLevel(RtfWriter* w, const NumberingDef* def, const ListLevel* level) {
    Document* doc = w->document;
    if (OpenRtfGroup(w) || WriteRtfWord(w, kListlevel)) return 1;
    const int nfc = NumberFormat(def);
    // Centre and right go out with their own values; other alignments become 0, left.
    if (WriteRtfWordValue(w, kLevelnfc, nfc) || WriteRtfWordValue(w, kLeveljc, def->labelAlignment == kLabelAlignCentre || def->labelAlignment == kLabelAlignRight ? def->labelAlignment : 0) || WriteRtfWordValue(w, kLevelfollow, 0))
        return 1;
    if (level && (level->flags & kListLevelPassHigher) && WriteRtfWordValue(w, kLevelnorestart, 1)) return 1;
    if (WriteRtfWordValue(w, kLevelstartat, def->start) || WriteRtfWordValue(w, kLevelspace, 0) ||
        WriteRtfWordValue(w, kLevelindent, 0))
        return 1;
    wchar_t text[64];
    int numbers[9] = {};
    int length = 0, numberCount = 0;
    // A bullet is a single character without placeholders, so a list style's pattern is ignored
    // and the list of positions stays empty.
    if (nfc == 23) {
        text[0] = wchar_t(RtfBulletOfType(def->type, def->character));
        length = 1;
    } else if (level) {
        const int n = int(level->patternLength) < kListPatternLength ? int(level->patternLength) : kListPatternLength;
        for (int i = 0; i < n; ++i) {
            text[length] = wchar_t(level->pattern[i] & 0xFF);
            // In a pattern of level 0, a full stop and level 1, the placeholders stand at
            // positions 1 and 3.
            if (text[length] <= 8 && numberCount < 9) numbers[numberCount++] = length + 1;
            ++length;
        }
    } else {
        auto given = [](const wchar_t* t) { return t[0] != kNumberingTextNotSet ? t : L""; };
        const wchar_t* prefix = given(def->prefix);
        const wchar_t* suffix = given(def->suffix);
        // Prefix and suffix are cut so that the text stays within 45 characters, well inside the
        // buffer.
        for (const wchar_t* c = prefix; *c && length < 45; ++c) text[length++] = *c;
        numbers[numberCount++] = length + 1;
        if (length < 45) text[length++] = 0;
        for (const wchar_t* c = suffix; *c && length < 45; ++c) text[length++] = *c;
    }
    if (WriteLevelText(w, text, length, numbers, numberCount)) return 1;
    CharAttributeSet set;
    if (def->attributeSet >= 0 && def->attributeSet < doc->attributeSets.count)
        set = doc->attributeSets.items[def->attributeSet];
    else
        InitCharAttributeSet(&set);
    // The bullet codes of RtfBulletOfType are meant for Wingdings; type 4 brings its own character
    // and keeps its own font. The set is a local copy, so the document's attribute set is not
    // changed.
    if (nfc == 23 && def->type != 4) set.fields[kSetWesternFont] = int16_t(FindOrAddFont(doc, L"Wingdings"));
    if (WriteRtfLevelCharFormat(w, &set)) return 1;
    if (WriteRtfWordValue(w, kFi, -TwipsFromUnits(def->indent))) return 1;
    if (level) {
        // The text and the tab after the label share one position, and the negative first-line
        // indent pulls the label back. With a level indent of 200 and an indent of 300 the text
        // starts at 500 and the label at 200.
        const int li = TwipsFromUnits(level->levelIndent + def->indent);
        if (WriteRtfWordValue(w, kLi, li) || WriteRtfWord(w, kJclisttab) || WriteRtfWordValue(w, kTx, li)) return 1;
    }
    return CloseRtfGroup(w);
}

}  // namespace

int RtfBulletOfType(int type, int ownCharacter) {
    switch (type) {
    case 2: return 0x9F;
    case 3: return 0x77;
    case 4: return ownCharacter;
    case 5: return 0xA1;
    case 6: return 0xB2;
    case 7: return 0xA7;
    case 8: return 0xFA;
    default: return 0;
    }
}

int FindRtfListParagraph(const RtfWriter* w, const Paragraph* para) {
    for (int i = 0; i < w->listParagraphCount; ++i)
        if (w->listParagraphs[i].paragraph == para) return w->listParagraphs[i].listNumber;
    return 0;
}

// Numbers the list styles first and the simple lists after them from the same counter;
// WriteRtfListTable relies on that split. If entry 2 of styles 1 to 3 is hidden, styles 1 and 3
// get 1 and 2, and the first simple list gets 3.
int NumberRtfListStyles(RtfWriter* w) {
    const Document* doc = w->document;
    const int count = doc->listStyles.count;
    // Asks for at least one entry, so that a null result means failure and not an empty table. On
    // failure the count becomes 0 and later loops find no styles.
    w->listNumbers = static_cast<int32_t*>(std::calloc(size_t(count > 0 ? count : 1), sizeof(int32_t)));
    w->listNumberCount = w->listNumbers ? count : 0;
    int counter = 0;
    for (int i = 1; i < w->listNumberCount; ++i) {
        const ListStyle* s = doc->listStyles.items[i];
        if (!s || (s->flags & (kListStyleFree | kListStyleHidden))) continue;
        w->listNumbers[i] = ++counter;
    }
    CollectRtfListNumbers(w, &counter);
    return 0;
}

int WriteRtfLevelCharFormat(RtfWriter* w, const CharAttributeSet* set) {
    Document* doc = w->document;
    // The set is applied to a copy of the format in force, or of format 0 when there is none.
    CharFormat f = doc->charFormats.items[w->lastCharFormat >= 0 ? w->lastCharFormat : 0];
    ApplyAttributeSetToCharFormat(&f, set);
    f.insertionRevision = f.deletionRevision = f.formatRevision = 0;
    const int index = FindOrAddCharFormat(doc, &f, -1);
    if (index < 0 || (index & 0x8000)) return 1;
    const int savedLast = w->lastCharFormat, savedOpen = w->highlightOpen, savedNumber = w->highlightNumber;
    w->highlightOpen = w->highlightNumber = 0;
    // Format 0 is then also the one to compare with, matching the base chosen above.
    if (w->lastCharFormat == -1) w->lastCharFormat = 0;
    // Without highlight and revision groups: a level's words stand in the
    // level's own group.
    const int failed = WriteRtfCharFormat(w, index, 1);
    w->lastCharFormat = savedLast;
    w->highlightOpen = savedOpen;
    w->highlightNumber = savedNumber;
    return failed;
}

// Needs the numbers from NumberRtfListStyles. With two styles and three simple lists, n is 5:
// numbers 1 and 2 are written from the styles, 3 to 5 from paragraphs, and five overrides follow.
// Without lists nothing is written.
int WriteRtfListTable(RtfWriter* w) {
    const Document* doc = w->document;
    int styles = 0;
    for (int i = 0; i < w->listNumberCount; ++i)
        if (w->listNumbers[i] > styles) styles = w->listNumbers[i];
    int n = styles;
    for (int i = 0; i < w->listParagraphCount; ++i)
        if (w->listParagraphs[i].listNumber > n) n = w->listParagraphs[i].listNumber;
    if (n == 0) return 0;
    int32_t now = 0;
    // Identifiers count up by one from the current time, which keeps them distinct within the
    // file.
    GetCurrentTime(&now);
    int32_t* ids = static_cast<int32_t*>(std::calloc(size_t(n), sizeof(int32_t)));
    if (!ids) return 1;
    int failed = OpenRtfGroup(w) || WriteRtfWord(w, kStar) || WriteRtfWord(w, kListtable);
    for (int i = 1; i < w->listNumberCount && !failed; ++i) {
        if (w->listNumbers[i] == 0) continue;
        const ListStyle* s = doc->listStyles.items[i];
        const int id = now++;
        ids[w->listNumbers[i] - 1] = id;
        const bool single = (s->flags & kListStyleSingleLevel) != 0;
        failed = OpenRtfGroup(w) || WriteRtfWord(w, kList) || WriteRtfWordValue(w, kListtemplateid, id) ||
                 (single && WriteRtfWordValue(w, kListsimple, 1));
        for (int l = 0; l < (single ? 1 : kListLevelCount) && !failed; ++l) {
            const ListLevel& level = s->levels[l];
            failed = WriteLevel(w, GetNumberingDef(doc, level.definition), &level);
        }
        if (failed) break;
        // The copy has room for a terminator of its own, so a name that fills its whole field
        // still ends properly.
        wchar_t name[kListStyleNameLength + 1];
        std::memcpy(name, s->name, sizeof s->name);
        name[kListStyleNameLength] = 0;
        failed = OpenRtfGroup(w) || WriteRtfWord(w, kListname) || WriteRtfText(w, name) || WriteRtfByte(w, ';') ||
                 CloseRtfGroup(w) || WriteRtfWordValue(w, kListid, id) || CloseRtfGroup(w);
    }
    for (int number = styles + 1; number <= n && !failed; ++number) {
        const Paragraph* para = nullptr;
        // The first paragraph with the number stands for the list, since its definition describes
        // the single level.
        for (int i = 0; i < w->listParagraphCount && !para; ++i)
            if (w->listParagraphs[i].listNumber == number) para = w->listParagraphs[i].paragraph;
        if (!para) continue;
        const NumberingDef* def = GetNumberingDef(doc, GetParagraphFormat(doc, para)->numberingDef);
        const int id = now++;
        ids[number - 1] = id;
        failed = OpenRtfGroup(w) || WriteRtfWord(w, kList) || WriteRtfWordValue(w, kListtemplateid, id) ||
                 WriteRtfWordValue(w, kListsimple, 1) || WriteLevel(w, def, nullptr) || WriteRtfWordValue(w, kListid, id) ||
                 CloseRtfGroup(w);
    }
    if (!failed) failed = CloseRtfGroup(w);
    if (!failed) failed = OpenRtfGroup(w) || WriteRtfWord(w, kStar) || WriteRtfWord(w, kListoverridetable);
    // One override per list, with the list number itself as its ls value, so a paragraph's number
    // can be used directly to refer to its list.
    for (int k = 0; k < n && !failed; ++k) {
        failed = OpenRtfGroup(w) || WriteRtfWord(w, kListoverride) || WriteRtfWordValue(w, kListid, ids[k]) ||
                 WriteRtfWordValue(w, kListoverridecount, 0) || WriteRtfWordValue(w, kLs, k + 1) || CloseRtfGroup(w);
    }
    if (!failed) failed = CloseRtfGroup(w);
    std::free(ids);
    return failed ? 1 : 0;
}
