/*
 * Checks that a property slot starts with its value and its set mark at zero, and that the two are
 * independent: GetValue returns a stored 9525 while set is still 0.
 */
#include "docstruct/property_slots.h"

#include <gtest/gtest.h>

TEST(PropertySlot, ClearedSlotReadsZero) {
    PropertySlot<int32_t> slot;
    EXPECT_EQ(slot.set, 0);
    EXPECT_EQ(slot.GetValue(), 0);
    slot.value = 9525;
    EXPECT_EQ(slot.GetValue(), 9525);
}

TEST(PropertySlot, ShapeSlotsStartCleared) {
    ShapePropertySlots slots;
    EXPECT_EQ(slots.dxTextLeft.set, 0);
    EXPECT_EQ(slots.c3DFillIntensity.GetValue(), 0);
    EXPECT_EQ(uint32_t(slots.fillColor.GetValue()), 0u);
    slots.lineEndArrowhead.value = Arrowhead(2);
    slots.lineEndArrowhead.set = 1;
    EXPECT_EQ(int32_t(slots.lineEndArrowhead.GetValue()), 2);
    EXPECT_EQ(slots.lineStartArrowhead.set, 0) << "each slot is its own";
}
