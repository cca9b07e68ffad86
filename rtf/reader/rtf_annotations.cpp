// Annotations of the reader: each annotation's initials, author, date and
// text are collected while the file is read, with the marks that say
// where its range starts and ends; after the main pass they become the
// document's comments, each with its frame in the comment layer.
#include <cstring>
#include <cwchar>
#include <vector>

#include "base/time_values.h"
#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/authors.h"
#include "docstruct/comments.h"
#include "docstruct/imported_comments.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docstruct/comment_frame_objects.h"
#include "drawing/draw_object.h"
#include "rtf/reader/rtf_reader.h"

// The mark is stored when its group opens, with id 0; EndRtfAnnotationGroup fills the id in when
// the group's number has been read.
struct RtfAnnotationMark {
    int32_t id;
    TextAnchor anchor;
};

// One record per initials group. It owns its frame until PlaceCommentFrame hands that to the
// comment layer and clears the pointer; a frame still held here is freed by FreeRtfAnnotations.
struct RtfAnnotation {
    int32_t id;
    TextAnchor anchor;
    int32_t anchored;
    wchar_t initials[kCommentInitialsUnits];
    wchar_t author[128];
    int32_t time;     // seconds, 0 none
    uint32_t packed;  // packed date-time, 0 none
    FrameObject* frame;
};

// Made by the first annotation word, through State; a reader that met none keeps a null pointer,
// which the other functions accept.
struct RtfAnnotationState {
    std::vector<RtfAnnotation> annotations;
    std::vector<RtfAnnotationMark> annotationStarts;
    std::vector<RtfAnnotationMark> annotationEnds;
    int32_t annotationCount = 0;  // atnid words read; the records stay in step with it
};

// The body state kept while an annotation's text is read.
struct RtfAnnotationTextRecord {
    RtfBodyState saved;
    FrameObject* frame;
};

