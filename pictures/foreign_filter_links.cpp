/*
 * Measures, renders and draws linked pictures by importing them as metafiles through foreign
 * filters. The link's path is checked first, and the checked copy is what gets imported. Without a
 * device context the metafile stays with the import cache, so callers here work on a copy; with
 * one it is theirs to delete. Turning and cropping rewrite the metafile's records, and the frame
 * receives the matching window. Rendering and drawing then set that window against a viewport and
 * play the metafile, so the import has to come before the mapping.
 */
#include "pictures/foreign_filter_links.h"

#include <cstring>
#include <utility>

#include "base/byte_order.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "graphics/bitmaps.h"
#include "graphics/device_context.h"
#include "pictures/metafile.h"
#include "pictures/metafile_player.h"
#include "pictures/foreign_filters.h"
#include "pictures/linked_picture_path.h"
#include "pictures/linked_pictures.h"
#include "services/application_record.h"

namespace {

// Both tests must pass, and the second looks at the path the first one wrote. The buffer must hold
// 262 characters.
bool LinkPathAllowed(const LinkedPictureRecord* link, wchar_t* checked) {
    return CheckLinkedPicturePath(link->path, GetLinkDocumentPath(), checked, 262) && IsLinkedPathDiskFile(checked);
}

int32_t Import(const LinkedPictureRecord* link, HDC dc, ForeignPictureInfo* info) {
    wchar_t checked[262];
    if (!LinkPathAllowed(link, checked)) return kImportNoFilter;
    // The import gets the checked path and not link->path, so the file opened is the one that was
    // tested.
    return ImportForeignPicture(uint32_t(link->offset), dc, checked, link->filterExtension, link->filterLibrary,
                                link->preferences, uint16_t(link->importNumber), info);
}

// The import's records rewritten for quarter turns and a crop.
HMETAFILE TransformedCopy(HMETAFILE source, const ForeignPictureInfo& info, uint32_t q, const MetafileCrop* crop,
                          int32_t origin[2], int32_t extent[2]) {
    // The first call only asks for the size. The source stays unchanged, since the work is done on
    // a copy of its bits.
    const UINT size = GetMetaFileBitsEx(source, 0, nullptr);
    if (size < 18) return nullptr;
    auto* bits = static_cast<uint8_t*>(AllocMem(size, kMemNoZero));
    if (!bits) return nullptr;
    HMETAFILE result = nullptr;
    if (GetMetaFileBitsEx(source, size, bits) == size) {
        PlaceableHeader ph = {kPlaceableKey, 0, int16_t(info.left), int16_t(info.top), int16_t(info.right),
                              int16_t(info.bottom), uint16_t(info.inch), 0, 0};
        // The transform takes its length in 16-bit words, hence half the byte size.
        // SetMetaFileBitsEx copies the bits, so the buffer is freed on both outcomes.
        if (TransformMetafileRecords(ph, bits, size / 2, q, crop, origin, extent))
            result = SetMetaFileBitsEx(size, bits);
    }
    FreeMem(bits);
    return result;
}

}  // namespace

int ImportWithForeignFilter(LinkedPictureRecord* link) {
    if (!link) return -3;
    ForeignPictureInfo info = {};
    int32_t result = Import(link, nullptr, &info);
    const int32_t w = info.right - info.left, h = info.bottom - info.top;
    // A unit of zero would divide by zero below, and an empty box has no size. Negative extents
    // are let through.
    if (result == 0 && (info.inch & 0xFFFF) && w && h) {
        HDC screen = GetDC(nullptr);
        const int32_t dx = GetDeviceCaps(screen, LOGPIXELSX), dy = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        link->type = 3;
        link->bitsPerPixel = 1;
        // Units become screen pixels: 2880 units at 1440 to the inch on a 96 dpi screen give 192.
        link->pixelWidth = int16_t(MulDivRound(w, dx, info.inch & 0xFFFF));
        link->pixelHeight = int16_t(MulDivRound(h, dy, info.inch & 0xFFFF));
    } else if (result == 0) {
        result = kImportNoMetafile;  // the cache keeps the metafile
    }
    return MapImportResult(result);
}

