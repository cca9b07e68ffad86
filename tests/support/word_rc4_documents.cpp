#include "tests/support/word_rc4_documents.h"

#include <cstring>
#include <cwchar>

#include "base/byte_order.h"
#include "wordformat/word_rc4.h"

void DeriveRc4DocumentKey(const wchar_t* password, const uint8_t* salt, Md5Context* key) {
    // H0: the digest of the whole password, however long.
    size_t n = wcslen(password);
    std::vector<uint8_t> units(2 * n);
    for (size_t i = 0; i < n; ++i) StoreU16(&units[2 * i], uint16_t(password[i]));
    Md5Context h0;
    Md5Init(&h0);
    Md5Update(&h0, units.data(), uint32_t(units.size()));
    Md5Final(&h0);
    // H1: sixteen times the first 5 bytes of H0 followed by the salt.
    uint8_t intermediate[16 * 21];
    for (int k = 0; k < 16; ++k) {
        std::memcpy(intermediate + 21 * k, h0.digest, 5);
        std::memcpy(intermediate + 21 * k + 5, salt, 16);
    }
    Md5Init(key);
    Md5Update(key, intermediate, sizeof(intermediate));
    Md5Final(key);
    WipeSecret(units.data(), uint32_t(units.size()));
    WipeSecret(&h0, sizeof(h0));
    WipeSecret(intermediate, sizeof(intermediate));
}

int VerifyRc4DocumentPassword(const uint8_t* header, uint32_t length, const wchar_t* password, Md5Context* key) {
    if (!header || length < 52 || LoadU16(header) != 1 || LoadU16(header + 2) != 1) return 0;
    DeriveRc4DocumentKey(password, header + 4, key);
    uint8_t verifier[32];
    std::memcpy(verifier, header + 20, 32);
    Rc4State state;
    MakeRc4BlockKey(0, &state, key);
    Rc4Crypt(verifier, 32, &state);  // the verifier, then its hash, one key stream
    Md5Context check;
    Md5Init(&check);
    Md5Update(&check, verifier, 16);
    Md5Final(&check);
    int ok = std::memcmp(check.digest, verifier + 16, 16) == 0;
    WipeSecret(verifier, sizeof(verifier));
    WipeSecret(&state, sizeof(state));
    WipeSecret(&check, sizeof(check));
    if (!ok) WipeSecret(key, sizeof(*key));
    return ok;
}

void DecryptRc4DocumentStream(std::vector<uint8_t>* bytes, const Md5Context* key, uint32_t clearBytes) {
    std::vector<uint8_t> clear(bytes->begin(), bytes->begin() + (clearBytes < bytes->size() ? clearBytes : bytes->size()));
    Rc4State state;
    for (size_t at = 0, block = 0; at < bytes->size(); at += 512, ++block) {
        MakeRc4BlockKey(uint32_t(block), &state, key);
        size_t n = bytes->size() - at < 512 ? bytes->size() - at : 512;
        Rc4Crypt(bytes->data() + at, uint32_t(n), &state);
    }
    std::memcpy(bytes->data(), clear.data(), clear.size());
    WipeSecret(&state, sizeof(state));
}