namespace {

// Seconds between the ids that annotations carry and the time values.
constexpr int32_t kAnnotationIdEpoch = 1012229450;

RtfAnnotationState* State(RtfReader* r) {
    if (!r->annotations) r->annotations = new RtfAnnotationState;
    return r->annotations;
}

// Author, date, time, reference and text groups carry no link to their annotation, so they go to
// the newest one. The pointer holds only until the next push_back.
RtfAnnotation* LastAnnotation(RtfReader* r) {
    if (!r->annotations || r->annotations->annotations.empty()) return nullptr;
    return &r->annotations->annotations.back();
}

// The group text as a decimal number: an optional sign, then digits up
// to the first other character.
int32_t GroupNumber(const wchar_t* text) {
    const wchar_t* s = text;
    while (*s == L' ') ++s;
    const bool negative = *s == L'-';
    if (*s == L'-' || *s == L'+') ++s;
    int64_t value = 0;
    while (*s >= L'0' && *s <= L'9') {
        value = value * 10 + (*s++ - L'0');
        // The cap keeps value * 10 inside 64 bits however many digits come. Numbers above the
        // signed range wrap: 2147483648 returns as -2147483648, and a cast to uint32_t gives the
        // full packed date back.
        if (value > 0xFFFFFFFFll) value = 0xFFFFFFFFll;
    }
    return int32_t(uint32_t(negative ? -value : value));
}

// Copies at most n characters and then writes the terminator, so out needs n + 1 units. Format
// escapes are skipped whole and control characters dropped.
void GroupText(RtfReader* r, RtfReaderGroupState* g, wchar_t* out, int n) {
    int k = 0;
    for (int i = g->destinationStart; i < r->textLength && k < n; ++i) {
        const uint16_t u = r->textBuffer[i];
        if (u == kEscFormat) {
            // The loop's own ++i steps over the last unit of the escape.
            i += kFormatEscUnits - 1;
            continue;
        }
        if (u >= 32) out[k++] = wchar_t(u);
    }
    out[k] = 0;
}

int AddMark(RtfReader* r, std::vector<RtfAnnotationMark>* marks, int kind) {
    RtfAnnotationMark mark{};
    // A mark whose place cannot be found is not stored, and the error goes back to the caller.
    if (GetRtfObjectAnchor(r, &mark.anchor)) return 1;
    marks->push_back(mark);
    return SetRtfDestination(r, kind);
}

// Rounds to the nearest minute, with half a minute going up: 29 seconds are taken off, 30 become
// the next full minute.
int32_t RoundToMinute(int32_t time) {
    const int32_t seconds = ToLocalTime(&time)->second;
    return seconds < 30 ? time - seconds : time + (60 - seconds);
}

// The sources in order of preference: the time given outright, the packed date, then the id. A
// packed date that gives no positive time is cleared and the id is tried instead.
int32_t AnnotationTime(RtfAnnotation& a) {
    if (a.time) return a.time;
    if (a.packed) {
        const int32_t t = RtfRevisionTimeToTimeValue(a.packed);
        if (t > 0) return t;
        a.packed = 0;
    }
    // The id counts seconds from kAnnotationIdEpoch: id 100 stands for 1012229550 before rounding.
    // An id of zero or less gives no time.
    if (a.id > 0) return RoundToMinute(a.id + kAnnotationIdEpoch);
    return 0;
}

// Where several marks share an id the first one read wins; null tells the caller to use the
// reference's own place.
const TextAnchor* FindMark(const std::vector<RtfAnnotationMark>& marks, int32_t id) {
    for (const RtfAnnotationMark& m : marks)
        if (m.id == id) return &m.anchor;
    return nullptr;
}

// Puts the annotation's own text frame in place of the host item the
// layer gave the new comment frame; its frame index, or the hidden mark.
int32_t PlaceCommentFrame(Document* doc, DrawingPage* layer, RtfAnnotation& a, const TextAnchor& end) {
    const int32_t k = PlaceImportedCommentFrame(doc, layer, a.frame, end);
    // Here the annotation keeps its frame, and FreeRtfAnnotations releases it later.
    if (k == kDeletedCommentFrame) return k;
    FrameObject* frame = a.frame;
    // Without this FreeRtfAnnotations would free a frame that now belongs to the layer.
    a.frame = nullptr;
    // The frame's story began with an empty paragraph; the text follows it.
    Story* story = frame->story;
    Paragraph* first = story ? story->first : nullptr;
    // The opening paragraph goes only when at least two others follow it, so the story never drops
    // below two paragraphs here.
    if (first && first->next && first->next->next) {
        story->first = first->next;
        story->first->prev = nullptr;
        FreeParagraph(doc, first);
    }
    return k;
}

}  // namespace

// From the lowest bit up: minute 6 bits, hour 5, day 5, month 4, year 9, weekday 3. For example
// 106113950 splits into low 11166 and high 1619: minute 30, hour 14, day 5, month 3 (stored as 2,
// counted from 0) and year 101, counted from 1900.
int32_t RtfRevisionTimeToTimeValue(uint32_t packed) {
    const uint32_t low = packed & 0xFFFF, high = packed >> 16;
    CalendarTime t{};
    t.minute = int32_t(low & 0x3F);
    t.hour = int32_t((low >> 6) & 0x1F);
    t.day = int32_t(low >> 11);
    t.month = int32_t(high & 0xF) - 1;
    t.year = int32_t((high >> 4) & 0x1FF);
    t.weekDay = int32_t(high >> 13);
    return MakeTime(&t);
}