HMETAFILE ImportForeignMetafile(ForeignFrame* frame, HDC dc) {
    if (!frame || !frame->link) return nullptr;
    const LinkedPictureRecord* link = frame->link;
    ForeignPictureInfo info = {};
    if (Import(link, dc, &info) != 0) return nullptr;
    auto* imported = static_cast<HMETAFILE>(info.metafile);
    // The import's own box is the starting window, and it stays so when there is no turn or crop.
    int32_t origin[2] = {info.left, info.top};
    int32_t extent[2] = {info.right - info.left, info.bottom - info.top};
    const bool cropped = link->crop[0] || link->crop[1] || link->crop[2] || link->crop[3];
    HMETAFILE result = nullptr;
    if (frame->rotation || cropped) {
        const MetafileCrop crop = {link->crop[0], link->crop[1], link->crop[2], link->crop[3]};
        // Hundredths of a degree become quarter turns from 0 to 3. -9000 gives -1 and then 3;
        // 45000 gives 5 and then 1. The added 4 is needed because the remainder of a negative
        // number is negative in C++.
        const uint32_t q = uint32_t(((frame->rotation / 9000) % 4 + 4) % 4);
        result = TransformedCopy(imported, info, q, cropped ? &crop : nullptr, origin, extent);
        if (dc) DeleteMetaFile(imported);  // an import made for a device is ours
    } else {
        // An import made for a device is ours; one from the cache stays there.
        result = dc ? imported : CopyMetaFileW(imported, nullptr);
    }
    // The window is set even when the copy failed, so callers must test the returned metafile.
    frame->windowOrg[0] = origin[0], frame->windowOrg[1] = origin[1];
    frame->windowExt[0] = extent[0], frame->windowExt[1] = extent[1];
    return result;
}

int RecordRenderedPictureSize(LinkedPictureRecord* record, HANDLE rendered, int isDib) {
    if (!rendered) return 1;
    uint64_t bytes = 0;
    if (isDib) {
        bytes = GlobalSize(static_cast<HGLOBAL>(rendered));
    } else {
        BITMAP bm = {};
        if (!GetObjectW(static_cast<HBITMAP>(rendered), sizeof bm, &bm)) return 1;
        // A bitmap of 100 by 50 at 32 bits in one plane counts as 20000 bytes. The product is
        // formed in 64 bits so that large bitmaps don't overflow.
        bytes = uint64_t(bm.bmPlanes) * bm.bmBitsPixel * uint64_t(bm.bmWidth) * uint64_t(bm.bmHeight) / 8;
    }
    // Without a record the size is still worked out and the result is 0, but nothing is charged.
    if (record) ChargeLoadedPictureMemory(GetCachedPicture(1, record->cacheSlot), bytes);
    return 0;
}

