// Editing in the edit field: focus, characters and their filters, keys,
// caret movement and selection, the mouse, the clipboard, the one-level
// undo and the context menu.
#include <cstring>

#include "base/memory.h"
#include "services/service_hooks.h"
#include "controls/window_framework_hooks.h"
#include "controls/edit_internal.h"
#include "controls/scroll_bar.h"
#include "graphics/clipboard_buffer.h"
#include "services/application_record.h"
#include "services/locale_defaults.h"
#include "controls/window_services.h"

namespace {

// EditRecordUndo compares the kind of the stored snapshot with that of the coming edit, so typing
// joins only an open snapshot of kind kUndoTyping and not one left by a cut or a paste.
enum UndoKind : uint8_t { kUndoDelete = 1, kUndoTyping = 2, kUndoReplace = 3, kUndoCut = 4, kUndoCopy = 5, kUndoPaste = 6 };

// Modifier bits lie above the 8-bit virtual key in a key value: Ctrl+Z arrives as 0x200 | 0x5A =
// 0x25A, and EditHandleKey takes it apart with & 0xFF and these masks.
constexpr uint32_t kShift = 0x100, kCtrl = 0x200, kAlt = 0x400;

// Copy and paste of 8-bit text both convert through this one code page, with 1252 standing in
// while the country settings hold 0.
uint32_t CodePage() { return gCountrySettings.ansiCodePage ? gCountrySettings.ansiCodePage : 1252; }

// The country settings win over the locale settings, and a comma is used when neither has a
// separator.
wchar_t DecimalSeparator() {
    if (gCountrySettings.decimalSeparator[0]) return gCountrySettings.decimalSeparator[0];
    return gLocaleSettings.decimalSeparator ? gLocaleSettings.decimalSeparator : L',';
}

// Words end at a space, CR or LF; a tab or a punctuation mark counts as part of the word.
bool IsSeparator(wchar_t c) { return c == L' ' || c == 13 || c == 10; }

// The number filter of typed and pasted characters.
bool PassesNumberFilter(const EditRecord* e, wchar_t c) {
    // Bit 1 switches the filter on; bit 2 then bars the decimal separator and bit 4 the minus
    // sign. A value of 1 lets through digits, separator and minus, 5 drops the minus, and 7 leaves
    // digits alone. The test looks at one character by itself, not at its place in the text.
    if (!(e->numberFilter & 1)) return true;
    if (c >= L'0' && c <= L'9') return true;
    // Backspace comes through WM_CHAR as character 8 and meets this filter before EditTypeChar
    // sees it; without this line it would do nothing in a number field.
    if (c == 8) return true;
    if (c == DecimalSeparator() && !(e->numberFilter & 2)) return true;
    if (c == L'-' && !(e->numberFilter & 4)) return true;
    return false;
}

wchar_t ApplyCase(const EditRecord* e, wchar_t c) {
    // CharLowerW and CharUpperW take a pointer whose high part is zero as a single character and
    // return the converted one the same way, hence the casts. With both style bits set the upper
    // case wins, as it is applied last.
    if (e->style & kEditLowerCase) c = wchar_t(reinterpret_cast<uintptr_t>(CharLowerW(reinterpret_cast<LPWSTR>(uintptr_t(c)))));
    if (e->style & kEditUpperCase) c = wchar_t(reinterpret_cast<uintptr_t>(CharUpperW(reinterpret_cast<LPWSTR>(uintptr_t(c)))));
    return c;
}

// A closed snapshot takes in no more typing. Caret keys and mouse clicks call this, so characters
// typed after a move get an undo step of their own.
void CloseUndo(EditRecord* e) {
    if (e->undo) e->undo->closed = 1;
}

EditUndoSnapshot* TakeSnapshot(DialogRecord* container, const EditRecord* e, uint8_t kind, bool closed) {
    // The text is copied with its terminator, length + 1 units, which the copy below and the one
    // back in EditUndo both count on. The block ends up slightly larger than needed because the
    // struct already contains one unit.
    const uint32_t size = uint32_t(sizeof(EditUndoSnapshot) + size_t(e->length + 1) * 2);
    auto* s = static_cast<EditUndoSnapshot*>(PoolAlloc(container->pool, size));
    // On null, EditRecordUndo lets the edit go ahead with nothing to undo, while EditUndo gives up
    // before it has changed the text.
    if (!s) return nullptr;
    s->horizontalOffset = e->horizontalOffset;
    s->firstVisibleLine = e->firstVisibleLine;
    s->limit = e->limit;
    s->length = e->length;
    s->lineCount = e->lineCount;
    s->anchor = e->anchor;
    s->selectionLength = e->selectionLength;
    s->closed = closed ? 1 : 0;
    s->kind = kind;
    memcpy(s->text, e->text, size_t(e->length + 1) * 2);
    return s;
}

// Repaints the selected range and empties the selection, but leaves the anchor and the caret where
// they are; callers set those afterwards.
void ClearSelection(DialogRecord* container, EditRecord* e) {
    if (!e->selectionLength) return;
    // The range has to be worked out while selectionLength still holds the old value.
    EditInvalidateRange(container, e, SelectionLow(e), SelectionHigh(e));
    e->selectionLength = 0;
}

// Moves the free end of the selection by delta and keeps the anchor fixed. The target is clamped
// to 0..length, so callers may pass a delta that overshoots. selectionLength is signed: with the
// anchor at 5 and nothing selected, a delta of -2 gives -2, and a further +3 gives 1.
void EditExtendSelection(DialogRecord* container, EditRecord* e, int32_t delta) {
    EditHideCaret(container, e);
    const int32_t moving = MovingEnd(e);
    int32_t target = moving + delta;
    if (target < 0) target = 0;
    if (target > e->length) target = e->length;
    // Just the stretch between the old and the new end changes its look, so the rest of the
    // selection isn't repainted.
    EditInvalidateRange(container, e, moving, target);
    e->selectionLength += target - moving;
    // An extension that comes back to the anchor leaves nothing selected, and the field needs its
    // insertion caret again.
    if (!e->selectionLength) EditPlaceCaret(container, e, e->anchor);
    EditScrollIntoView(container, e, target);
    EditUpdateSystemCaret(container, e);
}

// Drops the selection first, since its repaint range depends on the old anchor, then moves the
// anchor to the clamped target.
void MoveAnchor(DialogRecord* container, EditRecord* e, int32_t target) {
    ClearSelection(container, e);
    if (target < 0) target = 0;
    if (target > e->length) target = e->length;
    e->anchor = target;
    EditPlaceCaret(container, e, target);
}

void MoveTo(DialogRecord* container, EditRecord* e, int32_t target, bool shift) {
    // Both branches end at the same offset; EditExtendSelection wants a distance from the moving
    // end, MoveAnchor an absolute offset.
    if (shift)
        EditExtendSelection(container, e, target - MovingEnd(e));
    else
        MoveAnchor(container, e, target);
}

// Finds the offset in a line whose character edge lies closest to x, with x counted from a left
// margin of 2 as in MoveLines. For a first character 8 wide, spanning 2 to 10, x = 5 gives the
// offset before it and x = 6, the exact middle, the one after it.
int32_t NearestInLine(EditRecord* e, int32_t line, int32_t x) {
    const int32_t start = EditLineStart(e, line), end = EditLineVisibleEnd(e, line);
    int32_t cx = 2;
    for (int32_t i = start; i < end; ++i) {
        const int32_t w = EditCharWidth(e, e->text[i]);
        if (x < cx + w) return (x - cx) < (cx + w - x) ? i : i + 1;
        cx += w;
    }
    // x lies beyond the last visible character, or the line is empty, so the result is the line's
    // end.
    return EditAdjustLineEnd(e, end);
}

// Moves up (negative) or down by whole lines, holding the horizontal position: it measures x of
// the current offset and looks for the closest character edge in the target line. The x is
// measured anew on each call, so passing through a short line shortens it for the next move.
void MoveLines(DialogRecord* container, EditRecord* e, int32_t lines, bool shift) {
    if (!IsMultiLine(e)) return;
    // Without Shift, a selection is first collapsed to its upper or lower end, and this key press
    // moves no further.
    if (!shift && e->selectionLength) {
        const int32_t end = lines < 0 ? SelectionLow(e) : SelectionHigh(e);
        MoveAnchor(container, e, end);
        return;
    }
    const int32_t from = shift ? MovingEnd(e) : e->anchor;
    const int32_t line = EditLineOf(e, from);
    if ((lines < 0 && line == 0) || (lines > 0 && line >= e->lineCount - 1)) return;
    int32_t target = line + lines;
    if (target < 0) target = 0;
    if (target > e->lineCount - 1) target = e->lineCount - 1;
    const int32_t start = EditLineStart(e, line);
    // Must start from the same margin as NearestInLine, or the caret would drift sideways on a
    // vertical move. CR and LF add no width.
    int32_t x = 2;
    for (int32_t i = start; i < from && i < e->length; ++i)
        if (e->text[i] != 13 && e->text[i] != 10) x += EditCharWidth(e, e->text[i]);
    MoveTo(container, e, NearestInLine(e, target, x), shift);
}

void MoveRight(DialogRecord* container, EditRecord* e, bool shift, bool ctrl) {
    if (shift) {
        const int32_t m = MovingEnd(e);
        if (m >= e->length) return;
        int32_t step = ctrl ? WordExtent(e->text, e->length, m, 1, 1) : 1;
        // WordExtent can return 0, and the key should still move by one character.
        if (step < 1) step = 1;
        if (m + step < e->length && e->text[m + step] == 13) ++step;
        EditExtendSelection(container, e, step);
        return;
    }
    if (e->selectionLength) {
        // Read the end before ClearSelection sets the length to 0. Right collapses to the high end
        // and Left, in MoveLeft, to the low one, without a further step.
        const int32_t high = SelectionHigh(e);
        ClearSelection(container, e);
        e->anchor = high;
        EditPlaceCaret(container, e, high);
        return;
    }
    if (e->anchor >= e->length) return;
    int32_t step = ctrl ? WordExtent(e->text, e->length, e->anchor, 1, 1) : 1;
    if (step < 1) step = 1;
    // Keeps the caret from stopping between CR and LF. In "ab\r\ncd" with the anchor at 2, the
    // character there is CR, so the step grows from 1 to 2 and the anchor lands on 4, before "c".
    if (IsMultiLine(e) && (e->text[e->anchor] == 13 ||
                           (e->anchor + step < e->length && e->text[e->anchor + step] == 10)))
        ++step;
    MoveAnchor(container, e, e->anchor + step);
}

void MoveLeft(DialogRecord* container, EditRecord* e, bool shift, bool ctrl) {
    if (shift) {
        const int32_t m = MovingEnd(e);
        if (m <= 0) return;
        int32_t step = ctrl ? WordExtent(e->text, e->length, m, 0, 1) : 1;
        if (step < 1) step = 1;
        if (m - step >= 0 && e->text[m - step] == 13 && step < m) ++step;
        EditExtendSelection(container, e, -step);
        return;
    }
    if (e->selectionLength) {
        const int32_t low = SelectionLow(e);
        ClearSelection(container, e);
        e->anchor = low;
        EditPlaceCaret(container, e, low);
        return;
    }
    if (e->anchor <= 0) return;
    int32_t step = ctrl ? WordExtent(e->text, e->length, e->anchor, 0, 1) : 1;
    if (step < 1) step = 1;
    // The mirror of the step in MoveRight: from 4 in "ab\r\ncd" one step back meets LF with CR
    // before it, so the step becomes 2 and the anchor lands on 2. The >= 1 test keeps the look at
    // the preceding unit inside the text.
    if (IsMultiLine(e) && e->anchor - step >= 1 && e->text[e->anchor - step] == 10 &&
        e->text[e->anchor - step - 1] == 13)
        ++step;
    MoveAnchor(container, e, e->anchor - step);
}

// In a single-line field, or with Ctrl, the keys go for the ends of the text; otherwise they stay
// within the current line.
void MoveHomeEnd(DialogRecord* container, EditRecord* e, bool end, bool shift, bool ctrl) {
    if (!IsMultiLine(e) || ctrl) {
        if (shift) {
            EditExtendSelection(container, e, end ? 10000 : -10000);
            return;
        }
        MoveAnchor(container, e, end ? e->length : 0);
        return;
    }
    const int32_t from = shift ? MovingEnd(e) : e->anchor;
    const int32_t line = EditLineOf(e, from);
    int32_t target;
    if (!end) {
        target = EditLineStart(e, line);
    } else {
        // Set before the target is adjusted and the caret placed, to mark that the offset means
        // the end of this line. The next character, key or replacement clears it.
        e->state |= kEditAtLineEnd;
        target = EditAdjustLineEnd(e, EditLineVisibleEnd(e, line));
        if (line + 1 < e->lineCount && target == e->lines[line + 1]) target = e->lines[line + 1] - 1;
        // End without a selection doesn't pull the caret backwards.
        if (!shift && target < e->anchor && !e->selectionLength) return;
    }
    MoveTo(container, e, target, shift);
}

void EditCopy(DialogRecord* container, EditRecord* e) {
    // With nothing selected the function leaves before ClearClipboard, so the clipboard keeps what
    // it held.
    if (!e->selectionLength || !OpenClipboardWindow(container->window)) return;
    ClearClipboard();
    const int32_t low = SelectionLow(e), n = SelectionHigh(e) - low;
    const wchar_t* units = e->text + low;
    // CF_TEXT: as many bytes as the conversion needs, then a 0 byte.
    const int bytes = WideCharToMultiByte(CodePage(), 0, units, n, nullptr, 0, nullptr, nullptr);
    if (bytes > 0) {
        char* converted = static_cast<char*>(AllocMem(uint32_t(bytes) + 1));
        ClipboardBuffer* text = converted ? CreateClipboardBuffer(CF_TEXT) : nullptr;
        if (text) {
            const int written = WideCharToMultiByte(CodePage(), 0, units, n, converted, bytes, nullptr, nullptr);
            WriteClipboardBuffer(text, converted, uint32_t(written > 0 ? written : 0));
            PutClipboardByte(text, 0);
            PutClipboardBuffer(text);
        }
        FreeMem(converted);
    }
    // Offered whether or not the 8-bit version could be made, so a failed conversion or allocation
    // there still leaves the Unicode text to paste.
    if (ClipboardBuffer* unicode = CreateClipboardBuffer(CF_UNICODETEXT)) {
        WriteClipboardBuffer(unicode, units, uint32_t(n) * 2);
        // Two zero bytes make up the one 16-bit terminator.
        PutClipboardByte(unicode, 0);
        PutClipboardByte(unicode, 0);
        PutClipboardBuffer(unicode);
    }
    CloseClipboardWindow();
}

void EditPaste(DialogRecord* container, EditRecord* e) {
    // The paste replaces the selection, which goes even when the clipboard can't be opened.
    // WM_PASTE has taken its snapshot before this, so one undo brings the selected text back.
    EditDeleteSelection(container, e);
    if (!OpenClipboardWindow(container->window)) return;
    wchar_t units[257];
    if (ClipboardBuffer* unicode = GetClipboardBuffer(CF_UNICODETEXT)) {
        for (;;) {
            // 512 bytes are 256 units, which fit the buffer of 257. Unicode is tried first; the
            // 8-bit text is read only if there is none.
            const int32_t got = ReadClipboardBuffer(unicode, units, 512);
            if (got <= 0) break;
            int32_t n = got / 2, end = 0;
            while (end < n && units[end]) ++end;
            int32_t kept = 0;
            // Closes the gaps in place as the filter drops characters. Units below 32 are let
            // through, so line breaks reach EditInsertText even in a number field.
            for (int32_t i = 0; i < end; ++i)
                if (PassesNumberFilter(e, units[i]) || units[i] < 32) units[kept++] = units[i];
            // Ends when the field takes no more, when a terminator was found in this chunk, or
            // when the chunk was short and therefore the last.
            if (EditInsertText(container, e, units, kept) || end < n || got < 512) break;
        }
        PutClipboardBuffer(unicode);
    } else if (ClipboardBuffer* text = GetClipboardBuffer(CF_TEXT)) {
        if (text->data) EditPasteAnsiBytes(container, e, reinterpret_cast<const char*>(text->data), text->size);
        PutClipboardBuffer(text);
    }
    CloseClipboardWindow();
}

}  // namespace

