// Embedded objects of an OpenDocument package: each object member becomes
// a site of the document's container (its storage copied, the object not
// loaded) owned by an OLE frame that shows the object's presentation; a
// member that is no compound file leaves a plain picture frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "drawing/objects/ole_frame.h"
#include "ole/document_ole.h"
#include "ole/ole_container.h"
#include "ole/ole_object_site.h"
#include "pictures/picture_record.h"
#include "view/document_life.h"
#include "tests/ole/ole_test_support.h"
#include "tests/support/document_loading.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/zip_package.h"

namespace {

class OdfObjectsTest : public OleTest {};

const char* const kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
    "xmlns:xlink=\"http://www.w3.org/1999/xlink\" office:version=\"1.2\"><office:body><office:text>";

// Reads the file in chunks of 4096 bytes until a read fails or yields nothing. A file that can't
// be opened gives an empty string, the same result as an empty file.
std::string FileBytes(const std::wstring& path) {
    std::string out;
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    char chunk[4096];
    DWORD got = 0;
    while (f != INVALID_HANDLE_VALUE && ReadFile(f, chunk, sizeof chunk, &got, nullptr) && got > 0) out.append(chunk, got);
    if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
    return out;
}

// An object member: a compound file with a presentation stream and a
// stream of the object's own.
std::string ObjectMember(const std::wstring& path) {
    // The stream starts with a 40-byte header that stays zero except for three 32-bit values, and
    // the metafile follows at offset 40. put32 stores the lowest byte first: put32(28, 2000) turns
    // 0x7D0 into D0 07 00 00 at offsets 28 to 31. The value at 36 is the metafile's byte count, so
    // it has to follow any change of the bytes appended below.
    std::string pres(40, '\0');
    const std::string wmf = BareWmfBytes();
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) pres[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
    };
    put32(28, 2000), put32(32, 1000), put32(36, uint32_t(wmf.size()));
    pres += wmf;
    CompoundFile* file = new CompoundFile;
    if (file->Create(path.c_str()) == 0) {
        // The first pair is spelled out because the element type is deduced from it; the bare
        // braces of the second could not supply one. The hex escape ends at the O, which is no hex
        // digit, so the stream name begins with the single unit 2.
        for (auto [name, bytes] : {std::pair{L"\x0002OlePres000", pres}, {L"Contents", std::string("native bits")}}) {
            CompoundStream* s = nullptr;
            if (file->CreateStream(L"/", name, &s) == 0) {
                s->Write(bytes.data(), uint32_t(bytes.size()));
                CompoundStream::Release(s);
            }
        }
        file->Flush();
    }
    // Let go of before the file is read back: FileBytes shares the file for reading only, so its
    // open would fail while a handle with write access remained, and the member would come out
    // empty.
    CompoundFile::Release(file);
    return FileBytes(path);
}

// The OLE frames of the body in text order; `pictures` counts the plain
// picture frames.
std::vector<OleFrameObject*> OleFrames(Document* doc, int* pictures) {
    // Walks the text by whole escapes rather than by single units, so the units of a handle inside
    // an escape are never taken for characters. A paragraph ends at its length or at a zero unit,
    // whichever comes first.
    std::vector<OleFrameObject*> found;
    *pictures = 0;
    for (Paragraph* p = doc->body.first; p; p = p->next)
        for (int i = 0; i < p->length && p->text[i]; i += EscapeUnitsAt(p->text, i))
            if (p->text[i] == kEscObject) {
                // The handle sits two units past the start of the escape. One that resolves to
                // nothing, or to an object that is no drawing, is passed over; the continue still
                // runs the loop's step, so the walk moves on.
                InlineObject* o = ObjectFromHandle(doc, HandleAt(p->text + i + 2));
                if (!o || o->type != kObjectDrawing) continue;
                DrawObject* d = static_cast<DrawingInlineObject*>(o)->drawObject;
                // The OLE frame is asked for first, so a frame collected here is not counted among
                // the pictures as well.
                if (OleFrameObject* f = AsOleFrame(d)) found.push_back(f);
                else if (AsPictureFrame(d)) ++*pictures;
            }
    return found;
}

// Compound storages open their child storages and streams only in exclusive mode, hence the flags.
// Both are released before returning, or a later look into the same storage would be refused. A
// storage that can't be opened counts as not holding the stream.
bool StorageHoldsStream(IStorage* pool, const wchar_t* storage, const wchar_t* stream) {
    IStorage* child = nullptr;
    if (FAILED(pool->OpenStorage(storage, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &child))) return false;
    IStream* s = nullptr;
    const bool found = SUCCEEDED(child->OpenStream(stream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &s));
    if (s) s->Release();
    child->Release();
    return found;
}

}  // namespace

