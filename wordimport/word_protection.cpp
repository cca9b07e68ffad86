// Password-protected Word documents: the user's password is checked
// against the file (RC4 of Word 97 and later, the XOR obfuscation of Word
// 6 and 95), a decrypted copy is written into a temporary compound file
// and that copy is imported by a nested importer. Only a digest of the
// password stays; every buffer that held it is wiped, and the copy is
// removed on every path.
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <vector>

#include "base/code_pages.h"
#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "base/files_by_name.h"
#include "base/md5.h"
#include "base/paths.h"
#include "base/base_hooks.h"
#include "docmodel/document.h"
#include "nativefmt/document_protection.h"
#include "services/language_file.h"
#include "wordformat/word_rc4.h"
#include "wordformat/word_string_tables.h"
#include "wordformat/word_fib_reader.h"
#include "wordimport/word_importer.h"
#include "wordimport/word_protection.h"

namespace {

// Handles a protected Word file in two passes over the importer's streams. UnlockEncryptedDocument
// first tests what the user enters against the values stored in the file; once one is accepted, a
// copy writer chosen by file version runs the same check again to derive the key, so no key
// travels between the passes. The writers share one driver, which hands their decrypted file to a
// nested importer that fills the same document. The change password takes a separate path with no
// decryption: it is compared through the document's protection record and decides between full
// access and read-only.
constexpr uint32_t kTextUnreadableProtection = TEXT_ID(16969);
constexpr uint32_t kTextWordTitle = TEXT_ID(19184);
constexpr uint32_t kTextWrongPassword = TEXT_ID(19187);
constexpr uint32_t kTextNotRead = TEXT_ID(16030);
constexpr uint32_t kTextReadOnly = TEXT_ID(19185);
constexpr uint32_t kTextFullAccess = TEXT_ID(19186);
constexpr uint32_t kAssociatedModifyPassword = 17;
constexpr int kTries = 3;
constexpr size_t kWord97PasswordChars = 15;
constexpr uint32_t kClearWordDocumentBytes = 68;  // the FibBase stays readable
constexpr uint16_t kFibObfuscated = 0x8000;

// Releases its stream at the end of the enclosing block. The writers open one per inner block, so
// the streams of the copy are let go before the compound file is flushed, closed and released.
struct ScopedStream {
    CompoundStream* stream = nullptr;
    ~ScopedStream() {
        if (stream) CompoundStream::Release(stream);
    }
};

// Little-endian read: bytes 4B CE 34 12 give 0x1234CE4B. The top byte is widened to unsigned
// before the shift, because shifting it as an int could reach the sign bit.
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

// The stream from its start through RC4 with a key made anew for every
// 512-byte block; bytes below skipBelow are not written.
int CopyDecrypted(CompoundStream* to, CompoundStream* from, const Md5Context* key, uint32_t skipBelow) {
    const uint32_t size = from->GetSize();
    if (from->Seek(0, 0) != 0) return 0;
    Rc4State state;
    uint32_t block = 0;
    MakeRc4BlockKey(block, &state, key);
    uint8_t step[16];
    int ok = 1;
    // Steps of 16 divide 512 evenly, so a key change falls on the start of a step and no step
    // spans two blocks. The last step may be shorter: a size of 100 ends with 4 bytes at 96.
    for (uint32_t at = 0; at < size && ok; at += 16) {
        if (at && at % 512 == 0) MakeRc4BlockKey(++block, &state, key);
        const uint32_t n = size - at < 16 ? size - at : 16;
        if (from->Read(step, n) != n) {
            ok = 0;
            break;
        }
        // Skipped bytes are decrypted too, since RC4 is a running key stream and leaving them out
        // would shift the key for what follows. With skipBelow 68 the steps at 0 to 48 are dropped
        // whole, and the step at 64 writes its last 12 bytes.
        Rc4Crypt(step, n, &state);
        if (at + n <= skipBelow) continue;
        const uint32_t skip = at < skipBelow ? skipBelow - at : 0;
        if (to->Write(step + skip, n - skip) != n - skip) ok = 0;
    }
    WipeSecret(step, sizeof step);
    WipeSecret(&state, sizeof state);
    return ok;
}

// The first bytes of the main stream in clear, with the encryption flag
// (and for Word 6/95 the key) cleared.
int CopyClearHead(CompoundStream* to, CompoundStream* from, uint32_t count, bool clearKey) {
    std::vector<uint8_t> head(count, 0);
    if (from->Seek(0, 0) != 0 || from->Read(head.data(), count) != count) return 0;
    head[11] &= uint8_t(~1);  // fEncrypted
    if (clearKey) std::memset(head.data() + 14, 0, 4);
    return to->Write(head.data(), count) == count;
}

// The password as the system's 8-bit text, at most 15 bytes.
int PasswordBytes(const wchar_t* password, uint8_t out[16]) {
    std::memset(out, 0, 16);
    char bytes[64] = {};
    int n = WideToMultiByte(0, password, int(wcslen(password)), bytes, sizeof bytes);
    if (n < 0) n = 0;
    if (n > 15) n = 15;
    std::memcpy(out, bytes, size_t(n));
    WipeSecret(bytes, sizeof bytes);
    return n;
}

// The copy of a Word 97 and later document: table, main and Data streams
// through RC4, every other entry as it is.
int WriteRc4Copy(WordImporter* im, const wchar_t* password, const wchar_t* path) {
    CompoundFile* copy = new (std::nothrow) CompoundFile;
    if (!copy) return 0;
    int ok = copy->Create(path) == 0;
    Md5Context key;
    std::memset(&key, 0, sizeof key);
    // Run again although the password has already been accepted, because this call is what fills
    // the key context that the streams below are decrypted with.
    if (ok) ok = VerifyRc4Password(im, password, &key);
    if (ok) {
        ScopedStream table;
        // The FIB flag says which of the two table streams is in use. The copy keeps that name,
        // since its FIB carries the same flag and the nested import looks the stream up by it.
        const wchar_t* tableName = im->fib->GetTableStreamFlag() ? L"1Table" : L"0Table";
        ok = copy->CreateStream(L"/", tableName, &table.stream) == kStreamOpened &&
             CopyDecrypted(table.stream, im->tableStream, &key, 0);
    }
    if (ok) {
        ScopedStream main;
        ok = copy->CreateStream(L"/", L"WordDocument", &main.stream) == kStreamOpened &&
             CopyClearHead(main.stream, im->wordDocumentStream, kClearWordDocumentBytes, false) &&
             CopyDecrypted(main.stream, im->wordDocumentStream, &key, kClearWordDocumentBytes);
    }
    if (ok) {
        CompoundStream* data = nullptr;
        // A document need not have a Data stream, so failing to open one leaves ok as it was;
        // failing to copy one that exists does not.
        if (im->storage->OpenStream(L"/", L"Data", 0, &data) == kStreamOpened && data) {
            ScopedStream source{data};
            ScopedStream target;
            ok = copy->CreateStream(L"/", L"Data", &target.stream) == kStreamOpened &&
                 CopyDecrypted(target.stream, data, &key, 0);
        }
    }
    if (ok) ok = CopyStorageStreams(copy, im->storage, 0, 0, 0);
    if (ok) copy->Flush();
    WipeSecret(&key, sizeof key);
    copy->Close();
    CompoundFile::Release(copy);
    return ok;
}

// The copy of a Word 6/95 document: the main stream after the first 48
// bytes through the XOR key (bytes that are 0 or equal their key byte stay).
int WriteXorCopy(WordImporter* im, const wchar_t* password, const wchar_t* path) {
    uint8_t bytes[16];
    const int n = PasswordBytes(password, bytes);
    // 18 bytes reach just past the 32-bit key field at offset 14, whose low half is the verifier
    // and whose high half goes into the key.
    uint8_t fib[18] = {};
    uint8_t xorKey[16] = {};
    int ok = n > 0 && im->wordDocumentStream->Seek(0, 0) == 0 && im->wordDocumentStream->Read(fib, 18) == 18 &&
             VerifyXorPassword(Le32(fib + 14), bytes, n, xorKey);
    WipeSecret(bytes, sizeof bytes);
    if (!ok) return 0;
    CompoundFile* copy = new (std::nothrow) CompoundFile;
    if (!copy) {
        WipeSecret(xorKey, sizeof xorKey);
        return 0;
    }
    ok = copy->Create(path) == 0;
    if (ok) {
        ScopedStream main;
        ok = copy->CreateStream(L"/", L"WordDocument", &main.stream) == kStreamOpened &&
             CopyClearHead(main.stream, im->wordDocumentStream, 48, true);
        const uint32_t size = im->wordDocumentStream->GetSize();
        uint8_t step[16];
        // No seek is needed here: CopyClearHead has left the source just behind the 48 bytes it
        // read, and the target just behind the 48 it wrote. A seek or read put in between would
        // misalign the copy.
        for (uint32_t at = 48; ok && at < size; at += 16) {
            const uint32_t count = size - at < 16 ? size - at : 16;
            if (im->wordDocumentStream->Read(step, count) != count) ok = 0;
            for (uint32_t i = 0; ok && i < count; ++i) {
                const uint8_t k = xorKey[(at + i) % 16];
                // A stored byte equal to its key byte would turn into 0, and a 0 would turn into
                // the key byte, so both are left alone. With key byte 0x5A, 0x3C becomes 0x66
                // while 0x5A and 0x00 stay.
                if (step[i] != 0 && step[i] != k) step[i] ^= k;
            }
            if (ok && main.stream->Write(step, count) != count) ok = 0;
        }
        WipeSecret(step, sizeof step);
    }
    if (ok) ok = CopyStorageStreams(copy, im->storage, 0, 0, 0);
    if (ok) copy->Flush();
    WipeSecret(xorKey, sizeof xorKey);
    copy->Close();
    CompoundFile::Release(copy);
    return ok;
}

// The decrypted copy written by the writer and read by a nested import,
// which removes it; it is removed again on every path.
int ImportDecryptedCopy(WordImporter* im, const wchar_t* password,
                        int (*write)(WordImporter*, const wchar_t*, const wchar_t*)) {
    WordImporter* nested = new (std::nothrow) WordImporter;
    if (!nested) return kWordImportNoMemory;
    int result = kWordImportFailed;
    wchar_t copyPath[MAX_PATH + 16] = {};
    if (MakeTempFileName(L"~wrd", copyPath)) {
        RemoveFile(copyPath);
        if (write(im, password, copyPath)) {
            result = nested->Import(im->document, copyPath, 1, im->nestedImport);
            if (result == kWordImportOk) {
                if (!im->fib->HasWriteReservation())
                    BaseMessageBox(nullptr, kTextFullAccess, kTextWordTitle, MB_OK | MB_ICONEXCLAMATION);
                // The nested import was given the temporary path, so the document's file name is
                // set back to the path the user opened. wcsncpy adds no terminator when the source
                // fills the count, hence the explicit one.
                if (im->path) {
                    wcsncpy(im->document->fileName, im->path, 261);
                    im->document->fileName[261] = 0;
                }
            }
        }
    }
    // The nested importer goes before the file does, as Windows may refuse to remove a file that
    // is still held open.
    delete nested;
    if (copyPath[0]) RemoveFile(copyPath);
    return result;
}

// What the encryption header says: 1 RC4, 0 a scheme this program can't read.
int ReadableScheme(WordImporter* im) {
    if (im->version < 8) return 1;
    if (im->fib->flags & kFibObfuscated) return 0;  // Word 97 XOR
    CompoundStream* t = im->tableStream;
    uint8_t version[4] = {};
    if (!t || t->GetSize() < 52 || t->Seek(0, 0) != 0 || t->Read(version, 4) != 4) return 0;
    return version[0] == 1 && version[1] == 0 && version[2] == 1 && version[3] == 0;
}

}  // namespace

