#include "wordimport/word_picture_import.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "base/byte_order.h"
#include "base/compound_stream.h"
#include "base/int_math.h"
#include "base/memory_stream.h"
#include "drawing/objects/picture_frame.h"
#include "shapes/shape_factory.h"
#include "wordimport/word_drawing_import.h"
#include "graphics/device_context.h"
#include "officedrawing/blip_store.h"
#include "officedrawing/drawing_records_least.h"
#include "pictures/picture_record.h"
#include "wordformat/word_colour_convert.h"
#include "wordformat/word_metafiles.h"
#include "wordformat/word_picture_header.h"
#include "wordimport/word_importer.h"

namespace {

constexpr int16_t kMmBitmap = 99, kMmLinkedTiff = 98, kMmDrawing = 100, kMmDrawingLinked = 94;
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;

void PutU16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }

// The 22-byte placeable header of a Word metafile: its extent, or the goal
// size in 0.01 mm, at the units per inch of its mapping mode.
void BuildPlaceableHeader(const PictureHeader& picf, uint8_t out[22]) {
    int32_t right = picf.xExt, bottom = picf.yExt;
    if (right == 0) right = MulDivRound(picf.dxaGoal, 2540, 1440);
    if (bottom == 0) bottom = MulDivRound(picf.dyaGoal, 2540, 1440);
    uint16_t inch = 2540;
    switch (picf.mm) {
        case 1: inch = uint16_t(GetScreenResolution().x); break;
        case 2: inch = 254; break;
        case 4: inch = 100; break;
        case 5: inch = 1000; break;
        case 6: inch = 1440; break;
        default: break;
    }
    const uint16_t words[10] = {uint16_t(kPlaceableKey), uint16_t(kPlaceableKey >> 16), 0, 0, 0,
                                uint16_t(int16_t(right)), uint16_t(int16_t(bottom)), inch, 0, 0};
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i) {
        PutU16(out + 2 * i, words[i]);
        sum ^= words[i];
    }
    PutU16(out + 20, sum);
}


// The first store entry's picture among the drawing records after the header.
PictureRecord* ReadDrawnPicture(const uint8_t* data, uint32_t size, int16_t mm) {
    MemoryReader reader(data, int32_t(size));
    if (mm != kMmDrawing) {
        uint8_t nameLength = 0;  // a linked picture's name comes first
        if (!reader.ReadU8(&nameLength)) return nullptr;
        reader.Seek(1 + nameLength);
    }
    DrawingRecordHeader entry;
    while (FindDrawingRecord(&reader, kDrawingStoreEntry, &entry)) {
        MemoryReader body(reader.CurrentAddress(), int32_t(entry.length));
        reader.Seek(reader.GetPosition() + int32_t(entry.length));
        int damaged = 0;
        if (PictureRecord* picture = WordStorePicture(ReadStoreEntryPicture(&body, nullptr, nullptr, &damaged)))
            return picture;
    }
    return nullptr;
}

PictureRecord* ReadLinkedFile(const uint8_t* data, uint32_t size) {
    char name[261] = {};
    uint32_t n = 0;
    while (n < size && n < 260 && data[n]) name[n] = char(data[n]), ++n;
    if (!n) return nullptr;
    wchar_t path[261] = {};
    if (!MultiByteToWideChar(CP_ACP, 0, name, int(n), path, 260)) return nullptr;
    return LoadPictureRecordFromFile(path, kKindTif);
}

}  // namespace

PictureRecord* WordStorePicture(PictureRecord* picture) {
    if (!picture || picture->kind != kKindPct) return picture;
    // Macintosh pictures are not drawn: their placeholder stands in.
    DestroyPictureRecord(picture);
    return MakeMacPicturePlaceholder();
}

PictureRecord* MakeMacPicturePlaceholder() {
    uint8_t bytes[kMacPicturePlaceholderSize];
    if (!CopyMacPicturePlaceholder(bytes, sizeof bytes)) return nullptr;
    return CreatePictureRecord(bytes, int32_t(sizeof bytes), kKindWmf, nullptr);
}

