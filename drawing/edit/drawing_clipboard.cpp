// The selection's clipboard: the selected objects copied out (as an Office
// Drawing stream, an OLE object or a picture), drawing objects, OLE objects
// and pictures pasted in, and objects inserted from the view, from another
// view's selection and from picture files.
#include "drawing/edit/drawing_clipboard.h"

#include <windows.h>

#include <cstring>
#include <new>
#include <vector>

#include "base/byte_order.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "docstruct/drawing_object_lists.h"
#include "drawing/draw_object.h"
#include "drawing/draw_undo.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/ole_frame.h"
#include "drawing/objects/picture_frame.h"
#include "graphics/bitmaps.h"
#include "graphics/clipboard_buffer.h"
#include "pictures/metafile.h"
#include "pictures/picture_record.h"
#include "shapes/shape_factory.h"

DrawingClipboardServices& GetDrawingClipboardServices() {
    // One table for the whole program, built on the first call. Its entries start as null, so the
    // code below tests an entry before calling through it.
    static DrawingClipboardServices services;
    return services;
}

namespace {

constexpr int kUndoPaste = 25094;
constexpr uint32_t kBmpFileHeaderBytes = 14;

// The clipboard open for one operation, closed again on leaving.
struct OpenClipboardScope {
    // False when the clipboard could not be opened; users test it before touching clipboard data,
    // and the destructor then closes nothing.
    bool open;
    OpenClipboardScope() : open(OpenClipboardWindow(nullptr) != 0) {}
    ~OpenClipboardScope() {
        if (open) CloseClipboardWindow();
    }
    // A copy would close the clipboard a second time.
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
};

// The page's objects at the start of a paste, each counted.
struct PrePasteList {
    std::vector<DrawObject*> objects;
    explicit PrePasteList(const DrawingPage* page) {
        for (int32_t i = 0; page && i < page->count; ++i) {
            // The reference keeps each old object's address taken. If one were freed during the
            // paste, a new object could get the same address and Holds would take it for an old
            // one.
            page->objects[i]->AddRef();
            objects.push_back(page->objects[i]);
        }
    }
    ~PrePasteList() {
        for (DrawObject* o : objects) o->Release();
    }
    PrePasteList(const PrePasteList&) = delete;
    PrePasteList& operator=(const PrePasteList&) = delete;
    bool Holds(const DrawObject* o) const {
        for (const DrawObject* x : objects)
            if (x == o) return true;
        return false;
    }
};

// The page's objects that came with the paste, topmost first.
std::vector<DrawObject*> Pasted(const DrawingPage* page, const PrePasteList& before) {
    std::vector<DrawObject*> v;
    // The topmost object is the last in the page's array, so the walk runs backwards; a null page
    // starts at -1 and gives an empty list.
    for (int32_t i = page ? page->count - 1 : -1; i >= 0; --i)
        if (!before.Holds(page->objects[i])) v.push_back(page->objects[i]);
    return v;
}

// A new object at the host's insertion point with the size given.
void PlaceAtInsertionPoint(DrawObject* o, SIZE size) {
    POINT at = {0, 0};
    HostGetInsertPosition(&at);
    // At (1000,2000) a size of 300 by 200 gives 1000,2000 to 1300,2200; HostRectFromSize gets this
    // rectangle by pointer, and SetBounds takes what it leaves there.
    RECT r = {at.x, at.y, at.x + size.cx, at.y + size.cy};
    HostRectFromSize(&r, &size);
    o->SetBounds(r);
}

// Text boxes whose chain was pasted together are linked again: the box
// that names a next box flows on into the pasted box whose item has that tag.
void RelinkPastedTextBoxes(const std::vector<DrawObject*>& pasted) {
    // Visit takes a plain function and a user pointer, so the lambdas can't capture; Search and
    // Find carry their state through that pointer instead.
    struct Search {
        const std::vector<DrawObject*>* pasted;
    } search{&pasted};
    for (DrawObject* top : pasted) {
        top->Visit([](DrawObject* v, void* user) {
            // Boxes inside groups are reached through Visit as well. Objects without a host item,
            // or with 0 as their next box, have nothing to link.
            if (!v->hostItem || !v->nextTextBox) return 1;
            const auto* s = static_cast<Search*>(user);
            struct Find {
                int32_t tag;
                HostItem* found;
            } find{v->nextTextBox, nullptr};
            // Looks through the pasted objects only: a box whose nextTextBox is 7 is linked when
            // some pasted item has tag 7, and is passed over when that box was not part of the
            // paste.
            for (DrawObject* p : *s->pasted) {
                p->Visit([](DrawObject* w, void* u) {
                    auto* f = static_cast<Find*>(u);
                    if (w->hostItem && HostGetItemTag(w->hostItem) == f->tag) {
                        f->found = w->hostItem;
                        return 0;
                    }
                    return 1;
                }, &find);
                if (find.found) break;
            }
            if (find.found) HostLinkItems(v->hostItem, find.found);
            return 1;
        }, &search);
    }
}

// A new picture frame that owns the picture; without one the picture is
// freed and the result is null.
PictureFrameObject* NewPictureFrameFor(PictureRecord* picture) {
    // The frame comes back empty, and both callers hand it the picture with SetPicture right
    // after. On failure the picture is already destroyed here, so they just return.
    DrawObject* o = CreateDrawObject(17, 0);
    PictureFrameObject* frame = AsPictureFrame(o);
    if (!frame) {
        if (o) o->Release();
        DestroyPictureRecord(picture);
    }
    return frame;
}

}  // namespace

