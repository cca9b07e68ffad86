/*
 * Folds the body text by heading level and changes those levels. A paragraph's outlineWord holds
 * its level (0 for body text), its depth, and the hidden, expanded and first-line-only bits.
 * ComputeOutlineLevels derives level and depth from the paragraph formats, and the folding
 * functions find the end of a subtree by comparing depths, so it has to run before them.
 * RunOutlineCommand maps command numbers to these functions; after folding it asks for a new
 * layout and has the cursor moved out of hidden text. Folding and level changes stop before the
 * story's last paragraph, so that one is not hidden here.
 */
#include "view/outline_view.h"

#include <cstring>
#include <cwchar>

#include "controls/strip_commands.h"
#include "docmodel/apply_format_state.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/selection_formatting.h"
#include "docmodel/styles.h"
#include "docmodel/text_position.h"
#include "docmodel/undo_kinds.h"
#include "view/view_shell_hooks.h"
#include "services/language_file.h"
#include "view/view_cursor.h"

namespace {

constexpr uint32_t kTextPromoteUndo = TEXT_ID(16690);
constexpr uint32_t kTextDemoteUndo = TEXT_ID(16691);
constexpr int kMaxOutlineLevel = 9;

bool NeverHeading(const Paragraph* p) { return (p->flags & kOutlineNeverHeading) != 0; }

// Gives 0, body text, also for a paragraph barred from being a heading, for a format index outside
// the table and for a stored level above 9.
int HeadingLevelOf(const Document* doc, const Paragraph* p) {
    if (NeverHeading(p) || p->paraFormat >= doc->paraFormats.count) return 0;
    const int level = doc->paraFormats.items[p->paraFormat].outlineLevel;
    return level > kMaxOutlineLevel ? 0 : level;
}

// Replaces level and depth and keeps the fold bits. The depth is clamped to 0 to 15 before the
// shift; a negative one would set other bits of the word.
void SetLevelAndDepth(Paragraph* p, int level, int depth) {
    if (depth < 0) depth = 0;
    if (depth > 15) depth = 15;
    p->outlineWord = uint16_t((p->outlineWord & ~(kOutlineLevelMask | kOutlineDepthMask)) | (level & kOutlineLevelMask) |
                              (depth << kOutlineDepthShift));
}

bool IsLast(const Paragraph* p) { return !p->next; }

}  // namespace

int ApplyHeadingStyle(View* view, int level) {
    int style = 0;
    // The styles of the lower levels are fetched as well, and one that is not to be had stops the
    // command. Level 3 fetches 1, 2 and 3 and applies the last; level 0 skips the loop and applies
    // style 0.
    for (int n = 1; n <= level; ++n) {
        style = GetHeadingStyle(view->document, n);
        if (style < 0) return 0;
    }
    if (!ApplyParagraphStyle(view, style)) return 0;
    // The outline levels follow at once, so the new heading folds.
    ComputeOutlineLevels(view->document);
    return 1;
}

int SetParagraphOutlineLevel(Document* doc, Story* story, Paragraph* paragraph, int level) {
    const int style = GetHeadingStyle(doc, level);
    if (style < 0) return 0;
    int format = doc->paraStyles.items[style].paraFormat;
    if (format < 0 || format >= doc->paraFormats.count) return 0;
    // A tracked change keeps the format from before in its revision.
    bool tracked = false;
    const int revision = TrackParagraphFormatRevision(doc, story, paragraph, &tracked);
    // An index outside the table falls back to entry 0. This is a reference into the table, so
    // what is needed from it is copied before FindOrAddParaFormat, which can add entries there.
    const ParaFormat& own = doc->paraFormats.items[paragraph->paraFormat < doc->paraFormats.count ? paragraph->paraFormat : 0];
    // The copy starts from the heading style's format, so other settings of the paragraph's old
    // format give way to the style's.
    ParaFormat pf = doc->paraFormats.items[format];
    // The paragraph keeps its own tracked changes.
    pf.breakInsertionRevision = own.breakInsertionRevision;
    pf.breakDeletionRevision = own.breakDeletionRevision;
    // A result of 0 or less means that no new revision was made; the paragraph then keeps the one
    // it had.
    pf.formatRevision = revision > 0 ? int16_t(revision) : own.formatRevision;
    pf.outlineLevel = uint8_t(level);
    format = FindOrAddParaFormat(doc, &pf, format);
    if (format < 0) return 0;
    paragraph->flags |= kParaChanged;
    paragraph->paraFormat = uint16_t(format);
    return 1;
}

