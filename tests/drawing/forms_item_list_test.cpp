/*
 * Checks a growable list of typed items: how it is edited, how it turns items into texts and
 * numbers, and how it is stored and read back. Most storage tests start from FillMixed, which
 * holds every kind of item, and pass it through Written and ReadInto, then compare fields or
 * bytes. Number texts, control data and refreshed items come from whichever drawing host was
 * installed last, so a test that declares a second host changes how existing lists behave from
 * that line on.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/memory_stream.h"
#include "base/text_holder.h"
#include "drawing/forms/control_item_list.h"
#include "services/language_file.h"
#include "tests/drawing/recording_host.h"
#include "tests/support/shell_language_builder.h"

namespace {

// Copies the text out, as the holder ends with the call. The result code is optional.
std::wstring TextOf(const ControlItemList& list, int i, int* result = nullptr) {
    WideTextHolder holder;
    const int r = list.GetItemText(&holder, i);
    if (result) *result = r;
    return holder.GetText();
}

// A host that formats numbers as "%g" and keeps control data of `dataSize`
// bytes.
struct FormattingHost {
    explicit FormattingHost(int32_t dataSize = 0) {
        host.answer = [](const HostRequest& r) -> intptr_t {
            // Leaves every other request, and one without a request block, unanswered.
            if (r.code != kHostFormatControlValue || !r.q) return INTPTR_MIN;
            auto* request = reinterpret_cast<ControlValueRequest*>(r.q);
            wchar_t text[40];
            std::swprintf(text, 40, L"%g", request->number);
            request->text->Assign(text);
            return 1;
        };
        // Starts from the setup that the host member has already installed and changes only the
        // data size, so the recording answers stay in place.
        DrawingHostSetup setup = HostCopySetup();
        setup.controlDataSize = dataSize;
        InstallDrawingHost(&setup);
    }
    RecordingHost host;
};

// Returns a copy, which stays valid after the writer is gone.
std::vector<uint8_t> Bytes(const MemoryWriter& writer) {
    const uint8_t* data = nullptr;
    const int32_t n = writer.GetData(&data, 0);
    return std::vector<uint8_t>(data, data + n);
}

std::vector<uint8_t> Written(const ControlItemList& list) {
    MemoryWriter writer;
    // Besides giving the bytes, this fails the calling test if the list cannot be written.
    EXPECT_EQ(list.Write(&writer), 1);
    return Bytes(writer);
}

// Returns 1 when the whole list was read and 0 when reading stopped early. What was read up to
// then stays in the list.
int ReadInto(ControlItemList* list, const std::vector<uint8_t>& bytes) {
    MemoryReader reader(bytes.data(), int32_t(bytes.size()));
    return list->Read(&reader);
}

// One item of each kind, source data and a text of length 0.
void FillMixed(ControlItemList* list) {
    const uint8_t source[3] = {7, 8, 9};
    list->SetRawData(source, 3);
    list->PrepareItem(0);  // empty
    list->SetNoValue(1);
    list->SetNumber(2, -2.5);
    list->SetItemText(3, L"Apples");
    list->SetBoolean(4, 1);
    list->SetItemText(5, L"");
}

}  // namespace

TEST(ControlItemLists, ItemsGrowAndShowTheirTexts) {
    FormattingHost host;
    ControlItemList list;
    // Setting item 5 of an empty list makes six items; 0 to 4 are filled in as empty.
    list.SetItemText(5, L"six");
    ASSERT_EQ(list.GetCount(), 6);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list.items[i].kind, kControlItemEmpty);
    EXPECT_EQ(list.hasTextItems, 1);
    list.SetNumber(0, 1.5);
    list.SetBoolean(1, 0);
    list.SetNoValue(2);
    int r;
    EXPECT_EQ(TextOf(list, 0, &r), L"1.5");
    EXPECT_EQ(r, 1);
    EXPECT_EQ(TextOf(list, 1), L"0");
    EXPECT_EQ(TextOf(list, 2, &r), L"");
    EXPECT_EQ(r, 0);
    EXPECT_EQ(TextOf(list, 5), L"six");
    EXPECT_EQ(TextOf(list, 6, &r), L"");
    EXPECT_EQ(r, 0);
    // Index numbers stand for the items whatever they hold.
    list.showIndexNumbers = 1;
    // Index numbers count from 1 and hide the real contents, so the 1.5 shows as "1" and the item
    // without a value as "3".
    EXPECT_EQ(TextOf(list, 0), L"1");
    EXPECT_EQ(TextOf(list, 2), L"3");
    // Without a host that formats, a number has no text.
    RecordingHost plain;
    list.showIndexNumbers = 0;
    EXPECT_EQ(TextOf(list, 0), L"");
}

TEST(ControlItemLists, NumbersRemoveSwapAndCopy) {
    ControlItemList list;
    FillMixed(&list);
    double v = -1;
    struct Case {
        int i;
        int refuseText;
        int result;
        double value;
    };
    // Empty items, items without a value and bad indices give 0 and leave v at -1. Text counts as
    // the number 0 unless refuseText is set, and a boolean counts as its value.
    const Case loose[] = {{0, 0, 0, -1}, {1, 0, 0, -1}, {2, 0, 1, -2.5}, {3, 0, 1, 0}, {3, 1, 0, -1}, {4, 0, 1, 1}, {9, 0, 0, -1}};
    for (const Case& c : loose) {
        v = -1;
        EXPECT_EQ(list.GetNumber(&v, c.i, c.refuseText), c.result) << c.i;
        EXPECT_EQ(v, c.value) << c.i;
    }
    // Here 1 means a number, 0 no value and 2 not a number. Empty items pass as numbers and text
    // does not, and an index outside the list also gives 2.
    const int strict[] = {1, 0, 1, 2, 1, 2};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list.GetNumberStrict(&v, i), strict[i]) << i;
    EXPECT_EQ(list.GetNumberStrict(&v, -1), 2);
    EXPECT_EQ(list.GetNumberStrict(&v, 6), 2);
    EXPECT_EQ(list.HasNumericItems(), 1);
    EXPECT_EQ(list.IsNoValue(1), 1);

    ControlItemList copy;
    copy.CopyFrom(list);
    EXPECT_EQ(copy.SourceEquals(list), 1);
    ASSERT_EQ(copy.GetCount(), 6);
    // Each list needs its own text block, or changing or freeing one list would damage the other.
    EXPECT_NE(copy.items[3].value.text, list.items[3].value.text);  // deep
    EXPECT_STREQ(copy.items[3].value.text, L"Apples");

    // The boolean moves to 3 and "Apples" to 4.
    EXPECT_EQ(list.SwapItems(3, 4), 1);
    EXPECT_EQ(list.items[3].kind, kControlItemBoolean);
    // Index 6 is one past the end, so nothing is swapped.
    EXPECT_EQ(list.SwapItems(0, 6), 0);
    // Removes "Apples"; the empty text moves down from 5 to 4, which is why item 4 is still a
    // text.
    EXPECT_EQ(list.RemoveItem(4), 1);
    ASSERT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.items[4].kind, kControlItemText);
    EXPECT_EQ(list.RemoveItem(5), 0);
    // Drops items and source together, so the comparison with the copy's source fails afterwards.
    list.ResetToIndexNumbers();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.sourceData, nullptr);
    EXPECT_EQ(list.showIndexNumbers, 1);
    EXPECT_EQ(copy.SourceEquals(list), 0);
}

TEST(ControlItemLists, StoredFormRoundTrips) {
    ControlItemList list;
    FillMixed(&list);
    const std::vector<uint8_t> bytes = Written(list);
    // Field by field: flags, source, text flag, count, then the items.
    const uint8_t head[] = {0, 3, 0, 7, 8, 9, 1, 6, 0};
    ASSERT_GE(bytes.size(), sizeof head);
    EXPECT_EQ(0, std::memcmp(bytes.data(), head, sizeof head));
    // Each item has a kind byte and a two-byte data length, 3 in all. The number adds 8, "Apples"
    // a two-byte length and 12 bytes of characters, the boolean 1, and the empty text just its
    // length of 2. With the 9 bytes of the head that makes 52.
    EXPECT_EQ(bytes.size(), sizeof head + 3 + 3 + 11 + (3 + 12 + 2) + 4 + 5);

    ControlItemList back;
    // Reading must replace what was there: these ten items give way to the six from the stream.
    back.SetItemText(9, L"old");
    ASSERT_EQ(ReadInto(&back, bytes), 1);
    ASSERT_EQ(back.GetCount(), 6);
    EXPECT_EQ(back.SourceEquals(list), 1);
    const int kinds[] = {kControlItemEmpty, kControlItemNoValue, kControlItemNumber, kControlItemText, kControlItemBoolean, kControlItemText};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(back.items[i].kind, kinds[i]) << i;
    EXPECT_EQ(back.items[2].value.number, -2.5);
    EXPECT_STREQ(back.items[3].value.text, L"Apples");
    EXPECT_EQ(back.items[4].value.boolean, 1);
    EXPECT_EQ(back.items[5].value.text, nullptr);  // a text of length 0
    EXPECT_EQ(back.hasTextItems, 1);
    EXPECT_EQ(Written(back), Written(list));

    // The archive form, both ways.
    MemoryWriter archive;
    // One method works both ways: it stores when given a writer and loads when given a reader.
    ASSERT_EQ(list.Serialize(&archive), 1);
    ControlItemList again;
    MemoryReader reader(archive);
    ASSERT_EQ(again.Serialize(&reader), 1);
    EXPECT_EQ(reader.Remaining(), 0);
    EXPECT_EQ(Written(again), Written(back));
}

TEST(ControlItemLists, ControlDataKeepsTheHostsBlockSize) {
    FormattingHost host(4);
    ControlItemList list;
    list.SetNumber(0, 3);
    list.items[0].controlData = AllocMem(4);
    std::memcpy(list.items[0].controlData, "\x01\x02\x03\x04", 4);
    const std::vector<uint8_t> bytes = Written(list);
    // Kind, the double, the data length 4 and the data.
    ASSERT_EQ(bytes.size(), 6u + 1 + 8 + 2 + 4);
    // The data are the last four bytes and their length the two before, so this is the length's
    // low byte.
    EXPECT_EQ(bytes[bytes.size() - 6], 4);

    // Stored blocks of another size are cut or padded, never overrun.
    struct Case {
        std::vector<uint8_t> data;
        uint8_t expected[4];
    };
    // The host's block has 4 bytes: eight stored bytes are cut to the first four, two are filled
    // up with zeroes.
    const Case cases[] = {{{9, 8, 7, 6, 5, 4, 3, 2}, {9, 8, 7, 6}}, {{9, 8}, {9, 8, 0, 0}}};
    for (const Case& c : cases) {
        // No flags, no source, no texts, one item; then kind 2 with a double of eight zero bytes,
        // and the data length.
        std::vector<uint8_t> stream = {0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(c.data.size()), 0};
        stream.insert(stream.end(), c.data.begin(), c.data.end());
        stream.push_back(0xEE);  // what follows stays unread
        ControlItemList back;
        MemoryReader reader(stream.data(), int32_t(stream.size()));
        ASSERT_EQ(back.Read(&reader), 1);
        // The stored length decides how far the reader moves, not the host's block size. Otherwise
        // the next item would be read from the wrong place.
        EXPECT_EQ(reader.Remaining(), 1);
        ASSERT_NE(back.items[0].controlData, nullptr);
        EXPECT_EQ(0, std::memcmp(back.items[0].controlData, c.expected, 4));
    }
    // A host without control data skips the stored block.
    RecordingHost plain;
    ControlItemList back;
    // The bytes still hold four bytes of control data; they are passed over and the read succeeds.
    ASSERT_EQ(ReadInto(&back, bytes), 1);
    EXPECT_EQ(back.items[0].controlData, nullptr);
}

// Damaged and hostile streams: every one is refused or read as far as it
// goes, without reading past its end or allocating what it cannot hold.
TEST(ControlItemLists, DamagedStreams) {
    ControlItemList list;
    FillMixed(&list);
    const std::vector<uint8_t> whole = Written(list);
    for (size_t n = 0; n < whole.size(); ++n) {
        ControlItemList back;
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + n);
        // Every shorter piece lacks at least the last byte, so none of them may count as a full
        // read.
        EXPECT_EQ(ReadInto(&back, cut), 0) << n;
        EXPECT_LE(back.GetCount(), 6);
        for (int i = 0; i < back.GetCount(); ++i) EXPECT_LE(back.items[i].kind, kControlItemBoolean);
        Written(back);  // what was kept is a valid list
    }

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int result;
        int count;
    };
    // Negative counts and lengths are taken as 0 and the read goes on. Ones that are too large
    // stop it: 0xE8, 0x03 announces 1000 items with three bytes left, so no item is made. An
    // unknown kind also stops the read, but both announced items stay in the list.
    const Case cases[] = {
        {"negative count", {1, 0, 0, 0, 0x00, 0x80}, 1, 0},
        {"count beyond the data", {0, 0, 0, 0, 0xE8, 0x03, 1, 0, 0}, 0, 0},
        {"source beyond the data", {0, 0xFF, 0xFF, 1, 2, 3}, 0, 0},
        {"unknown kind", {0, 0, 0, 0, 2, 0, 1, 0, 0, 9, 0, 0}, 0, 2},
        {"text beyond the data", {0, 0, 0, 1, 1, 0, 3, 0xFF, 0x7F, 'a', 0}, 0, 1},
        {"negative text length", {0, 0, 0, 1, 1, 0, 3, 0xFF, 0xFF, 0, 0}, 1, 1},
        {"data beyond the data", {0, 0, 0, 0, 1, 0, 0, 0x40, 0x00, 1, 2}, 0, 1},
        {"negative data length", {0, 0, 0, 0, 1, 0, 0, 0x00, 0x80}, 1, 1},
        {"non-zero flags", {7, 0, 0, 5, 1, 0, 4, 9, 0, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        ControlItemList back;
        EXPECT_EQ(ReadInto(&back, c.bytes), c.result) << c.name;
        EXPECT_EQ(back.GetCount(), c.count) << c.name;
        if (back.GetCount() > 0 && back.items[0].kind == kControlItemText) {
            // A text whose length was negative or too large leaves a null pointer, not a block
            // that is partly filled.
            EXPECT_EQ(back.items[0].value.text, nullptr) << c.name;
        }
    }
    ControlItemList flags;
    // Refers to the last case by its position, so new cases must go after it. Its flag bytes 7 and
    // 5 and its boolean 9 must all come back as 1.
    ASSERT_EQ(ReadInto(&flags, cases[8].bytes), 1);
    EXPECT_EQ(flags.showIndexNumbers, 1);
    EXPECT_EQ(flags.hasTextItems, 1);
    EXPECT_EQ(flags.items[0].value.boolean, 1);

    // The archive form refuses sizes it cannot have.
    const uint8_t archived[] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    MemoryReader reader(archived, sizeof archived);
    ControlItemList back;
    EXPECT_EQ(back.Serialize(&reader), 0);
    EXPECT_EQ(back.sourceData, nullptr);
    // Here the third field asks for 0x0FFFFFFF items with four bytes left.
    const uint8_t items[] = {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x0F, 0, 0, 0, 0};
    MemoryReader many(items, sizeof items);
    EXPECT_EQ(back.Serialize(&many), 0);
    EXPECT_EQ(back.GetCount(), 0);
}

TEST(ControlItemLists, WritingRefusesWhatTheFormCannotHold) {
    ControlItemList list;
    // 70000 does not fit the source's two-byte length, which ends at 65535.
    std::vector<uint8_t> source(70000, 1);
    list.SetRawData(source.data(), int32_t(source.size()));
    MemoryWriter writer;
    EXPECT_EQ(list.Write(&writer), 0);
    ControlItemList texts;
    // Text lengths are read back as signed, so anything above 32767 would return as a negative
    // length.
    std::wstring longText(40000, L'x');
    texts.SetItemText(0, longText.c_str());
    MemoryWriter second;
    EXPECT_EQ(texts.Write(&second), 0);
}

TEST(ControlItemLists, InputAndSourceTexts) {
    struct Case {
        const wchar_t* text;
        int flags;
        int result;
        int count;
        const wchar_t* item;
    };
    // Single text drops a leading "=" and the blanks around the text. Blank input is a matter of
    // the flags: it clears the list, gives one empty text, or is refused with both items left as
    // they were.
    const Case cases[] = {
        {L"  =  Fruit  ", kItemsSingleText, 1, 1, L"Fruit"},
        {L"   ", kItemsClearWhenEmpty, 1, 0, nullptr},
        {L"   ", kItemsSingleText, 1, 1, L""},
        {L"   ", 0, 0, 2, L"keep"},
        {L"word", 0, 0, 2, L"keep"},
    };
    for (const Case& c : cases) {
        ControlItemList list;
        list.SetItemText(0, L"keep");
        list.SetNumber(1, 2);
        // The single-text cases start from an empty list, so the one item counted below must come
        // from the input.
        if (c.flags == kItemsSingleText && c.count == 1) list.Clear();
        EXPECT_EQ(list.ParseInput(c.text, c.flags), c.result) << c.flags;
        EXPECT_EQ(list.GetCount(), c.count) << c.flags;
        if (c.item) {
            // Even the empty text must be a real string here, as a null pointer does not equal
            // L"".
            EXPECT_STREQ(list.items[0].value.text, c.item);
        }
    }

    LanguageFolderScope scope(TestProgramFolder());
    // The folder has to be set before the resources load, and they must be loaded before the texts
    // below are looked up.
    ASSERT_EQ(1, LoadLanguageResources(QLV_BUILD_CHECK_TEXT, kBuildCheckTextId));
    ControlItemList list;
    WideTextHolder text;
    list.ResetToIndexNumbers();
    list.DescribeSource(&text, kItemsIndexNumberText);
    wchar_t expected[21] = {};
    GetLanguageString(kIndexNumbersTextId, expected, 21);
    // Without this check, a missing text would compare as equal to an empty description.
    EXPECT_STRNE(expected, L"");
    EXPECT_STREQ(text.GetText(), expected);
    list.Clear();
    list.SetItemText(0, L"Only");
    list.DescribeSource(&text, kItemsSingleText);
    EXPECT_STREQ(text.GetText(), L"Only");
    // The list has items but no source data, so there is no range to describe.
    list.DescribeSource(&text, kItemsLinkedRange);
    EXPECT_STREQ(text.GetText(), L"");
    list.SetBoolean(0, 1);
    list.DescribeSource(&text, kItemsSingleNumber);
    // A boolean is described as a number, so true gives "1".
    EXPECT_STREQ(text.GetText(), L"1");
}

TEST(ControlItemLists, DecimalNumbers) {
    struct Case {
        const wchar_t* text;
        int result;
        double value;
    };
    // Both comma and point separate decimals, and at least one digit must come before them, so
    // ".5" and "-,5" fail. Other text may follow only after a blank: "42 and more" is read as 42,
    // while "12a" is refused.
    const Case cases[] = {
        {L"-1,5", 1, -1.5},   {L"  42 and more", 1, 42}, {L"+3.25", 1, 3.25}, {L"7.", 1, 7},
        {L"1.2.3", 0, 0},     {L"--1", 0, 0},            {L"1-", 0, 0},       {L".5", 0, 0},
        {L"-", 0, 0},         {L"", 0, 0},               {L"12a", 0, 0},      {L"-,5", 0, 0},
    };
    for (const Case& c : cases) {
        double v = 0;
        EXPECT_EQ(ParseDecimalNumber(c.text, &v), c.result) << static_cast<const void*>(c.text);
        // v is compared only on success, so a refused text may leave anything in it.
        if (c.result) {
            EXPECT_DOUBLE_EQ(v, c.value);
        }
    }
}

TEST(ControlItemLists, SourceRefreshThroughTheHost) {
    RecordingHost host;
    host.answer = [](const HostRequest& r) -> intptr_t {
        // The list asks for the count first and then hands over that many items for the host to
        // fill.
        if (r.code == kHostGetControlItemCount) return 2;
        if (r.code == kHostGetControlItems) {
            auto* request = reinterpret_cast<ControlItemsRequest*>(r.q);
            request->items[0].kind = kControlItemNumber;
            request->items[0].value.number = 4;
            request->items[1].kind = kControlItemNumber;
            return 1;
        }
        return INTPTR_MIN;
    };
    ControlItemList list;
    list.SetItemText(0, L"stale");
    const uint8_t source[2] = {1, 2};
    const uint8_t* sourceBytes = source;
    // The callback tells what became of the source: 1 keeps it, 2 says that it is gone.
    auto keep = [](void*, int32_t, void*) { return 1; };
    auto gone = [](void*, int32_t, void*) { return 2; };
    EXPECT_EQ(list.RefreshWith(keep, nullptr), 0);  // no source yet
    list.SetRawData(sourceBytes, 2);
    // The host's two numbers replace "stale", so the list no longer counts as having texts.
    EXPECT_EQ(list.RefreshWith(keep, nullptr), 1);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.items[0].value.number, 4);
    EXPECT_EQ(list.hasTextItems, 0);
    // With its source gone the list falls back to index numbers, the same state as after
    // ResetToIndexNumbers.
    EXPECT_EQ(list.RefreshWith(gone, nullptr), 2);
    EXPECT_EQ(list.showIndexNumbers, 1);
    EXPECT_EQ(list.GetCount(), 0);
}

// Bytes changed at random (a fixed sequence) in a valid stream: each read
// either succeeds or stops, and what it kept writes out and reads back the
// same.
TEST(ControlItemLists, MutatedStreamsReadSafely) {
    ControlItemList list;
    FillMixed(&list);
    const std::vector<uint8_t> whole = Written(list);
    // A fixed seed gives the same bytes on each run, so a round number in a failure message leads
    // back to its stream.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Takes the upper half, as the low bits of such a generator repeat after a short period.
        return seed >> 16;
    };
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = whole;
        const int changes = 1 + int(next() % 4);
        for (int k = 0; k < changes; ++k) bytes[next() % bytes.size()] = uint8_t(next());
        ControlItemList back;
        // Either result is accepted here; what matters is the list that remains.
        const int result = ReadInto(&back, bytes);
        MemoryWriter writer;
        if (!back.Write(&writer)) continue;  // a list the form cannot hold
        ControlItemList again;
        MemoryReader reader(writer);
        // Whatever Write accepts must be read back in full and give the same bytes again.
        EXPECT_EQ(again.Read(&reader), 1) << round;
        EXPECT_EQ(Written(again), Bytes(writer)) << round;
        // The count is stored in two bytes and read as signed, so 0x7FFF is the most a stream can
        // give.
        EXPECT_LE(back.GetCount(), 0x7FFF) << result;
        MemoryWriter archive;
        ASSERT_EQ(back.Serialize(&archive), 1) << round;
        ControlItemList fromArchive;
        MemoryReader archived(archive);
        // The archive form must take the same list, including one kept from a read that stopped
        // early.
        EXPECT_EQ(fromArchive.Serialize(&archived), 1) << round;
    }
}
