/*
 * Gathers a drag or a run of points and builds a drawing object from them. Init fixes the type and
 * attributes, Track keeps rewriting the moving point at points[count] or the rubber rectangle, and
 * AddPoint raises count so that the point stays. CreateObject reads that state along one of four
 * paths: form controls, lines, connectors, or a rectangle for the rest. Entries below count are
 * fixed, the entry at count still moves, and MakePreview counts it in for one call. Init has to
 * run first, because the point arrays hold no values before it.
 */
#include "drawing/edit/creation_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "base/text_helpers.h"
#include "drawing/draw_object.h"
#include "drawing/forms/form_controls.h"
#include "drawing/host/tracking_records.h"
#include "drawing/objects/connector_object.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/line_object.h"
#include "drawing/objects/text_effect.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"

namespace {

constexpr uint8_t kVerticalTextEffect = 0x10;  // clear: upright

bool IsLineType(int32_t t) { return t >= 10 && t <= 12; }
bool IsConnectorType(int32_t t) { return t >= 13 && t <= 15; }
bool IsControlType(int32_t t) { return t >= kFormControlFirst && t <= kFormControlLast; }

}  // namespace

RECT RubberRectangle(const DragState& d) {
    RECT r;
    if (d.ctrl) {
        const int32_t w = std::abs(d.x - d.startX), h = std::abs(d.y - d.startY);
        r = {d.startX - w, d.startY - h, d.startX + w, d.startY + h};
    } else {
        r = {d.startX, d.startY, d.x, d.y};
    }
    NormalizeRect(&r);
    if (d.shift) {
        const int32_t side = std::max(r.right - r.left, r.bottom - r.top);
        if (d.ctrl) {
            // Stays centred on the start: from (100,100) to (130,110) the box is first 70,90 to
            // 130,110, its longer side is 60, and the square is 70,70 to 130,130.
            r = {d.startX - side / 2, d.startY - side / 2, d.startX - side / 2 + side, d.startY - side / 2 + side};
        } else {
            r.right = r.left + side;
            r.bottom = r.top + side;
        }
    }
    // Comes last so that a tiny drag ends up empty even after squaring; CreateObject gives an
    // empty side the default size.
    if (IsPointNearPoint({d.startX, d.startY}, {d.x, d.y}, 4)) r = {d.startX, d.startY, d.startX, d.startY};
    return r;
}

int CreationTool::Init(int32_t t, const DefaultAttributeSet* defaults) {
    type = t;
    created = 0;
    if (defaults)
        attributes = *defaults;
    else
        InitDefaultAttributeSet(&attributes);
    // Text boxes are made without fill.
    if (type == 18) attributes.fill.present = 0;
    count = closed = hasRect = variant = 0;
    endObjects[0] = endObjects[1] = nullptr;
    points[0] = {0, 0};
    straight[0] = 1;
    return 1;
}

void CreationTool::SetRect(const RECT& r) {
    rect = r;
    hasRect = 1;
}

void CreationTool::Track(const DragState& drag) {
    POINT p = {drag.x, drag.y};
    if (IsConnectorType(type) && drag.hoverObject) {
        int32_t site = 0;
        POINT onSite = p;
        if (FindNearestSite(drag.hoverObject, &onSite, &site)) p = onSite;
    }
    points[count] = p;
    if (type == 10 && drag.shift && count >= 1) {
        // A straight line keeps to multiples of 45 degrees.
        SnapToOctant(points[count - 1], &points[count]);
    } else if ((type == 11 || type == 12) && count > 2 && IsPointNearPoint(points[count], points[0], 15)) {
        // Lands exactly on the first point, so the next AddPoint finds no distance left and closes
        // the path.
        points[count] = points[0];
    }
    straight[count] = !drag.ctrl && type != 11 ? 1 : 0;
    // At count 0 this follows the first end and at count 1 the second; once both ends are fixed,
    // later moves leave them alone.
    if (count < 2) endObjects[count] = drag.hoverObject;
    if (drag.active && !IsLineType(type) && !IsConnectorType(type)) SetRect(RubberRectangle(drag));
    // A type 12 path fixes a point on each active move; AddPoint drops those too close to the
    // previous one.
    if (drag.active && type == 12) AddPoint();
}

void CreationTool::AddPoint() {
    if (count > 2 && IsPointNearPoint(points[count], points[0], 15)) {
        closed = 1;
        return;
    }
    // Fixing a point away from the first one opens a closed path again.
    closed = 0;
    if (count >= 1 && IsPointNearPoint(points[count], points[count - 1], 5)) return;
    // Keeps count at 3999 or less, so points[count] is still a valid slot for the moving point.
    if (count >= kToolMaxPoints - 1) return;
    ++count;
    // The new moving point starts as a copy, so it has a value before the next Track.
    points[count] = points[count - 1];
    straight[count] = straight[count - 1];
}

int CreationTool::IsComplete() const {
    // Only line types collect points until told to stop: type 10 ends at two, the others on
    // closing or when the array is full.
    if (!IsLineType(type)) return 1;
    if (closed) return 1;
    return type == 10 ? count >= 2 : count >= kToolMaxPoints - 1;
}

