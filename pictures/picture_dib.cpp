/*
 * Carries pictures between their decoded form and the bitmap forms GDI and the clipboard use.
 * Raster pictures are unpacked for the time of the copy and packed as PNG again afterwards, also
 * when the copy failed. Metafiles have no bits of their own here and are played into a packed DIB
 * of their pixel size. The packed DIB of a raster picture can stay in the picture for later calls,
 * so who frees a block depends on how it was asked for. The way back reads a packed DIB into a new
 * picture after checking its header against the block size.
 */
#include "pictures/picture_dib.h"

#include <cstring>

#include "base/memory.h"
#include "base/memory_stream.h"
#include "pictures/metafile.h"
#include "pictures/picture_handle.h"
#include "pictures/picture_packing.h"
#include "pictures/raster_ops.h"

namespace {

HBITMAP SectionOfBits(const PictureHandle* picture, HDC hdc) {
    if (!picture->bits || picture->header.biWidth <= 0 || picture->header.biHeight <= 0) return nullptr;
    // The info block below has room for 256 colours, so a palette with a larger count is left out
    // rather than copied past its end.
    const uint32_t entries = picture->palette && picture->paletteCount > 0 && picture->paletteCount <= 256
                                 ? uint32_t(picture->paletteCount)
                                 : 0;
    auto* info = static_cast<BITMAPINFO*>(AllocMem(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)));
    if (!info) return nullptr;
    info->bmiHeader = picture->header;
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biClrUsed = entries;
    if (entries) memcpy(info->bmiColors, picture->palette, entries * 4);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(hdc, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    FreeMem(info);
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        return nullptr;
    }
    const uint32_t size = GetDibImageSize(picture->header);
    const uint32_t have = uint32_t(picture->bitsSize);
    // The section's size comes from the header and the picture's from its buffer; taking the
    // smaller keeps the copy inside both.
    memcpy(bits, picture->bits, size < have ? size : have);
    GdiFlush();
    return bitmap;
}

HGLOBAL DibOfBits(PictureHandle* picture, int fresh);

}  // namespace

HBITMAP CreatePictureDIBSection(PictureHandle* picture, HDC hdc) {
    if (!picture) return nullptr;
    // SectionOfBits reads the plain bits, so the picture has to be unpacked first.
    SetPicturePacking(0, picture);
    HBITMAP bitmap = SectionOfBits(picture, hdc);
    SetPicturePacking(kPicturePng, picture);
    return bitmap;
}

HGLOBAL GetPictureDIB(PictureHandle* picture, int fresh) {
    if (!picture) return nullptr;
    // A kept block is returned without unpacking the picture; it still belongs to the picture and
    // must not be freed by the caller.
    if (!fresh && picture->packedDib) return picture->packedDib;
    if (picture->format != kPictureMetafile) {
        SetPicturePacking(0, picture);
        HGLOBAL block = DibOfBits(picture, fresh);
        SetPicturePacking(kPicturePng, picture);
        return block;
    }
    {
        if (!picture->metafile || picture->header.biWidth <= 0 || picture->header.biHeight <= 0) return nullptr;
        RECT rect = {0, 0, picture->header.biWidth, picture->header.biHeight};
        RECT bounds = {picture->metafileFrame[0], picture->metafileFrame[1], picture->metafileFrame[2],
                       picture->metafileFrame[3]};
        if (bounds.right == bounds.left || bounds.bottom == bounds.top) bounds = rect;
        HMETAFILE metafile = picture->metafile;
        // This block is not stored in the picture, whatever fresh says, so the caller has to free
        // it.
        return static_cast<HGLOBAL>(ScaleMetafileIntoRect(nullptr, 0, nullptr, &metafile, &rect, &bounds, true, 0));
    }
}

namespace {

HGLOBAL DibOfBits(PictureHandle* picture, int fresh) {
    if (!picture->bits) return nullptr;
    const uint32_t entries = picture->palette && picture->paletteCount > 0 ? uint32_t(picture->paletteCount) : 0;
    // Header, palette and bits lie directly behind one another. A picture with 256 colours and
    // 5000 bytes of bits needs 40 + 1024 + 5000 = 6064 bytes. The palette count needs no cap of
    // 256 here because the block grows with it.
    const SIZE_T size = sizeof(BITMAPINFOHEADER) + entries * 4 + uint32_t(picture->bitsSize);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* out = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
    if (!out) {
        if (block) GlobalFree(block);
        return nullptr;
    }
    BITMAPINFOHEADER header = picture->header;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biCompression = BI_RGB;
    header.biSizeImage = uint32_t(picture->bitsSize);
    header.biClrUsed = header.biClrImportant = entries;
    memcpy(out, &header, sizeof header);
    if (entries) memcpy(out + sizeof header, picture->palette, entries * 4);
    memcpy(out + sizeof header + entries * 4, picture->bits, size_t(picture->bitsSize));
    GlobalUnlock(block);
    // From here the picture owns the block, and the next call that is not fresh gets the same
    // handle.
    if (!fresh) picture->packedDib = block;
    return block;
}

}  // namespace