uint8_t* PackedDibToBmpFile(const uint8_t* dib, uint32_t n, int32_t* fileBytes) {
    // Cleared first, so a failed call leaves a count of 0 beside the null result.
    if (fileBytes) *fileBytes = 0;
    // Every size of the header is held to the bytes there are.
    if (!dib || n < 40 || n > 0x7FFFFFF0u - kBmpFileHeaderBytes) return nullptr;
    const uint32_t headerBytes = LoadU32(dib);
    if (headerBytes < 40 || headerBytes > n) return nullptr;
    const int32_t width = int32_t(LoadU32(dib + 4)), height = int32_t(LoadU32(dib + 8));
    const uint16_t planes = LoadU16(dib + 12), bits = LoadU16(dib + 14);
    const uint32_t compression = LoadU32(dib + 16), used = LoadU32(dib + 32);
    // A negative height means rows stored from the top down. INT32_MIN is refused because it has
    // no positive counterpart in 32 bits.
    if (planes != 1 || width <= 0 || height == 0 || height == INT32_MIN) return nullptr;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return nullptr;
    // An indexed bitmap can't name more colours than its bits can address, for example 16 at 4
    // bits.
    if (bits <= 8 && used > (1u << bits)) return nullptr;
    uint64_t tableBytes = GetColourTableBytes(bits, bits <= 8 ? used : 0);
    // Three masks follow a 40-byte header of a bit-field bitmap.
    if (compression == BI_BITFIELDS && headerBytes == 40) tableBytes += 12;
    const uint64_t bitsOffset = uint64_t(headerBytes) + tableBytes;
    // Has to come before the row check, where n - bitsOffset would wrap around if the offset were
    // larger than n.
    if (bitsOffset > n) return nullptr;
    if (compression == BI_RGB || compression == BI_BITFIELDS) {
        // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, rounded up to 8 words or
        // 32 bytes, so 10 rows need 320. The arithmetic is 64-bit because width times bits can
        // exceed 32 bits.
        const uint64_t stride = ((uint64_t(width) * bits + 31) / 32) * 4;
        const uint64_t rows = uint64_t(height < 0 ? -int64_t(height) : height);
        if (stride * rows > n - bitsOffset) return nullptr;
    } else if (compression != BI_RLE8 && compression != BI_RLE4) {
        return nullptr;
    }
    const uint32_t total = n + kBmpFileHeaderBytes;
    auto* file = static_cast<uint8_t*>(AllocMem(total));
    if (!file) return nullptr;
    // Stored low byte first, this gives the letters BM that open a BMP file.
    StoreU16(file, 0x4D42);
    StoreU32(file + 2, total);
    StoreU16(file + 6, 0);
    StoreU16(file + 8, 0);
    // Counted from the start of the file: a 40-byte header without a colour table puts the pixels
    // at 54.
    StoreU32(file + 10, uint32_t(kBmpFileHeaderBytes + bitsOffset));
    std::memcpy(file + kBmpFileHeaderBytes, dib, n);
    if (fileBytes) *fileBytes = int32_t(total);
    return file;
}

