// PNG through libpng: files and memory blocks in (24 bits, or 32 with
// alpha; transparency onto the key colour), pictures of 1, 4, 8, 24 and 32
// bits out, to a file or into a memory block. It is also the packed form of
// decoded pictures. libpng is called under a recovery point: every library
// error ends the call with 0, and between the recovery point and the
// library's jump there are only C frames and plain callbacks.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "base/buf_stream.h"
#include "base/file_layer.h"
#include "base/files_by_name.h"
#include "base/memory.h"
#include "pictures/image_codec.h"
#include "pictures/raster_ops.h"

namespace {

// libpng refuses structures made for another version than its own (a 1.2
// version string gives null structures), so its own string is passed.
const char* const kPngVersion = PNG_LIBPNG_VER_STRING;

// Straight back to the recovery point: libpng's own handler would print first.
void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// An empty handler must be passed: given null, libpng would print the warning itself.
void PngWarning(png_structp, png_const_charp) {}

// libpng expects the full count or an error, so a short read at the end of a cut-off file goes
// through png_error and PngError back to the recovery point.
void PngReadBytes(png_structp png, png_bytep data, size_t n) {
    auto* s = static_cast<BufStream*>(png_get_io_ptr(png));
    if (n > INT32_MAX || BufStreamRead(data, 1, int32_t(n), s) != int32_t(n)) png_error(png, "Read Error");
}

void PngWriteBytes(png_structp png, png_bytep data, size_t n) {
    auto* s = static_cast<BufStream*>(png_get_io_ptr(png));
    if (n > INT32_MAX || BufStreamWrite(data, 1, int32_t(n), s) != int32_t(n)) png_error(png, "Write Error");
}

// Has nothing to do, but must exist: given null, libpng would use its own flush, which takes the
// stream pointer for a C FILE.
void PngFlush(png_structp) {}

// The widest picture whose 24-bit rows fit the 16-bit stride field.
constexpr uint32_t kPngMaxWidth = 0xFFFC / 3;

// Lives in Read's frame, outside the function that calls setjmp, so that Read can still release
// whatever was made before a jump.
struct PngReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep* rows = nullptr;
};

