// The Word writer's picture records, drawing stream, SummaryInformation
// and CompObj, read back by the project's own Word and Office Drawing
// readers and, for the property set and CompObj, by the system's
// structured storage.
#include <windows.h>
#include <objbase.h>
#include <propidl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "base/memory_stream.h"
#include "base/time_values.h"
#include "docmodel/document.h"
#include "docmodel/document_heaps.h"
#include "drawing/text_host/drawing_anchors.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/picture_frame.h"
#include "officedrawing/drawing_reader.h"
#include "pictures/picture_record.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"
#include "docmodel/section.h"
#include "tests/support/document_loading.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_test_files.h"
#include "tests/wordformat/word_corpus_paths.h"
#include "tests/wordformat/word_writer_test_support.h"
#include "wordformat/word_picture_header.h"
#include "wordimport/word_writer_drawings.h"
#include "wordimport/word_importer.h"
#include "wordimport/word_picture_import.h"

namespace {

// A compound file on a scratch path with the writer's Data and WordDocument
// streams open on it.
struct OutputFile {
    ScratchFolder folder;
    std::wstring path = folder.File(L"out.doc");
    CompoundFile* file = new CompoundFile;
    CompoundStream* data = nullptr;
    CompoundStream* document = nullptr;
    OutputFile() {
        if (file->Create(path.c_str()) != 0) return;
        file->CreateStream(L"/", L"Data", &data);
        file->CreateStream(L"/", L"WordDocument", &document);
    }
    void Attach(WordWriter* w) {
        // The WordDocument stream begins with its FIB: no picture lies at 0.
        if (document && document->GetSize() == 0) {
            const std::vector<uint8_t> fib(512, 0);
            document->Write(fib.data(), uint32_t(fib.size()));
        }
        w->outputFile = w->drawingFile = file;
        w->dataStream = data;
        w->wordDocumentStream = document;
    }
    // Flushed and closed, so that another reader may open it.
    void Close() {
        if (data) CompoundStream::Release(data);
        if (document) CompoundStream::Release(document);
        data = document = nullptr;
        if (file) CompoundFile::Release(file);
        file = nullptr;
    }
    ~OutputFile() { Close(); }
};

DrawObject* NewObject(int32_t type, RECT bounds) {
    DrawObject* object = CreateDrawObject(type, 0);
    if (object) object->SetBounds(bounds);
    return object;
}

DrawObject* PictureFrame(PictureRecord* picture, RECT bounds) {
    DrawObject* object = NewObject(kTypePictureFrame, bounds);
    if (PictureFrameObject* frame = AsPictureFrame(object)) frame->SetPicture(picture, nullptr);
    return object;
}

// What the Word reader makes of a picture record in the Data stream.
struct ReadBack {
    PictureHeader picf;
    PictureRecord* picture = nullptr;
    DrawObject* shape = nullptr;
    HorizontalRuleInfo rule;
    uint32_t firstShapeId = 0;
    ~ReadBack() {
        // The shape holds the picture too.
        if (picture) picture->AddRef();
        if (shape) shape->Release();
        if (picture) picture->Release(1);
    }
};

bool ReadRecord(CompoundStream* data, uint32_t offset, int version, ReadBack* out) {
    WordImporter im;
    im.version = version;
    im.dataStream = data;
    const bool ok = ReadPictureHeader(&out->picf, data, offset, version) != 0;
    if (ok) {
        out->picture = ReadWordPicture(&im, offset, out->picf);
        out->shape = ReadShapeFromDataStream(&im, offset + out->picf.cbHeader, out->picf.lcb - out->picf.cbHeader,
                                             out->picture, &out->rule);
        // The first FSP's spid.
        std::vector<uint8_t> bytes(out->picf.lcb);
        data->Seek(int32_t(offset), 0);
        data->Read(bytes.data(), out->picf.lcb);
        for (uint32_t at = out->picf.cbHeader; at + 16 <= bytes.size(); ++at)
            if (LoadU16(bytes.data() + at + 2) == 0xF00A) {
                out->firstShapeId = LoadU32(bytes.data() + at + 8);
                break;
            }
    }
    im.dataStream = nullptr;  // the test's
    return ok;
}

// The object written as a Word 97 picture record into a fresh file and
// read back; the record's length.
uint32_t WriteAndReadBack(DrawObject* object, ReadBack* back) {
    WriterFixture f(8);
    OutputFile out;
    out.Attach(&f.w);
    uint32_t offset = 0, length = 0;
    if (WriteWordPicture(&f.w, object, &offset, &length, 0) != 1) return 0;
    return ReadRecord(out.data, offset, 8, back) ? length : 0;
}

std::vector<uint8_t> FileBytes(const PictureRecord* picture) {
    std::vector<uint8_t> bytes(size_t(GetPictureFileBytes(picture, nullptr)));
    if (!bytes.empty()) GetPictureFileBytes(picture, bytes.data());
    return bytes;
}

std::string ReadLpstr(IPropertyStorage* properties, PROPID id) {
    PROPSPEC spec;
    spec.ulKind = PRSPEC_PROPID;
    spec.propid = id;
    PROPVARIANT value;
    PropVariantInit(&value);
    std::string out = "<missing>";
    if (properties->ReadMultiple(1, &spec, &value) == S_OK) {
        if (value.vt == VT_LPSTR && value.pszVal) out = value.pszVal;
        else if (value.vt == VT_FILETIME)
            out = std::to_string((uint64_t(value.filetime.dwHighDateTime) << 32) | value.filetime.dwLowDateTime);
        else if (value.vt == VT_I4) out = "i4:" + std::to_string(value.lVal);
        else out = "vt:" + std::to_string(value.vt);
    }
    PropVariantClear(&value);
    return out;
}

void SetEditor(Document* doc, const wchar_t* first, const wchar_t* second) {
    const wchar_t* parts[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        if (!parts[i]) continue;
        auto* block = static_cast<wchar_t*>(AllocDocumentBlock(doc, 64 * sizeof(wchar_t)));
        ASSERT_NE(nullptr, block);
        wcscpy(block, parts[i]);
        doc->statisticsTexts[i] = block;
    }
}

std::string FileTimeText(int32_t time) {
    uint32_t high = 0, low = 0;
    TimeValueToFileTime(time, &high, &low);
    return std::to_string((uint64_t(high) << 32) | low);
}

}  // namespace

