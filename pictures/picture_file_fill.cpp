#include "pictures/picture_file_fill.h"

#include <cwchar>

#include "graphics/fills.h"
#include "pictures/linked_pictures.h"

int DrawPictureFileOrFill(DeviceContext* dc, const RECT* rect, const wchar_t* const names[3], int mode, int option,
                          BrushObject* brush) {
    if (!dc || !rect) return 0;
    const wchar_t* path = names ? names[0] : nullptr;
    if (!path || !*path) {
        if (!brush) return 0;
        FillLogicalRect(dc, rect, brush);
        return 1;
    }
    LinkedPictureRecord link = {};
    link.flags = kLinkNoTimeCheck | kLinkLoadFailed | kLinkKeepColours;
    link.values[0] = mode;
    link.values[1] = option;
    wcsncpy(link.path, path, 260);
    if (names[1]) wcsncpy(link.filterLibrary, names[1], 260);
    if (names[2]) wcsncpy(link.filterExtension, names[2], 15);
    if (LoadPictureWithBusyCursor(&link) != 0 || (link.flags & kLinkLoadFailed)) return 0;
    const int drawn = DrawLinkedPicture(dc, &link, rect->left, rect->top, rect->right - rect->left,
                                        rect->bottom - rect->top);
    ReleaseLinkedPicture(&link);
    return drawn;
}
