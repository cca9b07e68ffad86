// Check-box and drop-down form fields: records copied and freed with their
// states and entries, entry lookup that never leaves the block, sizes in a
// line, the entry menus split into parts, and what the painters put on a
// bitmap.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "base/memory.h"
#include "base/string_functions.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docstruct/form_field.h"
#include "docstruct/inline_object.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/marks_fixtures.h"

namespace {

DropDownObject* NewDropDown(Document* doc, std::initializer_list<const wchar_t*> entries, int selected) {
    auto* field = static_cast<DropDownObject*>(NewInlineObject(doc, kObjectDropDown, 0, kObjectInText));
    // The pointer array lives only until this function returns, so the record must not keep it.
    std::vector<const wchar_t*> list(entries);
    SetDropDownEntries(doc, field, list.data(), int(list.size()));
    // Stored without a range check; the lookup test relies on this to set -1 and 7.
    field->selected = selected;
    return field;
}

CheckBoxObject* NewCheckBox(Document* doc, const wchar_t* label, int state) {
    auto* box = static_cast<CheckBoxObject*>(NewInlineObject(doc, kObjectCheckBox, 0, kObjectInText));
    // The record gets its own copy of the label, since it is later freed together with its object.
    box->label = label ? DuplicateWideString(label) : nullptr;
    box->state = state;
    return box;
}

std::wstring Entry(const DropDownObject* field, int n) {
    const wchar_t* entry = GetDropDownEntry(field, n);
    // A wide string cannot be built from a null pointer, so a missing entry is turned into a
    // visible text.
    return entry ? entry : L"(null)";
}

std::wstring MenuText(HMENU menu, int item) {
    wchar_t text[64] = {};
    // The item is a zero-based position, not a command number; the zeroed buffer yields an empty
    // string if the menu has no such text.
    GetMenuStringW(menu, UINT(item), text, 64, MF_BYPOSITION);
    return text;
}

}  // namespace

TEST(FormFields, CopiesKeepStatesAndEntriesAndOutliveTheirSource) {
    MarksDocument source;
    MarksDocument target;
    CheckBoxObject* box = NewCheckBox(source.doc, L"Agree", kCheckBoxChecked | kCheckBoxSunken);
    DropDownObject* list = NewDropDown(source.doc, {L"red", L"green", L"blue"}, 1);

    auto* boxCopy = static_cast<CheckBoxObject*>(CopyInlineObject(target.doc, source.doc, box, 0));
    auto* listCopy = static_cast<DropDownObject*>(CopyInlineObject(target.doc, source.doc, list, 0));
    ASSERT_NE(nullptr, boxCopy);
    ASSERT_NE(nullptr, listCopy);
    // Freeing the originals before the copies are read would expose a label or entries block
    // shared between the two.
    FreeInlineObject(source.doc, box);
    FreeInlineObject(source.doc, list);

    EXPECT_EQ(kCheckBoxChecked | kCheckBoxSunken, boxCopy->state);
    EXPECT_STREQ(L"Agree", boxCopy->label);
    EXPECT_EQ(3, listCopy->entryCount);
    // -1 asks for the selected entry, so this also checks that the selection was copied.
    EXPECT_EQ(L"green", Entry(listCopy, -1));
    EXPECT_EQ(L"blue", Entry(listCopy, 2));
    FreeInlineObject(target.doc, boxCopy);
    FreeInlineObject(target.doc, listCopy);
}

TEST(FormFields, EntryLookupFallsBackToTheFirstEntry) {
    MarksDocument m;
    DropDownObject* list = NewDropDown(m.doc, {L"one", L"two", L"three"}, 2);
    // n is an entry's index or -1 for the selected one. An index outside 0 to 2, whether passed in
    // or stored as the selection, gives the first entry: a selection of 7 gives "one", and so does
    // n = 3.
    struct Case {
        int selected, n;
        const wchar_t* entry;
    } cases[] = {{2, -1, L"three"}, {-1, -1, L"one"}, {7, -1, L"one"}, {0, 1, L"two"}, {0, 3, L"one"}, {0, -9, L"one"}};
    for (const Case& c : cases) {
        list->selected = c.selected;
        EXPECT_EQ(c.entry, Entry(list, c.n)) << "selected " << c.selected << " n " << c.n;
    }
    // Releases the entries but not the record, which is looked up once more and then freed as an
    // object. The lookup must answer null here.
    FreeDropDownObject(list);
    EXPECT_EQ(L"(null)", Entry(list, -1)) << "no entries block";
    FreeInlineObject(m.doc, list);
}

