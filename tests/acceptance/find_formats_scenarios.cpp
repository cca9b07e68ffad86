// Searching for a format: the Find page's Format button and its menu, the
// format dialogs, the description under the options and No formatting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/dialog_layout.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"

namespace {

constexpr int kFindPageTemplate = 10045;
constexpr int kFindField = 11, kFormatDescription = 14;

// Whether the rectangle of the capture holds dark pixels (text).
bool InkIn(const ScreenPixels& shown, const RECT& r) {
    for (int y = std::max(0, int(r.top)); y < std::min(shown.height, int(r.bottom)); ++y)
        for (int x = std::max(0, int(r.left)); x < std::min(shown.width, int(r.right)); ++x) {
            const uint32_t c = shown.At(x, y);
            if (((c >> 16 & 0xFF) * 3 + (c >> 8 & 0xFF) * 6 + (c & 0xFF)) / 10 < 110) return true;
        }
    return false;
}

// Whether the control of the Find page shows any text inside its frame.
bool ShowsText(HWND dialog, int control) {
    HWND page = FindWindowExW(dialog, nullptr, nullptr, L"Find");
    if (!page) return false;
    RECT r = FindPlace(TemplateControlPlaces(page, kFindPageTemplate), control).rect;
    InflateRect(&r, -3, -3);
    return InkIn(CaptureWindowPixels(page), r);
}

// Three occurrences of the word, only the last of them bold.
const char kThreeNeedles[] = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 "
                             "needle one, needle two, {\\b needle} three.\\par}";

// Format > Font... of the open Find and Replace dialog (for the field that
// has the focus), Bold ticked, OK.
void AskForBold(ProgramSession& qlv, HWND dialog) {
    SetForegroundWindow(dialog);
    qlv.Press('O', kAlt);
    HWND menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (menu = qlv.FindProgramWindowOfClass(L"#32768")) != nullptr; }, 10000))
        << "the Format button shows no menu";
    ASSERT_TRUE(qlv.Settle());
    SaveWindowAsPng(menu, BuildOutputPath(L"find_format_menu.png"));
    const ScreenPixels shown = CaptureWindowPixels(menu, false);
    EXPECT_TRUE(InkIn(shown, RECT{4, 4, shown.width - 4, shown.height - 4})) << "the menu shows no items";
    qlv.Press('F');
    HWND font = qlv.WaitForWindow(L"Font");
    ASSERT_NE(font, nullptr) << "Font... opens no dialog";
    qlv.Press('B', kAlt);
    ASSERT_TRUE(qlv.Settle());
    SaveWindowAsPng(font, BuildOutputPath(L"find_format_font.png"));
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.WaitGone(font));
    ASSERT_TRUE(qlv.Settle());
}

// Closes the dialog and types over the selection, which shows where the
// hit was; the document's text then.
std::wstring MarkTheHit(ProgramSession& qlv, HWND dialog, const wchar_t* mark) {
    SetForegroundWindow(dialog);
    qlv.Press(VK_ESCAPE);
    if (!qlv.WaitGone(dialog)) return L"<the dialog stays>";
    qlv.Settle();
    qlv.Type(mark);
    qlv.Settle();
    std::wstring text;
    if (!CopyWholeText(qlv, &text)) return L"<no text copied>";
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
    return text;
}

// Replace All of the open dialog: the count it reports; the dialog closes.
std::wstring ReplaceAll(ProgramSession& qlv, HWND dialog) {
    SetForegroundWindow(dialog);
    qlv.Press('A', kAlt);
    HWND told = qlv.WaitForWindow(L"Quillora Viewer");
    if (!told) return L"<no count shown>";
    const std::wstring said = qlv.LastMessage();
    SetForegroundWindow(told);
    qlv.Press(VK_RETURN);
    qlv.WaitGone(told);
    if (!qlv.WaitGone(dialog)) return L"<the dialog stays>";
    qlv.Settle();
    return said;
}

