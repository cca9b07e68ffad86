// Number and date conventions taken from the system's locale at start-up.
#pragma once

struct LocaleSettings {
    wchar_t decimalSeparator = L',';
    wchar_t thousandsSeparator = L'.';
};

extern LocaleSettings gLocaleSettings;