// 8-bit text in chunks of 256 bytes, each converted on its own; a lead byte
// at the end of a chunk waits for its second byte in the next one.
void EditPasteAnsiBytes(DialogRecord* container, EditRecord* e, const char* data, uint32_t size) {
    wchar_t units[257];
    // Room for a carried lead byte and the 256 bytes read after it.
    char bytes[258];
    uint32_t at = 0;
    int32_t carried = 0;
    for (;;) {
        // Written as a difference, so at + 256 can't overflow for a size near the top of the
        // range. A size of 300 gives chunks of 256 and 44.
        const uint32_t take = size - at < 256 ? size - at : 256;
        memcpy(bytes + carried, data + at, take);
        at += take;
        const int32_t n = carried + int32_t(take);
        if (n == 0) break;
        int32_t end = 0;
        while (end < n && bytes[end]) ++end;
        // A zero byte ends the text just as the end of the data does. In the last chunk a lead
        // byte at the end has nothing to wait for and is converted as it stands.
        const bool last = end < n || at >= size;
        carried = 0;
        if (!last) {
            bool leadAtEnd = false;
            // The scan has to start at the front and skip the byte after a lead byte, because a
            // second byte may itself have a lead byte's value; looking at the final byte alone
            // could not tell the two apart.
            for (int32_t k = 0; k < end; ++k) {
                if (IsDBCSLeadByteEx(CodePage(), BYTE(bytes[k]))) {
                    if (k == end - 1) leadAtEnd = true;
                    ++k;
                }
            }
            if (leadAtEnd) {
                carried = 1;
                --end;
            }
        }
        const int32_t count = end > 0 ? MultiByteToWideChar(CodePage(), 0, bytes, end, units, 256) : 0;
        int32_t kept = 0;
        for (int32_t i = 0; i < count; ++i)
            if (PassesNumberFilter(e, units[i]) || units[i] < 32) units[kept++] = units[i];
        // end was lowered by one above, so bytes[end] is the lead byte held back. It moves to the
        // front, and the next chunk is copied in behind it.
        if (carried) bytes[0] = bytes[end];
        if (EditInsertText(container, e, units, kept) || last) break;
    }
}

