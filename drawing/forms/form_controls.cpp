/*
 * Draws, hit-tests and operates the form controls on top of DrawObject. Draw and
 * DrawSelectionFrame choose the flags and call the control's Paint, which shows the body in the
 * first pass and the focus or button in the feedback pass. HitTest asks HitActivePart about the
 * reacting part, and BeginTracking asks again before it calls Activate, which records the undo
 * step ahead of the change. A check box changes and reports at once, while a list copies its item
 * texts, opens the shared drop-down window and reports the choice from its next Paint.
 */
#include "drawing/forms/form_controls.h"

#include <cstring>
#include <cwchar>
#include <new>

#include "base/memory.h"
#include "base/string_functions.h"
#include "drawing/forms/child_window_services.h"
#include "drawing/forms/control_drawing.h"
#include "drawing/edit/drawing_undo.h"
#include "drawing/host/tracking_records.h"
#include "drawing/render/selection_handles.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "graphics/text_runs.h"

namespace {

// The rounding service is optional; without it the length stays as it is and the drawing is merely
// not aligned to whole pixels.
int32_t RoundToPixels(const DeviceContext* dc, int32_t length) {
    auto round = GetChildWindowServices().deviceToLogicalWidthRounded;
    return round ? round(dc, length) : length;
}

// A rectangle of document units as device pixels, ordered.
RECT ToDevice(const DeviceContext* dc, const RECT& r) {
    int32_t p[4] = {r.left, r.top, r.right, r.bottom};
    MapPointsToDevice(dc, p, 2);
    // A mapping may mirror an axis, which leaves left greater than right or top greater than
    // bottom. The width and height arithmetic in the Paint methods relies on ordered edges.
    OrderPair(&p[0], &p[2]);
    OrderPair(&p[1], &p[3]);
    return {p[0], p[1], p[2], p[3]};
}

void FillWithColour(DeviceContext* dc, const RECT& r, COLORREF colour) {
    BrushObject* brush = CreateBrush(kBrushSolid, colour, 0, 0);
    if (!brush) return;
    FillDeviceRect(dc, r.left, r.top, r.right, r.bottom, brush);
    DestroyBrush(brush);
}

// Cuts the text to capacity - 1 characters and ends it with a null: capacity 5 turns "abcdef" into
// "abcd". A null text gives an empty string, and without a usable buffer nothing is written.
void CopyBounded(wchar_t* buffer, int capacity, const wchar_t* text) {
    if (!buffer || capacity <= 0) return;
    int n = 0;
    for (; text && text[n] && n < capacity - 1; ++n) buffer[n] = text[n];
    buffer[n] = 0;
}

}  // namespace

// ---- the base ---------------------------------------------------------------------

FormControlObject::FormControlObject(int type) : DrawObject(type), typeCode(type) {
    // ListFormControl's constructor runs after this and overrides two of these attributes.
    InitControlFontAttributes(&attributes);
}

FormControlObject::~FormControlObject() = default;

// Copies what all controls share. The type code comes from the constructor of the copy, the
// pressed state stays behind because it belongs to a running interaction, and value fields are
// left to each Clone.
void FormControlObject::CopyFrom(const FormControlObject& source) {
    DrawObject::CopyFrom(source);
    attributes = source.attributes;
    caption.AssignHolder(source.caption);
}

// Controls without a value, here the label and the group box, keep these defaults: no value words,
// no item list, no reacting part.
int FormControlObject::GetValues(int32_t*) const { return 0; }
void FormControlObject::SetValues(const int32_t*, int) {}
ControlItemList* FormControlObject::GetItemList(int) { return nullptr; }
void FormControlObject::NotifyValueChanged() { HostControlAction(hostItemData); }
void FormControlObject::Activate(const DragState&) {}
int FormControlObject::HitActivePart(int32_t, int32_t) const { return 0; }

// Called from Paint, so drawing a control can change its stored caption. After that a new object
// name no longer shows in the control.
void FormControlObject::TakeNameAsCaption() {
    if (caption.GetLength() == 0 && name.GetLength() > 0) caption.AssignHolder(name);
}

