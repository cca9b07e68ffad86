// The Word export entry hands the document to a writer that writes nothing
// and answers 0; it still switches the view mode for marked objects and says
// that a protected document's passwords are not written. The whole-document
// writer writes a file of each version, and a path that cannot be written
// gives 0 and no file.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "base/base_hooks.h"
#include "docmodel/document.h"
#include "docmodel/view_notifications.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_page.h"
#include "nativefmt/document_protection.h"
#include "shapes/shape_factory.h"
#include "view/document_life.h"
#include "services/language_file.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"
#include "tests/wordimport/word_test_support.h"
#include "wordimport/word_export.h"

namespace {

std::vector<uintptr_t> gBoxes;

int RecordBox(HWND, uintptr_t text, uintptr_t, uint32_t) {
    gBoxes.push_back(text);
    return IDOK;
}

std::vector<int> gModes;

int RecordMode(View* view, int mode) {
    gModes.push_back(mode);
    reinterpret_cast<Document*>(view)->viewMode = mode;
    return 1;
}

}  // namespace

// A marked drawing object makes the export switch a page-view document to
// normal view and back; without one the mode stays.
TEST(WordExport, WritesMarkedObjectsInNormalView) {
    ScratchFolder folder;
    Document* doc = NewDocument(nullptr, 0);
    ASSERT_NE(doc, nullptr);
    ViewNotifications saved = GetViewNotifications();
    GetViewNotifications().setViewMode = RecordMode;
    View* view = reinterpret_cast<View*>(doc);  // the hook only passes it on
    View* savedView = doc->firstView;
    DrawingPage* savedLayer = doc->objectLayer;
    doc->firstView = view;
    DrawObject* object = CreateDrawObject(kTypeRectangle, 0);
    ASSERT_NE(object, nullptr);
    DrawingPage layer;
    DrawObject* objects[1] = {object};
    layer.objects = objects;
    layer.count = 1;
    doc->objectLayer = &layer;
    struct Case {
        int mode;
        bool marked;
        std::vector<int> calls;
    };
    for (const Case& c : {Case{1, true, {0, 1}}, Case{1, false, {}}, Case{0, true, {}}}) {
        gModes.clear();
        doc->viewMode = c.mode;
        object->flags = c.marked ? (object->flags | 0x40) : (object->flags & ~0x40u);
        EXPECT_EQ(HasMarkedObject(doc), c.marked ? 1 : 0);
        EXPECT_EQ(ExportWordDocument(doc, folder.File(L"mode.doc").c_str(), 2), 0);
        EXPECT_FALSE(PathPresent(folder.File(L"mode.doc")));
        EXPECT_EQ(gModes, c.calls) << c.mode << " " << c.marked;
        EXPECT_EQ(doc->viewMode, c.mode);
    }
    layer.objects = nullptr;
    layer.count = 0;
    doc->objectLayer = savedLayer;
    doc->firstView = savedView;
    object->Release();
    GetViewNotifications() = saved;
    FreeDocument(doc);
}

TEST(WordExport, WritesNothingAndSaysSoForProtectedDocuments) {
    ScratchFolder folder;
    Document* doc = NewDocument(nullptr, 0);
    ASSERT_NE(doc, nullptr);
    auto saved = GetBaseHooks().messageBox;
    GetBaseHooks().messageBox = RecordBox;
    gBoxes.clear();
    for (int type : {13, 2, 20}) {
        const std::wstring path = folder.File((L"out" + std::to_wstring(type) + L".doc").c_str());
        EXPECT_EQ(ExportWordDocument(doc, path.c_str(), type), 0) << type;
        EXPECT_FALSE(PathPresent(path)) << type;
    }
    EXPECT_TRUE(gBoxes.empty());
    DocumentProtection* protection = GetDocumentProtection(doc);
    ASSERT_NE(protection, nullptr);
    SetModifyPassword(protection, L"secret");
    EXPECT_EQ(ExportWordDocument(doc, folder.File(L"protected.doc").c_str(), 2), 0);
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0], uintptr_t(TEXT_ID(17118)));
    GetBaseHooks().messageBox = saved;
    FreeDocument(doc);
}

TEST(WordExport, TheDocumentWriterWritesEachVersionOrNoFile) {
    ScratchFolder folder;
    Document* doc = NewDocument(nullptr, 0);
    ASSERT_NE(doc, nullptr);
    for (int type : {13, 2, 20}) {
        const std::wstring path = folder.File((L"out" + std::to_wstring(type) + L".doc").c_str());
        EXPECT_EQ(WriteWordFile(doc, path, type), 1) << type;
        EXPECT_TRUE(PathPresent(path)) << type;
    }
    const std::wstring nowhere = folder.File(L"missing\\out.doc");
    EXPECT_EQ(WriteWordFile(doc, nowhere, 2), 0);
    EXPECT_FALSE(PathPresent(nowhere));
    FreeDocument(doc);
}
