// What every dialog test starts from: the tests' language file (shipped
// templates and texts plus the test dialogs), the image file, a scratch
// settings file, the classic look, the control and dialog classes.
#pragma once
#include <gtest/gtest.h>

#include "tests/support/dialog_driver.h"

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Dialog units of the current base units to pixels.
int AcrossUnits(int units);
int DownUnits(int units);
