// What every test of the window controls starts from: the shipped language
// and image files, a scratch settings file, the classic look and the
// control classes registered.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/control_host.h"

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Sets the interface look (and optionally the theme colour name) and
    // detects the theme again.
    void UseLook(int look, const wchar_t* colourName = nullptr);
};

// Restores the system colours it changed.
class SysColourScope {
public:
    SysColourScope(std::initializer_list<std::pair<int, COLORREF>> colours);
    ~SysColourScope();

private:
    std::vector<int> indexes;
    std::vector<COLORREF> saved;
};