// ---- copy ----

int DrawingSelection::CopyToClipboard() {
    HostReleaseClipboardData();
    const DrawingClipboardServices& services = GetDrawingClipboardServices();
    // The OLE and picture formats are for a single selected object; with several, t stays 0 and
    // only the drawing stream is written.
    DrawObject* only = selected.count == 1 ? GetFirstSelected() : nullptr;
    const int32_t t = only ? only->GetTypeCode() : 0;
    // A lone OLE object goes to the clipboard through its own service and ends the copy here. If
    // the service or the item is absent, it is copied as a drawing like any other object.
    if (t >= 50 && t <= 58) {
        OleFrameObject* ole = AsOleFrame(only);
        if (ole && ole->container && ole->item && services.copyOleObject) {
            services.copyOleObject(ole->container, ole->item);
            return 1;
        }
    }
    MemoryWriter stream;
    // The stream is built in memory first, so the clipboard is open just for the transfer.
    if (services.writeDrawingStream) services.writeDrawingStream(&stream, &selected);
    const uint16_t shapeFormat = HostShapeClipboardFormat();
    if (stream.GetSize() > 0 && shapeFormat) {
        OpenClipboardScope clipboard;
        if (clipboard.open) {
            ClearClipboard();
            if (ClipboardBuffer* b = CreateClipboardBuffer(shapeFormat)) {
                const uint8_t* bytes = nullptr;
                const int32_t n = stream.GetData(&bytes, 0);
                if (bytes && n > 0) WriteClipboardBuffer(b, bytes, uint32_t(n));
                PutClipboardBuffer(b);
            }
        }
    }
    if (t == 17) {
        PictureFrameObject* frame = AsPictureFrame(only);
        // The scope above has closed the clipboard by now. Opening it again without clearing adds
        // the picture beside the drawing stream, so other programs can take the picture.
        OpenClipboardScope clipboard;
        if (clipboard.open && frame && frame->picture) {
            RECT b;
            frame->GetBounds(&b);
            // Alone on the clipboard when no drawing stream was written.
            if (stream.GetSize() == 0) ClearClipboard();
            PutPictureRecordOnClipboard(frame->picture, 1, b.right - b.left, b.bottom - b.top);
        }
    }
    return 1;
}

// ---- paste ----

int DrawingSelection::InsertPictureData(const void* bytes, int32_t count, int32_t kind) {
    // Enters no host context and records no undo step itself; on the paste path, Paste has done
    // both before this runs.
    if (!page || !bytes || count <= 0) return 0;
    UpdateAllGeometry(page);
    PictureRecord* picture = CreatePictureRecord(bytes, count, kind, nullptr);
    if (!picture) return 0;
    PictureFrameObject* frame = NewPictureFrameFor(picture);
    if (!frame) return 0;
    frame->SetPicture(picture, nullptr);
    // The default size is asked for after SetPicture, when the frame has a picture to take it
    // from.
    int32_t w = 0, h = 0;
    frame->GetDefaultSize(&w, &h);
    PlaceAtInsertionPoint(frame, {w, h});
    page->MakeUniqueObjectName(frame, nullptr);
    AddDrawingObject(page, frame);
    frame->Release();
    Select(frame, 0);
    return 1;
}

