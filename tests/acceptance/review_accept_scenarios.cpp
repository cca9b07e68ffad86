// Tracked changes accepted and rejected as a user does it, in every format
// that carries them: Accept All and Reject All from the menu, and one change
// at a time after Next Change. What another program then reads of the copied
// text is the text the changes leave.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/support/word_fixtures.h"
#include "tests/support/zip_package.h"

namespace {

// One paragraph with a deleted and an inserted run (author and date given),
// and a paragraph after it whose mark must stay. Shown: "Kept gone added
// here." and "Second line.".
const std::string kChangesRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}{\\*\\revtbl{Unknown;}{Ann;}}\\f0\\fs28 "
    "Kept {\\deleted\\revauthdel1\\revdttmdel1722575493 gone }{\\revised\\revauth1\\revdttm1722575493 added }here.\\par "
    "Second line.\\par}";

const char kOdtHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
    "office:version=\"1.2\"><office:body><office:text>";

std::string OdtChange(const char* id, const char* kind, const std::string& inner) {
    return std::string("<text:changed-region text:id=\"") + id + "\"><text:" + kind +
           "><office:change-info><dc:creator>Ann</dc:creator><dc:date>2006-12-13T10:05:00</dc:date>"
           "</office:change-info>" + inner + "</text:" + kind + "></text:changed-region>";
}

bool WriteChangesOdt(const std::wstring& path) {
    const std::string content =
        std::string(kOdtHead) + "<text:tracked-changes>" + OdtChange("c1", "deletion", "<text:p>gone </text:p>") +
        OdtChange("c2", "insertion", "") + "</text:tracked-changes>" +
        "<text:p>Kept <text:change text:change-id=\"c1\"/><text:change-start text:change-id=\"c2\"/>added "
        "<text:change-end text:change-id=\"c2\"/>here.</text:p><text:p>Second line.</text:p>"
        "</office:text></office:body></office:document-content>";
    return WriteZipPackage(path, {{"mimetype", "application/vnd.oasis.opendocument.text", 0}, {"content.xml", content}});
}

// The copied text with its line ends as one "|" each and no trailing ones.
std::wstring Lines(std::wstring text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r') continue;
        out += text[i] == L'\n' ? L'|' : text[i];
    }
    while (!out.empty() && out.back() == L'|') out.pop_back();
    return out;
}

void TrackedChangesCommand(ProgramSession& qlv, wchar_t key) {
    qlv.Menu(L"E&xtras", L"&Tracked Changes");
    qlv.Press(WORD(key));
    ASSERT_TRUE(qlv.Settle(60000));
}

// The whole text as another program reads it, its lines joined by "|"
// (the copy leaves text that is still marked deleted out).
void ExpectCopy(ProgramSession& qlv, const wchar_t* expected, const char* step) {
    std::wstring text;
    ASSERT_TRUE(CopyWholeText(qlv, &text)) << step;
    EXPECT_EQ(Lines(text), expected) << step;
}

}  // namespace

