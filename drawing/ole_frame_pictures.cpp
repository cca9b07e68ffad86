/*
 * Casts the object to its frame class before reading it, so another kind of object gives null or
 * 0.
 */
#include "drawing/ole_frame_pictures.h"

#include "drawing/objects/ole_frame.h"
#include "drawing/objects/picture_frame.h"

const PictureRecord* GetOleFramePresentation(const DrawObject* object) {
    const OleFrameObject* ole = AsOleFrame(object);
    if (!ole) return nullptr;
    // The picture is handed out without taking a reference; a caller that keeps it must hold its
    // own.
    return ole->presentationPicture ? ole->presentationPicture : ole->picture;
}

int IsOleFrameRunning(const DrawObject* object) {
    const OleFrameObject* ole = AsOleFrame(object);
    return ole && ole->item && ole->container ? 1 : 0;
}

const PictureRecord* GetPictureFramePicture(const DrawObject* object) {
    const PictureFrameObject* frame = AsPictureFrame(object);
    return frame ? frame->picture : nullptr;
}

int IsOleFrame(const DrawObject* object) { return AsOleFrame(object) ? 1 : 0; }
