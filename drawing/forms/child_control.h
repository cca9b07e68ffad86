// The drawing module's own small child-window controls: UniControl, a
// window object bound to a window of the class "UNICONTROL", that sits in
// a dialog (taking place, style and focus from the dialog's control of the
// same id) or is a plain child of any window (id 0); and GridListControl,
// cells in rows and columns with keyboard and mouse selection, a vertical
// scroll bar, optional icons per cell and a selection frame.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;

constexpr wchar_t kUniControlClass[] = L"UNICONTROL";
// The answer to WM_GETDLGCODE of a control that takes no keys.
constexpr int kDialogCodeStatic = DLGC_STATIC;
// The program's own message for keys its keyboard table did not take
// (the virtual key in the high word of lParam), and the dialog
// framework's message that controls pass on to their parent.
constexpr UINT kMsgUntranslatedKey = 1125;
constexpr UINT kMsgDialogKeyUp = 1287;
// The picture id that paints the 3 x 3 grid of icons 2950 to 2958.
constexpr int kIconGridPicture = 2950;

enum CaptureMode : int32_t {
    kCaptureNone = 0,
    kCaptureWhilePressed = 1,
    kCaptureWhileShown = 2,
};

class UniControl {
public:
    UniControl();
    // The window, when there still is one, is destroyed with the object.
    virtual ~UniControl();
    UniControl(const UniControl&) = delete;
    UniControl& operator=(const UniControl&) = delete;

    // ---- the operations, in the order of their slots ----
    virtual void OnCreated();
    virtual void PaintContents(DeviceContext* dc, const RECT& rect);
    virtual void MouseDown(int x, int y, WPARAM keys);
    virtual void MouseUp(int x, int y, WPARAM keys);
    virtual void MouseMove(int x, int y, WPARAM keys);
    virtual void DoubleClick(int x, int y, WPARAM keys);
    virtual void KeyDown(WPARAM wParam, LPARAM lParam);
    virtual void KeyUp(WPARAM wParam, LPARAM lParam);
    virtual void PrivateKey(WPARAM wParam, LPARAM lParam);
    virtual void OnDialogMessage(WPARAM wParam, LPARAM lParam);
    virtual void Char(WPARAM wParam, LPARAM lParam);
    virtual void FocusChanged(int gained);
    virtual void DrawFocus(DeviceContext* dc);

    // ---- non-virtual operations ----
    HWND Create(HWND parentWindow, int id, int x, int y, int width, int height, uint32_t windowStyle,
                const wchar_t* windowName);
    HWND CreateFromTemplate(HWND dialog, int id);
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Show(int shown);
    void NotifyParent(int code);
    void Repaint();
    void SetEnabled(int flag);
    int IsEnabled() const { return enabled; }
    void SetFocusToWindow();
    void MoveTo(int x, int y, int width, int height);
    void SetPictureId(int id) { pictureId = id; }
    void SetBackgroundColour(int colour) { backgroundColour = colour; }
    void SetBorderWidth(int width) { borderWidth = width; }
    // The client rectangle inset by borderWidth + 1 on every side.
    void GetInnerRect(RECT* out) const;
    // The frame, the contents clipped to the inner rectangle, the border
    // and the focus.
    void PaintFrame(DeviceContext* dc);

    // ---- fields, in order ----
    int32_t style = WS_CHILD | WS_VISIBLE;
    int32_t dialogCode = kDialogCodeStatic;
    int32_t borderWidth = 0;
    int32_t backgroundColour = -1;  // RGB, or -1 for the dialog background
    int32_t pictureId = 0;
    HWND window = nullptr;
    HWND parent = nullptr;
    int32_t controlId = -1;
    int32_t visible = 1;
    int32_t focused = 0;
    int32_t inTabbedDialog = 0;
    int32_t captureMode = kCaptureNone;
    int32_t enabled = 1;

protected:
    // The dialog background brush (tabbed pages have their own).
    int BackgroundBrushIndex() const { return inTabbedDialog ? 15 : 14; }
};

LRESULT CALLBACK UniControlWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog's focus moves to the control with that id when it exists; 0.
int SetDialogFocusToControl(HWND dialog, int id);
// Controls made so far (0 until the class is registered); tests read it.
int UniControlCount();

class GridListControl : public UniControl {
public:
    GridListControl();

    void OnCreated() override;
    void PaintContents(DeviceContext* dc, const RECT& rect) override;
    void MouseDown(int x, int y, WPARAM keys) override;
    void MouseUp(int x, int y, WPARAM keys) override;
    void MouseMove(int x, int y, WPARAM keys) override;
    void PrivateKey(WPARAM wParam, LPARAM lParam) override;
    void DrawFocus(DeviceContext* dc) override;
    virtual void PaintCellFrame(DeviceContext* dc, int i);
    virtual void PaintCell(DeviceContext* dc, int i, const RECT& rect);

    void SetGrid(int rowCount, int columnCount, int cellCount);
    void Select(int i);
    int SelectAndNotify(int i);
    // 1 and the cell's rectangle (right and bottom inclusive) when it is
    // on screen, else 0.
    int CellRect(int i, RECT* out) const;
    // Rows to scroll to bring cell i into view (negative: up).
    int16_t ScrollDelta(int i) const;
    int IsCellVisible(int i) const { return ScrollDelta(i) == 0; }
    int GetSelection() const { return selection; }
    void SetIconBase(int id) { iconBase = id; }
    void SetSelectedIcon(int id) { selectedIcon = id; }
    void SetCellInset(int inset) { cellInset = inset; }
    void SetSelectionHidden(int hidden) { selectionHidden = hidden; }
    int IsSelectionHidden() const { return selectionHidden; }

    int32_t iconBase = 0;
    int32_t selectedIcon = 0;
    int32_t tracking = 0;
    int32_t cellInset = 3;
    uint16_t rows = 0, columns = 0, count = 0;
    int32_t selection = -1;
    int32_t selectionHidden = 0;

protected:
    int ScrollPosition() const;
    // The cell under a point strictly inside its rectangle that a click
    // may select; -1 for none.
    int CellAt(int x, int y) const;
};
