/*
 * Checks how numbers and packed bits pass into dialog items and back, with the undetermined state
 * carried beside the value. The items are plain zeroed structs, so no window is needed.
 */
#include "dialogs/dialog_item_values.h"

#include <gtest/gtest.h>

#include "controls/dialog_item.h"

TEST(MetricUnits, ConversionsAndDialogItems) {
    EXPECT_EQ(ToMetricUnits(0), 0);
    // The results fit a scale of 127/150 with one added: 1200 gives 1016 + 1 and -1200 gives -1016
    // + 1, while 0 stays 0.
    EXPECT_EQ(ToMetricUnits(1200), 1017);
    EXPECT_EQ(ToMetricUnits(-1200), -1015);
    EXPECT_EQ(FromMetricValue(1016), 1200);

    DialogItem item{};
    item.value = 77;
    SetMeasureAttribute(&item, kUndeterminedValue);
    EXPECT_EQ(item.value, 77);
    EXPECT_EQ(item.flags, kItemUndetermined | kItemUndeterminedToo | kItemValueSet);
    EXPECT_EQ(FromMetricUnits(&item), kUndeterminedValue);
    SetMeasureAttribute(&item, 1200);
    EXPECT_EQ(item.flags, kItemValueSet);
    EXPECT_EQ(item.value, 1017);
    // The way back does not take the added one off: 1017 * 150 / 127 is 1201.2, so a round trip
    // gains one.
    EXPECT_EQ(FromMetricUnits(&item), 1201);
    StoreMetricValue(&item, 2400);
    EXPECT_EQ(item.lowValue, 2033);

    DialogItem items[2]{};
    const int32_t in[2] = {-12, kUndeterminedValue};
    int32_t out[2];
    SetAttributeValues(items, in, 2);
    GetAttributeValues(items, out, 2);
    EXPECT_EQ(out[0], -12);
    EXPECT_EQ(out[1], kUndeterminedValue);
    SetByteAttribute(&items[0], 255);
    EXPECT_EQ(GetByteAttribute(&items[0]), 255);
    SetByteAttribute(&items[0], 9);
    EXPECT_EQ(GetByteAttribute(&items[0]), 9);
}

TEST(AttributeBits, UnpackAndPackRoundTrip) {
    DialogItem items[2]{};
    items[0].kind = kItemKindOneBased;
    const int index[2] = {0, 1};
    const uint32_t fields[2] = {0x0003, 0x0070};
    const int shifts[2] = {0, 4};
    const uint32_t undetermined[2] = {0x0100, 0x0200};
    UnpackAttributeBits(items, 0x0052, index, fields, shifts, undetermined, 2);
    EXPECT_EQ(items[0].value, 3);  // field 2, kind 4: one above
    // 0x0052 masked with 0x0070 is 0x0050, shifted down by 4 it is 5.
    EXPECT_EQ(items[1].value, 5);
    EXPECT_EQ(PackAttributeBits(items, 0, undetermined, fields, shifts, 2), 0x0052u);
    UnpackAttributeBits(items, 0x0200, index, fields, shifts, undetermined, 2);
    EXPECT_EQ(GetAttributeValue(&items[1]), kUndeterminedValue);
    // An undetermined item only adds its bit: 0x0070 with 0x0200 gives 0x0270, and the field's old
    // bits stay.
    EXPECT_EQ(PackAttributeField(&items[1], 0x0070, 0x0200, 0x0070, 4), 0x0270u);
}
