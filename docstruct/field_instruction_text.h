// Text steps on a field's instruction that every reader's fields share.
#pragma once
#include <string>

// Blanks (space, tab, line ends, no-break space) removed at both ends; the
// field characters 0x13-0x15 are never blanks.
std::wstring Trimmed(const std::wstring& text);
