#include "wordimport/word_picture_import.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "base/byte_order.h"
#include "base/compound_stream.h"
#include "base/int_math.h"
#include "base/memory_stream.h"
#include "base/paths.h"
#include "drawing/objects/picture_frame.h"
#include "shapes/shape_factory.h"
#include "graphics/device_context.h"
#include "pictures/metafile.h"
#include "officedrawing/blip_store.h"
#include "officedrawing/drawing_reader.h"
#include "officedrawing/shape_objects.h"
#include "officedrawing/shape_properties.h"
#include "pictures/picture_record.h"
#include "services/application_record.h"
#include "wordformat/word_colour_convert.h"
#include "wordformat/word_metafiles.h"
#include "wordformat/word_picture_header.h"
#include "wordimport/word_importer.h"

namespace {

constexpr int16_t kMmBitmap = 99, kMmLinkedTiff = 98, kMmDrawing = 100, kMmDrawingLinked = 94;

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
    StorePlaceableHeader(out, 0, 0, int16_t(right), int16_t(bottom), inch);
}


// The record headers of a run of Office Drawing records, each body
// skipped, until one of the type: 1 with the reader at its body and its
// length, else 0 (also when a body runs past the data).
int FindRecord(MemoryReader* reader, uint16_t type, uint16_t* instance, uint32_t* length) {
    uint16_t first = 0, found = 0;
    uint32_t size = 0;
    while (reader->ReadU16(&first) && reader->ReadU16(&found) && reader->ReadU32(&size)) {
        if (size > uint32_t(reader->Remaining())) return 0;
        if (found == type) {
            if (instance) *instance = uint16_t(first >> 4);
            *length = size;
            return 1;
        }
        reader->Seek(reader->GetPosition() + int32_t(size));
    }
    return 0;
}

// The first store entry's picture among the drawing records after the header.
PictureRecord* ReadDrawnPicture(const uint8_t* data, uint32_t size, int16_t mm) {
    MemoryReader reader(data, int32_t(size));
    if (mm != kMmDrawing) {
        uint8_t nameLength = 0;  // a linked picture's name comes first
        if (!reader.ReadU8(&nameLength)) return nullptr;
        reader.Seek(1 + nameLength);
    }
    uint32_t length = 0;
    while (FindRecord(&reader, 0xF007, nullptr, &length)) {
        // The entry is the picture's own, so it is in use whatever count
        // of uses it holds (writers leave 0 there).
        std::vector<uint8_t> entry(reader.CurrentAddress(), reader.CurrentAddress() + length);
        reader.Seek(reader.GetPosition() + int32_t(length));
        constexpr size_t kUsesAt = 24;
        if (entry.size() >= kUsesAt + 4 && LoadU32(entry.data() + kUsesAt) == 0) StoreU32(entry.data() + kUsesAt, 1);
        MemoryReader body(entry.data(), int32_t(entry.size()));
        if (PictureRecord* picture = ReadBlipPicture(&body)) return picture;
    }
    return nullptr;
}

PictureRecord* ReadLinkedFile(const WordImporter* im, const uint8_t* data, uint32_t size) {
    char name[261] = {};
    uint32_t n = 0;
    while (n < size && n < 260 && data[n]) name[n] = char(data[n]), ++n;
    if (!n) return nullptr;
    wchar_t path[261] = {};
    if (!MultiByteToWideChar(CP_ACP, 0, name, int(n), path, 260)) return nullptr;
    return LoadLinkedPictureFile(path, im->path, kKindTif);
}

bool HasDrive(const wchar_t* path) {
    return (SplitPath(path, nullptr, nullptr, nullptr, nullptr) & (kPathHasDrive | kPathIsNetwork)) != 0;
}

