/*
 * Checks the texts that describe tracked changes, and the recording of character format changes.
 * Most cases build a document by hand: a revision is stamped, its number goes into a format escape
 * in a paragraph, and the function under test reads both back. Text functions are asked for a
 * length with a null buffer first, then filled. The length conventions differ between them, so the
 * buffer sizes here are part of what is tested.
 */
#include "docstruct/revisions.h"
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "base/time_values.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/authors.h"
#include "docstruct/revision_authors.h"
#include "docstruct/revision_descriptions.h"
#include "docstruct/revision_format_changes.h"
#include "docmodel/char_format.h"
#include "docmodel/format_tables.h"
#include "docstruct/revision_objects.h"
#include "view/view_refresh.h"
#include "view/document_life.h"
#include "services/language_file.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/shell_language_builder.h"

namespace {


// Works on the array in place. A part that fits keeps its length and an oversized one is
// shortened: 500 stays while 2000 drops to 629. With 0, 50 and 95 there is room for everything,
// and the empty part stays 0.
TEST(RevisionDescriptions, TooltipPartsAreFittedToFifteenLines) {
    int a[2] = {500, 2000};
    FitTooltipLines(a, 2);
    EXPECT_EQ(a[0], 500);
    EXPECT_EQ(a[1], 629);
    int b[3] = {0, 50, 95};
    FitTooltipLines(b, 3);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 50);
    EXPECT_EQ(b[2], 95);
}

TEST(RevisionDescriptions, HeaderNamesAuthorDateAndTime) {
    LanguageFolderScope scope(TestProgramFolder());
    // Label words come from the language resources, so these must be loaded before a tooltip is
    // built.
    ASSERT_EQ(1, LoadLanguageResources(QLV_BUILD_CHECK_TEXT, kBuildCheckTextId));
    Document* doc = NewDocument(nullptr, 0);
    const int author = AddAuthor(doc, L"Ann");
    CalendarTime local{};
    local.year = 126;
    local.month = 2;
    local.day = 4;
    local.hour = 9;
    local.minute = 5;
    local.isDaylightSaving = -1;
    const int32_t time = MakeTime(&local);
    // Size query with no buffer. The result counts the terminating zero, as the later comparison
    // with wcslen plus 1 shows.
    const int needed = FormatRevisionTooltip(doc, GetRevisionTypeLabelId(1, 1), time, author, nullptr, 0);
    ASSERT_GT(needed, 0);
    std::wstring out(size_t(needed), L'\0');
    EXPECT_EQ(FormatRevisionTooltip(doc, GetRevisionTypeLabelId(1, 1), time, author, out.data(), needed), needed);
    EXPECT_EQ(int(wcslen(out.c_str())) + 1, needed);
    EXPECT_EQ(out.rfind(L"\\b7 ", 0), 0u);
    EXPECT_NE(out.find(L"Ann"), std::wstring::npos);
    EXPECT_NE(out.find(L", 09:05"), std::wstring::npos);
    // authors.count is one past the last author index, so even the size query gives 0.
    EXPECT_EQ(FormatRevisionTooltip(doc, 17006, time, doc->authors.count, nullptr, 0), 0);

    // A run inserted and then deleted: two parts, insertion first, with the
    // long deleted text wrapped into lines of at most 90 characters.
    SetCurrentAuthorName(L"Ann");
    const int ins = StampRevision(doc, kRevisionInsertedText, nullptr);
    const int del = StampRevision(doc, kRevisionDeletedText, nullptr);
    std::wstring words;
    // Five characters thirty times make 150, more than one line of 90 can hold, so the deleted
    // part has to wrap.
    for (int i = 0; i < 30; ++i) words += L"word ";
    // Escape 23 carries the insertion number and 24 the deletion number. Neither is closed, so the
    // whole text belongs to both.
    Paragraph* p = AppendTestParagraph(doc, &doc->body,
                                       Concat({FormatEscape(23, ins), FormatEscape(24, del), Units(words.c_str())}));
    RelayoutStoryItems(&doc->body, 0x7fff);
    // This length leaves out the terminator, unlike FormatRevisionTooltip, hence the extra element
    // in the buffer.
    const int length = BuildRunRevisionTooltip(doc, p, 0, nullptr, 0);
    std::wstring tip(size_t(length) + 1, L'\0');
    EXPECT_EQ(BuildRunRevisionTooltip(doc, p, 0, tip.data(), length + 1), length);
    tip.resize(size_t(length));
    EXPECT_LT(tip.find(L"Inserted"), tip.find(L"Deleted"));
    size_t lineStart = 0;
    int lines = 0;
    // Runs one step past the last character so that the final line, which has no newline after it,
    // is measured too.
    for (size_t i = 0; i <= tip.size(); ++i)
        if (i == tip.size() || tip[i] == L'\n') {
            EXPECT_LE(i - lineStart, 90u) << lines;
            lineStart = i + 1;
            ++lines;
        }
    EXPECT_GE(lines, 5);
    // The author name is set without naming a document, so it would outlast this one and reach
    // later tests.
    SetCurrentAuthorName(nullptr);
    FreeDocument(doc);
    FreeLanguageResources();
}