int GetRtfObjectAnchor(RtfReader* r, TextAnchor* out) {
    if (!r || !out) return 1;
    const int paragraph = CountRtfBodyParagraphs(r);
    // Inside a table the place is a row and cell of the paragraph, without a character offset.
    if (r->table.inTable || RtfTableOpen(r)) {
        int row = 0, cell = 0;
        GetRtfTableCellPosition(r, &row, &cell);
        *out = MakeCellAnchor(paragraph, row, cell);
        return 0;
    }
    // The characters of the paragraph's text before the current destination.
    RtfReaderGroupState* body = r->groupState;
    while (body->outer && body->destination != kDestText) body = body->outer;
    int characters = 0;
    const int end = r->groupState->destinationStart < r->textLength ? r->groupState->destinationStart : r->textLength;
    for (int i = body->destinationStart; i < end;) {
        const uint16_t u = r->textBuffer[i];
        const int units = EscapeUnitsAt(r->textBuffer, i);
        // Format and marker escapes take no character position; any other escape counts as one
        // character, whatever its length in units.
        if (u != kEscFormat && u != kEscMarker) ++characters;
        // A step of at least one unit keeps the loop moving where no escape length is given.
        i += units > 0 ? units : 1;
    }
    *out = MakeTextAnchor(paragraph, characters);
    return 0;
}

int HandleRtfAnnotationWord(RtfReader* r) {
    RtfAnnotationState* s = State(r);
    switch (r->keywordIndex) {
    case 16: {
        // The annotation's text: the body's commit state waits meanwhile.
        SetRtfDestination(r, kDestAnnotation);
        if (AllocRtfDestinationData(r, sizeof(RtfAnnotationTextRecord))) return 1;
        auto* record = static_cast<RtfAnnotationTextRecord*>(RtfDestinationRecord(r->groupState, kDestAnnotation));
        RtfAnnotation* last = LastAnnotation(r);
        // The frame is noted now so that GetRtfAnnotationStory can direct the text to it; without
        // an annotation it stays null and there is no story.
        record->frame = last ? last->frame : nullptr;
        SaveRtfBodyState(r, &record->saved);
        return 0;
    }
    case 23: return SetRtfDestination(r, kDestAnnotationAuthor);
    case 24: return SetRtfDestination(r, kDestAnnotationDate);
    // The initials open a new record, so they must come before the other parts of the annotation.
    // The frame is created first: if that fails, neither the list nor the count has changed.
    case 26: {
        RtfAnnotation a{};
        a.frame = CreateFrameObject(r->document, nullptr, kObjectCommentFrame, 0);
        if (!a.frame) return 1;
        s->annotations.push_back(a);
        ++s->annotationCount;
        return SetRtfDestination(r, kDestAnnotationInitials);
    }
    case 27: {
        // A reference without an annotation, or without a place, is ignored.
        RtfAnnotation* last = LastAnnotation(r);
        TextAnchor anchor{};
        if (last && !GetRtfObjectAnchor(r, &anchor)) {
            last->anchor = anchor;
            last->anchored = 1;
        }
        // The destination is set even for an ignored reference, so that its number is collected
        // apart from the body text.
        return SetRtfDestination(r, kDestAnnotationReference);
    }
    case 28: return SetRtfDestination(r, kDestAnnotationTime);
    case 29: return AddMark(r, &s->annotationEnds, kDestAnnotationEnd);
    case 30: return AddMark(r, &s->annotationStarts, kDestAnnotationStart);
    default: return 0;  // the annotation icon and mark words
    }
}

Story* GetRtfAnnotationStory(RtfReader* r) {
    // The text may sit in groups nested inside the annotation, so the search goes outward to the
    // nearest annotation group.
    for (RtfReaderGroupState* g = r->groupState; g; g = g->outer) {
        if (g->destination != kDestAnnotation) continue;
        auto* record = static_cast<RtfAnnotationTextRecord*>(RtfDestinationRecord(g, kDestAnnotation));
        return record && record->frame ? record->frame->story : nullptr;
    }
    return nullptr;
}

int32_t* GetRtfAnnotationTime(RtfReader* r) {
    RtfAnnotation* last = LastAnnotation(r);
    return last ? &last->time : nullptr;
}

