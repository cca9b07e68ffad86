/*
 * Keeps an OLE object on the page as a picture frame, drawing it from a cached bitmap and asking
 * the object to render only when that bitmap is missing or has the wrong size. The OLE layer is
 * reached through one table of function pointers, and a slot is tested before it is called, so
 * frames also work with an empty table. SetOleItem, CopyFrom and the destructor manage the site a
 * frame owns. DrawPartContent and RenderForExport fill the picture, while UpdatePresentation
 * separately keeps the metafile form. Replacing the site or copying the frame drops the bitmap, so
 * the next paint renders it anew.
 */
#include "drawing/objects/ole_frame.h"

#include <cwchar>
#include <utility>
#include <new>

#include "base/int_math.h"
#include "drawing/text_host/drawing_host.h"
#include "drawing/host/drawing_host.h"
#include "drawing/host/drawing_services.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/factory_clone.h"
#include "drawing/host/tracking_records.h"
#include "drawing/objects/ole_object_streams.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "graphics/primitives.h"
#include "pictures/picture_record.h"
#include "shapes/shape_factory.h"

namespace {

// One table for the whole program. It starts with null slots, and SetOleFrameServices replaces it
// as a whole, so a slot left null in the new table switches that operation off.
OleFrameServices gOle = {};
OleContainer* gCloneContext = nullptr;

struct ServerRow {
    int32_t type;
    const wchar_t* first;
    const wchar_t* second;
};
// A row serves both directions, from either name to the code and from the code to the names to
// try. Codes 53 and 54 repeat one name, so their second attempt asks for the same server again.
constexpr ServerRow kServers[] = {
    {51, L"Designer.Drawing.6", L"Draw.Document.6"}, {52, L"PictPub.Image.8", L"PictPub.Image.6"},
    {53, L"Instant3D.Projcase", L"Instant3D.Projcase"}, {54, L"ABCSnap", L"ABCSnap"},
    {55, L"Equation.DVEE2", L"Equation.DSMT4"},
};
constexpr int32_t kHimetricPerInch = 2540;
// The last fallback of GetDefaultSize, in HIMETRIC: at 1200 units per inch it comes to about 113
// by 76 document units.
constexpr int32_t kEmptyHimetricWidth = 240, kEmptyHimetricHeight = 160;

const ServerRow* RowOf(int32_t type) {
    for (const ServerRow& r : kServers)
        if (r.type == type) return &r;
    return nullptr;
}

void FillSolid(DeviceContext* dc, const RECT& r, COLORREF colour) {
    // A brush that cannot be made leaves the rectangle unpainted; the callers go on and draw over
    // whatever is there.
    if (BrushObject* b = CreateBrush(kBrushSolid, colour, 0, colour)) {
        FillLogicalRect(dc, &r, b);
        DestroyBrush(b);
    }
}

// The OLE layer's operations the frame uses, through its table.
int OleObjectHasNoData(OleContainer* container, OleObjectSite* site) {
    // An absent slot answers 0, which DrawPartContent takes as "has data", so the object is still
    // asked to draw.
    return gOle.hasNoData ? gOle.hasNoData(container, site) : 0;
}

int IsOleObjectIcon(OleContainer* container, OleObjectSite* site) {
    return gOle.isIcon && gOle.isIcon(container, site) ? 1 : 0;
}

void SetOleContainerWindow(OleContainer* container, HWND window) {
    if (gOle.setWindow) gOle.setWindow(container, window);
}

int ShowOleConvertDialog(HWND window, OleContainer* container, OleObjectSite* site) {
    return gOle.convert ? gOle.convert(window, container, site) : 0;
}

// The drawing container that keeps the OLE container.
void* GetOleContainerUserData(OleContainer* container) {
    // This lookup goes through the drawing's own service table, not gOle, so it can answer null
    // even when the frame services are installed.
    const DrawingOleServices& s = GetDrawingOleServices();
    return container && s.getUserData ? s.getUserData(container) : nullptr;
}

}  // namespace

void SetOleFrameServices(const OleFrameServices& services) { gOle = services; }
void SetCloneOleContext(OleContainer* c) { gCloneContext = c; }

int32_t TypeCodeForProgId(const wchar_t* progId) {
    if (!progId) return kTypeOleFrameFirst;
    // Either name of a row gives its code, so an object of the older PictPub.Image.6 is also 52.
    // The comparison is exact and case matters.
    for (const ServerRow& r : kServers)
        if (wcscmp(progId, r.first) == 0 || wcscmp(progId, r.second) == 0) return r.type;
    return kTypeOleFrameFirst;
}