// SummaryInformation and CompObj as the system's structured storage reads
// them: the class and user type by version, the document's texts, the
// editor's name, the revision as text and the times.
TEST(WordWriterDrawings, SummaryAndCompObjReadBackBySystem) {
    struct Case {
        int version;
        const wchar_t* first;
        const wchar_t* second;
        int32_t revision;
        const char* editor;
        const char* revisionText;
        uint32_t classFirst;
        const char* progId;
    };
    const Case cases[] = {
        {7, L"Ann", L"Lee", 3, "Ann Lee", "3", 0x00020900, "Word.Document.6"},
        {9, nullptr, L"Lee", 0, "Lee", "1", 0x00020906, "Word.Document.8"},
        {8, L"", L"Lee", 12, "Lee", "12", 0x00020906, "Word.Document.8"},
        {8, L"Ann", nullptr, 1, "Ann ", "1", 0x00020906, "Word.Document.8"},
    };
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        WriterFixture f(c.version);
        Document* doc = f.doc.get();
        SetSummaryText(doc, kSummaryTitle, L"Quarterly figures");
        SetSummaryText(doc, kSummaryAuthor, L"Writer");
        SetSummaryText(doc, kSummaryComments, L"Draft");
        SetEditor(doc, c.first, c.second);
        doc->revisionNumber = c.revision;
        doc->creationTime = 1000000000;
        doc->modificationTime = 1100000000;
        doc->otherTime = 0;
        OutputFile out;
        out.Attach(&f.w);
        ASSERT_EQ(1, WriteSummaryInformation(&f.w));
        ASSERT_EQ(1, WriteCompObjStream(&f.w));
        out.Close();

        IStorage* storage = nullptr;
        ASSERT_EQ(S_OK, StgOpenStorage(out.path.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage));
        CLSID clsid = {};
        ASSERT_EQ(S_OK, ReadClassStg(storage, &clsid));
        EXPECT_EQ(c.classFirst, clsid.Data1);
        EXPECT_EQ(0xC0, clsid.Data4[0]);
        EXPECT_EQ(0x46, clsid.Data4[7]);
        CLIPFORMAT format = 0;
        LPOLESTR userType = nullptr;
        ASSERT_EQ(S_OK, ReadFmtUserTypeStg(storage, &format, &userType));
        EXPECT_STREQ(L"Microsoft Word-Dokument", userType);
        wchar_t formatName[64] = {};
        GetClipboardFormatNameW(format, formatName, 64);
        EXPECT_STREQ(L"MSWordDoc", formatName);
        CoTaskMemFree(userType);
        // The ProgID after the format name.
        IStream* compObj = nullptr;
        ASSERT_EQ(S_OK, storage->OpenStream(L"\x01" L"CompObj", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &compObj));
        uint8_t bytes[120] = {};
        ULONG got = 0;
        compObj->Read(bytes, sizeof bytes, &got);
        compObj->Release();
        EXPECT_EQ(106u, got);
        EXPECT_STREQ(c.progId, reinterpret_cast<const char*>(bytes + 74));

        IPropertySetStorage* sets = nullptr;
        IPropertyStorage* properties = nullptr;
        ASSERT_EQ(S_OK, storage->QueryInterface(IID_IPropertySetStorage, reinterpret_cast<void**>(&sets)));
        ASSERT_EQ(S_OK, sets->Open(FMTID_SummaryInformation, STGM_READ | STGM_SHARE_EXCLUSIVE, &properties));
        EXPECT_EQ("Quarterly figures", ReadLpstr(properties, PIDSI_TITLE));
        EXPECT_EQ("", ReadLpstr(properties, PIDSI_SUBJECT));
        EXPECT_EQ("Writer", ReadLpstr(properties, PIDSI_AUTHOR));
        EXPECT_EQ("Draft", ReadLpstr(properties, PIDSI_COMMENTS));
        EXPECT_EQ("", ReadLpstr(properties, PIDSI_TEMPLATE));
        EXPECT_EQ(c.editor, ReadLpstr(properties, PIDSI_LASTAUTHOR));
        EXPECT_EQ(c.revisionText, ReadLpstr(properties, PIDSI_REVNUMBER));
        EXPECT_EQ(FileTimeText(1000000000), ReadLpstr(properties, PIDSI_CREATE_DTM));
        EXPECT_EQ(FileTimeText(1100000000), ReadLpstr(properties, PIDSI_LASTSAVE_DTM));
        EXPECT_EQ("0", ReadLpstr(properties, PIDSI_LASTPRINTED)) << "no time is a zero FILETIME";
        EXPECT_EQ("i4:0", ReadLpstr(properties, PIDSI_PAGECOUNT));
        EXPECT_EQ("Quillora 2006", ReadLpstr(properties, PIDSI_APPNAME));
        properties->Release();
        sets->Release();
        storage->Release();
    }
}

