/*
 * Turns the stored form of a picture header into a PictureHeader and back, together with picture
 * data small enough to hold. ReadPictureHeader fetches a bounded run of bytes for
 * UnpackPictureHeader, and PackPictureHeader lays the same fields out at the same offsets. Both
 * move an offset past borders whose size depends on the version, so a change of layout has to be
 * made in both and in PictureHeaderSize. A failed read leaves default fields and no data.
 */
#include "wordformat/word_picture_header.h"

#include <cstring>
#include <cwchar>

#include "base/byte_order.h"
#include "base/code_pages.h"
#include "base/compound_stream.h"
#include "base/file_layer.h"
#include "wordformat/word_stream_bytes.h"

// Four borders of 4 or 2 bytes and cProps make the difference: 46 + 16 + 4 + 2 = 68, against 46 +
// 8 + 4 = 58.
uint32_t PictureHeaderSize(int version) { return version >= 8 ? 68 : 58; }

// Puts the fields back to their defaults but carries the data across, by swapping it out before
// the assignment that would drop it. Callers who want it gone call FreePictureHeader as well.
void ResetPictureHeader(PictureHeader* picf, int version) {
    std::vector<uint8_t> keep;
    keep.swap(picf->data);
    *picf = PictureHeader{};
    picf->data.swap(keep);  // the data is freed by FreePictureHeader only
    picf->lcb = picf->cbHeader = uint16_t(PictureHeaderSize(version));
}

void FreePictureHeader(PictureHeader* picf) { std::vector<uint8_t>().swap(picf->data); }

uint32_t UnpackPictureHeader(PictureHeader* picf, const uint8_t* b, uint32_t available, int version) {
    FreePictureHeader(picf);
    ResetPictureHeader(picf, version);
    const uint32_t size = PictureHeaderSize(version);
    if (!b || available < size) return 0;
    picf->lcb = LoadU32(b);
    picf->cbHeader = LoadU16(b + 4);
    picf->mm = LoadI16(b + 6);
    picf->xExt = LoadI16(b + 8);
    picf->yExt = LoadI16(b + 10);
    picf->hMF = LoadI16(b + 12);
    std::memcpy(picf->bm, b + 14, 14);
    picf->dxaGoal = LoadI16(b + 28);
    picf->dyaGoal = LoadI16(b + 30);
    picf->mx = LoadU16(b + 32);
    picf->my = LoadU16(b + 34);
    picf->dxaCropLeft = LoadI16(b + 36);
    picf->dyaCropTop = LoadI16(b + 38);
    picf->dxaCropRight = LoadI16(b + 40);
    picf->dyaCropBottom = LoadI16(b + 42);
    picf->flags = LoadU16(b + 44);
    uint32_t at = 46;
    Brc80* borders[4] = {&picf->brcTop, &picf->brcLeft, &picf->brcBottom, &picf->brcRight};
    // UnpackBorder80 reports the bytes it took, and the fields behind move with it: dxaOrigin lies
    // at 62 after four-byte borders and at 54 after two-byte ones.
    for (Brc80* brc : borders) at += UnpackBorder80(brc, b + at, available - at, version);
    picf->dxaOrigin = LoadI16(b + at);
    picf->dyaOrigin = LoadI16(b + at + 2);
    at += 4;
    if (version >= 8) {
        picf->cProps = LoadI16(b + at);
        at += 2;
    }
    if (picf->cbHeader > at) at = picf->cbHeader;
    // The data is held only when it lies within the bytes given.
    if (picf->lcb > picf->cbHeader) {
        uint32_t n = picf->lcb - picf->cbHeader;
        // The order of the tests matters, since available - at would wrap if at lay past the end.
        // With at 68 and available 1000, 900 bytes of data are taken, while 940 are left out and
        // only the header counts as read.
        if (n < kMaxHeldPictureData && at <= available && n <= available - at) {
            picf->data.assign(b + at, b + at + n);
            at += n;
        }
    }
    return at;
}

uint32_t ReadPictureHeader(PictureHeader* picf, CompoundStream* stream, uint32_t offset, int version) {
    FreePictureHeader(picf);
    ResetPictureHeader(picf, version);
    if (!stream) return 0;
    uint32_t position = stream->Tell();
    uint32_t size = stream->GetSize();
    // An offset at or past the end gives 0 instead of a wrapped difference. The limit below allows
    // 0x10000 for the header because cbHeader, a 16-bit field, can state nearly that much.
    uint32_t available = offset < size ? size - offset : 0;
    // The header and at most the data that may be held, as far as the stream goes.
    uint32_t want = PictureHeaderSize(version) + 0x10000 + kMaxHeldPictureData;
    std::vector<uint8_t> bytes;
    uint32_t used = 0;
    if (ReadStreamRange(stream, offset, available < want ? available : want, &bytes))
        used = UnpackPictureHeader(picf, bytes.data(), uint32_t(bytes.size()), version);
    stream->Seek(int32_t(position), 0);
    return used;
}

