/*
 * Checks that the readers of window templates and dialog item tables accept well-formed resources
 * and refuse damaged ones. The helpers assemble resources byte by byte, low byte first: a body is
 * built, then wrapped in a header, then handed to a reader that reports only accepted or refused.
 * One test loads resources by id and compares their counts; the other starts from a valid resource
 * and spoils one detail at a time.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/memory.h"
#include "controls/dialog_templates.h"
#include "services/application_record.h"
#include "tests/support/shell_language_builder.h"

namespace {

// Puts an eight-byte header before the body: the type, two zero bytes and a 32-bit length. A
// nonzero lengthDelta makes the stated length disagree with the bytes that follow.
std::vector<uint8_t> Resource(uint16_t type, const std::vector<uint8_t>& body, int lengthDelta = 0) {
    std::vector<uint8_t> r = {uint8_t(type), uint8_t(type >> 8), 0, 0};
    const uint32_t n = uint32_t(int(body.size()) + lengthDelta);
    for (int i = 0; i < 4; ++i) r.push_back(uint8_t(n >> (8 * i)));
    r.insert(r.end(), body.begin(), body.end());
    return r;
}

// A window template body: style, control count, rectangle, the skipped
// string, class and caption, then the raw control bytes.
std::vector<uint8_t> WindowBody(uint8_t count, const std::vector<uint8_t>& controls, bool captionEnds = true) {
    std::vector<uint8_t> b = {0, 0, 0xC8, 0x80, count, 0, 0, 0, 0, 0, 100, 0, 50, 0, 0, 0, 0, 0, 'T', 'i'};
    if (captionEnds) b.push_back(0);
    b.insert(b.end(), controls.begin(), controls.end());
    return b;
}

// Fourteen fixed bytes, then class and text with their NULs, then the count of extra bytes. No
// extra bytes are ever appended, so any nonzero extra announces data that is missing.
std::vector<uint8_t> Control(const char* cls, const char* text, uint8_t extra = 0) {
    std::vector<uint8_t> c = {1, 0, 2, 0, 30, 0, 10, 0, 7, 0, 0, 0, 0, 0x10};
    c.insert(c.end(), cls, cls + strlen(cls) + 1);
    c.insert(c.end(), text, text + strlen(text) + 1);
    c.push_back(extra);
    return c;
}

// True needs both steps to succeed, so a false result does not tell whether reading or parsing
// refused.
bool WindowSound(const std::vector<uint8_t>& r) {
    WindowTemplate* t = ReadWindowTemplate(r.data(), uint32_t(r.size()));
    WindowTemplateInfo info;
    const bool ok = t && ParseWindowTemplate(t, &info);
    FreeMem(t);
    return ok;
}

std::vector<uint8_t> ItemBody(uint16_t count, std::vector<uint8_t> block) {
    // The high byte goes in first so that the low byte, inserted before it, ends up in front: a
    // count of 2 gives 2, 0.
    block.insert(block.begin(), uint8_t(count >> 8));
    block.insert(block.begin(), uint8_t(count));
    return block;
}

// One 40-byte item record. Kind and count keep just their low byte here, so values above 255 would
// be cut. Offsets placed in at20 or at32 count from the start of the block, after the item count,
// so 40 is the first byte behind a single item.
std::vector<uint8_t> Item(uint16_t kind, uint32_t flags, uint16_t count, uint16_t at20, uint32_t at32) {
    std::vector<uint8_t> i(40, 0);
    i[0] = uint8_t(kind);
    for (int k = 0; k < 4; ++k) i[4 + k] = uint8_t(flags >> (8 * k));
    i[8] = 5;
    i[10] = uint8_t(count);
    i[20] = uint8_t(at20);
    i[21] = uint8_t(at20 >> 8);
    for (int k = 0; k < 4; ++k) i[32 + k] = uint8_t(at32 >> (8 * k));
    return i;
}

bool ItemsSound(const std::vector<uint8_t>& r) {
    int n = -1;
    DialogItem* items = ReadItemTable(r.data(), uint32_t(r.size()), 0, &n);
    FreeMem(items);
    return items != nullptr;
}

}  // namespace

TEST(DialogTemplates, TheShippedTemplatesReadBack) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    const struct {
        int id;
        int controls;
        // -1 marks an id with no item table, for which the load must return null.
        int items;
    } shipped[] = {{11600, 6, -1}, {11601, 19, 9}, {11611, 19, 9}, {11616, 4, 2}, {11617, 4, 2}, {11618, 4, 2}};
    for (const auto& s : shipped) {
        SCOPED_TRACE(s.id);
        WindowTemplate* t = LoadWindowTemplate(nullptr, s.id);
        ASSERT_TRUE(t);
        WindowTemplateInfo info;
        ASSERT_TRUE(ParseWindowTemplate(t, &info));
        EXPECT_EQ(info.controlCount, s.controls);
        EXPECT_EQ(info.className[0], 0);  // the dialog class
        FreeMem(t);
        int count = 0;
        DialogItem* items = LoadDialogTemplate(nullptr, s.id, &count);
        EXPECT_EQ(items != nullptr, s.items >= 0);
        if (items) {
            EXPECT_EQ(count, s.items);
        }
        FreeMem(items);
    }
    int count = 0;
    DialogItem* prompt = LoadDialogTemplate(nullptr, 11616, &count);
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt[1].kind, kItemText);
    ASSERT_TRUE(prompt[1].text);  // a buffer of the item's capacity
    EXPECT_EQ(prompt[1].decimals, 256);
    EXPECT_EQ(prompt[1].flags & kItemChanged, kItemChanged);
    FreeMem(prompt);
}

// Damaged resources are refused, never read past.
TEST(DialogTemplates, DamagedResourcesAreRefused) {
    EXPECT_TRUE(WindowSound(Resource(4, WindowBody(1, Control("DVBUTTON", "OK")))));
    EXPECT_FALSE(WindowSound({4, 0, 0}));                                                // short
    EXPECT_FALSE(WindowSound(Resource(5, WindowBody(1, Control("DVBUTTON", "OK")))));    // wrong type
    // The header states 52 bytes while the body has 48.
    EXPECT_FALSE(WindowSound(Resource(4, WindowBody(1, Control("DVBUTTON", "OK")), 4))); // length past the data
    EXPECT_FALSE(WindowSound(Resource(4, WindowBody(2, Control("DVBUTTON", "OK")))));    // control count past it
    EXPECT_FALSE(WindowSound(Resource(4, WindowBody(0, {}, false))));                    // caption without NUL
    std::vector<uint8_t> open = Control("DVBUTTON", "OK");
    // The header length is computed after this cut, so it still matches and the refusal must come
    // from the unfinished control itself.
    open.resize(open.size() - 2);  // the text's NUL and the extra count gone
    EXPECT_FALSE(WindowSound(Resource(4, WindowBody(1, open))));
    EXPECT_FALSE(WindowSound(Resource(4, WindowBody(1, Control("DVBUTTON", "OK", 9)))));  // extra bytes past it
    // A class name beyond 15 characters is cut, the entry still found.
    EXPECT_TRUE(WindowSound(Resource(4, WindowBody(1, Control("ALongClassNameOfTwentySix", "x")))));

    std::vector<uint8_t> text = Item(1, 0, 0, 0, 40);
    const char hello[] = "hello";
    text.insert(text.end(), hello, hello + 6);
    EXPECT_TRUE(ItemsSound(Resource(1, ItemBody(1, text))));
    EXPECT_FALSE(ItemsSound(Resource(2, ItemBody(1, text))));                       // wrong type
    // Two records need 80 bytes; the block has 46.
    EXPECT_FALSE(ItemsSound(Resource(1, ItemBody(2, text))));                       // count past the block
    EXPECT_FALSE(ItemsSound(Resource(1, ItemBody(1, Item(1, 0, 0, 0, 400)))));      // text offset past it
    std::vector<uint8_t> unended = Item(1, 0, 0, 0, 40);
    unended.push_back('x');
    EXPECT_FALSE(ItemsSound(Resource(1, ItemBody(1, unended))));                    // text without NUL
    std::vector<uint8_t> list = Item(5, 0x80000000u, 3, 40, 0);
    // One four-byte offset, 44, leading to the "a" right behind it. The item claims three strings,
    // whose offsets would take bytes 40 to 51 of a 46-byte block.
    const uint8_t oneString[] = {44, 0, 0, 0, 'a', 0};
    list.insert(list.end(), oneString, oneString + 6);
    EXPECT_FALSE(ItemsSound(Resource(1, ItemBody(1, list))));                       // string count past it
    // Read as a text offset, 0x00050003 would lie far beyond the 40-byte block; acceptance shows
    // that the kind decides how this field is read.
    EXPECT_TRUE(ItemsSound(Resource(1, ItemBody(1, Item(2, 0, 0, 0, 0x00050003)))));  // a number's step, no text
}
