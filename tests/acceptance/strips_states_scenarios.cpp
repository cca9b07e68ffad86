// What the tool strips show a user: their buttons greyed, pressed or
// offered as the document in front and its selection allow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/screen_pixels.h"
#include "tests/support/window_capture.h"
#include "test_locations.h"

namespace {

HWND FormattingStrip(const ProgramSession& qlv) {
    return FindWindowExW(qlv.Frame(), nullptr, L"DVCTLSTRIP", L"Formatting");
}

// Pixels drawn in a colour rather than a grey: an offered button's picture
// has them, a greyed one has none.
int ColouredPixels(const ScreenPixels& p) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const uint32_t c = p.At(x, y);
            const int r = int(c >> 16) & 0xFF, g = int(c >> 8) & 0xFF, b = int(c) & 0xFF;
            if (std::max({r, g, b}) - std::min({r, g, b}) > 80) ++n;
        }
    return n;
}

// Hands the file to the running program as the shell's Open does and waits
// for its window to come to the front.
bool OpenInProgram(ProgramSession& qlv, const std::wstring& name) {
    RunningProgram second;
    if (!second.Start(qlv.Folder() + L"qlv.exe", L"\"" + qlv.Path(name) + L"\"", qlv.Folder())) return false;
    second.Wait(30000);
    return WaitUntil([&] { return qlv.Title().find(name) != std::wstring::npos; }, 30000) && qlv.WaitForView();
}

// Files made write-protected for a scenario are given back their write
// permission at its end, so that its folder can go.
struct Unlocked {
    std::vector<std::wstring> paths;
    ~Unlocked() {
        for (const std::wstring& p : paths) SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
};

bool CloseInProgram(ProgramSession& qlv, const std::wstring& name) {
    qlv.Press(VK_F4, kCtrl);
    return WaitUntil([&] { return qlv.Title().find(name) == std::wstring::npos; }, 20000) && qlv.Settle();
}

}  // namespace

// A write-protected file greys the Formatting strip's switches whatever its
// format, and the same file when writable offers them. (A write-protected
// OpenDocument, HTML or text file kept them offered, so that an RTF, Word
// or Pocket Word file looked locked beside it.)
TEST(AcceptanceStrips, AWriteProtectedFileGreysTheFormattingSwitchesInEveryFormat) {
    struct Format {
        const char* name;
        const wchar_t* extension;
        std::string bytes;          // written by the scenario, or
        const wchar_t* corpus;      // a corpus file
    };
    const std::string line = "A letter with a line of text for the strips.";
    const std::vector<Format> formats = {
        {"rtf", L".rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 " + line + "\\par}", nullptr},
        {"text", L".txt", line + "\r\n", nullptr},
        {"html", L".html", "<html><body><p>" + line + "</p></body></html>", nullptr},
        {"opendocument", L".odt", "", L"odt/odfdo_list.odt"},
        {"word97", L".doc", "", L"doc/poi_simple.doc"},
        {"word6", L".doc", "", L"doc95/poi_Word6.doc"},
        {"pocketword", L".pwd", "", L"pwd/synthetic_pwd2_formatting.pwd"},
        {"native", L".qld", "", nullptr},
    };
    ProgramSession qlv;
    Unlocked unlock;
    ASSERT_TRUE(qlv.Start(L"/N"));
    ASSERT_TRUE(qlv.WaitForFrame());
    HWND strip = FormattingStrip(qlv);
    ASSERT_NE(strip, nullptr);
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        const std::wstring stem(f.name, f.name + strlen(f.name));
        const std::wstring open = L"open_" + stem + f.extension, locked = L"locked_" + stem + f.extension;
        std::wstring source = f.corpus ? CorpusFile(f.corpus) : std::wstring();
        if (!f.corpus && f.bytes.empty()) source = WindowsPathOf(QLV_BUILD_DIR) + L"\\sample.qld";
        if (f.corpus && source.empty()) continue;  // the corpus is not beside the checkout
        for (const std::wstring& name : {open, locked}) {
            ASSERT_TRUE(source.empty() ? qlv.Put(name, f.bytes) : qlv.CopyIn(source, name));
            // A copy takes the attributes of its source: the corpus is read-only.
            unlock.paths.push_back(qlv.Path(name));
            ASSERT_TRUE(SetFileAttributesW(qlv.Path(name).c_str(),
                                           name == locked ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL));
        }
        ASSERT_TRUE(OpenInProgram(qlv, open));
        const ScreenPixels offered = CaptureWindowPixels(strip);
        ASSERT_TRUE(CloseInProgram(qlv, open));
        ASSERT_TRUE(OpenInProgram(qlv, locked));
        const ScreenPixels greyed = CaptureWindowPixels(strip);
        SaveWindowAsPng(strip, BuildOutputPath((L"strips_" + locked + L".png").c_str()));
        ASSERT_TRUE(CloseInProgram(qlv, locked));
        EXPECT_FALSE(greyed == offered) << "the write-protected file's strip looks like the writable one's";
        EXPECT_LT(ColouredPixels(greyed) * 2, ColouredPixels(offered))
            << "offered " << ColouredPixels(offered) << ", write-protected " << ColouredPixels(greyed);
    }
    EXPECT_EQ(qlv.Quit(), 0u);
}

