// Telling a file's type by its content: the native-format and RTF-family
// test the load dispatch runs first, and the wider classification that
// picks a reader's route for every other file.
#pragma once
#include <cstdint>

// DetectFileType results.
constexpr int32_t kDetectedNative = 0;
constexpr int32_t kDetectedRtf = 4;
constexpr int32_t kDetectedPocketWord = 6;
constexpr int32_t kDetectedOther = -1;

constexpr uint32_t kNativeMagic = 0xFF00564D;
constexpr uint32_t kNativeSwappedMagic = 0xFF01564D;
constexpr int32_t kNativeFileHeaderSize = 12;

// The same test over bytes already read (at least 12 for a native answer).
int32_t DetectFileTypeOfBytes(const uint8_t* data, int32_t size);

struct FileObject;
// The file opened for reading for the content test (tried again for a
// moment while another program holds it); null when it does not open.
FileObject* OpenFileForDetection(const wchar_t* path);
// The content test of a file opened so: 0 native, 4 RTF, 6 Pocket Word,
// -1 anything else (also when it is shorter than the 12-byte header). The
// file is left at its start, for its reader.
int32_t DetectFileType(FileObject* file);

enum FileContentClass : int32_t {
    kContentUnknown = 0,
    kContentNative,
    kContentRtf,
    kContentPocketWord,
    kContentPocketWordInk,
    kContentWord,            // compound file holding a "WordDocument" stream
    kContentDamagedCompound, // compound signature, but the file does not open
    kContentOtherCompound,   // compound file of another program
    kContentOldWord,         // Word for DOS, Word for Windows 1 and 2
    kContentOpenDocument,    // OpenDocument or OpenOffice.org text package
    kContentOtherZip,
    kContentXml,
    kContentHtml,
    kContentPicture,
    kContentDatabase,        // dBASE tables and their memo files
    kContentText,
};

FileContentClass ClassifyFileContent(const wchar_t* path);
const char* FileContentClassName(FileContentClass value);