// A heading's depth is its level; body text lies one deeper than the heading above it, and text
// before the first heading has depth 0. Level 1, text, text, level 3, text gives depths 1, 2, 2,
// 3, 4. The fold bits stay as they are.
void ComputeOutlineLevels(Document* doc) {
    int depth = 0;
    bool previousHeading = false;
    for (Paragraph* p = doc->body.first; p; p = p->next) {
        const int level = HeadingLevelOf(doc, p);
        // Just the first body paragraph after a heading adds one; those that follow it keep the
        // same depth.
        if (level) depth = level;
        else if (previousHeading) ++depth;
        SetLevelAndDepth(p, level, depth);
        previousHeading = level != 0;
    }
}

Paragraph* ShowOutlineLevels(Document* doc, int levels) {
    ComputeOutlineLevels(doc);
    doc->outlineLevelsShown = int16_t(levels);
    // The document stores the request as given, 0 for all levels, while the comparison below works
    // with 9.
    const int n = levels <= 0 ? kMaxOutlineLevel : levels;
    const bool firstLine = (doc->optionsB & kDocOutlineFirstLineOnly) != 0;
    Paragraph* firstChanged = nullptr;
    for (Paragraph* p = doc->body.first; p && !IsLast(p); p = p->next) {
        const uint16_t before = p->outlineWord;
        uint16_t word = uint16_t(before & ~(kOutlineHidden | kOutlineFirstLineOnly | kOutlineExpanded));
        const int depth = OutlineDepth(p);
        // Depth counts for body text too. With 2 levels shown, text right under a level 1 heading
        // has depth 2 and stays, while text under a level 2 heading has depth 3 and is hidden.
        if (depth > n) word |= kOutlineHidden;
        // A heading at depth n itself is not marked expanded, because what lies below it is
        // hidden.
        if (OutlineLevel(p) && depth < n) word |= kOutlineExpanded;
        if (!OutlineLevel(p) && firstLine) word |= kOutlineFirstLineOnly;
        p->outlineWord = word;
        // Paragraphs whose bits stay the same are not marked changed; the result is the first one
        // that differs, or null.
        if (word != before) {
            p->flags |= kParaChanged;
            if (!firstChanged) firstChanged = p;
        }
    }
    return firstChanged;
}

// Hides what lies deeper than the heading and returns the first paragraph after it. Nested
// headings keep their expanded bit while hidden, so ShowSubtree can later restore them as they
// were.
Paragraph* HideSubtree(Paragraph* heading) {
    const int depth = OutlineDepth(heading);
    Paragraph* p = heading->next;
    while (p && !IsLast(p) && OutlineDepth(p) > depth) {
        p->outlineWord |= kOutlineHidden;
        p->flags |= kParaChanged;
        // The call for a nested heading returns the place where this loop goes on, so its subtree
        // is not walked twice.
        p = OutlineLevel(p) ? HideSubtree(p) : p->next;
    }
    return p;
}

void ShowSubtree(Paragraph* heading) {
    // A collapsed or hidden heading shows nothing. Callers therefore set the expanded bit, and
    // clear the hidden one, before calling.
    if (!(heading->outlineWord & kOutlineExpanded) || (heading->outlineWord & kOutlineHidden)) return;
    const int depth = OutlineDepth(heading);
    for (Paragraph* p = heading->next; p && !IsLast(p) && OutlineDepth(p) > depth;) {
        const bool wasVisible = !(p->outlineWord & kOutlineHidden);
        p->outlineWord &= uint16_t(~kOutlineHidden);
        p->flags |= kParaChanged;
        if (OutlineLevel(p)) {
            // A nested heading that was already visible is opened as well, so expanding again goes
            // one level deeper. One that was hidden comes back with the expanded bit it had.
            if (wasVisible) p->outlineWord |= kOutlineExpanded;
            ShowSubtree(p);
            // The nested call may have left a collapsed subtree hidden, so the loop steps over it
            // whole instead of showing its paragraphs.
            p = SkipSubtree(p)->next;
        } else {
            p = p->next;
        }
    }
}

// Returns the last paragraph that lies deeper, or the start itself. Callers that may hold body
// text test for a heading first: text of depth 2 followed by a level 3 heading would otherwise
// take that heading for its subtree.
Paragraph* SkipSubtree(Paragraph* from) {
    const int depth = OutlineDepth(from);
    Paragraph* p = from;
    while (p->next && !IsLast(p->next) && OutlineDepth(p->next) > depth) p = p->next;
    return p;
}

