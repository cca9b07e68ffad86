/*
 * Converts between plain numbers and dialog items, whose 16-bit value goes with flags telling
 * whether it is determined. The setters for plain, byte and measure values share StoreItemValue,
 * and the matching getters test the flag before they read the value. The bit-field functions do
 * the same for one packed word, with a mask per field that marks it undetermined.
 */
#include "dialogs/dialog_item_values.h"

#include "controls/dialog_item.h"

namespace {
constexpr uint32_t kUndeterminedBits = kItemUndetermined | kItemUndeterminedToo;

void StoreItemValue(DialogItem* item, int32_t value, int32_t undetermined) {
    if (value == undetermined) {
        // The old value stays in the item, so readers must test the flag first.
        item->flags |= kUndeterminedBits;
    } else {
        item->flags &= ~kUndeterminedBits;
        // Only 16 bits are kept: -5 is stored as 65531, and GetAttributeValue turns it back into
        // -5 through int16_t.
        item->value = uint16_t(value);
    }
    item->flags |= kItemValueSet;
}
}  // namespace

void SetMeasureAttribute(DialogItem* item, int32_t length) {
    // The undetermined mark is passed on unconverted; as a converted length it would no longer be
    // recognized.
    StoreItemValue(item, length == kUndeterminedValue ? length : ToMetricUnits(length), kUndeterminedValue);
}

int32_t FromMetricUnits(const DialogItem* item) {
    if (item->flags & kItemUndetermined) return kUndeterminedValue;
    return FromMetricValue(int32_t(item->value));
}

void StoreMetricValue(DialogItem* item, int32_t length) { item->lowValue = uint16_t(ToMetricUnits(length)); }

void SetAttributeValue(DialogItem* item, int32_t value) { StoreItemValue(item, value, kUndeterminedValue); }

int32_t GetAttributeValue(const DialogItem* item) {
    if (item->flags & kItemUndetermined) return kUndeterminedValue;
    return int16_t(item->value);
}

void SetByteAttribute(DialogItem* item, int32_t value) { StoreItemValue(item, value, kUndeterminedByte); }

int32_t GetByteAttribute(const DialogItem* item) {
    if (item->flags & kItemUndetermined) return kUndeterminedByte;
    return item->value & 0xFF;
}

void SetAttributeValues(DialogItem* items, const int32_t* values, int n) {
    for (int i = 0; i < n; ++i) SetAttributeValue(&items[i], values[i]);
}

void GetAttributeValues(const DialogItem* items, int32_t* values, int n) {
    for (int i = 0; i < n; ++i) values[i] = GetAttributeValue(&items[i]);
}

void UnpackAttributeBits(DialogItem* items, uint32_t word, const int* index, const uint32_t* fieldMasks,
                         const int* shifts, const uint32_t* undeterminedMasks, int n) {
    for (int i = 0; i < n; ++i) {
        DialogItem* item = &items[index[i]];
        if (word & undeterminedMasks[i]) {
            item->flags |= kUndeterminedBits;
        } else {
            item->flags &= ~kUndeterminedBits;
            uint32_t value = (word & fieldMasks[i]) >> shifts[i];
            // Such items count from 1: word 0x30 with mask 0x70 and shift 4 holds 3, and the item
            // gets 4.
            if (item->kind == kItemKindOneBased) ++value;
            item->value = uint16_t(value);
        }
    }
}

uint32_t PackAttributeField(const DialogItem* item, uint32_t word, uint32_t undeterminedMask, uint32_t fieldMask,
                            int shift) {
    // The field's own bits stay as they were.
    if (item->flags & kItemUndetermined) return word | undeterminedMask;
    const uint32_t value = item->kind == kItemKindOneBased ? uint32_t(item->value) - 1 : item->value;
    // Masking after the shift keeps a large value out of neighbouring fields: 9 with shift 4 and
    // mask 0x70 gives 0x10.
    return (word & ~undeterminedMask & ~fieldMask) | (fieldMask & (value << shift));
}

uint32_t PackAttributeBits(const DialogItem* items, uint32_t word, const uint32_t* undeterminedMasks,
                           const uint32_t* fieldMasks, const int* shifts, int n) {
    for (int i = 0; i < n; ++i) word = PackAttributeField(&items[i], word, undeterminedMasks[i], fieldMasks[i], shifts[i]);
    return word;
}

