// Before a file is opened for changing: is it locked, or does it need a
// password to be opened at all?
#pragma once
#include <cstdint>

constexpr uint32_t kTextFileLocked = 17120;
constexpr uint32_t kTextNeedsPassword = 19190;

// 0, or the text id that says why: 17120 the file may not be written,
// 19190 a native document with an open password. With showMessage the
// text is shown too.
uint32_t CheckDocumentOpenable(const wchar_t* fileName, bool showMessage);
