/*
 * Keeps the frame's menu, help context, active key table and strips in step with the document
 * window in front. ActivateDocumentMenus does the switching: it puts a document's set on the
 * frame, or clears it and may bring back the frame's own menu. BuildDocumentKeyTable prepares the
 * table that the activation later makes active, so style shortcuts work only once it has run. The
 * open windows are found by walking the view list from FirstView().
 */
#include "shell/document_activation.h"

#include <cwchar>

#include "controls/strip_commands.h"
#include "controls/frame_strips.h"
#include "docmodel/document.h"
#include "docmodel/styles.h"
#include "docstruct/change_tracking.h"
#include "docstruct/inline_object.h"
#include "services/application_record.h"
#include "shell/document_open.h"
#include "shell/frame_window.h"
#include "services/help_context.h"
#include "controls/key_table.h"
#include "services/language_file.h"
#include "shell/message_loop.h"
#include "view/ruler_horizontal.h"
#include "view/comment_commands.h"
#include "view/view_cursor.h"
#include "view/view_modes.h"
#include "view/view_state.h"
#include "view/view_strip_states.h"
#include "view/view_status.h"

namespace {

// A shortcut's command number is a base plus the style's index: character style 3 gets 8003,
// paragraph style 12 gets 9012. With at most 500 styles each, the ranges end at 8499 and 9499 and
// cannot meet.
constexpr int kFirstCharStyleCommand = 8000;
constexpr int kFirstParaStyleCommand = 9000;
constexpr int kStylesWithShortcuts = 500;

}  // namespace

// Also true when there is no document window at all, since only a visible, unminimised one ends
// the search.
bool AreAllDocumentWindowsIconic() {
    for (View* view = FirstView(); view; view = view->nextView) {
        if (!view->window) continue;
        // The view's window may itself be the MDI child or sit inside one; visibility and
        // minimising have to be asked of the MDI child.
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
        // Switching between two open documents leaves the document menu up, so it does not flicker
        // away and back. The frame's own menu returns when no visible, unminimised window is left,
        // or at once for a negative untitledNumber.
        if (doc->untitledNumber < 0 || (deactivating && AreAllDocumentWindowsIconic())) {
            SetFrameMenu(nullptr, nullptr, 0);
            SetStripContext(32, 0);
            ShowNoDocumentStrips();
        }
        return;
    }
    // The review strip that came up for a document with changes goes for
    // one without, and comes back for it.
    ReviewStripState review = GetReviewStripState();
    ApplyShownDocumentReviewStrip(doc, &review, HoldsCommentFrames(doc));
    ApplyReviewStripState(review);
    UpdateStatusLine(view);
    SetHelpContext(100);
    SetActiveKeyTable(doc->keyTable);
    HMENU menu = App().documentMenu;
    // With no document menu loaded, null goes in for both menus and GetSubMenu is not called.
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
        // Skipped styles still advance i, so a command number keeps pointing at the style's real
        // place in the list.
        if ((style.flags & (kStyleFree | kCharStyleNoShortcut)) || !style.shortcutKey) continue;
        // The table may come back at another address, so the result replaces the pointer. Null
        // means failure: it ends this loop and keeps the next from starting.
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
    // The old table goes only now that the new one is complete. An active, unminimised window of
    // this document is then given the new table.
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

void ReturnToTextView(View* view) {
    if (!view || !view->document) return;
    SetViewMode(view, 0);
    if (HWND child = view->window ? GetParent(view->window) : nullptr) {
        wchar_t title[300];
        // With a file name the title uses the part after the last backslash and ignores the
        // number; a null path gives the untitled text with the number.
        FormatWindowTitle(view->document->fileName[0] ? view->document->fileName : nullptr, title, 300,
                          view->document->untitledNumber > 0 ? view->document->untitledNumber : 0,
                          kDocumentTitleSuffixText);
        SetWindowTextW(child, title);
    }
    SetViewEditMode(view, kCommandTextMode, false);
}

