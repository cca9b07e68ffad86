/*
 * Puts clipboard content into the text at the view's cursor. PasteFromClipboard picks the form to
 * take; outside RTF and HTML travel through a temporary file into a loaded document, plain text
 * becomes a paragraph chain, and the program's own paragraphs are copied from the clipboard's
 * document. These three meet in PasteIntoView, which records undo, deletes a selection, and gives
 * the resulting chain to InsertParagraphChain. That splits the paragraph at the cursor, links the
 * chain in and merges both ends. Spacing and revision stamps must be settled while the chain is
 * still apart from the story, since the helpers walk it to its last `next`.
 */
#include "view/paste_text.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/files_by_name.h"
#include "base/paths.h"
#include "docmodel/char_format.h"
#include "docmodel/copy_between_documents.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docmodel/undo_kinds.h"
#include "docstruct/bookmark.h"
#include "docstruct/comment_transfer.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "docstruct/note_records.h"
#include "docstruct/revision_review.h"
#include "docstruct/object_name.h"
#include "docstruct/revisions.h"
#include "docstruct/table.h"
#include "graphics/clipboard_buffer.h"
#include "view/view_refresh.h"
#include "nativefmt/load_dispatch.h"
#include "services/application_record.h"
#include "services/busy_state.h"
#include "view/document_life.h"
#include "services/language_file.h"
#include "view/clip_drawing_layer.h"
#include "view/clipboard_state.h"
#include "view/clipboard_text.h"
#include "view/object_clip.h"
#include "view/paste_cells.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"
#include "view/view_record.h"
#include "view/view_shell_hooks.h"