DrawObject* CreationTool::MakePreview() {
    if (count >= kToolMaxPoints - 1) return CreateObject(1);
    ++count;
    DrawObject* o = CreateObject(1);
    --count;
    return o;
}

void CreationTool::ApplyAttributes(DrawObject* o) const {
    Shape* s = AsShape(o);
    if (!s) return;
    // A shape that comes without a fill stays without one.
    if (s->fill.present) s->fill = attributes.fill;
    s->line = attributes.line;
    const int32_t t = o->GetTypeCode();
    // Pictures (17) and OLE frames (50 to 58) get no outline and keep their own volume settings.
    if (t == 17 || (t >= 50 && t <= 58))
        s->line.present = 0;
    else
        s->volume = attributes.volume;
    s->shadow = attributes.shadow;
}

DrawObject* CreationTool::CreateObject(int32_t minimumSize) {
    if (IsControlType(type)) {
        DrawObject* o = CreateDrawObject(type, 0);
        if (!o) return nullptr;
        RECT r = rect;
        // One short side replaces both: with a minimum of 100, a 500 by 40 drag gets the full
        // default size.
        if (std::abs(r.right - r.left) < minimumSize || std::abs(r.bottom - r.top) < minimumSize) {
            int32_t w = 0, h = 0;
            o->GetDefaultSize(&w, &h);
            r.right = r.left + w;
            r.bottom = r.top + h;
            const SIZE size = {w, h};
            HostRectFromSize(&r, &size);
        }
        o->SetBounds(r);
        return o;
    }
    DrawObject* o = nullptr;
    if (IsLineType(type)) {
        if (count < 2) return nullptr;
        RECT box = {points[0].x, points[0].y, points[0].x, points[0].y};
        for (int i = 1; i < count; ++i) UnionRect(&box, RECT{points[i].x, points[i].y, points[i].x, points[i].y});
        if (IsPointNearPoint({box.left, box.top}, {box.right, box.bottom}, 3)) return nullptr;
        o = CreateDrawObject(type, 0);
        LineObject* line = AsLineObject(o);
        if (!line || !line->SetFromPoints(points, straight, count, closed, 1)) {
            if (o) o->Release();
            return nullptr;
        }
    } else if (IsConnectorType(type)) {
        if (count < 2 || (points[0].x == points[1].x && points[0].y == points[1].y)) return nullptr;
        o = CreateDrawObject(type, 0);
        ConnectorObject* c = AsConnector(o);
        if (!c) {
            if (o) o->Release();
            return nullptr;
        }
        POINT ends[2] = {points[0], points[1]};
        DrawObject* glued[2] = {endObjects[0], endObjects[1]};
        c->AttachEnds(ends, glued);
    } else {
        if (!hasRect) return nullptr;
        o = CreateDrawObject(type, variant);
        if (!o) return nullptr;
        TextEffectObject* effect = type == 16 ? AsTextEffect(o) : nullptr;
        bool vertical = false;
        if (effect) {
            effect->attributes = attributes.textEffect;
            effect->text.AssignHolder(text);
            vertical = (effect->attributes.styleFlags & kVerticalTextEffect) != 0;
        }
        RECT r = rect;
        // Unlike controls, each empty side is filled in separately, and minimumSize plays no part.
        if (r.right == r.left || r.bottom == r.top) {
            int32_t w = 0, h = 0;
            o->GetDefaultSize(&w, &h);
            if (vertical) std::swap(w, h);
            if (r.right == r.left) r.right = r.left + w;
            if (r.bottom == r.top) r.bottom = r.top + h;
        }
        if (vertical) {
            const int32_t w = r.right - r.left, h = r.bottom - r.top;
            // Swaps the sides about the same centre: 0,0 to 50,200 becomes -75,75 to 125,125,
            // which covers the original upright box once turned by a quarter.
            const RECT turned = {(r.left + r.right - h) / 2, (r.top + r.bottom - w) / 2, (r.left + r.right + h) / 2,
                                 (r.top + r.bottom + w) / 2};
            r = turned;
        }
        o->SetBounds(r);
        if (vertical) {
            o->geometry.rotation = o->ownRotation = -1.5707963267948966;
            o->RecomputeGeometry();
        }
        if (Shape* s = AsShape(o)) s->ResetAllAdjusts();
    }
    ApplyAttributes(o);
    return o;
}

DrawObject* CreatePageObject(DrawContext* context, DrawingPage* page, int32_t type) {
    if (!page) return nullptr;
    HostContextScope scope;
    scope.Enter(context, page);
    // On the heap because the point arrays alone take 36,000 bytes.
    auto* tool = new (std::nothrow) CreationTool;
    DrawObject* o = nullptr;
    if (tool) {
        tool->Init(type, page->owner ? &page->owner->defaultAttributes : nullptr);
        // An empty rectangle still sets hasRect, so the object gets its default size; line and
        // connector types have no points and give null.
        tool->SetRect({0, 0, 0, 0});
        o = tool->MakeObject();
        delete tool;
    }
    if (o) {
        const int added = AddDrawingObject(page, o);
        o->Release();
        // Without the page's reference the Release above was the last one, so the pointer must not
        // be returned.
        if (!added) o = nullptr;
    }
    scope.Leave();
    return o;
}
