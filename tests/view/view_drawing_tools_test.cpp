// The view's side of the drawing commands: which commands a drawing in the
// text offers, and the pop-up list of a list control in columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/editing_view.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "shapes/shape_factory.h"
#include "tests/support/editing_fixtures.h"
#include "view/view_drawing_tools.h"

namespace {

struct Case {
    int32_t type;
    int command;
    int enabled;
};

}  // namespace

// A drawing in the text offers the commands of its kind: a picture its
// colour modes and adjustments, an OLE frame those and its verbs, any other
// shape its properties and, as an ordinary shape, the flips and turns.
TEST(DrawingTools, ADrawingInTheTextOffersTheCommandsOfItsKind) {
    EditingFixture e;
    const Case cases[] = {
        {kTypePictureFrame, 26900, 1}, {kTypePictureFrame, 26909, 1}, {kTypePictureFrame, 26810, 0},
        {kTypePictureFrame, 26842, 0}, {kTypeOleFrameFirst, 26811, 1}, {kTypeOleFrameFirst, 26905, 1},
        {kTypeOleFrameFirst, 26810, 0}, {kTypeRectangle, 26810, 1},     {kTypeRectangle, 26842, 1},
        {kTypeRectangle, 26845, 1},     {kTypeRectangle, 26900, 0},     {kTypeLine, 26810, 1},
    };
    DrawingInlineObject object{};
    object.type = kObjectDrawing;
    for (const Case& c : cases) {
        DrawObject* drawing = CreateDrawObject(c.type, 0);
        ASSERT_NE(drawing, nullptr) << c.type;
        object.drawObject = drawing;
        e.view->cursorKind = kCursorFrame;
        e.view->selectedFrame = &object;
        const int expected = c.command >= 26842 && c.command <= 26845 && c.type != kTypePictureFrame
                                 ? drawing->IsOrdinaryShape()
                                 : c.enabled;
        EXPECT_EQ(IsDrawingCommandEnabled(e.view, c.command) != 0, expected != 0) << c.type << " " << c.command;
        drawing->Release();
    }
    // Another kind of object in the text offers none.
    object.type = kObjectFrame;
    object.drawObject = nullptr;
    EXPECT_EQ(IsDrawingCommandEnabled(e.view, 26810), 0);
    e.view->selectedFrame = nullptr;
    e.view->cursorKind = kCursorCaret;
    EXPECT_EQ(IsDrawingCommandEnabled(e.view, 26810), 0) << "nothing selected";
}

// 45 texts on a screen of 20 items: 19 items and a submenu, which holds 19
// and one more submenu with the last 7; the ids count on through them.
TEST(DrawingTools, TheObjectListFillsColumnsOfWhatTheScreenHolds) {
    std::vector<std::wstring> names;
    for (int i = 0; i < 45; ++i) names.push_back(L"Entry " + std::to_wstring(i));
    std::vector<const wchar_t*> texts;
    for (const std::wstring& n : names) texts.push_back(n.c_str());
    texts.push_back(nullptr);
    HMENU menu = BuildObjectListMenu(texts.data(), 19);
    ASSERT_NE(menu, nullptr);
    std::vector<int> columns;
    int id = 6750;
    for (HMENU m = menu; m;) {
        const int n = GetMenuItemCount(m);
        HMENU sub = n > 0 ? GetSubMenu(m, n - 1) : nullptr;
        columns.push_back(sub ? n - 1 : n);
        for (int i = 0; i < (sub ? n - 1 : n); ++i) EXPECT_EQ(int(GetMenuItemID(m, i)), id++);
        m = sub;
    }
    EXPECT_EQ(columns, (std::vector<int>{19, 19, 7}));
    DestroyMenu(menu);
    const wchar_t* none[] = {nullptr};
    HMENU empty = BuildObjectListMenu(none, 19);
    EXPECT_EQ(GetMenuItemCount(empty), 0);
    DestroyMenu(empty);
}
