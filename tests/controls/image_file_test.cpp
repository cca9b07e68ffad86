// The image file: built beside the test program, read back, and bad files
// refused without reading past them.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "controls/button_images.h"
#include "controls/tool_strip_definitions.h"
#include "controls/ui_bitmaps.h"
#include "controls_fixture.h"
#include "dialogs/message_box.h"
#include "graphics/device_context.h"
#include "graphics/fonts.h"
#include "services/application_record.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {

std::vector<uint8_t> ShippedImageFile() { return ReadBytesFile(TestProgramFolder() + L"qlv.iwr"); }

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

int gMessages = 0;
int CountMessage(uint32_t) {
    ++gMessages;
    return 0;
}

class ImageFile : public ControlsTest {};

}  // namespace

TEST_F(ImageFile, ShippedFileHoldsTheStripsAndTheTreeImages) {
    const std::vector<uint8_t> bytes = ShippedImageFile();
    ASSERT_GT(bytes.size(), 32u);
    EXPECT_GE(U32(bytes, 8), 10u);  // tree images, document and template pictures, frame link marks, buttons
    ASSERT_GE(App().extraImageCount, 6u);
    for (uint32_t i = 0; i < 6; ++i) {
        const uint32_t at = App().extraImagePositions[i];
        ASSERT_LT(at + 8, bytes.size());
        EXPECT_EQ(0, memcmp(&bytes[at], "\x89PNG", 4)) << "strip " << i;
    }
    // The images stand in the order of their ids.
    const uint32_t first = FindButtonImageNumber(6001);
    ASSERT_NE(first, 0u);
    for (int id = 6002; id <= 6006; ++id) EXPECT_EQ(FindButtonImageNumber(id), first + uint32_t(id - 6001));
    // The pictures start-up and frame painting ask for by id.
    for (int id : {6026, 6027, 6114, 6115}) EXPECT_NE(FindButtonImageNumber(id), 0u) << id;
    EXPECT_EQ(FindButtonImageNumber(4711), 0u);
    // Every strip decodes to 810 x 128.
    for (int index = 0; index < 6; ++index) {
        HBITMAP strip = LoadUiBitmap(index, 0);
        ASSERT_TRUE(strip) << index;
        BITMAP bm = {};
        GetObjectW(strip, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 810);
        EXPECT_EQ(bm.bmHeight, 128);
        DeleteObject(strip);
    }
    EXPECT_FALSE(LoadUiBitmap(6, 0));
}

TEST_F(ImageFile, ImagesDrawByNumberAndNothingOutsideTheTable) {
    ControlHost host(64, 32);
    host.PaintAll(RGB(255, 255, 255));
    HDC hdc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(GetDC(nullptr), 64, 32);
    HGDIOBJ old = SelectObject(hdc, bitmap);
    PatBlt(hdc, 0, 0, 64, 32, WHITENESS);
    DeviceContext* dc = GetDeviceContextForHDC(nullptr, hdc, kDCMemory);
    EXPECT_EQ(DrawButtonImage(dc, 0, 0, FindButtonImageNumber(6001), 1), 1);
    EXPECT_EQ(DrawButtonImage(dc, 20, 0, 0, 1), 0);
    EXPECT_EQ(DrawButtonImage(dc, 20, 0, 100 + GetButtonImageCount(), 1), 0);
    EXPECT_EQ(DrawButtonImage(dc, 20, 0, 99, 1), 0);
    EXPECT_EQ(DrawButtonImage(dc, 40, 0, FindButtonImageNumber(6003), 0), 1);  // the disabled look
    GdiFlush();
    // The closed folder: its outline at (1, 5), its inside yellow, its corner transparent.
    EXPECT_EQ(GetPixel(hdc, 1, 5), RGB(64, 48, 0));
    EXPECT_EQ(GetPixel(hdc, 5, 9), RGB(248, 216, 104));
    EXPECT_EQ(GetPixel(hdc, 0, 0), RGB(255, 255, 255));
    int drawn = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x) drawn += GetPixel(hdc, x, y) != RGB(255, 255, 255);
    EXPECT_EQ(drawn, 0);
    // The disabled look is drawn in the shadow colour only.
    EXPECT_EQ(GetPixel(hdc, 40 + 3, 2), GetSysColor(COLOR_BTNSHADOW));
    ForgetDCInFonts(dc);
    DeleteDeviceContext(dc);
    SelectObject(hdc, old);
    DeleteObject(bitmap);
    DeleteDC(hdc);
}

