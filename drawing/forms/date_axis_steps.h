// Round steps for an axis of date values counted in days: whether the
// values are spaced by days, months or years, and the smallest round step
// of that unit that covers a span.
#pragma once
#include <cstdint>

enum DateUnit : int {
    kDateDays = 0,
    kDateMonths = 1,
    kDateYears = 2,
    kDateNoUnit = 3,  // no regular spacing: no step applies
};

// Sorts values[first..last] (both inclusive) ascending in place.
void SortDoubleRange(double* values, int first, int last);
// Sorts the values (the array changes) and says by which unit most of the
// neighbouring values are apart; fewer than three values have no unit.
DateUnit ClassifyDateSpacing(double* values, int count);
// The first step of the unit's sequence (1, 7, 14 days times powers of 28;
// 1, 3, 6 months times powers of 12; 1, 2, 5 years times powers of 10) at
// least as long as the span in days; 1 for a span of 0 or less. A unit
// without a sequence gives 1.
uint16_t ChooseDateStep(double span, int unit);
