#include "nativefmt/native_reader.h"

#include <windows.h>

#include <cstring>

#include "base/byte_order.h"
#include "base/file_layer.h"
#include "base/memory.h"
#include "base/time_values.h"
#include "docmodel/document.h"
#include "nativefmt/byte_swap.h"
#include "nativefmt/document_protection.h"
#include "nativefmt/load_dispatch.h"
#include "nativefmt/native_settings.h"
#include "services/settings.h"

const uint16_t kNativeReadingOrder[42] = {13, 14, 15, 16, 17, 26, 28, 19, 41, 23, 39, 32, 33, 37,
                                          9,  36, 48, 31, 0,  34, 1,  3,  46, 7,  44, 8,  25, 40,
                                          27, 6,  2,  5,  20, 22, 43, 12, 10, 11, 42, 4,  45, 47};

namespace {

bool gMessageShown = false;

constexpr int32_t kProtectionOldSize = 44;
constexpr int32_t kProtectionSize = 76;

int32_t FileSizeOf(FileObject* file) { return GetFileObjectSize(file); }

// The key of the protection scrambler. It lives in the program's settings
// so that it is not a constant of the code; the default is the value the
// format has always used.
constexpr wchar_t kScrambleKeyName[] = L"NativeProtectionKey";
constexpr wchar_t kScrambleKeyDefault[] = L"5A3C96E1";

int KeyBytes(uint8_t* key, int capacity) {
    wchar_t text[64];
    text[0] = 0;
    if (!GetSettingString(SettingId(kProgramSectionId), kScrambleKeyName, kScrambleKeyDefault, text, 64) || !text[0])
        wcscpy(text, kScrambleKeyDefault);
    int n = 0;
    for (int i = 0; text[i] && text[i + 1] && n < capacity; i += 2) {
        auto hex = [](wchar_t c) -> int {
            if (c >= L'0' && c <= L'9') return c - L'0';
            if (c >= L'A' && c <= L'F') return c - L'A' + 10;
            if (c >= L'a' && c <= L'f') return c - L'a' + 10;
            return -1;
        };
        int hi = hex(text[i]), lo = hex(text[i + 1]);
        if (hi < 0 || lo < 0) break;
        key[n++] = uint8_t(hi * 16 + lo);
    }
    return n;
}

}  // namespace

bool NativeLoadMessageShown() { return gMessageShown; }
void NoteNativeLoadMessage() { gMessageShown = true; }

void ScrambleNativeBytes(uint8_t* data, int32_t n) {
    uint8_t key[32];
    int keyLength = KeyBytes(key, 32);
    if (keyLength == 0) return;
    for (int32_t i = 0; i < n; ++i) data[i] ^= uint8_t(key[i % keyLength] + i);
    SecureZeroMemory(key, sizeof key);
}

int32_t ReadBytes(FileObject* file, void* buffer, int32_t n) {
    if (n == 0) return 1;
    if (n < 0) return 0;
    return FileRead(buffer, 1, n, file) == n ? 1 : 0;
}

int32_t ReportNativeShortRead() {
    if (!gMessageShown) ShowLoadMessage(kTextNativeShortRead, nullptr);
    gMessageShown = true;
    return 0;
}

int32_t ReadBytesOrReport(FileObject* file, void* buffer, int32_t n) {
    if (ReadBytes(file, buffer, n)) return 1;
    return ReportNativeShortRead();
}

int32_t CopyStreamBytes(FileObject* source, FileObject* target, int32_t n) {
    uint8_t block[512];
    int32_t left = n;
    for (;;) {
        int32_t got = FileRead(block, 1, 512, source);
        if (got <= 0) return n == 0 ? 1 : 0;
        int32_t put = n == 0 || got < left ? got : left;
        if (FileWrite(block, 1, put, target) != put) return 0;
        if (n != 0) {
            left -= put;
            if (left == 0) return 1;
        }
    }
}

int32_t ReadProtectionRecord(Document* doc, uint16_t, int32_t asCopy, FileObject* file) {
    uint8_t record[kProtectionSize];
    bool wide = doc->fileVersion >= 315;
    int32_t size = wide ? kProtectionSize : kProtectionOldSize;
    if (!ReadBytesOrReport(file, record, size)) return 0;
    uint8_t kind = record[0];
    if (kind > 1) {
        SecureZeroMemory(record, sizeof record);
        return 0;
    }
    if (kind == 1) ScrambleNativeBytes(record + 1, size - 1);
    if (doc->byteSwapped && wide) SwapWordBytes(record + 4, 32);
    // The two passwords: 16 units each (UTF-16 from 3.15 at 4, 8-bit
    // before at 2), at most 15 characters.
    wchar_t open[16] = {}, modify[16] = {};
    for (int i = 0; i < kMaxPasswordChars; ++i) {
        open[i] = wide ? wchar_t(LoadU16(record + 4 + 2 * i)) : wchar_t(record[2 + i]);
        modify[i] = wide ? wchar_t(LoadU16(record + 36 + 2 * i)) : wchar_t(record[18 + i]);
    }
    SecureZeroMemory(record, sizeof record);
    DocumentProtection* protection = GetDocumentProtection(doc);
    if (!protection) {
        WipePassword(open, 16);
        WipePassword(modify, 16);
        return 0;
    }
    InitDocumentProtection(protection, open, modify);
    WipePassword(open, 16);
    WipePassword(modify, 16);
    SetDocumentScrambled(doc, kind == 1);
    if (HasOpenPassword(protection) || HasModifyPassword(protection)) {
        bool windowless = !doc->firstView;
        if (asCopy && !HasOpenPassword(protection)) {
            InitDocumentProtection(protection, nullptr, nullptr);
        } else if (windowless && !HasOpenPassword(protection)) {
            protection->access |= kAccessRead;
        } else {
            VerifyDocumentPassword(protection, kPasswordAsk);
            if (asCopy && HasDocumentAccess(protection)) protection->access |= kAccessFull;
        }
        if (!HasDocumentAccess(protection)) {
            ShowLoadMessage(kTextPasswordRefused, nullptr);
            gMessageShown = true;
            return 0;
        }
        // Read access only: the document can be read, not changed.
        if (!(protection->access & kAccessFull)) doc->readOnly = 1;
    }
    return 1;
}

