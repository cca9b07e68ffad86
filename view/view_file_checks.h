// Whether a file may be taken as the file of a view's document: it is not
// shown in another window, and it may be written.
#pragma once
#include <cstdint>

#include "services/language_file.h"

struct View;

constexpr uint32_t kTextFileOpenElsewhere = TEXT_ID(16322);

// 0 when the view's document may take the file; else the text id that
// says why not: 16322 another window shows it, 17120 it may not be
// written, 19190 it is a document with an open password. The view's own
// file (by name, any case) always passes. Nothing is shown.
uint32_t CheckFileAlreadyOpen(const wchar_t* path, const View* view);
