// Embedded objects of native documents: the image of a compound file
// behind the object record goes into the document's OLE container; a
// damaged image is passed over and the document still opens.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/file_layer.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "ole/document_ole.h"
#include "ole/ole_container.h"
#include "ole/ole_object_life.h"
#include "ole/ole_object_site.h"
#include "tests/ole/ole_test_support.h"
#include "tests/support/native_load_fixture.h"
#include "tests/support/native_writer.h"
#include "tests/support/scratch_files.h"

namespace {

class NativeOleStorage : public NativeLoadTest {
protected:
    static void SetUpTestSuite() { StartOleForTests(); }

    // The test server's object saved as a stored object of a native file:
    // a compound file whose contents stream holds the 52-byte record.
    std::string StoredObjectImage(const wchar_t* storageName) {
        OleContainer* c = CreateDocumentContainer(nullptr, L"Source", nullptr);
        OleObjectState* state = CreateOleObject(kCreateNew, c, kTestServerClassId, nullptr, 0, nullptr, storageName);
        std::string bytes;
        if (state) {
            auto* site = NewObjectSite();
            ConnectSiteAndState(site, state);
            LinkObjectSite(c, site);
            RefreshCachedExtent(state, nullptr);
            const std::wstring path = scratch.File(L"object.bin");
            FileObject* file = FileOpen(path.c_str(), L"ws");
            if (file && SaveObjectSite(c, site, file) && FileCommit(file) == 0) {
                FileClose(file);
                bytes = ReadBytes(path);
            } else if (file) {
                FileClose(file);
            }
        }
        RemoveAllOleObjects(c);
        ReleaseContainer(c);
        return bytes;
    }

    // A paragraph "a<object>z" whose object is the stored OLE object.
    DocPtr LoadWithObject(int version, const std::string& image, const OleInlineObject** object) {
        OleInlineObject ole;
        std::memset(static_cast<void*>(&ole), 0, sizeof ole);
        ole.type = kObjectOle;
        ole.flags = kObjectInText;
        ole.width = 3000;
        ole.height = 1500;
        std::string record = NativeObjectRecord(&ole, version, false, {});
        auto le16 = [&](int v) { record += char(v & 0xFF), record += char((v >> 8) & 0xFF); };
        for (int k = 0; k < 8; ++k) le16(0);  // wrap and inner distances
        if (version >= 302) {
            record += std::string(50, '\0');  // border set and shading
            le16(1200), le16(600), le16(0);   // natural size, trailing option
        } else {
            record += std::string(52, '\0');
        }
        const uint32_t n = uint32_t(image.size());
        le16(int(n & 0xFFFF)), le16(int(n >> 16));
        record += image;
        NativeParagraph p;
        p.flags = 0x0002;
        p.text = {L'a', 2, 0, 0, 0, 2, L'z'};
        p.objects = {record};
        int32_t result = 0;
        DocPtr doc = Load(version, false, {{4, 0, NativeBodyText({p}, version, false, false, false, 0)}}, &result);
        *object = nullptr;
        if (!doc || result != 1) return doc;
        const Paragraph* para = doc->body.first;
        if (para && para->length == 7)
            *object = static_cast<const OleInlineObject*>(ObjectFromHandle(doc.get(), HandleAt(para->text + 3)));
        return doc;
    }
};

TEST_F(NativeOleStorage, AStoredObjectComesIntoTheDocumentsContainerAndADamagedOneIsPassedOver) {
    if (!TestServerRegistered()) GTEST_SKIP() << "the test OLE server could not be registered";
    const std::string image = StoredObjectImage(L"Obj 7");
    ASSERT_GT(image.size(), 512u);
    struct Case {
        const char* what;
        std::string bytes;
        bool site;
    } cases[] = {
        {"sound", image, true},
        {"cut in half", image.substr(0, image.size() / 2), false},
        {"not a compound file", std::string(image.size(), 'x'), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const OleInlineObject* o = nullptr;
        DocPtr doc = LoadWithObject(315, k.bytes, &o);
        ASSERT_TRUE(doc);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->type, kObjectOle);
        EXPECT_EQ(doc->body.first->text[6], L'z');  // the text after the object is read on
        if (!k.site) {
            EXPECT_EQ(o->site, nullptr);
            continue;
        }
        ASSERT_NE(o->site, nullptr);
        EXPECT_EQ(GetObjectSiteData(o->site), o);
        EXPECT_STREQ(o->site->state->storageName, L"Obj 7");
        EXPECT_EQ(o->site->state->extent[0], 2540);  // the test object's own size, stored with it
        EXPECT_EQ(o->site->state->oleObject, nullptr);  // not started by opening the document
        OleContainer* c = FindDocumentOleContainer(doc.get());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->objects, o->site);
        ASSERT_EQ(LoadOleObject(o->site->state), 1);  // the user's verb would
    }
}

TEST_F(NativeOleStorage, OldFilesGiveTheirObjectsFreshNames) {
    if (!TestServerRegistered()) GTEST_SKIP() << "the test OLE server could not be registered";
    const std::string image = StoredObjectImage(L"OcPart.1");
    ASSERT_FALSE(image.empty());
    std::wstring names[2];
    for (std::wstring& name : names) {
        const OleInlineObject* o = nullptr;
        DocPtr doc = LoadWithObject(301, image, &o);
        ASSERT_TRUE(doc);
        ASSERT_NE(o, nullptr);
        ASSERT_NE(o->site, nullptr);
        name = o->site->state->storageName;
        EXPECT_EQ(name.rfind(L"OCP.", 0), 0u);
        EXPECT_EQ(name.size(), 8u);
    }
    EXPECT_NE(names[0], names[1]);
}

}  // namespace