// The text need not be the control's caption: a list passes its items one by one. The size is
// zeroed first and so is defined on failure, but the ascent is left untouched when there is no
// text or no font, so callers preset it.
int FormControlObject::MeasureCaption(DeviceContext* dc, const wchar_t* text, SIZE* size, int32_t* ascent) const {
    *size = {0, 0};
    if (!dc || !text || !*text) return 0;
    FontObject* font = CreateControlFont(dc, attributes);
    if (!font) return 0;
    FontObject* previous = SetDCFont(dc, font);
    const bool measured = MeasureTextRun(dc, text, int32_t(std::wcslen(text)), size);
    if (ascent) {
        FontMetrics m = {};
        *ascent = UpdateFontMetrics(dc, font, &m) ? m.ascent : 0;
    }
    // The font must leave the context before it is destroyed.
    SetDCFont(dc, previous);
    DestroyFontObject(font);
    return measured ? 1 : 0;
}

void FormControlObject::Draw(const ObjectPaintRequest& request) {
    DeviceContext* dc = request.dc;
    if (!dc) return;
    int flags;
    // A request without the cache counts as output other than the screen: the print flag decides
    // there, unless the host prints hidden objects too. On the screen IsShown decides instead.
    if (!request.useCache) {
        if (!(this->flags & kDrawFlagPrinted) && !HostPrintHiddenObjects()) return;
        flags = kPaintNotScreen;
    } else {
        if (!IsShown()) return;
        flags = 0;
    }
    if (HostIsReadOnly()) flags |= kPaintReadOnly;
    // Has to come before the background and the text colour below are read from the attributes.
    ResolveControlFontColors(&attributes);
    RECT r;
    GetBounds(&r);
    // Only these types follow the host's plain look, and only on the screen; it takes precedence
    // over the control's own opaque background.
    const bool shaded = typeCode == kFormCheckBox || typeCode == kFormList || typeCode == 23;
    if (!(flags & kPaintNotScreen) && shaded && HostPlainFormControls()) {
        FillLogicalRect(dc, &r, GetStockBrush(2));
    } else if (attributes.opaque && typeCode != 28) {
        if (BrushObject* brush = CreateBrush(kBrushSolid, attributes.backColor, 0, 0)) {
            FillLogicalRect(dc, &r, brush);
            DestroyBrush(brush);
        }
    }
    const COLORREF previous = SetDCTextColour(dc, attributes.textColor);
    Paint(dc, r, flags);
    SetDCTextColour(dc, previous);
    // The base class draws last, so whatever it adds lies over the control.
    DrawObject::Draw(request);
}

void FormControlObject::DrawSelectionFrame(const ObjectPaintRequest& request, int withHandles) {
    DeviceContext* dc = request.dc;
    if (!dc) return;
    const int readOnly = HostIsReadOnly() ? kPaintReadOnly : 0;
    if (withHandles) {
        RECT r;
        GetBounds(&r);
        const COLORREF previous = SetDCTextColour(dc, attributes.textColor);
        // The feedback pass uses the text colour as the attributes hold it; unlike Draw, it does
        // not resolve the colours first.
        Paint(dc, r, kPaintFeedback | readOnly);
        SetDCTextColour(dc, previous);
        // A read-only document shows no frame and no handles.
        if (readOnly) return;
    }
    DrawObject::DrawSelectionFrame(request, withHandles);
}

void FormControlObject::HitTest(const DragState& drag, ObjectHit* hit) {
    DrawObject::HitTest(drag, hit);
    // The base class decides first. Only a hit on this object's inside or outside part can turn
    // into a control hit, so a hit of another kind, or on another object, keeps its meaning.
    if (hit->object != this || (hit->kind != kTrackOutsidePart && hit->kind != kTrackInside)) return;
    const int part = HitActivePart(drag.x, drag.y);
    if (part == 1) hit->kind = kTrackControl;
    if (part == 2) hit->kind = kTrackControlSecond;
}

// Does nothing unless the control is pressed, which avoids a needless repaint.
void FormControlObject::EndTracking() {
    if (!pressed) return;
    pressed = 0;
    Invalidate();
}

// Tests the point again, so a press beside the reacting part activates nothing.
void FormControlObject::BeginTracking(const DragState& mouse) {
    if (HitActivePart(mouse.x, mouse.y)) Activate(mouse);
}

// Call this before changing a value, because the step is made from the control as it stands.
// Without a current page or without an action the change simply goes ahead with no undo step.
void FormControlObject::RecordValueUndo() {
    DrawingPage* page = HostGetCurrentPage();
    if (!page) return;
    RecordUndoAction* action = NewControlValueUndoAction(this, page);
    if (!action) return;
    HostRecordUndo(action);
    action->Release(1);
}

