/*
 * Runs the OLE commands of the text view and keeps the Edit menu in step with them.
 * HandleOleViewCommand gets the selected object through SelectedOleFrame and hands its item and
 * container to the OLE functions; Insert Object makes a new object instead and pastes it at the
 * cursor. The two menu functions share the menu's last item: FillObjectVerbMenu decides whether it
 * is a plain command or a verb popup, and UpdateOleMenuItems sets its state while it is plain.
 */
#include "view/ole_view_commands.h"

#include <cwchar>

#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docstruct/inline_object.h"
#include "drawing/objects/ole_frame.h"
#include "ole/document_ole.h"
#include "ole/ole_commands.h"
#include "ole/ole_container.h"
#include "ole/ole_object_site.h"
#include "services/application_record.h"
#include "view/object_clip.h"
#include "view/view_state.h"

namespace {

bool EditingAllowed(const View* view) { return view && view->document && !IsViewEditingLocked(view); }
// The dialogs wait until the program has started, as the table's do.
bool MayOpenDialog(const View* view) { return view && App().startupComplete; }

// Whether any class on the system says it can be inserted as an object
// (a key "Insertable" under its CLSID entry); looked up once, as the
// classes do not change while the program runs.
bool ObjectServerRegistered() {
    // -1 stands for not looked up yet, 0 for no and 1 for yes.
    static int known = -1;
    if (known >= 0) return known == 1;
    // Set before the key is opened, so a CLSID key that cannot be opened also counts as no until
    // the program ends.
    known = 0;
    HKEY classes = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID", 0, KEY_READ, &classes) != ERROR_SUCCESS) return false;
    wchar_t name[64];
    for (DWORD i = 0; known == 0; ++i) {
        // The call overwrites length with the size of the name it returned, so the full buffer
        // size has to be set again on each pass.
        DWORD length = 64;
        const LONG status = RegEnumKeyExW(classes, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS) continue;
        // A name has at most 63 characters and the suffix adds 11, so 74 and the terminator fit
        // into 96.
        wchar_t path[96];
        swprintf(path, 96, L"%ls\\Insertable", name);
        HKEY insertable = nullptr;
        if (RegOpenKeyExW(classes, path, 0, KEY_READ, &insertable) == ERROR_SUCCESS) {
            RegCloseKey(insertable);
            known = 1;
        }
    }
    RegCloseKey(classes);
    return known == 1;
}

void RepaintObject(View* view) {
    if (view && view->window) InvalidateRect(view->window, nullptr, FALSE);
}

int InsertObjectCommand(View* view) {
    if (!EditingAllowed(view) || !MayOpenDialog(view) || !ObjectServerRegistered()) return 0;
    OleContainer* container = GetDocumentOleContainer(view->document);
    if (!container) return 0;
    SetContainerOwnerWindow(container, view->window);
    OleObjectSite* site = InsertOleObjectDialog(container);
    if (!site) return 0;
    InlineObject* object = NewOleDrawingItem(view->document, site);
    if (!object) {
        // Without a drawing item nothing in the text would show the new object, so it is taken out
        // of the document's objects again.
        RemoveDocumentOleObject(view->document, site);
        return 0;
    }
    return PasteObjectAtCursor(view, object, 0);
}

}  // namespace

OleFrameObject* SelectedOleFrame(View* view) {
    InlineObject* object = view ? GetObjectAtCursor(view) : nullptr;
    if (!object || object->type != kObjectDrawing) return nullptr;
    OleFrameObject* frame = AsOleFrame(static_cast<DrawingInlineObject*>(object)->drawObject);
    // A frame that is returned has both its item and its container, which is why the callers use
    // them without a test.
    return frame && frame->item && frame->container ? frame : nullptr;
}