// The buttons a user looks for first show pictures (the icon theme's, with
// their shading), not flat tiles of two or three colours with letters.
TEST_F(ImageFile, TheCommonButtonsShowPictures) {
    HDC hdc = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 24, 24);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(hdc, bitmap);
    DeviceContext* dc = GetDeviceContextForHDC(nullptr, hdc, kDCMemory);
    // New, Open, Save, Print, Cut, Copy, Paste, Undo, Redo, Find, Bold, Italic, Underline.
    for (int command : {5600, 5601, 5620, 5613, 3061, 3060, 3062, 1204, 1205, 5707, 5903, 5904, 5905}) {
        const uint32_t image = GetCommandImageId(FindCommandIndex(command), 1);
        ASSERT_NE(image, 0u) << command;
        PatBlt(hdc, 0, 0, 24, 24, WHITENESS);
        ASSERT_EQ(DrawButtonImage(dc, 0, 0, FindButtonImageNumber(image), 1), 1) << command;
        GdiFlush();
        std::set<COLORREF> colours;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) colours.insert(GetPixel(hdc, x, y));
        EXPECT_GE(colours.size(), 8u) << "command " << command << ", image " << image;
    }
    ForgetDCInFonts(dc);
    DeleteDeviceContext(dc);
    SelectObject(hdc, old);
    DeleteObject(bitmap);
    DeleteDC(hdc);
}

TEST_F(ImageFile, BadFilesAreRefusedWithTheMessage) {
    const std::vector<uint8_t> good = ShippedImageFile();
    ASSERT_GT(good.size(), 64u);
    const uint32_t A = U32(good, 16);
    const size_t tableAt = 32 + A + U32(good, 20) + U32(good, 24) + U32(good, 28);
    const size_t countAt = tableAt + 4 * U32(good, 8);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"short header", std::vector<uint8_t>(good.begin(), good.begin() + 20)});
    cases.push_back({"cut inside the sheets", std::vector<uint8_t>(good.begin(), good.begin() + 32 + A / 2)});
    {
        std::vector<uint8_t> b = good;
        PutU32(b, 16, 0x7FFFFFF0);  // a sheet length past the end
        cases.push_back({"sheet length past the end", b});
    }
    {
        std::vector<uint8_t> b = good;
        for (size_t i = 32; i < 32 + 16; ++i) b.at(i) = 0x55;  // no PNG signature
        cases.push_back({"sheet that won't decode", b});
    }
    {
        std::vector<uint8_t> b = good;
        PutU32(b, 8, 0x40000000);  // an image table past the end
        cases.push_back({"image count past the end", b});
    }
    {
        std::vector<uint8_t> b(good.begin(), good.begin() + countAt + 4);
        PutU32(b, countAt, 0);  // no UI pictures
        cases.push_back({"no UI pictures", b});
    }
    {
        std::vector<uint8_t> b = good;
        PutU32(b, countAt + 4 + 4, 0x7FFFFFFF);  // the first picture's length past the end
        cases.push_back({"picture length past the end", b});
    }
    {
        std::vector<uint8_t> b = good;
        PutU32(b, countAt, 5);  // pictures 0-4 only
        cases.push_back({"UI picture 5 missing", b});
    }
    ScratchFolder folder;
    ApplicationRecord& app = App();
    const std::wstring savedFolder = app.programFolder;
    wcscpy(app.programFolder, (folder.Path() + L"\\").c_str());
    SetMessageHook(CountMessage);
    for (const Case& c : cases) {
        WriteBytesFile(folder.File(L"qlv.iwr"), c.bytes);
        gMessages = 0;
        EXPECT_EQ(LoadButtonImages(), 0) << c.name;
        EXPECT_EQ(gMessages, 1) << c.name;
        EXPECT_EQ(app.extraImagePositions, nullptr) << c.name;
        EXPECT_EQ(FindButtonImageNumber(6001), 0u) << c.name;
    }
    DeleteFileW(folder.File(L"qlv.iwr").c_str());
    gMessages = 0;
    EXPECT_EQ(LoadButtonImages(), 0) << "missing file";
    EXPECT_EQ(gMessages, 1);
    SetMessageHook(nullptr);
    wcscpy(app.programFolder, savedFolder.c_str());
    // Without a UI bitmap the painters draw nothing.
    FreeUiBitmaps();
    ControlHost host(40, 40);
    ControlRecord* bar = host.Add(kControlScrollBar, nullptr, {0, 0, 17, 40}, 1, 1);
    ASSERT_TRUE(bar);
    host.Send(bar, 1271, 0, 10);
    host.PaintAll(RGB(1, 2, 3));
    EXPECT_EQ(host.CountPixels({0, 0, 17, 40}, RGB(1, 2, 3)), 17 * 40);
}