int32_t TypeCodeForOleItem(OleContainer* container, OleObjectSite* site) {
    wchar_t progId[256] = {};
    return gOle.getProgId && gOle.getProgId(container, site, progId, 256) ? TypeCodeForProgId(progId)
                                                                           : kTypeOleFrameFirst;
}

const wchar_t* FirstProgIdForType(int32_t type) {
    const ServerRow* r = RowOf(type);
    return r ? r->first : nullptr;
}

const wchar_t* SecondProgIdForType(int32_t type) {
    const ServerRow* r = RowOf(type);
    return r ? r->second : nullptr;
}

OleFrameObject::OleFrameObject() {
    typeCode = kTypeOleFrameFirst;
    scaleSet = 1;
}

OleFrameObject::~OleFrameObject() {
    // The frame owns its site, so the site leaves the container together with the frame. Two
    // frames must therefore never hold the same site, which is why CopyFrom makes a copy.
    if (item && gOle.removeObject) gOle.removeObject(container, item);
    item = nullptr;
    // Gives back the reference that UpdatePresentation took with AddRef.
    if (presentationPicture) presentationPicture->Release(1);
}

BOOL AddOleFrameVerbMenu(const OleFrameObject* frame, HMENU menu, UINT position, UINT firstId, UINT lastId, int flag) {
    if (!gOle.addVerbMenu) return FALSE;
    return gOle.addVerbMenu(frame ? frame->item : nullptr, menu, position, firstId, lastId, flag);
}

// The cast gives null for null and for objects of other classes, so callers can use it as a type
// test.
OleFrameObject* AsOleFrame(DrawObject* object) { return dynamic_cast<OleFrameObject*>(object); }
const OleFrameObject* AsOleFrame(const DrawObject* object) { return dynamic_cast<const OleFrameObject*>(object); }

// Sources are tried in order: the object's extent, the picture, the rectangle the host gives, then
// a small constant size. Except for the picture, sizes are held in HIMETRIC and scaled at the end,
// so 2540 becomes 1200. Negative values become 0 first because the scaling is unsigned.
void OleFrameObject::GetDefaultSize(int32_t* width, int32_t* height) const {
    int32_t w = 0, h = 0;
    // An extent with a zero side counts as no extent, so a server that succeeds without a size
    // still gets a fallback.
    const bool haveExtent = item && gOle.getExtent && gOle.getExtent(container, item, &w, &h) && w && h;
    if (!haveExtent) {
        if (picture) {
            PictureFrameObject::GetDefaultSize(width, height);
            return;
        }
        // The host places the object only in its own document's context,
        // which a caller outside a paint or a command does not have.
        auto* drawing = static_cast<const DrawingContainer*>(GetOleContainerUserData(container));
        DrawContext* context =
            drawing && hostItemData ? MakeDrawContextForObject(nullptr, drawing, nullptr, this, 0) : nullptr;
        if (context) {
            HostContextScope scope;
            scope.Enter(context, nullptr);
            RECT r = {};
            HostGetItemRect(&r, hostItemData);
            // The host's rectangle is in 1200ths of an inch; it goes to HIMETRIC here only so that
            // the common last step can bring it back.
            w = MulDivRound(r.right - r.left, kHimetricPerInch, 1200);
            h = MulDivRound(r.bottom - r.top, kHimetricPerInch, 1200);
            FreeObjectDrawContext(context);
            scope.Leave();
        } else {
            w = kEmptyHimetricWidth, h = kEmptyHimetricHeight;
        }
    }
    *width = int32_t(ScaleUnsigned(uint32_t(w < 0 ? 0 : w), 1200, kHimetricPerInch));
    *height = int32_t(ScaleUnsigned(uint32_t(h < 0 ? 0 : h), 1200, kHimetricPerInch));
}

DrawObject* OleFrameObject::Clone() const { return CloneThroughFactory(*this); }

void OleFrameObject::CopyFrom(const OleFrameObject& other) {
    PictureFrameObject::CopyFrom(other);
    keptKind = other.keptKind;
    // The target container must be settled before the site is copied, since copySite puts the new
    // site into it.
    container = gCloneContext ? gCloneContext : other.container;
    item = other.item && gOle.copySite ? gOle.copySite(other.container, other.item, container) : nullptr;
    // The site's back pointer must name this frame; otherwise the OLE layer would go on reaching
    // the source through the copied site.
    if (item && gOle.setSiteData) gOle.setSiteData(item, this);
    // The copy renders its own object afresh.
    SetPicture(nullptr, sourceName.GetLength() ? sourceName.GetText() : nullptr);
}

void OleFrameObject::Resize(double fx, double fy, const ObjectPivot* fixed) {
    DrawObject::Resize(fx, fy, fixed);
    // The scales are in thousandths and are cut towards zero: 1000 resized by 1.5 gives 1500.
    scaleX = int32_t(scaleX * fx);
    scaleY = int32_t(scaleY * fy);
}