// Everything that libpng may leave by its jump; `p` gets the result.
int DecodePng(PngReadState* st, BufStream* s, PictureHandle* p, uint32_t flags, bool keepSource, uint32_t length) {
    // Taken before any other libpng call here, since each of them may jump. After a jump no local
    // variable is used, as their values could be stale.
    if (setjmp(png_jmpbuf(st->png))) return 0;
    // The width limit is 21844 pixels: 3 * 21844 = 65532 still fits 16 bits, while a row of 21845
    // pixels, 65535 bytes padded to a multiple of four, would need 65536.
    png_set_user_limits(st->png, kPngMaxWidth, uint32_t(kMaxDecodedPictureBytes / 4));
    png_set_read_fn(st->png, s, PngReadBytes);
    // Read has already taken the 8 signature bytes from the stream; without this libpng would look
    // for them again and fail.
    png_set_sig_bytes(st->png, 8);
    png_read_info(st->png, st->info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0;
    png_get_IHDR(st->png, st->info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
    // The ceiling holds before any pixel is decoded: the widest output is 32 bits.
    const int widest = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(st->png, st->info, PNG_INFO_tRNS) ? 32 : 24;
    if (!SetPictureLayout(p, width, height, widest)) return 0;
    if ((flags & kCodecHeaderOnly) || keepSource) {
        // A picture whose bits aren't decoded now is described as 24-bit, also where the file has
        // alpha.
        SetPictureLayout(p, width, height, 24);
        if (flags & kCodecHeaderOnly) return 1;
        auto* block = static_cast<uint8_t*>(AllocMem(length, kMemNoZero));
        if (!block) return 0;
        // Back to the signature, because the kept block has to be a complete PNG stream. The
        // header chunks are already parsed, and the code that follows for a kept source takes its
        // facts from info without reading the stream.
        BufStreamSeek(s, 0, 0);
        if (!ReadExact(s, block, length)) {
            FreeMem(block);
            return 0;
        }
        p->packedData = block;
        p->packing = kPicturePng;
        BufStreamSeek(s, 0, 0);
    } else {
        // These transformations bring every colour type to 8-bit RGB, with alpha where there is
        // any: palettes and low depths are expanded, a tRNS chunk becomes an alpha channel, and
        // grey becomes three channels. The check for 24 or 32 bits further down depends on it.
        if (depth == 16) png_set_strip_16(st->png);
        if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_expand(st->png);
        if (depth < 8) png_set_expand(st->png);
        if (png_get_valid(st->png, st->info, PNG_INFO_tRNS)) png_set_expand(st->png);
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(st->png);
    }
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_color_16p trnsColour = nullptr;
    const bool hasTrns = png_get_tRNS(st->png, st->info, &alphas, &alphaCount, &trnsColour) != 0 &&
                         (alphaCount > 0 || colourType != PNG_COLOR_TYPE_PALETTE);
    png_color_16p fileBackground = nullptr;
    bool composite = false;
    png_color_16 key = {};
    // The presence of a background chunk selects this branch; its colour isn't read. The key
    // starts as white and gives way to the file's own transparent colour if it names one.
    if (png_get_bKGD(st->png, st->info, &fileBackground)) {
        key.red = key.green = key.blue = key.gray = 255;
        if (hasTrns) {
            if (colourType == PNG_COLOR_TYPE_PALETTE) {
                png_colorp palette = nullptr;
                int entries = 0;
                png_get_PLTE(st->png, st->info, &palette, &entries);
                for (int i = 0; i < alphaCount && i < entries; ++i) {
                    // The first fully transparent entry supplies the key: with alphas 255, 0, 0 it
                    // is the colour of entry 1. Partly transparent entries are passed over.
                    if (alphas[i] == 0) {
                        key.red = palette[i].red, key.green = palette[i].green, key.blue = palette[i].blue;
                        break;
                    }
                }
            } else if (trnsColour) {
                if (colourType == PNG_COLOR_TYPE_GRAY) {
                    key.red = key.green = key.blue = uint8_t(trnsColour->gray);
                } else {
                    key.red = uint8_t(trnsColour->red), key.green = uint8_t(trnsColour->green);
                    key.blue = uint8_t(trnsColour->blue);
                }
            }
            key.gray = key.red;
        }
        // Red is in the lowest byte, so pure red is 0x0000FF. EncodePng takes the value apart in
        // the same order.
        p->transparentColour = int32_t(key.red | (key.green << 8) | (key.blue << 16));
        composite = true;
    } else if (hasTrns) {
        p->transparentColour = kPictureKeyColour;
        key.red = 254, key.green = 253, key.blue = 254, key.gray = 254;
        composite = true;
    }
    // Comes after the transparency part so that a kept source also has its transparentColour, and
    // before the calls that prepare decoding.
    if (keepSource) return 1;
    // Blends transparent pixels onto the key and drops the alpha channel, so these pictures come
    // out with 24 bits. Files with an alpha channel but neither chunk keep 32.
    if (composite) png_set_background(st->png, &key, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
    double fileGamma = 0;
    if (png_get_gAMA(st->png, st->info, &fileGamma)) png_set_gamma(st->png, 2.2, fileGamma);
    png_set_interlace_handling(st->png);
    // Has to follow all the transformation settings; the channel count and row size asked for next
    // describe the transformed rows.
    png_read_update_info(st->png, st->info);
    const int channels = png_get_channels(st->png, st->info);
    const int bitCount = 8 * channels;
    if (bitCount != 24 && bitCount != 32) return 0;
    const size_t rowBytes = png_get_rowbytes(st->png, st->info);
    // libpng writes rowBytes into each row, so a row longer than the stride would run into its
    // neighbour.
    if (!SetPictureLayout(p, width, height, bitCount) || rowBytes > p->stride) return 0;
    if (!AllocatePictureBits(p)) return 0;
    st->rows = static_cast<png_bytep*>(AllocMem(uint32_t(height * sizeof(png_bytep))));
    if (!st->rows) return 0;
    // The bits are stored bottom row first while PNG starts at the top: with a height of 3, PNG
    // row 0 goes to offset 2 * stride.
    for (png_uint_32 i = 0; i < height; ++i) st->rows[i] = p->bits + size_t(height - 1 - i) * p->stride;
    png_read_image(st->png, st->rows);
    png_read_end(st->png, nullptr);
    // Fully clear pixels get the key colour so that drawing by colour key leaves them out too. Its
    // first and third bytes are equal, so the swap of red and blue below doesn't alter it.
    if (bitCount == 32 && !(flags & kPngKeepClearColour)) {
        p->transparentColour = kPictureKeyColour;
        for (png_uint_32 y = 0; y < height; ++y) {
            uint8_t* px = p->bits + size_t(y) * p->stride;
            for (png_uint_32 x = 0; x < width; ++x, px += 4)
                if (px[3] == 0) px[0] = 254, px[1] = 253, px[2] = 254;
        }
    }
    if (!(flags & kPngRgbOrder)) SwapRedAndBlue(p);
    return 1;
}

}  // namespace

int PngCodec::Read(const void* source, uint32_t offset, uint32_t length, uint32_t flags) {
    if (!source) return 0;
    // A header-only request wins over keeping the source.
    bool keepSource = (flags & kPngKeepSource) && !(flags & kCodecHeaderOnly);
    if (keepSource && !(flags & kCodecMemory)) {
        // A file is kept only as a whole; a PNG inside a larger file is decoded instead.
        if (offset != 0) keepSource = false;
        else length = GetFileSizeByName(static_cast<const wchar_t*>(source));
    }
    BufStream* s = OpenCodecSource(source, offset, length, flags, true);
    if (!s) return 0;
    uint8_t signature[8];
    int result = 0;
    PngReadState st;
    if (ReadExact(s, signature, 8) && png_sig_cmp(signature, 0, 8) == 0) {
        st.png = png_create_read_struct(kPngVersion, nullptr, PngError, PngWarning);
        st.info = st.png ? png_create_info_struct(st.png) : nullptr;
        if (st.info) {
            if ((flags & kCodecMemory) && keepSource) {
                // A kept memory source starts at the offset.
                CloseBufStream(s);
                // Position 0 of the new stream is the signature, which DecodePng relies on when it
                // rewinds. The length counts from the start of source: with offset 100 and length
                // 1100 the PNG itself has 1000 bytes.
                s = OpenMemoryStream(static_cast<uint8_t*>(const_cast<void*>(source)) + offset, length - offset);
                if (s) BufStreamSeek(s, 8, 0);
                length -= offset;
            }
            if (s) result = DecodePng(&st, s, &picture, flags, keepSource, length);
        }
        if (st.png) png_destroy_read_struct(&st.png, st.info ? &st.info : nullptr, nullptr);
    }
    // The rows are freed here and not in DecodePng, which a library error leaves without passing
    // its end.
    FreeMem(st.rows);
    if (s) CloseBufStream(s);
    if (!result) {
        // A failed decode may have left a layout, bits or a transparent colour in the picture;
        // none of it is handed on.
        ReleaseCodecPicture(&picture);
        return 0;
    }
    picture.format = kPicturePng;
    return 1;
}

namespace {

struct PngWriteState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep* rows = nullptr;
};

// Entry i of the palette a 1-, 4- or 8-bit picture without one is read with.
void DefaultPaletteEntry(int bpp, uint32_t i, png_color* c) {
    const uint32_t count = 1u << bpp;
    // One bit gives white for 0 and black for 1. Other depths give a grey ramp from black to
    // white: with 4 bits entry 5 is 5 * 255 / 15 = 85, and with 8 bits each entry equals its
    // index.
    uint8_t v = bpp == 1 ? uint8_t(i ? 0 : 255) : uint8_t(i * 255 / (count - 1));
    c->red = c->green = c->blue = v;
}

int EncodePng(PngWriteState* st, BufStream* s, const PictureHandle* p, bool quick) {
    if (setjmp(png_jmpbuf(st->png))) return 0;
    if (quick) {
        // A picture packed in memory is unpacked by this program only, often
        // soon: speed counts there, not the last bytes of size.
        png_set_compression_level(st->png, 1);
        png_set_filter(st->png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    }
    const int bpp = p->header.biBitCount;
    const uint32_t width = uint32_t(p->header.biWidth), height = uint32_t(p->header.biHeight);
    int colourType = bpp == 24 ? PNG_COLOR_TYPE_RGB : bpp == 32 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_PALETTE;
    const int depth = bpp >= 24 ? 8 : bpp;
    png_set_write_fn(st->png, s, PngWriteBytes, PngFlush);
    png_set_IHDR(st->png, st->info, width, height, depth, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    uint32_t entries = 0;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        const uint32_t most = 1u << bpp;
        if (p->palette && p->paletteCount > 0) {
            // A palette larger than the depth can address is cut: a 4-bit picture writes at most
            // 16 entries.
            entries = uint32_t(p->paletteCount) < most ? uint32_t(p->paletteCount) : most;
            for (uint32_t i = 0; i < entries; ++i)
                palette[i] = {p->palette[4 * i + 2], p->palette[4 * i + 1], p->palette[4 * i]};
        } else {
            entries = most;
            for (uint32_t i = 0; i < entries; ++i) DefaultPaletteEntry(bpp, i, &palette[i]);
        }
    }
    // -1 means no transparent colour. Pictures of 32 bits write no tRNS, as their alpha channel
    // holds the transparency.
    if (p->transparentColour != -1) {
        const uint32_t t = uint32_t(p->transparentColour);
        const uint8_t tr = uint8_t(t), tg = uint8_t(t >> 8), tb = uint8_t(t >> 16);
        if (entries) {
            png_byte alphas[256];
            uint32_t n = 0;
            for (uint32_t i = 0; i < entries; ++i) {
                // The alpha list ends at the first matching entry: a match at index 2 gives 255,
                // 255, 0 and a count of 3. By the PNG standard the entries after it are opaque.
                // Without a match nothing is written.
                if (palette[i].red == tr && palette[i].green == tg && palette[i].blue == tb) {
                    alphas[i] = 0;
                    n = i + 1;
                    break;
                }
                alphas[i] = 255;
            }
            if (n) png_set_tRNS(st->png, st->info, alphas, int(n), nullptr);
        } else if (bpp == 24) {
            png_color_16 c = {};
            c.red = tr, c.green = tg, c.blue = tb;
            png_set_tRNS(st->png, st->info, nullptr, 0, &c);
        }
    }
    if (entries) png_set_PLTE(st->png, st->info, palette, int(entries));
    png_write_info(st->png, st->info);
    // The bits hold blue first. The setting affects the pixel rows that follow; the palette was
    // already put in red-first order above.
    png_set_bgr(st->png);
    st->rows = static_cast<png_bytep*>(AllocMem(uint32_t(height * sizeof(png_bytep))));
    if (!st->rows) return 0;
    for (uint32_t i = 0; i < height; ++i) st->rows[i] = p->bits + size_t(height - 1 - i) * p->stride;
    png_write_image(st->png, st->rows);
    png_write_end(st->png, nullptr);
    return 1;
}

}  // namespace

// Returns 0 on failure, 1 for a written file and the number of bytes used for a memory block,
// whose capacity is length. A picture that is still packed has no bits and is refused, so it must
// be unpacked first.
int PngCodec::Write(const void* target, uint32_t length, uint32_t flags) {
    const PictureHandle* p = &picture;
    const int bpp = p->header.biBitCount;
    if (!target || !p->bits || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)) return 0;
    BufStream* s = (flags & kCodecMemory) ? OpenMemoryStream(const_cast<void*>(target), length)
                                          : OpenDirectFileStream(static_cast<const wchar_t*>(target), L"wb");
    if (!s) return 0;
    PngWriteState st;
    int result = 0;
    st.png = png_create_write_struct(kPngVersion, nullptr, PngError, PngWarning);
    st.info = st.png ? png_create_info_struct(st.png) : nullptr;
    if (st.info) result = EncodePng(&st, s, p, (flags & kCodecMemory) != 0);
    if (st.png) png_destroy_write_struct(&st.png, st.info ? &st.info : nullptr);
    FreeMem(st.rows);
    // Read before the stream is closed: the position after the last chunk is the size of the PNG.
    if (result && (flags & kCodecMemory)) result = BufStreamTell(s);
    CloseBufStream(s);
    return result;
}