// The file a linked drawn picture names (a length byte, then the name in
// the ANSI code page): from the root on the document's drive, or without a
// drive in the document's folder. Found nowhere, the user is asked once a
// window shows, until told not to ask again in this import.
PictureRecord* ReadLinkedDrawnPicture(WordImporter* im, const uint8_t* data, uint32_t size, wchar_t* linkedPath) {
    if (size < 2 || data[0] == 0 || uint32_t(data[0]) + 1 > size) return nullptr;
    wchar_t name[261] = {};
    const int units = MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(data + 1), data[0], name, 260);
    if (units <= 0) return nullptr;
    name[units] = 0;
    const wchar_t* document = im->path ? im->path : L"";
    wchar_t drive[261] = {}, folder[261] = {}, path[261] = {};
    const bool documentHasDrive =
        document[0] && (SplitPath(document, drive, folder, nullptr, nullptr) & (kPathHasDrive | kPathIsNetwork));
    wcscpy(path, name);
    if (documentHasDrive && name[0] == L'\\' && !HasDrive(name)) {
        wchar_t nameFolder[261] = {}, file[261] = {}, extension[261] = {};
        SplitPath(name, nullptr, nameFolder, file, extension);
        MakePath(path, drive, nameFolder, file, extension);
    } else if (documentHasDrive && !HasDrive(name)) {
        MakePath(path, drive, folder, name, nullptr);
    }
    if (linkedPath) wcscpy(linkedPath, path);
    PictureRecord* picture = LoadLinkedPictureFile(path, document, 0);
    if (picture || im->skipMissingPictures) return picture;
    HWND owner = App().frameWindow;
    if (owner && IsWindowVisible(owner) && AskAboutMissingPicture(owner, document, path) == 2)
        im->skipMissingPictures = true;
    return nullptr;
}

}  // namespace

PictureRecord* ReadBlipPicture(MemoryReader* entry) {
    int damaged = 0;
    return WordStorePicture(ReadStoreEntryPicture(entry, nullptr, nullptr, &damaged));
}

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

void ReadHorizontalRuleProperties(MemoryReader* table, uint16_t count, HorizontalRuleInfo* rule) {
    uint16_t id = 0;
    uint32_t value = 0;
    for (uint16_t i = 0; i < count && table->ReadU16(&id) && table->ReadU32(&value); ++i) {
        switch (id & 0x3FFF) {
            case 915:  // tenths of a per cent of the line
                rule->percent = value != 0;
                if (rule->percent) rule->width = int32_t((value + 5) / 10);
                break;
            case 916: rule->alignment = value == 2 ? 1 : value == 1 ? 2 : 0; break;
            case 917: rule->height = MulDivRound(int32_t(value), 1200, 1440); break;
            case 918:
                if (!rule->percent) rule->width = MulDivRound(int32_t(value), 1200, 1440);
                break;
            case 959:
                rule->isRule = value & 0x28002800u;
                rule->shaded = (value & 0x10001000u) == 0;
                break;
            default: break;
        }
    }
}

int EscherRecord::Open(CompoundStream* from) {
    stream = from;
    start = from ? from->Tell() : 0;
    uint8_t bytes[8];
    if (!from || from->Read(bytes, 8) != 8) return 0;
    header = LoadU32(bytes);
    length = LoadU32(bytes + 4);
    return 1;
}

int EscherRecord::Skip() {
    const uint64_t end = uint64_t(start) + 8 + length;
    if (!stream || end > 0x7FFFFFFF) return 0;
    return stream->Seek(int32_t(end), 0) == int32_t(end);
}

int EscherRecord::IsFinished() const { return !stream || stream->Tell() - start - 8 >= length; }

