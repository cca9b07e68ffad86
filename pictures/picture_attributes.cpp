/*
 * Draws pictures into a rectangle with crop, colour, rotation and transparency settings, stretched
 * or tiled. A record keeps its decoded picture and one derived picture; DrawPictureRecord reuses
 * the derived one while attributes, size, printing and scaling still fit, and otherwise has
 * DerivePicture build another. Both ways end in DrawPictureHandleInRect, which applies
 * transparency while drawing. The printing flag and scaling option come from the shared
 * PictureDrawing state, and tiles start from the origin last given to SetPictureTileOrigin.
 * Separately, a memory device context can be created to match a rectangle, captured as a BMP
 * record and released.
 */
#include "pictures/picture_attributes.h"

#include <cmath>
#include <cstring>

#include "base/byte_order.h"
#include "base/memory.h"
#include "graphics/device_context.h"
#include "pictures/picture_convert.h"
#include "pictures/picture_draw.h"
#include "pictures/picture_handle.h"
#include "pictures/picture_load_save.h"
#include "pictures/picture_packing.h"
#include "pictures/picture_record.h"
#include "pictures/raster_ops.h"
#include "docmodel/editing_view.h"

namespace {

// In device units, since the tiling loop compares it with the mapped rectangle.
int32_t tileOriginX = 0, tileOriginY = 0;

// The corners are put in order because a mapping may flip an axis. Callers count right and bottom
// as inside, so 10 to 19 is 10 pixels wide.
RECT DeviceRect(DeviceContext* dc, const RECT* r) {
    int32_t pts[4] = {r->left, r->top, r->right, r->bottom};
    MapPointsToDevice(dc, pts, 2);
    RECT d = {pts[0], pts[1], pts[2], pts[3]};
    OrderPair(&d.left, &d.right);
    OrderPair(&d.top, &d.bottom);
    return d;
}

bool IsInitial(const PictureAttributes& a) {
    PictureAttributes initial;
    InitPictureAttributes(&initial);
    return memcmp(&a, &initial, sizeof a) == 0;
}

// Replaces the working picture by a step's result; never frees the decoded one.
void Step(PictureHandle** current, PictureHandle* decoded, PictureHandle* result) {
    // A failed step (null) or one that changed nothing leaves the working picture in place, so the
    // later steps still run.
    if (!result || result == *current) return;
    if (*current != decoded) FreePicture(*current);
    *current = result;
}

// Takes a transparent colour through the same gamma, contrast and brightness order as
// DerivePicture takes the pixels; if the two differed, the colour would no longer match the
// picture. Brightness is rescaled from 100 to 256, so 50 becomes 128.
uint32_t AdjustColour(uint32_t c, const PictureAttributes* a, bool sixteen) {
    if (sixteen) c &= 0xF8F8F8;
    if (a->gamma != 100) c = GammaColour(c, a->gamma / 10);
    if (sixteen) c &= 0xF8F8F8;
    if (a->contrast != 100) c = ContrastColour(c, a->contrast);
    if (sixteen) c &= 0xF8F8F8;
    if (a->brightness != 0) c = AdjustBrightnessColour(c, a->brightness * 256 / 100);
    if (!sixteen) return c;
    // As the picture's own 5-bit channels read at 8 bits (the low bits filled).
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // A channel of 0x48 has the five-bit value 9 and comes out as 79; zero stays zero.
        const uint32_t five = ((c >> shift) & 0xFF) >> 3;
        out |= (five ? five * 8 + 7 : 0) << shift;
    }
    return out;
}

}  // namespace

void InitPictureAttributes(PictureAttributes* a) {
    // Clears padding too, which matters because IsInitial compares the structures byte by byte.
    memset(a, 0, sizeof *a);
    a->duotone2 = 0xFFFFFF;
    a->contrast = 100;
    a->gamma = 100;
}

// The drawing module keeps no colour resources for these; nothing to hand back.
void ReleasePictureAttributeColours(PictureAttributes*) {}

void SetPictureTileOrigin(int32_t x, int32_t y) {
    tileOriginX = x;
    tileOriginY = y;
}

// Refuses only when width and height are both off by more than one pixel. A 100 x 50 picture still
// serves 103 x 51, but not 103 x 53.
int IsDerivedSizeUsable(DeviceContext* dc, const PictureHandle* derived, const RECT* rectangle) {
    if (!derived) return 0;
    const RECT d = DeviceRect(dc, rectangle);
    const int32_t W = d.right - d.left + 1, H = d.bottom - d.top + 1;
    const int32_t dw = W - derived->bitmapWidth, dh = H - derived->bitmapHeight;
    return (dw > 1 || dw < -1) && (dh > 1 || dh < -1) ? 0 : 1;
}