namespace {

// The text the program last gave a status line item ("/debug2" logs each
// as "Status <item>: <text>"); empty when none.
std::wstring LastStatusText(const ProgramSession& qlv, int item) {
    const std::wstring log = qlv.Log(), key = L"Status " + std::to_wstring(item) + L": ";
    const size_t at = log.rfind(key);
    if (at == std::wstring::npos) return L"";
    const size_t from = at + key.size(), end = log.find_first_of(L"\r\n", from);
    return log.substr(from, end == std::wstring::npos ? std::wstring::npos : end - from);
}

}  // namespace

// The status line says whether typing inserts or types over from the start,
// and follows the Insert key. (It stayed empty until its item was clicked.)
TEST(AcceptanceStrips, TheStatusLineShowsInsertOrOverwriteAsTheInsertKeySwitchesIt) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 Typed over.\\par}"));
    ASSERT_TRUE(qlv.Start(L"/debug2 letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    auto shows = [&](const wchar_t* text) {
        return WaitUntil([&] { return LastStatusText(qlv, 7764) == text; }, 10000);
    };
    EXPECT_TRUE(shows(L"INS")) << "at the start: \"" << Narrow(LastStatusText(qlv, 7764)) << "\"";
    qlv.Press(VK_INSERT);
    EXPECT_TRUE(shows(L"OVR")) << "after Insert: \"" << Narrow(LastStatusText(qlv, 7764)) << "\"";
    qlv.Press(VK_INSERT);
    EXPECT_TRUE(shows(L"INS")) << "after Insert again: \"" << Narrow(LastStatusText(qlv, 7764)) << "\"";
    EXPECT_EQ(qlv.Quit(), 0u);
}

