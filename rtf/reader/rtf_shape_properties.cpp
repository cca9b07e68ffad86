// Shape properties of the RTF reader: each property group names one
// Office Drawing property (by its position in the shape-property name
// list) and gives its value as text, which becomes an optional value of
// the shape's property set, or, for a group shape, a field of the group.
#include <new>
#include <cwchar>

#include "drawing/objects/group_object.h"
#include "officedrawing/shape_properties.h"
#include "officedrawing/shape_values.h"
#include "pictures/picture_record.h"
#include "rtf/reader/rtf_reader.h"
#include "rtf/reader/rtf_shape_state.h"
#include "services/language_file.h"

namespace {

// Turns the name and value text of RTF shape properties into settings of a picture's property set,
// the open shape's set, the open group or the anchor fields of the shape state.
// FindRtfShapeProperty leaves the name's 1-based list position in propertyIndex;
// ApplyRtfShapePropertyValue has to run after it and does nothing when that number is 0. A value
// for a set passes through a switch of special cases, then RunProperty, then kTargets, and an
// index found in none of them is dropped.
constexpr uint32_t kShapePropertyNameList = LIST_ID(15018);
constexpr double kPi = 3.14159265359;

// What an index does to the property set: a value or a flag.
enum class Apply : uint8_t { Value, Bool, Raw };
// The index is the 1-based position that FindRtfShapeProperty stores, so a change in the order of
// the name list would shift these rows and the case numbers below. Bool stores 0 or 1, while Raw
// stores the parsed number unchanged.
struct PropertyTarget {
    int16_t index;
    Apply how;
    int32_t id;  // property id (Value) or flag slot (Bool, Raw)
};

// The indices that store a plain value or a flag; the others are handled
// one by one below.
const PropertyTarget kTargets[] = {
    {15, Apply::Value, prop::dxWrapDistLeft}, {16, Apply::Value, prop::dyWrapDistTop},
    {17, Apply::Value, prop::dxWrapDistRight}, {18, Apply::Value, prop::dyWrapDistBottom},
    {21, Apply::Raw, flag::fHidden}, {30, Apply::Bool, flag::fNoFillHitTest},
    {36, Apply::Bool, flag::fPreferRelativeResize}, {37, Apply::Bool, flag::fPrint},
    {39, Apply::Value, prop::hspNext},
    {51, Apply::Value, prop::dxTextLeft}, {52, Apply::Value, prop::dxTextTop},
    {53, Apply::Value, prop::dxTextRight}, {54, Apply::Value, prop::dxTextBottom},
    {55, Apply::Value, prop::WrapText}, {57, Apply::Value, prop::txflTextFlow},
    {59, Apply::Bool, flag::fAutoTextMargin}, {61, Apply::Value, prop::lTxid},
    {64, Apply::Bool, flag::fFitShapeToText}, {65, Apply::Bool, flag::fFitTextToShape},
    {67, Apply::Value, prop::gtextAlign}, {68, Apply::Value, prop::gtextSize},
    {69, Apply::Value, prop::gtextSpacing},
    {71, Apply::Bool, flag::fGtext}, {72, Apply::Bool, flag::gtextFVertical}, {73, Apply::Bool, flag::gtextFKern},
    {78, Apply::Bool, flag::gtextFNormailze},
    {80, Apply::Bool, flag::gtextFBold}, {81, Apply::Bool, flag::gtextFItalic},
    {82, Apply::Bool, flag::gtextFUnderline},
    {89, Apply::Value, prop::cropFromTop}, {90, Apply::Value, prop::cropFromBottom},
    {91, Apply::Value, prop::cropFromLeft}, {92, Apply::Value, prop::cropFromRight},
    {95, Apply::Value, prop::pibFlags}, {96, Apply::Value, prop::pictureTransparent},
    {97, Apply::Value, prop::pictureContrast}, {98, Apply::Value, prop::pictureBrightness},
    {99, Apply::Value, prop::pictureGamma},
    {100, Apply::Bool, flag::pictureGray}, {101, Apply::Bool, flag::pictureBiLevel},
    {105, Apply::Bool, flag::pictureActive},
    {110, Apply::Value, prop::geoLeft}, {111, Apply::Value, prop::geoTop},
    {112, Apply::Value, prop::geoRight}, {113, Apply::Value, prop::geoBottom},
    {114, Apply::Value, prop::shapePath},
    {144, Apply::Value, prop::fillType}, {145, Apply::Value, prop::fillColor},
    {146, Apply::Value, prop::fillOpacity}, {147, Apply::Value, prop::fillBackColor},
    {148, Apply::Value, prop::fillBackOpacity}, {151, Apply::Value, prop::fillBlipFlags},
    {154, Apply::Value, prop::fillAngle}, {155, Apply::Value, prop::fillFocus},
    {156, Apply::Value, prop::fillToLeft}, {157, Apply::Value, prop::fillToTop},
    {158, Apply::Value, prop::fillToRight}, {159, Apply::Value, prop::fillToBottom},
    {165, Apply::Bool, flag::fFilled}, {173, Apply::Value, prop::fillShadeType},
    {178, Apply::Value, prop::lineColor}, {180, Apply::Value, prop::lineType},
    {185, Apply::Value, prop::lineWidth}, {186, Apply::Value, prop::lineStyle},
    {187, Apply::Value, prop::lineDashing}, {188, Apply::Value, prop::lineStartArrowhead},
    {189, Apply::Value, prop::lineEndArrowhead}, {190, Apply::Value, prop::lineStartArrowWidth},
    {191, Apply::Value, prop::lineStartArrowLength}, {192, Apply::Value, prop::lineEndArrowWidth},
    {193, Apply::Value, prop::lineEndArrowLength}, {194, Apply::Bool, flag::fLine},
    {220, Apply::Bool, flag::fShadow},
    {224, Apply::Value, prop::c3DSpecularAmt}, {225, Apply::Value, prop::c3DDiffuseAmt},
    {227, Apply::Value, prop::c3DEdgeThickness}, {228, Apply::Value, prop::c3DExtrudeForward},
    {229, Apply::Value, prop::c3DExtrudeBackward}, {230, Apply::Value, prop::c3DExtrusionColor},
    {231, Apply::Bool, flag::f3D},
    {235, Apply::Value, prop::c3DYRotationAngle}, {236, Apply::Value, prop::c3DXRotationAngle},
    {262, Apply::Bool, flag::fc3DParallel},
};

// The shadow (203-219) and the 3-D view (245-261) run in id order.
int32_t RunProperty(int index) {
    // Listed one by one, so these ids need not be consecutive: index 205 takes entry 2,
    // shadowHighlight.
    static const int32_t kShadow[17] = {
        prop::shadowType,        prop::shadowColor,        prop::shadowHighlight,    prop::shadowOpacity,
        prop::shadowOffsetX,     prop::shadowOffsetY,      prop::shadowSecondOffsetX, prop::shadowSecondOffsetY,
        prop::shadowScaleXToX,   prop::shadowScaleYToX,    prop::shadowScaleXToY,    prop::shadowScaleYToY,
        prop::shadowPerspectiveX, prop::shadowPerspectiveY, prop::shadowWeight,      prop::shadowOriginX,
        prop::shadowOriginY};
    if (index >= 203 && index <= 219) return kShadow[index - 203];
    if (index == 245) return prop::c3DRenderMode;
    // Relies on sixteen consecutive ids from c3DXViewpoint on; index 248 gives c3DXViewpoint + 2.
    if (index >= 246 && index <= 261) return prop::c3DXViewpoint + (index - 246);
    if (index >= 121 && index <= 130) return prop::adjustValue0 + (index - 121);
    // No property id is negative here, so -1 sends the caller on to kTargets.
    return -1;
}

// A zero character is not blank, which also stops the skipping loops at the end of the text.
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

}  // namespace

