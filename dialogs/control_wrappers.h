// Control wrappers: a dialog class holds one per control it works with. A
// wrapper binds itself to the template item of its control id and works on
// the item in every phase of the dialog (before the window exists, while it
// runs, after it closed), pushing each change to the live controls when the
// window exists; without an item it works on the live control directly.
#pragma once
#include <windows.h>

#include <cstdint>

#include "base/wide_string.h"
#include "controls/dialog_item.h"

class DialogBase;
struct PtrArray;

class DialogControl : public RootObject {
public:
    DialogControl() = default;
    ~DialogControl() override = default;
    DialogControl(const DialogControl&) = delete;
    DialogControl& operator=(const DialogControl&) = delete;

    // Given by the owner's member enumeration.
    void BindTo(DialogBase* dialog, int id);
    virtual int IsUndeterminedLive();

    DialogItem* BindItem();
    void MarkChanged();
    void SuspendRedraw();
    void ResumeRedraw();

    void Enable(int on);
    int IsEnabled();
    void SetHidden(int hide);
    int IsHidden();
    void ChangeItemFlags(uint32_t set, uint32_t clear);
    uint32_t GetItemFlags();
    void SetUndetermined(int on);
    int IsUndetermined();
    int Focus();
    int GetCheck();
    void SetCheck(int state);
    int GetValue();
    void SetValue(int v);
    int32_t GetNumber();
    void SetNumber(int32_t n);
    void SetRange(int32_t minimum, int32_t maximum);
    void SetRange16(int16_t minimum, int16_t maximum);
    int GetTextLength();
    int GetText(wchar_t* buffer, int n);
    WideString GetTextString();
    void SetLiveText(const wchar_t* text);
    int GetLiveText(wchar_t* buffer, int n);
    int ReadMeasure(int32_t* value, int check);
    void PutMeasure(int32_t v);
    void SetMeasure(int32_t v, int convert);
    int GetMeasure(int32_t* value, int convert);

    int32_t controlId = 0;
    DialogItem* item = nullptr;
    int32_t exactOnce = 0;
    int32_t liveRefresh = 1;
    int32_t refreshPending = 0;
    DialogBase* ownerDialog = nullptr;  // the owner (a pointer, not the 32-bit user value)

protected:
    HWND LiveWindow() const;
    LRESULT Live(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Copies the text into the item's buffer, or into `own` grown to fit.
    bool StoreText(const wchar_t* text, wchar_t** own, int minimumCapacity);
};

class TextControl : public DialogControl {
public:
    ~TextControl() override;
    void SetTextIfChanged(const wchar_t* text);
    void SetTextById(uint32_t textId);
    wchar_t* ownText = nullptr;
};

class TriStateCheckControl : public TextControl {
public:
    int IsUndeterminedLive() override;
};

class CheckControl : public DialogControl {
public:
    int IsUndeterminedLive() override;
};

class EditControl : public DialogControl {
public:
    ~EditControl() override;
    int IsUndeterminedLive() override;
    void SetText(const wchar_t* text);
    void SetTextById(uint32_t textId);
    uint32_t GetSelection();
    void SetSelection(int start, int end);
    int GetCaret();
    void SetCaret(int pos);
    void InsertTextAt(int pos, const wchar_t* text);
    LRESULT Send1157(LPARAM value);
    wchar_t* ownText = nullptr;
};

// The string store shared by lists and combos.
class StringListControl : public DialogControl {
public:
    ~StringListControl() override;
    int GetCount();
    int AddString(const wchar_t* text);
    int InsertString(const wchar_t* text, int index);
    int DeleteString(int index);
    void Clear();
    int GetSelection();
    void SetSelection(int index);
    int GetItemText(int index, wchar_t* buffer, int n);
    int FindString(int start, const wchar_t* text);
    int FindExact(int start, const wchar_t* text);
    int SelectString(int start, const wchar_t* text);
    void SetSorted(int on);
    PtrArray* store = nullptr;

protected:
    bool combo = false;
    PtrArray* Store(bool importTemplate);
    void Publish();
};

class ListControl : public StringListControl {
public:
    int IsUndeterminedLive() override;
    int GetSelectedText(wchar_t* buffer, int n);
    LRESULT Send1200(WPARAM wParam);
    LRESULT Send1201(WPARAM wParam);
};

class ComboControl : public StringListControl {
public:
    ComboControl() { combo = true; }
    ~ComboControl() override;
    int IsUndeterminedLive() override;
    int GetText(wchar_t* buffer, int n);
    void SetText(const wchar_t* text);
    int GetDropCount();
    wchar_t* editText = nullptr;
};
