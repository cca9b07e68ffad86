#include "nativefmt/load_dispatch.h"
#include "base/thread_roles.h"

#include <windows.h>

#include <cwchar>

#include "base/base_hooks.h"
#include "base/byte_order.h"
#include "base/file_layer.h"
#include "base/folder_search.h"
#include "base/paths.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docstruct/hyperlink_table.h"
#include "nativefmt/file_detect.h"
#include "nativefmt/native_reader.h"
#include "pictures/linked_picture_path.h"
#include "services/language_file.h"

namespace {

constexpr uint32_t kTextCannotOpen = TEXT_ID(16029);
constexpr uint32_t kTextNotReadable = TEXT_ID(16030);
constexpr uint32_t kTextWord2 = TEXT_ID(16031);
constexpr uint32_t kTextSharingViolation = TEXT_ID(16032);
constexpr uint32_t kTextDamaged = TEXT_ID(16033);

constexpr uint32_t kTextErrorTitle = TEXT_ID(18015);  // the title of error boxes

// The readers live above the dispatch: the program's start-up installs
// them (SetBuiltInReaders); until then every reader is missing.
const ForeignReaders kNoReaders = {};
const ForeignReaders* gBuiltInReaders = &kNoReaders;
const ForeignReaders* gReaders = &kNoReaders;
LoadMessageHook gMessageHook = nullptr;

void CopyPath(wchar_t* target, int capacity, const wchar_t* source) {
    wcsncpy(target, source, size_t(capacity - 1));
    target[capacity - 1] = 0;
}

// Word recognition: the Word import's own test when it is built, else a
// compound file holding the Word stream.
bool IsWordFile(const wchar_t* path, int32_t* version) {
    *version = 0;
    if (gReaders->detectWordVersion) return gReaders->detectWordVersion(path, version) != 0;
    return ClassifyFileContent(path) == kContentWord;
}

// One load's answer to IsWordFile, asked of the file at most once: each
// asking opens and reads the file again.
struct WordCheck {
    const wchar_t* path;
    int known = -1;
    int32_t version = 0;
    bool IsWord() {
        if (known < 0) known = IsWordFile(path, &version) ? 1 : 0;
        return known == 1;
    }
};

bool CanOpen(const wchar_t* path) {
    FileObject* file = FileOpen(path, L"rb");
    if (!file) return false;
    FileClose(file);
    return true;
}

// A file that carries the read-only attribute, or whose attributes can't
// be read, may not be written.
bool IsWritable(const wchar_t* path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY);
}

// A reader the program did not install: the file can't be read, said once.
int32_t NotReadable(const wchar_t* path) {
    ShowLoadMessage(kTextNotReadable, path);
    return 0;
}

// The converter hook: this system has no converter.
int32_t ConverterImportHook(const wchar_t*, const wchar_t*, int32_t) { return -1; }

int32_t PlainText(Document* doc, const wchar_t* path, int32_t code) {
    if (!gReaders->importPlainText) return NotReadable(path);
    return gReaders->importPlainText(doc, path, code);
}

int32_t Refused(uint32_t textId, const wchar_t* path) {
    ShowLoadMessage(textId, path);
    return 0;
}

// A package that its reader refused: one that says it is a text package
// is damaged (or inflates past what may be read); any other is no
// document this program reads.
int32_t RefusedPackage(const wchar_t* path) {
    return Refused(ClassifyFileContent(path) == kContentOpenDocument ? kTextDamaged : kTextNotReadable, path);
}

// A file the Word import did not take: every other reader in turn. A
// file whose content says what it is goes to its own reader alone, and is
// refused when that fails: read as text it would show only its bytes.
int32_t FallbackChain(Document* doc, const wchar_t* path, int32_t typeCode) {
    switch (ClassifyFileContent(path)) {
    case kContentWord:
    case kContentDamagedCompound: return Refused(kTextDamaged, path);
    case kContentOtherCompound: return Refused(kTextNotReadable, path);
    case kContentOpenDocument:
    case kContentOtherZip: {
        const int32_t read = gReaders->importOpenDocument ? gReaders->importOpenDocument(doc, path) : 0;
        return read ? read : RefusedPackage(path);
    }
    case kContentPocketWordInk: {
        const int32_t read = gReaders->importPocketWordInk ? gReaders->importPocketWordInk(doc, path) : 0;
        return read ? read : Refused(kTextDamaged, path);
    }
    default: break;
    }
    int32_t result = 0;
    if (gReaders->readHtml) result = gReaders->readHtml(doc, path, 0);
    if (!result && gReaders->importPocketWordInk) result = gReaders->importPocketWordInk(doc, path);
    if (!result && gReaders->importOpenDocument) result = gReaders->importOpenDocument(doc, path);
    if (!result && ConverterImportHook(path, nullptr, typeCode) < 0) result = PlainText(doc, path, typeCode);
    return result;
}

