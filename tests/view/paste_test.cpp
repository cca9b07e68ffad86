// Pasting through the real system clipboard: text cut or copied in the
// view comes back at the cursor (one undo step each), a whole document is
// pasted without its closing empty paragraph, and what other programs put
// there (Unicode, 8-bit and RTF data, broken files among them) is read by
// the program's readers without harm.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/message_box.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/undo_records.h"
#include "layout/line_records.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/shell_language_builder.h"
#include "tests/view/clip_test_support.h"
#include "tests/view/view_window_fixture.h"
#include "view/clipboard_state.h"
#include "view/clipboard_text.h"
#include "view/paste_spacing.h"
#include "view/paste_text.h"
#include "view/view_commands.h"
#include "view/view_cursor.h"
#include "view/view_record.h"

namespace {

using Texts = std::vector<std::wstring>;

}  // namespace

TEST(PasteText, CutAndPasteThroughTheCommandsWithUndo) {
    ClipTestLock lock;
    Document* doc = DocumentOf({L"one two three", L"second line"});
    ViewWindowFixture f(doc, 600, 400);
    UndoHistoryGuard undoGuard{doc};
    View* view = f.view();
    ASSERT_TRUE(view);
    // Nothing selected: cut is disabled, the clipboard stays as it was.
    Caret(view, Nth(doc, 0), 2);
    EXPECT_EQ(RunRow(view, 5701), -1);

    Select(view, Nth(doc, 0), 4, Nth(doc, 0), 8);
    ASSERT_EQ(RunRow(view, 5701), 1);
    EXPECT_EQ(StoryTexts(&doc->body), (Texts{L"one three", L"second line"}));
    EXPECT_TRUE(IsClipboardFormatAvailable(ProgramClipboardFormat()));
    ASSERT_EQ(RunUndoRedo(view, 1), 1);
    EXPECT_EQ(StoryTexts(&doc->body), (Texts{L"one two three", L"second line"}));
    ASSERT_EQ(RunUndoRedo(view, 0), 1);
    EXPECT_EQ(StoryTexts(&doc->body), (Texts{L"one three", L"second line"}));

    Caret(view, Nth(doc, 1), 7);
    ASSERT_EQ(RunRow(view, 5703), 1);
    EXPECT_EQ(StoryTexts(&doc->body), (Texts{L"one three", L"second two line"}));
    EXPECT_EQ(view->cursorKind, kCursorCaret);
    EXPECT_EQ(view->cursor.pos.paragraph, Nth(doc, 1));
    EXPECT_EQ(view->cursor.pos.offset, 11);
    // Pasting never uses the clipboard up.
    ASSERT_EQ(RunRow(view, 5703), 1);
    EXPECT_EQ(StoryTexts(&doc->body), (Texts{L"one three", L"second two two line"}));
    ASSERT_EQ(RunUndoRedo(view, 1), 1);
    ASSERT_EQ(RunUndoRedo(view, 1), 1);
    EXPECT_EQ(StoryTexts(&doc->body), (Texts{L"one three", L"second line"}));

    // Delete takes the text without touching the clipboard.
    Select(view, Nth(doc, 1), 0, Nth(doc, 1), 7);
    ASSERT_EQ(RunRow(view, 5705), 1);
    EXPECT_EQ(StoryTexts(&doc->body), (Texts{L"one three", L"line"}));
    Caret(view, Nth(doc, 1), 0);
    ASSERT_EQ(RunRow(view, 5703), 1);
    EXPECT_EQ(StoryTexts(&doc->body), (Texts{L"one three", L"two line"}));
    ReleaseClipboardData();
}