// Derives the key from the password and the salt, then proves it on the stored verifier. The 48
// header bytes are three groups of 16: salt, encrypted verifier, encrypted digest of the verifier.
// outContext is written on a match and left untouched otherwise. An empty password is hashed like
// another; a null one is refused.
int VerifyRc4Password(WordImporter* im, const wchar_t* password, Md5Context* outContext) {
    CompoundStream* t = im ? im->tableStream : nullptr;
    if (!password || !t || t->GetSize() < 52) return 0;
    uint8_t header[48];
    if (t->Seek(4, 0) != 4 || t->Read(header, 48) != 48) return 0;
    const uint8_t* salt = header;
    // H0: the digest of the password's UTF-16 bytes, whatever its length.
    const size_t length = wcslen(password);
    // The password is laid out low byte first, without its terminator: "A" becomes 41 00. The
    // length is in bytes, twice the character count.
    std::vector<uint8_t> text(length * 2);
    for (size_t i = 0; i < length; ++i) {
        text[2 * i] = uint8_t(password[i]);
        text[2 * i + 1] = uint8_t(password[i] >> 8);
    }
    Md5Context h0;
    Md5Init(&h0);
    Md5Update(&h0, text.data(), uint32_t(text.size()));
    Md5Final(&h0);
    WipeSecret(text.data(), uint32_t(text.size()));
    // H1: sixteen times the first five digest bytes and the salt.
    uint8_t repeat[21 * 16];
    for (int i = 0; i < 16; ++i) {
        // Each round takes 21 bytes, 5 of digest and 16 of salt, so 336 bytes are hashed in one
        // go. Just 5 digest bytes enter, which limits the key material to 40 bits.
        std::memcpy(repeat + 21 * i, h0.digest, 5);
        std::memcpy(repeat + 21 * i + 5, salt, 16);
    }
    Md5Context h1;
    Md5Init(&h1);
    Md5Update(&h1, repeat, sizeof repeat);
    Md5Final(&h1);
    WipeSecret(repeat, sizeof repeat);
    WipeSecret(&h0, sizeof h0);
    Rc4State state;
    MakeRc4BlockKey(0, &state, &h1);
    uint8_t verifier[32];
    std::memcpy(verifier, header + 16, 32);
    // Verifier and digest are decrypted in one call because they share one key stream: the digest
    // uses stream bytes 16 to 31. Restarting the key between them would make the right password
    // fail.
    Rc4Crypt(verifier, 32, &state);
    Md5Context check;
    Md5Init(&check);
    Md5Update(&check, verifier, 16);
    Md5Final(&check);
    const int right = std::memcmp(check.digest, verifier + 16, 16) == 0;
    if (right && outContext) *outContext = h1;
    WipeSecret(verifier, sizeof verifier);
    WipeSecret(&state, sizeof state);
    WipeSecret(&h1, sizeof h1);
    WipeSecret(&check, sizeof check);
    return right;
}