void FormControlObject::FitToDefaultSize(int anchorTopLeft) {
    int32_t w = 0, h = 0;
    GetDefaultSize(&w, &h);
    ObjectGeometry& g = geometry;
    if (anchorTopLeft) {
        g.right = g.left + w;
        g.bottom = g.top + h;
    } else {
        // Keeps the centre. The sums are taken before any edge is overwritten: with left 100,
        // right 300 and a width of 100, sx is 400 and the new edges are 150 and 250.
        const double sx = g.left + g.right, sy = g.top + g.bottom;
        g.left = (sx - w) / 2;
        g.right = (sx + w) / 2;
        g.top = (sy - h) / 2;
        g.bottom = (sy + h) / 2;
    }
    RecomputeGeometry();
}

// Asks for list numbers 0 and 1 and skips the null ones. The result is 1 when at least one list
// changed, and a change in the first does not stop the refresh of the second.
int FormControlObject::RefreshItemLists(ControlItemList::SourceCallback callback, void* argument) {
    int changed = 0;
    for (int which = 0; which < 2; ++which)
        if (ControlItemList* list = GetItemList(which))
            if (list->RefreshWith(callback, argument)) changed = 1;
    return changed;
}

void FormControlObject::DrawControlCaption(DeviceContext* dc, const RECT& rect, int centred) {
    const int32_t length = caption.GetLength();
    if (!dc || length == 0) return;
    FontObject* font = CreateControlFont(dc, attributes);
    if (!font) return;
    FontObject* previousFont = SetDCFont(dc, font);
    SIZE size = {0, 0};
    if (MeasureTextRun(dc, caption.GetText(), length, &size)) {
        // Alignment and background colour are set for this one run and put back afterwards, since
        // the context belongs to the caller.
        const UINT align = SetDCTextAlign(dc, TA_LEFT | TA_TOP);
        const COLORREF back = SetDCBackColour(dc, kTransparent);
        // Centring splits the spare width: a rectangle from 0 to 1000 and a text 400 wide start at
        // 300. A text larger than the rectangle starts outside it, and the clipping in the output
        // call cuts it off.
        const int32_t x = RoundToPixels(dc, centred ? (rect.left + rect.right - size.cx) / 2 : rect.left);
        const int32_t y = RoundToPixels(dc, (rect.top + rect.bottom - size.cy) / 2);
        DrawTextRun(dc, x, y, ETO_CLIPPED, &rect, caption.GetText(), length, nullptr, 0);
        SetDCBackColour(dc, back);
        SetDCTextAlign(dc, align);
    }
    SetDCFont(dc, previousFont);
    DestroyFontObject(font);
}

// A null object gives null as well, as dynamic_cast does for a null pointer.
FormControlObject* AsFormControl(DrawObject* object) { return dynamic_cast<FormControlObject*>(object); }

// Allocation does not throw, so callers must expect null even for a known type code.
DrawObject* CreateFormControl(int32_t type) {
    switch (type) {
    case kFormCheckBox: return new (std::nothrow) CheckBoxFormControl();
    case kFormList: return new (std::nothrow) ListFormControl();
    case kFormLabel: return new (std::nothrow) LabelFormControl();
    case kFormGroupBox: return new (std::nothrow) GroupBoxFormControl();
    default: return nullptr;
    }
}

// ---- check box ----------------------------------------------------------------------

CheckBoxFormControl::CheckBoxFormControl() : FormControlObject(kFormCheckBox) {}

// The width is the text plus one ascent, because Paint starts the caption one ascent right of the
// left edge. The fixed size stands when there is no text or it cannot be measured; the name stands
// in for an empty caption without being stored.
void CheckBoxFormControl::GetDefaultSize(int32_t* width, int32_t* height) const {
    *width = 2200;
    *height = 240;
    const wchar_t* text = caption.GetLength() ? caption.GetText() : name.GetText();
    SIZE size;
    int32_t ascent = 0;
    if (MeasureCaption(HostGetMeasuringDC(), text, &size, &ascent)) {
        *width = size.cx + ascent;
        *height = size.cy;
    }
}

// The box size is not copied. It stays 0 in the copy until the first Paint, and until then no
// point of an editable copy hits the box.
DrawObject* CheckBoxFormControl::Clone() const {
    auto* copy = new (std::nothrow) CheckBoxFormControl();
    if (!copy) return nullptr;
    copy->CopyFrom(*this);
    copy->defined = defined;
    copy->checked = checked;
    return copy;
}

