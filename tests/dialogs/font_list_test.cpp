/*
 * Tests the font list of a dialog: the preview size chosen for an entry height, the lookup of a
 * face by name, and the drawing of entries. The two drawing tests open dialog template 60003, add
 * a face to control 302 and call DrawFontListEntry themselves on a memory bitmap, one 21-pixel
 * strip for each setting, then judge the result by its pixels. App().option18496 turns the preview
 * on and is application-wide state, so both tests save it before their loop and put it back after.
 */
#include <gtest/gtest.h>

#include <cwctype>
#include <string>

#include "controls/combo_box.h"
#include "dialogs/bound_dialog.h"
#include "controls/list_box.h"
#include "controls/dialog_record.h"
#include "controls/dialog_templates.h"
#include "dialogs/font_list_entry.h"
#include "dialog_fixture.h"
#include "docmodel/font_table.h"
#include "graphics/device_context.h"
#include "graphics/measure_contexts.h"
#include "services/application_record.h"
#include "tests/support/control_host.h"
#include "tests/support/test_paths.h"

namespace {

class FontLists : public DialogTest {};

// A proportional face that the system has: Tahoma under Wine, else the
// first installed one.
std::wstring SomeFace() {
    int count = 0;
    const FontEntry* fonts = GetInstalledFonts(&count);
    for (int i = 0; i < count; ++i)
        if (wcscmp(fonts[i].name, L"Tahoma") == 0) return fonts[i].name;
    // With no installed fonts the name is empty, which a caller must reject before using it.
    return count ? fonts[0].name : L"";
}

// The columns of the strip that hold ink other than the background.
int InkColumns(HDC hdc, int width, int height) {
    // The top right pixel stands for the background, so text must not reach that corner or the
    // count loses its meaning.
    const COLORREF background = GetPixel(hdc, width - 1, 0);
    int columns = 0;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (GetPixel(hdc, x, y) != background) {
                ++columns;
                // A column counts once however many of its pixels differ, so the result runs from
                // 0 to width and follows the extent of the text, not its weight.
                break;
            }
    return columns;
}

}  // namespace

TEST_F(FontLists, PreviewSizeFollowsTheEntryHeight) {
    // The heights sit on both sides of each step: 10 still gives 4 points and 11 gives 8, 20 still
    // gives 11 and 21 gives 14.
    const struct {
        int height, points;
    } cases[] = {{8, 4}, {10, 4}, {11, 8}, {13, 8}, {14, 10}, {15, 10}, {16, 10}, {17, 11}, {20, 11}, {21, 14}, {40, 14}};
    for (const auto& c : cases) EXPECT_EQ(FontPreviewPoints(c.height), c.points) << c.height;
}

TEST_F(FontLists, CanonicalEntriesAndFontTypes) {
    const std::wstring face = SomeFace();
    ASSERT_FALSE(face.empty());
    std::wstring upper = face;
    for (wchar_t& c : upper) c = wchar_t(towupper(c));
    FontEntry entry;
    EXPECT_EQ(CanonicalFontEntry(upper.c_str(), &entry), 1);  // found without regard to case
    EXPECT_EQ(std::wstring(entry.name), upper);             // the name as given
    uint8_t charset = 0;
    ASSERT_TRUE(FindInstalledFont(face.c_str(), &charset));
    EXPECT_EQ(entry.charset, charset);
    // The entry still holds the face found above, so the name check also shows that a failed
    // lookup overwrites it.
    EXPECT_EQ(CanonicalFontEntry(L"No Such Face At All", &entry), 0);
    EXPECT_STREQ(entry.name, L"No Such Face At All");
    EXPECT_EQ(entry.charset, 0);
    EXPECT_NE(GetFontTypeOfName(nullptr, face.c_str()), 0);
    EXPECT_EQ(GetFontTypeOfName(nullptr, L"No Such Face At All"), 0);
    EXPECT_EQ(GetFontTypeOfName(nullptr, L""), 0);
}

