/*
 * Receives the window messages of a document view and turns them into cursor moves, typing,
 * scrolling, commands, painting and idle work. HandleViewMessage is the entry: keys and characters
 * first pass FilterViewKey, which holds them back during a mouse mode, and then go to the handler
 * for the kind of cursor the view has. Many commands are posted back as key messages, so menu and
 * keyboard share one path. Work put off by other messages, such as status line, format controls
 * and background layout, is done in slices by the idle message until none is left. The mouse mode
 * in the view's toolFlags and the flag gSwallowSysChar carry state from one message to the next.
 */
#include "view/view_messages.h"

#include "dialogs/message_box.h"

#include <initializer_list>

#include "controls/tool_user_buttons.h"
#include "view/view_modes.h"
#include "docmodel/selection_formatting.h"
#include "view/format_selection.h"
#include "view/header_footer_frame_moves.h"
#include "view/view_tool_hooks.h"

#include <cwchar>
#include <cwctype>

#include "base/int_math.h"
#include "controls/strip_commands.h"
#include "controls/tool_tip.h"
#include "controls/frame_strips.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/inline_object.h"
#include "docstruct/table_selection.h"
#include "view/view_table_keys.h"
#include "view/clipboard_text.h"
#include "layout/paint_lines.h"
#include "layout/paint_pages.h"
#include "layout/vertical_pages.h"
#include "view/view_device_contexts.h"
#include "view/view_layout.h"
#include "services/application_record.h"
#include "services/busy_state.h"
#include "view/view_edit_modes.h"
#include "view/view_shell_hooks.h"
#include "services/input_queue.h"
#include "docstruct/form_field.h"
#include "view/ole_view_commands.h"
#include "view/view_context_menu.h"
#include "view/view_caret_display.h"
#include "view/view_hover.h"
#include "view/view_commands.h"
#include "view/view_cursor.h"
#include "view/view_mouse.h"
#include "view/view_movers.h"
#include "view/paragraph_settings.h"
#include "view/format_cursor.h"
#include "view/form_tab_order.h"
#include "view/frame_link_mode.h"
#include "view/format_strip_lists.h"
#include "view/view_zoom.h"
#include "view/view_scrolling.h"
#include "view/view_state.h"
#include "view/view_status.h"
#include "view/view_strip_states.h"
#include "view/view_text_services.h"
#include "view/view_windows.h"
#include "view/ruler_horizontal.h"

namespace {

// Stands above the 16 bits of a message result, so that a result of 0 can still be told from a
// message not handled.
constexpr uint32_t kHandled = 0x10000;
// Links text frames by the mouse (a selected frame that continues: cuts).
constexpr int kCommandLinkFrames = 5953;
constexpr int kCommandReplace = 5708;
constexpr UINT_PTR kHoverTimer = 1603;
// Set by ToggleCharacterCode once it has posted characters, so that the WM_SYSCHAR of the
// keystroke that called it is taken without effect. The next key press clears it, used or not.
bool gSwallowSysChar = false;

// The mask keeps a negative result from running into the flag and the bits above it: 1 gives
// 0x10001, and -1 gives 0x1FFFF.
uint32_t Handled(uint32_t result) { return kHandled | (result & 0xFFFF); }

// Nothing writes a document back: what was changed in the view (changes
// accepted or rejected, comments, form entries) goes with its window. The
// user is asked first, once.
bool MayDropChanges(Document* doc, View* view) {
    if (!doc->modified || view->embedded) return true;
    const wchar_t* name = doc->fileName;
    // Keeps what follows the last separator, so "docs/letter.txt" is shown as "letter.txt". A name
    // that is empty after this is replaced by the untitled text.
    for (const wchar_t* c = doc->fileName; *c; ++c)
        if (*c == L'\\' || *c == L'/' || *c == L':') name = c + 1;
    wchar_t untitled[64] = L"";
    if (!name[0]) name = ResolveTextArg(TEXT_ID(16145), untitled, 64) ? untitled : L"";
    if (ShowFormattedMessage(view->window, TEXT_ID(16133), TEXT_ID(16001), MB_YESNO | MB_ICONQUESTION, name) != IDYES)
        return false;
    // Cleared as soon as the user agrees, so a later close or end-of-session message passes
    // without a second question. Any other answer returns before this and leaves the document
    // marked as changed.
    doc->modified = 0;
    return true;
}

// The view's window is a child; its parent is the window that gets minimized.
bool Iconic(const View* view) { return view->window && IsIconic(GetParent(view->window)); }

void HideMousePointer() {}

}  // namespace

// Does nothing when neither a drag nor a tool mode runs, so callers such as the loss of focus or a
// right click need not test first.
void EndViewMouseMode(View* view) {
    if (IsViewDragRunning() || (view->toolFlags & 0x01)) {
        SetViewDragRunning(false);
        // The format-copy tool ends with the mode record.
        if (view->toolFlags & 0x80) SetFormatCopyToolActive(false);
        // Bit 0x80 has to be read before this clears it together with 0x01. Other bits stay: 0x85
        // becomes 0x04. The state is already reset when ReleaseCapture, which sends a message of
        // its own, is called.
        view->toolFlags = uint16_t(view->toolFlags & ~0x81);
        view->tool = 0;
        // Another window may have taken the capture in the meantime; it must not lose it here.
        if (GetCapture() == view->window) ReleaseCapture();
    }
}

