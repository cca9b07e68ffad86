// The whole document as a Word file: text, runs, sections, styles, lists,
// fonts, pictures and tables, with the streams a Word file carries.
#pragma once

class WordImporter;
struct Document;

// 1 when the file at path was written for the version (7 Word 6/95 forms,
// 8 and later Word 97 forms), 0 when a step failed.
int WriteWordDocumentFile(WordImporter* im, Document* doc, const wchar_t* path, int version);