// Reading stops at the first character that is not a digit, so "12.5" gives 12 and "4)" gives 4;
// the array parser relies on this for the closing bracket of a point.
int32_t ParseRtfPropertyInteger(const wchar_t* text, int32_t count) {
    int32_t i = 0;
    while (i < count && text[i] && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < count && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
    // Values past 32 bits are held at the ends of the range; colours
    // written unsigned keep their bits.
    int64_t v = 0;
    // Once v has passed 32 bits, further digits are consumed without being added, so the 64-bit
    // sum cannot overflow however long the number is.
    for (; i < count && text[i] >= L'0' && text[i] <= L'9'; ++i)
        if (v <= 0xFFFFFFFFll) v = v * 10 + (text[i] - L'0');
    if (negative) v = -v;
    if (v > 0xFFFFFFFFll) return INT32_MAX;
    // 4294967295 comes out as -1, with the same 32 bits, while 4294967296 was already held at
    // INT32_MAX above.
    if (v > INT32_MAX) return int32_t(uint32_t(v));
    if (v < INT32_MIN) return INT32_MIN;
    return int32_t(v);
}

// A count of zero or less means that the source is zero-terminated and is measured here. The
// result counts the decoded characters even where they did not fit, so it can exceed outSize, and
// a caller must clamp it before using it as an index.
int DecodeRtfPropertyText(const wchar_t* source, int count, wchar_t* out, int outSize) {
    int produced = 0;
    // Counts without storing when there is no buffer or no room left, so a null out just measures
    // the text.
    auto put = [&](wchar_t c) {
        if (out && produced < outSize) out[produced] = c;
        ++produced;
    };
    const int n = count > 0 ? count : int(std::wcslen(source));
    bool skipReplacement = false;
    for (int i = 0; i < n && source[i];) {
        const wchar_t c = source[i];
        if (c == L'\r' || c == L'\n') {
            ++i;
            continue;
        }
        if (c != L'\\') {
            put(c);
            ++i;
            continue;
        }
        ++i;
        // A lone backslash at the end yields nothing.
        if (i >= n || !source[i]) break;
        const wchar_t d = source[i];
        if (d == L'\'') {
            const int hi = i + 1 < n ? RtfHexDigit(uint16_t(source[i + 1])) : -1;
            const int lo = i + 2 < n && hi >= 0 ? RtfHexDigit(uint16_t(source[i + 2])) : -1;
            // Without two hex digits just the apostrophe is passed over, and what follows is read
            // as ordinary text: \'4z yields "4z".
            if (hi < 0 || lo < 0) {
                ++i;
                continue;
            }
            // Steps over the apostrophe and both digits; \'41 gives 4 << 4 | 1, which is 0x41.
            i += 3;
            if (skipReplacement) skipReplacement = false;
            else put(wchar_t(hi << 4 | lo));
            continue;
        }
        const bool letter = (d >= L'a' && d <= L'z') || (d >= L'A' && d <= L'Z');
        if (!letter) continue;  // the character after the backslash is read as it is
        wchar_t word[128];
        int w = 0;
        while (i < n && ((source[i] >= L'a' && source[i] <= L'z') || (source[i] >= L'A' && source[i] <= L'Z'))) {
            // Letters past 127 are consumed but not kept, so an overlong word cannot overrun the
            // buffer or leave its tail behind as text.
            if (w < 127) word[w++] = source[i];
            ++i;
        }
        word[w] = 0;
        bool hasNumber = false, negative = false;
        int64_t number = 0;
        if (i < n && source[i] == L'-') negative = true, ++i;
        while (i < n && source[i] >= L'0' && source[i] <= L'9') {
            hasNumber = true;
            // Stops growing near 31 bits, while the remaining digits are still consumed as part of
            // the control word.
            if (number < 0x7FFFFFFF) number = number * 10 + (source[i] - L'0');
            ++i;
        }
        // One space after a control word is its delimiter and not text; a second space would be
        // kept.
        if (i < n && source[i] == L' ') ++i;
        if (w == 1 && word[0] == L'u' && hasNumber) {
            int64_t code = negative ? -number : number;
            code %= 65536;
            if (code < 0) code += 65536;
            put(wchar_t(code));
            skipReplacement = true;
        }
    }
    // The terminator may replace the last stored character: "abcdef" into a buffer of 4 leaves
    // "abc" and returns 6.
    if (out && outSize > 0) out[produced < outSize ? produced : outSize - 1] = 0;
    return produced;
}

// For "8;2;(1,2);(3,4)" the size is 8 and the count 2, and the data holds the pairs 1, 2 and 3, 4.
// The position i is shared with the lambda, so the order of the next() calls is the order of the
// fields in the text.
void ParseRtfPropertyArray(ComplexArray* array, const wchar_t* text, int count) {
    int i = 0;
    auto next = [&](wchar_t stop) {
        // The integer of the next token up to `stop`; the position after it.
        while (i < count && IsBlank(text[i])) ++i;
        const int start = i;
        while (i < count && text[i] && text[i] != stop) ++i;
        // The length keeps the number inside its own token; an empty token gives 0.
        const int32_t v = ParseRtfPropertyInteger(text + start, i - start);
        if (i < count && text[i] == stop) ++i;
        return v;
    };
    // Earlier contents go first, so a property given twice ends with its last value, and the early
    // returns below leave no elements.
    array->Free();
    array->Init();
    const int32_t size = next(L';');
    array->elementSize = uint16_t(size);
    if (size == 0) return;
    const int32_t n = next(L';');
    // Counts past what the stored form can carry are refused.
    if (n <= 0 || n > 0x7FFF || (size != 2 && size != 4 && size != 8)) return;
    // Allocate takes no arguments, so the element size and counts must be in the array before it
    // is called.
    array->count = array->allocated = uint16_t(n);
    uint8_t* data = array->Allocate();
    if (!data) {
        // Without storage the counts go back to zero, so the array does not claim elements it
        // lacks.
        array->count = array->allocated = 0;
        return;
    }
    for (int32_t k = 0; k < n && i < count; ++k) {
        if (size == 8) {
            while (i < count && (IsBlank(text[i]) || text[i] == L'(')) ++i;
            const int32_t x = next(L',');
            const int32_t y = next(L';');
            const uint32_t ux = uint32_t(x), uy = uint32_t(y);
            uint8_t* e = data + k * 8;
            // Bytes are written low first, x in the first four and y in the last four, whatever
            // the host's byte order or the alignment; x = 258 is stored as 02 01 00 00.
            for (int b = 0; b < 4; ++b) e[b] = uint8_t(ux >> (8 * b)), e[4 + b] = uint8_t(uy >> (8 * b));
        } else {
            const uint32_t v = uint32_t(next(L';'));
            uint8_t* e = data + k * size;
            // With elements of 2 bytes the low 16 bits are kept, so 70000 is stored as 4464.
            for (int b = 0; b < size; ++b) e[b] = uint8_t(v >> (8 * b));
        }
    }
}

// A null set is accepted, which lets ResetAfterShape call this when no shape was open.
void DeleteShapePropertySet(ShapePropertySet* set, int free) {
    if (!set) return;
    if (free) {
        delete set;
        return;
    }
    // The set is destroyed and built again in the same storage, so pointers to it stay usable and
    // its values return to their defaults.
    set->~ShapePropertySet();
    new (set) ShapePropertySet;
}

void LoadRtfShapePropertyNames(RtfShapeState* s) {
    if (s->namesTried) return;
    // Marked before loading, so a list that fails to load is not tried again for each property;
    // the count then stays 0 and lookups find nothing.
    s->namesTried = 1;
    int count = 0;
    s->nameBlock = LoadLanguageStringList(kShapePropertyNameList, &count);
    // Both pointers refer to one block, which FreeRtfShapeState releases through nameBlock.
    s->shapePropertyNames = static_cast<wchar_t**>(s->nameBlock);
    s->shapePropertyNameCount = s->shapePropertyNames ? count : 0;
}

// The name is still in the reader's text buffer, from the group's start to textLength;
// EndRtfShapeGroup cuts that text off afterwards, so the lookup has to come first.
void FindRtfShapeProperty(RtfReader* r, RtfReaderGroupState* g) {
    RtfShapeState* s = r->shapeReader;
    if (!s) return;
    // Cleared before the search, so the value of an unknown name is not applied to the property
    // before it.
    s->propertyIndex = 0;
    LoadRtfShapePropertyNames(s);
    wchar_t name[255];
    int k = 0;
    for (int i = g->destinationStart; i < r->textLength && k < 254; ++i) {
        const uint16_t u = r->textBuffer[i];
        if (u == 1) {  // a format instruction
            // An instruction takes four units: three are skipped here and the fourth by the loop's
            // own step.
            i += 3;
            continue;
        }
        if (u > 32) name[k++] = wchar_t(u);
    }
    name[k] = 0;
    if (!k) return;
    for (int i = 0; i < s->shapePropertyNameCount; ++i)
        if (s->shapePropertyNames[i] && _wcsicmp(s->shapePropertyNames[i], name) == 0) {
            // Stored one higher than the array position because 0 stands for no property.
            s->propertyIndex = i + 1;
            return;
        }
}

void ApplyRtfShapePropertyValue(RtfReader* r, const wchar_t* text, int count) {
    RtfShapeState* s = r->shapeReader;
    if (!s || !s->propertyIndex) return;
    const int index = s->propertyIndex;
    // Parsed up front for every property; text, picture and array cases ignore the number and read
    // the text again.
    const int32_t v = ParseRtfPropertyInteger(text, count);
    // Inside a picture group the properties are the picture's own: its
    // anchor is the text's, and a picture holds no picture.
    ShapePropertySet* pictureSet = (r->groupState->flags & kRtfInPicture) ? RtfPictureProperties(r) : nullptr;
    // In a picture the position cases 1 to 4 are skipped, and no later step handles those indices,
    // so the anchor of an enclosing shape stays untouched.
    if (r->groupState->flags & kRtfInPicture) {
        if (!pictureSet || index == 93 || index == 149) return;
    } else switch (index) {
    case 1: s->shapeHorizontalPosition = v; return;
    case 2:
        // An anchor word already read wins over the property unless its ignore word was seen:
        // after \shpbxpage the reference stays 1, but with \shpbxignore as well this value
        // replaces it.
        if (s->shapeHorizontalReference < 0 || s->shapeHorizontalWordIgnored) s->shapeHorizontalReference = v;
        return;
    case 3: s->shapeVerticalPosition = v; return;
    case 4:
        if (s->shapeVerticalReference < 0 || s->shapeVerticalWordIgnored) s->shapeVerticalReference = v;
        return;
    default: break;
    }
    ShapePropertySet* set = pictureSet ? pictureSet : s->shapeProperties;
    if (!set) {
        // Groups have no property set. PushGroup clears groupObject when the first member begins,
        // so the group's own properties must come before its members to be applied.
        GroupObject* group = s->groupObject;
        if (!group) return;
        switch (index) {
        case 9:
        // Fixed-point degrees become radians with the sign turned, so 90 degrees is stored as
        // about -1.5708.
        case 141: group->geometry.rotation = group->ownRotation = -FixedToDouble(v) * kPi / 180; break;
        case 10:
        case 133: group->geometry.flipVertical = group->ownFlipVertical = v ? 1 : 0; break;
        case 11:
        case 132: group->geometry.flipHorizontal = group->ownFlipHorizontal = v ? 1 : 0; break;
        // Both rectangles are kept as left, top, right, bottom, though the indices come in another
        // order. PushGroup subtracts entry 0 from 2 and 1 from 3 to get the extent of the members'
        // space.
        case 135: s->groupRect[0] = v; break;
        case 137: s->groupRect[1] = v; break;
        case 136: s->groupRect[2] = v; break;
        case 134: s->groupRect[3] = v; break;
        // The group's place in the enclosing group's space, which PushGroup turns into fractions:
        // 100 to 300 in a space from 0 to 1000 becomes 0.1 to 0.3.
        case 139: s->childRect[0] = v; break;
        case 142: s->childRect[1] = v; break;
        case 140: s->childRect[2] = v; break;
        case 138: s->childRect[3] = v; break;
        case 19: s->shapeBelowText = v ? 1 : 0; break;
        default: break;
        }
        return;
    }
    auto decodeInto = [&](WideTextHolder* holder) {
        wchar_t buffer[1025];
        const int n = DecodeRtfPropertyText(text, count, buffer, 1025);
        // The count returned may be larger than the buffer, so it is clamped to the last position,
        // 1024.
        buffer[n < 1024 ? n : 1024] = 0;
        holder->Assign(buffer);
    };
    switch (index) {
    case 9:
    case 141: set->Slot(prop::rotation)->Set(v); return;
    case 10:
    case 133: set->shapeFlags = v ? set->shapeFlags | fsp::fFlipV : set->shapeFlags & ~fsp::fFlipV; return;
    case 11:
    case 132: set->shapeFlags = v ? set->shapeFlags | fsp::fFlipH : set->shapeFlags & ~fsp::fFlipH; return;
    case 12:
        // Records that a type was named; without this bit FinishRtfShape gives a shape that has a
        // text frame type 202.
        set->shapeFlags |= fsp::fHaveSpt;
        set->spt = v;
        return;
    case 13: decodeInto(&set->name); return;
    case 19:
        set->Flag(flag::fBehindDocument).Set(v ? 1 : 0);
        // The anchor takes this from the shape state and not from the set, so both are written; a
        // picture's value must not change the shape around it.
        if (!pictureSet) s->shapeBelowText = v ? 1 : 0;
        return;
    case 66: decodeInto(&set->gtextUnicode); return;
    case 70: decodeInto(&set->gtextFontName); return;
    case 93:
    case 149:
        if (PictureRecord* picture = ParseRtfPictureValue(text, count)) {
            // A picture of an identifier the shape holds already is that one.
            const int32_t at = s->blips.AddPicture(picture, 1);
            // The store keeps the new record only if it hands back the same pointer; for a
            // duplicate or a failure the record is still ours to destroy.
            if (at < 0 || s->blips.GetPicture(at) != picture) DestroyPictureRecord(picture);
            if (at < 0) return;
            // The slot holds the store position plus one, as in TakeRtfShapePicture, so the first
            // picture is 1.
            if (OptionalValue* slot = set->Slot(index == 93 ? prop::pib : prop::fillBlip)) slot->Set(at + 1);
        }
        return;
    case 94: decodeInto(&set->pictureName); return;
    case 150: decodeInto(&set->fillPictureName); return;
    case 108:
        set->Slot(prop::pictureId)->Set(v);
        // Uses the type as it stands now, so the flag depends on the type property having been
        // read before this one.
        set->shapeFlags = set->spt == 75 ? set->shapeFlags | fsp::fOleShape : set->shapeFlags & ~fsp::fOleShape;
        return;
    case 115: ParseRtfPropertyArray(&set->vertices, text, count); return;
    case 116: ParseRtfPropertyArray(&set->segmentInfo, text, count); return;
    case 117: ParseRtfPropertyArray(&set->arcInfo, text, count); return;
    case 160: ParseRtfPropertyArray(&set->fillShadeColors, text, count); return;
    case 139: set->anchorRect[0] = v; return;
    case 142: set->anchorRect[1] = v; return;
    case 140: set->anchorRect[2] = v; return;
    case 138: set->anchorRect[3] = v; return;
    default: break;
    }
    // The runs share no index with kTargets, so returning here passes over no table row.
    if (const int32_t id = RunProperty(index); id >= 0) {
        if (OptionalValue* slot = set->Slot(id)) slot->Set(v);
        return;
    }
    for (const PropertyTarget& t : kTargets) {
        if (t.index != index) continue;
        if (t.how == Apply::Value) {
            if (OptionalValue* slot = set->Slot(t.id)) slot->Set(v);
        } else {
            // With the text "5", a Bool row stores 1 and a Raw row stores 5.
            set->Flag(t.id).Set(t.how == Apply::Bool ? (v ? 1 : 0) : v);
        }
        return;
    }
}
