#include "ole/packaged_file_check.h"

#include <cstdint>
#include <vector>

#include "base/byte_order.h"

namespace {

// The class of packaged files (the system's packager).
constexpr CLSID kPackageClassId = {0x0003000C, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr uint32_t kPathLimit = MAX_PATH;
// The packaged file's header (type, label, paths and lengths) is read whole
// when the stream is at most this long, else this much of it.
constexpr uint32_t kHeaderBytes = 4096;
// The names after the data: temporary path, label and path in UTF-16.
constexpr int kTrailingNames = 3;

// The packaged file's native data (after the stream's size field): type,
// label and path ending in a zero, two words, the temporary path with its
// length, the data with theirs, then up to three names in UTF-16, each
// with its length. `head` holds the first bytes of the data, `size` is the
// whole length; `tail` reads the bytes after the data.
template <typename ReadAt>
bool PackageHoldsTogether(const std::vector<uint8_t>& head, uint64_t size, ReadAt tail) {
    uint64_t at = 2;  // the type
    auto zeroEnded = [&] {
        for (uint64_t n = 0; at + n < head.size() && n <= kPathLimit; ++n)
            if (head[size_t(at + n)] == 0) {
                at += n + 1;
                return true;
            }
        return false;
    };
    if (at > head.size() || !zeroEnded() || !zeroEnded()) return false;
    at += 4;  // the two words
    if (at + 4 > head.size()) return false;
    const uint32_t tempLength = LoadU32(&head[size_t(at)]);
    at += 4;
    if (tempLength > kPathLimit || at + tempLength + 4 > head.size()) return false;
    at += tempLength;
    const uint32_t dataLength = LoadU32(&head[size_t(at)]);
    at += 4;
    if (dataLength > size - at) return false;
    at += dataLength;
    for (int k = 0; k < kTrailingNames && at + 4 <= size; ++k) {
        uint8_t length[4];
        if (!tail(at, length, 4)) return false;
        const uint32_t units = LoadU32(length);
        at += 4;
        if (units > kPathLimit || uint64_t(units) * 2 > size - at) return false;
        at += uint64_t(units) * 2;
    }
    return true;
}

}  // namespace

bool NativeDataHoldTogether(IStorage* storage) {
    if (!storage) return true;
    IStream* stream = nullptr;
    if (FAILED(storage->OpenStream(L"\x01Ole10Native", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream)) || !stream)
        return true;
    bool sound = false;
    STATSTG stat = {};
    auto readAt = [&](uint64_t offset, uint8_t* out, uint32_t count) {
        LARGE_INTEGER to;
        to.QuadPart = LONGLONG(offset);
        ULONG got = 0;
        return SUCCEEDED(stream->Seek(to, STREAM_SEEK_SET, nullptr)) && SUCCEEDED(stream->Read(out, count, &got)) &&
               got == count;
    };
    uint8_t sizeField[4];
    if (SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && stat.cbSize.QuadPart >= 4 && readAt(0, sizeField, 4)) {
        const uint64_t size = stat.cbSize.QuadPart - 4;
        sound = LoadU32(sizeField) <= size;
        CLSID kind = CLSID_NULL;
        if (sound && SUCCEEDED(ReadClassStg(storage, &kind)) && IsEqualCLSID(kind, kPackageClassId)) {
            std::vector<uint8_t> head(size_t(size < kHeaderBytes ? size : kHeaderBytes));
            sound = readAt(4, head.data(), uint32_t(head.size())) &&
                    PackageHoldsTogether(head, size, [&](uint64_t at, uint8_t* out, uint32_t count) {
                        return readAt(4 + at, out, count);
                    });
        }
    }
    stream->Release();
    return sound;
}