namespace {

// Clipboard data read from another program is taken up to this size; the
// rest is left unread rather than held in memory twice.
constexpr uint32_t kMaxPastedBytes = 64u << 20;

// Text inside a comment's frame is not tracked, even when the document tracks changes.
bool TracksStory(Story* story) {
    return story->doc->tracking.trackChanges && !IsInCommentFrame(story, nullptr, nullptr);
}

// Every paragraph of the chain takes a copy of its format with the given
// revision stamps (0: none), its mark format stamped the same way.
void StampChainFormats(Document* doc, Paragraph* chain, int charStamp, int paraStamp) {
    // The index found last is the first guess for the next paragraph, as neighbours often share a
    // format.
    int hint = -1;
    for (Paragraph* p = chain; p; p = p->next) {
        // Works on a copy, because a format record is reached by index and other paragraphs may
        // use the same one. The changed copy is looked up or added, and if that fails the
        // paragraph keeps its old index.
        ParaFormat f = *GetParagraphFormat(doc, p);
        f.breakInsertionRevision = int16_t(paraStamp);
        f.breakDeletionRevision = 0;
        f.formatRevision = 0;
        // A mark index outside the character format table falls back to entry 0, so the read below
        // stays in bounds.
        const int mark = f.markFormat >= 0 && f.markFormat < doc->charFormats.count ? f.markFormat : 0;
        CharFormat c = doc->charFormats.items[mark];
        c.insertionRevision = int16_t(charStamp);
        c.deletionRevision = 0;
        c.formatRevision = 0;
        const int cIndex = FindOrAddCharFormat(doc, &c, mark);
        if (cIndex >= 0) f.markFormat = int16_t(cIndex);
        const int index = FindOrAddParaFormat(doc, &f, hint >= 0 ? hint : p->paraFormat);
        if (index >= 0) {
            p->paraFormat = uint16_t(index);
            hint = index;
        }
    }
}

// Declared ahead because stories hold tables and tables hold stories, so these functions call each
// other. The depth passed along ends the walk beyond kMarkWalkDepth.
void StampNestedRevisions(Document* doc, Paragraph* first, int charStamp, int paraStamp, int depth);

// A story inside the pasted text: its own tracked changes accepted first
// (a pasted table or frame holds plain text, as the clipboard's chain
// does), then every paragraph stamped as the chain's are.
void StampStoryRevisions(Document* doc, Story* story, int charStamp, int paraStamp, int depth) {
    if (!story || !story->first || depth > kMarkWalkDepth) return;
    // Accepting comes before stamping; the other way round it would also accept the new stamps and
    // the pasted text would lose its tracking.
    if (HoldsRevisionMarks(doc, story->first)) AcceptRevisionsInRange(nullptr, story, nullptr, nullptr, 0);
    StampChainFormats(doc, story->first, charStamp, paraStamp);
    StampNestedRevisions(doc, story->first, charStamp, paraStamp, depth + 1);
}

// Every cell story of a table, nested tables included; a cell that only
// continues a merged block above has no text of its own.
void StampTableRevisions(Document* doc, Table* table, int charStamp, int paraStamp, int depth) {
    if (!table || depth > kMarkWalkDepth) return;
    for (int r = 0; r < table->rowCount; ++r) {
        const TableRow& row = table->rows[r];
        for (int c = 0; c < row.cellCount; ++c) {
            const TableCell& cell = row.cells[c];
            if (cell.flags & kCellMerged) continue;
            const uint16_t kind = cell.flags & kCellKindMask;
            if (kind == kCellHoldsStory) StampStoryRevisions(doc, cell.story, charStamp, paraStamp, depth + 1);
            else if (kind == kCellHoldsTable) StampTableRevisions(doc, cell.nested, charStamp, paraStamp, depth + 1);
        }
    }
}

// The stories of the tables and frames that the paragraphs hold.
void StampNestedRevisions(Document* doc, Paragraph* first, int charStamp, int paraStamp, int depth) {
    if (depth > kMarkWalkDepth) return;
    for (Paragraph* para = first; para; para = para->next) {
        // Such a paragraph is the table itself, so its text units are not searched for further
        // objects.
        if (para->flags & kParaObject) {
            StampTableRevisions(doc, GetParagraphTable(doc, para), charStamp, paraStamp, depth);
            continue;
        }
        const uint16_t* t = para->text;
        for (int pos = 0; pos < para->length;) {
            // The length of an escape, so its inner units are not taken for characters or for
            // another escape. A result of 0 still moves on by one unit, which keeps the loop from
            // standing still.
            const int n = EscapeUnitsAt(t, pos);
            if (t[pos] == kEscObject && pos + kObjectEscUnits <= para->length) {
                InlineObject* object = ObjectFromHandle(doc, HandleAt(t + pos + 2));
                if (object && object->type == kObjectTable)
                    StampTableRevisions(doc, static_cast<TableObject*>(object)->table, charStamp, paraStamp, depth);
                else
                    ForEachObjectStory(doc, object, [&](Story* inner) {
                        StampStoryRevisions(doc, inner, charStamp, paraStamp, depth);
                    });
            }
            pos += n > 0 ? n : 1;
        }
    }
}

// The paragraph and character format at the view's cursor, laid on every
// paragraph of an outside chain (its text has no format of its own).
void ApplyCursorFormatToChain(View* view, int rememberedFormat, Paragraph* chain) {
    Document* doc = view->document;
    int index = rememberedFormat;
    // A negative index means no selection was deleted, so the format is built from the caret's
    // place. Otherwise the caller has kept the format of the selection's first paragraph, which
    // may be gone by now.
    if (index < 0) {
        const TextPosition& pos = view->cursor.pos;
        ParaFormat f = *GetParagraphFormat(doc, pos.paragraph);
        CharFormat c;
        if (GetCharFormatAt(doc, pos.paragraph, pos.offset, &c) >= 0) {
            // The neighbouring text may be a tracked insertion or deletion; its stamps must not
            // pass to the pasted text.
            c.insertionRevision = c.deletionRevision = c.formatRevision = 0;
            const int mark = FindOrAddCharFormat(doc, &c, f.markFormat);
            if (mark >= 0) f.markFormat = int16_t(mark);
        }
        index = FindOrAddParaFormat(doc, &f, pos.paragraph->paraFormat);
        if (index < 0) index = pos.paragraph->paraFormat;
    }
    for (Paragraph* p = chain; p; p = p->next) p->paraFormat = uint16_t(index);
}

// Keeps only the characters of the chain's text (escapes go), and with
// firstOnly only its first paragraph.
void StripChainToPlainText(Document* doc, Paragraph* chain, int firstOnly) {
    if (firstOnly && chain->next) {
        FreeParagraphChain(doc, chain->next);
        chain->next = nullptr;
    }
    for (Paragraph* p = chain; p; p = p->next) {
        // Done while the escapes are still in the text, since they lead to what has to be freed.
        FreeParagraphEscapes(doc, p);
        int out = 0;
        for (int i = 0; i < p->length;) {
            // Packs the text in place: `out` never passes `i`, so no unit is overwritten before it
            // is read. Units up to 4 are dropped and an escape is skipped by its whole length, so
            // "a", an escape and "b" leave "ab" with length 2.
            const uint16_t u = p->text[i];
            const int n = EscapeUnitsAt(p->text, i);
            if (u > 4) p->text[out++] = u;
            i += n > 0 ? n : 1;
        }
        ResizeParagraphText(p, out);
        p->text[out] = 0;
        p->flags &= uint16_t(~(kParaObject | kParaOwnsEscapes | kParaOwnsEscapes2));
    }
}

// The paragraph whose join gave `a` its text, or a when nothing merged.
bool JoinWithNext(Document* doc, Story* story, Paragraph* a, int flags, TextPosition* at) {
    // Kept before the merge and only compared afterwards, because a merge may take this paragraph
    // away. The merge counts as done when `a` is returned and is followed by another paragraph;
    // `at` is then the seam, otherwise the start of the next paragraph.
    Paragraph* b = a->next;
    int offset = 0;
    Paragraph* r = MergeWithNextParagraph(doc, story, a, flags, &offset);
    if (r == a && a->next != b) {
        *at = TextPosition{a, uint16_t(offset), 0, 0};
        return true;
    }
    *at = TextPosition{b, 0, 0, 0};
    return false;
}

// The caller must have the clipboard open. A missing format, an empty one and a failed read all
// give an empty vector, and the size is cut to what was really read.
std::vector<uint8_t> ReadClipboardBytes(UINT format) {
    std::vector<uint8_t> bytes;
    ClipboardBuffer* buffer = GetClipboardBuffer(format);
    if (!buffer) return bytes;
    uint32_t size = GetClipboardBufferSize(buffer);
    if (size > kMaxPastedBytes) size = kMaxPastedBytes;
    bytes.resize(size);
    const int32_t got = size ? ReadClipboardBuffer(buffer, bytes.data(), size) : 0;
    bytes.resize(got > 0 ? size_t(got) : 0);
    PutClipboardBuffer(buffer);  // a read buffer is only let go
    return bytes;
}

}  // namespace

