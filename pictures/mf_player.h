// The program's own Windows metafile player: it reads a metafile (with or
// without the placeable header) from a stream, scans it for its bounds and
// plays it record by record through an output device table. Every block it
// or its device makes is entered in one allocation list and freed with the
// player; every problem is kept as the player's error code, which every
// later operation returns.
#pragma once
#include <cstdint>

#include "pictures/metafile.h"

class MemoryReader;
struct MetafilePlayer;

// Error codes.
constexpr int32_t kPlayerOk = 0;
constexpr int32_t kPlayerOutOfMemory = 1;
constexpr int32_t kPlayerStreamFailure = 2;
constexpr int32_t kPlayerBadFormat = 3;
constexpr int32_t kPlayerEndOfStream = 4;
constexpr int32_t kPlayerDeviceFailure = 5;
constexpr int32_t kPlayerGlitch = 6;

// Options.
constexpr uint32_t kPlayerLenient = 0x4000;
constexpr uint32_t kPlayerDeviceOpened = 0x100000;
constexpr uint32_t kPlayerHasFontLayer = 0x200000;

// PlayerState flags.
constexpr uint32_t kPlayerScanned = 1;
constexpr uint32_t kPlayerPlaying = 2;
constexpr uint32_t kPlayerBoundsStarted = 4;

// Object kinds.
constexpr uint32_t kObjectFree = 0;
constexpr uint32_t kObjectPen = 1;
constexpr uint32_t kObjectBrush = 2;
constexpr uint32_t kObjectPalette = 5;
constexpr uint32_t kObjectFont = 6;
constexpr uint32_t kObjectRegion = 8;

// Region types.
constexpr uint16_t kRegionEmpty = 1;
constexpr uint16_t kRegionRect = 2;
constexpr uint16_t kRegionComplex = 3;

using PlayerReadFunction = int (*)(void* context);                     // next byte, or -1 at the end
using PlayerSeekFunction = int (*)(void* context, int32_t position);  // -1 on failure
using PlayerTellFunction = int32_t (*)(void* context);                // negative on failure

struct DevicePoint {
    float x, y;
};
struct LogicalPoint {
    int32_t x, y;
};
struct PlayerColour {
    uint8_t red, green, blue;
};
struct RegionRect {
    float left, top, right, bottom;
};

struct PlayerRegion {
    uint32_t capacity;
    uint32_t count;
    uint16_t type;
    RegionRect* rects;  // in bands: sorted by top, then left
    RegionRect extents;
};

struct DecodedDib;
struct PlayerBitmap {
    uint16_t width, height;
    DecodedDib* data;  // the device's decoded bitmap, or null
};

struct PlayerPen {
    uint16_t style;  // bits 0-3 line style, 8-11 end cap, 12-15 join
    double width, height;
    PlayerColour colour;
};

struct PlayerBrush {
    uint16_t style;  // 0 solid, 1 hollow, 2 hatched, 3 pattern, 4 indexed, 5 DIB pattern
    uint16_t hatch;
    PlayerColour colour;
    PlayerBitmap pattern;
};

struct PlayerFont {
    uint16_t height, width;
    int16_t escapement, orientation;
    uint16_t weight;
    uint8_t italic, underline, strikeOut, charset, outPrecision, clipPrecision, quality, pitchAndFamily;
    char* faceName;
    uint32_t* deviceData;
};

// Fills a system font description from a player font (all but height and width).
struct tagLOGFONTA;
void FillPlayerLogFont(const PlayerFont* font, tagLOGFONTA* lf);

struct PlayerObject {
    uint32_t kind;
    PlayerPen pen;
    PlayerBrush brush;
    PlayerFont font;
    PlayerRegion region;
};

struct PlayerDC {
    PlayerBrush* brush;
    PlayerPen* pen;
    PlayerFont* font;
    PlayerColour textColour, bkColour;
    uint16_t textAlign;
    uint16_t bkMode;  // 1 transparent, 2 opaque
    uint16_t polyFillMode;
    uint16_t charExtra, breakExtra;
    uint16_t rop;
    int32_t windowOrgX, windowOrgY, windowExtX, windowExtY;
    double pixelWidth, pixelHeight;
    uint16_t mapMode;
    PlayerRegion* clip;  // empty: no clipping
};

struct PlayerState {
    PlayerPen defaultPen;
    PlayerBrush defaultBrush;
    PlayerFont defaultFont;
    PlayerDC* dc;
    int32_t savedCapacity, savedCount;
    PlayerDC** saved;
    PlayerObject* objects;
    PlayerRegion visible;
    int32_t curX, curY;
    float bounds[4];  // left, top, right, bottom
    float viewportOrgX, viewportOrgY;
    int32_t viewportExtX, viewportExtY;
    uint8_t* params;
    uint32_t paramsCapacity;  // grows with the records actually read
    uint32_t flags;
};

