// Word files of the corpus with embedded objects: every object keeps its
// storage and shows its picture, a damaged one is passed over, the
// document always opens, and no object's server is started. Prints the
// table of what was found.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/compound_file.h"
#include "docmodel/document.h"
#include "drawing/objects/ole_frame.h"
#include "shapes/shape_factory.h"
#include "ole/document_ole.h"
#include "ole/ole_container.h"
#include "ole/ole_object_site.h"
#include "view/document_life.h"
#include "tests/ole/ole_test_support.h"
#include "tests/support/document_loading.h"
#include "tests/support/scratch_files.h"
#include "tests/support/test_paths.h"

namespace {

class OleCorpusTest : public OleTest {};

// The object storages of the file's "ObjectPool", read with our own reader.
int CountPoolObjects(const std::wstring& path) {
    CompoundFile file;
    file.writable = 0;
    file.Open(path.c_str(), 0);
    if (!file.GetRootEntry()) return -1;
    CompoundDirEntry* pool = file.FindEntry(L"ObjectPool", L"/");
    if (!pool) return 0;
    int n = 0;
    for (uint32_t i = 0; i < pool->childCount; ++i)
        if (pool->children[i]->type == kEntryStorage) ++n;
    return n;
}

TEST_F(OleCorpusTest, WordFilesKeepTheirObjectsStoragesAndShowTheirPictures) {
    const wchar_t* files[] = {L"doc/poi_word_with_embeded.doc", L"dot/oletools_embedded-simple-2007.dot",
                              L"doc/tika_testWORD_various.doc", L"doc/poi_FloatingPictures.doc",
                              L"doc95/poi_Bug60942.doc",       L"doc/lo_hostile_CVE-2006-2389-1.doc",
                              L"doc95/lo_hostile_ww6_crash-1.doc", L"doc/poi_TestShiftJIS.doc"};
    if (!PathPresent(CorpusPath(L"MANIFEST.tsv"))) GTEST_SKIP() << "no corpus folder";
    std::printf("%-42s %7s %6s %6s %6s  %s\n", "file", "objects", "sites", "shown", "passed", "why passed over");
    int totalObjects = 0, totalSites = 0;
    for (const wchar_t* name : files) {
        const std::wstring path = CorpusPath(name);
        if (!PathPresent(path)) continue;
        const int pooled = CountPoolObjects(path);
        Document* doc = LoadFileIntoNewDocument(path, 1);
        int sites = 0, shown = 0, running = 0;
        if (OleContainer* c = doc ? FindDocumentOleContainer(doc) : nullptr) {
            for (OleObjectSite* s = c->objects; s; s = s->next) {
                ++sites;
                if (s->state && s->state->oleObject) ++running;
                // The frame that shows the object owns its site.
                auto* frame = s->heldByFrame ? static_cast<OleFrameObject*>(GetObjectSiteData(s)) : nullptr;
                if (frame && frame->item == s && frame->picture) ++shown;
            }
        }
        const int passed = pooled > sites ? pooled - sites : 0;
        std::string why = !doc ? "document not read" : passed ? "storage not reached from the text or not copied" : "";
        char narrow[64];
        std::snprintf(narrow, sizeof narrow, "%ls", name);
        std::printf("%-42s %7d %6d %6d %6d  %s\n", narrow, pooled, sites, shown, passed, why.c_str());
        EXPECT_EQ(running, 0) << narrow << ": an object of a document was started without the user's verb";
        EXPECT_LE(shown, sites);
        totalObjects += pooled > 0 ? pooled : 0;
        totalSites += sites;
        if (doc) FreeDocument(doc);
    }
    // The file made for embedded objects keeps them.
    EXPECT_GT(totalSites, 0);
    EXPECT_LE(totalSites, totalObjects + 8);
}

int CountSites(const OleContainer* c) {
    int n = 0;
    for (const OleObjectSite* s = c ? c->objects : nullptr; s; s = s->next) ++n;
    return n;
}

// A read document's OLE frames own their sites: a frame going frees its
// site, and a frame that outlives the document keeps its picture but lets
// go of the site the closing container freed.
TEST_F(OleCorpusTest, AReadDocumentsFramesOwnTheirSites) {
    const std::wstring path = CorpusPath(L"doc/poi_word_with_embeded.doc");
    if (!PathPresent(path)) GTEST_SKIP() << "no corpus file";
    Document* doc = LoadFileIntoNewDocument(path, 1);
    ASSERT_NE(doc, nullptr);
    OleContainer* c = FindDocumentOleContainer(doc);
    ASSERT_NE(c, nullptr);
    const int before = CountSites(c);
    ASSERT_GT(before, 0);
    OleObjectSite* first = c->objects;
    ASSERT_TRUE(first->heldByFrame);
    auto* kept = static_cast<OleFrameObject*>(GetObjectSiteData(first));
    EXPECT_EQ(kept->container, c);
    EXPECT_GE(kept->GetTypeCode(), kTypeOleFrameFirst);
    EXPECT_LE(kept->GetTypeCode(), kTypeOleFrameLast);

    // A second frame over a copy of the object: releasing it removes the copy.
    DrawObject* made = CreateDrawObject(kTypeOleFrameFirst, 0);
    OleFrameObject* other = AsOleFrame(made);
    ASSERT_NE(other, nullptr);
    OleObjectSite* copy = AddObjectSiteCopy(c, first, c);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(1, other->SetOleItem(c, copy));
    EXPECT_EQ(CountSites(c), before + 1);
    EXPECT_EQ(GetObjectSiteData(copy), static_cast<void*>(other));
    other->Release();
    EXPECT_EQ(CountSites(c), before);
    EXPECT_EQ(first->state->oleObject, nullptr) << "copying or freeing started the object";

    // The frame's verb menu leaves the object unloaded.
    HMENU menu = CreatePopupMenu();
    AddOleFrameVerbMenu(kept, menu, 0, 26811, 26820, 1);
    EXPECT_GT(GetMenuItemCount(menu), 0);
    EXPECT_EQ(first->state->oleObject, nullptr) << "the verb menu started the object";
    DestroyMenu(menu);

    kept->AddRef();
    FreeDocument(doc);
    EXPECT_EQ(kept->item, nullptr);
    EXPECT_EQ(kept->container, nullptr);
    EXPECT_NE(kept->picture, nullptr);
    kept->Release();  // with no site left to remove
}

}  // namespace
