#include "shell/menu_state.h"

#include <cwchar>
#include <string>

#include "docmodel/document.h"
#include "docmodel/heading_styles.h"
#include "docmodel/undo_records.h"
#include "view/revision_commands.h"
#include "docstruct/revisions.h"
#include "services/application_record.h"
#include "services/debug_log.h"
#include "shell/document_open.h"
#include "shell/frame_window.h"
#include "shell/view_options.h"
#include "shell/menus.h"
#include "shell/recent_files.h"
#include "docstruct/frame_chain.h"
#include "view/view_commands.h"
#include "view/header_footer_frame.h"
#include "view/ole_view_commands.h"
#include "view/view_cursor.h"
#include "view/view_state.h"

namespace {

int gThesaurusState = -1;  // unknown until the first test

constexpr uint32_t kHorizontalRulerBit = 0x10, kVerticalRulerBit = 0x20;

void SetUndoRedoText(HMENU menu, UINT id, Document* doc) {
    wchar_t text[81] = L"";
    const int got = doc ? (id == 1204 ? GetUndoText(doc, text, 81) : GetRedoText(doc, text, 81)) : 0;
    text[80] = 0;
    if (got && text[0])
        SetMenuCommandText(menu, id, reinterpret_cast<uintptr_t>(text));
    else
        SetMenuCommandText(menu, id, id == 1204 ? 16193 : 16194);
}

// Accept (7121) or reject (7122) named after the kind of the change at the
// selection: inserted, deleted or reformatted.
void SetRevisionItemText(View* view, HMENU menu, UINT id) {
    const int index = view && view->document ? FindRevisionAtSelection(view, nullptr, nullptr, nullptr) : 0;
    const Revision* revision = index > 0 ? GetRevision(view->document, index) : nullptr;
    if (!revision) return;
    int text = 0;
    if (revision->type == 1) text = 17060;
    else if (revision->type == 4) text = 17062;
    else if (revision->type >= 7 && revision->type <= 9) text = 17064;
    if (text) SetMenuCommandTextById(menu, id, text + (id == 7122 ? 1 : 0));
}

// Header (6007) or footer (6008): named for going to the one the cursor's
// page has, or for adding one.
void SetHeaderFooterItemText(View* view, HMENU menu, UINT id) {
    const int page = view && view->document ? GetCursorPage(view) : -1;
    if (page < 0) return;
    const bool header = id == 6007;
    const bool present = GetHeaderFooterStory(view->document, page, header ? 1 : 0) != nullptr;
    SetMenuCommandTextById(menu, id, present ? (header ? 16215 : 16216) : (header ? 16217 : 16218));
}

// The rule of one item; true when the item was removed.
bool ApplyRule(View* view, Document* doc, HMENU menu, UINT id) {
    switch (id) {
        case 1204:
        case 1205: SetUndoRedoText(menu, id, doc); return false;
        case 1217:
            if (!App().stripFocusLocked) return false;
            FreeMenuItemData(menu, id, MF_BYCOMMAND);
            return true;
        case 5712:
            SetMenuCommandText(menu, id, view && view->cursorKind == kCursorCells ? 16220 : 16219);
            return false;
        case 5800:
        case 5801:
        case 5802:
        case 5803: CheckMenuCommand(menu, id, doc && doc->viewMode == int(id - 5800)); return false;
        case 5805: CheckMenuCommand(menu, id, view && view->zoomKind == 0 && view->zoom == 1200); return false;
        case 5806: CheckMenuCommand(menu, id, view && view->zoomKind == 1); return false;
        case 5807: CheckMenuCommand(menu, id, view && view->zoomKind == 2); return false;
        case 5811: CheckMenuCommand(menu, id, view && view->zoomKind == 0 && view->zoom != 1200); return false;
        case 5813: CheckMenuCommand(menu, id, (GlobalViewOptions(2) & kHorizontalRulerBit) != 0); return false;
        case 5819: CheckMenuCommand(menu, id, (GlobalViewOptions(2) & kVerticalRulerBit) != 0); return false;
        case 5816: CheckMenuCommand(menu, id, (GlobalViewOptions(2) & 0x800) != 0); return false;
        case 5825: CheckMenuCommand(menu, id, (GlobalViewOptions(2) & 0x80) == 0); return false;
        case 5818: CheckMenuCommand(menu, id, (GlobalViewOptions(1) & 0x10) != 0); return false;
        case 7751: CheckMenuCommand(menu, id, doc && (doc->optionsB & kDocOutlineFirstLineOnly)); return false;
        case 5820: CheckMenuCommand(menu, id, view && (view->viewOptions & 2)); return false;
        case 5931: CheckMenuCommand(menu, id, view && (view->flags & 0x80)); return false;
        case 6241: CheckMenuCommand(menu, id, doc && doc->tracking.trackChanges); return false;
        case 6242: CheckMenuCommand(menu, id, doc && doc->tracking.showMarksOnScreen); return false;
        case 6243: CheckMenuCommand(menu, id, doc && doc->tracking.showMarksInPrint); return false;
        case 6248: CheckMenuCommand(menu, id, doc && !(doc->optionsB & 0x400)); return false;
        case 6007:
        case 6008: SetHeaderFooterItemText(view, menu, id); return false;
        case 7121:
        case 7122: SetRevisionItemText(view, menu, id); return false;
        case 5955:
        case 5956:
            // Going to the next or previous frame of a chain: only with one
            // selected frame that has one.
            if (view && view->cursorKind == kCursorFrame && HasLinkedFrame(view->selectedFrame, id == 5955 ? 1 : 0))
                return false;
            FreeMenuItemData(menu, id, MF_BYCOMMAND);
            return true;
        case 6223:
            if (ThesaurusFileExists()) return false;
            FreeMenuItemData(menu, id, MF_BYCOMMAND);
            return true;
        default: return false;
    }
}

bool OwnerDrawnAnew(UINT id) {
    return (id >= 31100 && id <= 31119) || (id >= 26811 && id <= 26823) || (id >= 5717 && id <= 5728);
}

bool IsOwnerDrawn(HMENU menu, int position) {
    MENUITEMINFOW info = {sizeof info};
    info.fMask = MIIM_FTYPE;
    return GetMenuItemInfoW(menu, UINT(position), TRUE, &info) && (info.fType & MFT_OWNERDRAW);
}

}  // namespace

