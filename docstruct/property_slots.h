// Optional property slots of shape property sets: a flag that tells
// whether the property was given, and its value.
#pragma once
#include <cstdint>

// WideStringEquals, over the text slots, is base/text_holder.h's.
#include "base/text_holder.h"

template <typename Value>
struct OptionalValue {
    int32_t present = 0;  // 1 once the property was given; the owner's default applies before
    Value value = Value(0);

    // The value word, whether the slot is set or not.
    Value GetValue() const { return value; }
};

static_assert(sizeof(OptionalValue<int32_t>) == 8);

// The value kinds of the scalar properties, each a type of its own so that a
// slot of one kind can't be read as another; the values are those of the
// Office Drawing binary format.
enum class WrapMode : int32_t {};
enum class TextAnchor : int32_t {};     // 0 to 9
enum class TextFlow : int32_t {};
enum class FontDirection : int32_t {};  // 0 to 3
enum class TextAlignment : int32_t {};
enum class PictureFlags : uint32_t {};
enum class ShapeColour : uint32_t {};
enum class FillType : int32_t {};    // 0 to 9
enum class ShadeType : uint32_t {};  // bit set
enum class LineType : int32_t {};
enum class LineStyle : int32_t {};   // 0 to 4
enum class DashStyle : int32_t {};   // 0 to 10
enum class Arrowhead : int32_t {};   // 0 to 5
enum class ArrowWidth : int32_t {};
enum class ArrowLength : int32_t {};
enum class ShadowType : int32_t {};  // 0 to 5
enum class RenderMode3D : int32_t {};

using IntegerSlot = OptionalValue<int32_t>;  // integers, fixed point, EMU lengths
using BooleanSlot = OptionalValue<int32_t>;  // tested for non-zero
using WrapModeSlot = OptionalValue<WrapMode>;
using TextAnchorSlot = OptionalValue<TextAnchor>;
using TextFlowSlot = OptionalValue<TextFlow>;
using FontDirectionSlot = OptionalValue<FontDirection>;
using TextAlignmentSlot = OptionalValue<TextAlignment>;
using PictureFlagsSlot = OptionalValue<PictureFlags>;
using ColourSlot = OptionalValue<ShapeColour>;
using FillTypeSlot = OptionalValue<FillType>;
using ShadeTypeSlot = OptionalValue<ShadeType>;
using LineTypeSlot = OptionalValue<LineType>;
using LineStyleSlot = OptionalValue<LineStyle>;
using DashStyleSlot = OptionalValue<DashStyle>;
using ArrowheadSlot = OptionalValue<Arrowhead>;
using ArrowWidthSlot = OptionalValue<ArrowWidth>;
using ArrowLengthSlot = OptionalValue<ArrowLength>;
using ShadowTypeSlot = OptionalValue<ShadowType>;
using RenderMode3DSlot = OptionalValue<RenderMode3D>;
static_assert(sizeof(ColourSlot) == 8 && sizeof(FillTypeSlot) == 8);