// Computes the 16 key bytes and the verifier in one loop. Lengths outside 1 to 15 are refused,
// which also guarantees that the padding, at most 15 bytes, never runs past kPad. outKey may be
// null when a yes or no is enough, and is not written on a mismatch.
int VerifyXorPassword(uint32_t lKey, const uint8_t* password, int length, uint8_t outKey[16]) {
    static const uint8_t kPad[] = {0xBB, 0xFF, 0xFF, 0xBA, 0xFF, 0xFF, 0xB9, 0x80, 0x00, 0xBE, 0x0F, 0x00, 0xBF, 0x0F, 0x00};
    if (!password || length <= 0 || length > 15) return 0;
    uint8_t buffer[16];
    std::memcpy(buffer, password, size_t(length));
    for (int i = length, p = 0; i < 16; ++i, ++p) buffer[i] = kPad[p];
    // The high half of lKey supplies two bytes that alternate over the buffer: even positions take
    // the lower one, odd positions the upper.
    const uint8_t keyBytes[2] = {uint8_t(lKey >> 16), uint8_t(lKey >> 24)};
    uint8_t key[16];
    uint32_t verifier = 0xCE4B;
    int right = 1;
    for (int i = 0; i < 16; ++i) {
        const uint32_t b = buffer[i];
        const uint8_t x = uint8_t(b ^ keyBytes[i & 1]);
        // Rotates the byte right by one bit: 0x61 with key byte 0x20 gives 0x41, which becomes
        // 0xA0.
        key[i] = uint8_t((x >> 1) | (x << 7));
        // Together with the next line this rotates the character left by i + 1 within 15 bits; the
        // part pushed out at the top comes back at the bottom.
        const uint32_t left = (b << ((i + 1) & 31)) & 0x7FFF;
        const uint32_t right14 = (14 - i) >= 0 ? b >> ((14 - i) & 31) : 0;
        // The terms (i + 1) ^ i cancel along the loop and leave the length so far. For the single
        // byte 0x61: 0xCE4B ^ 0xC2 ^ 1 = 0xCE88, which the low half of lKey must equal.
        verifier ^= (left | right14) ^ uint32_t(i + 1) ^ uint32_t(i);
        // Compared at the last password byte, before padding enters the verifier. On a match the
        // loop runs on, as the remaining key bytes come from the padding.
        if (i + 1 == length && (verifier & 0xFFFF) != (lKey & 0xFFFF)) {
            right = 0;
            break;
        }
    }
    if (right && outKey) std::memcpy(outKey, key, 16);
    WipeSecret(key, sizeof key);
    WipeSecret(buffer, sizeof buffer);
    return right;
}

