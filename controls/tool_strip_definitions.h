// Tool-strip definitions: the item records a strip window is built from,
// the button table that ties stable button numbers to commands and
// pictures, the built-in strips of the language file and the user's strip
// file (tools.dat), read and written.
#pragma once
#include <windows.h>

#include <cstdint>

// One item of a strip; the same 28 bytes in the language file and in memory.
struct StripItem {
    uint16_t command;     // of the first control; a row of n uses command .. command+n-1
    uint16_t style;       // 0x70 the button look, 0x800 scaled list sizes, kind 1: 6 reduced flags
    uint8_t reserved;
    uint8_t kind;         // kStripItem*
    uint8_t count;        // controls made; 0 = not shown
    int8_t check;         // radio group: 1-based checked button, 0 none, < 0 undetermined
    uint16_t firstSlot;   // first image slot in the strip's image cache
    int16_t gap;          // pixels before the item, -1 none
    uint32_t imageId;     // of the first button; the next buttons use the next ids
    int16_t width;
    int16_t height;
    int16_t fixedWidth;   // lists and edit fields; 0 = width
    int16_t minWidth;
    int16_t maxWidth;
    int16_t weight;       // stretch weight; 0 keeps the width
};
static_assert(sizeof(StripItem) == 28, "strip items are stored as they lie in memory");

// The 12-byte header; count items follow it in the same block.
struct ToolStrip {
    uint32_t state;                 // bits 0-2 the dock side (kStripDock*), higher bits flags
    uint16_t verticalThickness;     // 27
    uint16_t horizontalThickness;   // 23
    uint16_t count;
    uint16_t reserved;
};
static_assert(sizeof(ToolStrip) == 12, "the header is stored as it lies in memory");

inline StripItem* GetStripItems(ToolStrip* strip) { return reinterpret_cast<StripItem*>(strip + 1); }
inline const StripItem* GetStripItems(const ToolStrip* strip) {
    return reinterpret_cast<const StripItem*>(strip + 1);
}

constexpr uint8_t kStripItemButton = 1;
constexpr uint8_t kStripItemButtonRow = 2;
constexpr uint8_t kStripItemRadioGroup = 3;
constexpr uint8_t kStripItemList = 7;
constexpr uint8_t kStripItemList2 = 12;
constexpr uint8_t kStripItemText = 18;
constexpr uint8_t kStripItemEdit = 19;

constexpr uint32_t kStripDockTop = 0, kStripDockBottom = 1, kStripDockLeft = 2, kStripDockRight = 3,
                   kStripDockFloating = 4;
constexpr int kStripTitleUnits = 40;  // with the terminator

// tools.dat, the user's strips (little-endian, as the structures lie in
// memory): the header, one record per strip slot, then the items.
#pragma pack(push, 1)
struct UserStripHeader {
    char magic[4];  // "csu" and a zero byte
    uint8_t version;  // 4
    uint8_t reserved;
    uint16_t stripCount;
    uint16_t recordSize;  // 108
    uint16_t itemSize;    // 18
};
struct UserStripRecord {
    uint16_t flags;  // bit 0: no stored floating rectangle
    uint16_t reserved1;
    uint16_t switchedOn;
    uint16_t dockSide;  // 0-4
    uint16_t reserved2[2];
    int16_t floatingRect[4];  // left, top, right, bottom
    uint16_t title[kStripTitleUnits];  // UTF-16, zero-terminated
    uint16_t itemCount;
    uint16_t reserved3;
    uint32_t itemOffset;  // of the first item in the file
};
struct UserStripItem {
    uint8_t kind;
    uint8_t reserved;
    uint16_t buttonNumber;  // the button's number + 1
    int16_t gap;
    uint16_t style;  // buttons: 6 the reduced flags; rows: the count; lists, texts, edits: style bits
    uint16_t width;
    uint16_t fixedWidth;  // lists
    uint16_t height;
    uint16_t maxWidth;
    uint16_t weight;
};
#pragma pack(pop)
static_assert(sizeof(UserStripHeader) == 12 && sizeof(UserStripRecord) == 108 && sizeof(UserStripItem) == 18,
              "tools.dat records are stored as they lie in memory");

struct ButtonCommandRow {
    uint16_t number;    // stable: tools.dat names the button by it
    uint16_t category;  // bits 0-11 the category, flags 0x4000 and 0x8000
    uint16_t command;
    uint16_t imageId;   // 0 when none
};
struct ButtonCategoryRow {
    uint16_t textId;
    uint8_t first;
    uint8_t second;
};
// Made from resources/button_commands.txt; ended by a row of command 0.
extern const ButtonCommandRow ButtonCommandTable[];
extern const int kButtonCommandRows;
extern const ButtonCategoryRow ButtonCategoryTable[];
extern const int kButtonCategoryRows;

// Row index in the button table, -1 when none.
int FindCommandIndex(int command);
int FindButtonNumber(int number);
// The row's command (0 for row -1); exact 0 gives a command's substitute.
int GetCommandId(int row, int exact);
// The row's image id (0 for row -1); exact 0 gives the substitute picture.
uint32_t GetCommandImageId(int row, int exact);
int GetCommandCategory(int row);
// Category -1 matches any. Listed: flag 0x4000 clear. Offered as a button:
// flag 0x8000 clear and a picture.
bool IsCommandListed(int row, int category);
bool IsCommandOfferedAsButton(int row, int category);

// An empty definition: no items, docked at the top.
ToolStrip* NewEmptyToolStrip();
// Built-in strip of the language file; an empty strip when it is missing
// or damaged, none only when memory runs out. Free with FreeMem.
ToolStrip* LoadBuiltinStrip(int stripId);
// The two sizes of the built-in strip's header: 23 and 27 when missing.
void GetStripCellSize(int stripId, int* first, int* second);

// Strip number `slot` of a tools.dat image; none when the bytes are not a
// strip file of version 4, the slot is beyond its strips, or the record
// or its items lie outside the bytes. The title (kStripTitleUnits) is
// always terminated.
ToolStrip* ParseUserStrip(const uint8_t* data, uint32_t size, int slot, wchar_t* title);
// The same from the user's tools.dat (or another file); none when missing.
ToolStrip* ReadUserStripFile(const wchar_t* path, int slot, wchar_t* title);
ToolStrip* ReadUserStrip(wchar_t* title, int slot);

// Where strip `slot` of a tools.dat image was left: switched on, dock side
// and, unless its record says none, the floating rectangle (left, top,
// width, height). False when the record is not there.
struct UserStripPlacement {
    bool switchedOn;
    uint16_t dockSide;
    bool hasFloatingRect;
    RECT floatingRect;
};
bool ParseUserStripPlacement(const uint8_t* data, uint32_t size, int slot, UserStripPlacement* out);
bool ReadUserStripPlacement(int slot, UserStripPlacement* out);

// What tools.dat keeps of one strip.
struct UserStripEntry {
    const ToolStrip* strip;
    const wchar_t* title;   // at most 39 characters are kept
    uint16_t switchedOn;
    uint16_t dockSide;
    bool hasFloatingRect;
    RECT floatingRect;
};
// Writes the strips in tools.dat's form to a temporary file beside path
// and renames it over path, so a failed write leaves the old file. Items
// whose command has no button number are left out. 1, or 0 on failure.
int WriteUserStrips(const wchar_t* path, const UserStripEntry* entries, int count);