// Text over a paragraph end splits the paragraph it goes into; over a
// selection it replaces the selection.
TEST(PasteText, ParagraphsSplitAndJoinAtBothEnds) {
    ClipTestLock lock;
    Document* doc = DocumentOf({L"abc", L"def", L"ghi"});
    ViewWindowFixture f(doc, 600, 400);
    UndoHistoryGuard undoGuard{doc};
    View* view = f.view();
    Select(view, Nth(doc, 0), 1, Nth(doc, 1), 2);
    ASSERT_EQ(CopyOrCutSelection(view, kClipCopy), 1);
    Caret(view, Nth(doc, 2), 1);
    ASSERT_EQ(PasteFromClipboard(view), 1);
    EXPECT_EQ(StoryTexts(&doc->body), (Texts{L"abc", L"def", L"gbc", L"dehi"}));
    EXPECT_EQ(view->cursor.pos.paragraph, Nth(doc, 3));
    EXPECT_EQ(view->cursor.pos.offset, 2);
    ASSERT_EQ(RunUndoRedo(view, 1), 1);
    EXPECT_EQ(StoryTexts(&doc->body), (Texts{L"abc", L"def", L"ghi"}));

    Select(view, Nth(doc, 2), 0, Nth(doc, 2), 3);
    ASSERT_EQ(PasteFromClipboard(view), 1);
    EXPECT_EQ(StoryTexts(&doc->body), (Texts{L"abc", L"def", L"bc", L"de"}));
    ASSERT_EQ(RunUndoRedo(view, 1), 1);
    EXPECT_EQ(StoryTexts(&doc->body), (Texts{L"abc", L"def", L"ghi"}));
    ReleaseClipboardData();
}

TEST(PasteText, AWholeDocumentLeavesItsClosingParagraphOutAtTheEnd) {
    const struct {
        int offset;
        Texts expected;
    } cases[] = {
        {1, {L"TS1", L"S2"}},        // the end of the last paragraph
        {0, {L"S1", L"S2", L"T"}},  // elsewhere the paste ends a paragraph
    };
    for (const auto& c : cases) {
        Document* source = DocumentOf({L"S1", L"S2"});
        Document* doc = DocumentOf({L"T"});
        ViewWindowFixture f(doc, 400, 300);
        UndoHistoryGuard undoGuard{doc};
        Caret(f.view(), Nth(doc, 0), c.offset);
        ASSERT_EQ(PasteIntoView(f.view(), source, nullptr, 0, 1), 1);
        EXPECT_EQ(StoryTexts(&doc->body), c.expected) << c.offset;
        FreeDocument(source);
    }
}

// A paste under change tracking is marked inserted; the text before it
// is not.
TEST(PasteText, TrackedPasteIsMarkedInserted) {
    ClipTestLock lock;
    Document* doc = DocumentOf({L"abc", L"xyz"});
    ViewWindowFixture f(doc, 600, 400);
    UndoHistoryGuard undoGuard{doc};
    View* view = f.view();
    Select(view, Nth(doc, 1), 0, Nth(doc, 1), 3);
    ASSERT_EQ(CopyOrCutSelection(view, kClipCopy), 1);
    doc->tracking.trackChanges = 1;
    Caret(view, Nth(doc, 0), 1);
    ASSERT_EQ(PasteFromClipboard(view), 1);
    EXPECT_EQ(StoryTexts(&doc->body), (Texts{L"axyzbc", L"xyz"}));
    Paragraph* p = Nth(doc, 0);
    CharFormat before, inside;
    ASSERT_GE(GetCharFormatAt(doc, p, 0, &before), 0);
    int at = 0;
    while (at < p->length && p->text[at] != L'x') ++at;
    ASSERT_GE(GetCharFormatAt(doc, p, at, &inside), 0);
    EXPECT_EQ(before.insertionRevision, 0);
    EXPECT_NE(inside.insertionRevision, 0);
    doc->tracking.trackChanges = 0;
    // Copied without tracking, the marked text comes back unmarked.
    Select(view, p, at, p, at + 3);
    ASSERT_EQ(CopyOrCutSelection(view, kClipCopy), 1);
    Caret(view, Nth(doc, 1), 3);
    ASSERT_EQ(PasteFromClipboard(view), 1);
    EXPECT_EQ(StoryTexts(&doc->body), (Texts{L"axyzbc", L"xyzxyz"}));
    Paragraph* q = Nth(doc, 1);
    for (int i = 0; i < q->length; ++i) {
        CharFormat c;
        ASSERT_GE(GetCharFormatAt(doc, q, i, &c), 0);
        EXPECT_EQ(c.insertionRevision, 0) << i;
    }
    ReleaseClipboardData();
}

