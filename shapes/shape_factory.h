// The one maker of drawing objects: a type code (the object's kind for its
// whole life, stored in it, written to files and passed back here to make
// copies) and a variant (the envelope warp of text effects; 0 elsewhere).
#pragma once
#include <cstdint>

class DrawObject;

// Families of type codes.
constexpr int32_t kTypeLine = 10;
constexpr int32_t kTypeFreeform = 11;
constexpr int32_t kTypePolyline = 12;
constexpr int32_t kTypeConnectorFirst = 13;
constexpr int32_t kTypeConnectorLast = 15;
constexpr int32_t kTypeTextEffect = 16;
constexpr int32_t kTypePictureFrame = 17;
constexpr int32_t kTypeTextBox = 18;
constexpr int32_t kTypeFormControlFirst = 20;
constexpr int32_t kTypeFormControlLast = 29;
constexpr int32_t kTypeOleFrameFirst = 50;
constexpr int32_t kTypeOleFrameLast = 58;
constexpr int32_t kTypeRectangle = 100;

// A new object with its creator's reference, on no page yet; null for a
// code without a class (never a guess) and without memory. A refused code
// is noted in the debug log, so that an import that passes the object over
// says why.
DrawObject* CreateDrawObject(int32_t type, int32_t variant);
// 1 when CreateDrawObject makes an object for these arguments.
int CanCreateDrawObject(int32_t type, int32_t variant);

// Whether a code lies in the preset shapes' ranges (101-131, 200-227,
// 300-328, 400-415, 500-519, 600-603, 700-711).
bool IsPresetShapeType(int32_t type);
