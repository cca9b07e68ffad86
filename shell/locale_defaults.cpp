#include "shell/locale_defaults.h"

LocaleSettings gLocaleSettings;