// Rules and empty frames: the counter's first shape is 1025 and every
// later shape of the Data stream takes the next number, pictures
// included; the rule's width, alignment and shading read back.
TEST(WordWriterDrawings, RulesFramesAndPicturesNumberTheirShapes) {
    WriterFixture f(8);
    OutputFile out;
    out.Attach(&f.w);
    DrawObject* rule = NewObject(kTypeRectangle, {0, 0, 6000, 12});
    DrawObject* empty = NewObject(kTypePictureFrame, {0, 0, 1200, 600});
    DrawObject* rectangle = NewObject(kTypeRectangle, {0, 0, 600, 600});
    ASSERT_TRUE(rule && empty && rectangle);
    struct Written {
        uint32_t offset = 0, length = 0;
    } written[4];
    ASSERT_EQ(1, WriteHorizontalRulePicture(&f.w, rule, &written[0].offset, &written[0].length, 1, 0, 1000));
    ASSERT_EQ(1, WriteEmptyPictureFrame(&f.w, empty, &written[1].offset, &written[1].length));
    ASSERT_EQ(1, WriteWordPicture(&f.w, rectangle, &written[2].offset, &written[2].length, 0));
    ASSERT_EQ(1, WriteHorizontalRulePicture(&f.w, rule, &written[3].offset, &written[3].length, 2, 1, 500));
    EXPECT_EQ(0, WriteWordPicture(&f.w, nullptr, &written[0].offset, &written[0].length, 0));
    const uint32_t want[] = {1025, 1026, 1027, 1028};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ReadBack back;
        ASSERT_TRUE(ReadRecord(out.data, written[i].offset, 8, &back));
        EXPECT_EQ(written[i].length, back.picf.lcb);
        EXPECT_EQ(100, back.picf.mm);
        EXPECT_EQ(want[i], back.firstShapeId);
        if (i == 0 || i == 3) {
            EXPECT_NE(0u, back.rule.isRule);
            EXPECT_TRUE(back.rule.percent);
            EXPECT_EQ(i == 0 ? 100 : 50, back.rule.width);
            EXPECT_EQ(i == 0 ? 2 : 1, back.rule.alignment) << "916 as given (1 centre, 2 right)";
            EXPECT_EQ(i == 0, back.rule.shaded);
        }
    }
    {
        ReadBack back;
        ASSERT_TRUE(ReadRecord(out.data, written[1].offset, 8, &back));
        EXPECT_EQ(1440, back.picf.dxaGoal);
        EXPECT_EQ(2540, back.picf.xExt) << "1/100 mm";
        EXPECT_EQ(2, back.picf.bm[0]);
        ReadBack shape;
        ASSERT_TRUE(ReadRecord(out.data, written[2].offset, 8, &shape));
        ASSERT_NE(nullptr, shape.shape);
        EXPECT_EQ(kTypeRectangle, shape.shape->GetTypeCode());
    }
    rule->Release();
    empty->Release();
    rectangle->Release();
}

