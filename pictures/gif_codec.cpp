// GIF through giflib: the first image of a file or memory block in, as an
// 8-bit picture on its logical screen with the graphic control's
// transparency; 8- and 24-bit pictures out as one-image files. giflib reads
// and writes through functions over the program's own streams and files.
#include <gif_lib.h>

#include <cstring>

#include "base/buf_stream.h"
#include "base/file_layer.h"
#include "base/memory.h"
#include "pictures/image_codec.h"
#include "pictures/raster_ops.h"

namespace {

// giflib takes a count below n as a read error, so a failed read is reported as 0 bytes and never
// as a negative number.
int GifReadBytes(GifFileType* gif, GifByteType* buffer, int n) {
    auto* s = static_cast<BufStream*>(gif->UserData);
    if (n <= 0) return 0;
    int32_t got = BufStreamRead(buffer, 1, n, s);
    return got > 0 ? got : 0;
}

int GifWriteBytes(GifFileType* gif, const GifByteType* buffer, int n) {
    auto* f = static_cast<FileObject*>(gif->UserData);
    return n > 0 ? FileWrite(buffer, 1, n, f) : 0;
}

// Palette entries of a picture are four bytes with blue first, while giflib's colours are red
// first.
void StorePaletteEntry(uint8_t* entry, const GifColorType& c) {
    entry[0] = c.Blue;
    entry[1] = c.Green;
    entry[2] = c.Red;
    entry[3] = 0;
}

// Reads records up to the first image and decodes it; 0 on failure.
int DecodeGif(GifFileType* gif, PictureHandle* p, uint32_t flags) {
    int transparent = -1;
    GifRecordType type;
    for (;;) {
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return 0;
        if (type == TERMINATE_RECORD_TYPE) return 0;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return 0;
            // giflib puts the block's length in byte 0. A graphic control block has 4 bytes of
            // data: bit 0 of the first says whether a transparent index is given, and the last
            // one, block[4], is that index.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4 && (block[1] & 1)) transparent = block[4];
            // All sub-blocks of an extension must be read to the end, even unwanted ones, before
            // the next record type can be asked for.
            while (block) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return 0;
            }
            continue;
        }
        if (type == IMAGE_DESC_RECORD_TYPE) break;
    }
    if (DGifGetImageDesc(gif) == GIF_ERROR) return 0;
    const GifImageDesc& d = gif->Image;
    if (d.Width <= 0 || d.Height <= 0 || d.Left < 0 || d.Top < 0) return 0;
    int64_t screenW = gif->SWidth, screenH = gif->SHeight;
    // An image may reach beyond the screen the file declares, so the screen is widened to hold it:
    // width 10 with an image 5 wide at left 8 gives 13. Later row writes depend on this.
    if (screenW < int64_t(d.Left) + d.Width) screenW = int64_t(d.Left) + d.Width;
    if (screenH < int64_t(d.Top) + d.Height) screenH = int64_t(d.Top) + d.Height;
    // The screen's rows and the room kept for 24 bits stay within the ceiling
    // before anything is allocated.
    const uint64_t room = ((3 * uint64_t(screenW) + 3) * uint64_t(screenH)) & ~3ull;
    if (room > kMaxDecodedPictureBytes || !SetPictureLayout(p, screenW, screenH, 8)) return 0;
    // The buffer is made large enough for the same picture with 24-bit rows. For 10 by 2 pixels
    // that is 33 * 2 = 66, cut to 64, which is two rows of 32 bytes.
    p->bitsSize = int32_t(room);
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    const bool ownTable = d.ColorMap || !gif->SColorMap;
    // Only an image's own table sets the count. With the screen's table or none it is 256, and the
    // loop below fills no more entries than the table has.
    p->paletteCount = map && ownTable ? map->ColorCount : 256;
    if (p->paletteCount <= 0 || p->paletteCount > 256) p->paletteCount = 256;
    if (!AllocatePictureBits(p)) return 0;
    if (map) {
        for (int i = 0; i < map->ColorCount && i < p->paletteCount; ++i) StorePaletteEntry(p->palette + 4 * i, map->Colors[i]);
    } else {
        // Neither the image nor the screen has a table: grey.
        for (int i = 0; i < 256; ++i) p->palette[4 * i] = p->palette[4 * i + 1] = p->palette[4 * i + 2] = uint8_t(i);
    }
    // The caller wants measurements only, so both buffers go again; the header, stride and palette
    // count stay set.
    if (flags & kCodecHeaderOnly) {
        FreeMem(p->bits);
        p->bits = nullptr;
        FreeMem(p->palette);
        p->palette = nullptr;
        return 1;
    }
    const uint32_t w = uint32_t(screenW), h = uint32_t(screenH);
    // Pixels are first decoded into an unpadded block with the top row first, because interlaced
    // rows arrive out of order and the picture stores its rows bottom-up.
    auto* screen = static_cast<uint8_t*>(AllocMem(w * h, kMemNoZero));
    if (!screen) return 0;
    // The area the image doesn't cover shows the background index, as do rows never reached when
    // the data ends early; a broken line stops decoding but doesn't fail the read.
    memset(screen, gif->SBackGroundColor, size_t(w) * h);
    auto line = [&](uint32_t row) {
        return DGifGetLine(gif, screen + size_t(row) * w + uint32_t(d.Left), d.Width) != GIF_ERROR;
    };
    if (!d.Interlace) {
        for (int y = 0; y < d.Height; ++y)
            if (!line(uint32_t(d.Top + y))) break;
    } else {
        // Interlaced rows come in four passes. For a height of 10 they are 0, 8, then 4, then 2,
        // 6, then 1, 3, 5, 7, 9.
        static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        bool ok = true;
        for (int pass = 0; pass < 4 && ok; ++pass)
            for (int y = kStart[pass]; y < d.Height && ok; y += kStep[pass]) ok = line(uint32_t(d.Top + y));
    }
    // Turns the rows over: picture row 0 is the screen's last row. Only w bytes are copied, as the
    // stride may include padding.
    for (uint32_t i = 0; i < h; ++i) memcpy(p->bits + size_t(i) * p->stride, screen + size_t(h - 1 - i) * w, w);
    FreeMem(screen);
    if (transparent >= 0 && transparent < p->paletteCount) {
        uint8_t* e = p->palette + 4 * transparent;
        // Transparency is kept as a colour: the transparent index gets the key colour in its
        // palette entry, so its pixels need no change.
        e[0] = 254, e[1] = 253, e[2] = 254, e[3] = 0;
        p->transparentColour = kPictureKeyColour;
    }
    return 1;
}

}  // namespace