// Returns decoded itself when no step produced a new picture; any other result belongs to the
// caller. Decoded is not freed here, and intermediate pictures are freed by Step.
PictureHandle* DerivePicture(PictureHandle* decoded, DeviceContext* dc, const RECT* rectangle,
                             const PictureAttributes* attributes) {
    if (!decoded || !attributes) return decoded;
    const PictureAttributes& a = *attributes;
    SetPicturePacking(0, decoded);
    // Paired with ResumePicturePacking near the end, so a return added between the two would leave
    // packing suspended.
    SuspendPicturePacking();
    const int transparent = a.transparencyMode == 0 || (a.transparencyMode == 2 && a.transparentColour != 0xFFFFFF);
    const int printing = PictureDrawing().printing, scaling = PictureDrawing().scalingOption;
    const int32_t w = decoded->header.biWidth, h = decoded->header.biHeight;
    RECT crop = {0, 0, w - 1, h - 1};
    // Crop values are ten-thousandths of the picture's size, and the box includes its right and
    // bottom edges. With a width of 800, a left and right crop of 2500 keep columns 200 to 599.
    // The 64-bit product avoids overflow.
    if (a.cropLeft) crop.left = int32_t(int64_t(w) * a.cropLeft / 10000);
    if (a.cropTop) crop.top = int32_t(int64_t(h) * a.cropTop / 10000);
    if (a.cropRight) crop.right = int32_t(int64_t(w) * (10000 - a.cropRight) / 10000) - 1;
    if (a.cropBottom) crop.bottom = int32_t(int64_t(h) * (10000 - a.cropBottom) / 10000) - 1;
    const RECT device = DeviceRect(dc, rectangle);
    int32_t W = device.right - device.left + 1, H = device.bottom - device.top + 1;
    // Brings negative angles into 0 to 359: -90 becomes 270.
    const int32_t rotation = ((a.rotation % 360) + 360) % 360;
    PictureHandle* current = decoded;
    bool rendered = false;
    const bool colourWork = a.brightness || a.contrast != 100 || a.gamma != 100;
    // These changes work on pixels, so a metafile is first rendered, at a size whose turned box
    // fills the rectangle.
    if (decoded->format == kPictureMetafile &&
        (rotation || colourWork || a.colourMode || a.transparencyMode == 2)) {
        if ((rotation >= 90 && rotation < 180) || rotation >= 270) std::swap(W, H);
        const int32_t rest = rotation % 90;
        // The general solution below divides by c * c - s * s, which is zero at 45 degrees. A 200
        // x 100 rectangle gives a side of 70 here.
        if (rest == 45) {
            // No unturned box turns into exactly (W, H): take the largest
            // square whose turned box fits.
            const int32_t side = int32_t(double(W < H ? W : H) / std::sqrt(2.0));
            W = H = side;
        } else if (rest) {
            const double r = rest * (3.14159265358979323846 / 2) / 90;
            const double c = std::cos(r), s = std::sin(r);
            // Solves W = ww * c + hh * s and H = ww * s + hh * c for the unturned size. At 30
            // degrees, 250 x 200 comes from about 233 x 96.
            const double hh = (H * c - W * s) / (c * c - s * s);
            const double ww = (W - hh * s) / c;
            H = int32_t(hh), W = int32_t(ww);
        }
        // Sizes outside 1 to the rectangle's are held inside it.
        const int32_t maxW = device.right - device.left + 1, maxH = device.bottom - device.top + 1;
        const int32_t most = maxW > maxH ? maxW : maxH;
        // Long, thin rectangles can solve to a negative side: 300 x 100 at 30 degrees gives 419 x
        // -126, held to 300 x 1.
        if (W < 1) W = 1;
        if (H < 1) H = 1;
        if (W > most) W = most;
        if (H > most) H = most;
        PictureHandle* r = CropScalePicture(current, W, H, &crop, kCropScaleAlwaysRender, scaling, printing,
                                            transparent);
        if (r && r != current) {
            Step(&current, decoded, r);
            rendered = true;
        }
    }
    // A metafile rendered above has already been cropped and is skipped; one whose rendering
    // failed gets another try here.
    if ((decoded->format != kPictureMetafile || !rendered) &&
        (a.cropLeft > 0 || a.cropTop > 0 || a.cropRight > 0 || a.cropBottom > 0 || colourWork)) {
        const int32_t dw = device.right - device.left + 1, dh = device.bottom - device.top + 1;
        Step(&current, decoded, CropScalePicture(current, dw, dh, &crop, kCropScaleRaster, scaling, printing,
                                                 transparent));
    }
    // The adjustments change pixels in place, so they must not run on decoded, which has to stay
    // unaltered for later derivations.
    if (colourWork && current != decoded && current->bits) {
        if (a.gamma != 100) AdjustPictureGamma(current, a.gamma / 10);
        if (a.contrast != 100) AdjustPictureContrast(current, a.contrast);
        if (a.brightness != 0) AdjustPictureBrightness(current, a.brightness * 256 / 100);
    }
    if (a.colourMode == 1) {
        Step(&current, decoded, ConvertPictureDepth(current, 256, 8));
    } else if (a.colourMode == 2) {
        PictureHandle* two = ConvertPictureDepth(current, 2, 8);
        if (two) {
            // Palette bytes run from the low byte up, with a zero fourth: 0x112233 is stored as 33
            // 22 11 00.
            const uint8_t entries[8] = {uint8_t(a.duotone1), uint8_t(a.duotone1 >> 8), uint8_t(a.duotone1 >> 16), 0,
                                        uint8_t(a.duotone2), uint8_t(a.duotone2 >> 8), uint8_t(a.duotone2 >> 16), 0};
            SetPicturePacking(0, two);
            SetPicturePaletteEntries(two, entries, 0, 2);
            Step(&current, decoded, two);
        }
    }
    // Turning comes last and counts the other way: a rotation of 90 is passed as 270.
    if (rotation) Step(&current, decoded, RotatePicture(current, 360 - rotation, uint32_t(a.transparentColour)));
    ResumePicturePacking();
    SetPicturePacking(kPicturePng, decoded);
    if (current != decoded) SetPicturePacking(kPicturePng, current);
    return current;
}

