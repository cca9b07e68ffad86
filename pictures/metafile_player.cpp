#include "pictures/metafile_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "base/memory.h"
#include "graphics/device_context.h"
#include "pictures/metafile.h"
#include "graphics/metafile_record_check.h"
#include "pictures/metafile_codec.h"
#include "pictures/picture_convert.h"
#include "pictures/picture_handle.h"

namespace {

constexpr uint16_t kDibStretchBlt = 0x0B41, kStretchDib = 0x0F43;
constexpr uint16_t kEscape = 0x0626, kSelectPalette = 0x0234, kRealizePalette = 0x0035;
constexpr uint16_t kTextOut = 0x0521, kExtTextOut = 0x0A32;
constexpr uint32_t kMaxMetafileBytes = 64u << 20;
// Letters are left out when the mapping makes them this many times the
// picture's size (and taller or wider than the floor below): the system
// renders every glyph whole, whatever the device clips, so letters 200,000
// pixels tall grow the program past a gigabyte, and a real picture has no
// letter twice its own size.
constexpr double kMaxLetterToPicture = 2.0;
constexpr double kLetterFloorPixels = 4096.0;

// What the record filter knows of the playback: the picture's turn and its
// size on the device (the larger side of the viewport the caller mapped
// the picture's window into; 0 when not known).
struct MetafilePlayback {
    uint32_t angle;
    double pictureExtent;
};

// Device units per logical unit along x and y of the context's mapping.
void MappingStretch(HDC hdc, double* x, double* y) {
    const int mode = GetMapMode(hdc);
    if (mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC) {
        SIZE window = {}, viewport = {};
        GetWindowExtEx(hdc, &window);
        GetViewportExtEx(hdc, &viewport);
        auto axis = [](LONG w, LONG v) { return w ? std::fabs(double(v) / double(w)) : 1.0; };
        *x = axis(window.cx, viewport.cx);
        *y = axis(window.cy, viewport.cy);
        return;
    }
    // The fixed modes stretch a unit by at most some tens of pixels.
    POINT p[2] = {{0, 0}, {100, 100}};
    LPtoDP(hdc, p, 2);
    *x = std::fabs(double(p[1].x - p[0].x)) / 100.0;
    *y = std::fabs(double(p[1].y - p[0].y)) / 100.0;
}

// Whether the selected font's letters stay within the limit above.
bool LettersFitPicture(HDC hdc, double pictureExtent) {
    LOGFONTW font = {};
    HGDIOBJ selected = GetCurrentObject(hdc, OBJ_FONT);
    if (!selected || GetObjectW(selected, sizeof font, &font) != int(sizeof font)) return true;
    double x = 1, y = 1;
    MappingStretch(hdc, &x, &y);
    const double tallest = std::fmax(std::fabs(double(font.lfHeight)) * y, std::fabs(double(font.lfWidth)) * x);
    return tallest <= std::fmax(kLetterFloorPixels, kMaxLetterToPicture * pictureExtent);
}

}  // namespace

HENHMETAFILE OpenCheckedEnhancedMetafile(const uint8_t* bits, uint32_t size) {
    if (!bits || size == 0 || size > kMaxMetafileBytes) return nullptr;
    uint32_t cleanSize = 0;
    uint8_t* clean = SanitiseEnhancedMetafile(bits, size, &cleanSize);
    if (!clean) return nullptr;
    HENHMETAFILE result = SetEnhMetaFileBits(UINT(cleanSize), clean);
    FreeMem(clean);
    return result;
}

BOOL PlayCheckedEnhancedMetafile(HDC hdc, HENHMETAFILE metafile, const RECT* box) {
    if (!hdc || !metafile || !box) return FALSE;
    return PlayEnhMetaFile(hdc, metafile, box);
}

