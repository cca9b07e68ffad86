/*
 * Gathers the properties of one or more drawing objects into a model of value groups and writes
 * changed values back to an object. Load runs once for each object: a value is common while the
 * objects agree and mixed once they differ, and groups an object lacks are marked not applicable.
 * Apply goes through the groups in a fixed order, because later steps build on the size, geometry
 * and type left by earlier ones, and reports what changed. Reset comes before the first Load and
 * Destroy before the model is deleted. The mixed-value tests and the presence masks read the same
 * value states.
 */
#include "drawing/edit/object_properties.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <new>
#include <vector>

#include "base/byte_order.h"
#include "base/text_helpers.h"
#include "drawing/draw_object.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/forms/form_controls.h"
#include "drawing/host/drawing_services.h"
#include "drawing/host/host_item_data.h"
#include "drawing/objects/ole_frame.h"
#include "drawing/objects/picture_frame.h"
#include "drawing/objects/text_effect.h"
#include "pictures/picture_record.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"

bool ValuesEqual(const WideTextHolder& a, const WideTextHolder& b) { return WideStringEquals(a, b) != 0; }

// ---- the stop array ----

void StopArrayValue::Merge(int32_t n, const int32_t (*stops)[2]) {
    // pairs has room for eight stops, so the count is held to 0 to 8 before anything is compared
    // or copied: 12 becomes 8 and -1 becomes 0.
    if (n < 0) n = 0;
    if (n > 8) n = 8;
    // The first object makes the array common and a differing later one makes it mixed; mixed then
    // stays, even if a third object agrees. The comparison has to come before the copy below,
    // which replaces the kept stops with the newest ones.
    if (state == kValueEmpty) {
        state = kValueCommon;
    } else if (state == kValueCommon) {
        bool same = n == count;
        for (int i = 0; same && i < n; ++i) same = stops[i][0] == pairs[i][0] && stops[i][1] == pairs[i][1];
        if (!same) state = kValueMixed;
    }
    count = n;
    for (int i = 0; i < n; ++i) pairs[i][0] = stops[i][0], pairs[i][1] = stops[i][1];
}

void StopArrayValue::ApplyTo(int32_t* stopCount, int32_t (*stops)[2], int userOnly) const {
    // Count and stops are written together or not at all. Slots of the target past the new count
    // keep their old contents, so readers must go by the count.
    if (!ShouldApply(userOnly)) return;
    *stopCount = count;
    for (int i = 0; i < count; ++i) stops[i][0] = pairs[i][0], stops[i][1] = pairs[i][1];
}

void StopArrayValue::Assign(const StopArrayValue& other) {
    // Unlike Merge this takes over the state as well, so a changed or mixed array stays so in the
    // copy.
    state = other.state;
    count = other.count;
    for (int i = 0; i < count; ++i) pairs[i][0] = other.pairs[i][0], pairs[i][1] = other.pairs[i][1];
}

int StopArrayValue::Append(int32_t position, int32_t colour) {
    // A full array keeps its eight stops: the last one is replaced.
    const int i = count < 8 ? count++ : 7;
    // The slot written is also the result: with three stops the new one goes to slot 3 and the
    // count becomes 4; with eight it goes to slot 7 and the count stays 8.
    pairs[i][0] = position, pairs[i][1] = colour;
    state = kValueChanged;
    return i;
}

int StopArrayValue::SetPosition(int index, int32_t p) {
    // Positions are held to 1 to 99, so a stop moved here cannot reach either end: 0 is stored as
    // 1 and 100 as 99. Append has no such limit and can store the ends.
    if (p <= 0) p = 1;
    if (p >= 100) p = 99;
    if (index >= 0 && index < 8) pairs[index][0] = p;
    state = kValueChanged;
    return index;
}

void StopArrayValue::SetColour(int index, int32_t c) {
    if (index >= 0 && index < 8) pairs[index][1] = c;
    state = kValueChanged;
}

void StopArrayValue::Remove(int index) {
    if (index < 0 || index >= count) return;
    // Later stops move down a slot, which keeps their order and leaves no gap: removing index 1 of
    // four moves slots 2 and 3 to 1 and 2, and the count becomes 3.
    for (int i = index; i + 1 < count; ++i) pairs[i][0] = pairs[i + 1][0], pairs[i][1] = pairs[i + 1][1];
    --count;
    state = kValueChanged;
}

void StopArrayValue::Clear() {
    count = 0;
    // Changed, not empty: an array cleared on purpose is an edit, and ApplyTo can then write its
    // count of 0 to the object.
    state = kValueChanged;
}

// ---- helpers ----

namespace {

int32_t TypeOf(const DrawObject* o) { return o ? o->GetTypeCode() : 0; }
bool IsPictureOrOle(int32_t t) { return t == 17 || (t >= 50 && t <= 58); }
// True for codes 10 to 18, 50 to 58 and 100 upward. Form controls, 20 to 29, fall outside, so Load
// and Apply do not look for fill, line, shadow or 3-D on them.
bool IsShapeType(int32_t t) {
    return t >= 100 || t == 18 || IsPictureOrOle(t) || (t >= 10 && t <= 16);
}
int Bit(uint32_t flags, uint32_t bit) { return (flags & bit) ? 1 : 0; }

// The item record of the object, or zeros when it has none.
struct Item {
    // Points into the host's record or at the zeros below. Reads therefore need no null test and
    // give 0 without a record, while the setters ask Real first and then write nothing. An Item
    // must not be copied: the copy's data could still point at the zeros of the first.
    uint8_t* data;
    uint8_t zeros[56] = {};
    explicit Item(DrawObject* o) : data(o->hostItemData ? static_cast<uint8_t*>(o->hostItemData) : zeros) {}
    bool Real() const { return data != zeros; }
    int32_t Word(int at) const { return LoadI32(data + at); }
    void SetWord(int at, int32_t v) {
        if (Real()) StoreU32(data + at, uint32_t(v));
    }
    uint32_t Flags() const { return LoadU32(data + 4); }
    void SetFlags(uint32_t f) {
        if (Real()) StoreU32(data + 4, f);
    }
};

// Bits 0x300 hold kinds 1 to 3 and win over bit 0x8000, which only tells 5 from 4 when they are
// clear. Flags 0x8200 give 2, 0x8000 gives 5 and 0 gives 4. ApplyPlacement packs the kind to
// match.
int WrapKindOf(uint32_t flags) {
    const uint32_t side = flags & 0x300;
    if (side) return int(side >> 8);
    return (flags & 0x8000) ? 5 : 4;
}

// Row 0 is line style 1. A row holds the number of lines, the widths of the first, second and
// third line, and the gap between lines. Widths that a row's line count does not use are 1;
// matching skips them, but ApplyLine copies them along.
constexpr int32_t kLinePresets[16][5] = {
    {1, 1, 1, 1, 1}, {1, 2, 1, 1, 1}, {1, 3, 1, 1, 1}, {1, 5, 1, 1, 1}, {2, 1, 1, 1, 1}, {2, 2, 2, 1, 1},
    {2, 2, 2, 1, 2}, {3, 1, 1, 1, 1}, {3, 2, 2, 2, 1}, {2, 1, 2, 1, 1}, {2, 1, 2, 1, 1}, {2, 2, 1, 1, 1},
    {3, 1, 2, 1, 1}, {2, 1, 3, 1, 2}, {2, 3, 1, 1, 2}, {2, 1, 3, 1, 2},
};

int ShadowStyleOf(const ShadowAttributes& s) {
    // Perspective has to be tested first: ApplyShadow stores it with a single layer, which the
    // next test would take for style 0.
    if (s.perspective) return 1;
    if (s.layerCount == 1) return 0;
    const ShadowSet &a = s.sets[0], &b = s.sets[1];
    // Layers on opposite sides on either axis mean style 3. Offsets 30 and -30 have a negative
    // product and give 3; 30 and 60 give 2. The product is taken in 64 bits because two large
    // offsets could overflow 32.
    if (int64_t(a.offsetX) * b.offsetX < 0 || int64_t(a.offsetY) * b.offsetY < 0) return 3;
    return 2;
}

// Angles within 500 of zero count as level: 8000 gives 1, -8000 gives -1 and 300 gives 0.
int LightStep(int32_t angle) { return angle > 500 ? 1 : angle < -500 ? -1 : 0; }

}  // namespace

int MatchLinePreset(const LineAttributes& line) {
    const int32_t T = int32_t(CompoundLineWidth(line));
    // T is a divisor below, so a line with no total width stops here with 0, the number for no
    // style.
    if (T < 1) return 0;
    int best = 0;
    int64_t bestScore = 0;
    for (int row = 0; row < 16; ++row) {
        const int32_t* r = kLinePresets[row];
        if (r[0] != line.lineCount) continue;
        // S becomes the row's full width: its lines plus one gap for two lines and two gaps for
        // three. Row {3, 2, 2, 2, 1} comes to 2 + 1 + 2 + 1 + 2 = 8.
        int32_t S = r[1];
        if (r[0] >= 2) S += r[4] + r[2];
        if (r[0] >= 3) S += r[4] + r[3];
        auto term = [&](int32_t rowValue, int32_t lineValue) {
            // Both sides become percentages of their own total, so a thick line can match a thin
            // row of the same proportions. Row {2, 1, 2, 1, 1} has S = 4 and shares 25, 50 and 25,
            // the same as widths 10 and 20 with gap 10 at T = 40.
            return std::llabs(int64_t(rowValue) * 100 / S - int64_t(lineValue) * 100 / T);
        };
        int64_t score = term(r[1], line.lineWidths[0]);
        if (r[0] >= 2) score += term(r[2], line.lineWidths[1]) + term(r[4], line.lineGap);
        if (r[0] >= 3) score += term(r[3], line.lineWidths[2]);
        // The difference of the totals decides between rows of like proportions. Single lines all
        // have a share of 100, so one with T = 3 scores 2, 1, 0 and 2 against the first four rows
        // and gets style 3.
        score += std::llabs(int64_t(S) - T);
        // Only a lower score replaces the best, so the first of equal rows wins: the tenth and
        // eleventh rows are the same, and 10 is returned. If no row has the line's count, best
        // stays 0.
        if (!best || score < bestScore) best = row + 1, bestScore = score;
    }
    return best;
}

