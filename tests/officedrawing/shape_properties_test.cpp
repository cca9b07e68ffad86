// Shape property sets: the property table of FOPT records with its complex
// data, boolean groups, colours, fixed point and the native blocks.
#include <gtest/gtest.h>

#include <cstring>

#include "base/byte_order.h"
#include "base/memory_stream.h"
#include "drawing/forms/form_controls.h"
#include "officedrawing/shape_objects.h"
#include "officedrawing/shape_properties.h"
#include "tests/officedrawing/drawing_stream_builder.h"

namespace {

using namespace drawing_test;

struct Entry {
    uint16_t opid;
    uint32_t op;
};

// An FOPT body: the entries, then the complex parts.
Bytes Table(std::initializer_list<Entry> entries, const Bytes& complex = {}) {
    Bytes b;
    for (const Entry& e : entries) Put16(&b, e.opid), Put32(&b, e.op);
    b.insert(b.end(), complex.begin(), complex.end());
    return b;
}

int Read(ShapePropertySet* set, const Bytes& body, int32_t count) {
    MemoryReader reader(body.data(), int32_t(body.size()));
    return set->ReadShapeProperties(&reader, count);
}

Bytes ArrayPart(uint16_t count, uint16_t size, uint32_t dataBytes) {
    Bytes b;
    Put16(&b, count), Put16(&b, count), Put16(&b, size);
    b.resize(b.size() + dataBytes, 0x5A);
    return b;
}

Bytes Utf16(const wchar_t* text) {
    Bytes b;
    for (const wchar_t* c = text; *c; ++c) Put16(&b, uint16_t(*c));
    Put16(&b, 0);
    return b;
}

TEST(ShapeProperties, NewSetHoldsTheDefaults) {
    ShapePropertySet set;
    EXPECT_EQ(4095, set.spt);
    EXPECT_EQ(91440, set.Value(prop::dxTextLeft));
    EXPECT_FALSE(set.IsSet(prop::dxTextLeft));
    EXPECT_EQ(1, set.Flag(flag::fFilled).value);
    EXPECT_EQ(1, set.Flag(flag::fPrint).value);
    EXPECT_EQ(0x2, set.client.Flags() & 0x2);  // printed
    EXPECT_EQ(int32_t(0xFF790000), set.Value(prop::c3DSkewAngle));
    PropertyDescriptor d;
    EXPECT_EQ(1, FindPropertyDescriptor(prop::fNoDrawCanvas, &d));
    EXPECT_EQ(1, d.defaultValue);
    EXPECT_EQ(0, FindPropertyDescriptor(5, nullptr));
}

TEST(ShapeProperties, ComplexPartsFollowTheTableInEntryOrder) {
    ShapePropertySet set;
    // Shade colours of 51 pairs are refused, and the name after them still
    // finds its own bytes; vertices of the short form read 6 + 20 bytes
    // although their op says 20.
    const Bytes shades = ArrayPart(51, 8, 51 * 8), vertices = ArrayPart(5, 0xFFF0, 20), name = Utf16(L"Box");
    const Bytes body = Table({{0x8000 | 407, uint32_t(shades.size())}, {0x8000 | 325, 20}, {0xC000 | 896, uint32_t(name.size())},
                              {385, 0x123456}, {0x3FFF, 7}, {447, 0x00100010}, {383, 0xFFFFFFFF}},
                             Concat({shades, vertices, name}));
    ASSERT_EQ(1, Read(&set, body, 7));
    EXPECT_EQ(0, set.fillShadeColors.count);
    EXPECT_EQ(5, set.vertices.count);
    EXPECT_EQ(4, set.vertices.elementSize);
    EXPECT_STREQ(L"Box", set.name.GetText());
    EXPECT_TRUE(set.IsSet(prop::fillColor));
    EXPECT_EQ(0x123456, set.Value(prop::fillColor));
    EXPECT_TRUE(set.Flag(flag::fFilled).present);
    EXPECT_EQ(1, set.Flag(flag::fFilled).value);
    EXPECT_FALSE(set.Flag(flag::fillShape).present);
    EXPECT_EQ(1, set.Flag(flag::fillShape).value);
    EXPECT_EQ(0x00100010u, set.GetBoolGroupFlags(5));
}

TEST(ShapeProperties, DamagedTablesAreHeldToTheRecord) {
    struct Case {
        const char* name;
        Bytes body;
        int32_t count;
        int result;
        uint16_t vertices;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"entries past the record", Table({{385, 1}}), 2, 0, 0, L""},
        {"array larger than the record", Table({{0x8000 | 325, 10}}, ArrayPart(1000, 8, 4)), 1, 1, 0, L""},
        {"array counts past the signed header and the record", Table({{0x8000 | 325, 6}}, ArrayPart(0x9000, 0x9000, 0)), 1, 1, 0, L""},
        {"complex length past the record", Table({{0xC000 | 896, 0x7FFFFFFF}}, Utf16(L"ab")), 1, 1, 0, L"ab"},
        {"string without terminator", Table({{0xC000 | 896, 4}}, Bytes{'x', 0, 'y', 0}), 1, 1, 0, L"xy"},
        {"odd string length", Table({{0xC000 | 896, 1}}, Bytes{'x'}), 1, 1, 0, L""},
    };
    for (const Case& c : cases) {
        ShapePropertySet set;
        EXPECT_EQ(c.result, Read(&set, c.body, c.count)) << c.name;
        EXPECT_EQ(c.vertices, set.vertices.count) << c.name;
        EXPECT_STREQ(c.text, set.name.GetText() ? set.name.GetText() : L"") << c.name;
    }
}

