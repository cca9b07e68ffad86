/*
 * Converts the attribute records to and from their stored bytes, sets their defaults and derives
 * colours, line measures and a font from them. One function per record lists its fields in stored
 * order, and ReadRecord and WriteRecord run that same list over a byte buffer through a
 * FieldCursor. The list therefore defines the file format: its order and field widths must stay as
 * they are for existing streams to be readable. The remaining helpers work on records in memory
 * and do not touch the streams.
 */
#include "drawing/render/attribute_records.h"

#include <cstring>

#include "base/byte_order.h"
#include "base/memory_stream.h"
#include "graphics/fonts.h"
#include "pictures/picture_record.h"

namespace {

constexpr wchar_t kDefaultFace[] = L"Times New Roman";

// Copies at most 31 characters and fills the rest of the 32 places with zeros, so the name is
// always terminated and no leftover characters reach the stored bytes.
void CopyFace(wchar_t* target, const wchar_t* source) {
    int i = 0;
    for (; i < 31 && source[i]; ++i) target[i] = source[i];
    for (; i < 32; ++i) target[i] = 0;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Moves a record's fields between the record and its stored bytes, in the
// stored order, reading or writing: one list of a record's fields serves
// both, so that the two can never disagree.
struct FieldCursor {
    uint8_t* bytes;
    bool writing;
    // Offset of the next field, moved on by each call. A field list has to add up to exactly the
    // Size its buffer was declared with.
    int32_t at = 0;
    void I32(int32_t& v) {
        if (writing) StoreU32(bytes + at, uint32_t(v));
        else v = LoadI32(bytes + at);
        at += 4;
    }
    void Colour(COLORREF& v) {
        // The colour travels as a signed word with the same bits, so it shares I32's path. When
        // writing, the last assignment hands back the value unchanged.
        int32_t word = int32_t(v);
        I32(word);
        v = COLORREF(word);
    }
    void U8(uint8_t& v) {
        if (writing) bytes[at] = v;
        else v = bytes[at];
        ++at;
    }
    void Face(wchar_t* name) {
        for (int i = 0; i < 32; ++i, at += 2) {
            if (writing) StoreU16(bytes + at, uint16_t(name[i]));
            else name[i] = wchar_t(LoadU16(bytes + at));
        }
        // A stored name may use all 32 places, so the last one is forced to zero on reading.
        if (!writing) name[31] = 0;
    }
    bool reading() const { return !writing; }
};

// The record's bytes, or 0 with the reader left where it was.
int TakeBytes(MemoryReader* reader, uint8_t* bytes, int32_t n) { return reader && reader->Read(bytes, n) ? 1 : 0; }

// Size is given by the caller and Record is deduced. The fields go into a local record first, and
// the caller's record is assigned only once all bytes have been taken and decoded.
template <int32_t Size, typename Record>
int ReadRecord(MemoryReader* reader, Record* out, void (*fields)(FieldCursor&, Record&)) {
    uint8_t bytes[Size];
    if (!TakeBytes(reader, bytes, Size)) return 0;
    FieldCursor c{bytes, false};
    Record record;
    fields(c, record);
    *out = record;
    return 1;
}

template <int32_t Size, typename Record>
int WriteRecord(MemoryWriter* writer, const Record& record, void (*fields)(FieldCursor&, Record&)) {
    uint8_t bytes[Size];
    FieldCursor c{bytes, true};
    // The field lists take a changeable record because they also serve reading, so writing works
    // on a copy of the constant one.
    Record copy = record;
    fields(c, copy);
    return writer->Write(bytes, Size);
}

void FillFields(FieldCursor& c, FillAttributes& f) {
    c.I32(f.present);
    c.I32(f.kind);
    c.Colour(f.color);
    c.Colour(f.color2);
    c.I32(f.transparency);
    c.I32(f.transparency2);
    for (uint8_t& b : f.pictureId) c.U8(b);
    c.I32(f.pictureMode);
    c.I32(f.gradientSpread);
    c.I32(f.autoSteps);
    c.I32(f.stepCount);
    // Only the low 16 bits count when reading: a stored 0x00010040 becomes 64. Writing stores the
    // value as it is.
    if (c.reading()) f.stepCount &= 0xFFFF;
    c.I32(f.centerX);
    c.I32(f.centerY);
    c.I32(f.angle);
    c.I32(f.mirrored);
    c.I32(f.stopCount);
    // The count later limits loops over the stops, so it is held to the array: 12 becomes 8 and -1
    // becomes 0.
    if (c.reading()) f.stopCount = Clamp(f.stopCount, 0, kMaxGradientStops);
    // All eight stops are stored whatever the count says, which keeps the record at its fixed
    // size: 76 bytes before them and 8 * 8 for them make 140.
    for (FillStop& stop : f.stops) {
        c.I32(stop.position);
        c.Colour(stop.colour);
    }
}

void LineFields(FieldCursor& c, LineAttributes& l) {
    c.I32(l.present);
    c.I32(l.dashStyle);
    c.Colour(l.color);
    c.I32(l.width);
    c.I32(l.lineCount);
    // The three widths are stored for any line count, again to keep the size fixed.
    for (int32_t& w : l.lineWidths) c.I32(w);
    c.I32(l.lineGap);
    c.I32(l.startArrow);
    c.I32(l.startArrowLength);
    c.I32(l.startArrowWidth);
    c.I32(l.endArrow);
    c.I32(l.endArrowLength);
    c.I32(l.endArrowWidth);
}

void VolumeFields(FieldCursor& c, VolumeAttributes& v) {
    c.I32(v.present);
    c.I32(v.wireframe);
    c.I32(v.edgeWidth);
    c.I32(v.depth);
    c.I32(v.rotationX);
    c.I32(v.rotationY);
    c.I32(v.perspective);
    c.I32(v.viewDistance);
    c.I32(v.skewX);
    c.I32(v.skewY);
    c.I32(v.useFillColor);
    c.Colour(v.extrusionColor);
    c.I32(v.lightFront);
    c.I32(v.diffuse);
    c.I32(v.specular);
    c.I32(v.ambient);
    // Sixteen words come before the lights and each light adds four, so the record takes 64 + 2 *
    // 16 = 96 bytes.
    for (VolumeLight& light : v.lights) {
        c.I32(light.angleA);
        c.I32(light.angleB);
        c.I32(light.intensity);
        c.I32(light.wrap);
    }
}

void ShadowFields(FieldCursor& c, ShadowAttributes& s) {
    c.I32(s.present);
    c.I32(s.perspective);
    c.I32(s.anchor);
    c.I32(s.perspectiveDistance);
    c.I32(s.layerCount);
    // Both sets are stored even when layerCount is 1: 20 bytes and 2 * 28 make 76.
    for (ShadowSet& set : s.sets) {
        c.Colour(set.color);
        c.I32(set.transparency);
        c.I32(set.offsetX);
        c.I32(set.offsetY);
        c.I32(set.scaleX);
        c.I32(set.scaleY);
        c.I32(set.skew);
    }
}

void TextEffectFields(FieldCursor& c, TextEffectAttributes& t) {
    c.Face(t.fontName);
    c.I32(t.fontSize);
    c.I32(t.alignment);
    // This single byte puts the next field at offset 73, so the fields after it are not aligned to
    // four bytes.
    c.U8(t.styleFlags);
    c.I32(t.spacing);
    c.I32(t.lineSpacing);
}

void ControlFontFields(FieldCursor& c, ControlFontAttributes& f) {
    c.Face(f.fontName);
    c.I32(f.fontHeight);
    c.I32(f.bold);
    c.I32(f.italic);
    c.I32(f.threeD);
    c.I32(f.opaque);
    c.Colour(f.textColor);
    c.Colour(f.backColor);
}

}  // namespace

// The cleared record already means a solid, opaque fill, as kFillSolid is 0; a new fill is present
// and white. The gradient values are preset for a later change of kind.
void InitFillAttributes(FillAttributes* fill) {
    std::memset(fill, 0, sizeof *fill);
    fill->present = 1;
    fill->color = 0xFFFFFF;
    fill->gradientSpread = 100;
    fill->autoSteps = 1;
    fill->stepCount = 64;
}

// A new line is present, black and solid with a width of 1. The arrows stay off, but their sizes
// are preset to 100 percent.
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

// Present stays 0, so a new record has no volume; the other values are there for when it is
// switched on.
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
    // The lights mirror each other at 80 and -80 degrees with equal intensity, and only the second
    // one wraps.
    volume->lights[0] = {8000, 0, 38, 0};
    volume->lights[1] = {-8000, 0, 38, 100};
}