// ---- reset and destroy ----

void ObjectPropertiesModel::Reset() {
    // Group states are cleared along with the values, because Load asks InUse to tell the first
    // picture from later ones and Apply skips groups that are not in use.
    object = nullptr;
    // The fold calls Reset on the arguments one by one, so values of different types can share a
    // call. A value added to a group has to be added to its call here too.
    auto resetAll = [](auto&... values) { (values.Reset(), ...); };
    typeGroup.state = 0;
    resetAll(typeGroup.type);
    variantGroup.state = 0;
    resetAll(variantGroup.variant);
    PlacementGroup& p = placementGroup;
    p.state = 0;
    resetAll(p.position, p.horizontalReference, p.horizontalAlignment, p.horizontalOffset, p.verticalReference,
             p.verticalAlignment, p.verticalOffset, p.anchorFlag20, p.anchorFlag40, p.anchorIndex, p.wrapKind,
             p.placementOptions, p.wrapLeft, p.wrapTop, p.wrapRight, p.wrapBottom);
    SizeLimitGroup& l = sizeLimitGroup;
    l.state = 0;
    resetAll(l.fitShapeToText, l.textWrapping, l.minWidth, l.minHeight, l.maxWidth, l.maxHeight);
    SizeGroup& s = sizeGroup;
    s.state = 0;
    resetAll(s.width, s.height, s.naturalWidth, s.naturalHeight, s.aspectLocked, s.scaleSet, s.rotation,
             s.flipHorizontal, s.flipVertical);
    IdentityGroup& i = identityGroup;
    i.state = 0;
    resetAll(i.name, i.description, i.hyperlink, i.visible, i.flag02, i.printed, i.flag08, i.flag80);
    TextBoxGroup& b = textBoxGroup;
    b.state = 0;
    b.linked = 0;
    resetAll(b.automaticMargins, b.marginLeft, b.marginTop, b.marginRight, b.marginBottom, b.textFrame, b.anchoring,
             b.direction);
    TextEffectGroup& e = textEffectGroup;
    e.state = 0;
    resetAll(e.text, e.fontName, e.fontSize, e.alignment, e.bold, e.italic, e.underline, e.verticalText, e.sameHeight,
             e.spacing, e.lastPercent);
    FillGroup& f = fillGroup;
    f.state = 0;
    resetAll(f.fillKind, f.color, f.color2, f.transparency, f.pictureId, f.pictureMode, f.centerX, f.centerY, f.angle,
             f.mirrored, f.stops);
    LineGroup& n = lineGroup;
    n.state = 0;
    resetAll(n.lineStyle, n.dashStyle, n.color, n.width, n.startArrow, n.startArrowLength, n.startArrowWidth,
             n.endArrow, n.endArrowLength, n.endArrowWidth);
    // Arrow values start out disabled; Load enables them when it meets a shape with line ends, and
    // one such shape in the selection is enough.
    for (IntValue* v : {&n.startArrow, &n.startArrowLength, &n.startArrowWidth, &n.endArrow, &n.endArrowLength,
                        &n.endArrowWidth})
        v->SetEnabled(0);
    ShadowGroup& h = shadowGroup;
    h.state = 0;
    resetAll(h.present, h.shadowStyle, h.color, h.transparency, h.offsetX, h.offsetY, h.scaleX, h.scaleY,
             h.perspectiveDistance, h.skewDegrees, h.anchor);
    VolumeGroup& v = volumeGroup;
    v.state = 0;
    resetAll(v.present, v.wireframe, v.perspective, v.depth, v.tiltA, v.tiltB, v.ownColor, v.extrusionColor,
             v.lightFront, v.lightDirection, v.surface, v.lighting);
    PictureGroup& q = pictureGroup;
    q.state = 0;
    q.picture = nullptr;
    resetAll(q.colourMode, q.darkColour, q.lightColour, q.brightness, q.contrast, q.gamma, q.transparencyMode,
             q.transparentColour, q.quarterTurns, q.cropLeft, q.cropRight, q.cropTop, q.cropBottom, q.pictureFile,
             q.inProperties);
    ControlGroup& c = controlGroup;
    c.state = 0;
    // -1 means that no control has been loaded yet. Load keeps it apart from 0, its mark for
    // controls of different types.
    c.controlType = -1;
    c.allowUndefined = 1;
    c.valuePending = c.itemsPending = 0;
    resetAll(c.fontName, c.fontHeight, c.bold, c.italic, c.textColor, c.opaque, c.backColor, c.threeD, c.caption,
             c.dropDownLines, c.controlValue);
    c.items.Clear();
    c.spareItems.Clear();
}

void ObjectPropertiesModel::Destroy() {
    // Gives up the texts, the hyperlink and the item lists the model holds. A text value added to
    // a group belongs in this list as well.
    identityGroup.name.value.Free();
    identityGroup.description.value.Free();
    DestroyHyperlink(identityGroup.hyperlink.value);
    textEffectGroup.text.value.Free();
    textEffectGroup.fontName.value.Free();
    pictureGroup.pictureFile.value.Free();
    controlGroup.fontName.value.Free();
    controlGroup.caption.value.Free();
    controlGroup.items.Clear();
    controlGroup.spareItems.Clear();
}

// ---- load ----

namespace {

WideTextHolder TextOf(const wchar_t* s) {
    WideTextHolder t;
    // An empty text gives the same empty holder as a null pointer, so an object without a name and
    // one with an empty name do not count as different.
    if (s && *s) t.Assign(s);
    return t;
}

void LoadPlacement(PlacementGroup& p, DrawObject* o) {
    Item item(o);
    const uint32_t flags = item.Flags();
    p.inlineContext = HostIsInlineContext();
    p.pageAnchored = int32_t(flags & 0x10);
    p.secondAnchor = int32_t(flags & 0x40);
    // Reference 0 is replaced by 1 in the host's record itself, so merely loading an object can
    // write to its item. Without a record SetWord does nothing and 0 is merged.
    if (item.Word(12) == 0) item.SetWord(12, 1);
    if (item.Word(24) == 0) item.SetWord(24, 1);
    p.horizontalReference.Merge(item.Word(12));
    SIZE page = {0, 0};
    HostGetItemMaxSize(o->hostItemData, &page, false);
    p.pageWidth = page.cx, p.pageHeight = page.cy;
    p.horizontalResolved = p.verticalResolved = 0;
    // Snapshot and frame serve a single object. The first one fills them and sets position to 1; a
    // second finds position determined and disables it, after which ResolvePlacementOffsets
    // converts nothing.
    if (p.position.enabled) {
        if (p.position.IsUndetermined()) {
            p.position.Merge(1);
            // Taken after the reference defaults above are in place. ResolvePlacementOffsets needs
            // these old words once the model's own values have been edited.
            std::memcpy(p.itemSnapshot, item.data, 56);
            const ObjectGeometry& g = o->geometry;
            // The cosine of twice the angle is negative when the object is nearer to standing than
            // to lying, as at 90 degrees. The frame is then the box with its sides exchanged about
            // the same centre: 0 to 100 across and 0 to 40 down become 30 to 70 across and -30 to
            // 70 down.
            if (std::cos(2 * g.rotation) >= 0) {
                p.frameLeft = RoundToNearest(g.left), p.frameTop = RoundToNearest(g.top);
                p.frameRight = RoundToNearest(g.right), p.frameBottom = RoundToNearest(g.bottom);
            } else {
                const double sx = g.left + g.right, sy = g.top + g.bottom, w = g.right - g.left, h = g.bottom - g.top;
                p.frameLeft = RoundToNearest((sx - h) / 2), p.frameRight = RoundToNearest((sx + h) / 2);
                p.frameTop = RoundToNearest((sy - w) / 2), p.frameBottom = RoundToNearest((sy + w) / 2);
            }
        } else {
            p.position.SetEnabled(0);
        }
    }
    p.horizontalAlignment.Merge(item.Word(16));
    p.horizontalOffset.Merge(item.Word(20));
    p.verticalReference.Merge(item.Word(24));
    p.verticalAlignment.Merge(item.Word(28));
    p.verticalOffset.Merge(item.Word(32));
    p.anchorFlag20.Merge(int32_t(flags & 0x20));
    p.anchorFlag40.Merge(int32_t(flags & 0x40));
    p.anchorIndex.Merge(uint16_t(LoadU16(item.data + 44) + 1));
    p.wrapKind.Merge(WrapKindOf(flags));
    p.placementOptions.Merge(item.Word(8) & 3);
    p.wrapLeft.Merge(uint16_t(o->wrapDistances[0]));
    p.wrapTop.Merge(uint16_t(o->wrapDistances[1]));
    p.wrapRight.Merge(uint16_t(o->wrapDistances[2]));
    p.wrapBottom.Merge(uint16_t(o->wrapDistances[3]));
}

}  // namespace

