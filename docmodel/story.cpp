/*
 * Builds, edits, links and frees paragraph chains and the stories that head them. A story starts
 * as one empty paragraph and a sentinel. Paragraphs are made by NewParagraph, grown or cut in
 * place by the resize and reserve functions, and moved between chains by the splice and unlink
 * functions. Text walks advance by EscapeUnitsAt, so payload units are never taken for characters
 * or escape codes. Freeing runs from story to paragraph to the objects named in its text, and that
 * text must stay readable until those objects are gone. The stored paragraph reader is the one
 * piece of state shared by all documents.
 */
#include "docmodel/story.h"

#include <cstring>

#include "base/memory.h"
#include "base/unit_scan.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/stored_paragraph_reader.h"
#include "docstruct/revisions.h"
#include "docstruct/field_record.h"
#include "docstruct/note.h"
#include "docstruct/table.h"
#include "docmodel/document_heaps.h"
#include "docmodel/list_style.h"
#include "docmodel/page_formats.h"

namespace {

constexpr uint16_t kFieldHiddenInBackward = 18;
constexpr int kType8TextOffset = 375;


// Takes the first unit of an object item; the handle lies in its third and fourth units. The
// object is freed before its handle is released, and the units are then zeroed so that the item
// stops naming it.
void FreeObjectAt(Document* doc, uint16_t* item) {
    const uint32_t handle = HandleAt(item + 2);
    if (InlineObject* object = ObjectFromHandle(doc, handle)) {
        FreeInlineObject(doc, object);
        ReleaseObjectHandle(doc, handle);
    }
    item[2] = item[3] = 0;
}


}  // namespace

// Each result is at least 1, so walks that add it always advance. A field with 10 payload units
// takes 10 + 6 = 16. The position must be the start of an escape or character: inside a payload, a
// unit of value 1 to 3 would be misread as a code.
int EscapeUnitsAt(const uint16_t* text, int pos) {
    switch (text[pos]) {
        case kEscFormat: return kFormatEscUnits;
        case kEscObject: return kObjectEscUnits;
        case kEscField: return text[pos + 1] + kFieldEscOverhead;
        default: return 1;
    }
}

int SkipPlainUnits(const uint16_t* text, int pos, int end) {
    // Also keeps a negative distance from turning into a huge unsigned count below.
    if (pos >= end) return pos;
    return pos + int(FirstCharacterBelow<2>(reinterpret_cast<const uint8_t*>(text + pos), uint32_t(end - pos), 32));
}

// A paragraph is one block of the document's heap: the record, room for one
// run and, while it fits there, the text. Text that outgrows the block and
// run arrays of more than one run take blocks of their own beside it; text
// that shrinks back into the block returns there. A document read holds a
// million paragraphs, most of one run and short text, and three blocks each
// made the heap's headers and first touches a large part of the read.
namespace {

constexpr uint32_t kInlineRunOffset = sizeof(Paragraph);
constexpr uint32_t kInlineTextOffset = sizeof(Paragraph) + sizeof(TextRun);
// The run and the text are placed by plain byte offsets, so the sizes before them must already
// satisfy their alignment.
static_assert(sizeof(Paragraph) % alignof(TextRun) == 0 && kInlineTextOffset % alignof(uint16_t) == 0);

uint8_t* BlockBytes(const Paragraph* para) { return reinterpret_cast<uint8_t*>(const_cast<Paragraph*>(para)); }
TextRun* InlineRun(const Paragraph* para) { return reinterpret_cast<TextRun*>(BlockBytes(para) + kInlineRunOffset); }
uint16_t* InlineText(const Paragraph* para) { return reinterpret_cast<uint16_t*>(BlockBytes(para) + kInlineTextOffset); }
// Whether text or runs are inline is told by comparing pointers, with no flag kept. A paragraph
// record therefore must not be copied or reallocated to another address, as its pointers would
// still lead into the old block.
bool TextInline(const Paragraph* para) { return para->text == InlineText(para); }
bool RunsInline(const Paragraph* para) { return para->runs == InlineRun(para); }

// Counted in units, terminator included, from the block's real size. With 64-bit pointers the text
// starts at byte 56 + 28 = 84, so a block of 104 bytes has room for 10 units.
uint32_t InlineTextCapacity(const Paragraph* para) {
    const uint32_t block = GetPoolBlockSize(para);
    return block > kInlineTextOffset ? (block - kInlineTextOffset) / 2 : 0;
}

uint32_t TextCapacity(const Paragraph* para) {
    return TextInline(para) ? InlineTextCapacity(para) : GetPoolBlockSize(para->text) / 2;
}

// Inline runs and text are not heap blocks and go with the record. The pointers are left as they
// were, so the caller has to reset them or free the record.
void FreeOwnBlocks(Paragraph* para) {
    if (para->runs && !RunsInline(para)) PoolFree(para->runs);
    if (para->text && !TextInline(para)) PoolFree(para->text);
}

}  // namespace

