/*
 * Holds both editing options in file-local variables that start at 0 and take values as given.
 */
#include "docmodel/edit_options.h"

namespace {
int gQuoteOption = 0;
int gMeasurementOption = 0;
}

int GetTypographicQuoteOption() { return gQuoteOption; }
void SetTypographicQuoteOption(int option) { gQuoteOption = option; }
int GetMeasurementOption() { return gMeasurementOption; }
void SetMeasurementOption(int option) { gMeasurementOption = option; }
