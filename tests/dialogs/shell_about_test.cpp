// The title window's painting, the About dialog and the version texts.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "dialog_fixture.h"
#include "graphics/device_context.h"
#include "graphics/pens_brushes.h"
#include "shell/about_splash.h"
#include "services/application_record.h"
#include "services/settings.h"
#include "tests/support/png_writer.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {

class AboutTest : public DialogTest {
protected:
    // The application record, the settings and the splash state outlive a single test, so each one
    // starts from fixed values. The record is copied before its user name and program folder are
    // overwritten, since TearDown puts both back from that copy.
    void SetUp() override {
        DialogTest::SetUp();
        saved = App();
        wcscpy(App().userName, L"ada");
        // The title pictures lie beside the test programs.
        wcscpy(App().programFolder, TestProgramFolder().c_str());
        // A null value leaves both settings unset: 18347 names a picture of the user's own and
        // 18539 the update service's address. Without this, a value written by one test would
        // reach the next.
        WriteSettingString(SettingId(1012), SettingId(18347), nullptr);
        WriteSettingString(SettingId(1012), SettingId(18539), nullptr);
        // The width must be back at zero here, because the About dialog test relies on a title
        // area that has not been measured.
        Splash() = SplashState{nullptr, {}, 0, 0, 0, 8};
    }
    void TearDown() override {
        // This answers 0 when no title window is up, so tests that never open one can share the
        // same TearDown.
        DestroySplashWindow();
        wcscpy(App().userName, saved.userName);
        wcscpy(App().programFolder, saved.programFolder);
        DialogTest::TearDown();
    }
    ApplicationRecord saved;
};

// Paints the title area into a memory bitmap; the count of dark (text)
// pixels in the rows from y0 to y1.
struct PaintedSplash {
    // The order matters: measuring sets the width and height in Splash(), and the bitmap is then
    // made in that size. pictureMissing is set before painting, as the opposite of what
    // MeasureSplash answers. The object releases both contexts at its end, so it must not be
    // copied.
    explicit PaintedSplash(const wchar_t* picture) {
        screen = GetWindowDeviceContext(nullptr);
        wcscpy(Splash().picturePath, picture);
        Splash().pictureMissing = MeasureSplash(screen, picture) ? 0 : 1;
        memory = CreateMemoryDeviceContext(screen, Splash().width, Splash().height);
        RECT area{0, 0, Splash().width, Splash().height};
        PaintSplash(memory, &area, 1);
    }
    ~PaintedSplash() {
        ReleaseMemoryDeviceContext(memory);
        ReleaseWindowDeviceContext(nullptr, screen);
    }
    // Row y1 itself is not counted, and an empty range gives 0.
    int DarkPixels(int y0, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < Splash().width; ++x) {
                const COLORREF c = GetPixel(GetDCHandle(memory), x, y);
                // The three channels are added up: black text gives 0 and counts, a middle grey of
                // 128 gives 384 and does not. A point outside the bitmap reads as CLR_INVALID,
                // which adds up to 765 and so passes as light.
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 150) ++n;
            }
        return n;
    }
    COLORREF At(int x, int y) const { return GetPixel(GetDCHandle(memory), x, y); }
    void Save(const wchar_t* name) const {
        SaveBitmapAsPng(GetDCHandle(memory), Splash().width, Splash().height, BuildOutputPath(name));
    }
    DeviceContext* screen;
    DeviceContext* memory;
};

}  // namespace