namespace {

// A null path, a file that does not open and an empty file all give an empty vector, which the
// callers' size tests refuse. A short read trims the result.
std::vector<uint8_t> ReadWholeFileBytes(const wchar_t* path) {
    std::vector<uint8_t> bytes;
    FileObject* file = path ? FileOpen(path, L"rb") : nullptr;
    if (!file) return bytes;
    int32_t size = GetFileObjectSize(file);
    if (size > 0) {
        bytes.resize(size_t(size));
        int32_t got = FileRead(bytes.data(), 1, size, file);
        bytes.resize(got > 0 ? size_t(got) : 0);
    }
    FileClose(file);
    return bytes;
}

}  // namespace

int PackPictureHeader(const PictureHeader* picf, uint8_t* out, uint32_t capacity, uint32_t* length, int version,
                      const wchar_t* path) {
    if (!picf || picf->lcb == 0 || picf->lcb < PictureHeaderSize(version)) return 0;
    std::vector<uint8_t> b(picf->lcb, 0);
    StoreU32(&b[0], picf->lcb);
    StoreU16(&b[4], picf->cbHeader);
    StoreU16(&b[6], uint16_t(picf->mm));
    StoreU16(&b[8], uint16_t(picf->xExt));
    StoreU16(&b[10], uint16_t(picf->yExt));
    StoreU16(&b[12], uint16_t(picf->hMF));
    std::memcpy(&b[14], picf->bm, 14);
    const int16_t words[8] = {picf->dxaGoal, picf->dyaGoal, int16_t(picf->mx), int16_t(picf->my), picf->dxaCropLeft,
                              picf->dyaCropTop, picf->dxaCropRight, picf->dyaCropBottom};
    for (int i = 0; i < 8; ++i) StoreU16(&b[28 + 2 * i], uint16_t(words[i]));
    StoreU16(&b[44], picf->flags);
    uint32_t at = 46;
    const Brc80* borders[4] = {&picf->brcTop, &picf->brcLeft, &picf->brcBottom, &picf->brcRight};
    for (const Brc80* brc : borders) {
        uint32_t n = 0;
        if (!PackBorder80(brc, &b[at], picf->lcb - at, &n, version)) return 0;
        at += n;
    }
    StoreU16(&b[at], uint16_t(picf->dxaOrigin));
    StoreU16(&b[at + 2], uint16_t(picf->dyaOrigin));
    at += 4;
    if (version >= 8) {
        StoreU16(&b[at], uint16_t(picf->cProps));
        at += 2;
    }
    if (at < picf->lcb) {
        uint32_t rest = picf->lcb - at;
        // Held data goes before the file at path. Where it is shorter than the room lcb leaves,
        // the remainder stays zero; where it is longer, it is cut.
        if (!picf->data.empty()) {
            std::memcpy(&b[at], picf->data.data(), rest < picf->data.size() ? rest : picf->data.size());
            at = picf->lcb;
        } else if (!path) {
            return 0;
        } else if (picf->mm == 99) {
            std::vector<uint8_t> file = ReadWholeFileBytes(path);
            if (file.size() < 14 || LoadU16(file.data()) != 0x4D42) return 0;
            size_t n = file.size() - 14 < rest ? file.size() - 14 : rest;
            std::memcpy(&b[at], file.data() + 14, n);
            at = picf->lcb;
        } else if (picf->mm == 100) {
            if (version < 8) return 0;
            b.resize(at);  // the drawing data is written by the caller
        } else if (picf->mm > 100 || picf->mm == 94) {
            // The path is stored behind a single length byte, so it is cut to 255 characters and
            // to the room left. Since at < lcb, rest is at least 1 and rest - 1 cannot wrap.
            uint32_t n = uint32_t(wcslen(path));
            if (n > rest - 1) n = rest - 1;
            b[at] = uint8_t(n > 255 ? 255 : n);
            n = b[at];
            std::vector<char> narrow(2 * size_t(n) + 2);
            int written = n ? WideToMultiByte(0, path, int(n), narrow.data(), int(narrow.size())) : 0;
            for (uint32_t i = 0; i < n; ++i) b[at + 1 + i] = uint8_t(int(i) < written ? narrow[i] : 0);
            at += 1 + n;
            b.resize(at);
        } else {
            std::vector<uint8_t> file = ReadWholeFileBytes(path);
            if (file.size() < 22 || LoadU32(file.data()) != 0x9AC6CDD7) return 0;
            size_t n = file.size() - 22 < rest ? file.size() - 22 : rest;
            std::memcpy(&b[at], file.data() + 22, n);
            at = picf->lcb;
        }
    }
    // Set before the buffer is looked at: a call with out null asks for the size, and a call with
    // too small a buffer still learns it.
    if (length) *length = at;
    if (!out) return 1;
    if (capacity < at) return 0;
    std::memcpy(out, b.data(), at);
    return 1;
}
