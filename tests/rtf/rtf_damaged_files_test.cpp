// Damaged RTF files found by the fuzz run, and the structures they broke:
// a group's destination record is read only as the kind it was made for,
// so a field instruction that no field encloses (in a header, in the font
// table) changes nothing, and the rest of the file reads as before.
#include <gtest/gtest.h>

#include <string>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "tests/rtf/rtf_test_support.h"

namespace {

using RtfDamagedFiles = RtfReaderTest;

// The reproducers, as the fuzz run kept them, with no fault: their groups
// are never closed. One loads what it holds up to its end; the other ends
// inside its font table, before any text, and is refused with one message.
TEST_F(RtfDamagedFiles, FuzzFindingsLoadWhatTheyHold) {
    const struct {
        const wchar_t* name;
        int32_t result;
    } cases[] = {{L"fuzz\\rtf_open_header_field.rtf", 1}, {L"fuzz\\rtf_fonttbl_field.rtf", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + wcslen(c.name)));
        Messages().clear();
        RtfDocPtr doc;
        EXPECT_EQ(Load(TestDataPath(c.name), 0, &doc), c.result);
        EXPECT_EQ(Messages().size(), c.result ? 0u : 1u);
        EXPECT_GE(StoryParagraphs(&doc->body).size(), 1u);
    }
}

struct ClosedCase {
    const char* what;
    std::string rtf;
    const wchar_t* body;
};

// The same structures with their groups closed load, and the text around
// them is kept.
TEST_F(RtfDamagedFiles, InstructionsOutsideFieldsChangeNothing) {
    const ClosedCase cases[] = {
        {"instruction in a header", "{\\rtf1{\\header\\d{\\*\\fldinst TH6}\\par}a\\par b}", L"a|b"},
        {"instruction of the font table", "{\\rtf1{\\fonttbl\\*\\fldinst{\\f0 Arial;}{\\f1 Courier New;}}\\f1 x}", L"x"},
        {"instruction without a field", "{\\rtf1 a{\\fldinst PAGE}b}", L"aPAGEb"},
        {"ignorable instruction without a field", "{\\rtf1 a{\\*\\fldinst PAGE}b}", L"ab"},
        {"instruction in a footnote's mark", "{\\rtf1 a{\\footnote{\\*\\fldinst X}n}b}", nullptr},
        {"a field still reads its instruction", "{\\rtf1 a{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt L}}b}", nullptr},
    };
    for (const ClosedCase& c : cases) {
        SCOPED_TRACE(c.what);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(c.rtf, &doc), 1);
        if (c.body) {
            EXPECT_EQ(Joined(StoryTexts(&doc->body)), c.body);
        }
    }
}

// An instruction in one font's entry makes that entry an ignored group;
// the entries after it are read.
TEST_F(RtfDamagedFiles, FontEntryWithAnInstructionLeavesTheOthers) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1{\\fonttbl{\\f0\\*\\fldinst X Arial;}{\\f1 Courier New;}}\\f1 x}", &doc), 1);
    bool courier = false;
    for (int i = 0; i < doc->fonts.count; ++i) courier = courier || FontName(doc.get(), i) == L"Courier New";
    EXPECT_TRUE(courier);
}

// Deep nesting inside the destinations that broke, closed and not: read
// in bounded time with the reader's own group stack.
TEST_F(RtfDamagedFiles, DeepGroupsInsideDestinations) {
    const std::string deep(100000, '{'), shut(100000, '}');
    const struct {
        const char* what;
        std::string rtf;
        const wchar_t* body;
    } cases[] = {
        {"100,000 deep in a header's instruction", "{\\rtf1{\\header{\\*\\fldinst " + deep + "x" + shut + "}\\par}a}", L"a"},
        {"100,000 deep in the font table", "{\\rtf1{\\fonttbl" + deep + "\\f0 A;" + shut + "}a}", L"a"},
        // Left open: the text before them is kept.
        {"100,000 open in a field instruction", "{\\rtf1 a{\\field{\\*\\fldinst " + deep + "\\par", L"a"},
        {"100,000 open before the font table", "{\\rtf1 a" + deep + "{\\fonttbl{\\f0 A;}}\\par", L"a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(c.rtf, &doc), 1);
        EXPECT_EQ(Joined(StoryTexts(&doc->body)), c.body);
    }
}

}  // namespace