// Every WMF, EMF, PNG, JPEG and BMP file of the corpus as a picture frame
// written as a Word picture record: the Word reader gets the same picture
// bytes back (bitmaps as a PNG of the same size), the goal size is the
// picture's own and the frame's shape reads back as a picture frame.
TEST(WordWriterDrawings, CorpusPicturesAsPictureRecords) {
    const struct {
        const wchar_t* folder;
        int32_t kind;
    } folders[] = {{L"wmf", kKindWmf}, {L"emf", kKindEmf}, {L"png", kKindPng}, {L"jpeg", kKindJpg}, {L"bmp", kKindBmp}};
    int compared = 0;
    for (const auto& folder : folders) {
        const std::wstring dir = CorpusPath(folder.folder);
        WIN32_FIND_DATAW fd;
        HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &fd);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            const std::wstring path = dir + L"\\" + fd.cFileName;
            SCOPED_TRACE(std::string(path.begin(), path.end()));
            PictureRecord* picture = LoadPictureRecordFromFile(path.c_str(), folder.kind);
            if (!picture || !picture->byteCount) {
                if (picture) DestroyPictureRecord(picture);
                continue;  // a file the picture layer refuses (the hostile ones)
            }
            const std::vector<uint8_t> before = FileBytes(picture);
            const int32_t kind = picture->kind, width = picture->width, height = picture->height;
            DrawObject* frame = PictureFrame(picture, {0, 0, 2400, 1800});
            ASSERT_NE(nullptr, frame);
            ReadBack back;
            const uint32_t length = WriteAndReadBack(frame, &back);
            ASSERT_NE(0u, length);
            if (!back.picture) {
                // Only a picture that nothing could decode (and is no
                // metafile) goes without its bytes.
                EXPECT_TRUE(!picture->decoded && kind != kKindWmf && kind != kKindEmf);
            } else if (kind == kKindBmp || kind == kKindGif || kind == kKindTif) {
                EXPECT_EQ(width, back.picture->width);
                EXPECT_EQ(height, back.picture->height);
            } else {
                EXPECT_EQ(kind, back.picture->kind);
                EXPECT_EQ(before, FileBytes(back.picture));
            }
            // The goal size: the metafile's own box or the bitmap's pixels.
            int32_t goalX = 0;
            if (kind == kKindWmf && before.size() + 22 == size_t(picture->byteCount)) {
                const uint8_t* b = picture->bytes;
                goalX = int32_t((int64_t(LoadI16(b + 10)) - LoadI16(b + 6)) * 1440 / LoadU16(b + 14));
            } else if (kind == kKindEmf) {
                goalX = int32_t(int64_t(LoadU32(picture->bytes + 32)) * 1440 / 2540);
            } else if (kind != kKindWmf && picture->decoded) {
                HDC screen = GetDC(nullptr);
                const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
                ReleaseDC(nullptr, screen);
                goalX = width * 1440 / dpi;
            }
            if (goalX > 0 && goalX < 32768) {
                EXPECT_EQ(goalX, back.picf.dxaGoal);
            }
            // The object is 2880 twips wide; its scale to the nearest thousandth.
            const int64_t goal = back.picf.dxaGoal;
            EXPECT_EQ(uint16_t(goal ? (int64_t(2880) * 1000 + goal / 2) / goal : 0), back.picf.mx);
            ASSERT_NE(nullptr, back.shape);
            EXPECT_EQ(kTypePictureFrame, back.shape->GetTypeCode());
            printf("| %ls | kind %d | %d bytes | record %u bytes | goal %d x %d |\n", fd.cFileName, kind,
                   int(before.size()), length, back.picf.dxaGoal, back.picf.dyaGoal);
            ++compared;
            frame->Release();  // and the picture with it
        } while (FindNextFileW(find, &fd));
        FindClose(find);
    }
    if (compared == 0) GTEST_SKIP() << "no corpus";
}

