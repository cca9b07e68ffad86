// Switching a view between text editing and object selection: in a view
// mode without objects (online, outline) or in draft view the user is asked
// to go to the normal view first, and a No leaves everything as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "shell/document_activation.h"
#include "view/document_life.h"
#include "tests/support/shell_language_builder.h"
#include "view/view_cursor.h"

namespace {

std::vector<uint32_t> gAsked;
int gAnswer = IDNO;
int Answer(uint32_t textId) {
    gAsked.push_back(textId);
    return gAnswer;
}

TEST(FrameEditModes, ASwitchOutsideTheNormalViewAsksFirst) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    SetMessageHook(Answer);
    const struct {
        int viewMode, editMode, command, answer;
        int result, asked, viewModeAfter, editModeAfter;
    } cases[] = {
        {0, 0, kCommandObjectMode, IDNO, 1, 0, 0, 1},  // normal view: no question
        {2, 0, kCommandObjectMode, IDNO, 0, 1, 2, 0},  // online view, refused
        {3, 0, kCommandObjectMode, IDYES, 1, 1, 0, 1},  // outline view, accepted
        {1, 1, kCommandTextMode, IDNO, 0, 1, 1, 1},  // draft view, refused
        {1, 1, kCommandTextMode, IDYES, 1, 1, 0, 0},
        {2, 1, kCommandTextMode, IDNO, 1, 0, 2, 0},  // leaving objects needs no question there
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewMode << " " << c.command << " " << c.answer);
        Document* doc = NewDocument(nullptr, 0);
        ASSERT_TRUE(doc);
        View* view = NewView(doc);
        ASSERT_TRUE(view);
        doc->viewMode = c.viewMode;
        view->editMode = int16_t(c.editMode);
        gAsked.clear();
        gAnswer = c.answer;
        EXPECT_EQ(SetViewEditMode(view, c.command, false), c.result);
        EXPECT_EQ(int(gAsked.size()), c.asked);
        EXPECT_EQ(doc->viewMode, c.viewModeAfter);
        EXPECT_EQ(view->editMode, c.editModeAfter);
        FreeView(view);
        FreeDocument(doc);
    }
    SetMessageHook(nullptr);
}

}  // namespace
