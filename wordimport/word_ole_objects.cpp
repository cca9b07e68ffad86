#include "wordimport/word_ole_objects.h"

#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <new>
#include <vector>

#include "base/byte_order.h"
#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "base/compound_storage.h"
#include "base/file_layer.h"
#include "base/int_math.h"
#include "base/files_by_name.h"
#include "base/memory_stream.h"
#include "base/paths.h"
#include "docstruct/inline_object.h"
#include "docstruct/ole_object_hooks.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/ole_frame.h"
#include "drawing/objects/ole_object_streams.h"
#include "pictures/metafile.h"
#include "shapes/shape_factory.h"
#include "pictures/picture_dib.h"
#include "pictures/picture_record.h"
#include "wordformat/word_clx.h"
#include "wordformat/word_fib_reader.h"
#include "wordformat/word_metafiles.h"
#include "wordformat/word_picture_header.h"
#include "wordformat/word_stylesheet.h"
#include "wordimport/word_importer.h"
#include "wordimport/word_text_boxes.h"

namespace {

constexpr uint32_t kPicStreamMinimum = 76;
// An object that gives no size of its own: 3 cm x 1.5 cm.
constexpr int16_t kDefaultGoalWidth = 1699, kDefaultGoalHeight = 850;  // twips of 1416 x 708 units
constexpr uint32_t kMaxPresentationBytes = 64u << 20;

// The whole stream of the object's storage; empty when it is missing.
std::vector<uint8_t> ReadObjectStream(WordImporter* im, int32_t objectId, const wchar_t* name) {
    std::vector<uint8_t> bytes;
    if (!im->storage) return bytes;
    wchar_t path[48];
    swprintf(path, 48, L"/ObjectPool/_%d/", int(objectId));
    CompoundStream* stream = nullptr;
    if (im->storage->OpenStream(path, name, 0, &stream) != kStreamOpened || !stream) return bytes;
    const uint32_t size = stream->GetSize();
    if (size <= kMaxPresentationBytes) {
        bytes.resize(size);
        if (stream->Seek(0, 0) != 0 || stream->Read(bytes.data(), size) != size) bytes.clear();
    }
    CompoundStream::Release(stream);
    return bytes;
}

void PutU16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }

// A placeable header over the presentation metafile's extent (0.01 mm).
void PlaceableFor(int32_t xExt, int32_t yExt, uint8_t out[22]) {
    const uint16_t words[10] = {0xCDD7, 0x9AC6, 0, 0, 0, uint16_t(int16_t(xExt)), uint16_t(int16_t(yExt)), 2540, 0, 0};
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i) PutU16(out + 2 * i, words[i]), sum ^= words[i];
    PutU16(out + 20, sum);
}