// Returns 1 when the key may go on to its handler and 0 when it is to be dropped. Outside a mouse
// mode only a running ruler drag holds keys back.
int FilterViewKey(View* view, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsViewDragRunning() || (view->toolFlags & 0x01)) {
        // The format-copy tool, as long as no drag runs, ends with the first key, and that key
        // still takes effect.
        if ((view->toolFlags & 0x80) && !IsViewDragRunning()) {
            EndViewMouseMode(view);
            return 1;
        }
        // For a view key message the high word of lParam holds the key code with its modifier
        // bits, so 0x002E0000 gives VK_DELETE. For WM_CHAR the same bits are a scan code, which is
        // why the test below also asks for the message.
        const uint16_t key = uint16_t(uint32_t(lParam) >> 16) & 0xFF;
        if ((view->tool == 10 || view->tool == 11) && message == kViewMessageKey && (key == VK_DELETE || key == VK_BACK))
            return 1;
        // Esc ends the mode but is itself dropped, like the other keys that get this far.
        if (message == WM_CHAR && wParam == 27) EndViewMouseMode(view);
        return 0;
    }
    return GetRulerDragType(view) != 0 ? 0 : 1;
}

// A command from elsewhere ends a running mouse mode; the numbers listed here are those that leave
// it on. Frame linking is tested first, so the format-copy tool is looked at only when no linking
// runs.
void FilterViewCommand(View* view, int command) {
    if (InFrameLinkMode(view)) {
        if (command != 5951 && command != kCommandLinkFrames) EndFrameLinkMode(view, 0);
    } else if (view->toolFlags & 0x80) {
        if (command != 1204 && command != 1205 && command != 5931) EndViewMouseMode(view);
    }
}

// Handles keys held with Alt alone: the window scrolls and the cursor stays where it is. It is
// asked before the text and object handlers, so this works for both.
int HandleScrollKey(View* view, uint16_t key) {
    if ((key & 0x700) != kKeyAlt) return 0;
    switch (key & 0xFF) {
        // The command numbers are those of a scroll bar message, as WM_VSCROLL hands its own to
        // the same function: 0 and 1 a line, 2 and 3 a page, 4 a given position. Position 0 is the
        // top, and 32767, the largest signed 16-bit value, stands for the end.
        case VK_PRIOR: ScrollViewByCommand(view, 2, 0, 1); return 1;
        case VK_NEXT: ScrollViewByCommand(view, 3, 0, 1); return 1;
        case VK_HOME: ScrollViewByCommand(view, 4, 0, 1); return 1;
        case VK_END: ScrollViewByCommand(view, 4, 32767, 1); return 1;
        case VK_UP: ScrollViewByCommand(view, 0, 0, 1); return 1;
        case VK_DOWN: ScrollViewByCommand(view, 1, 0, 1); return 1;
        case VK_LEFT: ScrollViewBy(view, 0, 0); return 1;
        case VK_RIGHT: ScrollViewBy(view, 1, 0); return 1;
        default: return 0;
    }
}

// Turns an arrow as pointed on the screen into the one that has this effect in the area's upright
// lines. Rows of the table are orientations 0 to 3, columns the key codes counted from VK_LEFT. On
// a page of orientation 1, Up is column 1 and becomes Left.
uint16_t RemapArrowKey(Story* story, int areaIndex, uint16_t key) {
    // The body's lines lie turned only on a vertical page.
    if (!story || ((story->kindFlags & kStoryKindMask) == kStoryBody && !BodyPageTurns(story->doc, areaIndex)))
        return key;
    PositionPageInfo info = {};
    GetPositionPageInfo(story, areaIndex, 0, &info);
    static const uint8_t kTurned[4][4] = {
        // Left, Up, Right, Down become
        {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN},
        {VK_DOWN, VK_LEFT, VK_UP, VK_RIGHT},
        {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP},
        {VK_UP, VK_RIGHT, VK_DOWN, VK_LEFT},
    };
    // The four arrow codes are consecutive, 0x25 to 0x28, which makes the subtraction a valid
    // column. Other keys pass unchanged, and the modifier bits in the high byte are kept for the
    // arrows.
    const int code = key & 0xFF;
    if (code < VK_LEFT || code > VK_DOWN) return key;
    return uint16_t((key & 0xFF00) | kTurned[info.orientation & 3][code - VK_LEFT]);
}

// Hidden paragraphs do not count: with only hidden ones before it, the start of the first visible
// paragraph is the story's start.
int IsAtStoryStart(Story*, const TextPosition* pos) {
    if (!pos->paragraph || !IsAtParagraphStart(pos)) return 0;
    for (const Paragraph* p = pos->paragraph->prev; p; p = p->prev)
        if (!(p->flags & kParaHidden)) return 0;
    return 1;
}

// The mirror of IsAtStoryStart, except that the list's last paragraph is not examined: a position
// before it counts as the end even if that paragraph is not hidden.
int IsAtStoryEnd(Story*, const TextPosition* pos) {
    if (!pos->paragraph || !IsAtParagraphEnd(pos)) return 0;
    for (const Paragraph* p = pos->paragraph->next; p && p->next; p = p->next)
        if (!(p->flags & kParaHidden)) return 0;
    return 1;
}

