// A file read into a new document, as the load dispatch reads it for a
// window; the tests of the view and the layout open their files this way.
#pragma once
#include <string>

struct Document;

// Null when the file is not there or no reader takes it; the caller frees
// the document (or hands it to a window).
Document* LoadFileIntoNewDocument(const std::wstring& path, int asCopy = 0);

// `bytes` written as `path` and read as above.
Document* LoadBytesIntoNewDocument(const std::wstring& path, const std::string& bytes);
