/*
 * Takes comments along when body text, table cells or whole documents are copied, cut, pasted or
 * split. Copying a range makes separate records, frame objects and author names; the anchors
 * become relative to the range and the author fields become positions in the list of names.
 * Pasting turns this round: it moves the anchors to the target place, looks the names up among the
 * document's authors and adds each record with a frame copied onto the comment layer. A record's
 * frame field is a position in that layer, so adding or removing a frame goes together with
 * shifting the positions in the other records.
 */
#include "docstruct/comment_transfer.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/view_notifications.h"
#include "docmodel/format_tables.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docmodel/undo_records.h"
#include "docstruct/authors.h"
#include "docstruct/comment_changes.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docstruct/table_cells.h"
#include "docstruct/comment_frame_objects.h"
#include "docmodel/drawing_model_hooks.h"
#include "docmodel/document_heaps.h"
#include "docmodel/clipboard_record.h"
#include "docmodel/editing_view.h"

namespace {

// Deleted comments keep their slots, so the count alone does not tell.
bool HasLiveComments(const Document* doc) {
    for (int i = 0; i < doc->comments.count; ++i)
        if (IsLiveComment(doc->comments.items[i])) return true;
    return false;
}

// The author names are not required here, because MapAuthor takes an empty name where there is
// none.
bool ClipboardHasComments(const ClipboardState* clip) {
    return clip->commentCount > 0 && clip->comments && clip->commentFrames && clip->document;
}

// Index of the body paragraph that holds a kind-1 table, or -1.
int TableParagraphIndex(const Document* doc, const Table* table) {
    if (!table || table->kind != kTableOfObject || !table->owner) return -1;
    const auto* object = static_cast<const InlineObject*>(table->owner);
    // Anchors number the paragraphs of the body only, so a table anchored in another story has no
    // index here.
    if (object->anchorStory != &doc->body) return -1;
    return IndexOfParagraph(&doc->body, object->anchorParagraph);
}

// Both ends must be cell anchors of this paragraph; a text comment that merely runs across the
// table does not count.
bool IsCellCommentIn(const Comment& c, int paragraph) {
    return IsLiveComment(c) && IsCellAnchor(c.start) && IsCellAnchor(c.end) && c.start.paragraph == paragraph &&
           c.end.paragraph == paragraph;
}

// Positions count units and anchors count characters, hence the conversion.
TextAnchor AnchorOfPosition(const Story* story, const TextPosition* pos) {
    return MakeTextAnchor(IndexOfParagraph(story, pos->paragraph), CharIndexFromUnits(pos->paragraph, pos->offset));
}

// The distinct authors of the chosen slots in order of first use.
std::vector<int> CollectAuthors(const Document* doc, const std::vector<int>& slots) {
    std::vector<int> authors;
    for (int i : slots) {
        const int a = doc->comments.items[i].author;
        if (std::find(authors.begin(), authors.end(), a) == authors.end()) authors.push_back(a);
    }
    return authors;
}

int AuthorPosition(const std::vector<int>& authors, int author) {
    return int(std::find(authors.begin(), authors.end(), author) - authors.begin());
}

// Copies of the source's names into the target's large pool.
wchar_t** CopyAuthorNames(Document* target, const Document* source, const std::vector<int>& authors) {
    if (authors.empty()) return nullptr;
    auto* names = static_cast<wchar_t**>(AllocDocumentBlock(target, uint32_t(authors.size()) * sizeof(wchar_t*)));
    if (!names) return nullptr;
    for (size_t i = 0; i < authors.size(); ++i) {
        const int a = authors[i];
        // An author without a usable name still gets an empty one, so the list keeps one entry per
        // author and the positions stay right.
        const wchar_t* name = a >= 0 && a < source->authors.count && source->authors.items[a] ? source->authors.items[a]
                                                                                             : L"";
        const size_t n = wcslen(name);
        names[i] = static_cast<wchar_t*>(AllocDocumentBlock(target, uint32_t(n + 1) * sizeof(wchar_t)));
        if (names[i]) wmemcpy(names[i], name, n + 1);
    }
    return names;
}

// The copies a transfer makes, handed out or freed.
struct CopiedComments {
    // The document the copies are allocated for; the frame objects are freed through it.
    Document* owner = nullptr;
    Comment* comments = nullptr;
    InlineObject** frames = nullptr;
    // The number of records filled so far, not the number allocated, so freeing touches only
    // finished ones.
    int count = 0;
    wchar_t** names = nullptr;
    int nameCount = 0;