HWND OpenReplace(ProgramSession& qlv) {
    qlv.Menu(L"&Edit", L"R&eplace...");
    HWND dialog = qlv.WaitForWindow(L"Find and Replace");
    if (dialog) qlv.Settle();
    return dialog;
}

}  // namespace

// A search for a word in bold skips the plain occurrences; the Find page
// describes the format under its options, and No formatting forgets it
// (the description and the find text go), so that the next search finds
// the first occurrence again.
TEST(AcceptanceFindFormats, ABoldSearchFindsOnlyTheBoldWordAndNoFormattingForgetsIt) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"needles.rtf", kThreeNeedles));
    ASSERT_TRUE(qlv.Start(L"/debug needles.rtf"));
    ASSERT_TRUE(qlv.WaitForView());

    qlv.Menu(L"&Edit", L"&Find...");
    HWND dialog = qlv.WaitForWindow(L"Find and Replace");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(qlv.Settle());
    // Fewer options make a shorter dialog, centred again; more give the
    // first size back at its place.
    RECT expanded{}, collapsed{}, again{};
    GetWindowRect(dialog, &expanded);
    qlv.Press('L', kAlt);  // Less
    ASSERT_TRUE(qlv.Settle());
    GetWindowRect(dialog, &collapsed);
    qlv.Press('M', kAlt);
    ASSERT_TRUE(qlv.Settle());
    GetWindowRect(dialog, &again);
    EXPECT_LT(collapsed.bottom - collapsed.top, expanded.bottom - expanded.top);
    EXPECT_NEAR((collapsed.top + collapsed.bottom) / 2, (expanded.top + expanded.bottom) / 2, 1) << "not centred";
    EXPECT_TRUE(EqualRect(&again, &expanded));
    qlv.Type(L"needle");
    AskForBold(qlv, dialog);
    if (HasFailure()) return;
    SaveWindowAsPng(dialog, BuildOutputPath(L"find_format_described.png"));
    EXPECT_TRUE(ShowsText(dialog, kFormatDescription)) << "the format is not described";
    SetForegroundWindow(dialog);
    qlv.Press(VK_RETURN);  // Find Next
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(Narrow(MarkTheHit(qlv, dialog, L"X")), "needle one, needle two, X three.");

    // Opened again the dialog still asks for bold, until No formatting.
    qlv.Menu(L"&Edit", L"&Find...");
    dialog = qlv.WaitForWindow(L"Find and Replace");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_TRUE(ShowsText(dialog, kFormatDescription)) << "the format is forgotten";
    qlv.Press('I', kAlt);  // No formatting
    ASSERT_TRUE(qlv.Settle());
    SaveWindowAsPng(dialog, BuildOutputPath(L"find_format_cleared.png"));
    EXPECT_FALSE(ShowsText(dialog, kFormatDescription)) << "the description stays";
    EXPECT_FALSE(ShowsText(dialog, kFindField)) << "the find text stays";
    qlv.Type(L"needle");
    qlv.Press('T', kAlt);  // from the start
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(Narrow(MarkTheHit(qlv, dialog, L"Y")), "Y one, needle two, X three.");
    // Closed as its close box closes it; the typing is dropped.
    std::wstring asked;
    PostMessageW(qlv.Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(AnswerExitQuestions(qlv, &asked), 0u) << "asked: " << Narrow(asked);
}

