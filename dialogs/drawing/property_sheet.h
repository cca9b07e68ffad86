// The frame of an object-properties dialog: a tabbed sheet that carries
// property pages, forwards a notification to them, lets them veto closing
// and opens on the page that was current when a sheet with the same pages
// last closed; colour combo boxes with a custom-colour entry; and the
// preview of a drawing-object type drawn into a rectangle.
#pragma once
#include <windows.h>

#include <cstdint>

#include "dialogs/dialog_base.h"
#include "dialogs/tabbed_dialog.h"

class ComboControl;
class DialogControl;
struct DefaultAttributeSet;
struct DeviceContext;
class PropertySheetDialog;

constexpr int kPropertySheetSlots = 20;

class PropertySheetPage : public PresetItemDialog {
public:
    PropertySheetPage() = default;
    // 1 when the page wants to be added.
    virtual int CanJoinSheet() { return 1; }
    virtual void OnSheetNotify(intptr_t) {}
    // 0 vetoes closing the sheet.
    virtual int CanLeaveSheet(intptr_t) { return 1; }
    // Repaints the whole window that owns the page's window.
    void RedrawOwner();

    int32_t pageTemplate = 0;
    PropertySheetDialog* sheet = nullptr;
};

class PropertySheetDialog : public TabbedDialog {
public:
    PropertySheetDialog() = default;
    ~PropertySheetDialog() override;
    void SetCaption(const wchar_t* text) { captionText = text; }
    // The sheet takes the page (and deletes it when no slot takes it); 1
    // when it was added.
    int AddPage(PropertySheetPage* page);
    void NotifyPages(intptr_t argument);
    int CanClose();
    int PreCreate() override;
    int Destroy() override;
    // Deletes the pages of every slot; 1.
    int DestroyPages();
    virtual int OnCreatePages() { return 1; }
    virtual void OnPageNotify() {}
    // startPage < 0: the page remembered for this set of pages; > 0 the page
    // of that template; 0 the first. 1 when the sheet was confirmed.
    int Run(HWND owner, int startPage);
    // The set of pages as one key (two bits of each page id, shifted in).
    int32_t PageComboKey() const;
    void SelectPageById(int32_t id);
    int32_t CurrentPageId() const;

    int32_t frameTemplateId = 0;
    const wchar_t* captionText = nullptr;  // not owned
    PropertySheetPage* sheetPages[kPropertySheetSlots] = {};
};

// Which page each set of pages was last left on, newest first (one for the
// program; a 31st pair takes the entry pushed out).
struct StartPageMemory {
    static constexpr int kSets = 30;
    int32_t keys[kSets + 1] = {};
    int32_t ids[kSets + 1] = {};
    int32_t Lookup(int32_t key) const;
    void Remember(int32_t key, int32_t id);
};
StartPageMemory& GetStartPageMemory();

void SetControlShown(DialogControl* control, int shown);
void SetColourCombo(ComboControl* combo, COLORREF colour, int withAutomatic);
COLORREF GetColourCombo(ComboControl* combo, int withAutomatic);
// A sample object of the type fitted into the rectangle and drawn; the
// result of its drawing, 0 when the type makes no object.
int DrawTypePreview(DeviceContext* dc, const RECT& rect, int32_t type, int32_t variant,
                    const DefaultAttributeSet* attributes, const wchar_t* text);
