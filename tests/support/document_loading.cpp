/*
 * Turns a file, or bytes first written to a file, into a new document through the load dispatch.
 * Failures return null and leave no document to free.
 */
#include "tests/support/document_loading.h"

#include <windows.h>

#include <cwchar>

#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"

Document* LoadFileIntoNewDocument(const std::wstring& path, int asCopy) {
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return nullptr;
    Document* doc = NewDocument(nullptr, 0);
    if (!doc) return nullptr;
    wchar_t buffer[261];
    // wcsncpy writes no terminator when the path fills all 260 characters, so the last slot is set
    // by hand.
    wcsncpy(buffer, path.c_str(), 260);
    buffer[260] = 0;
    if (LoadDocumentByType(doc, buffer, 0, asCopy) <= 0) {
        FreeDocument(doc);
        return nullptr;
    }
    return doc;
}

Document* LoadBytesIntoNewDocument(const std::wstring& path, const std::string& bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return nullptr;
    DWORD put = 0;
    const bool written = WriteFile(f, bytes.data(), DWORD(bytes.size()), &put, nullptr) && put == bytes.size();
    // The handle was opened without sharing, so it must be closed before the loader can open the
    // file.
    CloseHandle(f);
    return written ? LoadFileIntoNewDocument(path) : nullptr;
}
