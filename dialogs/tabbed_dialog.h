// Tabbed dialogs: one modal frame window (template 11601, or 11611 for the
// second variant) holding up to fifteen page windows, the first ten with a
// tab in a row above them, scroll arrows for a row that does not fit, an
// optional caption button, and OK and Cancel. Each page is a bound dialog
// created as a child of the frame.
#pragma once
#include <windows.h>

#include <cstdint>

#include "dialogs/dialog_base.h"

constexpr int kMaxTabbedPages = 15;
constexpr int kMaxPageTabs = 10;
constexpr int kFirstPageTabId = 15;
constexpr int kCaptionButtonId = 2525;
constexpr int kPreviousTabId = 2526;
constexpr int kNextTabId = 2527;
constexpr int kTabbedFrameTemplate = 11601;
constexpr int kTabbedFrameTemplate2 = 11611;

struct DialogRecord;

struct TabbedPageEntry {
    int32_t templateId;
    BoundProc procedure;  // null: the engine's default procedure
    DialogItem* items;
    int32_t itemCount;
    uintptr_t userData;
    HWND window;  // before the pages are made: 1 for the start page, else 0
    int32_t rememberedDefault;
    int32_t helpContext;
    int32_t tabWidth;
    int16_t removed;
};

struct TabbedDialogRecord {
    int32_t count;
    int32_t startPage;
    int32_t titleId;
    wchar_t* titleText;
    TabbedPageEntry* pages;
    int32_t pageWidth, pageHeight;  // dialog units
    int32_t firstTab, lastTab;
    int32_t direction;
    int32_t moreAfter, clipped;
    int32_t rowLimit;
    int32_t current;
    HWND currentWindow;
    HWND frameWindow;
    int32_t arrowsShown;
    int32_t captionId, captionWidth;
    uint32_t flags;  // 1 no button row, 4 keep the bottom edge, 8 keep the right edge
    int32_t removalMode, removalDirection;
    int32_t last;
    int32_t helpContext;  // the context to come back to
    RECT tabRects[kMaxPageTabs];
};

// The page table of a page or frame window, or null.
TabbedDialogRecord* GetTabbedDialogRecord(HWND window);

class TabbedDialog : public DialogBase {
public:
    TabbedDialog();
    ~TabbedDialog() override;
    int AddPage(DialogBase* page, HINSTANCE instance, int templateId, uintptr_t userData, int removed);
    int AddPageTemplate(HINSTANCE instance, int templateId, uintptr_t userData);
    void SetStartPage(int page);
    int GetCurrentPage() const { return record.current; }
    void SetCaption(int textId, int width);
    void SetFrameControlText(int controlId, int textId);
    void ShowPage(int templateId, int show);
    void SwapPages(int templateA, int templateB);
    void SetRemovedMask(uint32_t mask);
    uint32_t GetRemovedMask() const;
    void SetRemovalMode(int mode, int direction);
    void UpdatePages();
    // The page area gets the height (dialog units) and the frame fits
    // around it, its top-left corner kept.
    void ResizePages(int height);

    DialogItem* GetItemTable(int index) override;
    int LoadTemplate(HINSTANCE instance, int templateId, uintptr_t userData) override;  // the frame
    LRESULT AttachDialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Prepare() override;
    int Apply() override;
    int RunModal() override;
    int Destroy() override;

    TabbedPageEntry pages[kMaxTabbedPages] = {};
    DialogBase* pageObjects[kMaxTabbedPages] = {};
    TabbedDialogRecord record = {};

protected:
    int frameTemplate = kTabbedFrameTemplate;
};

int RunTabbedDialog(HINSTANCE instance, HWND owner, int frameTemplateId, TabbedDialogRecord* record,
                    DialogItem* frameItems, int frameItemCount);
LRESULT TabbedDialogProc(DialogItem* items, DialogItem* item, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                         uintptr_t userData);
int IsPageTabControl(DialogRecord* record, int controlId);
void EndTabbedPage(HWND page, int code);
// The page table's entry of the page window, or null.
TabbedPageEntry* FindPageEntry(TabbedDialogRecord* record, HWND page, int* index);
