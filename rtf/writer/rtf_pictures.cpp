// Pictures as RTF picture groups: the size and crop words, the kind word,
// the picture's identifier and its bytes in hexadecimal, formatted into a
// memory sink of UTF-16 text before anything reaches the file. Kinds RTF
// cannot carry become PNG (through a temporary file) or a packed bitmap;
// enhanced metafiles become Windows metafiles where one is needed; and the
// picture that readers without shapes see is always a Windows metafile,
// built around the bitmap when the picture is not one. The Pocket Word form
// carries the bitmap as raw binary bytes.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "base/file_layer.h"
#include "base/files_by_name.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "base/paths.h"
#include "pictures/metafile.h"
#include "graphics/screen_contexts.h"
#include "pictures/metafile_player.h"
#include "pictures/metafile_codec.h"
#include "pictures/picture_dib.h"
#include "pictures/picture_handle.h"
#include "pictures/picture_load_save.h"
#include "pictures/picture_record.h"
#include "rtf/writer/rtf_pictures.h"
#include "rtf/writer/rtf_writer.h"

using namespace rtfkw;

namespace {

// The kind of a picture's bytes: a decoded enhanced metafile counts as a
// metafile in its record, and is told apart here by its header.
int32_t KindOf(const PictureRecord* p) {
    // The signature lies at offset 40, so 44 bytes must be there before it is read. The result can
    // differ from the record's own kind field.
    if (p->byteCount >= 44 && LoadU32(p->bytes) == 1 && LoadU32(p->bytes + 40) == 0x464D4520u) return kKindEmf;
    return p->kind;
}

// The first two words of a metafile without the placeable header, 1 and 9, read as one
// little-endian number. MakeWmfFallbackPicture writes the same two.
constexpr uint32_t kPlainMetafileHeader = 0x00090001u;
constexpr int kPlaceableHeaderBytes = 22;
constexpr int kHexBytesPerLine = 110;
constexpr int kCopyChunk = 4096;
constexpr int32_t kPngFormat = 32;

void AppendUnits(MemoryWriter* sink, const char* text) {
    for (; *text; ++text) {
        const uint16_t u = uint8_t(*text);
        sink->Write(&u, 2);
    }
}

void AppendWord(const RtfWriter* w, MemoryWriter* sink, int index) {
    if (index < 0 || index >= w->keywordCount) return;
    AppendUnits(sink, "\\");
    for (const wchar_t* p = w->keywords[index]; *p; ++p) {
        const uint16_t u = uint16_t(*p);
        sink->Write(&u, 2);
    }
}

void AppendWordValue(const RtfWriter* w, MemoryWriter* sink, int index, int32_t value) {
    AppendWord(w, sink, index);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", int(value));
    AppendUnits(sink, digits);
}

// The ten size and crop words, always all of them, in this order.
void AppendSizeWords(const RtfWriter* w, MemoryWriter* sink, int32_t scaleX, int32_t scaleY, const int32_t crop[4],
                     int32_t picW, int32_t picH, int32_t goalW, int32_t goalH) {
    AppendWordValue(w, sink, kPicscalex, scaleX);
    AppendWordValue(w, sink, kPicscaley, scaleY);
    // The crop array is left, top, right, bottom, while the words go left, right, top, bottom,
    // hence 0, 2, 1, 3.
    AppendWordValue(w, sink, kPiccropl, crop[0]);
    AppendWordValue(w, sink, kPiccropr, crop[2]);
    AppendWordValue(w, sink, kPiccropt, crop[1]);
    AppendWordValue(w, sink, kPiccropb, crop[3]);
    AppendWordValue(w, sink, kPicw, picW);
    AppendWordValue(w, sink, kPich, picH);
    AppendWordValue(w, sink, kPicwgoal, goalW);
    AppendWordValue(w, sink, kPichgoal, goalH);
}

// A scale in per cent of the goal size left after cropping; 100 where
// nothing is left (no scale can be given there).
int32_t CroppedScale(int32_t shown, int32_t cropped) { return cropped ? MulDivRound(shown, 100, cropped) : 100; }

const uint8_t* SinkBytes(const MemoryWriter& sink) {
    const uint8_t* data = nullptr;
    sink.GetData(&data, 0);
    return data;
}

void ScreenDpi(int32_t* x, int32_t* y) {
    const ScreenMetrics& m = GetScreenMetrics();
    *x = m.dpiX > 0 ? m.dpiX : 96;
    *y = m.dpiY > 0 ? m.dpiY : 96;
}

bool StartsWithPlaceableKey(const PictureRecord* p) { return p->byteCount >= 4 && LoadU32(p->bytes) == kPlaceableKey; }

// A picture is written with data when it has bytes and can be decoded, or
// is a metafile, or at least carries the placeable key.
bool IsUsable(const PictureRecord* p) {
    if (!p->bytes || p->byteCount <= 0) return false;
    return p->decoded || KindOf(p) == kKindEmf || KindOf(p) == kKindWmf || StartsWithPlaceableKey(p);
}

// The size a picture gives itself and its units per inch: a placeable
// metafile's box, an enhanced metafile's frame (hundredths of a
// millimetre), else its pixels at the screen's resolution.
void NativeSize(const PictureRecord* p, int32_t* width, int32_t* height, int32_t* unitsX, int32_t* unitsY) {
    *unitsX = *unitsY = 2540;
    // The box stands at offsets 6 to 12 and its units per inch at 14. A box 2000 wide at 1000 to
    // the inch is two inches; units of 0 leave the 2540 set above.
    if (KindOf(p) == kKindWmf && StartsWithPlaceableKey(p) && p->byteCount >= kPlaceableHeaderBytes) {
        const uint8_t* b = p->bytes;
        *width = LoadI16(b + 10) - LoadI16(b + 6);
        *height = LoadI16(b + 12) - LoadI16(b + 8);
        if (LoadU16(b + 14)) *unitsX = *unitsY = LoadU16(b + 14);
    } else if (KindOf(p) == kKindEmf && p->byteCount >= 40) {
        *width = LoadU16(p->bytes + 32);
        *height = LoadU16(p->bytes + 36);
    } else {
        *width = p->width;
        *height = p->height;
        ScreenDpi(unitsX, unitsY);
    }
}

// Windows mapping modes by their units per inch: 1440 is MM_TWIPS, number 6. Units that match no
// case give 8, MM_ANISOTROPIC, which has no fixed unit.
int MappingModeOfUnits(int units) {
    switch (units) {
    case 96: return 1;
    case 100: return 4;
    case 254: return 2;
    case 1000: return 5;
    case 1440: return 6;
    default: return 8;
    }
}

// A kind-6 record of the enhanced metafile, or null.
PictureRecord* EmfAsWmfRecord(const PictureRecord* emf) {
    MemoryWriter wmf;
    if (!WriteEmfAsPlaceableWmf(emf->bytes, emf->byteCount, &wmf)) return nullptr;
    return CreatePictureRecord(SinkBytes(wmf), wmf.GetSize(), kKindWmf, nullptr);
}

// The picture a conversion works on: an enhanced metafile as a Windows
// metafile, any other the picture itself; one reference held either way.
PictureRecord* HoldConvertible(PictureRecord* picture) {
    // Taking a reference on the caller's own picture as well as on a new record lets both users of
    // this function call Release once without knowing which they hold. Null means that an enhanced
    // metafile could not be converted.
    PictureRecord* held = KindOf(picture) == kKindEmf ? EmfAsWmfRecord(picture) : picture;
    if (held) held->AddRef();
    return held;
}

void WriteU16(MemoryWriter* out, int value) { out->WriteU16(uint16_t(value)); }

}  // namespace

