/*
 * Connects the drawing module with the OLE container code by filling the module's service tables.
 * Small adapters let the OLE 1 conversion read and write the module's byte streams, and others
 * reorder or drop arguments where the signatures differ. A container made through these tables
 * reports to NotifyDocumentAndDrawing, which tells the document first and then the drawing
 * module's own callback. InstallDrawingOleServices has to run before the drawing module uses the
 * tables.
 */
#include "ole/drawing_ole_services.h"

#include <windows.h>
#include <ole2.h>

#include "base/file_layer.h"
#include "base/memory_stream.h"
#include "docmodel/document.h"
#include "drawing/edit/drawing_clipboard.h"
#include "drawing/objects/drawing_container.h"
#include "ole/ole_clipboard.h"
#include "drawing/objects/ole_frame.h"
#include "ole/document_ole.h"
#include "drawing/objects/ole_object_streams.h"
#include "ole/ole1_stream.h"
#include "ole/ole_commands.h"
#include "ole/ole_container.h"
#include "ole/ole_object_site.h"

namespace {

// An OLESTREAM over the drawing module's byte streams.
struct ByteOleStream {
    // Has to stay the first member: the callbacks receive a pointer to it and cast that back to
    // the whole struct.
    OLESTREAM stream;
    // The stream points at this table inside the same struct, so an initialised struct must not be
    // copied or moved.
    OLESTREAMVTBL table;
    InputStream* input;
    OutputStream* output;
};

// The result is the full count or 0, never a partial one. Counts above 0x7FFFFFFF are refused
// because the byte stream takes a signed 32-bit length.
DWORD CALLBACK Ole1StreamGet(LPOLESTREAM s, void* out, DWORD count) {
    auto* b = reinterpret_cast<ByteOleStream*>(s);
    return b->input && count <= 0x7FFFFFFF && b->input->Read(out, int32_t(count)) ? count : 0;
}

DWORD CALLBACK Ole1StreamPut(LPOLESTREAM s, const void* in, DWORD count) {
    auto* b = reinterpret_cast<ByteOleStream*>(s);
    return b->output && count <= 0x7FFFFFFF && b->output->Write(in, int32_t(count)) ? count : 0;
}

// The caller passes one of the two streams as null; the callback for that direction then answers
// 0.
void InitByteOleStream(ByteOleStream* b, InputStream* input, OutputStream* output) {
    b->table.Get = Ole1StreamGet;
    b->table.Put = Ole1StreamPut;
    b->stream.lpstbl = &b->table;
    b->input = input;
    b->output = output;
}

OleObjectSite* ImportFromStream(OleContainer* container, InputStream* input, int kind) {
    // The adapter lives on the stack, so it serves only for the duration of the import call.
    ByteOleStream s;
    InitByteOleStream(&s, input, nullptr);
    return ImportOle1Object(container, &s.stream, kind);
}

int ExportToStream(OleContainer* container, OleObjectSite* site, OutputStream* output, int skipSaving) {
    ByteOleStream s;
    InitByteOleStream(&s, nullptr, output);
    return ExportOle1Object(container, site, &s.stream, nullptr, nullptr, nullptr, skipSaving);
}

// The kinds of the OLE streams, as link update options.
int32_t UpdateOptionOfKind(int kind) {
    // Every kind other than the two link kinds gives 0.
    return kind == kOleLinkAutomatic ? OLEUPDATE_ALWAYS : kind == kOleLinkOnRequest ? OLEUPDATE_ONCALL : 0;
}

constexpr int32_t kPoolObjectSize = 100;  // 1/1200 inch each way

OleObjectSite* SiteFromPool(OleContainer* container, const wchar_t* path, const wchar_t* name, int kind) {
    FileObject* file = path ? FileOpen(path, L"r") : nullptr;
    if (!file) return nullptr;
    OleObjectSite* site =
        CreateOleObjectSite(container, file, name, UpdateOptionOfKind(kind), 0, kPoolObjectSize, kPoolObjectSize);
    // The file is closed whether or not a site was made; the site is handed back either way.
    FileClose(file);
    return site;
}

}  // namespace

int WriteOleObjectToFile(OleContainer* container, OleObjectSite* site, const wchar_t* path) {
    FileObject* file = path ? FileOpen(path, L"ws") : nullptr;
    if (!file) return 0;
    // The copy lives in a container of its own, so saving it moves no
    // storage of the document's.
    OleContainer* scratch = CreateDocumentContainer(nullptr, L"", nullptr);
    if (!scratch) {
        FileClose(file);
        return 0;
    }
    int result = 1;
    if (site) {
        if (OleObjectSite* copy = AddObjectSiteCopy(container, site, scratch)) {
            // The file is committed only after the whole site was saved; a failed save leaves it
            // uncommitted and turns the result to 0.
            if (SaveObjectSite(scratch, copy, file)) FileCommit(file);
            else result = 0;
        }
    }
    // The scratch container's objects go first, then the container, and the file is closed last.
    RemoveAllOleObjects(scratch);
    ReleaseContainer(scratch);
    FileClose(file);
    return result;
}