Paragraph* NewParagraph(Document* doc, int length, int runCapacity) {
    if (length < 0 || length > kMaxParagraphUnits) return nullptr;
    // What list numbering learnt of the paragraphs no longer holds.
    ForgetListNumberingPass();
    // One unit more than the length is asked for, for the closing zero. The links, the run and the
    // text are not written here; the code relies on the block arriving zeroed.
    auto* para = static_cast<Paragraph*>(AllocDocumentBlock(doc, kInlineTextOffset + uint32_t(length + 1) * 2));
    if (!para) return nullptr;
    para->text = InlineText(para);
    para->runs = InlineRun(para);
    // A capacity of 0 or 1 is served by the inline run.
    if (runCapacity > 1) {
        auto* runs = static_cast<TextRun*>(AllocDocumentBlock(doc, uint32_t(runCapacity) * sizeof(TextRun)));
        if (!runs) {
            PoolFree(para);
            return nullptr;
        }
        para->runs = runs;
    }
    para->length = uint16_t(length);
    para->flags = kParaChanged;
    return para;
}

// Lengths exclude the closing zero, while need, old and the capacities include it. There are three
// outcomes: the text moves to a larger block, returns into the paragraph's block, or stays where
// it is. Pointers into the text taken before the call must be fetched again.
int ResizeParagraphText(Paragraph* para, int newLength) {
    if (newLength < 0 || newLength > kMaxParagraphUnits) return 0;
    para->flags |= kParaChanged;
    const uint32_t need = uint32_t(newLength) + 1;
    const uint32_t old = uint32_t(para->length) + 1;
    const uint32_t capacity = TextCapacity(para);
    const uint32_t inlineCapacity = InlineTextCapacity(para);
    if (need > capacity) {
        // Room for twice the text, so that a paragraph typed or built a piece
        // at a time is copied only as often as its length doubles.
        uint32_t units = need + 16 > 2 * capacity ? need + 16 : 2 * capacity;
        if (units > uint32_t(kMaxParagraphUnits) + 1) units = uint32_t(kMaxParagraphUnits) + 1;
        uint16_t* grown = nullptr;
        // Inline text is part of the record's block and cannot be reallocated alone, so it is
        // copied out and its old place stays unused until the text shrinks.
        if (TextInline(para)) {
            grown = static_cast<uint16_t*>(AllocDocumentBlockBeside(para, units * 2));
            if (grown) std::memcpy(grown, para->text, old * 2);
        } else {
            grown = static_cast<uint16_t*>(ReallocDocumentBlock(para->text, units * 2));
        }
        if (!grown) return 0;
        const uint32_t grownCapacity = GetPoolBlockSize(grown) / 2;
        std::memset(grown + old, 0, (grownCapacity - old) * 2);
        para->text = grown;
    } else if (!TextInline(para) && need <= inlineCapacity) {
        // The old block is freed only after the copy. Units between the old and the new length are
        // copied too, and are zero because the room past the text is kept zero.
        uint16_t* own = para->text;
        std::memcpy(InlineText(para), own, need * 2);
        std::memset(InlineText(para) + need, 0, (inlineCapacity - need) * 2);
        para->text = InlineText(para);
        PoolFree(own);
    } else {
        if (need > old) {
            std::memset(para->text + old, 0, (capacity - old) * 2);
        } else {
            std::memset(para->text + need, 0, (capacity - need) * 2);
            // A paragraph cut to a small part of its room gives the rest back.
            if (!TextInline(para) && need < capacity / 4) {
                // A capacity of 400 cut to a need of 50 is reallocated to 66 units. If that fails,
                // the larger block simply stays in use.
                if (auto* shrunk = static_cast<uint16_t*>(PoolRealloc(para->text, (need + 16) * 2))) para->text = shrunk;
            }
        }
    }
    para->length = uint16_t(newLength);
    return 1;
}