int32_t WordRoute(Document* doc, const wchar_t* path, int32_t typeCode, WordCheck& word) {
    if (!gReaders->importWordDocument) {
        // No Word import installed: a Word file is reported, anything else
        // tries the other readers as a non-compound file would.
        if (word.IsWord()) return NotReadable(path);
        return FallbackChain(doc, path, typeCode);
    }
    int32_t w = gReaders->importWordDocument(doc, path, nullptr);
    if (w < 0 || w == kWordCancelled) return 0;
    if (w == 0) return 1;
    // A file that the detection takes for Word, or a compound file opened
    // as Word, is reported as a damaged Word file: read as plain text it
    // would only show its binary.
    if ((typeCode == kTypeWord && w != kWordNotCompound) || word.IsWord()) return Refused(kTextDamaged, path);
    return FallbackChain(doc, path, typeCode);
}

// The native file: header read again, reader called at the document block.
// The file stays with the document only when it is read-only and not
// loaded as a copy.
int32_t ReadNative(Document* doc, FileObject* file, const wchar_t* path, int32_t typeCode, int32_t asCopy,
                   bool writable) {
    uint8_t header[kNativeFileHeaderSize];
    if (FileSeek(file, 0, 0) != 0 || FileRead(header, 1, kNativeFileHeaderSize, file) != kNativeFileHeaderSize) {
        FileClose(file);
        return 0;
    }
    // A byte-swapped file stores the block offset swapped too; it is read
    // with the swap flag set rather than refused.
    bool swapped = LoadU32(header) == kNativeSwappedMagic;
    uint16_t blockOffset = swapped ? LoadU16BE(header + 4) : LoadU16(header + 4);
    int32_t result = 0;
    if (FileSeek(file, blockOffset, 0) == 0)
        result = ReadNativeDocument(doc, file, path, swapped ? 1 : 0, asCopy);
    else
        ShowLoadMessage(kTextNativeShortRead, nullptr);
    doc->detectedFormat = typeCode == kTypeNativeViewer ? 1 : 0;
    if (writable || asCopy || !result) {
        FileClose(file);
        doc->openFile = nullptr;
        doc->loadOnDemand = 0;
    } else {
        doc->openFile = file;
    }
    return result;
}

}  // namespace

void SetBuiltInReaders(const ForeignReaders* readers) { gReaders = gBuiltInReaders = readers ? readers : &kNoReaders; }
void SetForeignReaders(const ForeignReaders* readers) { gReaders = readers ? readers : gBuiltInReaders; }
const ForeignReaders* GetForeignReaders() { return gReaders; }

void SetLoadMessageHook(LoadMessageHook hook) { gMessageHook = hook; }

void ShowLoadMessage(uint32_t textId, const wchar_t* path) {
    // A read beside the main thread is done again there, which says it.
    if (IsOffMainThread()) {
        NoteMainThreadNeeded("a load message");
        return;
    }
    if (gMessageHook) {
        gMessageHook(textId, path);
        return;
    }
    if (path)
        BaseFormattedMessage(GetActiveWindow(), textId, kTextErrorTitle, MB_ICONSTOP, path);
    else
        BaseErrorMessage(nullptr, textId);
}