int CheckBoxFormControl::GetValues(int32_t* words) const {
    if (words) {
        words[0] = defined;
        words[1] = checked;
    }
    return 2;
}

// Takes as many words as are given, so one word changes `defined` alone. Neither repaints nor
// notifies; that is left to the caller.
void CheckBoxFormControl::SetValues(const int32_t* words, int n) {
    if (!words) return;
    if (n > 0) defined = words[0];
    if (n > 1) checked = words[1];
}

void CheckBoxFormControl::Activate(const DragState&) { Toggle(); }

int CheckBoxFormControl::HitActivePart(int32_t x, int32_t y) const {
    // In a read-only document every point counts, even one outside the control, so the caller must
    // already know that the control was hit.
    if (HostIsReadOnly()) return 1;
    if (boxSize < 0) return 0;
    RECT b;
    GetBounds(&b);
    // Repeats the vertical centring of Paint with the size stored there. The comparisons are
    // strict: with left 100 and a box size of 200, x from 101 to 299 hits.
    const int32_t y0 = (b.top + b.bottom - boxSize) / 2;
    return b.left < x && x < b.left + boxSize && y0 < y && y < y0 + boxSize ? 1 : 0;
}

void CheckBoxFormControl::Toggle() {
    // The undo step comes first so that it holds the old state.
    RecordValueUndo();
    defined = 1;
    // Flips 0 and 1 and expects no other value. An undefined box becomes defined and flips in the
    // same click.
    checked = 1 - checked;
    Invalidate();
    NotifyValueChanged();
}

// Without a buffer this is a plain query of the state.
int CheckBoxFormControl::CopyName(wchar_t* buffer, int n) const {
    if (buffer) DrawObject::CopyName(buffer, n);
    return checked;
}

void CheckBoxFormControl::Paint(DeviceContext* dc, const RECT& r, int flags) {
    int32_t ascent = 0, height = 0;
    if (FontObject* font = CreateControlFont(dc, attributes)) {
        FontMetrics m = {};
        if (UpdateFontMetrics(dc, font, &m)) {
            ascent = m.ascent;
            height = m.height;
        }
        DestroyFontObject(font);
    }
    // The ascent less the part of the font below the baseline: ascent 180 and height 240 give a
    // box of 120. Without a font both are 0, so no box is drawn. HitActivePart uses the value
    // until the next Paint.
    boxSize = ascent - (height - ascent);
    if (boxSize > 0) {
        const int32_t s = RoundToPixels(dc, boxSize);
        const int32_t top = r.top + RoundToPixels(dc, (r.bottom - r.top - s) / 2);
        // The corners are mapped to pixels before the pixel mapping starts. That mapping ends with
        // this block, so the caption below is again placed in document units.
        RECT box = ToDevice(dc, {r.left, top, r.left + s, top + s});
        PixelMappingScope pixels(dc);
        const int threeD = attributes.threeD ? 1 : 0;
        if (flags & kPaintFeedback) {
            // The focus of a read-only document's box.
            if (flags & kPaintReadOnly) Draw3DFrame(dc, box, 0, 0, attributes.textColor, 2);
            return;
        }
        COLORREF face = attributes.opaque ? attributes.backColor : 0xFFFFFF;
        // An undefined state is shown by a darker face: on white each channel goes from 255 to
        // 192.
        if (!defined) face = AddToColorChannels(face, -63);
        FillWithColour(dc, box, face);
        Draw3DFrame(dc, box, threeD, 1, attributes.textColor, threeD ? 2 : 1);
        if (defined && checked) {
            // The mark's points lie on the box's last pixels, not past them.
            --box.right;
            --box.bottom;
            // The flat frame is one pixel wide, so the mark moves in by one pixel to stay clear of
            // it.
            if (!threeD) InflateRect(&box, -1, -1);
            // The mark is built on thirds of the box. A 3-D box from 0 to 13 shrinks to 12, so w
            // and v are 4 and the points are (0,4), (4,8), (12,0), (12,4), (4,12), (0,8) and (0,4)
            // again, which closes the outline.
            const LONG w = (box.right - box.left) / 3, v = (box.bottom - box.top) / 3;
            const POINT mark[7] = {{box.left, box.top + v},      {box.left + w, box.top + 2 * v},
                                   {box.right, box.top},         {box.right, box.top + v},
                                   {box.left + w, box.bottom},   {box.left, box.top + 2 * v},
                                   {box.left, box.top + v}};
            PenObject* pen = CreatePenObject(PS_SOLID, 0, attributes.textColor);
            BrushObject* brush = CreateBrush(kBrushSolid, attributes.textColor, 0, 0);
            PenObject* previous = dc->currentPen;
            DrawPolygon(dc, mark, 7, pen, brush);
            // The earlier pen goes back before the new one is destroyed, so the context does not
            // keep a destroyed pen.
            SetDCPen(dc, previous);
            DestroyBrush(brush);
            DestroyPen(pen);
        }
    } else if (flags & kPaintFeedback) {
        return;
    }
    TakeNameAsCaption();
    if (caption.GetLength() == 0) return;
    RECT text = r;
    // The caption starts one ascent in, not at the edge of the box: ascent 180 and box 120 leave a
    // gap of 60.
    text.left += ascent;
    if (text.left < r.right) DrawControlCaption(dc, text, 0);
}

