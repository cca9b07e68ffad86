/*
 * Converts preset shapes in both directions by searching one list of entries, built on first use
 * and only read after that. Import looks up a shape type, creates the object, resets its adjust
 * values and then overwrites those whose property is present. Export looks up the preset type and
 * writes the adjust values back through the same links. Each link is a linear formula, so one
 * offset and one scale serve both directions. Both searches stop at the first match, so where
 * entries share a preset type their order in the list decides which shape type is exported.
 */
#include "officedrawing/preset_mapping.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "officedrawing/shape_properties.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"

namespace {

// The pairs most entries use.
constexpr AdjustLink Rule(char r, int k, int i) {
    // Each letter fixes an offset and a scale. With C, property 5400 imports as (5400 - 10800) /
    // -10800 = 0.5, and 0.5 exports as 0.5 x -10800 + 10800 = 5400. G spans a full turn from -180
    // to 180 degrees, so property 0 becomes 0.5.
    switch (r) {
        case 'A': return {int8_t(k), int8_t(i), 0, 10800};
        case 'B': return {int8_t(k), int8_t(i), 0, 21600};
        case 'C': return {int8_t(k), int8_t(i), 10800, -10800};
        case 'D': return {int8_t(k), int8_t(i), 10800, 10800};
        case 'E': return {int8_t(k), int8_t(i), 21600, -10800};
        case 'F': return {int8_t(k), int8_t(i), 21600, -21600};
        default: return {int8_t(k), int8_t(i), -11796480, 23592960};  // G: 16.16 degrees
    }
}
// For ranges that fit none of the letters. The scale must not be zero, because import divides by
// it.
constexpr AdjustLink Pair(int k, int i, int32_t offset, double scale) { return {int8_t(k), int8_t(i), offset, scale}; }

// The links array has room for six entries and the loop does not check this, so no list may be
// longer. The largest callouts below use all six.
PresetEntry Make(int32_t spt, int32_t type, std::initializer_list<AdjustLink> links, int32_t variant = 0) {
    PresetEntry e = {spt, type, variant, 0, {}};
    for (const AdjustLink& l : links) e.links[e.linkCount++] = l;
    return e;
}

std::vector<PresetEntry> BuildTable() {
    std::vector<PresetEntry> t;
    // Basic shapes.
    t.push_back(Make(1, 100, {}));
    // Two properties can drive two adjust values through the same rule; the second number names
    // the property and the third the adjust value.
    t.push_back(Make(2, 101, {Rule('A', 0, 0), Rule('A', 0, 1)}));
    t.push_back(Make(3, 102, {}));
    t.push_back(Make(4, 105, {}));
    t.push_back(Make(5, 106, {Rule('B', 0, 0)}));
    t.push_back(Make(6, 107, {}));
    t.push_back(Make(7, 103, {Rule('B', 0, 0)}));
    t.push_back(Make(8, 104, {Rule('C', 0, 0)}));
    t.push_back(Make(9, 108, {Rule('C', 0, 0)}));
    t.push_back(Make(10, 109, {Rule('C', 0, 0)}));
    t.push_back(Make(11, 111, {Rule('A', 0, 0)}));
    t.push_back(Make(56, 110, {}));
    t.push_back(Make(96, 116, {Pair(0, 0, 17500, -1990)}));
    t.push_back(Make(95, 119, {Rule('G', 0, 0), Rule('A', 1, 1)}));
    t.push_back(Make(183, 122, {Pair(0, 0, 10125, -7425)}));
    t.push_back(Make(184, 123, {Pair(0, 0, 0, 18900)}));
    t.push_back(Make(73, 121, {}));
    t.push_back(Make(74, 120, {}));
    t.push_back(Make(22, 112, {Rule('C', 0, 0)}));
    t.push_back(Make(65, 115, {Rule('E', 0, 0)}));
    t.push_back(Make(84, 114, {Rule('A', 0, 0)}));
    t.push_back(Make(16, 113, {Rule('B', 0, 0)}));
    t.push_back(Make(23, 117, {Rule('C', 0, 0)}));
    t.push_back(Make(57, 118, {Pair(0, 0, 7200, -7200)}));
    t.push_back(Make(21, 127, {Rule('A', 0, 0)}));
    t.push_back(Make(85, 128, {Rule('C', 0, 0)}));
    t.push_back(Make(86, 129, {Rule('C', 0, 0)}));
    t.push_back(Make(87, 130, {Rule('C', 0, 0), Rule('B', 1, 1)}));
    t.push_back(Make(88, 131, {Rule('C', 0, 0), Rule('B', 1, 1)}));
    t.push_back(Make(185, 125, {Rule('A', 0, 0)}));
    t.push_back(Make(186, 126, {Pair(0, 0, 0, 5400)}));
    // Flowchart shapes.
    t.push_back(Make(109, 300, {}));
    t.push_back(Make(176, 301, {}));
    // The loops cover runs where both numberings advance together: 110 to 120 become 302 to 312.
    // Type 177 takes 313, which is why the next run, 121 to 135, continues with a difference of
    // 193 and becomes 314 to 328.
    for (int32_t spt = 110; spt <= 120; ++spt) t.push_back(Make(spt, spt + 192, {}));
    t.push_back(Make(177, 313, {}));
    for (int32_t spt = 121; spt <= 135; ++spt) t.push_back(Make(spt, spt + 193, {}));
    // Block arrows.
    t.push_back(Make(14, 200, {Rule('B', 0, 0), Rule('C', 1, 1)}));
    // Shares preset 200 with shape type 14, entered just before it. Both import to the same
    // preset, but export finds 14 first, so swapping the two lines would change what is written.
    t.push_back(Make(13, 200, {Rule('B', 0, 0), Rule('C', 1, 1)}));
    t.push_back(Make(66, 201, {Rule('B', 0, 0), Rule('C', 1, 1)}));
    t.push_back(Make(67, 203, {Rule('B', 0, 0), Rule('C', 1, 1)}));
    t.push_back(Make(68, 202, {Rule('B', 0, 0), Rule('C', 1, 1)}));
    t.push_back(Make(69, 204, {Rule('C', 0, 0), Rule('C', 1, 1)}));
    t.push_back(Make(70, 205, {Rule('C', 0, 0), Rule('C', 1, 1)}));
    // The indices are crossed here: property 0 feeds adjust value 2 and property 2 feeds adjust
    // value 0. The two sides number their handles differently, so the pairs cannot be derived from
    // position.
    t.push_back(Make(76, 206, {Rule('C', 0, 2), Rule('C', 1, 1), Rule('C', 2, 0)}));
    t.push_back(Make(182, 207, {Rule('C', 0, 2), Rule('C', 1, 1), Rule('C', 2, 0)}));
    t.push_back(Make(91, 208, {Pair(0, 0, 12427, 9173), Pair(1, 1, 6079, -6079)}));
    t.push_back(Make(101, 209, {}));
    t.push_back(Make(89, 210, {Rule('F', 0, 2), Rule('F', 1, 1), Rule('F', 2, 0)}));
    t.push_back(Make(90, 211, {Rule('F', 0, 2), Rule('F', 1, 1), Rule('F', 2, 0)}));
    t.push_back(Make(102, 212, {Rule('E', 0, 2), Rule('E', 1, 0), Rule('B', 2, 1)}));
    t.push_back(Make(103, 213, {Rule('E', 0, 2), Rule('E', 1, 0), Rule('F', 2, 1)}));
    t.push_back(Make(104, 214, {Rule('E', 0, 2), Rule('E', 1, 0), Rule('F', 2, 1)}));
    t.push_back(Make(105, 215, {Rule('E', 0, 2), Rule('E', 1, 0), Rule('B', 2, 1)}));
    t.push_back(Make(93, 216, {Pair(0, 0, 3375, 18225), Rule('C', 1, 1)}));
    t.push_back(Make(94, 217, {Rule('B', 0, 0), Rule('C', 1, 1)}));
    t.push_back(Make(15, 218, {Rule('B', 0, 0)}));
    t.push_back(Make(55, 219, {Rule('B', 0, 0)}));
    t.push_back(Make(78, 220, {Rule('B', 0, 3), Rule('C', 1, 2), Rule('B', 2, 0), Rule('C', 3, 1)}));
    t.push_back(Make(77, 221, {Rule('F', 0, 3), Rule('C', 1, 2), Rule('F', 2, 0), Rule('C', 3, 1)}));
    t.push_back(Make(79, 222, {Rule('F', 0, 3), Rule('C', 1, 2), Rule('F', 2, 0), Rule('C', 3, 1)}));
    t.push_back(Make(80, 223, {Rule('B', 0, 3), Rule('C', 1, 2), Rule('B', 2, 0), Rule('C', 3, 1)}));
    t.push_back(Make(81, 224, {Rule('C', 0, 3), Rule('C', 1, 2), Rule('C', 2, 1), Rule('C', 3, 0)}));
    t.push_back(Make(82, 225, {Rule('C', 0, 3), Rule('C', 1, 2), Rule('C', 2, 1), Rule('C', 3, 0)}));
    t.push_back(Make(83, 226, {Rule('C', 0, 3), Rule('C', 1, 2), Rule('C', 2, 0), Rule('C', 3, 1)}));
    // The first two properties are angles and the third is a length, so the rules are mixed within
    // one entry. The order of the links has no effect, since each names its own property and
    // adjust value.
    t.push_back(Make(99, 227, {Rule('G', 0, 2), Rule('A', 2, 1), Rule('G', 1, 0)}));
    // Stars, seals, banners, scrolls and waves.
    t.push_back(Make(71, 400, {}));
    t.push_back(Make(72, 401, {}));
    t.push_back(Make(187, 402, {Rule('C', 0, 0)}));
    t.push_back(Make(12, 403, {}));
    t.push_back(Make(58, 404, {Rule('C', 0, 0)}));
    t.push_back(Make(18, 405, {Rule('C', 0, 0)}));
    // Imports like shape type 18 above, but export writes 18 because that entry comes first.
    t.push_back(Make(59, 405, {Rule('C', 0, 0)}));
    t.push_back(Make(92, 406, {Rule('C', 0, 0)}));
    t.push_back(Make(60, 407, {Rule('C', 0, 0)}));
    t.push_back(Make(53, 409, {Pair(0, 0, 8100, -5400), Pair(1, 1, 2160, -720)}));
    t.push_back(Make(54, 408, {Pair(0, 0, 8100, -5400), Pair(1, 1, 14400, 7200)}));
    t.push_back(Make(107, 411, {Pair(0, 0, 8100, -5400), Pair(1, 1, 2160, -720), Pair(2, 2, 16200, 4725)}));
    t.push_back(Make(108, 410, {Pair(0, 0, 8100, -5400), Pair(1, 1, 2160, -720), Pair(2, 2, 5400, -4725)}));
    t.push_back(Make(97, 412, {Pair(0, 0, 5400, -5400)}));
    t.push_back(Make(98, 413, {Pair(0, 0, 5400, -4200)}));
    t.push_back(Make(64, 414, {Pair(0, 0, 4459, -4459), Pair(1, 1, 8640, 4320)}));
    t.push_back(Make(188, 415, {Pair(0, 0, 4459, -4459), Pair(1, 1, 8640, 4320)}));
    // Callouts.
    const int32_t wedges[4][2] = {{61, 500}, {62, 501}, {63, 502}, {106, 503}};
    // Rule D measures from the middle of the 21600 range: property 10800 is 0, 21600 is 1, and
    // values outside the range give a point beyond the shape.
    for (const auto& w : wedges) t.push_back(Make(w[0], w[1], {Rule('D', 0, 0), Rule('D', 1, 1)}));
    const int32_t form1[4] = {41, 44, 47, 50}, form2[4] = {42, 45, 48, 51}, form3[4] = {43, 46, 49, 52},
                  form90[4] = {178, 179, 180, 181};
    for (int v = 0; v < 4; ++v)
        t.push_back(Make(form1[v], 508 + v, {Rule('D', 0, 0), Rule('D', 1, 1), Rule('D', 2, 2)}));
    // Property 3 has no link in this form. Import leaves adjust value 3 as the reset set it, and
    // export leaves the property alone.
    for (int v = 0; v < 4; ++v)
        t.push_back(Make(form2[v], 512 + v, {Rule('D', 0, 0), Rule('D', 1, 1), Rule('D', 2, 2), Rule('D', 4, 4)}));
    // Property 5 is skipped in the same way, and adjust value 5 with it.
    for (int v = 0; v < 4; ++v)
        t.push_back(Make(form3[v], 516 + v,
                         {Rule('D', 0, 0), Rule('D', 1, 1), Rule('D', 2, 2), Rule('D', 3, 3), Rule('D', 4, 4),
                          Rule('D', 6, 6)}));
    for (int v = 0; v < 4; ++v)
        t.push_back(Make(form90[v], 504 + v, {Rule('D', 0, 0), Rule('D', 1, 1), Rule('D', 2, 2), Rule('D', 3, 3)}));
    // Text effects, by envelope kind.
    struct Text {
        int32_t spt, kind;
    };
    // Some kinds occur twice, such as 1 for shape types 24 and 136, or 32 for 148 and 144. Export
    // takes the earlier one, so the order inside this array matters as well.
    const Text texts[] = {{24, 1},   {136, 1},  {168, 6},  {169, 5},  {170, 7},  {171, 8},  {172, 3},  {173, 4},
                          {154, 9},  {155, 10}, {137, 2},  {138, 11}, {139, 12}, {140, 13}, {141, 14}, {160, 15},
                          {161, 16}, {162, 17}, {163, 18}, {164, 19}, {165, 20}, {174, 21}, {175, 22}, {152, 23},
                          {153, 24}, {156, 25}, {157, 26}, {158, 27}, {159, 28}, {142, 29}, {143, 30}, {148, 32},
                          {149, 33}, {144, 32}, {145, 33}, {150, 31}};
    for (const Text& x : texts) {
        // All text effects share preset type 16 and are told apart by the variant, which carries
        // the kind. Kinds 25 to 28 have two linear handles, kinds from 31 up have an angle and a
        // length, and the others have one handle.
        if (x.kind >= 25 && x.kind <= 28) t.push_back(Make(x.spt, 16, {Rule('D', 0, 0), Rule('D', 1, 1)}, x.kind));
        else if (x.kind >= 31) t.push_back(Make(x.spt, 16, {Rule('G', 0, 0), Rule('A', 1, 1)}, x.kind));
        else t.push_back(Make(x.spt, 16, {Rule('D', 0, 0)}, x.kind));
    }
    // Action buttons.
    for (int32_t spt = 189; spt <= 200; ++spt) t.push_back(Make(spt, spt + 511, {Rule('A', 0, 0)}));
    return t;
}

const std::vector<PresetEntry>& Table() {
    // Built once on the first call and never changed, so the entry pointers handed out by the
    // lookups stay valid until the program's static objects are destroyed.
    static const std::vector<PresetEntry> table = BuildTable();
    return table;
}

}  // namespace