// A font typed into the Formatting strip's font box is taken by the whole
// selection of a writable document; a write-protected one greys the box,
// so that the same tries change nothing. (The box took the name and showed
// it while the text stayed as it was.)
TEST(AcceptanceStrips, AWriteProtectedDocumentTakesNoFontFromTheFontBox) {
    const std::string letter =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs28 A letter set in a serif face.\\par}";
    ProgramSession qlv;
    Unlocked unlock;
    ASSERT_TRUE(qlv.Put(L"open.rtf", letter));
    ASSERT_TRUE(qlv.Put(L"locked.rtf", letter));
    unlock.paths.push_back(qlv.Path(L"locked.rtf"));
    ASSERT_TRUE(SetFileAttributesW(qlv.Path(L"locked.rtf").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(qlv.Start(L"/debug /N"));
    ASSERT_TRUE(qlv.WaitForFrame());
    HWND strip = FormattingStrip(qlv);
    ASSERT_NE(strip, nullptr);
    struct Try {
        const wchar_t* name;
        bool takes;
    };
    for (const Try& t : {Try{L"open.rtf", true}, Try{L"locked.rtf", false}}) {
        SCOPED_TRACE(Narrow(t.name));
        ASSERT_TRUE(OpenInProgram(qlv, t.name));
        qlv.Press('A', kCtrl);
        ASSERT_TRUE(qlv.Settle());
        const ScreenPixels strips = CaptureWindowPixels(strip), page = CaptureWindowPixels(qlv.View());
        // The style box, then the font box.
        const std::vector<std::pair<int, int>> fields = ListFields(strips);
        ASSERT_GE(fields.size(), 2u);
        qlv.Click(strip, (fields[1].first + fields[1].second) / 2, strips.height / 2);
        qlv.Press('A', kCtrl);
        qlv.Type(L"Arial");
        qlv.Press(VK_RETURN);
        // The pointer away from the strip, so that no tooltip stands on it.
        RECT view;
        GetWindowRect(qlv.View(), &view);
        SetCursorPos((view.left + view.right) / 2, (view.top + view.bottom) / 2);
        ASSERT_TRUE(qlv.Settle());
        SaveWindowAsPng(qlv.Frame(), BuildOutputPath((L"strips_font_box_" + std::wstring(t.name) + L".png").c_str()));
        EXPECT_EQ(!(CaptureWindowPixels(qlv.View()) == page), t.takes) << "the text's face";
        EXPECT_EQ(!(CaptureWindowPixels(strip) == strips), t.takes) << "the strip";
        // Closed; a changed document asks first whether to close it anyway.
        qlv.Press(VK_F4, kCtrl);
        HWND question = nullptr;
        const std::wstring name = t.name;
        ASSERT_TRUE(WaitUntil([&] {
            question = qlv.FindProgramWindow(L"");  // any window but the frame
            return question || qlv.Title().find(name) == std::wstring::npos;
        }));
        EXPECT_EQ(question != nullptr, t.takes) << "the question whether to close it with its changes: " << Narrow(qlv.LastMessage());
        if (question) {
            qlv.Press('Y');
            EXPECT_TRUE(qlv.WaitGone(question));
        }
        ASSERT_TRUE(qlv.Settle());
    }
    EXPECT_EQ(qlv.Quit(), 0u);
}

// Without a document the strips offer only what works without one (a new
// document, opening one): a document offers the rest, and closing the last
// one greys them again and empties the boxes, as at the start. (Every
// button was offered at a start without a document, and the strips kept
// the closed document's font, size and switches.)
TEST(AcceptanceStrips, WithoutADocumentTheStripsGreyWhatNeedsOne) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 "
                                       "A {\\b bold} start.\\par}"));
    ASSERT_TRUE(qlv.Start(L"/N"));
    ASSERT_TRUE(qlv.WaitForFrame());
    HWND formatting = FormattingStrip(qlv), standard = FindWindowExW(qlv.Frame(), nullptr, L"DVCTLSTRIP", L"Standard"),
         viewStrip = FindWindowExW(qlv.Frame(), nullptr, L"DVCTLSTRIP", L"View");
    ASSERT_NE(formatting, nullptr);
    ASSERT_NE(standard, nullptr);
    ASSERT_NE(viewStrip, nullptr);
    const ScreenPixels startFormatting = CaptureWindowPixels(formatting), startStandard = CaptureWindowPixels(standard),
                       startView = CaptureWindowPixels(viewStrip);
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"strips_without_a_document.png"));

    ASSERT_TRUE(OpenInProgram(qlv, L"letter.rtf"));
    qlv.Press(VK_RIGHT);
    qlv.Press(VK_RIGHT);
    qlv.Press(VK_RIGHT, kShift);  // "b" of the bold word: Cut, Copy and Bold pressed
    qlv.Menu(L"&View", L"&Normal");  // the View strip's Normal view pressed
    ASSERT_TRUE(qlv.Settle());
    const ScreenPixels documentFormatting = CaptureWindowPixels(formatting);
    EXPECT_LT(ColouredPixels(startFormatting) * 2, ColouredPixels(documentFormatting))
        << "without a document " << ColouredPixels(startFormatting) << ", with one "
        << ColouredPixels(documentFormatting);
    EXPECT_LT(ColouredPixels(startStandard) * 2, ColouredPixels(CaptureWindowPixels(standard)))
        << "the Standard strip";

    ASSERT_TRUE(CloseInProgram(qlv, L"letter.rtf"));
    SaveWindowAsPng(qlv.Frame(), BuildOutputPath(L"strips_after_the_last_document.png"));
    EXPECT_TRUE(CaptureWindowPixels(formatting) == startFormatting) << "the Formatting strip is not as at the start";
    EXPECT_TRUE(CaptureWindowPixels(standard) == startStandard) << "the Standard strip is not as at the start";
    EXPECT_TRUE(CaptureWindowPixels(viewStrip) == startView) << "the View strip is not as at the start";
    EXPECT_EQ(qlv.Quit(), 0u);
}