// ---- label and group box -----------------------------------------------------------------

void LabelFormControl::GetDefaultSize(int32_t* width, int32_t* height) const {
    *width = 2200;
    *height = 240;
    const wchar_t* text = caption.GetLength() ? caption.GetText() : name.GetText();
    SIZE size;
    // The extra 100 and 50 leave room for the margins that Paint takes off, so that a label of
    // default size can show its whole caption.
    if (MeasureCaption(HostGetMeasuringDC(), text, &size, nullptr)) {
        *width = size.cx + 100;
        *height = size.cy + 50;
    }
}

DrawObject* LabelFormControl::Clone() const {
    auto* copy = new (std::nothrow) LabelFormControl();
    if (copy) copy->CopyFrom(*this);
    return copy;
}

void LabelFormControl::Paint(DeviceContext* dc, const RECT& r, int flags) {
    if (flags & kPaintFeedback) return;
    TakeNameAsCaption();
    RECT text = r;
    // The margins are given in pixels and converted, so they keep their width on the screen at
    // different scales.
    text.left += DeviceToLogicalWidth(dc, 3);
    text.right -= DeviceToLogicalWidth(dc, 3);
    text.top += DeviceToLogicalWidth(dc, 2);
    text.bottom -= DeviceToLogicalWidth(dc, 1);
    DrawControlCaption(dc, text, 0);
}

void GroupBoxFormControl::GetDefaultSize(int32_t* width, int32_t* height) const {
    *width = 3000;
    *height = 2000;
}

DrawObject* GroupBoxFormControl::Clone() const {
    auto* copy = new (std::nothrow) GroupBoxFormControl();
    if (copy) copy->CopyFrom(*this);
    return copy;
}

void GroupBoxFormControl::HitTest(const DragState& drag, ObjectHit* hit) {
    POINT tolerance = {HostHitTolerance(), HostHitTolerance()};
    HostPixelsToDocument(&tolerance, 1);
    RECT b;
    GetBounds(&b);
    const int32_t x = drag.x, y = drag.y;
    // The top limit also leaves out the caption line. For a box of 3000 by 2000 at the origin,
    // font height 200 and tolerance 30, x from 31 to 2969 and y from 231 to 1969 count as inside;
    // the border and caption still hit the group box.
    if (b.left + tolerance.x < x && x < b.right - tolerance.x && b.top + attributes.fontHeight + tolerance.y < y &&
        y < b.bottom - tolerance.y) {
        // Clicks inside the frame reach the objects below.
        hit->kind = kTrackNothing;
        return;
    }
    FormControlObject::HitTest(drag, hit);
}