// Null attributes draw opaquely. Stretching fills the rectangle once; otherwise tiles cover it.
int DrawPictureHandleInRect(PictureHandle* picture, DeviceContext* dc, const RECT* rectangle,
                            const PictureAttributes* attributes, int stretch, int tileScale) {
    if (!picture || !dc || !rectangle) return 0;
    HDC hdc = GetDCHandle(dc);
    RECT d = DeviceRect(dc, rectangle);
    uint32_t colour = 0;
    bool transparent = false;
    if (attributes) {
        if (attributes->transparencyMode == 0) transparent = GetPictureTransparentColour(picture, &colour) != 0;
        else if (attributes->transparencyMode == 2) colour = uint32_t(attributes->transparentColour), transparent = true;
        // The pixels may already be adjusted, so the colour has to follow them;
        // kMetafileBackground is passed on unchanged.
        if (transparent && colour != kMetafileBackground)
            colour = AdjustColour(colour, attributes, picture->header.biBitCount == 16);
    }
    const PictureDrawingState& state = PictureDrawing();
    auto draw = [&](const RECT& at, const RECT* source) {
        if (transparent) DrawPictureTransparent(picture, hdc, &at, source, colour, state.scalingOption, state.printing);
        else DrawPicture(picture, hdc, &at, source, state.scalingOption, state.printing);
    };
    const int32_t pw = picture->header.biWidth, ph = picture->header.biHeight;
    if (stretch) {
        RECT source = {0, 0, pw - 1, ph - 1};
        bool trimmed = false;
        const int32_t DW = d.right - d.left + 1, DH = d.bottom - d.top + 1;
        const int zoom = state.printing || !state.activeViewZoom ? 0 : state.activeViewZoom();
        // True without a zoom and for zooms from 241 up: 240 gives 500 and fails, 241 gives 497
        // and passes. Testing zoom <= 0 first avoids a division by zero.
        const bool lowZoom = zoom <= 0 || 120000 / zoom < 500;
        // On screen, an enlarged picture is cut to the visible part, with the source cut in
        // proportion, so that less has to be scaled.
        if (!state.printing && lowZoom && (DW > pw || DH > ph) && pw > 0 && ph > 0) {
            RECT clip;
            if (GetClipBox(hdc, &clip) != ERROR) {
                // Turns a device overhang into source pixels, rounded to nearest: 150 of 400
                // device pixels over a 100-pixel source is 38. DW and DH must remain the untrimmed
                // sizes.
                auto moved = [](int32_t overhang, int32_t P, int32_t D) {
                    return int32_t((int64_t(P) * overhang + D / 2) / D);
                };
                if (d.left < clip.left) source.left += moved(clip.left - d.left, pw, DW), d.left = clip.left, trimmed = true;
                if (d.top < clip.top) source.top += moved(clip.top - d.top, ph, DH), d.top = clip.top, trimmed = true;
                // The clip box excludes its right and bottom edges while d includes them, hence
                // the - 1.
                if (d.right > clip.right - 1)
                    source.right -= moved(d.right - (clip.right - 1), pw, DW), d.right = clip.right - 1, trimmed = true;
                if (d.bottom > clip.bottom - 1)
                    source.bottom -= moved(d.bottom - (clip.bottom - 1), ph, DH), d.bottom = clip.bottom - 1,
                        trimmed = true;
                // Nothing is visible, which counts as success.
                if (trimmed && (source.right < source.left || source.bottom < source.top || d.right < d.left ||
                                d.bottom < d.top))
                    return 1;
            }
        }
        draw(d, trimmed ? &source : nullptr);
        return 1;
    }
    int32_t tw = pw, th = ph;
    // A zero tile size would keep the loops below from ending.
    if (tw <= 0 || th <= 0) return 0;
    // Scales 1, 2 and 3 enlarge a 30-pixel tile to 160, 120 and 96; other values keep the
    // picture's size.
    if (tileScale >= 1 && tileScale <= 3) tw = tw * 16 / (tileScale + 2), th = th * 16 / (tileScale + 2);
    // Moves the origin by whole tiles until the first tile covers the top left corner: origin 0,
    // tile 50 and left 120 start at 100. Outer tiles may reach past the rectangle.
    int32_t x0 = tileOriginX, y0 = tileOriginY;
    while (x0 > d.left) x0 -= tw;
    while (x0 + tw <= d.left) x0 += tw;
    while (y0 > d.top) y0 -= th;
    while (y0 + th <= d.top) y0 += th;
    for (int32_t y = y0; y <= d.bottom; y += th)
        for (int32_t x = x0; x <= d.right; x += tw) draw(RECT{x, y, x + tw - 1, y + th - 1}, nullptr);
    return 1;
}