int16_t Clamp16(int64_t v) { return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

constexpr uint32_t kSiteContentsBytes = 512;
constexpr DWORD kChildMode = STGM_SHARE_EXCLUSIVE | STGM_READWRITE;
constexpr uint32_t kObjInfoLink = 0x10;
constexpr uint32_t kObjInfoIcon = 0x40;

// The site storage names of one import: "_" and a counter that starts at
// the time of the import's first object.
struct ObjectCounter {
    const WordImporter* importer = nullptr;
    int32_t next = 0;
};
ObjectCounter gObjectCounter;

int32_t NextObjectNumber(const WordImporter* im) {
    if (gObjectCounter.importer != im) {
        gObjectCounter.importer = im;
        gObjectCounter.next = int32_t(std::time(nullptr));
    }
    return gObjectCounter.next++;
}

// The item's picture frame becomes an OLE frame that owns the site and
// shows the same picture; the object itself stays unloaded. 0 (nothing
// changed) when the item holds no picture frame or no frame can be made.
bool HandSiteToOleFrame(Document* doc, OleObjectSite* site, DrawingInlineObject* item) {
    PictureFrameObject* shown = AsPictureFrame(item->drawObject);
    DrawingContainer* drawing = DocumentDrawingContainer(doc);
    if (!shown || AsOleFrame(shown) || !drawing || !drawing->oleContainer) return false;
    DrawObject* made = CreateDrawObject(kTypeOleFrameFirst, 0);
    OleFrameObject* frame = AsOleFrame(made);
    if (!frame) {
        if (made) made->Release();
        return false;
    }
    frame->PictureFrameObject::CopyFrom(*shown);
    frame->typeCode = kTypeOleFrameFirst;
    if (!frame->SetOleItem(drawing->oleContainer, site)) {
        frame->Release();
        return false;
    }
    // Attaching a site clears the frame's cached picture: the stored one comes back.
    frame->SetPicture(shown->picture, shown->sourceName.GetLength() ? shown->sourceName.GetText() : nullptr);
    shown->Release();
    item->drawObject = frame;
    return true;
}

// The object of the EMBED field in the text between the positions: the
// storage number its field separator names, once the separator's result
// holds the object's picture character; -1 when no such field is there.
// The field opens the story: only its first characters are looked at.
int32_t FindEmbeddedObjectId(WordImporter* im, uint32_t first, uint32_t end) {
    WordPieceTable* pieces = im->clx ? im->clx->GetPieceTable() : nullptr;
    CompoundStream* main = im->wordDocumentStream;
    if (!pieces || !main || !im->stylesheet) return -1;
    constexpr uint32_t kChunk = 65536;
    if (end - first > kChunk) end = first + kChunk;
    Pap pap;
    Chp chp;
    int32_t objectId = -1;
    std::vector<uint8_t> bytes;
    for (uint32_t cp = first; cp < end;) {
        const int32_t piece = pieces->FindPiece(cp);
        if (piece < 0) break;
        int wide = 0;
        const uint32_t pieceFc = pieces->GetPieceOffset(piece, &wide);
        const uint32_t pieceStart = pieces->GetPieceStart(piece), pieceEnd = pieces->GetPieceEnd(piece);
        if (pieceEnd <= cp || cp < pieceStart) break;
        const uint32_t width = wide ? 2 : 1;
        const uint32_t stop = std::min({pieceEnd, end, cp + kChunk});
        const uint32_t at = pieceFc + (cp - pieceStart) * width, n = (stop - cp) * width;
        if (uint64_t(at) + n > main->GetSize()) break;
        bytes.resize(n);
        if (main->Seek(int32_t(at), 0) != int32_t(at) || main->Read(bytes.data(), n) != n) break;
        for (uint32_t i = 0; i < stop - cp; ++i) {
            uint16_t c = wide ? LoadU16(bytes.data() + 2 * i) : bytes[i];
            if (wide && (c & 0xFF00) == 0xF000) c &= 0xFF;
            if (c != 0x14 && c != 0x01) continue;
            const uint32_t fc = at + i * width;
            if (!ScanParagraphProperties(im, fc, piece, &pap)) {
                ResetParagraphProperties(&pap);
                im->stylesheet->ApplyParagraphStyle(0, &pap);
            }
            if (!ScanCharacterProperties(im, fc, &pap, piece, &chp)) continue;
            if (c == 0x14) objectId = (chp.byte1 & 0x88) && chp.fcPic != -1 ? chp.fcPic : -1;
            else if (objectId != -1) return objectId;
        }
        cp = stop;
    }
    return -1;
}

int16_t Units16(int32_t twips) { return Clamp16(MulDivRound(twips, 1200, 1440)); }

}  // namespace

void KeepObjectStorage(WordImporter* im, int32_t objectId, DrawingInlineObject* item) {
    wchar_t name[24];
    swprintf(name, 24, L"_%d", int(NextObjectNumber(im)));
    wchar_t temp[MAX_PATH + 1];
    FileObject* file = ExtractObjectStorageForSite(im, objectId, name, temp);
    if (!file) return;
    const std::vector<uint8_t> info = ReadObjectStream(im, objectId, L"\x0003ObjInfo");
    const uint32_t flags = info.size() >= 4 ? LoadU32(info.data()) : 0;
    OleObjectHooks& ole = GetOleObjectHooks();
    OleObjectSite* site = ole.createSite(im->document, file, name, (flags & kObjInfoLink) ? OLEUPDATE_ALWAYS : 0,
                                         (flags & kObjInfoIcon) ? 1 : 0, item->width, item->height);
    FileClose(file);
    RemoveFile(temp);
    if (!site) return;
    ole.setExtent(im->document, site, MulDivRound(item->width, 2540, 1200), MulDivRound(item->height, 2540, 1200));
    if (!HandSiteToOleFrame(im->document, site, item)) ole.setSiteData(site, item->drawObject);
}

