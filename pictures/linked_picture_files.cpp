/*
 * Turns a link record that names a picture file into a probed type and size, a bitmap scaled for
 * the screen, a drawing on a device or clipboard contents, and saves a clipboard picture back to
 * such a file. Link paths opened here pass the link check first. The stored record->type then
 * picks the route: 1 for a metafile, 2 for EPS, 3 for a foreign filter, otherwise the general
 * loader. ProbeLinkedPicture sets types 0 to 2, and the loading, drawing and copying calls rely on
 * them. Pictures move by ownership: a step frees what it replaces, and its caller goes on with the
 * result.
 */
#include "pictures/linked_picture_files.h"

#include <cstring>
#include <initializer_list>

#include "base/int_math.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "pictures/metafile.h"
#include "graphics/bitmaps.h"
#include "graphics/device_context.h"
#include "pictures/eps_files.h"
#include "pictures/foreign_filter_links.h"
#include "pictures/linked_picture_path.h"
#include "pictures/linked_pictures.h"
#include "pictures/picture_convert.h"
#include "pictures/picture_dib.h"
#include "pictures/picture_draw.h"
#include "pictures/picture_handle.h"
#include "pictures/picture_load_save.h"
#include "pictures/picture_packing.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "services/text_lines.h"

namespace {

bool WriteAll(HANDLE file, const void* data, DWORD n) {
    DWORD written = 0;
    return WriteFile(file, data, n, &written, nullptr) && written == n;
}

// The checked path of a link, or false when the link check refuses it.
bool CheckedLinkPath(LinkedPicture* record, wchar_t* checked) {
    // The slashes are turned in record->path itself, so the record keeps the backslash form.
    // Callers open the path in checked, a buffer of 262 characters, not the record's own.
    for (wchar_t* c = record->path; *c; ++c)
        if (*c == L'/') *c = L'\\';
    return CheckLinkedPicturePath(record->path, GetLinkDocumentPath(), checked, 262) && IsLinkedPathDiskFile(checked);
}

// A linked file's bytes, read whole (a link file is never larger than
// the largest picture a reader would decode).
struct LinkedFileBytes {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    ~LinkedFileBytes() { FreeMem(data); }
    bool Read(LinkedPicture* record) {
        wchar_t checked[262];
        if (!CheckedLinkPath(record, checked)) return false;
        data = ReadWholeFile(checked, uint32_t(kMaxDecodedPictureBytes), &size);
        return data != nullptr;
    }
    // Read, and the offset inside the file.
    bool Holds(uint32_t offset) const { return data && offset <= size; }
};

uint32_t LinkOffset(const LinkedPicture* record) { return uint32_t(record->offset < 0 ? 0 : record->offset); }

// 1 when the file at the link's offset is an EPS file.
int LinkIsEps(LinkedPicture* record) {
    wchar_t checked[262];
    if (!CheckedLinkPath(record, checked)) return 0;
    HANDLE file = CreateFileW(checked, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    uint8_t head[4] = {};
    DWORD read = 0;
    LARGE_INTEGER at;
    at.QuadPart = record->offset < 0 ? 0 : record->offset;
    const bool ok = SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && ReadFile(file, head, 4, &read, nullptr) && read == 4;
    CloseHandle(file);
    if (!ok) return 0;
    MemoryReader r(head, 4);
    return IsEpsStream(r);
}

// The picture of a link: an EPS file's preview, else the file's picture.
PictureHandle* OpenLinkedPicture(LinkedPicture* record) {
    // record->type must be set before this call: type 2 takes the EPS preview, and another value
    // sends the path to the general loader.
    if (record->type != 2) return OpenPictureFile(record->path, record->offset);
    LinkedFileBytes bytes;
    const uint32_t at = LinkOffset(record);
    if (!bytes.Read(record) || !bytes.Holds(at)) return nullptr;
    MemoryReader r(bytes.data + at, int32_t(bytes.size - at));
    return LoadEpsPreview(r);
}

// Luminance of a palette entry (blue, green, red, reserved).
int EntryLight(const uint8_t* e) { return e[2] * 30 + e[1] * 59 + e[0] * 11; }

// Source rectangle of a picture cut by the link's crop (1/10000 of each
// side, the sides taken in the order given), right and bottom included.
RECT CroppedSource(int32_t w, int32_t h, const int32_t crop[4], const int order[4]) {
    RECT s = {0, 0, w, h};
    const int32_t left = crop[order[0]], top = crop[order[1]], right = crop[order[2]], bottom = crop[order[3]];
    if (left || top || right || bottom) {
        // With w = 1000, a left crop of 2500 and a right crop of 1000, left becomes 250 and right
        // 900, then 899 as the last included column.
        s.left += MulDivRound(w, left, 10000);
        s.top += MulDivRound(h, top, 10000);
        s.right -= MulDivRound(w, right, 10000);
        s.bottom -= MulDivRound(h, bottom, 10000);
    }
    // Crops that meet or cross leave one column or row: with w = 100 and 6000 cut from both sides,
    // left is 60 and right would be 39, so right becomes 60.
    s.right = s.right - 1 > s.left ? s.right - 1 : s.left;
    s.bottom = s.bottom - 1 > s.top ? s.bottom - 1 : s.top;
    return s;
}
constexpr int kCropInOrder[4] = {0, 1, 2, 3};

}  // namespace

// Takes over picture and returns the one to use from then on, null when the reduction fails; the
// old pointer may be dead after the call. A null record gives the picture back unchanged.
PictureHandle* MakeTwoColourPicture(const LinkedPicture* record, PictureHandle* picture) {
    if (!record || !picture) return picture;
    if (picture->header.biBitCount > 1) {
        PictureHandle* reduced = ConvertPictureDepth(picture, 2, LinkColourMode(record) == 1 ? 2 : 4);
        FreePicture(picture);
        if (!reduced) return nullptr;
        picture = reduced;
    }
    SetPicturePacking(0, picture);
    if (!picture->palette || picture->paletteCount < 2) return picture;
    // The darker of the two colours takes the foreground, the lighter the
    // background (white when the link has none).
    const COLORREF fore = LinkForeground(record);
    const COLORREF back = LinkBackground(record) == -1 ? RGB(255, 255, 255) : COLORREF(LinkBackground(record));
    // On equal light the first entry counts as the dark one. Comparing the entries keeps dark
    // parts in the foreground colour whichever way round the palette was stored.
    const bool darkFirst = EntryLight(picture->palette) <= EntryLight(picture->palette + 4);
    const COLORREF first = darkFirst ? fore : back, second = darkFirst ? back : fore;
    const uint8_t entries[8] = {GetRValue(first),  GetGValue(first),  GetBValue(first),  0,
                                GetRValue(second), GetGValue(second), GetBValue(second), 0};
    SetPicturePaletteEntries(picture, entries, 0, 2);
    return picture;
}

// fileName must be writable, since its slashes are changed in place. A negative offset reads from
// the start of the file. The result is the caller's to free.
PictureHandle* OpenPictureFile(wchar_t* fileName, int32_t offset) {
    if (!fileName) return nullptr;
    for (wchar_t* c = fileName; *c; ++c)
        if (*c == L'/') *c = L'\\';
    wchar_t checked[262];
    if (!CheckLinkedPicturePath(fileName, GetLinkDocumentPath(), checked, 262) || !IsLinkedPathDiskFile(checked))
        return nullptr;
    return LoadPictureAnyFormat(checked, uint32_t(offset < 0 ? 0 : offset), 0, 0);
}

// Fills the record's type, size and depth from the file. Returns 0 on success, -1 for a missing
// record or refused path, -2 when no picture can be read, or whatever the foreign filter route
// returns.
int ProbeLinkedPicture(LinkedPicture* record) {
    if (!record) return -1;
    for (wchar_t* c = record->path; *c; ++c)
        if (*c == L'/') *c = L'\\';
    wchar_t checked[262];
    if (!CheckLinkedPicturePath(record->path, GetLinkDocumentPath(), checked, 262) || !IsLinkedPathDiskFile(checked))
        return -1;
    // A picture read through a foreign filter: the filter tells.
    if (record->filterLibrary[0] || record->type == 3) return ImportWithForeignFilter(record);
    record->pixelWidth = 0;
    // The type goes in before the open because OpenLinkedPicture chooses its reader by it. It is
    // provisional: 0 becomes 1 below if the picture turns out to be a metafile, while 2 stays.
    record->type = LinkIsEps(record) ? 2 : 0;
    PictureHandle* p = OpenLinkedPicture(record);
    if (!p && record->type == 2) {
        // An EPS file without a preview shows the placeholder.
        record->pixelHeight = 0;
        record->bitsPerPixel = 0;
        return 0;
    }
    if (!p) return -2;
    int isMetafile = 0;
    SetMonochromeColourCount(p, &isMetafile);
    // The record holds 16-bit sizes, so a width of 40000 is stored as 32767 instead of wrapping to
    // a negative number.
    record->pixelWidth = int16_t(p->header.biWidth > 32767 ? 32767 : p->header.biWidth);
    record->pixelHeight = int16_t(p->header.biHeight > 32767 ? 32767 : p->header.biHeight);
    record->bitsPerPixel = int16_t(p->header.biPlanes * p->header.biBitCount);
    if (record->type != 2) record->type = isMetafile ? 1 : 0;
    FreePicture(p);
    return 0;
}

// Picture steps: each takes the picture and frees it, giving the new one
// (null on failure).
PictureHandle* TurnLinkedPicture(PictureHandle* picture, int32_t degrees) {
    if (!picture || degrees % 360 == 0) return picture;
    // RotatePicture is given the angle counted the other way, so 90 becomes 270 and 270 becomes
    // 90. Multiples of 360 have already returned above with the same picture, not a copy.
    PictureHandle* turned = RotatePicture(picture, int32_t(360 - degrees % 360), 0xFFFFFF);
    FreePicture(picture);
    return turned;
}

PictureHandle* ReducePictureDepth(PictureHandle* picture, int colours, int option) {
    if (!picture) return nullptr;
    PictureHandle* reduced = ConvertPictureDepth(picture, colours, option);
    FreePicture(picture);
    return reduced;
}

PictureHandle* RenderToMonoBitmap(PictureHandle* picture, int32_t width, int32_t height) {
    if (!picture) return nullptr;
    PictureHandle* mono = nullptr;
    HBITMAP bitmap = width > 0 && height > 0 ? CreateBitmap(width, height, 1, 1, nullptr) : nullptr;
    HDC frame = GetDC(App().frameWindow);
    HDC memory = bitmap ? CreateCompatibleDC(frame) : nullptr;
    if (memory) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        // White where nothing is drawn: the background of the two colours.
        PatBlt(memory, 0, 0, width, height, WHITENESS);
        const RECT d = {0, 0, width - 1, height - 1};
        const bool drawn = DrawPicture(picture, memory, &d, nullptr, PictureDrawing().scalingOption, 0) != 0;
        // GDI wants a bitmap out of any DC before its bits are fetched, so the old object goes
        // back before BitmapToPackedDIB runs.
        SelectObject(memory, old);
        DeleteDC(memory);
        HGLOBAL dib = drawn ? BitmapToPackedDIB(frame, bitmap) : nullptr;
        if (dib) {
            mono = PictureFromPackedDIB(dib);
            GlobalFree(dib);
        }
    }
    ReleaseDC(App().frameWindow, frame);
    if (bitmap) DeleteObject(bitmap);
    FreePicture(picture);
    return mono;
}

