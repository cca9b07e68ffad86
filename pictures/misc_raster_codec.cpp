// The loader's last resort: Sun raster, IFF ILBM, GEM IMG/XIMG, PNM and
// XBM, tried in that order, each on the source opened afresh.
#include <cstring>

#include "base/buf_stream.h"
#include "base/byte_order.h"
#include "base/memory.h"
#include "pictures/image_codec.h"
#include "pictures/raster_ops.h"

namespace {

// One byte of look-ahead over a stream, for the text formats.
struct TextScanner {
    BufStream* s;
    // Starts as a blank, so a skipping loop would step over it; the readers call Next() once
    // before they look at it. The stream itself stands one byte past this character.
    int c = ' ';  // current character, -1 at the end
    int Next() {
        uint8_t b;
        c = BufStreamRead(&b, 1, 1, s) == 1 ? b : -1;
        return c;
    }
};

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A decimal number after white space and '#' comments; -1 when there is none.
int64_t ReadPnmNumber(TextScanner& t) {
    // Blanks and comments may alternate, so the loop goes round again after each comment until
    // something else turns up. On return t.c is the character just after the last digit, which
    // ReadPnm tests to find where the header ends.
    for (;;) {
        while (t.c >= 0 && IsBlank(t.c)) t.Next();
        if (t.c != '#') break;
        while (t.c >= 0 && t.c != '\n') t.Next();
    }
    if (t.c < '0' || t.c > '9') return -1;
    int64_t v = 0;
    while (t.c >= '0' && t.c <= '9') {
        // Digits are still consumed once v has reached 2^40, but no longer added. A huge number
        // therefore stays large without overflowing, and the callers' range checks refuse it or
        // cut it.
        if (v < (int64_t(1) << 40)) v = v * 10 + (t.c - '0');
        t.Next();
    }
    return v;
}

int HexDigit(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The next "0x..." number of up to four digits; false at the end.
bool ReadHexNumber(TextScanner& t, uint32_t* value) {
    // Each turn tries one '0' as the start of a number. The limit of 1000 stops the search in data
    // full of zeros that no 'x' follows.
    for (int guard = 0; guard < 1000; ++guard) {
        while (t.c >= 0 && t.c != '0') t.Next();
        if (t.c < 0) return false;
        t.Next();
        // The character after the '0' is not consumed here, so in "00x1F" the second '0' gets its
        // own turn and the number is found.
        if (t.c != 'x' && t.c != 'X') continue;
        t.Next();
        uint32_t v = 0;
        int digits = 0;
        // At most four digits are taken. Further ones stay in the stream, and the next call passes
        // over them while looking for a '0'.
        for (int d; digits < 4 && (d = HexDigit(t.c)) >= 0; ++digits, t.Next()) v = v * 16 + uint32_t(d);
        // "0x" with no digit after it counts as the end of the numbers, and *value is left unset.
        if (!digits) return false;
        *value = v;
        return true;
    }
    return false;
}

// Spreads `count` greys evenly from black to white: a count of 4 gives 0, 85, 170 and 255. Entries
// past `count` are not touched, and the palette's own size bounds the loop.
void SetGreyRamp(PictureHandle* p, uint32_t count) {
    for (uint32_t i = 0; i < count && i < uint32_t(p->paletteCount); ++i) {
        const uint8_t v = uint8_t(count > 1 ? i * 255 / (count - 1) : 0);
        p->palette[4 * i] = p->palette[4 * i + 1] = p->palette[4 * i + 2] = v;
    }
}

void SetBlackAndWhite(PictureHandle* p) {  // entry 0 white, entry 1 black
    // Clears two whole entries of four bytes, so the palette must already have room for both.
    memset(p->palette, 0, 8);
    p->palette[0] = p->palette[1] = p->palette[2] = 255;
}

// Interleaved plane rows (planeBytes each, plane 0 first, leftmost pixel in
// bit 7) of `planes` planes into 8-bit indices or, for 24 planes, pixels
// whose bytes come from planes 0-7, 8-15 and 16-23.
void ConvertPlanesToChunky(const uint8_t* planar, uint32_t planeBytes, uint32_t rowStep, int planes, PictureHandle* p,
                    uint32_t rows) {
    const int32_t w = p->header.biWidth;
    for (uint32_t y = 0; y < rows; ++y) {
        const uint8_t* in = planar + size_t(y) * rowStep;
        uint8_t* out = p->bits + size_t(y) * p->stride;
        for (int32_t x = 0; x < w; ++x) {
            // Pixel 10, for example, is in byte 1 under mask 0x20. The same position is then
            // looked up in each plane, and plane k supplies bit k of the value.
            const uint32_t byte = uint32_t(x) / 8, bit = 0x80u >> (x % 8);
            uint32_t v = 0;
            for (int k = 0; k < planes; ++k)
                if (in[size_t(k) * planeBytes + byte] & bit) v |= 1u << k;
            if (planes == 24) {
                // The lowest eight planes go to the first byte. Whether that is red or blue
                // depends on the file, so the caller swaps the channels where needed.
                out[3 * x] = uint8_t(v), out[3 * x + 1] = uint8_t(v >> 8), out[3 * x + 2] = uint8_t(v >> 16);
            } else {
                out[x] = uint8_t(v);
            }
        }
    }
}

// --- Sun raster ---

// Sun's run lengths: a byte other than 0x80 stands for itself; 0x80, 0 is
// one 0x80; 0x80, n, v is n + 1 copies of v. Never past `want` bytes; the
// end of the data ends it.
void DecodeSunRle(BufStream* s, uint8_t* out, uint64_t want) {
    // `done` counts over the whole picture and not per row, so a run may cross from one row into
    // the next.
    uint64_t done = 0;
    uint8_t b[3];
    while (done < want && ReadExact(s, b, 1)) {
        if (b[0] != 0x80) {
            out[done++] = b[0];
            continue;
        }
        if (!ReadExact(s, b + 1, 1)) break;
        if (b[1] == 0) {
            out[done++] = 0x80;
            continue;
        }
        if (!ReadExact(s, b + 2, 1)) break;
        // The bound is inclusive, which gives the extra copy: 0x80, 2, 0x41 writes 0x41 three
        // times.
        for (uint32_t i = 0; i <= b[1] && done < want; ++i) out[done++] = b[2];
    }
}

// Decodes into p->bits with the file's own row size, then spreads the rows to the picture's stride
// and turns them over. Returning 0 with memory already allocated is fine, because
// MiscRasterCodec::Read releases the picture after a failure.
int ReadSunRaster(PictureHandle* p, BufStream* s, uint32_t flags) {
    uint8_t h[32];
    if (!ReadExact(s, h, 32)) return 0;
    const uint32_t magic = LoadU32BE(h), width = LoadU32BE(h + 4), height = LoadU32BE(h + 8), depth = LoadU32BE(h + 12);
    uint32_t length = LoadU32BE(h + 16);
    const uint32_t type = LoadU32BE(h + 20), mapType = LoadU32BE(h + 24), mapLength = LoadU32BE(h + 28);
    if (magic != 0x59A66A95 || type > 2) return 0;
    if (depth != 1 && depth != 8 && depth != 24 && depth != 32) return 0;
    if (!SetPictureLayout(p, width, height, int(depth))) return 0;
    // The map is read into a buffer of 768 bytes, room for 256 colours of three bytes.
    if (mapLength > 768) return 0;
    if (flags & kCodecHeaderOnly) return 1;
    uint8_t map[768];
    // The map is read even when its type is not 1 and its colours go unused, because the pixels
    // start right after it.
    if (mapLength && !ReadExact(s, map, mapLength)) return 0;
    p->paletteCount = depth > 8 ? 0 : mapType == 1 && mapLength >= 3 ? int32_t(mapLength / 3) : depth == 1 ? 2 : 0;
    if (depth == 8 && p->paletteCount == 0) p->paletteCount = 256;  // no map: grey
    // A map may hold more colours than the depth can index: 768 bytes make 256 entries, of which a
    // 1-bit picture keeps 2.
    if (p->paletteCount > (1 << depth)) p->paletteCount = 1 << depth;
    if (!AllocatePictureBits(p)) return 0;
    const uint32_t n = uint32_t(p->paletteCount);
    if (depth == 1 && !(mapType == 1 && mapLength >= 6)) {
        SetBlackAndWhite(p);
    } else if (depth == 8 && !(mapType == 1 && mapLength >= 3)) {
        SetGreyRamp(p, 256);
    } else if (n) {
        // The map stores all reds, then all greens, then all blues. The step between them is the
        // stored colour count, not the possibly reduced n: with 768 bytes, entry j comes from
        // map[j], map[256 + j] and map[512 + j].
        const uint32_t mapN = mapLength / 3;
        for (uint32_t j = 0; j < n; ++j) {
            p->palette[4 * j + 2] = map[j];
            p->palette[4 * j + 1] = map[mapN + j];
            p->palette[4 * j] = map[2 * mapN + j];
        }
    }
    // Rows are padded to 16 bits at every depth; a file whose length holds
    // only unpadded rows of more than 8 bits is read that way.
    const uint32_t padded = ((depth * width + 15) / 16) * 2;
    // For 24 bits and a width of 3, a padded row has 10 bytes and an unpadded one 9. With two
    // rows, a length of 18 selects the unpadded reading and any other length the padded one.
    uint32_t rowBytes = depth > 8 && type != 2 && length == (depth * width + 7) / 8 * height ? (depth * width + 7) / 8 : padded;
    if (type == 2) {
        DecodeSunRle(s, p->bits, uint64_t(rowBytes) * height);
    } else {
        // A length too small for the rows, such as 0, is raised to what they need, so the read
        // below asks for exactly the rows.
        if (length < uint64_t(rowBytes) * height) length = rowBytes * height;
        // A length beyond the rows is cut to them.
        if (length > uint64_t(rowBytes) * height) length = rowBytes * height;
        BufStreamRead(p->bits, 1, int32_t(length), s);
    }
    if (rowBytes > p->stride) return 0;
    // Until here the rows lie rowBytes apart. They have to be at the picture's stride before the
    // flip, since rows are addressed by stride from then on.
    ExpandRowsToStride(p, rowBytes, p->stride);
    FlipPictureVertically(p);
    p->format = kPictureSunRaster;
    return 1;
}

// --- IFF ILBM ---

// Hold-and-modify rows of 6 planes (4 of data, 2 of control) into 24-bit
// pixels: each row starts from palette entry 0; control 0 takes the entry
// of the data value, 1, 2 and 3 set blue, red or green to the value x 16
// and keep the other channels of the pixel before.
void ConvertHam6ToRgb(const uint8_t* planar, uint32_t planeBytes, uint32_t rowStep, const uint8_t* cmap,
                      uint32_t cmapCount, PictureHandle* p) {
    const uint32_t width = uint32_t(p->header.biWidth), height = uint32_t(p->header.biHeight);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* in = planar + size_t(y) * rowStep;
        uint8_t* out = p->bits + size_t(y) * p->stride;
        // The held colour is reset for each row, so no row depends on the one above. Without a
        // colour map it starts black.
        uint8_t r = cmapCount ? cmap[0] : 0, g = cmapCount ? cmap[1] : 0, b = cmapCount ? cmap[2] : 0;
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t byte = x / 8, bit = 0x80u >> (x % 8);
            uint32_t v = 0, control = 0;
            for (int k = 0; k < 4; ++k)
                if (in[k * planeBytes + byte] & bit) v |= 1u << k;
            // Plane 4 is the low control bit and plane 5 the high one, so plane 5 alone gives
            // control 2, which changes red.
            if (in[4 * planeBytes + byte] & bit) control |= 1;
            if (in[5 * planeBytes + byte] & bit) control |= 2;
            if (control == 0) {
                // A data value past the end of the map gives black instead of reading beyond it.
                if (v < cmapCount) r = cmap[3 * v], g = cmap[3 * v + 1], b = cmap[3 * v + 2];
                else r = g = b = 0;
            } else if (control == 1) {
                // The four data bits become the upper half of the byte, so 15 gives 240 and not
                // 255.
                b = uint8_t(v * 16);
            } else if (control == 2) {
                r = uint8_t(v * 16);
            } else {
                g = uint8_t(v * 16);
            }
            out[3 * x] = b, out[3 * x + 1] = g, out[3 * x + 2] = r;
        }
    }
}

