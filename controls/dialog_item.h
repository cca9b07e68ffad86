// The dialog item: one value bound to a group of controls of a dialog. In
// the language file it is a 40-byte record whose texts and tables are
// offsets into the item block; the loader fills this native record field by
// field and turns the offsets into pointers.
#pragma once
#include <cstdint>

// Item kinds.
enum DialogItemKind : uint16_t {
    kItemText = 1,
    kItemNumber = 2,
    kItemOptions = 3,
    kItemOptionsUndetermined = 4,
    kItemStringList = 5,
    kItemNumberList = 6,
    kItemStringCombo = 7,
    kItemNumberCombo = 8,
    kItemFixed = 9,
    kItemCommandButton = 10,
    kItemPlain = 11,
    kItemPlain12 = 12,
    kItemOptionsMixed = 13,
    kItemLabel = 14,
    kItemFixedCombo = 15,
    kItemFixedList = 16,
    kItemOrientation = 17,
    kItemPaperSize = 18,
    kItemOrientationPaper = 19,
    kItemMeasure = 20,
    kItemNumberSpin = 21,
    kItemFixedSpin = 22,
    kItemMeasureSpin = 23,
    kItemMeasureList = 24,
    kItemMeasureCombo = 25,
    kItemMultiList = 26,
    kItemNetwork = 27,
    kItemLong = 31,
    kItemLongSpin = 32,
    kItemRecordList = 34,
    kItemScrollBar = 38,
};
constexpr uint16_t kItemKindOneBased = kItemOptionsUndetermined;

// Item flags.
constexpr uint32_t kItemConfirms = 0x00000001;  // lists and combos: the confirming notification ends the dialog
constexpr uint32_t kItemSigned = 0x00000001;    // kinds 21 and 23
constexpr uint32_t kItemExpand = 0x00000001;    // kind 10
constexpr uint32_t kItemColourList = 0x00000002;
constexpr uint32_t kItemAlwaysTransfer = 0x00000002;
constexpr uint32_t kItemHelpWhileOpen = 0x00000004;
constexpr uint32_t kItemReadOnlyText = 0x00000004;  // combo edit text of the wrappers
constexpr uint32_t kItemUnsortedStrings = 0x00000008;
constexpr uint32_t kItemHelpOnClick = 0x00000010;
constexpr uint32_t kItemPortrait = 0x00000020;
constexpr uint32_t kItemPrinterPapers = 0x00000040;
constexpr uint32_t kItemSendLimit = 0x00040000;
constexpr uint32_t kItemCheckRange = 0x00080000;
constexpr uint32_t kItemDisabled = 0x00100000;
constexpr uint32_t kItemHidden = 0x00200000;
constexpr uint32_t kItemHiddenBoth = 0x00300000;
constexpr uint32_t kItemExpandPart = 0x00400000;
constexpr uint32_t kItemQuiet = 0x00800000;
constexpr uint32_t kItemReadFailed = 0x02000000;
constexpr uint32_t kItemChanged = 0x04000000;
constexpr uint32_t kItemValueSet = kItemChanged;
constexpr uint32_t kItemReadAllOnChange = 0x08000000;
constexpr uint32_t kItemUndetermined = 0x10000000;
constexpr uint32_t kItemUndeterminedToo = 0x20000000;
constexpr uint32_t kItemMayBeUndetermined = kItemUndeterminedToo;
constexpr uint32_t kItemNotify = 0x40000000;
constexpr uint32_t kItemHasStrings = 0x80000000;

constexpr uint16_t kItemNoValue = 0xFFFF;
constexpr int kDialogItemFileSize = 40;

struct DialogItem {
    uint16_t kind;
    uint16_t reserved2;
    uint32_t flags;
    uint16_t id;     // the first control id of the group
    uint16_t count;  // controls of a group, or entries of a list
    int32_t maximum32;
    // The low half of a 32-bit value (kinds 31 and 32); the second value of
    // the unit helpers.
    uint16_t lowValue;
    uint16_t value;  // number, index, selection, check state; 0xFFFF none
    // Numeric kinds: 16-bit limits; kinds 18 and 19: paper width and height
    // (tenths of a millimetre, 0x8000 unknown); kinds 31 and 32 keep their
    // minimum in minimum32.
    int16_t minimum, maximum;
    int32_t minimum32;
    // Lists: the strings (kinds 5, 7 and the string tables), or the numbers
    // and entries of the numeric lists (kinds 6, 8, 15, 16, 24, 25), or the
    // records of kind 34.
    void* table;
    // Text limit, string or entry stride, undetermined mask (13), saved help
    // context or width (10), first scroll size (38).
    uint16_t limit;
    uint16_t divisor;   // units per shown unit, or text limit of kind 7
    uint16_t decimals;  // decimals, text capacity, height (10), second scroll size (38)
    uint16_t reserved30;
    wchar_t* text;       // text kinds: the UTF-16 text buffer (decimals characters)
    void* paperTable;    // kinds 18, 19: the paper sizes made at run time
    uint16_t* selected;  // kind 26: the selected indices
    uint16_t spinStep;   // numeric kinds: the spin step
    uint16_t rangeTextId;  // and the text id of their range message (0 default)
    void* owner;         // the dialog object that owns the table (first item)
};

inline wchar_t* const* ItemStrings(const DialogItem* item) { return static_cast<wchar_t* const*>(item->table); }
inline const int16_t* ItemNumbers(const DialogItem* item) { return static_cast<const int16_t*>(item->table); }

// Kinds whose item owns the whole id range id to id + count - 1.
bool ItemOwnsRange(uint16_t kind);
// Kinds whose field at 32 is numeric (a spin step and a message id).
bool ItemFieldIsNumeric(uint16_t kind);