// Takes over the chain, which is in the story on success and freed when the split fails. With
// "Hello |world", a one-paragraph chain "X" ends as one paragraph holding all three pieces; a
// chain "A", "B" ends as two, "Hello A" and "Bworld", before any spaces the join rule adds. On
// return `position` is the start of the pasted text and `outEnd` its end.
int InsertParagraphChain(Story* story, TextPosition* position, TextPosition* outEnd, Paragraph* chain) {
    Document* doc = story->doc;
    if (!chain) return 0;
    if (!SplitParagraph(doc, story, position, kSplitKeepEndFormat)) {
        FreeParagraphChain(doc, chain);
        return 0;
    }
    // The split leaves the position in the second half, so the first half is the paragraph before
    // it.
    Paragraph* second = position->paragraph;
    Paragraph* first = second->prev;
    const bool tracking = TracksStory(story);
    int paraStamp = 0, charStamp = 0;
    CharFormat remembered{};
    // Read before the joins, after which the second half can no longer be told apart.
    const bool secondEmpty = second->length == 0;
    if (tracking) {
        paraStamp = StampRevision(doc, kRevisionInsertedBreak, nullptr);
        charStamp = StampRevision(doc, kRevisionInsertedText, nullptr);
        ParaFormat f = *GetParagraphFormat(doc, second);
        f.breakInsertionRevision = int16_t(paraStamp);
        f.breakDeletionRevision = 0;
        f.formatRevision = 0;
        const int index = FindOrAddParaFormat(doc, &f, second->paraFormat);
        if (index >= 0) second->paraFormat = uint16_t(index);
        if (secondEmpty) GetCharFormatAt(doc, second, 0, &remembered);
    }
    // Must run before the splice: it finds the left side through second->prev, which is the
    // chain's last paragraph afterwards.
    AdjustSpacesAtJoin(doc, second, chain);
    // Pasted text never carries the revision marks of its source, nor do
    // the tables and frames it holds.
    StampChainFormats(doc, chain, charStamp, paraStamp);
    StampNestedRevisions(doc, chain, charStamp, paraStamp, 0);
    // Found before the splice; later the chain runs on into the rest of the story, and the loop
    // below needs this end to stop at.
    Paragraph* last = GetLastParagraph(chain);
    SpliceNodeChain(story, first, chain);
    for (Paragraph* p = chain; p; p = p->next) {
        p->flags |= kParaChanged;
        AnchorParagraphObjects(doc, story, p);
        if (p == last) break;
    }
    const bool single = chain == last;
    TextPosition start, end;
    // A single pasted paragraph has just gone into `first`, so `last` must follow it there; the
    // old pointer would name a paragraph that is no longer in the story.
    if (JoinWithNext(doc, story, first, 0, &start) && single) last = first;
    JoinWithNext(doc, story, last, kJoinNeighbourObjects | kJoinTakeNextFormat, &end);
    if (tracking && secondEmpty) {
        // The text typed after the paste keeps the look it had there.
        CharFormat atEnd;
        uint16_t units[4 * kCharAttributeCount];
        if (GetCharFormatAt(doc, end.paragraph, end.offset, &atEnd) >= 0) {
            // An empty second half has no characters to hold its format, so the instructions that
            // lead from the format at the seam to the remembered one are written into the text.
            // When they don't fit, the paste still stands and only the look is not restored.
            const int n = BuildCharFormatInstructions(doc, end.paragraph->paraFormat, &atEnd, &remembered, units);
            Paragraph* p = end.paragraph;
            const int at = end.offset;
            if (n > 0 && p->length + n <= kMaxParagraphUnits && ResizeParagraphText(p, p->length + n)) {
                // The length already includes the n new units. With 10 units, n = 4 and at = 8 it
                // is 14 here, and 14 - 4 - 8 = 2 units move up.
                std::memmove(p->text + at + n, p->text + at, size_t(p->length - n - at) * 2);
                std::memcpy(p->text + at, units, size_t(n) * 2);
                p->text[p->length] = 0;
            }
        }
    }
    EnsureObjectNamesInRange(doc, story, start.paragraph, end.paragraph->next);
    *position = start;
    *outEnd = end;
    return 1;
}