// The view of one record that a handler receives.
struct MetafileRecord {
    uint32_t words;  // parameter words
    uint32_t function;
    const uint8_t* params;
    int32_t position;
};

// Argument records of the device slots.
struct LineArgs {
    PlayerDC* dc;
    DevicePoint from, to;
};
struct PolylineArgs {
    PlayerDC* dc;
    DevicePoint* points;
    uint16_t count;
};
struct PolyPolygonArgs {
    PlayerDC* dc;
    DevicePoint** polygons;
    uint16_t* counts;
    uint16_t polygonCount;
};
struct RectangleArgs {
    PlayerDC* dc;
    DevicePoint topLeft, bottomRight;
    float cornerWidth, cornerHeight;
};
struct ArcArgs {
    PlayerDC* dc;
    DevicePoint topLeft, bottomRight, start, end;
};
struct PixelArgs {
    PlayerDC* dc;
    DevicePoint point;
    PlayerColour colour;
    double pixelWidth, pixelHeight;
};
struct FloodArgs {
    PlayerDC* dc;
    DevicePoint point;
    PlayerColour colour;
    uint16_t fillType;
    double pixelWidth, pixelHeight;
};
struct RegionRectsArgs {
    PlayerDC* dc;
    DevicePoint* topLeft;
    DevicePoint* bottomRight;
    uint32_t count;
    float frameWidth, frameHeight;
};
struct RasterOpArgs {
    PlayerDC* dc;
    DevicePoint topLeft, bottomRight;
    uint32_t rop;
    double pixelWidth, pixelHeight;
};
struct BitmapReadArgs {
    int32_t offset;
    int32_t length;
    const uint8_t* buffer;
    uint16_t word1, word2;  // SetDIBitsToDevice's words 2 and 1; 0 otherwise
    PlayerBitmap bitmap;
};
struct BitmapDrawArgs {
    PlayerDC* dc;
    DevicePoint point;
    PlayerBitmap* bitmap;
    uint32_t rop;
    uint16_t cropX, cropY, cropWidth, cropHeight;
    double pixelWidth, pixelHeight;
};
struct TextArgs {
    PlayerDC* dc;
    DevicePoint reference;
    DevicePoint rectTopLeft, rectBottomRight;
    DevicePoint box[4];
    const char* text;
    uint16_t options;
    double fontHeight;
    double fontRatio;
};

// The player's output device: 24 slots; an empty slot is skipped.
struct MetafileDeviceTable {
    void (*OpenDevice)(MetafilePlayer*);
    void (*CloseDevice)(MetafilePlayer*);
    void (*BeginImage)(MetafilePlayer*);
    void (*EndImage)(MetafilePlayer*);
    void (*FloodFill)(MetafilePlayer*, const FloodArgs*);
    void (*ExtFloodFill)(MetafilePlayer*, const FloodArgs*);
    void (*DrawPixel)(MetafilePlayer*, const PixelArgs*);
    void (*DrawPie)(MetafilePlayer*, const ArcArgs*);
    void (*DrawChord)(MetafilePlayer*, const ArcArgs*);
    void (*DrawArc)(MetafilePlayer*, const ArcArgs*);
    void (*DrawEllipse)(MetafilePlayer*, const ArcArgs*);
    void (*DrawLine)(MetafilePlayer*, const LineArgs*);
    void (*DrawPolyline)(MetafilePlayer*, const PolylineArgs*);
    void (*DrawPolygon)(MetafilePlayer*, const PolylineArgs*);
    void (*DrawPolyPolygon)(MetafilePlayer*, const PolyPolygonArgs*);
    void (*DrawRectangle)(MetafilePlayer*, const RectangleArgs*);
    void (*DrawRasterOp)(MetafilePlayer*, const RasterOpArgs*);
    void (*DrawBitmap)(MetafilePlayer*, const BitmapDrawArgs*);
    void (*ReadBitmap)(MetafilePlayer*, BitmapReadArgs*);
    void (*FreeBitmap)(MetafilePlayer*, PlayerBitmap*);
    void (*DrawText)(MetafilePlayer*, const TextArgs*, int32_t* advances);
    void (*FrameRegion)(MetafilePlayer*, const RegionRectsArgs*);
    void (*PaintRegion)(MetafilePlayer*, const RegionRectsArgs*);
    void (*ClipRegion)(MetafilePlayer*, const RegionRectsArgs*);
};

struct PlayerAllocationList {
    uint32_t count;
    uint32_t capacity;
    void** blocks;
    uint64_t bytes;      // held now, for diagnostics
    uint64_t peakBytes;  // the most held at once
};

