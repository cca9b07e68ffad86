/*
 * Makes a picture frame and the text item that holds it, then joins them once both exist. If
 * either is missing, the one that was made is released and the picture destroyed, so the caller
 * must not use the picture after a null result. On success the item keeps the frame's first
 * reference, which is why nothing is released.
 */
#include "shapes/inline_picture_frame.h"

#include "docstruct/inline_object.h"
#include "drawing/objects/picture_frame.h"
#include "pictures/picture_record.h"
#include "shapes/shape_factory.h"

DrawingInlineObject* NewInlinePictureFrame(Document* doc, PictureRecord* picture, const wchar_t* linkedName,
                                           int32_t width, int32_t height, const int32_t* crop) {
    DrawObject* made = CreateDrawObject(kTypePictureFrame, 0);
    PictureFrameObject* frame = AsPictureFrame(made);
    if (!frame && made) made->Release();
    auto* object = static_cast<DrawingInlineObject*>(
        frame ? NewInlineObject(doc, kObjectDrawing, InlineObjectSize(kObjectDrawing), kObjectInText) : nullptr);
    if (!object) {
        if (frame) frame->Release();
        if (picture) DestroyPictureRecord(picture);
        return nullptr;
    }
    frame->SetPicture(picture, linkedName);
    frame->kept = linkedName ? 0 : 1;  // a linked file stays where it is
    frame->line.present = 0;           // a picture in the text has no outline
    if (crop) {
        frame->pictureAttributes.cropLeft = crop[0];
        frame->pictureAttributes.cropTop = crop[1];
        frame->pictureAttributes.cropRight = crop[2];
        frame->pictureAttributes.cropBottom = crop[3];
    }
    // The bounds start at 0, 0 and carry only the size, which the item repeats in its own width
    // and height.
    frame->SetBounds({0, 0, width, height});
    object->drawObject = frame;  // the frame's own reference
    object->width = width;
    object->height = height;
    return object;
}
