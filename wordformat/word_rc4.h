// The RC4 stream cipher with the block keys of password-protected Word 97
// and later documents, and the copying of a compound file's entries into
// another. Key material is wiped by its holders once used.
#pragma once
#include <cstdint>

class CompoundFile;
class CompoundStream;
struct Md5Context;

struct Rc4State {
    uint8_t permutation[256];
    uint8_t i;
    uint8_t j;
};

void Rc4Init(const uint8_t* key, uint32_t keyLength, Rc4State* state);
void Rc4Crypt(uint8_t* buffer, uint32_t length, Rc4State* state);
// The padded 64-byte MD5 block of a password of at most 15 characters;
// longer ones are cut there (their digest is taken from the whole text).
void PreparePasswordBlock(const wchar_t* password, uint8_t block[64]);
// The RC4 key of one 512-byte block from the first 5 digest bytes of md5Context.
void MakeRc4BlockKey(uint32_t blockNumber, Rc4State* state, const Md5Context* md5Context);
// The rest of the source stream into the destination: 1, or 0 when a read
// or a write came short.
int CopyStreamData(CompoundStream* destination, CompoundStream* source);
// Every entry of the source below the root, without the main streams the
// caller writes itself: 1, or 0 when a non-empty stream could not be
// copied whole.
int CopyStorageStreams(CompoundFile* destination, CompoundFile* source, int copyWordDocument, int copyTableStreams,
                       int copyData);
// Zeroes key material so that it does not stay in memory.
void WipeSecret(void* bytes, uint32_t length);