// Takes its text from `source` first, then from `chain`, then from the clipboard's own paragraphs.
// Given a view with a document and a story, it frees a handed-in chain or puts it into the text on
// every path; `source` stays with the caller. Returns 1 when something was inserted.
int PasteIntoView(View* view, Document* source, Paragraph* chain, int options, int withUndo) {
    if (!view || !view->document || !view->story) {
        return 0;
    }
    Document* doc = view->document;
    ClipboardState* clip = GetClipboardState();
    Paragraph* held = ClipboardChain(clip);
    if (!source && !chain && !(held && clip->document)) return 0;
    if (view->cursorKind != kCursorCaret && view->cursorKind != kCursorSelection) {
        if (chain) FreeParagraphChain(doc, chain);
        return 0;
    }
    SetBusyCursor(view->window, kTextPasting);
    // Frees only a chain still held here. Once the chain has become `insert` the variable is null,
    // because InsertParagraphChain then owns it and frees it on failure.
    auto fail = [&]() {
        if (chain) FreeParagraphChain(doc, chain);
        SetBusyCursor(nullptr, 0);
        return 0;
    };
    // Recorded before the first change, so that undo returns to the text with its selection still
    // in place.
    if (withUndo && !RecordTextChangeUndo(view, TEXT_ID(kUndoNamePaste), 1)) return fail();
    Paragraph* startParagraph = GetSelectionStartParagraph(view);
    // The layout starts again from the paragraph before the selection: the
    // selection's own first paragraph may go with its deletion.
    Paragraph* relayout = startParagraph ? startParagraph->prev : nullptr;
    SetDocumentModified(doc);
    int rememberedFormat = -1;
    if (view->cursorKind == kCursorSelection) {
        // Read now, because the deletion below may remove this paragraph.
        rememberedFormat = startParagraph->paraFormat;
        doc->stateFlags |= kDocInsertingObject;
        const int deleted = DeleteSelection(view);
        // Cleared before the result is looked at, so the flag doesn't stay set after a failed
        // deletion.
        doc->stateFlags &= ~kDocInsertingObject;
        if (!deleted) return fail();
    }
    Story* story = view->story;
    Paragraph* insert = nullptr;
    Paragraph* lastCopy = nullptr;
    if (source) {
        // At the very end of the text the source's closing empty paragraph
        // is left out, so that no empty paragraph is added.
        const TextPosition& pos = view->cursor.pos;
        // True when the caret stands at the end of the last paragraph but one, with only the
        // story's final paragraph after it.
        const bool atEnd = pos.paragraph->next && !pos.paragraph->next->next && IsAtParagraphEnd(&pos);
        insert = CopyParagraphRange(doc, source, source->body.first, nullptr, &lastCopy,
                                    kCopyClearOutlineMark | (atEnd ? kCopyNoSentinel : 0));
        if (chain) FreeParagraphChain(doc, chain);
        chain = nullptr;
    } else if (chain) {
        // Outside text takes the look of the place it goes to; the other two branches copy formats
        // along with the text.
        ApplyCursorFormatToChain(view, rememberedFormat, chain);
        insert = chain;
        chain = nullptr;
    } else {
        // Page formats and section starts come along only into the body; a frame, cell or other
        // story gets the paragraphs without them.
        const uint32_t flags =
            story == &doc->body ? kCopyClearOutlineMark : kCopyClearOutlineMark | kCopyNoPageFormat | kCopyNoSectionStart;
        insert = CopyParagraphRange(doc, clip->document, held, nullptr, &lastCopy, flags);
        if (insert && (options & kPastePlainText)) {
            ApplyCursorFormatToChain(view, rememberedFormat, insert);
            StripChainToPlainText(doc, insert, options & kPasteFirstParagraphOnly);
        }
    }
    if (!insert) return fail();
    // A copy, so the view's cursor stays where it is until the whole insertion has succeeded.
    TextPosition start = view->cursor.pos;
    TextPosition end{};
    if (!InsertParagraphChain(story, &start, &end, insert)) return fail();
    ResolvePastedNames(doc, start.paragraph);
    if (!source && held && clip->commentCount > 0) PasteComments(view, story, &start, 0, 0);
    // The caret goes behind the instructions at the seam, among them those written to restore the
    // earlier look, so that typing continues with it.
    SkipFormatCodesForward(&end);
    SetViewCursorSimple(view, story, &end, nullptr);
    view->updateFlags |= kViewRelayout | kViewTextChanged;
    // Without a selection start, or with one in the first paragraph, there is nothing before it
    // and the layout restarts at the story's first paragraph.
    InvalidateParagraphLayout(doc, story, relayout ? relayout : story->first);
    NotifyFormatChanged(view);
    RequestViewUpdate(view);
    ShowViewCaret(view);
    SetBusyCursor(nullptr, 0);
    return 1;
}