TEST_F(AboutTest, VersionNumbersUserLineAndUpdateAddress) {
    EXPECT_EQ(GetVersionYear(), 2006);
    // 131526 is 2 * 65536 + 454; the low word, 454, is the number the update address below carries
    // as rev.
    EXPECT_EQ(GetRevisionNumber(), 131526);
    EXPECT_EQ(IsLanguageFileOfThisBuild(), 1);
    wchar_t line[300];
    struct {
        const wchar_t* user;
        const wchar_t* shown;
    } users[] = {{L"ada", L"Licensed to: ADA"}, {L"qlv", L"Unregistered copy"}, {L"QLV", L"Unregistered copy"}};
    for (const auto& u : users) {
        wcscpy(App().userName, u.user);
        FormatUserLine(line, 300);
        EXPECT_STREQ(line, u.shown);
    }
    // The update service's scheme and host are a setting; by default a
    // reserved name that never resolves, over https.
    wchar_t address[600];
    BuildUpdateCheckAddress(address, 600);
    const std::wstring a = address;
    EXPECT_EQ(a.rfind(L"https://", 0), 0u) << a;
    const std::wstring host = a.substr(8, a.find(L'/', 8) - 8);
    EXPECT_GE(host.size(), 8u);
    EXPECT_EQ(host.substr(host.size() - 8), L".invalid") << a;
    EXPECT_NE(a.find(L"/cgi-local/update.py?lang=us&app=qlv&ver=2006&rev=454&serial=Viewer"), std::wstring::npos) << a;
    // The setting ends in a slash and the path begins with one; the address expected below has
    // just one between them.
    WriteSettingString(SettingId(1012), SettingId(18539), L"https://updates.example.org/");
    BuildUpdateCheckAddress(address, 600);
    EXPECT_EQ(std::wstring(address).rfind(L"https://updates.example.org/cgi-local/update.py?", 0), 0u) << address;
    // No other scheme is taken.
    WriteSettingString(SettingId(1012), SettingId(18539), L"file://c:/windows/system32/calc.exe");
    BuildUpdateCheckAddress(address, 600);
    EXPECT_EQ(std::wstring(address).rfind(L"https://", 0), 0u) << address;
}

TEST_F(AboutTest, PictureChoiceByScreenColoursAndSetting) {
    ScratchFolder folder;
    // The folder needs its closing backslash, because file names are joined straight onto it.
    wcscpy(App().programFolder, (folder.Path() + L"\\").c_str());
    // Two bytes are enough, since the choice does not depend on a picture that can be read.
    WriteBytesFile(folder.File(L"qlv.bmp"), {'B', 'M'});
    wchar_t path[261];
    // The first argument is the screen's colour count as Windows reports it, where -1 stands for
    // more than 256 colours. Only then is qlvhi.bmp preferred, and qlv.bmp takes its place if that
    // file does not exist.
    ChooseSplashPicture(256, path, 261);
    EXPECT_EQ(std::wstring(path), folder.File(L"qlv.bmp"));
    ChooseSplashPicture(-1, path, 261);  // no qlvhi.bmp
    EXPECT_EQ(std::wstring(path), folder.File(L"qlv.bmp"));
    WriteBytesFile(folder.File(L"qlvhi.bmp"), {'B', 'M'});
    ChooseSplashPicture(-1, path, 261);
    EXPECT_EQ(std::wstring(path), folder.File(L"qlvhi.bmp"));
    ChooseSplashPicture(16, path, 261);
    EXPECT_EQ(std::wstring(path), folder.File(L"qlv.bmp"));
    // The user's own picture goes before both files. The test creates nothing at this path, so the
    // name is handed on as it was set.
    WriteSettingString(SettingId(1012), SettingId(18347), L"c:\\pictures\\own.bmp");
    ChooseSplashPicture(-1, path, 261);
    EXPECT_STREQ(path, L"c:\\pictures\\own.bmp");
}

