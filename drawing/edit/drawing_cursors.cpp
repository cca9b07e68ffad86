/*
 * Chooses the mouse cursor and writes the status text while drawings are edited. Both answers come
 * from the same state of the selection: the creation tool, the last hit, the drag in track and the
 * selected objects. UpdateCursor has ChooseCursor pick an index, and GetDrawingCursor turns that
 * into a handle it loads once and keeps. GetStatusText looks first at an object being created,
 * then at a drag that has really moved, and last at the pointer at rest. The remaining functions
 * supply localised messages, link texts and object names.
 */
#include "drawing/edit/drawing_cursors.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "base/hyperlink.h"
#include "drawing/draw_object.h"
#include "drawing/edit/creation_tool.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/forms/form_controls.h"
#include "drawing/objects/line_object.h"
#include "services/language_file.h"
#include "services/locale_defaults.h"
#include "services/measurements.h"

namespace {

constexpr double kStatusPi = 3.14159265359;
// An eighth of pi, or 22.5 degrees: the step to which Shift snaps a rotation.
constexpr double kShiftAngleStep = 0.39269908169875;

// Resource ids by index; 0 is the system arrow.
constexpr uint16_t kCursorResources[kDrawingCursorCount] = {
    0,    2505, 2541, 2509, 2504, 2506, 2542, 2543, 2544, 2545, 2501, 2502, 2503,
    2499, 2500, 2507, 2508, 2546, 2547, 2548, 2538, 2520, 2521, 2522, 2523, 2524,
    2525, 2526, 2527, 2528, 2529, 2530, 2531, 2532, 2533, 2534, 2535, 2536, 2537};

// The system cursor nearest in meaning, for a program file without the
// drawing cursors.
LPCWSTR SystemCursorFor(int index) {
    switch (index) {
    case 1: case 2: case 3: case 14: return IDC_SIZEALL;
    case 6: return IDC_SIZENWSE;
    case 7: return IDC_SIZENS;
    case 8: return IDC_SIZENESW;
    case 9: return IDC_SIZEWE;
    case 15: return IDC_HAND;
    case 0: case 10: case 11: case 12: return IDC_ARROW;
    default: return IDC_CROSS;
    }
}

HCURSOR gCursors[kDrawingCursorCount];

bool IsFormControl(const DrawObject* o) {
    const int32_t t = o ? o->GetTypeCode() : 0;
    return t >= kFormControlFirst && t <= kFormControlLast;
}

// Two flips together equal a half turn; just one of them mirrors the object, which swaps its
// diagonals and reverses its sense of rotation.
bool FlippedOnce(const DrawObject* o) { return (o->geometry.flipHorizontal != 0) != (o->geometry.flipVertical != 0); }

// The % operator keeps the sign of v, so -3 % 4 is -3; adding m and reducing again gives 1.
int Residue(int v, int m) { return ((v % m) + m) % m; }

}  // namespace

HCURSOR GetDrawingCursor(int index) {
    if (index < 0 || index >= kDrawingCursorCount) index = 0;
    if (!gCursors[index]) {
        if (kCursorResources[index])
            gCursors[index] = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kCursorResources[index]));
        if (!gCursors[index]) gCursors[index] = LoadCursorW(nullptr, SystemCursorFor(index));
    }
    return gCursors[index];
}

int ReplaceDecimalPoint(wchar_t* text, int all) {
    const wchar_t separator = gLocaleSettings.decimalSeparator ? gLocaleSettings.decimalSeparator : L'.';
    int replaced = 0;
    for (wchar_t* p = text; p && *p; ++p) {
        if (*p != L'.') continue;
        *p = separator;
        replaced = 1;
        if (!all) break;
    }
    return replaced;
}