int DrawPictureRecord(PictureRecord* record, DeviceContext* dc, const RECT* rectangle,
                      const PictureAttributes* attributes, int stretch, int tileScale) {
    if (!record || !record->decoded || !dc || !rectangle) return 0;
    // The copy takes in the device context's orientation and serves as the key of the derived
    // picture, so a turned context does not reuse an unturned result.
    PictureAttributes copy;
    if (attributes) copy = *attributes;
    else InitPictureAttributes(&copy);
    PictureDrawingState& state = PictureDrawing();
    // The page as printed (a print preview, the page dump) draws as the
    // printer does: metafiles as their records.
    if (IsPrintTargetDC(dc)) state.printing = 1;
    copy.rotation = int32_t(((copy.rotation + int32_t(GetDCOrientation(dc) / 100)) % 360 + 360) % 360);
    int result = 0;
    if (attributes && !IsInitial(copy)) {
        if (record->derived && memcmp(&copy, &record->derivedAttributes, sizeof copy) == 0 &&
            IsDerivedSizeUsable(dc, record->derived, rectangle) && record->derivedPrinting == state.printing &&
            record->derivedScaling == state.scalingOption) {
            result = DrawPictureHandleInRect(record->derived, dc, rectangle, &copy, stretch, tileScale);
        } else {
            PictureHandle* derived = DerivePicture(record->decoded, dc, rectangle, &copy);
            if (derived) result = DrawPictureHandleInRect(derived, dc, rectangle, &copy, stretch, tileScale);
            // When DerivePicture hands back decoded there is nothing to cache; storing it would
            // give one picture two owners.
            if (derived && derived != record->decoded) {
                if (record->derived && record->derived != record->decoded) FreePicture(record->derived);
                record->derived = derived;
                record->derivedAttributes = copy;
                record->derivedScaling = state.scalingOption;
                record->derivedPrinting = state.printing;
            }
        }
    } else {
        // Default attributes still pass the copy, because transparency mode 0 looks for the
        // picture's own transparent colour.
        result = DrawPictureHandleInRect(record->decoded, dc, rectangle, attributes ? &copy : nullptr, stretch,
                                         tileScale);
    }
    // Cleared after derivedPrinting is stored. The flag covers one record, so a caller that prints
    // must set it again before the next.
    state.printing = 0;
    // Bytes whose pixels fail when first drawn (a JPEG read by its header
    // alone) leave the record as a picture refused at reading leaves it:
    // its bytes, kept for saving and copying, and no picture.
    if (record->decoded && record->decoded->undecodable) {
        // Derived may be the same pointer as decoded, which must be freed just once.
        if (record->derived != record->decoded) FreePicture(record->derived);
        FreePicture(record->decoded);
        record->decoded = record->derived = nullptr;
        return 0;
    }
    return result;
}