void ObjectPropertiesModel::ResolvePlacementOffsets(int32_t* offsets, int* horizontal, int* vertical) const {
    const PlacementGroup& p = placementGroup;
    // The model's own offsets are handed out first, so the caller has them on the early return
    // too. horizontal and vertical are requests as well as results: a null pointer skips that
    // axis.
    const int32_t values[2] = {p.horizontalOffset.value, p.verticalOffset.value};
    if (offsets) offsets[0] = values[0], offsets[1] = values[1];
    if (horizontal) *horizontal = 0;
    if (vertical) *vertical = 0;
    auto convert = GetDrawingServiceHooks().convertItemPosition;
    if (!p.position.enabled) return;
    // The item as it was loaded: its triples, its size and its page.
    HostItemData item;
    std::memcpy(&item, p.itemSnapshot, sizeof item);
    if (horizontal) {
        const int32_t from[3] = {item.horizontalReference, item.horizontalAlignment, item.horizontalOffset};
        int32_t to[3] = {p.horizontalReference.value, p.horizontalAlignment.value, values[0]};
        // Page 4 gives 1 and page 3 gives 0. Only the horizontal conversion is told; the vertical
        // one passes 0.
        const int evenPage = (item.page & 1) == 0 ? 1 : 0;
        // The hook gets the loaded triple and the newly chosen one, and the third word of to is
        // read back as the offset. With no hook that word is still the model's offset, and the
        // axis is reported as done all the same.
        if (convert) convert(from, to, 1, evenPage, item.width, item.height);
        if (offsets) offsets[0] = to[2];
        *horizontal = 1;
    }
    if (vertical) {
        const int32_t from[3] = {item.verticalReference, item.verticalAlignment, item.verticalOffset};
        int32_t to[3] = {p.verticalReference.value, p.verticalAlignment.value, values[1]};
        if (convert) convert(from, to, 0, 0, item.width, item.height);
        if (offsets) offsets[1] = to[2];
        *vertical = 1;
    }
}

void ObjectPropertiesModel::Load(DrawObject* o) {
    if (!o) return;
    const int32_t t = TypeOf(o);
    object = o;
    // 1. Identity.
    IdentityGroup& id = identityGroup;
    id.Touch();
    id.name.Merge(TextOf(o->Name()));
    id.description.Merge(TextOf(o->description.GetText()));
    id.hyperlink.Merge(o->hyperlink);
    id.visible.Merge(Bit(o->flags, 0x01));
    if (o->flags & kDrawFlagCommentFrame) id.visible.SetEnabled(0);
    id.flag02.Merge(Bit(o->flags, 0x02));
    id.flag02.SetEnabled(1);
    id.printed.Merge(Bit(o->flags, 0x04));
    id.flag08.Merge(Bit(o->flags, 0x08));
    id.flag80.Merge(Bit(o->flags, 0x80));
    if (t >= kFormControlFirst && t <= kFormControlLast) id.hyperlink.SetEnabled(0);
    // 2. Text box.
    if (o->hostItem) {
        TextBoxGroup& b = textBoxGroup;
        b.Touch();
        b.automaticMargins.Merge(o->automaticMargins);
        b.marginLeft.Merge(o->textMargins[0]);
        b.marginTop.Merge(o->textMargins[1]);
        b.marginRight.Merge(o->textMargins[2]);
        b.marginBottom.Merge(o->textMargins[3]);
        b.textFrame.Merge(o->textFrame);
        b.anchoring.Merge(o->verticalAnchor);
        b.direction.Merge(o->textDirection);
        // One object with links is enough: once linked is set, later objects are not asked and
        // cannot clear it. The size limit step below relies on it.
        if (!b.linked) b.linked = HostQueryItemLinks(o->hostItem, 0);
    }
    // 3. Size.
    SizeGroup& s = sizeGroup;
    s.Touch();
    SIZE size = {0, 0};
    HostGetItemSize(o->hostItemData, &size);
    s.width.Merge(double(size.cx));
    s.height.Merge(double(size.cy));
    s.aspectLocked.Merge(Bit(o->flags, kDrawFlagAspectLocked));
    // Pictures and OLE objects have a default size to compare with. For the other types the
    // present size doubles as the natural one, so the two agree.
    if (IsPictureOrOle(t)) {
        int32_t w = 0, h = 0;
        o->GetDefaultSize(&w, &h);
        s.naturalWidth.Merge(double(w));
        s.naturalHeight.Merge(double(h));
        const PictureFrameObject* f = AsPictureFrame(o);
        s.scaleSet.Merge(f && f->scaleSet ? 1 : 0);
    } else {
        s.naturalWidth.Merge(double(size.cx));
        s.naturalHeight.Merge(double(size.cy));
    }
    s.scaleSet.SetEnabled(t >= 50 && t <= 58 ? 1 : 0);
    s.rotation.Merge(o->ownRotation);
    s.flipHorizontal.Merge(o->ownFlipHorizontal);
    s.flipVertical.Merge(o->ownFlipVertical);
    if (!o->IsOrdinaryShape()) {
        s.rotation.SetEnabled(0);
        s.flipHorizontal.SetEnabled(0);
        s.flipVertical.SetEnabled(0);
    }
    // 4. Placement.
    placementGroup.Touch();
    LoadPlacement(placementGroup, o);
    // 5, 6. Size limits.
    SizeLimitGroup& l = sizeLimitGroup;
    l.Touch();
    SIZE page = {0, 0};
    HostGetItemMaxSize(o->hostItemData, &page, false);
    l.pageWidth = page.cx, l.pageHeight = page.cy;
    l.fitShapeToText.Merge(Bit(o->flags, kDrawFlagGrowsToText));
    l.textWrapping.Merge(o->textWrapping);
    l.minWidth.Merge(o->minWidth);
    l.minHeight.Merge(o->minHeight);
    l.maxWidth.Merge(o->maxWidth);
    l.maxHeight.Merge(o->maxHeight);
    // A maximum of 32767 is replaced by the page's limit, which the host gave above.
    if (l.maxWidth.value == 32767) l.maxWidth.SetChanged(l.pageWidth);
    if (l.maxHeight.value == 32767) l.maxHeight.SetChanged(l.pageHeight);
    // This test reads the text box group, so that step has to come first. Linked text, a text
    // direction other than 0 or a set textFrame rules the limits out, and Apply then switches
    // growing with the text off.
    if (!textBoxGroup.InUse() || textBoxGroup.linked || textBoxGroup.direction.value != 0 ||
        textBoxGroup.textFrame.value != 0)
        l.SetNotApplicable();
    // 7. Fill, line, shadow, 3-D of shapes.
    Shape* shape = IsShapeType(t) ? AsShape(o) : nullptr;
    if (shape) {
        FillGroup& f = fillGroup;
        // Types 13 to 15 get the line and shadow groups like other shapes, but no fill.
        if (t >= 13 && t <= 15) {
            f.SetNotApplicable();
        } else {
            f.Touch();
            const FillAttributes& a = shape->fill;
            // 0 is kept for no fill, so stored kinds move up by one: kind 0 of a present fill is
            // merged as 1. ApplyFill moves them back.
            f.fillKind.Merge(a.present ? a.kind + 1 : 0);
            f.color.Merge(int32_t(a.color));
            f.color2.Merge(int32_t(a.color2));
            f.transparency.Merge(a.transparency);
            ObjectId16 pid;
            std::memcpy(pid.bytes, a.pictureId, 16);
            f.pictureId.Merge(pid);
            f.pictureMode.Merge(a.pictureMode);
            f.centerX.Merge(a.centerX);
            f.centerY.Merge(a.centerY);
            f.angle.Merge(a.angle);
            f.mirrored.Merge(a.mirrored);
            f.stops.Merge(a.stopCount, reinterpret_cast<const int32_t(*)[2]>(a.stops));
        }
        LineGroup& n = lineGroup;
        n.Touch();
        const LineAttributes& la = shape->line;
        // The model holds the closest preset, not the widths themselves; 0 stands for no line. The
        // widths are replaced only if ApplyLine finds the style changed.
        n.lineStyle.Merge(la.present ? MatchLinePreset(la) : 0);
        n.dashStyle.Merge(la.dashStyle);
        n.color.Merge(int32_t(la.color));
        n.width.Merge(la.width);
        n.startArrow.Merge(la.startArrow);
        n.startArrowLength.Merge(la.startArrowLength);
        n.startArrowWidth.Merge(la.startArrowWidth);
        n.endArrow.Merge(la.endArrow);
        n.endArrowLength.Merge(la.endArrowLength);
        n.endArrowWidth.Merge(la.endArrowWidth);
        if (shape->HasLineEnds())
            for (IntValue* v : {&n.startArrow, &n.startArrowLength, &n.startArrowWidth, &n.endArrow,
                                &n.endArrowLength, &n.endArrowWidth})
                v->SetEnabled(1);
        ShadowGroup& h = shadowGroup;
        h.Touch();
        const ShadowAttributes& sa = shape->shadow;
        h.present.Merge(sa.present);
        h.shadowStyle.Merge(ShadowStyleOf(sa));
        h.color.Merge(int32_t(sa.sets[0].color));
        h.transparency.Merge(sa.sets[0].transparency);
        h.offsetX.Merge(sa.sets[0].offsetX);
        h.offsetY.Merge(sa.sets[0].offsetY);
        h.scaleX.Merge(sa.sets[0].scaleX);
        h.scaleY.Merge(sa.sets[0].scaleY);
        h.perspectiveDistance.Merge(sa.perspectiveDistance);
        // Stored in hundredths but held in whole degrees: 1250 is merged as 12. ApplyShadow writes
        // the field only for a changed value, so an untouched 1250 is not rounded to 1200.
        h.skewDegrees.Merge(sa.sets[0].skew / 100);
        h.anchor.Merge(sa.anchor);
        VolumeGroup& v = volumeGroup;
        if (IsPictureOrOle(t)) {
            v.SetNotApplicable();
        } else {
            v.Touch();
            const VolumeAttributes& va = shape->volume;
            v.present.Merge(va.present);
            v.wireframe.Merge(va.wireframe);
            v.perspective.Merge(va.perspective);
            v.depth.Merge(va.depth);
            // The two tilts stand for rotations in perspective and for skews without it. rotationY
            // changes its sign here and again in ApplyVolume, so the number survives the way there
            // and back.
            v.tiltA.Merge(va.perspective ? -va.rotationY : va.skewX);
            v.tiltB.Merge(va.perspective ? va.rotationX : va.skewY);
            v.ownColor.Merge(va.useFillColor ? 0 : 1);
            v.extrusionColor.Merge(int32_t(va.extrusionColor));
            v.lightFront.Merge(va.lightFront);
            // Two steps of -1 to 1 are packed into 0 to 8, with 4 for a level light: angleB 8000
            // and angleA -8000 give 3 - 1 + 4 = 6.
            v.lightDirection.Merge(3 * LightStep(va.lights[0].angleB) + LightStep(va.lights[0].angleA) + 4);
            // The limits here and in the next line lie between the numbers ApplyVolume writes, so
            // its presets load as themselves: diffuse 67 gives 2, specular 122 with diffuse 100
            // gives 1, and ambient 20, 10 and 4 give 0, 1 and 2.
            v.surface.Merge(va.diffuse < 90 ? 2 : va.specular > 100 ? 1 : 0);
            v.lighting.Merge(va.ambient >= 16 ? 0 : va.ambient < 5 ? 2 : 1);
            if (!shape->Allows3D()) v.present.SetEnabled(0);
        }
    } else {
        fillGroup.SetNotApplicable();
        lineGroup.SetNotApplicable();
        shadowGroup.SetNotApplicable();
        volumeGroup.SetNotApplicable();
    }
    // 8. Type.
    if (t >= 100 || t == 18) {
        typeGroup.Touch();
        typeGroup.type.Merge(t);
    } else {
        typeGroup.SetNotApplicable();
    }
    // 9. Pictures.
    if (IsPictureOrOle(t)) {
        PictureGroup& q = pictureGroup;
        PictureFrameObject* f = AsPictureFrame(o);
        // Asked before Touch, so it is true only when an earlier object was a picture too. With
        // several pictures there is no single one to show, and the pointer goes back to null.
        if (q.InUse())
            q.picture = nullptr;
        else if (t == 17 && f && f->pictureInProperties)
            q.picture = f->picture;
        q.Touch();
        if (f) {
            const PictureAttributes& a = f->pictureAttributes;
            q.colourMode.Merge(a.colourMode);
            q.darkColour.Merge(a.duotone1);
            q.lightColour.Merge(a.duotone2);
            q.brightness.Merge(a.brightness);
            q.contrast.Merge(a.contrast);
            q.gamma.Merge(a.gamma);
            q.transparencyMode.Merge(a.transparencyMode);
            q.transparentColour.Merge(a.transparentColour);
            const int32_t r = a.rotation;
            // Rounds to the nearest quarter turn: 100 gives 1, 200 gives 2, and 315 or more comes
            // round to 0.
            q.quarterTurns.Merge(r < 45 ? 0 : r < 135 ? 1 : r < 225 ? 2 : r < 315 ? 3 : 0);
            q.cropLeft.Merge(a.cropLeft / 100);
            q.cropRight.Merge(a.cropRight / 100);
            q.cropTop.Merge(a.cropTop / 100);
            q.cropBottom.Merge(a.cropBottom / 100);
            q.inProperties.Merge(f->pictureInProperties);
            q.pictureFile.Merge(TextOf(f->sourceName.GetText()));
        }
        if (t != 17) {
            q.pictureFile.SetEnabled(0);
            q.quarterTurns.SetEnabled(0);
            q.transparencyMode.SetEnabled(0);
            q.transparentColour.SetEnabled(0);
        }
    } else {
        pictureGroup.SetNotApplicable();
    }
    // 10. Text effects.
    TextEffectObject* effect = t == 16 ? AsTextEffect(o) : nullptr;
    if (effect) {
        TextEffectGroup& e = textEffectGroup;
        e.Touch();
        const TextEffectAttributes& a = effect->attributes;
        e.text.Merge(TextOf(effect->text.GetText()));
        // One character longer than the font field and zeroed, so a name that fills the field
        // without a terminator still ends.
        wchar_t font[33] = {};
        std::memcpy(font, a.fontName, sizeof a.fontName);
        e.fontName.Merge(TextOf(font));
        e.fontSize.Merge(a.fontSize);
        e.alignment.Merge(a.alignment);
        e.bold.Merge(Bit(a.styleFlags, 0x01));
        e.italic.Merge(Bit(a.styleFlags, 0x02));
        e.underline.Merge(Bit(a.styleFlags, 0x04));
        e.verticalText.Merge(Bit(a.styleFlags, 0x10));
        e.sameHeight.Merge(Bit(a.styleFlags, 0x20));
        e.spacing.Merge(a.spacing);
        e.lastPercent.Merge(a.lineSpacing);
        variantGroup.Touch();
        variantGroup.variant.Merge(effect->variant);
    } else {
        textEffectGroup.SetNotApplicable();
        variantGroup.SetNotApplicable();
    }
    // 11. Form controls.
    if (t >= kFormControlFirst && t <= kFormControlLast) {
        ControlGroup& c = controlGroup;
        // The type code tested just above is what makes this cast valid.
        auto* control = static_cast<FormControlObject*>(o);
        c.Touch();
        // The first control sets its type and others of that type keep it. A different one gives
        // 0, which matches no control type, so it stays 0 for the rest of the selection.
        c.controlType = c.controlType == -1 || c.controlType == t ? t : 0;
        const ControlFontAttributes& a = control->attributes;
        wchar_t font[33] = {};
        std::memcpy(font, a.fontName, sizeof a.fontName);
        c.fontName.Merge(TextOf(font));
        c.fontHeight.Merge(a.fontHeight);
        c.bold.Merge(a.bold);
        c.italic.Merge(a.italic);
        c.textColor.Merge(int32_t(a.textColor));
        c.opaque.Merge(a.opaque);
        c.backColor.Merge(int32_t(a.backColor));
        c.threeD.Merge(a.threeD);
        c.caption.Merge(TextOf(control->caption.GetText()));
        if (t == kFormCheckBox) {
            auto* box = static_cast<CheckBoxFormControl*>(o);
            // 2 stands for undefined and is looked at before checked, because an undefined box may
            // hold either value there.
            c.controlValue.Merge(c.allowUndefined && !box->defined ? 2 : box->checked ? 1 : 0);
            c.valuePending = 0;
        } else if (t == kFormList) {
            auto* list = static_cast<ListFormControl*>(o);
            c.dropDownLines.Merge(list->dropDownLines);
            // The list counts its selection from 1 and the model from 0, so a selection of 0 is
            // merged as -1. ApplyControl adds the 1 again.
            c.controlValue.Merge(list->selection - 1);
            // Items are not merged: the list loaded last replaces those of the lists before it.
            c.items.CopyFrom(list->items);
            c.itemsPending = 0;
        }
    } else {
        controlGroup.SetNotApplicable();
    }
}

