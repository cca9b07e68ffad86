// Field escapes of the text by field type: special characters (page
// number, date, time, note marks), notes with their text, bookmarks,
// index entries, reference fields; comments with their range marks and
// text; and the hyperlink fields that enclose linked text.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "docmodel/text_escapes.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/bookmark.h"
#include "docstruct/comments.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "rtf/writer/rtf_writer.h"
#include "docstruct/hyperlink_table.h"
#include "docstruct/index_entries.h"

using namespace rtfkw;

// Turns field records, comments and links in the text into RTF groups and control words; a nonzero
// return from the writing functions means failure. WriteRtfFieldEscape picks the output by field
// type and reports through asText when a field is left to be written as text. Notes and comments
// send their own stories through WriteRtfInnerStory. BuildRtfCommentIds has to run before
// WriteRtfCommentMarks, which writes nothing without the ids. WriteRtfHyperlink leaves two groups
// open around the linked text, and EndRtfHyperlink closes them, finding the link again through
// w->openHyperlink.
int WriteRtfNamedDestination(RtfWriter* w, int word, const wchar_t* text) {
    if (OpenRtfGroup(w) || WriteRtfWord(w, kStar) || WriteRtfWord(w, word) || WriteRtfText(w, text)) return 1;
    return CloseRtfGroup(w);
}

namespace {

// Byte k of a field's payload (the units after its three head units).
int PayloadByte(const uint16_t* record, int k) {
    // Two payload bytes share a unit, low byte first: k = 3 reads the high byte of record[4].
    const uint16_t unit = record[3 + k / 2];
    return (k & 1) ? unit >> 8 : unit & 0xFF;
}

int WriteNote(RtfWriter* w, const uint16_t* record) {
    Document* doc = w->document;
    const bool reference = PayloadByte(record, 0) == 1;
    const bool custom = PayloadByte(record, 1) != 0;
    wchar_t mark[kNoteMarkTextUnits + 1] = L"";
    if (custom) {
        const int units = record[1];
        int n = 0;
        for (int k = kNoteMarkTextUnit; k < 3 + units && n < kNoteMarkTextMax && record[k]; ++k) mark[n++] = wchar_t(record[k]);
        mark[n] = 0;
    }
    // A custom mark with no text falls back to the automatic number, \chftn.
    const bool hasMark = custom && mark[0];
    if (OpenRtfGroup(w)) return 1;
    if (!reference) {
        if (hasMark ? WriteRtfText(w, mark) : WriteRtfWord(w, kChftn)) return 1;
        return CloseRtfGroup(w);
    }
    // The first character of a custom mark goes before the footnote group and the rest follows in
    // a group of its own: a mark of ab gives {a{\footnote ...}}{b}.
    if (hasMark ? WriteRtfChar(w, mark[0], 1) : WriteRtfWord(w, kChftn)) return 1;
    InlineObject* note = NoteOfMark(doc, record);
    // A note whose frame or story is missing still leaves its mark in the text.
    if (note && note->type == kObjectFrame && static_cast<FrameObject*>(note)->story) {
        // \ftnalt after \footnote makes a reader take the note as an endnote.
        if (OpenRtfGroup(w) || WriteRtfWord(w, kFootnote) || (IsEndnote(note) && WriteRtfNamedWord(w, "ftnalt", 0, 0)) ||
            WriteRtfInnerStory(w, static_cast<FrameObject*>(note)->story) || CloseRtfGroup(w))
            return 1;
    }
    if (CloseRtfGroup(w)) return 1;
    if (hasMark && mark[1]) {
        if (OpenRtfGroup(w) || WriteRtfText(w, mark + 1) || CloseRtfGroup(w)) return 1;
    }
    return 0;
}

int WriteIndexEntry(RtfWriter* w, const uint16_t* record) {
    wchar_t text[100];
    text[0] = 0;
    CopyEscapeText(record, text, 99);
    text[99] = 0;
    // Nests as {\v{\xe{text}}}; \v hides the entry, so its words do not show in the body.
    if (OpenRtfGroup(w) || WriteRtfWord(w, kV) || OpenRtfGroup(w) || WriteRtfWord(w, kXe) || OpenRtfGroup(w)) return 1;
    if (WriteRtfText(w, text) || CloseRtfGroup(w) || CloseRtfGroup(w)) return 1;
    return CloseRtfGroup(w);
}

// A reference to a bookmark as a page or number reference; nothing for
// targets that cannot be found.
int WriteRtfReferenceField(RtfWriter* w, const uint16_t* record) {
    const int units = record[1];
    const int targetKind = PayloadByte(record, 0);
    const int referenceKind = PayloadByte(record, 1);
    wchar_t name[64];
    int n = 0;
    // The name lies in record units 6 to 45, so it has at most 40 characters; the result text
    // starts at unit 46.
    for (int k = 3 + 3; k < 3 + units && k < 3 + 43 && n < 63 && record[k]; ++k) name[n++] = wchar_t(record[k]);
    name[n] = 0;
    // These checks come before any output, so a missing target leaves no half-written field;
    // WriteRtfFieldEscape turns the 1 into asText.
    if (targetKind != 0 || n == 0 || FindBookmark(w->document, name) < 0) return 1;
    if (!FindRtfReferenceTarget(w->referenceTargets, w->referenceTargetCount, 2, name, nullptr, 0)) return 1;
    wchar_t instruction[160];
    // A nonzero kind asks for the bookmark's paragraph number (\n), zero for its page; \h links
    // the result to it. Kind 0 with the name Intro gives PAGEREF Intro \h as the instruction.
    if (referenceKind != 0)
        std::swprintf(instruction, 160, L" REF %ls \\n \\h ", name);
    else
        std::swprintf(instruction, 160, L" PAGEREF %ls \\h ", name);
    wchar_t result[80];
    n = 0;
    for (int k = 3 + 43; k < 3 + units && n < 79 && record[k]; ++k) result[n++] = wchar_t(record[k]);
    result[n] = 0;
    if (OpenRtfGroup(w) || WriteRtfWord(w, kField) || OpenRtfGroup(w) || WriteRtfWord(w, kStar) ||
        WriteRtfWord(w, kFldinst) || WriteRtfText(w, instruction) || CloseRtfGroup(w) || OpenRtfGroup(w) ||
        WriteRtfWord(w, kFldrslt) || WriteRtfText(w, result) || CloseRtfGroup(w) || CloseRtfGroup(w))
        return 1;
    w->lastParaFormat = -1;
    w->lastCharFormat = -1;
    return 0;
}

}  // namespace

