// Shared pieces of the mail-merge tests: the locale's list separator and
// date and number settings for the time of a test, and the field values of
// a source's current record as texts.
#pragma once
#include <string>
#include <vector>

#include "services/locale_defaults.h"

struct DataSource;

class MergeLocaleScope {
public:
    // 'G' German (day first, ".", two-digit day and month, four-digit
    // year, decimal ",", thousands "."), 'U' US (month first, "/", no
    // leading zeros, four-digit year, decimal ".", thousands ",").
    explicit MergeLocaleScope(char locale, wchar_t listSeparator = L';');
    ~MergeLocaleScope();
    MergeLocaleScope(const MergeLocaleScope&) = delete;
    MergeLocaleScope& operator=(const MergeLocaleScope&) = delete;

private:
    CountrySettings country;
    LocaleSettings separators;
};

// The texts of every field of the current record (GetDataFieldText).
std::vector<std::wstring> RecordTexts(DataSource* source, int maximum = 1023);
// The texts ForEachDataField hands out for a record.
std::vector<std::wstring> WalkTexts(DataSource* source, int record);