// The end is the start of the paragraph after the block. When just the story's last paragraph
// follows, or nothing, it is the story's end. Body text is a block of one paragraph.
void FindOutlineBlockEnd(Story* story, const TextPosition* heading, TextPosition* outEnd) {
    Paragraph* last = OutlineLevel(heading->paragraph) ? SkipSubtree(heading->paragraph) : heading->paragraph;
    if (last->next && !IsLast(last->next)) {
        *outEnd = TextPosition{last->next, 0, 0, 0};
        ResolvePositionRun(outEnd);
    } else {
        *outEnd = TextPosition{};
        MoveToStoryEnd(story, outEnd, 1);
    }
}

namespace {
// Walks first..stop; a heading whose subtree holds the stop paragraph ends
// the walk after it.
template <typename Step>
void WalkRange(Paragraph* first, Paragraph* stop, Step step) {
    // Each paragraph gets its own step, nested ones too, because the walk advances by one
    // paragraph and not by subtree. If heading A holds B and C, stopping at C handles A alone;
    // stopping at the heading after C handles A, B, C and that heading.
    for (Paragraph* p = first; p && !IsLast(p);) {
        Paragraph* after = OutlineLevel(p) ? SkipSubtree(p) : p;
        bool holdsStop = false;
        for (Paragraph* q = p; q; q = q->next) {
            if (q == stop) holdsStop = true;
            if (q == after) break;
        }
        step(p);
        // The stop paragraph gets its step before the walk ends. A stop that lies before the first
        // paragraph is not met, and the walk runs on to the story's end.
        if (p == stop || holdsStop) return;
        p = p->next;
    }
}
}  // namespace

void ExpandRange(Paragraph* first, Paragraph* stop) {
    WalkRange(first, stop, [](Paragraph* p) {
        // The hidden bit must go before ShowSubtree is called, which does nothing for a hidden
        // heading.
        p->outlineWord &= uint16_t(~kOutlineHidden);
        p->flags |= kParaChanged;
        if (OutlineLevel(p)) {
            p->outlineWord |= kOutlineExpanded;
            ShowSubtree(p);
        }
    });
}

void CollapseRange(Paragraph* first, Paragraph* stop) {
    WalkRange(first, stop, [](Paragraph* p) {
        // A heading that an outer one has just hidden is passed over and so keeps its expanded bit
        // for the next time the outer one opens.
        if (!OutlineLevel(p) || (p->outlineWord & kOutlineHidden)) return;
        p->outlineWord &= uint16_t(~kOutlineExpanded);
        p->flags |= kParaChanged;
        HideSubtree(p);
    });
}

Paragraph* ToggleFirstLineOnly(Document* doc) {
    // The option is flipped in the document first, so that ShowOutlineLevels applies the same
    // choice when it rebuilds the bits.
    doc->optionsB ^= kDocOutlineFirstLineOnly;
    const bool on = (doc->optionsB & kDocOutlineFirstLineOnly) != 0;
    Paragraph* firstChanged = nullptr;
    for (Paragraph* p = doc->body.first; p && !IsLast(p); p = p->next) {
        if (OutlineLevel(p)) continue;
        const uint16_t before = p->outlineWord;
        p->outlineWord = on ? uint16_t(before | kOutlineFirstLineOnly) : uint16_t(before & ~kOutlineFirstLineOnly);
        if (p->outlineWord != before) {
            p->flags |= kParaChanged;
            if (!firstChanged) firstChanged = p;
        }
    }
    return firstChanged;
}

