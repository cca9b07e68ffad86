/*
 * Walks a story paragraph by paragraph and goes down into the frames, tables and notes met on the
 * way, adding what it finds to a name table. The table's flags choose what is gathered. One
 * Collector travels through the whole walk and carries the last page met, which stands in for text
 * without a laid-out position. The paragraph lists gathered this way have the form that
 * RemoveParagraphRuns takes to cut runs out of their stories.
 */
#include "view/name_collection.h"

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/section.h"
#include "docmodel/undo_kinds.h"
#include "docstruct/comment_changes.h"
#include "docmodel/paragraph_index.h"
#include "docstruct/field_evaluation.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "drawing/draw_object.h"
#include "services/char_classes.h"
#include "view/browse_flagged_paragraphs.h"
#include "docstruct/index_entries.h"
#include "view/name_table.h"
#include "view/view_cursor.h"


namespace {

// Field-result paragraphs (and flagged ones) hold no names of their own.
constexpr uint16_t kParaNotScanned = 0x2180;
// A longer stretch of letters and digits is cut into pieces: 50 units give one word of 43 and one
// of 7, each looked up by itself.
constexpr int kLongestWord = 43;
// Objects inside objects: deeper nesting than this is not followed (a
// hostile file cannot make the walk run away).
constexpr int kDeepestNesting = 64;

// lastPage starts at 0 and is passed as the fallback to each page lookup, which then replaces it.
// Text that has no laid-out run so gets the page of the text before it.
struct Collector {
    Document* doc;
    NameTable* table;
    int lastPage;
};

void CollectStory(Collector& c, Story* story, int depth);

int PageOfOffset(Collector& c, Story* story, const Paragraph* para, int offset) {
    c.lastPage = PageOfTextOffset(story, para, offset, c.lastPage);
    return c.lastPage;
}

// The page of the paragraph's last run becomes the last page met.
void NoteParagraphEnd(Collector& c, Story* story, const Paragraph* para) {
    if (para->runCount > 0) PageOfOffset(c, story, para, para->runs[para->runCount - 1].offset);
}

void CollectTable(Collector& c, Table* table, int depth) {
    for (int r = 0; table && r < table->rowCount; ++r)
        for (int k = 0; k < table->rows[r].cellCount; ++k) {
            TableCell& cell = table->rows[r].cells[k];
            const int kind = cell.flags & kCellKindMask;
            if (kind == kCellHoldsStory) CollectStory(c, cell.story, depth + 1);
            else if (kind == kCellHoldsTable) CollectTable(c, cell.nested, depth + 1);
        }
}

void CollectObject(Collector& c, InlineObject* object, int depth) {
    if (!object || depth > kDeepestNesting) return;
    if (object->type == kObjectFrame) {
        auto* frame = static_cast<FrameObject*>(object);
        // The later frames of a chain show the first one's story.
        if (!frame->previousFrame) CollectStory(c, frame->story, depth + 1);
    }
    else if (object->type == kObjectTable) CollectTable(c, static_cast<TableObject*>(object)->table, depth + 1);
}

void AddWord(Collector& c, Story* story, Paragraph* para, const wchar_t* word, int length, int offset) {
    // The callers keep length at kLongestWord or below, which is what lets the copy and its
    // closing zero fit into text.
    if (length <= 0 || !c.table->words) return;
    wchar_t text[kLongestWord + 1];
    for (int i = 0; i < length; ++i) text[i] = word[i];
    text[length] = 0;
    // Only words found in the sorted list are recorded. The page is looked up after that test, so
    // other words cost no search through the runs.
    if (FindSortedString(c.table->words, text, nullptr) >= 0)
        AddNameOccurrence(c.table, text, story, para, offset, PageOfOffset(c, story, para, offset));
}

// The text mixes characters with escape items that take several units. Each branch moves pos past
// its whole item, so that the units of a handle or field are not read as letters. An item cut off
// by the paragraph's end stops the scan, but the word gathered so far is still handed on.
void ScanParagraph(Collector& c, Story* story, Paragraph* para, int depth) {
    const uint32_t flags = c.table->flags;
    CharFormat format;
    // The scan starts with the format at offset 0 and applies the format instructions as it meets
    // them, so the hidden test fits the current position.
    GetCharFormatAt(c.doc, para, 0, &format);
    const bool words = (flags & kNamesListedWords) != 0;
    wchar_t word[kLongestWord];
    int wordLength = 0, wordStart = 0;
    auto endWord = [&] {
        if (words) AddWord(c, story, para, word, wordLength, wordStart);
        wordLength = 0;
    };
    uint16_t* t = para->text;
    for (int pos = 0; pos < para->length;) {
        const uint16_t u = t[pos];
        if (u == kEscFormat) {
            if (pos + kFormatEscUnits > para->length) break;
            ApplyFormatInstruction(c.doc, para, t + pos, &format);
            pos += kFormatEscUnits;
            continue;
        }
        // Markers, format instructions and hidden characters don't end a word. With "ab", a hidden
        // "x" and "cd", the word is "abcd", and its offset is that of the "a". Objects and fields
        // do end it, hidden or not.
        if (u == kEscMarker) {
            ++pos;
            continue;
        }
        const bool hidden = (format.attrFlags & kCharHidden) != 0;
        if (u == kEscObject) {
            if (pos + kObjectEscUnits > para->length) break;
            endWord();
            if (!hidden && t[pos + 1] == 0) CollectObject(c, ObjectFromHandle(c.doc, HandleAt(t + pos + 2)), depth);
            pos += kObjectEscUnits;
            continue;
        }
        if (u == kEscField) {
            const int units = SoundFieldRecordAt(t, pos, para->length);
            if (units <= 0) break;  // a cut record ends the scan
            endWord();
            const uint16_t* record = t + pos;
            if (!hidden) {
                const int type = FieldType(record);
                if (type == kFieldNamedItem && (flags & kNamesIndexEntries) &&
                    !(FieldByte(record, 7) & kIndexEntryNotCollected)) {
                    wchar_t name[kIndexEntryTextUnits];
                    if (CopyEscapeText(record, name, kIndexEntryTextUnits) > 0)
                        AddNameOccurrence(c.table, name, story, para, pos, PageOfOffset(c, story, para, pos));
                } else if (type == kFieldNoteMark && FieldPayloadUnits(record) >= 3 && (record[3] & 0xFF)) {
                    // The payload length is tested first, because record[3] and the handle after
                    // it are read from the payload. The note's own text is then walked like that
                    // of any other object.
                    CollectObject(c, ObjectFromHandle(c.doc, HandleAt(record + 4)), depth);
                }
            }
            pos += units;
            continue;
        }
        if (hidden) {
            ++pos;
            continue;
        }
        if (words && IsAlphanumericChar(wchar_t(u))) {
            if (wordLength == 0) wordStart = pos;
            word[wordLength++] = wchar_t(u);
            // Ending the word as soon as the buffer is full keeps the next letter from being
            // written past its end.
            if (wordLength == kLongestWord) endWord();
        } else {
            endWord();
        }
        ++pos;
    }
    // A word that reaches the end of the paragraph has no character after it to end it.
    endWord();
}

void CollectStory(Collector& c, Story* story, int depth) {
    if (!story || depth > kDeepestNesting) return;
    for (Paragraph* p = story->first; p; p = p->next) {
        if (p->flags2 & kParaHidden) continue;
        // Only the first paragraph of a flagged run is listed. With paragraphs 1, 2 and 4 flagged,
        // the list gets 1 and 4.
        if ((c.table->flags & kNamesFlaggedParagraphs) && (p->flags & kParaFlagged) &&
            !(p->prev && (p->prev->flags & kParaFlagged)))
            AddParagraphToList(&c.table->paragraphs, story, p);
        if (p->text && !(p->flags & kParaNotScanned)) {
            if (p->flags & kParaObject) CollectObject(c, GetParagraphObject(c.doc, p), depth);
            else ScanParagraph(c, story, p, depth);
        }
        // Runs for paragraphs that weren't scanned too, so their pages still move the fallback
        // forward.
        NoteParagraphEnd(c, story, p);
    }
}

int CollectLayerFrame(DrawObject*, InlineObject* host, void* user) {
    auto* c = static_cast<Collector*>(user);
    // Frames of notes are left out here, since the text walk reaches them through their note
    // marks. Walking them twice would record their names twice.
    if (host->type != kObjectFrame || (host->flags & kObjectNote)) return 1;
    auto* frame = static_cast<FrameObject*>(host);
    // The later frames of a chain show the first one's story.
    if (frame->previousFrame) return 1;
    CollectStory(*c, frame->story, 1);
    return 1;
}

}  // namespace

