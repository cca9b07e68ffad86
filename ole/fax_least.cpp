/*
 * Answers 0 for any printer name, without looking at it.
 */
#include "ole/fax_least.h"

int IsFaxPrinter(const wchar_t*) { return 0; }