// Unpacks signed run codes: c from 0 to 127 copies the next c + 1 bytes, -1 to -127 repeats the
// next byte 1 - c times, and -128 does nothing. So 0xFE, 0x55 (c is -2) gives 0x55 three times.
// `done` counts output against n and `used` counts input against the chunk's size; whichever runs
// out first ends the work.
void DecodeByteRun1(BufStream* s, uint8_t* out, uint64_t n, uint64_t chunkBytes) {
    uint64_t done = 0, used = 0;
    int8_t c;
    while (done < n && used < chunkBytes && ReadExact(s, &c, 1)) {
        ++used;
        if (c >= 0) {
            uint32_t k = uint32_t(c) + 1;
            // A literal that would pass the end of the output is cut to what fits. The output is
            // then full, so the return below leaves the rest of it unread.
            if (k > n - done) k = uint32_t(n - done);
            if (!ReadExact(s, out + done, k)) return;
            used += uint32_t(c) + 1;
            done += k;
            if (k < uint32_t(c) + 1) return;
        } else if (c != -128) {
            uint8_t v;
            if (!ReadExact(s, &v, 1)) return;
            ++used;
            for (int i = 0; i < 1 - c && done < n; ++i) out[done++] = v;
        }
    }
}

// Walks the chunks, collecting size, colours, display mode and raw planes, and converts only after
// the loop. This lets the colour map come before or after the pixels. Leaving the loop early is
// not a failure in itself: what counts is whether a BODY was unpacked.
int ReadIffIlbm(PictureHandle* p, BufStream* s, uint32_t flags) {
    uint8_t h[12];
    if (!ReadExact(s, h, 12) || memcmp(h, "FORM", 4) != 0 || memcmp(h + 8, "ILBM", 4) != 0) return 0;
    uint32_t width = 0, height = 0, displayMode = 0;
    int planes = 0, masking = 0, compression = 0;
    bool haveHeader = false, haveMap = false;
    uint8_t* planar = nullptr;
    uint32_t planeBytes = 0, rowStep = 0;
    uint8_t cmap[768];
    uint32_t cmapCount = 0;
    for (int guard = 0; guard < 100000; ++guard) {
        uint8_t c[8];
        // The end of the data or a zero byte where a chunk name should start ends the walk, and a
        // body already unpacked is still used.
        if (!ReadExact(s, c, 8) || c[0] == 0) break;
        const uint32_t size = LoadU32BE(c + 4);
        // Worked out before the chunk is read, so the branches below may read as little of it as
        // they like. With the data at position 20 and a size of 5, the next chunk starts at 26.
        const int32_t next = BufStreamTell(s) + int32_t(size) + int32_t(size & 1);  // chunks are padded to even sizes
        if (memcmp(c, "BMHD", 4) == 0) {
            uint8_t b[20];
            if (size < 20 || !ReadExact(s, b, 20)) break;
            width = LoadU16BE(b), height = LoadU16BE(b + 2), planes = b[8], masking = b[9], compression = b[10];
            if (planes < 1 || (planes > 8 && planes != 24)) break;
            // Six planes may mean hold-and-modify, which needs 24 bits, but CAMG may not have been
            // seen yet. The layout is provisional and is set again after the loop.
            if (!SetPictureLayout(p, width, height, planes == 24 || planes == 6 ? 24 : 8)) break;
            haveHeader = true;
            if (flags & kCodecHeaderOnly) {
                // A header-only caller gets the file's plane count as the bit count, not the depth
                // a full read would produce.
                p->header.biBitCount = uint16_t(planes);
                return 1;
            }
        } else if (memcmp(c, "CMAP", 4) == 0) {
            // The count is cut to the 256 entries cmap can hold; the seek at the end of the loop
            // passes over the surplus.
            cmapCount = size / 3 > 256 ? 256 : size / 3;
            if (!ReadExact(s, cmap, cmapCount * 3)) break;
            haveMap = true;
            // The pixels came first and the map has now arrived, so nothing more is needed.
            if (planar) break;
        } else if (memcmp(c, "CAMG", 4) == 0) {
            uint8_t b[4];
            if (size >= 4 && ReadExact(s, b, 4)) displayMode = LoadU32BE(b);
        } else if (memcmp(c, "BODY", 4) == 0) {
            // The plane sizes come from BMHD, so a BODY before it cannot be unpacked. A second
            // BODY ends the walk and the first one is kept.
            if (!haveHeader || planar) break;
            // Each plane's row is padded to 16 bits: a width of 17 takes 4 bytes.
            planeBytes = ((width + 15) / 16) * 2;
            const int stored = planes + (masking == 1 ? 1 : 0);  // a mask plane follows the colour planes
            rowStep = planeBytes * uint32_t(stored);
            // Computed in 64 bits, because 25 stored planes of a very large picture would overflow
            // 32, and compared with the limit before it is narrowed for the allocation.
            const uint64_t total = uint64_t(rowStep) * height;
            if (total > kMaxDecodedPictureBytes) break;
            planar = static_cast<uint8_t*>(AllocMem(uint32_t(total)));
            if (!planar) break;
            // The chunk's size is passed along so that unpacking stops at its end and does not
            // take the next chunk for pixels.
            if (compression) DecodeByteRun1(s, planar, total, size);
            else BufStreamRead(planar, 1, int32_t(total < size ? total : size), s);
            // With the map already read the walk can stop; otherwise it goes on, in case a CMAP
            // follows the pixels.
            if (haveMap) break;
        }
        if (BufStreamSeek(s, next, 0) != 0) break;
    }
    int result = 0;
    if (planar) {
        // Bit 0x800 of the display mode marks hold-and-modify. Six planes without it are plain
        // indices and go to 8 bits, which is why the layout is set anew below.
        const bool ham = (displayMode & 0x800) && planes == 6;
        const int bitCount = planes == 24 || ham ? 24 : 8;
        if (SetPictureLayout(p, width, height, bitCount)) {
            p->paletteCount = bitCount == 8 ? 256 : 0;
            if (AllocatePictureBits(p)) {
                if (bitCount == 8) {
                    if (haveMap) {
                        for (uint32_t i = 0; i < cmapCount; ++i)
                            p->palette[4 * i] = cmap[3 * i + 2], p->palette[4 * i + 1] = cmap[3 * i + 1], p->palette[4 * i + 2] = cmap[3 * i];
                    } else {
                        // The ramp spans just the values the planes can form: with 4 planes, 16
                        // greys in steps of 17.
                        SetGreyRamp(p, 1u << planes);
                    }
                    ConvertPlanesToChunky(planar, planeBytes, rowStep, planes, p, height);
                } else if (ham) {
                    ConvertHam6ToRgb(planar, planeBytes, rowStep, cmap, cmapCount, p);
                } else {
                    ConvertPlanesToChunky(planar, planeBytes, rowStep, 24, p, height);
                    // Planes 0-7 carry red and went to the first byte of each pixel, where the
                    // picture keeps blue.
                    SwapRedAndBlue(p);
                }
                // The file's rows run from the top, while the picture stores its bottom row first.
                FlipPictureVertically(p);
                p->format = kPictureIff;
                result = 1;
            }
        }
    }
    FreeMem(planar);
    return result;
}

