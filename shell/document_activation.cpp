#include "shell/document_activation.h"

#include <cwchar>

#include "controls/strip_commands.h"
#include "controls/frame_strips.h"
#include "docmodel/document.h"
#include "docmodel/styles.h"
#include "docstruct/inline_object.h"
#include "services/application_record.h"
#include "shell/document_open.h"
#include "shell/frame_window.h"
#include "services/help_context.h"
#include "controls/key_table.h"
#include "services/language_file.h"
#include "shell/message_loop.h"
#include "view/ruler_horizontal.h"
#include "view/view_cursor.h"
#include "view/view_modes.h"
#include "view/view_state.h"
#include "view/view_strip_states.h"
#include "view/view_status.h"

namespace {


constexpr int kFirstCharStyleCommand = 8000;
constexpr int kFirstParaStyleCommand = 9000;
constexpr int kStylesWithShortcuts = 500;

}  // namespace

HCURSOR DocumentCursor(int slot) {
    switch (slot) {
        case 0: return LoadCursorW(nullptr, IDC_NO);
        case 1: return LoadCursorW(nullptr, IDC_IBEAM);
        case 7: return LoadCursorW(nullptr, IDC_CROSS);
        default: return LoadCursorW(nullptr, IDC_ARROW);
    }
}

bool AreAllDocumentWindowsIconic() {
    for (View* view = FirstView(); view; view = view->nextView) {
        if (!view->window) continue;
        HWND child = GetParent(view->window) == App().mdiClientWindow ? view->window : GetParent(view->window);
        if (IsWindowVisible(child) && !IsIconic(child)) return false;
    }
    return true;
}

void ActivateDocumentMenus(Document* doc, View* view, bool deactivating) {
    // A view still being made has no menus to show yet.
    if (!view || !doc || view->creating) return;
    // A window in the background (resized, say) leaves the menus and keys
    // of the active one alone.
    if (!deactivating && !view->active) return;
    if (deactivating || doc->untitledNumber < 0) {
        SetHelpContext(0);
        SetActiveKeyTable(nullptr);
        // The last window closing: the next one opens in the corner again.
        if (doc->untitledNumber < 0) AdvanceDocumentRect(&App().nextDocumentRect, 2);
        if (doc->untitledNumber < 0 || (deactivating && AreAllDocumentWindowsIconic())) {
            SetFrameMenu(nullptr, nullptr, 0);
            SetStripContext(32, 0);
        }
        return;
    }
    UpdateStatusLine(view);
    SetHelpContext(100);
    SetActiveKeyTable(doc->keyTable);
    HMENU menu = App().documentMenu;
    SetFrameMenu(menu, menu ? GetSubMenu(menu, 4) : nullptr, 20000);
}

void ActivateDocumentWindowMenus(HWND child) {
    View* view = ViewOfWindow(child);
    if (view) ActivateDocumentMenus(view->document, view, false);
}

int BuildDocumentKeyTable(Document* doc) {
    if (!doc) return 0;
    KeyTable* table = CopyKeyTable(App().globalKeyTable);
    if (!table) table = AllocKeyTable(10);
    if (!table) return 0;
    bool ok = true;
    const int charCount = doc->charStyles.count < kStylesWithShortcuts ? doc->charStyles.count : kStylesWithShortcuts;
    for (int i = 0; ok && i < charCount; ++i) {
        const CharacterStyle& style = doc->charStyles.items[i];
        if ((style.flags & (kStyleFree | kCharStyleNoShortcut)) || !style.shortcutKey) continue;
        KeyTable* grown = SetKeyTableEntry(table, style.shortcutKey, uint16_t(kFirstCharStyleCommand + i));
        if (grown) table = grown; else ok = false;
    }
    const int paraCount = doc->paraStyles.count < kStylesWithShortcuts ? doc->paraStyles.count : kStylesWithShortcuts;
    for (int i = 0; ok && i < paraCount; ++i) {
        const ParagraphStyle& style = doc->paraStyles.items[i];
        if ((style.flags & kStyleFree) || !style.shortcutKey) continue;
        KeyTable* grown = SetKeyTableEntry(table, style.shortcutKey, uint16_t(kFirstParaStyleCommand + i));
        if (grown) table = grown; else ok = false;
    }
    if (!ok) {
        FreeKeyTable(table);
        return 0;
    }
    FreeKeyTable(doc->keyTable);
    doc->keyTable = table;
    if (doc->untitledNumber >= 0) {
        for (View* view = FirstView(); view; view = view->nextView) {
            if (view->document != doc || !view->window || !view->active) continue;
            HWND child = GetParent(view->window) == App().mdiClientWindow ? view->window : GetParent(view->window);
            if (!IsIconic(child)) SetActiveKeyTable(table);
        }
    }
    return 1;
}

void SetViewMouseMode(View* view, int mode, int subMode, int previousMode, int cursorSlot) {
    if (!view) return;
    // A strip button lit under the mouse goes dark: the mode decides anew.
    if (App().hotStripWindow) TrackStripHotItem(nullptr, 0);
    view->editMode = int16_t(mode);
    view->mouseSubMode = int16_t(subMode);
    view->previousMouseMode = int16_t(previousMode);
    // The sticky state shows on strip command 5820.
    BroadcastStripCommand(kCommandStickyObjectMode, 1280, (view->viewOptions & 2) ? 1 : 0, 0);
    if (cursorSlot) SetCursor(DocumentCursor(cursorSlot));
    // What the buttons can do depends on the mode.
    UpdateAllStripButtons(view);
}