// ---- apply ----

namespace {

int ApplyPlacement(PlacementGroup& p, DrawObject* o) {
    Item item(o);
    int result = 0;
    // The item had bit 0x40 when loaded and the model now has it off. The bit is cleared and the
    // geometry recomputed as a trial; if recomputing sets the bit again, the value is disabled.
    if (!p.pageAnchored && p.anchorFlag40.value == 0 && p.secondAnchor) {
        item.SetFlags(item.Flags() & ~0x40u);
        o->RecomputeGeometry();
        if (item.Flags() & 0x40) p.anchorFlag40.SetEnabled(0);
    }
    struct Word {
        const IntValue& v;
        int at;
        // A forced offset, one whose axis is marked as resolved, is written even when the user
        // left it alone, but does not count as a change in the result.
        bool forced;
    } words[] = {{p.horizontalReference, 12, false}, {p.horizontalAlignment, 16, false},
                 {p.horizontalOffset, 20, p.horizontalResolved != 0}, {p.verticalReference, 24, false},
                 {p.verticalAlignment, 28, false}, {p.verticalOffset, 32, p.verticalResolved != 0}};
    for (const Word& w : words) {
        if (w.v.ShouldApply(1)) {
            item.SetWord(w.at, w.v.value);
            result = 1;
        } else if (w.forced) {
            item.SetWord(w.at, w.v.value);
        }
    }
    uint32_t flags = item.Flags();
    if (p.anchorFlag20.ShouldApply(1)) flags = p.anchorFlag20.value ? flags | 0x20 : flags & ~0x20u;
    if (p.anchorFlag40.ShouldApply(1)) flags = p.anchorFlag40.value ? flags | 0x40 : flags & ~0x40u;
    if (flags & 0x40) {
        if (item.Real()) StoreU16(item.data, uint16_t(p.anchorIndex.value - 1));
        if (p.anchorIndex.ShouldApply(1)) result = 1;
    }
    int kind = WrapKindOf(flags);
    if (p.wrapKind.ShouldApply(1)) {
        kind = p.wrapKind.value;
        result = 1;
    }
    // The kind is packed afresh even when it was not changed. Kinds 1 to 3 set their bits beside
    // 0x8000, so 2 gives 0x8200; 4 clears 0x8000 and 5 leaves it alone. WrapKindOf reads the same
    // kinds back.
    flags = (flags & ~0x300u) | 0x8000u;
    if (kind >= 1 && kind <= 3) flags |= uint32_t(kind) << 8;
    if (kind == 4) flags &= ~0x8000u;
    item.SetFlags(flags);
    if (p.placementOptions.ShouldApply(1)) {
        // Only the low two bits belong to the options; the rest of the word must survive. A word
        // of 13 with option 2 becomes 12 | 2 = 14.
        item.SetWord(8, (item.Word(8) & ~3) | (p.placementOptions.value & 3));
        result = 1;
    }
    const ShortValue* wraps[4] = {&p.wrapLeft, &p.wrapTop, &p.wrapRight, &p.wrapBottom};
    for (int i = 0; i < 4; ++i) {
        if (wraps[i]->ShouldApply(1)) {
            o->wrapDistances[i] = wraps[i]->value;
            result = 1;
        } else {
            // Distances that were not changed are cut to their low 16 bits, the form in which
            // LoadPlacement merged them.
            o->wrapDistances[i] = uint16_t(o->wrapDistances[i]);
        }
    }
    return result;
}

void ApplyShadow(const ShadowGroup& h, ShadowAttributes& s) {
    h.present.ApplyTo(s.present, 1);
    h.anchor.ApplyTo(s.anchor, 1);
    ShadowSet& a = s.sets[0];
    int32_t colour = int32_t(a.color);
    h.color.ApplyTo(colour, 1);
    a.color = COLORREF(colour);
    h.transparency.ApplyTo(a.transparency, 1);
    h.offsetX.ApplyTo(a.offsetX, 1);
    h.offsetY.ApplyTo(a.offsetY, 1);
    h.scaleX.ApplyTo(a.scaleX, 1);
    h.scaleY.ApplyTo(a.scaleY, 1);
    if (h.skewDegrees.ShouldApply(1)) a.skew = h.skewDegrees.value * 100;
    // The style is written whether it was changed or not, because the second layer is derived from
    // the first and has to follow its new offsets and colour. For the same reason the switch comes
    // after set 0 is complete.
    switch (h.shadowStyle.value) {
    case 0: s.perspective = 0, s.layerCount = 1; break;
    case 1:
        s.perspective = 1, s.layerCount = 1;
        h.perspectiveDistance.ApplyTo(s.perspectiveDistance, 1);
        break;
    case 2:
        s.perspective = 0, s.layerCount = 2;
        s.sets[1] = a;
        // An offset of 30 gives the second layer 60 in this style and -30 in style 3;
        // ShadowStyleOf tells the two apart by that sign.
        s.sets[1].offsetX = a.offsetX * 2, s.sets[1].offsetY = a.offsetY * 2;
        break;
    case 3:
        s.perspective = 0, s.layerCount = 2;
        s.sets[1] = a;
        s.sets[1].offsetX = -a.offsetX, s.sets[1].offsetY = -a.offsetY;
        break;
    default: break;
    }
    if (s.layerCount == 2) {
        const COLORREF c = s.sets[1].color;
        // Adds 102 to a colour part and stops at 255: 100 becomes 202 and 200 becomes 255. Without
        // the stop the sum would overflow the part's eight bits. Styles 2 and 3 have just copied
        // the first layer's colour, so repeated calls do not lighten it further.
        auto lighter = [](uint32_t v) { return v + 102 > 255 ? 255u : v + 102; };
        s.sets[1].color = RGB(lighter(GetRValue(c)), lighter(GetGValue(c)), lighter(GetBValue(c)));
    }
}

void ApplyVolume(const VolumeGroup& v, VolumeAttributes& a) {
    // Load disables present for a shape that does not allow 3-D, and such a shape loses the effect
    // here whatever the value says.
    if (!v.present.enabled)
        a.present = 0;
    else
        v.present.ApplyTo(a.present, 1);
    v.wireframe.ApplyTo(a.wireframe, 1);
    v.perspective.ApplyTo(a.perspective, 1);
    v.depth.ApplyTo(a.depth, 1);
    // perspective was applied just above, so the tilts go to the fields of the new mode. The other
    // mode's pair is zeroed, which leaves no old tilt behind when the mode changes.
    if (a.perspective) {
        if (v.tiltA.ShouldApply(1)) a.rotationY = -v.tiltA.value;
        if (v.tiltB.ShouldApply(1)) a.rotationX = v.tiltB.value;
        a.skewX = a.skewY = 0;
    } else {
        v.tiltA.ApplyTo(a.skewX, 1);
        v.tiltB.ApplyTo(a.skewY, 1);
        a.rotationX = a.rotationY = 0;
    }
    if (v.ownColor.ShouldApply(1)) a.useFillColor = v.ownColor.value == 0 ? 1 : 0;
    int32_t colour = int32_t(a.extrusionColor);
    v.extrusionColor.ApplyTo(colour, 1);
    a.extrusionColor = COLORREF(colour);
    v.lightFront.ApplyTo(a.lightFront, 1);
    if (v.lightDirection.ShouldApply(1)) {
        // Takes apart the number packed in Load: 6 gives c = 0 - 1 = -1 and r = 2 - 1 = 1, so the
        // first light gets angles -8000 and 8000, and the second 8000 and 0. With 7, c is 0 and
        // the second light gets 0 and -8000.
        const int32_t c = v.lightDirection.value % 3 - 1, r = v.lightDirection.value / 3 - 1;
        a.lights[0].angleA = 8000 * c, a.lights[0].angleB = 8000 * r;
        // The second light stands opposite; off the axes it keeps level.
        a.lights[1].angleA = -8000 * c;
        a.lights[1].angleB = c * r == 0 ? -8000 * r : 0;
    }
    if (v.surface.ShouldApply(1)) {
        // Rows hold specular and diffuse. They have to stay on their sides of the limits Load
        // tests, or a preset would load as another one. A number outside 0 to 2 takes row 0.
        static const int32_t kSurface[3][2] = {{0, 100}, {122, 100}, {122, 67}};
        const int s = v.surface.value >= 0 && v.surface.value <= 2 ? v.surface.value : 0;
        a.specular = kSurface[s][0], a.diffuse = kSurface[s][1];
    }
    if (v.lighting.ShouldApply(1)) {
        // Rows hold the ambient light and the strengths of the first and second light. Load
        // recognises a row by its ambient number alone.
        static const int32_t kLighting[3][3] = {{20, 38, 38}, {10, 44, 24}, {4, 52, 14}};
        const int l = v.lighting.value >= 0 && v.lighting.value <= 2 ? v.lighting.value : 0;
        a.ambient = kLighting[l][0], a.lights[0].intensity = kLighting[l][1], a.lights[1].intensity = kLighting[l][2];
    }
}

void ApplyFill(const FillGroup& f, FillAttributes& a) {
    if (f.fillKind.ShouldApply(1)) {
        // Choosing no fill clears only present and keeps the old kind. Value 3 sets present and
        // stores kind 2.
        a.present = f.fillKind.value ? 1 : 0;
        if (f.fillKind.value) a.kind = f.fillKind.value - 1;
    }
    // Colours go through int32_t copies because ApplyTo writes through a reference of that type,
    // which a COLORREF cannot bind to; an unchanged colour comes back as it was.
    int32_t c = int32_t(a.color), c2 = int32_t(a.color2);
    f.color.ApplyTo(c, 1);
    f.color2.ApplyTo(c2, 1);
    a.color = COLORREF(c), a.color2 = COLORREF(c2);
    f.transparency.ApplyTo(a.transparency, 1);
    if (f.pictureId.ShouldApply(1)) std::memcpy(a.pictureId, f.pictureId.value.bytes, 16);
    f.pictureMode.ApplyTo(a.pictureMode, 1);
    f.centerX.ApplyTo(a.centerX, 1);
    f.centerY.ApplyTo(a.centerY, 1);
    f.angle.ApplyTo(a.angle, 1);
    f.mirrored.ApplyTo(a.mirrored, 1);
    f.stops.ApplyTo(&a.stopCount, reinterpret_cast<int32_t(*)[2]>(a.stops), 1);
}

void ApplyLine(const LineGroup& n, LineAttributes& a) {
    if (n.lineStyle.ShouldApply(1)) {
        // present takes the style number itself, so any style but 0 turns the line on. Style 8
        // then copies the eighth row: three lines of width 1 with gaps of 1. The overall width is
        // a separate value, applied below.
        a.present = n.lineStyle.value;
        if (n.lineStyle.value >= 1 && n.lineStyle.value <= 16) {
            const int32_t* r = kLinePresets[n.lineStyle.value - 1];
            a.lineCount = r[0], a.lineWidths[0] = r[1], a.lineWidths[1] = r[2], a.lineWidths[2] = r[3];
            a.lineGap = r[4];
        }
    }
    n.dashStyle.ApplyTo(a.dashStyle, 1);
    int32_t c = int32_t(a.color);
    n.color.ApplyTo(c, 1);
    a.color = COLORREF(c);
    n.width.ApplyTo(a.width, 1);
    n.startArrow.ApplyTo(a.startArrow, 1);
    n.startArrowLength.ApplyTo(a.startArrowLength, 1);
    n.startArrowWidth.ApplyTo(a.startArrowWidth, 1);
    n.endArrow.ApplyTo(a.endArrow, 1);
    n.endArrowLength.ApplyTo(a.endArrowLength, 1);
    n.endArrowWidth.ApplyTo(a.endArrowWidth, 1);
}

// How many places the crops shift round the frame: 90 gives 1, 180 gives 2 and 270 gives 3. Other
// angles fall to the nearest of these or to 0, as do negative ones.
int Quarter(int32_t r) { return r >= 46 && r <= 135 ? 1 : r >= 136 && r <= 225 ? 2 : r >= 226 && r <= 315 ? 3 : 0; }

bool ApplyPicture(const PictureGroup& q, PictureFrameObject* f) {
    PictureAttributes& a = f->pictureAttributes;
    // The crops are listed clockwise from the left, because side() below turns them with the
    // picture by stepping through this order. Crops and rotation are remembered before anything is
    // written, since the frame calculation needs both old and new.
    const int32_t crops0[4] = {a.cropLeft, a.cropTop, a.cropRight, a.cropBottom};
    const int32_t r0 = a.rotation % 360;
    q.colourMode.ApplyTo(a.colourMode, 1);
    q.darkColour.ApplyTo(a.duotone1, 1);
    q.lightColour.ApplyTo(a.duotone2, 1);
    q.brightness.ApplyTo(a.brightness, 1);
    q.contrast.ApplyTo(a.contrast, 1);
    q.gamma.ApplyTo(a.gamma, 1);
    q.transparencyMode.ApplyTo(a.transparencyMode, 1);
    q.transparentColour.ApplyTo(a.transparentColour, 1);
    if (q.cropLeft.ShouldApply(1)) a.cropLeft = q.cropLeft.value * 100;
    if (q.cropTop.ShouldApply(1)) a.cropTop = q.cropTop.value * 100;
    if (q.cropRight.ShouldApply(1)) a.cropRight = q.cropRight.value * 100;
    if (q.cropBottom.ShouldApply(1)) a.cropBottom = q.cropBottom.value * 100;
    if (q.quarterTurns.ShouldApply(1)) a.rotation = (q.quarterTurns.value & 3) * 90;
    q.inProperties.ApplyTo(f->pictureInProperties, 1);
    const bool newFile = q.pictureFile.ShouldApply(1) != 0;
    if (newFile) {
        const wchar_t* path = q.pictureFile.value.GetText();
        // A null path means that the picture is taken away: SetPicture then gets null for both
        // arguments.
        PictureRecord* picture = path ? LoadPictureRecordFromFile(path, 0) : nullptr;
        f->SetPicture(picture, path);
    }
    const int32_t crops1[4] = {a.cropLeft, a.cropTop, a.cropRight, a.cropBottom};
    const int32_t r1 = a.rotation % 360;
    // Only a new file, a turn or a crop affects the frame. Colours, brightness and the like are
    // already stored at this point, and the result is false for them alone.
    if (!newFile && r1 == r0 && std::memcmp(crops0, crops1, sizeof crops0) == 0) return false;
    // The frame read below must reflect the steps of Apply that came before, so it is computed
    // anew first.
    f->ComputeGroupGeometry();
    ObjectGeometry& g = f->geometry;
    // The crop that lies on frame side k, counted from the left, for a picture turned by r. After
    // a quarter turn k = 0 reads entry 1, the top crop.
    auto side = [](const int32_t* crops, int32_t r, int k) { return double(crops[(k + Quarter(r)) % 4]); };
    const double C0 = side(crops0, r0, 0), C1 = side(crops0, r0, 1), C2 = side(crops0, r0, 2), C3 = side(crops0, r0, 3);
    // Old crops that take up the whole picture would make a divisor below zero or negative; the
    // frame then stays as it is.
    if (C0 + C2 < 10000 && C1 + C3 < 10000) {
        // Works out the uncropped picture from the old crops and cuts the new ones from it, so the
        // picture keeps its scale. A frame from 0 to 80 with 2000 cropped at the left has W = 100
        // and X0 = -20; with a new left crop of 1000 it runs from -10 to 80.
        const double W = (g.right - g.left) * 10000 / (10000 - C0 - C2), H = (g.bottom - g.top) * 10000 / (10000 - C1 - C3);
        const double X0 = g.left - C0 * W / 10000, X1 = g.right + C2 * W / 10000;
        const double Y0 = g.top - C1 * H / 10000, Y1 = g.bottom + C3 * H / 10000;
        const double N0 = side(crops1, r1, 0), N1 = side(crops1, r1, 1), N2 = side(crops1, r1, 2), N3 = side(crops1, r1, 3);
        g.left = X0 + (X1 - X0) * N0 / 10000;
        g.top = Y0 + (Y1 - Y0) * N1 / 10000;
        g.right = X0 + (X1 - X0) * (10000 - N2) / 10000;
        g.bottom = Y0 + (Y1 - Y0) * (10000 - N3) / 10000;
    }
    f->RecomputeGeometry();
    return true;
}

void CopyFontName(wchar_t* to, const WideTextHolder& from) {
    const wchar_t* s = from.GetText();
    // The whole field is zeroed and at most 31 characters are copied, so the last one stays a
    // terminator and no rest of a longer old name is left.
    std::wmemset(to, 0, 32);
    if (s) std::wcsncpy(to, s, 31);
}

int ApplyControl(ControlGroup& c, FormControlObject* control, int32_t t) {
    ControlFontAttributes& a = control->attributes;
    // Set by font and caption changes, which can alter the size the control needs; colours and the
    // other settings leave it alone.
    int refit = 0;
    if (c.fontName.ShouldApply(1)) CopyFontName(a.fontName, c.fontName.value), refit = 1;
    if (c.fontHeight.ShouldApply(1)) a.fontHeight = c.fontHeight.value, refit = 1;
    if (c.bold.ShouldApply(1)) a.bold = c.bold.value, refit = 1;
    if (c.italic.ShouldApply(1)) a.italic = c.italic.value, refit = 1;
    int32_t tc = int32_t(a.textColor), bc = int32_t(a.backColor);
    c.textColor.ApplyTo(tc, 1);
    c.backColor.ApplyTo(bc, 1);
    a.textColor = COLORREF(tc), a.backColor = COLORREF(bc);
    c.opaque.ApplyTo(a.opaque, 1);
    c.threeD.ApplyTo(a.threeD, 1);
    if (c.caption.ShouldApply(1)) control->caption.AssignHolder(c.caption.value), refit = 1;
    if (t == kFormCheckBox) {
        auto* box = static_cast<CheckBoxFormControl*>(control);
        const bool changed = c.controlValue.ShouldApply(1) != 0;
        if (changed) {
            // Undefined, 2, clears defined but stores checked as 1; 1 gives 1 and 1, and 0 gives 1
            // and 0.
            box->defined = c.controlValue.value == 2 ? 0 : 1;
            box->checked = c.controlValue.value == 0 ? 0 : 1;
        }
        // A pending value is announced even if the number itself was not changed, and the fields
        // are written first so that they are current when the notice goes out.
        if (changed || c.valuePending) box->NotifyValueChanged();
    } else if (t == kFormList) {
        auto* list = static_cast<ListFormControl*>(control);
        c.dropDownLines.ApplyTo(list->dropDownLines, 1);
        if (c.controlValue.ShouldApply(1)) list->selection = c.controlValue.value + 1;
        if (c.itemsPending) list->items.CopyFrom(c.items);
        if (c.valuePending) list->NotifyValueChanged();
    } else if (t == kFormGroupBox) {
        // A group box keeps the size it was given, even with a new font or caption, so the fitting
        // below is skipped.
        refit = 0;
    }
    if (refit) control->FitToDefaultSize(0);
    return refit;
}

}  // namespace

