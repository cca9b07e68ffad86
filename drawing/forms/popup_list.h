// The drop-down window of list form controls: one grid list for the whole
// program, shown below a control as a child of the view window, that
// reads the control through ListItemSource and hands the chosen line back.
#pragma once
#include <windows.h>

#include "drawing/forms/child_control.h"

struct FontObject;

// What the drop-down window reads of the control it was opened for.
class ListItemSource {
public:
    virtual int Count() = 0;
    virtual int CurrentIndex() = 0;
    // At most capacity - 1 characters, terminated; empty for no line i.
    virtual void GetItemText(int i, wchar_t* buffer, int capacity) = 0;
    virtual int LineHeight() = 0;
    virtual int VisibleLines() = 0;
    // A font for device pixels; the caller destroys it.
    virtual FontObject* MakeFont() = 0;
    // 0 background, 1 text, 2 selected background, 3 selected text.
    virtual COLORREF Colour(int kind) = 0;
    virtual int Select(int i) = 0;
    virtual void Closed() = 0;

protected:
    ~ListItemSource() = default;
};

class PopupListControl : public GridListControl {
public:
    PopupListControl();

    void OnCreated() override;
    void MouseDown(int x, int y, WPARAM keys) override;
    void MouseUp(int x, int y, WPARAM keys) override;
    void MouseMove(int x, int y, WPARAM keys) override;
    void PrivateKey(WPARAM wParam, LPARAM lParam) override;
    void FocusChanged(int gained) override;
    void PaintCellFrame(DeviceContext* dc, int i) override;
    void PaintCell(DeviceContext* dc, int i, const RECT& rect) override;

    // Takes the selection (none when it is -1), tells the source, redraws
    // the control and goes.
    void Close();

    ListItemSource* source = nullptr;
    RECT controlRect = {0, 0, 0, 0};  // the control in the parent's pixels

private:
    bool closing_ = false;
};

// Opens the drop-down below the rectangle (pixels of the parent window);
// 1, also when its window could not be made.
int ShowPopupList(HWND parent, const RECT& rect, ListItemSource* source);
int IsPopupListOpen();
// The drop-down window while it is open (tests drive it), else null.
PopupListControl* GetPopupList();
// Closes an open drop-down without passing a selection on (its control
// goes, or the program ends).
void CancelPopupList(ListItemSource* source);