namespace {

// A plain metafile of the clipboard's picture with a placeable header
// that carries its size when the picture gives one (HIMETRIC extents).
std::vector<uint8_t> ClipboardMetafile() {
    std::vector<uint8_t> out;
    // Needs the clipboard open. The handle stays the clipboard's property, so it is locked and
    // unlocked here but not freed.
    HANDLE data = GetClipboardData(CF_METAFILEPICT);
    auto* pict = data ? static_cast<METAFILEPICT*>(GlobalLock(data)) : nullptr;
    if (!pict) return out;
    // With a null buffer the call only returns the number of bytes needed.
    const UINT n = pict->hMF ? GetMetaFileBitsEx(pict->hMF, 0, nullptr) : 0;
    // In these two modes positive extents give a real size, while zero or negative ones do not.
    // The limit of 32767 is there because the placeable header stores 16-bit values.
    const bool sized = (pict->mm == MM_ANISOTROPIC || pict->mm == MM_ISOTROPIC) && pict->xExt > 0 &&
                       pict->yExt > 0 && pict->xExt <= 32767 && pict->yExt <= 32767;
    if (n > 0 && n < 0x7FFFFFF0u - 22) {
        const size_t head = sized ? 22 : 0;
        out.assign(head + n, 0);
        // The bits go behind the space kept for the header; a short copy empties the result, which
        // the caller takes as no picture.
        if (GetMetaFileBitsEx(pict->hMF, n, out.data() + head) != n) {
            out.clear();
        } else if (sized) {
            // With 2540 units to the inch, extents of 5080 by 2540 describe a picture of 2 by 1
            // inches.
            StorePlaceableHeader(out.data(), 0, 0, int16_t(pict->xExt), int16_t(pict->yExt), 2540);  // HIMETRIC
        }
    }
    GlobalUnlock(data);
    return out;
}

}  // namespace

int DrawingSelection::PasteFromClipboard(int format) {
    if (!page) return 0;
    // Everything on the page that is not in this list at the end counts as pasted, whichever
    // source brought it.
    PrePasteList before(page);
    // Taken before a source runs: a picture's insertion selects the frame.
    RECT oldUnion = {0, 0, 0, 0};
    const bool hadSelection = GetUnionBounds(&selected, &oldUnion) != 0;
    const DrawingClipboardServices& services = GetDrawingClipboardServices();
    const UINT shapeFormat = HostShapeClipboardFormat(), secondFormat = HostSecondClipboardFormat();
    // Format 0 admits every format; another value admits only itself.
    auto admits = [&](UINT f) { return format == 0 || UINT(format) == f; };
    // Sources are tried from the richest down: drawing stream, OLE object, metafile, bitmap. The
    // first that sets this keeps the later ones from adding the same content again.
    bool done = false;
    if (shapeFormat && admits(shapeFormat) && services.readDrawingStream && HasClipboardFormat(shapeFormat)) {
        OpenClipboardScope clipboard;
        if (ClipboardBuffer* b = clipboard.open ? GetClipboardBuffer(shapeFormat) : nullptr) {
            const uint32_t n = GetClipboardBufferSize(b);
            if (n > 0 && n < 0x7FFFFFFFu) {
                if (auto* copy = static_cast<uint8_t*>(AllocMem(n, kMemNoZero))) {
                    ReadClipboardBuffer(b, copy, n);
                    MemoryReader reader(copy, int32_t(n));
                    // Holds one reference to each object read; Destroy drops them after the page
                    // has taken the objects in.
                    ObjectList read;
                    services.readDrawingStream(&reader, int32_t(n), page->owner, &read);
                    for (ObjectListNode* node = read.head; node; node = node->next) {
                        auto* o = static_cast<DrawObject*>(node->object);
                        page->MakeUniqueObjectName(o, nullptr);
                        AddDrawingObject(page, o);
                    }
                    read.Destroy();
                    FreeMem(copy);
                }
            }
            PutClipboardBuffer(b);
        }
        done = true;
        for (DrawObject* o : Pasted(page, before)) HostAnchorItemAtCursor(o->hostItemData);
        // Runs after all objects are on the page, since a box may flow on into one that was read
        // later.
        RelinkPastedTextBoxes(Pasted(page, before));
    }
    if (!done && secondFormat && (format == 0 || UINT(format) == secondFormat) && services.pasteOleObject) {
        OleContainer* container = page->owner ? page->owner->oleContainer : nullptr;
        // A null site leaves done unset, so the picture formats below still get their turn.
        if (OleObjectSite* site = container ? services.pasteOleObject(container) : nullptr) {
            done = true;
            DrawObject* o = CreateDrawObject(50, 0);
            OleFrameObject* frame = AsOleFrame(o);
            if (frame && frame->SetOleItem(container, site)) {
                int32_t w = 0, h = 0;
                frame->GetDefaultSize(&w, &h);
                PlaceAtInsertionPoint(frame, {w, h});
                page->MakeUniqueObjectName(frame, nullptr);
                AddDrawingObject(page, frame);
            } else if (services.removeOleObject) {
                // The site was already made in the container; without a frame to hold it, it is
                // taken out again.
                services.removeOleObject(container, site);
            }
            if (o) o->Release();
        }
    }
    if (!done && admits(CF_METAFILEPICT) && HasClipboardFormat(CF_METAFILEPICT)) {
        std::vector<uint8_t> bytes;
        {
            OpenClipboardScope clipboard;
            // The bytes are copied out, so the clipboard is closed again before the picture is
            // built from them.
            if (clipboard.open) bytes = ClipboardMetafile();
        }
        if (!bytes.empty()) InsertPictureData(bytes.data(), int32_t(bytes.size()), kKindWmf);
        done = true;
    }
    if (!done && (admits(CF_DIB) || admits(CF_BITMAP)) && (HasClipboardFormat(CF_DIB) || HasClipboardFormat(CF_BITMAP))) {
        uint8_t* file = nullptr;
        int32_t n = 0;
        {
            OpenClipboardScope clipboard;
            // The device-independent form is preferred; a CF_BITMAP handle is converted only when
            // that form is not on offer or not asked for.
            if (clipboard.open && admits(CF_DIB) && HasClipboardFormat(CF_DIB)) {
                if (ClipboardBuffer* b = GetClipboardBuffer(CF_DIB)) {
                    file = PackedDibToBmpFile(b->data, GetClipboardBufferSize(b), &n);
                    PutClipboardBuffer(b);
                }
            } else if (clipboard.open && admits(CF_BITMAP)) {
                auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
                HDC screen = GetDC(nullptr);
                HGLOBAL packed = bitmap && screen ? BitmapToPackedDIB(screen, bitmap) : nullptr;
                if (screen) ReleaseDC(nullptr, screen);
                if (packed) {
                    if (auto* dib = static_cast<const uint8_t*>(GlobalLock(packed))) {
                        file = PackedDibToBmpFile(dib, uint32_t(GlobalSize(packed)), &n);
                        GlobalUnlock(packed);
                    }
                    // The packed copy belongs to this code and is freed, while the bitmap handle
                    // stays with the clipboard.
                    GlobalFree(packed);
                }
            }
        }
        if (file) {
            InsertPictureData(file, n, kKindBmp);
            // The bytes go away as soon as InsertPictureData returns, so a picture record must not
            // rely on this buffer.
            FreeMem(file);
        }
        done = true;
    }
    // The pasted objects become the selection.
    ClearSelection();
    const std::vector<DrawObject*> pasted = Pasted(page, before);
    for (DrawObject* o : pasted) {
        // Brings group geometry up to date before FinishPaste measures the union of the selection.
        o->ComputeGroupGeometry();
        Select(o, 1);
    }
    if (!selected.count) return 0;
    FinishPaste(hadSelection ? &oldUnion : nullptr);
    return 1;
}

