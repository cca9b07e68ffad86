// Dialogs of the view run for real: the shipped texts, the control
// classes and a message hook that records the refusals shown.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

class ShippedTexts;

extern std::vector<uint32_t> gSectionLayoutShown;

class SectionLayoutDialogTest : public ::testing::Test {
protected:
    SectionLayoutDialogTest();
    ~SectionLayoutDialogTest() override;
    void SetUp() override;
    void TearDown() override;

private:
    // Made for each test: the program folder and texts that a shared copy
    // set are cleared when any other test's texts go out of scope.
    std::unique_ptr<ShippedTexts> texts_;
};
