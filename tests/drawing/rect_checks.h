// Comparing a rectangle side by side, so that a failure names the side.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

inline void ExpectRect(const RECT& want, const RECT& got, const char* what = "") {
    EXPECT_EQ(want.left, got.left) << what;
    EXPECT_EQ(want.top, got.top) << what;
    EXPECT_EQ(want.right, got.right) << what;
    EXPECT_EQ(want.bottom, got.bottom) << what;
}