PictureHandle* ScalePictureToTarget(PictureHandle* picture, const RECT* source, int32_t width, int32_t height) {
    if (!picture) return nullptr;
    const PictureDrawingState& state = PictureDrawing();
    PictureHandle* scaled = CropScalePicture(picture, width, height, source, kCropScaleAlwaysRender | kCropScaleRaster,
                                             state.scalingOption, state.printing, 0);
    // CropScalePicture may hand back the same picture; freeing it then would leave the caller with
    // a dead pointer. If it returns null, the original is freed here.
    if (scaled != picture) FreePicture(picture);
    return scaled;
}

PictureHandle* LoadLinkedPictureBitmap(LinkedPicture* record, int32_t width, int32_t height, int32_t rotation) {
    PictureHandle* picture = OpenLinkedPicture(record);
    if (!picture) return nullptr;
    // The crop is applied before the turn, so its sides are taken in their stored order.
    // DrawLinkedPictureInRect turns first and has to reorder them.
    const RECT s = CroppedSource(picture->header.biWidth, picture->header.biHeight, record->crop, kCropInOrder);
    // Rotation is in hundredths of a degree and may be negative: -9000 becomes 27000, so q is 3.
    // Angles between quarter turns drop to the lower one. An odd q swaps the target sides, so a
    // 300 by 200 target is scaled to 200 by 300 and fits once turned.
    const uint32_t q = uint32_t(((rotation % 36000) + 36000) % 36000) / 9000;
    PictureHandle* scaled = ScalePictureToTarget(picture, &s, (q & 1) ? height : width, (q & 1) ? width : height);
    if (!scaled) return nullptr;
    // Colours: a link that keeps its colours is reduced to 16 in the second
    // colour mode; any other becomes a one-bit picture that is drawn in the
    // link's two colours (DrawLinkedBitmap).
    const int depth = scaled->header.biPlanes * scaled->header.biBitCount;
    if (!(record->flags & kLinkKeepColours)) {
        if (scaled->format != kPictureMetafile) {
            // ReducePictureDepth may return null, having freed its input, so scaled is tested
            // before its size is read for the one-bit rendering.
            if (depth > 1) scaled = ReducePictureDepth(scaled, 2, LinkColourMode(record) == 1 ? 2 : 4);
            if (scaled) scaled = RenderToMonoBitmap(scaled, scaled->header.biWidth, scaled->header.biHeight);
        }
    } else if (LinkColourMode(record) == 1 && depth > 4 && scaled->format != kPictureMetafile) {
        scaled = ReducePictureDepth(scaled, 16, 2);
    }
    if (!scaled) return nullptr;
    // A palette or one-bit screen shows at most 256 colours: deeper links
    // are reduced here once, not by the device at every paint.
    if (IsPaletteOrMonoDisplay() && scaled->format != kPictureMetafile &&
        scaled->header.biPlanes * scaled->header.biBitCount > 8) {
        scaled = ReducePictureDepth(scaled, 256, 4);
        if (!scaled) return nullptr;
    }
    return TurnLinkedPicture(scaled, int32_t(90 * q));
}