bool ThesaurusFileExists() {
    if (gThesaurusState < 0) {
        wchar_t path[300];
        swprintf(path, 300, L"%lseuro.thn", App().programFolder);
        gThesaurusState = GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
    }
    return gThesaurusState == 1;
}

static void LogMenuStates(HMENU menu, std::wstring* line) {
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        if (HMENU sub = GetSubMenu(menu, i)) {
            LogMenuStates(sub, line);
            continue;
        }
        const UINT id = GetMenuItemID(menu, i);
        if (id == 0 || id == UINT(-1)) continue;
        const UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
        *line += std::to_wstring(id) + ((state & (MF_GRAYED | MF_DISABLED)) ? L"- " : L"+ ");
    }
}

// The popup's place on the menu bar counted from File. A maximised
// document window puts its own window menu first on the frame's bar,
// which moves every popup one place on; that menu and the frame's own
// window menu give -1.
static int MenuBarPosition(HMENU menu, LPARAM positionWord) {
    if (HIWORD(positionWord)) return -1;
    int position = LOWORD(positionWord);
    const HWND frame = App().frameWindow;
    const HMENU bar = frame ? GetMenu(frame) : nullptr;
    const HWND child = ActiveDocumentWindow();
    if (!bar || !child || GetSubMenu(bar, position) != menu) return position;
    const HMENU first = GetSubMenu(bar, 0);
    if (!first || first != GetSystemMenu(child, FALSE)) return position;
    return position - 1;
}

namespace {

// With the debug log on: the states the popup's items were just given
// ("Menu: 5601+ 5616- ..."), which another program cannot read. The items
// of its popups, whose states were set with it, come along.
void LogPopupStates(HMENU menu) {
    if (!menu || GetLogLevel() <= 0) return;
    std::wstring line;
    LogMenuStates(menu, &line);
    LogPrintf(1, L"Menu: %s", line.c_str());
}

}  // namespace

void InitViewMenuPopup(View* view, HMENU menu, LPARAM positionWord) {
    const int position = MenuBarPosition(menu, positionWord);
    const DWORD word = position < 0 ? 0xFFFFu : DWORD(position);
    // The File menu (Open first) lists the recent files anew each time.
    if (menu && GetMenuItemID(menu, 0) == 5601) BuildRecentFilesMenu(menu);
    if (word == 1) FillObjectVerbMenu(view, menu);
    if (word <= 9) UpdateMenuState(view, menu, int(word), 1);
    if (word == 1) UpdateOleMenuItems(view, menu);
    LogPopupStates(menu);
}

void InitFrameMenuPopup(HMENU menu, LPARAM positionWord) { InitViewMenuPopup(nullptr, menu, positionWord); }

void UpdateMenuStateAll(View* view, HMENU menu) {
    UpdateMenuState(view, menu, -1, 1);
    LogPopupStates(menu);
}

void UpdateMenuState(View* view, HMENU menu, int popupPosition, int verbFlag) {
    if (!menu) return;
    Document* doc = view ? view->document : nullptr;
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        UINT id = GetMenuItemID(menu, position);
        HMENU sub = GetSubMenu(menu, position);
        if (popupPosition == 1 && position == count - 1 && sub) id = 5717;
        if (sub) {
            UpdateMenuState(view, sub, popupPosition, GetMenuItemCount(menu) == 1 ? 1 : 0);
        } else if (id == 0) {
            // a separator
        } else {
            if (ApplyRule(view, doc, menu, id)) {
                --count;
                --position;
                continue;
            }
            if (IsDocumentLoading())
                EnableMenuCommand(menu, id, false);
            else if (id < 3060 || id > 3064)
                EnableMenuCommand(menu, id, CanRunCommand(view, int(id)));
        }
        (void)verbFlag;
        if ((sub && !IsOwnerDrawn(menu, position)) || (!sub && OwnerDrawnAnew(id))) {
            wchar_t text[301] = L"";
            GetMenuStringW(menu, UINT(position), text, 301, MF_BYPOSITION);
            if (IsOwnerDrawn(menu, position)) GetMenuEntryText(menu, UINT(position), text, 301, MF_BYPOSITION);
            SetOwnerDrawItem(menu, id, text, position, 0);
        } else if (!sub) {
            UpdateMenuItemKeyText(menu, id, position);
        }
    }
}
