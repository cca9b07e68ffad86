/*
 * Builds a picture frame shape and wraps it in a drawing object that sits in the text. The picture
 * is handed over with the call: the frame gets it on success, and it is destroyed on failure.
 */
#include "drawing/inline_picture_frame.h"

#include "docstruct/inline_object.h"
#include "drawing/frame_object_shapes.h"
#include "pictures/picture_record.h"

DrawingInlineObject* NewInlinePictureFrame(Document* doc, PictureRecord* picture, const wchar_t* linkedName,
                                           int32_t width, int32_t height, const int32_t* crop) {
    auto* frame = static_cast<PictureFrameShape*>(CreateFrameShape(kShapePictureFrame, 0));
    auto* object = static_cast<DrawingInlineObject*>(
        frame ? NewInlineObject(doc, kObjectDrawing, InlineObjectSize(kObjectDrawing), kObjectInText) : nullptr);
    // A failed frame also ends here, because object is then null too; the caller must not use the
    // picture after a null answer.
    if (!object) {
        if (frame) frame->Release();
        if (picture) DestroyPictureRecord(picture);
        return nullptr;
    }
    frame->SetPicture(picture, linkedName);
    frame->kept = linkedName ? 0 : 1;  // a linked file stays where it is
    frame->line.present = 0;           // a picture in the text has no outline
    if (crop)
        for (int i = 0; i < 4; ++i) frame->crop[i] = crop[i];
    // Frame bounds, anchor and object all take the same size.
    frame->bounds = {0, 0, width, height};
    frame->geometry.anchor.width = width;
    frame->geometry.anchor.height = height;
    object->drawObject = frame;  // the frame's own reference
    object->width = width;
    object->height = height;
    return object;
}