PictureRecord* ReadObjectPresentation(WordImporter* im, int32_t objectId, PictureHeader* picf) {
    ResetPictureHeader(picf, im->version);
    picf->dxaGoal = picf->dyaGoal = 0;
    picf->mx = picf->my = 1000;
    bool sized = false;
    const std::vector<uint8_t> pic = ReadObjectStream(im, objectId, L"\x0003PIC");
    if (pic.size() >= kPicStreamMinimum && LoadU32(pic.data()) >= kPicStreamMinimum) {
        const uint8_t* p = pic.data();
        const int32_t scaleX = int32_t(LoadU32(p + 44)), scaleY = int32_t(LoadU32(p + 48));
        picf->mm = int16_t(LoadU16(p + 10));
        picf->xExt = Clamp16(int32_t(LoadU32(p + 12)));
        picf->yExt = Clamp16(int32_t(LoadU32(p + 16)));
        // The goal stays whole: the item's size takes the crops and scales off once.
        picf->dxaGoal = Clamp16(int32_t(LoadU32(p + 20)));
        picf->dyaGoal = Clamp16(int32_t(LoadU32(p + 24)));
        picf->mx = uint16_t(scaleX > 0 && scaleX <= 65535 ? scaleX : 1000);
        picf->my = uint16_t(scaleY > 0 && scaleY <= 65535 ? scaleY : 1000);
        picf->dxaCropLeft = Clamp16(int32_t(LoadU32(p + 52)));
        picf->dyaCropTop = Clamp16(int32_t(LoadU32(p + 56)));
        picf->dxaCropRight = Clamp16(int32_t(LoadU32(p + 60)));
        picf->dyaCropBottom = Clamp16(int32_t(LoadU32(p + 64)));
        sized = picf->dxaGoal > 0 && picf->dyaGoal > 0;
    }
    std::vector<uint8_t> meta = ReadObjectStream(im, objectId, L"\x0003META");
    if (meta.size() <= 8) meta = ReadObjectStream(im, objectId, L"\x0003PRINT");
    PictureRecord* picture = nullptr;
    if (meta.size() > 8) {
        const int16_t mm = int16_t(LoadU16(meta.data())), xExt = int16_t(LoadU16(meta.data() + 2)),
                      yExt = int16_t(LoadU16(meta.data() + 4));
        if (!sized) {
            picf->mm = mm, picf->xExt = xExt, picf->yExt = yExt;
            picf->dxaGoal = Clamp16(MulDivRound(xExt, 1440, 2540));
            picf->dyaGoal = Clamp16(MulDivRound(yExt, 1440, 2540));
            picf->mx = picf->my = 1000;
            sized = picf->dxaGoal > 0 && picf->dyaGoal > 0;
        }
        std::vector<uint8_t> file(22);
        PlaceableFor(xExt > 0 ? xExt : MulDivRound(picf->dxaGoal, 2540, 1440),
                     yExt > 0 ? yExt : MulDivRound(picf->dyaGoal, 2540, 1440), file.data());
        file.insert(file.end(), meta.begin() + 8, meta.end());
        picture = CreatePictureRecord(file.data(), int32_t(file.size()), kKindWmf, nullptr);
    }
    if (!sized) picf->dxaGoal = picf->dyaGoal = 0;
    return picture;
}