namespace {

int32_t LoadByType(Document* doc, wchar_t* path, int32_t typeCode, int32_t asCopy) {
    CopyPath(doc->fileName, 262, path);
    CopyPath(doc->sourcePath, 261, path);
    doc->requestedType = int16_t(typeCode);
    FolderSearch search;
    if (FindFirstEntry(path, &search, kDosReadOnly | kDosHidden | kDosSystem | kDosArchive) == 0) {
        wchar_t found[kMaxPathChars + 1];
        if (MakeSiblingPath(path, found, search.name)) CopyPath(path, kMaxPathChars + 1, found);
    }
    EndFind(&search);
    // Linked pictures of the document are checked against its folder.
    SetLinkDocumentPath(path);

    int32_t result = 0;
    bool decided = false;
    WordCheck word{path};
    // The file is opened once for the content test: that it opened says it
    // can be read, and a native or RTF file is read from that open.
    FileObject* opened = typeCode != kTypeRawText ? OpenFileForDetection(path) : nullptr;
    const bool openedOnce = opened != nullptr;
    const auto canOpen = [&] { return openedOnce || CanOpen(path); };
    if (typeCode != kTypeRawText) {
        int32_t detected = opened ? DetectFileType(opened) : kDetectedOther;
        bool content = detected == kDetectedNative || detected == kDetectedRtf || detected == kDetectedPocketWord;
        // Other readers open the file by its name, some of them alone.
        if (!content && opened) {
            FileClose(opened);
            opened = nullptr;
        }
        if (content || word.IsWord()) {
            if (!canOpen()) {
                ShowLoadMessage(kTextCannotOpen, path);
                return 0;
            }
            const bool writable = IsWritable(path);
            if (!writable) doc->readOnly = 1;
            if (detected == kDetectedNative) {
                FileObject* file = opened;
                opened = nullptr;
                result = ReadNative(doc, file, path, typeCode, asCopy, writable);
                decided = true;
            } else if (content) {
                FileObject* file = opened;
                opened = nullptr;
                doc->fileName[0] = 0;
                result = gReaders->importRtf ? gReaders->importRtf(doc, file, 0) : NotReadable(path);
                // Content that looked like RTF but fails the reader's own
                // header check is not readable.
                if (result < 0) result = NotReadable(path);
                if (result) doc->detectedFormat = detected;
                FileClose(file);
                decided = true;
            }
        }
    }
    if (!decided) {
        if (typeCode == kTypeRawText || !word.IsWord()) {
            if (!canOpen()) {
                HANDLE probe = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                           0, nullptr);
                if (probe == INVALID_HANDLE_VALUE) {
                    ShowLoadMessage(GetLastError() == ERROR_SHARING_VIOLATION ? kTextSharingViolation : kTextCannotOpen,
                                    path);
                    return 0;
                }
                CloseHandle(probe);
            }
        } else if (word.version == kWordVersion2) {
            ShowLoadMessage(kTextWord2, path);
            return 0;
        }
        switch (typeCode) {
        case kTypeOpenDocument:
            // The import says nothing itself: a package it refuses is reported here.
            result = gReaders->importOpenDocument ? gReaders->importOpenDocument(doc, path) : 0;
            if (!result) RefusedPackage(path);
            break;
        case kTypePocketWordInk:
            // Asked for by type: a file that is not one is said so.
            result = gReaders->importPocketWordInk ? gReaders->importPocketWordInk(doc, path) : 0;
            if (!result) NotReadable(path);
            break;
        case 7:
        case 8:
        case 9:
        case 14: result = PlainText(doc, path, typeCode); break;
        case kTypeRawText:
            result = gReaders->importRawText ? gReaders->importRawText(doc, path) : 0;
            if (!result) result = PlainText(doc, path, kTypeRawText);
            break;
        case kTypeHtml: result = gReaders->readHtml ? gReaders->readHtml(doc, path, 1) : NotReadable(path); break;
        default: result = WordRoute(doc, path, typeCode, word); break;
        }
    }
    if (result) {
        CopyPath(doc->fileName, 262, path);
        doc->modified = 0;
        // A write-protected file is write-protected whatever its format:
        // an OpenDocument, HTML or text file as much as an RTF one.
        if (!IsWritable(path)) doc->readOnly = 1;
    }
    doc->sourcePath[260] = 0;
    return result;
}

}  // namespace

int32_t LoadDocumentByType(Document* doc, wchar_t* path, int32_t typeCode, int32_t asCopy) {
    const int indexed = BeginCharFormatIndex(doc);
    const int linksIndexed = BeginHyperlinkIndex(doc);
    const int32_t result = LoadByType(doc, path, typeCode, asCopy);
    if (linksIndexed) EndHyperlinkIndex(doc);
    if (indexed) EndCharFormatIndex(doc);
    return result;
}