// A picture whose bytes are a placeable metafile that nothing decoded is
// still written as a metafile (not dropped), and reads back as one; a
// write the Data stream refuses makes the writer say so.
TEST(WordWriterDrawings, UnrecognisedMetafilesAndRefusedWrites) {
    std::vector<uint8_t> wmf(22 + 18 + 6, 0);
    StoreU32(&wmf[0], 0x9AC6CDD7u);
    StoreU16(&wmf[10], 1440);  // right
    StoreU16(&wmf[12], 720);   // bottom
    StoreU16(&wmf[14], 1440);  // units per inch
    for (size_t i = 22; i < wmf.size(); ++i) wmf[i] = uint8_t(0xA0 + i);  // nothing a decoder takes
    PictureRecord* picture = CreatePictureRecord(wmf.data(), int32_t(wmf.size()), kKindOther, nullptr);
    ASSERT_NE(nullptr, picture);
    if (picture->decoded) GTEST_SKIP() << "the bytes were decoded";
    DrawObject* frame = PictureFrame(picture, {0, 0, 1200, 600});
    {
        ReadBack back;
        ASSERT_NE(0u, WriteAndReadBack(frame, &back));
        ASSERT_NE(nullptr, back.picture);
        EXPECT_EQ(kKindWmf, back.picture->kind);
        EXPECT_EQ(std::vector<uint8_t>(wmf.begin() + 22, wmf.end()), FileBytes(back.picture));
        EXPECT_EQ(1440, back.picf.dxaGoal);
        EXPECT_EQ(720, back.picf.dyaGoal);
    }
    {
        // A stream of no file takes no bytes.
        WriterFixture f(8);
        CompoundStream refused;
        f.w.dataStream = &refused;
        uint32_t offset = 0, length = 0;
        EXPECT_EQ(0, WriteWordPicture(&f.w, frame, &offset, &length, 0));
        EXPECT_EQ(0, WriteEmptyPictureFrame(&f.w, frame, &offset, &length));
        EXPECT_EQ(0, WriteHorizontalRulePicture(&f.w, frame, &offset, &length, 0, 0, 1000));
        f.w.dataStream = nullptr;
    }
    frame->Release();  // and the picture with it
}