int FormatStatusMessage(wchar_t* buffer, int size, uint32_t textId, ...) {
    if (!buffer || size <= 0) return 0;
    wchar_t format[1025] = L"";
    GetLanguageString(textId, format, 1025);
    va_list args;
    va_start(args, textId);
    // The format comes from the language strings, so its placeholders must agree in number and
    // type with what the caller passes.
    const int n = vswprintf(buffer, size_t(size), format, args);
    va_end(args);
    // A negative result means that the text did not fit or could not be formatted. The buffer is
    // closed at its last character and the length is measured instead.
    if (n < 0) buffer[size - 1] = 0;
    ReplaceDecimalPoint(buffer, 1);
    return n < 0 ? int(wcslen(buffer)) : n;
}

void FormatHyperlinkText(const Hyperlink& link, HyperlinkTarget* target) {
    *target = HyperlinkTarget{};
    WideTextHolder text;
    link.GetPart(text, kLinkPartAddress);
    // The file part is a fallback for a link without an address. wcsncpy adds no terminator when
    // the text fills the count, so the cleared target has to supply it.
    if (!text.GetLength()) link.GetPart(text, kLinkPartFile);
    if (const wchar_t* s = text.GetText()) wcsncpy(target->address, s, 254);
    WideTextHolder location;
    link.GetPart(location, kLinkPartLocation);
    if (const wchar_t* s = location.GetText()) wcsncpy(target->location, s, 255);
}

void GetObjectDisplayText(const DrawObject* object, wchar_t* buffer, int size, int useLink) {
    if (!buffer || size <= 0) return;
    buffer[0] = 0;
    if (!object) return;
    // A link's text takes precedence if asked for, and there is no fallback to the name when that
    // text is empty. Otherwise the object's own name is used, and for an unnamed object the
    // language string of its type: type 17 reads string 26017.
    if (useLink && object->hyperlink.kind != kLinkNone) {
        WideTextHolder whole;
        object->hyperlink.GetPart(whole, kLinkPartWhole);
        if (const wchar_t* s = whole.GetText()) wcsncpy(buffer, s, size_t(size - 1));
        buffer[size - 1] = 0;
        return;
    }
    object->CopyName(buffer, size);
    if (!buffer[0]) GetLanguageString(uint32_t(26000 + object->GetTypeCode()), buffer, size);
}

// ---- cursors ----

namespace {

int ToolCursor(const CreationTool& tool, const DragState& track) {
    const int32_t t = tool.type;
    if (tool.created) return 0;
    // A connector tool shows 13 over an object it could attach to, otherwise one cursor per type:
    // type 14 gives 23.
    if (t >= 13 && t <= 15) return track.hoverObject ? 13 : 22 + (t - 13);
    if (t >= 19 && t <= 21) return 35 + (t - 19);
    if (t >= 50 && t <= 58) return 29;
    switch (t) {
    case 10: return 28;
    case 11: return 25;
    case 12: return 27;
    case 16: return 33;
    case 17: return 30;
    case 18: return 34;
    case 100: return 31;
    case 101: return 32;
    case 102: return 26;
    case 1: return 38;
    default: return 21;
    }
}

}  // namespace

int DrawingSelection::ChooseCursor(int linksActive) const {
    if (track.mode == kEditCreating && tool) return ToolCursor(*tool, track);
    const DrawObject* o = hit.object;
    switch (hit.kind) {
    case kTrackOutsidePart:
    case kTrackInside:
    // The hand comes first, so a form control in a read-only document or an active link shows it
    // even with Ctrl held. Ctrl in turn wins over a drag in progress.
    case kTrackHostItem:
        if ((IsFormControl(o) && HostIsReadOnly() == 1) || (linksActive && o && o->hyperlink.kind != kLinkNone))
            return 15;
        if (track.ctrl) return 3;
        return track.active ? 2 : 1;
    case kTrackResize: {
        const int g = hit.gridIndex;
        int base = g == 0 || g == 8 ? 0 : g == 1 || g == 7 ? 1 : g == 2 || g == 6 ? 2 : 3;
        // Opposite handles share a direction, numbered 0 to 3 in steps of 45 degrees. A single
        // flip exchanges the diagonals 0 and 2; the 4 that arises from 2 is reduced to 0 below.
        if (o && FlippedOnce(o) && base % 2 == 0) base += 2;
        const double rotation = o ? o->geometry.rotation : 0;
        // Rounds the rotation to eighths of a turn. For a quarter turn of pi / 2 steps is -2; the
        // top handle has base 1, so 1 - 2 + 16 = 15 leaves 3 and the cursor is 9, the horizontal
        // one.
        const int steps = int(std::floor(-rotation / kStatusPi * 4 + 0.5));
        return 6 + Residue(base + steps + 16, 4);
    }
    case kTrackRotate: return track.active ? 5 : 4;
    case kTrackPivot:
    case kTrackSegment: return 14;
    case kTrackAdjust: return hit.handle == -3 ? 12 : hit.handle < 0 ? 11 : 10;
    case kTrackVertex:
    case kTrackVertexIn:
    case kTrackVertexOut: return 13;
    case kTrackConnectorEnd: return track.hoverObject ? 13 : 14;
    case kTrackWrapEdge: {
        const int g = hit.gridIndex;
        // No rotation or flip enters here, because the wrap edges follow the upright bounds of the
        // object.
        return g == 0 || g == 8 ? 6 : g == 1 || g == 7 ? 7 : g == 2 || g == 6 ? 8 : 9;
    }
    case kTrackControl:
    case kTrackControlSecond: return 15;
    default: return 0;
    }
}