// The holder must not already own a context, since memory is overwritten. On success the caller
// releases it with ReleasePictureCacheBitmap.
int CreatePictureCacheBitmap(PictureCacheBitmap* holder, DeviceContext* dc, const RECT* rectangle) {
    if (!holder || !dc || !rectangle) return 0;
    const RECT d = DeviceRect(dc, rectangle);
    // An inclusive 0 to 99 is 100 pixels; the + 2 adds one to spare.
    holder->memory = CreateMemoryDeviceContext(dc, d.right - d.left + 2, d.bottom - d.top + 2);
    if (!holder->memory) return 0;
    DCPair scale;
    GetDeviceScale(dc, &scale);
    SetDeviceScale(holder->memory, scale.x, scale.y, nullptr);
    GetLogicalScale(dc, &scale);
    SetLogicalScale(holder->memory, scale.x, scale.y, nullptr);
    SetDeviceOrigin(holder->memory, 0, 0, nullptr);
    // With the scales copied, putting the rectangle's smaller corner at device 0, 0 lets callers
    // draw with the same logical coordinates as on dc.
    SetLogicalOrigin(holder->memory, rectangle->left < rectangle->right ? rectangle->left : rectangle->right,
                     rectangle->top < rectangle->bottom ? rectangle->top : rectangle->bottom, nullptr);
    return 1;
}

void ReleasePictureCacheBitmap(PictureCacheBitmap* holder) {
    if (holder && holder->memory) ReleaseMemoryDeviceContext(holder->memory);
    // Clearing the pointer makes a second release do nothing.
    if (holder) holder->memory = nullptr;
}

// Builds a BMP file in memory and makes a record from it; returns null if a step fails. The
// context stays with the holder.
PictureRecord* CapturePictureCacheBitmap(PictureCacheBitmap* holder) {
    if (!holder || !holder->memory) return nullptr;
    HDC mem = GetDCHandle(holder->memory);
    auto* bitmap = static_cast<HBITMAP>(GetCurrentObject(mem, OBJ_BITMAP));
    if (!bitmap) return nullptr;
    HDC screen = GetDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    PictureRecord* record = nullptr;
    // With no buffer and a zero bit count, GetDIBits only fills in the header, which supplies the
    // size.
    if (GetDIBits(screen, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS)) {
        // 24-bit rows: no colour table to carry.
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        info.bmiHeader.biClrUsed = 0;
        // A negative height means top-down rows; the positive one set below asks for the bottom-up
        // order of a BMP.
        const int32_t w = info.bmiHeader.biWidth, h = info.bmiHeader.biHeight < 0 ? -info.bmiHeader.biHeight
                                                                                  : info.bmiHeader.biHeight;
        info.bmiHeader.biHeight = h;
        // Rows are padded to four bytes: 5 pixels need 15 and take 16.
        const uint32_t stride = uint32_t((int64_t(w) * 24 + 31) / 32 * 4);
        const uint64_t image = uint64_t(stride) * uint32_t(h);
        info.bmiHeader.biSizeImage = uint32_t(image);
        // The 14-byte file header and 40-byte info header make 54. The 64-bit sum lets the limit
        // reject a huge image before the size is narrowed for AllocMem.
        const uint64_t total = 54 + image;
        auto* file = w > 0 && h > 0 && total < kMaxDecodedPictureBytes ? static_cast<uint8_t*>(AllocMem(uint32_t(total)))
                                                                       : nullptr;
        // Fewer than h rows counts as failure, so a partly filled image never becomes a record.
        if (file && GetDIBits(screen, bitmap, 0, UINT(h), file + 54, &info, DIB_RGB_COLORS) == h) {
            file[0] = 'B', file[1] = 'M';
            StoreU32(file + 2, uint32_t(total));
            StoreU32(file + 10, 54);
            memcpy(file + 14, &info.bmiHeader, 40);
            record = CreatePictureRecord(file, int32_t(total), kKindBmp, nullptr);
        }
        FreeMem(file);
    }
    ReleaseDC(nullptr, screen);
    return record;
}
