/*
 * Fills the foundation's hook table with this layer's functions, so that the foundation can call
 * them through pointers.
 */
#include "shell/service_hooks.h"

#include "base/base_hooks.h"
#include "shell/char_classes.h"
#include "shell/debug_log.h"
#include "shell/language_file.h"
#include "shell/locale_defaults.h"

namespace {
// The text is passed as an argument, not as the format, so a percent sign in it is not taken for a
// conversion.
void LogLine(int level, const wchar_t* text) { LogPrintf(level, L"%s", text); }

void NumberSeparators(wchar_t* decimal, wchar_t* thousands) {
    *decimal = gLocaleSettings.decimalSeparator;
    *thousands = gLocaleSettings.thousandsSeparator;
}
}  // namespace

void InstallServiceHooks() {
    BaseHooks& hooks = GetBaseHooks();
    hooks.logLine = LogLine;
    hooks.languageString = GetLanguageString;
    hooks.isUpperCase = IsUpperCaseChar;
    hooks.isLowerCase = IsLowerCaseChar;
    hooks.isAlphanumeric = IsAlphanumericChar;
    hooks.numberSeparators = NumberSeparators;
}
