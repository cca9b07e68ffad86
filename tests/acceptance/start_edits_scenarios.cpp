// Edits of a selection that begins at the very start of the text, while the
// layout still goes through a long document: the paragraph the selection
// begins with is split, joined or replaced, and what follows (undo, redo,
// resizing the window, moving through the pages) must never bring the
// layout or the view back to a paragraph the edit freed. Each edit is
// undone in the end, and the document must hold its text as it was.
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/support/long_documents.h"
#include "tests/support/program_launch.h"

namespace {

// A long document whose first paragraphs are table rows.
std::string TableFirstRtf(int sections) {
    std::string rtf = LongRtf(sections);
    std::string rows;
    for (int r = 1; r <= 3; ++r)
        rows += "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Row " + std::to_string(r) + " left\\cell Row " +
                std::to_string(r) + " right\\cell\\row\n";
    const size_t body = rtf.find("\\pard\\plain\\f0\\fs32\\b Contents");
    return rtf.insert(body, rows);
}

void Resize(ProgramSession& qlv, int width, int height) {
    SetWindowPos(qlv.Frame(), HWND_TOP, 0, 0, width, height, SWP_NOMOVE);
    ASSERT_TRUE(qlv.Settle());
}

// Copies the selection and waits until the clipboard holds the copy:
// under load the keys may reach the program after it looked idle, and the
// clipboard would still hold an earlier copy. The copy is told from that
// one by the clipboard's change count, which every change moves on (an
// earlier way, emptying the clipboard first, did nothing whenever another
// program had it open at that moment, and the earlier copy was read).
std::wstring CopyNow(ProgramSession& qlv) {
    const DWORD before = GetClipboardSequenceNumber();
    qlv.Press('C', kCtrl);
    std::wstring text;
    EXPECT_TRUE(WaitUntil([&] { return GetClipboardSequenceNumber() != before && !(text = ClipboardText()).empty(); },
                          30000))
        << "nothing was copied";
    return text;
}

// The document's whole text through Select All (twice: in a table's cell
// the first takes the cell's text) and Copy; the caret goes back to the
// start.
std::wstring WholeText(ProgramSession& qlv) {
    qlv.Press('A', kCtrl);
    qlv.Press('A', kCtrl);
    const std::wstring text = CopyNow(qlv);
    qlv.Press(VK_HOME, kCtrl);
    return text;
}

// The text without the page numbers of the contents list (the digits after
// a tab at a line's end). They are page references, which the background
// layout brings up to date only when it reaches their targets again, so
// right after an undo they may still show the pages of the edited text;
// the words are what an undo must give back at once.
std::wstring WithoutPageNumbers(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\t') {
            size_t j = i + 1;
            while (j < text.size() && text[j] >= L'0' && text[j] <= L'9') ++j;
            if (j > i + 1 && (j == text.size() || text[j] == L'\r' || text[j] == L'\n')) {
                out += L'\t';
                i = j - 1;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Where two texts part, for a failure's message.
std::string FirstDifference(const std::wstring& got, const std::wstring& want) {
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    const size_t from = at > 40 ? at - 40 : 0;
    return "at " + std::to_string(at) + " of " + std::to_string(want.size()) + ": got \"" +
           Narrow(got.substr(from, 120)) + "\", want \"" + Narrow(want.substr(from, 120)) + "\"";
}

// Find and Replace, Replace All of `what` by nothing.
void ReplaceAll(ProgramSession& qlv, const std::wstring& what) {
    qlv.Menu(L"&Edit", L"R&eplace...");
    HWND dialog = qlv.WaitForWindow(L"Find and Replace");
    ASSERT_NE(dialog, nullptr);
    qlv.Type(what);
    qlv.Press('A', kAlt);
    ASSERT_TRUE(qlv.Settle());
    // The count of replacements may come in a box of its own.
    for (HWND told; (told = qlv.FindProgramWindow(L"Quillora Viewer")) != nullptr;) {
        SetForegroundWindow(told);
        qlv.Press(VK_RETURN);
        ASSERT_TRUE(qlv.WaitGone(told));
    }
    SetForegroundWindow(dialog);
    qlv.Press(VK_ESCAPE);
    ASSERT_TRUE(qlv.WaitGone(dialog));
    ASSERT_TRUE(qlv.Settle());
}

// Each edit of a selection from the start, then undo, redo and undo again
// with resizing and paging between, in the document given.
void EditFromTheStartAndUndo(const std::string& rtf) {
    enum Edit { kDelete, kBackspace, kCut, kTypeOver, kPasteOver, kReplace };
    const struct {
        const char* what;
        Edit edit;
    } edits[] = {{"Delete", kDelete},          {"Backspace", kBackspace},    {"Cut", kCut},
                 {"typing over", kTypeOver}, {"paste over", kPasteOver}, {"Replace All", kReplace}};
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"long.rtf", rtf));
    ASSERT_TRUE(qlv.Start(L"/debug long.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    const std::wstring original = WithoutPageNumbers(WholeText(qlv));
    ASSERT_NE(original.find(L"Contents"), std::wstring::npos) << Narrow(original.substr(0, 200));
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        // The clipboard holds the document's first lines, a table's
        // rows among them where it begins with one.
        qlv.Press(VK_HOME, kCtrl);
        for (int i = 0; i < 4; ++i) qlv.Press(VK_DOWN, kShift);
        CopyNow(qlv);
        qlv.Press(VK_HOME, kCtrl);
        if (e.edit != kReplace)
            for (int i = 0; i < 3; ++i) qlv.Press(VK_DOWN, kShift);
        switch (e.edit) {
            case kDelete: qlv.Press(VK_DELETE); break;
            case kBackspace: qlv.Press(VK_BACK); break;
            case kCut: qlv.Press('X', kCtrl); break;
            case kTypeOver: qlv.Type(L"x"); break;
            case kPasteOver: qlv.Press('V', kCtrl); break;
            case kReplace: ReplaceAll(qlv, L"Contents^a"); break;
        }
        ASSERT_TRUE(qlv.Settle());
        Resize(qlv, 760, 560);
        qlv.Press(VK_NEXT);
        qlv.Press(VK_NEXT);
        qlv.Press('Z', kCtrl);
        Resize(qlv, 1000, 740);
        qlv.Press('Y', kCtrl);
        qlv.Press(VK_END, kCtrl);
        qlv.Press('Z', kCtrl);
        qlv.Press(VK_HOME, kCtrl);
        qlv.Press(VK_NEXT);
        ASSERT_EQ(qlv.WaitForExit(0), DWORD(STILL_ACTIVE)) << "the program ended";
        ASSERT_TRUE(qlv.Settle());
        EXPECT_TRUE(qlv.PageShows());
        std::wstring now = WithoutPageNumbers(WholeText(qlv));
        EXPECT_TRUE(now == original) << "the text after the undo differs from the document's "
                                     << FirstDifference(now, original);
        // The edit was made, and is made again by Redo.
        qlv.Press('Y', kCtrl);
        EXPECT_FALSE(WithoutPageNumbers(WholeText(qlv)) == original) << "the edit changed nothing";
        qlv.Press('Z', kCtrl);
        now = WithoutPageNumbers(WholeText(qlv));
        EXPECT_TRUE(now == original) << "the second undo left the text changed " << FirstDifference(now, original);
    }
    PostMessageW(qlv.Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(AnswerExitQuestions(qlv), 0u);
}

}  // namespace

TEST(AcceptanceStartEdits, EditsOfASelectionFromTheStartAreUndoneWhileTheLayoutRuns) {
    EditFromTheStartAndUndo(LongRtf(60));
}

TEST(AcceptanceStartEdits, EditsOfASelectionFromATableAtTheStartAreUndoneWhileTheLayoutRuns) {
    EditFromTheStartAndUndo(TableFirstRtf(60));
}

TEST(AcceptanceStartEdits, TheDeleteKeyTakesTheCharacterOrTheWordAfterTheCaret) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"short.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 one two three\\par last\\par}"));
    ASSERT_TRUE(qlv.Start(L"/debug short.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    const auto firstLine = [&] {
        const std::wstring text = WholeText(qlv);
        return text.substr(0, text.find_first_of(L"\r\n"));
    };
    const struct {
        const char* what;
        WORD modifiers;
        const wchar_t* left;
    } steps[] = {{"Delete", 0, L"ne two three"}, {"Ctrl+Delete", kCtrl, L"two three"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        qlv.Press(VK_HOME, kCtrl);
        qlv.Press(VK_DELETE, s.modifiers);
        ASSERT_TRUE(qlv.Settle());
        EXPECT_EQ(Narrow(firstLine()), Narrow(s.left));
    }
    // At the end of a paragraph Delete joins the next one to it.
    qlv.Press(VK_END);
    qlv.Press(VK_DELETE);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(Narrow(firstLine()), "two threelast");
    PostMessageW(qlv.Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(AnswerExitQuestions(qlv), 0u);
}