void PlayTurnedBitmapRecord(HDC hdc, HANDLETABLE* table, const METARECORD* record, uint32_t recordBytes, int count,
                            uint32_t angle) {
    const auto* r = reinterpret_cast<const uint8_t*>(record);
    uint16_t function = LoadU16(r + 4);
    uint32_t dibWord = function == kDibStretchBlt ? 13 : 14;
    uint32_t q = (angle / 9000) & 3;
    if (recordBytes <= dibWord * 2 || q == 0) {
        PlayMetaFileRecord(hdc, table, const_cast<METARECORD*>(record), UINT(count));
        return;
    }
    // Turned clockwise by the quarter turns, on white.
    PictureHandle* picture = DIBFromBitmapRecord(r, recordBytes);
    PictureHandle* turned = picture ? RotatePicture(picture, int32_t(360 - 90 * q), 0xFFFFFF) : nullptr;
    FreePicture(picture);
    if (!turned) return;  // a DIB that does not fit its record is not drawn
    uint32_t bytes = 0;
    uint8_t* rec = BitmapRecordFromDIB(turned, r, &bytes);
    FreePicture(turned);
    if (!rec) return;
    PlayMetaFileRecord(hdc, table, reinterpret_cast<METARECORD*>(rec), UINT(count));
    FreeMem(rec);
}

// A copy of a bitmap record whose run-length bitmap's size is not a whole
// number of 32-bit words, the size rounded up and the bitmap padded with
// zeros after its end: a recording metafile context stores the bitmap at
// its stated size and fails on a record that is not whole words. Empty
// when the record needs none.
std::vector<uint8_t> PaddedRunLengthRecord(const uint8_t* record, uint32_t recordBytes) {
    uint32_t offset = 0, usage = 0;
    MetafileDibLayout dib = {};
    if (!FindMetafileRecordDib(record, recordBytes, &offset, &usage) ||
        !ReadMetafileDibLayout(record + offset, recordBytes - offset, usage, &dib) ||
        (dib.compression != BI_RLE8 && dib.compression != BI_RLE4) || dib.imageSize % 4 == 0)
        return {};
    const uint32_t imageSize = (dib.imageSize + 3) & ~3u;
    const uint32_t end = offset + dib.bitsOffset + imageSize;
    std::vector<uint8_t> copy(record, record + offset + dib.bitsOffset + dib.imageSize);
    copy.resize(std::max(recordBytes, end + (end & 1)), 0);
    StoreU32(copy.data(), uint32_t(copy.size() / 2));
    StoreU32(copy.data() + offset + 20, imageSize);
    return copy;
}

int CALLBACK MetafileRecordFilter(HDC hdc, HANDLETABLE* table, METARECORD* record, int count, LPARAM playback) {
    const auto* play = reinterpret_cast<const MetafilePlayback*>(playback);
    const uint32_t angle = play->angle;
    WORD function = record->rdFunction;
    // Escapes can carry printer commands and abort procedures: never played.
    if (function == kEscape) return 1;
    // The system's player trusts the counts inside a record: one that does
    // not fit its own size is skipped, keeping its object slot taken.
    const uint64_t bytes = uint64_t(record->rdSize) * 2;
    if (bytes > UINT32_MAX ||
        !MetafileRecordFits(reinterpret_cast<const uint8_t*>(record), uint32_t(bytes), count > 0 ? uint32_t(count) : 0)) {
        HoldSlotOfSkippedRecord(table, count, function);
        return 1;
    }
    if ((function == kDibStretchBlt || function == kStretchDib) && angle % 36000 != 0) {
        PlayTurnedBitmapRecord(hdc, table, record, record->rdSize * 2, count, angle);
        return 1;
    }
    if ((function == kTextOut || function == kExtTextOut) && !LettersFitPicture(hdc, play->pictureExtent)) return 1;
    std::vector<uint8_t> padded = PaddedRunLengthRecord(reinterpret_cast<const uint8_t*>(record), uint32_t(bytes));
    if (!padded.empty()) {
        PlayMetaFileRecord(hdc, table, reinterpret_cast<METARECORD*>(padded.data()), UINT(count));
        return 1;
    }
    PlayMetaFileRecord(hdc, table, record, UINT(count));
    return 1;
}