// Each byte becomes two lower-case digits, 110 bytes to a line: 120 bytes give a line of 220
// digits and one of 20, both ended by CR LF. Null or empty input writes nothing.
void WriteRtfHexData(const uint8_t* bytes, int32_t count, MemoryWriter* sink) {
    if (!bytes || !sink || count <= 0) return;
    static const char kDigits[] = "0123456789abcdef";
    std::vector<uint16_t> line;
    line.reserve(kHexBytesPerLine * 2 + 2);
    for (int32_t at = 0; at < count; at += kHexBytesPerLine) {
        line.clear();
        const int32_t n = count - at < kHexBytesPerLine ? count - at : kHexBytesPerLine;
        for (int32_t i = 0; i < n; ++i) {
            line.push_back(uint16_t(kDigits[bytes[at + i] >> 4]));
            line.push_back(uint16_t(kDigits[bytes[at + i] & 15]));
        }
        line.push_back(13);
        line.push_back(10);
        sink->Write(line.data(), int32_t(line.size() * 2));
    }
}

void FillPlaceableWmfHeader(uint8_t out[22], int32_t right, int32_t bottom, uint16_t unitsPerInch) {
    StorePlaceableHeader(out, 0, 0, int16_t(right), int16_t(bottom), unitsPerInch);
}

