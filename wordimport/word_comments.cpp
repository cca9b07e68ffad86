// Comments of a Word document: while the main text is read, the places of
// the comment ranges' starts and ends and of the references are noted in
// the document's terms (paragraph, character, or row and cell inside a
// table); after the text each reference becomes a comment with its range,
// author, initials and date, a frame on the comment layer and its text.
#include <cstdint>
#include <cstring>
#include <new>
#include <cwchar>
#include <string>
#include <vector>

#include "base/compound_stream.h"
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
#include "wordformat/word_clx.h"
#include "wordformat/word_colour_convert.h"
#include "wordformat/word_descriptors.h"
#include "wordformat/word_string_tables.h"
#include "wordformat/word_fib_reader.h"
#include "wordimport/word_importer.h"

namespace {

// A comment's record of its dates: a DTTM first.
constexpr uint32_t kCommentDateBytes = 18;

// Added to a comment's tag, this gives the comment's time in seconds. ImportComments makes the sum
// in 64 bits, because a tag above 1135254197 would take it past INT32_MAX.
constexpr int32_t kCommentTagEpoch = 1012229450;
// Shortest reference record that can be read: the fields run up to the tag in bytes 26 to 29.
// ImportComments skips shorter elements.
constexpr int kAtrdBytes = 30;

// The paragraph the text being read goes into: the body's paragraphs so
// far, without its first empty one (it goes when the text follows).
int CurrentBodyParagraph(const WordImporter* im) {
    int n = 0;
    for (Paragraph* p = im->document->body.first; p && p->next; p = p->next) ++n;
    // The loop leaves out the list's last paragraph, so the index is that of the last but one:
    // four paragraphs give n = 3 and index 2, or 1 while the first empty paragraph is still to go.
    int index = n > 0 ? n - 1 : 0;
    if (im->replaceCountdown == 1 && index > 0) --index;
    return index;
}

// The time rounded to the nearest minute; one the calendar cannot show
// stays as it is.
int32_t RoundToMinute(int32_t time) {
    const CalendarTime* local = ToLocalTime(&time);
    if (!local) return time;
    const int32_t seconds = local->second;
    // Second 29 goes back to the full minute, second 30 on to the next.
    return seconds < 30 ? time - seconds : time + (60 - seconds);
}

// The first position of the character in [first, end) of the story kind,
// else first (16-bit or plain 8-bit characters).
uint32_t FindCharacterInStory(WordImporter* im, uint32_t first, uint32_t end, int kind, wchar_t wanted) {
    // The positions taken and returned count from the story's start, while the piece table counts
    // through the whole document, hence the added start.
    const uint32_t start = im->fib->GetStoryStart(kind);
    WordPieceTable* pieces = im->clx ? im->clx->GetPieceTable() : nullptr;
    if (!pieces) return first;
    for (uint32_t cp = first; cp < end; ++cp) {
        // The piece is looked up anew for every character, since the next one may lie elsewhere in
        // the stream and in the other width.
        const int32_t piece = pieces->FindPiece(start + cp);
        if (piece < 0) break;
        int wide = 0;
        // For a piece starting at position 100 with offset 2048, position 103 lies at 2054 in
        // 16-bit text and at 2051 in 8-bit text.
        const uint32_t fc = pieces->GetPieceOffset(piece, &wide) + (start + cp - pieces->GetPieceStart(piece)) * (wide ? 2 : 1);
        uint8_t bytes[2] = {};
        if (im->wordDocumentStream->Seek(int32_t(fc), 0) != int32_t(fc) ||
            im->wordDocumentStream->Read(bytes, wide ? 2 : 1) != uint32_t(wide ? 2 : 1))
            break;
        const wchar_t c = wide ? wchar_t(bytes[0] | bytes[1] << 8) : wchar_t(bytes[0]);
        if (c == wanted) return cp;
    }
    // A failed lookup or read ends here too, so the caller cannot tell it from a missing character
    // and takes the whole range.
    return first;
}

}  // namespace

