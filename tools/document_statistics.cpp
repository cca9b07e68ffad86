/*
 * Counts a document or a selection into one StatisticsCounters that the levels of the walk share.
 * CollectDocumentStatistics clears it, picks the range by the view's cursor and hands it to
 * CountStoryStatistics, CountCells or CountWholeDocument. CountStoryStatistics walks the
 * paragraphs of a story and calls CountDocumentStatistics for an embedded object, which calls back
 * for the stories inside, so the two recurse until kMaxNesting stops them. Counts add up, while
 * the page, section and group spans keep the largest value of a single story.
 */
#include "tools/document_statistics.h"

#include <cstring>
#include <cwchar>

#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docstruct/table_cells.h"
#include "drawing/draw_object.h"
#include "docstruct/header_footer_sets.h"
#include "services/char_classes.h"
#include "services/language_file.h"
#include "docmodel/page_formats.h"
#include "view/view_cursor.h"
#include "view/view_state.h"

namespace {

constexpr uint32_t kTextSentenceEnds = TEXT_ID(16473);
constexpr uint32_t kTextSeparators = TEXT_ID(16474);
constexpr uint32_t kTextSpaces = TEXT_ID(16475);
constexpr int kFieldFormField = 10;
constexpr uint16_t kObjectFrameCounted = 0x0008;
constexpr uint16_t kObjectOtherFrame = 0x3000;
constexpr uint16_t kObjectControlFrame = 0x4000;
constexpr int kMaxNesting = 32;

enum CharClass { kLetter, kOwnWord, kSeparator, kSentenceEnd, kSpace };

// The first match wins: a character listed in two sets counts as a separator before a sentence
// end, and as a sentence end before a space. Whatever is in none of the sets is a letter.
CharClass Classify(const StatisticsCounters* c, wchar_t ch) {
    if (GetCharBlockKind(ch) == 2) return kOwnWord;
    if (wcschr(c->separatorSet, ch)) return kSeparator;
    if (wcschr(c->sentenceEndSet, ch)) return kSentenceEnd;
    if (wcschr(c->spaceSet, ch)) return kSpace;
    return kLetter;
}

void ReadSet(uint32_t id, wchar_t* set) {
    set[0] = 0;
    GetLanguageString(id, set, kStatisticsSetUnits + 1);
}

// The state of the walk through one story: the open word, sentence and paragraph. An embedded
// story gets a StoryCount of its own, so it cannot close a word or a sentence of the text around
// it.
struct StoryCount {
    StatisticsCounters* c;
    int depth;
    bool inWord = false;
    bool sentenceEndSeen = false;
    uint32_t sentenceChars = 0;
    uint32_t sentenceWords = 0;
    bool paragraphContent = false;

