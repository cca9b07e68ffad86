/*
 * Puts fixed locale settings in force for the life of a scope object and reads a record's fields
 * into lists of texts. The constructor saves both global settings before changing them and the
 * destructor writes them back, so scopes may nest but must end in reverse order.
 */
#include "merge_test_support.h"

#include "datasources/data_source.h"

MergeLocaleScope::MergeLocaleScope(char locale, wchar_t listSeparator)
    : country(gCountrySettings), separators(gLocaleSettings) {
    CountrySettings& c = gCountrySettings;
    c.listSeparator[0] = listSeparator;
    c.listSeparator[1] = 0;
    if (locale == 'G') {
        c.dateFlags = uint16_t(2 | kShortTwoDigitDay | kShortTwoDigitMonth | kShortFourDigitYear);
        c.dateSeparator[0] = L'.';
        gLocaleSettings.decimalSeparator = L',';
        gLocaleSettings.thousandsSeparator = L'.';
    } else {
        c.dateFlags = uint16_t(1 | kShortFourDigitYear);
        c.dateSeparator[0] = L'/';
        gLocaleSettings.decimalSeparator = L'.';
        gLocaleSettings.thousandsSeparator = L',';
    }
    c.dateSeparator[1] = 0;
}

MergeLocaleScope::~MergeLocaleScope() {
    gCountrySettings = country;
    gLocaleSettings = separators;
}

std::vector<std::wstring> RecordTexts(DataSource* source, int maximum) {
    std::vector<std::wstring> texts;
    // The extra character leaves room for the closing zero; the buffer is reused for every field.
    std::wstring buffer(size_t(maximum) + 1, L'\0');
    for (int i = 0; i < source->fieldCount; ++i) {
        GetDataFieldText(source, i, buffer.data(), maximum);
        texts.emplace_back(buffer.c_str());
    }
    return texts;
}

std::vector<std::wstring> WalkTexts(DataSource* source, int record) {
    std::vector<std::wstring> texts;
    ForEachDataField(
        source,
        [](void* context, int, const wchar_t* text, int, const DataField*) {
            // A null text becomes a marker, which keeps it apart from an empty one. Returning 1
            // lets the walk go on.
            static_cast<std::vector<std::wstring>*>(context)->emplace_back(text ? text : L"(none)");
            return 1;
        },
        &texts, record);
    return texts;
}