FileObject* ExtractObjectStorageForSite(WordImporter* im, int32_t objectId, const wchar_t* name, wchar_t* tempName) {
    tempName[0] = 0;
    if (!im->storage) return nullptr;
    wchar_t id[24];
    swprintf(id, 24, L"_%d", int(objectId));
    CompoundDirEntry* entry = im->storage->FindEntry(id, L"/ObjectPool/");
    if (!entry || entry->type != kEntryStorage || !MakeTempFileName(L"ole", tempName)) return nullptr;
    FileObject* file = FileOpen(tempName, L"ws");
    bool ok = file && file->storage && file->stream;
    if (ok) {
        ULARGE_INTEGER size;
        size.QuadPart = kSiteContentsBytes;
        ok = SUCCEEDED(file->stream->SetSize(size));
    }
    IStorage* pool = nullptr;
    IStorage* copy = nullptr;
    if (ok) ok = SUCCEEDED(file->storage->CreateStorage(L"ObjectPool", STGM_CREATE | kChildMode, 0, 0, &pool));
    if (ok) ok = SUCCEEDED(pool->CreateStorage(name, STGM_CREATE | kChildMode, 0, 0, &copy));
    if (ok) {
        // Our own reader walks the Word file; the system only receives the copy.
        StorageRef* from = StorageRef::Make();
        ok = from->Attach(entry) && SUCCEEDED(from->CopyToSystemStorage(0, nullptr, nullptr, copy));
        from->Release();
    }
    if (copy) copy->Release();
    if (pool) pool->Release();
    if (ok) ok = FileCommit(file) == 0;
    if (!ok) {
        if (file) FileClose(file);
        RemoveFile(tempName);
        tempName[0] = 0;
        return nullptr;
    }
    return file;
}

int ImportObjectAsPicture(WordImporter* im, const Chp* chp, uint32_t, int, DrawingInlineObject** made) {
    if (made) *made = nullptr;
    if (!chp || chp->fcPic == 0 || chp->fcPic == -1) return 1;
    PictureHeader picf;
    PictureRecord* picture = ReadObjectPresentation(im, chp->fcPic, &picf);
    if (picf.dxaGoal <= 0 || picf.dyaGoal <= 0) {
        ResetPictureHeader(&picf, im->version);
        picf.dxaGoal = kDefaultGoalWidth;
        picf.dyaGoal = kDefaultGoalHeight;
        picf.mx = picf.my = 1000;
    }
    const int result = AppendPictureItem(im, picf, picture, nullptr, made);
    if (picture && picture->GetRefCount() == 0) DestroyPictureRecord(picture);  // no frame took it
    return result;
}

int ImportOleObject(WordImporter* im, const Chp* chp, uint32_t cp, int kind) {
    DrawingInlineObject* item = nullptr;
    const int result = ImportObjectAsPicture(im, chp, cp, kind, &item);
    if (item && item->drawObject) KeepObjectStorage(im, chp->fcPic, item);
    return result;
}

int ReadObjInfoIconFlag(const wchar_t* path, int32_t n) {
    CompoundFile* file = new (std::nothrow) CompoundFile;
    if (!file) return 0;
    file->writable = 0;
    int icon = 0;
    if (path && file->Open(path, -1) == kCompoundOpened) {
        wchar_t at[48];
        swprintf(at, 48, L"/ObjectPool/_%d/", int(n));
        CompoundStream* stream = nullptr;
        if (file->OpenStream(at, L"\x0003ObjInfo", 0, &stream) == kStreamOpened && stream) {
            uint8_t first = 0;
            if (stream->Seek(0, 0) == 0 && stream->Read(&first, 1) == 1) icon = (first & kObjInfoIcon) ? 1 : 0;
            CompoundStream::Release(stream);
        }
    }
    CompoundFile::Release(file);
    return icon;
}

namespace {

// The picture as presentation data of the object's cache: a metafile as
// METAFILEPICT of the goal size (scaled, with its crops), any other
// picture with an image as a DIB.
void SetPresentationFromPicture(OleObjectSite* site, PictureRecord* picture, const PictureHeader& picf) {
    if (!picture || !picture->bytes) return;
    OleObjectHooks& ole = GetOleObjectHooks();
    if (picture->kind == kKindWmf) {
        if (picture->byteCount <= 22 || LoadU32(picture->bytes) != kPlaceableKey) return;
        HMETAFILE metafile = SetMetaFileBitsEx(UINT(picture->byteCount - 22), picture->bytes + 22);
        HGLOBAL block = metafile ? GlobalAlloc(GMEM_SHARE | GMEM_MOVEABLE, sizeof(METAFILEPICT)) : nullptr;
        if (!block) {
            if (metafile) DeleteMetaFile(metafile);
            return;
        }
        auto* mfp = static_cast<METAFILEPICT*>(GlobalLock(block));
        mfp->mm = MM_ANISOTROPIC;
        mfp->xExt = MulDivRound(picf.dxaGoal * picf.mx / 1000 + picf.dxaCropLeft + picf.dxaCropRight, 2540, 1440);
        mfp->yExt = MulDivRound(picf.dyaGoal * picf.my / 1000 + picf.dyaCropTop + picf.dyaCropBottom, 2540, 1440);
        mfp->hMF = metafile;
        GlobalUnlock(block);
        if (!ole.setCacheData(site, CF_METAFILEPICT, block)) {
            DeleteMetaFile(metafile);
            GlobalFree(block);
        }
        return;
    }
    if (!picture->decoded) return;
    if (HGLOBAL dib = GetPictureDIB(picture->decoded, 1))
        if (!ole.setCacheData(site, CF_DIB, dib)) GlobalFree(dib);
}

}  // namespace

