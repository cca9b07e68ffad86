// The attribute records that say how a shape is painted (fill, line, 3-D
// volume, shadow), the text-effect and form-control font records, their
// defaults and the helpers built on them. The records are stored verbatim
// in Office Drawing streams, so their byte layouts are a file format: they
// are read and written field by field, little-endian.
#pragma once
#include <windows.h>

#include <cstdint>

class MemoryReader;
class MemoryWriter;
struct DeviceContext;
struct FontObject;

// Sizes of the stored records.
constexpr int32_t kFillAttributesBytes = 140;
constexpr int32_t kLineAttributesBytes = 60;
constexpr int32_t kVolumeAttributesBytes = 96;
constexpr int32_t kShadowAttributesBytes = 76;
constexpr int32_t kTextEffectAttributesBytes = 81;
constexpr int32_t kControlFontAttributesBytes = 92;

constexpr int32_t kMaxGradientStops = 8;

enum FillKind : int32_t {
    kFillSolid = 0,
    kFillPattern = 1,
    kFillPicture = 2,
    kFillLinear = 3,
    kFillRectangular = 4,
    kFillAngular = 5,
    kFillElliptical = 6,
    kFillShape = 7,
    kFillOutline = 8,
};

struct FillStop {
    int32_t position;  // percent 0..100 of the ramp
    COLORREF colour;
};

struct FillAttributes {
    int32_t present;
    int32_t kind;
    COLORREF color;
    COLORREF color2;
    int32_t transparency;   // percent, solid fills
    int32_t transparency2;  // percent of color2; kept, not painted
    uint8_t pictureId[16];
    int32_t pictureMode;  // picture fills: 0 tiled, else stretched
    int32_t gradientSpread;
    int32_t autoSteps;
    int32_t stepCount;  // read as a 16-bit count
    int32_t centerX, centerY;  // percent, -100..100
    int32_t angle;             // whole degrees
    int32_t mirrored;
    int32_t stopCount;  // 0..8
    FillStop stops[kMaxGradientStops];
};
static_assert(sizeof(FillAttributes) == kFillAttributesBytes, "fill record layout");

struct LineAttributes {
    int32_t present;
    int32_t dashStyle;  // 0 solid, 1..9 dash patterns
    COLORREF color;
    int32_t width;      // document units
    int32_t lineCount;  // 1, 2 or 3 parallel lines
    int32_t lineWidths[3];
    int32_t lineGap;
    int32_t startArrow, startArrowLength, startArrowWidth;
    int32_t endArrow, endArrowLength, endArrowWidth;
};
static_assert(sizeof(LineAttributes) == kLineAttributesBytes, "line record layout");

struct VolumeLight {
    int32_t angleA, angleB;  // 1/100 degree
    int32_t intensity;       // brightness units
    int32_t wrap;            // percent
};

struct VolumeAttributes {
    int32_t present;
    int32_t wireframe;
    int32_t edgeWidth;
    int32_t depth;
    int32_t rotationX, rotationY;  // 1/100 degree
    int32_t perspective;
    int32_t viewDistance;
    int32_t skewX, skewY;  // 1/100 degree
    int32_t useFillColor;
    COLORREF extrusionColor;
    int32_t lightFront;
    int32_t diffuse, specular;  // percent
    int32_t ambient;            // brightness units (65 unchanged)
    VolumeLight lights[2];
};
static_assert(sizeof(VolumeAttributes) == kVolumeAttributesBytes, "volume record layout");

struct ShadowSet {
    COLORREF color;
    int32_t transparency;      // percent
    int32_t offsetX, offsetY;  // document units
    int32_t scaleX, scaleY;    // percent
    int32_t skew;              // 1/100 degree
};

struct ShadowAttributes {
    int32_t present;
    int32_t perspective;
    int32_t anchor;  // 3 x 3 grid index of the object's rectangle
    int32_t perspectiveDistance;
    int32_t layerCount;
    ShadowSet sets[2];
};
static_assert(sizeof(ShadowAttributes) == kShadowAttributesBytes, "shadow record layout");