    bool Allocate(Document* doc, int n) {
        owner = doc;
        comments = static_cast<Comment*>(GrowDocumentTable(doc, nullptr, 0, sizeof(Comment), n, true));
        frames = static_cast<InlineObject**>(AllocDocumentBlock(doc, uint32_t(n) * sizeof(InlineObject*)));
        return comments && frames;
    }
    // Ownership of whatever the caller asks for passes to the caller; pieces with a null out
    // pointer are freed here. When nothing was copied, the caller gets null pointers and an author
    // count of 0.
    void HandOut(Comment** c, InlineObject*** f, int* authorCount, wchar_t*** a) {
        if (c) {
            *c = comments;
            comments = nullptr;
        }
        if (f) {
            *f = frames;
            frames = nullptr;
        }
        if (authorCount) *authorCount = nameCount;
        if (a) {
            *a = names;
            names = nullptr;
        }
        Free();
    }
    void Free() {
        if (comments) FreeCommentTable(comments, count);
        for (int i = 0; frames && i < count; ++i) FreeInlineObject(owner, frames[i]);
        PoolFree(frames);
        for (int i = 0; names && i < nameCount; ++i) PoolFree(names[i]);
        PoolFree(names);
        // Cleared so that a second call finds nothing to free.
        comments = nullptr;
        frames = nullptr;
        names = nullptr;
    }
};

// A new frame on the layer whose host item is a copy of the given frame
// object of the source document; its position in the layer, or -1.
int AddFrameCopy(Document* doc, Document* source, const InlineObject* frame) {
    DrawingPage* layer = GetCommentLayer(doc);
    if (!layer || !frame) return -1;
    // Zero values are enough, as the host item made from them is replaced by the copy below.
    const CommentFrameAnchor anchor{};
    InlineObject* made = AddCommentFrame(layer, doc, &anchor);
    if (!made) return -1;
    // The position has to be found while `made` is still the host item on the layer.
    const int k = GetCommentFrameIndex(doc, made);
    InlineObject* copy = CopyInlineObject(doc, source, frame, 0);
    if (!copy) {
        RemoveObjectOfHostItem(layer, made);
        // Taking the object off the layer does not free its host item, so that is done separately.
        FreeInlineObject(doc, made);
        return -1;
    }
    copy->flags |= kObjectHostItem | kObjectCommentFrame;
    GetDrawingModelHooks().setHostItem(GetDrawingModelHooks().objectAt(layer, k), copy);
    // The copy has taken its place as host item, so the first one is no longer in use.
    FreeInlineObject(doc, made);
    // Comments whose frames stand at k or above move up by one. The record for the new frame is
    // not in the table yet, so it is not shifted itself.
    ShiftCommentFrameIndices(doc, k, 1);
    return k;
}

// Takes back what AddFrameCopy did: the object leaves the layer, its host item is freed and the
// positions above it close up.
void DropFrame(Document* doc, int k) {
    InlineObject* frame = GetCommentFrame(doc, k);
    if (!frame) return;
    RemoveObjectOfHostItem(doc->commentLayer, frame);
    FreeInlineObject(doc, frame);
    ShiftCommentFrameIndices(doc, k + 1, -1);
}

// Adds the record with a new frame copied from the clipboard's frame i;
// true when it was added.
bool AddWithFrameCopy(Document* doc, const ClipboardState* clip, int i, Comment* record) {
    // The frame comes first because the record has to store its position; if the record can't be
    // added, the frame is taken off again.
    record->frame = AddFrameCopy(doc, clip->document, clip->commentFrames[i]);
    if (record->frame < 0) return false;
    if (AddComment(doc, record) >= 0) return true;
    DropFrame(doc, record->frame);
    return false;
}

// An author number from the clipboard is a position in the clipboard's own list of names, so it is
// translated through the name into an author of this document. A number outside that list gives
// the empty name.
int MapAuthor(Document* doc, const ClipboardState* clip, int author) {
    const wchar_t* name =
        author >= 0 && author < clip->authorCount && clip->authorNames && clip->authorNames[author] ? clip->authorNames[author]
                                                                                             : L"";
    return AddAuthor(doc, name);
}

bool ListsCell(const Comment& c, int cell, int row) {
    for (int k = 0; c.cells && k < c.cellCount; ++k)
        if (c.cells[k].cell == cell && c.cells[k].row == row) return true;
    return false;
}

// A target cell of a cell paste with the clipboard cell it receives.
struct CellMapping {
    CommentCell target;
    CommentCell source;
};

// Pairs each cell written by the paste with the clipboard cell it receives. In mode kCellDelete
// the clipboard table is repeated over the whole range; in other modes it is laid down once from
// the range's first cell and cut off at the table's edges.
std::vector<CellMapping> MapPastedCells(const Table* table, const CellRange* range, int mode, const Table* clipTable) {
    std::vector<CellMapping> map;
    if (!clipTable || clipTable->rowCount <= 0) return map;
    if (mode == kCellDelete) {
        for (int r = range->firstRow; r <= range->lastRow; ++r) {
            int first, last;
            if (!GetRangeColumnsInRow(table, range, r, &first, &last)) continue;
            const int clipRow = (r - range->firstRow) % clipTable->rowCount;
            const int cells = clipTable->rows[clipRow].cellCount;
            // An empty clipboard row would make the remainder below divide by zero.
            if (cells <= 0) continue;
            // With a clipboard of 2 rows by 2 cells and a range from row 3, the target in row 5 at
            // column first + 3 receives cell 1 of clipboard row 0.
            for (int c = first; c <= last; ++c) map.push_back({{c, r}, {(c - first) % cells, clipRow}});
        }
        return map;
    }
    for (int i = 0; i < clipTable->rowCount; ++i) {
        const int r = range->firstRow + i;
        if (r >= table->rowCount) break;
        const int rowCells = table->rows[r].cellCount;
        for (int c = 0; c < clipTable->rows[i].cellCount && range->firstCell + c < rowCells; ++c)
            map.push_back({{range->firstCell + c, r}, {c, i}});
    }
    return map;
}

bool IsTarget(const std::vector<CellMapping>& map, const CommentCell& cell) {
    for (const CellMapping& m : map)
        if (m.target.cell == cell.cell && m.target.row == cell.row) return true;
    return false;
}

// Takes the target cells off the comments that are there already and returns how many comments
// changed.
int RemoveCommentCellsInRange(View* view, Document* doc, int paragraph, const std::vector<CellMapping>& map) {
    int changed = 0;
    for (int i = 0; i < doc->comments.count; ++i) {
        Comment& c = doc->comments.items[i];
        if (!IsCellCommentIn(c, paragraph) || !c.cells) continue;
        int kept = 0;
        // Closes the gaps in place, which keeps the remaining cells in their order.
        for (int k = 0; k < c.cellCount; ++k)
            if (!IsTarget(map, c.cells[k])) c.cells[kept++] = c.cells[k];
        if (kept == c.cellCount) continue;
        ++changed;
        c.cellCount = kept;
        // With no cell left the comment goes altogether; its slot remains, so the loop can
        // continue.
        if (kept == 0) DeleteCommentOf(doc, view, GetCommentFrame(doc, c.frame), 1);
        else SetCellCommentEnds(&c, paragraph);
    }
    return changed;
}

// 1 when a new comment was added; *merged is set when an existing one took
// the cells.
int PasteOneCellComment(Document* doc, const ClipboardState* clip, int i, int paragraph,
                        const std::vector<CellMapping>& map, bool* merged) {
    const Comment& from = clip->comments[i];
    Comment record = from;
    // The plain copy above shares the clipboard's cell list, which must not be changed or freed
    // through this record.
    record.cells = nullptr;
    record.cellCount = 0;
    record.author = MapAuthor(doc, clip, from.author);
    int target = -1;
    // Within the same document, a comment of this table with the same time and author counts as
    // the one that was copied, and takes the pasted cells instead of getting a double.
    if (clip->document == doc)
        for (int k = 0; k < doc->comments.count && target < 0; ++k) {
            const Comment& c = doc->comments.items[k];
            if (IsCellCommentIn(c, paragraph) && c.time == record.time && CompareCommentAuthors(c, record) == 0)
                target = k;
        }
    std::vector<CommentCell> cells;
    if (target >= 0) {
        const Comment& t = doc->comments.items[target];
        cells.assign(t.cells, t.cells + (t.cells ? t.cellCount : 0));
    }
    const size_t before = cells.size();
    for (const CellMapping& m : map) {
        // One clipboard cell can have several targets when the paste repeats it, and each of them
        // is added.
        if (!ListsCell(from, m.source.cell, m.source.row)) continue;
        const bool listed = std::any_of(cells.begin(), cells.end(), [&](const CommentCell& c) {
            return c.cell == m.target.cell && c.row == m.target.row;
        });
        if (!listed) cells.push_back(m.target);
    }
    // None of the comment's cells has a target, for example because the table's edge cut them off.
    if (cells.empty()) return 0;
    if (target >= 0) {
        if (cells.size() == before) return 0;
        // The list must stay in row order, since SplitCellComment looks for the first cell of a
        // lower row by walking along it.
        std::sort(cells.begin(), cells.end(), [](const CommentCell& a, const CommentCell& b) {
            return a.row != b.row ? a.row < b.row : a.cell < b.cell;
        });
        Comment& t = doc->comments.items[target];
        auto* list = static_cast<CommentCell*>(AllocDocumentBlock(doc, uint32_t(cells.size()) * sizeof(CommentCell)));
        // The old list is still in place at this point, so a failed allocation leaves the comment
        // as it was.
        if (!list) return 0;
        std::copy(cells.begin(), cells.end(), list);
        ClearCommentCells(&t);
        t.cells = list;
        t.cellCount = int(cells.size());
        SetCellCommentEnds(&t, paragraph);
        *merged = true;
        return 0;
    }
    // Only lent from the vector: AddComment copies the cells, so the record must not free them.
    record.cells = cells.data();
    record.cellCount = int(cells.size());
    SetCellCommentEnds(&record, paragraph);
    return AddWithFrameCopy(doc, clip, i, &record) ? 1 : 0;
}

}  // namespace

