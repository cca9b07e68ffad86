// Embedded objects of Word files: the size and the presentation picture
// come from the object's own streams in the object pool ("PIC", then
// "META" or "PRINT"), the default only when none gives a size.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "base/byte_order.h"
#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "docmodel/document.h"
#include "dialogs/message_box.h"
#include "docstruct/inline_object.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/ole_frame.h"
#include "nativefmt/load_dispatch.h"
#include "shapes/frame_object_shapes.h"
#include "drawing/objects/picture_frame.h"
#include "pictures/picture_record.h"
#include "view/document_life.h"
#include "tests/officedrawing/drawing_stream_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_damage_patcher.h"
#include "tests/wordimport/word_test_support.h"
#include "wordformat/word_picture_header.h"
#include "wordformat/word_property_records.h"
#include "wordimport/word_import_entry.h"
#include "wordimport/word_importer.h"
#include "wordimport/word_ole_objects.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes* b, size_t at, uint16_t v) { b->at(at) = uint8_t(v), b->at(at + 1) = uint8_t(v >> 8); }
void Put32(Bytes* b, size_t at, uint32_t v) { Put16(b, at, uint16_t(v)), Put16(b, at + 2, uint16_t(v >> 16)); }

// The object's "PIC" stream: length field, mapping mode, extents, goal
// size (twips), scales and crops.
Bytes PicStream(uint32_t lengthField, int32_t goalX, int32_t goalY, int32_t scaleX, int32_t scaleY,
                int32_t cropLeft) {
    Bytes b(84, 0);
    Put32(&b, 0, lengthField);
    Put16(&b, 10, 8);
    Put32(&b, 12, 5080), Put32(&b, 16, 2540);
    Put32(&b, 20, uint32_t(goalX)), Put32(&b, 24, uint32_t(goalY));
    Put32(&b, 44, uint32_t(scaleX)), Put32(&b, 48, uint32_t(scaleY));
    Put32(&b, 52, uint32_t(cropLeft));
    return b;
}

// A presentation stream: mapping mode, extents (0.01 mm), a handle, then a
// small Windows metafile (header and end record).
Bytes MetaStream(int16_t xExt, int16_t yExt) {
    Bytes b(8, 0);
    Put16(&b, 0, 8), Put16(&b, 2, uint16_t(xExt)), Put16(&b, 4, uint16_t(yExt));
    const Bytes wmf = {1, 0, 9, 0, 0, 3, 12, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0};
    b.insert(b.end(), wmf.begin(), wmf.end());
    return b;
}

struct Stream {
    const wchar_t* name;
    Bytes bytes;
};

}  // namespace

TEST(WordOleObjects, SizeFromTheObjectsStreamsOrTheDefault) {
    struct Case {
        const char* name;
        std::vector<Stream> streams;
        int32_t width, height;  // of the item, document units
        bool picture;
    };
    const Case cases[] = {
        // 2880 twips at half scale: 1200 units; crops come off before the scale.
        {"picture header and metafile",
         {{L"\x0003PIC", PicStream(76, 2880, 1440, 500, 1000, 0)}, {L"\x0003META", MetaStream(5080, 2540)}},
         1200, 1200, true},
        {"a crop", {{L"\x0003PIC", PicStream(80, 2880, 1440, 1000, 1000, 288)}}, 2160, 1200, false},
        // A length field of 75 leaves the header out: the presentation's extent gives the size.
        {"short picture header, printer picture",
         {{L"\x0003PIC", PicStream(75, 2880, 1440, 500, 1000, 0)}, {L"\x0003PRINT", MetaStream(2540, 1270)}},
         1200, 600, true},
        {"nothing but the object", {{L"\x0003ObjInfo", Bytes(6, 0)}}, 1416, 708, false},
    };
    ScratchFolder scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = scratch.File(L"objects.cfb");
        DeleteFileW(path.c_str());
        CompoundFile* file = new CompoundFile;
        ASSERT_EQ(0, file->Create(path.c_str()));
        ASSERT_NE(nullptr, file->CreateEntryByPath(L"ObjectPool", L"/", kEntryStorage));
        ASSERT_NE(nullptr, file->CreateEntryByPath(L"_77", L"/ObjectPool/", kEntryStorage));
        for (const Stream& s : c.streams) {
            CompoundStream* stream = nullptr;
            ASSERT_EQ(0, file->CreateStream(L"/ObjectPool/_77/", s.name, &stream));
            ASSERT_EQ(s.bytes.size(), stream->Write(s.bytes.data(), uint32_t(s.bytes.size())));
            CompoundStream::Release(stream);
        }
        OwnedDocument doc(NewDocument(nullptr, 0));
        {
            WordImporter im;
            im.document = doc.get();
            im.currentTarget = &doc->body;
            im.storage = file;
            Chp chp;
            chp.byte1 = 0x80;  // fOle2
            chp.fcPic = 77;
            ASSERT_EQ(1, ImportOleObject(&im, &chp, 0, 0));
            im.storage = nullptr;
        }
        CompoundFile::Release(file);
        const InlineObject* item = nullptr;
        for (int h = 0; h < doc->objectHandles.count; ++h)
            if (doc->objectHandles.objects[h] && doc->objectHandles.objects[h]->type == kObjectDrawing)
                item = doc->objectHandles.objects[h];
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(c.width, item->width);
        EXPECT_EQ(c.height, item->height);
        auto* frame = AsPictureFrame(static_cast<const DrawingInlineObject*>(item)->drawObject);
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(c.picture, frame->picture != nullptr);
        if (c.picture) {
            EXPECT_EQ(kKindWmf, frame->picture->kind);
        }
    }
}

