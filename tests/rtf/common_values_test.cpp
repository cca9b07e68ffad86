// The optional-value setter and the three wide-string operations.
#include <gtest/gtest.h>

#include "rtf/common/optional_values.h"
#include "base/wide_string.h"

namespace {

// The set flag, not the value, tells a slot that holds zero from one never written: storing 0
// turns the flag from 0 to 1 while the value reads 0.
TEST(OptionalValues, ZeroIsGivenAndOverwritten) {
    IntegerSlot size;
    EXPECT_EQ(size.set, 0);
    EXPECT_EQ(SetOptionalValue(&size, 0), 0);
    EXPECT_EQ(size.set, 1);
    EXPECT_EQ(size.GetValue(), 0);
    EXPECT_EQ(SetOptionalValue(&size, 12700), 12700);
    EXPECT_EQ(size.GetValue(), 12700);
    FillTypeSlot fill;
    EXPECT_EQ(int32_t(SetOptionalValue(&fill, FillType(3))), 3);
    EXPECT_EQ(fill.set, 1);
}

TEST(WideStringOperations, WritableBufferIsPrivateAndNeverNull) {
    WideString none;
    wchar_t* empty = GetWritableStringBuffer(&none);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], 0);

    WideString a(L"shape");
    WideString b(a);  // shares the buffer
    ASSERT_EQ(a.GetBufferRecord(), b.GetBufferRecord());
    // Both strings hold one buffer record at this point, so the call has to detach the first from
    // it; otherwise the write below would show through the second as well.
    wchar_t* text = GetWritableStringBuffer(&a);
    text[0] = L'S';
    EXPECT_STREQ(a.GetText(), L"Shape");
    EXPECT_STREQ(b.GetText(), L"shape");
    EXPECT_EQ(GetWideStringChar(&a, 0), L'S');
    EXPECT_EQ(GetWideStringChar(&none, 0), 0);
}

TEST(WideStringOperations, InitCopiesAndChains) {
    WideString s(L"old");
    wchar_t source[] = L"new text";
    WideString& same = InitWideString(&s, source);
    EXPECT_EQ(&same, &s);
    // Changing the source after the call shows that the string keeps its own copy.
    source[0] = L'x';
    EXPECT_STREQ(s.GetText(), L"new text");
    EXPECT_EQ(InitWideString(&s, nullptr).GetLength(), 0u);
}

}  // namespace