// The position table of a shape from its anchor: an inline object sits on
// its character; others keep their kind and reference, an aligned place a
// move made absolute becomes an offset.
TEST(WordWriterDrawings, PositionPropertiesFromTheAnchor) {
    struct Case {
        int32_t hMode, hRef, vMode, vRef;
        uint32_t flags;
        std::vector<uint32_t> want;  // id, value pairs
    };
    const Case cases[] = {
        // The relations count from 1: margin, page, text, character or line.
        {1, 0, 1, 0, 0, {911, 0, 912, 2, 913, 0, 914, 2}},
        {2, 1, 3, 2, 0x8, {911, 2, 912, 1, 913, 3, 914, 3, 1280, 0}},
        {4, 2, 0, 5, 0, {911, 4, 912, 3, 913, 0, 914, 3}},
        {3, 2, 2, 2, kAnchorPendingHorizontal | kAnchorPendingVertical, {911, 0, 912, 2, 913, 0, 914, 2}},
        {3, 7, 1, 1, 0, {911, 3, 912, 4, 913, 0, 914, 1}},
    };
    for (const Case& c : cases) {
        ObjectAnchor anchor = {};
        anchor.horizontalMode = c.hMode, anchor.horizontalReference = c.hRef;
        anchor.verticalMode = c.vMode, anchor.verticalReference = c.vRef;
        anchor.flags = c.flags;
        MemoryWriter sink;
        uint16_t fbt = 0, version = 0, instance = 0;
        ASSERT_EQ(1, WritePositionProperties(nullptr, &anchor, &fbt, &version, &instance, &sink));
        EXPECT_EQ(0xF122, fbt);
        EXPECT_EQ(3, version);
        const uint8_t* bytes = nullptr;
        const int32_t n = sink.GetData(&bytes, 0);
        std::vector<uint32_t> got;
        for (int32_t at = 0; at + 6 <= n; at += 6) got.push_back(LoadU16(bytes + at)), got.push_back(LoadU32(bytes + at + 2));
        EXPECT_EQ(c.want, got);
        EXPECT_EQ(c.want.size() / 2, instance);
    }
    // An object of the document's own page sits on its character.
    DrawingPage* page = NewDrawingPage();
    DrawObject* object = NewObject(kTypeRectangle, {0, 0, 100, 100});
    ObjectAnchor anchor = {};
    anchor.flags = 0x8;
    object->hostItemData = &anchor;
    AddDrawingObject(page, object);
    MemoryWriter sink;
    uint16_t fbt = 0, version = 0, instance = 0;
    ASSERT_EQ(1, WritePositionProperties(page, &anchor, &fbt, &version, &instance, &sink));
    EXPECT_EQ(6, instance);
    const uint8_t* bytes = nullptr;
    sink.GetData(&bytes, 0);
    EXPECT_EQ(912, LoadU16(bytes + 6));
    EXPECT_EQ(4u, LoadU32(bytes + 8));
    EXPECT_EQ(1343, LoadU16(bytes + 30));
    object->hostItemData = nullptr;
    object->Release();
    DeleteDrawingPage(page);
    EXPECT_EQ(0, WritePositionProperties(nullptr, nullptr, &fbt, &version, &instance, &sink));
    EXPECT_EQ(0xF122, fbt) << "the record type is reported in every case";
}