// Chooses the comments that overlap the range and cuts them to it. With a range from paragraph 4,
// character 10, a start at 4/14 becomes 0/4, one at 4/6 becomes 0/0 and one at 6/3 becomes 2/3.
int CopyRangeComments(Document* s, Document* t, Story* story, const TextPosition* fromPos, const TextPosition* toPos,
                      Comment** comments, InlineObject*** frames, int* authorCount, wchar_t*** authors) {
    CopiedComments copied;
    copied.owner = t;
    if (!HasLiveComments(s) || story != &s->body || !fromPos || !toPos) {
        copied.HandOut(comments, frames, authorCount, authors);
        return 0;
    }
    const TextAnchor from = AnchorOfPosition(story, fromPos), to = AnchorOfPosition(story, toPos);
    std::vector<int> chosen;
    for (int i = 0; i < s->comments.count; ++i) {
        const Comment& c = s->comments.items[i];
        if (!IsLiveComment(c)) continue;
        // The start counts if it lies before the end of the range and the end if it lies behind
        // the beginning, so a comment that only touches a non-empty range from outside is left
        // out.
        const bool startIn = CompareTextAnchors(from, c.start) <= 0 && CompareTextAnchors(c.start, to) < 0;
        const bool endIn = CompareTextAnchors(from, c.end) < 0 && CompareTextAnchors(c.end, to) <= 0;
        const bool around = CompareTextAnchors(c.start, from) <= 0 && CompareTextAnchors(c.end, to) >= 0;
        if (startIn || endIn || around) chosen.push_back(i);
    }
    if (chosen.empty() || !copied.Allocate(t, int(chosen.size()))) {
        copied.HandOut(comments, frames, authorCount, authors);
        return 0;
    }
    const std::vector<int> authorList = CollectAuthors(s, chosen);
    for (int i : chosen) {
        const Comment& src = s->comments.items[i];
        Comment& c = copied.comments[copied.count];
        CopyCommentRecord(t, &c, &src);
        if (c.start.paragraph < from.paragraph) {
            c.start = MakeTextAnchor(0, 0);
        } else {
            c.start.paragraph -= from.paragraph;
            if (c.start.paragraph == 0 && !IsCellAnchor(c.start)) c.start.offset = std::max(0, c.start.offset - from.offset);
        }
        // Cut while the anchor still has the source's numbering, because `to` has it too.
        if (CompareTextAnchors(c.end, to) > 0) c.end = to;
        c.end.paragraph -= from.paragraph;
        // Only the first paragraph is copied from its middle; in later ones the character offsets
        // hold unchanged.
        if (c.end.paragraph == 0 && !IsCellAnchor(c.end)) c.end.offset -= from.offset;
        c.author = AuthorPosition(authorList, src.author);
        copied.frames[copied.count] = CopyInlineObject(t, s, GetCommentFrame(s, src.frame), 0);
        ++copied.count;
    }
    copied.names = CopyAuthorNames(t, s, authorList);
    // If the names can't be allocated, the count is 0 as well, so the two agree.
    copied.nameCount = copied.names ? int(authorList.size()) : 0;
    const int n = copied.count;
    copied.HandOut(comments, frames, authorCount, authors);
    return n;
}