void CollectStoryNames(NameTable* table, Story* story) {
    if (!table || !story || !story->doc) return;
    Collector c{story->doc, table, 0};
    CollectStory(c, story, 0);
}

void CollectDocumentNames(Document* doc, NameTable* table) {
    if (!doc || !table) return;
    // A word list set by the caller is kept. Otherwise the table borrows the document's own list,
    // so it must not be used for collecting after that document is gone.
    if ((table->flags & kNamesListedWords) && !table->words) table->words = &doc->strings;
    Collector c{doc, table, 0};
    CollectStory(c, &doc->body, 0);
    // The same Collector goes on after the body, so the first layer frame starts with the body's
    // last page as its fallback.
    if (doc->objectLayer) ForEachHostItem(doc->objectLayer, CollectLayerFrame, &c);
}

int CollectFlaggedParagraphs(Document* doc, NameTable* table) {
    // InitNameTable overwrites the structure, so a table still in use has to be freed before it is
    // passed in.
    if (!InitNameTable(table, kNamesFlaggedParagraphs)) return 0;
    CollectDocumentNames(doc, table);
    return 1;
}

int RemoveParagraphRuns(Document* doc, const ParagraphList* list, ParagraphMoveUndo* undo, uint16_t mask,
                        Paragraph* first) {
    if (!doc || !list) return 0;
    constexpr uint16_t kCarried = 0x0004 | kParaOwnPageFormat | kParaSectionStart;
    int removed = 0;
    for (int i = 0; i < list->count; ++i) {
        Story* story = list->items[i].story;
        Paragraph* start = list->items[i].paragraph;
        // Skips the story's last paragraph, which has nothing after it, and paragraphs that are no
        // longer in the story, for example because an earlier run took them out.
        if (!story || !start || !start->next || IndexOfParagraph(story, start) < 0) continue;
        // stop is the first paragraph that stays. The listed paragraph goes whatever its flags
        // are; the mask is tested from the next one on. If A is listed, B and C carry the mask and
        // D doesn't, A to C go and stop is D.
        Paragraph* stop = start->next;
        while (stop->next && (stop->flags & mask)) stop = stop->next;
        // What the run's paragraphs carry for the text after them.
        uint16_t carried = 0;
        int section = -1, pageFormat = -1;
        for (Paragraph* p = start; p != stop; p = p->next) {
            // When several paragraphs of the run carry a section or a page format, the last one's
            // value counts, as it is the one in force at the run's end.
            carried = uint16_t(carried | (p->flags & kCarried));
            if (p->flags & kParaSectionStart) section = p->section;
            if (p->flags & kParaOwnPageFormat) pageFormat = p->pageFormat;
        }
        // removed counts the runs really taken out, so skipped items at the head of the list don't
        // use up `first`.
        Paragraph* target = removed == 0 && first ? first : stop;
        // The index must be read before unlinking; afterwards the paragraph can't be found in the
        // story.
        const int index = IndexOfParagraph(story, start);
        AdjustCommentsForDeletion(nullptr, story, start, -1, stop, -1);
        if (!UnlinkNodeChain(story, start, stop)) continue;
        if (undo) AddUndoRangeItem(&undo->removed, story, index, start, stop);
        if (carried && target) {
            target->flags = uint16_t(target->flags | (carried & 0x0004) | kParaChanged);
            // The target is one more paragraph that refers to the section, so the section's use
            // count goes up.
            if ((carried & kParaSectionStart) && section >= 0 && section < doc->sections.count) {
                target->flags |= kParaSectionStart;
                target->section = uint16_t(section);
                ++doc->sections.items[section].useCount;
            }
            // A page format that the target already has of its own wins over the carried one.
            if ((carried & kParaOwnPageFormat) && pageFormat >= 0 && !(target->flags & kParaOwnPageFormat)) {
                target->flags |= kParaOwnPageFormat;
                target->pageFormat = uint16_t(pageFormat);
            }
        }
        // With an undo record the chain was handed to it and must stay alive. Without one nothing
        // refers to the chain any more, so it is freed here.
        if (!undo) FreeParagraphChain(doc, start);
        ++removed;
    }
    return removed;
}