// Style bits of a text effect, in the order of the stream's switches.
constexpr uint8_t kTextEffectBold = 0x01;
constexpr uint8_t kTextEffectItalic = 0x02;
constexpr uint8_t kTextEffectUnderline = 0x04;
constexpr uint8_t kTextEffectKerning = 0x08;
constexpr uint8_t kTextEffectVertical = 0x10;
constexpr uint8_t kTextEffectNormalised = 0x20;

#pragma pack(push, 1)
struct TextEffectAttributes {
    wchar_t fontName[32];
    int32_t fontSize;  // 1/100 point
    int32_t alignment;
    uint8_t styleFlags;
    int32_t spacing;      // percent
    int32_t lineSpacing;  // percent
};
#pragma pack(pop)
static_assert(sizeof(TextEffectAttributes) == kTextEffectAttributesBytes, "text effect record layout");

struct ControlFontAttributes {
    wchar_t fontName[32];
    int32_t fontHeight;  // document units
    int32_t bold;
    int32_t italic;
    int32_t threeD;
    int32_t opaque;
    COLORREF textColor;
    COLORREF backColor;
};
static_assert(sizeof(ControlFontAttributes) == kControlFontAttributesBytes, "control font record layout");

struct DefaultAttributeSet {
    FillAttributes fill;
    LineAttributes line;
    VolumeAttributes volume;
    ShadowAttributes shadow;
    TextEffectAttributes textEffect;
    ControlFontAttributes controlFont;
};

void InitFillAttributes(FillAttributes* fill);
void InitLineAttributes(LineAttributes* line);
void InitVolumeAttributes(VolumeAttributes* volume);
void InitShadowAttributes(ShadowAttributes* shadow);
void InitTextEffectAttributes(TextEffectAttributes* text);
void InitControlFontAttributes(ControlFontAttributes* font);
void InitDefaultAttributeSet(DefaultAttributeSet* set);

// Stored forms. A read takes exactly the record's bytes and returns 1, or
// returns 0 and leaves the record and the reader as they were when fewer
// bytes remain. Counts that index the record are held to what it holds.
int ReadFillAttributes(MemoryReader* reader, FillAttributes* out);
int ReadLineAttributes(MemoryReader* reader, LineAttributes* out);
int ReadVolumeAttributes(MemoryReader* reader, VolumeAttributes* out);
int ReadShadowAttributes(MemoryReader* reader, ShadowAttributes* out);
int ReadTextEffectAttributes(MemoryReader* reader, TextEffectAttributes* out);
int ReadControlFontAttributes(MemoryReader* reader, ControlFontAttributes* out);
int WriteFillAttributes(MemoryWriter* writer, const FillAttributes& fill);
int WriteLineAttributes(MemoryWriter* writer, const LineAttributes& line);
int WriteVolumeAttributes(MemoryWriter* writer, const VolumeAttributes& volume);
int WriteShadowAttributes(MemoryWriter* writer, const ShadowAttributes& shadow);
int WriteTextEffectAttributes(MemoryWriter* writer, const TextEffectAttributes& text);
int WriteControlFontAttributes(MemoryWriter* writer, const ControlFontAttributes& font);

// The one place where an attribute colour would be mapped before painting
// (it maps nothing), and the hooks that apply it to each record.
void ResolveAttributeColor(COLORREF* colour);
void ResolveFillColors(FillAttributes* fill);
void ResolveLineColors(LineAttributes* line);
void ResolveVolumeColors(VolumeAttributes* volume);
void ResolveShadowColors(ShadowAttributes* shadow);
void ResolveControlFontColors(ControlFontAttributes* font);

// The one colour that stands for a fill (a page background); 0 when the
// fill is absent or a picture.
int GetFillDominantColor(const FillAttributes& fill, COLORREF* colour);
// Total relative width of the parallel lines; 0 for other line counts.
double CompoundLineWidth(const LineAttributes& line);
// The size in document units that arrowhead percentages refer to.
int32_t ArrowBaseSize(int32_t width);
// How far a stroked line reaches beyond its path.
int32_t LineExtent(const LineAttributes& line);
FontObject* CreateControlFont(DeviceContext* dc, const ControlFontAttributes& font);