void InitShadowAttributes(ShadowAttributes* shadow) {
    std::memset(shadow, 0, sizeof *shadow);
    // Index 4 is the middle of the 3 x 3 grid. As with the volume, present stays 0 although both
    // sets are filled in.
    shadow->anchor = 4;
    shadow->layerCount = 1;
    shadow->sets[0] = {0x7F7F7F, 0, 33, 33, 100, 100, 0};
    shadow->sets[1] = {0xCCCCCC, 0, 66, 66, 100, 100, 0};
}

void InitTextEffectAttributes(TextEffectAttributes* text) {
    CopyFace(text->fontName, kDefaultFace);
    text->fontSize = 3600;
    // Unlike the other records this one is not cleared first, and the two highest style bits keep
    // their former value. The caller must therefore pass a record whose style byte has already
    // been set.
    text->styleFlags = uint8_t(text->styleFlags & 0xC0);
    text->alignment = 0;
    text->spacing = 100;
    text->lineSpacing = 100;
}

void InitControlFontAttributes(ControlFontAttributes* font) {
    std::memset(font, 0, sizeof *font);
    CopyFace(font->fontName, kDefaultFace);
    // At 1200 units to the inch and 72 points to the inch, with half the divisor added for
    // rounding, this is 12036 / 72 = 167.
    font->fontHeight = (10 * 1200 + 36) / 72;  // 10 points
    font->backColor = 0xFFFFFF;
}