namespace {
bool InCell(View* view) { return view->story && (view->story->kindFlags & kStoryKindMask) == kStoryCell; }
// The document's start: the window at its very top, the paper's top edge in
// sight above the first line.
void ShowDocumentTop(View* view) {
    if (view->window && view->document->viewMode != 1) ScrollViewTo(view, view->scrollX, 0, 1);
}
}  // namespace

// Returns 0 for keys it does not take, and otherwise mostly the mover's own answer. HandleTextKey
// relies on this: in a table cell, a 0 sends the key on to HandleTableKey.
int HandleCursorKey(View* view, uint16_t key) {
    if (key & kKeyAlt) return 0;
    // Turned before anything else looks at the key, so the reading direction below is applied to
    // the arrow along the line, not to the one on the screen.
    key = RemapArrowKey(view->story, view->cursor.areaIndex, key);
    const int extend = (key & kKeyShift) ? 1 : 0;
    const bool ctrl = (key & kKeyCtrl) != 0;
    // In text that reads from the right, Left goes on and Right goes back,
    // as the arrows point on the screen.
    const bool fromRight = view->cursor.pos.paragraph &&
                           ReadsFromTheRightAt(view->document, view->cursor.pos.paragraph, view->cursor.pos.offset);
    switch (key & 0xFF) {
        case VK_LEFT:
            if (fromRight) return ctrl ? MoveCursorNextWord(view, extend) : MoveCursorRight(view, extend);
            return ctrl ? MoveCursorPreviousWord(view, extend) : MoveCursorLeft(view, extend);
        case VK_RIGHT:
            if (fromRight) return ctrl ? MoveCursorPreviousWord(view, extend) : MoveCursorLeft(view, extend);
            return ctrl ? MoveCursorNextWord(view, extend) : MoveCursorRight(view, extend);
        case VK_UP:
            if (!ctrl) return MoveCursorUp(view, extend);
            // Ctrl+Up inside a paragraph goes to its start first, and only from there to the
            // paragraph before.
            return IsAtParagraphStart(&view->cursor.pos) ? MoveCursorPreviousParagraph(view, extend)
                                                         : MoveCursorParagraphStart(view, extend);
        case VK_DOWN: return ctrl ? MoveCursorNextParagraph(view, extend) : MoveCursorDown(view, extend);
        case VK_HOME:
            if (!ctrl) return MoveCursorHome(view, extend);
            // From a cell, Ctrl+Home leads straight to the body's start. In another story it stops
            // at that story's own start first, and a second press leaves it. With Shift the cursor
            // stays in its story.
            if (!extend && view->story != &view->document->body &&
                (InCell(view) || IsAtStoryStart(view->story, &view->cursor.pos))) {
                MoveCursorBodyStart(view, 0);
                ShowDocumentTop(view);
                return ScrollCursorIntoView(view, 0, 1);
            }
            if (view->story == &view->document->body && !extend) {
                const int moved = MoveCursorStoryStart(view, 0);
                ShowDocumentTop(view);
                return moved;
            }
            return MoveCursorStoryStart(view, extend);
        case VK_END:
            if (!ctrl) return MoveCursorEnd(view, extend);
            // A table cell's text is part of the body's: Ctrl+End goes on
            // to the document's end; other stories stop at their own first.
            if (!extend && view->story != &view->document->body &&
                (InCell(view) || IsAtStoryEnd(view->story, &view->cursor.pos))) {
                MoveCursorBodyEnd(view, 0);
                return ScrollCursorIntoView(view, 0, 1);
            }
            return MoveCursorStoryEnd(view, extend);
        case VK_PRIOR: return ctrl ? MoveCursorWindowTop(view, extend) : MoveCursorPageUp(view, extend);
        case VK_NEXT: return ctrl ? MoveCursorWindowBottom(view, extend) : MoveCursorPageDown(view, extend);
        // Counts as handled though nothing moves, so that in a table cell Return is not passed on
        // to HandleTableKey.
        case VK_RETURN: return 1;
        case VK_BACK: DeleteCharacterBefore(view); return 1;
        // Delete takes the selection or the character after the caret; with
        // Shift it reaches here only as posted by the delete-line command.
        case VK_DELETE:
            // Ctrl+Delete is not taken here; in a cell the table keys get it.
            if (ctrl) return 0;
            DeleteCharacter(view, nullptr);
            return 1;
        default: return 0;
    }
}