int EndRtfAnnotationGroup(RtfReader* r, RtfReaderGroupState* g) {
    RtfAnnotationState* s = r->annotations;
    RtfAnnotation* last = LastAnnotation(r);
    wchar_t text[128];
    switch (g->destination) {
    case kDestAnnotation: {
        auto* record = static_cast<RtfAnnotationTextRecord*>(RtfDestinationRecord(g, kDestAnnotation));
        if (!record) break;
        // Text after the last paragraph mark still has to be committed. This and the closing of
        // the table come before the restore, while the annotation's own state is in force.
        if (r->textLength > g->destinationStart && !CommitRtfParagraph(r)) return 1;
        if (EndRtfTable(r)) return 1;
        RestoreRtfCommitState(r, record->saved);
        r->table = record->saved.table;
        break;
    }
    case kDestAnnotationInitials:
        if (last) GroupText(r, g, last->initials, kCommentInitialsUnits - 1);
        break;
    case kDestAnnotationAuthor:
        if (last) GroupText(r, g, last->author, 127);
        break;
    case kDestAnnotationDate:
        GroupText(r, g, text, 19);
        if (last) last->packed = uint32_t(GroupNumber(text));
        break;
    case kDestAnnotationStart:
    case kDestAnnotationEnd:
    case kDestAnnotationReference: {
        GroupText(r, g, text, 19);
        const int32_t id = GroupNumber(text);
        if (g->destination == kDestAnnotationReference) {
            if (last) last->id = id;
        } else if (s) {
            // The group that ends here pushed its mark when it opened, so the newest mark of its
            // kind takes the number.
            std::vector<RtfAnnotationMark>& marks = g->destination == kDestAnnotationStart ? s->annotationStarts : s->annotationEnds;
            if (!marks.empty()) marks.back().id = id;
        }
        break;
    }
    default: break;
    }
    // Cuts the group's characters off the shared buffer; otherwise they would run on into the
    // surrounding text.
    if (r->textLength > g->destinationStart) r->textLength = g->destinationStart;
    return 0;
}

void FinishRtfAnnotations(RtfReader* r) {
    RtfAnnotationState* s = r->annotations;
    // Nothing is converted unless every counted annotation has its record.
    if (!s || s->annotationCount <= 0 || size_t(s->annotationCount) != s->annotations.size()) return;
    Document* doc = r->document;
    DrawingPage* layer = GetCommentLayer(doc);
    if (!layer) return;
    for (RtfAnnotation& a : s->annotations) {
        Comment c;
        std::memset(&c, 0, sizeof c);
        const TextAnchor* start = FindMark(s->annotationStarts, a.id);
        const TextAnchor* end = FindMark(s->annotationEnds, a.id);
        // Each end falls back on its own to the reference's place, so an annotation with only a
        // start mark runs from there to its reference.
        c.start = start ? *start : a.anchor;
        c.end = end ? *end : a.anchor;
        std::vector<CommentCell> cells;
        AnchorImportedCommentCells(doc, &c, &cells);
        c.author = AddAuthor(doc, a.author);
        std::wcsncpy(c.initials, a.initials, kCommentInitialsUnits - 1);
        c.time = AnnotationTime(a);
        c.frame = PlaceCommentFrame(doc, layer, a, c.end);
        const int added = AddComment(doc, &c);
        if (added < 0 && c.frame >= 0) {
            // No room for the record: its frame goes too.
            InlineObject* frame = GetCommentFrame(doc, c.frame);
            RemoveObjectOfHostItem(layer, frame);
            FreeInlineObject(doc, frame);
            // The frames behind the removed one have moved down by one, so the indices that
            // comments hold must follow.
            ShiftCommentFrameIndices(doc, c.frame + 1, -1);
            // The remaining annotations are dropped as well; their frames are still their own and
            // go in FreeRtfAnnotations.
            return;
        }
    }
}

// Must run after FinishRtfAnnotations, which still needs the records. A second call does nothing,
// as the pointer is cleared.
void FreeRtfAnnotations(RtfReader* r) {
    if (!r->annotations) return;
    for (RtfAnnotation& a : r->annotations->annotations)
        if (a.frame) FreeInlineObject(r->document, a.frame);
    delete r->annotations;
    r->annotations = nullptr;
}