void InitDefaultAttributeSet(DefaultAttributeSet* set) {
    // Clearing the whole set first matters for the text effect, whose own initialiser keeps two
    // bits of what it finds.
    std::memset(set, 0, sizeof *set);
    InitFillAttributes(&set->fill);
    InitLineAttributes(&set->line);
    InitVolumeAttributes(&set->volume);
    InitShadowAttributes(&set->shadow);
    InitTextEffectAttributes(&set->textEffect);
    InitControlFontAttributes(&set->controlFont);
}

// Each pair below passes the same size and field list in both directions, so a change to a list
// reaches the reader and the writer together.
int ReadFillAttributes(MemoryReader* reader, FillAttributes* out) { return ReadRecord<kFillAttributesBytes>(reader, out, FillFields); }
int WriteFillAttributes(MemoryWriter* writer, const FillAttributes& record) { return WriteRecord<kFillAttributesBytes>(writer, record, FillFields); }

int ReadLineAttributes(MemoryReader* reader, LineAttributes* out) { return ReadRecord<kLineAttributesBytes>(reader, out, LineFields); }
int WriteLineAttributes(MemoryWriter* writer, const LineAttributes& record) { return WriteRecord<kLineAttributesBytes>(writer, record, LineFields); }

int ReadVolumeAttributes(MemoryReader* reader, VolumeAttributes* out) { return ReadRecord<kVolumeAttributesBytes>(reader, out, VolumeFields); }
int WriteVolumeAttributes(MemoryWriter* writer, const VolumeAttributes& record) { return WriteRecord<kVolumeAttributesBytes>(writer, record, VolumeFields); }