// Answers 1 for all keys, including those without effect. Without a selected frame the type is 0,
// so the form field branches do not apply.
int HandleFrameKey(View* view, uint16_t key) {
    const int type = view->selectedFrame ? view->selectedFrame->type : 0;
    const bool plain = (key & 0x700) == 0;
    switch (key & 0xFF) {
        case VK_TAB: GoToAdjacentFormField(view, (key & kKeyShift) ? 0 : 1); break;
        // A selected object goes with Delete or Backspace, as a character does.
        case VK_DELETE:
        case VK_BACK:
            if (plain) CopyOrCutSelection(view, kClipDelete);
            break;
        case VK_PRIOR: ScrollViewByCommand(view, 2, 0, 1); break;
        case VK_NEXT: ScrollViewByCommand(view, 3, 0, 1); break;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT: ScrollCursorIntoView(view, 0, 1); break;
        case VK_DOWN:
        case VK_F4:
            // F4 does nothing unless it is pressed alone on a drop-down. Down shares the lines
            // below, but scrolls any selected object into view and goes on to the field action
            // only for an unmodified key on a drop-down.
            if ((key & 0xFF) == VK_F4 && !(plain && type == kObjectDropDown)) break;
            ScrollCursorIntoView(view, 0, 1);
            if (plain && type == kObjectDropDown) DoFormFieldAction(view, 1, 0);
            break;
        case VK_SPACE:
        case VK_ADD:
        case VK_SUBTRACT:
            // A check box: Space toggles, + checks and - clears it.
            if (!plain || type != kObjectCheckBox) break;
            ScrollCursorIntoView(view, 0, 1);
            DoFormFieldAction(view, (key & 0xFF) == VK_SPACE ? 3 : (key & 0xFF) == VK_ADD ? 4 : 5, 0);
            break;
        default: break;
    }
    return 1;
}

// The return value is 0 on all paths, so it does not tell whether the key had an effect; the
// caller marks the message as handled in either case.
int HandleObjectKey(View* view, uint16_t key) {
    const int code = key & 0xFF;
    const bool ctrl = (key & 0x700) == kKeyCtrl;
    if ((code == VK_PRIOR || code == VK_NEXT) && GetViewInteractionState(view, 4)) {
        ScrollViewByCommand(view, code == VK_PRIOR ? 2 : 3, 0, 1);
        // The pointer has not moved, but the page under it has; repeating the last move brings
        // what the mouse is doing up to date with the new position.
        RepeatLastMouseMove(view);
        return 0;
    }
    if (ctrl && code == VK_HOME) {
        ScrollToTop(view);
        return 0;
    }
    if (ctrl && code == VK_END) {
        ScrollToBottom(view);
        return 0;
    }
    if (code == VK_INSERT) ToggleOverwriteIndicator(view, 1);
    return 0;
}

// Sends a key on by the kind of cursor. Page Up and Page Down are ignored in view mode 1, and F10
// and the menu key are left alone, before the cursor handlers can see them.
int HandleTextKey(View* view, uint16_t key) {
    const int code = key & 0xFF;
    Document* doc = view->document;
    if ((code == VK_PRIOR || code == VK_NEXT) && doc->viewMode == 1) return 0;
    if (code == VK_INSERT) {
        ToggleOverwriteIndicator(view, 1);
        return 0;
    }
    if (code == VK_F10 || code == VK_APPS) return 0;
    // A selected frame or group of cells has no text position to move from, so Ctrl+Home and
    // Ctrl+End put a caret at the start or end of the body. Without this, HandleFrameKey would
    // take the keys and do nothing.
    if ((view->cursorKind == kCursorFrame || view->cursorKind == kCursorCells) && (key & kKeyCtrl) && !(key & kKeyAlt) &&
        (code == VK_HOME || code == VK_END)) {
        if (doc->viewMode == 1) return 0;
        TextPosition at{};
        if (code == VK_HOME) MoveToStoryStart(&doc->body, &at);
        else MoveToStoryEnd(&doc->body, &at, 0);
        SetViewCursor(view, &doc->body, &at, nullptr, 2);
        return ScrollCursorIntoView(view, 0, 1);
    }
    // Must come before the cursor moves: a cell paragraph that was not laid out has no runs, and
    // this lays it out. It returns at once for other stories, and for frame or cell selections.
    RelayoutCurrentCell(view);
    switch (view->cursorKind) {
        case kCursorCaret:
        case kCursorSelection: {
            const int result = HandleCursorKey(view, key);
            if (result) return result;
            Story* story = view->story;
            if (story && (story->kindFlags & kStoryKindMask) == kStoryCell) return HandleTableKey(view, key);
            return 0;
        }
        case kCursorCells: return HandleTableKey(view, key);
        case kCursorFrame: return HandleFrameKey(view, key);
        default: return 0;
    }
}

int TypeCharacter(View* view, wchar_t c) {
    RelayoutCurrentCell(view);
    // Backspace (8), Return (13) and Esc (27) also arrive as characters, while their work is done
    // by the key message; typing them here would add a second effect. Of the control characters
    // only 4 passes.
    if ((c < 32 && c != 4) || c == 9) return 0;
    TypeTextAtCursor(view, c);
    return 0;
}

// Gives a command's character the same treatment as WM_CHAR, filter included. The answer is 1
// whether or not anything was typed.
int TypeKey(View* view, wchar_t c, LPARAM lParam) {
    if (!FilterViewKey(view, WM_CHAR, WPARAM(c), lParam)) return 1;
    // A block of selected cells is first turned into a cursor in the cell, because the state asked
    // for next, and the typing itself, depend on where the cursor is.
    if (view->cursorKind == kCursorCells)
        MoveCursorToCell(view, static_cast<Table*>(view->selectedTable), view->cellRow, view->cellColumn, 4);
    if (GetViewState(view, 1)) {
        HideMousePointer();
        TypeCharacter(view, c);
    }
    return 1;
}

