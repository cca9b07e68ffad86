// Pictures that include fields name: at the end of the field the file is
// read (after the one check every link from a document passes) and shown
// as a picture frame in the text, scaled down to fit the page's text area.
// Embedded pictures (rtf_pictures.cpp) take the same frame.
#include <windows.h>

#include <cwchar>
#include <new>

#include "base/int_math.h"
#include "base/paths.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docstruct/inline_object.h"
#include "drawing/objects/picture_frame.h"
#include "shapes/inline_picture_frame.h"
#include "pictures/linked_picture_path.h"
#include "pictures/picture_record.h"
#include "rtf/reader/rtf_reader.h"

namespace {

constexpr int kMissingPictureSize = 1200;  // an inch square

// The file the field names, read when its path passes the link check; a
// relative name is taken beside the document.
PictureRecord* ReadIncludedFile(Document* doc, const wchar_t* path) {
    wchar_t full[MAX_PATH] = {};
    if (!IsAbsolutePath(path) && doc->sourcePath[0]) {
        if (!MakeSiblingPath(doc->sourcePath, full, path)) return nullptr;
    } else {
        std::wcsncpy(full, path, MAX_PATH - 1);
    }
    wchar_t checked[262];
    const wchar_t* share = doc->sourcePath[0] ? doc->sourcePath : GetLinkDocumentPath();
    if (!CheckLinkedPicturePath(full, share, checked, 262) || !IsLinkedPathDiskFile(checked)) return nullptr;
    PictureRecord* picture = LoadPictureRecordFromFile(checked, 0);
    if (picture && !picture->decoded) {
        DestroyPictureRecord(picture);
        return nullptr;
    }
    return picture;
}

// The text area of the section being read.
void AvailableArea(RtfReader* r, int32_t* width, int32_t* height) {
    Document* doc = r->document;
    const int index = r->currentSection >= 0 && r->currentSection < doc->sections.count ? r->currentSection : 0;
    const Section& s = doc->sections.items[index];
    *width = s.pageWidth - s.marginLeft - s.marginRight - s.gutter;
    *height = s.pageHeight - s.marginTop - s.marginBottom;
    if (index == 0 && (r->sectionFlags & 0x20)) {
        *width = r->pageWidth - r->marginLeft - r->marginRight;
        *height = r->pageHeight - r->marginTop - r->marginBottom;
    }
}

}  // namespace

int PlaceRtfIncludedPicture(RtfReader* r) {
    if (r->includeSuppressed || !r->includePath[0]) return 0;
    std::wcscpy(r->picFileName, r->includePath);
    r->includePath[0] = 0;
    r->includePathSet = 0;
    Document* doc = r->document;
    PictureRecord* picture = ReadIncludedFile(doc, r->picFileName);
    int32_t width = kMissingPictureSize, height = kMissingPictureSize;
    if (picture) {
        HDC screen = GetDC(nullptr);
        const int dpiX = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
        const int dpiY = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen) ReleaseDC(nullptr, screen);
        width = MulDivRound(picture->width, 1200, dpiX > 0 ? dpiX : 96);
        height = MulDivRound(picture->height, 1200, dpiY > 0 ? dpiY : 96);
    }
    int32_t areaWidth, areaHeight;
    AvailableArea(r, &areaWidth, &areaHeight);
    int scale = 100;
    if (areaWidth > 0 && width > areaWidth) scale = MulDivRound(areaWidth, 100, width);
    if (areaHeight > 0 && height > areaHeight) {
        const int vertical = MulDivRound(areaHeight, 100, height);
        if (vertical < scale) scale = vertical;
    }
    width = MulDivRound(width, scale, 100);
    height = MulDivRound(height, scale, 100);

    // A picture that cannot be read shows as an empty frame.
    const int failed = PlaceRtfPicture(r, picture, r->picFileName, width, height, nullptr);
    r->picFileName[0] = 0;
    return failed;
}

int PlaceRtfPicture(RtfReader* r, PictureRecord* picture, const wchar_t* linkedName, int32_t width,
                          int32_t height, const int32_t* crop, const wchar_t* objectName) {
    Document* doc = r->document;
    DrawingInlineObject* object = NewInlinePictureFrame(doc, picture, linkedName, width, height, crop);
    if (!object) return 1;
    if (objectName) {
        std::wcsncpy(object->name, objectName, kObjectNameUnits - 1);
        object->name[kObjectNameUnits - 1] = 0;
    }
    const uint32_t handle = RegisterObjectHandle(doc, object);
    if (!handle) {
        FreeInlineObject(doc, object);
        return 1;
    }
    const uint16_t item[kObjectEscUnits] = {kEscObject, 0, uint16_t(handle), uint16_t(handle >> 16), kEscObject};
    if (AppendRtfText(r, item, kObjectEscUnits)) {
        ReleaseObjectHandle(doc, handle);
        FreeInlineObject(doc, object);
        return 1;
    }
    return 0;
}