int ParagraphRunCapacity(const Paragraph* para) {
    if (!para->runs) return 0;
    return RunsInline(para) ? 1 : int(GetPoolBlockSize(para->runs) / sizeof(TextRun));
}

int ReserveParagraphRuns(Paragraph* para, int count) {
    const int capacity = ParagraphRunCapacity(para);
    if (count <= capacity) return 1;
    // At least doubles: capacity 8 and count 9 give 16, while count 40 gives 40. Only room is
    // made; runCount is left to the caller.
    const int wanted = count < 2 * capacity ? 2 * capacity : count;
    const uint32_t bytes = uint32_t(wanted) * sizeof(TextRun);
    void* grown = nullptr;
    if (!para->runs || RunsInline(para)) {
        grown = AllocDocumentBlockBeside(para, bytes);
        // The inline place never holds more than one run, so one is all there is to copy.
        if (grown && para->runs) std::memcpy(grown, para->runs, sizeof(TextRun));
    } else {
        grown = ReallocDocumentBlock(para->runs, bytes);
    }
    if (!grown) return 0;
    para->runs = static_cast<TextRun*>(grown);
    return 1;
}

void KeepOneParagraphRun(Paragraph* para) {
    if (para->runs && !RunsInline(para)) PoolFree(para->runs);
    para->runs = InlineRun(para);
    std::memset(para->runs, 0, sizeof(TextRun));
    para->runCount = 1;
}

// Releases what the items in the text refer to, without removing the items themselves. Objects of
// type kObjectTable are left alone, their handles still in place. An escape reaching past the
// paragraph's length is not touched.
int FreeParagraphEscapes(Document* doc, Paragraph* para) {
    uint16_t* t = para->text;
    for (int pos = 0; pos < para->length; pos += EscapeUnitsAt(t, pos)) {
        if (t[pos] == kEscObject && pos + kObjectEscUnits <= para->length) {
            InlineObject* object = ObjectFromHandle(doc, HandleAt(t + pos + 2));
            if (object && object->type != kObjectTable) FreeObjectAt(doc, t + pos);
        } else if (t[pos] == kEscField && pos + t[pos + 1] + kFieldEscOverhead <= para->length) {
            const int n = t[pos + 1];
            uint16_t* payload = t + pos + 3;
            switch (t[pos + 2] & 0xFF) {
                case kFieldNamedItem:
                    // The payload length is tested first, so that the write cannot land in the
                    // units closing the escape.
                    if (n > 2) payload[2] = 0;
                    break;
                case kFieldNoteMark:
                    // The payload's first byte says whether units 1-2 hold the note.
                    if (n > 2) ReleaseNoteMark(doc, payload);
                    break;
                case kFieldBookmark:
                    if (n > 4) payload[4] = 0;
                    break;
            }
        }
    }
    return 1;
}

// The order matters: references go while the flags and indexes are intact, then objects while the
// text naming them can be read, then the separate blocks, and the record last because inline text
// and runs lie inside it. The paragraph is not unlinked, so neighbours and story->first must be
// dealt with by the caller.
void FreeParagraph(Document* doc, Paragraph* para) {
    if (!para) return;
    ForgetListNumberingPass();
    // Only a paragraph with one of these flags gives up its page format here, and only a section
    // start its section; others merely carry the numbers.
    if (para->flags & (kParaOwnPageFormat | kParaSectionStart)) {
        PageFormatChangedHook(doc, para->pageFormat);
        if (para->flags & kParaSectionStart) ReleaseSectionReference(doc, para->section);
    }
    para->runCount = 0;
    if (para->flags & kParaObject) FreeObjectParagraph(doc, para);
    else if (para->flags & (kParaOwnsEscapes | kParaOwnsEscapes2)) FreeParagraphEscapes(doc, para);
    FreeOwnBlocks(para);
    para->runs = nullptr;
    para->text = nullptr;
    para->length = 0;
    PoolFree(para);
}

void FreeParagraphChain(Document* doc, Paragraph* first) {
    while (first) {
        // Read before the record is freed.
        Paragraph* next = first->next;
        FreeParagraph(doc, first);
        first = next;
    }
}

Paragraph* GetLastParagraph(Paragraph* para) {
    while (para && para->next) para = para->next;
    return para;
}