int DecryptWordStreams(WordImporter* im, const wchar_t* password) {
    return ImportDecryptedCopy(im, password, WriteRc4Copy);
}

int DeobfuscateWordStream(WordImporter* im, const wchar_t* password) {
    if (!password || !password[0] || !im->fib) return kWordImportFailed;
    return ImportDecryptedCopy(im, password, WriteXorCopy);
}

// Also serves to initialise a new record, whose arrays hold indeterminate values until then. Whole
// arrays are wiped, so text behind an early terminator goes too.
void ClearPasswordRecord(PasswordRecord* record) {
    if (!record) return;
    WipePassword(record->openPassword, kMaxWordPasswordChars + 1);
    WipePassword(record->modifyPassword, kMaxWordPasswordChars + 1);
    record->flags = kAccessFull;
}

// Returns kWordImportProtected for an unreadable scheme, a cancelled prompt or three wrong
// entries, and otherwise the result of the nested import. outFlag is set once a password has been
// accepted, even if the import then fails; the earlier returns leave it alone.
int UnlockEncryptedDocument(WordImporter* im, int* outFlag) {
    if (!ReadableScheme(im)) {
        BaseMessageBox(nullptr, kTextUnreadableProtection, kTextWordTitle, MB_OK | MB_ICONEXCLAMATION);
        return kWordImportProtected;
    }
    PasswordRecord record;
    ClearPasswordRecord(&record);
    wchar_t* entered = record.openPassword;
    bool accepted = false;
    for (int attempt = 0; attempt < kTries && !accepted; ++attempt) {
        if (!RunPasswordPrompt(kPasswordSetOpen, entered, kMaxWordPasswordChars + 1)) {
            ClearPasswordRecord(&record);
            return kWordImportProtected;  // cancelled: no message
        }
        if (im->version >= 8) {
            accepted = VerifyRc4Password(im, entered, nullptr) != 0;
            // Writers before the long passwords kept the first 15 characters.
            if (!accepted && wcslen(entered) > kWord97PasswordChars) {
                wchar_t kept = entered[kWord97PasswordChars];
                // When the shortened password is right, the terminator stays in place, so the
                // digest kept with the document and the key derived for the copy use the same 15
                // characters. Otherwise the cut character is put back.
                entered[kWord97PasswordChars] = 0;
                accepted = VerifyRc4Password(im, entered, nullptr) != 0;
                if (!accepted) entered[kWord97PasswordChars] = kept;
            }
        } else {
            uint8_t bytes[16];
            // Entries longer than 15 bytes are cut here just as in WriteXorCopy, so a password
            // accepted now yields the same key when the copy is written.
            const int n = PasswordBytes(entered, bytes);
            uint8_t fib[18] = {};
            accepted = n > 0 && im->wordDocumentStream->Seek(0, 0) == 0 &&
                       im->wordDocumentStream->Read(fib, 18) == 18 && VerifyXorPassword(Le32(fib + 14), bytes, n, nullptr);
            WipeSecret(bytes, sizeof bytes);
        }
    }
    if (!accepted) {
        ClearPasswordRecord(&record);
        BaseMessageBox(nullptr, kTextWrongPassword, kTextWordTitle, MB_OK | MB_ICONEXCLAMATION);
        return kWordImportProtected;
    }
    record.flags |= kAccessOpenPassword | kAccessRead;
    // The document keeps only a digest of the password.
    InitDocumentProtection(GetDocumentProtection(im->document), entered, nullptr);
    const int result = im->version >= 8 ? DecryptWordStreams(im, entered) : DeobfuscateWordStream(im, entered);
    ClearPasswordRecord(&record);
    if (outFlag) *outFlag = 1;
    if (result == kWordImportOk) return kWordImportOk;
    // A copy that could not be read after an accepted password says so.
    BaseFormattedMessage(nullptr, kTextNotRead, kTextWordTitle, MB_OK | MB_ICONEXCLAMATION, im->path ? im->path : L"");
    return result;
}