TEST(FormFields, SizesInTheLine) {
    MarksDocument m;
    ASSERT_NE(nullptr, m.doc->measuringDevice);
    SIZE size{};
    // A box is a square of its text's font size (or of its own size) and a
    // gap of an eighth of that; it stands on the descent, raising the
    // ascent when it is taller than the line.
    m.doc->charFormats.items[0].westernSize = 200;
    // With no size of its own the box takes the font's 200, and 200 + 25 gives the width 225. An
    // ascent of 150 and a descent of 40 make 190, less than the box, so the height becomes 200. A
    // size of 400 gives 400 + 50 = 450 and a height of 400.
    struct BoxCase {
        int boxSize, ascent, descent;
        int width, height;
    } boxes[] = {{0, 180, 40, 225, 220}, {0, 150, 40, 225, 200}, {400, 180, 40, 450, 400}};
    for (const BoxCase& c : boxes) {
        CheckBoxObject* bare = NewCheckBox(m.doc, nullptr, 0);
        bare->boxSize = c.boxSize;
        bare->ascent = c.ascent;
        bare->descent = c.descent;
        MeasureCheckBoxObject(m.doc, bare, &size);
        EXPECT_EQ(c.width, size.cx) << "size " << c.boxSize << " ascent " << c.ascent;
        EXPECT_EQ(c.height, size.cy) << "size " << c.boxSize << " ascent " << c.ascent;
        FreeInlineObject(m.doc, bare);
    }

    CheckBoxObject* labelled = NewCheckBox(m.doc, L"Yes", 0);
    MeasureCheckBoxObject(m.doc, labelled, &size);
    SIZE text{};
    TextMetricsPair metrics{0, 0};
    // The label's width depends on the installed font, so it is measured here and compared, not
    // written as a number.
    EXPECT_EQ(1, MeasureTextRuns(m.doc, L"Yes", -1, 0, &text, &metrics));
    ASSERT_GT(text.cx, 0);
    EXPECT_GT(labelled->ascent, 0) << "measuring raises the record's metrics";
    EXPECT_EQ(text.cx + 225, size.cx);
    EXPECT_EQ(labelled->ascent + labelled->descent, size.cy);

    DropDownObject* empty = NewDropDown(m.doc, {L"", L"Apple"}, 0);
    MeasureDropDownObject(m.doc, empty, &size);
    // An empty entry is not zero wide: the 67 that is added to a text, as with "Apple" below, is
    // here counted twice.
    EXPECT_EQ(134, size.cx);
    empty->selected = 1;
    MeasureDropDownObject(m.doc, empty, &size);
    MeasureTextRuns(m.doc, L"Apple", -1, 0, &text, &metrics);
    EXPECT_EQ(text.cx + 67, size.cx);

    // A long label of one font variant is measured 99 characters a run.
    const std::wstring label(250, L'a');
    // 250 characters split into 99 + 99 + 52. With a count of 100 the runs are 99 + 1, and -1
    // takes the text up to its terminator.
    EXPECT_EQ(3, MeasureTextRuns(m.doc, label.c_str(), -1, 0, &text, &metrics));
    EXPECT_EQ(2, MeasureTextRuns(m.doc, label.c_str(), 100, 0, &text, &metrics)) << "count ends the text";
    EXPECT_EQ(1, MeasureTextRuns(m.doc, L"", -1, 0, &text, &metrics)) << "an empty text is one empty run";
    EXPECT_GT(text.cy, 0);
    // The list's type is spelled out because the two pointers have different types and none could
    // be deduced.
    for (InlineObject* o : std::initializer_list<InlineObject*>{labelled, empty}) FreeInlineObject(m.doc, o);
}

TEST(FormFields, EntryMenusAreSplitIntoParts) {
    MarksDocument m;
    ASSERT_TRUE(m.language.loaded);
    HMENU menus[10];
    int count = 0;

    // Exactly one part's worth: the part ends in an empty further menu.
    DropDownObject* three = NewDropDown(m.doc, {L"a", L"b", L"c"}, 0);
    // The third argument is the number of entries per part. Handles go to menus in order, the main
    // menu first, and each further menu hangs as a submenu at the end of the one before.
    HMENU menu = BuildDropDownMenus(three, false, 3, menus, &count);
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(2, count);
    EXPECT_EQ(4, GetMenuItemCount(menu));
    // Command numbers follow the entry's index, so the third entry has the base plus 2.
    EXPECT_EQ(UINT(kDropDownEntryCommand + 2), GetMenuItemID(menu, 2));
    EXPECT_EQ(menus[1], GetSubMenu(menu, 3));
    EXPECT_EQ(0, GetMenuItemCount(menus[1]));
    // Destroying the main menu destroys its submenus too, so the handles left in the array must
    // not be used or destroyed again.
    DestroyMenu(menu);

    // Longer than nine parts: only the first nine parts are listed.
    std::vector<std::wstring> texts;
    for (int i = 0; i < 30; ++i) texts.push_back(L"e" + std::to_wstring(i));
    // The pointers are collected after the texts are complete, because a growing vector moves its
    // strings and would leave earlier pointers dangling.
    std::vector<const wchar_t*> entries;
    for (const auto& t : texts) entries.push_back(t.c_str());
    DropDownObject* many = NewDropDown(m.doc, {}, 0);
    SetDropDownEntries(m.doc, many, entries.data(), int(entries.size()));
    menu = BuildDropDownMenus(many, false, 3, menus, &count);
    EXPECT_EQ(10, count);
    int listed = 0;
    // Items that open a submenu are skipped, so the sum counts entries: nine parts of three are
    // 27, the last one being e26. The tenth menu exists but stays empty.
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < GetMenuItemCount(menus[i]); ++k)
            if (!GetSubMenu(menus[i], k)) ++listed;
    EXPECT_EQ(27, listed);
    EXPECT_EQ(L"e26", MenuText(menus[8], 2));
    EXPECT_EQ(0, GetMenuItemCount(menus[9]));
    DestroyMenu(menu);

    // For a drawing control: four test entries.
    menu = BuildDropDownMenus(nullptr, true, 20, menus, &count);
    // No field is needed in this mode.
    EXPECT_EQ(4, GetMenuItemCount(menu));
    EXPECT_EQ(L"Test", MenuText(menu, 3));
    DestroyMenu(menu);
    FreeInlineObject(m.doc, three);
    FreeInlineObject(m.doc, many);
}

