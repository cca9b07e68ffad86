/*
 * Gives line placement the outline of objects that text wraps around. A shape stores no rectangle:
 * its host item supplies position and wrap distances, and its look, when set, supplies the render
 * information. The span methods work on a rectangle handed in by the caller and report the
 * horizontal stretch that a band of lines must avoid.
 */
#include "drawing/wrap_shapes_least.h"

#include <cmath>
#include <new>

#include "docstruct/inline_object.h"

WrapShape::WrapShape(int kind, uint16_t kindBits, int side) : DrawObject(kind), wrapKind(kindBits), wrapSide(side) {}

WrapShape::~WrapShape() {
    if (look) look->Release();
}

void WrapShape::SetLook(DrawObject* object) {
    // The new reference is taken before the old one is dropped, so setting the same object again
    // cannot destroy it.
    if (object) object->AddRef();
    if (look) look->Release();
    look = object;
}

bool WrapShape::CopyLookInto(WrapShape* copy) const {
    if (!look) return true;
    DrawObject* clone = look->Clone();
    if (!clone) return false;
    copy->SetLook(clone);
    // SetLook took its own reference, so the one from cloning is given back and the copy is left
    // holding the look.
    clone->Release();
    return true;
}

void WrapShape::GetRenderInfo(DrawRenderInfo* out) const {
    if (look) look->GetRenderInfo(out);
    else DrawObject::GetRenderInfo(out);
}

void WrapShape::GetWrapDistances(int16_t out[4]) const {
    for (int i = 0; i < 4; ++i) out[i] = hostItem ? hostItem->wrapDistances[i] : 0;
}

void WrapShape::GetWrapBounds(const RECT* rect, RECT* out, bool grow) const {
    if (rect) {
        *out = *rect;
    } else if (hostItem) {
        *out = {LONG(hostItem->x), LONG(hostItem->y), LONG(hostItem->x + hostItem->width),
                LONG(hostItem->y + hostItem->height)};
    } else {
        *out = {0, 0, 0, 0};
    }
    // A rectangle passed in is grown too, by the host's distances: left 10 and right 50 with
    // distances of 5 become 5 and 55. Without a host the distances are zero.
    if (grow) {
        int16_t d[4];
        GetWrapDistances(d);
        out->left -= d[0];
        out->top -= d[1];
        out->right += d[2];
        out->bottom += d[3];
    }
}

DrawObject* WrapRectangleShape::Clone() const {
    auto* copy = new (std::nothrow) WrapRectangleShape(wrapKind, wrapSide);
    if (!copy) return nullptr;
    // The host is shared, not cloned, so both shapes answer from the same item.
    copy->hostItem = hostItem;
    if (!CopyLookInto(copy)) {
        copy->Release();
        return nullptr;
    }
    return copy;
}

bool WrapRectangleShape::GetWrapSpanInBand(const RECT& r, int top, int bottom, int* left, int* right) const {
    // Touching edges do not meet: a rectangle ending at 20 is clear of a band starting at 20, and
    // the outputs stay unset.
    if (bottom <= r.top || top >= r.bottom) return false;
    *left = r.left;
    *right = r.right;
    return true;
}

DrawObject* WrapEllipseShape::Clone() const {
    auto* copy = new (std::nothrow) WrapEllipseShape(wrapKind, wrapSide);
    if (!copy) return nullptr;
    copy->hostItem = hostItem;
    if (!CopyLookInto(copy)) {
        copy->Release();
        return nullptr;
    }
    return copy;
}

bool WrapEllipseShape::GetWrapSpanInBand(const RECT& r, int top, int bottom, int* left, int* right) const {
    if (bottom <= r.top || top >= r.bottom || r.right <= r.left) return false;
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    const double a = (r.right - r.left) / 2.0, b = (r.bottom - r.top) / 2.0;
    // The widest point of the outline within the band.
    const double y = cy < top ? top : cy > bottom ? bottom : cy;
    const double t = (y - cy) / b;
    // For a 100 by 100 box and a band from 80 to 90, y is 80, t is 0.6 and half is 40, so the span
    // is 10 to 90. Fractions are rounded outward below, so the span never falls inside the
    // outline.
    const double half = t >= 1 ? 0 : a * std::sqrt(1 - t * t);
    *left = int(std::floor(cx - half));
    *right = int(std::ceil(cx + half));
    return true;
}

WrapShape* AsWrapShape(DrawObject* object) {
    // The kind test is what makes the downcast valid.
    if (!object || (object->Kind() != kWrapRectangleKind && object->Kind() != kWrapEllipseKind)) return nullptr;
    return static_cast<WrapShape*>(object);
}

uint16_t GetFrameWrapFlags(DrawObject* object, const InlineObject* host) {
    WrapShape* shape = AsWrapShape(object);
    // The bits come from the shape; the host only has to be present.
    return shape && host ? shape->wrapKind : 0;
}
