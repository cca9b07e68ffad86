#include "graphics/painting_eps_least.h"

#include <cstring>

#include "base/memory_stream.h"
#include "graphics/device_context.h"
#include "pictures/linked_pictures.h"
#include "pictures/picture_draw.h"
#include "pictures/picture_handle.h"
#include "pictures/picture_load_save.h"

namespace {

constexpr uint32_t kEpsMagic = 0xC6D3D0C5;

}  // namespace

int IsEpsStream(MemoryReader& stream) {
    const int32_t at = stream.GetPosition();
    uint8_t head[4] = {};
    const int read = stream.Read(head, 4);
    stream.Seek(at);
    if (!read) return 0;
    uint32_t magic = 0;
    std::memcpy(&magic, head, 4);
    return magic == kEpsMagic || std::memcmp(head, "%!PS", 4) == 0;
}

PictureHandle* LoadEpsPreview(MemoryReader& stream) {
    const int32_t at = stream.GetPosition();
    uint32_t magic = 0, fields[6] = {};
    bool ok = stream.ReadU32(&magic) && magic == kEpsMagic;
    for (uint32_t& f : fields) ok = ok && stream.ReadU32(&f);
    stream.Seek(at);
    // Fields: PostScript offset and length, metafile offset and length,
    // TIFF offset and length, all from the header's start.
    const uint32_t tiffAt = fields[4], tiffLength = fields[5];
    const uint32_t available = uint32_t(stream.Remaining());
    if (!ok || !tiffAt || !tiffLength || tiffAt > available || tiffLength > available - tiffAt) return nullptr;
    return LoadPictureFromMemory(stream.CurrentAddress() + tiffAt, tiffLength);
}

bool SendEpsToPrinter(DeviceContext* dc, MemoryReader& stream, LinkedPictureRecord* link, int32_t x, int32_t y,
                      int32_t w, int32_t h) {
    (void)link;
    PictureHandle* preview = LoadEpsPreview(stream);
    if (!preview) return false;
    int32_t p[4] = {x, y, x + w, y + h};
    MapPointsToDevice(dc, p, 2);
    const RECT d = {p[0] < p[2] ? p[0] : p[2], p[1] < p[3] ? p[1] : p[3], (p[0] < p[2] ? p[2] : p[0]) - 1,
                    (p[1] < p[3] ? p[3] : p[1]) - 1};
    const int drawn = DrawPicture(preview, GetDCHandle(dc), &d, nullptr, PictureDrawing().scalingOption, 1);
    FreePicture(preview);
    return drawn != 0;
}
