// The drawing clipboard: bitmaps pasted from other programs (every size
// the bitmap's header gives held to the bytes on the clipboard), a picture
// frame copied and pasted back, the ten-pixel step of a paste over a
// selection, and a paste with nothing usable.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "base/memory.h"
#include "drawing/draw_object.h"
#include "drawing/draw_undo.h"
#include "drawing/edit/drawing_clipboard.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/objects/picture_frame.h"
#include "shapes/shape_factory.h"
#include "tests/drawing/recording_host.h"
#include "tests/drawing/selection_desk.h"

namespace {

// Builds packed bitmaps byte by byte, spoils them one at a time, and checks that
// PackedDibToBmpFile either puts a file header in front of the bytes or returns null with a zero
// size. A second test goes through the real Windows clipboard, replacing whatever it held:
// PutOnClipboard fills or empties it, the selection pastes, copies and cuts, and the desk's page
// and undo texts show the outcome. Its steps build on one another, so each page count depends on
// the steps before it.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// A packed bitmap: 40-byte header, `used` colours (0: the full table of the
// depth), rows of 4-byte strides.
std::vector<uint8_t> Dib(int32_t width, int32_t height, uint16_t bits, uint32_t used) {
    // With used 0 at 8 bits the table takes 4 * 256 = 1024 bytes; above 8 bits there is none.
    const uint32_t table = bits <= 8 ? 4 * (used ? used : 1u << bits) : 0;
    // Rows are rounded up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 units, so 12 bytes.
    const uint32_t stride = ((uint32_t(width) * bits + 31) / 32) * 4;
    // The 0x55 fill also stays in the header fields not written below, such as the image size at
    // offset 20, so the good bitmaps must pass with nonsense there.
    std::vector<uint8_t> b(40 + table + stride * uint32_t(height < 0 ? -height : height), 0x55);
    Put32(b, 0, 40);
    Put32(b, 4, uint32_t(width));
    Put32(b, 8, uint32_t(height));
    Put16(b, 12, 1);
    Put16(b, 14, bits);
    Put32(b, 16, BI_RGB);
    Put32(b, 32, used);
    return b;
}

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

TEST(DrawingClipboard, PastedBitmapSizesAreHeldToTheData) {
    // The good ones, with the offset of their pixel bits.
    {
        std::vector<uint8_t> dib = Dib(4, 2, 8, 256);
        int32_t n = 0;
        uint8_t* file = PackedDibToBmpFile(dib.data(), uint32_t(dib.size()), &n);
        ASSERT_NE(nullptr, file);
        EXPECT_EQ(int32_t(dib.size() + 14), n);
        EXPECT_EQ(0x42, file[0]);
        EXPECT_EQ(0x4D, file[1]);
        EXPECT_EQ(uint32_t(n), U32(file + 2));
        EXPECT_EQ(14u + 40 + 1024, U32(file + 10)) << "54 + 1024 for 256 colours";
        EXPECT_EQ(0, std::memcmp(file + 14, dib.data(), dib.size()));
        FreeMem(file);
        std::vector<uint8_t> top = Dib(3, -5, 24, 0);
        file = PackedDibToBmpFile(top.data(), uint32_t(top.size()), &n);
        ASSERT_NE(nullptr, file) << "top-down rows";
        EXPECT_EQ(54u, U32(file + 10));
        FreeMem(file);
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t n;  // 0: all of them
    };
    std::vector<Case> damaged;
    // The bitmap comes in by value, so good stays intact for the later cases. Width 2 matters for
    // the 16-bit fields: four bytes written at 12 would also overwrite the depth at 14.
    auto with = [](std::vector<uint8_t> b, size_t at, uint32_t v, int width) {
        if (width == 4) Put32(b, at, v);
        else Put16(b, at, uint16_t(v));
        return b;
    };
    const std::vector<uint8_t> good = Dib(4, 2, 8, 256);
    damaged.push_back({"empty", {}, 0});
    damaged.push_back({"shorter than a header", good, 39});
    damaged.push_back({"header size above the data", with(good, 0, 5000, 4), 0});
    damaged.push_back({"header size below 40", with(good, 0, 12, 4), 0});
    damaged.push_back({"colour table past the end", good, 40 + 1000});
    damaged.push_back({"rows past the end", good, uint32_t(good.size() - 1)});
    damaged.push_back({"more colours than the depth has", with(good, 32, 257, 4), 0});
    // 0x40000000 * 4 is 2^32, which wraps to 0 in 32 bits, so an unchecked product would pass for
    // an empty table.
    damaged.push_back({"colours used that overflow", with(good, 32, 0x40000000u, 4), 0});
    damaged.push_back({"no such depth", with(good, 14, 7, 2), 0});
    damaged.push_back({"two planes", with(good, 12, 2, 2), 0});
    damaged.push_back({"zero width", with(good, 4, 0, 4), 0});
    damaged.push_back({"negative width", with(good, 4, uint32_t(-4), 4), 0});
    damaged.push_back({"zero height", with(good, 8, 0, 4), 0});
    // This value has no positive counterpart in 32 bits, so it cannot be negated like the height
    // of other top-down bitmaps.
    damaged.push_back({"height of the most negative int", with(good, 8, 0x80000000u, 4), 0});
    damaged.push_back({"rows that overflow 32 bits", with(with(good, 4, 0x7FFFFFFF, 4), 8, 0x7FFFFFFF, 4), 0});
    damaged.push_back({"unknown compression", with(good, 16, 9, 4), 0});
    for (const Case& c : damaged) {
        // Starts at -1 so that the 0 expected below proves the converter wrote it.
        int32_t n = -1;
        const uint32_t size = c.n ? c.n : uint32_t(c.bytes.size());
        EXPECT_EQ(nullptr, PackedDibToBmpFile(c.bytes.empty() ? nullptr : c.bytes.data(), size, &n)) << c.what;
        EXPECT_EQ(0, n) << c.what;
    }
}

struct Desk : SelectionDesk {
    Desk() { insertAt = {500, 600}; }
};

// An empty vector only clears the clipboard and counts as success; the format is then not used.
bool PutOnClipboard(UINT format, const std::vector<uint8_t>& bytes) {
    if (!OpenClipboard(nullptr)) return false;
    // Drops the formats left from earlier steps, which a paste could otherwise find instead of the
    // new data.
    EmptyClipboard();
    bool put = false;
    if (!bytes.empty()) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        if (h) {
            std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
            GlobalUnlock(h);
            // Once the clipboard accepts the memory the system owns it, so it is freed here only
            // when the call fails.
            put = SetClipboardData(format, h) != nullptr;
            if (!put) GlobalFree(h);
        }
    }
    CloseClipboard();
    return put || bytes.empty();
}