int PasteComments(View* view, Story* story, const TextPosition* position, int withUndo, int chainUndo) {
    Document* doc = view->document;
    const ClipboardState* clip = GetViewNotifications().clipboardState();
    if (story != &doc->body || !position || !ClipboardHasComments(clip) || !GetCommentLayer(doc)) return 0;
    const TextAnchor at = AnchorOfPosition(story, position);
    std::vector<int> covering;
    if (clip->document == doc)
        for (int k = FindCommentAtAnchor(doc, at); k >= 0; k = FindNextCommentAtAnchor(doc, at, k))
            covering.push_back(k);
    CommentUndoBracket bracket;
    if (withUndo && !OpenCommentUndo(doc, kTextInsertComment, kTextPasteComments, nullptr, &bracket)) return 0;
    int pasted = 0;
    for (int i = 0; i < clip->commentCount; ++i) {
        const Comment& from = clip->comments[i];
        if (std::find(covering.begin(), covering.end(), from.frame) != covering.end()) continue;
        Comment record;
        CopyCommentRecord(doc, &record, &from);
        for (TextAnchor* a : {&record.start, &record.end}) {
            // The offset goes first, as the test needs the relative paragraph number. Pasted at
            // 7/12, an anchor 0/4 becomes 7/16 and 2/3 becomes 9/3.
            if (a->paragraph == 0 && !IsCellAnchor(*a)) a->offset += at.offset;
            a->paragraph += at.paragraph;
        }
        record.author = MapAuthor(doc, clip, from.author);
        if (AddWithFrameCopy(doc, clip, i, &record)) ++pasted;
        // AddComment made its own copy of the cells, so this record's list is freed whether or not
        // the comment was added.
        ClearCommentCells(&record);
    }
    if (withUndo) {
        // Without a pasted comment the group is dropped, so that no empty undo step is left.
        if (pasted) CloseCommentUndo(doc, &bracket, chainUndo);
        else DropCommentUndo(doc, &bracket);
    }
    if (pasted) SetDocumentModified(doc);
    return 0;
}