// An insertion over two paragraphs reads as both texts with one space, an
// object inside it as its name in brackets.
TEST(RevisionDescriptions, InsertedStretchReadsAcrossParagraphs) {
    Document* doc = NewDocument(nullptr, 0);
    const int ins = StampRevision(doc, kRevisionInsertedText, nullptr);
    InlineObject* frame = NewInlineObject(doc, 1, sizeof(FrameObject), 0);
    wcscpy(AsFrame(frame)->name, L"Pic");
    AppendTestParagraph(doc, &doc->body, Concat({Units(L"old "), FormatEscape(23, ins), Units(L"new")}));
    // The insertion is opened again in this paragraph and closed by -32768, which keeps " after"
    // out of the result.
    Paragraph* q = AppendTestParagraph(doc, &doc->body,
                                       Concat({FormatEscape(23, ins), Units(L"more"), ObjectEscape(RegisterObjectHandle(doc, frame)),
                                               FormatEscape(23, -32768), Units(L" after")}));
    RelayoutStoryItems(&doc->body, 0x7fff);
    wchar_t text[64];
    // The call starts in the second paragraph, yet "new" from the first must be found by going
    // back. The count is 3 + 1 + 4 + 5 = 13.
    const int n = GetRevisionText(doc, q, 0, ins, kRevisionInsertedText, text, 64);
    EXPECT_STREQ(text, L"new more(Pic)");
    EXPECT_EQ(n, 13);
    wchar_t small[6];
    // Six elements leave five characters: two of text and three dots. The full length 13 is still
    // returned.
    EXPECT_EQ(GetRevisionText(doc, q, 0, ins, kRevisionInsertedText, small, 6), 13);
    EXPECT_STREQ(small, L"ne...");
    FreeDocument(doc);
}

// Two changes of one word in one cycle: one revision that keeps the format
// from before the first; own inserted text is not recorded.
TEST(RevisionDescriptions, RepeatedFormatChangesInOneCycleShareTheFirstOldFormat) {
    Document* doc = NewDocument(nullptr, 0);
    const int ins = StampRevision(doc, kRevisionInsertedText, nullptr);
    Paragraph* p = AppendTestParagraph(doc, &doc->body, Units(L"word"));
    auto formatAt = [&](int offset) {
        CharFormat f;
        GetCharFormatAt(doc, p, offset, &f);
        return f;
    };
    const CharFormat original = formatAt(1);
    TrackCharFormatChange(doc, p, 0, 0, 0);
    // Tracking puts escapes into the paragraph, so the format is read at the current end and not
    // at a fixed offset.
    const int r1 = formatAt(p->length).formatRevision;
    ASSERT_GT(r1, 0);
    // The caller then applies the new size, keeping the revision fields.
    CharFormat big = formatAt(p->length);
    big.westernSize = 400;
    uint16_t units[200];
    const int n = BuildCharFormatInstructions(doc, p->paraFormat, &original, &big, units);
    std::vector<uint16_t> text = Concat({std::vector<uint16_t>(units, units + n), Units(L"word")});
    ResizeParagraphText(p, int(text.size()));
    std::copy(text.begin(), text.end(), p->text);
    TrackCharFormatChange(doc, p, 0, 0, 0);
    const CharFormat now = formatAt(p->length);
    EXPECT_EQ(now.westernSize, 400);
    EXPECT_EQ(now.formatRevision, r1);
    // By the second call the word already has size 400. A fresh record would have kept that size;
    // sharing r1 keeps the original one.
    const int kept = GetKeptFormatIndex(GetRevision(doc, r1));
    ASSERT_GE(kept, 0);
    EXPECT_EQ(doc->charFormats.items[kept].westernSize, original.westernSize);

    Paragraph* own = AppendTestParagraph(doc, &doc->body, Concat({FormatEscape(23, ins), Units(L"mine")}));
    const std::vector<uint16_t> before(own->text, own->text + own->length);
    EXPECT_EQ(TrackCharFormatChange(doc, own, 0, 0, 0), 0);
    EXPECT_EQ(std::vector<uint16_t>(own->text, own->text + own->length), before);
    FreeDocument(doc);
}

}  // namespace