// Text another program put on the clipboard: Unicode before 8-bit text,
// broken and long lines in paragraphs that a paragraph can hold.
TEST(PasteText, OutsideTextIsReadSafely) {
    ClipTestLock lock;
    const std::string wideXY("x\0\r\0\n\0y\0\0\0", 10);
    const std::string longLine(70000, 'L');
    const struct {
        const char* what;
        UINT format;
        std::string bytes;
        Texts expected;  // empty: only checked to be sound
    } cases[] = {
        {"unicode with a line end", CF_UNICODETEXT, wideXY, {L"Ax", L"yB"}},
        {"code page 1252", CF_TEXT, std::string("caf\xe9\0", 5), {L"Acaf\u00e9B"}},
        {"a line longer than a paragraph", CF_TEXT, longLine + '\0', {}},
        {"mixed line ends", CF_TEXT, CorpusBytes("txt/gen_line_endings_mixed.txt"), {}},
        {"NUL bytes", CF_TEXT, CorpusBytes("txt/gen_nul_bytes.txt"), {}},
        {"odd-length UTF-16", CF_UNICODETEXT, CorpusBytes("txt/gen_utf16le_odd_length.txt"), {}},
    };
    for (const auto& c : cases) {
        if (c.bytes.empty()) {
            std::printf("corpus folder absent: %s skipped\n", c.what);
            continue;
        }
        Document* doc = DocumentOf({L"AB"});
        ViewWindowFixture f(doc, 400, 300);
        UndoHistoryGuard undoGuard{doc};
        Caret(f.view(), Nth(doc, 0), 1);
        ASSERT_TRUE(PutOutsideData({{c.format, c.bytes}})) << c.what;
        ASSERT_EQ(PasteFromClipboard(f.view()), 1) << c.what;
        const Texts texts = StoryTexts(&doc->body);
        if (!c.expected.empty()) {
            EXPECT_EQ(texts, c.expected) << c.what;
        }
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front().substr(0, 1), L"A") << c.what;
        EXPECT_EQ(texts.back().substr(texts.back().size() - 1), L"B") << c.what;
        for (const Paragraph* p = doc->body.first; p; p = p->next) {
            EXPECT_LE(p->length, kMaxParagraphUnits) << c.what;
            for (int i = 0; i < p->length; ++i) {
                ASSERT_GT(p->text[i], 4) << c.what << " holds no escapes";
            }
        }
        ASSERT_EQ(RunUndoRedo(f.view(), 1), 1) << c.what;
        EXPECT_EQ(StoryTexts(&doc->body), (Texts{L"AB"})) << c.what;
        // A layout run still to be resumed stands in the story, not in the
        // pasted paragraphs the undo took out (they go with the redo step).
        if (const LayoutContext* run = doc->mainLayout; run && run->nextParagraph) {
            bool inStory = false;
            for (const Paragraph* p = doc->body.first; p; p = p->next) inStory = inStory || p == run->nextParagraph;
            EXPECT_TRUE(inStory) << c.what;
        }
    }
}

