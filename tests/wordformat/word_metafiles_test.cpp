// The Macintosh picture placeholder plays into a bitmap; Word's metafile
// span and metafile headers that claim more than their data.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "base/byte_order.h"
#include "wordformat/word_metafiles.h"

TEST(WordMetafiles, MacPlaceholderPlaysAndSpansAreFound) {
    std::vector<uint8_t> buffer(288, 0xAA);
    ASSERT_EQ(1, CopyMacPicturePlaceholder(buffer.data(), 288));
    for (size_t i = 266; i < 288; ++i) EXPECT_EQ(0, buffer[i]);
    EXPECT_EQ(0, CopyMacPicturePlaceholder(buffer.data(), 265));
    EXPECT_EQ(266u, LoadU32(buffer.data() + 6) * 2);
    EXPECT_EQ(1, HasWordMetafileSignature(buffer.data(), 266));

    HMETAFILE mf = MetafileFromBits(buffer.data(), 266, 0, nullptr);
    ASSERT_NE(nullptr, mf);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 144, 144);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT r = {0, 0, 144, 144};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportExtEx(dc, 144, 144, nullptr);
    ASSERT_TRUE(PlayMetaFile(dc, mf));
    SetMapMode(dc, MM_TEXT);
    int dark = 0;
    for (int y = 0; y < 144; ++y)
        for (int x = 0; x < 144; ++x) dark += GetPixel(dc, x, y) != RGB(255, 255, 255);
    EXPECT_GT(dark, 144);  // the box, its diagonals and the text
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    DeleteMetaFile(mf);

    // The span Word states behind its signature; short data is left alone.
    StoreU32(buffer.data() + 78, 200);
    StoreU32(buffer.data() + 82, 5000);
    uint32_t offset = 7, span = 9;
    AdjustWordMetafileSpan(buffer.data(), 86, &offset, &span);
    EXPECT_EQ(0u, offset);
    EXPECT_EQ(200u, span);
    offset = 7;
    span = 9;
    AdjustWordMetafileSpan(buffer.data(), 80, &offset, &span);
    EXPECT_EQ(7u, offset);
    EXPECT_EQ(9u, span);

    // A header stating more words than the data holds is cut to the data.
    std::vector<uint8_t> copy(buffer.begin(), buffer.begin() + 266);
    StoreU32(copy.data() + 6, 100000);
    HMETAFILE cut = MetafileFromBits(copy.data(), 266, 0, nullptr);
    ASSERT_NE(nullptr, cut);
    EXPECT_EQ(266u, GetMetaFileBitsEx(cut, 0, nullptr));
    DeleteMetaFile(cut);
}
