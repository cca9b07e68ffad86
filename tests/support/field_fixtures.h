// Helpers of the field and formula tests: a document of the test's own,
// the locale's separators set for the time of a test, and evaluation of
// an expression into a text.
#pragma once
#include <string>

#include "services/locale_defaults.h"

struct Document;
struct Story;

class LocaleSeparatorsScope {
public:
    LocaleSeparatorsScope(wchar_t decimal, wchar_t thousands);
    ~LocaleSeparatorsScope();
    LocaleSeparatorsScope(const LocaleSeparatorsScope&) = delete;
    LocaleSeparatorsScope& operator=(const LocaleSeparatorsScope&) = delete;

private:
    LocaleSettings saved;
};

// A new default document, freed (with its field data) by the destructor.
class FieldTestDocument {
public:
    FieldTestDocument();
    ~FieldTestDocument();
    FieldTestDocument(const FieldTestDocument&) = delete;
    FieldTestDocument& operator=(const FieldTestDocument&) = delete;
    Document* doc;
};

// The result text, or "error N".
std::wstring EvaluateToText(Document* doc, Story* story, const wchar_t* expression, int numberFormat = 240,
                            int flags = 6);

// The language file built beside the test programs, loaded for the time
// of a test.
class LanguageFolderScope;
class BuiltLanguageScope {
public:
    BuiltLanguageScope();
    ~BuiltLanguageScope();
    BuiltLanguageScope(const BuiltLanguageScope&) = delete;
    BuiltLanguageScope& operator=(const BuiltLanguageScope&) = delete;
    bool loaded;

private:
    LanguageFolderScope* scope;
};
