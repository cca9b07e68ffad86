/*
 * Probes a file for Word content without importing it, or runs a full import into a document.
 * Detection tries the path as a compound file first and reads it as a plain file only when that
 * open fails. Both ways reduce a version number to a class for the caller, but the import takes
 * its number from the importer, not from detection.
 */
#include "wordimport/word_import_entry.h"

#include <new>

#include "base/byte_order.h"
#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "base/file_layer.h"
#include "docmodel/document.h"
#include "wordformat/word_fib_reader.h"
#include "wordimport/word_importer.h"

namespace {

// The test for 2 must precede the nonzero test, which would otherwise class it as older; 0 means
// no version was found.
int32_t ClassOfVersion(int version) {
    if (version >= 8) return kWordClassModern;
    if (version == 2) return kWordClassWord2;
    if (version != 0) return kWordClassOlder;
    return kWordClassUnknown;
}

// Each bound is the last value of its range: 105 gives 7, 106 gives 8, 194 gives 9.
int VersionOfPlainNFib(uint16_t nFib) {
    if (nFib < 101) return 2;
    if (nFib <= 103) return 6;
    if (nFib <= 105) return 7;
    if (nFib <= 193) return 8;
    return 9;
}

}  // namespace

int DetectWordVersion(const wchar_t* path, int32_t* outClass) {
    int version = 0;
    int result = 0;
    CompoundFile* file = new (std::nothrow) CompoundFile;
    if (file && path) {
        file->writable = 0;
        if (file->Open(path, -1) == kCompoundOpened) {
            CompoundStream* stream = nullptr;
            if (file->OpenStream(L"/", L"WordDocument", 0, &stream) == kStreamOpened) {
                // Set before the FIB is read, so a stream whose FIB fails still returns 1, with
                // the class unknown.
                result = 1;
                FibReader* fib = new (std::nothrow) FibReader;
                if (fib && fib->Read(stream, 0)) version = fib->GetVersion();
                if (fib) fib->Release();
                CompoundStream::Release(stream);
            }
        } else if (FileObject* plain = FileOpen(path, L"rb")) {
            uint8_t header[32];
            // One whole 32-byte item is required, so a shorter file is not recognised.
            if (FileRead(header, 32, 1, plain) == 1) {
                FibBase base;
                ResetFibBase(&base, 8);
                base.wIdent = LoadU16(header);
                base.nFib = LoadU16(header + 2);
                if (base.wIdent == 0xA5DB || base.wIdent == 0xA5DC) {
                    result = 1;
                    version = VersionOfPlainNFib(base.nFib);
                }
            }
            FileClose(plain);
        }
    }
    if (file) CompoundFile::Release(file);
    if (outClass) *outClass = ClassOfVersion(version);
    return result;
}

int ImportWordDocument(Document* document, const wchar_t* path, void* outClass) {
    WordImporter* importer = new (std::nothrow) WordImporter;
    if (!importer) return kWordImportNoMemory;
    int result = importer->Import(document, path, 0, 0);
    // Copied out because the importer is deleted before the version is used.
    int version = importer->version;
    delete importer;
    if (outClass) *static_cast<int32_t*>(outClass) = version < 8 ? kWordClassOlder : kWordClassModern;
    if (result == kWordImportOk) document->loadedFormat = version >= 10 ? 15 : version >= 8 ? 2 : 13;
    return result;
}
