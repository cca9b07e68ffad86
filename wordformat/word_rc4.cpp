/*
 * Derives RC4 keys from a password digest, runs the cipher, and copies the streams of one compound
 * file into another. MakeRc4BlockKey hashes a digest prefix with a block number and passes the
 * result to Rc4Init, which fills the state that Rc4Crypt then advances. RC4 is an XOR with a key
 * stream, so the same call encrypts and decrypts. The copying half walks the directory tree from
 * the root, leaves out the main streams the caller declines, and carries on after a failed stream
 * while remembering the failure.
 */
#include "wordformat/word_rc4.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "base/byte_order.h"
#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "base/md5.h"

// SecureZeroMemory is used because a plain memset of a buffer about to go out of scope may be
// optimised away.
void WipeSecret(void* bytes, uint32_t length) {
    if (bytes && length) SecureZeroMemory(bytes, length);
}

void Rc4Init(const uint8_t* key, uint32_t keyLength, Rc4State* state) {
    for (int n = 0; n < 256; ++n) state->permutation[n] = uint8_t(n);
    state->i = state->j = 0;
    // Without a key the state stays the identity permutation set above.
    if (!key || keyLength == 0) return;
    uint8_t s = 0;
    uint32_t k = 0;
    for (int n = 0; n < 256; ++n) {
        s = uint8_t(s + key[k] + state->permutation[n]);
        uint8_t t = state->permutation[n];
        state->permutation[n] = state->permutation[s];
        state->permutation[s] = t;
        k = (k + 1) % keyLength;
    }
}

void Rc4Crypt(uint8_t* buffer, uint32_t length, Rc4State* state) {
    uint8_t i = state->i, j = state->j;
    uint8_t* p = state->permutation;
    for (uint32_t n = 0; n < length; ++n) {
        i = uint8_t(i + 1);
        j = uint8_t(j + p[i]);
        uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
        buffer[n] ^= p[uint8_t(p[i] + p[j])];
    }
    // Storing both indices lets the next call continue the key stream: two calls of 100 bytes give
    // the same result as one of 200.
    state->i = i;
    state->j = j;
}

void PreparePasswordBlock(const wchar_t* password, uint8_t block[64]) {
    std::memset(block, 0, 64);
    size_t n = password ? wcslen(password) : 0;
    // The block holds 15 characters with their padding and bit length; it
    // is never written past its 64 bytes.
    if (n > 15) n = 15;
    for (size_t k = 0; k < n; ++k) StoreU16(block + 2 * k, uint16_t(password[k]));
    // MD5 padding: a 0x80 byte after the text, then the length in bits. Three characters take
    // bytes 0 to 5, the marker goes to byte 6 and byte 56 holds 48; fifteen give 240, which still
    // fits one byte.
    block[2 * n] = 0x80;
    block[56] = uint8_t(16 * n);
}

void MakeRc4BlockKey(uint32_t blockNumber, Rc4State* state, const Md5Context* md5Context) {
    uint8_t input[9];
    // Five digest bytes and the four-byte block number make the nine bytes hashed; all 16 bytes of
    // the new digest become the RC4 key.
    std::memcpy(input, md5Context->digest, 5);
    StoreU32(input + 5, blockNumber);
    Md5Context context;
    Md5Init(&context);
    Md5Update(&context, input, 9);
    Md5Final(&context);
    Rc4Init(context.digest, 16, state);
    WipeSecret(input, sizeof(input));
    WipeSecret(&context, sizeof(context));
}

int CopyStreamData(CompoundStream* destination, CompoundStream* source) {
    if (!destination || !source) return 0;
    uint32_t remaining = source->GetSize() > source->Tell() ? source->GetSize() - source->Tell() : 0;
    uint8_t buffer[4096];
    while (remaining) {
        uint32_t n = remaining < sizeof(buffer) ? remaining : uint32_t(sizeof(buffer));
        uint32_t got = source->Read(buffer, n);
        // A read of nothing would leave remaining unchanged and loop for ever, so it ends the copy
        // as a failure; a merely short read continues.
        if (got == 0) return 0;
        if (destination->Write(buffer, got) != got) return 0;
        remaining -= got;
    }
    return 1;
}

namespace {

bool SkippedInRoot(const wchar_t* path, const wchar_t* name, int word, int tables, int data) {
    // Names are compared directly under the root, so a stream called Data inside a storage is
    // still copied.
    if (wcscmp(path, L"/") != 0) return false;
    if (!word && wcscmp(name, L"WordDocument") == 0) return true;
    if (!tables && (wcscmp(name, L"0Table") == 0 || wcscmp(name, L"1Table") == 0)) return true;
    if (!data && wcscmp(name, L"Data") == 0) return true;
    return false;
}

int CopyChildren(CompoundFile* destination, CompoundFile* source, CompoundDirEntry* storage, int word, int tables,
                 int data) {
    int result = 1;
    for (uint32_t c = 0; c < storage->childCount; ++c) {
        CompoundDirEntry* e = storage->children[c];
        if (e->type == kEntryStorage) {
            // The storage goes first, since its children's streams are created under its path.
            destination->CopyEntry(e);
            result &= CopyChildren(destination, source, e, word, tables, data);
            continue;
        }
        if (e->type != kEntryStream || !e->name) continue;
        wchar_t path[kMaxCompoundPath];
        if (!e->GetPath(path, kMaxCompoundPath)) continue;
        if (SkippedInRoot(path, e->name, word, tables, data)) continue;
        CompoundStream* from = nullptr;
        if (source->OpenStream(path, e->name, 0, &from) != kStreamOpened) continue;
        // An empty stream is left out of the destination without counting as a failure.
        if (from->GetSize() == 0) {
            CompoundStream::Release(from);
            continue;
        }
        CompoundStream* to = nullptr;
        if (destination->CreateStream(path, e->name, &to) != kStreamOpened) {
            CompoundStream::Release(from);
            result = 0;
            continue;
        }
        if (!CopyStreamData(to, from)) result = 0;
        CompoundDirEntry* target = to->GetEntry();
        if (target) {
            target->colour = e->colour;
            std::memcpy(target->classId, e->classId, 16);
            target->stateBits = e->stateBits;
            target->time1 = e->time1;
            target->time2 = e->time2;
            target->sizeHigh = e->sizeHigh;
        }
        CompoundStream::Release(to);
        CompoundStream::Release(from);
    }
    return result;
}

}  // namespace

int CopyStorageStreams(CompoundFile* destination, CompoundFile* source, int copyWordDocument, int copyTableStreams,
                       int copyData) {
    if (!destination || !source || !source->GetRootEntry()) return 0;
    return CopyChildren(destination, source, source->GetRootEntry(), copyWordDocument, copyTableStreams, copyData);
}