PictureHandle* LoadLinkedPictureEntry(LinkedPicture* record, int32_t width, int32_t height, int32_t rotation) {
    if (!record || width <= 0 || height <= 0) return nullptr;
    if (record->type != 3) return LoadLinkedPictureBitmap(record, width, height, rotation);
    // Rendered at the device size, turned by the player.
    ForeignFrame frame = {};
    frame.link = record;
    frame.rotation = rotation;
    frame.background = record->background ? record->background : 0xFFFFFF;
    // For an odd quarter turn the bitmap sides are swapped, while the viewport keeps the asked
    // width and height: 300 by 200 at 9000 gives a 200 by 300 bitmap.
    const bool odd = (uint32_t(((rotation % 36000) + 36000) % 36000) / 9000) & 1;
    frame.bitmapWidth = odd ? height : width;
    frame.bitmapHeight = odd ? width : height;
    frame.viewportExt[0] = width;
    frame.viewportExt[1] = height;
    if (!ForeignMetafileToPicture(&frame)) return nullptr;
    HDC screen = GetDC(nullptr);
    HGLOBAL dib = BitmapToPackedDIB(screen, frame.bitmap);
    ReleaseDC(nullptr, screen);
    DeleteObject(frame.bitmap);
    PictureHandle* rendered = dib ? PictureFromPackedDIB(dib) : nullptr;
    if (dib) GlobalFree(dib);
    return rendered;
}