DrawObject* ObjectPropertiesModel::Apply(DrawObject* o, int* geometryChanged, int* textLayoutChanged, int* changed) {
    int geometry = 0, layout = 0, anything = 0;
    if (!o) return o;
    const int32_t t = TypeOf(o);
    // Copied before any step writes: step 4 compares with it to see whether the frame is untouched
    // and needs the old text direction too.
    const ObjectGeometry remembered = o->geometry;
    const int32_t rememberedDirection = o->textDirection;
    // 1. Identity.
    if (identityGroup.InUse()) {
        IdentityGroup& i = identityGroup;
        if (i.name.ShouldApply(1)) o->SetName(i.name.value.GetText()), anything = 1;
        if (i.description.ShouldApply(1)) o->description.AssignHolder(i.description.value), anything = 1;
        if (i.hyperlink.ShouldApply(1)) o->hyperlink.Assign(i.hyperlink.value), anything = 1;
        auto flag = [&](const IntValue& v, uint32_t bit) {
            if (!v.ShouldApply(1)) return;
            o->flags = v.value ? o->flags | bit : o->flags & ~bit;
            anything = 1;
        };
        flag(i.visible, 0x01);
        flag(i.printed, 0x04);
        flag(i.flag08, 0x08);
        flag(i.flag80, 0x80);
        if (i.flag02.ShouldApply(1)) {
            // Marked when flag02 is applied, whether the flag is turned on or off.
            o->extraFlags |= 0x100;
            flag(i.flag02, 0x02);
        }
    }
    // 2. Text box.
    if (textBoxGroup.InUse()) {
        TextBoxGroup& b = textBoxGroup;
        const IntValue* layoutValues[] = {&b.automaticMargins, &b.marginLeft, &b.marginTop, &b.marginRight,
                                          &b.marginBottom, &b.textFrame, &b.anchoring, &b.direction};
        // Collected before the values are written; a single changed value is enough to ask for a
        // new text layout.
        for (const IntValue* v : layoutValues) layout |= v->ShouldApply(1);
        b.automaticMargins.ApplyTo(o->automaticMargins, 1);
        b.marginLeft.ApplyTo(o->textMargins[0], 1);
        b.marginTop.ApplyTo(o->textMargins[1], 1);
        b.marginRight.ApplyTo(o->textMargins[2], 1);
        b.marginBottom.ApplyTo(o->textMargins[3], 1);
        b.textFrame.ApplyTo(o->textFrame, 1);
        if (!b.anchoring.enabled) o->verticalAnchor = 0;
        else b.anchoring.ApplyTo(o->verticalAnchor, 1);
        if (!b.direction.enabled) o->textDirection = 0;
        else b.direction.ApplyTo(o->textDirection, 1);
        // Text bits go to presenceMask, apart from attributeMask: the text and fill marks both use
        // 0x01 to 0x40 and would mix in one word.
        MarkTextPresence(&o->presenceMask);
        anything |= layout;
    }
    // 3. Size and rotation.
    if (sizeGroup.InUse()) {
        SizeGroup& s = sizeGroup;
        // The product is negative when exactly one of the old and new angles is nearer to standing
        // than to lying. From 0 to 90 degrees it is 1 * -1, so the sides are exchanged; from 0 to
        // 30 degrees it is 0.5 and they stay. This must be worked out before ownRotation is
        // overwritten.
        const bool swap = s.rotation.ShouldApply(1) && std::cos(2 * s.rotation.value) * std::cos(2 * o->ownRotation) < 0;
        if (s.width.ShouldApply(1) || s.height.ShouldApply(1) || swap) {
            SIZE size = {0, 0};
            HostGetItemSize(o->hostItemData, &size);
            if (s.width.ShouldApply(1)) size.cx = LONG(s.width.value);
            if (s.height.ShouldApply(1)) size.cy = LONG(s.height.value);
            // Comes after the chosen width and height are filled in, so those are exchanged as
            // well: 100 by 40 reaches the host as 40 by 100.
            if (swap) std::swap(size.cx, size.cy);
            HostSetItemSize(o->hostItemData, &size);
        }
        if (s.aspectLocked.ShouldApply(1))
            o->flags = s.aspectLocked.value ? o->flags | kDrawFlagAspectLocked : o->flags & ~kDrawFlagAspectLocked;
        if (s.scaleSet.ShouldApply(1) && IsPictureOrOle(t))
            if (PictureFrameObject* f = AsPictureFrame(o)) f->scaleSet = s.scaleSet.value ? 1 : 0;
        s.rotation.ApplyTo(o->ownRotation, 1);
        s.flipHorizontal.ApplyTo(o->ownFlipHorizontal, 1);
        s.flipVertical.ApplyTo(o->ownFlipVertical, 1);
        if (s.width.ShouldApply(1) || s.height.ShouldApply(1) || s.rotation.ShouldApply(1) ||
            s.flipHorizontal.ShouldApply(1) || s.flipVertical.ShouldApply(1)) {
            // The geometry is computed after size, rotation and flips are in place, and step 4
            // then compares the result with the remembered frame.
            o->ComputeGroupGeometry();
            geometry = layout = anything = 1;
        }
    }
    // 4. A text box turned by its text direction keeps its frame's sides.
    if (t == 18 && o->geometry.left == remembered.left && o->geometry.right == remembered.right &&
        o->geometry.top == remembered.top && o->geometry.bottom == remembered.bottom &&
        o->textDirection != rememberedDirection) {
        // Reached only if the size step left the frame alone. a is the side that lies across when
        // the direction is 0 or 2. A box of 100 by 40 going from direction 0 to 1 has a = 100 and
        // b = 40 and becomes 40 by 100, with its top left corner fixed.
        const int32_t W = int32_t(remembered.right - remembered.left), H = int32_t(remembered.bottom - remembered.top);
        const bool wasUpright = rememberedDirection == 0 || rememberedDirection == 2;
        const int32_t a = wasUpright ? W : H, b = wasUpright ? H : W;
        if (a != b) {
            const bool upright = o->textDirection == 0 || o->textDirection == 2;
            const SIZE size = upright ? SIZE{a, b} : SIZE{b, a};
            o->geometry.right = o->geometry.left + size.cx;
            o->geometry.bottom = o->geometry.top + size.cy;
            HostSetItemSize(o->hostItemData, &size);
            o->ComputeGroupGeometry();
            geometry = anything = 1;
        }
    }
    // 5. Placement.
    if (placementGroup.InUse() && ApplyPlacement(placementGroup, o)) {
        o->ComputeGroupGeometry();
        geometry = anything = 1;
    }
    // 6. Size limits.
    {
        Item item(o);
        int result = 0;
        SizeLimitGroup& l = sizeLimitGroup;
        if (l.InUse()) {
            const IntValue* values[] = {&l.fitShapeToText, &l.textWrapping, &l.minWidth, &l.minHeight, &l.maxWidth,
                                        &l.maxHeight};
            for (const IntValue* v : values) result |= v->ShouldApply(1);
            if (l.fitShapeToText.ShouldApply(1))
                o->flags = l.fitShapeToText.value ? o->flags | kDrawFlagGrowsToText : o->flags & ~kDrawFlagGrowsToText;
            l.textWrapping.ApplyTo(o->textWrapping, 1);
            l.minWidth.ApplyTo(o->minWidth, 1);
            l.minHeight.ApplyTo(o->minHeight, 1);
            l.maxWidth.ApplyTo(o->maxWidth, 1);
            l.maxHeight.ApplyTo(o->maxHeight, 1);
            const bool grows = l.fitShapeToText.value != 0 || l.textWrapping.value != 0;
            // The item's own flag mirrors the object's settings, so the host's record and the
            // object agree on whether the frame grows.
            item.SetFlags(grows ? item.Flags() | kItemGrowsWithText : item.Flags() & ~kItemGrowsWithText);
        } else {
            // Without size limits the object may not grow with its text, so both settings are
            // cleared. It counts as a change only if one of them was on, and that has to be read
            // before the clearing.
            result = (o->flags & kDrawFlagGrowsToText) || o->textWrapping != 0;
            o->flags &= ~kDrawFlagGrowsToText;
            o->textWrapping = 0;
            item.SetFlags(item.Flags() & ~kItemGrowsWithText);
        }
        if (result) geometry = layout = anything = 1;
    }
    // 7. Fill, line, shadow and 3-D.
    Shape* shape = IsShapeType(t) ? AsShape(o) : nullptr;
    if (shape) {
        if (fillGroup.InUse()) {
            ApplyFill(fillGroup, shape->fill);
            MarkFillPresence(&shape->attributeMask);
        }
        if (lineGroup.InUse()) {
            ApplyLine(lineGroup, shape->line);
            MarkLinePresence(&shape->attributeMask);
        }
        if (shadowGroup.InUse()) {
            // ApplyShadow rewrites the second layer even when no value was changed, so a real
            // change is found by comparing with a copy. The 3-D step does the same.
            const ShadowAttributes before = shape->shadow;
            ApplyShadow(shadowGroup, shape->shadow);
            MarkShadowPresence(&shape->attributeMask);
            if (std::memcmp(&before, &shape->shadow, sizeof before) != 0) anything = 1;
        }
        if (volumeGroup.InUse()) {
            const VolumeAttributes before = shape->volume;
            ApplyVolume(volumeGroup, shape->volume);
            MarkVolumePresence(&shape->attributeMask);
            if (std::memcmp(&before, &shape->volume, sizeof before) != 0) anything = 1;
        }
        // Fill and line are not compared: having either group in use already counts as a change.
        anything |= fillGroup.InUse() || lineGroup.InUse();
    }
    // 8. A changed type: a new object takes this one's place.
    DrawObject* result = o;
    if ((t >= 100 || t == 18) && typeGroup.InUse() && typeGroup.type.ShouldApply(1) && typeGroup.type.value != t &&
        shape) {
        // The caller must put the returned object in place of the one passed in; the old one is
        // not released here. If no shape can be made, the old object is returned with its old
        // type.
        DrawObject* n = CreateDrawObject(typeGroup.type.value, shape->variant);
        if (Shape* ns = AsShape(n)) {
            ns->CopyFrom(*shape);
            // Set after CopyFrom, so the chosen type holds whatever the copy brought along. The
            // adjusts are then reset for that type.
            ns->typeCode = typeGroup.type.value;
            ns->ResetAllAdjusts();
            result = n;
            geometry = anything = 1;
        } else if (n) {
            n->Release();
        }
    }
    // 9. Pictures.
    if (IsPictureOrOle(t) && pictureGroup.InUse())
        if (PictureFrameObject* f = AsPictureFrame(result); f && ApplyPicture(pictureGroup, f)) anything = 1;
    // 10. Text effects.
    if (t == 16 && textEffectGroup.InUse()) {
        // Only types 18 and 100 upward can have been replaced in step 8, so for a text effect, a
        // picture or a form control result is still the object passed in. The cast in step 11
        // relies on this.
        if (TextEffectObject* e = AsTextEffect(result)) {
            TextEffectGroup& g = textEffectGroup;
            g.text.ApplyTo(e->text, 1);
            if (g.fontName.ShouldApply(1)) CopyFontName(e->attributes.fontName, g.fontName.value);
            g.fontSize.ApplyTo(e->attributes.fontSize, 1);
            g.alignment.ApplyTo(e->attributes.alignment, 1);
            auto style = [&](const IntValue& v, uint8_t bit) {
                if (v.ShouldApply(1))
                    e->attributes.styleFlags = v.value ? uint8_t(e->attributes.styleFlags | bit)
                                                       : uint8_t(e->attributes.styleFlags & ~bit);
            };
            style(g.bold, 0x01);
            style(g.italic, 0x02);
            style(g.underline, 0x04);
            style(g.verticalText, 0x10);
            style(g.sameHeight, 0x20);
            g.spacing.ApplyTo(e->attributes.spacing, 1);
            g.lastPercent.ApplyTo(e->attributes.lineSpacing, 1);
            // Reads the flag as step 3 left it, so a lock chosen in the same call already applies.
            // Fitting follows the new text and font values.
            if (e->flags & kDrawFlagAspectLocked) {
                e->FitToText(0);
                anything = 1;
            }
            if (variantGroup.InUse() && variantGroup.variant.ShouldApply(1) && variantGroup.variant.value != e->variant) {
                e->SetFactoryVariant(variantGroup.variant.value);
                anything = 1;
            }
        }
    }
    // 11. Form controls.
    if (t >= kFormControlFirst && t <= kFormControlLast && controlGroup.InUse())
        if (ApplyControl(controlGroup, static_cast<FormControlObject*>(result), t)) anything = 1;
    // The three results may be null when a caller does not need them. For a null object the method
    // returns earlier and leaves them unset.
    if (geometryChanged) *geometryChanged = geometry;
    if (textLayoutChanged) *textLayoutChanged = layout;
    if (changed) *changed = anything;
    return result;
}