// --- GEM IMG / XIMG ---

// The lines of a GEM image, top first, each `lineBytes` bytes (its planes
// one after the other): literal runs (0x80, n, n bytes), solid runs (bit 7
// the value, the low bits the count), pattern runs (0, n, a pattern of
// `pattern` bytes n times) and line repeats (0, 0, 0xFF, n); nothing goes
// past the end of a line, and the end of the data ends the decoding.
void DecodeXimgRows(BufStream* s, uint32_t pattern, uint32_t lineBytes, uint32_t lines, uint8_t* decoded) {
    // `repeat` belongs to the line being built. A repeat code sets it before the line's data, and
    // it returns to 1 after each line.
    uint32_t row = 0, repeat = 1;
    bool end = false;
    while (row < lines && !end) {
        uint8_t* line = decoded + size_t(row) * lineBytes;
        uint32_t n = 0;
        while (n < lineBytes) {
            uint8_t c;
            if (!ReadExact(s, &c, 1)) {
                end = true;
                break;
            }
            if (c == 0x80) {
                uint8_t k;
                if (!ReadExact(s, &k, 1)) { end = true; break; }
                // The count is a single byte, so 255 bytes hold the longest literal.
                uint8_t lit[255];
                if (!ReadExact(s, lit, k)) { end = true; break; }
                // The whole literal has been read even if only part of it fits, which keeps the
                // stream in step with the next code.
                const uint32_t take = k < lineBytes - n ? k : lineBytes - n;
                memcpy(line + n, lit, take);
                n += take;
            } else if (c != 0) {
                // The count cannot be 0 here, since 0x80 and 0 have their own branches, so each
                // solid run moves the line forward.
                uint32_t k = c & 0x7F;
                if (k > lineBytes - n) k = lineBytes - n;
                memset(line + n, (c & 0x80) ? 0xFF : 0x00, k);
                n += k;
            } else {
                uint8_t k;
                if (!ReadExact(s, &k, 1)) { end = true; break; }
                if (k != 0) {
                    // Eight bytes are enough because ReadXimg refuses a longer pattern.
                    uint8_t pat[8] = {};
                    if (!ReadExact(s, pat, pattern)) { end = true; break; }
                    for (uint32_t r = 0; r < k; ++r)
                        for (uint32_t i = 0; i < pattern && n < lineBytes; ++i) line[n++] = pat[i];
                } else {
                    uint8_t v[2];
                    if (!ReadExact(s, v, 2)) { end = true; break; }
                    // A count of 0 is taken as 1. Otherwise `row` would not advance and the same
                    // line would be decoded again.
                    if (v[0] == 0xFF) repeat = v[1] ? v[1] : 1;
                }
            }
        }
        // A line cut short by the end of the data keeps what was decoded but is not repeated.
        if (n < lineBytes && end) break;
        // A repeat of 3 read at row 5 copies that line to rows 6 and 7, and decoding goes on at
        // row 8. Copies past the last line are dropped.
        for (uint32_t r = 1; r < repeat && row + r < lines; ++r) memcpy(line + size_t(r) * lineBytes, line, lineBytes);
        row += repeat;
        repeat = 1;
    }
}