const PresetEntry* FindPresetByShapeType(int32_t spt) {
    for (const PresetEntry& e : Table())
        if (e.spt == spt) return &e;
    return nullptr;
}

const PresetEntry* FindPresetByType(int32_t type, int32_t variant) {
    // The variant is compared for type 16 only; for other types it is ignored, so an object with
    // an unexpected variant still finds its entry.
    for (const PresetEntry& e : Table())
        if (e.type == type && (type != 16 || e.variant == variant)) return &e;
    return nullptr;
}

int32_t PresetEntryCount() { return int32_t(Table().size()); }

const PresetEntry* PresetEntryAt(int32_t i) {
    return i >= 0 && i < PresetEntryCount() ? &Table()[size_t(i)] : nullptr;
}

double ImportAdjustValue(const AdjustLink& link, int32_t property) {
    // Widened to 64 bits because a property near either end of the 32-bit range would overflow
    // when the offset is subtracted.
    return double(int64_t(property) - link.offset) / link.scale;
}

int32_t ExportAdjustValue(const AdjustLink& link, double value) {
    // Truncation goes towards zero: 0.3333 under rule A is 3599.64 and is written as 3599. A value
    // can therefore come back slightly smaller after a round trip.
    const double v = std::trunc(value * link.scale + link.offset);
    // Values past the 32-bit range are held to its ends.
    if (v >= 2147483647.0) return INT32_MAX;
    // The limits are tested before the cast, since converting an out-of-range double to an integer
    // is undefined in C++.
    if (v <= -2147483648.0) return INT32_MIN;
    return int32_t(v);
}