int ChangeOutlineLevels(View* view, int command) {
    Document* doc = view->document;
    // Levels change in the body story alone, and not while the view is locked for editing.
    if (!doc || view->story != &doc->body || IsViewEditingLocked(view)) return 0;
    if (command < 7736 || command > 7738) return 0;
    // The undo record is made before the first paragraph changes; if that fails, nothing is
    // touched.
    if (!RecordParagraphsUndo(view, int(command == 7736 ? kTextPromoteUndo : kTextDemoteUndo), 1)) return 0;
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    bool headingMet = false, changed = false;
    for (Paragraph* p = start.paragraph; p && !IsLast(p); p = p->next) {
        const int level = OutlineLevel(p);
        int next = level;
        if (command == 7736) {
            // Level 1 cannot rise further but still counts as a heading met, which keeps the
            // second pass below from running.
            if (level > 1) next = level - 1;
            if (level) headingMet = true;
        } else if (command == 7737) {
            // Body text and level 9 stay as they are when demoting.
            if (level >= 1 && level <= 8) next = level + 1;
        } else {
            next = 0;
        }
        if (next != level && SetParagraphOutlineLevel(doc, view->story, p, next)) {
            // The word is updated at once, because the search and ShowSubtree below read it. A
            // paragraph that turns into body text keeps its old depth until the levels are
            // computed again at the end.
            SetLevelAndDepth(p, next, next ? next : OutlineDepth(p));
            changed = true;
            // The nearest heading above of a lower level shows its subtree.
            for (Paragraph* q = p->prev; q; q = q->prev) {
                // The changed paragraph may now belong under a collapsed heading. For a new level
                // 3 the nearest heading of level 1 or 2 opens; for body text it is the nearest
                // heading whatever its level.
                if (OutlineLevel(q) && (next == 0 || OutlineLevel(q) < next)) {
                    q->outlineWord |= kOutlineExpanded;
                    ShowSubtree(q);
                    break;
                }
            }
        }
        if (p == end.paragraph) break;
    }
    // Promoting a selection without headings turns its body text into headings at the depth it
    // has: text under a level 1 heading has depth 2 and becomes level 2. Depth 0 gives level 1,
    // and depths above 9 give level 9.
    if (command == 7736 && !headingMet) {
        for (Paragraph* p = start.paragraph; p && !IsLast(p); p = p->next) {
            if (!NeverHeading(p) && OutlineLevel(p) == 0) {
                int depth = OutlineDepth(p);
                if (depth == 0) depth = 1;
                if (depth > kMaxOutlineLevel) depth = kMaxOutlineLevel;
                if (SetParagraphOutlineLevel(doc, view->story, p, depth)) {
                    SetLevelAndDepth(p, depth, depth);
                    changed = true;
                }
            }
            if (p == end.paragraph) break;
        }
    }
    if (changed) {
        // Depths of body text follow their headings.
        ComputeOutlineLevels(doc);
        CallViewShell(&ViewShellHooks::buildDocumentKeyTable, doc);
        view->updateFlags |= kViewRelayout;
        doc->modified = 1;
    }
    return 1;
}

namespace {

// Text cut to its first line is covered and shown at the same time, so the two tests are not
// opposites.
bool OutlineCovers(const Paragraph* p) { return (p->outlineWord & (kOutlineHidden | kOutlineFirstLineOnly)) != 0; }
bool OutlineShows(const Paragraph* p) { return !(p->outlineWord & kOutlineHidden); }

void PlaceAt(TextPosition* pos, Paragraph* p, bool atEnd) {
    pos->paragraph = p;
    pos->runIndex = 0;
    pos->runOffset = 0;
    // Offsets count from the first run's own offset, which need not be 0. For the end, a last run
    // at offset 10 with length 4 gives run offset 4 and offset 14.
    pos->offset = p->runCount ? p->runs[0].offset : 0;
    if (atEnd && p->runCount) {
        const TextRun& last = p->runs[p->runCount - 1];
        pos->runIndex = uint16_t(p->runCount - 1);
        pos->runOffset = last.length;
        pos->offset = uint16_t(last.offset + last.length);
    }
}

// Out of a hidden paragraph to the end of the line before it (the start of
// a paragraph cut to its first line), or to the next shown paragraph at
// the story's start; out of the cut part of a first-line paragraph to its
// start. True when it moved.
bool MoveOutOfOutlineCover(TextPosition* pos) {
    Paragraph* p = pos->paragraph;
    if (!p || !OutlineCovers(p)) return false;
    if (OutlineShows(p)) {
        const uint16_t start = p->runCount ? p->runs[0].offset : 0;
        // Already at the start: no move is reported, and the caller need not set the cursor again.
        if (pos->offset == start) return false;
        PlaceAt(pos, p, false);
        return true;
    }
    for (Paragraph* q = p->prev; q; q = q->prev)
        if (OutlineShows(q)) {
            // A paragraph cut to its first line takes the cursor at its start, as its end may lie
            // in the part that is not shown.
            PlaceAt(pos, q, !(q->outlineWord & kOutlineFirstLineOnly));
            return true;
        }
    for (Paragraph* q = p->next; q; q = q->next)
        if (OutlineShows(q)) {
            PlaceAt(pos, q, false);
            return true;
        }
    return false;
}

}  // namespace