    void EndWord() {
        if (!inWord) return;
        inWord = false;
        ++c->words;
        ++sentenceWords;
    }
    // trailing is the number of characters at the end that do not belong to the sentence's length:
    // the end mark, and the space after it if one was read. "Go on. " has 7 characters and adds 7
    // - 2 = 5.
    void EndSentence(uint32_t trailing) {
        ++c->sentences;
        c->sentenceWords += sentenceWords;
        c->sentenceCharacters += sentenceChars > trailing ? sentenceChars - trailing : 0;
        sentenceChars = 0;
        sentenceWords = 0;
        sentenceEndSeen = false;
    }
    // The end of a paragraph (and of the counted range).
    void CloseParagraph(bool atSpace) {
        if (paragraphContent) ++c->paragraphs;
        paragraphContent = false;
        EndWord();
        // Without a space only the end mark is taken off. A paragraph that does not end with an
        // end mark closes no sentence.
        if (sentenceEndSeen) EndSentence(atSpace ? 2 : 1);
    }
    void Character(wchar_t ch) {
        const CharClass k = Classify(c, ch);
        // A line feed that the space set contains is left out of the characters, though it still
        // adds to the sentence's length.
        if (!(k == kSpace && ch == 10)) ++c->characters;
        ++sentenceChars;
        if (k != kSpace) {
            ++c->charactersNoSpaces;
            paragraphContent = true;
        }
        if (!inWord) {
            if (k == kLetter || k == kOwnWord) {
                inWord = true;
                ++c->wordLetters;
            }
        } else if (k == kLetter) {
            ++c->wordLetters;
        } else {
            EndWord();
            // A character of this class starts a new word at once: two letters followed by two
            // such characters make 3 words with 4 letters.
            if (k == kOwnWord) {
                inWord = true;
                ++c->wordLetters;
            }
        }
        // An end mark closes the sentence only once a space follows. Another end mark keeps the
        // flag, so a row of them is one end, and other characters clear it: a dot within "3.5"
        // ends nothing.
        if (sentenceEndSeen && k == kSpace) EndSentence(2);
        else sentenceEndSeen = k == kSentenceEnd;
    }
};

bool CountObjectAt(StoryCount& s, Story* story, const Paragraph* p, int pos, bool* table) {
    InlineObject* object = ObjectFromHandle(story->doc, HandleAt(p->text + pos + 2));
    *table = object && object->type == kObjectTable;
    if (!object || p->text[pos + 1] != 0) return true;  // only the item that owns the object counts it
    if (s.depth >= kMaxNesting) return true;
    return CountDocumentStatistics(object, s.c) != 0;
}

// The line-start runs of the paragraph within [from, to).
uint32_t LineStarts(const Paragraph* p, int from, int to) {
    // Both limits are exclusive. The caller passes -1 to take in a line start at offset 0, and to
    // + 1 to take in one at to.
    uint32_t n = 0;
    for (int r = 0; r < p->runCount; ++r) {
        const TextRun& run = p->runs[r];
        if ((run.flags & kRunLineStart) && run.offset > from && run.offset < to) ++n;
    }
    return n;
}

int RunAt(const Paragraph* p, int offset) {
    int found = -1;
    // Takes the last match and does not stop early, which needs the runs in order of their
    // offsets.
    for (int r = 0; r < p->runCount; ++r)
        if (p->runs[r].offset <= offset) found = r;
    return found;
}

int PageOf(Story* story, const Paragraph* p, int offset) {
    const int r = RunAt(p, offset);
    if (r < 0) return -2;  // not laid out: no span
    // A -1 from here means failure to the caller, while the -2 above only leaves the span out.
    return GetPositionPageInfo(story, p->runs[r].areaColumn & 0x0FFF, 0, nullptr);
}

void KeepLargest(uint32_t* field, int first, int last) {
    if (first < 0 || last < first) return;
    // Both ends count: pages 3 to 5 span 3. A later story on one page leaves that 3 in place, as
    // spans are not added up.
    const uint32_t span = uint32_t(last - first + 1);
    if (span > *field) *field = span;
}

int SectionNumberOf(const Document* doc, const Paragraph* p) {
    return p->section < doc->sections.count ? doc->sections.items[p->section].sectionNumber : -1;
}

int CountFramesOfLayer(DrawingPage* page, StatisticsCounters* c);

int CountHostedText(DrawObject*, InlineObject* host, void* user) {
    return CountDocumentStatistics(host, static_cast<StatisticsCounters*>(user));
}

int CountFramesOfLayer(DrawingPage* page, StatisticsCounters* c) {
    if (!page) return 1;
    for (int i = 0; i < page->count; ++i) {
        const DrawObject* o = page->objects[i];
        if (!o) continue;
        const int kind = o->Kind();
        if (kind == 18 || kind == 19 || kind == 50) continue;
        if (kind >= 20 && kind <= 29) ++c->controls;
        else ++c->objects;
    }
    ForEachHostItem(page, CountHostedText, c);
    return 1;
}

int CountHeadersAndFooters(Document* doc, StatisticsCounters* c) {
    int counted[256];
    int n = 0;
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next) {
        if (p != doc->body.first && !(p->flags & kParaSectionStart)) continue;
        const int index = p->section;
        if (index >= doc->sections.count) continue;
        bool seen = false;
        // Several section starts may carry the same section index; the list keeps their headers
        // and footers from being counted twice.
        for (int i = 0; i < n; ++i) seen = seen || counted[i] == index;
        if (seen) continue;
        if (n < 256) counted[n++] = index;
        const Section& sec = doc->sections.items[index];
        for (int s = 0; sec.frameSets && s < sec.frameSetCount; ++s) {
            if (!CountDocumentStatistics(sec.frameSets[s].header, c)) return 0;
            if (!CountDocumentStatistics(sec.frameSets[s].footer, c)) return 0;
        }
        CountFramesOfLayer(sec.objectLayer, c);
    }
    return 1;
}

