// Small Word documents made in code for the scenarios: the RTF given is
// read by the program's own RTF reader and written by its Word writer, so
// that a test can say in a few lines of RTF what the Word file holds
// (tracked changes with their authors and dates, styles, lists).
#pragma once
#include <string>

struct Document;

// The document written as a whole Word file for an export document type
// (13 Word 6/95, 2 Word 97, any other the latest version); 1 when written.
int WriteWordFile(Document* doc, const std::wstring& path, int documentType);

// Writes `target` as a Word file of the document type (2 Word 97, 13
// Word 6/95) with the content of the RTF; false when a step fails. The RTF
// goes through a scratch file beside the target.
bool WriteWordFromRtf(const std::string& rtf, const std::wstring& target, int documentType = 2);

// Gives the paragraph style of that name in a Word 97 file the style
// identifier `sti` (1 to 9 are Word's built-in headings), as a file made in
// another language names its built-in styles; false when the style is not
// found or the file cannot be written.
bool SetWordStyleIdentifier(const std::wstring& file, const wchar_t* name, uint16_t sti);