void MakePlaceableWmfHeader(int32_t width, int32_t height, uint8_t out[22]) {
    int32_t dpiX, dpiY;
    ScreenDpi(&dpiX, &dpiY);
    // Pixels become hundredths of a millimetre, 2540 to the inch: 96 pixels at 96 dpi give 2540.
    FillPlaceableWmfHeader(out, MulDivRound(width, 2540, dpiX), MulDivRound(height, 2540, dpiY), 2540);
}

// Returns the number of bytes produced, placeable header included, or 0 on failure. With a null
// sink the size is still worked out but nothing is written.
int32_t WriteEmfAsPlaceableWmf(const uint8_t* emf, int32_t count, MemoryWriter* sink) {
    if (!emf || count <= 0) return 0;
    // Outside bytes reach GDI only as a checked copy.
    uint32_t cleanSize = 0;
    uint8_t* clean = SanitiseEnhancedMetafile(emf, uint32_t(count), &cleanSize);
    if (!clean) return 0;
    // The frame, in hundredths of a millimetre, has to be read here, because the checked copy is
    // freed right after the handle is made.
    const int32_t frameRight = LoadI32(clean + 32), frameBottom = LoadI32(clean + 36);
    HENHMETAFILE handle = OpenCheckedEnhancedMetafile(clean, cleanSize);
    FreeMem(clean);
    if (!handle) return 0;
    int32_t total = 0;
    HDC screen = GetDC(nullptr);
    // The first call has no buffer and returns the size needed; the second must return the same
    // size or nothing is produced.
    const UINT size = GetWinMetaFileBits(handle, 0, nullptr, MM_ANISOTROPIC, screen);
    if (size > 0) {
        std::vector<uint8_t> block(size + kPlaceableHeaderBytes);
        if (GetWinMetaFileBits(handle, size, block.data() + kPlaceableHeaderBytes, MM_ANISOTROPIC, screen) == size) {
            int32_t dpiX, dpiY;
            ScreenDpi(&dpiX, &dpiY);
            // MakePlaceableWmfHeader expects pixels and converts them back to 2540 to the inch, so
            // the frame is first turned into pixels: at 96 dpi 2540 becomes 96, then 2540 again.
            MakePlaceableWmfHeader(MulDivRound(frameRight, dpiX, 2540), MulDivRound(frameBottom, dpiY, 2540), block.data());
            total = int32_t(block.size());
            if (sink) sink->Write(block.data(), total);
        }
    }
    ReleaseDC(nullptr, screen);
    DeleteEnhMetaFile(handle);
    return total;
}

// Returns 0 when the picture was saved as PNG, 1 otherwise. SavePicture writes to a path, so the
// bytes pass through a temporary file and are copied from there in chunks. A picture with no
// decoded form gives 1.
int ConvertPictureToPngBytes(PictureRecord* picture, MemoryWriter* sink) {
    PictureRecord* held = HoldConvertible(picture);
    if (!held) return 1;
    int result = 1;
    wchar_t path[MAX_PATH + 1];
    if (MakeTempFileName(L"~pic", path)) {
        if (held->decoded && SavePicture(path, L"png", held->decoded, 0, 0, kPngFormat)) {
            result = 0;
            if (FileObject* file = FileOpen(path, L"rb")) {
                FileSeek(file, 0, 2);
                int32_t left = FileTell(file);
                FileSeek(file, 0, 0);
                uint8_t chunk[kCopyChunk];
                while (left > 0) {
                    const int32_t n = FileRead(chunk, 1, left < kCopyChunk ? left : kCopyChunk, file);
                    if (n <= 0) break;
                    sink->Write(chunk, n);
                    left -= n;
                }
                FileClose(file);
            }
        }
        // Removed whether or not the save succeeded.
        RemoveFile(path);
    }
    held->Release(1);
    return result;
}

// Copies the packed bitmap to the sink, without a file header. Returns 0 only after the block was
// written; a picture with no decoded form, an empty block or a failed lock gives 1.
int WritePictureDib(PictureRecord* picture, MemoryWriter* sink) {
    PictureRecord* held = HoldConvertible(picture);
    if (!held) return 1;
    int result = 1;
    if (held->decoded) {
        // The bitmap stays with the decoded picture.
        if (HGLOBAL block = GetPictureDIB(held->decoded, 0)) {
            const SIZE_T size = GlobalSize(block);
            if (const void* bits = size > 0 ? GlobalLock(block) : nullptr) {
                sink->Write(bits, int32_t(size));
                GlobalUnlock(block);
                result = 0;
            }
        }
    }
    held->Release(1);
    return result;
}

