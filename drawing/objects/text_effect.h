// Text effects (type 16): a short text as filled and outlined letter
// shapes. Each character becomes the outline of its glyph, the glyphs are
// laid out to fill shape space and bent by the envelope warp of the
// object's variant; each glyph is one path part.
#pragma once
#include <cstdint>

#include "base/text_holder.h"
#include "drawing/render/attribute_records.h"
#include "shapes/shape.h"

// At most this many lines are laid out; the rest of the text is not shown.
constexpr int kMaxTextEffectLines = 256;
// Glyph units of the em.
constexpr int32_t kTextEffectEm = 600;

struct WarpHandleSpec {
    int32_t marker;  // 2 moves in x, 3 in y, 6 in angle and radius
    double x, y;
    double min, def, max;
};

class TextEffectObject : public Shape {
public:
    TextEffectObject();
    ~TextEffectObject() override;

    int32_t GetTypeCode() const override;
    // The natural size of the text; unchanged without a visible glyph.
    void GetDefaultSize(int32_t* width, int32_t* height) const override;
    DrawObject* Clone() const override;
    void Draw(const ObjectPaintRequest& request) override;
    void DrawSelectionFrame(const ObjectPaintRequest& request, int showExtras) override;
    void GetGeometryDescriptor(GeometryDescriptor* descriptor) const override;
    void SetAdjust(int i, double value) override;
    void SetFactoryVariant(int32_t value) override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;

    void CopyFrom(const TextEffectObject& other);
    void FitToText(int keepTopLeft);

    WideTextHolder text;
    TextEffectAttributes attributes;
    WarpHandleSpec warpHandles[2];

private:
    bool variantSet_ = false;
};

// Lays the text out: emits the glyphs into the builder (when given) with
// the subdivision steps, or writes the natural size in document units to
// sizeOut; 0 when nothing shows.
int LayoutTextEffect(PathBuilder* builder, const TextEffectAttributes& attributes, const wchar_t* text,
                     int32_t length, SIZE* sizeOut, int32_t stepX, int32_t stepY);
// The natural size of the text in document units; 0 (and 0 x 0) when no
// glyph shows.
int MeasureTextEffect(const TextEffectAttributes& attributes, const wchar_t* text, int32_t length, SIZE* size);

TextEffectObject* AsTextEffect(DrawObject* object);
const TextEffectObject* AsTextEffect(const DrawObject* object);