// Returns the head of the chain when no section start is found, so the result need not carry the
// flag.
Paragraph* FindSectionStartParagraph(Paragraph* para) {
    while (para && !(para->flags & kParaSectionStart) && para->prev) para = para->prev;
    return para;
}

namespace {
StoredParagraphReader gStoredParagraphReader = nullptr;
}  // namespace

Paragraph* GetNextParagraph(Story* story, Paragraph* para) {
    // Only the body is read on demand; for any other story a null link is the end.
    if (para->next || story != &story->doc->body) return para->next;
    Document* doc = story->doc;
    if (doc->loadOnDemand) {
        // The rest of the body is still in the document's file.
        if (gStoredParagraphReader) return gStoredParagraphReader(story, para);
        // Without a reader nothing more can come, so on-demand reading is ended and later calls
        // return null at once.
        doc->loadOnDemand = 0;
    }
    return nullptr;
}

void SetStoredParagraphReader(StoredParagraphReader reader) { gStoredParagraphReader = reader; }

// Overwrites the story without freeing anything, so a story in use has to go through ClearStory
// first. On failure no paragraph is left behind and story->first stays null.
int InitStory(Document* doc, Story* story, int kind, void* owner, int paraFormat) {
    std::memset(story, 0, sizeof *story);
    story->doc = doc;
    story->kindFlags = uint16_t(kind);
    story->owner = owner;
    Paragraph* first = NewParagraph(doc, 0, 1);
    if (!first) return 0;
    Paragraph* sentinel = NewParagraph(doc, 0, 1);
    if (!sentinel) {
        FreeParagraph(doc, first);
        return 0;
    }
    first->next = sentinel;
    sentinel->prev = first;
    first->paraFormat = sentinel->paraFormat = uint16_t(paraFormat);
    sentinel->order = 1;
    story->first = first;
    return 1;
}

Story* NewStory(Document* doc, int kind, void* owner, int paraFormat) {
    auto* story = static_cast<Story*>(AllocDocumentBlock(doc, sizeof(Story)));
    if (!story) return nullptr;
    if (!InitStory(doc, story, kind, owner, paraFormat)) {
        PoolFree(story);
        return nullptr;
    }
    return story;
}

void ClearStory(Story* story) {
    Document* doc = story->doc;
    if (Paragraph* first = story->first) {
        // FreeParagraph passes over page formats and sections of paragraphs without the flags. The
        // first paragraph's are handled here, before the chain goes, and the tests on the flags
        // keep them from being handled twice.
        if (first->pageFormat && !(first->flags & (kParaOwnPageFormat | kParaSectionStart)))
            PageFormatChangedHook(doc, first->pageFormat);
        if (first->section && !(first->flags & kParaSectionStart)) ReleaseSectionReference(doc, first->section);
        FreeParagraphChain(doc, first);
        story->first = nullptr;
    }
    FreeStoryAreas(story);
}

void FreeStoryAreas(Story* story) {
    if (!story->areas) return;
    for (int i = 0; i < story->areaCount; ++i)
        if (story->areas[i].blockCount > 1) PoolFree(story->areas[i].blocks);
    PoolFree(story->areas);
    story->areas = nullptr;
    story->areaCount = story->areaCapacity = 0;
}

// The area array and its capacity are kept for reuse. A negative n drops every area, and an n at
// or past the count changes nothing.
void TruncateStoryAreas(Story* story, int n) {
    if (!story->areas || n >= story->areaCount) return;
    if (n < 0) n = 0;
    for (int i = n; i < story->areaCount; ++i) {
        if (story->areas[i].blockCount > 1) PoolFree(story->areas[i].blocks);
        story->areas[i].blockCount = 0;
    }
    story->areaCount = uint16_t(n);
}

// Frees the story record too, so it suits stories from NewStory, not the body, which lies inside
// its document.
void DeleteStory(Story* story) {
    if (!story) return;
    ClearStory(story);
    PoolFree(story);
}