int DrawLinkedBitmap(DeviceContext* dc, LoadedPictureEntry* entry, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!dc || !entry || !entry->picture || w <= 0 || h <= 0) return 0;
    PictureHandle* p = entry->picture;
    // A one-bit picture of a two-colour link shows in the link's colours:
    // black is the foreground, white the background (white for none).
    if (!(entry->flags & kLinkKeepColours) && p->format != kPictureMetafile && p->header.biBitCount == 1 &&
        p->palette && p->paletteCount >= 2) {
        // Entry 0 gets the foreground with no comparison of light, unlike in MakeTwoColourPicture.
        // The palette written here stays in the picture for the next draw, so with a light
        // foreground on a dark background a comparison would swap the colours at every second
        // draw.
        const COLORREF fore = COLORREF(entry->values[0]);
        const COLORREF back = entry->values[1] == -1 ? RGB(255, 255, 255) : COLORREF(entry->values[1]);
        const uint8_t entries[8] = {GetRValue(fore), GetGValue(fore), GetBValue(fore), 0,
                                    GetRValue(back), GetGValue(back), GetBValue(back), 0};
        SetPicturePaletteEntries(p, entries, 0, 2);
    }
    const RECT d = {x, y, x + w - 1, y + h - 1};
    // On a palette or one-bit screen the DIB goes to the device as it is,
    // which maps its colours; elsewhere through the display bitmap.
    if (IsPaletteOrMonoDisplay() && p->format != kPictureMetafile)
        return DrawPictureDIB(p, GetDCHandle(dc), &d, nullptr) ? 1 : 0;
    return DrawPicture(p, GetDCHandle(dc), &d, nullptr, PictureDrawing().scalingOption, 0) ? 1 : 0;
}

