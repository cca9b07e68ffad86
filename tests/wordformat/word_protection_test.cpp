// RC4 against published vectors, the password block and block keys, the
// password check and decryption of the corpus's RC4-protected files, and
// the copy of a document's storage.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "base/md5.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_rc4_documents.h"
#include "tests/support/word_test_files.h"
#include "tests/wordformat/word_corpus_paths.h"
#include "wordformat/word_clx.h"
#include "wordformat/word_rc4.h"
#include "wordformat/word_stream_bytes.h"

namespace {

std::string Hex(const uint8_t* bytes, size_t n) {
    std::string s;
    char two[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof(two), "%02x", bytes[i]);
        s += two;
    }
    return s;
}

std::vector<uint8_t> Stream(CompoundStream* stream) {
    std::vector<uint8_t> bytes;
    ReadStreamRange(stream, 0, stream->GetSize(), &bytes);
    return bytes;
}

}  // namespace

TEST(WordRc4, PublishedVectors) {
    struct Vector {
        std::vector<uint8_t> key;
        std::string plain;
        const char* cipher;
    } vectors[] = {
        {{'K', 'e', 'y'}, "Plaintext", "bbf316e8d940af0ad3"},
        {{'W', 'i', 'k', 'i'}, "pedia", "1021bf0420"},
        {{'S', 'e', 'c', 'r', 'e', 't'}, "Attack at dawn", "45a01f645fc35b383552544b9bf5"},
    };
    for (const Vector& v : vectors) {
        Rc4State state;
        Rc4Init(v.key.data(), uint32_t(v.key.size()), &state);
        std::vector<uint8_t> text(v.plain.begin(), v.plain.end());
        Rc4Crypt(text.data(), uint32_t(text.size()), &state);
        EXPECT_EQ(v.cipher, Hex(text.data(), text.size()));
    }
    // A 128-bit key: the first key-stream bytes, and 16 + 16 bytes equal 32.
    uint8_t key[16];
    for (int i = 0; i < 16; ++i) key[i] = uint8_t(i + 1);
    Rc4State whole, halves;
    Rc4Init(key, 16, &whole);
    Rc4Init(key, 16, &halves);
    uint8_t a[32] = {}, b[32] = {};
    Rc4Crypt(a, 32, &whole);
    Rc4Crypt(b, 16, &halves);
    Rc4Crypt(b, 0, &halves);
    Rc4Crypt(b + 16, 16, &halves);
    EXPECT_EQ("9ac7cc9a609d1ef7b2932899cde41b97", Hex(a, 16));
    EXPECT_EQ(0, std::memcmp(a, b, 32));
}

TEST(WordRc4, PasswordBlocksAndBlockKeys) {
    uint8_t block[64 + 8];
    std::memset(block, 0xAA, sizeof(block));
    PreparePasswordBlock(L"abcdefghijklmno", block);
    EXPECT_EQ(240, block[56]);
    EXPECT_EQ(0x80, block[30]);
    PreparePasswordBlock(L"myhovercraftisfullofeels", block);
    EXPECT_EQ(0xAA, block[64]) << "never past its 64 bytes";
    EXPECT_EQ(240, block[56]);
    // The prepared block hashed once is the plain digest of the password.
    PreparePasswordBlock(L"tika", block);
    Md5Context blocked, plain;
    Md5Init(&blocked);
    uint32_t words[16];
    for (int i = 0; i < 16; ++i) words[i] = LoadU32(block + 4 * i);
    Md5Transform(blocked.state, words);
    Md5StoreState(&blocked);
    Md5Init(&plain);
    const uint8_t tika[8] = {'t', 0, 'i', 0, 'k', 0, 'a', 0};
    Md5Update(&plain, tika, 8);
    Md5Final(&plain);
    EXPECT_EQ(0, std::memcmp(blocked.digest, plain.digest, 16));

    Rc4State zero, one;
    MakeRc4BlockKey(0, &zero, &plain);
    MakeRc4BlockKey(1, &one, &plain);
    EXPECT_NE(0, std::memcmp(zero.permutation, one.permutation, 256));
}