int ForeignMetafileToPicture(ForeignFrame* frame) {
    if (!frame || frame->bitmapWidth <= 0 || frame->bitmapHeight <= 0) return 0;
    HMETAFILE metafile = ImportForeignMetafile(frame, nullptr);
    if (!metafile) return 0;
    HDC screen = GetDC(App().frameWindow);
    HDC mem = CreateCompatibleDC(screen);
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and
    // would yield another one.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, frame->bitmapWidth, frame->bitmapHeight);
    ReleaseDC(App().frameWindow, screen);
    int result = 0;
    if (mem && bitmap) {
        HGDIOBJ old = SelectObject(mem, bitmap);
        SelectProgramPalette(mem);
        HBRUSH fill = CreateSolidBrush(frame->background == -1 ? 0 : COLORREF(frame->background));
        RECT all = {0, 0, frame->bitmapWidth, frame->bitmapHeight};
        FillRect(mem, &all, fill);
        DeleteObject(fill);
        // Has to come before the extents, which GDI ignores in the fixed mapping modes.
        SetMapMode(mem, MM_ANISOTROPIC);
        int32_t vx = frame->viewportExt[0], vy = frame->viewportExt[1];
        // An odd number of quarter turns exchanges width and height, for negative angles as well:
        // -9000 gives -1, whose lowest bit is set.
        if ((frame->rotation / 9000) & 1) std::swap(vx, vy);
        SetViewportExtEx(mem, vx, vy, nullptr);
        SetWindowOrgEx(mem, frame->windowOrg[0], frame->windowOrg[1], nullptr);
        SetWindowExtEx(mem, frame->windowExt[0], frame->windowExt[1], nullptr);
        PlayMetafileFiltered(mem, metafile, uint32_t(frame->rotation));
        // The bitmap must leave the context before it is handed out, since it can't be selected
        // into another one while it is still selected here.
        SelectObject(mem, old);
        RecordRenderedPictureSize(frame->link, bitmap, 0);
        frame->bitmap = bitmap;
        // The frame now has the bitmap; clearing the local handle keeps the cleanup below from
        // deleting it.
        bitmap = nullptr;
        result = 1;
    }
    if (bitmap) DeleteObject(bitmap);
    if (mem) DeleteDC(mem);
    DeleteMetaFile(metafile);
    return result;
}

int DrawWithForeignFilter(DeviceContext* dc, LinkedPictureRecord* link, int32_t x, int32_t y, int32_t width,
                          int32_t height, int32_t angle) {
    if (!dc || !link) return 0;
    ForeignFrame frame = {};
    frame.link = link;
    frame.rotation = angle;
    HDC hdc = GetDCHandle(dc);
    // Importing for a device context bypasses the cache, so the metafile is deleted at the end.
    HMETAFILE metafile = ImportForeignMetafile(&frame, hdc);
    if (!metafile) return 0;
    // The clip, mapping mode and text alignment set below are undone by the matching RestoreDC.
    const int saved = SaveDC(hdc);
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    RECT bounds;
    GetRotatedBounds(x, y, width, height, angle, &bounds);
    // The bounds already allow for the angle and the metafile's records are turned, so the corners
    // are mapped with no orientation. The angle is set again before the return.
    SetDCOrientation(dc, 0);
    int32_t pts[4] = {bounds.left, bounds.top, bounds.right, bounds.bottom};
    MapPointsToDevice(dc, pts, 2);
    // Mapping can reverse an axis, and the viewport origin below needs the upper left corner.
    OrderPair(&pts[0], &pts[2]);
    OrderPair(&pts[1], &pts[3]);
    IntersectClipRect(hdc, pts[0], pts[1], pts[2], pts[3]);
    if (link->background > 0) {
        HBRUSH fill = CreateSolidBrush(COLORREF(link->background));
        RECT r = {pts[0], pts[1], pts[2], pts[3]};
        FillRect(hdc, &r, fill);
        DeleteObject(fill);
    }
    SetMapMode(hdc, MM_ANISOTROPIC);
    int32_t w = width, h = height;
    // Only exact quarter turns exchange the sides: 300 by 200 at 9000 is played into 200 by 300,
    // while at 4500 it keeps its sides.
    if (angle % 9000 == 0 && ((angle / 9000) & 1)) std::swap(w, h);
    SetViewportExtEx(hdc, LogicalToDeviceWidth(dc, w), LogicalToDeviceHeight(dc, h), nullptr);
    SetViewportOrgEx(hdc, pts[0], pts[1], nullptr);
    SetWindowOrgEx(hdc, frame.windowOrg[0], frame.windowOrg[1], nullptr);
    SetWindowExtEx(hdc, frame.windowExt[0], frame.windowExt[1], nullptr);
    const BOOL played = PlayCheckedMetafile(hdc, metafile, uint32_t(angle), true);
    RestoreDC(hdc, saved);
    DeleteMetaFile(metafile);
    SetDCOrientation(dc, uint32_t(angle));
    return played ? 1 : 0;
}