int CountCells(Table* table, const CellRange* range, StatisticsCounters* c, int depth);

int CountTableStories(Table* table, StatisticsCounters* c, int depth) {
    // Deeper nesting is passed over and not reported as a failure.
    if (!table || depth > kMaxNesting) return 1;
    for (int r = 0; r < table->rowCount; ++r)
        for (int k = 0; k < table->rows[r].cellCount; ++k) {
            const TableCell& cell = table->rows[r].cells[k];
            if ((cell.flags & kCellKindMask) == kCellHoldsStory && cell.story)
                if (!CountStoryStatistics(cell.story, nullptr, nullptr, c)) return 0;
        }
    return 1;
}

int CountCells(Table* table, const CellRange* range, StatisticsCounters* c, int depth) {
    if (!table || depth > kMaxNesting) return 1;
    // The range may have been made from the bottom up, so the rows are put in order first: 5 to 2
    // is walked as 2 to 5.
    const int firstRow = range->firstRow < range->lastRow ? range->firstRow : range->lastRow;
    const int lastRow = range->firstRow < range->lastRow ? range->lastRow : range->firstRow;
    for (int r = firstRow; r <= lastRow && r < table->rowCount; ++r) {
        if (r < 0) continue;
        int first = 0, last = 0;
        if (!GetRangeColumnsInRow(table, range, r, &first, &last)) continue;
        for (int k = first; k <= last && k < table->rows[r].cellCount; ++k) {
            const TableCell& cell = table->rows[r].cells[k];
            const int kind = cell.flags & kCellKindMask;
            if (kind == kCellHoldsStory && cell.story) {
                if (!CountStoryStatistics(cell.story, nullptr, nullptr, c)) return 0;
            } else if (kind == 2 && cell.nested) {
                if (!CountTableStories(cell.nested, c, depth + 1)) return 0;
            }
        }
    }
    // The table the range lies in counts as one, whatever number of cells is selected.
    ++c->tables;
    return 1;
}

}  // namespace

void InitStatisticsCounters(StatisticsCounters* c, Document* doc) {
    std::memset(c, 0, sizeof *c);
    c->document = doc;
    ReadSet(kTextSpaces, c->spaceSet);
    ReadSet(kTextSentenceEnds, c->sentenceEndSet);
    ReadSet(kTextSeparators, c->separatorSet);
}

int CountStoryStatistics(Story* story, const TextPosition* start, const TextPosition* end, StatisticsCounters* c) {
    if (!story || !story->first) return 1;
    Document* doc = story->doc;
    // Counts the calls open on this thread and must go down again on the way out, which is why
    // errors below clear ok and do not return.
    static thread_local int depth = 0;
    if (depth > kMaxNesting) return 1;
    ++depth;
    StoryCount s{c, depth};
    Paragraph* first = start ? start->paragraph : story->first;
    Paragraph* last = nullptr;
    int lastOffset = 0;
    bool ok = true;
    // An empty last paragraph is left out; a story that has nothing else adds no paragraph, line
    // or span.
    for (Paragraph* p = first; p && !(!p->next && p->length == 0) && ok; p = p->next) {
        const int from = (start && p == start->paragraph) ? start->offset : 0;
        const bool isEnd = end && p == end->paragraph;
        const int to = isEnd ? (end->offset < p->length ? end->offset : p->length) : p->length;
        if (p != first) s.CloseParagraph(false);
        // The line the range starts in is not counted here but by the increment after the loop. A
        // first paragraph with line starts at 0, 40 and 80 gives 2 here and 3 in the end.
        c->lines += LineStarts(p, p == first ? from : -1, to + 1);
        for (int pos = from; pos < to && ok;) {
            const uint16_t u = p->text[pos];
            int units = EscapeUnitsAt(p->text, pos);
            // A unit count that is below 1 or runs past the paragraph is taken as 1, so the loop
            // keeps moving on and stays inside the text.
            if (units < 1 || pos + units > p->length) units = 1;
            // Format and marker items are stepped over without ending the word, so a word with a
            // format change in the middle stays one word.
            if (u == kEscFormat || u == kEscMarker) {
            } else if (u == kEscObject && units == kObjectEscUnits) {
                bool table = false;
                if (!CountObjectAt(s, story, p, pos, &table)) ok = false;
                s.paragraphContent = true;
                s.EndWord();
                if (table) break;
            } else if (u == kEscField) {
                if (FieldType(p->text + pos) == kFieldFormField && FieldPayloadUnits(p->text + pos) >= 2) {
                    ++c->formFields;
                    if (!(c->mode & kStatisticsNoFormFieldContents)) {
                        InlineObject* object = ObjectFromHandle(doc, HandleAt(p->text + pos + kFieldHeadUnits));
                        if (object && !CountDocumentStatistics(object, c)) ok = false;
                    }
                }
                s.paragraphContent = true;
                s.EndWord();
            } else {
                s.Character(wchar_t(u));
            }
            pos += units;
        }
        last = p;
        lastOffset = to;
        if (isEnd) break;
    }
    if (last) {
        s.CloseParagraph(false);
        ++c->lines;
        const int firstPage = PageOf(story, first, start ? start->offset : 0);
        const int lastPage = PageOf(story, last, lastOffset);
        if (firstPage == -1 || lastPage == -1) ok = false;
        else if (firstPage >= 0 && lastPage >= 0) KeepLargest(&c->pageSpan, firstPage, lastPage);
        KeepLargest(&c->sectionSpan, SectionNumberOf(doc, first), SectionNumberOf(doc, last));
        KeepLargest(&c->groupSpan, CountParagraphsUpTo(story, first), CountParagraphsUpTo(story, last));
    }
    --depth;
    return ok ? 1 : 0;
}