namespace {

// The picture scaled into the logical rectangle, in the device's units.
int DrawPictureInLogicalRect(DeviceContext* dc, PictureHandle* p, int32_t x, int32_t y, int32_t w, int32_t h) {
    int32_t pts[4] = {x, y, x + w, y + h};
    MapPointsToDevice(dc, pts, 2);
    // A mapping mode may run an axis the other way, so the mapped corners are put in rising order
    // before the inclusive edges are taken.
    OrderPair(&pts[0], &pts[2]);
    OrderPair(&pts[1], &pts[3]);
    const RECT d = {pts[0], pts[1], pts[2] - 1, pts[3] - 1};
    return DrawPicture(p, GetDCHandle(dc), &d, nullptr, PictureDrawing().scalingOption, 1) ? 1 : 0;
}

}  // namespace

int DrawLinkedVectorFile(DeviceContext* dc, LinkedPicture* record, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!dc || !record) return 0;
    if (record->type == 3) return DrawWithForeignFilter(dc, record, x, y, w, h, int32_t(GetDCOrientation(dc)));
    if (record->type == 2) {
        LinkedFileBytes bytes;
        const uint32_t at = LinkOffset(record);
        if (!bytes.Read(record) || !bytes.Holds(at)) return 0;
        // PostScript to a printer that takes it, else the preview.
        MemoryReader file(bytes.data, int32_t(bytes.size));
        // This reader starts at byte 0 of the file, not at the link's offset as in
        // OpenLinkedPicture, so ReadEpsHeader below is given the offset as well.
        if (SendEpsToPrinter(dc, file, record, x, y, w, h)) return 1;
        // Elsewhere the TIFF preview, drawn from its place in the file with
        // the link's crop, turn and colours.
        EpsHeader header;
        EpsBoundingBox box;
        if (!ReadEpsHeader(file, int32_t(at), &header, &box) || header.magic != kEpsMagic || !header.tiffOffset ||
            !header.tiffLength)
            return 0;
        // The TIFF offset counts from the EPS header: with at = 512 and tiffOffset = 3000 the
        // preview begins at 3512. The record holds that place until RestoreLinkedFileState, so
        // nothing may return between the two calls.
        SaveLinkedFileState(record, &record->offset, int32_t(at + header.tiffOffset));
        const int drawn = DrawLinkedPictureInRect(dc, record, x, y, w, h, record->offset, 0);
        RestoreLinkedFileState(record, &record->offset);
        return drawn;
    }
    if (record->type == 1) {
        // Played into the device itself, cropped and turned with it.
        LinkedFileBytes bytes;
        if (!bytes.Read(record)) return 0;
        MemoryReader r(bytes.data, int32_t(bytes.size));
        MetafileLink link = {LinkOffset(record), {record->crop[0], record->crop[1], record->crop[2], record->crop[3]},
                             kTransparent, 0, 0, 0, 0};
        // Orientation is cut down to a quarter turn for the player: 13500 / 9000 gives 1, so 9000
        // is passed.
        return DrawMetafileFile(dc, r, &link, x, y, w, h, (GetDCOrientation(dc) / 9000 % 4) * 9000) ? 1 : 0;
    }
    PictureHandle* p = OpenPictureFile(record->path, record->offset);
    if (!p) return 0;
    DrawPictureInLogicalRect(dc, p, x, y, w, h);
    FreePicture(p);
    return 1;
}

