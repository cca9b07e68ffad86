// MD5 digests. Besides the usual finish, the context can hand out its
// chaining state as the digest after the caller fed blocks that already
// carry their own padding and length.
#pragma once
#include <cstdint>

struct Md5Context {
    uint32_t bitCount[2];  // message length in bits, low and high word
    uint32_t state[4];
    uint8_t block[64];     // message bytes not yet processed
    uint8_t digest[16];
};

void Md5Init(Md5Context* context);
void Md5Update(Md5Context* context, const void* bytes, uint32_t length);
void Md5Final(Md5Context* context);
void Md5StoreState(Md5Context* context);
void Md5Transform(uint32_t state[4], const uint32_t words[16]);