void GroupBoxFormControl::Paint(DeviceContext* dc, const RECT& r, int flags) {
    if (flags & kPaintFeedback) return;
    TakeNameAsCaption();
    const int32_t fs = attributes.fontHeight;
    // The top edge runs at half the font height, through the middle of the caption line. With the
    // corner at 0, font height 200 and a caption 600 wide, y is 100, the line breaks off at x0 =
    // 200 and resumes at xEnd = 900.
    const int32_t y = r.top + fs / 2;
    const int32_t x0 = r.left + fs;
    SIZE size;
    const int measured = MeasureCaption(dc, caption.GetText(), &size, nullptr);
    const int32_t xEnd = measured ? x0 + 100 + size.cx : x0;
    POINT p[6] = {{x0, y}, {r.left + 1, y}, {r.left + 1, r.bottom - 1}, {r.right - 1, r.bottom - 1},
                  {r.right - 1, y}, {xEnd, y}};
    // When the caption reaches past the right edge, the last piece of the top line is left out; it
    // would otherwise run from the frame outwards.
    const int n = r.right < xEnd ? 5 : 6;
    auto polyline = [&](const POINT* q, COLORREF colour) {
        PenObject* pen = CreatePenObject(PS_SOLID, 0, colour);
        PenObject* previous = SetDCPen(dc, pen);
        MoveToLogical(dc, q[0].x, q[0].y);
        for (int i = 1; i < n; ++i) LineToLogical(dc, q[i].x, q[i].y);
        SetDCPen(dc, previous);
        DestroyPen(pen);
    };
    if (!attributes.threeD) {
        polyline(p, attributes.textColor);
    } else {
        int32_t device[12];
        for (int i = 0; i < 6; ++i) {
            device[2 * i] = p[i].x;
            device[2 * i + 1] = p[i].y;
        }
        // All six points are mapped before the scope begins, because inside it the line calls take
        // pixels.
        MapPointsToDevice(dc, device, 6);
        PixelMappingScope pixels(dc);
        POINT q[6];
        for (int i = 0; i < 6; ++i) q[i] = {device[2 * i], device[2 * i + 1]};
        // The raised look is two outlines, a lighter one first and a darker one a pixel further
        // right and down, drawn over it.
        polyline(q, AddToColorChannels(attributes.textColor, 192));
        for (POINT& point : q) {
            ++point.x;
            ++point.y;
        }
        polyline(q, AddToColorChannels(attributes.textColor, 127));
    }
    // The text starts 50 into the gap and stops at the gap's end or the frame's right edge,
    // whichever comes first.
    RECT text = {x0 + 50, r.top, xEnd < r.right ? xEnd : r.right, r.top + (measured ? size.cy : 0)};
    DrawControlCaption(dc, text, 0);
}

// ---- drop-down list ----------------------------------------------------------------------

ListFormControl::ListFormControl() : FormControlObject(kFormList) {
    attributes.threeD = 1;
    attributes.opaque = 1;
}

ListFormControl::~ListFormControl() {
    // An open drop-down must not outlive the control it reads.
    CancelPopupList(&itemSource);
    // Closing the window already frees the texts through Closed. This covers texts prepared for a
    // window that was never made.
    FreeOpenTexts();
}

// The array ends at its first null entry, as Count also expects. Clearing the pointer makes a
// second call harmless.
void ListFormControl::FreeOpenTexts() {
    if (!openTexts) return;
    for (wchar_t** t = openTexts; *t; ++t) FreeMem(*t);
    FreeMem(openTexts);
    openTexts = nullptr;
}

void ListFormControl::GetDefaultSize(int32_t* width, int32_t* height) const {
    DeviceContext* dc = HostGetMeasuringDC();
    int32_t w = 0, h = 0;
    const int32_t n = items.GetCount();
    // An empty list still runs the loop once, measuring one letter and taking ten times its width.
    for (int32_t i = 0; i < n || (n == 0 && i == 0); ++i) {
        WideTextHolder text;
        if (n == 0)
            text.Assign(L"m");
        else
            items.GetItemText(&text, i);
        SIZE size;
        if (!MeasureCaption(dc, text.GetText(), &size, nullptr)) continue;
        if (n == 0) size.cx *= 10;
        if (size.cx > w) w = size.cx;
        if (size.cy > h) h = size.cy;
    }
    // Adds one line height to the widest item: 800 wide and 240 high gives 1040 by 240. If nothing
    // could be measured, the font height decides: 200 gives 400 high and 4000 wide.
    w += h;
    *height = h >= 1 ? h : 2 * attributes.fontHeight;
    *width = w >= 1 ? w : 10 * *height;
}

// The copy's item source points to the copy itself, and its open texts start as null. So two lists
// never free the same array, and an open drop-down stays with the original.
DrawObject* ListFormControl::Clone() const {
    auto* copy = new (std::nothrow) ListFormControl();
    if (!copy) return nullptr;
    copy->CopyFrom(*this);
    copy->selection = selection;
    copy->dropDownLines = dropDownLines;
    copy->items.CopyFrom(items);
    return copy;
}