// ---- pages ----

int ObjectPropertiesModel::FillHasMixedValues() const {
    const FillGroup& f = fillGroup;
    // With differing kinds there is no telling which other values matter, so this alone settles
    // it. Otherwise only values used by the common kind are tested: kind 1 ignores a differing
    // second colour, and kind 0 has nothing to compare.
    if (f.fillKind.IsUndetermined()) return 1;
    switch (f.fillKind.value) {
    case 0: return 0;
    case 1: return f.color.IsUndetermined() || f.transparency.IsUndetermined();
    case 2: return f.color.IsUndetermined() || f.color2.IsUndetermined() || f.pictureId.IsUndetermined();
    case 3: return f.pictureMode.IsUndetermined() || f.pictureId.IsUndetermined();
    default:
        return f.color.IsUndetermined() || f.color2.IsUndetermined() || f.centerX.IsUndetermined() ||
               f.centerY.IsUndetermined() || f.angle.IsUndetermined() || f.mirrored.IsUndetermined() ||
               f.stops.IsUndetermined();
    }
}

int ObjectPropertiesModel::LineHasMixedValues() const {
    const LineGroup& n = lineGroup;
    if (n.lineStyle.IsUndetermined() || n.dashStyle.IsUndetermined() || n.color.IsUndetermined() ||
        n.width.IsUndetermined() || n.startArrow.IsUndetermined() || n.endArrow.IsUndetermined())
        return 1;
    // Length and width of an arrow matter only if there is one; differences in them are ignored
    // while the common arrow is 0.
    if (n.startArrow.value && (n.startArrowLength.IsUndetermined() || n.startArrowWidth.IsUndetermined())) return 1;
    if (n.endArrow.value && (n.endArrowLength.IsUndetermined() || n.endArrowWidth.IsUndetermined())) return 1;
    return 0;
}