void DrawingSelection::UpdateCursor(int linksActive) { SetCursor(GetDrawingCursor(ChooseCursor(linksActive))); }

// ---- status texts ----

namespace {

struct StatusArgs {
    wchar_t* buffer;
    int size;
};

int RubberBandCount(const DrawingSelection& s) {
    // A drag may run left or up, so the rectangle is put in order first. An object counts when it
    // lies wholly inside, edges included, and is shown.
    RECT r = {s.track.startX, s.track.startY, s.track.x, s.track.y};
    NormalizeRect(&r);
    int n = 0;
    const DrawingPage* page = s.page;
    for (int32_t i = 0; page && i < page->count; ++i) {
        const DrawObject* o = page->objects[i];
        if (!o || (o->flags & kDrawFlagCommentFrame)) continue;
        RECT b;
        o->GetBounds(&b);
        if (b.left >= r.left && b.top >= r.top && b.right <= r.right && b.bottom <= r.bottom && o->IsShown()) ++n;
    }
    return n;
}

}  // namespace

int DrawingSelection::GetStatusText(DrawContext* ctx, wchar_t* buffer, int size, int selectionOnly) {
    if (!buffer || size <= 0) return 0;
    // Emptied at once, because some drag cases return 1 without writing a text.
    buffer[0] = 0;
    const EnteredHostContext entered(ctx, page);
    DrawObject* o = hit.object;
    const bool moved = !IsPointNearPoint({track.startX, track.startY}, {track.x, track.y}, 1);
    if (track.mode == kEditCreating && tool) {
        const int32_t t = tool->type;
        wchar_t name[2048] = L"";
        GetLanguageString(uint32_t(26000 + t), name, 2048);
        // With at least one point set, type 11 reports its point count. Before that it is treated
        // like the other tools and shows its name, or its size during a drag.
        if (t == 11 && tool->GetPointCount() >= 1) {
            FormatMeasureMessage(buffer, size, TEXT_ID(25005), 1, name, tool->GetPointCount());
        } else if ((t >= 12 && t <= 15) || !track.active || !moved) {
            FormatMeasureMessage(buffer, size, TEXT_ID(25004), 0, name);
        } else {
            POINT p = {track.x, track.y};
            HostSnapPoints(&p, 1, track.gridInvert != 0);
            FormatMeasureMessage(buffer, size, TEXT_ID(25006), 4, name, int32_t(std::abs(p.x - track.startX)),
                                 int32_t(std::abs(p.y - track.startY)));
        }
        return 1;
    }
    if (track.active && moved) {
        switch (hit.kind) {
        case kTrackNothing: {
            const int n = RubberBandCount(*this) + (track.shift ? selected.count : 0);
            FormatMeasureMessage(buffer, size, TEXT_ID(25007), 1, n);
            return 1;
        }
        case kTrackOutsidePart:
        case kTrackInside:
        case kTrackHostItem: {
            if (!selected.count) return 1;
            int32_t dx = track.x - track.startX, dy = track.y - track.startY;
            // Shift keeps the larger of the two movements; on a tie the vertical one stays.
            if (track.shift) {
                if (std::abs(dx) <= std::abs(dy)) dx = 0;
                else dy = 0;
            }
            RECT u;
            GetUnionBounds(&selected, &u);
            const POINT at = {u.left + dx, u.top + dy};
            POINT shown = at;
            HostPointToItemPosition(&at, &shown);
            HostSnapPoints(&shown, 1, track.gridInvert != 0);
            FormatMeasureMessage(buffer, size, TEXT_ID(25009), 4, int32_t(shown.x), int32_t(shown.y));
            return 1;
        }
        case kTrackResize: {
            if (!o) return 1;
            POINT p = {track.x, track.y};
            HostSnapPoints(&p, 1, track.gridInvert != 0);
            ObjectTransform t(*o, 0, o->GetHandleSize());
            double u = 0, v = 0;
            t.MapPointBack(p, &u, &v);
            const int cx = hit.gridIndex % 3 - 1, cy = hit.gridIndex / 3 - 1;
            // The factor is 1 while the pointer is on the handle's own edge, where m equals c.
            // Dragged to m = 2 with c = 1, it is 2 with Ctrl, which scales about the centre, and
            // 1.5 without, where the opposite edge stays put. Past the fixed point it stops at 0.
            auto factor = [&](int c, double m) {
                if (c == 0) return 1.0;
                const double f = track.ctrl ? c * m : (c + m) * c / 2;
                return f < 0 ? 0.0 : f;
            };
            double sx = factor(cx, u), sy = factor(cy, v);
            // Shift reverses the object's own aspect lock: it locks a free object and frees a
            // locked one. A corner then uses the larger factor for both directions.
            if ((track.shift != 0) != ((o->flags & kDrawFlagAspectLocked) != 0)) {
                if (cx && cy) sx = sy = std::fmax(sx, sy);
                else if (cx) sy = sx;
                else if (cy) sx = sy;
            }
            const int32_t w = int32_t(t.Width() * sx), h = int32_t(t.Height() * sy);
            sx *= 100;
            sy *= 100;
            if (selected.count <= 1) {
                if (cy == 0) FormatMeasureMessage(buffer, size, TEXT_ID(25011), 4, sx, w);
                else if (cx == 0) FormatMeasureMessage(buffer, size, TEXT_ID(25012), 4, sy, h);
                else FormatMeasureMessage(buffer, size, TEXT_ID(25010), 4, sx, sy, w, h);
            } else {
                if (cy == 0) FormatMeasureMessage(buffer, size, TEXT_ID(25014), 3, sx);
                else if (cx == 0) FormatMeasureMessage(buffer, size, TEXT_ID(25015), 3, sy);
                else FormatMeasureMessage(buffer, size, TEXT_ID(25013), 3, sx, sy);
            }
            return 1;
        }
        case kTrackRotate: {
            if (!o) return 1;
            POINT pivot;
            {
                ObjectTransform t(*o, 0, 0);
                pivot = t.MapPoint(o->pivotX, o->pivotY);
            }
            auto angle = [&](int32_t x, int32_t y) {
                return x == pivot.x && y == pivot.y ? 0.0 : std::atan2(double(y - pivot.y), double(x - pivot.x));
            };
            const double a0 = angle(track.startX, track.startY), a1 = angle(track.x, track.y);
            // The angle swept by the pointer around the pivot is added to the present rotation,
            // reversed for an object flipped once.
            double d = (a0 - a1) * (FlippedOnce(o) ? -1 : 1) + o->geometry.rotation;
            // The resulting rotation is snapped, not the amount dragged: 0.5 becomes 0.3927.
            if (track.shift) d = std::floor(d / kShiftAngleStep + 0.5) * kShiftAngleStep;
            // Shown with the opposite sign and brought into 0 to 360, so a rotation of pi / 2
            // reads 270 degrees.
            double degrees = -d / kStatusPi * 180;
            while (degrees > 360) degrees -= 360;
            while (degrees < 0) degrees += 360;
            FormatMeasureMessage(buffer, size, TEXT_ID(25016), 3, degrees);
            return 1;
        }
        case kTrackWrapEdge: {
            if (!o) return 1;
            RECT b;
            o->GetBounds(&b);
            int32_t l = b.left, t = b.top, r = b.right, bt = b.bottom;
            const int cx = hit.gridIndex % 3 - 1, cy = hit.gridIndex / 3 - 1;
            // For the dragged sides the variables change from coordinates to distances from the
            // bounds. With the right edge at 500, a pointer at 620 gives 120, and one at 450 gives
            // 0 after the clamp below. The other sides keep their coordinates, which the messages
            // leave out.
            if (cx > 0) r = track.x - r;
            if (cx < 0) l = l - track.x;
            if (cy > 0) bt = track.y - bt;
            if (cy < 0) t = t - track.y;
            l = l < 0 ? 0 : l, t = t < 0 ? 0 : t, r = r < 0 ? 0 : r, bt = bt < 0 ? 0 : bt;
            switch (hit.gridIndex) {
            case 0: FormatMeasureMessage(buffer, size, TEXT_ID(25028), 4, t, l); break;
            case 1: FormatMeasureMessage(buffer, size, TEXT_ID(25029), 4, t); break;
            case 2: FormatMeasureMessage(buffer, size, TEXT_ID(25030), 4, t, r); break;
            case 3: FormatMeasureMessage(buffer, size, TEXT_ID(25031), 4, l); break;
            case 5: FormatMeasureMessage(buffer, size, TEXT_ID(25032), 4, r); break;
            case 6: FormatMeasureMessage(buffer, size, TEXT_ID(25033), 4, bt, l); break;
            case 7: FormatMeasureMessage(buffer, size, TEXT_ID(25034), 4, bt); break;
            case 8: FormatMeasureMessage(buffer, size, TEXT_ID(25035), 4, bt, r); break;
            default: break;
            }
            return 1;
        }
        default:
            return 0;
        }
    }
    if (hit.kind == kTrackWrapEdge) {
        GetLanguageString(TEXT_ID(25027), buffer, size);
        return 1;
    }
    // With selectionOnly the selection is described wherever the pointer is; otherwise the pointer
    // must be over a selected object.
    if (selected.count && (selectionOnly || (hit.kind != kTrackNothing && IsSelected(o)))) {
        if (selected.count > 1) {
            FormatMeasureMessage(buffer, size, TEXT_ID(25017), 1, int(selected.count));
            return 1;
        }
        DrawObject* only = GetFirstSelected();
        const LineObject* line = AsLineObject(only);
        const int32_t t = only->GetTypeCode();
        if (!line || t < 10 || t > 12) {
            wchar_t name[256];
            GetObjectDisplayText(only, name, 256, 0);
            FormatMeasureMessage(buffer, size, TEXT_ID(25018), 0, name);
        } else if (hit.kind >= kTrackVertex && hit.kind <= kTrackVertexOut) {
            // A missing vertex becomes -1 and shares the last text with kinds above 2.
            const int32_t k = hit.vertex ? hit.vertex->kind : -1;
            FormatMeasureMessage(buffer, size, k == 0 ? TEXT_ID(25022) : k == 1 ? TEXT_ID(25023)
                                                : k == 2 ? TEXT_ID(25024) : TEXT_ID(25025), 0);
        } else if (hit.kind == kTrackSegment) {
            FormatMeasureMessage(buffer, size, line->IsSegmentCurved(hit.vertex) ? TEXT_ID(25021) : TEXT_ID(25020), 0);
        } else {
            FormatMeasureMessage(buffer, size, TEXT_ID(25019), 1, line->CountVertices());
        }
        return 1;
    }
    // An object under the pointer that is not selected shows its link text, if it has a link,
    // before its name.
    if (o) {
        GetObjectDisplayText(o, buffer, size, 1);
        return 1;
    }
    return 0;
}