int OleFrameObject::SetOleItem(OleContainer* newContainer, OleObjectSite* site) {
    if (newContainer) container = newContainer;
    // Being given its own site again must end here, because the code below would remove that site
    // from the container and then keep using it.
    if (item && item == site) return 1;
    SetPicture(nullptr, sourceName.GetLength() ? sourceName.GetText() : nullptr);
    if (item) {
        if (gOle.removeObject) gOle.removeObject(container, item);
        item = nullptr;
    }
    if (site) {
        item = site;
        typeCode = TypeCodeForOleItem(container, site);
    } else {
        // Without a site the type code chooses. For 51 the first name is tried and the second only
        // if that made nothing; a code without a row, such as 50, goes to the insert dialog.
        const wchar_t* first = FirstProgIdForType(typeCode);
        SetOleContainerWindow(container, HostGetViewWindow());
        if (first) {
            if (gOle.createFromProgId) item = gOle.createFromProgId(container, first);
            const wchar_t* second = SecondProgIdForType(typeCode);
            if (!item && second && gOle.createFromProgId) item = gOle.createFromProgId(container, second);
        } else if (gOle.insertDialog) {
            item = gOle.insertDialog(container);
        }
    }
    // Done for given, created and chosen sites alike, so the OLE layer can find the frame from the
    // site.
    if (item && gOle.setSiteData) gOle.setSiteData(item, this);
    return item ? 1 : 0;
}

int OleFrameObject::DoVerb(LONG verb) {
    RECT b;
    GetBounds(&b);
    int32_t w = b.right - b.left, h = b.bottom - b.top;
    // Bounds are those of the turned picture while the natural size is unturned, so a quarter turn
    // needs width and height exchanged before they are compared.
    if (pictureAttributes.rotation % 180 != 0) std::swap(w, h);
    int32_t w0 = 0, h0 = 0;
    GetDefaultSize(&w0, &h0);
    // Records the present size against the natural one in thousandths: 2400 wide over a natural
    // 1200 gives 2000. This happens before the verb runs, and even when there is no object to run
    // it.
    scaleX = w0 ? MulDivRound(w, 1000, w0) : 1000;
    scaleY = h0 ? MulDivRound(h, 1000, h0) : 1000;
    if (!item || !gOle.doVerb) return 0;
    SetOleContainerWindow(container, HostGetViewWindow());
    return gOle.doVerb(container, item, verb);
}

int OleFrameObject::Convert(HWND window) {
    return item ? ShowOleConvertDialog(window, container, item) : 0;
}

void OleFrameObject::ResetPicture() {
    SetPicture(nullptr, sourceName.GetLength() ? sourceName.GetText() : nullptr);
    UpdatePresentation(1);
}

void OleFrameObject::UpdatePresentation(int resync) {
    if (!item) return;
    // A null buffer only asks for the length; the second call below fetches the bytes.
    const int32_t n = ReadOle1PresentationMetafile(container, item, nullptr, 0);
    if (n <= 0) return;
    if (resync) ComputeGroupGeometry(nullptr);
    uint8_t* bytes = new (std::nothrow) uint8_t[size_t(n)];
    if (!bytes) return;
    const int32_t got = ReadOle1PresentationMetafile(container, item, bytes, n);
    // The object is exported afresh for each call, so a second answer of another length is not
    // used.
    PictureRecord* made = got == n ? CreatePictureRecord(bytes, n, kKindWmf, nullptr) : nullptr;
    delete[] bytes;
    if (!made) return;
    // The old presentation is released only once the new record is held. The earlier returns all
    // leave it in place, so a failed update loses nothing.
    made->AddRef();
    if (presentationPicture) presentationPicture->Release(1);
    presentationPicture = made;
    int32_t w = 0, h = 0;
    GetDefaultSize(&w, &h);
    if (!presentationWidth || !presentationHeight || w != presentationWidth || h != presentationHeight) {
        presentationWidth = w, presentationHeight = h;
        SetPictureDisplaySize(made, w, h);
    }
}