DrawObject* ReadShapeFromDataStream(WordImporter* im, uint32_t position, uint32_t length, PictureRecord* picture,
                                    HorizontalRuleInfo* rule) {
    CompoundStream* stream = im->dataStream;
    if (!stream || !length || uint64_t(position) + length > stream->GetSize() || length > 0x7FFFFFFF) return nullptr;
    const uint64_t end = uint64_t(position) + length;
    if (stream->Seek(int32_t(position), 0) != int32_t(position)) return nullptr;
    // The shape's container among the records of the range.
    EscherRecord shape;
    for (;;) {
        if (!shape.Open(stream) || uint64_t(shape.start) + 8 + shape.GetLength() > end) return nullptr;
        if (shape.GetType() == fbt::SpContainer) break;
        if (!shape.Skip()) return nullptr;
    }
    ShapePropertySet set;
    BlipStore store;
    if (picture) store.AddPicture(picture, 0);
    std::vector<uint8_t> data;
    while (!shape.IsFinished()) {
        EscherRecord child;
        if (!child.Open(stream) || uint64_t(child.start) + 8 + child.GetLength() > uint64_t(shape.start) + 8 + shape.GetLength())
            break;
        data.resize(child.GetLength());
        if (stream->Read(data.data(), child.GetLength()) != child.GetLength()) break;
        MemoryReader body(data.data(), int32_t(data.size()));
        const uint16_t instance = child.GetInstance(), type = child.GetType();
        switch (type) {
            case fbt::FSP: {
                uint32_t spid = 0, flags = 0;
                if (body.ReadU32(&spid) && body.ReadU32(&flags)) {
                    set.spt = instance;
                    set.spid = int32_t(spid);
                    set.shapeFlags = flags;
                }
                break;
            }
            case fbt::FOPT: set.ReadShapeProperties(&body, instance); break;
            case fbt::NativeProperties: set.ReadNativeProperties(&body, instance); break;
            case fbt::TertiaryFOPT:
                if (rule) ReadHorizontalRuleProperties(&body, instance, rule);
                break;
            default: break;
        }
    }
    if (set.spt == 75) set.Slot(prop::pib)->Set(1);
    return ShapePropertiesToObject(&set, &store);
}

DrawObject* ReadWordPictureShape(WordImporter* im, uint32_t offset, const PictureHeader& picf, int32_t width,
                                 int32_t height) {
    if (picf.mm != kMmDrawing || picf.lcb <= picf.cbHeader) return nullptr;
    DrawObject* object = ReadShapeFromDataStream(im, offset + picf.cbHeader, picf.lcb - picf.cbHeader, nullptr, nullptr);
    const int32_t type = object ? object->GetTypeCode() : 0;
    if (type == kTypePictureFrame || (type >= kTypeOleFrameFirst && type <= kTypeOleFrameLast)) {
        // A picture frame without a picture: the picture header's frame stands instead.
        object->Release();
        return nullptr;
    }
    if (object) object->SetBounds({0, 0, width, height});
    return object;
}

PictureRecord* ReadWordPicture(WordImporter* im, uint32_t offset, const PictureHeader& picf, wchar_t* linkedPath) {
    if (linkedPath) linkedPath[0] = 0;
    std::vector<uint8_t> data;
    if (!ReadWordPictureData(im, offset, picf, &data)) return nullptr;
    const uint64_t size = data.size();
    if (picf.mm == kMmLinkedTiff) return ReadLinkedFile(im, data.data(), uint32_t(size));
    if (picf.mm == kMmBitmap) {
        uint8_t file[14];
        if (!FillBitmapFileHeader(file, data.data(), uint32_t(size))) return nullptr;
        data.insert(data.begin(), file, file + 14);
        return CreatePictureRecord(data.data(), int32_t(data.size()), kKindBmp, nullptr);
    }
    if (picf.mm == kMmDrawingLinked || picf.mm >= kMmDrawing) {
        // A linked picture's copy in the data stands in for its file.
        PictureRecord* copy = ReadDrawnPicture(data.data(), uint32_t(size), picf.mm);
        if (copy || picf.mm == kMmDrawing) return copy;
        return ReadLinkedDrawnPicture(im, data.data(), uint32_t(size), linkedPath);
    }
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
