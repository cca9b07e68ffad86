// Readers of the format tables of a native document: fonts, character
// formats, character attribute sets and format records. Each table is
// read whole, in stored order, and replaces the document's table.
#pragma once
#include <cstdint>

#include "services/language_file.h"

struct Document;
struct FileObject;

int32_t ReadFontTable(Document* doc, int32_t count, FileObject* file);
int32_t ReadCharFormats(Document* doc, int32_t count, FileObject* file);
int32_t ReadCharAttributeSets(Document* doc, int32_t count, FileObject* file);
int32_t ReadFormatRecords(Document* doc, int32_t count, FileObject* file);
int32_t ReadParaFormats(Document* doc, int32_t count, FileObject* file);
int32_t ParaFormatStoredSize(int32_t version);

// The font substitution list: settings section text 16787, its count under
// key 16788, each entry "old name,new name" under key 16789 formatted with
// the entry's number from 1. Face names equal to an old name take the new
// one; 0 when the list could not be built.
struct FontEntry;
constexpr uint32_t kTextFontSubstitutes = TEXT_ID(16787);
constexpr uint32_t kTextFontSubstituteCount = TEXT_ID(16788);
constexpr uint32_t kTextFontSubstituteKey = TEXT_ID(16789);
int32_t ApplyFontSubstitutions(FontEntry* table, int32_t count);
// Forgets the list, so that the next document builds it again (tests).
void ResetFontSubstitutions();

// Old one-byte language codes: place 1 in formats and attribute sets,
// 0 in format instructions of the text.
int32_t RenumberOldLanguageCode(int32_t code, int32_t version, int32_t place);
uint16_t LanguageNumberToLangId(int32_t number);

// Stored size of one character format of the version.
int32_t CharFormatStoredSize(int32_t version);