bool ReadWordPictureData(WordImporter* im, uint32_t offset, const PictureHeader& picf, std::vector<uint8_t>* data) {
    CompoundStream* stream = im->dataStream;
    if (!stream || picf.lcb <= picf.cbHeader || picf.mm == 0) return false;
    const uint64_t start = uint64_t(offset) + picf.cbHeader, size = picf.lcb - picf.cbHeader;
    if (start + size > stream->GetSize() || size > 0x7FFFFFFF) return false;
    data->assign(static_cast<size_t>(size), 0);
    return stream->Seek(int32_t(start), 0) == int32_t(start) && stream->Read(data->data(), uint32_t(size)) == size;
}

DrawObject* ReadWordPictureShape(WordImporter* im, uint32_t offset, const PictureHeader& picf, int32_t width,
                                 int32_t height) {
    std::vector<uint8_t> data;
    if (picf.mm != kMmDrawing || !ReadWordPictureData(im, offset, picf, &data)) return nullptr;
    return MakeInlineShape(im, data.data(), uint32_t(data.size()), width, height);
}

PictureRecord* ReadWordPicture(WordImporter* im, uint32_t offset, const PictureHeader& picf) {
    std::vector<uint8_t> data;
    if (!ReadWordPictureData(im, offset, picf, &data)) return nullptr;
    const uint64_t size = data.size();
    if (picf.mm == kMmLinkedTiff) return ReadLinkedFile(data.data(), uint32_t(size));
    if (picf.mm == kMmBitmap) {
        uint8_t file[14];
        if (!FillBitmapFileHeader(file, data.data(), uint32_t(size))) return nullptr;
        data.insert(data.begin(), file, file + 14);
        return CreatePictureRecord(data.data(), int32_t(data.size()), kKindBmp, nullptr);
    }
    if (picf.mm == kMmDrawingLinked || picf.mm >= kMmDrawing) return ReadDrawnPicture(data.data(), uint32_t(size), picf.mm);
    return MakeWordMetafilePicture(picf, std::move(data));
}

PictureRecord* MakeWordMetafilePicture(const PictureHeader& picf, std::vector<uint8_t> data) {
    // A metafile that carries Word's comment records states its own
    // length there: what follows it is no part of the picture.
    if (data.size() > 86) {
        uint32_t offset = 0, span = uint32_t(data.size());
        AdjustWordMetafileSpan(data.data(), uint32_t(data.size()), &offset, &span);
        if (span >= 18 && span < data.size()) data.resize(span);
    }
    uint8_t placeable[22];
    BuildPlaceableHeader(picf, placeable);
    data.insert(data.begin(), placeable, placeable + 22);
    return CreatePictureRecord(data.data(), int32_t(data.size()), kKindWmf, nullptr);
}

DrawObject* MakeWordPictureFrame(const PictureHeader& picf, PictureRecord* picture, int32_t width, int32_t height,
                                 int version) {
    DrawObject* object = CreateDrawObject(kTypePictureFrame, 0);
    PictureFrameObject* frame = AsPictureFrame(object);
    if (!frame) return object;
    if (picture) frame->SetPicture(picture, nullptr);
    const int16_t crops[4] = {picf.dxaCropLeft, picf.dyaCropTop, picf.dxaCropRight, picf.dyaCropBottom};
    int32_t* cropped[4] = {&frame->pictureAttributes.cropLeft, &frame->pictureAttributes.cropTop,
                           &frame->pictureAttributes.cropRight, &frame->pictureAttributes.cropBottom};
    for (int i = 0; i < 4; ++i) {
        const int32_t goal = i % 2 ? picf.dyaGoal : picf.dxaGoal;
        // Negative crops are outside distances of the item, not crops.
        *cropped[i] = goal > 0 && crops[i] > 0 ? MulDivRound(crops[i], 10000, goal) : 0;
    }
    const Brc80 borders[4] = {picf.brcTop, picf.brcLeft, picf.brcBottom, picf.brcRight};
    ConvertObjectBorders(&frame->line, borders, 4, version);
    frame->scaleX = picf.mx ? picf.mx : 1000;
    frame->scaleY = picf.my ? picf.my : 1000;
    frame->SetBounds({0, 0, width, height});
    return frame;
}

void SetWordFrameOutline(DrawObject* object, unsigned long colour, int32_t width) {
    Shape* shape = AsShape(object);
    if (!shape) return;
    InitLineAttributes(&shape->line);
    shape->line.present = width >= 0;
    shape->line.color = COLORREF(colour);
    shape->line.width = width > 0 ? width : 1;
}
