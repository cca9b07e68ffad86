// The record behind an object-properties dialog: for every property it
// offers, whether it is offered, one value, and whether the objects in hand
// agree on it (no value yet, one value, mixed) or the user changed it.
// Load merges one object after the other; Apply writes the values the user
// changed back into one object. The groups are the pages of such a dialog.
#pragma once
#include <cstdint>
#include <cstring>

#include "base/hyperlink.h"
#include "base/text_holder.h"
#include "drawing/forms/control_item_list.h"

class DrawObject;
class PictureRecord;

enum ValueState : int32_t { kValueEmpty = 0, kValueCommon = 1, kValueMixed = 2, kValueChanged = 3 };

// Equality of the value kinds as Merge takes it.
inline bool ValuesEqual(int32_t a, int32_t b) { return a == b; }
inline bool ValuesEqual(uint16_t a, uint16_t b) { return a == b; }
// Neither less nor greater: NaNs count as equal to anything.
inline bool ValuesEqual(double a, double b) { return !(a < b) && !(a > b); }
bool ValuesEqual(const WideTextHolder& a, const WideTextHolder& b);
inline bool ValuesEqual(const Hyperlink& a, const Hyperlink& b) { return a.Equals(b) != 0; }
struct ObjectId16 {
    uint8_t bytes[16];
};
inline bool ValuesEqual(const ObjectId16& a, const ObjectId16& b) { return std::memcmp(a.bytes, b.bytes, 16) == 0; }

inline void AssignValue(int32_t& to, int32_t v) { to = v; }
inline void AssignValue(uint16_t& to, uint16_t v) { to = v; }
inline void AssignValue(double& to, double v) { to = v; }
inline void AssignValue(WideTextHolder& to, const WideTextHolder& v) { to.AssignHolder(v); }
inline void AssignValue(Hyperlink& to, const Hyperlink& v) { to.Assign(v); }
inline void AssignValue(ObjectId16& to, const ObjectId16& v) { to = v; }

template <class T>
struct ModelValue {
    int32_t enabled = 1;
    int32_t state = kValueEmpty;
    T value{};

    void Reset() {
        state = kValueEmpty;
        enabled = 1;
        AssignValue(value, T{});
    }
    void Merge(const T& v) {
        if (state == kValueChanged) return;
        if (state == kValueCommon && ValuesEqual(v, value)) return;
        AssignValue(value, v);
        state = state == kValueEmpty ? kValueCommon : kValueMixed;
    }
    int IsUndetermined() const { return state == kValueEmpty || state == kValueMixed; }
    int ShouldApply(int userOnly) const {
        return enabled && (state == kValueChanged || (!userOnly && state == kValueCommon)) ? 1 : 0;
    }
    void ApplyTo(T& target, int userOnly) const {
        if (ShouldApply(userOnly)) AssignValue(target, value);
    }
    void SetEnabled(int e) { enabled = e; }
    void SetChanged(const T& v) {
        AssignValue(value, v);
        state = kValueChanged;
    }
};

using IntValue = ModelValue<int32_t>;
using ShortValue = ModelValue<uint16_t>;
using DoubleValue = ModelValue<double>;
using TextValue = ModelValue<WideTextHolder>;
using LinkValue = ModelValue<Hyperlink>;
using IdValue = ModelValue<ObjectId16>;

// The gradient stops of a fill; always offered.
struct StopArrayValue {
    int32_t state = kValueEmpty;
    int32_t count = 0;
    int32_t pairs[8][2] = {};  // position (percent), colour

    void Reset() { state = kValueEmpty, count = 0; }
    void Merge(int32_t n, const int32_t (*stops)[2]);
    int IsUndetermined() const { return state == kValueEmpty || state == kValueMixed; }
    int ShouldApply(int userOnly) const { return state == kValueChanged || (!userOnly && state == kValueCommon); }
    void ApplyTo(int32_t* stopCount, int32_t (*stops)[2], int userOnly) const;
    void Assign(const StopArrayValue& other);
    int Append(int32_t position, int32_t colour);
    int SetPosition(int index, int32_t position);
    void SetColour(int index, int32_t colour);
    void Remove(int index);
    void Clear();
};

enum GroupState : int32_t { kGroupUntouched = 0, kGroupInUse = 1, kGroupNotApplicable = 2 };

struct PropertyGroup {
    int32_t state = kGroupUntouched;
    void Touch() {
        if (state != kGroupNotApplicable) state = kGroupInUse;
    }
    int InUse() const { return state == kGroupInUse; }
    void SetNotApplicable() { state = kGroupNotApplicable; }
};