TEST(AcceptanceReview, AcceptAndRejectChangeTheTextOfEveryFormat) {
    struct Format {
        const char* what;
        const wchar_t* name;
    };
    // tracked-runs.doc: the same RTF saved as Word 97 by another word
    // processor, which writes the revision properties its own way.
    const Format formats[] = {{"RTF", L"changes.rtf"},
                              {"Word 97", L"changes.doc"},
                              {"Word 97 of another program", L"tracked-runs.doc"},
                              {"Word 6", L"changes95.doc"},
                              {"OpenDocument", L"changes.odt"}};
    for (const Format& f : formats) {
        SCOPED_TRACE(f.what);
        ProgramSession qlv;
        const std::wstring name = f.name;
        const bool written = name == L"tracked-runs.doc" ? qlv.CopyIn(TestDataPath(L"readers\\tracked-runs.doc"), name)
                             : name == L"changes.rtf"     ? qlv.Put(name, kChangesRtf)
                             : name == L"changes.doc"   ? WriteWordFromRtf(kChangesRtf, qlv.Path(name), 2)
                             : name == L"changes95.doc" ? WriteWordFromRtf(kChangesRtf, qlv.Path(name), 13)
                                                        : WriteChangesOdt(qlv.Path(name));
        ASSERT_TRUE(written);
        ASSERT_TRUE(qlv.Start(L"/debug " + name));  // the log names the exit questions
        ASSERT_TRUE(qlv.WaitForView());
        const wchar_t* const kept = L"Kept added here.|Second line.";
        ExpectCopy(qlv, kept, "as read");

        // Accept All: the deleted words go, the inserted stay, both
        // paragraphs stay.
        TrackedChangesCommand(qlv, L'L');
        ExpectCopy(qlv, kept, "accept all");
        qlv.Press('Z', kCtrl);
        ASSERT_TRUE(qlv.Settle(60000));
        ExpectCopy(qlv, kept, "accept all undone");

        // Reject All: the inserted words go, the deleted stay.
        TrackedChangesCommand(qlv, L'H');
        ExpectCopy(qlv, L"Kept gone here.|Second line.", "reject all");
        qlv.Press('Z', kCtrl);
        ASSERT_TRUE(qlv.Settle(60000));
        ExpectCopy(qlv, kept, "reject all undone");

        // One at a time: the deletion accepted, then the insertion rejected.
        TrackedChangesCommand(qlv, L'N');
        TrackedChangesCommand(qlv, L'A');
        ExpectCopy(qlv, kept, "the deletion accepted");
        // Reject All now shows whether the deleted words really went.
        TrackedChangesCommand(qlv, L'H');
        ExpectCopy(qlv, L"Kept here.|Second line.", "the deletion accepted, then reject all");
        qlv.Press('Z', kCtrl);
        ASSERT_TRUE(qlv.Settle(60000));
        qlv.Press(VK_HOME, kCtrl);
        TrackedChangesCommand(qlv, L'N');
        TrackedChangesCommand(qlv, L'R');
        ExpectCopy(qlv, L"Kept here.|Second line.", "the insertion rejected");
        EXPECT_TRUE(qlv.PageShows());
        PostMessageW(qlv.Frame(), WM_CLOSE, 0, 0);
        EXPECT_EQ(AnswerExitQuestions(qlv), 0u);
    }
}