TEST(DrawingClipboard, PictureFramesTravelAsPicturesAndStepTenPixels) {
    Desk d;
    std::vector<uint8_t> dib = Dib(40, 20, 24, 0);
    ASSERT_TRUE(PutOnClipboard(CF_DIB, dib));
    ASSERT_EQ(1, d.selection->Paste(nullptr, 0));
    EXPECT_EQ(std::vector<int>{25094}, d.UndoTexts());
    ASSERT_EQ(1, d.page->count);
    PictureFrameObject* first = AsPictureFrame(d.page->objects[0]);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, first->picture);
    RECT a;
    first->GetBounds(&a);
    EXPECT_EQ(500, a.left) << "at the insertion point";
    EXPECT_EQ(600, a.top);
    EXPECT_EQ(first, d.selection->GetFirstSelected());

    // Copied, the frame's picture is what other programs get; pasted back
    // over the selection it lands ten pixels right of and below it.
    ASSERT_TRUE(PutOnClipboard(CF_TEXT, {}));
    // 26836 copies. The clipboard was emptied just before, so a picture format found on it now
    // comes from this command and not from the first paste.
    EXPECT_EQ(1, d.selection->HandleCommand(nullptr, 26836));
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(CF_METAFILEPICT) ||
                IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_EQ(1, d.selection->HandleCommand(nullptr, 26837));
    ASSERT_EQ(2, d.page->count);
    DrawObject* second = d.page->objects[1];
    RECT b;
    second->GetBounds(&b);
    EXPECT_EQ(a.left + 10, b.left);
    EXPECT_EQ(a.top + 10, b.top);
    EXPECT_EQ(std::vector<DrawObject*>{second}, (std::vector<DrawObject*>{d.selection->GetFirstSelected()}));

    // Cut: on the clipboard first, then gone, as one step of its own text.
    ASSERT_TRUE(PutOnClipboard(CF_TEXT, {}));
    EXPECT_EQ(1, d.selection->HandleCommand(nullptr, 26835));
    EXPECT_EQ(1, d.page->count);
    EXPECT_EQ(25093, d.UndoTexts().back());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(CF_METAFILEPICT) ||
                IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_EQ(1, d.selection->HandleCommand(nullptr, 26837));
    EXPECT_EQ(2, d.page->count);

    // A damaged bitmap pastes nothing; nothing usable at all: 0 and an
    // empty selection.
    dib = Dib(40, 20, 24, 0);
    // The header still promises 20 rows of 120 bytes, 2440 bytes in all, but only 60 bytes of
    // pixels remain.
    dib.resize(100);
    ASSERT_TRUE(PutOnClipboard(CF_DIB, dib));
    EXPECT_EQ(0, d.selection->PasteFromClipboard(0));
    EXPECT_EQ(2, d.page->count);
    ASSERT_TRUE(PutOnClipboard(CF_TEXT, {}));
    EXPECT_EQ(0, d.selection->PasteFromClipboard(0));
    EXPECT_EQ(0, d.selection->SelectedCount());
}

}  // namespace
