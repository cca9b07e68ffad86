// Dialogs of the view run for real: the shipped texts, the control
// classes and a message hook that records the refusals shown.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

extern std::vector<uint32_t> gSectionLayoutShown;

class SectionLayoutDialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