// The Replace page asks for the search formats with the find field's
// focus and for the replacement's with the replacement field's, and No
// formatting forgets those of the field that has the focus.
TEST(AcceptanceFindFormats, TheReplacePageSearchesAndReplacesWithFormats) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"needles.rtf", kThreeNeedles));
    ASSERT_TRUE(qlv.Start(L"/debug needles.rtf"));
    ASSERT_TRUE(qlv.WaitForView());

    // Only the bold needle is replaced.
    HWND dialog = OpenReplace(qlv);
    ASSERT_NE(dialog, nullptr);
    qlv.Type(L"needle");
    AskForBold(qlv, dialog);
    if (HasFailure()) return;
    qlv.Press('P', kAlt);
    qlv.Type(L"pin");
    EXPECT_EQ(Narrow(ReplaceAll(qlv, dialog)), "1 replacements were made.");

    // No formatting in the find field; the replacement made bold: the
    // two plain needles become bold pins.
    dialog = OpenReplace(qlv);
    ASSERT_NE(dialog, nullptr);
    qlv.Press('N', kAlt);
    qlv.Press('I', kAlt);
    qlv.Type(L"needle");
    qlv.Press('P', kAlt);
    AskForBold(qlv, dialog);
    if (HasFailure()) return;
    SaveWindowAsPng(dialog, BuildOutputPath(L"find_format_replacement.png"));
    EXPECT_EQ(Narrow(ReplaceAll(qlv, dialog)), "2 replacements were made.");

    // Every pin is bold now.
    dialog = OpenReplace(qlv);
    ASSERT_NE(dialog, nullptr);
    qlv.Press('N', kAlt);
    qlv.Press('I', kAlt);
    qlv.Type(L"pin");
    AskForBold(qlv, dialog);
    if (HasFailure()) return;
    qlv.Press('P', kAlt);
    qlv.Press('I', kAlt);  // the replacement's format and text go
    qlv.Type(L"pin");
    EXPECT_EQ(Narrow(ReplaceAll(qlv, dialog)), "3 replacements were made.");
    std::wstring text;
    ASSERT_TRUE(CopyWholeText(qlv, &text));
    EXPECT_EQ(Narrow(text).substr(0, 26), "pin one, pin two, pin thre");

    std::wstring asked;
    PostMessageW(qlv.Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(AnswerExitQuestions(qlv, &asked), 0u) << "asked: " << Narrow(asked);
}

// Format > Paragraph... with an alignment picked from its list: a search
// without text selects the paragraph of that alignment (from its first
// character over its mark), nothing of the others.
TEST(AcceptanceFindFormats, AParagraphSearchSelectsTheCentredParagraph) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"aligned.rtf", "{\\rtf1\\ansi left para\\par\\qc centred para\\par\\pard last para\\par}"));
    ASSERT_TRUE(qlv.Start(L"/debug aligned.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    qlv.Menu(L"&Edit", L"&Find...");
    HWND dialog = qlv.WaitForWindow(L"Find and Replace");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(qlv.Settle());
    qlv.Press('O', kAlt);
    ASSERT_TRUE(WaitUntil([&] { return qlv.FindProgramWindowOfClass(L"#32768") != nullptr; }, 10000));
    qlv.Press('P');
    HWND paragraph = qlv.WaitForWindow(L"Paragraph");
    ASSERT_NE(paragraph, nullptr) << "Paragraph... opens no dialog";
    ASSERT_TRUE(qlv.Settle());
    // The alignment list: opened, down past "(any)", "Left aligned" and
    // "Right aligned" to "Centred", closed; then OK.
    for (int i = 0; i < 4; ++i) {
        qlv.Press(VK_DOWN);
        ASSERT_TRUE(qlv.Settle());
    }
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.Settle());
    qlv.Press(VK_TAB);
    qlv.Press(VK_RETURN);
    ASSERT_TRUE(qlv.WaitGone(paragraph));
    ASSERT_TRUE(qlv.Settle());
    SetForegroundWindow(dialog);
    qlv.Press(VK_RETURN);  // Find Next, no text
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(Narrow(qlv.LastMessage()), "") << "nothing found";
    EXPECT_EQ(Narrow(MarkTheHit(qlv, dialog, L"X")), "left para\r\nXlast para");
    std::wstring asked;
    PostMessageW(qlv.Frame(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(AnswerExitQuestions(qlv, &asked), 0u) << "asked: " << Narrow(asked);
}