int32_t ReadNativeRecord(Document* doc, const NativeDirEntry* entry, FileObject* file, const wchar_t* path,
                         int32_t asCopy) {
    // A record that starts past the end of the file is a short read.
    if (int64_t(entry->offset) > int64_t(FileSizeOf(file)) || FileSeek(file, int32_t(entry->offset), 0) != 0)
        return ReportNativeShortRead();
    NativeRecordContext context = {doc, file, entry->parameter, asCopy, path};
    return ReadNativeSettingsRecord(&context, entry->type);
}

int32_t ReadNativeDocument(Document* doc, FileObject* file, const wchar_t* path, int32_t byteSwap, int32_t asCopy) {
    gMessageShown = false;
    doc->byteSwapped = byteSwap;
    SetDocumentLoadedAsCopy(doc, asCopy != 0);
    int32_t result = 0;
    uint8_t* directory = nullptr;
    int32_t count = 0;
    uint8_t head[kNativeBlockHeadSize];
    if (!ReadBytesOrReport(file, head, kNativeBlockHeadSize)) return 0;
    if (byteSwap) SwapBlockHead(head);
    if (LoadU32(head) != kNativeCheckWord) {
        ShowLoadMessage(kTextNativeWrongCheck, nullptr);
        return 0;
    }
    doc->fileVersion = int32_t(LoadU16(head + 4)) * 100 + LoadU16(head + 6);
    if (doc->fileVersion == kNativeRefusedVersion) return 0;
    if (doc->fileVersion > kNativeNewestVersion) {
        ShowLoadMessage(kTextNativeTooNew, nullptr);
        return 0;
    }
    count = LoadU16(head + 8);
    {
        // The directory must fit in what is left of the file before any
        // memory is taken for it.
        int32_t at = FileTell(file);
        int64_t left = int64_t(FileSizeOf(file)) - at;
        if (at < 0 || int64_t(count) * kNativeDirEntrySize > left) {
            ReportNativeShortRead();
            goto done;
        }
    }
    directory = static_cast<uint8_t*>(AllocMem(uint32_t(count * kNativeDirEntrySize + 1)));
    if (!directory) {
        ShowLoadMessage(kTextNoMemory, nullptr);
        return 0;
    }
    if (!ReadBytesOrReport(file, directory, count * kNativeDirEntrySize)) goto done;
    if (byteSwap) SwapDirectoryEntries(directory, count);
    doc->mergeValue = 0;
    ForgetFormatRecords(doc);
    StartNativeRecords(doc);
    ForgetDocumentProtection(doc);

    // Protection first, before the old-directory adjustment.
    for (int32_t i = 0; i < count; ++i) {
        NativeDirEntry entry = {LoadU16(directory + 8 * i), LoadU16(directory + 8 * i + 2),
                                LoadU32(directory + 8 * i + 4)};
        if (entry.type != kRecordProtection) continue;
        if (int64_t(entry.offset) > int64_t(FileSizeOf(file)) || FileSeek(file, int32_t(entry.offset), 0) != 0) {
            ReportNativeShortRead();
            goto done;
        }
        if (!ReadProtectionRecord(doc, entry.parameter, asCopy, file)) {
            gMessageShown = true;  // the protection reports its own refusals
            goto done;
        }
    }
    // Old directories numbered the later record types two lower.
    if (count > 0 && LoadU16(directory + 2) != 2) {
        for (int32_t i = 0; i < count; ++i) {
            uint16_t type = LoadU16(directory + 8 * i);
            if (type >= 16) StoreU16(directory + 8 * i, uint16_t(type + 2));
        }
    }
    for (uint16_t type : kNativeReadingOrder) {
        int32_t found = -1;
        for (int32_t i = 0; i < count && found < 0; ++i)
            if (LoadU16(directory + 8 * i) == type) found = i;
        if (found < 0) continue;
        if (asCopy) {
            int32_t now = 0;
            GetCurrentTime(&now);
            doc->creationTime = now;
            doc->otherTime = now;
            doc->modificationTime = now;
        }
        NativeDirEntry entry = {type, LoadU16(directory + 8 * found + 2), LoadU32(directory + 8 * found + 4)};
        if (!ReadNativeRecord(doc, &entry, file, path, asCopy)) goto done;
    }
    result = FinishNativeRecords(doc);

done:
    EndNativeRecords(doc);
    FreeMem(directory);
    if (!result && !gMessageShown) ShowLoadMessage(kTextNativeShortRead, nullptr);
    return result;
}