// Writes characters in reading order and returns their count without the closing zero. Two places
// are held back: a capacity of 10 yields at most 8 characters. Format, object and marker escapes
// give nothing, and of the fields only the two types below give text.
int ExtractPlainText(const Paragraph* para, wchar_t* buffer, int capacity) {
    if (capacity < 1) return 0;
    const int limit = capacity - 2;
    int written = 0;
    const uint16_t* t = para->text;
    for (int pos = 0; pos < para->length && written < limit;) {
        const uint16_t u = t[pos];
        if (u == kEscField) {
            const int n = t[pos + 1];
            if (pos + n + kFieldEscOverhead > para->length) break;
            const uint16_t* payload = t + pos + 3;
            int start = -1;
            const int type = t[pos + 2] & 0xFF;
            // The first payload unit is itself the index at which the text starts: a value of 5
            // means that it begins at payload[5].
            if (type == kFieldMergeMarkup && n > 0) start = payload[0];
            else if (type == kFieldCalculation) start = kType8TextOffset;
            // The field text never runs past the payload.
            for (int i = start; start >= 0 && i < n && payload[i] && written < limit; ++i)
                buffer[written++] = wchar_t(payload[i]);
        } else if (u > kEscMarker) {
            buffer[written++] = wchar_t(u);
        }
        pos += EscapeUnitsAt(t, pos);
    }
    buffer[written < capacity ? written : capacity - 1] = 0;
    return written;
}

// Characters come out last first, so "abc" gives "cba". Objects and most fields are written as one
// x, unlike in ExtractPlainText, so the two counts can differ.
int ExtractPlainTextBackward(const Paragraph* para, wchar_t* buffer, int capacity) {
    if (capacity < 1) return 0;
    const int limit = capacity - 2;
    int written = 0;
    const uint16_t* t = para->text;
    for (int pos = para->length; pos > 0 && written < limit;) {
        const uint16_t u = t[pos - 1];
        switch (u) {
            case kEscFormat: pos -= kFormatEscUnits; break;
            case kEscObject:
                pos -= kObjectEscUnits;
                buffer[written++] = L'x';
                break;
            case kEscField: {
                // The count is repeated just before the closing code. For a field in units 10 to
                // 19, pos is 20, t[18] holds 4, and stepping back 4 + 6 units reaches its start at
                // 10, with the type in t[12].
                const int n = pos >= 2 ? t[pos - 2] : 0;
                pos -= n + kFieldEscOverhead;
                const int type = pos >= 0 ? (t[pos + 2] & 0xFF) : 0;
                if (type != kFieldBookmark && type != kFieldHiddenInBackward) buffer[written++] = L'x';
                break;
            }
            case kEscMarker: pos -= 1; break;
            default:
                pos -= 1;
                buffer[written++] = wchar_t(u);
        }
    }
    buffer[written < capacity ? written : capacity - 1] = 0;
    return written;
}

void AnchorParagraphObjects(Document* doc, Story* story, Paragraph* para) {
    if (!para || !(para->flags & (kParaObject | kParaOwnsEscapes | kParaOwnsEscapes2))) return;
    for (int pos = 0; pos + kObjectEscUnits <= para->length; pos += EscapeUnitsAt(para->text, pos)) {
        // Only items whose part is 0 set the anchor; an item for a further part leaves it as it
        // is.
        if (para->text[pos] != kEscObject || para->text[pos + 1] != 0) continue;
        if (InlineObject* object = ObjectFromHandle(doc, HandleAt(para->text + pos + 2))) {
            object->anchorStory = story;
            object->anchorParagraph = para;
            object->anchorOffset = (para->flags & kParaObject) ? 0 : pos;
        }
    }
}

// The chain must be given by its head, since its prev link is overwritten. The story is needed
// only when inserting at the front. Order numbers are not updated.
int SpliceNodeChain(Story* story, Paragraph* after, Paragraph* chain) {
    if (!chain || (!after && !story)) return 0;
    Paragraph* last = GetLastParagraph(chain);
    Paragraph* next = after ? after->next : story->first;
    chain->prev = after;
    last->next = next;
    if (next) next->prev = last;
    if (after) after->next = chain;
    else story->first = chain;
    return 1;
}

int UnlinkNodeChain(Story* story, Paragraph* first, Paragraph* stop) {
    if (!story || !first || first == stop) return 0;
    Paragraph* last = first;
    while (last->next != stop) {
        // Nothing has been changed yet at this point, so a failed call leaves the chain whole.
        if (!last->next) return 0;  // stop is not behind first
        last = last->next;
    }
    // In a chain A, B, C, D, cutting from B up to D joins A and D and leaves B, C apart. A null
    // stop cuts through to the end, the sentinel included.
    Paragraph* before = first->prev;
    if (before) before->next = stop;
    else story->first = stop;
    if (stop) stop->prev = before;
    first->prev = nullptr;
    last->next = nullptr;
    return 1;
}