// Mode kCellCopy only copies, kCellDelete only takes the cells off the comments, and other modes
// do both. The returned count is that of the copies, so it is 0 for kCellDelete.
int CopyCellRangeComments(View* view, Table* table, const CellRange* range, int mode, Comment** comments,
                          InlineObject*** frames, int* authorCount, wchar_t*** authors) {
    Document* doc = view->document;
    CopiedComments copied;
    copied.owner = doc;
    const int p = TableParagraphIndex(doc, table);
    if (!HasLiveComments(doc) || p < 0 || !range) {
        copied.HandOut(comments, frames, authorCount, authors);
        return 0;
    }
    auto inRange = [&](const CommentCell& cell, int* relativeCell) {
        int first, last;
        if (!GetRangeColumnsInRow(table, range, cell.row, &first, &last)) return false;
        if (cell.cell < first || cell.cell > last) return false;
        // Counted from the first column the range has in this row, which need not be the same in
        // each row.
        if (relativeCell) *relativeCell = cell.cell - first;
        return true;
    };
    std::vector<int> chosen;
    for (int i = 0; i < doc->comments.count; ++i) {
        const Comment& c = doc->comments.items[i];
        if (!IsCellCommentIn(c, p)) continue;
        // One cell inside the range is enough to choose the comment; the break keeps it from being
        // listed twice.
        for (int k = 0; c.cells && k < c.cellCount; ++k)
            if (inRange(c.cells[k], nullptr)) {
                chosen.push_back(i);
                break;
            }
    }
    // Deleting makes no copies, so it needs no allocation.
    if (chosen.empty() || (mode != kCellDelete && !copied.Allocate(doc, int(chosen.size())))) {
        copied.HandOut(comments, frames, authorCount, authors);
        return 0;
    }
    const std::vector<int> authorList = CollectAuthors(doc, chosen);
    if (mode != kCellDelete) {
        copied.names = CopyAuthorNames(doc, doc, authorList);
        copied.nameCount = copied.names ? int(authorList.size()) : 0;
    }
    for (int i : chosen) {
        Comment& src = doc->comments.items[i];
        Comment* copy = nullptr;
        if (mode != kCellDelete) {
            copy = &copied.comments[copied.count];
            // Must come before the source is trimmed below, which rewrites its cell list in place.
            CopyCommentRecord(doc, copy, &src);
            // Copies count the table's paragraph as 0; pasting puts in the real index.
            copy->start.paragraph = copy->end.paragraph = 0;
            copy->author = AuthorPosition(authorList, src.author);
            copied.frames[copied.count] = CopyInlineObject(doc, doc, GetCommentFrame(doc, src.frame), 0);
            ++copied.count;
        }
        if (mode != kCellCopy) {
            int kept = 0;
            for (int k = 0; k < src.cellCount; ++k)
                if (!inRange(src.cells[k], nullptr)) src.cells[kept++] = src.cells[k];
            src.cellCount = kept;
            if (kept > 0) SetCellCommentEnds(&src, p);
            else DeleteComment(view, GetCommentFrame(doc, src.frame), 1);
        }
        if (copy) {
            int kept = 0;
            for (int k = 0; copy->cells && k < copy->cellCount; ++k) {
                int relative;
                if (!inRange(copy->cells[k], &relative)) continue;
                // For a range from row 2 and column 1, cell 2 of row 3 becomes cell 1 of row 1.
                copy->cells[kept++] = {relative, copy->cells[k].row - range->firstRow};
            }
            copy->cellCount = kept;
            SetCellCommentEnds(copy, 0);
        }
    }
    const int n = copied.count;
    copied.HandOut(comments, frames, authorCount, authors);
    return n;
}

