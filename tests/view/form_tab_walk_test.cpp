// Tab through the form fields of a loaded form: out of a table at its last
// cell and on to the form items after it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <algorithm>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "nativefmt/load_dispatch.h"
#include "docmodel/document_heaps.h"
#include "tests/support/document_loading.h"
#include "tests/support/scratch_files.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/view/view_window_fixture.h"
#include "view/form_tab_order.h"
#include "view/view_cursor.h"
#include "view/view_messages.h"

namespace {


std::string Box(const char* name) {
    return std::string("{\\field{\\*\\fldinst {FORMCHECKBOX}{\\*\\formfield{\\fftype1\\ffres0{\\*\\ffname ") + name +
           "}}}}{\\fldrslt }}";
}

// Tab from place to place until a place comes round again; the objects
// selected on the way.
std::vector<const void*> FieldsBeforeComingRound(View* view, int limit) {
    std::vector<std::string> seen;
    std::vector<const void*> fields;
    for (int i = 0; i < limit; ++i) {
        GoToAdjacentFormField(view, 1);
        const std::string now = std::to_string(view->cursorKind) + " " +
                                std::to_string(reinterpret_cast<uintptr_t>(view->story)) + " " +
                                std::to_string(reinterpret_cast<uintptr_t>(view->selectedFrame)) + " " +
                                std::to_string(view->cellRow) + "," + std::to_string(view->cellColumn);
        if (std::find(seen.begin(), seen.end(), now) != seen.end()) break;
        seen.push_back(now);
        if (view->cursorKind == kCursorFrame) fields.push_back(view->selectedFrame);
    }
    return fields;
}

}  // namespace

// Past a table's last cell Tab goes on to the form items after the table;
// the items inside the table's cells come earlier in the tab order and must
// not lead back into it.
TEST(FormTabWalk, TabLeavesATableForTheFieldsAfterIt) {
    ShippedTexts texts;
    ScratchFolder folder;
    const std::wstring path = folder.File(L"table_form.rtf");
    ASSERT_TRUE(WriteBytes(path, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs24 Before\\par"
                                 "\\trowd\\cellx3000\\cellx6000 In " + Box("One") + "\\cell Two " + Box("Two") +
                                     "\\cell\\row\\pard After " + Box("After") + "\\par}"));
    Document* doc = LoadFileIntoNewDocument(path);
    ASSERT_NE(doc, nullptr);
    ViewWindowFixture w(doc, 900, 600);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    RunIdleLayout(view);
    std::vector<std::wstring> names;
    for (const void* f : FieldsBeforeComingRound(view, 40))
        names.push_back(f ? static_cast<const InlineObject*>(f)->name : L"-");
    ASSERT_FALSE(names.empty());
    EXPECT_NE(std::find(names.begin(), names.end(), std::wstring(L"After")), names.end())
        << "the field after the table is reached";
}

// The same in a real form written by another program: its many tables hold
// check boxes in their cells, and Tab reaches the drop-down list near the
// form's end before anything comes round again.
TEST(FormTabWalk, TabGoesThroughEveryTableOfAWordForm) {
    ShippedTexts texts;
    Document* doc =
        LoadFileIntoNewDocument(CorpusPath(L"doc\\poi_au.edu.utas.www___data_assets_word_doc_0003_154335_International-Travel-"
                        L"Approval-Request-Form.doc"));
    if (!doc) GTEST_SKIP() << "corpus file absent";
    ViewWindowFixture w(doc, 1000, 700);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    RunIdleLayout(view);
    const void* lastDropDown = nullptr;
    for (int i = 0; i < doc->namedCount; ++i) {
        const NamedObjectEntry& e = doc->namedObjects[i];
        if (!e.isDrawing && e.object && static_cast<const InlineObject*>(e.object)->type == kObjectDropDown)
            lastDropDown = e.object;
    }
    ASSERT_NE(lastDropDown, nullptr);
    const std::vector<const void*> selected = FieldsBeforeComingRound(view, 1000);
    EXPECT_NE(std::find(selected.begin(), selected.end(), lastDropDown), selected.end());
    w.SavePng(L"form_tab_walk_word_form.png");
}