int GifCodec::Read(const void* source, uint32_t offset, uint32_t length, uint32_t flags) {
    BufStream* s = OpenCodecSource(source, offset, length, flags);
    if (!s) return 0;
    int error = 0;
    GifFileType* gif = DGifOpen(s, GifReadBytes, &error);
    int result = gif ? DecodeGif(gif, &picture, flags) : 0;
    if (gif) DGifCloseFile(gif, &error);
    // giflib doesn't close what it was given as user data, so the stream is closed here, after
    // giflib is done with it.
    CloseBufStream(s);
    if (!result) {
        ReleaseCodecPicture(&picture);
        return 0;
    }
    picture.format = kPictureGif;
    return 1;
}

namespace {

// The colour table of a picture, in red, green, blue; the cube when a 24-bit
// picture has more than 256 colours.
uint32_t BuildGifTable(const PictureHandle* p, GifColorType* table, uint32_t* cube) {
    *cube = 0;
    // An 8-bit picture passes on its palette, turned to red first, or a grey ramp when it has
    // none. A 24-bit picture has its distinct colours collected, and the 257th one switches to the
    // cube.
    if (p->header.biBitCount == 8) {
        uint32_t n = p->palette && p->paletteCount > 0 ? uint32_t(p->paletteCount) : 0;
        if (n > 256) n = 256;
        for (uint32_t i = 0; i < n; ++i)
            table[i] = {p->palette[4 * i + 2], p->palette[4 * i + 1], p->palette[4 * i]};
        if (!n) {
            for (uint32_t i = 0; i < 256; ++i) table[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
            n = 256;
        }
        return n;
    }
    uint32_t n = 0;
    for (int32_t y = 0; y < p->header.biHeight && !*cube; ++y) {
        // The caller must have swapped red and blue beforehand, otherwise the table's colours
        // would have the two exchanged.
        const uint8_t* px = p->bits + size_t(y) * p->stride;  // red, green, blue after the swap
        for (int32_t x = 0; x < p->header.biWidth; ++x, px += 3) {
            uint32_t k = 0;
            while (k < n && !(table[k].Red == px[0] && table[k].Green == px[1] && table[k].Blue == px[2])) ++k;
            if (k < n) continue;
            if (n == 256) {
                *cube = 1;
                break;
            }
            table[n++] = {px[0], px[1], px[2]};
        }
    }
    if (*cube) {
        for (uint32_t i = 0; i < 256; ++i) table[i] = {0, 0, 0};
        // Six levels per channel in steps of 51 give 216 colours, and the other 40 entries stay
        // black. Red 5, green 2, blue 0 is entry 36 * 5 + 6 * 2 = 192, the colour 255, 102, 0.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b) table[36 * r + 6 * g + b] = {uint8_t(51 * r), uint8_t(51 * g), uint8_t(51 * b)};
        n = 256;
    }
    return n;
}

}  // namespace

int GifCodec::Write(const void* target, uint32_t, uint32_t) {
    PictureHandle* p = &picture;
    const int bpp = p->header.biBitCount;
    if (!target || !p->bits || (bpp != 8 && bpp != 24)) return 0;
    FileObject* file = FileOpen(static_cast<const wchar_t*>(target), L"wb");
    if (!file) return 0;
    int error = 0;
    GifFileType* gif = EGifOpen(file, GifWriteBytes, &error);
    if (!gif) {
        FileClose(file);
        return 0;
    }
    // This changes the caller's lent pixels in place, so every path from here on must reach the
    // second swap at the end; an early return would leave the colours exchanged.
    if (bpp == 24) SwapRedAndBlue(p);
    GifColorType table[256];
    colourCount = BuildGifTable(p, table, &cube);
    // giflib wants a power of two entries: the rest is black.
    int mapSize = 2;
    while (uint32_t(mapSize) < colourCount) mapSize *= 2;
    ColorMapObject* map = GifMakeMapObject(mapSize, nullptr);
    bool ok = map != nullptr;
    if (map) {
        for (int i = 0; i < mapSize; ++i) map->Colors[i] = uint32_t(i) < colourCount ? table[i] : GifColorType{0, 0, 0};
        // The same map serves as the screen's and the image's table. giflib keeps copies of it,
        // which is why it is freed separately below.
        ok = EGifPutScreenDesc(gif, p->header.biWidth, p->header.biHeight, map->BitsPerPixel, 0, map) != GIF_ERROR &&
             EGifPutImageDesc(gif, 0, 0, p->header.biWidth, p->header.biHeight, false, map) != GIF_ERROR;
    }
    const int32_t w = p->header.biWidth;
    auto* line = static_cast<GifPixelType*>(AllocMem(uint32_t(w)));
    // GIF stores the top row first, so the bottom-up picture is written from its last row down.
    for (int32_t y = p->header.biHeight - 1; ok && line && y >= 0; --y) {
        const uint8_t* row = p->bits + size_t(y) * p->stride;
        if (bpp == 8) {
            // EGifPutLine takes a writable line, so the row is copied to keep the picture's own
            // pixels out of its reach.
            memcpy(line, row, size_t(w));
        } else {
            for (int32_t x = 0; x < w; ++x) {
                const uint8_t* px = row + 3 * x;
                if (cube) {
                    // Adding 25 before dividing by 51 rounds to the nearest cube level. The pixel
                    // 200, 100, 30 gives levels 4, 2 and 1, hence entry 144 + 12 + 1 = 157.
                    line[x] = GifPixelType((px[0] + 25) / 51 * 36 + (px[1] + 25) / 51 * 6 + (px[2] + 25) / 51);
                } else {
                    uint32_t k = 0;
                    // The table was built from these very pixels, so a match exists; the search
                    // can stop at the last entry without comparing it.
                    while (k + 1 < colourCount &&
                           !(table[k].Red == px[0] && table[k].Green == px[1] && table[k].Blue == px[2]))
                        ++k;
                    line[x] = GifPixelType(k);
                }
            }
        }
        ok = EGifPutLine(gif, line, w) != GIF_ERROR;
    }
    FreeMem(line);
    // Closing writes the end of the GIF through GifWriteBytes, so the file has to stay open until
    // after this call.
    EGifCloseFile(gif, &error);
    if (map) GifFreeMapObject(map);
    FileClose(file);
    if (bpp == 24) SwapRedAndBlue(p);
    return 1;
}
