// Readers of the format tables of a native document: fonts, character
// formats, character attribute sets and format records. Each table is
// read whole, in stored order, and replaces the document's table.
#pragma once
#include <cstdint>

struct Document;
struct FileObject;

int32_t ReadFontTable(Document* doc, int32_t count, FileObject* file);
int32_t ReadCharFormats(Document* doc, int32_t count, FileObject* file);
int32_t ReadCharAttributeSets(Document* doc, int32_t count, FileObject* file);
int32_t ReadFormatRecords(Document* doc, int32_t count, FileObject* file);
int32_t ReadParaFormats(Document* doc, int32_t count, FileObject* file);
int32_t ParaFormatStoredSize(int32_t version);

// Old one-byte language codes: place 1 in formats and attribute sets,
// 0 in format instructions of the text.
int32_t RenumberOldLanguageCode(int32_t code, int32_t version, int32_t place);
uint16_t LanguageNumberToLangId(int32_t number);

// Stored size of one character format of the version.
int32_t CharFormatStoredSize(int32_t version);