int ReadShadowAttributes(MemoryReader* reader, ShadowAttributes* out) { return ReadRecord<kShadowAttributesBytes>(reader, out, ShadowFields); }
int WriteShadowAttributes(MemoryWriter* writer, const ShadowAttributes& record) { return WriteRecord<kShadowAttributesBytes>(writer, record, ShadowFields); }

int ReadTextEffectAttributes(MemoryReader* reader, TextEffectAttributes* out) { return ReadRecord<kTextEffectAttributesBytes>(reader, out, TextEffectFields); }
int WriteTextEffectAttributes(MemoryWriter* writer, const TextEffectAttributes& record) { return WriteRecord<kTextEffectAttributesBytes>(writer, record, TextEffectFields); }

int ReadControlFontAttributes(MemoryReader* reader, ControlFontAttributes* out) { return ReadRecord<kControlFontAttributesBytes>(reader, out, ControlFontFields); }
int WriteControlFontAttributes(MemoryWriter* writer, const ControlFontAttributes& record) { return WriteRecord<kControlFontAttributesBytes>(writer, record, ControlFontFields); }

void ResolveAttributeColor(COLORREF*) {}

void ResolveFillColors(FillAttributes* fill) {
    ResolveAttributeColor(&fill->color);
    ResolveAttributeColor(&fill->color2);
    // The count is held to the array here too, because a fill that was built in memory has not
    // been through the reading clamp.
    const int32_t n = Clamp(fill->stopCount, 0, kMaxGradientStops);
    for (int32_t i = 0; i < n; ++i) ResolveAttributeColor(&fill->stops[i].colour);
}

void ResolveLineColors(LineAttributes* line) { ResolveAttributeColor(&line->color); }
void ResolveVolumeColors(VolumeAttributes* volume) { ResolveAttributeColor(&volume->extrusionColor); }
void ResolveShadowColors(ShadowAttributes* shadow) {
    // Both sets are resolved whatever layerCount says.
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
    // The numbers are positions in the picture store as PictureStoreIndexOf returns them, so they
    // depend on the store's order. An index that is not listed falls to the second colour.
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

// Solid fills and all gradient kinds answer with their first colour, without looking at the stops.
// A pattern is looked up in the picture store to decide which of its two colours prevails.
int GetFillDominantColor(const FillAttributes& fill, COLORREF* colour) {
    if (!fill.present || fill.kind == kFillPicture) return 0;
    COLORREF c = fill.color;
    if (fill.kind == kFillPattern) {
        const int32_t index = PictureStoreIndexOf(GetPictureStore(), fill.pictureId);
        c = ForegroundPattern(index) ? fill.color : fill.color2;
    }
    ResolveAttributeColor(&c);
    // A null pointer is accepted from callers that only want to know whether there is such a
    // colour.
    if (colour) *colour = c;
    return 1;
}

// The gap is counted once between each two neighbouring lines: three lines of width 1 with a gap
// of 1 give 5. The sum is relative and does not involve the record's own width.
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

// Thin lines up to 12 units share a base of 100, so their arrowheads do not shrink any further.
// Between 12 and 50 the base grows linearly, 31 giving 19 * 100 / 38 + 100 = 150. Above that it is
// 2.7 times the width, 100 giving 270, with the product taken in 64 bits.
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
    // Italic contributes 128, and the remainder is 7 for bold and 4 otherwise: plain gives 4, bold
    // 7, italic 132 and both 135.
    d.style = uint16_t(135 - (font.italic ? 0 : 128) - (font.bold ? 0 : 3));
    d.spacing = 50;
    d.width = 50;
    d.charset = 1;
    d.flags = 1;
    d.secondSize = 0;
    CopyFace(d.faceName, font.fontName);
    return CreateFontForDescriptor(dc, d);
}
