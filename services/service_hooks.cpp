#include "services/service_hooks.h"
#include "base/hook_registry.h"

#include "base/base_hooks.h"
#include "services/char_classes.h"
#include "services/debug_log.h"
#include "services/language_file.h"
#include "services/locale_defaults.h"

namespace {
ServiceHooks gServiceHooks;

void LogLine(int level, const wchar_t* text) { LogPrintf(level, L"%s", text); }

void NumberSeparators(wchar_t* decimal, wchar_t* thousands) {
    *decimal = gLocaleSettings.decimalSeparator;
    *thousands = gLocaleSettings.thousandsSeparator;
}
}  // namespace

ServiceHooks& GetServiceHooks() { return gServiceHooks; }

intptr_t ShowStripItemText(int item, intptr_t textOrId, int repaintNow) {
    return gServiceHooks.setStripItemText ? gServiceHooks.setStripItemText(item, textOrId, repaintNow) : 0;
}

uint32_t ProgramViewOptions(int word) { return gServiceHooks.viewOptions ? gServiceHooks.viewOptions(word) : 0; }

void SetProgramViewOptions(int word, uint32_t value) {
    if (gServiceHooks.setViewOptions) gServiceHooks.setViewOptions(word, value);
    if (gServiceHooks.saveViewOptions) gServiceHooks.saveViewOptions();
}

void InstallServiceHooks() {
    BaseHooks& hooks = GetBaseHooks();
    hooks.logLine = LogLine;
    hooks.languageString = GetLanguageString;
    hooks.isUpperCase = IsUpperCaseChar;
    hooks.isLowerCase = IsLowerCaseChar;
    hooks.isAlphanumeric = IsAlphanumericChar;
    hooks.numberSeparators = NumberSeparators;
}

// The program fills every slot at start-up (the wiring check looks).
QLV_HOOK_TABLE("ServiceHooks", GetServiceHooks())
