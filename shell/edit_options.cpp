/*
 * Holds the process-wide typographic quote option, 0 until set.
 */
#include "shell/edit_options.h"

namespace {
int gQuoteOption = 0;
}

int GetTypographicQuoteOption() { return gQuoteOption; }
void SetTypographicQuoteOption(int option) { gQuoteOption = option; }