int ObjectPropertiesModel::ShadowHasMixedValues() const {
    const ShadowGroup& h = shadowGroup;
    for (const IntValue* v : {&h.present, &h.shadowStyle, &h.color, &h.transparency, &h.offsetX, &h.offsetY,
                              &h.scaleX, &h.scaleY, &h.skewDegrees})
        if (v->IsUndetermined()) return 1;
    // The perspective distance is used by style 1 alone, so a difference in it is ignored for the
    // other styles.
    return h.shadowStyle.value == 1 && h.perspectiveDistance.IsUndetermined() ? 1 : 0;
}

int ObjectPropertiesModel::VolumeHasMixedValues() const {
    const VolumeGroup& v = volumeGroup;
    for (const IntValue* x : {&v.present, &v.wireframe, &v.perspective, &v.depth, &v.tiltA, &v.tiltB, &v.ownColor,
                              &v.lightFront})
        if (x->IsUndetermined()) return 1;
    // The extrusion colour counts only when the objects use a colour of their own in place of the
    // fill's.
    return v.ownColor.value != 0 && v.extrusionColor.IsUndetermined() ? 1 : 0;
}

int ObjectPropertiesModel::TextEffectHasMixedValues() const {
    const TextEffectGroup& e = textEffectGroup;
    if (e.text.IsUndetermined() || e.fontName.IsUndetermined()) return 1;
    for (const IntValue* v : {&e.fontSize, &e.alignment, &e.bold, &e.italic, &e.underline, &e.verticalText,
                              &e.sameHeight, &e.spacing, &e.lastPercent})
        if (v->IsUndetermined()) return 1;
    return 0;
}

