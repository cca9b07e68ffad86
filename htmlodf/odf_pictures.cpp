// Pictures and embedded objects of an OpenDocument package. A picture is a
// member of the package (already unpacked below the import's folder) that
// "draw:image" names; it goes into the text as a picture frame, the frame
// the other readers place pictures in. An embedded object's member becomes
// a site of the document's OLE container, owned by an OLE frame that shows
// the object's replacement picture: the metafile of its presentation
// stream, or the package's own replacement image that follows it in the
// same frame.
#include <windows.h>

#include <cstring>
#include <ctime>
#include <cwchar>
#include <new>
#include <string>
#include <vector>

#include "base/compound_file.h"
#include "base/compound_storage.h"
#include "base/compound_stream.h"
#include "base/file_layer.h"
#include "base/files_by_name.h"
#include "base/paths.h"
#include "base/int_math.h"
#include "base/byte_order.h"
#include "docmodel/document.h"
#include "docstruct/inline_object.h"
#include "docstruct/ole_object_hooks.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/ole_frame.h"
#include "drawing/objects/picture_frame.h"
#include "pictures/metafile.h"
#include "shapes/inline_picture_frame.h"
#include "shapes/shape_factory.h"
#include "htmlodf/base64_text.h"
#include "htmlodf/odf_metafile.h"
#include "htmlodf/odf_parse.h"
#include "htmlodf/odf_vocabulary.h"
#include "htmlodf/odf_zip.h"
#include "pictures/picture_record.h"

