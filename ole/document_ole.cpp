/*
 * Ties each open document to the OLE container that its drawing container holds, and makes OLE
 * sites visible in the document. GetDocumentOleContainer notes the pair in gContainers, because a
 * notification brings only the container while the views to repaint hang on the document. On a
 * change DocumentNotify has MakeObjectPicture take a new picture, gives it to the frame holding
 * the site and repaints. NewOleDrawingItem builds such a frame. InstallOleObjectHooks has to run
 * before the lower layers can reach any of this.
 */
#include "ole/document_ole.h"

#include <cstdio>
#include <vector>

#include "base/byte_order.h"
#include "base/int_math.h"
#include "docstruct/inline_object.h"
#include "docstruct/ole_object_hooks.h"
#include "drawing/objects/ole_frame.h"
#include "shapes/shape_factory.h"
#include "layout/paint_layers.h"
#include "ole/drawing_ole_services.h"
#include "ole/ole_client_site.h"
#include "ole/ole_clipboard.h"
#include "ole/ole_commands.h"
#include "ole/ole_container.h"
#include "ole/ole_object_life.h"
#include "ole/ole_object_site.h"
#include "ole/ole_ui_routines.h"
#include "pictures/picture_record.h"
#include "services/language_file.h"

namespace {

// Neither pointer is owned. An entry has to go before its document does, since DocumentNotify
// hands doc on for repainting.
struct DocumentContainer {
    const Document* doc;
    OleContainer* container;
};
std::vector<DocumentContainer> gContainers;

// The drawing object that shows the site takes a new picture of it.
void RefreshOwnerPicture(OleObjectSite* site) {
    // Other owners (the native reader's object records) are no drawing objects.
    OleFrameObject* owner = site->heldByFrame ? static_cast<OleFrameObject*>(GetObjectSiteData(site)) : nullptr;
    if (!owner) return;
    // When no picture can be made, the frame keeps the one it has.
    if (PictureRecord* picture = MakeObjectPicture(site)) owner->SetPicture(picture, nullptr);
}

// Answers 1 for every code. Only the two codes for a changed look are acted on, and they repaint
// the document even when no site is given.
int DocumentNotify(OleContainer* container, OleObjectSite* site, int code, int, int) {
    if (code != kNotifyPresentationChanged && code != kNotifyViewChanged) return 1;
    if (site) RefreshOwnerPicture(site);
    for (const DocumentContainer& d : gContainers)
        if (d.container == container) InvalidateDocumentViews(const_cast<Document*>(d.doc), nullptr, 0);
    return 1;
}

void PutU16(uint8_t* p, uint16_t v) { StoreU16(p, v); }

}  // namespace

OleContainer* FindDocumentOleContainer(const Document* doc) {
    return DrawingOleContainerOf(const_cast<Document*>(doc), 0);
}

OleContainer* GetDocumentOleContainer(Document* doc) {
    if (!doc) return nullptr;
    OleContainer* c = DrawingOleContainerOf(doc, 1);
    if (!c) return nullptr;
    bool known = false;
    // Both pointers have to match, so repeated calls add no second entry, while a document with a
    // new container gets a further one.
    for (const DocumentContainer& d : gContainers) known = known || (d.doc == doc && d.container == c);
    if (!known) gContainers.push_back({doc, c});
    return c;
}

void CloseDocumentOleContainer(Document* doc) {
    // The drawing container closes the OLE container with the document;
    // only the note of whose it was goes here.
    for (size_t i = 0; i < gContainers.size();) {
        // After an erase the next entry has moved to index i, so i advances only when nothing was
        // removed.
        if (gContainers[i].doc == doc) gContainers.erase(gContainers.begin() + long(i));
        else ++i;
    }
}

int DocumentOleNotify(OleContainer* container, OleObjectSite* site, int code, int a, int b) {
    return DocumentNotify(container, site, code, a, b);
}

void RemoveDocumentOleObject(Document* doc, OleObjectSite* site) {
    if (!site) return;
    if (OleContainer* c = FindDocumentOleContainer(doc)) {
        // The site is only compared by address until it is found in the list; one that this
        // container does not hold is left alone.
        for (OleObjectSite* s = c->objects; s; s = s->next) {
            if (s == site) {
                RemoveOleObject(c, site);
                // Leaving at once matters: s is the site just removed, and the loop would read its
                // next pointer.
                return;
            }
        }
    }
}

