// Paragraph formats in words, checked as texts against the program's own
// language file: a table of formats, the description of one tracked
// change with its header, and the tooltip of a chain of changes.
#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <string>

#include "docmodel/edit_options.h"
#include "docmodel/document.h"
#include "docmodel/format_state.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format_description.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
#include "docstruct/revisions.h"
#include "docstruct/para_format_revisions.h"
#include "docstruct/revision_authors.h"
#include "docstruct/revisions.h"
#include "docmodel/document_heaps.h"
#include "view/document_life.h"
#include "services/language_file.h"
#include "tests/support/shell_language_builder.h"

namespace {

// Cuts the path behind its last backslash and keeps that backslash. Without one, rfind returns
// npos, npos + 1 wraps to 0 and the result is empty.
std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

// Gives each test a document and the language texts found in the program's own folder. The folder
// scope comes first, as the load depends on it, and is deleted after the texts are freed.
class ParaFormatTexts : public ::testing::Test {
protected:
    void SetUp() override {
        scope = new LanguageFolderScope(ProgramFolder());
        ASSERT_EQ(1, LoadLanguageResources(QLV_BUILD_CHECK_TEXT, kBuildCheckTextId));
        doc = NewDocument(nullptr, 0);
    }
    void TearDown() override {
        FreeDocument(doc);
        FreeLanguageResources();
        delete scope;
        // The measurement option outlives the document, and TableOfFormats switches it to
        // centimetres, so it goes back to 0 for the tests that follow.
        SetMeasurementOption(0);
    }
    // Applies one change to a freshly initialised state and returns its description. An untouched
    // state gives an empty text, so only what the change set is named. The change is a plain
    // function pointer, so the lambdas passed in cannot capture.
    std::wstring Describe(void (*change)(FormatState*), int capacity = 400, int* result = nullptr) {
        FormatState state;
        InitFormatState(doc, &state);
        change(&state);
        std::wstring text(size_t(capacity), L'\0');
        const int r = DescribeParaFormat(doc, &state, text.data(), capacity);
        if (result) *result = r;
        FreeFormatState(&state);
        return text.c_str();
    }
    // A format whose left indent and alignment differ from format 0,
    // changed by a stamped paragraph-format revision kept against `kept`.
    int ChangedFormat(int kept, int indent, int older) {
        // Works on a copy, so the entry at kept stays as the older side of the comparison.
        ParaFormat pf = doc->paraFormats.items[kept];
        pf.leftIndent = int16_t(indent);
        Revision* r = NewRevision(doc, kRevisionParaFormat, 1);
        // The revision keeps the older format as an index in a document block, not as a copy of
        // the format.
        auto* value = static_cast<int32_t*>(AllocDocumentBlock(doc, sizeof(int32_t)));
        *value = kept;
        r->keptValue = value;
        r->olderRevision = older;
        pf.formatRevision = int16_t(AddRevision(doc, r, 0, 0, 0));
        // The revision index is in the copy before the lookup, so it is part of the entry that is
        // found or added.
        return FindOrAddParaFormat(doc, &pf, -1);
    }
    LanguageFolderScope* scope = nullptr;
    Document* doc = nullptr;
};

}  // namespace

TEST_F(ParaFormatTexts, TableOfFormats) {
    struct Row {
        void (*change)(FormatState*);
        const wchar_t* text;
    };
    // Lengths count 1200 units to the inch: 600 gives 0.5 in, -300 gives -0.25 shown as -0.3, and
    // 240 gives 14.4 pt shown as 14. Line spacing is a percentage when plain, "at least" with
    // 0x4000 added and "exactly" with 0x8000, which needs the cast to fit int16_t. The flag rows
    // clear the matching mask bit so that the format's own value counts, even an off value as in
    // the widow control row.
    const Row rows[] = {
        {[](FormatState*) {}, L""},
        {[](FormatState* s) { s->para.leftIndent = 600; }, L"0.5 in left indent"},
        {[](FormatState* s) { s->para.firstLineIndent = -300; }, L"-0.3 in first line"},
        {[](FormatState* s) { s->para.spaceBefore = 240; }, L"14 pt space before"},
        {[](FormatState* s) { s->para.spaceAfter = 0; }, L"0 pt space after"},
        {[](FormatState* s) { s->para.lineSpacing = 0x4000 + 300; }, L"Line spacing at least 18 pt"},
        {[](FormatState* s) { s->para.lineSpacing = int16_t(0x8000 + 240); }, L"Line spacing exactly 14 pt"},
        {[](FormatState* s) { s->para.lineSpacing = 150; }, L"Line spacing 150%"},
        {[](FormatState* s) { s->para.outlineLevel = 2; }, L"Outline level 2"},
        {[](FormatState* s) { s->para.flags = 2, s->para.mask &= ~1; }, L"Centred"},
        {[](FormatState* s) { s->para.flags = 1, s->para.mask &= ~1; }, L"Right aligned"},
        {[](FormatState* s) { s->para.flags = 4, s->para.mask &= ~2; }, L"Hyphenation"},
        {[](FormatState* s) { s->para.flags = 0x40, s->para.mask &= ~0x10; }, L"Page break before"},
        {[](FormatState* s) { s->para.flags = 0x80, s->para.mask &= ~0x20; }, L"Keep with next"},
        {[](FormatState* s) { s->para.flags = 0, s->para.mask &= ~0x80; }, L"No widow control"},
        {[](FormatState* s) { s->para.flags = 0x400, s->para.mask &= ~0x08; }, L""},  // not described
        {[](FormatState* s) { s->chars.westernSize = 200; }, L"Character format"},
        {[](FormatState* s) { s->para.listLevel = 2; }, L"List style"},
        {[](FormatState* s) { s->numbering.type = 10; }, L"Bullets and numbering"},
        {[](FormatState* s) { s->border.distances[0] = 10; }, L"Border and shading"},
        {[](FormatState* s) { s->tabs = CopyTabList(nullptr); }, L"Tabs"},
        {[](FormatState* s) { s->para.leftIndent = 600, s->para.flags = 3, s->para.mask &= ~1; },
         L"0.5 in left indent, Justified"},
    };
    for (const Row& row : rows) EXPECT_EQ(Describe(row.change), row.text);

    // The style by name; indents in centimetres with the measurement option.
    EXPECT_EQ(Describe([](FormatState* s) { s->para.paraStyle = 0; }),
              std::wstring(L"Style ") + doc->paraStyles.items[0].name);
    SetMeasurementOption(1);
    // 600 units are half an inch, so 1.27 cm.
    EXPECT_EQ(Describe([](FormatState* s) { s->para.leftIndent = 600; }), L"1.27 cm left indent");

    // An item that no longer fits (with six units to spare) ends the list
    // with "..." and result 1.
    int result = 0;
    // The first item takes 19 units, the comma and space 2, the full stops 3 and the terminator 1,
    // which makes exactly 25.
    EXPECT_EQ(Describe([](FormatState* s) { s->para.leftIndent = 600, s->para.spaceBefore = 240; }, 25, &result),
              L"1.27 cm left indent, ...");
    EXPECT_EQ(result, 1);
}

