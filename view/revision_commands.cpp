/*
 * Finds tracked changes in a view, steps between them, and accepts or rejects them at the caret,
 * across a selection or throughout the document. The public commands are thin wrappers: Navigate,
 * AtSelection and AllRevisions do the work, with a flag for the direction or for accept versus
 * reject. At a caret, AtSelection asks FindRevisionAtSelection for the change, its story and its
 * extent, then picks the routine by the revision's type. The cursor is set anew afterwards,
 * because the text it stood in may have changed.
 */
#include "docstruct/revisions.h"
#include "view/revision_commands.h"

#include "dialogs/message_box.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/font_table.h"
#include "docmodel/para_format.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docstruct/revision_review.h"
#include "docstruct/story_walk.h"
#include "view/view_refresh.h"
#include "services/language_file.h"
#include "view/view_cursor.h"

namespace {

constexpr uint32_t kTextProgramTitle = TEXT_ID(1011);

// A paragraph without runs gives 0, which RunFormat then turns into null because 0 is not below
// runCount.
int RunAt(Paragraph* p, int offset) {
    if (p->runCount == 0) return 0;
    return FindRunAtOffset(p, offset);
}

// Null means that the run or its format index lies outside its table, so test the result before
// reading a revision from it.
const CharFormat* RunFormat(const Document* doc, const Paragraph* p, int run) {
    if (run < 0 || run >= p->runCount || p->runs[run].charFormat >= doc->charFormats.count) return nullptr;
    return &doc->charFormats.items[p->runs[run].charFormat];
}

int Navigate(View* view, int forward) {
    if (!view || !view->document || !view->story) return 0;
    if (view->cursorKind != kCursorCaret && view->cursorKind != kCursorSelection) return 0;
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    RevisionEntry target{};
    if (!FindNeighbourRevision(view->document, view->story, &start, &end, forward, &target)) {
        ShowFormattedMessage(view->window, kTextNoFurtherChange, kTextProgramTitle, 0x40);
        return 0;
    }
    const Revision* r = GetRevision(view->document, target.revision);
    // An object's change is shown by selecting its frame, with cursor and anchor written directly;
    // any other change becomes a text selection over its extent.
    if (r && r->type == kRevisionObject && target.object) {
        view->cursorKind = kCursorFrame;
        view->selectedFrame = target.object;
        view->story = target.story;
        view->cursor.pos = target.start;
        view->anchor.pos = target.end;
        return 1;
    }
    return SetViewCursorSimple(view, target.story, &target.end, &target.start) ? 1 : 0;
}

int AtSelection(View* view, bool accept) {
    if (!view || !view->document) return 0;
    Document* doc = view->document;
    // A selection is handled as a range, with whatever revisions lie in it; otherwise only the one
    // revision found at the caret is handled.
    if (view->cursorKind == kCursorSelection) {
        TextPosition start, end;
        GetOrderedSelection(view, &start, &end);
        const int ok = accept ? AcceptRevisionsInRange(view, view->story, &start, &end, kTextAcceptChange)
                              : RejectRevisionsInRange(view, view->story, &start, &end, kTextRejectChange);
        if (ok) {
            FlushFontCache(doc);
            SetViewCursorSimple(view, view->story, &end, &start);
            SetDocumentModified(doc);
        }
        return ok;
    }
    Story* story = nullptr;
    TextPosition start{}, end{};
    const int revision = FindRevisionAtSelection(view, &story, &start, &end);
    const Revision* r = GetRevision(doc, revision);
    if (!r) return 0;
    const uint32_t name = accept ? kTextAcceptChange : kTextRejectChange;
    int ok = 0;
    switch (r->type) {
        case kRevisionInsertedText:
        case kRevisionDeletedText:
        case kRevisionCharFormat:
            ok = accept ? AcceptTextRevisions(view, story, &start, &end, revision, name)
                        : RejectTextRevisions(view, story, &start, &end, revision, name);
            break;
        case kRevisionInsertedBreak:
        case kRevisionDeletedBreak:
        case kRevisionParaFormat:
            ok = accept ? AcceptParagraphMarkRevisions(view, story, &start, &end, revision, name, 0)
                        : RejectParagraphMarkRevisions(view, story, &start, &end, revision, name, 0);
            break;
        case kRevisionObject:
            ok = accept ? AcceptObjectRevisions(view, story, &start, &end, revision, name)
                        : RejectObjectRevisions(view, story, &start, &end, revision, name);
            break;
        default: return 0;  // members of insertion and deletion groups
    }
    if (ok) {
        FlushFontCache(doc);
        // The caret goes where the change was.
        if (start.offset > start.paragraph->length) start.offset = start.paragraph->length;
        // Accepting or rejecting can shorten the paragraph, hence the clamp above: an offset of 12
        // in a paragraph now 8 units long becomes 8.
        SetViewCursorSimple(view, story, &start, nullptr);
        SetDocumentModified(doc);
    }
    return ok;
}

int AllRevisions(View* view, uint32_t undoName, bool accept) {
    if (!view || !view->document) return 0;
    Document* doc = view->document;
    // The cursor comes back to the main-story paragraph it was in.
    const int order = view->story == &doc->body && view->cursorKind <= kCursorSelection
                          ? IndexOfParagraph(&doc->body, view->cursor.pos.paragraph)
                          : -1;
    // From here on only the index in `order` is used to find the way back, since the paragraph the
    // cursor pointed to may be gone after the call. An index of -1 means that the cursor was
    // outside the body or not a caret or selection, and it is then left alone.
    const int ok = accept ? AcceptAllDocumentRevisions(doc, view, undoName)
                          : RejectAllDocumentRevisions(doc, view, undoName);
    SetDocumentModified(doc);
    FlushFontCache(doc);
    if (order >= 0) {
        Paragraph* p = ParagraphAtIndex(&doc->body, order);
        TextPosition pos{p, 0, 0, 0};
        // The story's closing paragraph is avoided when another stands before it: with paragraphs
        // 0 to 3 left and order 3, the caret goes to the end of paragraph 2. Otherwise it goes to
        // the start of the paragraph, not to its former offset.
        if (p && !p->next && p->prev) {
            pos.paragraph = p->prev;
            pos.offset = p->prev->length;
            SkipFormatCodesBackward(&pos);
        }
        if (pos.paragraph) SetViewCursorSimple(view, &doc->body, &pos, nullptr);
    }
    return ok;
}

}  // namespace

