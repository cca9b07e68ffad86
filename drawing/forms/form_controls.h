// Form controls: drawing objects that look and act like dialog controls
// inside a document (a check box, a drop-down list, a label and a group
// box). They stay usable in a read-only document: a click anywhere on a
// check box toggles it and a click anywhere on a list opens its drop-down;
// in an editable document only the box or the drop-down button reacts and
// the rest of the control is selected like any drawing object.
#pragma once
#include <windows.h>

#include <cstdint>

#include "base/text_holder.h"
#include "drawing/draw_object.h"
#include "drawing/forms/control_item_list.h"
#include "drawing/forms/form_control_factory.h"
#include "drawing/forms/popup_list.h"
#include "drawing/render/attribute_records.h"

struct DeviceContext;

// Type codes: 20 to 29 are form controls; classes exist for four.
constexpr int kFormCheckBox = 20;
constexpr int kFormList = 21;
constexpr int kFormLabel = 22;
constexpr int kFormGroupBox = 24;
constexpr int kFormControlFirst = 20;
constexpr int kFormControlLast = 29;

// Paint flags.
constexpr int kPaintReadOnly = 1;
constexpr int kPaintFeedback = 2;  // selection feedback
constexpr int kPaintNotScreen = 4;  // printing and other output

// Text id of the undo step of a changed value.
constexpr int kControlValueUndoText = TEXT_ID(25141);

class FormControlObject : public DrawObject {
public:
    explicit FormControlObject(int type);
    ~FormControlObject() override;

    int32_t GetTypeCode() const override { return typeCode; }
    void Draw(const ObjectPaintRequest& request) override;
    void DrawSelectionFrame(const ObjectPaintRequest& request, int withHandles) override;
    void HitTest(const DragState& drag, ObjectHit* hit) override;
    void EndTracking() override;
    void BeginTracking(const DragState& mouse) override;
    int IsOrdinaryShape() const override { return 0; }

    // ---- the operations form controls add, in the order of their slots ----
    // Makes the caption follow the value.
    virtual void SyncCaption() {}
    // The value words into the buffer when it is given; their count.
    virtual int GetValues(int32_t* words) const;
    // The first n value words (at most two).
    virtual void SetValues(const int32_t* words, int n);
    // Item list number `which`, or null.
    virtual ControlItemList* GetItemList(int which);
    virtual void NotifyValueChanged();
    virtual void Activate(const DragState& mouse);
    // 1 when the point (document units) lies on the part that reacts.
    virtual int HitActivePart(int32_t x, int32_t y) const;
    virtual void Paint(DeviceContext* dc, const RECT& rect, int flags) = 0;

    // ---- non-virtual operations ----
    using DrawObject::CopyFrom;
    void CopyFrom(const FormControlObject& source);
    // An undo step of the current values on the host's current page.
    void RecordValueUndo();
    void FitToDefaultSize(int anchorTopLeft);
    int RefreshItemLists(ControlItemList::SourceCallback callback, void* argument);
    // The caption in the attribute font, vertically centred in the
    // rectangle (document units), left-aligned or centred.
    void DrawControlCaption(DeviceContext* dc, const RECT& rect, int centred);

    // ---- fields, in order ----
    ControlFontAttributes attributes;
    WideTextHolder caption;
    int32_t typeCode;
    int32_t pressed = 0;

protected:
    // An empty caption becomes the object's name, for good.
    void TakeNameAsCaption();
    // The caption measured in the attribute font on the context; 0 when it
    // does not measure. The font's ascent too when asked.
    int MeasureCaption(DeviceContext* dc, const wchar_t* text, SIZE* size, int32_t* ascent) const;
};

class CheckBoxFormControl : public FormControlObject {
public:
    CheckBoxFormControl();

    void GetDefaultSize(int32_t* width, int32_t* height) const override;
    DrawObject* Clone() const override;
    int GetValues(int32_t* words) const override;
    void SetValues(const int32_t* words, int n) override;
    void Activate(const DragState& mouse) override;
    int HitActivePart(int32_t x, int32_t y) const override;
    void Paint(DeviceContext* dc, const RECT& rect, int flags) override;

    void Toggle();
    // `checked`; the name (at most n - 1 characters) into the buffer when
    // one is given.
    int CopyName(wchar_t* buffer, int n) const;

    int32_t defined = 1;
    int32_t checked = 0;
    int32_t boxSize = 0;
};

class ListFormControl : public FormControlObject {
public:
    ListFormControl();
    ~ListFormControl() override;

    void GetDefaultSize(int32_t* width, int32_t* height) const override;
    DrawObject* Clone() const override;
    void GetRedrawBounds(RECT* out, int flag) const override;
    void HitTest(const DragState& drag, ObjectHit* hit) override;
    void HitTestHandles(const DragState& drag, ObjectHit* hit, int showExtras) override;
    void SyncCaption() override;
    int GetValues(int32_t* words) const override;
    void SetValues(const int32_t* words, int n) override;
    ControlItemList* GetItemList(int which) override;
    void NotifyValueChanged() override;
    void Activate(const DragState& mouse) override;
    int HitActivePart(int32_t x, int32_t y) const override;
    void Paint(DeviceContext* dc, const RECT& rect, int flags) override;

    // `selection`; the caption (at most capacity - 1 characters) into the
    // buffer when one is given.
    int GetCaption(wchar_t* buffer, int capacity = 101) const;
    void FreeOpenTexts();

    // What the drop-down window reads.
    class ItemSource : public ListItemSource {
    public:
        explicit ItemSource(ListFormControl* owner) : owner_(owner) {}
        int Count() override;
        int CurrentIndex() override;
        void GetItemText(int i, wchar_t* buffer, int capacity) override;
        int LineHeight() override;
        int VisibleLines() override;
        FontObject* MakeFont() override;
        COLORREF Colour(int kind) override;
        int Select(int i) override;
        void Closed() override;

    private:
        ListFormControl* owner_;
    };

    ItemSource itemSource{this};
    int32_t selection = 1;
    int32_t dropDownLines = 8;
    ControlItemList items;
    int32_t openLineSize = 0;
    int32_t changePending = 0;
    wchar_t** openTexts = nullptr;

private:
    // The square right of the bounds that holds the drop-down button.
    int InButton(int32_t x, int32_t y) const;
};

class LabelFormControl : public FormControlObject {
public:
    LabelFormControl() : FormControlObject(kFormLabel) {}
    void GetDefaultSize(int32_t* width, int32_t* height) const override;
    DrawObject* Clone() const override;
    void Paint(DeviceContext* dc, const RECT& rect, int flags) override;
};

class GroupBoxFormControl : public FormControlObject {
public:
    GroupBoxFormControl() : FormControlObject(kFormGroupBox) {}
    void GetDefaultSize(int32_t* width, int32_t* height) const override;
    DrawObject* Clone() const override;
    void HitTest(const DragState& drag, ObjectHit* hit) override;
    void Paint(DeviceContext* dc, const RECT& rect, int flags) override;
};

// The object as a form control, or null.
FormControlObject* AsFormControl(DrawObject* object);
