// One way in for every file that becomes a document: the content decides
// where it can, the caller's type code elsewhere, and a file that does not
// open as Word falls through the other readers in turn.
#pragma once
#include <cstdint>

struct Document;
struct FileObject;

// Type codes a caller passes; the readers record the same codes as the
// document's format.
constexpr int32_t kTypeNative = 0;
constexpr int32_t kTypeNativeViewer = 1;
constexpr int32_t kTypeWord = 2;
constexpr int32_t kTypeOpenDocument = 3;
constexpr int32_t kTypeRtf = 4;
constexpr int32_t kTypePocketWordInk = 5;
constexpr int32_t kTypePocketWord = 6;
constexpr int32_t kTypeRawText = 11;
constexpr int32_t kTypeHtml = 12;

// Word import answers besides 0 (read) and a negative value (gave up).
constexpr int32_t kWordNotCompound = 3;
constexpr int32_t kWordCancelled = 11;
// The Word version code of a Word 2 document.
constexpr int32_t kWordVersion2 = 125;

// The readers of the other formats, reached through this table (the
// program installs them at start-up); a reader not installed is null and
// its files are reported as not readable.
struct ForeignReaders {
    int (*detectWordVersion)(const wchar_t* path, int32_t* version);
    int (*importWordDocument)(Document* doc, const wchar_t* path, void* none);
    int (*importRtf)(Document* doc, FileObject* file, int32_t mode);
    int (*importOpenDocument)(Document* doc, const wchar_t* path);
    int (*readHtml)(Document* doc, const wchar_t* path, int32_t asFile);
    int (*importPocketWordInk)(Document* doc, const wchar_t* path);
    int (*importPlainText)(Document* doc, const wchar_t* path, int32_t code);
    int (*importRawText)(Document* doc, const wchar_t* path);
};
// The readers of the program, installed at its start-up (null: none).
void SetBuiltInReaders(const ForeignReaders* readers);
void SetForeignReaders(const ForeignReaders* readers);  // null: the readers installed at start-up
const ForeignReaders* GetForeignReaders();

// Non-zero when a reader read the file (1 from most readers), 0 on failure.
// The path is the caller's buffer (at least 261 units): its last component
// becomes the name found on disk.
int32_t LoadDocumentByType(Document* doc, wchar_t* path, int32_t typeCode, int32_t asCopy);

// Messages of a load go through here: with a path the text is a format
// for it. A test may take them instead of the message boxes.
using LoadMessageHook = void (*)(uint32_t textId, const wchar_t* path);
void SetLoadMessageHook(LoadMessageHook hook);
void ShowLoadMessage(uint32_t textId, const wchar_t* path);