// The anchor is taken from the importer's live state (paragraphs, table stack, text buffer), so
// the call must come while that state still stands at cp.
int RecordCommentAnchors(WordImporter* im, int kind, uint32_t cp) {
    if (kind != kWordStoryMain) return 1;
    // The order matters: the index of the list chooses starts, ends or references below.
    const WordPlc* plcs[3] = {&im->plcfAtnBkf, &im->plcfAtnBkl, &im->plcfandRef};
    for (int list = 0; list < 3; ++list) {
        const WordPlc& plc = *plcs[list];
        for (int32_t i = 0; i < plc.GetCount(); ++i) {
            // The search goes on after a match, because several comments may start, end or be
            // referenced at the same position.
            if (plc.GetPosition(i) != cp) continue;
            TextAnchor anchor{CurrentBodyParagraph(im), 0, 0};
            if (!im->tableStack.empty()) {
                // In nested tables the outermost level counts. The rows and cells it has gathered
                // so far serve as the zero-based row and cell.
                const WordTableLevel& outer = im->tableStack.front();
                anchor = MakeCellAnchor(anchor.paragraph, int(outer.rowTapHistory.size()), int(outer.current.size()));
            } else {
                int characters = 0;
                for (int u = 0; u < im->textLength;) {
                    // An escape fills several units but counts as one character, and a format
                    // escape as none. A length of zero or less still moves on one unit, so the
                    // loop ends.
                    const int n = EscapeUnitsAt(im->textBuffer, u);
                    if (im->textBuffer[u] != kEscFormat) ++characters;
                    u += n > 0 ? n : 1;
                }
                anchor.offset = characters;
            }
            std::vector<TextAnchor>& out = list == 0 ? im->commentAnchors.starts : list == 1 ? im->commentAnchors.ends : im->commentAnchors.references;
            // One anchor per element, in element order.
            if (out.size() <= size_t(i)) out.resize(size_t(i) + 1, TextAnchor{-1, -1, -1});
            // Elements not yet met keep paragraph -1, by which ImportComments knows that their
            // place was never reached.
            out[size_t(i)] = anchor;
        }
    }
    return 1;
}

// The date records are found by their place: they must fill the gap between the reference table
// and the comment text table exactly, so three comments need 54 bytes. On any failure the list
// stays empty, and comments without a usable tag keep time 0.
int ReadCommentDates(WordImporter* im) {
    im->commentDates.clear();
    const int32_t count = im->plcfandRef.GetCount();
    if (count <= 0 || !im->fib || !im->tableStream) return 0;
    const uint64_t start = uint64_t(im->fib->GetTableOffset(kFibPlcfandRef)) + im->fib->GetTableLength(kFibPlcfandRef);
    const uint64_t end = im->fib->GetTableOffset(kFibPlcfandTxt);
    if (start == 0 || end < start || end - start != uint64_t(count) * kCommentDateBytes ||
        end > im->tableStream->GetSize())
        return 0;
    std::vector<uint8_t> records(size_t(end - start));
    if (im->tableStream->Seek(int32_t(start), 0) != int32_t(start) ||
        im->tableStream->Read(records.data(), uint32_t(records.size())) != records.size())
        return 0;
    for (int32_t i = 0; i < count; ++i) {
        Dttm date;
        UnpackDateTime(&date, records.data() + size_t(i) * kCommentDateBytes, kCommentDateBytes);
        im->commentDates.push_back(date);
    }
    return 1;
}