// The lines are unpacked into a buffer of their own and then moved to the picture, because their
// planes and row size differ from its layout. A header of 8 words is the plain form; a longer one
// must carry the XIMG tag.
int ReadXimg(PictureHandle* p, BufStream* s, uint32_t flags) {
    uint8_t h[16];
    if (!ReadExact(s, h, 16)) return 0;
    const uint16_t headerWords = LoadU16BE(h + 2), planes = LoadU16BE(h + 4), pattern = LoadU16BE(h + 6);
    const uint16_t width = LoadU16BE(h + 12), lines = LoadU16BE(h + 14);
    if (LoadU16BE(h) > 3 || headerWords < 8 || planes < 1 || planes > 8 || pattern > 8) return 0;
    const int bitCount = planes == 1 ? 1 : 8;
    if (!SetPictureLayout(p, width, lines, bitCount)) return 0;
    p->paletteCount = 1 << planes;
    uint8_t extra[2000];
    uint32_t extraBytes = 0;
    if (headerWords != 8) {
        // What follows the 16 bytes already read is at least the tag and one word. With 16 colours
        // a header of 59 words leaves 102 bytes: 6, then 16 entries of 6 bytes.
        extraBytes = uint32_t(headerWords) * 2 - 16;
        if (extraBytes > sizeof extra || extraBytes < 6) return 0;
        if (!ReadExact(s, extra, extraBytes) || memcmp(extra, "XIMG", 4) != 0) return 0;
    }
    if (flags & kCodecHeaderOnly) return 1;
    // A header-only call reports the colours the planes can form; a full read gives the 8-bit
    // picture a complete palette.
    if (planes > 1) p->paletteCount = 256;
    if (!AllocatePictureBits(p)) return 0;
    const uint32_t colours = 1u << planes;
    if (headerWords != 8) {
        // The palette comes only from the header bytes read.
        for (uint32_t i = 0; i < colours && 6 + 6 * i + 6 <= extraBytes; ++i) {
            const uint8_t* e = extra + 6 + 6 * i;
            // Intensities run from 0 to 1000 and larger ones are cut: 500 becomes 127 and 1000
            // becomes 255.
            auto scale = [](uint16_t v) { return uint8_t((v > 1000 ? 1000 : v) * 255 / 1000); };
            p->palette[4 * i + 2] = scale(LoadU16BE(e));
            p->palette[4 * i + 1] = scale(LoadU16BE(e + 2));
            p->palette[4 * i] = scale(LoadU16BE(e + 4));
        }
    } else if (planes == 1) {
        SetBlackAndWhite(p);
    } else {
        SetGreyRamp(p, colours);
    }
    BufStreamSeek(s, int32_t(headerWords) * 2 - int32_t(16 + extraBytes), 1);
    const uint32_t planeBytes = (uint32_t(width) + 7) / 8;
    const uint32_t lineBytes = planeBytes * planes;  // each line holds its planes one after the other
    // The product fits in 32 bits even at the largest sizes: 8 planes at a width of 65535 make
    // 65536 bytes a line, times 65535 lines.
    auto* decoded = static_cast<uint8_t*>(AllocMem(lineBytes * uint32_t(lines)));
    if (!decoded) return 0;
    DecodeXimgRows(s, pattern, lineBytes, lines, decoded);
    if (planes == 1) {
        // One-plane lines already have the picture's bit order and differ only in spacing, so they
        // are copied row by row to its stride.
        for (uint32_t y = 0; y < lines; ++y) memcpy(p->bits + size_t(y) * p->stride, decoded + size_t(y) * lineBytes, lineBytes);
    } else {
        ConvertPlanesToChunky(decoded, planeBytes, lineBytes, planes, p, lines);
    }
    FreeMem(decoded);
    FlipPictureVertically(p);
    p->format = kPictureGemXimg;
    return 1;
}