// Writes a note's or comment's text in the middle of another story. The remembered page format and
// section are set aside and put back even on failure, so the outer story goes on with its own
// values.
int WriteRtfInnerStory(RtfWriter* w, Story* story) {
    const int savedPage = w->lastPageFormat, savedSection = w->lastSection;
    w->lastPageFormat = w->lastSection = -2;
    w->lastParaFormat = w->lastCharFormat = -1;
    w->needParagraphReset = 1;
    const int failed = WriteRtfTextList(w, story, -1);
    w->lastPageFormat = savedPage;
    w->lastSection = savedSection;
    return failed;
}

// A return of 0 with *asText at 1 means the field's text has to be written instead; with *asText
// at 0 the field is dealt with, even if nothing was written.
int WriteRtfFieldEscape(RtfWriter* w, Paragraph* para, uint16_t* record, int* asText) {
    (void)para;
    *asText = 0;
    switch (ReadFieldRecord(record).type) {
    case kFieldPageNumber: return WriteRtfWord(w, PayloadByte(record, 3) ? kSectnum : kChpgn);
    case kFieldDateTime: {
        const int kind = PayloadByte(record, 8);
        // Kinds 2 and 3 become words the reader fills in with the date and time; other kinds stay
        // as text.
        if (kind == 2) return WriteRtfWord(w, kChdate);
        if (kind == 3) return WriteRtfWord(w, kChtime);
        *asText = 1;
        return 0;
    }
    case 9: return WriteIndexEntry(w, record);
    case kFieldNoteMark: return WriteNote(w, record);
    case kFieldBookmark: {
        wchar_t name[32];
        if (!GetBookmarkFieldName(record, name)) return 0;
        // Start and end are written back to back, so the bookmark marks a point and encloses no
        // text.
        return WriteRtfNamedDestination(w, kBkmkstart, name) || WriteRtfNamedDestination(w, kBkmkend, name);
    }
    case kFieldReference:
        // A reference that cannot be written is left out; its text stays.
        if (WriteRtfReferenceField(w, record)) *asText = 1;
        return 0;
    case kFieldMergeMarker:
    case 18: return 0;
    default: *asText = 1; return 0;
    }
}

