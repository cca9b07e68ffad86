#include "htmlodf/odf_zip_crc.h"

#include <zlib.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define ODF_CRC_FOLDING 1
#endif

namespace {

#if ODF_CRC_FOLDING

bool HasCarrylessMultiply() {
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        // PCLMULQDQ, SSE4.1 (for the extract) and SSE2.
        return __get_cpuid(1, &a, &b, &c, &d) && (c & bit_PCLMUL) && (c & bit_SSE4_1) && (d & bit_SSE2);
    }();
    return has;
}

#define ODF_CRC_TARGET __attribute__((target("pclmul,sse4.1")))

ODF_CRC_TARGET inline __m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// One lane folded `distance` ahead onto the next data.
ODF_CRC_TARGET inline __m128i Fold(__m128i lane, __m128i distance, __m128i next) {
    return _mm_xor_si128(
        _mm_xor_si128(_mm_clmulepi64_si128(lane, distance, 0x00), _mm_clmulepi64_si128(lane, distance, 0x11)), next);
}

// Folds whole 16-byte blocks (at least four) into the bit-reflected CRC
// register `crc` (not inverted here): four lanes of 128 bits are folded
// 512 bits ahead, joined, folded 128 bits at a time, then reduced to 64 and
// by Barrett's reduction to 32 bits. The constants are the powers of x
// modulo the CRC polynomial that fold 512 and 128 bits ahead and 64 bits
// down, and the polynomial with its Barrett quotient, all bit-reflected.
ODF_CRC_TARGET uint32_t FoldBlocks(uint32_t crc, const uint8_t* data, size_t length) {
    const __m128i by512 = _mm_set_epi64x(0x01c6e41596ll, 0x0154442bd4ll);
    const __m128i by128 = _mm_set_epi64x(0x00ccaa009ell, 0x01751997d0ll);
    const __m128i by64 = _mm_set_epi64x(0, 0x0163cd6124ll);
    const __m128i barrett = _mm_set_epi64x(0x01f7011641ll, 0x01db710641ll);
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
    __m128i a = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(int(crc)));
    __m128i b = Load(data + 16), c = Load(data + 32), d = Load(data + 48);
    data += 64;
    length -= 64;
    for (; length >= 64; data += 64, length -= 64) {
        a = Fold(a, by512, Load(data));
        b = Fold(b, by512, Load(data + 16));
        c = Fold(c, by512, Load(data + 32));
        d = Fold(d, by512, Load(data + 48));
    }
    a = Fold(a, by128, b);
    a = Fold(a, by128, c);
    a = Fold(a, by128, d);
    for (; length >= 16; data += 16, length -= 16) a = Fold(a, by128, Load(data));
    // 128 bits to 64.
    a = _mm_xor_si128(_mm_srli_si128(a, 8), _mm_clmulepi64_si128(a, by128, 0x10));
    a = _mm_xor_si128(_mm_srli_si128(a, 4), _mm_clmulepi64_si128(_mm_and_si128(a, low32), by64, 0x00));
    // 64 bits to 32.
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(a, low32), barrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
    return uint32_t(_mm_extract_epi32(_mm_xor_si128(a, t), 1));
}

#endif

}  // namespace

uint32_t ZipCrc32(uint32_t crc, const uint8_t* data, size_t length) {
#if ODF_CRC_FOLDING
    if (length >= 64 && HasCarrylessMultiply()) {
        const size_t blocks = length & ~size_t(15);
        crc = ~FoldBlocks(~crc, data, blocks);
        data += blocks;
        length -= blocks;
    }
#endif
    // The rest, and the whole on processors without the instruction.
    while (length > 0) {
        const uInt step = length > 0x40000000u ? 0x40000000u : uInt(length);
        crc = uint32_t(crc32(crc, data, step));
        data += step;
        length -= step;
    }
    return crc;
}