// The clipboard must be open. Format 0 takes Unicode text when it is there and CF_TEXT otherwise;
// a format other than 0 and CF_UNICODETEXT reads CF_TEXT. Null when there is no such text or it is
// empty.
Paragraph* ChainFromClipboardText(Document* doc, UINT format) {
    const bool unicode = format == CF_UNICODETEXT || (format == 0 && HasClipboardFormat(CF_UNICODETEXT));
    const UINT take = unicode ? CF_UNICODETEXT : CF_TEXT;
    if (!HasClipboardFormat(take)) return nullptr;
    const std::vector<uint8_t> bytes = ReadClipboardBytes(take);
    if (bytes.empty()) return nullptr;
    return ChainFromTextBytes(doc, bytes.data(), uint32_t(bytes.size()), unicode ? 1 : 0);
}

// Serves RTF as well as HTML: the bytes go to a temporary file, which is loaded like a document
// and then pasted. The file is removed again whether or not the load works.
int PasteHtmlFromClipboard(View* view, UINT format) {
    if (!view || !format || !HasClipboardFormat(format)) return 0;
    HWND owner = App().frameWindow ? App().frameWindow : view->window;
    if (!OpenClipboardWindow(owner)) return 0;
    const std::vector<uint8_t> bytes = ReadClipboardBytes(format);
    // Closed as soon as the bytes are copied, because loading may take long and an open clipboard
    // blocks other programs.
    CloseClipboardWindow();
    if (bytes.empty()) return 0;
    wchar_t path[MAX_PATH];
    if (!MakeTempFileName(L"qlv", path)) return 0;
    FILE* file = _wfopen(path, L"wb");
    if (!file) {
        RemoveFile(path);
        return 0;
    }
    bool written = true;
    if (format == HtmlClipboardFormat()) {
        // Clipboard HTML starts with a header of offsets, so only the span found here is written.
        // The head names utf-8, the encoding of that clipboard format, and head and tail are each
        // added only when the fragment asks for them.
        const HtmlFragment f = FindHtmlFragment(bytes.data(), uint32_t(bytes.size()));
        static const char kHead[] =
            "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" /></head><body>\n";
        static const char kTail[] = "</body></html>\n";
        if (f.wrapped) written = fwrite(kHead, 1, sizeof kHead - 1, file) == sizeof kHead - 1;
        written = written && fwrite(bytes.data() + f.start, 1, f.end - f.start, file) == f.end - f.start;
        if (f.closed) written = written && fwrite(kTail, 1, sizeof kTail - 1, file) == sizeof kTail - 1;
    } else {
        written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    // Closed before loading, so that buffered bytes are in the file when the reader opens it.
    fclose(file);
    int result = 0;
    if (written) {
        // Content detection picks the reader; outside data is read like
        // any file, by the bounded readers.
        if (Document* loaded = NewDocument(nullptr, 0)) {
            // Type 0 leaves the choice to content detection, used here for RTF; HTML is named
            // outright.
            const int type = format == HtmlClipboardFormat() ? kTypeHtml : 0;
            if (CallViewShell(&ViewShellHooks::loadDocument, loaded, path, type)) result = PasteIntoView(view, loaded, nullptr, 0, 1);
            // The paste has copied the paragraphs into the view's document, so the loaded one can
            // go whatever the result.
            FreeDocument(loaded);
        }
    }
    RemoveFile(path);
    return result;
}

int PasteFromClipboard(View* view) {
    if (!view || !view->document || IsViewEditingLocked(view)) return 0;
    ClipboardState* clip = GetClipboardState();
    // While the program owns the clipboard, the content comes from its own state, without a trip
    // through RTF or HTML. A kind not handled here falls through to the outside formats.
    if (OwnsClipboardFormat(ProgramClipboardFormat())) {
        if (clip->kind == kClipboardParagraphs) return PasteIntoView(view, nullptr, nullptr, 0, 1);
        if (clip->kind == kClipboardTableCells) return PasteClipboardCells(view);
        // In object mode objects go onto the drawing layer, else into the text.
        if (clip->kind == kClipboardObject && view->objectMode)
            return PlaceInlineObjectOnLayer(view, clip->document, static_cast<const InlineObject*>(clip->data));
        if (clip->kind == kClipboardDrawingPage && view->objectMode)
            return PasteDrawingObjectsOnLayer(view, clip->document, static_cast<const DrawingPage*>(clip->data));
        if (clip->kind == kClipboardObject) return PasteObjectAtCursor(view, nullptr, 0);
        if (clip->kind == kClipboardDrawingPage) return PasteClipboardDrawing(view);
    }
    // Tested only now, because copied cells may go into a cell range and objects onto the drawing
    // layer, where there is no text cursor.
    if (view->cursorKind != kCursorCaret && view->cursorKind != kCursorSelection) return 0;
    // From the richest format to the plainest: if RTF can't be loaded or pasted, HTML is tried,
    // and then plain text.
    if (HasClipboardFormat(RtfClipboardFormat()) && PasteHtmlFromClipboard(view, RtfClipboardFormat())) return 1;
    if (HasClipboardFormat(HtmlClipboardFormat()) && PasteHtmlFromClipboard(view, HtmlClipboardFormat())) return 1;
    HWND owner = App().frameWindow ? App().frameWindow : view->window;
    if (!OpenClipboardWindow(owner)) return 0;
    // Runs between open and close because it reads the clipboard without opening it; the chain it
    // returns is a copy and outlives the close.
    Paragraph* chain = ChainFromClipboardText(view->document, 0);
    CloseClipboardWindow();
    if (!chain) return 0;
    return PasteIntoView(view, nullptr, chain, 0, 1);
}