void ListFormControl::GetRedrawBounds(RECT* out, int flag) const {
    DrawObject::GetRedrawBounds(out, flag);
    const LONG w = out->right - out->left, h = out->bottom - out->top;
    // The button lies outside the bounds, to their right, so the redraw area grows by its side,
    // the smaller of width and height: 2000 by 240 grows by 240. Without this, parts of the button
    // would be left behind.
    out->right += h < w ? h : w;
}

int ListFormControl::InButton(int32_t x, int32_t y) const {
    RECT b;
    GetBounds(&b);
    const LONG w = b.right - b.left, h = b.bottom - b.top, s = h < w ? h : w;
    // The edges themselves do not count: bounds of 1000 by 240 at the origin give x from 1001 to
    // 1239 and y from 1 to 239.
    return b.right < x && x < b.right + s && b.top < y && y < b.bottom;
}

void ListFormControl::HitTest(const DragState& drag, ObjectHit* hit) {
    // Tested ahead of the base class, because the button lies outside the bounds.
    if (InButton(drag.x, drag.y)) {
        hit->kind = kTrackControl;
        hit->object = this;
        return;
    }
    FormControlObject::HitTest(drag, hit);
}

void ListFormControl::HitTestHandles(const DragState& drag, ObjectHit* hit, int showExtras) {
    DrawObject::HitTestHandles(drag, hit, showExtras);
    // The button covers part of the wrap edge. Dropping that hit lets a click there reach the
    // button.
    if (hit->kind == kTrackWrapEdge && InButton(drag.x, drag.y)) hit->kind = kTrackNothing;
}

void ListFormControl::SyncCaption() {
    // The selection counts from 1 and the items from 0, so selection 3 shows item 2. Zero or a
    // number past the end empties the caption.
    if (selection >= 1 && selection <= items.GetCount()) {
        WideTextHolder text;
        items.GetItemText(&text, selection - 1);
        caption.AssignHolder(text);
    } else {
        caption.Free();
    }
}

int ListFormControl::GetValues(int32_t* words) const {
    if (words) {
        words[0] = selection;
        words[1] = dropDownLines;
    }
    return 2;
}

// Stores the words unchecked and leaves the caption alone; SyncCaption has to follow for the new
// selection to show.
void ListFormControl::SetValues(const int32_t* words, int n) {
    if (!words) return;
    if (n > 0) selection = words[0];
    if (n > 1) dropDownLines = words[1];
}

ControlItemList* ListFormControl::GetItemList(int which) { return which == 1 ? &items : nullptr; }

void ListFormControl::NotifyValueChanged() {
    // The caption is brought up to date first, so the host's action finds the new text.
    SyncCaption();
    FormControlObject::NotifyValueChanged();
}

int ListFormControl::HitActivePart(int32_t x, int32_t y) const {
    if (HostIsReadOnly()) return 1;
    return InButton(x, y);
}

int ListFormControl::GetCaption(wchar_t* buffer, int capacity) const {
    CopyBounded(buffer, capacity, caption.GetText());
    return selection;
}

void ListFormControl::Activate(const DragState&) {
    // Recorded on opening, before the choice is known, since Select later only stores the new
    // index.
    RecordValueUndo();
    POINT size = {0, attributes.fontHeight};
    HostDocumentSizeToPixels(&size, 1);
    openLineSize = size.y;
    FreeOpenTexts();
    // The items are refreshed before they are counted and copied. The window then reads the
    // copies, so later changes to the items do not disturb it.
    items.RefreshFromSource();
    const int32_t n = items.GetCount();
    // One entry more than there are items, for the null that ends the array.
    openTexts = static_cast<wchar_t**>(AllocMem(uint32_t(n + 1) * uint32_t(sizeof(wchar_t*))));
    if (!openTexts) return;
    for (int32_t i = 0; i < n; ++i) {
        WideTextHolder text;
        items.GetItemText(&text, i);
        openTexts[i] = DuplicateWideString(text.GetText());
        // Without memory the list ends here.
        if (!openTexts[i]) break;
    }
    RECT r = {0, 0, 0, 0};
    HostGetControlListRect(hostItemData, &r);
    const LONG w = r.right - r.left, h = r.bottom - r.top;
    // Widens the rectangle by the button's side, so the drop-down spans both the field and its
    // button.
    r.right += h < w ? h : w;
    // The pressed state draws the arrow button as held down until Closed or EndTracking clears it.
    if (ShowPopupList(HostGetViewWindow(), r, &itemSource)) pressed = 1;
}