namespace {

// The menu's delete command: after the deletion whatever text remains is selected.
void DeleteSelectionAndSelectRest(DialogRecord* container, EditRecord* e) {
    EditRecordUndo(container, e, false, kUndoDelete);
    EditDeleteSelection(container, e);
    EditNotify(container, e, kEnChanged);
    EditSetSelection(container, e, 0, -1);
}

// Formats are queried with the clipboard open, and a clipboard that can't be opened counts as
// empty, which greys the paste entry.
bool ClipboardHasText(HWND window) {
    if (!OpenClipboardWindow(window)) return false;
    const bool has = IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_UNICODETEXT);
    CloseClipboardWindow();
    return has;
}

// Shows the edit menu at the mouse and carries out the chosen command in place. Copy, cut and
// paste go back through the control's handler as messages and so meet the same read-only and
// password tests as the keys.
void ContextMenu(DialogRecord* container, EditRecord* e, WPARAM wParam, LPARAM lParam) {
    POINT p = {PointX(lParam), PointY(lParam)};
    ClientToScreen(container->window, &p);
    HMENU bar = GetServiceHooks().loadMenu ? GetServiceHooks().loadMenu(30002) : nullptr;
    if (!bar) return;
    HMENU menu = GetSubMenu(bar, 0);
    // A field without focus first gets a left click at the same point, so focus and caret are
    // settled before the selection decides which entries are enabled.
    if (!e->hasFocus) {
        SendMessageW(container->window, WM_LBUTTONDOWN, wParam, lParam);
        SendMessageW(container->window, WM_LBUTTONUP, wParam, lParam);
    }
    if (menu) {
        const bool selected = e->selectionLength != 0;
        auto enable = [&](UINT id, bool on) { EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
        enable(3060, selected && !IsPassword(e));
        enable(3061, selected && !IsPassword(e) && !IsReadOnly(e));
        enable(3062, !IsReadOnly(e) && ClipboardHasText(container->window));
        enable(3063, selected && !IsPassword(e) && !IsReadOnly(e));
        enable(3064, !(e->style & kEditNoSelectAll) && !(e->state & kEditFocusByClick) && !IsPassword(e) && e->length);
        HWND frame = App().frameWindow;
        // The frame is disabled only if it was enabled, and re-enabled under the same condition,
        // so a frame that something else had disabled stays that way.
        const bool disableFrame = frame && IsWindowEnabled(frame);
        if (disableFrame) EnableWindow(frame, FALSE);
        const int command = FrameworkTrackPopupMenu(menu, 0x100, p.x, p.y, container->window, nullptr, 30002, 1);
        if (disableFrame) EnableWindow(frame, TRUE);
        switch (command) {
            case 3060: CallControlHandler(container, e, WM_COPY, 0, 0); break;
            case 3061: CallControlHandler(container, e, WM_CUT, 0, 0); break;
            case 3062: CallControlHandler(container, e, WM_PASTE, 0, 0); break;
            case 3063: DeleteSelectionAndSelectRest(container, e); break;
            case 3064: EditSetSelection(container, e, 0, -1); break;
            default: break;
        }
    }
    // Frees the whole loaded menu; menu is a submenu of bar, so it gets no call of its own.
    FrameworkDestroyMenu(bar);
}

// Handles a character that has passed the filters. A nonzero result from EditInsertChar means it
// wasn't taken and is reported as kEnRefused; a selection has been deleted by then.
void EditTypeChar(DialogRecord* container, EditRecord* e, wchar_t c) {
    if (IsReadOnly(e)) return;
    if (c == 8) {
        EditRecordUndo(container, e, false, kUndoDelete);
        if (EditDeleteAtCaret(container, e, true)) EditNotify(container, e, kEnChanged);
        return;
    }
    // Control characters are not text here. Enter is among them: its line break is made from the
    // key in EditHandleKey, and inserting 13 here as well would double it.
    if (c < 32) return;
    // Merging keeps the snapshot from before the first character of a run, so typing "abc" without
    // a caret move is undone in one go.
    EditRecordUndo(container, e, true, kUndoTyping);
    EditDeleteSelection(container, e);
    if (EditInsertChar(container, e, ApplyCase(e, c)))
        EditNotify(container, e, kEnRefused);
    else
        EditNotify(container, e, kEnChanged);
}

// A key of message 1125; false when the control does not use it.
bool EditHandleKey(DialogRecord* container, EditRecord* e, uint32_t key) {
    const uint32_t vk = key & 0xFF;
    const bool shift = (key & kShift) != 0, ctrl = (key & kCtrl) != 0, alt = (key & kAlt) != 0;
    // Ctrl+Alt is excluded because AltGr arrives as that pair, and the characters it types must
    // not set off copy, cut, paste or undo.
    const bool plainCtrl = ctrl && !shift && !alt;
    switch (vk) {
        case VK_BACK:
            // Alt+Backspace undoes. Plain Backspace is refused here and deletes later through
            // WM_CHAR.
            if (alt && !IsReadOnly(e)) {
                EditUndo(container, e);
                return true;
            }
            return false;
        case VK_RETURN: {
            // Enter is taken as text only in a writable multi-line field, and then only with
            // Shift, Ctrl or kEditWantReturn. In other cases it is handed on as an unused key.
            if (!IsMultiLine(e) || IsReadOnly(e) || !(shift || ctrl || (e->style & kEditWantReturn))) return false;
            // A line break needs room for two characters: with a limit of 10 and 9 characters it
            // is refused. A limit of 0 skips this test.
            if (e->limit && e->length + 2 > e->limit) {
                EditNotify(container, e, kEnRefused);
                return true;
            }
            EditRecordUndo(container, e, true, kUndoTyping);
            EditDeleteSelection(container, e);
            if (EditInsertChar(container, e, 13)) {
                EditNotify(container, e, kEnRefused);
                return true;
            }
            // If LF finds no room after CR went in, the CR is deleted again, so no half line break
            // stays in the text.
            if (EditInsertChar(container, e, 10)) {
                EditDeleteAtCaret(container, e, true);
                EditNotify(container, e, kEnRefused);
                return true;
            }
            EditRebuildLines(container, e, true);
            EditPlaceCaret(container, e, e->anchor);
            EditNotify(container, e, kEnChanged);
            return true;
        }
        case VK_PRIOR:
        case VK_NEXT: {
            if (!IsMultiLine(e)) return false;
            CloseUndo(e);
            // A page is half the visible height: 200 high with lines of 16 gives 200 / 32 = 6
            // lines, and at least one.
            int32_t lines = e->textHeight / (2 * e->lineHeight);
            if (lines < 1) lines = 1;
            MoveLines(container, e, vk == VK_PRIOR ? -lines : lines, shift);
            return true;
        }
        case VK_END:
        case VK_HOME:
            CloseUndo(e);
            MoveHomeEnd(container, e, vk == VK_END, shift, ctrl);
            return true;
        case VK_LEFT:
        case VK_RIGHT:
            CloseUndo(e);
            if (vk == VK_LEFT)
                MoveLeft(container, e, shift, ctrl);
            else
                MoveRight(container, e, shift, ctrl);
            return true;
        case VK_UP:
        case VK_DOWN:
            if (IsMultiLine(e)) {
                CloseUndo(e);
                MoveLines(container, e, vk == VK_UP ? -1 : 1, shift);
                return true;
            }
            // In a single-line spin field the arrows send WM_COMMAND to the container under the
            // next id: Up in field 100 sends id 101 with code 1, Down code 2. The result stays
            // false, so the key is also passed on as unused.
            if (e->style & kEditSpin)
                SendMessageW(container->window, WM_COMMAND,
                             WPARAM(((e->id + 1) & 0xFFFF) | (uint32_t(vk == VK_UP ? 1 : 2) << 16)), 0);
            return false;
        case VK_INSERT:
            if (ctrl && !shift && !alt) {
                // A password field swallows the key without copying.
                if (!IsPassword(e)) CallControlHandler(container, e, WM_COPY, 0, 0);
                return true;
            }
            if (shift && !ctrl && !alt) {
                if (!IsReadOnly(e)) CallControlHandler(container, e, WM_PASTE, 0, 0);
                return true;
            }
            return false;
        case VK_DELETE:
            if (IsReadOnly(e)) return false;
            // Shift+Delete cuts, except in a password field, where it falls through to an ordinary
            // delete.
            if (shift && !IsPassword(e)) {
                CallControlHandler(container, e, WM_CUT, 0, 0);
                return true;
            }
            EditRecordUndo(container, e, false, kUndoDelete);
            if (EditDeleteAtCaret(container, e, false)) EditNotify(container, e, kEnChanged);
            EditRebuildLines(container, e, true);
            EditSendPositions(container, e);
            EditUpdateScrollBars(container, e);
            EditPlaceCaret(container, e, e->anchor);
            return true;
        case 'C':
            if (plainCtrl && !IsPassword(e)) {
                CallControlHandler(container, e, WM_COPY, 0, 0);
                return true;
            }
            return false;
        case 'V':
            if (plainCtrl && !IsReadOnly(e)) {
                CallControlHandler(container, e, WM_PASTE, 0, 0);
                return true;
            }
            return false;
        case 'X':
            if (plainCtrl && !IsReadOnly(e) && !IsPassword(e)) {
                CallControlHandler(container, e, WM_CUT, 0, 0);
                return true;
            }
            return false;
        case 'Z':
            if (plainCtrl && !IsReadOnly(e)) {
                EditUndo(container, e);
                return true;
            }
            return false;
        default: return false;
    }
}

// True for a point on a bar that is currently shown. Points inside the text area don't count, even
// where the bar's rectangle overlaps it.
bool PointOverBar(const EditRecord* e, const ScrollBarRecord* bar, uint16_t shownBit, int32_t x, int32_t y) {
    if (!bar || !(e->state & shownBit)) return false;
    POINT p = {x, y};
    RECT r = ControlRect(bar);
    return PtInRect(&r, p) != 0 && !PtInRect(&e->textArea, p);
}

// Carries the selection to the mouse position. Outside the text area it starts a timer, and
// WM_TIMER calls back in with the last mouse position, so the selection goes on growing while the
// mouse is held still; coming back inside stops the timer.
void DragTo(DialogRecord* container, EditRecord* e, WPARAM wParam, LPARAM lParam) {
    const int32_t x = PointX(lParam), y = PointY(lParam);
    POINT p = {x, y};
    const bool inside = PtInRect(&e->textArea, p) != 0;
    if (inside && e->dragTimerRunning) {
        KillControlTimer(container, e, kEditDragTimer);
        e->dragTimerRunning = 0;
    }
    const int32_t at = EditOffsetAtPoint(e, x - e->textArea.left, y - e->textArea.top);
    // The press that brought the focus leaves anchor and selection alone until the mouse reaches
    // another offset. Then a real drag begins from where the button went down, and the flag is
    // cleared so this happens once per press.
    if (e->state & kEditFocusClickAnchor) {
        if (at == e->dragAnchor) return;
        e->state &= ~kEditFocusClickAnchor;
        // The old selection is cleared before the anchor changes, because its repaint range is
        // computed from the old anchor.
        ClearSelection(container, e);
        e->anchor = e->dragAnchor;
    }
    e->lastMouseWParam = wParam;
    e->lastMouseLParam = lParam;
    int32_t target = at;
    // Outside the text area the selection moves one step further that way.
    if (IsMultiLine(e) && HasVScroll(e)) {
        if (y < e->textArea.top && EditLineOf(e, target) > 0)
            target = EditLineStart(e, EditLineOf(e, target) - 1);
        else if (y >= e->textArea.bottom && EditLineOf(e, target) + 1 < e->lineCount)
            target = EditLineStart(e, EditLineOf(e, target) + 1);
    }
    // The same in single-line form: to the right of the area the target goes one character past
    // the one found, and to the left one before it, within 0..length.
    if (HasHScroll(e) && !IsMultiLine(e)) {
        if (x < e->textArea.left && target > 0) --target;
        if (x >= e->textArea.right && target < e->length) ++target;
    }
    EditExtendSelection(container, e, target - MovingEnd(e));
    // The flag is set only if the timer could be started, so a failure is tried again on the next
    // mouse move.
    if (!inside && !e->dragTimerRunning && SetControlTimer(container, e, kEditDragTimer, 25)) e->dragTimerRunning = -1;
}

}  // namespace

