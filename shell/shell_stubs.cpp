// Until the language file, the settings files, the debug log and the
// character tables are read, these answer as a program without them would:
// no texts, default settings, no log lines, the system's character types.
#include <windows.h>

#include <cwctype>

#include "shell/char_classes.h"
#include "shell/debug_log.h"
#include "shell/language_file.h"
#include "shell/locale_defaults.h"
#include "shell/settings.h"

LocaleSettings gLocaleSettings;

int GetLanguageString(uint32_t, wchar_t*, int) { return 0; }
int GetLanguageStringPart(uint32_t, wchar_t*, int, int) { return 0; }
void* LoadLanguageStringList(uint32_t, int* count) {
    if (count) *count = 0;
    return nullptr;
}
void FreeLanguageStringList(void*) {}

int GetSettingInt(SettingName, SettingName, int defaultValue) { return defaultValue; }
uint16_t GetSettingString(SettingName, SettingName, SettingName, wchar_t*, int) { return 0; }
int WriteSettingString(SettingName, SettingName, const wchar_t*) { return 0; }
int WriteSettingInt(SettingName, SettingName, int) { return 0; }

void LogPrintf(int, const wchar_t*, ...) {}
void WriteLogLine(const wchar_t*) {}

namespace {
WORD CharType(wchar_t c) {
    WORD type = 0;
    GetStringTypeW(CT_CTYPE1, &c, 1, &type);
    return type;
}
}  // namespace

int IsAlphanumericChar(wchar_t c) { return (CharType(c) & (C1_ALPHA | C1_DIGIT)) ? 1 : 0; }
int IsDigitChar(wchar_t c) { return (CharType(c) & C1_DIGIT) ? 1 : 0; }
int IsLowerCaseChar(wchar_t c) { return (CharType(c) & C1_LOWER) ? 1 : 0; }
int IsUpperCaseChar(wchar_t c) { return (CharType(c) & C1_UPPER) ? 1 : 0; }
int GetCharBlockKind(wchar_t c) { return c < 0x80 ? (iswalpha(c) ? 1 : 0) : 1; }
