// The small plex records and the form-field data: stored sizes by version,
// bits the writer clears, round trips and the damaged lengths.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "wordformat/word_form_fields.h"
#include "wordformat/word_small_records.h"

// Unpacks small records from counting bytes, packs them again and compares the result with the
// input, then does the same for form-field data in its Word 97 and Word 6 forms. The version
// argument selects the stored size, and an unpack function answers the bytes it took, or 0 when
// too few are given. Bytes 1, 2, 3 and so on make every position distinct, so two swapped fields
// cannot compare equal.
TEST(WordSmallRecords, SizesByVersionAndRoundTrips) {
    uint8_t bytes[30];
    for (int i = 0; i < 30; ++i) bytes[i] = uint8_t(i + 1);
    CommentReference atrd;
    EXPECT_EQ(30u, UnpackCommentReference(&atrd, bytes, 30, 8));
    EXPECT_EQ(0u, UnpackCommentReference(&atrd, bytes, 19, 6));
    // Thirty bytes are offered but the Word 6 form takes 20, so the answer is the stored size and
    // not the length given.
    EXPECT_EQ(20u, UnpackCommentReference(&atrd, bytes, 30, 6));
    uint8_t out[30];
    uint32_t size = 0;
    ASSERT_EQ(1, PackCommentReference(&atrd, out, 30, &size, 6));
    EXPECT_EQ(20u, size);
    EXPECT_EQ(0, std::memcmp(bytes, out, 20));

    TextBoxBreak bkd;
    uint8_t b6[6] = {1, 0, 2, 0, 0xFF, 0xFF};
    ASSERT_EQ(6u, UnpackTextBoxBreak(&bkd, b6, 6));
    ASSERT_EQ(1, PackTextBoxBreak(&bkd, out, 6, &size));
    EXPECT_EQ(0x1FFF, LoadU16(out + 4));  // bits 13-15 written as 0

    SubdocumentEntry wkb;
    EXPECT_EQ(12u, UnpackSubdocumentEntry(&wkb, bytes, 12, 8));
    ASSERT_EQ(1, PackSubdocumentEntry(&wkb, out, 12, &size, 8));
    EXPECT_EQ(0, std::memcmp(bytes, out, 12));
    EXPECT_EQ(10u, UnpackSubdocumentEntry(&wkb, bytes, 12, 7));
    // In the 10-byte form doc is the last word: bytes 9 and 10 at offsets 8 and 9, read low byte
    // first.
    EXPECT_EQ(0x0A09, wkb.doc);

    TextBoxStory story;
    EXPECT_EQ(22u, UnpackTextBoxStory(&story, bytes, 22));
    ASSERT_EQ(1, PackTextBoxStory(&story, out, 22, &size));
    EXPECT_EQ(0, std::memcmp(bytes, out, 22));
    FootnoteReference frd;
    EXPECT_EQ(0u, UnpackFootnoteReference(&frd, bytes, 1));
    ValuePair pair;
    EXPECT_EQ(4u, UnpackValuePair(&pair, bytes, 4));
    EXPECT_EQ(0x0201, pair.values[0]);
}

// The Word 97 bytes are unpacked, repacked in the Word 6 form and unpacked again; both forms go
// through the same unpack function.
TEST(WordFormFields, CheckBoxBothFormsAndDropDowns) {
    // A Word 97 check box: iType 1, iRes 25, an empty name, wDef, five empty strings.
    std::vector<uint8_t> w97 = {0xFF, 0xFF, 0xFF, 0xFF};
    auto put16 = [](std::vector<uint8_t>* v, uint16_t x) { v->push_back(uint8_t(x)); v->push_back(uint8_t(x >> 8)); };
    // The type sits in the low two bits and the result above them: 1 | 25 << 2 = 101. The result
    // 25 is what sets fResUndefined.
    put16(&w97, uint16_t(1 | (25 << 2)));
    put16(&w97, 0);
    put16(&w97, 20);
    put16(&w97, 0); put16(&w97, 0);  // empty name
    put16(&w97, 1);                  // wDef
    // Each empty string costs four bytes, a zero count and a zero terminator, which brings the
    // whole record to 36 bytes.
    for (int i = 0; i < 5; ++i) { put16(&w97, 0); put16(&w97, 0); }
    FormFieldData ffd;
    EXPECT_EQ(w97.size(), UnpackFormFieldData(&ffd, w97.data(), uint32_t(w97.size())));
    EXPECT_TRUE(ffd.fResUndefined);
    EXPECT_EQ(1, ffd.wDef);
    // An empty string counts as not present.
    for (bool p : ffd.present) EXPECT_FALSE(p);
    uint32_t size = 0;
    ASSERT_EQ(1, PackFormFieldData6(&ffd, nullptr, 0, &size));
    // The name and the five other strings are empty and take two bytes each here, so the form
    // shrinks to 22 bytes.
    EXPECT_EQ(6u + 2 + 2 + 6 * 2, size);
    std::vector<uint8_t> w6(size);
    ASSERT_EQ(1, PackFormFieldData6(&ffd, w6.data(), size, &size));
    FormFieldData back;
    EXPECT_EQ(size, UnpackFormFieldData(&back, w6.data(), size));
    EXPECT_EQ(1, back.Type());
    EXPECT_EQ(1, back.wDef);
    // Cut inside a string: refused, never read past the bytes.
    EXPECT_EQ(0u, UnpackFormFieldData(&back, w97.data(), uint32_t(w97.size() - 3)));

    DropDownList list;
    uint8_t empty97[6] = {0xFF, 0xFF, 0, 0, 0, 0};
    EXPECT_EQ(6u, UnpackDropDownList(&list, empty97, 6));
    AddDropDownEntry(&list, L"a");
    AddDropDownEntry(&list, L"bc");
    AddDropDownEntry(&list, L"def");
    EXPECT_EQ(25u, GetDropDownListSize(&list, 6));
    std::vector<uint8_t> packed(25);
    ASSERT_EQ(1, PackDropDownList6(&list, packed.data(), 25, &size));
    DropDownList read;
    EXPECT_EQ(25u, UnpackDropDownList(&read, packed.data(), 25));
    ASSERT_EQ(3u, read.entries.size());
    EXPECT_EQ(L"def", read.entries[2]);
    // The whole list is 25 bytes long, so 200 points outside it, and one bad offset makes the
    // whole list fail.
    packed[12] = 200;  // an offset past the list
    EXPECT_EQ(0u, UnpackDropDownList(&read, packed.data(), 25));
}