int HandleMouseWheel(View* view, WPARAM wParam, LPARAM) {
    const int delta = int16_t(HIWORD(wParam));
    if (LOWORD(wParam) & MK_CONTROL) {
        const int32_t scale = view->scale > 0 ? view->scale : 1200;
        // The scale runs against the zoom: 1200 is 100 percent and 600 is 200 percent. Steps are
        // counted in percent and turned back at the end.
        int32_t p = int32_t(MulDivUnsigned(1200, 100, uint32_t(scale)));
        const int32_t before = p;
        int32_t step = 10;
        if (p >= 500) {
            // From 500 percent up the value is rounded to tens first: 503 becomes 500, and one
            // step up gives 550. Between 300 and 499 the step is 25, below that 10.
            p = (p + 5) / 10 * 10;
            step = 50;
        } else if (p >= 300) {
            step = 25;
        }
        p += delta < 0 ? -step : step;
        if (p < 30) p = 30;
        if (p > 1000) p = 1000;
        // At a limit nothing changes and no zoom is set. Otherwise the percentage is turned into a
        // scale again: 150 gives 1200 * 1000 / 1500 = 800.
        if (p != before) SetViewZoom(view, MulDivRound(1200, 1000, p * 10), 1);
        return 1;
    }
    const int lines = App().wheelScrollLines ? App().wheelScrollLines : 3;
    // A setting of -1 is the system's value for scrolling a page at a time; 0 has been replaced by
    // 3 lines above.
    if (lines == -1) {
        ScrollViewByCommand(view, delta > 0 ? 2 : 3, 0, 1);
    } else if (delta) {
        // Only the sign of the wheel's delta counts. With 3 lines a turn away from the user
        // scrolls by -600, one towards the user by 600.
        ScrollViewByCommand(view, 9, (delta > 0 ? -1 : 1) * lines * 200, 1);
    }
    return 1;
}

// Repeats the last mouse move, so that a modifier key pressed or released during a drag takes
// effect while the mouse stands still. One embedded view among all open views is enough to switch
// this off.
void UpdateDragKeyState(View* view) {
    for (View* v = FirstView(); v; v = v->nextView)
        if (v->embedded) return;
    RepeatLastMouseMove(view);
}