HENHMETAFILE GetEmbeddedEnhancedMetafile(HMETAFILE hmf) {
    constexpr uint32_t kMaxBytes = 64u << 20;
    constexpr uint32_t kCommentId = 0x43464D57;  // "WMFC"
    constexpr uint32_t kHead = 34;               // comment fields before the data
    const UINT size = hmf ? GetMetaFileBitsEx(hmf, 0, nullptr) : 0;
    if (size < 18 || size > kMaxBytes) return nullptr;
    std::vector<uint8_t> bits(size);
    if (GetMetaFileBitsEx(hmf, size, bits.data()) != size) return nullptr;
    std::vector<uint8_t> enhanced;
    uint32_t expected = 0;
    for (uint32_t pos = uint32_t(LoadU16(bits.data() + 2)) * 2; pos + 6 <= size;) {
        const uint32_t words = LoadU32(bits.data() + pos);
        const uint16_t function = LoadU16(bits.data() + pos + 4);
        if (words < 3 || function == 0 || words > (size - pos) / 2) break;
        const uint32_t bytes = words * 2;
        if (function == kEscape && bytes >= 10 + kHead) {
            const uint8_t* p = bits.data() + pos + 6;
            const uint32_t count = LoadU16(p + 2);
            const uint8_t* data = p + 4;
            if (LoadU16(p) == MFCOMMENT && count >= kHead && count <= bytes - 10 && LoadU32(data) == kCommentId &&
                LoadU32(data + 4) == 1) {
                const uint32_t part = LoadU32(data + 22), total = LoadU32(data + 30);
                if (part > count - kHead || total > kMaxBytes || (expected && total != expected) ||
                    part > total - enhanced.size())
                    return nullptr;
                expected = total;
                enhanced.insert(enhanced.end(), data + kHead, data + kHead + part);
            }
        }
        pos += bytes;
    }
    if (enhanced.empty() || enhanced.size() != expected) return nullptr;
    // The system plays only records that pass the check every enhanced
    // metafile of a document passes.
    return OpenCheckedEnhancedMetafile(enhanced.data(), uint32_t(enhanced.size()));
}

// A metafile converted from an enhanced one draws as that one, in the
// window the context's mapping gives it: the converted records can lose
// where their text stands. Not for a turned picture, whose records are
// turned one by one.
bool PlayEmbeddedEnhancedMetafile(HDC hdc, HMETAFILE hmf, uint32_t angle) {
    if (angle % 36000 != 0) return false;
    HENHMETAFILE enhanced = GetEmbeddedEnhancedMetafile(hmf);
    if (!enhanced) return false;
    POINT org = {};
    SIZE ext = {};
    GetWindowOrgEx(hdc, &org);
    GetWindowExtEx(hdc, &ext);
    const RECT box = {org.x, org.y, org.x + ext.cx, org.y + ext.cy};
    const bool played = PlayEnhMetaFile(hdc, enhanced, &box) != 0;
    DeleteEnhMetaFile(enhanced);
    return played;
}

int CALLBACK PlainPlaybackFilter(HDC hdc, HANDLETABLE* table, METARECORD* record, int count, LPARAM playback) {
    if (record->rdFunction == kSelectPalette || record->rdFunction == kRealizePalette) return 1;
    return MetafileRecordFilter(hdc, table, record, count, playback);
}

BOOL PlayCheckedMetafile(HDC hdc, HMETAFILE hmf, uint32_t angle, bool withPalette) {
    if (!hdc || !hmf) return FALSE;
    if (PlayEmbeddedEnhancedMetafile(hdc, hmf, angle)) return TRUE;
    MetafilePlayback playback = {angle, 0.0};
    const int mode = GetMapMode(hdc);
    SIZE viewport = {};
    if ((mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC) && GetViewportExtEx(hdc, &viewport))
        playback.pictureExtent = std::fmax(std::fabs(double(viewport.cx)), std::fabs(double(viewport.cy)));
    return EnumMetaFile(hdc, hmf, withPalette ? MetafileRecordFilter : PlainPlaybackFilter, LPARAM(&playback));
}

BOOL PlayMetafileFiltered(HDC hdc, HMETAFILE hmf, uint32_t angle) { return PlayCheckedMetafile(hdc, hmf, angle, false); }