// One change: the header names the author, the text what changed; a
// format without a change has none.
TEST_F(ParaFormatTexts, RevisionOfOneChange) {
    // The author has to be set before the change is made, as ChangedFormat names none itself.
    SetCurrentAuthorName(L"Ann");
    const int changed = ChangedFormat(0, 600, 0);
    ParaFormat pf = doc->paraFormats.items[changed];
    const int length = DescribeParaFormatRevision(doc, &pf, nullptr, 0);
    ASSERT_GT(length, 0);
    std::wstring text(size_t(length) + 1, L'\0');
    EXPECT_EQ(DescribeParaFormatRevision(doc, &pf, text.data(), length + 1), length);
    text.resize(wcslen(text.c_str()));
    EXPECT_NE(text.find(L"Ann"), std::wstring::npos);
    const size_t lineBreak = text.find(L'\n');
    ASSERT_NE(lineBreak, std::wstring::npos);
    EXPECT_EQ(text.substr(lineBreak + 1), L"0.5 in left indent");
    // Cut short, the text ends in three full stops.
    wchar_t shortText[12];
    // Eight units of text, three full stops and the terminator fill the twelve.
    DescribeParaFormatRevision(doc, &pf, shortText, 12);
    EXPECT_EQ(std::wstring(shortText).substr(8), L"...");
    // Format 0 carries no revision, so even a request for the length gives 0.
    EXPECT_EQ(DescribeParaFormatRevision(doc, &doc->paraFormats.items[0], nullptr, 0), 0);
    EXPECT_EQ(BuildParaFormatRevisionTooltip(doc, &doc->paraFormats.items[0], nullptr, 0), 0);
    SetCurrentAuthorName(nullptr);
}

// A chain of nine changes shows the seven newest, newest first.
TEST_F(ParaFormatTexts, ChainTooltipShowsTheSevenNewest) {
    SetCurrentAuthorName(L"Ann");
    int format = 0, revision = 0;
    for (int k = 1; k <= 9; ++k) {
        // Each format is kept against the one before, so the indents run 100, 200 and on to 900,
        // and neighbours in the chain differ in their indent.
        format = ChangedFormat(format, 100 * k, revision);
        revision = doc->paraFormats.items[format].formatRevision;
    }
    ParaFormat pf = doc->paraFormats.items[format];
    const int total = BuildParaFormatRevisionTooltip(doc, &pf, nullptr, 0);
    ASSERT_GT(total, 0);
    // This total already counts the terminator, so the buffer needs no extra unit.
    std::wstring tip(size_t(total), L'\0');
    EXPECT_EQ(BuildParaFormatRevisionTooltip(doc, &pf, tip.data(), total), total);
    tip.resize(wcslen(tip.c_str()));
    EXPECT_EQ(int(tip.size()) + 1, total);
    int headers = 0;
    for (size_t at = tip.find(L"Ann"); at != std::wstring::npos; at = tip.find(L"Ann", at + 1)) ++headers;
    EXPECT_EQ(headers, 7);
    // 900 units first (0.8 in), down to 300 units (0.3 in) last.
    EXPECT_LT(tip.find(L"0.8 in left indent"), tip.find(L"0.7 in left indent"));
    // 400 units also read as 0.3 in; the seven headers and the missing 0.2 in, which is 200 units,
    // fix where the list ends.
    EXPECT_NE(tip.find(L"0.3 in left indent"), std::wstring::npos);
    EXPECT_EQ(tip.find(L"0.2 in left indent"), std::wstring::npos);
    SetCurrentAuthorName(nullptr);
}
