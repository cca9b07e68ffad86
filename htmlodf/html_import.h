// Reading an HTML page into a document.
#pragma once
#include <cstdint>

struct Document;

// 1 when the file was read into the document's body, 0 when it was not
// taken (without `knownHtml` only names ending in .htm or .html are read;
// a file that cannot be opened).
int ReadHtml(Document* doc, const wchar_t* path, int32_t knownHtml);
