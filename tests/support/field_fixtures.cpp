/*
 * Provides scopes that set up separators, a document or the language file and undo it in their
 * destructors, and a helper that turns one formula's result into text.
 */
#include "tests/support/field_fixtures.h"

#include <windows.h>

#include <memory>

#include "docmodel/document.h"
#include "docstruct/formula.h"
#include "view/document_life.h"
#include "services/language_file.h"
#include "tests/support/shell_language_builder.h"

// The whole settings record is saved before the two separators change, so one assignment restores
// it.
LocaleSeparatorsScope::LocaleSeparatorsScope(wchar_t decimal, wchar_t thousands) : saved(gLocaleSettings) {
    gLocaleSettings.decimalSeparator = decimal;
    gLocaleSettings.thousandsSeparator = thousands;
}

LocaleSeparatorsScope::~LocaleSeparatorsScope() { gLocaleSettings = saved; }

FieldTestDocument::FieldTestDocument() : doc(NewDocument(nullptr, 0)) {}

// Variables and field data are reached through the document, so they must be freed before it.
FieldTestDocument::~FieldTestDocument() {
    FreeFormulaVariables(doc);
    FreeDocumentFieldData(doc);
    FreeDocument(doc);
}

std::wstring EvaluateToText(Document* doc, Story* story, const wchar_t* expression, int numberFormat, int flags) {
    // The evaluator is given a writable buffer, so it works on a copy and not on the caller's
    // literal.
    std::wstring copy = expression;
    wchar_t out[256] = {};
    int span[2] = {};
    const int error = EvaluateFormula(doc, story, copy.data(), out, 256, span, numberFormat, flags);
    if (error) return L"error " + std::to_wstring(error);
    return out;
}

BuiltLanguageScope::BuiltLanguageScope() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    // The + 1 keeps the trailing backslash: C:\t\a.exe gives C:\t\.
    folder = folder.substr(0, folder.rfind(L'\\') + 1);
    scope = new LanguageFolderScope(folder);
    loaded = LoadLanguageResources(QLV_BUILD_CHECK_TEXT, kBuildCheckTextId) == 1;
}

BuiltLanguageScope::~BuiltLanguageScope() { delete scope; }