// offset is taken apart from record->offset because the picture may lie elsewhere: in the language
// file, or at an EPS preview inside the linked file. The crop, flags and colours still come from
// the record.
int DrawLinkedPictureInRect(DeviceContext* dc, LinkedPicture* record, int32_t x, int32_t y, int32_t w,
                            int32_t h, int32_t offset, int fromLanguageFile) {
    if (!dc || !record) return 0;
    int32_t p[4] = {x, y, x + w, y + h};
    MapPointsToDevice(dc, p, 2);
    OrderPair(&p[0], &p[2]);
    OrderPair(&p[1], &p[3]);
    PictureHandle* picture = nullptr;
    if (fromLanguageFile) {
        const wchar_t* language = GetLanguageResourcePath();
        if (language && *language) picture = LoadPictureAnyFormat(language, uint32_t(offset < 0 ? 0 : offset), 0, 0);
    } else {
        picture = OpenPictureFile(record->path, offset);
    }
    if (!picture) return 0;
    const uint32_t turns = (GetDCOrientation(dc) / 9000) & 3;
    picture = TurnLinkedPicture(picture, int32_t(90 * turns));
    if (!picture) return 0;
    // The crop's sides follow the turn.
    static const int kOrders[4][4] = {{0, 1, 2, 3}, {3, 0, 1, 2}, {2, 3, 0, 1}, {1, 2, 3, 0}};
    // The picture is already turned here, so the sides are renamed: at one quarter turn the row
    // {3, 0, 1, 2} cuts the left side by crop[3] and the top by crop[0], as the old bottom now
    // lies on the left.
    const RECT source = CroppedSource(picture->header.biWidth, picture->header.biHeight, record->crop, kOrders[turns]);
    if (!(record->flags & kLinkKeepColours) && picture->format != kPictureMetafile)
        picture = MakeTwoColourPicture(record, picture);
    if (!picture) return 0;
    const RECT d = {p[0], p[1], p[2] - 1, p[3] - 1};
    const int drawn = DrawPictureDIB(picture, GetDCHandle(dc), &d, &source);
    FreePicture(picture);
    return drawn ? 1 : 0;
}