int FindRevisionAtSelection(View* view, Story** storyOut, TextPosition* startOut, TextPosition* endOut) {
    if (!view || !view->document || !view->story) return 0;
    Document* doc = view->document;
    Story* story = view->story;
    RelayoutStoryItems(story, 0x7fff);
    int revision = 0;
    Paragraph* where = nullptr;
    int whereRun = 0;
    if (view->cursorKind == kCursorCaret) {
        Paragraph* p = view->cursor.pos.paragraph;
        const int run = RunAt(p, view->cursor.pos.offset);
        const CharFormat* f = RunFormat(doc, p, run);
        const ParaFormat* pf = GetParagraphFormat(doc, p);
        // One run can carry several revisions, and the order of these tests ranks them: with
        // deletionRevision 5 and insertionRevision 3 the result is 5. The paragraph's own format
        // revision comes last and is found even when the run has no format.
        if (f && f->deletionRevision > 0) revision = f->deletionRevision;
        else if (f && f->insertionRevision > 0) revision = f->insertionRevision;
        else if (f && f->formatRevision > 0) revision = f->formatRevision;
        else if (pf->formatRevision > 0) revision = pf->formatRevision;
        where = p;
        whereRun = run;
    } else if (view->cursorKind == kCursorSelection) {
        TextPosition start, end;
        GetOrderedSelection(view, &start, &end);
        // First hit of each lesser kind: 0 insertion, 1 character format, 2 paragraph format. They
        // are only remembered during the walk, because a deletion further on still outranks them.
        int found[3] = {0, 0, 0};
        Paragraph* at[3] = {};
        int atRun[3] = {};
        for (Paragraph* p = start.paragraph; p && revision == 0; p = p->next) {
            for (int run = p == start.paragraph ? RunAt(p, start.offset) : 0; run < p->runCount; ++run) {
                // The walk goes from the start on, so only the end's own
                // paragraph can hold runs past the end.
                const bool pastEnd = p == end.paragraph && p->runs[run].offset >= end.offset;
                // The run at the start is examined even if it begins at or after the end; without
                // this exception a selection with start and end both at offset 0 would look at no
                // run.
                if (pastEnd && !(p == start.paragraph && run == RunAt(p, start.offset))) break;
                const CharFormat* f = RunFormat(doc, p, run);
                if (!f) continue;
                // A deletion ends both loops at once, since the outer one runs only while revision
                // is 0.
                if (f->deletionRevision > 0) {
                    revision = f->deletionRevision;
                    where = p;
                    whereRun = run;
                    break;
                }
                const int16_t kinds[3] = {f->insertionRevision, f->formatRevision, GetParagraphFormat(doc, p)->formatRevision};
                for (int k = 0; k < 3; ++k)
                    if (kinds[k] > 0 && !found[k]) {
                        found[k] = kinds[k];
                        at[k] = p;
                        atRun[k] = run;
                    }
            }
            if (p == end.paragraph) break;
        }
        // Kind counts before position: a format revision 4 in the first run and an insertion 7 in
        // the third give 7.
        for (int k = 0; k < 3 && revision == 0; ++k)
            if (found[k]) {
                revision = found[k];
                where = at[k];
                whereRun = atRun[k];
            }
    }
    if (revision == 0 || !where) return 0;
    TextPosition s{}, e{};
    if (!FindRevisionExtent(doc, story, where, whereRun, revision, &s, &e)) return 0;
    // The outputs are written only once the extent is known, so on a return of 0 the caller's
    // variables keep their values.
    if (storyOut) *storyOut = story;
    if (startOut) *startOut = s;
    if (endOut) *endOut = e;
    return revision;
}

int GoToNextRevision(View* view) { return Navigate(view, 1); }
int GoToPreviousRevision(View* view) { return Navigate(view, 0); }
int AcceptRevisionAtSelection(View* view) { return AtSelection(view, true); }
int RejectRevisionAtSelection(View* view) { return AtSelection(view, false); }
int AcceptAllRevisions(View* view, uint32_t undoName) { return AllRevisions(view, undoName, true); }
int RejectAllRevisions(View* view, uint32_t undoName) { return AllRevisions(view, undoName, false); }
