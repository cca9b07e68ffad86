/*
 * Checks the string class and the root object it shares serial ids with: buffers shared by copies
 * and split on the first change, capacity and guard, editing, tokens, searching and order. Several
 * tests look into the buffer record itself, so they pin down reference counts and the guard's
 * place as well as the visible text. Most steps work on the string the step before left behind, so
 * moving or dropping one changes what later lines must expect.
 */
#include "base/wide_string.h"

#include <gtest/gtest.h>

TEST(RootObject, SerialIdsCountUpFrom8192) {
    RootObject a;
    RootObject b;
    WideString c;
    // Other objects in the same process may have taken ids earlier, so only the lower bound and
    // the distances are fixed. The string takes its id from the same counter.
    EXPECT_GE(a.GetSerialId(), 8192u);
    EXPECT_EQ(b.GetSerialId(), a.GetSerialId() + 1);
    EXPECT_EQ(c.GetSerialId(), a.GetSerialId() + 2);
    EXPECT_EQ(a.GetUserValue(), 0u);
    a.InitWithValue(7);
    EXPECT_EQ(a.GetUserValue(), 7u);
}

TEST(WideString, CopiesShareUntilOneChanges) {
    WideString first(L"hello");
    WideString second(first);
    EXPECT_EQ(first.GetBufferRecord(), second.GetBufferRecord());
    EXPECT_EQ(first.GetBufferRecord()->refCount, 2);
    EXPECT_TRUE(first.Equals(second));
    EXPECT_FALSE(first.NotEquals(second));
    // The shared record must be copied before the write, or first would change too.
    second.SetAt(0, L'j');
    EXPECT_STREQ(first.GetText(), L"hello");
    EXPECT_STREQ(second.GetText(), L"jello");
    EXPECT_NE(first.GetBufferRecord(), second.GetBufferRecord());
    WideString third = first;
    third.ReplaceChar(L'l', L'L');
    EXPECT_STREQ(first.GetText(), L"hello");
    EXPECT_STREQ(third.GetText(), L"heLLo");
    // Both copies have moved to buffers of their own by now, so first is the sole holder and a
    // write through the raw pointer reaches no other string.
    wchar_t* writable = GetWritableStringBuffer(&first);
    EXPECT_EQ(first.GetBufferRecord()->refCount, 1);
    writable[0] = L'c';
    EXPECT_STREQ(first.GetText(), L"cello");
}

TEST(WideString, CapacityAndGuard) {
    WideString s;
    // Capacity counts the terminator's place, so even an empty string has 1 and "abcde" has 6. The
    // guard stands just past the capacity, at text[6].
    EXPECT_EQ(s.GetCapacity(), 1u);
    EXPECT_TRUE(s.IsEmpty());
    s.Assign(L"abcde");
    EXPECT_EQ(s.GetCapacity(), 6u);
    EXPECT_EQ(s.GetBufferRecord()->text[6], kStringGuard);
    // Grow adds to the capacity instead of setting it: 6 + 4 = 10, and the guard moves along to
    // text[10].
    s.Grow(4);
    EXPECT_EQ(s.GetCapacity(), 10u);
    EXPECT_EQ(s.GetBufferRecord()->text[10], kStringGuard);
    s.FreeExtra();
    // Now the capacity equals the length, and the terminator sits at index 5, where the guard
    // would otherwise go. A guard written there would leave the text without an end.
    EXPECT_EQ(s.GetCapacity(), 5u);
    EXPECT_STREQ(s.GetText(), L"abcde");
    s.CutRight(0);  // the text fills its block: no guard written past it
    EXPECT_STREQ(s.GetText(), L"abcde");
    s.SetCapacity(2);  // shrinking below the text cuts it, terminated
    EXPECT_STREQ(s.GetText(), L"ab");
    s.EmptyAndFree();
    EXPECT_EQ(s.GetLength(), 0u);
    // The cast picks the constructor that takes a capacity; the text stays empty.
    WideString sized(uint16_t(40));
    EXPECT_EQ(sized.GetCapacity(), 40u);
    EXPECT_TRUE(sized.IsEmpty());
    // From here the string has no buffer at all, and reading, searching and appending must each
    // cope with a null text.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetText(), nullptr);
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_EQ(s.Find(L"a"), -1);
    s.Append(L"back");  // without a buffer, appending assigns
    EXPECT_STREQ(s.GetText(), L"back");
}

