// Where a shape's shadow falls: the quadrilateral of each shadow layer
// (offset, scaled and skewed about an anchor point of the object's
// rectangle, or thrown in perspective), the shadow handle at its centre,
// and the change of the shadow's parameters when that handle is dragged.
// All in document units.
#pragma once
#include <windows.h>

#include <cstdint>

#include "drawing/render/attribute_records.h"

struct ShadowQuad {
    int32_t bottomLeftX, bottomRightX, bottomY;
    int32_t topRightX, topLeftX, topY;
};

// Perspective factors are held to this, so that points near the vanishing
// line do not run off to infinity.
constexpr double kMaxPerspectiveFactor = 50;

// The quad of the layer at blend position t (0 the first parameter set, 1
// the second); 0 when the shadow is absent.
int ComputeShadowQuad(const ShadowAttributes& shadow, const RECT& rect, double t, ShadowQuad* quad);
// The centre of the quad of parameter set `set` (0 or 1); 0 when absent.
int ShadowHandlePoint(const ShadowAttributes& shadow, const RECT& rect, int set, POINT* point);
// Changes parameter set `set` so that its handle follows (x, y): a move of
// the offset (centre anchor or moveOnly), a scale about the anchor, or a
// search over the vertical scale and the skew (perspective shadows and
// anchors on the bottom row).
void DragShadowHandle(ShadowAttributes* shadow, const RECT& rect, int set, int32_t x, int32_t y, int moveOnly);
double PerspectiveFactor(double a, double b);

class FourCornerMapping;
// The mapping of the object's rectangle onto the layer's quad, each corner
// to its own; 0 when the shadow is absent.
int SetShadowMapping(const ShadowAttributes& shadow, const RECT& rect, double t, FourCornerMapping* mapping);

// The blend position, colour and transparency of layer j (0 .. layerCount
// - 1): the first layer uses set 1 and the last set 0.
struct ShadowLayer {
    double t;
    COLORREF colour;
    int32_t transparency;
};
ShadowLayer GetShadowLayer(const ShadowAttributes& shadow, int32_t j);
