/*
 * Raster operations run on a duplicate that is lent to a codec object, so the source picture keeps
 * its pixels, and a failed operation frees the duplicate and yields null. Finished results are
 * packed as PNG before they go out. Cropping a metafile takes another way: it is played into a
 * DIB, read back as a raster picture and then cut. The brightness, gamma and contrast calls change
 * the given picture itself and return 1 even when it has no bits to work on.
 */
#include "pictures/picture_convert.h"

#include "base/memory.h"
#include "pictures/metafile.h"
#include "pictures/crop_scale.h"
#include "pictures/image_codec.h"
#include "pictures/picture_dib.h"
#include "pictures/picture_handle.h"
#include "pictures/picture_packing.h"
#include "pictures/quantise.h"
#include "pictures/raster_ops.h"
#include "pictures/rotate.h"

namespace {

// An image operation on a copy: the copy is lent to an image-operations
// object, worked on there and taken back (also when the operation fails and
// released its buffers, so that the caller frees what is left).
template <typename Operation>
bool WorkOnCopy(PictureHandle* copy, Operation operation) {
    // The operation must work on the pointer it is given, not on the copy, because the buffers are
    // with the codec until StorePictureFromCodec hands them back.
    BmpCodec ops;
    LoadPictureIntoCodec(&ops, copy);
    const bool done = operation(&ops.picture);
    StorePictureFromCodec(&ops, copy);
    return done;
}

}  // namespace

PictureHandle* RotatePicture(PictureHandle* picture, int32_t angle, uint32_t fillColour) {
    PictureHandle* copy = DuplicatePicture(picture);
    if (!copy) return nullptr;
    if (!WorkOnCopy(copy, [&](PictureHandle* p) { return RotateImage(p, angle, fillColour) != 0; })) {
        FreePicture(copy);
        return nullptr;
    }
    SetPicturePacking(kPicturePng, copy);
    return copy;
}

PictureHandle* ConvertPictureDepth(PictureHandle* picture, uint32_t colours, uint32_t flags) {
    PictureHandle* copy = DuplicatePicture(picture);
    if (!copy) return nullptr;
    // Reduction may leave a picture without a palette; that one is brought to 24 bits, and the
    // whole step fails if this fails.
    if (!WorkOnCopy(copy, [&](PictureHandle* p) {
            return QuantisePicture(p, colours, flags) && (p->palette || ConvertPictureTo24Bit(p, 1));
        })) {
        FreePicture(copy);
        return nullptr;
    }
    SetPicturePacking(kPicturePng, copy);
    return copy;
}

PictureHandle* CropScalePicture(PictureHandle* picture, int32_t width, int32_t height, const RECT* source,
                                uint32_t flags, int scalingOption, int printing, int transparent) {
    if (!picture || width <= 0 || height <= 0) return nullptr;
    const int32_t pw = picture->header.biWidth, ph = picture->header.biHeight;
    if (pw <= 0 || ph <= 0) return nullptr;
    RECT s = source ? *source : RECT{0, 0, pw - 1, ph - 1};
    if (picture->format != kPictureMetafile) {
        PictureHandle* copy = DuplicatePicture(picture);
        if (!copy) return nullptr;
        RECT d = {0, 0, width - 1, height - 1};
        if (!WorkOnCopy(copy, [&](PictureHandle* p) { return CropAndScaleImage(p, &d, &s, scalingOption, printing) != 0; })) {
            FreePicture(copy);
            return nullptr;
        }
        SetPicturePacking(kPicturePng, copy);
        return copy;
    }
    const int32_t sw = s.right - s.left + 1, sh = s.bottom - s.top + 1;
    if (sw <= 0 || sh <= 0) return nullptr;
    const bool crop = sw != pw || sh != ph;
    // This is the one path that returns the source itself, so a caller must compare the pointers
    // before freeing both.
    if (!(flags & kCropScaleAlwaysRender) && !crop) return picture;
    int32_t rw = width, rh = height;
    RECT cut = {0, 0, width - 1, height - 1};
    if (crop) {
        // The whole metafile is rendered so large that the wanted part alone measures width by
        // height. With pw 100, source columns 25 to 49 (sw 25) and width 200, rw is 800, left is
        // 200 and the cut runs from 200 to 399.
        rw = int32_t(int64_t(width) * pw / sw), rh = int32_t(int64_t(height) * ph / sh);
        const int32_t left = int32_t(int64_t(width) * s.left / sw), top = int32_t(int64_t(height) * s.top / sh);
        cut = {left, top, left + width - 1, top + height - 1};
    }
    // The product is taken in 64 bits, as large crops could overflow 32, and the limit allows four
    // bytes for each pixel.
    if (rw <= 0 || rh <= 0 || int64_t(rw) * rh > int64_t(kMaxDecodedPictureBytes / 4)) return nullptr;
    RECT bounds = {picture->metafileFrame[0], picture->metafileFrame[1], picture->metafileFrame[2],
                   picture->metafileFrame[3]};
    if (bounds.right == bounds.left || bounds.bottom == bounds.top) bounds = {0, 0, pw, ph};
    HMETAFILE hmf = picture->metafile;
    if (!hmf) return nullptr;
    RECT size = {0, 0, rw, rh};
    auto* dib = static_cast<HGLOBAL>(ScaleMetafileIntoRect(nullptr, 0, nullptr, &hmf, &size, &bounds, true,
                                                           transparent ? 1 : 0));
    if (!dib) return nullptr;
    PictureHandle* raster = PictureFromPackedDIB(dib);
    // The raster picture has its own copy of the palette and bits, so the block can go whether or
    // not reading it succeeded.
    GlobalFree(dib);
    if (!raster) return nullptr;
    if (raster->header.biBitCount != 24 && !raster->palette) ConvertPictureTo24Bit(raster, 1);
    if (transparent) raster->transparentColour = 0xFEFDFE;
    RECT d = {0, 0, width - 1, height - 1};
    // Without a crop the rendering already has the wanted size and the operation merely reports
    // success.
    if (!WorkOnCopy(raster, [&](PictureHandle* p) { return !crop || CropAndScaleImage(p, &d, &cut, scalingOption, printing); })) {
        FreePicture(raster);
        return nullptr;
    }
    SetPicturePacking(kPicturePng, raster);
    return raster;
}

int AdjustPictureBrightness(PictureHandle* picture, int32_t amount) {
    if (picture && picture->bits) ApplyBrightness(picture, amount);
    return 1;
}

int AdjustPictureGamma(PictureHandle* picture, int32_t tenths) {
    if (picture && picture->bits) ApplyGamma(picture, tenths);
    return 1;
}

int AdjustPictureContrast(PictureHandle* picture, int32_t percent) {
    if (picture && picture->bits) ApplyContrast(picture, percent);
    return 1;
}

int SetPicturePaletteEntries(PictureHandle* picture, const uint8_t* entries, uint32_t first, uint32_t count) {
    if (!picture || !entries) return 0;
    return SetPaletteEntries(picture, entries, first, count);
}
