// Footnotes of the reader: a note's text goes into the story of a frame
// object of its own; its first paragraph starts with the mark, and the
// body gets the reference escape where the note group stood.
#include <cstring>
#include <cwchar>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "rtf/reader/rtf_reader.h"

namespace {

constexpr int kReferenceUnits = kNoteMarkTextLength;  // 49
static_assert(kReferenceUnits == 49, "the note reference escape is 49 units");

RtfFootnoteRecord* Note(RtfReader* r) {
    RtfReaderGroupState* g = r->groupState;
    return g->destination == kDestFootnote ? static_cast<RtfFootnoteRecord*>(RtfDestinationRecord(g, kDestFootnote)) : nullptr;
}

}  // namespace

int BeginRtfFootnote(RtfReader* r) {
    Document* doc = r->document;
    RtfReaderGroupState* g = r->groupState;
    SetRtfDestination(r, kDestFootnote);
    if (AllocRtfDestinationData(r, sizeof(RtfFootnoteRecord))) return 1;
    auto* note = static_cast<RtfFootnoteRecord*>(RtfDestinationRecord(g, kDestFootnote));
    const CharFormat& latest = r->snapshotAtStart ? r->paragraphStart : r->lastEmitted;
    if (r->afterFootnoteMark) {
        note->autoNumber = 1;
    } else if (latest.baselineShift > 0 && r->snapshotLength < r->textLength &&
               r->textLength - r->snapshotLength <= 4 * kCharAttributeCount + kNoteMarkTextMax &&
               r->snapshotLength >= (g->outer ? g->outer->destinationStart : 0)) {
        // A literal mark: the text stored since the latest commit began
        // leaves the body and becomes the note's own mark.
        int k = 0;
        for (int i = r->snapshotLength; i < r->textLength && k < kNoteMarkTextMax; ++i) {
            const uint16_t u = r->textBuffer[i];
            if (u == kEscFormat) {
                i += kFormatEscUnits - 1;
                continue;
            }
            if (u >= 32) note->markText[k++] = wchar_t(u);
        }
        note->markText[k] = 0;
        r->atParagraphStart = r->snapshotAtStart;
        r->lastEmitted = r->snapshotLastEmitted;
        r->paragraphStart = r->snapshotParagraphStart;
        r->textLength = r->snapshotLength;
        g->destinationStart = r->textLength;
    } else {
        // No mark at all: the note is numbered.
        note->autoNumber = 1;
    }
    FrameObject* frame = CreateFrameObject(doc, nullptr, kObjectNote, 0);
    if (!frame) return 1;
    // The note's story holds only its sentinel until the first paragraph.
    Story* story = frame->story;
    Paragraph* first = story->first;
    story->first = first->next;
    story->first->prev = nullptr;
    FreeParagraph(doc, first);
    note->frame = frame;
    note->markState = 1;
    SaveRtfBodyState(r, &note->saved);
    return 0;
}

void SaveRtfBodyState(RtfReader* r, RtfBodyState* saved) {
    saved->atStart = r->atParagraphStart;
    saved->lastEmitted = r->lastEmitted;
    saved->paragraphStart = r->paragraphStart;
    saved->table = r->table;
    std::memset(&r->table, 0, sizeof r->table);
    r->table.nestingLevel = 1;
    r->table.mergeStart = r->table.mergeEnd = -1;
    ResetRtfRowDefinition(r);
    r->atParagraphStart = 1;
}

void RestoreRtfCommitState(RtfReader* r, const RtfBodyState& saved) {
    r->lastEmitted = saved.lastEmitted;
    r->paragraphStart = saved.paragraphStart;
    r->atParagraphStart = saved.atStart;
}

int PrepareRtfFootnoteParagraph(RtfReader* r, Story** story) {
    RtfFootnoteRecord* note = Note(r);
    *story = nullptr;
    if (!note || !note->frame) return 0;
    *story = note->frame->story;
    if (note->markState == 0 || note->built) return 0;
    // The mark goes in front of the first paragraph's text, after the
    // format instructions it starts with.
    int pos = r->groupState->destinationStart;
    while (pos + kFormatEscUnits <= r->textLength && r->textBuffer[pos] == kEscFormat) pos += kFormatEscUnits;
    const int tail = r->textLength - pos;
    uint16_t gap[kReferenceUnits] = {};
    if (!note->autoNumber && !note->markText[0]) {
        note->markText[0] = 0xA0;
        note->markText[1] = 0;
    }
    const wchar_t* mark = note->autoNumber ? L"" : note->markText;
    Document* doc = r->document;
    if (!BuildNoteMarkText(doc, gap, note->frame, mark, 0) || !BuildNoteMarkText(doc, note->escape, note->frame, mark, 1))
        return 1;
    note->built = 1;
    // Grow the buffer by the gap, then move the rest of the text on.
    const int oldLength = r->textLength;
    if (AppendRtfText(r, gap, kReferenceUnits)) return 1;
    if (r->textLength != oldLength + kReferenceUnits) return 0;  // committed meanwhile
    std::memmove(r->textBuffer + pos + kReferenceUnits, r->textBuffer + pos, size_t(tail) * 2);
    std::memcpy(r->textBuffer + pos, gap, sizeof gap);
    return 0;
}

int EndRtfFootnote(RtfReader* r) {
    RtfReaderGroupState* g = r->groupState;
    RtfFootnoteRecord* note = Note(r);
    if (!note) return 0;
    // The note's last paragraph; a note without text still gets one.
    if (r->textLength > g->destinationStart || !note->built) {
        if (!CommitRtfParagraph(r)) return 1;
    }
    if (note->endnote) ++r->endnoteCount;
    else ++r->footnoteCount;
    RestoreRtfCommitState(r, note->saved);
    if (r->textLength > g->destinationStart) r->textLength = g->destinationStart;
    // The reference goes into the body text where the note stood.
    RtfReaderGroupState* o = g->outer;
    RtfReaderGroupState* self = r->groupState;
    if (o) r->groupState = o;
    const int failed = CommitRtfCharacterFormat(r) || (note->built && AppendRtfText(r, note->escape, kReferenceUnits));
    r->groupState = self;
    if (failed) return 1;
    g->destinationStart = r->textLength;
    if (o && std::wcslen(note->markText) > 1) o->flags |= 1;
    FreeRtfTables(r);
    r->table = note->saved.table;
    return 0;
}