int PutPictureOnClipboard(HWND, PictureHandle* picture) {
    if (!picture) return 0;
    if (picture->format == kPictureMetafile && picture->metafile) {
        // The clipboard takes over the metafile it is given, so a duplicate is made through its
        // bits: the first call asks for the size, the second fills the buffer.
        const UINT size = GetMetaFileBitsEx(picture->metafile, 0, nullptr);
        auto* bits = size ? static_cast<uint8_t*>(AllocMem(size, kMemNoZero)) : nullptr;
        HMETAFILE copy = bits && GetMetaFileBitsEx(picture->metafile, size, bits) == size ? SetMetaFileBitsEx(size, bits) : nullptr;
        FreeMem(bits);
        HGLOBAL pict = copy ? GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(METAFILEPICT)) : nullptr;
        // Each step runs only if the one before it succeeded, so a missing DIB means that nothing
        // at all is placed on the clipboard.
        HGLOBAL dib = pict ? GetPictureDIB(picture, 1) : nullptr;
        int result = 0;
        if (dib) {
            auto* mfp = static_cast<METAFILEPICT*>(GlobalLock(pict));
            mfp->mm = MM_TEXT;
            mfp->xExt = picture->header.biWidth;
            mfp->yExt = picture->header.biHeight;
            mfp->hMF = copy;
            GlobalUnlock(pict);
            if (SetClipboardData(CF_METAFILEPICT, pict)) {
                result = 1;
                // The clipboard now owns both the block and the metafile in it. Clearing the
                // variables keeps the cleanup below from freeing them.
                pict = nullptr;
                copy = nullptr;
                const SIZE_T n = GlobalSize(dib);
                HGLOBAL second = GlobalAlloc(GMEM_MOVEABLE, n);
                if (second) {
                    memcpy(GlobalLock(second), GlobalLock(dib), n);
                    GlobalUnlock(dib);
                    GlobalUnlock(second);
                    // A refused CF_DIB does not change the result, since the metafile is already
                    // on the clipboard.
                    if (!SetClipboardData(CF_DIB, second)) GlobalFree(second);
                }
            }
            GlobalFree(dib);
        }
        if (pict) GlobalFree(pict);
        if (copy) DeleteMetaFile(copy);
        return result;
    }
    // This block may belong to the picture, while the clipboard keeps what it accepts, so a copy
    // is handed over and freed here only if it is refused.
    HGLOBAL dib = GetPictureDIB(picture, 0);
    if (!dib) return 0;
    const SIZE_T n = GlobalSize(dib);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, n);
    if (!copy) return 0;
    memcpy(GlobalLock(copy), GlobalLock(dib), n);
    GlobalUnlock(dib);
    GlobalUnlock(copy);
    if (SetClipboardData(CF_DIB, copy)) return 1;
    GlobalFree(copy);
    return 0;
}

PictureHandle* PictureFromPackedDIB(HGLOBAL block) {
    if (!block) return nullptr;
    const SIZE_T total = GlobalSize(block);
    const auto* data = static_cast<const uint8_t*>(GlobalLock(block));
    if (!data) return nullptr;
    PictureHandle* picture = nullptr;
    MemoryReader r(data, total > INT32_MAX ? INT32_MAX : int32_t(total));
    uint32_t headerSize = 0, compression = 0, used = 0, imageSize = 0;
    int32_t width = 0, height = 0, xRes = 0, yRes = 0;
    uint16_t planes = 0, bits = 0;
    // The reads follow the field order of BITMAPINFOHEADER, and a failed read ends the chain
    // before later values are used.
    if (r.ReadU32(&headerSize) && headerSize >= 40 && headerSize <= total && r.ReadI32(&width) && r.ReadI32(&height) &&
        r.ReadU16(&planes) && r.ReadU16(&bits) && r.ReadU32(&compression) && r.ReadU32(&imageSize) &&
        r.ReadI32(&xRes) && r.ReadI32(&yRes) && r.ReadU32(&used) &&
        (compression == BI_RGB || (compression == BI_BITFIELDS && (bits == 16 || bits == 32))) &&
        (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32) && height != INT32_MIN) {
        const bool topDown = height < 0;
        const int64_t rows = topDown ? -int64_t(height) : height;
        const uint32_t most = bits <= 8 ? 1u << bits : 0;
        // A count of 0 stands for the full table and larger counts are cut to it: at 8 bits, 16
        // gives 16 entries, while 0 or 300 gives 256.
        const uint32_t entries = bits <= 8 ? (used && used < most ? used : most) : 0;
        // Masks of a 40-byte header follow it; longer headers hold their own.
        const uint64_t masks = compression == BI_BITFIELDS && headerSize == 40 ? 12 : 0;
        // Computed in 64 bits so that a huge header size can't wrap. A 40-byte header with 32-bit
        // masks puts the bits at 40 + 12 = 52, one with 256 colours at 40 + 1024 = 1064.
        const uint64_t bitsAt = uint64_t(headerSize) + masks + uint64_t(entries) * 4;
        picture = NewPicture();
        // The check of bitsAt against the block also covers the palette copy and keeps the
        // subtraction for the remaining bytes from going below zero.
        if (picture && bitsAt <= total && SetPictureLayout(picture, width, rows, bits)) {
            picture->paletteCount = int32_t(entries);
            picture->header.biXPelsPerMeter = xRes;
            picture->header.biYPelsPerMeter = yRes;
            picture->format = kPictureBmp;
            if (AllocatePictureBits(picture)) {
                if (entries) memcpy(picture->palette, data + headerSize + masks, entries * 4);
                const uint64_t have = total - bitsAt;
                // A block that ends early gives only the bytes it has; the remaining rows stay as
                // AllocatePictureBits left them.
                memcpy(picture->bits, data + bitsAt, size_t(have < uint64_t(picture->bitsSize) ? have : picture->bitsSize));
                // Pictures hold their rows bottom first, so rows that came top first are turned
                // over once they are in place.
                if (topDown) FlipPictureVertically(picture);
            } else {
                FreePicture(picture);
                picture = nullptr;
            }
        } else if (picture) {
            FreePicture(picture);
            picture = nullptr;
        }
    }
    GlobalUnlock(block);
    return picture;
}
