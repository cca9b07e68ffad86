#include "drawing/ole_frame_pictures.h"

#include "drawing/objects/ole_frame.h"

const PictureRecord* GetOleFramePresentation(const DrawObject* object) {
    const OleFrameObject* ole = AsOleFrame(object);
    if (!ole) return nullptr;
    return ole->presentationPicture ? ole->presentationPicture : ole->picture;
}
