// Colour indices, the built-in and per-document colour lists, and the
// conversions between RGB, CMYK, HSV and HLS.
#pragma once
#include <windows.h>

#include <cstdint>

struct BrushObject;

#pragma pack(push, 1)
struct ColourEntry {
    wchar_t name[20];
    uint8_t model;  // 2 CMYK, 3 HSV, anything else RGB
    uint8_t value[4];
    // The brush made for the colour, kept as a 32-bit handle so that the
    // entry keeps its 49-byte file layout on every target (index + 1 into
    // the brush table of the colour lists; 0 none).
    uint32_t brush;
};
#pragma pack(pop)
static_assert(sizeof(ColourEntry) == 49, "ColourEntry is a 49-byte file record");

constexpr uint8_t kColourModelCmyk = 2;
constexpr uint8_t kColourModelHsv = 3;

// A document's own colour list as the document keeps it.
struct DocumentColours {
    ColourEntry* list = nullptr;
    int32_t count = 0;
};

struct HsvValue {
    uint16_t hue;
    uint8_t saturation, value;
};

// Current list.
int SelectDocumentColours(DocumentColours* document);
int SelectBuiltInColoursOnly();
void FreeDocumentColours(DocumentColours* document);
void PushColourDocument(DocumentColours* document);
DocumentColours* GetColourDocumentTop();
// Entries of the current document list (indices 512 on).
int32_t CurrentDocumentColourCount();

// Lookups.
const ColourEntry* GetColourEntry(uint16_t index);
COLORREF GetColourRGB(uint16_t index);
// Each of the three channels plus the amount, held within 0..255; the high
// byte of the result is 0.
COLORREF AddToColorChannels(COLORREF colour, int amount);
BrushObject* GetColourBrush(uint16_t index);
BrushObject* GetEntryBrush(const ColourEntry* entry);
int16_t FindColourByName(const wchar_t* name);
int IsBuiltInColour(int16_t index);
uint16_t GetBuiltInColourCount();
void GetBuiltInColourList(const ColourEntry** list, int32_t* count);
uint16_t ColourIndexToFile(uint16_t index);
uint16_t ColourIndexFromFile(uint16_t position);

// Built-in list.
int LoadBuiltInColours();
int LoadBuiltInColoursFromLines(const wchar_t* const* lines, int count);
void FreeBuiltInColours();

// Adding and copying.
int16_t FindOrAddColour(uint8_t model, const uint8_t value[4], wchar_t* name);
uint16_t CopyColourBetweenDocuments(DocumentColours* source, DocumentColours* target, uint16_t index);
ColourEntry* CopyColourList(const ColourEntry* list, int32_t count);
void FreeColourList(ColourEntry* list, int32_t count);

// Conversions.
void CmykToRgb(const uint8_t cmyk[4], uint8_t rgb[3]);
void RgbToCmyk(const uint8_t rgb[3], uint8_t cmyk[4]);
void RgbToHsv(const uint8_t rgb[3], HsvValue* hsv);
void HsvToRgb(const HsvValue& hsv, uint8_t rgb[3]);
void RgbToHls(COLORREF rgb, int32_t* hue, int32_t* lightness, int32_t* saturation);
COLORREF HlsToRgb(int32_t hue, int32_t lightness, int32_t saturation);
COLORREF ColourValueToRGB(const uint8_t value[4], uint8_t model);
COLORREF MixWithWhite(COLORREF colour, int32_t percent);
COLORREF ComputeColourTint(COLORREF colour, int32_t percent);
uint16_t ColourDistance(COLORREF a, COLORREF b);
int16_t FindNearestColourIndex(COLORREF rgb);

// Names of unnamed colours.
void MakeCustomColourName(wchar_t* out, int capacity, COLORREF rgb);
int ParseCustomColourName(const wchar_t* name, COLORREF* value);

// Editing a document's list as a whole (the colour editor). The brush
// lists hold the entries' brush handles of colours added and removed
// during the edit.
void SnapshotDocumentColours(uint16_t* count, ColourEntry** list);
void EndColourListEdit(uint16_t* count, ColourEntry** list, bool confirm);
int ColourListDiffers(uint16_t count, const ColourEntry* list);
void RecordAddedColourBrush(uint32_t brush);
void RecordRemovedColourBrush(uint32_t brush);
uint32_t MakeColourEntryBrush(COLORREF rgb);

// GetSysColor, except that a COLOR_GRAYTEXT of 0 gives kNoColour.
COLORREF GetSysColorOrNone(int index);