// Adds the clipboard's comments to a table that already stands in the story. It returns 0 only
// when no paragraph is given; having nothing to paste still gives 1.
int PasteTableComments(View* view, Story* story, Paragraph* tableParagraph, int withUndo, int chainUndo,
                       int rowOffset) {
    if (!tableParagraph) return 0;
    Document* doc = view->document;
    const ClipboardState* clip = GetViewNotifications().clipboardState();
    if (story != &doc->body || !ClipboardHasComments(clip) || !GetCommentLayer(doc)) return 1;
    const int p = IndexOfParagraph(story, tableParagraph);
    const Table* table = GetParagraphTable(doc, tableParagraph);
    int b = rowOffset;
    // The offset holds only if the clipboard's rows fit below it: in a table of 5 rows with 3 on
    // the clipboard, 2 is kept but 3 falls back to 0.
    if (b > 0 && (!table || !ClipboardTable(clip) || table->rowCount - ClipboardTable(clip)->rowCount < b)) b = 0;
    CommentUndoBracket bracket;
    if (withUndo && !OpenCommentUndo(doc, kTextPasteComments, kTextPasteComments, nullptr, &bracket)) return 1;
    int pasted = 0;
    for (int i = 0; i < clip->commentCount; ++i) {
        const Comment& from = clip->comments[i];
        Comment record;
        CopyCommentRecord(doc, &record, &from);
        for (int k = 0; record.cells && k < record.cellCount; ++k) record.cells[k].row += b;
        for (TextAnchor* a : {&record.start, &record.end}) {
            // A cell anchor carries its row in the low bits, so it has to move by the same number
            // of rows as the cell list above.
            if (IsCellAnchor(*a)) *a = MakeCellAnchor(p, AnchorLowBits(*a) + b, a->cell);
            a->paragraph = p;
        }
        record.author = MapAuthor(doc, clip, from.author);
        if (AddWithFrameCopy(doc, clip, i, &record)) ++pasted;
        ClearCommentCells(&record);
    }
    if (withUndo) CloseCommentUndo(doc, &bracket, chainUndo);
    if (pasted) SetDocumentModified(doc);
    return 1;
}