struct PlayerFontLayer {
    void (*mapFont)(MetafilePlayer*, PlayerFont*);
};

struct MetafilePlayer {
    int32_t error;
    MetafileHeader header;
    PlaceableHeader placeable;
    int32_t isPlaceable;
    int32_t firstRecord;
    void* deviceState;
    PlayerState* state;
    void* streamContext;
    PlayerAllocationList* list;
    MetafileDeviceTable* device;
    PlayerFontLayer* fonts;
    PlayerReadFunction read;
    PlayerSeekFunction seek;
    PlayerTellFunction tell;
    uint32_t options;
};

// The current DC of the pass that runs (one metafile plays at a time).
extern PlayerDC* currentPlayerDC;

// Player interface.
int32_t CreateMetafilePlayer(MetafilePlayer** out, uint32_t options);
int32_t OpenMetafileStream(MetafilePlayer** out, uint32_t options, PlayerReadFunction read, PlayerSeekFunction seek,
                           PlayerTellFunction tell, void* context);
// A player over a bounds-checked reader that stays alive with the player.
// The stream callbacks over a MemoryReader that starts at the metafile's start.
int ReadMetafileByte(void* context);
int SeekMetafile(void* context, int32_t position);
int32_t TellMetafile(void* context);
int32_t OpenMetafileReader(MetafilePlayer** out, uint32_t options, MemoryReader* reader);
int32_t ReadMetafileHeader(MetafilePlayer* player);
int32_t GetMetafileExtent(MetafilePlayer* player, float* width, float* height);
int32_t GetMetafileSize(MetafilePlayer* player, int32_t* width, int32_t* height, double xResolution,
                        double yResolution);
int32_t DestroyMetafilePlayer(MetafilePlayer* player);
int32_t ScanMetafile(MetafilePlayer* player, uint32_t reserved, float* bounds);
int32_t PlayMetafile(MetafilePlayer* player, uint32_t reserved, float* bounds);
void RunMetafileRecords(MetafilePlayer* player);

// Allocation list.
void* PlayerAlloc(MetafilePlayer* player, uint32_t size);
void* PlayerRealloc(MetafilePlayer* player, void* block, uint32_t size);
void PlayerFree(MetafilePlayer* player, void* block);
char* PlayerStrdup(MetafilePlayer* player, const char* text);
inline void SetPlayerError(MetafilePlayer* player, int32_t code) {
    if (!player->error) player->error = code;
}

// Stream and parameters.
uint16_t ReadStreamU16(MetafilePlayer* player);
uint32_t ReadStreamU32(MetafilePlayer* player, uint16_t* low, uint16_t* high);
uint16_t GetParamU16(MetafilePlayer* player, const MetafileRecord& record, uint32_t index);
int16_t GetParamS16(MetafilePlayer* player, const MetafileRecord& record, uint32_t index);
uint16_t GetParamWord(MetafilePlayer* player, const MetafileRecord& record, uint32_t index);
MetafileRecord SliceRecord(MetafilePlayer* player, const MetafileRecord& record, uint32_t n);
LogicalPoint MakeLogicalPoint(int16_t x, int16_t y);
void InitPlayerFonts(MetafilePlayer* player);
void MapPlayerFont(MetafilePlayer* player, PlayerFont* font);

// Drawing state, mapping and objects.
PlayerDC* CreatePlayerDC(MetafilePlayer* player, const PlayerDC* model);
void CopyPlayerRegion(MetafilePlayer* player, PlayerRegion* target, const PlayerRegion* source);
void PushPlayerDC(MetafilePlayer* player, PlayerDC* dc);
PlayerDC* PopPlayerDC(MetafilePlayer* player);
void FreePlayerDC(MetafilePlayer* player, PlayerDC* dc);
void FreePlayerDCStack(MetafilePlayer* player);
void InitPlayerDefaults(MetafilePlayer* player);
void SetPlayerMapMode(MetafilePlayer* player, uint16_t mode);
double GetPixelWidth(MetafilePlayer* player);
double GetPixelHeight(MetafilePlayer* player);
DevicePoint LogicalToDevice(MetafilePlayer* player, int32_t x, int32_t y);
LogicalPoint DeviceToLogical(MetafilePlayer* player, float x, float y);
void ExtendPlayerBounds(MetafilePlayer* player, float x, float y, float margin);
PlayerColour MakeColour(uint16_t first, uint16_t second);
// The first free entry of the object table, or null with error 3.
PlayerObject* TakeFreeObject(MetafilePlayer* player);
// The entry of an index below the object count, or null with error 3.
PlayerObject* ObjectAt(MetafilePlayer* player, uint32_t index);
// A double truncated toward zero into 32 bits, held at the ends (and 0 for
// a value that is no number): scales from outside can be of any size.
inline int32_t TruncToInt32(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return int32_t(v);
}
inline bool PlayerIsPlaying(const MetafilePlayer* player) { return (player->state->flags & kPlayerPlaying) != 0; }