TEST(FormFields, PaintersDrawTheBoxTheMarkAndTheEntry) {
    MarksDocument m;
    GraphicsCanvas canvas(120, 60);
    CheckBoxObject* box = NewCheckBox(m.doc, nullptr, 0);
    // Here 12.5 units make a pixel. Ascent and descent of 350 units are 28 rows, and a box of 24
    // rows standing on the lowest one begins at row 4.
    box->boxSize = 300;  // 24 pixels, standing on the descent: rows 4 to 27
    box->ascent = 300;
    box->descent = 50;
    box->width = 340;
    box->height = 350;
    // The rectangles exclude their right and bottom edges. This one keeps clear of the frame, so
    // black pixels in it belong to the mark.
    const RECT inside{6, 8, 16, 20};
    const RECT frameRow{0, 3, 20, 6};
    const RECT aboveTheBox{0, 0, 24, 3};
    const RECT bottomRow{0, 26, 20, 28};

    canvas.Clear();
    DrawCheckBoxObject(m.view, canvas.dc(), box, 0, box->ascent, false, 0);
    EXPECT_GT(canvas.CountPixels(frameRow, RGB(0, 0, 0)), 10) << "the frame";
    // A one-pixel frame gives about 21 black pixels here, 20 along the top and one at the left
    // side; a second row would bring the count to 40.
    EXPECT_LT(canvas.CountPixels(frameRow, RGB(0, 0, 0)), 40) << "a frame of one pixel";
    EXPECT_EQ(0, canvas.CountPixels(aboveTheBox, RGB(0, 0, 0)));
    EXPECT_GT(canvas.CountPixels(bottomRow, RGB(0, 0, 0)), 10) << "the box's foot stands on the descent";
    EXPECT_EQ(0, canvas.CountPixels(inside, RGB(0, 0, 0))) << "unchecked: empty inside";

    // The undetermined state is combined with the check, so both the fill and the mark must
    // appear.
    box->state = kCheckBoxChecked | kCheckBoxUndetermined;
    canvas.Clear();
    DrawCheckBoxObject(m.view, canvas.dc(), box, 0, box->ascent, false, 0);
    EXPECT_GT(canvas.CountPixels(inside, RGB(0, 0, 0)), 5) << "the check mark";
    EXPECT_EQ(0, canvas.CountPixels(inside, RGB(255, 255, 255))) << "grey fill and mark, nothing white";

    DropDownObject* list = NewDropDown(m.doc, {L"Wide"}, 0);
    list->ascent = 200;
    list->descent = 50;
    // 1200 by 250 units are 96 by 20 pixels, which fixes the rectangles below.
    list->width = 1200;
    list->height = 250;
    canvas.Clear();
    // Highlighted first: the context must get its text colour back.
    DrawDropDownObject(m.view, canvas.dc(), list, 0, 200, true, 0);
    // Wipes the highlighted drawing, so that the counts below see just the plain one, while the
    // device context keeps whatever state the first call left.
    canvas.Clear();
    DrawDropDownObject(m.view, canvas.dc(), list, 0, 200, false, 0);
    const RECT text{4, 2, 90, 18};
    EXPECT_GT(canvas.CountPixels(text, RGB(255, 255, 255)), 0);
    // The rectangle has 86 by 16 pixels. If the text were drawn in white left over from the
    // highlight, they would all count as white.
    EXPECT_LT(canvas.CountPixels(text, RGB(255, 255, 255)), 86 * 16) << "the entry's text is drawn";
    canvas.Clear();
    DrawDropDownObject(m.view, canvas.dc(), list, 0, 200, false, kFormFieldPrinting);
    // The topmost pixel row over the field's full width, where a frame would run.
    const RECT edge{0, 0, 96, 1};
    EXPECT_EQ(96, canvas.CountPixels(edge, RGB(255, 255, 255))) << "no frame when printing";
    FreeInlineObject(m.doc, box);
    FreeInlineObject(m.doc, list);
}