// Needs the clipboard opened by the caller. Block and metafile belong to this method until
// SetClipboardData succeeds; from then on the system owns both, so they are deleted on the failure
// paths and left alone on success.
bool PutMetafileFileOnClipboard(MemoryReader& stream, uint32_t offset) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(METAFILEPICT));
    if (!block) return false;
    SIZE size = {};
    HMETAFILE metafile = ReadMetafileStream(stream, offset, &size, 0, nullptr, nullptr);
    auto* pict = metafile ? static_cast<METAFILEPICT*>(GlobalLock(block)) : nullptr;
    if (!pict) {
        if (metafile) DeleteMetaFile(metafile);
        GlobalFree(block);
        return false;
    }
    pict->mm = MM_ANISOTROPIC;
    pict->xExt = size.cx;
    pict->yExt = size.cy;
    pict->hMF = metafile;
    GlobalUnlock(block);
    if (!SetClipboardData(CF_METAFILEPICT, block)) {
        DeleteMetaFile(metafile);
        GlobalFree(block);
        return false;
    }
    return true;
}

int CopyLinkedPictureToClipboard(LinkedPicture* record) {
    if (!record) return 0;
    if (record->type == 1) {
        // A metafile goes on as a metafile, not as a bitmap of it.
        LinkedFileBytes bytes;
        if (!bytes.Read(record)) return 0;
        MemoryReader r(bytes.data, int32_t(bytes.size));
        return PutMetafileFileOnClipboard(r, LinkOffset(record)) ? 1 : 0;
    }
    PictureHandle* p = OpenLinkedPicture(record);
    if (!p) return 0;
    const int result = PutPictureOnClipboard(App().frameWindow, p);
    FreePicture(p);
    return result ? 1 : 0;
}

bool WriteDibFile(HANDLE file, HGLOBAL dib) {
    if (!dib) return false;
    const SIZE_T size = GlobalSize(dib);
    const auto* data = static_cast<const uint8_t*>(GlobalLock(dib));
    if (!data || size < 40) {
        if (data) GlobalUnlock(dib);
        return false;
    }
    BITMAPINFOHEADER h;
    memcpy(&h, data, 40);
    uint32_t colours = h.biClrUsed;
    if (!colours && h.biBitCount <= 8) colours = 1u << h.biBitCount;
    // A 40-byte header with BI_BITFIELDS is followed by three colour masks of four bytes. They
    // take the room of three palette entries, so a 16-bit DIB without a palette has its bits at 14
    // + 40 + 12 = 66, and an 8-bit one with a full palette at 14 + 40 + 1024 = 1078.
    if (h.biCompression == BI_BITFIELDS && h.biSize == 40) colours += 3;
    uint8_t header[14] = {'B', 'M'};
    const uint32_t total = uint32_t(size + 14), bitsAt = 14 + h.biSize + colours * 4;
    memcpy(header + 2, &total, 4);
    memcpy(header + 10, &bitsAt, 4);
    const bool ok = WriteAll(file, header, 14) && WriteAll(file, data, DWORD(size));
    GlobalUnlock(dib);
    return ok;
}