// The cells that are overwritten first lose their old comments and then receive those of the
// clipboard. Content of another kind, or a paste without the flag for comments, changes nothing
// and gives 1.
int PasteCellComments(View* view, Table* table, const CellRange* range, int mode, uint32_t contentFlags,
                      int withUndo, int chainUndo) {
    Document* doc = view->document;
    const ClipboardState* clip = GetViewNotifications().clipboardState();
    if (clip->kind != kClipboardTableCells || !(contentFlags & kPasteCellComments) || !range) return 1;
    const int p = TableParagraphIndex(doc, table);
    if (p < 0) return 1;
    CommentUndoBracket bracket;
    if (withUndo && !OpenCommentUndo(doc, kTextPasteComments, kTextPasteComments, nullptr, &bracket)) return 0;
    // Both steps work from this one map, so the cells cleared are exactly those that can be
    // filled.
    const std::vector<CellMapping> map = MapPastedCells(table, range, mode, ClipboardTable(clip));
    // Done even when the clipboard holds no comments, since the old content of these cells is
    // being replaced.
    int changed = RemoveCommentCellsInRange(view, doc, p, map);
    if (ClipboardHasComments(clip) && GetCommentLayer(doc))
        for (int i = 0; i < clip->commentCount; ++i) {
            bool merged = false;
            changed += PasteOneCellComment(doc, clip, i, p, map, &merged);
            // A merge returns 0 from the call above, so it is counted here; otherwise the undo
            // group would be dropped although a comment changed.
            if (merged) ++changed;
        }
    if (withUndo) {
        if (changed) CloseCommentUndo(doc, &bracket, chainUndo);
        else DropCommentUndo(doc, &bracket);
    }
    if (changed) SetDocumentModified(doc);
    return 1;
}

// Replaces the target's comments with those of the source. Slots and layer objects are copied in
// the same order, so the frame positions in the records need no mapping. A source without live
// comments leaves the target untouched.
int CopyDocumentComments(Document* t, Document* s) {
    if (!HasLiveComments(s)) return 1;
    FreeCommentTable(t->comments.items, t->comments.count);
    t->comments.items = nullptr;
    t->comments.count = 0;
    GetDrawingModelHooks().deletePage(t->commentLayer);
    // Cleared before GetCommentLayer is asked, so that it can't return the page just deleted.
    t->commentLayer = nullptr;
    DrawingPage* layer = GetCommentLayer(t);
    const int n = s->comments.count;
    auto* table = static_cast<Comment*>(GrowDocumentTable(t, nullptr, 0, sizeof(Comment), n, true));
    if (!layer || !table) return 0;
    for (int i = 0; i < n; ++i) CopyCommentRecord(t, &table[i], &s->comments.items[i]);
    t->comments.items = table;
    t->comments.count = n;
    const DrawingModelHooks& drawing = GetDrawingModelHooks();
    for (int k = 0, n = s->commentLayer ? drawing.objectCount(s->commentLayer) : 0; k < n; ++k) {
        const DrawObject* object = drawing.objectAt(s->commentLayer, k);
        DrawObject* clone = drawing.addClone(layer, object);
        if (!clone) return 0;
        // The clone gets a host item of its own that belongs to the target document.
        drawing.setHostItem(clone, CopyInlineObject(t, s, drawing.hostItem(object), 0));
    }
    return 1;
}