namespace {

constexpr int kHrefUnits = 301;
constexpr int kPlaceableHeaderBytes = 22;
// A picture without a size of its own, in pixels.
constexpr int kPictureWithoutSizePixels = 32;
// Metafile bits read from a presentation stream at most.
constexpr uint32_t kMaxMetafileBytes = 64u << 20;
// The object file's contents stream: zeros, as the object pool's reader
// expects.
constexpr uint32_t kObjectContentsBytes = 512;
// Storage modes: read with exclusive sharing; create, write, exclusive.
constexpr uint32_t kMemberReadMode = 0x10;
constexpr uint32_t kObjectFileWriteMode = 0x1011;

OpenDocumentParse& S() { return OdfState(); }

// The member that "xlink:href" names, below the package's folder; false for
// a reference that is empty, absolute or climbs out of the folder (an
// address outside the package is simply not there).
bool MemberPath(const char** attributes, wchar_t* path) {
    wchar_t href[kHrefUnits];
    if (!GetOdfStringAttribute(attributes, kOdfAXlinkHref, L"", href, kHrefUnits)) return false;
    // A package without pictures or objects has no folder to find them in.
    if (!S().packageFolder[0]) return false;
    const wchar_t* name = href[0] == L'#' ? href + 1 : href;
    while (name[0] == L'.' && (name[1] == L'/' || name[1] == L'\\')) name += 2;
    if (!name[0] || !IsSafeZipEntryName(name)) return false;
    const int n = swprintf(path, MAX_PATH, L"%ls\\%ls", S().packageFolder, name);
    if (n <= 0 || n >= MAX_PATH) return false;
    for (wchar_t* c = path; *c; ++c)
        if (*c == L'/') *c = L'\\';
    return true;
}

// The package's own metafile format, which the picture store does not
// read; null for other files.
PictureRecord* LoadMemberMetafile(const wchar_t* path) {
    FileObject* file = FileOpen(path, L"rb");
    if (!file) return nullptr;
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    int32_t got = 0;
    while (bytes.size() < kMaxMetafileBytes && (got = FileRead(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (!IsReplacementMetafile(bytes.data(), int32_t(bytes.size()))) break;
    }
    FileClose(file);
    if (bytes.size() >= kMaxMetafileBytes) return nullptr;
    PictureRecord* picture = ReadReplacementMetafile(bytes.data(), int32_t(bytes.size()));
    if (picture && !picture->decoded) {
        DestroyPictureRecord(picture);
        picture = nullptr;
    }
    return picture;
}

PictureRecord* LoadMemberPicture(const wchar_t* path) {
    PictureRecord* picture = LoadPictureRecordFromFile(path, 0);
    if (picture && !picture->decoded) {
        DestroyPictureRecord(picture);
        picture = nullptr;
    }
    return picture ? picture : LoadMemberMetafile(path);
}

// Reads `count` bytes of the stream from `offset` behind room for the
// placeable header; null when they are not all there.
uint8_t* ReadMetafileBits(CompoundStream* stream, int32_t offset, uint32_t count) {
    if (count == 0 || count > kMaxMetafileBytes || uint64_t(offset) + count > stream->GetSize()) return nullptr;
    auto* bytes = new (std::nothrow) uint8_t[count + kPlaceableHeaderBytes];
    if (!bytes) return nullptr;
    stream->Seek(offset, 0);
    if (stream->Read(bytes + kPlaceableHeaderBytes, count) != count) {
        delete[] bytes;
        return nullptr;
    }
    return bytes;
}

void WritePlaceableHeader(uint8_t* h, uint16_t width, uint16_t height) {
    StorePlaceableHeader(h, 0, 0, int16_t(width), int16_t(height), 2540);
}

}  // namespace

PictureRecord* ReadOdfObjectReplacement(const wchar_t* path) {
    CompoundFile* file = new (std::nothrow) CompoundFile;
    if (!file) return nullptr;
    file->writable = 0;
    PictureRecord* picture = nullptr;
    if (file->Open(path, -1) == kCompoundOpened) {
        uint8_t* bits = nullptr;
        uint32_t count = 0;
        uint32_t width = 0, height = 0;
        CompoundStream* stream = nullptr;
        if (file->OpenStream(L"/", L"\x0002OlePres000", 0, &stream) == kStreamOpened) {
            uint8_t head[12];
            stream->Seek(28, 0);
            if (stream->Read(head, 12) == 12) {
                width = LoadU32(head);
                height = LoadU32(head + 4);
                count = LoadU32(head + 8);
                bits = ReadMetafileBits(stream, 40, count);
            }
            CompoundStream::Release(stream);
            stream = nullptr;
        }
        if (!bits && (file->OpenStream(L"/", L"\x0003META", 0, &stream) == kStreamOpened ||
                      file->OpenStream(L"/", L"\x0003PRINT", 0, &stream) == kStreamOpened)) {
            uint8_t head[6];
            if (stream->GetSize() > 8 && stream->Read(head, 6) == 6) {
                width = LoadU16(head + 2);
                height = LoadU16(head + 4);
                count = stream->GetSize() - 8;
                bits = ReadMetafileBits(stream, 8, count);
            }
            CompoundStream::Release(stream);
        }
        if (bits) {
            WritePlaceableHeader(bits, uint16_t(width > 0xFFFF ? 0xFFFF : width), uint16_t(height > 0xFFFF ? 0xFFFF : height));
            picture = CreatePictureRecord(bits, int32_t(count + kPlaceableHeaderBytes), kKindWmf, nullptr);
            delete[] bits;
            if (picture && !picture->decoded) {
                DestroyPictureRecord(picture);
                picture = nullptr;
            }
        }
    }
    CompoundFile::Release(file);
    return picture;
}

void StartOdfFrame(const char** attributes) {
    OpenDocumentParse& s = S();
    s.inFrame = 1;
    s.frameHasObject = 0;
    s.framePicture = nullptr;
    s.frameWidth = GetOdfLengthAttribute(attributes, kOdfASvgWidth, 0, nullptr);
    s.frameHeight = GetOdfLengthAttribute(attributes, kOdfASvgHeight, 0, nullptr);
    // The frame's child sees the frame's position, size, anchor and style.
    SaveOdfAttributes(attributes);
}

void EndOdfFrame() {
    OpenDocumentParse& s = S();
    s.inFrame = 0;
    s.frameHasObject = 0;
    s.framePicture = nullptr;
    FreeSavedOdfAttributes();
}

// A frame of the type (a picture or OLE frame) holding the picture (or, when none could be read, an
// empty frame of the frame's size) in the paragraph being read.
int InsertOdfPictureFrame(PictureRecord* picture, const char** attributes, int32_t type) {
    OpenDocumentParse& s = S();
    Document* doc = s.document;
    int32_t width = s.frameWidth, height = s.frameHeight;
    // An image outside a frame (the older packages) has its own size.
    if (!s.inFrame) {
        width = GetOdfLengthAttribute(attributes, kOdfASvgWidth, 0, nullptr);
        height = GetOdfLengthAttribute(attributes, kOdfASvgHeight, 0, nullptr);
    }
    if (picture && (width <= 0 || height <= 0)) {
        const int pw = picture->width > 0 ? picture->width : kPictureWithoutSizePixels;
        const int ph = picture->height > 0 ? picture->height : kPictureWithoutSizePixels;
        if (width <= 0) width = MulDivRound(pw, 1200, 96);
        if (height <= 0) height = MulDivRound(ph, 1200, 96);
    }
    if (width <= 0 || height <= 0 || width > 0x7FFF * 4 || height > 0x7FFF * 4) {
        if (picture) DestroyPictureRecord(picture);
        return 0;
    }
    // Anchored to a page or paragraph (or in a group): placed like a shape.
    if (DrawObject* made = CreateDrawObject(type, 0)) {
        PictureFrameObject* anchored = AsPictureFrame(made);
        int placed = 0;
        if (anchored) {
            anchored->line.present = 0;
            placed = PlaceOdfDrawObject(anchored, attributes, width, height);
            if (placed > 0) {
                anchored->SetPicture(picture, nullptr);
                anchored->kept = 1;
                s.framePicture = anchored;
            }
        }
        made->Release();
        if (placed != 0) {
            if (placed < 0 && picture) DestroyPictureRecord(picture);
            return placed > 0 ? 1 : 0;
        }
    }
    DrawingInlineObject* object = NewInlinePictureFrame(doc, picture, nullptr, width, height, nullptr);
    if (!object) return 0;
    auto* frame = static_cast<PictureFrameObject*>(object->drawObject);
    if (type != kTypePictureFrame) {
        // The frame the reader made, as the kind asked for.
        DrawObject* made = CreateDrawObject(type, 0);
        OleFrameObject* ole = AsOleFrame(made);
        if (ole) {
            ole->PictureFrameObject::CopyFrom(*frame);
            ole->typeCode = type;
            frame->Release();
            object->drawObject = ole;
            frame = ole;
        } else if (made) {
            made->Release();
        }
    }
    const uint32_t handle = RegisterObjectHandle(doc, object);
    if (!handle) {
        FreeInlineObject(doc, object);
        return 0;
    }
    const uint16_t item[kObjectEscUnits] = {kEscObject, 0, uint16_t(handle), uint16_t(handle >> 16), kEscObject};
    AppendOdfText(&s.paragraphText, item, kObjectEscUnits, 1);
    s.framePicture = frame;
    return 1;
}

namespace {

// An image whose picture stands in its office:binary-data child, and the
// image's own attributes (which place it when it is in no frame).
bool gImageAwaitsData = false;
std::vector<std::string> gImageAttributes;

// The picture an image element names or holds: the replacement image of
// the frame's object, the frame's picture, or a second look of a picture
// the frame has already (left).
void TakeOdfImage(PictureRecord* picture, const char** attributes) {
    OpenDocumentParse& s = S();
    if (s.framePicture) {
        if (s.frameHasObject && picture) s.framePicture->SetPicture(picture, nullptr);
        else if (picture) DestroyPictureRecord(picture);
        return;
    }
    InsertOdfPictureFrame(picture, attributes, kTypePictureFrame);
}

// The picture kind the bytes begin as; kKindOther when none is known.
int32_t PictureKindOfBytes(const std::vector<uint8_t>& b) {
    auto starts = [&](const char* magic, size_t n) { return b.size() >= n && std::memcmp(b.data(), magic, n) == 0; };
    if (starts("\x89PNG", 4)) return kKindPng;
    if (starts("\xFF\xD8", 2)) return kKindJpg;
    if (starts("GIF8", 4)) return kKindGif;
    if (starts("BM", 2)) return kKindBmp;
    if (starts("II*", 4) || starts("MM\0*", 4)) return kKindTif;
    if (starts("\xD7\xCD\xC6\x9A", 4) || starts("\x01\0\x09\0", 4) || starts("\x02\0\x09\0", 4)) return kKindWmf;
    if (b.size() >= 44 && starts("\x01\0\0\0", 4) && std::memcmp(b.data() + 40, " EMF", 4) == 0) return kKindEmf;
    return kKindOther;
}

PictureRecord* PictureOfBytes(const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > kMaxMetafileBytes) return nullptr;
    const int32_t count = int32_t(bytes.size());
    PictureRecord* picture = nullptr;
    if (const int32_t kind = PictureKindOfBytes(bytes)) {
        picture = CreatePictureRecord(bytes.data(), count, kind, nullptr);
        if (picture && !picture->decoded) {
            DestroyPictureRecord(picture);
            picture = nullptr;
        }
    }
    if (!picture && IsReplacementMetafile(bytes.data(), count)) {
        picture = ReadReplacementMetafile(bytes.data(), count);
        if (picture && !picture->decoded) {
            DestroyPictureRecord(picture);
            picture = nullptr;
        }
    }
    return picture;
}

}  // namespace

void ReadOdfImage(const char** attributes) {
    gImageAwaitsData = false;
    if (!FindOdfAttributeValue(attributes, kOdfAXlinkHref)) {
        // The picture may follow as the image's data.
        gImageAwaitsData = true;
        gImageAttributes.clear();
        for (int i = 0; attributes && attributes[i]; ++i) gImageAttributes.emplace_back(attributes[i]);
        return;
    }
    OpenDocumentParse& s = S();
    if (s.frameHasObject && s.framePicture) {
        // The package's own replacement image of the object before it.
        StoreOdfPicture(attributes);
        return;
    }
    // A member that cannot be read leaves the frame without a picture.
    wchar_t path[MAX_PATH];
    TakeOdfImage(MemberPath(attributes, path) ? LoadMemberPicture(path) : nullptr, attributes);
}

void ReadOdfImageData(const wchar_t* text, size_t length) {
    if (!gImageAwaitsData) return;
    gImageAwaitsData = false;
    std::vector<const char*> attributes;
    for (const std::string& a : gImageAttributes) attributes.push_back(a.c_str());
    attributes.push_back(nullptr);
    // Data that is no picture leaves the frame without one, as a member that
    // cannot be read does.
    TakeOdfImage(PictureOfBytes(DecodeBase64(text, length)), attributes.data());
}

void EndOdfImage() { gImageAwaitsData = false; }

int StoreOdfEmbeddedObject(wchar_t path[MAX_PATH], wchar_t name[kOdfStorageNameUnits]) {
    if (!path || !path[0]) return 0;
    OpenDocumentParse& s = S();
    s.objectCounter = s.objectCounter ? s.objectCounter + 1 : int32_t(std::time(nullptr));
    wchar_t temp[MAX_PATH];
    if (!MakeTempFileName(L"ole", temp)) return 0;
    wchar_t storageName[kOdfStorageNameUnits];
    swprintf(storageName, kOdfStorageNameUnits, L"_%d", int(s.objectCounter));
    bool ok = false;
    {
        // The member is outside input: our own reader walks it, the
        // object file only receives the copy.
        StorageRef* member = nullptr;
        if (SUCCEEDED(OpenCompoundStorage(path, nullptr, kMemberReadMode, nullptr, 0, &member)) && member) {
            StorageRef *root = nullptr, *pool = nullptr, *object = nullptr;
            StreamRef* contents = nullptr;
            ok = SUCCEEDED(CreateCompoundStorage(temp, kObjectFileWriteMode, 0, &root)) && root &&
                 SUCCEEDED(root->CreateStream(L"CONTENTS", kObjectFileWriteMode, 0, 0, &contents)) && contents &&
                 SUCCEEDED(contents->SetSize(kObjectContentsBytes, 0)) &&
                 SUCCEEDED(root->CreateStorage(L"ObjectPool", kObjectFileWriteMode, 0, 0, &pool)) && pool &&
                 SUCCEEDED(pool->CreateStorage(storageName, kObjectFileWriteMode, 0, 0, &object)) && object &&
                 SUCCEEDED(member->CopyTo(0, nullptr, nullptr, object));
            if (ok) ok = SUCCEEDED(object->Commit(0)) && SUCCEEDED(pool->Commit(0)) && SUCCEEDED(root->Commit(0));
            if (contents) contents->Release();
            if (object) object->Release();
            if (pool) pool->Release();
            if (root) root->Release();
            member->Release();
        }
    }
    if (!ok) {
        RemoveFile(temp);
        return 0;
    }
    std::wcscpy(path, temp);
    std::wcscpy(name, storageName);
    return 1;
}

int StoreOdfPicture(const char** attributes) {
    OpenDocumentParse& s = S();
    wchar_t path[MAX_PATH];
    PictureFrameObject* frame = s.framePicture;
    if (!frame || !MemberPath(attributes, path)) return 0;
    PictureRecord* picture = LoadMemberPicture(path);
    if (!picture) return 0;
    frame->SetPicture(picture, nullptr);
    return 1;
}

// The object member's storage as a site of the document's container; the
// object stays unloaded (its server starts only for the user's verb).
OleObjectSite* StoreOdfObjectSite(wchar_t path[MAX_PATH], int32_t width, int32_t height) {
    OpenDocumentParse& s = S();
    DrawingContainer* drawing = DocumentDrawingContainer(s.document);
    OleObjectHooks& ole = GetOleObjectHooks();
    wchar_t name[kOdfStorageNameUnits];
    if (!drawing || !drawing->oleContainer || !ole.createSite || !StoreOdfEmbeddedObject(path, name)) return nullptr;
    FileObject* file = FileOpen(path, L"r");
    OleObjectSite* site = file ? ole.createSite(s.document, file, name, 0, 0, width, height) : nullptr;
    if (file) FileClose(file);
    RemoveFile(path);
    return site;
}

void ReadOdfEmbeddedObject(const char** attributes) {
    OpenDocumentParse& s = S();
    wchar_t path[MAX_PATH];
    const bool member = MemberPath(attributes, path);
    PictureRecord* picture = member ? ReadOdfObjectReplacement(path) : nullptr;
    if (s.framePicture) {
        if (picture) DestroyPictureRecord(picture);
        s.frameHasObject = s.inFrame;
        return;
    }
    const int32_t width = s.inFrame ? s.frameWidth : GetOdfLengthAttribute(attributes, kOdfASvgWidth, 0, nullptr);
    const int32_t height = s.inFrame ? s.frameHeight : GetOdfLengthAttribute(attributes, kOdfASvgHeight, 0, nullptr);
    OleObjectSite* site = member ? StoreOdfObjectSite(path, width, height) : nullptr;
    // With a site the frame is an OLE frame that owns it; without, a
    // picture frame shows the replacement.
    InsertOdfPictureFrame(picture, attributes, site ? kTypeOleFrameFirst : kTypePictureFrame);
    OleFrameObject* frame = site ? AsOleFrame(s.framePicture) : nullptr;
    if (frame) {
        PictureRecord* shown = frame->picture;
        if (shown) shown->AddRef();
        if (frame->SetOleItem(DocumentDrawingContainer(s.document)->oleContainer, site)) {
            // Attaching a site drops the frame's picture: the replacement comes back.
            if (shown) frame->SetPicture(shown, nullptr);
        }
        if (shown) shown->Release(1);
    } else if (site) {
        // No frame took the object: it is not kept.
        GetOleObjectHooks().removeSite(s.document, site);
    }
    s.frameHasObject = s.inFrame;
}

void ReadOdfFillImage(const char** attributes, OdfStyle* record) {
    wchar_t path[MAX_PATH];
    if (!record || !MemberPath(attributes, path)) return;
    PictureRecord* picture = PictureStoreAddFile(GetPictureStore(), path, 0);
    if (picture) std::memcpy(record->fill.picture, picture->uid, sizeof record->fill.picture);
}