namespace {

// What a write and a read must keep of an object: type, fill, line, the
// picture's bytes, a group's members.
std::string Kept(const DrawObject* object) {
    std::string s = std::to_string(object->GetTypeCode());
    if (const Shape* shape = AsShape(object)) {
        char b[64];
        snprintf(b, sizeof b, " f%d:%06lx l%d:%06lx", shape->fill.present, shape->fill.present ? shape->fill.color : 0ul,
                 shape->line.present, shape->line.present ? shape->line.color : 0ul);
        s += b;
    }
    if (const PictureFrameObject* frame = AsPictureFrame(object); frame && frame->picture) {
        const std::vector<uint8_t> bytes = FileBytes(frame->picture);
        s += " p" + std::to_string(bytes.size()) + ":" + std::to_string(ComputeCrc32(bytes.data(), uint32_t(bytes.size())));
    }
    if (object->Kind() == kDrawGroupKind) {
        const auto* group = static_cast<const GroupObject*>(object);
        s += "(";
        for (int i = 0; i < group->MemberCount(); ++i) s += (i ? " " : "") + Kept(group->Member(i));
        s += ")";
    }
    return s;
}

std::vector<std::string> KeptOf(const DrawingPage* page) {
    std::vector<std::string> out;
    for (int32_t i = 0; page && i < page->count; ++i) out.push_back(Kept(page->objects[i]));
    return out;
}

std::vector<uint8_t> StreamBytes(CompoundFile* file, const wchar_t* name) {
    CompoundStream* s = nullptr;
    std::vector<uint8_t> bytes;
    if (file->OpenStream(L"/", name, 0, &s) != kStreamOpened) return bytes;
    bytes.resize(s->GetSize());
    s->Read(bytes.data(), uint32_t(bytes.size()));
    CompoundStream::Release(s);
    return bytes;
}

int CopyFromDocumentStream(uint32_t offset, uint32_t size, MemoryWriter* writer, void* user) {
    const auto* document = static_cast<const std::vector<uint8_t>*>(user);
    if (!writer || uint64_t(offset) + size > document->size()) return 0;
    return writer->Write(document->data() + offset, int32_t(size)) ? 1 : 0;
}

struct Pages {
    std::vector<std::vector<std::string>> kept;
    int32_t tertiaryTables = 0;
};

void KeepPage(int32_t, DrawingPage* page, void* user) { static_cast<Pages*>(user)->kept.push_back(KeptOf(page)); }

void CountTertiary(uint32_t, uint16_t type, int32_t, uint16_t, const uint8_t*, int32_t, void* user) {
    if (type == 0xF122) ++static_cast<Pages*>(user)->tertiaryTables;
}

// The drawing stream of the file read back by the Office Drawing reader,
// the delayed pictures from the WordDocument stream.
int ReadDrawings(CompoundFile* file, Pages* pages) {
    std::vector<uint8_t> drawing = StreamBytes(file, L"\x07" L"EscherData");
    std::vector<uint8_t> document = StreamBytes(file, L"WordDocument");
    if (drawing.empty()) return 0;
    MemoryReader reader(drawing.data(), int32_t(drawing.size()));
    return dwParseWholeDocument(nullptr, &reader, int32_t(drawing.size()), nullptr, nullptr, nullptr, nullptr, KeepPage,
                                pages, CopyFromDocumentStream, &document, CountTertiary, pages, 1);
}

}  // namespace

// A document with objects on its main page only: the drawing group, the
// byte 1 and one drawing, whose objects and picture (delayed into the
// WordDocument stream) read back equal, every shape with its position
// table. Nothing to write writes nothing.
TEST(WordWriterDrawings, DrawingStreamOfTheMainPage) {
    WriterFixture f(8);
    DrawingPage* page = NewDrawingPage();
    DrawObject* red = NewObject(kTypeRectangle, {100, 100, 700, 500});
    AsShape(red)->fill.present = 1, AsShape(red)->fill.color = 0x0000FF;
    DrawObject* ellipse = NewObject(102, {800, 100, 1400, 700});
    AddDrawingObject(page, red);
    AddDrawingObject(page, ellipse);
    const std::wstring png = CorpusPath(L"png\\pngsuite_basn2c08.png");
    PictureRecord* picture = LoadPictureRecordFromFile(png.c_str(), kKindPng);
    DrawObject* frame = picture ? PictureFrame(picture, {0, 800, 1200, 1600}) : nullptr;
    if (frame) AddDrawingObject(page, frame);
    {
        OutputFile out;
        out.Attach(&f.w);
        EXPECT_EQ(0, WriteWordDrawings(&f.w)) << "no page";
        f.w.mainPage = page;
        const int32_t delayed = WriteWordDrawings(&f.w);
        EXPECT_EQ(frame ? 1 : 0, delayed > 0 ? 1 : 0) << "the picture went to the WordDocument stream";
        out.Close();
        CompoundFile* file = new CompoundFile;
        ASSERT_EQ(0, file->Open(out.path.c_str(), 0));
        const std::vector<uint8_t> stream = StreamBytes(file, L"\x07" L"EscherData");
        ASSERT_GT(stream.size(), 16u);
        EXPECT_EQ(0xF000, LoadU16(stream.data() + 2));
        const uint32_t group = 8 + LoadU32(stream.data() + 4);
        ASSERT_LT(group + 9, stream.size());
        EXPECT_EQ(1, stream[group]) << "the main drawing's marker";
        EXPECT_EQ(0xF002, LoadU16(stream.data() + group + 3));
        EXPECT_EQ(stream.size(), group + 1 + 8 + LoadU32(stream.data() + group + 5)) << "one drawing, nothing after";
        Pages pages;
        EXPECT_EQ(1, ReadDrawings(file, &pages));
        ASSERT_EQ(1u, pages.kept.size());
        EXPECT_EQ(KeptOf(page), pages.kept[0]);
        EXPECT_EQ(page->count, pages.tertiaryTables);
        CompoundFile::Release(file);
    }
    DeleteDrawingPage(page);
    red->Release();
    ellipse->Release();
    if (frame) frame->Release();  // and the picture with it
}

