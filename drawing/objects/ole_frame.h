// OLE frames (type codes 50 to 58): a picture frame that shows an embedded
// or linked OLE object through a cached bitmap of its last rendering, and
// keeps the object's metafile presentation. The object's site lives in the
// document's OLE container; the frame owns it. The container's operations
// are reached through services that the OLE layer installs at start-up:
// without them (or without a site) a frame shows its picture and answers
// like an object that cannot run.
#pragma once
#include <windows.h>

#include <cstdint>

#include "drawing/objects/picture_frame.h"

struct OleContainer;
struct OleObjectSite;
struct DeviceContext;

struct OleFrameServices {
    void (*removeObject)(OleContainer* container, OleObjectSite* site);
    // HIMETRIC; 1 on success.
    int (*getExtent)(OleContainer* container, OleObjectSite* site, int32_t* width, int32_t* height);
    int (*draw)(OleContainer* container, OleObjectSite* site, DeviceContext* dc, const int32_t* rect, int skip);
    int (*hasNoData)(OleContainer* container, OleObjectSite* site);
    int (*getProgId)(OleContainer* container, OleObjectSite* site, wchar_t* out, int capacity);
    OleObjectSite* (*createFromProgId)(OleContainer* container, const wchar_t* progId);
    OleObjectSite* (*insertDialog)(OleContainer* container);
    void (*setSiteData)(OleObjectSite* site, void* data);
    OleObjectSite* (*copySite)(OleContainer* source, OleObjectSite* site, OleContainer* target);
    int (*getKind)(OleContainer* container, OleObjectSite* site);
    int (*isIcon)(OleContainer* container, OleObjectSite* site);
    int (*doVerb)(OleContainer* container, OleObjectSite* site, LONG verb);
    int (*convert)(HWND owner, OleContainer* container, OleObjectSite* site);
    void (*setWindow)(OleContainer* container, HWND window);
    // Fills the verb submenu of the site (empty without one) with ids from firstId on.
    BOOL (*addVerbMenu)(OleObjectSite* site, HMENU menu, UINT position, UINT firstId, UINT lastId, int flag);
};
void SetOleFrameServices(const OleFrameServices& services);
// The type code of a site's object by its ProgID (50 when unknown).
int32_t TypeCodeForOleItem(OleContainer* container, OleObjectSite* site);

// The colour of the cache's background, shown transparent.
constexpr COLORREF kOleCacheBackground = 0xFEFDFE;

class OleFrameObject : public PictureFrameObject {
public:
    OleFrameObject();
    ~OleFrameObject() override;
    // The object's natural size in document units.
    void GetDefaultSize(int32_t* width, int32_t* height) const override;
    DrawObject* Clone() const override;
    void Resize(double fx, double fy, const ObjectPivot* fixed) override;
    void DrawPartContent(const ObjectPaintRequest& request, int part) override;

    void CopyFrom(const OleFrameObject& other);
    // 1 when the frame has a site afterwards; without one a new object of
    // the type code's server is made (or the user chooses one).
    int SetOleItem(OleContainer* newContainer, OleObjectSite* site);
    int DoVerb(LONG verb);
    int Convert(HWND window);
    void ResetPicture();
    void UpdatePresentation(int resync);
    void RenderForExport();
    int GetOleKind() const;
    int IsShownAsIcon() const;

    OleObjectSite* item = nullptr;
    OleContainer* container = nullptr;
    int32_t presentationWidth = 0, presentationHeight = 0;
    PictureRecord* presentationPicture = nullptr;
    int32_t cacheRect[4] = {0, 0, 128, 128};
    int32_t renderedForExport = 0;
    // The kind a file gave (0 embedded, 1 linked, 2 linked and updated
    // automatically), kept for a frame that got no site.
    int32_t keptKind = 0;
};

// The container into which cloned OLE frames put their new sites (null:
// the source's own).
void SetCloneOleContext(OleContainer* container);
// The type code of a ProgID: 51 to 55 for the known servers, else 50.
int32_t TypeCodeForProgId(const wchar_t* progId);
// The ProgIDs tried for a code without a site; null where there is none.
const wchar_t* FirstProgIdForType(int32_t type);
const wchar_t* SecondProgIdForType(int32_t type);

// The verb submenu of the frame's object (null: none) at the position, with
// ids from firstId to lastId; the OLE layer's answer, FALSE without it.
BOOL AddOleFrameVerbMenu(const OleFrameObject* frame, HMENU menu, UINT position, UINT firstId, UINT lastId, int flag);

OleFrameObject* AsOleFrame(DrawObject* object);
const OleFrameObject* AsOleFrame(const DrawObject* object);
