#include "base/text_holder.h"

#include <gtest/gtest.h>

#include "base/memory_stream.h"

namespace {

TEST(TextHolder, EmptyIsNullAndCompares) {
    WideTextHolder a, b, abc, ab;
    EXPECT_EQ(a.Assign(L""), 0);
    EXPECT_EQ(a.GetBuffer(), nullptr);
    EXPECT_STREQ(a.GetText(), L"");
    EXPECT_EQ(a.GetLength(), 0);
    b.InitWithLength(3);  // holds zero characters: an empty text
    EXPECT_EQ(a.Compare(b), 0);
    EXPECT_EQ(WideStringEquals(a, b), 1);
    ab.Assign(L"ab");
    abc.Assign(L"abc");
    EXPECT_EQ(ab.Compare(abc), -1);
    EXPECT_EQ(abc.Compare(ab), 1);
    WideTextHolder upper;
    upper.Assign(L"ABC");
    EXPECT_EQ(WideStringEquals(abc, upper), 0);
    WideTextHolder high;
    high.Assign(L"\xE9");
    EXPECT_EQ(high.Compare(abc), 1);  // unsigned units
    EXPECT_EQ(high.NeedsUnicode(), 0);
    high.Assign(L"\x0151");
    EXPECT_EQ(high.NeedsUnicode(), 1);
}

TEST(TextHolder, KeepRangeFindAppendAndCopies) {
    struct Case {
        int first, last;
        const wchar_t* kept;
    } cases[] = {{2, 4, L"cde"}, {2, -1, L"cdef"}, {6, -1, L""}, {0, 99, L"abcdef"}};
    for (const Case& c : cases) {
        WideTextHolder h;
        h.Assign(L"abcdef");
        h.KeepRange(c.first, c.last);
        EXPECT_STREQ(h.GetText(), c.kept) << c.first << "," << c.last;
    }
    WideTextHolder h;
    h.Assign(L"www.example.org", 3);
    EXPECT_STREQ(h.GetText(), L"www");
    EXPECT_EQ(h.Find(L"://"), -1);
    EXPECT_EQ(h.Find(L""), 0);
    h.AppendHolder(h);
    EXPECT_STREQ(h.GetText(), L"wwwwww");
    WideTextHolder copy(h);
    EXPECT_NE(copy.GetText(), h.GetText());  // never shared
    CopyWideString(copy, WideTextHolder());
    EXPECT_EQ(copy.GetBuffer(), nullptr);

    AnsiTextHolder a;
    a.Assign("hello world");
    EXPECT_EQ(a.Find("world"), 6);
    a.KeepRange(0, 4);
    EXPECT_STREQ(a.GetText(), "hello");
}

TEST(TextHolder, ConversionsBetweenWidths) {
    WideTextHolder w;
    w.AssignAnsi("caf\xE9");  // the process code page, 1252
    EXPECT_STREQ(w.GetText(), L"caf\xE9");
    AnsiTextHolder a;
    a.AssignWideHolder(w);
    EXPECT_STREQ(a.GetText(), "caf\xE9");
    // Cyrillic text is guessed as 1251.
    a.AssignWide(L"\x0414\x0430");
    EXPECT_STREQ(a.GetText(), "\xC4\xE0");
    a.AssignWide(nullptr);
    EXPECT_EQ(a.GetBuffer(), nullptr);
}

TEST(MemoryStreams, WriterGrowthAndReaderBounds) {
    MemoryWriter w;
    char big[5000] = {};
    EXPECT_EQ(w.Write(big, 5000), 1);
    EXPECT_EQ(w.GetSize(), 5000);
    EXPECT_EQ(w.GetCapacity(), 5000 + 32768);
    MemoryWriter w2;
    w2.Write("0123456789", 10);
    w2.SetPosition(4);
    w2.Write("ab", 2);
    EXPECT_EQ(w2.GetSize(), 6);
    MemoryReader r(w2);
    char buf[11];
    EXPECT_EQ(r.Read(buf, 7), 0);
    EXPECT_EQ(r.GetPosition(), 0);
    EXPECT_EQ(r.Read(nullptr, 2), 1);
    EXPECT_EQ(r.Read(buf, 4), 1);
    EXPECT_EQ(std::string(buf, 4), "23ab");
}

}  // namespace
