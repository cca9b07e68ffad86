#include "docstruct/property_slots.h"

#include <gtest/gtest.h>

TEST(OptionalValue, ClearedSlotReadsZero) {
    OptionalValue<int32_t> slot;
    EXPECT_EQ(slot.present, 0);
    EXPECT_EQ(slot.GetValue(), 0);
    slot.value = 9525;
    EXPECT_EQ(slot.GetValue(), 9525);
}
