// The least of the picture frame that the readers and writers need until
// the frame objects are built: a shape showing a shared picture, cropped
// in ten-thousandths of the picture, between its fill and its line. Types
// 17 (picture frames) and 50 to 58 (OLE frames, shown by their picture).
// It keeps the readers' placement as their other shapes do.
#pragma once
#include <cstdint>

#include "base/text_holder.h"
#include "pictures/picture_attributes.h"
#include "shapes/frame_object_shapes.h"

class PictureRecord;

class PictureFrameObject : public FrameShape {
public:
    PictureFrameObject();
    ~PictureFrameObject() override;
    // The factory's frame of the same code with the picture shared.
    DrawObject* Clone() const override;
    void DrawPartContent(const ObjectPaintRequest& request, int part) override;

    // Holds a reference on the new picture and drops the old one; the name
    // is the picture's source (file) name, null for none. 1.
    int SetPicture(PictureRecord* newPicture, const wchar_t* newName);
    void CopyFrom(const PictureFrameObject& other);

    PictureRecord* picture = nullptr;
    WideTextHolder sourceName;
    PictureAttributes pictureAttributes;  // the crops are read
    int32_t scaleSet = 0;
    int32_t pictureInProperties = 1;
    int32_t scaleX = 1000, scaleY = 1000;  // 1/1000
    // The picture's bytes are kept in the document (0: only linked by name).
    int32_t kept = 1;
};

// The object as a picture or OLE frame, or null.
PictureFrameObject* AsPictureFrame(DrawObject* object);
const PictureFrameObject* AsPictureFrame(const DrawObject* object);