// Review Changes > Accept All: the dialog closes when no change is left
// and the page shows its text at once (no F9 needed).
TEST(AcceptanceReview, AcceptAllInTheReviewDialogShowsThePageAtOnce) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"changes.rtf", kChangesRtf));
    ASSERT_TRUE(qlv.Start(L"/debug changes.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    qlv.Menu(L"E&xtras", L"&Review Changes...");
    HWND dialog = qlv.WaitForWindow(L"Review Changes");
    ASSERT_NE(dialog, nullptr);
    qlv.Press('L', kAlt);
    ASSERT_TRUE(qlv.WaitGone(dialog)) << "the dialog stayed with no change left";
    ASSERT_TRUE(qlv.Settle());
    EXPECT_TRUE(qlv.PageShows()) << "the page is blank after Accept All";
    ExpectCopy(qlv, L"Kept added here.|Second line.", "accept all in the dialog");
    PostMessageW(qlv.Frame(), WM_CLOSE, 0, 0);
    EXPECT_EQ(AnswerExitQuestions(qlv), 0u);
}

// The review dialog's buttons act only on what it lists: comments alone
// leave them grey; a word made italic while changes are tracked is listed
// as a change of formatting and can be accepted.
TEST(AcceptanceReview, TheReviewDialogListsFormatChangesAndGreysWhatItCannotDo) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"noted.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 One"
                                      "{\\*\\atnid A}{\\*\\atnauthor Ann}\\chatn{\\*\\annotation{\\*\\atnref 1}a note}"
                                      " two three.\\par}"));
    // "/debug2" logs each row the list draws.
    ASSERT_TRUE(qlv.Start(L"/debug2 noted.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    // Accept, Reject, Accept all, Reject all as the log gives them ("1" can act).
    auto buttonsAfter = [&](size_t mark) {
        const std::wstring log = qlv.Log();
        const size_t at = log.rfind(L"Review buttons: ");
        return at == std::wstring::npos || at < mark ? std::wstring() : log.substr(at + 16, 7);
    };
    size_t mark = qlv.Log().size();
    qlv.Menu(L"E&xtras", L"&Review Changes...");
    HWND dialog = qlv.WaitForWindow(L"Review Changes");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(buttonsAfter(mark), L"0 0 0 0") << "buttons that can act with no change listed";
    qlv.Press(VK_ESCAPE);
    ASSERT_TRUE(qlv.WaitGone(dialog));

    // Track changes on, the first word made italic.
    qlv.Menu(L"E&xtras", L"&Tracked Changes");
    qlv.Press('T');
    ASSERT_TRUE(qlv.Settle());
    qlv.Press(VK_HOME, kCtrl);
    qlv.Press(VK_RIGHT, kCtrl | kShift);
    qlv.Press('I', kCtrl);
    ASSERT_TRUE(qlv.Settle());
    mark = qlv.Log().size();
    qlv.Menu(L"E&xtras", L"&Review Changes...");
    dialog = qlv.WaitForWindow(L"Review Changes");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_NE(qlv.Log().find(L"Review row: ", mark), std::wstring::npos) << "the change of formatting is not listed";
    EXPECT_EQ(buttonsAfter(mark), L"1 1 1 1");
    qlv.Press(VK_ESCAPE);
    ASSERT_TRUE(qlv.WaitGone(dialog));
    PostMessageW(qlv.Frame(), WM_CLOSE, 0, 0);
    EXPECT_EQ(AnswerExitQuestions(qlv), 0u);
}

// Accept the Change after Next Change leaves the accepted words selected, in
// the formats whose changes are opened and closed by codes in the text: a
// copy then gives another program just those words.
TEST(AcceptanceReview, AcceptingTheSelectedChangeKeepsItsWordsSelected) {
    for (const wchar_t* name : {L"changes.rtf", L"changes.odt"}) {
        SCOPED_TRACE(Narrow(name));
        ProgramSession qlv;
        ASSERT_TRUE(std::wstring(name) == L"changes.rtf" ? qlv.Put(name, kChangesRtf) : WriteChangesOdt(qlv.Path(name)));
        ASSERT_TRUE(qlv.Start(L"/debug " + std::wstring(name)));
        ASSERT_TRUE(qlv.WaitForView());
        TrackedChangesCommand(qlv, L'N');  // the deleted "gone "
        TrackedChangesCommand(qlv, L'N');  // the inserted "added "
        TrackedChangesCommand(qlv, L'A');
        const DWORD before = GetClipboardSequenceNumber();
        qlv.Press('C', kCtrl);
        ASSERT_TRUE(qlv.Settle());
        EXPECT_EQ(qlv.LastMessage(), L"") << "the copy found no text selected";
        ASSERT_TRUE(WaitUntil([&] { return GetClipboardSequenceNumber() != before; }, 5000)) << "nothing was copied";
        EXPECT_EQ(ClipboardText(), L"added ");
        PostMessageW(qlv.Frame(), WM_CLOSE, 0, 0);
        EXPECT_EQ(AnswerExitQuestions(qlv), 0u);
    }
}

// A copy of words that are all tracked as deleted copies nothing (the
// clipboard takes the text the changes leave) and says so; what was copied
// before must stay there for the user to paste, in this program and in
// others. It was let go first, and another program then read nothing.
TEST(AcceptanceReview, CopyingOnlyDeletedWordsKeepsTheEarlierCopy) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"changes.rtf", kChangesRtf));
    ASSERT_TRUE(qlv.Start(L"/debug changes.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    TrackedChangesCommand(qlv, L'N');  // the deleted "gone "
    TrackedChangesCommand(qlv, L'N');  // the inserted "added "
    DWORD before = GetClipboardSequenceNumber();
    qlv.Press('C', kCtrl);
    ASSERT_TRUE(qlv.Settle());
    ASSERT_TRUE(WaitUntil([&] { return GetClipboardSequenceNumber() != before; }, 5000)) << "nothing was copied";
    TrackedChangesCommand(qlv, L'P');  // back to "gone "
    qlv.Press('C', kCtrl);
    const HWND box = qlv.WaitForWindow(L"");
    ASSERT_NE(box, nullptr) << "no message";
    EXPECT_EQ(qlv.LastMessage(), L"Nothing was copied.");
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.WaitGone(box));
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(ClipboardText(), L"added ");
    // Pasted in the program, the earlier copy comes in too.
    qlv.Press(VK_END, kCtrl);
    qlv.Press('V', kCtrl);
    ASSERT_TRUE(qlv.Settle());
    std::wstring text;
    ASSERT_TRUE(CopyWholeText(qlv, &text));
    EXPECT_EQ(Lines(text), L"Kept added here.|Second line.added ");
    PostMessageW(qlv.Frame(), WM_CLOSE, 0, 0);
    EXPECT_EQ(AnswerExitQuestions(qlv), 0u);
}