void AdjustCursorAfterOutlineChange(View* view) {
    if (!view || !view->document || IsViewEditingLocked(view)) return;
    Document* doc = view->document;
    Story* body = &doc->body;
    bool anyShown = false;
    // This looks at the last paragraph too. With nothing shown there is no place for a caret, so
    // it is hidden and the cursor reset.
    for (Paragraph* p = body->first; p && !anyShown; p = p->next) anyShown = OutlineShows(p);
    if (!anyShown) {
        SetCaretVisible(view, 0);
        ResetViewCursor(view);
        return;
    }
    if (view->story != body) {
        SetViewCursor(view, body, nullptr, nullptr, 0);
        return;
    }
    TextPosition cursor = view->cursor.pos, anchor = view->anchor.pos;
    // The two results are held separately so that both ends are moved; joined directly by ||, the
    // second call would be skipped whenever the first one moved.
    const bool movedCursor = MoveOutOfOutlineCover(&cursor);
    const bool movedAnchor = MoveOutOfOutlineCover(&anchor);
    if (movedCursor || movedAnchor) SetViewCursor(view, body, &cursor, &anchor, 0);
}

void SelectedOutlineRange(View* view, Paragraph** first, Paragraph** stop) {
    TextPosition start, end;
    GetOrderedSelection(view, &start, &end);
    *first = start.paragraph;
    // An end inside a paragraph takes that paragraph whole.
    *stop = end.paragraph;
    // An end at offset 5 of a paragraph makes the next one the stop, an end at offset 0 the
    // paragraph itself. The story's last paragraph has no next and stays the stop.
    if (end.offset > 0 && (*stop)->next) *stop = (*stop)->next;
}

int ToggleOutlineExpansion(View* view) {
    if (!view || !view->document || view->story != &view->document->body) return 0;
    // Headings made by any style change (a pick, an undo, a paste) fold too.
    ComputeOutlineLevels(view->document);
    Paragraph *first = nullptr, *stop = nullptr;
    SelectedOutlineRange(view, &first, &stop);
    if (!first) return 0;
    // The paragraph after the first one decides for the whole selection: if it is hidden the range
    // opens, otherwise it closes.
    const bool expand = first->next && (first->next->outlineWord & kOutlineHidden);
    if (expand) {
        ExpandRange(first, stop);
        // Set here as well, because CollapseRange passes over body text and hidden headings; the
        // first paragraph's bit thus matches what was done.
        first->outlineWord |= kOutlineExpanded;
    } else {
        CollapseRange(first, stop);
        first->outlineWord &= uint16_t(~kOutlineExpanded);
    }
    first->flags |= kParaChanged;
    view->updateFlags |= kViewRelayout;
    AdjustCursorAfterOutlineChange(view);
    return 1;
}

void ShowOutlineStripState(View* view) {
    if (!view || !view->document || !view->active || view->document->viewMode != 3) return;
    const Document* doc = view->document;
    // The strip shows 1 to 9 for a number of levels and 10 for all of them, which the document
    // stores as 0.
    BroadcastStripCommand(7741, 1280, doc->outlineLevelsShown > 0 ? doc->outlineLevelsShown : 10);
    // The value is inverted: 0 while body text is cut to its first line, 1 while it is shown
    // whole.
    BroadcastStripCommand(7751, 1280, (doc->optionsB & kDocOutlineFirstLineOnly) ? 0 : 1);
}

int RunOutlineCommand(View* view, int command) {
    Document* doc = view->document;
    // 5925 gives level 0 and 5928 level 3.
    if (command >= 5925 && command <= 5928) return ApplyHeadingStyle(view, command - 5925);
    if (command >= 7736 && command <= 7738) return ChangeOutlineLevels(view, command);
    if (command == 7739 || command == 7740) {
        // Levels are brought up to date before the range is folded, since a style change may have
        // made or removed headings.
        ComputeOutlineLevels(doc);
        Paragraph *first = nullptr, *stop = nullptr;
        SelectedOutlineRange(view, &first, &stop);
        if (command == 7739) ExpandRange(first, stop);
        else CollapseRange(first, stop);
        view->updateFlags |= kViewRelayout;
        // Runs after the folding because it reads the new hidden bits.
        AdjustCursorAfterOutlineChange(view);
        return 1;
    }
    if (command >= 7741 && command <= 7750) {
        // 7741 to 7749 show 1 to 9 levels; 7750 passes 0 for all.
        ShowOutlineLevels(doc, command == 7750 ? 0 : command - 7740);
        view->updateFlags |= kViewRelayout;
        AdjustCursorAfterOutlineChange(view);
        ShowOutlineStripState(view);
        return 1;
    }
    if (command == 7751) {
        ToggleFirstLineOnly(doc);
        view->updateFlags |= kViewRelayout;
        AdjustCursorAfterOutlineChange(view);
        ShowOutlineStripState(view);
        return 1;
    }
    // A number that belongs to no outline command gives 0, the same result as a style or level
    // change that was refused.
    return 0;
}