// Switches between a character and its hexadecimal code. Without a selection it first selects up
// to four hex digits before the caret. From "x41" it selects "41" and types "A"; a single
// character before the caret becomes its code, so "A" turns into "0041".
int ToggleCharacterCode(View* view) {
    Document* doc = view->document;
    bool extended = false;
    if (view->cursorKind == kCursorCaret && GetViewState(view, 0) && view->story) {
        const TextPosition end = view->cursor.pos;
        TextPosition start = end, last = end;
        for (int step = 0; step < 4; ++step) {
            TextPosition before = start;
            if (RetreatPosition(view->story, &before) == kStepNothing || before.paragraph != end.paragraph ||
                before.offset == start.offset)
                break;
            // The text can only be read through the selection, so each step selects one character
            // more and then looks at the first one, the newest.
            SetViewCursor(view, view->story, &end, &before, 0);
            extended = true;
            wchar_t text[8] = L"";
            const int n = GetSelectionText(view, text, 8, 0, 1);
            const wchar_t c = n > 0 ? wchar_t(towupper(text[0])) : 0;
            const bool hex = (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F');
            if (!hex) {
                // The character that is no digit is left out again, unless it
                // is the only one.
                if (n > 1) SetViewCursor(view, view->story, &end, &last, 0);
                break;
            }
            // Remembers the last start that was a digit; when the next character is none, the
            // selection goes back to this point.
            last = start = before;
        }
    }
    if (view->cursorKind == kCursorSelection) {
        wchar_t text[8] = L"";
        const int n = GetSelectionText(view, text, 5, 0, 1);
        if (n == 1) {
            wchar_t code[8];
            swprintf(code, 8, L"%04x", unsigned(text[0]));
            // Posted rather than typed at once, so the digits pass through WM_CHAR like real
            // keystrokes after this command has returned.
            for (int i = 0; i < 4; ++i) PostMessageW(view->window, WM_CHAR, WPARAM(code[i]), 0);
            gSwallowSysChar = true;
        } else if (n >= 2) {
            unsigned value = 0;
            bool valid = true;
            for (int i = 0; i < n; ++i) {
                const wchar_t c = wchar_t(towupper(text[i]));
                if (c >= L'0' && c <= L'9') value = value * 16 + unsigned(c - L'0');
                else if (c >= L'A' && c <= L'F') value = value * 16 + unsigned(c - L'A' + 10);
                else valid = false;
            }
            // Values up to 31 are control characters, which TypeCharacter would drop or treat
            // specially. When there is nothing to type, a selection made here is removed again,
            // while the user's own is left as it was.
            if (valid && value > 31) {
                PostMessageW(view->window, WM_CHAR, WPARAM(value), 0);
                gSwallowSysChar = true;
            } else if (extended) {
                CollapseSelection(view, 1, 1);
            }
        }
    }
    (void)doc;
    return 1;
}

// Tries the possible owners of a command in turn, and the first match ends the search: the command
// table, the key and character lists, embedded objects, then number ranges and single commands. An
// entry in the table therefore hides any meaning the number has further down. The result 0 means
// that nobody took it or that it may not run.
uint32_t HandleViewCommand(Document* doc, View* view, WPARAM wParam, LPARAM lParam) {
    const int command = LOWORD(wParam);
    if (!CanRunCommand(view, command)) return 0;
    // A document opened with read access only asks for its password first.
    if (view && ChangesTheDocument(command) && !RequestViewEditing(view)) return 0;
    const int row = FindCommandRow(command);
    if (row >= 0) {
        const CommandTableEntry& e = GetCommandTable()[row];
        // The handler's own answer is dropped; only form 0 counts as handled.
        if (e.handler) e.handler(CommandCall{view->window, doc, view, e.argument, lParam});
        return e.form == 0 ? kHandled : 0;
    }
    // These commands are sent as key messages, with code and modifiers in the high word of lParam
    // as the key message unpacks them. They pass the same filter as the keyboard and run after
    // this function has returned.
    static const struct {
        int command;
        uint16_t key;
    } kKeys[] = {{7000, VK_END | kKeyCtrl},  {7001, VK_END},           {7002, VK_PRIOR | kKeyCtrl},
                 {7003, VK_HOME | kKeyCtrl}, {7004, VK_HOME},          {7005, VK_NEXT | kKeyCtrl},
                 {7006, VK_NEXT},            {7007, VK_RIGHT},         {7008, VK_UP},
                 {7009, VK_UP | kKeyCtrl},   {7010, VK_DELETE},        {7011, VK_BACK},
                 {7013, VK_RETURN},          {7014, VK_PRIOR},         {7015, VK_LEFT},
                 {7016, VK_INSERT},          {7017, VK_DOWN},          {7018, VK_LEFT | kKeyCtrl},
                 {7019, VK_RIGHT | kKeyCtrl}, {7020, VK_DOWN | kKeyCtrl}};
    for (const auto& k : kKeys)
        if (k.command == command) {
            PostMessageW(view->window, kViewMessageKey, 0, LPARAM(uint32_t(k.key) << 16));
            return kHandled;
        }
    // Characters for commands: a tab, the en dash, the em dash, the no-break space and character
    // 4.
    static const struct {
        int command;
        wchar_t c;
    } kTyped[] = {{7012, 9}, {7021, 0x2013}, {7022, 0x2014}, {7023, 0x00A0}, {7024, 4}};
    for (const auto& t : kTyped)
        if (t.command == command) {
            TypeKey(view, t.c, 0);
            return kHandled;
        }
    if (command == 1201) return Handled(1);
    if (HandleOleViewCommand(view, command)) return kHandled;
    const bool text = GetViewState(view, 1) != 0;
    // The keys are worked off in the order given, one message each. The first ones move or select
    // and the last one deletes, so the order must not change.
    auto post = [&](std::initializer_list<uint16_t> keys) {
        for (uint16_t key : keys) PostMessageW(view->window, kViewMessageKey, 0, LPARAM(uint32_t(key) << 16));
        return kHandled;
    };
    // The line, or the word after or before the cursor, goes.
    if (command == 5729 && text) return post({VK_HOME, uint16_t(VK_END | kKeyShift), uint16_t(VK_DELETE | kKeyShift)});
    if (command == 7116 && text) return post({uint16_t(VK_RIGHT | kKeyCtrl | kKeyShift), VK_DELETE});
    if (command == 7118 && text) return post({uint16_t(VK_LEFT | kKeyCtrl | kKeyShift), VK_BACK});
    const ViewToolHooks& tools = GetViewToolHooks();
    // Replace: the find dialog on its replace page.
    if (command == kCommandReplace && text && App().startupComplete && tools.runFindReplaceDialog) {
        tools.runFindReplaceDialog(view, 1, 0);
        return kHandled;
    }
    if (tools.openRecentFileOfCommand && tools.openRecentFileOfCommand(doc, command)) return kHandled;
    if (command >= 31025 && command <= 31040) {
        RunUserButton(command);
        return kHandled;
    }
    // Styles by number: paragraph styles from 9000, character styles from 8000.
    if (command >= 9000 && command < 9500 && command - 9000 < doc->paraStyles.count) {
        // The style's index is the command less 9000, so 9003 applies style 3. Numbers at or
        // beyond the style count do not get here and fall through to the tests below.
        ApplyParagraphStyle(view, command - 9000);
        return kHandled;
    }
    if (command >= 8000 && command < 8500 && command - 8000 < doc->charStyles.count) {
        ChangeSelectionCharFormat(view, kSetCharStyle, command - 8000, 0);
        return kHandled;
    }
    // Go to, or add, the header (6007) or footer (6008) of the selected pages.
    if ((command == 6007 || command == 6008) && GetViewState(view, 0)) {
        InsertHeaderFooterCommand(view, command == 6007 ? 1 : 0);
        return kHandled;
    }
    if (command == kCommandLinkFrames) {
        EndFrameLinkMode(view, 0);
        return kHandled;
    }
    // An entry picked from a drop-down field's list.
    if (command >= kDropDownEntryCommand && command <= kDropDownEntryCommand + 100 && view->cursorKind == kCursorFrame) {
        DoFormFieldAction(view, 2, command - kDropDownEntryCommand);
        return kHandled;
    }
    return 0;
}

// Results carry kHandled where the value alone would not show that the message was dealt with. A
// minimized window is kept away from typing, cursor keys and sizing.
uint32_t HandleViewMessage(Document* doc, View* view, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            if (!Iconic(view)) {
                UpdateViewScrollBars(view);
                if (view->zoomKind == 1) ZoomToWholePage(view, 0);
                else if (view->zoomKind == 2) ZoomToPageWidth(view, 0);
                // Comes after the zoom is fitted, because the page width is computed from the
                // client width and the view's scale. It answers 1 only if the width changed, which
                // spares a repaint at equal width.
                if (GetViewState(view, 14) && UpdateWindowPageWidth(view)) RepaintDocumentViews(doc, 0x40000000);
            }
            return 0;
        case WM_SETFOCUS:
            BringWindowToTop(view->window);
            SetStatusLinePending();
            view->hasFocus = 1;
            ShowViewCaret(view);
            // An embedded view becomes active with the focus; for other views WM_MDIACTIVATE sets
            // this. Hover tips depend on it.
            if (view->embedded) view->active = 1;
            return 0;
        case WM_KILLFOCUS:
            view->hasFocus = 0;
            DestroyViewCaret(view);
            EndViewMouseMode(view);
            return 0;
        case WM_PAINT:
            PaintViewWindow(view);
            // Painting lays out the pages it shows; when that changed the
            // page count (a layout that ended while painting), the scroll
            // limits follow.
            if (view->scrollBarPages != doc->pageCount) UpdateViewScrollBars(view);
            if (view->hasFocus && view->cursorKind == kCursorCaret) ShowViewCaret(view);
            return kHandled;
        // Tells Windows that the background needs no erasing, so the window is not blanked before
        // it is painted.
        case WM_ERASEBKGND: return Handled(1);
        case WM_CLOSE:
            if (!MayDropChanges(doc, view)) return Handled(1);
            return Handled(uint32_t(PrepareDocumentWindowClose(doc, view)));
        case WM_QUERYENDSESSION: return Handled(MayDropChanges(doc, view) ? 1 : 0);
        case WM_QUERYOPEN:
            CallViewShell(&ViewShellHooks::activateDocumentMenus, doc, view, false);
            return 1;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // The character to swallow after Character Code is one its own
            // keystroke left; a later key is the user's next (from the menu
            // the flag stayed set and ate the next menu key's letter).
            gSwallowSysChar = false;
            HideToolTip(0, false);
            UpdateDragKeyState(view);
            return 0;
        case WM_CHAR:
            if (!FilterViewKey(view, message, wParam, lParam)) return 0;
            if (Iconic(view)) return kHandled;
            if (view->cursorKind == kCursorCells)
                MoveCursorToCell(view, static_cast<Table*>(view->selectedTable), view->cellRow, view->cellColumn, 4);
            if (GetViewState(view, 1)) {
                HideMousePointer();
                return Handled(uint32_t(TypeCharacter(view, wchar_t(wParam))));
            }
            return kHandled;
        case WM_SYSCHAR:
            if (view->embedded && !Iconic(view)) {
                SendMessageW(view->hostWindow, 1288, wParam, lParam);
                return 1;
            }
            if (gSwallowSysChar) {
                gSwallowSysChar = false;
                return kHandled;
            }
            return 0;
        case WM_COMMAND: {
            EnterUserAction();
            uint32_t result = 0;
            const int command = LOWORD(wParam);
            const bool windowLevel = (command >= 1201 && command <= 1203) || (command >= 5600 && command <= 5602) ||
                                     command == 5610 || command == 5613 || command == 5615;
            // Kept because the command may close the window and free its view. After the call the
            // view pointer is compared with what the window reports, and used only if both still
            // belong together.
            HWND window = view->window;
            if (!Iconic(view) || windowLevel) {
                result = HandleViewCommand(doc, view, wParam, lParam);
            } else if (GetViewToolHooks().openRecentFileOfCommand) {
                // An iconic window still reopens its recent files.
                GetViewToolHooks().openRecentFileOfCommand(doc, command);
            }
            // The command may have changed what the buttons can do (unless
            // it closed the window and its view).
            if (IsWindow(window) && GetViewOfWindow(window) == view) UpdateAllStripButtons(view);
            LeaveUserAction();
            return result;
        }
        case WM_TIMER:
            if (wParam == kHoverTimer && !IsViewDragRunning()) HoverTimerTick(view);
            if (wParam == kPrintedPagesTimer) MakeViewPrintedPages(view);
            return 0;
        case WM_HSCROLL: ScrollViewBy(view, LOWORD(wParam), int16_t(HIWORD(wParam))); return kHandled;
        case WM_VSCROLL: ScrollViewByCommand(view, LOWORD(wParam), int16_t(HIWORD(wParam)), 1); return kHandled;
        case WM_INITMENUPOPUP:
            if (!Iconic(view)) CallViewShell(&ViewShellHooks::initViewMenuPopup, view, HMENU(wParam), lParam);
            return 0;
        case WM_NCMOUSEMOVE: SetItemTextOnStrips(1, 0, 0); return kHandled;
        case WM_MOUSEMOVE:
            TrackStripHotItem(nullptr, 0);
            // The casts keep the sign: while the mouse is captured it can be left of or above the
            // window, and 0xFFFB must mean -5, not 65531.
            if (!ViewMouseMove(view, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)), uint32_t(wParam), 1)) return 0;
            return kHandled;
        case WM_LBUTTONDOWN:
            // Typing can leave layout work pending; it is finished first so that the click is
            // tested against lines that are up to date.
            FlushFastUpdate(doc);
            ViewMouseDown(view, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)), uint32_t(wParam));
            return kHandled;
        case WM_LBUTTONUP:
            ViewMouseUp(view, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)), uint32_t(wParam));
            FlushDeferredStatusLine(view);
            if (view->embedded) UpdateCursorFormat(view);
            return kHandled;
        case WM_LBUTTONDBLCLK:
            ViewDoubleClick(view, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)), uint32_t(wParam));
            return 0;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK: EndViewMouseMode(view); return 0;
        case WM_RBUTTONUP:
            // Handled here so that no second menu follows from WM_CONTEXTMENU.
            ViewRightClick(view, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)));
            return kHandled;
        case WM_CONTEXTMENU: ViewContextMenuMessage(view, lParam); return kHandled;
        case WM_MDIACTIVATE:
            // lParam names the window being activated, wParam the one losing its place; both
            // windows get the message, and the comparison tells which side this view is on.
            if (HWND(lParam) == GetParent(view->window)) {
                view->active = 1;
                SetStatusLinePending();
                if (!App().shuttingDown) CallViewShell(&ViewShellHooks::activateDocumentMenus, doc, view, IsIconic(GetParent(view->window)) != 0);
                SetCaretVisible(view, 1);
            } else {
                SetCaretVisible(view, 0);
                view->active = 0;
                // With another document window taking over, that window's own activation sets the
                // menus; only when there is none are they set from here.
                if (!App().shuttingDown && !lParam) CallViewShell(&ViewShellHooks::activateDocumentMenus, doc, view, true);
            }
            return kHandled;
        case WM_MOUSEWHEEL: return Handled(uint32_t(HandleMouseWheel(view, wParam, lParam)));
        case 1143:
            return DrawViewStripListItem(view, reinterpret_cast<const ListDrawItem*>(lParam)) ? Handled(1) : 0;
        case 1144: return MeasureStripListItem(reinterpret_cast<ListMeasureItem*>(lParam)) ? Handled(1) : 0;
        // One round of deferred work. `moreWork` records whether another round is needed; when it
        // stays 0, idle messages are switched off until someone sets a target again, as
        // StartViewLayout does.
        case kViewMessageIdle: {
            if (doc->optionsA & 0x8000) return kHandled;
            int moreWork = 0;
            if (IsViewDragRunning() || (view->toolFlags & 0x01)) {
                UpdateDragKeyState(view);
                moreWork = 1;
            }
            if (TakeStatusLinePending()) UpdateStatusLine(view);
            if (!(view->flags & kViewCursorInvalid)) {
                // At most one of these three refreshes runs per round, so that input is not held
                // up. What remains is found again by the test further down, which asks for another
                // round.
                if (view->formatsStale) UpdateCursorFormat(view);
                else if (view->stripsStale) RefreshFormatControls(view);
                else if (IsPositionStatusPending()) UpdatePositionStatus(view, 0);
            }
            // A background slice runs only after the fast update after typing is settled; until
            // then the round just asks to be called again.
            if (!FlushFastUpdateIfStale(doc)) moreWork = 1;
            else if (BackgroundLayoutSlice(doc)) moreWork = 1;
            if (view->formatsStale || view->stripsStale || IsPositionStatusPending()) moreWork = 1;
            if (!moreWork) SetIdleMessageTarget(nullptr);
            return kHandled;
        }
        case kViewMessageKey: {
            const uint16_t key = uint16_t(uint32_t(lParam) >> 16);
            if (!FilterViewKey(view, message, wParam, lParam)) return 0;
            if ((key & 0xFF) == VK_TAB && (key & kKeyAlt)) {
                EndViewMouseMode(view);
                return kHandled;
            }
            if (Iconic(view)) return kHandled;
            // Before the dispatch by view state, so that Alt with a scroll key works whatever is
            // selected.
            if (HandleScrollKey(view, key)) return 1;
            uint32_t result = 0;
            if (GetViewState(view, 0)) {
                HideMousePointer();
                result = uint32_t(HandleTextKey(view, key));
            } else if (GetViewState(view, 4)) {
                result = uint32_t(HandleObjectKey(view, key));
            }
            return Handled(result);
        }
        case 1151: FilterViewCommand(view, int(wParam)); return 0;
        default:
            // The wheel message number is known only at run time and may be 0 when there is none;
            // the second test keeps message 0 from being taken for it.
            if (message == App().wheelMessage && message) return Handled(uint32_t(HandleMouseWheel(view, wParam, lParam)));
            return 0;
    }
}
