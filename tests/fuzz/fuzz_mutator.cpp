#include "tests/fuzz/fuzz_mutator.h"

#include <cstdio>

uint64_t FuzzRandom::Next() {
    // splitmix64
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t FuzzRandom::Below(uint32_t bound) { return bound ? uint32_t(Next() % bound) : 0; }

uint64_t FuzzCaseSeed(uint64_t runSeed, const std::string& reader, uint32_t caseNumber) {
    uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a of the reader's name
    for (char c : reader) h = (h ^ uint8_t(c)) * 0x100000001B3ull;
    FuzzRandom mix(runSeed ^ h ^ (uint64_t(caseNumber) << 20));
    return mix.Next();
}

namespace {

// Values that counts, sizes and sector numbers go wrong with.
const uint32_t kEdgeValues32[] = {0,          1,          2,          0x7F,       0x80,       0xFF,
                                  0x100,      0x7FFF,     0x8000,     0xFFFF,     0x10000,    0x7FFFFFFF,
                                  0x80000000, 0xFFFFFFF7, 0xFFFFFFFA, 0xFFFFFFFC, 0xFFFFFFFD, 0xFFFFFFFE,
                                  0xFFFFFFFF};
const uint16_t kEdgeValues16[] = {0, 1, 3, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF};

// Where a damage goes: often among the first kilobytes, where the headers
// and the first tables of most formats are.
uint32_t PickOffset(FuzzRandom& r, size_t size) {
    if (size == 0) return 0;
    if (r.Below(3) == 0 && size > 1024) return r.Below(1024);
    return r.Below(uint32_t(size));
}

}  // namespace

std::vector<uint8_t> MutateBytes(const std::vector<uint8_t>& seed, uint64_t caseSeed, std::string* what) {
    FuzzRandom r(caseSeed);
    std::vector<uint8_t> b = seed;
    const uint32_t damages = 1 + r.Below(4);
    char note[96];
    if (what) what->clear();
    for (uint32_t k = 0; k < damages && !b.empty(); ++k) {
        const uint32_t at = PickOffset(r, b.size());
        note[0] = 0;
        switch (r.Below(6)) {
            case 0:
                b[at] ^= uint8_t(1u << r.Below(8));
                std::snprintf(note, sizeof note, "flip@%u ", at);
                break;
            case 1: {
                static const uint8_t kBytes[] = {0, 0xFF, 0x7F, 0x80, 0x01};
                b[at] = r.Below(2) ? uint8_t(r.Next()) : kBytes[r.Below(5)];
                std::snprintf(note, sizeof note, "byte@%u=%02x ", at, b[at]);
                break;
            }
            case 2: {
                uint32_t p = at & ~1u;
                if (p + 2 > b.size()) break;
                uint16_t v = r.Below(4) ? kEdgeValues16[r.Below(sizeof kEdgeValues16 / 2)] : uint16_t(r.Next());
                b[p] = uint8_t(v);
                b[p + 1] = uint8_t(v >> 8);
                std::snprintf(note, sizeof note, "u16@%u=%04x ", p, v);
                break;
            }
            case 3: {
                uint32_t p = r.Below(2) ? at & ~3u : at;
                if (p + 4 > b.size()) break;
                uint32_t v = r.Below(4) ? kEdgeValues32[r.Below(sizeof kEdgeValues32 / 4)]
                                        : (r.Below(2) ? uint32_t(b.size()) + r.Below(4096) : uint32_t(r.Next()));
                for (int i = 0; i < 4; ++i) b[p + i] = uint8_t(v >> (8 * i));
                std::snprintf(note, sizeof note, "u32@%u=%08x ", p, v);
                break;
            }
            case 4:
                b.resize(at);
                std::snprintf(note, sizeof note, "cut@%u ", at);
                break;
            default: {
                uint32_t length = 1 + r.Below(uint32_t(b.size() < 8192 ? b.size() : 8192));
                uint32_t from = r.Below(uint32_t(b.size() - length + 1));
                uint32_t to = r.Below(uint32_t(b.size() + 1));
                std::vector<uint8_t> block(b.begin() + from, b.begin() + from + length);
                b.insert(b.begin() + to, block.begin(), block.end());
                std::snprintf(note, sizeof note, "dup%u@%u->%u ", length, from, to);
                break;
            }
        }
        if (what) *what += note;
    }
    return b;
}