// Counts the characters from offset to a word boundary; skip adds the separators on the way. In
// "one two", forward from 0 gives 3, or 4 with skip, which reaches "two". Backward from 4 gives 0,
// or 4 with skip, which reaches "one".
int32_t WordExtent(const wchar_t* text, int32_t length, int32_t offset, int forward, int skip) {
    int32_t n = 0;
    if (forward) {
        int32_t i = offset;
        while (i < length && !IsSeparator(text[i])) ++i, ++n;
        if (skip)
            while (i < length && IsSeparator(text[i])) ++i, ++n;
        return n;
    }
    int32_t i = offset;
    if (skip)
        while (i > 0 && IsSeparator(text[i - 1])) --i, ++n;
    while (i > 0) {
        const wchar_t c = text[i - 1];
        if (c == L' ' || c == 10 || c == 13) break;
        --i;
        ++n;
    }
    return n;
}

// Joins the extents on both sides of the anchor. In "one two" with the anchor at 5, 1 back and 2
// forward give anchor 4 and length 3. Separators are not taken in, so between two separators the
// selection is empty.
void EditSelectWord(DialogRecord* container, EditRecord* e) {
    EditHideCaret(container, e);
    ClearSelection(container, e);
    const int32_t forward = WordExtent(e->text, e->length, e->anchor, 1, 0);
    const int32_t backward = WordExtent(e->text, e->length, e->anchor, 0, 0);
    e->anchor -= backward;
    e->selectionLength = backward + forward;
    EditInvalidateRange(container, e, e->anchor, e->anchor + e->selectionLength);
    EditPlaceCaret(container, e, MovingEnd(e));
}