TEST(WideString, Editing) {
    WideString s(L"abc");
    // A position past the end is taken as the end.
    s.Insert(99, L"XY");
    EXPECT_STREQ(s.GetText(), L"abcXY");
    s.Insert(1, L"--");
    EXPECT_STREQ(s.GetText(), L"a--bcXY");
    // The string has 7 characters, and 5 + 9 runs past them: the call removes nothing, not even
    // the tail from 5 on.
    s.Delete(5, 9);
    EXPECT_STREQ(s.GetText(), L"a--bcXY");
    s.Delete(1, 2);
    EXPECT_STREQ(s.GetText(), L"abcXY");
    // The source lies in the very buffer the insertion shifts or replaces, so it has to survive
    // that move.
    s.Insert(0, s.GetText());  // from its own buffer
    EXPECT_STREQ(s.GetText(), L"abcXYabcXY");
    EXPECT_EQ(s.RemoveChar(L'X'), 2);
    EXPECT_STREQ(s.GetText(), L"abcYabcY");
    // Character 0 matches nothing; the terminator is not up for removal.
    EXPECT_EQ(s.RemoveChar(0), 0);
    s.AppendChar(L'!');
    s.AppendString(s);
    EXPECT_STREQ(s.GetText(), L"abcYabcY!abcYabcY!");
    s.AssignConcat(L"key", L"=value");
    EXPECT_STREQ(s.GetText(), L"key=value");
    s.AssignChar(L'z');
    EXPECT_STREQ(s.GetText(), L"z");
    // Assigning null leaves the old text in place.
    s.Assign(nullptr);
    EXPECT_STREQ(s.GetText(), L"z");
    s.Assign(L"  \t padded \n ");
    s.TrimBoth();
    EXPECT_STREQ(s.GetText(), L"padded");
    WideString spaces(L"    ");
    spaces.TrimRight();
    EXPECT_TRUE(spaces.IsEmpty());
    s.Assign(L"\u00E9cole");
    s.MakeUpper();
    EXPECT_STREQ(s.GetText(), L"\u00C9COLE");
    s.MakeLower();
    EXPECT_STREQ(s.GetText(), L"\u00E9cole");
    EXPECT_FALSE(s.LoadText(999999));  // no such language text
}

TEST(WideString, CopiesOutAndTokens) {
    const WideString s(L"abcdef");
    EXPECT_STREQ(s.Left(99).GetText(), L"abcdef");
    EXPECT_STREQ(s.Right(2).GetText(), L"ef");
    // Position 7 lies past the 6 characters and 6 is just at their end; both give an empty result.
    EXPECT_TRUE(s.MidFrom(7).IsEmpty());
    EXPECT_STREQ(s.MidFrom(6).GetText(), L"");
    EXPECT_STREQ(s.Mid(4, 10).GetText(), L"ef");
    EXPECT_STREQ(ConcatWideStrings(s, L"!").GetText(), L"abcdef!");
    EXPECT_STREQ(ConcatWideStrings(L">", s).GetText(), L">abcdef");

    WideString pair(L"key=value");
    WideString token;
    // The separator goes with the token and is gone from the rest.
    pair.SplitToken(&token, L'=', 1);
    EXPECT_STREQ(token.GetText(), L"key=");
    EXPECT_STREQ(pair.GetText(), L"value");
    WideString words(L"ab cd");
    // Separator 0 splits at the blank, which ends up in neither part.
    words.SplitToken(&token, 0, 1);
    EXPECT_STREQ(token.GetText(), L"ab");
    EXPECT_STREQ(words.GetText(), L"cd");
    // Without a separator in the text, the whole of it becomes the token and the source is left
    // empty.
    words.SplitToken(&token, L';', 1);
    EXPECT_STREQ(token.GetText(), L"cd");
    EXPECT_TRUE(words.IsEmpty());

    WideString numbers(L"12 , 7");
    // The number is cut off together with its comma, while the blank after the comma stays for the
    // next call to skip.
    EXPECT_EQ(numbers.TakeInt(L',', 1), 12);
    EXPECT_STREQ(numbers.GetText(), L" 7");
    EXPECT_EQ(numbers.TakeInt(L',', 1), 7);
}

TEST(WideString, SearchingAndOrder) {
    const WideString s(L"hello");
    EXPECT_EQ(s.FindNthChar(L'l', 2), 3);
    // Occurrences count from 1, and 0 is treated like 1.
    EXPECT_EQ(s.FindNthChar(L'l', 0), 2);
    EXPECT_EQ(s.FindNthChar(L'l', 3), -1);
    EXPECT_EQ(s.ReverseFindChar(L'l'), 3);
    EXPECT_EQ(s.ReverseFindNthChar(L'l', 2), 2);
    EXPECT_EQ(s.FindCharNoCase(L'L'), 2);
    EXPECT_EQ(s.FindNthCharNoCase(L'L', 2), 3);
    EXPECT_EQ(s.Find(L"llo"), 2);
    EXPECT_EQ(s.Find(L"LLO"), -1);
    EXPECT_EQ(s.FindNoCase(L"LLO"), 2);

    EXPECT_TRUE(s.EqualsNoCase(L"HELLO"));
    EXPECT_FALSE(s.Equals(L"HELLO"));
    EXPECT_LT(s.Compare(L"help"), 0);
    EXPECT_EQ(s.CompareNoCase(WideString(L"HeLLo")), 0);
    EXPECT_TRUE(WideStringLess(WideString(L"B"), L"a"));
    EXPECT_TRUE(WideStringGreater(L"b", WideString(L"B")));
    EXPECT_TRUE(WideStringLessOrEqual(s, s));
    EXPECT_TRUE(WideStringGreaterOrEqual(WideString(L"z"), WideString(L"\u00E9")) == 0);
    WideString none;
    none.ReleaseBuffer();
    WideString none2;
    none2.ReleaseBuffer();
    // Two strings without buffers are equal, and comparing one with real text must not read
    // through the null.
    EXPECT_TRUE(none.Equals(none2));
    EXPECT_FALSE(none.Equals(s));
}
