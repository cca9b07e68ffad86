// Drawings that sit in the text like a character: a picture frame is
// written as its shape picture with the frame's properties and, for readers
// without shapes, as a metafile (or, when the document only links the
// file, as the field that includes it); an OLE frame as an object group
// with its data and its pictures; in the Pocket Word form a picture as raw
// bitmap bytes.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "docstruct/inline_object.h"
#include "docmodel/font_table.h"
#include "drawing/edit/drawing_clipboard.h"
#include "drawing/host/tracking_records.h"
#include "graphics/device_context.h"
#include "graphics/measure_contexts.h"
#include "drawing/objects/ole_frame.h"
#include "drawing/objects/ole_object_streams.h"
#include "drawing/objects/picture_frame.h"
#include "shapes/shape_factory.h"
#include "graphics/screen_contexts.h"
#include "layout/drawing_object_picture.h"
#include "pictures/picture_record.h"
#include "rtf/writer/rtf_pictures.h"
#include "rtf/writer/rtf_writer.h"

namespace {

constexpr int kIncludePictureWord = 4;  // field word of list 15016
// Words of list 15015.
enum : int {
    kStarWord = 0,
    kNonshppictWord = 400,
    kObjautlinkWord = 406,
    kObjclassWord = 407,
    kObjdataWord = 408,
    kObjectWord = 409,
    kObjembWord = 410,
    kObjhWord = 411,
    kObjlinkWord = 412,
    kObjscalexWord = 413,
    kObjscaleyWord = 414,
    kObjwWord = 415,
    kPicpropWord = 452,
    kPictWord = 456,
    kResultWord = 538,
    kShplidWord = 592,
    kShppictWord = 594,
};

// The sink's UTF-16 text put into the file as it was formatted.
// A linked file as the instruction of an including field: the path quoted
// with its backslashes doubled (the field's own escape), and the switch
// that keeps the picture out of the document.
int WriteLinkedPictureField(RtfWriter* w, const wchar_t* path) {
    std::wstring argument = L"\"";
    for (const wchar_t* p = path; *p; ++p) {
        if (*p == L'\\') argument += L'\\';
        argument += *p;
    }
    argument += L"\" \\d";
    if (BeginRtfField(w, kIncludePictureWord, argument.c_str())) return 1;
    return EndRtfField(w);
}

}  // namespace

int WriteRtfSinkText(RtfWriter* w, const MemoryWriter& sink) {
    const uint8_t* data = nullptr;
    sink.GetData(&data, 0);
    if (!data || sink.GetSize() < 2) return 0;
    return WriteRtfPreparedText(w, reinterpret_cast<const uint16_t*>(data), sink.GetSize() / 2);
}