void EditDropUndo(EditRecord* e) {
    if (e->undo) PoolFree(e->undo);
    e->undo = nullptr;
}

// Has to run before the text changes, since the snapshot is the state to return to. An open
// snapshot of the same kind is kept when merge is set; otherwise the old one is freed and
// replaced, as there is a single level. It also marks the text as modified.
void EditRecordUndo(DialogRecord* container, EditRecord* e, bool merge, uint8_t kind) {
    if (IsReadOnly(e)) return;
    e->modified = 1;
    if (e->undo) {
        if (merge && !e->undo->closed && e->undo->kind == kind) return;
        EditDropUndo(e);
    }
    // A snapshot taken without merge is closed from the start, so no later edit joins it.
    e->undo = TakeSnapshot(container, e, kind, !merge);
}

// Puts back the text, selection, scroll position and limit of the snapshot and uses it up. With
// kEditUndoToggles the present state takes its place, so a second undo returns to it.
void EditUndo(DialogRecord* container, EditRecord* e) {
    if (IsReadOnly(e)) return;
    if (e->undo) {
        EditUndoSnapshot* toggle = nullptr;
        if (e->style & kEditUndoToggles) {
            // The present state must be saved before the fields below are overwritten.
            toggle = TakeSnapshot(container, e, e->undo->kind, true);
            if (!toggle) return;  // the toggle can't be kept: the undo is abandoned
        }
        EditUndoSnapshot* s = e->undo;
        // The text may have been moved to a smaller block than the snapshot needs. A snapshot of
        // 100 characters needs 101 units and gets a block of 102. If that fails, the toggle is
        // freed and both the text and the old snapshot stay as they were.
        if (e->capacity < s->length + 1) {
            auto* block = static_cast<wchar_t*>(PoolAlloc(container->pool, uint32_t(s->length + 2) * 2));
            if (!block) {
                if (toggle) PoolFree(toggle);
                return;
            }
            PoolFree(e->text);
            e->text = block;
            e->capacity = s->length + 2;
        }
        e->horizontalOffset = s->horizontalOffset;
        e->firstVisibleLine = s->firstVisibleLine;
        e->limit = s->limit;
        e->length = s->length;
        e->lineCount = s->lineCount;
        e->anchor = s->anchor;
        e->selectionLength = s->selectionLength;
        memcpy(e->text, s->text, size_t(s->length + 1) * 2);
        PoolFree(s);
        e->undo = toggle;
        EditNotify(container, e, kEnChanged);
    }
    // The snapshot holds the number of lines but not their starts, so the line table is built
    // again from the restored text.
    EditRebuildLines(container, e, true);
    EditPlaceCaret(container, e, e->anchor);
    EditInvalidateTextArea(container, e, FALSE);
}