int HandleOleViewCommand(View* view, int command) {
    if (command == kCommandInsertObject) {
        // A cancelled dialog or a failed insertion still counts as handled, so the result is not
        // passed on.
        InsertObjectCommand(view);
        return 1;
    }
    if (command == kCommandEditLinks) {
        OleContainer* container = view ? FindDocumentOleContainer(view->document) : nullptr;
        if (container && MayOpenDialog(view) && CountLinkedObjects(container)) {
            RunEditLinksDialog(view->window, container);
            RepaintObject(view);
        }
        return 1;
    }
    const bool verb = command >= kCommandFirstObjectVerb && command <= kCommandLastObjectVerb;
    // Convert is the one number besides the verbs that gets past this line, so the branch without
    // a verb below means Convert.
    if (!verb && command != kCommandConvertObject) return 0;
    OleFrameObject* frame = SelectedOleFrame(view);
    if (!frame) return 1;
    SetContainerOwnerWindow(frame->container, view->window);
    if (verb) {
        // Verbs count from 0: command 26811 runs verb 0 and command 26820 verb 9.
        DoOleVerb(frame->container, frame->item, command - kCommandFirstObjectVerb);
    } else if (EditingAllowed(view) && MayOpenDialog(view) && RunConvertDialog(view->window, frame->container, frame->item)) {
        // The picture is reset before the repaint below, so that the converted object is not drawn
        // from the old one.
        frame->ResetPicture();
        view->document->modified = 1;
    }
    RepaintObject(view);
    return 1;
}

void FillObjectVerbMenu(View* view, HMENU editMenu) {
    const int count = editMenu ? GetMenuItemCount(editMenu) : 0;
    if (count <= 0) return;
    const UINT position = UINT(count - 1);
    // The item is ours while it is the object item or the popup made of it.
    const bool popup = GetSubMenu(editMenu, int(position)) != nullptr;
    // GetMenuItemID gives -1 for an item that opens a popup, so that case is settled first. A
    // popup in last place is taken for the object's, so no other popup may end this menu.
    if (!popup && GetMenuItemID(editMenu, int(position)) != UINT(kCommandObjectMenu)) return;
    static wchar_t plainText[64] = L"";
    // The item's text is read while it is still plain, because the verb popup replaces it; it is
    // put back once no object is selected.
    if (!popup && !plainText[0]) GetMenuStringW(editMenu, position, plainText, 64, MF_BYPOSITION);
    OleFrameObject* frame = SelectedOleFrame(view);
    // The replaced popup is destroyed by ModifyMenuW. The new item has its command id back, by
    // which UpdateOleMenuItems recognises it and greys it.
    if (!frame) {
        // Without an object the item is the plain command again, disabled.
        if (popup)
            ModifyMenuW(editMenu, position, MF_BYPOSITION | MF_STRING, kCommandObjectMenu,
                        plainText[0] ? plainText : L"&Object");
        return;
    }
    // The handle is not kept: the next call finds the popup again through GetSubMenu.
    HMENU verbs = nullptr;
    AddObjectVerbMenu(1, frame->item, editMenu, position, kCommandFirstObjectVerb, kCommandLastObjectVerb,
                      EditingAllowed(view), kCommandConvertObject, &verbs);
}

void UpdateOleMenuItems(View* view, HMENU editMenu) {
    if (!editMenu) return;
    OleContainer* container = view ? FindDocumentOleContainer(view->document) : nullptr;
    // Editing links needs no selected object, just a linked one somewhere in the document.
    const bool links = container && CountLinkedObjects(container) > 0;
    EnableMenuItem(editMenu, kCommandEditLinks, MF_BYCOMMAND | (links ? MF_ENABLED : MF_GRAYED));
    const bool insert = EditingAllowed(view) && ObjectServerRegistered();
    EnableMenuItem(editMenu, kCommandInsertObject, MF_BYCOMMAND | (insert ? MF_ENABLED : MF_GRAYED));
    const int count = GetMenuItemCount(editMenu);
    // A popup in last place is left alone. The plain item is addressed by position and enabled
    // when an OLE frame is selected.
    if (count > 0 && !GetSubMenu(editMenu, count - 1) && GetMenuItemID(editMenu, count - 1) == UINT(kCommandObjectMenu))
        EnableMenuItem(editMenu, UINT(count - 1), MF_BYPOSITION | (SelectedOleFrame(view) ? MF_ENABLED : MF_GRAYED));
}