// What comes back depends on the kind: a Windows metafile is returned as it is, with no reference
// added, while other kinds yield a new record. This matters to whoever releases the result. Null
// means there was no picture or no conversion.
PictureRecord* MakeWmfFallbackPicture(PictureRecord* picture) {
    if (!picture) return nullptr;
    if (KindOf(picture) == kKindWmf) return picture;
    if (KindOf(picture) == kKindEmf) return EmfAsWmfRecord(picture);
    MemoryWriter dib;
    if (WritePictureDib(picture, &dib) || dib.GetSize() <= 0) return nullptr;
    const int32_t dibSize = dib.GetSize();
    const int w = int16_t(picture->width), h = int16_t(picture->height);
    // Metafile sizes count 16-bit words. The bitmap is rounded up to whole words, and its record
    // adds 14: two for the size, one for the function, two for the raster operation and nine
    // parameters. A bitmap of 1001 bytes gives 501 and 515.
    const int32_t words = (dibSize + 1) / 2;
    const int32_t record = words + 14;
    MemoryWriter out;
    uint8_t header[kPlaceableHeaderBytes];
    MakePlaceableWmfHeader(w, h, header);
    out.Write(header, kPlaceableHeaderBytes);
    // The metafile header.
    WriteU16(&out, 1);
    WriteU16(&out, 9);
    WriteU16(&out, 0x0300);
    // Total length in words: the bitmap record plus 36, which is 9 for this header, 5 for each of
    // the two window and two colour records, 4 for the stretch mode and 3 for the end. The
    // placeable header is not counted. Adding or dropping a record changes the 36.
    out.WriteU32(uint32_t(record + 36));
    WriteU16(&out, 0);
    out.WriteU32(uint32_t(record));
    WriteU16(&out, 0);
    auto small = [&](int function, std::initializer_list<int> parameters) {
        out.WriteU32(uint32_t(3 + parameters.size()));
        WriteU16(&out, function);
        for (int v : parameters) WriteU16(&out, v);
    };
    small(0x020B, {0, 0});   // window origin: y, x
    small(0x020C, {h, w});   // window extent: y, x
    out.WriteU32(5);         // text colour black
    WriteU16(&out, 0x0209);
    out.WriteU32(0);
    out.WriteU32(5);         // background colour white
    WriteU16(&out, 0x0201);
    out.WriteU32(0xFFFFFF);
    small(0x0107, {3});      // stretch mode: colour on colour
    out.WriteU32(uint32_t(record));
    WriteU16(&out, 0x0F43);  // stretch the bitmap: source copy
    out.WriteU32(0x00CC0020);
    // In order: colour usage, source height and width, source y and x, target height and width,
    // target y and x. Source and target are the same size, so nothing is scaled here.
    for (int v : {0, h, w, 0, 0, h, w, 0, 0}) WriteU16(&out, v);
    out.Write(SinkBytes(dib), dibSize);
    // Fills the last word, which the rounding above has already counted.
    if (dibSize & 1) out.WriteU8(0);
    small(0x0000, {});
    return CreatePictureRecord(SinkBytes(out), out.GetSize(), kKindWmf, nullptr);
}