TEST(ShapeProperties, ColoursResolveAgainstTheSet) {
    ShapePropertySet set;
    set.Slot(prop::fillColor)->Set(0x804020);
    set.Slot(prop::lineColor)->Set(0x0000FF);
    struct Case {
        uint32_t value;
        COLORREF rgb;
    };
    const Case cases[] = {
        {0x00123456, 0x123456}, {0x01000002, 0x008000}, {0x01000014, 0},
        {0x0800000A, 0x0000FF},  // scheme indexes from 8 lose 8
        {0x08000051, 0},
        {0x108001F0, 0x402010},  // the fill colour darkened by half
        {0x100001F0, 0},         // darkened by all
        {0x108002F0, 0xC0A090},  // lightened by half
        {0x100020F0, 0x7FBFDF},  // inverted (an unknown operation changes nothing)
        {0x20ABCDEF, 0xABCDEF},  // an unknown kind keeps its low bytes
    };
    for (const Case& c : cases) EXPECT_EQ(c.rgb, set.DecodeShapeColor(c.value)) << std::hex << c.value;
    // Grey of the fill colour while filled, else of the line colour.
    EXPECT_EQ(RGB(74, 74, 74), set.DecodeShapeColor(0x100080F7));
    set.Flag(flag::fFilled).Set(0);
    EXPECT_EQ(RGB(85, 85, 85), set.DecodeShapeColor(0x100080F7));
    // A colour that names itself ends instead of looping.
    set.Slot(prop::fillColor)->Set(0x100000F0);
    EXPECT_EQ(0u, set.DecodeShapeColor(0x100000F0));
}

TEST(ShapeProperties, FixedPointBothWays) {
    EXPECT_DOUBLE_EQ(1.5, FixedToDouble(0x18000));
    EXPECT_DOUBLE_EQ(-1.5, FixedToDouble(-0x18000));
    EXPECT_DOUBLE_EQ(-1.0 / 65536, FixedToDouble(-1));
    EXPECT_DOUBLE_EQ(-32768.0, FixedToDouble(INT32_MIN));
    EXPECT_EQ(-49152, DoubleToFixed(-0.75));
    EXPECT_EQ(21845, DoubleToFixed(1.0 / 3));
    EXPECT_EQ(0x18000, DoubleToFixed(1.5));
}

TEST(ShapeProperties, WritingLeavesOutWhatTheBaselineHas) {
    ShapePropertySet set, baseline;
    set.Slot(prop::fillColor)->Set(0x00FF00);
    baseline.Slot(prop::fillColor)->Set(0x00FF00);
    set.Slot(prop::lineWidth)->Set(12700);
    set.name.Assign(L"Oval");
    MemoryWriter out;
    EXPECT_EQ(2, set.WriteShapeProperties(&out, &baseline, 0, 999));
    MemoryReader back(out);
    ShapePropertySet read;
    ASSERT_EQ(1, read.ReadShapeProperties(&back, 2));
    EXPECT_FALSE(read.IsSet(prop::fillColor));
    EXPECT_EQ(12700, read.Value(prop::lineWidth));
    EXPECT_STREQ(L"Oval", read.name.GetText());
}