int ApplyAssociatedPassword(WordImporter* im) {
    if (!im->fib || !im->tableStream) return 1;
    const uint32_t fc = im->fib->GetTableOffset(kFibSttbfAssoc), lcb = im->fib->GetTableLength(kFibSttbfAssoc);
    // The sum is taken in 64 bits: with fc 0xFFFFFFF0 and lcb 0x20 a 32-bit sum would wrap to 0x10
    // and pass.
    if (!lcb || uint64_t(fc) + lcb > im->tableStream->GetSize()) return 1;
    WordStringTable strings;
    if (!strings.Read(fc, lcb, im->tableStream, 0, im->version < 8, im->fib->tableCharacterSet, 0, 0)) return 1;
    if (strings.GetCount() <= kAssociatedModifyPassword || !strings.GetEntry(kAssociatedModifyPassword) ||
        !strings.GetEntryLength(kAssociatedModifyPassword))
        return 1;
    // Only the digest of the stored password stays with the document.
    wchar_t stored[kMaxPasswordChars + 1] = {};
    const uint32_t n = strings.GetEntryLength(kAssociatedModifyPassword);
    const uint32_t limit = uint32_t(kMaxPasswordChars);
    // At most kMaxPasswordChars units are copied into an array that is one longer and zeroed, so
    // the text is terminated whatever its stored length.
    wcsncpy(stored, strings.GetEntry(kAssociatedModifyPassword), n < limit ? n : limit);
    const size_t storedLength = wcslen(stored);
    DocumentProtection* protection = GetDocumentProtection(im->document);
    SetModifyPassword(protection, stored);
    WipePassword(stored, kMaxPasswordChars + 1);
    wchar_t entered[kMaxWordPasswordChars + 1];
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (!RunPasswordPrompt(kPasswordSetModify, entered, kMaxWordPasswordChars + 1)) {
            BaseMessageBox(nullptr, kTextReadOnly, kTextWordTitle, MB_OK | MB_ICONEXCLAMATION);
            break;
        }
        // The entry must equal the stored text, not only its first 15 characters.
        if (wcslen(entered) == storedLength && MatchesModifyPassword(protection, entered)) {
            protection->access |= kAccessFull;
            break;
        }
    }
    // Reached on a match, on cancel and after the last try alike, so the entry is wiped at this
    // one place; a return added inside the loop would skip it.
    WipePassword(entered, kMaxWordPasswordChars + 1);
    if (protection->access & kAccessFull) {
        BaseMessageBox(nullptr, kTextFullAccess, kTextWordTitle, MB_OK | MB_ICONEXCLAMATION);
    } else {
        // Opened read-only, as the message said: it can't be changed.
        protection->access |= kAccessRead;
        im->document->readOnly = 1;
    }
    return 1;
}