// RTF from another program goes through the RTF reader, its formats with
// it; broken RTF files are survived.
TEST(PasteText, OutsideRtfIsReadByTheReader) {
    ClipTestLock lock;
    ShippedTexts texts;  // the RTF reader's keyword list
    ASSERT_TRUE(texts.Loaded());
    {
        Document* doc = DocumentOf({L"AB"});
        ViewWindowFixture f(doc, 400, 300);
        UndoHistoryGuard undoGuard{doc};
        Caret(f.view(), Nth(doc, 0), 1);
        ASSERT_TRUE(PutOutsideData({{RtfClipboardFormat(), "{\\rtf1\\ansi {\\b bold} plain}"},
                                    {CF_TEXT, std::string("not this\0", 9)}}));
        ASSERT_EQ(PasteFromClipboard(f.view()), 1);
        const Texts pasted = StoryTexts(&doc->body);
        ASSERT_FALSE(pasted.empty());
        EXPECT_EQ(pasted.front(), L"Abold plain");
        EXPECT_EQ(pasted.back(), L"B");
        Paragraph* p = Nth(doc, 0);
        CharFormat a, b;
        ASSERT_GE(GetCharFormatAt(doc, p, 0, &a), 0);
        int at = 0;
        while (at < p->length && p->text[at] != L'b') ++at;
        ASSERT_GE(GetCharFormatAt(doc, p, at, &b), 0);
        EXPECT_NE(a.attrFlags & kCharWeightBits, 7);
        EXPECT_EQ(b.attrFlags & kCharWeightBits, 7);
    }
    // A damaged file may be refused with a message: answered, not left open.
    struct AnsweredBoxes {
        AnsweredBoxes() { SetMessageHook([](uint32_t) { return IDOK; }); }
        ~AnsweredBoxes() { SetMessageHook(nullptr); }
    } answered;
    for (const char* name : {"rtf/lo_hostile_abi4817.rtf", "rtf/lo_hostile_forcepoint-96.rtf",
                             "rtf/lo_hostile_popstate-1.rtf", "rtf/lo_hostile_CVE-2010-3333-1.rtf",
                             "rtf/trunc_tika_testRTFVarious_half.rtf"}) {
        const std::string bytes = CorpusBytes(name);
        if (bytes.empty()) {
            std::printf("corpus folder absent: %s skipped\n", name);
            continue;
        }
        Document* doc = DocumentOf({L"AB"});
        ViewWindowFixture f(doc, 400, 300);
        UndoHistoryGuard undoGuard{doc};
        Caret(f.view(), Nth(doc, 0), 1);
        ASSERT_TRUE(PutOutsideData({{RtfClipboardFormat(), bytes}}));
        PasteFromClipboard(f.view());
        const Texts pasted = StoryTexts(&doc->body);
        ASSERT_FALSE(pasted.empty()) << name;
        EXPECT_EQ(pasted.front().substr(0, 1), L"A") << name;
    }
}

namespace {

// CF_HTML as another program writes it: the header's offsets around a
// fragment marked inside a page.
std::string HtmlClipboardData(const std::string& fragment) {
    const std::string before = "<html><body><!--StartFragment-->", after = "<!--EndFragment--></body></html>";
    char header[200];
    const int headerSize = 105;
    const int start = headerSize + int(before.size()), end = start + int(fragment.size());
    std::snprintf(header, sizeof header,
                  "Version:1.0\r\nStartHTML:%010d\r\nEndHTML:%010d\r\nStartFragment:%010d\r\nEndFragment:%010d\r\n",
                  headerSize, end + int(after.size()), start, end);
    return std::string(header) + before + fragment + after;
}

}  // namespace