struct TypeGroup : PropertyGroup {
    IntValue type;
};
struct VariantGroup : PropertyGroup {
    IntValue variant;
};
struct PlacementGroup : PropertyGroup {
    int32_t pageWidth = 0, pageHeight = 0, inlineContext = 0, pageAnchored = 0, secondAnchor = 0;
    int32_t horizontalResolved = 0, verticalResolved = 0;
    uint8_t itemSnapshot[56] = {};  // the first object's HostItemData as loaded
    int32_t frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
    IntValue position, horizontalReference, horizontalAlignment, horizontalOffset, verticalReference,
        verticalAlignment, verticalOffset, anchorFlag20, anchorFlag40;
    ShortValue anchorIndex;
    IntValue wrapKind, placementOptions;
    ShortValue wrapLeft, wrapTop, wrapRight, wrapBottom;
};
struct SizeLimitGroup : PropertyGroup {
    int32_t pageWidth = 0, pageHeight = 0;
    IntValue fitShapeToText, textWrapping, minWidth, minHeight, maxWidth, maxHeight;
};
struct SizeGroup : PropertyGroup {
    DoubleValue width, height, naturalWidth, naturalHeight;
    IntValue aspectLocked, scaleSet;
    DoubleValue rotation;
    IntValue flipHorizontal, flipVertical;
};
struct IdentityGroup : PropertyGroup {
    TextValue name, description;
    LinkValue hyperlink;
    IntValue visible, flag02, printed, flag08, flag80;
};
struct TextBoxGroup : PropertyGroup {
    int32_t linked = 0;
    IntValue automaticMargins, marginLeft, marginTop, marginRight, marginBottom, textFrame, anchoring, direction;
};
struct TextEffectGroup : PropertyGroup {
    TextValue text, fontName;
    IntValue fontSize, alignment, bold, italic, underline, verticalText, sameHeight, spacing, lastPercent;
};
struct FillGroup : PropertyGroup {
    IntValue fillKind, color, color2, transparency;
    IdValue pictureId;
    IntValue pictureMode, centerX, centerY, angle, mirrored;
    StopArrayValue stops;
};
struct LineGroup : PropertyGroup {
    IntValue lineStyle, dashStyle, color, width, startArrow, startArrowLength, startArrowWidth, endArrow,
        endArrowLength, endArrowWidth;
};
struct ShadowGroup : PropertyGroup {
    IntValue present, shadowStyle, color, transparency, offsetX, offsetY, scaleX, scaleY, perspectiveDistance,
        skewDegrees, anchor;
};
struct VolumeGroup : PropertyGroup {
    IntValue present, wireframe, perspective, depth, tiltA, tiltB, ownColor, extrusionColor, lightFront,
        lightDirection, surface, lighting;
};
struct PictureGroup : PropertyGroup {
    PictureRecord* picture = nullptr;  // not owned
    IntValue colourMode, darkColour, lightColour, brightness, contrast, gamma, transparencyMode, transparentColour,
        quarterTurns, cropLeft, cropRight, cropTop, cropBottom;
    TextValue pictureFile;
    IntValue inProperties;
};
struct ControlGroup : PropertyGroup {
    int32_t controlType = -1, allowUndefined = 1, valuePending = 0, itemsPending = 0;
    TextValue fontName;
    IntValue fontHeight, bold, italic, textColor, opaque, backColor, threeD;
    TextValue caption;
    IntValue dropDownLines, controlValue;
    ControlItemList items;
    ControlItemList spareItems;
};

struct ObjectPropertiesModel {
    DrawObject* object = nullptr;  // the last object loaded, not owned
    TypeGroup typeGroup;
    VariantGroup variantGroup;
    PlacementGroup placementGroup;
    SizeLimitGroup sizeLimitGroup;
    SizeGroup sizeGroup;
    IdentityGroup identityGroup;
    TextBoxGroup textBoxGroup;
    TextEffectGroup textEffectGroup;
    FillGroup fillGroup;
    LineGroup lineGroup;
    ShadowGroup shadowGroup;
    VolumeGroup volumeGroup;
    PictureGroup pictureGroup;
    ControlGroup controlGroup;

    void Reset();
    void Load(DrawObject* object);
    // Writes the values the user changed; the object to keep (a new one
    // with one reference for the caller when the type changed).
    DrawObject* Apply(DrawObject* object, int* geometryChanged, int* textLayoutChanged, int* changed);
    void Destroy();

    int FillHasMixedValues() const;
    int LineHasMixedValues() const;
    int ShadowHasMixedValues() const;
    int VolumeHasMixedValues() const;
    int TextEffectHasMixedValues() const;
    void MarkTextPresence(uint32_t* mask) const;
    void MarkFillPresence(uint32_t* mask) const;
    void MarkLinePresence(uint32_t* mask) const;
    void MarkShadowPresence(uint32_t* mask) const;
    void MarkVolumePresence(uint32_t* mask) const;
    // The offsets that keep the first object where it stood when its
    // placement was loaded, in the placement now chosen (each output may be
    // null; a flag is set for each axis converted). The model stays as it is.
    void ResolvePlacementOffsets(int32_t* offsets, int* horizontal, int* vertical) const;
};

// The row (1 to 16) of the line preset table that matches the record best,
// 0 for none.
struct LineAttributes;
int MatchLinePreset(const LineAttributes& line);
