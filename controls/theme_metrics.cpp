/*
 * Holds the built-in size tables for control parts as compile-time constants and hands them out by
 * reference. The tables sit in an unnamed namespace, so other code reaches them only through the
 * three accessors at the end, and picking the table for a look is left to the caller. The values
 * are positional and must follow the field order of UiThemeMetrics.
 */
#include "controls/theme_metrics.h"

namespace {

constexpr UiThemeMetrics kTableA = {
    4, 16, 17, 9, 0,
    {16, 17, 0, 0, 0, 0, 1, 0},
    16, 17, 248, 16,
    {16, 17, 0, 0, 0, 0, 1, 0},
    {16, 32, 0, 8, 0, 8, 1, 0},
    {17, 16, 0, 0, 0, 0, 1, 0},
    {32, 17, 8, 0, 8, 0, 1, 0},
    16, 16, 16, 16,
    {64, 24, 16, 0, 16, 0, 0, 0},
    {64, 24, 30, 0, 30, 0, 0, 0},
    {64, 24, 16, 0, 16, 0, 0, 0},
    0,
    L"Tahoma",
};

constexpr UiThemeMetrics kTableC = {
    2, 16, 19, 10, 0,
    {16, 17, 0, 0, 0, 0, 1, 0},
    16, 16, 248, 5,
    {16, 16, 0, 0, 0, 0, 1, 0},
    {16, 32, 0, 8, 0, 8, 1, 0},
    {17, 16, 0, 0, 0, 0, 1, 0},
    {32, 17, 1, 1, 1, 1, 1, 0},
    16, 16, 16, 16,
    {64, 23, 2, 2, 2, 2, 1, 0},
    {64, 23, 2, 2, 2, 2, 1, 0},
    {64, 24, 2, 2, 2, 2, 1, 0},
    24,
    L"Tahoma",
};

constexpr UiThemeMetrics kTableD = {
    4, 16, 18, 9, 0,
    {16, 17, 0, 0, 0, 0, 1, 0},
    16, 17, 248, 17,
    {16, 17, 0, 0, 0, 0, 1, 0},
    {16, 32, 0, 8, 0, 8, 1, 0},
    {17, 16, 0, 0, 0, 0, 1, 0},
    {32, 17, 8, 0, 8, 0, 1, 0},
    16, 16, 16, 16,
    {64, 24, 16, 0, 16, 0, 0, 0},
    {64, 24, 30, 0, 30, 0, 0, 0},
    {64, 24, 16, 0, 16, 0, 0, 0},
    16,
    L"Tahoma",
};

}  // namespace

// The tables have static storage, so a caller may keep the reference and frees nothing.
const UiThemeMetrics& ThemeMetricsTableA() { return kTableA; }
const UiThemeMetrics& ThemeMetricsTableC() { return kTableC; }
const UiThemeMetrics& ThemeMetricsTableD() { return kTableD; }
