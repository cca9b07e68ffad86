// Pictures of imported Word files as they show when painted: an enhanced
// metafile fills its item's box, and the pictures of a header's table
// show in the header band of the page.
#include <gtest/gtest.h>
#include <windows.h>

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docstruct/inline_object.h"
#include "shapes/frame_object_shapes.h"
#include "tests/support/drawn_shapes.h"
#include "graphics/device_context.h"
#include "layout/paint_flags.h"
#include "layout/paint_pages.h"
#include "layout/pagination.h"
#include "nativefmt/load_dispatch.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/shell_language_builder.h"
#include "tests/wordimport/word_test_support.h"
#include "view/view_cursor.h"

namespace {

struct QuietLoad {
    ShippedTexts texts;
    QuietLoad() {
        SetLoadMessageHook(IgnoreLoadMessage);
        SetMessageHook(AnswerNoToAll);
    }
    ~QuietLoad() {
        SetLoadMessageHook(nullptr);
        SetMessageHook(nullptr);
    }
};

}  // namespace

// poi_vector_image's picture is an enhanced metafile in MM_TEXT whose
// records draw at x 112-816, y 64-640 under a window origin of (112, 64);
// its frame is 18680 x 15293 hundredths of a millimetre. Painted into
// the item's box, the drawing must start at the box's top left and reach
// its right and bottom edges, not be shifted by the origin and cut off.
TEST(WordPicturePages, EnhancedMetafileFillsItsBox) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    QuietLoad quiet;
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(WordCorpusFile(L"doc/poi_vector_image.doc"), &result);
    ASSERT_EQ(1, result);
    DrawingInlineObject* item = nullptr;
    for (int h = 0; h < doc->objectHandles.count && !item; ++h) {
        InlineObject* o = doc->objectHandles.objects[h];
        if (o && o->type == kObjectDrawing) item = static_cast<DrawingInlineObject*>(o);
    }
    ASSERT_NE(nullptr, item);
    ASSERT_NE(nullptr, item->drawObject);
    // 96 pixels per inch: the 7192 x 5888 box is 575 x 471 pixels at (100, 100).
    GraphicsCanvas canvas(800, 700);
    const RECT box = {1250, 1250, 1250 + item->width, 1250 + item->height};
    ASSERT_EQ(1, PaintObjectInBox(canvas.dc(), item->drawObject, box));
    const RECT ink = canvas.InkBounds();
    const int left = 100, top = 100, right = 100 + item->width * 96 / 1200, bottom = 100 + item->height * 96 / 1200;
    const int slackX = (right - left) / 20, slackY = (bottom - top) / 20;
    EXPECT_GE(ink.left, left);
    EXPECT_GE(ink.top, top);
    EXPECT_LE(ink.right, right + 1);
    EXPECT_LE(ink.bottom, bottom + 1);
    EXPECT_LT(ink.left - left, slackX);
    EXPECT_LT(ink.top - top, slackY);
    EXPECT_GT(ink.right, right - slackX);
    EXPECT_GT(ink.bottom, bottom - slackY);
    canvas.SavePng(L"word_vector_picture.png");
}

// poi_header_image's odd header (its stories 6-11 from PlcfHdd: the odd
// header holds a picture and a PAGE field in a two-cell table row) shows on
// page 1 above the body: the page is painted as printed, in the page view.
TEST(WordPicturePages, HeaderTablePictureShowsAboveTheBody) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    QuietLoad quiet;
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(WordCorpusFile(L"doc/poi_header_image.doc"), &result);
    ASSERT_EQ(1, result);
    ASSERT_EQ(0, doc->viewMode) << "the saved view is kept apart from the document's view mode";
    RestartLayoutAtPage(doc.get(), 0, 1);
    RelayoutToPage(doc.get(), 0x7FFF, 1);
    ASSERT_GE(doc->pageCount, 1);
    ASSERT_GT(doc->body.areaCount, 0);
    View* view = NewView(doc.get());
    ASSERT_NE(nullptr, view);
    view->windowless = 1;
    GraphicsCanvas canvas(850, 1100, 1200, 100);
    canvas.dc()->kind = kDCPrinterLike;
    DrawPageForPrinting(view, canvas.dc(), 0, GetPageDrawFlags(view, canvas.dc(), 0), 0);
    canvas.dc()->kind = kDCMemory;
    FreeView(view);
    canvas.SavePng(L"word_header_picture.png");
    // The header band: above the one-inch top margin (100 pixels), right
    // of the left margin. The JPEG's pixels are far from white.
    const RECT band = {120, 20, 830, 100};
    int coloured = 0;
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = band.left; x < band.right; ++x) {
            const COLORREF c = canvas.Pixel(x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 600) ++coloured;
        }
    EXPECT_GT(coloured, 5000);
}