// A fill picture that came inside the table goes out the same way: as a
// BLIP record in the complex data, found again by its id.
TEST(ShapeProperties, AnEmbeddedFillPictureIsWrittenBack) {
    Bytes dib;
    Put32(&dib, 40), Put32(&dib, 2), Put32(&dib, 2), Put16(&dib, 1), Put16(&dib, 24);
    for (int i = 0; i < 6; ++i) Put32(&dib, 0);
    dib.resize(dib.size() + 16, 0x80);
    Bytes body(16, 0x6B);
    body.push_back(0xFF);
    body.insert(body.end(), dib.begin(), dib.end());
    const Bytes blip = Record(0xF01F, 0x7A8, body);
    ShapePropertySet set;
    ASSERT_EQ(1, Read(&set, Table({{390 | 0xC000, uint32_t(blip.size())}}, blip), 1));
    ASSERT_EQ(1, set.embeddedFillPresent);
    MemoryWriter out;
    ASSERT_EQ(1, set.WriteShapeProperties(&out, nullptr, 390, 390));
    MemoryReader back(out);
    ASSERT_GE(back.Remaining(), 6);
    EXPECT_EQ(390 | 0xC000, LoadU16(back.CurrentAddress()));
    ShapePropertySet read;
    ASSERT_EQ(1, read.ReadShapeProperties(&back, 1));
    EXPECT_EQ(1, read.embeddedFillPresent);
    EXPECT_EQ(0, memcmp(set.embeddedFillId, read.embeddedFillId, 16));
}

TEST(ShapeProperties, NativeBlocks) {
    Bytes text(49, 0);
    memcpy(text.data(), "Arial", 5);
    text[32] = 0x40;  // size 64
    Bytes body;
    Put32(&body, 6), Put32(&body, 49), body.insert(body.end(), text.begin(), text.end());
    Put32(&body, 6), Put32(&body, 60), body.resize(body.size() + 60, 0x77);  // another size: skipped
    Put32(&body, 99), Put32(&body, 3), body.resize(body.size() + 3, 0);      // unknown: skipped
    Put32(&body, 9), Put32(&body, 4), Put32(&body, 42);
    Put32(&body, 2), Put32(&body, 0x7FFFFFF0);  // larger than what is left: the read fails
    ShapePropertySet set;
    MemoryReader reader(body.data(), int32_t(body.size()));
    EXPECT_EQ(0, set.ReadNativeProperties(&reader, 5));
    EXPECT_EQ(1, set.nativePresent[kNativeText]);
    EXPECT_STREQ(L"Arial", set.nativeText.fontName);
    EXPECT_EQ(64, set.nativeText.fontSize);
    EXPECT_EQ(42, set.nativeOrder);
    EXPECT_EQ(0, set.nativePresent[kNativeFill]);
}

// A form control's own record goes out and comes back with its caption,
// values and both item lists, and fills the control made from it.
TEST(ShapeProperties, FormControlBlockBothWaysIntoTheControl) {
    ShapePropertySet set;
    set.nativePresent[kNativeControl] = 1;
    memset(set.controlRecord, 0, sizeof set.controlRecord);
    memcpy(set.controlRecord, L"Arial", 12);
    set.controlName.Assign(L"Colours");
    if (int32_t* words = set.ResizeControlParameters(2)) words[0] = 1, words[1] = 0;
    set.sourceItems.SetItemText(0, L"red");
    set.sourceItems.SetItemText(1, L"green");
    set.destinationItems.SetNumber(0, 2);
    MemoryWriter out;
    ASSERT_EQ(1, set.WriteNativeProperties(&out, 0));
    const uint8_t* bytes = nullptr;
    const int32_t n = out.GetData(&bytes, 0);

    ShapePropertySet back;
    MemoryReader reader(bytes, n);
    ASSERT_EQ(1, back.ReadNativeProperties(&reader, 1));
    EXPECT_EQ(0, reader.Remaining());
    EXPECT_STREQ(L"Colours", back.controlName.GetText());
    EXPECT_EQ(0, memcmp(set.controlRecord, back.controlRecord, sizeof set.controlRecord));
    ASSERT_EQ(2, back.sourceItems.GetCount());
    WideTextHolder text;
    ASSERT_EQ(1, back.sourceItems.GetItemText(&text, 1));
    EXPECT_STREQ(L"green", text.GetText());
    ASSERT_EQ(1, back.destinationItems.GetCount());

    back.spt = 201;
    back.client.SetKind(20);  // a list
    DrawObject* object = ShapePropertiesToObject(&back, nullptr);
    ASSERT_NE(nullptr, object);
    auto* control = static_cast<FormControlObject*>(object);
    EXPECT_STREQ(L"Colours", control->caption.GetText());
    EXPECT_STREQ(L"Arial", control->attributes.fontName);
    ControlItemList* items = control->GetItemList(1);
    ASSERT_NE(nullptr, items);
    EXPECT_EQ(2, items->GetCount());
    object->Release();

    // Item lists cut short: what was read stays, the blocks after it are not reached.
    ShapePropertySet cut;
    MemoryReader shortReader(bytes, n - 3);
    EXPECT_EQ(1, cut.ReadNativeProperties(&shortReader, 1));
    EXPECT_STREQ(L"Colours", cut.controlName.GetText());
}

}  // namespace