// Regions.
void SetRegionToRect(PlayerRegion* region, const RegionRect* rect);
bool InitPlayerRegion(MetafilePlayer* player, PlayerRegion* region, uint32_t capacity);
void FreePlayerRegion(MetafilePlayer* player, PlayerRegion* region);
void CombinePlayerRegions(MetafilePlayer* player, PlayerRegion* target, const PlayerRegion* first,
                          const PlayerRegion* second, int operation);
void RegionUnion(MetafilePlayer* player, PlayerRegion* target, const PlayerRegion* first, const PlayerRegion* second);
void RegionIntersect(MetafilePlayer* player, PlayerRegion* target, const PlayerRegion* first,
                     const PlayerRegion* second);
void RegionDifference(MetafilePlayer* player, PlayerRegion* target, const PlayerRegion* first,
                      const PlayerRegion* second);
void SetRegionExtents(PlayerRegion* region);
RegionRect MakeDeviceRect(MetafilePlayer* player, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void ClipToRect(MetafilePlayer* player, PlayerRegion* clip, const PlayerRegion* visible, const RegionRect& rect,
                int mode);
// Hands the current DC's clip to the device's ClipRegion slot.
void SendClipToDevice(MetafilePlayer* player);

// Record handlers.
void PlaySaveDC(MetafilePlayer*, const MetafileRecord&);
void PlayRestoreDC(MetafilePlayer*, const MetafileRecord&);
void PlaySetMapMode(MetafilePlayer*, const MetafileRecord&);
void PlayWindowViewport(MetafilePlayer*, const MetafileRecord&);
void PlayScaleExtent(MetafilePlayer*, const MetafileRecord&);
void PlaySetDCValue(MetafilePlayer*, const MetafileRecord&);
void PlaySetColour(MetafilePlayer*, const MetafileRecord&);
void PlayCreatePenIndirect(MetafilePlayer*, const MetafileRecord&);
void PlayCreateBrushIndirect(MetafilePlayer*, const MetafileRecord&);
void PlayCreatePalette(MetafilePlayer*, const MetafileRecord&);
void PlayCreateFontIndirect(MetafilePlayer*, const MetafileRecord&);
void PlaySelectObject(MetafilePlayer*, const MetafileRecord&);
void PlayDeleteObject(MetafilePlayer*, const MetafileRecord&);
void PlayMoveTo(MetafilePlayer*, const MetafileRecord&);
void PlayLineTo(MetafilePlayer*, const MetafileRecord&);
void PlayPolyline(MetafilePlayer*, const MetafileRecord&);
void PlayPolygon(MetafilePlayer*, const MetafileRecord&);
void PlayPolyPolygon(MetafilePlayer*, const MetafileRecord&);
void PlayRectangle(MetafilePlayer*, const MetafileRecord&);
void PlayRoundRect(MetafilePlayer*, const MetafileRecord&);
void PlayEllipse(MetafilePlayer*, const MetafileRecord&);
void PlayArc(MetafilePlayer*, const MetafileRecord&);
void PlaySetPixel(MetafilePlayer*, const MetafileRecord&);
void PlayFloodFill(MetafilePlayer*, const MetafileRecord&);
void PlayCreateRegion(MetafilePlayer*, const MetafileRecord&);
void PlayFillFrameRegion(MetafilePlayer*, const MetafileRecord&);
void PlayPaintInvertRegion(MetafilePlayer*, const MetafileRecord&);
void PlaySelectClipRegion(MetafilePlayer*, const MetafileRecord&);
void PlayOffsetClipRegion(MetafilePlayer*, const MetafileRecord&);
void PlayExcludeIntersectClipRect(MetafilePlayer*, const MetafileRecord&);
void PlayText(MetafilePlayer*, const MetafileRecord&);
void PlayPatBlt(MetafilePlayer*, const MetafileRecord&);
void PlayDibBlit(MetafilePlayer*, const MetafileRecord&);
void PlayDibCreatePatternBrush(MetafilePlayer*, const MetafileRecord&);

// Polygon merging for devices without a PolyPolygon slot.
struct PolygonSet {
    DevicePoint** polygons;
    uint16_t* counts;
    uint16_t polygonCount;
};
struct PolylineBuffer {
    DevicePoint* points;
    uint32_t count;
    uint32_t capacity;
};
void MergePolygons(MetafilePlayer* player, const PolygonSet& set, PolylineBuffer* output, uint32_t index);