void DrawingSelection::FinishPaste(const RECT* oldUnion) {
    if (oldUnion) {
        // Ten pixels right of and below what was selected.
        POINT offset = {10, 10};
        HostPixelSizeToDocument(&offset, 1);
        RECT now;
        GetUnionBounds(&selected, &now);
        // Moves by the difference between target and present corner. With the old corner at
        // (1000,500), an offset of 150 and the paste at (3000,2000), the move is (-1850,-1350) and
        // the new corner (1150,650).
        MoveObjects(&selected, oldUnion->left + offset.x - now.left, oldUnion->top + offset.y - now.top);
    }
    HostRequestRelayout();
    SyncHostItems(&selected, 1, 1, nullptr);
    if (page) page->MakeNamesUnique(1);
}

int DrawingSelection::Paste(DrawContext* ctx, int format) {
    HostContextScope scope;
    scope.Enter(ctx, page);
    if (page) UpdateAllGeometry(page);
    // Recorded before anything is pasted, so the step stands for the page as it was.
    if (DrawUndoAction* action = MakeUndoAction(kUndoPaste, 1)) {
        HostRecordUndo(action);
        action->Release(1);
    }
    const int result = PasteFromClipboard(format);
    scope.Leave();
    return result;
}

int DrawingSelection::InsertObject(DrawContext* ctx, DrawObject* object, SIZE size) {
    if (!page || !object) return 0;
    HostContextScope scope;
    scope.Enter(ctx, page);
    UpdateAllGeometry(page);
    // The object is not on the page yet, so placing it ahead of the undo step changes nothing the
    // page holds.
    PlaceAtInsertionPoint(object, size);
    if (DrawUndoAction* action = MakeUndoAction(kUndoPaste, 1)) {
        HostRecordUndo(action);
        action->Release(1);
    }
    page->MakeUniqueObjectName(object, nullptr);
    // The caller's own reference is left alone here, unlike in InsertPictureFile, which releases
    // the frame it created.
    AddDrawingObject(page, object);
    Select(object, 0);
    scope.Leave();
    return 1;
}

