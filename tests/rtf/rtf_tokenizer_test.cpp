// The tokenizer and the keyword lookup, on a reader over a scratch file.
#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

#include "base/file_layer.h"
#include "base/memory.h"
#include "rtf/reader/rtf_reader.h"
#include "services/busy_state.h"
#include "services/language_file.h"
#include "tests/rtf/rtf_test_support.h"

namespace {

struct Token {
    int kind;
    std::wstring text;
    bool operator==(const Token& o) const { return kind == o.kind && text == o.text; }
};
void PrintTo(const Token& t, std::ostream* os) {
    *os << t.kind << ":";
    for (wchar_t c : t.text) {
        if (c < 128 && c >= 32) *os << char(c);
        else *os << "<" << std::hex << int(c) << std::dec << ">";
    }
}

class RtfTokens : public RtfReaderTest {
protected:
    // Every token of the bytes up to the end of input.
    // A "}" closes the input (text that runs into the end of the input is
    // dropped) and is not returned.
    std::vector<Token> Tokens(const std::string& bytes, int unicodeSkip = 0) {
        std::wstring path = Write(L"tokens.rtf", bytes + "}");
        FileObject* file = FileOpen(path.c_str(), L"rb");
        EXPECT_TRUE(file);
        std::vector<Token> out;
        if (!file) return out;
        auto* r = static_cast<RtfReader*>(AllocMem(sizeof(RtfReader), 0));
        r->inputFile = file;
        r->inputBuffer = static_cast<uint8_t*>(AllocMem(kRtfInputBufferSize, 0));
        r->groupState = &r->outermost;
        r->outermost.unicodeSkip = unicodeSkip;
        wchar_t buffer[kRtfTokenCapacity];
        for (int guard = 0; guard < 100000; ++guard) {
            int kind = ReadRtfToken(r, buffer);
            if (kind == 0) break;
            out.push_back({kind, buffer});
        }
        // The reader's progress entered the busy state; an import leaves it
        // at its end.
        if (r->busyEntered) SetBusyCursor(nullptr, 0);
        FreeMem(r->inputBuffer);
        FreeMem(r);
        FileClose(file);
        if (!out.empty() && out.back().kind == 2) out.pop_back();
        return out;
    }
};

TEST_F(RtfTokens, EscapesAndWords) {
    struct Case {
        const char* input;
        std::vector<Token> tokens;
    };
    const Case cases[] = {
        {"\\'41", {{3, L"A"}}},
        {"\\'07", {{3, L" "}}},
        {"\\'zz", {{3, L" "}}},  // invalid digits count 0
        {"\\u8364?x", {{3, L"\x20AC"}, {3, L"x"}}},
        {"\\u-3913?", {{3, L"\xF0B7"}}},
        {"\\u8364 \\'80x", {{3, L"\x20AC"}, {3, L"x"}}},  // a space then an escaped byte: one fallback
        {"\\u8364\\b x", {{3, L"\x20AC"}, {4, L"b"}, {3, L"x"}}},  // a word ends the skip and is read whole
        {"\\u8364}x", {{3, L"\x20AC"}, {2, L"}"}, {3, L"x"}}},     // a brace ends the skip and stays
        {"\\uc1\\ud", {{4, L"uc1"}, {4, L"ud"}}},
        {"\\b0 text", {{4, L"b0"}, {3, L"text"}}},
        {"\\b0  text", {{4, L"b0"}, {3, L" text"}}},
        {"\\\r\n", {{4, L"par"}}},
        {"a\r\nb\tc", {{3, L"ab"}, {4, L"tab"}, {3, L"c"}}},  // a typed tab in text is the tab word
        {"x;y", {{3, L"x"}, {3, L";"}, {3, L"y"}}},
        {"\\*\\foo", {{4, L"*"}, {4, L"foo"}}},
        {"\\~\\_\\{", {{3, L" "}, {3, L"-"}, {3, L"{"}}},
        {"\\-x", {{3, std::wstring(1, wchar_t(4))}, {3, L"x"}}},
        {"\\fs-24x", {{4, L"fs-24"}, {3, L"x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Tokens(c.input), c.tokens);
    }
    // A NUL inside the file is passed over, not the end of the input.
    EXPECT_EQ(Tokens(std::string("a\0b", 3)), (std::vector<Token>{{3, L"ab"}}));
    EXPECT_EQ(Tokens(std::string("\\pa\0rd\0 x", 11)), (std::vector<Token>{{4, L"pard"}, {3, L"x"}}));
    EXPECT_EQ(Tokens("\\u8364??x", -1), (std::vector<Token>{{3, L"\x20AC"}, {3, L"??x"}}));  // uc0
}

TEST_F(RtfTokens, LongInputIsCutNotOverrun) {
    // 300 plain characters: three text tokens of 128, 128 and 44.
    std::vector<Token> t = Tokens(std::string(300, 'a'));
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].text.size(), 128u);
    EXPECT_EQ(t[2].text.size(), 44u);
    // A 10,000-letter word and a 50-digit parameter are consumed whole.
    t = Tokens("\\" + std::string(10000, 'q') + " x\\fs" + std::string(50, '9') + " y");
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[1].text, L"x");
    EXPECT_EQ(t[3].text, L"y");
    RtfControlWord w;
    SplitRtfControlWord(t[2].text.c_str(), &w);
    EXPECT_STREQ(w.name, L"fs");
    EXPECT_EQ(w.parameter, 0x7FFFFFFF);  // saturated
    // Files of exactly one buffer and one byte more are read whole.
    for (int n : {kRtfInputBufferSize, kRtfInputBufferSize + 1}) {
        t = Tokens(std::string(size_t(n), 'z'));
        size_t total = 0;
        for (const Token& k : t) total += k.text.size();
        EXPECT_EQ(total, size_t(n));
    }
}

TEST_F(RtfTokens, TokensAcrossTheBufferEndAreReadWhole) {
    // Text, delimiters, escapes and words, each in turn cut by the end of
    // the first buffer at every byte.
    const std::string mixed =
        "ab;c\\\\\\b0 d\\'41\\u8364?e{f}\\par\\fs-24 " + std::string("g\0h", 3) + "\\u-3913?";
    const std::vector<Token> expected = {{3, L"ab"}, {3, L";"},     {3, L"c"}, {3, L"\\"}, {4, L"b0"},
                                         {3, L"d"},  {3, L"A"},     {3, L"\x20AC"}, {3, L"e"},  {1, L"{"},
                                         {3, L"f"},  {2, L"}"},     {4, L"par"}, {4, L"fs-24"}, {3, L"gh"},
                                         {3, L"\xF0B7"}};
    for (size_t cut = 1; cut <= mixed.size(); ++cut) {
        SCOPED_TRACE(cut);
        // Words and line ends up to the buffer's end less `cut` bytes.
        std::string lead;
        while (lead.size() + 6 <= size_t(kRtfInputBufferSize) - cut) lead += "\\fs24 ";
        lead += std::string(size_t(kRtfInputBufferSize) - cut - lead.size(), '\r');
        const std::vector<Token> t = Tokens(lead + mixed);
        size_t first = 0;
        while (first < t.size() && t[first] == Token{4, L"fs24"}) ++first;
        EXPECT_EQ(std::vector<Token>(t.begin() + long(first), t.end()), expected);
    }
}

TEST_F(RtfTokens, SplitWords) {
    struct Case {
        const wchar_t* token;
        const wchar_t* name;
        int parameter;
        int absent;
    };
    const Case cases[] = {{L"fs24", L"fs", 24, 0}, {L"li-360", L"li", -360, 0}, {L"b", L"b", 1, 1},
                          {L"x-", L"x", 1, 1},     {L"*", L"*", 1, 1}};
    for (const Case& c : cases) {
        RtfControlWord w;
        SplitRtfControlWord(c.token, &w);
        EXPECT_STREQ(w.name, c.name);
        EXPECT_EQ(w.parameter, c.parameter) << c.token;
        EXPECT_EQ(w.parameterAbsent, c.absent) << c.token;
    }
}

TEST_F(RtfTokens, KeywordLookup) {
    int count = 0;
    void* block = LoadLanguageStringList(LIST_ID(15015), &count);
    ASSERT_TRUE(block);
    auto** words = static_cast<wchar_t**>(block);
    EXPECT_EQ(FindRtfKeyword(words, kRtfKeywordCount, L"*"), 0);
    EXPECT_EQ(FindRtfKeyword(words, kRtfKeywordCount, L"yr"), 679);
    EXPECT_EQ(FindRtfKeyword(words, kRtfKeywordCount, L"par"), 424);
    EXPECT_EQ(FindRtfKeyword(words, kRtfKeywordCount, L"PAR"), 424);
    EXPECT_EQ(FindRtfKeyword(words, kRtfKeywordCount, L"aaa"), -1);
    EXPECT_EQ(FindRtfKeyword(words, kRtfKeywordCount, L"zzz"), -1);
    EXPECT_EQ(FindRtfKeyword(words, kRtfKeywordCount, L"pardx"), -1);
    EXPECT_EQ(FindRtfKeyword(words, kRtfKeywordCount, L"heading %d"), -1);  // beyond entry 679
    // The hash table finds what the binary search finds: every word, in
    // capitals too, and the names just beside each.
    std::vector<int16_t> slots(kRtfKeywordSlots);
    IndexRtfKeywords(words, kRtfKeywordCount, slots.data());
    for (int i = 0; i < kRtfKeywordCount; ++i) {
        std::wstring word = words[i];
        std::wstring upper = word;
        for (wchar_t& c : upper) c = wchar_t(std::towupper(c));
        EXPECT_EQ(FindRtfKeyword(words, kRtfKeywordCount, word.c_str(), slots.data()), i) << i;
        EXPECT_EQ(FindRtfKeyword(words, kRtfKeywordCount, upper.c_str(), slots.data()), i) << i;
        for (const std::wstring& other : {word + L"a", word + L"z", word.substr(0, word.size() - 1), std::wstring(L"\u00e9") + word})
            EXPECT_EQ(FindRtfKeyword(words, kRtfKeywordCount, other.c_str(), slots.data()),
                      FindRtfKeyword(words, kRtfKeywordCount, other.c_str()))
                << i;
    }
    FreeLanguageStringList(block);
    // The reader's own words, matched as written.
    struct Own {
        const wchar_t* name;
        int index;
    };
    for (const Own& o : {Own{L"widctlpar", kRtfWidctlpar}, Own{L"brdrnil", kRtfBrdrnone}, Own{L"brdrtbl", kRtfBrdrnone},
                         Own{L"aftnstart", kRtfAftnstart}, Own{L"stextflow", kRtfStextflow}, Own{L"ltrrow", kRtfLtrrow},
                         Own{L"WIDCTLPAR", -1}, Own{L"widctlpa", -1}, Own{L"widctlparx", -1}, Own{L"", -1}})
        EXPECT_EQ(FindRtfReaderWord(o.name), o.index) << o.name;
}

}  // namespace