int WriteRtfPictureFrame(RtfWriter* w, PictureFrameObject* frame, int asShape) {
    const bool linked = !frame->kept && frame->sourceName.GetLength();
    // A linked picture is its field alone: a shape would hold a second copy.
    if (linked) return asShape == 1 ? 0 : WriteLinkedPictureField(w, frame->sourceName.GetText());
    PictureRecord* picture = frame->picture;
    if (!picture) return 0;
    const int32_t width = frame->bounds.right - frame->bounds.left, height = frame->bounds.bottom - frame->bounds.top;
    // The crop is kept in ten-thousandths of the picture's size.
    const ScreenMetrics& screen = GetScreenMetrics();
    const int32_t w1200 = MulDivRound(picture->width, 1200, screen.dpiX > 0 ? screen.dpiX : 96);
    const int32_t h1200 = MulDivRound(picture->height, 1200, screen.dpiY > 0 ? screen.dpiY : 96);
    const PictureAttributes& a = frame->pictureAttributes;
    const int32_t kept[4] = {a.cropLeft, a.cropTop, a.cropRight, a.cropBottom};
    int32_t crop[4];
    for (int i = 0; i < 4; ++i)
        crop[i] = MulDivRound(MulDivRound(kept[i], (i & 1) ? h1200 : w1200, 10000), 1440, 1200);
    MemoryWriter sink;
    if (w->mode == 2) {
        WritePocketWordPicture(w, picture, width, height, crop, &sink);
        const uint8_t* data = nullptr;
        sink.GetData(&data, 0);
        for (int32_t i = 0; data && i + 1 < sink.GetSize(); i += 2) WriteRtfRawByte(w, data[i]);
        return w->writeFailed;
    }
    if (asShape == 2) {
        WriteRtfPictureGroup(w, picture, width, height, &sink, 1, 1, crop, 1);
        return WriteRtfSinkText(w, sink);
    }
    if (asShape == 1) {
        // The picture with the frame's shape properties, for readers of shapes.
        WriteRtfPictureGroup(w, picture, width, height, &sink, 0, 1, crop, 1);
        if (sink.GetSize() < 2) return 0;
        // Shape identifiers count from 1025, as writers of the format do.
        if (w->shapeIdCounter < 1024) w->shapeIdCounter = 1024;
        if (OpenRtfGroup(w) || WriteRtfControlWord(w, kStarWord, 0, 0) || WriteRtfControlWord(w, kShppictWord, 0, 0) ||
            OpenRtfGroup(w) || WriteRtfControlWord(w, kPictWord, 0, 0) || OpenRtfGroup(w) ||
            WriteRtfControlWord(w, kStarWord, 0, 0) || WriteRtfControlWord(w, kPicpropWord, 0, 0) ||
            WriteRtfControlWord(w, kShplidWord, 1, ++w->shapeIdCounter) ||
            WriteRtfShapeProperties(w, frame, width, height, 0, 0) || CloseRtfGroup(w) || WriteRtfSinkText(w, sink) ||
            CloseRtfGroup(w) || CloseRtfGroup(w))
            return 1;
        return 0;
    }
    // A metafile for readers without shapes.
    PictureRecord* fallback = MakeWmfFallbackPicture(picture);
    if (!fallback) return 0;
    WriteRtfPictureGroup(w, fallback, width, height, &sink, 1, 1, crop, 1);
    if (fallback != picture) DestroyPictureRecord(fallback);
    if (sink.GetSize() < 2) return 0;
    return OpenRtfGroup(w) || WriteRtfControlWord(w, kNonshppictWord, 0, 0) || WriteRtfSinkText(w, sink) ||
           CloseRtfGroup(w);
}

namespace {

// Skips a counted string of OLE 1 records; false past the data.
bool SkipCounted(MemoryReader* in) {
    uint32_t n = 0;
    return in->ReadU32(&n) && n <= uint32_t(in->Remaining()) && in->Read(nullptr, int32_t(n)) == 1;
}

}  // namespace

int32_t Ole1ObjectLength(const uint8_t* bytes, int32_t count) {
    MemoryReader in(bytes, count);
    uint32_t version = 0, format = 0, size = 0;
    constexpr uint32_t kEmbedded = 2, kNoPresentation = 0, kPresentation = 5;
    if (!in.ReadU32(&version) || !in.ReadU32(&format) || format != kEmbedded || !SkipCounted(&in) ||
        !SkipCounted(&in) || !SkipCounted(&in) || !in.ReadU32(&size) || size > uint32_t(in.Remaining()) ||
        (size && in.Read(nullptr, int32_t(size)) != 1))
        return count;
    if (!in.ReadU32(&version) || !in.ReadU32(&format)) return count;
    if (format == kNoPresentation) return count - in.Remaining();
    if (format != kPresentation || !SkipCounted(&in) || !in.Read(nullptr, 8) || !in.ReadU32(&size) ||
        size > uint32_t(in.Remaining()) || (size && in.Read(nullptr, int32_t(size)) != 1))
        return count;
    return count - in.Remaining();
}