TEST_F(OdfObjectsTest, EmbeddedObjectsBecomeSitesOfTheDocumentShownByTheirFrames) {
    InstallOleObjectHooks();
    // Three frames, each with its own way of naming a member: "./Object 1", "#Object 2" and the
    // bare "Plain". The second also carries a replacement image, and the third names a member that
    // is not a compound file. They are anchored as characters, so they stand in the paragraph's
    // text, where OleFrames looks for them.
    const std::string content = std::string(kHead) +
        "<text:p>a<draw:frame svg:width=\"2in\" svg:height=\"1in\" text:anchor-type=\"as-char\">"
        "<draw:object-ole xlink:href=\"./Object 1\"/></draw:frame>"
        "<draw:frame svg:width=\"1in\" svg:height=\"1in\" text:anchor-type=\"as-char\">"
        "<draw:object-ole xlink:href=\"#Object 2\"/><draw:image xlink:href=\"Pictures/r.bmp\"/></draw:frame>"
        "<draw:frame svg:width=\"1in\" svg:height=\"1in\" text:anchor-type=\"as-char\">"
        "<draw:object-ole xlink:href=\"Plain\"/></draw:frame>b</text:p></office:text></office:body>"
        "</office:document-content>";
    // The mimetype member leads the list, as OpenDocument asks of a package. The two object
    // members are built in separate scratch files, so neither overwrites the other.
    std::vector<ZipMember> members = {{"mimetype", "application/vnd.oasis.opendocument.text", 0},
                                      {"content.xml", content},
                                      {"Object 1", ObjectMember(ScratchPath(L"o1.ole"))},
                                      {"Object 2", ObjectMember(ScratchPath(L"o2.ole"))},
                                      {"Pictures/r.bmp", BmpFileBytes(6, 6)},
                                      {"Plain", "not a compound file"}};
    const std::wstring path = ScratchPath(L"objects.odt");
    ASSERT_TRUE(WriteZipPackage(path, members));
    Document* doc = LoadFileIntoNewDocument(path, 1);
    ASSERT_NE(doc, nullptr);
    OleContainer* c = FindDocumentOleContainer(doc);
    ASSERT_NE(c, nullptr);
    int pictures = 0;
    const auto frames = OleFrames(doc, &pictures);
    // Object 1 and Object 2 give the two frames; Plain must show up in the picture count instead.
    // The test stops here on any other number, since both entries are indexed below.
    ASSERT_EQ(frames.size(), 2u);

    // The first two own sites in the document's container, named by one
    // counter, with the members' streams in their storages; nothing runs.
    ASSERT_TRUE(frames[0]->item && frames[1]->item);
    EXPECT_EQ(frames[0]->container, c);
    const OleObjectState* first = frames[0]->item->state;
    const OleObjectState* second = frames[1]->item->state;
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->storageName[0], L'_');
    // Skipping the leading underscore leaves the digits for _wtoi, so a first name of _7 calls for
    // a second of _8. Only the step of one is checked, not where the counter starts.
    EXPECT_EQ(_wtoi(second->storageName + 1), _wtoi(first->storageName + 1) + 1);
    // One stream of each kind is looked up, the object's own data in the first storage and the
    // presentation in the second.
    EXPECT_TRUE(StorageHoldsStream(c->poolStorage, first->storageName, L"Contents"));
    EXPECT_TRUE(StorageHoldsStream(c->poolStorage, second->storageName, L"\x0002OlePres000"));
    // A site without an object pointer shows that loading the document did not load the embedded
    // object.
    EXPECT_EQ(first->oleObject, nullptr);
    EXPECT_EQ(second->oleObject, nullptr);
    // The presentation shows; the package's own replacement image wins.
    ASSERT_TRUE(frames[0]->picture);
    EXPECT_EQ(frames[0]->picture->kind, kKindWmf);
    ASSERT_TRUE(frames[1]->picture);
    // The width of 6 is that of the 6 by 6 bitmap stored as Pictures/r.bmp, which tells the
    // replacement image from the metafile inside Object 2.
    EXPECT_EQ(frames[1]->picture->width, 6);
    // A member that is no compound file: a plain picture frame, no object.
    EXPECT_EQ(pictures, 1);
    // Counting the container's own list shows that Plain left no site behind, which the frames
    // alone would not reveal.
    int sites = 0;
    for (OleObjectSite* s = c->objects; s; s = s->next) ++sites;
    EXPECT_EQ(sites, 2);
    // Freed last, because the container and the frames checked above were all reached through the
    // document.
    FreeDocument(doc);
}