// Takes the focus, input, clipboard and undo messages. handled becomes false only when nothing
// here applies, which tells the caller that the 0 returned is no answer.
LRESULT EditHandleEditing(DialogRecord* container, EditRecord* e, UINT message, WPARAM wParam, LPARAM lParam,
                          bool* handled) {
    *handled = true;
    const UINT wheel = App().wheelMessage;
    switch (message) {
        case WM_SETFOCUS:
            e->state &= ~kEditCaretShown;
            e->hasFocus = 1;
            // Focus gained by keyboard selects the whole text. A click must not, as it has already
            // chosen a caret position; WM_LBUTTONDOWN sets kEditFocusByClick for that reason.
            if (!(e->style & kEditNoSelectAll) && !(e->state & kEditFocusByClick)) EditSetSelection(container, e, 0, -1);
            if (!e->selectionLength) EditPlaceCaret(container, e, e->anchor);
            EditNotify(container, e, kEnFocus);
            return 0;
        case WM_KILLFOCUS:
            if (!e->hasFocus) return 0;
            EditInvalidateRange(container, e, SelectionLow(e), SelectionHigh(e));
            DestroyCaret();
            e->state &= ~kEditCaretShown;
            // Cleared before the notification, so its receiver finds the field without focus.
            e->hasFocus = 0;
            EditNotify(container, e, kEnKillFocus);
            EditInvalidateTextArea(container, e, FALSE);
            return 0;
        case WM_CHAR: {
            const wchar_t c = wchar_t(wParam);
            // The number filter comes before the container's own filter, which therefore isn't
            // asked about characters already dropped. A nonzero result from that filter swallows
            // the character.
            if (!PassesNumberFilter(e, c)) return 0;
            e->state &= ~(kEditScrolledByBar | kEditAtLineEnd);
            if (e->filter && e->filter(container->window, e->id, message, wParam, lParam)) return 0;
            EditTypeChar(container, e, c);
            EditRebuildLines(container, e, true);
            EditPlaceCaret(container, e, e->anchor);
            EditRepaintNow(container, e);
            return 0;
        }
        case WM_SYSCHAR:
            if (e->filter && e->filter(container->window, e->id, message, wParam, lParam)) return 0;
            return CallControlSecondHandler(container, e, kMsgUnusedSysChar, wParam, lParam);
        case kMsgKey: {
            e->state &= ~(kEditScrolledByBar | kEditAtLineEnd);
            if (e->filter && e->filter(container->window, e->id, message, wParam, lParam)) return 0;
            // The key value with its modifier bits travels in the high word of lParam, and is put
            // back there when the key is passed on as unused.
            const uint32_t key = HIWORD(lParam);
            if (EditHandleKey(container, e, key)) return 0;
            const uint32_t vk = key & 0xFF;
            // Letters without Alt end here even when EditHandleKey had no use for them, so typing
            // a letter isn't also reported as an unused key.
            if (vk >= 'A' && vk <= 'Z' && !(key & kAlt)) return 0;
            return CallControlSecondHandler(container, e, kMsgUnusedKey, 0, LPARAM(key << 16));
        }
        case WM_TIMER:
            if (wParam == kEditDragTimer && (e->state & kEditDragging))
                DragTo(container, e, e->lastMouseWParam, e->lastMouseLParam);
            return 0;
        case WM_MOUSEMOVE: {
            const int32_t x = PointX(lParam), y = PointY(lParam);
            // A running drag comes first, so crossing the scroll bar goes on selecting text
            // instead of working the bar.
            if (e->state & kEditDragging) {
                DragTo(container, e, wParam, lParam);
                return 0;
            }
            if (PointOverBar(e, e->vBar, kEditVBarShown, x, y)) return CallControlHandler(container, e->vBar, message, wParam, lParam);
            // While the bar holds the capture it gets the moves even when the mouse has left it.
            if (e->vBar && container->captureControl == e->vBar)
                return CallControlHandler(container, e->vBar, message, wParam, lParam);
            SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            const int32_t x = PointX(lParam), y = PointY(lParam);
            if (PointOverBar(e, e->vBar, kEditVBarShown, x, y)) return CallControlHandler(container, e->vBar, message, wParam, lParam);
            // Without focus a double click is treated as the plain press that brings the focus.
            if (message == WM_LBUTTONDBLCLK && e->hasFocus) {
                EditSelectWord(container, e);
                return 0;
            }
            CloseUndo(e);
            const int32_t at = EditOffsetAtPoint(e, x - e->textArea.left, y - e->textArea.top);
            if (e->hasFocus) {
                SetControlCapture(container, e);
                MoveAnchor(container, e, at);
                e->lastMouseWParam = wParam;
                e->lastMouseLParam = lParam;
                e->state |= kEditDragging;
            } else {
                e->state |= kEditFocusByClick;
                if (!(e->style & kEditNoSelectAll)) {
                    e->anchor = at;
                    e->selectionLength = 0;
                }
                // Asks for the focus while kEditFocusByClick is set, so that WM_SETFOCUS leaves
                // the selection alone; the flag is taken back right after. Capture and drag state
                // are set up once the focus request is done.
                CallControlSecondHandler(container, e, kMsgWantFocus, 1, 0);
                e->state &= ~kEditFocusByClick;
                SetControlCapture(container, e);
                e->dragAnchor = at;
                e->lastMouseWParam = wParam;
                e->lastMouseLParam = lParam;
                e->state |= kEditDragging | kEditFocusClickAnchor;
                EditPlaceCaret(container, e, MovingEnd(e));
            }
            return 0;
        }
        case WM_LBUTTONUP:
            if (e->vBar && container->captureControl == e->vBar)
                return CallControlHandler(container, e->vBar, message, wParam, lParam);
            if (!(e->state & kEditDragging)) return 0;
            CloseUndo(e);
            if (e->dragTimerRunning) {
                KillControlTimer(container, e, kEditDragTimer);
                e->dragTimerRunning = 0;
            }
            ReleaseControlCapture(container);
            e->state &= ~(kEditDragging | kEditFocusClickAnchor);
            return 0;
        case WM_RBUTTONDOWN: ContextMenu(container, e, wParam, lParam); return 0;
        case WM_COPY:
            // Copying changes nothing: no undo snapshot, the modified flag stays.
            if (!IsPassword(e)) EditCopy(container, e);
            return 0;
        case WM_CUT:
            // Nothing selected means no snapshot either, so an empty cut doesn't cost the existing
            // undo step.
            if (IsReadOnly(e) || IsPassword(e) || !e->selectionLength) return 0;
            EditRecordUndo(container, e, false, kUndoCut);
            // Copy must come before the deletion, as it reads the selected units from the text.
            EditCopy(container, e);
            EditDeleteSelection(container, e);
            EditNotify(container, e, kEnChanged);
            return 0;
        case WM_PASTE:
            if (IsReadOnly(e)) return 0;
            EditRecordUndo(container, e, false, kUndoPaste);
            EditPaste(container, e);
            EditNotify(container, e, kEnChanged);
            return 0;
        case kEmReplaceSelection: {
            e->state &= ~kEditAtLineEnd;
            EditRecordUndo(container, e, false, kUndoReplace);
            EditDeleteSelection(container, e);
            const wchar_t* text = reinterpret_cast<const wchar_t*>(lParam);
            // A null text just deletes the selection.
            if (text && !EditInsertText(container, e, text, int32_t(wcslen(text))))
                EditInvalidateTextArea(container, e, TRUE);
            return 0;
        }
        case kEmUndo: EditUndo(container, e); return 0;
        default: break;
    }
    // The second test requires a nonzero message number, since 0 is WM_NULL and would otherwise
    // scroll the text.
    if (message == WM_MOUSEWHEEL || (wheel && message == wheel)) {
        const int lines = App().wheelScrollLines ? App().wheelScrollLines : 3;
        // The high word of wParam is the signed wheel distance, positive when the wheel turns away
        // from the user. A line setting of 0 counts as 3, and a negative one scrolls with codes 2
        // and 3 and no line count.
        const bool up = int16_t(HIWORD(wParam)) > 0;
        if (lines < 0)
            EditScrollVertically(container, e, up ? 2 : 3, 0);
        else
            EditScrollVertically(container, e, up ? 0 : 1, lines);
        return 0;
    }
    *handled = false;
    return 0;
}