TEST_F(AboutTest, WithoutPictureAGreyFramedBoxHoldsAllTextsWithOneOnlyTheVersion) {
    const std::wstring picture = TestProgramFolder() + L"qlvhi.bmp";
    // Both values are taken from the box without a picture and used again in the second block to
    // judge the one with a picture.
    int withoutWidth = 0, m = 0;
    {
        PaintedSplash p(L"c:\\no\\such\\picture.bmp");
        ASSERT_EQ(Splash().pictureMissing, 1);
        m = Splash().lineStep;
        withoutWidth = Splash().width;
        EXPECT_EQ(Splash().height, 16 * m);
        p.Save(L"splash_without_picture.png");
        // Framed in stock brush 16, filled with stock brush 8.
        BrushSpec fill, frame;
        GetBrushSpec(GetStockBrush(8), &fill);
        GetBrushSpec(GetStockBrush(16), &frame);
        EXPECT_EQ(p.At(0, 0), frame.colour);
        EXPECT_EQ(p.At(Splash().width - 1, Splash().height - 1), frame.colour);
        EXPECT_EQ(p.At(Splash().width - 3, 3 * m + 1), fill.colour);
        // With a line step of 16 the box is 256 high and bottom is 240, so the texts start at rows
        // 8, 40, 96 and 208, and each band looked at is 28 rows high.
        const int bottom = Splash().height - m;
        // Version (8), program line (8 + 2m), licence (y - 9m), user (y - 2m).
        for (int top : {8, 8 + 2 * m, bottom - 9 * m, bottom - 2 * m}) {
            SCOPED_TRACE(top);
            EXPECT_GT(p.DarkPixels(top, top + 2 * m - 4), 20);
        }
        // The gap between program line and licence must be empty, rows 72 to 94 at a step of 16,
        // which shows that neither text runs into the other.
        EXPECT_EQ(p.DarkPixels(8 + 4 * m, bottom - 9 * m - 1), 0);
    }
    {
        PaintedSplash p(picture.c_str());
        ASSERT_EQ(Splash().pictureMissing, 0);
        // The texts can widen the area beyond 400, but it is never narrower than that.
        EXPECT_EQ(Splash().width, withoutWidth > 400 ? withoutWidth : 400);
        EXPECT_EQ(Splash().height, 240);
        p.Save(L"splash_with_picture.png");
        // The picture's light sky at the top right; the version line only.
        const COLORREF sky = p.At(Splash().width / 2, 4);
        EXPECT_GT(GetBValue(sky), 200);
        EXPECT_GT(p.DarkPixels(8, 8 + 2 * m - 4), 20);
        EXPECT_EQ(p.DarkPixels(8 + 2 * m, 8 + 4 * m - 4), 0);
    }
}

TEST_F(AboutTest, AboutDialogMeasuresItselfAndFitsItsClientToTheTitleArea) {
    wcscpy(App().programFolder, TestProgramFolder().c_str());
    ChooseSplashPicture(-1, Splash().picturePath, 261);
    ASSERT_EQ(Splash().width, 0);  // never measured
    RECT client{};
    std::wstring caption;
    DialogDriver d;
    // The dialog is gone once RunAboutDialog returns, so its size and caption are copied out while
    // it is open.
    d.Then([&](HWND dialog) {
         GetClientRect(dialog, &client);
         wchar_t text[100];
         GetWindowTextW(dialog, text, 100);
         caption = text;
         SaveDialogPng(dialog, L"about_with_picture.png");
     })
        .Then([](HWND dialog) { DialogDriver::Command(dialog, IDOK); });
    EXPECT_EQ(d.Run([] { return RunAboutDialog(nullptr); }), 1);
    EXPECT_FALSE(d.Stuck());
    EXPECT_EQ(caption, L"About Quillora Viewer");
    EXPECT_EQ(client.right, Splash().width);
    EXPECT_EQ(client.bottom, Splash().height);
    EXPECT_EQ(Splash().width, 400);
}

TEST_F(AboutTest, TitleWindowIsShownCentredAndTakenDown) {
    HWND window = ShowSplashWindow();
    ASSERT_NE(window, nullptr);
    wchar_t name[32];
    GetClassNameW(window, name, 32);
    EXPECT_STREQ(name, L"WPTITLE");
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsWindowEnabled(window));
    RECT r;
    GetWindowRect(window, &r);
    // The outer window rectangle equals the painted area, so the window has no border or caption
    // adding to its size.
    EXPECT_EQ(r.right - r.left, Splash().width);
    EXPECT_EQ(r.bottom - r.top, Splash().height);
    EXPECT_EQ(DestroySplashWindow(), 1);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(DestroySplashWindow(), 0);
}
