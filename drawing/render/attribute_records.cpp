#include "drawing/render/attribute_records.h"

#include <cstring>

#include "base/byte_order.h"
#include "base/memory_stream.h"
#include "graphics/fonts.h"
#include "pictures/picture_record.h"

namespace {

constexpr wchar_t kDefaultFace[] = L"Times New Roman";

void CopyFace(wchar_t* target, const wchar_t* source) {
    int i = 0;
    for (; i < 31 && source[i]; ++i) target[i] = source[i];
    for (; i < 32; ++i) target[i] = 0;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Field-by-field access to a record's bytes, in the stored order.
struct FieldCursor {
    uint8_t* bytes;
    int32_t at = 0;
    int32_t I32() {
        const int32_t v = LoadI32(bytes + at);
        at += 4;
        return v;
    }
    uint8_t U8() { return bytes[at++]; }
    void PutI32(int32_t v) {
        StoreU32(bytes + at, uint32_t(v));
        at += 4;
    }
    void PutU8(uint8_t v) { bytes[at++] = v; }
    void Face(wchar_t* name) {
        for (int i = 0; i < 32; ++i, at += 2) name[i] = wchar_t(LoadU16(bytes + at));
        name[31] = 0;
    }
    void PutFace(const wchar_t* name) {
        for (int i = 0; i < 32; ++i, at += 2) StoreU16(bytes + at, uint16_t(name[i]));
    }
};

// The record's bytes, or 0 with the reader left where it was.
int TakeBytes(MemoryReader* reader, uint8_t* bytes, int32_t n) { return reader && reader->Read(bytes, n) ? 1 : 0; }

}  // namespace

void InitFillAttributes(FillAttributes* fill) {
    std::memset(fill, 0, sizeof *fill);
    fill->present = 1;
    fill->color = 0xFFFFFF;
    fill->gradientSpread = 100;
    fill->autoSteps = 1;
    fill->stepCount = 64;
}

void InitLineAttributes(LineAttributes* line) {
    std::memset(line, 0, sizeof *line);
    line->present = 1;
    line->width = 1;
    line->lineCount = 1;
    line->lineWidths[0] = line->lineWidths[1] = line->lineWidths[2] = 1;
    line->lineGap = 1;
    line->startArrowLength = line->startArrowWidth = 100;
    line->endArrowLength = line->endArrowWidth = 100;
}

void InitVolumeAttributes(VolumeAttributes* volume) {
    std::memset(volume, 0, sizeof *volume);
    volume->edgeWidth = 15;
    volume->depth = 667;
    volume->perspective = 1;
    volume->viewDistance = 10800;
    volume->skewX = 1878;
    volume->skewY = -1878;
    volume->useFillColor = 1;
    volume->extrusionColor = 0x7F7F7F;
    volume->lightFront = 1;
    volume->diffuse = 100;
    volume->ambient = 20;
    volume->lights[0] = {8000, 0, 38, 0};
    volume->lights[1] = {-8000, 0, 38, 100};
}

void InitShadowAttributes(ShadowAttributes* shadow) {
    std::memset(shadow, 0, sizeof *shadow);
    shadow->anchor = 4;
    shadow->layerCount = 1;
    shadow->sets[0] = {0x7F7F7F, 0, 33, 33, 100, 100, 0};
    shadow->sets[1] = {0xCCCCCC, 0, 66, 66, 100, 100, 0};
}

void InitTextEffectAttributes(TextEffectAttributes* text) {
    CopyFace(text->fontName, kDefaultFace);
    text->fontSize = 3600;
    text->styleFlags = uint8_t(text->styleFlags & 0xC0);
    text->alignment = 0;
    text->spacing = 100;
    text->lineSpacing = 100;
}

void InitControlFontAttributes(ControlFontAttributes* font) {
    std::memset(font, 0, sizeof *font);
    CopyFace(font->fontName, kDefaultFace);
    font->fontHeight = (10 * 1200 + 36) / 72;  // 10 points
    font->backColor = 0xFFFFFF;
}

void InitDefaultAttributeSet(DefaultAttributeSet* set) {
    std::memset(set, 0, sizeof *set);
    InitFillAttributes(&set->fill);
    InitLineAttributes(&set->line);
    InitVolumeAttributes(&set->volume);
    InitShadowAttributes(&set->shadow);
    InitTextEffectAttributes(&set->textEffect);
    InitControlFontAttributes(&set->controlFont);
}

int ReadFillAttributes(MemoryReader* reader, FillAttributes* out) {
    uint8_t bytes[kFillAttributesBytes];
    if (!TakeBytes(reader, bytes, sizeof bytes)) return 0;
    FieldCursor c{bytes};
    FillAttributes f;
    f.present = c.I32();
    f.kind = c.I32();
    f.color = COLORREF(c.I32());
    f.color2 = COLORREF(c.I32());
    f.transparency = c.I32();
    f.transparency2 = c.I32();
    for (uint8_t& b : f.pictureId) b = c.U8();
    f.pictureMode = c.I32();
    f.gradientSpread = c.I32();
    f.autoSteps = c.I32();
    f.stepCount = c.I32() & 0xFFFF;
    f.centerX = c.I32();
    f.centerY = c.I32();
    f.angle = c.I32();
    f.mirrored = c.I32();
    f.stopCount = Clamp(c.I32(), 0, kMaxGradientStops);
    for (FillStop& s : f.stops) {
        s.position = c.I32();
        s.colour = COLORREF(c.I32());
    }
    *out = f;
    return 1;
}

int WriteFillAttributes(MemoryWriter* writer, const FillAttributes& f) {
    uint8_t bytes[kFillAttributesBytes];
    FieldCursor c{bytes};
    c.PutI32(f.present);
    c.PutI32(f.kind);
    c.PutI32(int32_t(f.color));
    c.PutI32(int32_t(f.color2));
    c.PutI32(f.transparency);
    c.PutI32(f.transparency2);
    for (uint8_t b : f.pictureId) c.PutU8(b);
    c.PutI32(f.pictureMode);
    c.PutI32(f.gradientSpread);
    c.PutI32(f.autoSteps);
    c.PutI32(f.stepCount);
    c.PutI32(f.centerX);
    c.PutI32(f.centerY);
    c.PutI32(f.angle);
    c.PutI32(f.mirrored);
    c.PutI32(f.stopCount);
    for (const FillStop& s : f.stops) {
        c.PutI32(s.position);
        c.PutI32(int32_t(s.colour));
    }
    return writer->Write(bytes, sizeof bytes);
}

int ReadLineAttributes(MemoryReader* reader, LineAttributes* out) {
    uint8_t bytes[kLineAttributesBytes];
    if (!TakeBytes(reader, bytes, sizeof bytes)) return 0;
    FieldCursor c{bytes};
    LineAttributes l;
    l.present = c.I32();
    l.dashStyle = c.I32();
    l.color = COLORREF(c.I32());
    l.width = c.I32();
    l.lineCount = c.I32();
    for (int32_t& w : l.lineWidths) w = c.I32();
    l.lineGap = c.I32();
    l.startArrow = c.I32();
    l.startArrowLength = c.I32();
    l.startArrowWidth = c.I32();
    l.endArrow = c.I32();
    l.endArrowLength = c.I32();
    l.endArrowWidth = c.I32();
    *out = l;
    return 1;
}

int WriteLineAttributes(MemoryWriter* writer, const LineAttributes& l) {
    uint8_t bytes[kLineAttributesBytes];
    FieldCursor c{bytes};
    c.PutI32(l.present);
    c.PutI32(l.dashStyle);
    c.PutI32(int32_t(l.color));
    c.PutI32(l.width);
    c.PutI32(l.lineCount);
    for (int32_t w : l.lineWidths) c.PutI32(w);
    c.PutI32(l.lineGap);
    c.PutI32(l.startArrow);
    c.PutI32(l.startArrowLength);
    c.PutI32(l.startArrowWidth);
    c.PutI32(l.endArrow);
    c.PutI32(l.endArrowLength);
    c.PutI32(l.endArrowWidth);
    return writer->Write(bytes, sizeof bytes);
}

int ReadVolumeAttributes(MemoryReader* reader, VolumeAttributes* out) {
    uint8_t bytes[kVolumeAttributesBytes];
    if (!TakeBytes(reader, bytes, sizeof bytes)) return 0;
    FieldCursor c{bytes};
    VolumeAttributes v;
    v.present = c.I32();
    v.wireframe = c.I32();
    v.edgeWidth = c.I32();
    v.depth = c.I32();
    v.rotationX = c.I32();
    v.rotationY = c.I32();
    v.perspective = c.I32();
    v.viewDistance = c.I32();
    v.skewX = c.I32();
    v.skewY = c.I32();
    v.useFillColor = c.I32();
    v.extrusionColor = COLORREF(c.I32());
    v.lightFront = c.I32();
    v.diffuse = c.I32();
    v.specular = c.I32();
    v.ambient = c.I32();
    for (VolumeLight& light : v.lights) {
        light.angleA = c.I32();
        light.angleB = c.I32();
        light.intensity = c.I32();
        light.wrap = c.I32();
    }
    *out = v;
    return 1;
}

int WriteVolumeAttributes(MemoryWriter* writer, const VolumeAttributes& v) {
    uint8_t bytes[kVolumeAttributesBytes];
    FieldCursor c{bytes};
    c.PutI32(v.present);
    c.PutI32(v.wireframe);
    c.PutI32(v.edgeWidth);
    c.PutI32(v.depth);
    c.PutI32(v.rotationX);
    c.PutI32(v.rotationY);
    c.PutI32(v.perspective);
    c.PutI32(v.viewDistance);
    c.PutI32(v.skewX);
    c.PutI32(v.skewY);
    c.PutI32(v.useFillColor);
    c.PutI32(int32_t(v.extrusionColor));
    c.PutI32(v.lightFront);
    c.PutI32(v.diffuse);
    c.PutI32(v.specular);
    c.PutI32(v.ambient);
    for (const VolumeLight& light : v.lights) {
        c.PutI32(light.angleA);
        c.PutI32(light.angleB);
        c.PutI32(light.intensity);
        c.PutI32(light.wrap);
    }
    return writer->Write(bytes, sizeof bytes);
}

int ReadShadowAttributes(MemoryReader* reader, ShadowAttributes* out) {
    uint8_t bytes[kShadowAttributesBytes];
    if (!TakeBytes(reader, bytes, sizeof bytes)) return 0;
    FieldCursor c{bytes};
    ShadowAttributes s;
    s.present = c.I32();
    s.perspective = c.I32();
    s.anchor = c.I32();
    s.perspectiveDistance = c.I32();
    s.layerCount = c.I32();
    for (ShadowSet& set : s.sets) {
        set.color = COLORREF(c.I32());
        set.transparency = c.I32();
        set.offsetX = c.I32();
        set.offsetY = c.I32();
        set.scaleX = c.I32();
        set.scaleY = c.I32();
        set.skew = c.I32();
    }
    *out = s;
    return 1;
}

int WriteShadowAttributes(MemoryWriter* writer, const ShadowAttributes& s) {
    uint8_t bytes[kShadowAttributesBytes];
    FieldCursor c{bytes};
    c.PutI32(s.present);
    c.PutI32(s.perspective);
    c.PutI32(s.anchor);
    c.PutI32(s.perspectiveDistance);
    c.PutI32(s.layerCount);
    for (const ShadowSet& set : s.sets) {
        c.PutI32(int32_t(set.color));
        c.PutI32(set.transparency);
        c.PutI32(set.offsetX);
        c.PutI32(set.offsetY);
        c.PutI32(set.scaleX);
        c.PutI32(set.scaleY);
        c.PutI32(set.skew);
    }
    return writer->Write(bytes, sizeof bytes);
}

int ReadTextEffectAttributes(MemoryReader* reader, TextEffectAttributes* out) {
    uint8_t bytes[kTextEffectAttributesBytes];
    if (!TakeBytes(reader, bytes, sizeof bytes)) return 0;
    FieldCursor c{bytes};
    TextEffectAttributes t;
    c.Face(t.fontName);
    t.fontSize = c.I32();
    t.alignment = c.I32();
    t.styleFlags = c.U8();
    t.spacing = c.I32();
    t.lineSpacing = c.I32();
    *out = t;
    return 1;
}

int WriteTextEffectAttributes(MemoryWriter* writer, const TextEffectAttributes& t) {
    uint8_t bytes[kTextEffectAttributesBytes];
    FieldCursor c{bytes};
    c.PutFace(t.fontName);
    c.PutI32(t.fontSize);
    c.PutI32(t.alignment);
    c.PutU8(t.styleFlags);
    c.PutI32(t.spacing);
    c.PutI32(t.lineSpacing);
    return writer->Write(bytes, sizeof bytes);
}

int ReadControlFontAttributes(MemoryReader* reader, ControlFontAttributes* out) {
    uint8_t bytes[kControlFontAttributesBytes];
    if (!TakeBytes(reader, bytes, sizeof bytes)) return 0;
    FieldCursor c{bytes};
    ControlFontAttributes f;
    c.Face(f.fontName);
    f.fontHeight = c.I32();
    f.bold = c.I32();
    f.italic = c.I32();
    f.threeD = c.I32();
    f.opaque = c.I32();
    f.textColor = COLORREF(c.I32());
    f.backColor = COLORREF(c.I32());
    *out = f;
    return 1;
}

int WriteControlFontAttributes(MemoryWriter* writer, const ControlFontAttributes& f) {
    uint8_t bytes[kControlFontAttributesBytes];
    FieldCursor c{bytes};
    c.PutFace(f.fontName);
    c.PutI32(f.fontHeight);
    c.PutI32(f.bold);
    c.PutI32(f.italic);
    c.PutI32(f.threeD);
    c.PutI32(f.opaque);
    c.PutI32(int32_t(f.textColor));
    c.PutI32(int32_t(f.backColor));
    return writer->Write(bytes, sizeof bytes);
}

void ResolveAttributeColor(COLORREF*) {}

void ResolveFillColors(FillAttributes* fill) {
    ResolveAttributeColor(&fill->color);
    ResolveAttributeColor(&fill->color2);
    const int32_t n = Clamp(fill->stopCount, 0, kMaxGradientStops);
    for (int32_t i = 0; i < n; ++i) ResolveAttributeColor(&fill->stops[i].colour);
}

void ResolveLineColors(LineAttributes* line) { ResolveAttributeColor(&line->color); }
void ResolveVolumeColors(VolumeAttributes* volume) { ResolveAttributeColor(&volume->extrusionColor); }
void ResolveShadowColors(ShadowAttributes* shadow) {
    ResolveAttributeColor(&shadow->sets[0].color);
    ResolveAttributeColor(&shadow->sets[1].color);
}
void ResolveControlFontColors(ControlFontAttributes* font) {
    ResolveAttributeColor(&font->textColor);
    ResolveAttributeColor(&font->backColor);
}

namespace {

// Patterns whose look is dominated by the foreground colour.
bool ForegroundPattern(int32_t index) {
    switch (index) {
    case 7: case 8: case 9: case 10: case 11:
    case 14: case 15: case 16: case 17:
    case 20: case 21: case 22: case 23: case 24:
    case 32: case 40: case 41: case 44: case 45: case 47:
        return true;
    default:
        return false;
    }
}

}  // namespace

int GetFillDominantColor(const FillAttributes& fill, COLORREF* colour) {
    if (!fill.present || fill.kind == kFillPicture) return 0;
    COLORREF c = fill.color;
    if (fill.kind == kFillPattern) {
        const int32_t index = PictureStoreIndexOf(GetPictureStore(), fill.pictureId);
        c = ForegroundPattern(index) ? fill.color : fill.color2;
    }
    ResolveAttributeColor(&c);
    if (colour) *colour = c;
    return 1;
}

double CompoundLineWidth(const LineAttributes& line) {
    switch (line.lineCount) {
    case 1:
        return line.lineWidths[0];
    case 2:
        return double(line.lineWidths[0]) + line.lineGap + line.lineWidths[1];
    case 3:
        return double(line.lineWidths[0]) + line.lineGap + line.lineWidths[1] + line.lineGap + line.lineWidths[2];
    default:
        return 0;
    }
}

int32_t ArrowBaseSize(int32_t width) {
    if (width <= 12) return 100;
    if (width <= 50) return (width - 12) * 100 / 38 + 100;
    return int32_t(int64_t(width) * 27 / 10);
}

int32_t LineExtent(const LineAttributes& line) {
    if (!line.present) return 0;
    int32_t m = 0;
    if (line.startArrow) {
        if (line.startArrowLength > m) m = line.startArrowLength;
        if (line.startArrowWidth > m) m = line.startArrowWidth;
    }
    if (line.endArrow) {
        if (line.endArrowLength > m) m = line.endArrowLength;
        if (line.endArrowWidth > m) m = line.endArrowWidth;
    }
    return int32_t(int64_t(m) * ArrowBaseSize(line.width) / 100 + line.width);
}

FontObject* CreateControlFont(DeviceContext* dc, const ControlFontAttributes& font) {
    FontDescriptor d = {};
    d.height = uint16_t(font.fontHeight);
    d.style = uint16_t(135 - (font.italic ? 0 : 128) - (font.bold ? 0 : 3));
    d.spacing = 50;
    d.width = 50;
    d.charset = 1;
    d.flags = 1;
    d.secondSize = 0;
    CopyFace(d.faceName, font.fontName);
    return CreateFontForDescriptor(dc, d);
}
