// Drawings that sit in the text like a character: a picture frame is
// written as its picture (or, when the document only links the file, as
// the field that includes it), in the Pocket Word form as raw bitmap bytes.
// The shape-picture form with the frame's shape properties waits for the
// shape-property writer; until then the plain picture group, which every
// reader shows, stands for it.
#include <string>

#include "base/int_math.h"
#include "base/memory_stream.h"
#include "docstruct/inline_object.h"
#include "drawing/objects/picture_frame.h"
#include "shapes/shape_factory.h"
#include "layout/view_device_contexts.h"
#include "pictures/picture_record.h"
#include "rtf/writer/rtf_pictures.h"
#include "rtf/writer/rtf_writer.h"

namespace {

constexpr int kIncludePictureWord = 4;  // field word of list 15016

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

int WriteRtfPictureFrame(RtfWriter* w, PictureFrameObject* frame) {
    if (!frame->kept && frame->sourceName.GetLength()) return WriteLinkedPictureField(w, frame->sourceName.GetText());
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
    WriteRtfPictureGroup(w, picture, width, height, &sink, 1, 1, crop, 1);
    return WriteRtfSinkText(w, sink);
}

int WriteRtfInlineDrawing(RtfWriter* w, InlineObject* object) {
    DrawObject* drawing = static_cast<DrawingInlineObject*>(object)->drawObject;
    if (!drawing || drawing->GetTypeCode() != kTypePictureFrame) return 0;  // drawn objects wait for their renderer
    PictureFrameObject* frame = AsPictureFrame(drawing);
    return frame ? WriteRtfPictureFrame(w, frame) : 0;
}