// --- PNM ---

int ReadPnm(PictureHandle* p, BufStream* s, uint32_t flags) {
    uint8_t magic[2];
    if (!ReadExact(s, magic, 2) || magic[0] != 'P' || magic[1] < '1' || magic[1] > '6') return 0;
    const int kind = magic[1] - '0';
    const bool binary = kind >= 4;
    // Kinds 1 to 3 are text and 4 to 6 the same three in binary: bitmap, grey and colour.
    const int bitCount = kind == 1 || kind == 4 ? 1 : kind == 2 || kind == 5 ? 8 : 24;
    TextScanner t{s};
    t.Next();
    const int64_t width = ReadPnmNumber(t), height = ReadPnmNumber(t);
    const int64_t maxValue = bitCount == 1 ? 1 : ReadPnmNumber(t);
    // ReadPnmNumber's -1 for a missing number fails the same tests as a zero.
    if (width < 1 || height < 1 || maxValue < 1 || maxValue > 65535) return 0;
    // The scanner has consumed this one character and nothing beyond it, so the stream now stands
    // on the first sample and the binary rows can be read from it directly.
    if (!IsBlank(t.c) && binary) return 0;  // one white-space character ends the header
    if (binary && t.c == '\r') t.Next();    // a carriage return takes its line feed along
    if (!SetPictureLayout(p, width, height, bitCount)) return 0;
    p->paletteCount = bitCount == 1 ? 2 : bitCount == 8 ? 256 : 0;
    if (flags & kCodecHeaderOnly) return 1;
    if (!AllocatePictureBits(p)) return 0;
    if (bitCount == 1) SetBlackAndWhite(p);
    else if (bitCount == 8) SetGreyRamp(p, 256);
    // Counts pixels for a bitmap and channel bytes otherwise.
    const uint32_t samples = bitCount == 1 ? uint32_t(width) : uint32_t(width) * (bitCount / 8);
    const bool wide = maxValue > 255;
    auto scale = [&](uint32_t v) {
        if (v > uint32_t(maxValue)) v = uint32_t(maxValue);
        // Rounds to the nearest value: with a maximum of 1023, 512 becomes (130560 + 511) / 1023 =
        // 128.
        return uint8_t(maxValue == 255 ? v : (v * 255 + uint32_t(maxValue) / 2) / uint32_t(maxValue));
    };
    for (int64_t y = 0; y < height; ++y) {
        uint8_t* row = p->bits + size_t(y) * p->stride;
        if (binary) {
            if (bitCount == 1) {
                // Packed rows already match the picture: leftmost pixel in bit 7, and a set bit
                // meaning black, which is palette entry 1.
                if (!ReadExact(s, row, (samples + 7) / 8)) break;
                continue;
            }
            bool ok = true;
            for (uint32_t i = 0; i < samples && ok; ++i) {
                uint8_t b[2];
                ok = ReadExact(s, b, wide ? 2 : 1);
                if (ok) row[i] = scale(wide ? LoadU16BE(b) : b[0]);
            }
            // Missing samples end the reading but not the picture: the rows so far are kept and
            // the result is still 1.
            if (!ok) break;
        } else {
            bool ok = true;
            for (uint32_t i = 0; i < samples && ok; ++i) {
                int64_t v;
                if (bitCount == 1) {
                    // Plain bitmaps may run their digits together.
                    while (t.c >= 0 && t.c != '0' && t.c != '1') t.Next();
                    v = t.c < 0 ? -1 : t.c - '0';
                    if (v >= 0) t.Next();
                } else {
                    v = ReadPnmNumber(t);
                }
                ok = v >= 0;
                if (!ok) break;
                if (bitCount == 1) {
                    // Only set bits are written, so the row has to start out as zeros.
                    if (v) row[i / 8] |= uint8_t(0x80 >> (i % 8));
                } else {
                    // The number may be far larger than 32 bits, so it is cut before it is
                    // narrowed.
                    row[i] = scale(uint32_t(v > 65535 ? 65535 : v));
                }
            }
            if (!ok) break;
        }
    }
    // Colour samples come red first, while the picture keeps blue first.
    if (bitCount == 24) SwapRedAndBlue(p);
    FlipPictureVertically(p);
    p->format = kPicturePnm;
    return 1;
}

