#include "nativefmt/native_openable.h"

#include <windows.h>

#include "base/byte_order.h"
#include "base/file_layer.h"
#include "base/files_by_name.h"
#include "base/base_hooks.h"
#include "nativefmt/file_detect.h"
#include "nativefmt/native_reader.h"
#include "services/language_file.h"

namespace {

bool ReadAt(FileObject* file, int64_t offset, uint8_t* buffer, int32_t n) {
    if (offset < 0 || offset + n > int64_t(GetFileObjectSize(file))) return false;
    return FileSeek(file, int32_t(offset), 0) == 0 && FileRead(buffer, 1, n, file) == n;
}

// Whether the protection record of the native file holds an open password.
bool NativeFileNeedsPassword(FileObject* file) {
    uint8_t header[kNativeFileHeaderSize];
    if (!ReadAt(file, 0, header, kNativeFileHeaderSize)) return false;
    uint16_t kind = LoadU16(header + 6), major = LoadU16(header + 10);
    if (LoadU32(header) != kNativeMagic || (kind != 14 && kind != 15) || major > 3) return false;
    int32_t version = major * 100 + LoadU16(header + 8);
    // The document block: read where the header says it is.
    int64_t blockAt = LoadU16(header + 4);
    uint8_t head[kNativeBlockHeadSize];
    if (!ReadAt(file, blockAt, head, kNativeBlockHeadSize)) return false;
    if (LoadU32(head) != kNativeCheckWord || LoadU16(head + 4) > 3) return false;
    uint16_t count = LoadU16(head + 8);
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t entry[kNativeDirEntrySize];
        if (!ReadAt(file, blockAt + kNativeBlockHeadSize + int64_t(i) * kNativeDirEntrySize, entry, kNativeDirEntrySize))
            return false;
        if (LoadU16(entry) != kRecordProtection) continue;
        bool wide = version >= 315;
        uint8_t record[76];
        int32_t size = wide ? 76 : 44;
        if (!ReadAt(file, LoadU32(entry + 4), record, size)) return false;
        if (record[0] == 1) ScrambleNativeBytes(record + 1, size - 1);
        bool needs = wide ? LoadU16(record + 4) != 0 : record[2] != 0;
        SecureZeroMemory(record, sizeof record);
        return needs;
    }
    return false;
}

}  // namespace

uint32_t CheckDocumentOpenable(const wchar_t* fileName, bool showMessage) {
    FileObject* file = FileOpen(fileName, L"rb");
    if (!file) return 0;
    FileClose(file);
    uint32_t result = 0;
    if (CheckFileAccess(fileName, 2) != 0) {
        result = TEXT_ID(17120);
    } else {
        file = FileOpen(fileName, L"rb");
        if (file) {
            if (NativeFileNeedsPassword(file)) result = TEXT_ID(19190);
            FileClose(file);
        }
    }
    if (result && showMessage) BaseMessageBox(GetActiveWindow(), result, TEXT_ID(18099), MB_ICONEXCLAMATION);
    return result;
}