// width and height are in 1200ths of an inch, the crops in twips. The size words are written for
// any picture; kind word and data follow only when it has bytes and a kind was found. mayConvert
// lets a bitmap be re-encoded, and withGroup adds the braces and the pict word.
void WriteRtfPictureGroup(const RtfWriter* w, PictureRecord* picture, int32_t width, int32_t height, MemoryWriter* sink,
                          int withGroup, int withScale, const int32_t* crop, int mayConvert) {
    if (!picture || !sink) return;
    const int32_t cl = crop ? crop[0] : 0, ct = crop ? crop[1] : 0, cr = crop ? crop[2] : 0, cb = crop ? crop[3] : 0;
    const bool usable = IsUsable(picture);
    // Narrower than usable: bytes that merely start with the placeable key, with no decoded
    // picture and no metafile kind, get size words but no kind word.
    const bool typed = usable && (picture->decoded || KindOf(picture) == kKindEmf || KindOf(picture) == kKindWmf);

    // The kind word and the bytes it carries.
    int kindWord = -1, kindNumber = 0;
    bool kindHasNumber = false;
    MemoryWriter converted;
    const uint8_t* data = nullptr;
    int32_t dataSize = 0;
    auto convert = [&]() {
        // PNG is tried first and the packed bitmap second. If both fail, kindWord stays -1 and no
        // data is written.
        if (ConvertPictureToPngBytes(picture, &converted) == 0) {
            kindWord = kPngblip;
        } else if (WritePictureDib(picture, &converted) == 0) {
            kindWord = kDibitmap, kindHasNumber = true;
        }
        data = SinkBytes(converted);
        dataSize = kindWord >= 0 ? converted.GetSize() : 0;
    };
    int32_t twW = MulDivRound(width, 1440, 1200), twH = MulDivRound(height, 1440, 1200);
    int32_t picW, picH, unitsX = 2540, unitsY = 2540;
    if (typed) {
        switch (KindOf(picture)) {
        case kKindBmp:
            if (mayConvert) {
                convert();
            } else {
                // Drops the 14-byte file header, as dibitmap carries the bitmap from its info
                // header on.
                kindWord = kDibitmap, kindHasNumber = true;
                data = picture->bytes + 14;
                dataSize = picture->byteCount - 14;
            }
            break;
        case kKindJpg: kindWord = kJpegblip; break;
        case kKindPng: kindWord = kPngblip; break;
        case kKindPct: kindWord = kMacpict; break;
        case kKindEmf: kindWord = kEmfblip; break;
        case kKindWmf: kindWord = kWmetafile, kindHasNumber = true; break;
        default: convert(); break;
        }
        // convert() can also choose pngblip, with the data taken from its own buffer. The test of
        // the picture's kind keeps that data from being replaced by the original bytes.
        if (kindWord == kJpegblip || kindWord == kMacpict || kindWord == kEmfblip ||
            (kindWord == kPngblip && KindOf(picture) == kKindPng)) {
            data = picture->bytes;
            dataSize = picture->byteCount;
        } else if (KindOf(picture) == kKindWmf) {
            // RTF carries the bare metafile, so a placeable header is skipped; its size and units
            // go into the size words and the mapping mode.
            const int skip = StartsWithPlaceableKey(picture) ? kPlaceableHeaderBytes : 0;
            data = picture->bytes + skip;
            dataSize = picture->byteCount - skip;
        }
    }

    // Source size and its units per inch.
    if (!usable) {
        const int32_t goalW = twW + cl + cr, goalH = twH + ct + cb;
        picW = picture->byteCount ? MulDivRound(goalW, 2540, 1440) : 1;
        picH = picture->byteCount ? MulDivRound(goalH, 2540, 1440) : 1;
    } else if (!typed || (KindOf(picture) == kKindWmf && picture->byteCount >= 4 && LoadU32(picture->bytes) == kPlainMetafileHeader)) {
        picW = MulDivRound(twW, 2540, 1440);
        picH = MulDivRound(twH, 2540, 1440);
    } else {
        NativeSize(picture, &picW, &picH, &unitsX, &unitsY);
    }
    if (KindOf(picture) == kKindWmf && typed) {
        // The mapping mode follows the placeable header's units per inch.
        const bool placeable = StartsWithPlaceableKey(picture) && picture->byteCount >= kPlaceableHeaderBytes;
        kindNumber = placeable ? MappingModeOfUnits(LoadU16(picture->bytes + 14)) : 8;
    }
    int32_t goalW, goalH;
    if (usable) {
        goalW = MulDivRound(picW, 1440, unitsX);
        goalH = MulDivRound(picH, 1440, unitsY);
    } else {
        goalW = twW + cl + cr;
        goalH = twH + ct + cb;
    }
    const int32_t shownW = goalW - cl - cr, shownH = goalH - ct - cb;
    // Per cent of the goal left after cropping. A goal of 2880 cropped by 720 on both sides leaves
    // 1440, so a picture shown at 720 gives 720 * 100 / 1440 = 50. Without withScale both words
    // carry -1.
    const int32_t scaleX = withScale ? CroppedScale(twW, shownW) : -1;
    const int32_t scaleY = withScale ? CroppedScale(twH, shownH) : -1;

    if (withGroup) {
        AppendUnits(sink, "{");
        AppendWord(w, sink, kPict);
    }
    const int32_t crops[4] = {cl, ct, cr, cb};
    AppendSizeWords(w, sink, scaleX, scaleY, crops, picW, picH, goalW, goalH);
    if (picture->byteCount > 0 && kindWord >= 0) {
        if (kindHasNumber) AppendWordValue(w, sink, kindWord, kindNumber);
        else AppendWord(w, sink, kindWord);
        AppendUnits(sink, "{");
        AppendWord(w, sink, kStar);
        AppendWord(w, sink, kBlipuid);
        AppendUnits(sink, " ");
        WriteRtfHexData(picture->uid, 16, sink);
        AppendUnits(sink, "}\r\n");
        WriteRtfHexData(data, dataSize, sink);
    }
    if (withGroup) AppendUnits(sink, "}");
}