// Produces {\*\atnid ..}{\*\atnauthor ..}\chatn{\*\annotation{\*\atnref id}{\*\atndate time}text}.
// The id must be the one given in \atrfstart and \atrfend, since it ties the text to its range.
int WriteRtfComment(RtfWriter* w, int comment, int id) {
    Document* doc = w->document;
    const Comment& c = doc->comments.items[comment];
    wchar_t initials[kCommentInitialsUnits + 1];
    std::memcpy(initials, c.initials, sizeof c.initials);
    initials[kCommentInitialsUnits] = 0;
    // An author index outside the table gives an empty name, not an error.
    const wchar_t* author = c.author >= 0 && c.author < doc->authors.count ? doc->authors.items[c.author] : nullptr;
    if (WriteRtfNamedDestination(w, kAtnid, initials) || WriteRtfNamedDestination(w, kAtnauthor, author ? author : L"") ||
        WriteRtfWord(w, kChatn))
        return 1;
    wchar_t number[16];
    if (OpenRtfGroup(w) || WriteRtfWord(w, kStar) || WriteRtfWord(w, kAnnotation)) return 1;
    std::swprintf(number, 16, L"%d", id);
    if (WriteRtfNamedDestination(w, kAtnref, number)) return 1;
    // The packed time is written as a signed number, so a value with its top bit set comes out
    // negative.
    std::swprintf(number, 16, L"%d", int32_t(PackRtfDateTime(c.time)));
    if (WriteRtfNamedDestination(w, kAtndate, number)) return 1;
    w->annotationMarkPending = 1;
    InlineObject* frame = GetCommentFrame(doc, c.frame);
    if (frame && frame->type == kObjectFrame && static_cast<FrameObject*>(frame)->story &&
        WriteRtfInnerStory(w, static_cast<FrameObject*>(frame)->story))
        return 1;
    w->annotationMarkPending = 0;
    return CloseRtfGroup(w);
}

int BuildRtfCommentIds(RtfWriter* w) {
    Document* doc = w->document;
    if (w->commentIds || doc->comments.count <= 0) return 0;
    w->commentIds = static_cast<int32_t*>(std::calloc(size_t(doc->comments.count), sizeof(int32_t)));
    if (!w->commentIds) return 1;
    for (int i = 0; i < doc->comments.count; ++i) {
        // Comments that are not live keep the 0 from calloc.
        if (!IsLiveComment(doc->comments.items[i])) continue;
        int id = doc->comments.items[i].time - 1012229450;
        // Raising an id can make it equal to one already passed, so the scan repeats until a whole
        // pass finds no match. With earlier ids 501 and 500, a new 500 becomes 501 in the first
        // pass and 502 in the second.
        for (bool again = true; again;) {
            again = false;
            // The live test matters here: the 0 of a skipped comment is not a taken id.
            for (int k = 0; k < i; ++k)
                if (w->commentIds[k] == id && IsLiveComment(doc->comments.items[k])) {
                    ++id;
                    again = true;
                }
        }
        w->commentIds[i] = id;
    }
    return 0;
}