// Runs after the main text, whose reading noted the anchors, and after ReadCommentDates, whose
// records stand in for missing tags. A failure part way returns 0 but keeps the comments already
// added.
int ImportComments(WordImporter* im) {
    if (im->plcfandRef.GetCount() <= 0) return 1;
    Document* doc = im->document;
    DrawingPage* layer = GetCommentLayer(doc);
    if (!layer) return 0;
    // Slot 3 holds the bookmark tags, slot 1 the authors. A table that is empty or runs past the
    // stream is still set, though unread; only a missing table object ends the import.
    if (!GetCommentStringTable(im, 3)) {
        auto* names = new (std::nothrow) WordStringTable;
        const uint32_t fc = im->fib->GetTableOffset(kFibSttbfAtnBkmk), lcb = im->fib->GetTableLength(kFibSttbfAtnBkmk);
        if (names && lcb && uint64_t(fc) + lcb <= im->tableStream->GetSize())
            names->Read(fc, lcb, im->tableStream, 0, im->version < 8, im->fib->tableCharacterSet, 10, 0);
        if (names) SetCommentStringTable(im, 3, names);
    }
    if (!GetCommentStringTable(im, 1)) {
        auto* authors = new (std::nothrow) WordStringTable;
        const uint32_t fc = im->fib->GetTableOffset(kFibGrpXstAtnOwners), lcb = im->fib->GetTableLength(kFibGrpXstAtnOwners);
        if (authors && lcb && uint64_t(fc) + lcb <= im->tableStream->GetSize())
            authors->ReadAuthors(fc, lcb, im->tableStream, 0, im->version < 8);
        if (authors) SetCommentStringTable(im, 1, authors);
    }
    if (!GetCommentStringTable(im, 1) || !GetCommentStringTable(im, 3)) return 0;
    WordStringTable& tags = *GetCommentStringTable(im, 3);
    WordStringTable& owners = *GetCommentStringTable(im, 1);
    int32_t now = 0;
    GetCurrentTime(&now);
    int result = 1;
    const int savedSubText = im->subText;
    for (int32_t i = 0; i < im->plcfandRef.GetCount(); ++i) {
        const uint8_t* atrd = im->plcfandRef.GetData(i);
        if (!atrd || im->plcfandRef.GetElementSize() < kAtrdBytes || size_t(i) >= im->commentAnchors.references.size()) continue;
        const TextAnchor reference = im->commentAnchors.references[size_t(i)];
        if (reference.paragraph < 0) continue;
        Comment c;
        // Zeroing gives the defaults the steps below rely on: no author, time 0 and ended
        // initials.
        std::memset(&c, 0, sizeof c);
        // The range: the comment bookmark with the reference's tag.
        const int32_t tag = int32_t(atrd[26] | atrd[27] << 8 | atrd[28] << 16 | uint32_t(atrd[29]) << 24);
        int32_t j = -1;
        for (uint32_t k = 0; k < tags.GetCount(); ++k) {
            const uint8_t* extra = tags.GetExtraData(k);
            if (extra && int32_t(extra[2] | extra[3] << 8 | extra[4] << 16 | uint32_t(extra[5]) << 24) == tag) {
                j = int32_t(k);
                break;
            }
        }
        // Without a matching bookmark the comment covers just the point of its reference.
        c.start = c.end = reference;
        if (j >= 0) {
            const uint8_t* bkf = im->plcfAtnBkf.GetData(j);
            // Starts and ends are ordered separately, so the start's record names its end: with
            // ranges 10 to 40 and 20 to 30, the first start belongs to the second end. A missing
            // record or a negative index drops the comment.
            const int16_t ibkl = bkf ? int16_t(bkf[0] | bkf[1] << 8) : -1;
            if (size_t(j) >= im->commentAnchors.starts.size() || ibkl < 0 || size_t(ibkl) >= im->commentAnchors.ends.size()) continue;
            c.start = im->commentAnchors.starts[size_t(j)];
            c.end = im->commentAnchors.ends[size_t(ibkl)];
            if (c.start.paragraph < 0 || c.end.paragraph < 0) continue;
        }
        std::vector<CommentCell> cells;
        AnchorImportedCommentCells(doc, &c, &cells);
        // Author and initials.
        const uint16_t ibst = uint16_t(atrd[20] | atrd[21] << 8);
        const wchar_t* owner = owners.GetEntry(ibst);
        const std::wstring author(owner ? owner : L"", owner ? owners.GetEntryLength(ibst) : 0);
        c.author = author.empty() ? 0 : AddAuthor(doc, author.c_str());
        if (c.author < 0) c.author = 0;
        const int initials = atrd[0] | atrd[1] << 8;
        // Nine 16-bit initials end at byte 19, just before the author index at 20. The last unit
        // of the target stays zero as terminator.
        for (int k = 0; k < initials && k < 9 && k < kCommentInitialsUnits - 1; ++k)
            c.initials[k] = im->version >= 8 ? wchar_t(atrd[2 + 2 * k] | atrd[3 + 2 * k] << 8) : wchar_t(atrd[2 + k]);
        // The date: from the tag when that is not in the future; a comment
        // without a tag (or with a damaged one past the times a date can
        // hold) takes its own date record's.
        const int64_t stamp = int64_t(tag) + kCommentTagEpoch;
        if (tag > 0 && stamp <= INT32_MAX) {
            const int32_t time = RoundToMinute(int32_t(stamp));
            // A tag's time later than now becomes 0 and does not fall back to the date record. If
            // the clock gave 0, no such check is made.
            c.time = now && time > now ? 0 : time;
        } else if (size_t(i) < im->commentDates.size()) {
            c.time = ConvertDateTime(&im->commentDates[size_t(i)]);
        }
        // The frame and its text.
        FrameObject* frame = CreateFrameObject(doc, nullptr, kObjectCommentFrame, 0);
        if (!frame) {
            result = 0;
            break;
        }
        if (im->plcfandTxt.GetCount() > i) {
            const uint32_t first = im->plcfandTxt.GetPosition(i), end = im->plcfandTxt.GetPosition(i + 1);
            if (end > first) {
                // The text is taken from character 5 on, leaving out what stands before it.
                const uint32_t from = FindCharacterInStory(im, first, end, kWordStoryComments, 5);
                // The nested import works on this same importer, so both marks are set just for
                // its run and put back before the next comment.
                im->subText = 1;
                im->commentPass = 1;
                ImportStoryRange(im, frame->story, kWordStoryComments, from, end);
                im->commentPass = 0;
                im->subText = savedSubText;
            }
        }
        c.frame = PlaceImportedCommentFrame(doc, layer, frame, c.end);
        // A frame that could not be placed is still owned here and is freed; the comment is then
        // added without one.
        if (c.frame < 0) FreeInlineObject(doc, frame);
        if (AddComment(doc, &c) < 0 && c.frame >= 0) {
            InlineObject* placed = GetCommentFrame(doc, c.frame);
            // Undoes the placement: the frame leaves the layer before it is freed, then the
            // indices above it move down, so 3 becomes 2 when frame 2 goes.
            RemoveObjectOfHostItem(layer, placed);
            FreeInlineObject(doc, placed);
            ShiftCommentFrameIndices(doc, c.frame + 1, -1);
            result = 0;
            break;
        }
    }
    im->subText = savedSubText;
    return result;
}