void OleFrameObject::RenderForExport() {
    // An existing picture is good enough for export; only a frame that has never been rendered
    // needs this.
    if (!item || picture || !gOle.draw) return;
    DeviceContext* screen = GetWindowDeviceContext(nullptr);
    if (!screen) return;
    PictureCacheBitmap cache = {};
    // The pixel size of the last on-screen rendering, or 128 by 128 if DrawPartContent has never
    // made one.
    const RECT r = {cacheRect[0], cacheRect[1], cacheRect[2], cacheRect[3]};
    if (CreatePictureCacheBitmap(&cache, screen, &r)) {
        const RECT grown = {r.left, r.top, r.right + 2, r.bottom + 2};
        FillSolid(cache.memory, grown, kOleCacheBackground);
        if (gOle.draw(container, item, cache.memory, cacheRect, 0))
            if (PictureRecord* p = CapturePictureCacheBitmap(&cache)) {
                SetPicture(p, sourceName.GetLength() ? sourceName.GetText() : nullptr);
                pictureAttributes.transparencyMode = 2;
                // Must be the colour used for the fill above, so that places the object did not
                // paint show what lies behind the frame.
                pictureAttributes.transparentColour = kOleCacheBackground;
            }
        ReleasePictureCacheBitmap(&cache);
    }
    ReleaseWindowDeviceContext(nullptr, screen);
    // Tells DrawPartContent that the picture was not made for its device, so the next paint
    // renders again whatever the size.
    renderedForExport = 1;
}

int OleFrameObject::GetOleKind() const {
    // A frame whose object could not be loaded still answers with the kind its file gave.
    return container && item && gOle.getKind ? gOle.getKind(container, item) : keptKind;
}

int OleFrameObject::IsShownAsIcon() const {
    return container && item ? IsOleObjectIcon(container, item) : 0;
}

// First decides whether the cached bitmap is out of date, then draws the outline, then takes one
// of three ways: the cached picture, a new rendering captured as the picture, or the object drawn
// straight to the device.
void OleFrameObject::DrawPartContent(const ObjectPaintRequest& request, int part) {
    DeviceContext* dc = request.dc;
    if (!dc) return;
    RECT r;
    GetBounds(&r);
    bool refresh = false;
    if (item) {
        if (!picture || renderedForExport) {
            refresh = true;
            renderedForExport = 0;
        } else {
            // The picture must be one pixel larger than the frame's device size: a frame that
            // measures 100 pixels keeps a picture 101 wide. A changed zoom or frame size fails
            // this and causes a new rendering.
            refresh = picture->width != LogicalToDeviceWidth(dc, r.right - r.left + 1) + 1 ||
                      picture->height != LogicalToDeviceHeight(dc, r.bottom - r.top + 1) + 1;
        }
        // An object without data has nothing to render, so an existing picture is kept, whatever
        // its size.
        if (refresh && OleObjectHasNoData(container, item) == 1) refresh = false;
    }
    if (request.useCache && (DrawingGlobalViewOptions(2) & kViewOptionOleFrameOutline) && !line.present)
        DrawFrameRect(dc, r.left, r.top, r.right, r.bottom, DeviceToLogicalWidth(dc, 1), DeviceToLogicalHeight(dc, 1),
                      GetStockBrush(2));
    if (picture && !refresh) {
        PictureFrameObject::DrawPartContent(request, part);
        return;
    }
    if (!item || !gOle.draw) {
        // An object that cannot run shows what it has: its last picture,
        // else nothing (no grey placeholder stands in for an object).
        if (picture) PictureFrameObject::DrawPartContent(request, part);
        return;
    }
    if (refresh) {
        PictureCacheBitmap cache = {};
        if (CreatePictureCacheBitmap(&cache, dc, &r)) {
            // Stored from a zero origin in pixels: edges at 40 and 240 give a width of 200.
            // RenderForExport uses it later, when no paint device is at hand.
            cacheRect[0] = cacheRect[1] = 0;
            cacheRect[2] = MapXToDevice(dc, r.right) - MapXToDevice(dc, r.left);
            cacheRect[3] = MapYToDevice(dc, r.bottom) - MapYToDevice(dc, r.top);
            // One device pixel more to the right and below, so that the fill and the object also
            // cover the last column and row.
            RECT grown = {r.left, r.top, r.right + DeviceToLogicalWidth(dc, 1), r.bottom + DeviceToLogicalHeight(dc, 1)};
            FillSolid(cache.memory, grown, kOleCacheBackground);
            const int32_t at[4] = {grown.left, grown.top, grown.right, grown.bottom};
            if (gOle.draw(container, item, cache.memory, at, 0))
                if (PictureRecord* p = CapturePictureCacheBitmap(&cache)) {
                    SetPicture(p, sourceName.GetLength() ? sourceName.GetText() : nullptr);
                    pictureAttributes.transparencyMode = 2;
                    pictureAttributes.transparentColour = kOleCacheBackground;
                }
            ReleasePictureCacheBitmap(&cache);
        }
    }
    // If the cache or the capture failed, an older picture is still shown; only without any
    // picture does the object paint directly on the device.
    if (picture) {
        PictureFrameObject::DrawPartContent(request, part);
    } else {
        const int32_t at[4] = {r.left, r.top, r.right, r.bottom};
        gOle.draw(container, item, dc, at, 0);
    }
}