PictureRecord* MakeObjectPicture(OleObjectSite* site) {
    HGLOBAL block = GetObjectMetafilePicture(site);
    if (!block) return nullptr;
    PictureRecord* picture = nullptr;
    if (auto* p = static_cast<METAFILEPICT*>(GlobalLock(block))) {
        // Without a buffer the call only reports the size; 0 means there are no bits to store.
        const UINT bytes = GetMetaFileBitsEx(p->hMF, 0, nullptr);
        if (bytes > 0) {
            std::vector<uint8_t> file(22 + bytes);
            // A placeable header over the extent in HIMETRIC (2540 a inch).
            const int16_t w = int16_t(p->xExt > 32767 ? 32767 : p->xExt);
            // The header holds extents as signed 16-bit words. An extent of 40000 is held at
            // 32767, where a plain cast would wrap to -25536.
            const int16_t h = int16_t(p->yExt > 32767 ? 32767 : p->yExt);
            const uint16_t words[10] = {0xCDD7, 0x9AC6, 0, 0, 0, uint16_t(w), uint16_t(h), 2540, 0, 0};
            uint16_t sum = 0;
            // The checksum is the XOR of the ten words in bytes 0 to 19. It goes into bytes 20 and
            // 21, and the metafile's bits start at 22.
            for (int i = 0; i < 10; ++i) PutU16(file.data() + 2 * i, words[i]), sum ^= words[i];
            PutU16(file.data() + 20, sum);
            if (GetMetaFileBitsEx(p->hMF, bytes, file.data() + 22) == bytes)
                picture = CreatePictureRecord(file.data(), int32_t(file.size()), kKindWmf, nullptr);
        }
        GlobalUnlock(block);
    }
    FreeMetafilePicture(block);
    return picture;
}

InlineObject* NewOleDrawingItem(Document* doc, OleObjectSite* site) {
    if (!doc || !site || !site->state) return nullptr;
    OleObjectState* state = site->state;
    RefreshCachedExtent(state, nullptr);
    const int32_t cx = state->extent[0] > 0 ? state->extent[0] : kDefaultObjectExtent;
    const int32_t cy = state->extent[1] > 0 ? state->extent[1] : kDefaultObjectExtent;
    // HIMETRIC to 1/1200 inch: an extent of 5080, two inches, gives 2400.
    const int32_t width = MulDivRound(cx, 1200, 2540), height = MulDivRound(cy, 1200, 2540);
    // The container has to exist already; none is made here, and without one the result is null.
    OleContainer* container = FindDocumentOleContainer(doc);
    DrawObject* made = container ? CreateDrawObject(kTypeOleFrameFirst, 0) : nullptr;
    OleFrameObject* frame = AsOleFrame(made);
    if (!frame) {
        if (made) made->Release();
        return nullptr;
    }
    auto* item = static_cast<DrawingInlineObject*>(
        NewInlineObject(doc, kObjectDrawing, sizeof(DrawingInlineObject), kObjectInText));
    if (!item) {
        // The site is attached only after the last step that can fail, so on both failing paths it
        // stays with the caller and only the new object is released.
        frame->Release();
        return nullptr;
    }
    item->width = width;
    item->height = height;
    frame->SetBounds({0, 0, width, height});
    // From here the frame owns the site (attaching clears its picture).
    frame->SetOleItem(container, site);
    if (PictureRecord* picture = MakeObjectPicture(site)) frame->SetPicture(picture, nullptr);
    item->drawObject = frame;  // the item keeps the creation reference
    return item;
}

int DrawDocumentOleObject(Document* doc, OleObjectSite* site, DeviceContext* dc, const RECT* rect) {
    OleContainer* c = FindDocumentOleContainer(doc);
    if (!c || !rect) return 0;
    const int32_t r[4] = {rect->left, rect->top, rect->right, rect->bottom};
    return DrawOleObject(c, site, dc, r, 0);
}

void InstallOleObjectHooks() {
    InstallDrawingOleServices();
    OleObjectHooks& h = GetOleObjectHooks();
    // The two adopting hooks and createSite make the container when there is none yet;
    // objectLoaded and setExtent only look it up.
    h.adoptStoredObject = [](Document* doc, FileObject* view) {
        return ReadObjectSite(GetDocumentOleContainer(doc), view);
    };
    h.adoptNamedObject = [](Document* doc, FileObject* view, const char* name) {
        return ReadObjectSiteByName(GetDocumentOleContainer(doc), view, name);
    };
    h.objectLoaded = [](Document* doc, OleObjectSite* site) {
        // Only links set to update automatically are refreshed after loading; other sites stay as
        // they were read.
        if (site && site->state && site->state->linkUpdateOption == OLEUPDATE_ALWAYS)
            UpdateLinkAfterRead(FindDocumentOleContainer(doc), site);
    };
    h.createSite = [](Document* doc, FileObject* source, const wchar_t* name, int32_t link, int icon, int32_t width,
                      int32_t height) {
        OleContainer* c = GetDocumentOleContainer(doc);
        // A name the container holds already would overwrite that object's
        // storage: the copy takes a new one.
        wchar_t unique[kStorageNameUnits];
        if (c && name && FindObjectByStorageName(c, name)) {
            MakeUniqueStorageName(c, unique);
            // From here name points into this call's stack, so it is good only until the hook
            // returns.
            name = unique;
        }
        return CreateOleObjectSite(c, source, name, link, icon, width, height);
    };
    h.setExtent = [](Document* doc, OleObjectSite* site, int32_t width, int32_t height) {
        return SetOleObjectExtent(FindDocumentOleContainer(doc), site, width, height);
    };
    h.setCacheData = SetObjectCacheData;
    h.setSiteData = SetObjectSiteData;
    h.removeSite = RemoveDocumentOleObject;
    h.drawObject = DrawDocumentOleObject;
}