bool WriteBitmapAsBmpFile(HANDLE file, HBITMAP bitmap) {
    BITMAP bm = {};
    if (!GetObjectW(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
    const int depth = bm.bmPlanes * bm.bmBitsPixel;
    // Depths 2 to 4 go to 4 bits, above 8 to 24 bits, and the rest, one-bit bitmaps included, to 8
    // bits.
    const int fileDepth = depth >= 2 && depth <= 4 ? 4 : depth > 8 ? 24 : 8;
    const uint32_t colours = fileDepth <= 8 ? 1u << fileDepth : 0;
    auto* info = static_cast<BITMAPINFO*>(AllocMem(40 + 256 * 4));
    if (!info) return false;
    info->bmiHeader = {40, bm.bmWidth, bm.bmHeight, 1, WORD(fileDepth), BI_RGB, 0, 0, 0, 0, 0};
    HDC screen = GetDC(App().frameWindow);
    bool ok = GetDIBits(screen, bitmap, 0, UINT(bm.bmHeight), nullptr, info, DIB_RGB_COLORS) != 0;
    // Row bytes rounded up to four: 24 bits at width 5 is (120 + 31) / 32 * 4 = 16. The 64-bit
    // product keeps a wide bitmap from overflowing.
    const uint32_t stride = uint32_t((int64_t(fileDepth) * bm.bmWidth + 31) / 32 * 4);
    if (!info->bmiHeader.biSizeImage) info->bmiHeader.biSizeImage = stride * uint32_t(bm.bmHeight);
    info->bmiHeader.biClrUsed = 0;
    auto* row = ok ? static_cast<uint8_t*>(AllocMem(stride)) : nullptr;
    if (row) {
        uint8_t header[14] = {'B', 'M'};
        const uint32_t bitsAt = 54 + colours * 4, total = bitsAt + stride * uint32_t(bm.bmHeight);
        memcpy(header + 2, &total, 4);
        memcpy(header + 10, &bitsAt, 4);
        info->bmiHeader.biSizeImage = stride * uint32_t(bm.bmHeight);
        // The colour table comes with the first row.
        ok = GetDIBits(screen, bitmap, 0, 1, row, info, DIB_RGB_COLORS) == 1 && WriteAll(file, header, 14) &&
             WriteAll(file, info, 40 + colours * 4);
        for (int32_t y = 0; ok && y < bm.bmHeight; ++y)
            ok = GetDIBits(screen, bitmap, UINT(y), 1, row, info, DIB_RGB_COLORS) == 1 && WriteAll(file, row, stride);
    } else {
        ok = false;
    }
    FreeMem(row);
    FreeMem(info);
    ReleaseDC(App().frameWindow, screen);
    return ok;
}

int SaveClipboardPictureToFile(LinkedPicture* record, UINT format) {
    if (!record) return -3;
    wchar_t checked[262];
    for (wchar_t* c = record->path; *c; ++c)
        if (*c == L'/') *c = L'\\';
    if (!CheckLinkedPicturePath(record->path, GetLinkDocumentPath(), checked, 262)) return -3;
    HANDLE data = format ? GetClipboardData(format) : nullptr;
    if (!data) {
        // With format 0, or when the asked format is absent, the first available of these is
        // taken, so a metafile wins over a bitmap rendering of it. The handle stays the
        // clipboard's and is not freed here.
        for (UINT f : {UINT(CF_METAFILEPICT), UINT(CF_DIB), UINT(CF_BITMAP)})
            if ((data = GetClipboardData(f)) != nullptr) {
                format = f;
                break;
            }
    }
    if (!data || (format != CF_METAFILEPICT && format != CF_DIB && format != CF_BITMAP)) return -2;
    // CREATE_ALWAYS empties an existing file, so it waits until usable data is in hand.
    HANDLE file = CreateFileW(checked, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return -3;
    bool written = false;
    if (format == CF_METAFILEPICT) {
        // A placeable metafile, made in memory by the metafile layer.
        MemoryWriter placeable;
        const uint8_t* bytes = nullptr;
        written = WritePlaceableMetafile(placeable, static_cast<HGLOBAL>(data)) &&
                  placeable.GetData(&bytes, 0) == placeable.GetSize() && bytes &&
                  WriteAll(file, bytes, DWORD(placeable.GetSize()));
    } else {
        written = format == CF_DIB ? WriteDibFile(file, static_cast<HGLOBAL>(data))
                                   : WriteBitmapAsBmpFile(file, static_cast<HBITMAP>(data));
    }
    const bool flushed = written && FlushFileBuffers(file);
    CloseHandle(file);
    if (!flushed) return -3;
    // The new file holds just this picture, so a former offset no longer applies. The file has to
    // be closed before the probe, which opens it again, because this handle allowed no sharing.
    record->offset = 0;
    const int probe = ProbeLinkedPicture(record);
    if (probe) return probe;
    // The name is added once the probe has read the file back, so a file that failed is not
    // listed.
    if (record->flags & kLinkTemporary) AddLinkedPictureName(checked);
    return 0;
}
