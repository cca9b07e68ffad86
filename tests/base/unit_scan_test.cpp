// The whole-word search for small characters against a plain one, on the
// patterns that trip such a search: a small character in every lane, a
// borrow from a lane below the limit into the next, values just at and
// just under the limit, and stretches whose length is no multiple of a word.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/unit_scan.h"

namespace {

uint32_t PlainFirstUnitBelow(const std::vector<uint16_t>& units, uint32_t limit) {
    for (uint32_t i = 0; i < units.size(); ++i)
        if (units[i] < limit) return i;
    return uint32_t(units.size());
}

uint32_t PlainFirstByteBelow(const std::vector<uint8_t>& bytes, uint32_t limit) {
    for (uint32_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] < limit) return i;
    return uint32_t(bytes.size());
}

std::vector<uint8_t> LittleEndian(const std::vector<uint16_t>& units) {
    std::vector<uint8_t> bytes;
    for (uint16_t u : units) {
        bytes.push_back(uint8_t(u));
        bytes.push_back(uint8_t(u >> 8));
    }
    return bytes;
}

}  // namespace

TEST(WordUnitScan, FindsTheFirstSmallCharacterWhereverItStands) {
    // Ordinary text around one value, placed at each position of 1 to 39
    // characters; the fillers include values a borrow turns small-looking.
    const uint16_t fillers[] = {L'a', 0x0F, 0x10, 0x8000, 0xFFFF, 0x7FFF};
    const uint16_t probes[] = {0, 3, 7, 13, 14, 15, 16};
    for (uint32_t limit : {4u, 15u, 0x80u})
        for (uint16_t filler : fillers)
            for (uint16_t probe : probes)
                for (uint32_t length = 1; length < 40; ++length)
                    for (uint32_t at = 0; at <= length; ++at) {
                        std::vector<uint16_t> units(length, filler);
                        if (at < length) units[at] = probe;
                        // A second small value later must not be taken first.
                        if (at + 2 < length) units[at + 2] = 1;
                        const std::vector<uint8_t> bytes = LittleEndian(units);
                        ASSERT_EQ(PlainFirstUnitBelow(units, limit), FirstCharacterBelow<2>(bytes.data(), length, limit))
                            << "limit " << limit << " filler " << filler << " probe " << probe << " length "
                            << length << " at " << at;
                        std::vector<uint8_t> narrow(length, uint8_t(filler));
                        if (at < length) narrow[at] = uint8_t(probe);
                        if (at + 2 < length) narrow[at + 2] = 1;
                        ASSERT_EQ(PlainFirstByteBelow(narrow, limit), FirstCharacterBelow<1>(narrow.data(), length, limit))
                            << "limit " << limit << " filler " << int(uint8_t(filler)) << " probe " << probe
                            << " length " << length << " at " << at;
                    }
}

TEST(WordUnitScan, PrintableBasicLatinEndsAtTheFirstOtherUnit) {
    // The edges of the range (0x1F, 0x20, 0x7F, 0x80), units whose low byte
    // alone is printable (0x0141, 0x2020) and a lane one short of carrying
    // into the next, at each position of stretches of 1 to 29 units.
    const uint16_t probes[] = {0x1F, 0x20, 0x7F, 0x80, 0x0141, 0x2020, 0xFFA0, 0x0D, 0x09};
    for (uint16_t probe : probes)
        for (uint32_t length = 1; length < 30; ++length)
            for (uint32_t at = 0; at <= length; ++at) {
                std::vector<uint16_t> units(length, L'e');
                if (at < length) units[at] = probe;
                uint32_t plain = 0;
                while (plain < length && units[plain] >= 0x20 && units[plain] <= 0x7F) ++plain;
                const std::vector<uint8_t> bytes = LittleEndian(units);
                ASSERT_EQ(plain, LeadingPrintableAscii16(bytes.data(), length))
                    << "probe " << probe << " length " << length << " at " << at;
            }
}

TEST(WordUnitScan, EightBytesWidenInOrderWithTheirHighBytesZero) {
    const uint8_t bytes[8] = {0x41, 0x00, 0x7F, 0x80, 0xFF, 0x20, 0x01, 0xC3};
    uint16_t units[8] = {};
    WidenEightBytes(bytes, units);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(units[i], bytes[i]) << i;
}
