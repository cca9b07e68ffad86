#include "wordimport/fib_reader_least.h"

#include <vector>

#include "base/byte_order.h"
#include "wordformat/word_text_pieces.h"
#include "base/compound_stream.h"
#include "wordformat/word_stream_bytes.h"

FibReader::FibReader() = default;

int32_t FibReader::Release() {
    if (refCount > 0) --refCount;
    int32_t left = refCount;
    if (left == 0) delete this;
    return left;
}

int FibReader::GetVersion() const {
    if (wIdent == 0x37FE) return 5;
    if (nFib < 101) return 2;
    if (nFib <= 103) return 6;
    if (nFib <= 105) return 7;
    int v = 8 + (product >> 13);
    return v > 11 ? 11 : v;
}

int FibReader::ReadBase(CompoundStream* from) {
    int32_t references = refCount;
    *this = FibReader{};
    refCount = references;
    std::vector<uint8_t> b;
    if (!ReadStreamRange(from, 0, 32, &b)) return 0;
    wIdent = LoadU16(&b[0]);
    nFib = LoadU16(&b[2]);
    product = LoadU16(&b[4]);
    lid = LoadU16(&b[6]);
    pnNext = LoadU16(&b[8]);
    flags = LoadU16(&b[10]);
    nFibBack = LoadU16(&b[12]);
    lKey = LoadU32(&b[14]);
    envr = b[18];
    flags2 = b[19];
    characterSet = LoadU16(&b[20]);
    tableCharacterSet = LoadU16(&b[22]);
    fcMin = LoadU32(&b[24]);
    fcMac = LoadU32(&b[28]);
    return 1;
}

int FibReader::ReadWord97(CompoundStream* from) {
    std::vector<uint8_t> b;
    if (!ReadStreamRange(from, 32, 2, &b)) return 0;
    csw = LoadU16(b.data());
    uint32_t at = 34;
    if (!ReadStreamRange(from, at, 2u * csw, &b)) return 0;
    for (int i = 0; i < csw && i < kShortCount; ++i) shortValues[i] = LoadU16(&b[2 * i]);
    at += 2u * csw;
    if (!ReadStreamRange(from, at, 2, &b)) return 0;
    cslw = LoadU16(b.data());
    at += 2;
    if (!ReadStreamRange(from, at, 4u * cslw, &b)) return 0;
    for (int i = 0; i < cslw && i < kLongCount; ++i) longValues[i] = LoadU32(&b[4 * i]);
    at += 4u * cslw;
    if (!ReadStreamRange(from, at, 2, &b)) return 0;
    cbRgFcLcb = LoadU16(b.data());
    at += 2;
    uint32_t n = cbRgFcLcb < kPairCount ? cbRgFcLcb : kPairCount;
    if (!ReadStreamRange(from, at, 8 * n, &b)) return 0;
    for (uint32_t i = 0; i < n; ++i) {
        pairs[i][0] = LoadU32(&b[8 * i]);
        pairs[i][1] = LoadU32(&b[8 * i + 4]);
    }
    return 1;
}

int FibReader::ReadWord6(CompoundStream* from) {
    std::vector<uint8_t> b;
    if (!ReadStreamRange(from, 0, 682, &b)) return 0;
    csw = 14;
    cslw = 22;
    cbRgFcLcb = 108;
    longValues[0] = LoadU32(&b[32]);
    for (int i = 3; i <= 10; ++i) longValues[i] = LoadU32(&b[52 + 4 * (i - 3)]);
    longValues[12] = shortValues[5] = LoadU16(&b[394]);
    longValues[13] = shortValues[6] = LoadU16(&b[398]);
    longValues[15] = shortValues[8] = LoadU16(&b[396]);
    longValues[16] = shortValues[9] = LoadU16(&b[400]);
    // The pairs present in the older layout, walked in Word 97 order.
    uint32_t at = 88;
    for (int i = 0; i <= 72; ++i) {
        if (i == 40 || i == 41 || i == 50 || i == 55) continue;
        pairs[i][0] = LoadU32(&b[at]);
        pairs[i][1] = LoadU32(&b[at + 4]);
        at += 8;
        if (i == 37) at += 10;
        else if (i == 39) at += 16;
        else if (i == 49 || i == 54) at += 8;
    }
    return 1;
}

int FibReader::Read(CompoundStream* from, int writeMode) {
    if (!from) return 0;
    if (writeMode) {
        // Nothing is read for a FIB that is to be written.
        if (!from->IsWritable()) return 0;
        stream = from;
        return 1;
    }
    if (!ReadBase(from)) return 0;
    stream = from;
    int version = GetVersion();
    if (version == 6 || version == 7) return ReadWord6(from);
    if (version >= 8 && version <= 11) return ReadWord97(from);
    return 1;
}

WordClx* ReadClx(const FibReader* fib, CompoundStream* tableStream) {
    if (!fib || !tableStream) return nullptr;
    WordClx* clx = new WordClx;
    if (!clx->Load(fib->GetVersion(), tableStream, fib->GetTableOffset(kFibClx), fib->GetTableLength(kFibClx),
                   (fib->flags & kFibExtChar) ? 1 : 0, 0)) {
        delete clx;
        return nullptr;
    }
    return clx;
}