int WriteRtfOleObject(RtfWriter* w, DrawObject* object, int bothResults, int resultAsShape) {
    OleFrameObject* frame = AsOleFrame(object);
    if (!frame) return 0;
    const int32_t width = frame->bounds.right - frame->bounds.left, height = frame->bounds.bottom - frame->bounds.top;
    if (OpenRtfGroup(w) || WriteRtfControlWord(w, kObjectWord, 0, 0)) return 1;
    static const int kKindWords[3] = {kObjembWord, kObjlinkWord, kObjautlinkWord};
    const int kind = frame->GetOleKind();
    if (kind >= 0 && kind <= 2 && WriteRtfControlWord(w, kKindWords[kind], 0, 0)) return 1;
    // The object's own size; the frame shows it scaled.
    int32_t extentWidth = 0, extentHeight = 0;
    if (frame->item) frame->GetDefaultSize(&extentWidth, &extentHeight);
    if (extentWidth <= 0 || extentHeight <= 0) extentWidth = width, extentHeight = height;
    if (extentWidth > 0 && width != extentWidth && WriteRtfControlWord(w, kObjscalexWord, 1, MulDivRound(100, width, extentWidth)))
        return 1;
    if (extentHeight > 0 && height != extentHeight &&
        WriteRtfControlWord(w, kObjscaleyWord, 1, MulDivRound(100, height, extentHeight)))
        return 1;
    if (WriteRtfControlWord(w, kObjwWord, 1, MulDivRound(extentWidth, 1440, 1200)) ||
        WriteRtfControlWord(w, kObjhWord, 1, MulDivRound(extentHeight, 1440, 1200)))
        return 1;
    // The data as OLE 1 records; their class name is the object's class.
    MemoryWriter data;
    if (frame->item && frame->container) WriteOle1ObjectData(&data, frame->container, frame->item, 0);
    const uint8_t* bytes = nullptr;
    data.GetData(&bytes, 0);
    wchar_t className[257] = {};
    if (bytes && data.GetSize() >= 12) {
        const uint32_t length = LoadU32(bytes + 8);
        for (uint32_t i = 0; i < length && i < 256 && 12 + i < uint32_t(data.GetSize()) && bytes[12 + i]; ++i)
            className[i] = wchar_t(bytes[12 + i]);
    }
    if (className[0] && (OpenRtfGroup(w) || WriteRtfControlWord(w, kStarWord, 0, 0) ||
                         WriteRtfControlWord(w, kObjclassWord, 0, 0) || WriteRtfText(w, className) || CloseRtfGroup(w)))
        return 1;
    if (OpenRtfGroup(w) || WriteRtfControlWord(w, kStarWord, 0, 0) || WriteRtfControlWord(w, kObjdataWord, 0, 0)) return 1;
    if (bytes && data.GetSize() > 0) {
        MemoryWriter hex;
        WriteRtfHexData(bytes, Ole1ObjectLength(bytes, data.GetSize()), &hex);
        if (WriteRtfDelimiter(w) || WriteRtfSinkText(w, hex)) return 1;
    }
    if (CloseRtfGroup(w) || OpenRtfGroup(w) || WriteRtfControlWord(w, kResultWord, 0, 0)) return 1;
    if (bothResults) {
        if (WriteRtfPictureFrame(w, frame, 1) || WriteRtfPictureFrame(w, frame, 0)) return 1;
    } else if (WriteRtfPictureFrame(w, frame, resultAsShape ? 1 : 0)) {
        return 1;
    }
    return CloseRtfGroup(w) || CloseRtfGroup(w);
}

int WriteRtfInlineDrawing(RtfWriter* w, InlineObject* object) {
    DrawObject* drawing = static_cast<DrawingInlineObject*>(object)->drawObject;
    if (!drawing) return 0;
    const int32_t type = drawing->GetTypeCode();
    if (type >= kTypeOleFrameFirst && type <= kTypeOleFrameLast) {
        if (w->mode == 2) return WriteRtfPictureFrame(w, AsPictureFrame(drawing), 0);
        return WriteRtfOleObject(w, drawing, 1, 1);
    }
    if (type != kTypePictureFrame) {
        // Any other drawing goes as a picture of it; a failure there
        // leaves it out, and the export goes on.
        w->renderingInlineObject = object;
        if (PictureFrameObject* frame = RenderObjectBitmap(drawing)) {
            if (w->mode == 2) WriteRtfPictureFrame(w, frame, 0);
            else if (!WriteRtfPictureFrame(w, frame, 1)) WriteRtfPictureFrame(w, frame, 0);
            frame->Release();
        }
        w->renderingInlineObject = nullptr;
        return w->writeFailed;
    }
    PictureFrameObject* frame = AsPictureFrame(drawing);
    if (!frame) return 0;
    if (w->mode == 2) return WriteRtfPictureFrame(w, frame, 0);
    return WriteRtfPictureFrame(w, frame, 1) || WriteRtfPictureFrame(w, frame, 0);
}
