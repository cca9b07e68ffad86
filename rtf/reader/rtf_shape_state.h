// What the RTF reader keeps while it reads shapes and shape groups: the
// property set of the shape being read, the groups being filled with their
// coordinate spaces, the anchor words, the shape's text frame and the
// pictures its properties name.
#pragma once
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "drawing/objects/group_object.h"
#include "officedrawing/blip_store.h"

class DrawObject;
class GroupObject;
class ShapePropertySet;
struct ComplexArray;
struct FrameObject;
struct RtfReader;
struct RtfReaderGroupState;

// Where a top-level shape or group goes, from its anchor words and
// position properties (lengths in twips).
struct RtfShapeAnchor {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t z = 0;
    int32_t belowText = 0, lockAnchor = 0;
    int32_t hRef = -1, vRef = -1, hPos = 0, vPos = 0;
    int32_t wrap = 0, wrapSide = 0;
    int32_t anchorParagraph = -1;
};

struct RtfShapeState {
    ShapePropertySet* shapeProperties = nullptr;
    GroupObject* groupObject = nullptr;
    int32_t shapeIsGroup = 0;
    // anchor words of the shape or group being read
    int32_t shapeId = 0, shapeLeft = 0, shapeTop = 0, shapeRight = 0, shapeBottom = 0, shapeZ = 0;
    int32_t shapeInHeader = 0, shapeBelowText = 0, shapeLockAnchor = 0;
    int32_t shapeHorizontalReference = -1, shapeVerticalReference = -1, shapeWrap = 0, shapeWrapSide = 0;
    int32_t shapeHorizontalPosition = 0, shapeVerticalPosition = 0;
    // \shpbxignore, \shpbyignore: the \shpbx and \shpby words are for old
    // readers; posrelh and posrelv, where given, say the reference
    int32_t shapeHorizontalWordIgnored = 0, shapeVerticalWordIgnored = 0;
    int32_t groupRect[4] = {}, childRect[4] = {};
    // groups being filled, outermost first, with their coordinate spaces;
    // the outermost group's anchor
    static constexpr int32_t groupStackCapacity = kMaxGroupNesting;
    int32_t groupStackCount = 0;
    GroupObject* groupStackObjects[kMaxGroupNesting] = {};
    int32_t groupStackRects[kMaxGroupNesting][4] = {};
    RtfShapeAnchor outerGroupAnchor;
    int32_t propertyIndex = 0;
    int32_t pictureTarget = 0;  // the picture property whose value is being read
    // the shape's text and the body state kept while it is read
    FrameObject* textFrame = nullptr;
    int32_t textDepth = 0;
    BlipStore blips;
    // shape-property names (list 15018)
    void* nameBlock = nullptr;
    wchar_t** shapePropertyNames = nullptr;
    int32_t shapePropertyNameCount = 0;
    int32_t namesTried = 0;
    // z-orders of the top-level objects read (0 for those not listed)
    std::unordered_map<const DrawObject*, int32_t> zOrders;
};

// A top-level object at its anchor on the body's or the section's page,
// the text frame (when given) as its host; 1 when it was not placed.
int PlaceRtfDrawingObject(RtfReader* r, DrawObject* object, const RtfShapeAnchor& anchor, FrameObject* text);

// Destroys the set, and frees it when asked (else it is left empty).
void DeleteShapePropertySet(ShapePropertySet* set, int free);
// Property names and values (rtf_shape_properties.cpp).
void LoadRtfShapePropertyNames(RtfShapeState* s);
void FindRtfShapeProperty(RtfReader* r, RtfReaderGroupState* g);
void ApplyRtfShapePropertyValue(RtfReader* r, const wchar_t* text, int count);
// The leading signed decimal integer of the text (0 without digits),
// held within 32 bits.
int32_t ParseRtfPropertyInteger(const wchar_t* text, int32_t count);
// Property text with its escapes decoded (\'hh, \uN with its replacement,
// escaped characters; other control words dropped): the number of
// characters produced, at most outSize - 1 of them stored, terminated.
int DecodeRtfPropertyText(const wchar_t* source, int count, wchar_t* out, int outSize);
// "size;count;e1;e2;..." into the array (points of size 8 as "(x,y)").
void ParseRtfPropertyArray(ComplexArray* array, const wchar_t* text, int count);