namespace {

// The drawing container's own notification, behind ours.
DrawingOleNotify gDrawingNotify = nullptr;

// The document's answer is ignored; the result is the drawing callback's, or 1 when none is set.
// That callback gets a but not b.
int NotifyDocumentAndDrawing(OleContainer* container, OleObjectSite* site, int code, int a, int b) {
    DocumentOleNotify(container, site, code, a, b);
    return gDrawingNotify ? gDrawingNotify(container, site, code, a, nullptr) : 1;
}

const DrawingOleServices kDrawingServices = {
    [](void*, const wchar_t* name, DrawingOleNotify notify) {
        // There is one slot for all containers, so the callback given last serves every one of
        // them.
        gDrawingNotify = notify;
        return CreateDocumentContainer(nullptr, name, NotifyDocumentAndDrawing);
    },
    SetContainerOwnerWindow,
    SetContainerOwnerData,
    [](OleContainer* c) { return GetContainerOwnerData(c); },
    [](OleContainer* c) {
        // Frames that outlive their container keep their pictures, not its sites.
        for (OleObjectSite* s = c ? c->objects : nullptr; s; s = s->next)
            if (s->heldByFrame && s->userData) {
                // The cast holds only because heldByFrame was tested: the user data of other
                // owners is no frame. Clearing both pointers before the sites are removed keeps
                // the frame from reaching a freed site.
                auto* frame = static_cast<OleFrameObject*>(s->userData);
                frame->item = nullptr;
                frame->container = nullptr;
            }
        RemoveAllOleObjects(c);
        ReleaseContainer(c);
    },
    [](OleObjectSite* site) { return GetObjectSiteData(site); },
};

}  // namespace

OleContainer* DrawingOleContainerOf(Document* doc, int make) {
    if (!doc) return nullptr;
    // Without make the document's field is only read, so a plain lookup creates no drawing
    // container.
    DrawingContainer* drawing = make ? DocumentDrawingContainer(doc) : doc->drawing;
    return drawing ? drawing->oleContainer : nullptr;
}

void InstallDrawingOleServices() {
    SetDrawingOleServices(&kDrawingServices);
    DrawingClipboardServices& clipboard = GetDrawingClipboardServices();
    clipboard.copyOleObject = CopyObjectToClipboard;
    clipboard.pasteOleObject = PasteOleObject;
    clipboard.removeOleObject = RemoveOleObject;
    // The four hooks are given by position, so their order has to follow the struct's.
    SetOleStreamHooks({ImportFromStream, ExportToStream, SiteFromPool, WriteOleObjectToFile});
    OleFrameServices frame{};
    frame.removeObject = RemoveOleObject;
    frame.getExtent = GetOleObjectExtent;
    frame.draw = DrawOleObject;
    frame.hasNoData = ObjectHasNoData;
    frame.getProgId = GetObjectProgId;
    frame.createFromProgId = CreateOleObjectFromProgId;
    frame.insertDialog = InsertOleObjectDialog;
    frame.setSiteData = [](OleObjectSite* site, void* data) {
        SetObjectSiteData(site, data);
        // This flag marks the user data as an OLE frame. Code that casts the data tests it first,
        // so a frame has to be attached through this service and not through SetObjectSiteData
        // alone.
        if (site) site->heldByFrame = data ? 1 : 0;
    };
    frame.copySite = AddObjectSiteCopy;
    frame.getKind = GetOleObjectKind;
    frame.isIcon = [](OleContainer*, OleObjectSite* site) { return IsObjectShownAsIcon(site); };
    frame.doVerb = DoOleVerb;
    frame.convert = RunConvertDialog;
    frame.setWindow = SetContainerOwnerWindow;
    frame.addVerbMenu = [](OleObjectSite* site, HMENU menu, UINT position, UINT firstId, UINT lastId, int flag) {
        HMENU popup = nullptr;
        // The verb menu call hands back a popup handle, which is dropped here because the service
        // has no place for it.
        return AddObjectVerbMenu(flag, site, menu, position, firstId, lastId, FALSE, 0, &popup);
    };
    SetOleFrameServices(frame);
}
