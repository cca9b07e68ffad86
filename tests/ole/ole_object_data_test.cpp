// Objects written as OLE 1.0 records through the container: one whose
// program is not here still comes out whole, and every record's sizes fit
// the bytes written, whatever the system's conversion gave.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/compound_storage.h"
#include "base/file_layer.h"
#include "base/memory_stream.h"
#include "docmodel/document.h"
#include "drawing/objects/ole_object_streams.h"
#include "ole/document_ole.h"
#include "ole/ole_object_life.h"
#include "ole/ole_container.h"
#include "ole/ole_object_site.h"
#include "view/document_life.h"
#include "tests/ole/ole_test_support.h"
#include "tests/support/document_loading.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

namespace {

class OleObjectDataTest : public OleTest {
protected:
    void SetUp() override {
        OleTest::SetUp();
        InstallOleObjectHooks();  // as the program starts
    }
    ShippedTexts texts;
};

struct Record {
    uint32_t format = 0;
    std::string cls;
    uint32_t width = 0, height = 0, size = 0;
    const uint8_t* data = nullptr;
};

// The records of an object's stream; false when one passes the end. A
// record of format 0 says there is no presentation.
bool Walk(const uint8_t* b, int32_t n, std::vector<Record>* out) {
    MemoryReader in(b, n);
    uint32_t version;
    while (in.Remaining() && in.ReadU32(&version)) {
        if (version != kOle1Version) return false;
        Record r;
        if (!in.ReadU32(&r.format)) return false;
        if (r.format == 0) {
            out->push_back(r);
            continue;
        }
        uint32_t length;
        if (!in.ReadU32(&length) || length > uint32_t(in.Remaining())) return false;
        r.cls.resize(length);
        if (length && !in.Read(&r.cls[0], int32_t(length))) return false;
        if (!r.cls.empty() && r.cls.back() == 0) r.cls.pop_back();
        if (!in.ReadU32(&r.width) || !in.ReadU32(&r.height) || !in.ReadU32(&r.size)) return false;
        if (r.size > uint32_t(in.Remaining())) return false;
        r.data = b + in.GetPosition();
        if (r.size && !in.Read(nullptr, int32_t(r.size))) return false;
        out->push_back(r);
    }
    return true;
}

bool PutStream(StorageRef* storage, const wchar_t* name, const std::vector<uint8_t>& bytes) {
    StreamRef* s = nullptr;
    if (FAILED(storage->CreateStream(name, 4113, 0, 0, &s)) || !s) return false;
    uint32_t written = 0;
    const bool ok = SUCCEEDED(s->Write(bytes.data(), uint32_t(bytes.size()), &written)) && written == bytes.size();
    s->Release();
    return ok;
}

// A document's object pool with one object of a program that is not
// installed, as a word processor stores it: object info, a metafile
// presentation and the program's own "CONTENTS".
bool WriteForeignObjectPool(const std::wstring& path, const std::vector<uint8_t>& contents) {
    StorageRef* root = nullptr;
    if (FAILED(CreateCompoundStorage(path.c_str(), 4113, 0, &root)) || !root) return false;
    StorageRef *pool = nullptr, *object = nullptr;
    bool ok = SUCCEEDED(root->CreateStorage(L"ObjectPool", 4113, 0, 0, &pool)) && pool &&
              SUCCEEDED(pool->CreateStorage(L"_77", 4113, 0, 0, &object)) && object;
    // A metafile of its header and the end record, behind its 8-byte header.
    const std::vector<uint8_t> meta = {8, 0, 0x10, 0x0E, 0xA0, 0x05, 0, 0, 1, 0, 9, 0, 0, 3, 12, 0, 0, 0,
                                       0, 0, 3, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0};
    ok = ok && PutStream(object, L"\x03ObjInfo", {0x40, 0, 3, 0, 4, 0}) && PutStream(object, L"\x03META", meta) &&
         PutStream(object, L"CONTENTS", contents) && SUCCEEDED(object->Commit(0)) && SUCCEEDED(pool->Commit(0));
    if (object) object->Release();
    if (pool) pool->Release();
    ok = ok && PutStream(root, L"CONTENTS", std::vector<uint8_t>(16, 0)) && SUCCEEDED(root->Commit(0));
    root->Release();
    return ok;
}

// An object whose program is not installed cannot be converted by the
// system: it is written through its object file, whole.
TEST_F(OleObjectDataTest, AnObjectWithoutItsProgramIsWrittenWhole) {
    const std::wstring path = ScratchPath(L"foreign.doc");
    // Larger than a sector chain of small blocks, as real objects are.
    std::vector<uint8_t> contents(9000);
    for (size_t i = 0; i < contents.size(); ++i) contents[i] = uint8_t(i * 7);
    ASSERT_TRUE(WriteForeignObjectPool(path, contents));
    OleContainer* c = NewContainer();
    FileObject* file = FileOpen(path.c_str(), L"r");
    ASSERT_NE(file, nullptr);
    OleObjectSite* site = CreateOleObjectSite(c, file, L"_77", 0, 0, 1200, 600);
    FileClose(file);
    ASSERT_NE(site, nullptr);

    // Loaded, as drawing or exporting it loads it: the system then stands
    // in for the missing program.
    ASSERT_EQ(1, LoadOleObject(site->state));
    MemoryWriter out;
    ASSERT_EQ(1, WriteOle1ObjectData(&out, c, site, 0));
    const uint8_t* bytes = nullptr;
    const int32_t n = out.GetData(&bytes, 0);
    std::vector<Record> records;
    ASSERT_TRUE(Walk(bytes, n, &records));
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(kOle1FormatEmbedded, records[0].format);
    // The native data are the object's storage as a compound file, which
    // holds the program's own data unchanged.
    ASSERT_GE(records[0].size, 8u);
    EXPECT_EQ(0, memcmp(records[0].data, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    const std::wstring native = ScratchPath(L"native.bin");
    if (FILE* f = _wfopen(native.c_str(), L"wb")) {
        fwrite(records[0].data, 1, records[0].size, f);
        fclose(f);
    }
    StorageRef* root = nullptr;
    ASSERT_TRUE(SUCCEEDED(OpenCompoundStorage(native.c_str(), nullptr, 16, nullptr, 0, &root)) && root);
    StreamRef* s = nullptr;
    ASSERT_TRUE(SUCCEEDED(root->OpenStream(L"CONTENTS", nullptr, 16, 0, &s)) && s);
    std::vector<uint8_t> back(contents.size() + 1);
    uint32_t read = 0;
    s->Read(back.data(), uint32_t(back.size()), &read);
    s->Release();
    root->Release();
    back.resize(read);
    EXPECT_EQ(contents, back);
    // Its presentation is the stored metafile.
    EXPECT_EQ(kOle1FormatPresentation, records[1].format);
    EXPECT_EQ("METAFILEPICT", records[1].cls);
    EXPECT_EQ(24 + 8u, records[1].size);
    EXPECT_EQ(24, ReadOle1PresentationMetafile(c, site, nullptr, 0));
}

// The corpus's objects: what the system's conversion gives is passed on
// only where its records are sound. The equation of lo_ole-inline.rtf has
// no presentation stored, and the conversion made one of 7 MB of zeros.
TEST_F(OleObjectDataTest, CorpusObjectsAreWrittenAsSoundRecords) {
    const wchar_t* const files[] = {L"rtf/lo_ole-inline.rtf", L"doc/poi_word_with_embeded.doc"};
    int seen = 0;
    for (const wchar_t* name : files) {
        const std::wstring path = CorpusPath(name);
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        SCOPED_TRACE(std::string(name, name + wcslen(name)));
        Document* doc = LoadFileIntoNewDocument(path, 1);
        ASSERT_NE(doc, nullptr);
        OleContainer* c = FindDocumentOleContainer(doc);
        ASSERT_NE(c, nullptr);
        for (OleObjectSite* s = c->objects; s; s = s->next, ++seen) {
            MemoryWriter w;
            ASSERT_EQ(1, WriteOle1ObjectData(&w, c, s, 0));
            const uint8_t* bytes = nullptr;
            const int32_t n = w.GetData(&bytes, 0);
            std::vector<Record> records;
            ASSERT_TRUE(Walk(bytes, n, &records));
            ASSERT_FALSE(records.empty());
            EXPECT_EQ(kOle1FormatEmbedded, records[0].format);
            for (const Record& r : records) {
                if (r.format != kOle1FormatPresentation || r.cls != "METAFILEPICT") continue;
                // A metafile: its header, and no more bytes than that says.
                ASSERT_GE(r.size, 8u + 18u);
                uint16_t type, headerWords;
                uint32_t words;
                memcpy(&type, r.data + 8, 2);
                memcpy(&headerWords, r.data + 10, 2);
                memcpy(&words, r.data + 14, 4);
                EXPECT_TRUE(type == 1 || type == 2);
                EXPECT_EQ(9, headerWords);
                EXPECT_LE(uint64_t(words) * 2, uint64_t(r.size - 8));
            }
            EXPECT_LT(n, 1 << 20) << "an object of a few kilobytes";
        }
        FreeDocument(doc);
    }
    if (!seen) GTEST_SKIP() << "no corpus";
}

}  // namespace