TEST(WordRc4, CorpusFilesVerifyAndDecrypt) {
    if (!WordCorpusAvailable()) GTEST_SKIP() << "corpus folder absent: no protected file checked";
    struct Protected {
        const wchar_t* file;
        const wchar_t* password;  // as MANIFEST.tsv gives it, cut to 15 where it says
        bool verifies;
        const char* text;         // the start of the main text, when known
    } files[] = {
        {L"doc/john_2003-Office97-2000_1234567890123456.doc", L"123456789012345", true, nullptr},
        {L"doc/john_Libre-97-2000_rc4.doc", L"myhovercraftisf", true, nullptr},
        {L"doc/john_unicode-filename.doc", L"password", true, nullptr},
        {L"doc/poi_password_tika_binaryrc4.doc", L"tika", true, "This is an encrypted Word 2007 File."},
        {L"dot/john_2007-Office97-2000_rc4.dot", L"myhovercraftisf", true, nullptr},
        {L"dot/john_2010-Office97-2000_rc4.dot", L"myhovercraftisfullofeels", true, nullptr},
        {L"doc/poi_PasswordProtected.doc", L"password", false, nullptr},
        {L"doc/poi_password_tika_binaryrc4.doc", L"Tika", false, nullptr},
    };
    ScratchFolder folder;
    std::printf("%-52s %-26s %-9s %s\n", "file", "password", "verified", "text");
    for (const Protected& p : files) {
        WordTestFile word;
        ASSERT_EQ(1, word.Open(WordCorpusFile(p.file))) << word.failure;
        ASSERT_TRUE(word.fib->IsEncrypted());
        std::vector<uint8_t> table = Stream(word.table);
        Md5Context key;
        int ok = VerifyRc4DocumentPassword(table.data(), uint32_t(table.size()), p.password, &key);
        EXPECT_EQ(p.verifies, ok != 0) << NarrowForLog(p.file);
        std::string text;
        if (ok) {
            // The streams decrypted, the FIB read again, and the text taken
            // through the piece table.
            std::vector<uint8_t> document = Stream(word.document);
            DecryptRc4DocumentStream(&document, &key, 68);
            DecryptRc4DocumentStream(&table, &key, word.fib->lKey);
            WipeSecret(&key, sizeof(key));
            std::wstring plainPath = folder.File((std::to_wstring(&p - files) + L".doc").c_str());
            {
                CompoundFile out;
                ASSERT_EQ(0, out.Create(plainPath.c_str()));
                CompoundStream* s = nullptr;
                ASSERT_EQ(0, out.CreateStream(L"/", L"WordDocument", &s));
                s->Write(document.data(), uint32_t(document.size()));
                CompoundStream::Release(s);
                s = nullptr;
                ASSERT_EQ(0, out.CreateStream(L"/", word.fib->GetTableStreamFlag() ? L"1Table" : L"0Table", &s));
                s->Write(table.data(), uint32_t(table.size()));
                CompoundStream::Release(s);
            }
            WordTestFile plain;
            ASSERT_EQ(1, plain.Open(plainPath)) << plain.failure;
            WordClx* clx = ReadClx(plain.fib, plain.table);
            ASSERT_NE(nullptr, clx) << NarrowForLog(p.file);
            if (!clx->GetPieceTable()) {
                ASSERT_EQ(1, clx->BuildPieceTable(plain.fib));
            }
            WordPieceTable* pieces = clx->GetPieceTable();
            uint32_t end = plain.fib->GetCount(3);
            EXPECT_GT(end, 0u);
            for (uint32_t cp = 0; cp < end && cp < 60; ++cp) {
                int32_t piece = pieces->FindPiece(cp);
                int wide = 0;
                pieces->GetPieceOffset(piece, &wide);
                uint32_t at = pieces->GetStreamOffset(cp);
                if (at + 2 > document.size()) break;
                wchar_t c = wide ? wchar_t(LoadU16(&document[at])) : wchar_t(document[at]);
                if (c == 13) break;
                text += c >= 32 && c < 127 ? char(c) : '?';
            }
            delete clx;
            if (p.text) {
                EXPECT_EQ(p.text, text);
            }
        }
        std::printf("%-52s %-26s %-9s %s\n", NarrowForLog(p.file).c_str(), NarrowForLog(p.password).c_str(),
                    ok ? "yes" : "no", text.c_str());
    }
}

TEST(WordStorageCopy, EntriesButTheMainStreamsAreCopied) {
    if (!WordCorpusAvailable()) GTEST_SKIP() << "corpus folder absent: no storage copied";
    ScratchFolder folder;
    std::wstring sourcePath = WordCorpusFile(L"doc/poi_word_with_embeded.doc");
    std::wstring copyPath = folder.File(L"copy.doc");
    {
        CompoundFile source;
        source.writable = 0;
        ASSERT_EQ(0, source.Open(sourcePath.c_str(), -1));
        CompoundFile copy;
        ASSERT_EQ(0, copy.Create(copyPath.c_str()));
        EXPECT_EQ(1, CopyStorageStreams(&copy, &source, 0, 0, 0));
    }
    std::vector<CompoundTreeItem> source, copy;
    ASSERT_EQ(S_OK, ReadSystemTree(sourcePath, &source));
    ASSERT_EQ(S_OK, ReadSystemTree(copyPath, &copy));
    std::vector<CompoundTreeItem> expected;
    bool pool = false;
    for (const CompoundTreeItem& item : source) {
        if (item.path == L"/WordDocument" || item.path == L"/0Table" || item.path == L"/1Table" || item.path == L"/Data")
            continue;
        if (item.type == 2 && item.size == 0) continue;
        pool |= item.path.rfind(L"/ObjectPool/", 0) == 0 && item.type == 2;
        expected.push_back(item);
    }
    EXPECT_TRUE(pool) << "the fixture holds objects";
    EXPECT_EQ(DescribeTree(expected), DescribeTree(copy));
}