namespace {

template <class V>
void Mark(uint32_t& mask, const V& v, uint32_t bits) {
    // Bits are only added: a value that was not changed leaves what the mask already says about
    // it.
    if (v.ShouldApply(1)) mask |= bits;
}

}  // namespace

void ObjectPropertiesModel::MarkTextPresence(uint32_t* mask) const {
    const TextBoxGroup& b = textBoxGroup;
    Mark(*mask, b.anchoring, 0x01);
    Mark(*mask, b.direction, 0x02);
    Mark(*mask, b.marginLeft, 0x04);
    Mark(*mask, b.marginRight, 0x08);
    Mark(*mask, b.marginTop, 0x10);
    Mark(*mask, b.marginBottom, 0x20);
    Mark(*mask, b.automaticMargins, 0x40);
}

void ObjectPropertiesModel::MarkFillPresence(uint32_t* mask) const {
    const FillGroup& f = fillGroup;
    Mark(*mask, f.fillKind, 0x03);
    Mark(*mask, f.pictureMode, 0x02);
    Mark(*mask, f.color, 0x04);
    Mark(*mask, f.color2, 0x08);
    Mark(*mask, f.transparency, 0x10);
    Mark(*mask, f.pictureId, 0x20);
    // Centre, angle, mirroring and stops share a single bit, so a change to one marks them as a
    // whole.
    Mark(*mask, f.centerX, 0x40);
    Mark(*mask, f.centerY, 0x40);
    Mark(*mask, f.angle, 0x40);
    Mark(*mask, f.mirrored, 0x40);
    if (f.stops.ShouldApply(1)) *mask |= 0x40;
}

void ObjectPropertiesModel::MarkLinePresence(uint32_t* mask) const {
    const LineGroup& n = lineGroup;
    // Two bits, 0x800 and 0x80: a style sets the presence of the line as well as its widths.
    Mark(*mask, n.lineStyle, 0x880);
    Mark(*mask, n.dashStyle, 0x100);
    Mark(*mask, n.color, 0x200);
    Mark(*mask, n.width, 0x400);
    for (const IntValue* v : {&n.startArrow, &n.startArrowLength, &n.startArrowWidth, &n.endArrow, &n.endArrowLength,
                              &n.endArrowWidth})
        Mark(*mask, *v, 0x1000);
}

void ObjectPropertiesModel::MarkShadowPresence(uint32_t* mask) const {
    const ShadowGroup& h = shadowGroup;
    Mark(*mask, h.present, 0x2000);
    Mark(*mask, h.color, 0x4000);
    Mark(*mask, h.transparency, 0x8000);
    for (const IntValue* v : {&h.shadowStyle, &h.offsetX, &h.offsetY, &h.scaleX, &h.scaleY, &h.perspectiveDistance,
                              &h.skewDegrees, &h.anchor})
        Mark(*mask, *v, 0x10000);
}

void ObjectPropertiesModel::MarkVolumePresence(uint32_t* mask) const {
    const VolumeGroup& v = volumeGroup;
    Mark(*mask, v.present, 0x20000);
    // The 3-D values share three bits by subject: colour and front light, shape and tilt, and
    // light with surface.
    for (const IntValue* x : {&v.ownColor, &v.extrusionColor, &v.lightFront}) Mark(*mask, *x, 0x40000);
    for (const IntValue* x : {&v.wireframe, &v.perspective, &v.depth, &v.tiltA, &v.tiltB}) Mark(*mask, *x, 0x80000);
    for (const IntValue* x : {&v.lightDirection, &v.lighting, &v.surface}) Mark(*mask, *x, 0x100000);
}

// ---- the selection's use ----

int DrawingSelection::LoadPropertiesModel(DrawObject* object) {
    if (!selected.count) return 0;
    auto* model = new (std::nothrow) ObjectPropertiesModel;
    if (!model) return 0;
    model->Reset();
    if (object) {
        model->Load(object);
        // An object that is not directly in the page's list, or any object when there is no page,
        // loses type, placement, size and text groups; identity, fill, line and the like stay as
        // loaded.
        bool onPage = false;
        for (int32_t i = 0; page && i < page->count; ++i) onPage = onPage || page->objects[i] == object;
        if (!onPage) {
            for (PropertyGroup* g : {static_cast<PropertyGroup*>(&model->typeGroup), static_cast<PropertyGroup*>(&model->variantGroup),
                                     static_cast<PropertyGroup*>(&model->placementGroup), static_cast<PropertyGroup*>(&model->sizeLimitGroup),
                                     static_cast<PropertyGroup*>(&model->sizeGroup), static_cast<PropertyGroup*>(&model->textBoxGroup),
                                     static_cast<PropertyGroup*>(&model->textEffectGroup)})
                g->SetNotApplicable();
        }
    } else {
        std::vector<DrawObject*> objects;
        for (ObjectListNode* n = selected.head; n; n = n->next) objects.push_back(static_cast<DrawObject*>(n->object));
        // Goes from the tail to the head, so the head of the selection is loaded last and its
        // values are the ones left in the model where objects differ; object points to it as well.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) model->Load(*it);
    }
    // No dialog shows the model in this program: it is dropped unchanged.
    model->Destroy();
    delete model;
    return 0;
}