int WriteRtfCommentMarks(RtfWriter* w, Paragraph* para, int offset, int* endedAny) {
    Document* doc = w->document;
    *endedAny = 0;
    if (!w->commentIds || doc->comments.count <= 0) return 0;
    int* list = static_cast<int*>(std::malloc(sizeof(int) * size_t(doc->comments.count)));
    if (!list) return 1;
    int failed = 0;
    wchar_t number[16];
    const int starting = ListCommentsStartingAt(doc, w->currentStory, para, offset, list);
    for (int i = 0; i < starting && !failed; ++i) {
        std::swprintf(number, 16, L"%d", w->commentIds[list[i]]);
        failed = WriteRtfNamedDestination(w, kAtrfstart, number);
    }
    // Starts go out before ends, so a comment with an empty range here still opens before it
    // closes. After a failure the count is 0 and control runs on to the free.
    const int ending = failed ? 0 : ListCommentsEndingAt(doc, w->currentStory, para, offset, list);
    for (int i = 0; i < ending && !failed; ++i) {
        std::swprintf(number, 16, L"%d", w->commentIds[list[i]]);
        failed = WriteRtfNamedDestination(w, kAtrfend, number) || WriteRtfComment(w, list[i], w->commentIds[list[i]]);
        *endedAny = 1;
    }
    std::free(list);
    return failed;
}

int WriteRtfHyperlink(RtfWriter* w, int hyperlink) {
    const Document* doc = w->document;
    // Recorded even for a link that writes nothing; EndRtfHyperlink tests the entry again before
    // it closes groups.
    w->openHyperlink = hyperlink;
    if (hyperlink <= 0 || hyperlink >= doc->hyperlinks.count) return 0;
    const HyperlinkTableEntry& e = doc->hyperlinks.items[hyperlink];
    if (e.kind < 1 || e.kind > 127) return 0;
    // Backslashes of paths doubled, as field instructions need them.
    wchar_t target[2 * kLinkAddressUnits + 1];
    int n = 0;
    // Doubling turns C:\docs from 7 characters into 8. The target has room for an address made of
    // backslashes alone.
    for (int i = 0; i < kLinkAddressUnits && e.address[i] && n < 2 * kLinkAddressUnits - 1; ++i) {
        target[n++] = e.address[i];
        if (e.address[i] == L'\\') target[n++] = L'\\';
    }
    target[n] = 0;
    wchar_t location[kLinkLocationUnits + 1];
    std::wmemcpy(location, e.location, kLinkLocationUnits);
    location[kLinkLocationUnits] = 0;
    wchar_t instruction[2 * kLinkAddressUnits + kLinkLocationUnits + 40];
    const size_t room = sizeof instruction / sizeof instruction[0];
    if (target[0] && location[0])
        std::swprintf(instruction, room, L" HYPERLINK \"%ls\" \\l \"%ls\" ", target, location);
    else if (target[0])
        std::swprintf(instruction, room, L" HYPERLINK \"%ls\" ", target);
    else if (location[0])
        std::swprintf(instruction, room, L" HYPERLINK \\l \"%ls\" ", location);
    else
        return 0;
    // Four groups are not needed at once: the instruction's closes here, while the field's and the
    // result's stay open for the linked text.
    if (OpenRtfGroup(w) || WriteRtfWord(w, kField) || OpenRtfGroup(w) || WriteRtfWord(w, kStar) ||
        WriteRtfWord(w, kFldinst) || WriteRtfText(w, instruction) || CloseRtfGroup(w) || OpenRtfGroup(w) ||
        WriteRtfWord(w, kFldrslt))
        return 1;
    return 0;
}

int EndRtfHyperlink(RtfWriter* w) {
    const Document* doc = w->document;
    const int h = w->openHyperlink;
    w->openHyperlink = 0;
    if (h <= 0 || h >= doc->hyperlinks.count) return 0;
    const HyperlinkTableEntry& e = doc->hyperlinks.items[h];
    // These tests must match the ones under which WriteRtfHyperlink returns without opening
    // groups, or the braces would no longer balance.
    if (e.kind < 1 || e.kind > 127 || (!e.address[0] && !e.location[0])) return 0;
    return CloseRtfGroup(w) || CloseRtfGroup(w);
}
