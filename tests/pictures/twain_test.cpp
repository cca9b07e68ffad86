// Scanning through the platform's TWAIN source manager: where it is found,
// no scanner (the prefix's default source can't open), and a data source
// of the tests' own put in as the default: a 1-bit image normalised,
// cancelling, a cancelled transfer and a second one, a failing open, the
// capabilities set, and the source selection dialog.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "pictures/twain_scanner.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {

std::wstring Environment(const wchar_t* name) {
    wchar_t value[2048] = L"";
    GetEnvironmentVariableW(name, value, 2048);
    return value;
}

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

std::wstring TwainFolderFile(const wchar_t* name) {
    wchar_t windows[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    return std::wstring(windows) + L"\\twain_64\\" + name;
}

bool SameBytes(const std::wstring& a, const std::wstring& b) {
    FILE* fa = _wfopen(a.c_str(), L"rb");
    FILE* fb = _wfopen(b.c_str(), L"rb");
    bool same = fa && fb;
    while (same) {
        const int ca = fgetc(fa), cb = fgetc(fb);
        same = ca == cb;
        if (ca == EOF || cb == EOF) break;
    }
    if (fa) fclose(fa);
    if (fb) fclose(fb);
    return same;
}

// Our data source in place of the prefix's placeholder "sane.ds", which
// is kept aside and put back. Each test runs in a process of its own, so
// no source is loaded when a test starts.
class TestSourceInstalled {
public:
    explicit TestSourceInstalled(bool install = true) {
        const std::wstring ours = TestProgramFolder() + L"twain_test_source.dll";
        const bool oursThere = SameBytes(target, ours);
        if (!install) {
            // Only a source of ours left behind is taken away.
            if (oursThere) Restore();
            return;
        }
        if (!oursThere && GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
            MoveFileExW(target.c_str(), backup.c_str(), MOVEFILE_REPLACE_EXISTING);
        installed = CopyFileW(ours.c_str(), target.c_str(), FALSE) != 0;
    }
    ~TestSourceInstalled() {
        if (installed) Restore();
    }
    bool installed = false;

private:
    void Restore() {
        if (GetFileAttributesW(backup.c_str()) != INVALID_FILE_ATTRIBUTES)
            MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
        else
            DeleteFileW(target.c_str());
    }
    std::wstring target = TwainFolderFile(L"sane.ds"), backup = TwainFolderFile(L"sane.ds.qlvkept");
};

struct Acquired {
    HGLOBAL dib;
    std::string log;
};

Acquired Acquire(const wchar_t* scenario, int pixelType) {
    SetEnvironmentVariableW(L"QLV_TWAIN_SCENARIO", scenario);
    SetEnvironmentVariableW(L"QLV_TWAIN_LOG", L"");
    HGLOBAL dib = AcquireFromScanner(nullptr, pixelType);
    return {dib, Narrow(Environment(L"QLV_TWAIN_LOG"))};
}

}  // namespace

TEST(TwainScanning, SourceManagerByFullPathAndNoScanner) {
    wchar_t path[MAX_PATH + 20];
    GetTwainSourceManagerPath(path, MAX_PATH + 20);
#ifdef _WIN64
    EXPECT_NE(wcsstr(path, L"\\system32\\twain_32.dll"), nullptr) << Narrow(path);
#endif
    EXPECT_EQ(path[1], L':');
    EXPECT_EQ(IsTwainAvailable(), 1);
    TwainEntry entry = nullptr;
    HMODULE library = LoadTwainSourceManager(&entry);
    ASSERT_NE(library, nullptr);
    EXPECT_NE(entry, nullptr);
    EXPECT_NE(GetTwainWindow(), nullptr);
    UnloadTwainSourceManager(library);
    EXPECT_EQ(GetTwainWindow(), nullptr);
    // The prefix's own default source has no device: nothing comes back
    // after every close step.
    TestSourceInstalled prefixAsItIs(false);
    EXPECT_EQ(AcquireFromScanner(nullptr, 0), nullptr);
    EXPECT_EQ(GetTwainWindow(), nullptr);
}

TEST(TwainScanning, ScenariosWithTheTestSource) {
    TestSourceInstalled source;
    ASSERT_TRUE(source.installed);
    struct Case {
        const wchar_t* scenario;
        int pixelType;
        bool image;
        const char* log;
    } cases[] = {
        {L"image", 1, true,
         "open;cap 1=1/1;cap 4353=0/7;cap 4355=0/7;cap 257=0/4;enable;transfer;end-transfer;disable;close;"},
        {L"image", 0, true, "open;cap 1=1/1;cap 4353=0/7;cap 4355=0/7;enable;transfer;end-transfer;disable;close;"},
        {L"image", 4, true,
         "open;cap 1=1/1;cap 4353=0/7;cap 4355=0/7;cap 257=2/4;enable;transfer;end-transfer;disable;close;"},
        {L"cancel", 2, false, "open;cap 1=1/1;cap 4353=0/7;cap 4355=0/7;cap 257=1/4;enable;disable;close;"},
        {L"cancel_then_image", 0, true,
         "open;cap 1=1/1;cap 4353=0/7;cap 4355=0/7;enable;transfer-cancelled;transfer;end-transfer;disable;close;"},
        {L"fail_open", 8, false, "open-refused;"},
    };
    std::printf("%-18s %5s %6s  %s\n", "scenario", "pixel", "image", "what the source was asked");
    for (const Case& c : cases) {
        const Acquired a = Acquire(c.scenario, c.pixelType);
        std::printf("%-18s %5d %6s  %s\n", Narrow(c.scenario).c_str(), c.pixelType, a.dib ? "yes" : "none",
                    a.log.c_str());
        EXPECT_EQ(a.dib != nullptr, c.image) << Narrow(c.scenario);
        EXPECT_EQ(a.log, c.log) << Narrow(c.scenario);
        if (!a.dib) continue;
        // Normalised: palette {black, white}, every bit inverted.
        const auto* p = static_cast<const uint8_t*>(GlobalLock(a.dib));
        EXPECT_EQ(p[40] | p[41] | p[42], 0);
        EXPECT_EQ(p[44] & p[45] & p[46], 255);
        EXPECT_EQ(p[48], 0x55);
        EXPECT_EQ(p[49], 0xAA);
        EXPECT_EQ(p[52], 0x0F);
        GlobalUnlock(a.dib);
        GlobalFree(a.dib);
    }
    // A DIB that is already {black, white} stays as it is.
    HGLOBAL plain = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 56);
    auto* q = static_cast<uint8_t*>(GlobalLock(plain));
    BITMAPINFOHEADER h = {40, 16, 2, 1, 1, BI_RGB, 8, 0, 0, 2, 2};
    memcpy(q, &h, 40);
    q[44] = q[45] = q[46] = 255;
    q[48] = 0x12;
    GlobalUnlock(plain);
    NormaliseMonochromeDib(plain);
    EXPECT_EQ(static_cast<uint8_t*>(GlobalLock(plain))[48], 0x12);
    GlobalUnlock(plain);
    GlobalFree(plain);
}

TEST(TwainScanning, TheSelectionDialogIsTheManagers) {
    TestSourceInstalled source;
    ASSERT_TRUE(source.installed);
    bool seen = false;
    std::thread closer([&seen] {
        for (int i = 0; i < 200 && !seen; ++i) {
            HWND dialog = FindWindowW(L"#32770", nullptr);
            if (dialog && GetDlgItem(dialog, 1001)) {
                seen = true;
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            }
            Sleep(25);
        }
    });
    EXPECT_EQ(SelectTwainSource(nullptr, 1), 1);
    closer.join();
    EXPECT_TRUE(seen);
    EXPECT_EQ(SelectTwainSource(nullptr, 0), 1);
}