// HTML from another program is read by the HTML reader from its fragment;
// a page that points at files outside its own folder or at the network
// is read without them, and the paste leaves no temporary files.
TEST(PasteText, OutsideHtmlIsReadByTheReader) {
    ClipTestLock lock;
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    const struct {
        const char* what;
        std::string fragment;
        Texts expected;
    } cases[] = {
        {"formats and a list", "x <b>bold</b> y<ul><li>one</li><li>two</li></ul>", {L"Ax bold y", L"one", L"two", L"B"}},
        {"pictures from outside the folder",
         "<img src=\"file:///C:/windows/win.ini\"><img src=\"\\\\server\\share\\a.gif\"><img src=\"http://x.org/a.gif\">t",
         {L"At", L"B"}},
    };
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    auto tempFiles = [&]() {
        int n = 0;
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW((std::wstring(temp) + L"qlv*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do ++n;
            while (FindNextFileW(h, &fd));
            FindClose(h);
        }
        return n;
    };
    for (const auto& c : cases) {
        Document* doc = DocumentOf({L"AB"});
        ViewWindowFixture f(doc, 400, 300);
        UndoHistoryGuard undoGuard{doc};
        Caret(f.view(), Nth(doc, 0), 1);
        const int filesBefore = tempFiles();
        ASSERT_TRUE(PutOutsideData({{HtmlClipboardFormat(), HtmlClipboardData(c.fragment)},
                                    {CF_TEXT, std::string("not this\0", 9)}}));
        ASSERT_EQ(PasteFromClipboard(f.view()), 1) << c.what;
        const Texts pasted = StoryTexts(&doc->body);
        EXPECT_EQ(pasted, c.expected) << c.what;
        EXPECT_EQ(tempFiles(), filesBefore) << c.what;
        if (c.fragment.find("<b>") != std::string::npos) {
            Paragraph* p = Nth(doc, 0);
            int at = 0;
            while (at < p->length && p->text[at] != L'b') ++at;
            CharFormat b;
            ASSERT_GE(GetCharFormatAt(doc, p, at + 1, &b), 0);
            EXPECT_EQ(b.attrFlags & kCharWeightBits, 7) << c.what;
        }
    }
}

// With the spacing rule on, the spaces where text was cut out become one,
// and pasted text gets the spaces its neighbours need (none after an
// opening parenthesis, none before a full stop). Off, nothing changes.
TEST(PasteText, SpacingRuleAtCutsAndPastes) {
    ClipTestLock lock;
    const uint32_t wordA = GetViewOptionWordA(), wordB = GetViewOptionWordB();
    const struct {
        const char* what;
        const wchar_t* text;
        int from, to;
        bool on;
        const wchar_t* after;
    } cuts[] = {
        {"the word alone", L"one two three", 4, 7, true, L"one three"},
        {"with the space after it", L"one two three", 4, 8, true, L"one three"},
        {"with the space before it", L"one two three", 3, 7, true, L"one three"},
        {"rule off", L"one two three", 4, 7, false, L"one  three"},
    };
    for (const auto& c : cuts) {
        SetViewOptionWords(c.on ? wordA | kViewOptionJoinSpacing : wordA & ~kViewOptionJoinSpacing, wordB);
        Document* doc = DocumentOf({c.text});
        ViewWindowFixture f(doc, 400, 300);
        UndoHistoryGuard undoGuard{doc};
        Select(f.view(), Nth(doc, 0), c.from, Nth(doc, 0), c.to);
        ASSERT_EQ(RunRow(f.view(), 5701), 1) << c.what;
        EXPECT_EQ(StoryTexts(&doc->body), (Texts{c.after})) << c.what;
    }
    const struct {
        const char* what;
        const wchar_t* text;
        int caret;
        bool on;
        const wchar_t* after;
    } pastes[] = {
        {"between two words without spaces", L"onethree", 3, true, L"one two three"},
        {"spaces already there collapse", L"one  three", 4, true, L"one two three"},
        {"after an opening parenthesis", L"(three", 1, true, L"(two three"},
        {"before a full stop", L"one.", 3, true, L"one two."},
        {"rule off", L"onethree", 3, false, L"onetwothree"},
    };
    for (const auto& c : pastes) {
        SetViewOptionWords(c.on ? wordA | kViewOptionJoinSpacing : wordA & ~kViewOptionJoinSpacing, wordB);
        Document* doc = DocumentOf({L"two", c.text});
        ViewWindowFixture f(doc, 400, 300);
        UndoHistoryGuard undoGuard{doc};
        Select(f.view(), Nth(doc, 0), 0, Nth(doc, 0), 3);
        ASSERT_EQ(RunRow(f.view(), 5702), 1) << c.what;  // copy
        Caret(f.view(), Nth(doc, 1), c.caret);
        ASSERT_EQ(RunRow(f.view(), 5703), 1) << c.what;
        EXPECT_EQ(StoryTexts(&doc->body), (Texts{L"two", c.after})) << c.what;
    }
    SetViewOptionWords(wordA, wordB);
}
