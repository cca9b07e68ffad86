#include "pictures/picture_file_fill.h"

#include <algorithm>
#include <cwchar>

#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "pictures/linked_pictures.h"

namespace {

// More tiles than this a page does not take one by one: a picture of a few
// pixels (a colour or a gradient strip) is drawn stretched over the page.
constexpr int64_t kMostTiles = 16384;

}  // namespace

int DrawPictureFileOrFill(DeviceContext* dc, const RECT* rect, const wchar_t* const names[3], int mode, int option,
                          BrushObject* brush) {
    if (!dc || !rect) return 0;
    // The page's colour lies under the picture, and stays where the
    // picture does not load.
    if (brush) FillLogicalRect(dc, rect, brush);
    const wchar_t* path = names ? names[0] : nullptr;
    if (!path || !*path) return brush ? 1 : 0;
    LinkedPictureRecord link = {};
    link.flags = kLinkNoTimeCheck | kLinkLoadFailed | kLinkKeepColours;
    link.values[0] = mode;
    link.values[1] = option;
    wcsncpy(link.path, path, 260);
    if (names[1]) wcsncpy(link.filterLibrary, names[1], 260);
    if (names[2]) wcsncpy(link.filterExtension, names[2], 15);
    if (LoadPictureWithBusyCursor(&link) != 0 || (link.flags & kLinkLoadFailed)) return 0;
    const int32_t width = rect->right - rect->left, height = rect->bottom - rect->top;
    // A picture of pixels repeats over the page from its top left at its
    // size (a screen pixel a pixel, on a printer as large as on a 96-dpi
    // screen), as a browser lays a page's background; any other kind
    // fills the page once. Tiles step in device pixels and each is asked a
    // pixel larger, so that rounding leaves no seam between them.
    const HDC hdc = GetDCHandle(dc);
    const int dpiX = hdc ? GetDeviceCaps(hdc, LOGPIXELSX) : 96, dpiY = hdc ? GetDeviceCaps(hdc, LOGPIXELSY) : 96;
    const int32_t tileWidth = link.type == 0 ? MulDiv(link.pixelWidth, dpiX > 0 ? dpiX : 96, 96) : 0;
    const int32_t tileHeight = link.type == 0 ? MulDiv(link.pixelHeight, dpiY > 0 ? dpiY : 96, 96) : 0;
    int32_t d[4] = {rect->left, rect->top, rect->right, rect->bottom};
    MapPointsToDevice(dc, d, 2);
    if (d[0] > d[2]) std::swap(d[0], d[2]);
    if (d[1] > d[3]) std::swap(d[1], d[3]);
    int drawn = 0;
    if (tileWidth > 0 && tileHeight > 0 && d[2] > d[0] && d[3] > d[1] &&
        int64_t((d[2] - d[0] + tileWidth - 1) / tileWidth) * ((d[3] - d[1] + tileHeight - 1) / tileHeight) <=
            kMostTiles) {
        const int32_t w = DeviceToLogicalWidth(dc, tileWidth + 1), h = DeviceToLogicalHeight(dc, tileHeight + 1);
        PushClipRegion(dc);
        IntersectClipLogicalRect(dc, rect->left, rect->top, rect->right, rect->bottom);
        for (int32_t y = d[1]; y < d[3]; y += tileHeight)
            for (int32_t x = d[0]; x < d[2]; x += tileWidth)
                drawn |= DrawLinkedPicture(dc, &link, MapXToLogical(dc, x), MapYToLogical(dc, y), w, h);
        PopClipRegion(dc);
    } else {
        drawn = DrawLinkedPicture(dc, &link, rect->left, rect->top, width, height);
    }
    ReleaseLinkedPicture(&link);
    return drawn;
}
