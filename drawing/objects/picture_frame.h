// Picture frames: a shape showing a shared picture, cropped, scaled and
// recoloured as its picture attributes say, between its fill and its line
// (type 17). OLE frames derive from it and show their object's picture.
#pragma once
#include <cstdint>

#include "base/text_holder.h"
#include "pictures/picture_attributes.h"
#include "shapes/shape.h"

class PictureRecord;

// The natural size without a picture, in screen pixels.
constexpr int32_t kEmptyPictureWidth = 240;
constexpr int32_t kEmptyPictureHeight = 160;

class PictureFrameObject : public Shape {
public:
    // No fill and no line.
    PictureFrameObject();
    ~PictureFrameObject() override;
    // The picture's pixel size at screen resolution less the crop; each
    // side at least 3 units.
    void GetDefaultSize(int32_t* width, int32_t* height) const override;
    // The factory's frame of the same code with the picture shared.
    DrawObject* Clone() const override;
    void DrawPartContent(const ObjectPaintRequest& request, int part) override;

    // Holds a reference on the new picture and drops the old one; the name
    // is the picture's source (file) name, null for none. 1.
    int SetPicture(PictureRecord* newPicture, const wchar_t* newName);
    void CopyFrom(const PictureFrameObject& other);
    // Scales so that the natural size times the scale is the given size.
    void FitSize(int32_t width, int32_t height);
    // The frame at its natural size times the scale (10 to 10000 units a
    // side), its top-left corner kept.
    void ResetToPictureSize();

    PictureRecord* picture = nullptr;
    WideTextHolder sourceName;
    PictureAttributes pictureAttributes;
    int32_t scaleSet = 0;
    int32_t pictureInProperties = 1;
    int32_t scaleX = 1000, scaleY = 1000;  // 1/1000
    // The picture's bytes are kept in the document (0: only linked by name).
    int32_t kept = 1;
};

// The object as a picture or OLE frame, or null.
PictureFrameObject* AsPictureFrame(DrawObject* object);
const PictureFrameObject* AsPictureFrame(const DrawObject* object);