// An entry of a real list drawn with and without the preview: the preview
// draws the name in its own, larger font; the focus-only action draws just
// the focus frame.
TEST_F(FontLists, EntriesAreDrawnInTheirOwnFont) {
    const std::wstring face = SomeFace();
    ASSERT_FALSE(face.empty());
    DialogDriver d;
    d.Then([&](HWND w) {
        SendDialogControlMessage(w, 302, kCbAddString, 0, reinterpret_cast<LPARAM>(face.c_str()));
        // Height 21 is what yields the 14-point preview that the ink comparison below relies on.
        constexpr int kWidth = 220, kHeight = 21;
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        // Made from the screen because a new memory context holds a monochrome bitmap, and a
        // bitmap compatible with that would have no colours.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, 3 * kHeight);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(memory, bitmap);
        // A new bitmap has undefined contents, and the focus-only strip draws no background of its
        // own to cover them.
        PatBlt(memory, 0, 0, kWidth, 3 * kHeight, WHITENESS);
        DeviceContext* dc = AttachWindowHDC(nullptr, memory);
        ASSERT_TRUE(dc);
        const int saved = App().option18496;
        int ink[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            // Strip 0 has the preview off, strip 1 has it on, and strip 2 has it off with the
            // focus-only action.
            App().option18496 = k == 1 ? 1 : 0;
            ListDrawItem item = {};
            item.controlId = 302;
            item.item = 0;
            item.action = k == 2 ? 4 : 1;
            item.state = k == 2 ? 0x10 : 0;
            item.dc = dc;
            item.rect = {0, k * kHeight, kWidth, (k + 1) * kHeight};
            EXPECT_EQ(DrawFontListEntry(w, &item, nullptr), 1);
        }
        App().option18496 = saved;
        DetachWindowHDC(dc);
        // Each strip is copied to its own bitmap because InkColumns counts from row 0; strip 2,
        // for example, starts at row 42.
        for (int k = 0; k < 3; ++k) {
            HDC strip = CreateCompatibleDC(memory);
            HBITMAP bits = CreateCompatibleBitmap(memory, kWidth, kHeight);
            HGDIOBJ was = SelectObject(strip, bits);
            BitBlt(strip, 0, 0, kWidth, kHeight, memory, 0, k * kHeight, SRCCOPY);
            ink[k] = InkColumns(strip, kWidth, kHeight);
            // The bitmap must be deselected first, since GDI does not delete one that is still
            // selected into a context.
            SelectObject(strip, was);
            DeleteObject(bits);
            DeleteDC(strip);
        }
        EXPECT_GT(ink[0], 20);
        EXPECT_GT(ink[1], ink[0]);  // 14 points against the dialog font
        EXPECT_GT(ink[2], 0);       // the focus frame
        EXPECT_TRUE(SaveDCAsPng(memory, kWidth, 3 * kHeight, BuildOutputPath(L"dialogs_font_entries.png")));
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        DialogDriver::Key(w, VK_ESCAPE);
    });
    d.Run([&] {
        return RunDialogTemplate(App().instance, 60003, nullptr,
                                 [](DialogItem*, DialogItem*, HWND, UINT m, WPARAM wp, LPARAM, uintptr_t) -> LRESULT {
                                     // Gives nonzero only for commands 1 and 2, the values of IDOK
                                     // and IDCANCEL; the Escape key that ends the step arrives as
                                     // the latter.
                                     return m == WM_COMMAND && (LOWORD(wp) == 1 || LOWORD(wp) == 2);
                                 },
                                 nullptr, 0, 0);
    });
}

// A symbol face that reports an ordinary character set (its PANOSE kind
// says symbol) gives its symbols for the codes of letters: its entry is
// drawn in the dialog font, the same with the preview on as off.
TEST_F(FontLists, ASymbolFaceOfAnOrdinaryCharacterSetHasNoPreview) {
    const wchar_t* face = L"Standard Symbols PS";
    uint8_t charset = 0;
    if (!FindInstalledFont(face, &charset)) GTEST_SKIP() << "the machine has no Standard Symbols PS";
    DialogDriver d;
    d.Then([&](HWND w) {
        SendDialogControlMessage(w, 302, kCbAddString, 0, reinterpret_cast<LPARAM>(face));
        constexpr int kWidth = 220, kHeight = 21;
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, 2 * kHeight);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(memory, bitmap);
        PatBlt(memory, 0, 0, kWidth, 2 * kHeight, WHITENESS);
        DeviceContext* dc = AttachWindowHDC(nullptr, memory);
        ASSERT_TRUE(dc);
        const int saved = App().option18496;
        for (int k = 0; k < 2; ++k) {
            // The loop counter is itself the setting: the upper strip has the preview off, the
            // lower one has it on.
            App().option18496 = k;
            ListDrawItem item = {};
            item.controlId = 302;
            item.action = 1;
            item.dc = dc;
            item.rect = {0, k * kHeight, kWidth, (k + 1) * kHeight};
            EXPECT_EQ(DrawFontListEntry(w, &item, nullptr), 1);
        }
        App().option18496 = saved;
        DetachWindowHDC(dc);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (GetPixel(memory, x, y) != GetPixel(memory, x, y + kHeight)) ++differing;
        EXPECT_EQ(differing, 0) << "the symbol face's entry was drawn in its own face";
        // Two blank strips would also be equal, so this makes sure that something was drawn. The
        // upper strip starts at row 0 and needs no copy.
        EXPECT_GT(InkColumns(memory, kWidth, kHeight), 20);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        DialogDriver::Key(w, VK_ESCAPE);
    });
    d.Run([&] {
        return RunDialogTemplate(App().instance, 60003, nullptr,
                                 [](DialogItem*, DialogItem*, HWND, UINT m, WPARAM wp, LPARAM, uintptr_t) -> LRESULT {
                                     return m == WM_COMMAND && (LOWORD(wp) == 1 || LOWORD(wp) == 2);
                                 },
                                 nullptr, 0, 0);
    });
}