intptr_t MapPresetShape(int direction, DrawObject* object, ShapePropertySet* properties) {
    if (direction) {
        const PresetEntry* e = FindPresetByShapeType(properties->spt);
        if (!e) return 0;
        DrawObject* made = CreateDrawObject(e->type, e->variant);
        Shape* shape = AsShape(made);
        if (!shape) {
            // The created object is not a shape, so it is released here rather than handed out;
            // the null test covers a creation that gave nothing.
            if (made) made->Release();
            return 0;
        }
        // Must come before the loop: an adjust value whose property is absent keeps the value from
        // this reset.
        shape->ResetAllAdjusts();
        for (int i = 0; i < e->linkCount; ++i) {
            const AdjustLink& link = e->links[i];
            const OptionalValue* slot = properties->Slot(prop::adjustValue0 + link.property);
            if (slot && slot->present) shape->SetAdjust(link.adjust, ImportAdjustValue(link, slot->value));
        }
        return reinterpret_cast<intptr_t>(made);
    }
    Shape* shape = AsShape(object);
    if (!shape) return 0;
    const PresetEntry* e = FindPresetByType(shape->GetTypeCode(), shape->variant);
    if (!e) return 0;
    // Written only after both lookups have succeeded, so a failed export changes nothing in the
    // set.
    properties->spt = e->spt;
    for (int i = 0; i < e->linkCount; ++i) {
        const AdjustLink& link = e->links[i];
        properties->Slot(prop::adjustValue0 + link.property)->Set(ExportAdjustValue(link, shape->GetAdjust(link.adjust)));
    }
    return 1;
}

DrawObject* ImportPresetShape(ShapePropertySet* properties) {
    // The import branch never reads the object argument, so null is enough.
    return reinterpret_cast<DrawObject*>(MapPresetShape(1, nullptr, properties));
}

int ExportPresetShape(DrawObject* object, ShapePropertySet* properties) {
    // Export returns only 0 or 1, so narrowing to int loses nothing.
    return int(MapPresetShape(0, object, properties));
}
