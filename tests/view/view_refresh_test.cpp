// The first layout of a loaded document is a full one: its fields are
// brought up to date and its form fields listed, so Tab walks the form in
// a window the way the program opens it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docstruct/inline_object.h"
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

// The names of the form fields that next-field selects, step by step.
std::vector<std::wstring> TabWalk(View* view, int steps) {
    std::vector<std::wstring> names;
    for (int i = 0; i < steps; ++i) {
        GoToAdjacentFormField(view, 1);
        names.push_back(view->cursorKind == kCursorFrame && view->selectedFrame ? view->selectedFrame->name : L"-");
    }
    return names;
}

}  // namespace

TEST(ViewRefresh, TabWalksTheFormFieldsOfALoadedForm) {
    ShippedTexts texts;
    ScratchFolder folder;
    const std::wstring path = folder.File(L"form.rtf");
    ASSERT_TRUE(WriteBytes(path, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs28 Tea " + Box("Tea") +
                                     "\\par Coffee " + Box("Coffee") + "\\par Water " + Box("Water") + "\\par}"));
    Document* doc = LoadFileIntoNewDocument(path);
    ASSERT_NE(doc, nullptr);
    ViewWindowFixture w(doc, 900, 600);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    RunIdleLayout(view);
    EXPECT_EQ(TabWalk(view, 4), (std::vector<std::wstring>{L"Tea", L"Coffee", L"Water", L"Tea"}));
    w.SavePng(L"view_refresh_form_tab.png");
}

// A real form written by another program: once it is laid out, its check
// boxes and drop-down lists are in the named-object list in document
// order, and Tab from the start selects the first of them.
TEST(ViewRefresh, AWordFormsFieldsAreListedForTheTabOrder) {
    ShippedTexts texts;
    Document* doc =
        LoadFileIntoNewDocument(CorpusPath(L"doc\\poi_au.edu.utas.www___data_assets_word_doc_0003_154335_International-Travel-"
                        L"Approval-Request-Form.doc"));
    if (!doc) GTEST_SKIP() << "corpus file absent";
    ViewWindowFixture w(doc, 1000, 700);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    RunIdleLayout(view);
    std::vector<const InlineObject*> formFields;
    int32_t lastOrdinal = -1;
    for (int i = 0; i < doc->namedCount; ++i) {
        const NamedObjectEntry& e = doc->namedObjects[i];
        if (e.isDrawing || !e.object) continue;
        const auto* object = static_cast<const InlineObject*>(e.object);
        EXPECT_FALSE(object->flags & (kObjectHeaderFrame | kObjectFooterFrame)) << "entry " << i << " is no header";
        if (object->type != kObjectCheckBox && object->type != kObjectDropDown) continue;
        EXPECT_TRUE(e.flags & kNamedInFormulas);
        EXPECT_GE(e.value, lastOrdinal) << "in document order";
        lastOrdinal = e.value;
        formFields.push_back(object);
    }
    ASSERT_GE(formFields.size(), 2u) << "the form's fields are listed";
    // Tab goes from place to place (fields and the cells of the form's
    // tables), selecting the listed fields on the way.
    auto where = [view]() {
        return std::to_string(view->cursorKind) + " " + std::to_string(reinterpret_cast<uintptr_t>(view->story)) +
               " " + std::to_string(reinterpret_cast<uintptr_t>(view->selectedFrame)) + " " +
               std::to_string(view->cellRow) + "," + std::to_string(view->cellColumn) + " " +
               std::to_string(reinterpret_cast<uintptr_t>(view->cursor.pos.paragraph)) + "@" +
               std::to_string(view->cursor.pos.offset);
    };
    std::vector<std::string> seen;
    int fieldsSelected = 0;
    for (int i = 0; i < 400; ++i) {
        ASSERT_EQ(GoToAdjacentFormField(view, 1), 1);
        const std::string now = where();
        ASSERT_NE(view->cursorKind, kCursorCaret) << "step " << i << " selected a field or a cell";
        if (std::count(seen.begin(), seen.end(), now) > 0) break;
        seen.push_back(now);
        if (view->cursorKind == kCursorFrame &&
            std::count(formFields.begin(), formFields.end(), view->selectedFrame) > 0)
            ++fieldsSelected;
    }
    EXPECT_GE(seen.size(), 8u) << "Tab moves on through the form";
    EXPECT_GE(fieldsSelected, 1) << "and selects its fields";
    w.SavePng(L"view_refresh_word_form_tab.png");
}
