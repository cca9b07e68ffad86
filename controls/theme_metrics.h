// The built-in tables of the sizes of control parts by interface look; the
// record itself is services/theme_record.h's.
#pragma once
#include <cstdint>

#include "services/theme_record.h"

// The built-in tables: A for looks 1 and 4, C for looks 2 and 8, D for look 16.
const UiThemeMetrics& ThemeMetricsTableA();
const UiThemeMetrics& ThemeMetricsTableC();
const UiThemeMetrics& ThemeMetricsTableD();
