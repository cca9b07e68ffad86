#include "tests/support/word_xor_obfuscator.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "tests/support/word_damage_patcher.h"

namespace {

std::vector<uint8_t> ReadMainStream(const std::wstring& path) {
    std::vector<uint8_t> bytes;
    CompoundFile* file = new CompoundFile;
    file->writable = 0;
    CompoundStream* stream = nullptr;
    if (file->Open(path.c_str(), -1) == kCompoundOpened &&
        file->OpenStream(L"/", L"WordDocument", 0, &stream) == kStreamOpened) {
        bytes.resize(stream->GetSize());
        if (stream->Read(bytes.data(), uint32_t(bytes.size())) != bytes.size()) bytes.clear();
        CompoundStream::Release(stream);
    }
    CompoundFile::Release(file);
    return bytes;
}

}  // namespace

bool WriteObfuscatedWordCopy(const std::wstring& source, const std::wstring& target, const std::string& password,
                             uint8_t keyLow, uint8_t keyHigh) {
    static const uint8_t kPad[] = {0xBB, 0xFF, 0xFF, 0xBA, 0xFF, 0xFF, 0xB9, 0x80, 0x00, 0xBE, 0x0F, 0x00, 0xBF, 0x0F, 0x00};
    const int n = int(password.size());
    if (n < 1 || n > 15) return false;
    std::vector<uint8_t> main = ReadMainStream(source);
    if (main.size() < 48) return false;
    uint8_t buffer[16];
    std::memcpy(buffer, password.data(), size_t(n));
    for (int i = n, p = 0; i < 16; ++i, ++p) buffer[i] = kPad[p];
    // The verifier after the password's bytes, and the key.
    uint32_t verifier = 0xCE4B, stored = 0;
    uint8_t key[16];
    for (int i = 0; i < 16; ++i) {
        const uint32_t b = buffer[i];
        const uint8_t x = uint8_t(b ^ (i & 1 ? keyHigh : keyLow));
        key[i] = uint8_t((x >> 1) | (x << 7));
        const uint32_t rotated = i < 15 ? b >> (14 - i) : 0;
        verifier ^= (((b << (i + 1)) & 0x7FFF) | rotated) ^ uint32_t(i + 1) ^ uint32_t(i);
        if (i + 1 == n) stored = verifier & 0xFFFF;
    }
    main[11] |= 1;  // fEncrypted
    const uint32_t lKey = stored | uint32_t(keyLow) << 16 | uint32_t(keyHigh) << 24;
    for (int i = 0; i < 4; ++i) main[14 + size_t(i)] = uint8_t(lKey >> (8 * i));
    for (size_t at = 48; at < main.size(); ++at) {
        const uint8_t k = key[at % 16];
        if (main[at] != 0 && main[at] != k) main[at] ^= k;
    }
    return WriteDamagedWordCopy(source, target, {{L"WordDocument", 0, main}});
}
