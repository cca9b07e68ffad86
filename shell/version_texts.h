// The program's version constants: the build number (also the check text
// of the language file), the version string of the settings and the
// product name with its year.
#pragma once

constexpr wchar_t kBuildNumber[] = L"454";
constexpr wchar_t kVersionString[] = L"2006.32.454.1";
constexpr wchar_t kProductNameWithYear[] = L"Quillora 2006";
constexpr wchar_t kVersionTextFormat[] = L"%s (rev %s)";

// "Quillora 2006 (rev 454)"; `out` holds `capacity` characters.
void FormatVersionText(wchar_t* out, int capacity);