// Divides a cell comment at a row: the cells above stay, the rest go to a new comment with a copy
// of the frame. With cells in rows 0, 1, 3 and 4 and row = 3, two stay and two go. Returns the
// slot of the new comment, or -1.
int SplitCellComment(Document* doc, Table*, int index, int row) {
    const Comment& c = doc->comments.items[index];
    int i = 0;
    while (c.cells && i < c.cellCount && c.cells[i].row < row) ++i;
    // All cells lie on one side of the row, so there is nothing to divide.
    if (!c.cells || i == 0 || i == c.cellCount) return -1;
    CommentUndoBracket bracket;
    if (!OpenCommentUndo(doc, kTextInsertComment, kTextInsertComment, nullptr, &bracket)) return -1;
    Comment part{};
    part.start = c.start;
    part.end = c.end;
    part.time = c.time;
    part.author = c.author;
    part.frame = AddFrameCopy(doc, doc, GetCommentFrame(doc, c.frame));
    if (part.frame < 0) {
        DropCommentUndo(doc, &bracket);
        return -1;
    }
    // The group can be closed before the cells are divided, because it has held the earlier
    // comment table since it was opened.
    CloseCommentUndo(doc, &bracket, 1, -1);
    Comment& kept = doc->comments.items[index];
    const int paragraph = kept.start.paragraph;
    // Points into the existing list without owning it, so this list is not freed here.
    part.cells = kept.cells + i;
    part.cellCount = kept.cellCount - i;
    const int added = AddComment(doc, &part);  // copies the cells
    // Looked up again because AddComment may have moved the table while growing it.
    Comment& first = doc->comments.items[index];
    first.cellCount = i;
    first.end = CellAnchorOf(paragraph, first.cells[i - 1]);
    if (added < 0) return -1;
    Comment& second = doc->comments.items[added];
    // The new comment took over both ends of the old one; its end is still right, but its start
    // must become its first own cell.
    second.start = CellAnchorOf(paragraph, second.cells[0]);
    return added;
}

// Moves cell comments to the lower half of a table split before `row`, which is taken to stand in
// paragraph p + 1. With row = 3, a cell in row 4 becomes row 1 there. A comment on both sides is
// divided first and only its lower part moves.
int SplitTableComments(Document* doc, Table* table, int row) {
    const int p = TableParagraphIndex(doc, table);
    if (p < 0 || !HasLiveComments(doc)) return 1;
    auto moveDown = [&](Comment& c) {
        for (int k = 0; c.cells && k < c.cellCount; ++k) c.cells[k].row -= row;
        c.start = MakeCellAnchor(p + 1, AnchorLowBits(c.start) - row, c.start.cell);
        c.end = MakeCellAnchor(p + 1, AnchorLowBits(c.end) - row, c.end.cell);
    };
    for (int i = 0; i < doc->comments.count; ++i) {
        // Comments already moved are anchored in p + 1 and fail this test, so a part added during
        // the loop is not moved twice.
        if (!IsCellCommentIn(doc->comments.items[i], p)) continue;
        // Read by index on each pass, since dividing a comment adds to the table.
        const int s = AnchorLowBits(doc->comments.items[i].start);
        const int e = AnchorLowBits(doc->comments.items[i].end);
        if (s >= row) {
            moveDown(doc->comments.items[i]);
        } else if (e >= row) {
            const int part = SplitCellComment(doc, table, i, row);
            if (part >= 0) moveDown(doc->comments.items[part]);
        }
    }
    return 1;
}