int DrawingSelection::InsertCopies(DrawContext* ctx, const ObjectList& source) {
    if (!page) return 0;
    HostContextScope scope;
    scope.Enter(ctx, page);
    UpdateAllGeometry(page);
    if (DrawUndoAction* action = MakeUndoAction(kUndoPaste, 1)) {
        HostRecordUndo(action);
        action->Release(1);
    }
    RECT oldUnion = {0, 0, 0, 0};
    // Measured before ClearSelection, as FinishPaste places the copies relative to the old
    // selection.
    const bool hadSelection = GetUnionBounds(&selected, &oldUnion) != 0;
    // The source must not be this selection's own list, because it is walked only after this call.
    ClearSelection();
    // Set just for the copying and reset to null after the loop, so later clones do not pick up
    // this page's container.
    SetCloneOleContext(page->owner ? page->owner->oleContainer : nullptr);
    for (ObjectListNode* n = source.head; n; n = n->next) {
        DrawObject* copy = page->AddObjectCopy(ctx, static_cast<DrawObject*>(n->object));
        // An object that can't be copied is skipped and the rest still go in; the result is 0 only
        // if no copy was selected.
        if (!copy) continue;
        HostAnchorItemAtCursor(copy->hostItemData);
        copy->ComputeGroupGeometry();
        Select(copy, 1);
    }
    SetCloneOleContext(nullptr);
    int result = 0;
    if (selected.count) {
        FinishPaste(hadSelection ? &oldUnion : nullptr);
        result = 1;
    }
    scope.Leave();
    return result;
}

int DrawingSelection::InsertPictureFile(DrawContext* ctx, const wchar_t* path) {
    if (!page || !path) return 0;
    // Leaves the context on every return, which the early exits below depend on.
    const EnteredHostContext entered(ctx, page);
    UpdateAllGeometry(page);
    PictureRecord* picture = LoadPictureRecordFromFile(path, 0);
    if (!picture) return 0;
    PictureFrameObject* frame = NewPictureFrameFor(picture);
    if (!frame) return 0;
    frame->SetPicture(picture, path);
    HostAnchorItemAtCursor(frame->hostItemData);
    int32_t w = 0, h = 0;
    frame->GetDefaultSize(&w, &h);
    // Starts as the picture's own size, so nothing is scaled if the host leaves it unchanged.
    SIZE room = {w, h};
    HostGetItemMaxSize(frame->hostItemData, &room, true);
    // Into the room of the page, keeping the aspect ratio.
    if (room.cx > 0 && room.cx < w) {
        h = MulDivRound(h, room.cx, w);
        w = room.cx;
    }
    // Checked against the height already scaled: 4000 by 3000 in a room of 2000 by 1200 becomes
    // 2000 by 1500, then 1600 by 1200. Pictures are only shrunk, never enlarged.
    if (room.cy > 0 && room.cy < h) {
        w = MulDivRound(w, room.cy, h);
        h = room.cy;
    }
    frame->flags |= kDrawFlagAspectLocked;
    const SIZE size = {w, h};
    HostKeepItemOnPage(frame->hostItemData, &size);
    HostSetItemSize(frame->hostItemData, &size);
    // Comes after loading and frame creation, so a file that can't be read leaves no undo step
    // behind.
    if (DrawUndoAction* action = MakeUndoAction(kUndoNewObject, 1)) {
        HostRecordUndo(action);
        action->Release(1);
    }
    page->MakeUniqueObjectName(frame, nullptr);
    AddDrawingObject(page, frame);
    frame->Release();
    Select(frame, 0);
    HostBeginBatch();
    HostRequestRelayout();
    HostEndBatch();
    return 1;
}