int ReadShapeOleObject(WordImporter* im, int32_t textBox, const ShapeAnchorEntry* anchor, bool header,
                       MemoryWriter* output, int32_t* iconFlag, int32_t* oleKind) {
    if (!im->fib || textBox <= 0) return 0;
    const int kind = header ? kWordStoryHeaderTextBoxes : kWordStoryTextBoxes;
    WordPlc plc;
    if (!ReadTextBoxPlex(im, kind, &plc) || textBox > plc.GetCount()) return 0;
    const uint32_t start = im->fib->GetStoryStart(kind);
    const uint32_t first = start + plc.GetPosition(textBox - 1), end = start + plc.GetPosition(textBox);
    if (end <= first) return 0;
    const int32_t objectId = FindEmbeddedObjectId(im, first, end);
    im->rereadProperties = 1;
    if (objectId == -1) return 0;
    const std::vector<uint8_t> info = ReadObjectStream(im, objectId, L"\x0003ObjInfo");
    if (info.size() < 4) return 0;
    const uint32_t flags = LoadU32(info.data());
    const int32_t number = NextObjectNumber(im);
    wchar_t name[24];
    swprintf(name, 24, L"_%d", int(number));
    wchar_t temp[MAX_PATH + 1];
    FileObject* file = ExtractObjectStorageForSite(im, objectId, name, temp);
    if (!file) return 0;
    // Without an anchor the object keeps an inch square until its picture sizes it.
    int16_t width = 1200, height = 1200;
    if (anchor) {
        width = Units16(anchor->fspa.xaRight - anchor->fspa.xaLeft);
        height = Units16(anchor->fspa.yaBottom - anchor->fspa.yaTop);
    }
    OleObjectHooks& ole = GetOleObjectHooks();
    const bool link = (flags & kObjInfoLink) != 0;
    OleObjectSite* site = ole.createSite(im->document, file, name, link ? OLEUPDATE_ALWAYS : 0,
                                         (flags & kObjInfoIcon) ? 1 : 0, width, height);
    FileClose(file);
    if (iconFlag) *iconFlag = ReadObjInfoIconFlag(temp, number);
    RemoveFile(temp);
    if (!site) return 0;
    int written = 0;
    DrawingContainer* drawing = DocumentDrawingContainer(im->document);
    if (output && drawing && drawing->oleContainer) {
        PictureHeader picf;
        PictureRecord* picture = ReadObjectPresentation(im, objectId, &picf);
        if (!anchor && picf.dxaGoal > 0 && picf.dyaGoal > 0)
            ole.setExtent(im->document, site, MulDivRound(picf.dxaGoal, 2540, 1440),
                          MulDivRound(picf.dyaGoal, 2540, 1440));
        SetPresentationFromPicture(site, picture, picf);
        written = WriteOle1ObjectData(output, drawing->oleContainer, site, 0);
        if (!written) {
            // The stored object again, with the picture, as the object's file.
            wchar_t copy[MAX_PATH + 1];
            if (FileObject* again = ExtractObjectStorageForSite(im, objectId, name, copy)) {
                FileClose(again);
                ExtractObjectStorage(copy);
                written = ReadOleCompoundFile(copy, picture, output);
                RemoveFile(copy);
            }
        }
        if (picture && picture->GetRefCount() == 0) DestroyPictureRecord(picture);
    }
    if (oleKind) *oleKind = link ? kOleLinkAutomatic : kOleEmbedded;
    ole.removeSite(im->document, site);
    return written;
}
