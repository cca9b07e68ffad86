// The colour editor's lists: rows and colour positions with the built-in
// colours shown and hidden (one mapping for keeping, renaming and the
// result), unique names, and the list operations on a working copy.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "dialogs/graphics/colour_editor_lists.h"
#include "colour_editor_fixture.h"
#include "dialog_fixture.h"

namespace {

// The names of unnamed colours come from the language file.
class ColourEditorLists : public DialogTest {};

struct Lists : ColourEditorSetUp {
    explicit Lists(bool shown) : ColourEditorSetUp(shown, MakeColourEntry(L"Sky", 120, 160, 255)) {}
};

}  // namespace

// The same list rows mean the same colours for every command, in both
// modes; the result is always the position among built-ins then document
// colours.
TEST_F(ColourEditorLists, RowsAndPositionsAgreeInBothModes) {
    const struct {
        bool shown;
        int mossRow;       // the row of the document colour "Moss"
        int afterRow;      // the unnamed colour's row
        int builtInRedRow; // -1: not listed
    } modes[] = {{true, 4, 5, 1}, {false, 1, 2, -1}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.shown ? "built-ins shown" : "built-ins hidden");
        Lists l(m.shown);
        ColourEditorState& s = l.state;
        EXPECT_EQ(SelectedIndexOfName(&s, L"moss"), m.mossRow);
        EXPECT_EQ(SelectedIndexOfName(&s, L"Red"), m.builtInRedRow);
        EXPECT_EQ(ColourPositionOfRow(&s, m.mossRow), 4);
        EXPECT_EQ(RowOfColourPosition(&s, 4), m.mossRow);
        EXPECT_EQ(RowOfColourPosition(&s, 1), m.builtInRedRow);

        // Keeping a changed colour: change the selected document colour...
        s.selectedPosition = m.mossRow;
        EXPECT_EQ(KeepColourAction(&s, L"Moss"), 1);
        // ...but add one for a built-in, an unnamed colour or nothing chosen.
        s.selectedPosition = m.shown ? 1 : 0;
        EXPECT_EQ(KeepColourAction(&s, m.shown ? L"Red" : L"Sky"), m.shown ? 2 : 1);
        s.selectedPosition = m.afterRow;
        EXPECT_EQ(KeepColourAction(&s, L"Sky"), 2) << "the row after the document colours";
        EXPECT_EQ(KeepColourAction(&s, L""), 2);

        // Declining puts the unnamed colour's row in place; renaming keeps
        // the renamed colour selected.
        SelectUnkeptColour(&s);
        EXPECT_EQ(s.selectedPosition, m.afterRow);
        ASSERT_EQ(RenameColourInList(l.document, l.count, L"Moss", L"Fern"), 1);
        SelectRenamedColour(&s, 1);
        EXPECT_EQ(s.selectedPosition, m.mossRow);
        EXPECT_EQ(SelectedIndexOfName(&s, L"Fern"), m.mossRow);

        // The result: the position among built-ins then document colours.
        s.listsModified = 1;
        StoreEditorResult(&s);
        EXPECT_EQ(s.resultPosition, 4);
        EXPECT_EQ(GetResultModified(&s), 1);
        s.selectedPosition = m.shown ? 2 : 0;
        StoreEditorResult(&s);
        EXPECT_EQ(s.resultPosition, m.shown ? 2 : 3);
    }
}

// Names made unique by counting up a trailing number or adding " 2"; the
// list operations on the working copy.
TEST_F(ColourEditorLists, UniqueNamesAndListOperations) {
    Lists l(true);
    ColourEditorState& s = l.state;
    const struct {
        const wchar_t* start;
        const wchar_t* unique;
    } names[] = {{L"Sky", L"Sky 2"}, {L"red", L"red 2"}, {L"Lime", L"Lime"}, {L"Nineteen characters", L"Nineteen characters"}};
    for (const auto& n : names) {
        wcscpy(s.paletteName, n.start);
        MakeUniqueColourName(&s);
        EXPECT_STREQ(s.paletteName, n.unique) << std::wstring(n.start).size();
    }
    ASSERT_EQ(AddColourToList(false, &l.document, &l.count, L"Sky 2", 1, 2, 3), 1);
    EXPECT_EQ(AddColourToList(false, &l.document, &l.count, L"sky 2", 1, 2, 3), 0) << "the name exists";
    wcscpy(s.paletteName, L"Sky");
    MakeUniqueColourName(&s);
    EXPECT_STREQ(s.paletteName, L"Sky 3");
    EXPECT_EQ(l.count, 3);
    EXPECT_EQ(FindColourValueInList(l.document, l.count, RGB(1, 2, 3)), 2);
    EXPECT_EQ(SetColourValueInList(l.document, l.count, L"Sky 2", 9, 8, 7), 2);
    EXPECT_EQ(FindColourValueInList(l.document, l.count, RGB(9, 8, 7)), 2);
    EXPECT_EQ(SetColourValueInList(l.document, l.count, L"sky 2", 0, 0, 0), -1) << "exact names only";
    EXPECT_EQ(RemoveColourFromList(false, &l.document, &l.count, L"SKY"), 0);
    EXPECT_EQ(l.count, 2);
    EXPECT_STREQ(l.document[0].name, L"Moss");
    EXPECT_EQ(ColourNameExists(&s, L"white", 0), 1);
    EXPECT_EQ(ColourNameExists(&s, L"Sky", 0), 0);
}