namespace {

// poi_simple made into a file with one floating OLE object: the main text
// is the object's drawn-object character, its one text-box story holds the
// EMBED field whose separator names storage _77 of the object pool, and
// the drawings hold its shape (a picture frame marked as an OLE shape
// whose picture id is that story's number). Both streams of poi_simple
// end at 4096; the text, its character page and the plexes go after it.
constexpr uint32_t kStreamEnd = 4096;
constexpr uint32_t kPairs = 154;
constexpr uint32_t kShapeId = 0x401;

void PutPatch(std::vector<WordStreamPatch>* p, const wchar_t* stream, uint32_t at, uint32_t value) {
    p->push_back({stream, at, WordLe32(value)});
}

std::vector<WordStreamPatch> FloatingObjectFile(uint32_t objectId) {
    using namespace drawing_test;
    const std::string main = "\x08\r", story = "\x13 EMBED Package \x14\x01\x15\r";
    // Two runs: the main text special, the story special and the object's.
    std::vector<WordStreamPatch> p = SimpleDocumentText(main + story + "\r", {{0, {0x55, 0x08, 1}},
                                                 {uint32_t(main.size()),
                                                  {0x55, 0x08, 1, 0x0A, 0x08, 1, 0x03, 0x6A, uint8_t(objectId),
                                                   uint8_t(objectId >> 8), 0, 0}}});
    PutPatch(&p, L"WordDocument", 76, uint32_t(main.size()));        // ccpText
    PutPatch(&p, L"WordDocument", 100, uint32_t(story.size() + 1));  // ccpTxbx
    // The anchor: 2 x 1 inch at the margin, in front of the text.
    Bytes spa = Words({0, 1, kShapeId, 0, 0, 2880, 1440});
    drawing_test::Put16(&spa, 3 << 5);
    drawing_test::Put32(&spa, 0);
    Bytes boxes = Words({0, uint32_t(story.size())});
    boxes.resize(boxes.size() + 22, 0);
    const Bytes shape = Container(0xF004, {Fsp(75, kShapeId, 0xA10), Fopt({{267, 1}}), Record(0xF010, 0, Words({0})),
                                           Record(0xF011, 0, Words({1}))});
    const Bytes drawing = WordDrawingStream(DrawingGroup({}), {Drawing({Group(0x400, {shape}, true)})});
    uint32_t at = kStreamEnd;
    for (const auto& plex : {std::make_pair(40, spa), std::make_pair(56, boxes), std::make_pair(50, drawing)}) {
        p.push_back({L"1Table", at, plex.second});
        PutPatch(&p, L"WordDocument", kPairs + uint32_t(plex.first) * 8, at);
        PutPatch(&p, L"WordDocument", kPairs + uint32_t(plex.first) * 8 + 4, uint32_t(plex.second.size()));
        at += uint32_t(plex.second.size());
    }
    return p;
}

// Storage ObjectPool/_<id> with the given streams.
bool AddObjectStorage(const std::wstring& path, uint32_t objectId, const std::vector<Stream>& streams) {
    CompoundFile* file = new CompoundFile;
    file->writable = 1;
    bool ok = file->Open(path.c_str(), -1) == kCompoundOpened;
    if (ok && !file->FindEntry(L"ObjectPool", L"/")) ok = file->CreateEntryByPath(L"ObjectPool", L"/", kEntryStorage);
    const std::wstring name = L"_" + std::to_wstring(objectId), folder = L"/ObjectPool/" + name + L"/";
    ok = ok && file->CreateEntryByPath(name.c_str(), L"/ObjectPool/", kEntryStorage);
    for (const Stream& s : streams) {
        CompoundStream* stream = nullptr;
        ok = ok && file->CreateStream(folder.c_str(), s.name, &stream) == 0 &&
             stream->Write(s.bytes.data(), uint32_t(s.bytes.size())) == s.bytes.size();
        if (stream) CompoundStream::Release(stream);
    }
    ok = ok && file->Flush() != 0;
    CompoundFile::Release(file);
    return ok;
}

}  // namespace

// A floating object becomes an OLE frame of its anchor's size that owns
// the site made from its storage; without its ObjInfo stream (or without
// storage) the frame stays, showing its picture, without an object.
TEST(WordOleObjects, FloatingObjectsBecomeFramesOwningTheirSites) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    struct Case {
        const char* name;
        std::vector<Stream> streams;
        bool site;
    };
    const Case cases[] = {
        {"stored object", {{L"\x0003ObjInfo", Bytes(6, 0)}, {L"\x0003META", MetaStream(5080, 2540)}, {L"CONTENTS", Bytes(40, 7)}}, true},
        {"no ObjInfo stream", {{L"\x0003META", MetaStream(5080, 2540)}, {L"CONTENTS", Bytes(40, 7)}}, false},
    };
    ScratchFolder scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = scratch.File(L"floating.doc");
        ASSERT_TRUE(WriteDamagedWordCopy(WordCorpusFile(L"doc/poi_simple.doc"), path, FloatingObjectFile(77)));
        ASSERT_TRUE(AddObjectStorage(path, 77, c.streams));
        OwnedDocument doc(NewDocument(nullptr, 0));
        ASSERT_EQ(0, ImportWordDocument(doc.get(), path.c_str(), nullptr));
        ASSERT_NE(nullptr, doc->objectLayer);
        ASSERT_EQ(1, doc->objectLayer->count);
        const OleFrameObject* frame = AsOleFrame(doc->objectLayer->objects[0]);
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(c.site, frame->item != nullptr);
        RECT bounds;
        frame->GetBounds(&bounds);
        EXPECT_EQ(2400, bounds.right - bounds.left);
        EXPECT_EQ(1200, bounds.bottom - bounds.top);
    }
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}
