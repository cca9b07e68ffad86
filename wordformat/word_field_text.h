// Reading the text of Word fields: the stored result of a field from its
// characters, the class of a field keyword, the names of document
// properties (English and German), and date pictures between Word's letters
// and the document's own.
#pragma once
#include <cstdint>

// room: in, the buffer's size in units (above 0); out, the characters kept.
int ExtractFieldResult(const wchar_t* field, wchar_t* out, int32_t* room);
int ExtractFieldResultWithPositions(const wchar_t* field, wchar_t* out, int32_t* room, int32_t base,
                                    int32_t* positions);
int ClassifyFieldKeyword(const wchar_t* word);
int FindDocPropertyFieldName(const wchar_t* name);
constexpr int kDocPropertyNameRows = 34;
const wchar_t* GetDocPropertyFieldName(int row, int german);
void ConvertDatePicture(wchar_t* picture, int languageId);
void ConvertDatePictureToWord(wchar_t* picture, int32_t room);
