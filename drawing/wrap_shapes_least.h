// The least of the drawing objects' wrap geometry that line placement
// needs: a rectangle and an ellipse that answer from their host item's
// rectangle, and the wrap kind and side they carry. A wrap shape may carry
// the object it stands for, which is what it paints.
#pragma once
#include <windows.h>

#include <cstdint>

#include "drawing/draw_object.h"

// Kinds of their own, so that no other drawing object is taken for one.
constexpr int kWrapRectangleKind = 0x7F01;
constexpr int kWrapEllipseKind = 0x7F03;

// Wrap kinds.
constexpr uint16_t kWrapTopBottom = 0x0100;
constexpr uint16_t kWrapSquare = 0x0200;
constexpr uint16_t kWrapTight = 0x0300;

class WrapShape : public DrawObject {
public:
    WrapShape(int kind, uint16_t wrapKind, int wrapSide);
    ~WrapShape() override;
    DrawObject* Clone() const override = 0;
    // Takes a reference on the object shown in the shape's place.
    void SetLook(DrawObject* object);
    // The four text-wrap distances of the host item: left, top, right, bottom.
    virtual void GetWrapDistances(int16_t out[4]) const;
    // The host item's rectangle (or the given one), grown by the wrap
    // distances when asked.
    virtual void GetWrapBounds(const RECT* rect, RECT* out, bool grow) const;
    // True when the outline meets the band, with its horizontal span there.
    virtual bool GetWrapSpanInBand(const RECT& rect, int bandTop, int bandBottom, int* left, int* right) const = 0;
    // The text rectangle of the object shown.
    void GetRenderInfo(DrawRenderInfo* out) const override;

    uint16_t wrapKind;
    int wrapSide;  // 0 both sides, 1 text left only, 2 text right only, 3 the wider side
    DrawObject* look = nullptr;  // what is painted, or null

protected:
    // The copy's look: a copy of this one's; false without memory.
    bool CopyLookInto(WrapShape* copy) const;
};

class WrapRectangleShape : public WrapShape {
public:
    WrapRectangleShape(uint16_t wrapKind, int wrapSide) : WrapShape(kWrapRectangleKind, wrapKind, wrapSide) {}
    DrawObject* Clone() const override;
    bool GetWrapSpanInBand(const RECT& rect, int bandTop, int bandBottom, int* left, int* right) const override;
};

class WrapEllipseShape : public WrapShape {
public:
    WrapEllipseShape(uint16_t wrapKind, int wrapSide) : WrapShape(kWrapEllipseKind, wrapKind, wrapSide) {}
    DrawObject* Clone() const override;
    bool GetWrapSpanInBand(const RECT& rect, int bandTop, int bandBottom, int* left, int* right) const override;
};

// The object as a wrap shape, or null for other kinds.
WrapShape* AsWrapShape(DrawObject* object);
// The host item's wrap bits (0 none, or a kWrap* value).
uint16_t GetFrameWrapFlags(DrawObject* object, const InlineObject* host);