void ListFormControl::Paint(DeviceContext* dc, const RECT& r, int flags) {
    if (changePending) {
        // A choice from the drop-down is reported here, not in Select. The flag is cleared first,
        // so a repaint caused by the host's action does not report it again.
        changePending = 0;
        NotifyValueChanged();
    }
    const RECT R = ToDevice(dc, r);
    bool drawCaption = false;
    COLORREF savedText = 0;
    bool textChanged = false;
    {
        PixelMappingScope pixels(dc);
        if (!(flags & kPaintFeedback)) {
            if (!(flags & kPaintNotScreen)) Draw3DFrame(dc, R, attributes.threeD, 1, 0, 1);
            drawCaption = true;
        } else if (flags & kPaintReadOnly) {
            // The highlight keeps a margin of 5 document units but at least one pixel, so it stays
            // apart from the frame at small scales.
            POINT inset = {5, 5};
            HostDocumentSizeToPixels(&inset, 1);
            if (inset.x < 1) inset.x = 1;
            if (inset.y < 1) inset.y = 1;
            RECT inner = R;
            InflateRect(&inner, -inset.x, -inset.y);
            savedText = SetDCTextColour(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            textChanged = true;
            if (inner.right > inner.left && inner.bottom > inner.top)
                FillDeviceRect(dc, inner.left, inner.top, inner.right, inner.bottom, GetStockBrush(35));
            drawCaption = true;
        }
        // The button appears in the feedback pass alone, as a square on the right edge of the
        // field.
        if (flags & kPaintFeedback) {
            const LONG s = (R.bottom - R.top) < (R.right - R.left) ? R.bottom - R.top : R.right - R.left;
            const RECT button = {R.right, R.top, R.right + s, R.bottom};
            if (!(flags & kPaintNotScreen)) Draw3DFrame(dc, button, 1, 1, 0, 1);
            DrawArrowButton(dc, button, pressed, 1, kArrowDown, 0);
        }
    }
    // Runs after the pixel mapping has ended, because the rectangle is in document units. In a
    // read-only feedback pass it repeats the caption over the highlight, in the highlight text
    // colour.
    if (drawCaption && R.left < R.right) DrawControlCaption(dc, r, 0);
    if (textChanged) SetDCTextColour(dc, savedText);
}

// ---- what the drop-down window reads ---------------------------------------------------

int ListFormControl::ItemSource::Count() {
    int n = 0;
    if (owner_->openTexts)
        while (owner_->openTexts[n]) ++n;
    return n;
}

// Turns the 1-based selection into a 0-based row; no selection becomes -1.
int ListFormControl::ItemSource::CurrentIndex() { return owner_->selection - 1; }

void ListFormControl::ItemSource::GetItemText(int i, wchar_t* buffer, int capacity) {
    CopyBounded(buffer, capacity, i >= 0 && i < Count() ? owner_->openTexts[i] : L"");
}

// A third more than the font height: 15 pixels give lines of 20.
int ListFormControl::ItemSource::LineHeight() { return owner_->openLineSize * 4 / 3; }

int ListFormControl::ItemSource::VisibleLines() { return owner_->dropDownLines; }

// The window draws in pixels, so the height in document units is replaced in a copy of the
// attributes. The caller destroys the font.
FontObject* ListFormControl::ItemSource::MakeFont() {
    ControlFontAttributes font = owner_->attributes;
    font.fontHeight = owner_->openLineSize;
    return CreateControlFont(nullptr, font);
}

// Kinds 1 and 2 are the normal text and the selected row's background, the others the reverse, so
// the selected row appears with its colours swapped.
COLORREF ListFormControl::ItemSource::Colour(int kind) {
    return kind == 1 || kind == 2 ? owner_->attributes.textColor : owner_->attributes.backColor;
}

// Only stores the choice. Closing the window invalidates the control's area, and the Paint that
// follows sends the notification.
int ListFormControl::ItemSource::Select(int i) {
    owner_->selection = i + 1;
    owner_->changePending = 1;
    return i + 1;
}

// Called after Select when there was a choice, and alone on cancelling. From here on Count is 0.
void ListFormControl::ItemSource::Closed() {
    owner_->pressed = 0;
    owner_->FreeOpenTexts();
}
