#include "graphics/startup_print_least.h"

int PrintDocumentFile(const wchar_t*, const wchar_t*, int) { return 0; }