// Unlike the group above, picw and pich are in pixels here and the kind word is dibitmap whatever
// the picture. If no bitmap can be had, the group ends after the size words.
void WritePocketWordPicture(const RtfWriter* w, PictureRecord* picture, int32_t width, int32_t height, const int32_t* crop,
                            MemoryWriter* sink) {
    if (!picture || !sink) return;
    const int32_t cl = crop ? crop[0] : 0, ct = crop ? crop[1] : 0, cr = crop ? crop[2] : 0, cb = crop ? crop[3] : 0;
    int32_t dpiX, dpiY;
    ScreenDpi(&dpiX, &dpiY);
    const bool usable = IsUsable(picture);
    const int32_t twW = MulDivRound(width, 1440, 1200), twH = MulDivRound(height, 1440, 1200);
    int32_t picW, picH, goalW, goalH, unitsX = 2540, unitsY = 2540;
    if (!usable) {
        goalW = twW + cl + cr;
        goalH = twH + ct + cb;
        picW = MulDivRound(goalW, dpiX, 1440);
        picH = MulDivRound(goalH, dpiY, 1440);
    } else {
        if (KindOf(picture) == kKindOther) {
            picW = MulDivRound(twW + cl + cr, 2540, 1440);
            picH = MulDivRound(twH + ct + cb, 2540, 1440);
        } else {
            NativeSize(picture, &picW, &picH, &unitsX, &unitsY);
        }
        // The goal must be worked out before picW and picH are overwritten with pixels in the next
        // two lines. Where the units already are the screen's, the pixel size comes out unchanged.
        goalW = MulDivRound(picW, 1440, unitsX);
        goalH = MulDivRound(picH, 1440, unitsY);
        picW = MulDivRound(picW, dpiX, unitsX);
        picH = MulDivRound(picH, dpiY, unitsY);
    }
    const int32_t shownW = goalW - cl - cr, shownH = goalH - ct - cb;
    AppendUnits(sink, "{");
    AppendWord(w, sink, kPict);
    AppendWordValue(w, sink, kDibitmap, 0);
    const int32_t crops[4] = {cl, ct, cr, cb};
    AppendSizeWords(w, sink, CroppedScale(twW, shownW), CroppedScale(twH, shownH), crops, picW, picH, goalW, goalH);
    MemoryWriter dib;
    const uint8_t* bits = nullptr;
    int32_t size = 0;
    if (usable && KindOf(picture) == kKindBmp && picture->byteCount > 14) {
        bits = picture->bytes + 14;
        size = picture->byteCount - 14;
    } else if (usable && WritePictureDib(picture, &dib) == 0) {
        bits = SinkBytes(dib);
        size = dib.GetSize();
    }
    if (bits && size >= int32_t(sizeof(BITMAPINFOHEADER))) {
        BITMAPINFOHEADER header;
        // Copied out, since bits may point 14 bytes into the picture and need not be aligned for
        // the structure.
        std::memcpy(&header, bits, sizeof header);
        AppendWordValue(w, sink, kWbmbitspixel, header.biBitCount);
        AppendWordValue(w, sink, kWbmplanes, header.biPlanes);
        // Bytes per row, rounded up to a multiple of four: 10 pixels of 24 bits are 240 bits, (240
        // + 31) / 32 is 8, and 8 * 4 is 32.
        AppendWordValue(w, sink, kWbmwidthbytes, (int32_t(header.biBitCount) * header.biWidth + 31) / 32 * 4);
        // Counts the bitmap's bytes, although each one takes two bytes in this sink.
        AppendWordValue(w, sink, kBin, size);
        // The bytes follow the count directly, one unit each.
        for (int32_t i = 0; i < size; ++i) {
            const uint16_t u = bits[i];
            sink->Write(&u, 2);
        }
    }
    AppendUnits(sink, "}");
}
