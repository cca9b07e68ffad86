/*
 * Makes password-protected test documents in two independent ways. WriteRc4WordCopy reads a
 * finished Word file's streams into memory, edits them while they are still clear (offsets, flags,
 * header), then encrypts them and passes them on as patches for the copy. ProtectedNativeDocument
 * assembles its file from records instead and returns the bytes. Nothing is kept between calls,
 * and the salt and verifier are constants.
 */
#include "tests/acceptance/protected_fixtures.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "base/md5.h"
#include "tests/support/native_writer.h"
#include "tests/support/word_damage_patcher.h"
#include "tests/support/word_rc4_documents.h"
#include "wordformat/word_rc4.h"

namespace {

constexpr uint32_t kHeaderBytes = 52;  // version 1.1, salt, verifier, its hash
constexpr uint32_t kClearFibBytes = 64;

// An absent stream gives an empty vector with *present false; a short read gives an empty vector
// with *present true. The flag alone therefore doesn't prove that there are bytes.
std::vector<uint8_t> ReadStream(CompoundFile* file, const wchar_t* name, bool* present) {
    std::vector<uint8_t> bytes;
    CompoundStream* stream = nullptr;
    *present = file->OpenStream(L"/", name, 0, &stream) == kStreamOpened;
    if (!*present) return bytes;
    bytes.resize(stream->GetSize());
    if (!bytes.empty() && stream->Read(bytes.data(), uint32_t(bytes.size())) != bytes.size()) bytes.clear();
    CompoundStream::Release(stream);
    return bytes;
}

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

bool WriteRc4WordCopy(const std::wstring& plain, const std::wstring& target, const std::wstring& password) {
    CompoundFile* file = new CompoundFile;
    file->writable = 0;
    if (file->Open(plain.c_str(), -1) != kCompoundOpened) {
        CompoundFile::Release(file);
        return false;
    }
    bool haveMain = false, haveTable = false, haveData = false;
    std::vector<uint8_t> main = ReadStream(file, L"WordDocument", &haveMain);
    // Bit 0x0200 of the flag word at bytes 10 and 11 picks the table stream in use. The name
    // chosen here also serves the patch below.
    const bool table1 = haveMain && main.size() > 154 && (main[10] | main[11] << 8) & 0x0200;
    const wchar_t* tableName = table1 ? L"1Table" : L"0Table";
    std::vector<uint8_t> table = ReadStream(file, tableName, &haveTable);
    std::vector<uint8_t> data = ReadStream(file, L"Data", &haveData);
    CompoundFile::Release(file);
    if (!haveMain || !haveTable || main.size() < 154 || table.empty()) return false;

    // Every table offset of the file information block moves behind the
    // header.
    const uint32_t csw = uint32_t(main[32] | main[33] << 8);
    // The block's arrays each follow their own count, so each start depends on the counts before
    // it. With csw 14 and cslw 22, lwAt is 34 + 28 = 62 and pairsAt is 62 + 2 + 88 = 152, which
    // puts the first pair at 154.
    const uint32_t lwAt = 34 + 2 * csw;
    const uint32_t cslw = uint32_t(main[lwAt] | main[lwAt + 1] << 8);
    const uint32_t pairsAt = lwAt + 2 + 4 * cslw;
    if (pairsAt + 2 > main.size()) return false;
    const uint32_t pairs = uint32_t(main[pairsAt] | main[pairsAt + 1] << 8);
    for (uint32_t i = 0; i < pairs; ++i) {
        uint8_t* pair = main.data() + pairsAt + 2 + 8 * i;
        if (pair + 8 > main.data() + main.size()) return false;
        // A pair is an offset, then a length. Length 0 means nothing is stored, so that offset
        // stays; offset 100 with a length becomes 152. This has to happen before main is
        // encrypted, since the pairs lie beyond its clear first 64 bytes.
        if (Le32(pair + 4) != 0) Put32(pair, Le32(pair) + kHeaderBytes);
    }
    main[11] |= 0x01;   // fEncrypted
    main[11] &= 0x7F;   // not the XOR obfuscation
    Put32(&main[14], kHeaderBytes);  // lKey: the header's size

    // The header: a fixed salt and verifier (the fixture's bytes need not be
    // secret), the verifier and its digest encrypted with block 0's key.
    uint8_t header[kHeaderBytes] = {1, 0, 1, 0};
    for (int i = 0; i < 16; ++i) {
        header[4 + i] = uint8_t(0x11 * (i + 1));
        header[20 + i] = uint8_t(0xA5 ^ (i * 7));
    }
    Md5Context key, verifierDigest;
    DeriveRc4DocumentKey(password.c_str(), header + 4, &key);
    Md5Init(&verifierDigest);
    Md5Update(&verifierDigest, header + 20, 16);
    Md5Final(&verifierDigest);
    std::memcpy(header + 36, verifierDigest.digest, 16);
    Rc4State state;
    MakeRc4BlockKey(0, &state, &key);
    // Verifier and digest (16 bytes each, from 20 to 51) go through in one call, so the digest
    // continues the key stream where the verifier ends.
    Rc4Crypt(header + 20, 32, &state);

    std::vector<uint8_t> encryptedTable(kHeaderBytes + table.size());
    std::memcpy(encryptedTable.data(), header, kHeaderBytes);
    std::memcpy(encryptedTable.data() + kHeaderBytes, table.data(), table.size());
    // RC4 is its own inverse: the decryption encrypts.
    DecryptRc4DocumentStream(&encryptedTable, &key, kHeaderBytes);
    // The first 64 bytes stay clear, so a reader can see the flags and header size before it has a
    // key.
    DecryptRc4DocumentStream(&main, &key, kClearFibBytes);
    std::vector<WordStreamPatch> patches = {{L"WordDocument", 0, main}, {tableName, 0, encryptedTable}};
    if (haveData && !data.empty()) {
        DecryptRc4DocumentStream(&data, &key, 0);
        patches.push_back({L"Data", 0, data});
    }
    return WriteDamagedWordCopy(plain, target, patches);
}

std::string ProtectedNativeDocument(const std::wstring& text, const wchar_t* openPassword, const wchar_t* modifyPassword) {
    NativeParagraph paragraph;
    paragraph.text.assign(text.begin(), text.end());
    paragraph.runs = {{0}};
    NativeParagraph end;
    end.runs = {{0}};
    NativeFileSpec recipe;
    recipe.major = 3;
    recipe.minor = 15;
    recipe.records.push_back({17, 2, NativeBytes(false).U16(1).Bytes()});
    // The body starts behind the header, the document block, the directory
    // of three entries and the first record's two bytes.
    const uint32_t at = 12 + 10 + 8 * 3 + 2;
    // The offset comes to 48 and holds only while the body is the second of three records behind a
    // two-byte first one.
    recipe.records.push_back({4, 0, NativeBodyText({paragraph, end}, 315, false, false, false, at)});
    recipe.records.push_back({38, 0, NativeProtectionRecord(0, openPassword, modifyPassword, 315, false)});
    return BuildNativeFile(recipe);
}