int CountDocumentStatistics(InlineObject* object, StatisticsCounters* c) {
    // Nothing there is no failure, so callers pass missing headers and footers as they are.
    if (!object) return 1;
    switch (object->type) {
        case kObjectFrame: {
            auto* frame = static_cast<FrameObject*>(object);
            // The first matching flag decides. A continued frame is still counted as a frame, but
            // only the frame without a predecessor goes on into the story.
            if (object->flags & kObjectFrameCounted) ++c->frames;
            else if (object->flags & kObjectOtherFrame) ++c->otherFrames;
            else if (object->flags & kObjectControlFrame) ++c->controls;
            if (frame->previousFrame) return 1;  // a continued frame shares its story
            return CountStoryStatistics(frame->story, nullptr, nullptr, c);
        }
        case kObjectTable:
            ++c->tables;
            return CountTableStories(static_cast<TableObject*>(object)->table, c, 0);
        case kObjectLinkedPicture:
        case kObjectOle:
        case kObjectHorizontalRule:
        case kObjectDrawing: ++c->objects; return 1;
        case kObjectCheckBox:
        case kObjectDropDown: ++c->controls; return 1;
        default: return 1;
    }
}

int CountWholeDocument(Document* doc, StatisticsCounters* c) {
    // FormatStatisticsItems reads this to choose the title; a selection leaves it 0.
    c->wholeDocument = 1;
    switch (doc->viewMode) {
        case 0:
            if (!CountStoryStatistics(&doc->body, nullptr, nullptr, c)) return 0;
            CountFramesOfLayer(doc->objectLayer, c);
            return CountHeadersAndFooters(doc, c);
        case 1: return CountHeadersAndFooters(doc, c);
        case 2:
        case 3:
            c->mode |= kStatisticsNoFormFieldContents;
            return CountStoryStatistics(&doc->body, nullptr, nullptr, c);
        default: return 0;
    }
}

int CollectDocumentStatistics(View* view, StatisticsCounters* c) {
    if (!view || !view->document) return 0;
    InitStatisticsCounters(c, view->document);
    // In object mode the cursor kind is not looked at, and the whole document is counted.
    const int kind = view->objectMode ? kCursorCaret : view->cursorKind;
    switch (kind) {
        case kCursorSelection: {
            TextPosition start{}, end{};
            GetOrderedSelection(view, &start, &end);
            c->mode |= kStatisticsNoFormFieldContents;
            return CountStoryStatistics(view->story, &start, &end, c);
        }
        case kCursorCells: {
            CellRange range;
            std::memcpy(&range, view->cellRange, sizeof range);
            c->mode |= kStatisticsNoFormFieldContents;
            return CountCells(static_cast<Table*>(view->selectedTable), &range, c, 0);
        }
        case kCursorCaret:
        case kCursorFrame: return CountWholeDocument(view->document, c);
        default: return 0;
    }
}
