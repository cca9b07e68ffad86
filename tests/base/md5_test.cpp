/*
 * Compares MD5 digests with published answers and shows that the way a message is cut into pieces
 * does not matter. The order of calls is Md5Init, any number of Md5Update calls, then Md5Final or
 * Md5StoreState, after which the digest is read from the context.
 */
#include "base/md5.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Hex(const uint8_t* d) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 16; ++i) {
        // High half of the byte first, as digests are usually printed.
        s += digits[d[i] >> 4];
        s += digits[d[i] & 15];
    }
    return s;
}

std::string DigestOf(const std::string& message) {
    Md5Context c;
    Md5Init(&c);
    Md5Update(&c, message.data(), uint32_t(message.size()));
    Md5Final(&c);
    return Hex(c.digest);
}

}  // namespace

TEST(Md5, Rfc1321TestSuite) {
    const struct {
        const char* message;
        const char* digest;
    } suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& row : suite) EXPECT_EQ(DigestOf(row.message), row.digest) << '"' << row.message << '"';
}

TEST(Md5, PiecesOfAnySizeGiveTheWholeDigest) {
    std::string message;
    // The letters repeat every 26 bytes, which does not divide 64, so neighbouring blocks differ
    // and a mixed-up block shows.
    for (int i = 0; i < 1000; ++i) message += char('a' + i * 7 % 26);
    const std::string whole = DigestOf(message);
    // Sizes around 64 leave the block partly filled, fill it exactly or run over it; 200 brings
    // several blocks in one call.
    for (uint32_t piece : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 200u}) {
        Md5Context c;
        Md5Init(&c);
        for (size_t at = 0; at < message.size(); at += piece) {
            uint32_t n = uint32_t(std::min<size_t>(piece, message.size() - at));
            Md5Update(&c, message.data() + at, n);
        }
        Md5Final(&c);
        EXPECT_EQ(Hex(c.digest), whole) << "piece size " << piece;
    }
}

// A caller that pads its own block and takes the chaining state gets the
// same digest as the normal finish.
TEST(Md5, StoredStateOfAPaddedBlockEqualsTheDigest) {
    uint8_t block[64] = {'a', 'b', 'c', 0x80};
    // Three characters make 24 bits. The block is already padded, so Md5StoreState must add no
    // padding of its own.
    block[56] = 24;  // bit count, little-endian
    Md5Context c;
    Md5Init(&c);
    Md5Update(&c, block, 64);
    Md5StoreState(&c);
    EXPECT_EQ(Hex(c.digest), DigestOf("abc"));
}