void EnterObjectMode(View* view) {
    if (!view || view->editMode != 0) return;
    SetCaretVisible(view, 0);
    ResetViewCursor(view);
    SetViewMouseMode(view, 1, 0, 0, 6);
}

void LeaveObjectMode(View* view, bool cursorToTextStart, bool updateStatus) {
    if (!view || view->editMode != 1) return;
    if (view->window) UpdateWindow(view->window);
    SetViewMouseMode(view, 0, 0, 0, 1);
    // Back in the text the caret stands at its start, not nowhere.
    if (cursorToTextStart && view->document) SetViewCursor(view, &view->document->body, nullptr, nullptr, 0);
    if (updateStatus && view->window) UpdateStatusLine(view);
}

int SetViewEditMode(View* view, int command, bool sticky) {
    if (!view) return 0;
    // Draft view (state 7) has no objects to leave, online and outline views
    // (state 11) none to select: the user may switch to the normal view.
    const bool toText = command == kCommandTextMode || command == kCommandStickyObjectMode;
    if ((toText && GetViewState(view, 7)) || (command == kCommandObjectMode && GetViewState(view, 11)))
        if (!AskSwitchToNormalView(view)) return 0;
    if (command == kCommandTextMode) {
        LeaveObjectMode(view, true, true);
        view->viewOptions &= ~2u;
        if (view->window) InvalidateRect(view->window, nullptr, FALSE);
        SetCursor(DocumentCursor(1));
    } else if (command == kCommandObjectMode) {
        EnterObjectMode(view);
        if (sticky) view->viewOptions |= 2u;
        SetCursor(DocumentCursor(6));
    }
    if (view->window && view->active) UpdateStatusLine(view);
    return 1;
}

void ReturnToTextView(View* view) {
    if (!view || !view->document) return;
    SetViewMode(view, 0);
    if (HWND child = view->window ? GetParent(view->window) : nullptr) {
        wchar_t title[300];
        FormatWindowTitle(view->document->fileName[0] ? view->document->fileName : nullptr, title, 300,
                          view->document->untitledNumber > 0 ? view->document->untitledNumber : 0,
                          kDocumentTitleSuffixText);
        SetWindowTextW(child, title);
    }
    SetViewEditMode(view, kCommandTextMode, false);
}

void ToggleEditMode(View* view) {
    if (!view) return;
    if (view->editMode == 0) {
        if (view->cursorKind == kCursorFrame) {
            view->viewOptions ^= 2u;
            // Not sticky any more: the caret goes into the frame's text.
            const auto* frame = view->selectedFrame && view->selectedFrame->type == kObjectFrame
                                    ? static_cast<const FrameObject*>(view->selectedFrame)
                                    : nullptr;
            if (!(view->viewOptions & 2u) && frame && frame->story)
                SetViewCursor(view, frame->story, nullptr, nullptr, 0);
            if (view->window) UpdateStatusLine(view);
            return;
        }
        SetViewEditMode(view, kCommandObjectMode, false);
        return;
    }
    if (!(view->viewOptions & 2u)) {
        view->viewOptions |= 2u;
        BroadcastStripCommand(kCommandStickyObjectMode, 1280, 1, 0);
    } else if (view->document && view->document->viewMode == 1) {
        view->viewOptions &= ~2u;
        BroadcastStripCommand(kCommandStickyObjectMode, 1280, 0, 0);
    } else {
        SetViewEditMode(view, kCommandTextMode, false);
    }
}

bool RunEditModeCommand(View* view, int command) {
    if (!view) return false;
    switch (command) {
        case kCommandStickyObjectMode: ToggleEditMode(view); return true;
        case kCommandTextMode:
        case kCommandObjectMode: SetViewEditMode(view, command, false); return true;
        default: return false;
    }
}

void BeginTemporaryMouseMode(View* view) {
    if (!view) return;
    SetViewMouseMode(view, 1, 12, view->editMode, 7);
    if (view->window) SetCapture(view->window);
}

void BeginObjectCreationMode(View* view, int cursorSlot) {
    if (!view) return;
    SetViewMouseMode(view, 1, 1, 0, cursorSlot >= 1 && cursorSlot <= 17 ? cursorSlot : 0);
    if (view->window) SetCapture(view->window);
}

void UpdateContextStrips(View* view) {
    if (!view) return;
    // Back in the text, a ruler drag still running is given up.
    if (view->editMode == 0 && view->horizontalRuler) SetRulerValue(view->horizontalRuler, kRulerCancelDrag, 0, 0);
    const int mode = view->mouseSubMode == 12 ? view->previousMouseMode : view->editMode;
    SetViewMouseMode(view, mode, 0, 0, 0);
    if (view->window && GetCapture() == view->window) ReleaseCapture();
    if (view->window) InvalidateRect(view->window, nullptr, FALSE);
}