// --- XBM ---

bool SkipWord(TextScanner& t) {
    // Passes one word and the blanks after it, at most 150 characters of each, so that data which
    // is not text cannot make it read on for long. False means the stream ended.
    int n = 0;
    while (t.c >= 0 && !IsBlank(t.c) && n++ < 150) t.Next();
    n = 0;
    while (t.c >= 0 && IsBlank(t.c) && n++ < 150) t.Next();
    return t.c >= 0;
}

// Reads the C source form: two "#define" lines with the sizes, then an array of hex numbers. The
// names are skipped unread, so the width has to come before the height.
int ReadXbm(PictureHandle* p, BufStream* s, uint32_t flags) {
    TextScanner t{s};
    t.Next();
    for (int n = 0; t.c >= 0 && IsBlank(t.c) && n < 50; ++n) t.Next();
    if (t.c != '#') return 0;
    if (!SkipWord(t) || !SkipWord(t)) return 0;  // "#define", the width's name
    const int64_t width = ReadPnmNumber(t);
    if (width < 1 || width > 10000) return 0;
    for (int n = 0; t.c >= 0 && IsBlank(t.c) && n < 150; ++n) t.Next();
    // The '#' must be passed as part of a word. ReadPnmNumber would take it for a comment and skip
    // the line with the height on it.
    if (!SkipWord(t) || !SkipWord(t)) return 0;  // "#define", the height's name
    const int64_t height = ReadPnmNumber(t);
    if (height < 1 || height > 10000) return 0;
    if (!SetPictureLayout(p, width, height, 1)) return 0;
    p->paletteCount = 2;
    if (flags & kCodecHeaderOnly) return 1;
    if (!AllocatePictureBits(p)) return 0;
    SetBlackAndWhite(p);
    // Old-style files hold 16-bit words ("short"), low byte first.
    bool words = false;
    int n = 0;
    // A sliding window of the last five characters, used to spot "short" on the way to the brace.
    char recent[6] = {};
    while (t.c >= 0 && t.c != '{' && n++ < 400) {
        memmove(recent, recent + 1, 4);
        recent[4] = char(t.c);
        if (memcmp(recent, "short", 5) == 0) words = true;
        t.Next();
    }
    if (t.c != '{') return 0;
    const uint32_t rowBytes = (uint32_t(width) + 7) / 8;
    uint32_t pending = 0;
    bool havePending = false;
    for (int64_t y = 0; y < height; ++y) {
        uint8_t* row = p->bits + size_t(y) * p->stride;
        for (uint32_t i = 0; i < rowBytes; ++i) {
            uint32_t v;
            if (havePending) {
                v = pending;
                havePending = false;
            } else {
                // Running out of numbers refuses the whole picture, unlike ReadPnm, which keeps
                // what it has.
                if (!ReadHexNumber(t, &v)) return 0;
                if (words) {
                    // A word supplies two bytes of the row: 0x1234 gives 0x34 now and 0x12 on the
                    // next turn.
                    pending = v >> 8;
                    havePending = true;
                    v &= 0xFF;
                }
            }
            // The format has the leftmost pixel in bit 0 and the picture in bit 7, so the bits are
            // reversed: 0x0D becomes 0xB0.
            uint8_t b = uint8_t(v), r = 0;
            for (int k = 0; k < 8; ++k)
                if (b & (1 << k)) r |= uint8_t(0x80 >> k);
            row[i] = r;
        }
        // Word rows end on a whole word.
        if (words && (rowBytes & 1)) havePending = false;
    }
    FlipPictureVertically(p);
    p->format = kPictureXbm;
    return 1;
}

}  // namespace

// Gives each reader in turn a new stream and a reset picture until one returns 1, and then keeps
// that picture. A reader may give up at any point, even with memory allocated, because the release
// after it covers that. A source that cannot be opened ends the search at once.
int MiscRasterCodec::Read(const void* source, uint32_t offset, uint32_t length, uint32_t flags) {
    using Reader = int (*)(PictureHandle*, BufStream*, uint32_t);
    static const Reader kReaders[] = {ReadSunRaster, ReadIffIlbm, ReadXimg, ReadPnm, ReadXbm};
    for (Reader reader : kReaders) {
        BufStream* s = OpenCodecSource(source, offset, length, flags);
        if (!s) return 0;
        // A reader that failed may have left a size or palette count behind, which the next one
        // must not see.
        InitCodecPicture(&picture);
        const int result = reader(&picture, s, flags);
        CloseBufStream(s);
        if (result) return 1;
        ReleaseCodecPicture(&picture);
    }
    return 0;
}
