#include "docmodel/undo_drawing.h"
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "drawing/draw_undo.h"
#include "docmodel/undo_list.h"
#include "tests/support/editing_fixtures.h"
#include "tests/support/shell_language_builder.h"
#include "view/view_cursor.h"

namespace {

// Moves a shared position by a step; its inverse moves it back. Steps in
// one direction fold into one action while `mergeable` is set.
class MoveAction : public DrawUndoAction {
public:
    MoveAction(int name, int* position, int step, bool mergeable)
        : DrawUndoAction(name), position_(position), step_(step), mergeable_(mergeable) {}
    bool CanMerge(const DrawUndoAction* next) const override {
        const auto* move = dynamic_cast<const MoveAction*>(next);
        return mergeable_ && move && move->position_ == position_;
    }
    DrawUndoAction* Apply() override {
        *position_ -= step_;
        auto* inverse = new MoveAction(Name(), position_, -step_, false);
        inverse->AddRef();
        return inverse;
    }

private:
    int* position_;
    int step_;
    bool mergeable_;
};

int CountEntries(Document* doc) {
    int n = 0;
    for (NotifyEntry* e = NextUndoEntryOfDocument(nullptr, doc); e; e = NextUndoEntryOfDocument(e, doc)) ++n;
    return n;
}

int g_asked = 0;
int DeclineQuestions(uint32_t) {
    ++g_asked;
    return IDNO;
}

}  // namespace

TEST(UndoDrawing, ActionsAreRevertedRedoneAndNamedByTheirAction) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    EditingFixture f;
    int position = 0;
    // The action is done by the drawing code, then recorded.
    position += 5;
    auto* first = new MoveAction(16660, &position, 5, true);
    first->AddRef();
    ASSERT_EQ(RecordDrawingUndo(f.view, first, 16651), 1);
    first->Release(1);
    // A following move of the same drag folds into the first record.
    position += 3;
    auto* second = new MoveAction(16660, &position, 3, false);
    second->AddRef();
    ASSERT_EQ(RecordDrawingUndo(f.view, second, 16651), 1);
    second->Release(1);
    EXPECT_EQ(CountEntries(f.doc), 1);

    wchar_t text[80] = L"";
    ASSERT_GT(GetUndoText(f.doc, text, 80), 0);
    EXPECT_EQ(std::wstring(text), L"Undo Insert text frame");  // the action's name, not the record's

    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(position, 3);  // the folded move is the drawing code's to revert
    ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
    EXPECT_EQ(position, 8);
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_EQ(position, 3);
}

TEST(UndoDrawing, HiddenLayersAskForTheNormalViewFirst) {
    EditingFixture f;
    int position = 1;
    auto* action = new MoveAction(16660, &position, 1, false);
    action->AddRef();
    f.view->drawingLayerSection = -1;
    ASSERT_EQ(RecordDrawingUndo(f.view, action, 16651), 1);
    action->Release(1);
    // Header/footer editing: the body layer's action waits for the switch.
    f.doc->viewMode = 1;
    g_asked = 0;
    SetMessageHook(DeclineQuestions);
    ASSERT_EQ(RunUndoRedo(f.view, 1), 1);  // declined: nothing applied, the entry stays
    SetMessageHook(nullptr);
    EXPECT_GE(g_asked, 1);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(f.doc->viewMode, 1);
}