// The drawings of the corpus's Word documents, read by the Word import,
// written as the drawing stream (the body's page as the main drawing, the
// first section's page as the header drawing) and read back by the Office
// Drawing reader: each page's objects come back equal.
TEST(WordWriterDrawings, CorpusDocumentDrawingsComeBackEqual) {
    if (!WordCorpusAvailable()) GTEST_SKIP() << "no corpus";
    int compared = 0;
    for (const std::wstring& name : WordCorpusFiles()) {
        if (name.find(L"hostile") != std::wstring::npos) continue;
        OwnedDocument doc(LoadFileIntoNewDocument(WordCorpusFile(name)));
        if (!doc) continue;
        DrawingPage* main = doc->objectLayer && doc->objectLayer->count ? doc->objectLayer : nullptr;
        DrawingPage* header = doc->sections.count && doc->sections.items[0].objectLayer &&
                                      doc->sections.items[0].objectLayer->count
                                  ? doc->sections.items[0].objectLayer
                                  : nullptr;
        if (!main && !header) continue;
        SCOPED_TRACE(NarrowForLog(name));
        WordWriter w;
        ASSERT_EQ(1, PrepareWordWriter(&w, doc.get(), 8));
        OutputFile out;
        out.Attach(&w);
        w.mainPage = main;
        w.headerPage = header;
        WriteWordDrawings(&w);
        out.Close();
        CompoundFile* file = new CompoundFile;
        ASSERT_EQ(0, file->Open(out.path.c_str(), 0));
        Pages pages;
        EXPECT_EQ(1, ReadDrawings(file, &pages));
        CompoundFile::Release(file);
        std::vector<std::vector<std::string>> want;
        if (main) want.push_back(KeptOf(main));
        if (header) want.push_back(KeptOf(header));
        EXPECT_EQ(want, pages.kept);
        printf("| %s | main %d | header %d | %s |\n", NarrowForLog(name).c_str(), main ? main->count : 0,
               header ? header->count : 0, want == pages.kept ? "equal" : "differ");
        ++compared;
    }
    EXPECT_GT(compared, 5);
}

// DocumentSummaryInformation opens for reading where the file has one (a
// second open replaces the first) and not where it has none.
TEST(WordWriterDrawings, DocumentSummaryInformationOpensForReading) {
    if (!WordCorpusAvailable()) GTEST_SKIP() << "no corpus";
    WriterFixture f(8);
    CompoundFile* file = new CompoundFile;
    ASSERT_EQ(0, file->Open(WordCorpusFile(L"doc/poi_simple.doc").c_str(), 0));
    f.w.outputFile = file;
    EXPECT_EQ(1, OpenDocumentSummaryInformation(&f.w));
    EXPECT_EQ(1, OpenDocumentSummaryInformation(&f.w));
    EXPECT_NE(nullptr, f.w.documentSummary);
    OutputFile empty;
    f.w.outputFile = empty.file;
    EXPECT_EQ(0, OpenDocumentSummaryInformation(&f.w));
    EXPECT_EQ(nullptr, f.w.documentSummary);
    CompoundFile::Release(file);
}
