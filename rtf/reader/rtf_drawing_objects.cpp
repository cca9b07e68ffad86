// Older drawing objects of the RTF reader: the dp words of a drawing-object
// group fill a tree of description records (a group's members in its
// child array); when the group ends, the tree becomes drawing objects made
// by the factory, with their line, fill and arrows, anchored on the body's
// or the section's drawing page.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/line_object.h"
#include "drawing/render/attribute_records.h"
#include "drawing/render/line_paint.h"
#include "pictures/picture_record.h"
#include "rtf/reader/rtf_reader.h"
#include "rtf/reader/rtf_shape_state.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"

namespace {

// A slot's kind decides how it is built. kNone marks a slot that no word has started, and
// kGroupEnd is a record that takes up a member slot; neither yields an object, so a group may hold
// both without harm.
enum DrawKind : int32_t { kNone, kLine, kRectangle, kEllipse, kArc, kPolyline, kTextBox, kCallout, kGroup, kGroupEnd };

// One drawing object being described; lengths in twips as the file gives them.
struct RtfDrawingObject {
    int32_t kind = kNone;
    int32_t x = 0, y = 0, width = 0, height = 0;
    // Packed as red in bits 0 to 7, green in 8 to 15, blue in 16 to 23 and a grey level in 24 to
    // 31. A nonzero grey byte overrides the other three when the colour is converted. The two fill
    // colours use the same layout.
    uint32_t strokeColor = 0;
    // strokeStyle is 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot and 5 hollow, which means
    // no line at all.
    int32_t strokeWidth = 0, strokeStyle = 0;
    uint32_t fillForeground = 0, fillBackground = 0;
    int32_t fillPattern = 0;
    int32_t shadow = 0, shadowX = 0, shadowY = 0;
    int32_t rounded = 0, closed = 0, flipX = 0, flipY = 0;
    int32_t textMargin = 0;
    // Held by the record until TakeText hands it to an object and clears this pointer. The
    // destructor does not free it, so FreeFrames must run before a record is overwritten or
    // deleted.
    FrameObject* textFrame = nullptr;
    // line ends: start style, width, length, end style, width, length
    int32_t ends[6] = {};
    // a line's two points and the number read; a polyline's points
    int32_t line[4] = {}, linePoints = 0;
    // Coordinates are relative to the record's own x and y. Slots the file never fills stay at 0,
    // 0.
    std::vector<POINT> points;
    // nextPoint is the slot the next coordinate goes to; it moves on only when a y value arrives.
    int32_t pointCount = 0, nextPoint = 0;
    // a callout's flags, offset, drop and length, its part being described
    // (0 itself, 1 the text box, 2 the polyline) and those parts
    uint32_t calloutFlags = 0;
    int32_t offset = 0, drop = 0, length = 0, part = 0;
    // Pointers, because a struct cannot hold itself by value. They are allocated without throwing
    // and can stay null, so code that uses a part tests it first.
    std::unique_ptr<RtfDrawingObject> textPart, polyPart;
    // a group's members: the count the file declared and those begun
    std::vector<RtfDrawingObject> children;
    // current counts the members begun, so the one being described is children[current - 1] and 0
    // means the words still describe the group itself. The child array holds at least declared
    // slots and may hold more.
    int32_t declared = 0, current = 0;
};

}  // namespace

struct RtfDrawingState {
    // The one tree under construction. It is emptied at the end of each drawing-object group,
    // while the anchor codes and z-order below carry over to the next drawing.
    RtfDrawingObject root;
    // reader-wide: anchor codes (horizontal 0 column, 1 margin, 2 page;
    // vertical 0 paragraph, 1 margin, 2 page), z-order and lock
    int32_t drawHorizontalReference = 0, drawVerticalReference = 0, drawZOrder = 0, drawLocked = 0;
    // a record found no room: the group's further words are passed over
    int32_t full = 0;
};

namespace {

// These numbers are compared with the reader's keywordIndex, so they must agree with its keyword
// numbering. Names without a value follow on from the one before; a name put into the middle of a
// run shifts the rest of that run.
enum DrawWord : int {
    kDo = 155,
    kDobxcolumn = 156, kDobxmargin, kDobxpage, kDobymargin, kDobypage, kDobypara,
    kDodhgt = 163, kDolock,
    kDpaendhol = 165, kDpaendl, kDpaendsol, kDpaendw,
    kDparc = 169, kDparcflipx, kDparcflipy,
    kDpastarthol = 172, kDpastartl, kDpastartsol, kDpastartw,
    kDpcallout = 176, kDpcoa,
    kDpcoaccent = 178, kDpcobestfit, kDpcoborder,
    kDpcodabs = 181, kDpcodbottom, kDpcodcenter, kDpcodescent, kDpcodtop, kDpcolength,
    kDpcominusx = 187, kDpcominusy, kDpcooffset, kDpcosmarta,
    kDpcotdouble = 191, kDpcotright, kDpcotsingle, kDpcottriple,
    kDpcount = 195, kDpellipse, kDpendgroup,
    kDpfillbgcb = 198, kDpfillbgcg, kDpfillbgcr, kDpfillbggray, kDpfillbgpal,
    kDpfillfgcb = 203, kDpfillfgcg, kDpfillfgcr, kDpfillfggray, kDpfillfgpal,
    kDpfillpat = 208, kDpgroup, kDpline,
    kDplinecob = 211, kDplinecog, kDplinecor, kDplinedado, kDplinedadodo, kDplinedash, kDplinedot,
    kDplinegray = 218, kDplinehollow, kDplinepal, kDplinesolid, kDplinew,
    kDppolycount = 223, kDppolygon, kDppolyline, kDpptx, kDppty, kDprect, kDproundr,
    kDpshadow = 230, kDpshadx, kDpshady, kDptxbx, kDptxbxmar, kDptxbxtext,
    kDpx = 236, kDpxsize, kDpy, kDpysize,
};

// Members past this are refused: a group declares its own count.
constexpr int32_t kMaxMembers = 4096;
// The declared point count is clamped to this before the array is sized, so a huge number in the
// file cannot force a huge allocation.
constexpr int32_t kMaxPoints = 4096;
// Bounds the recursion when records are located, built and freed, so deeply nested groups cannot
// exhaust the stack.
constexpr int kMaxDepth = 16;

// Creates the state at the first drawing word. It returns null when memory runs out, which
// HandleRtfDrawingWord reports as a failure.
RtfDrawingState* State(RtfReader* r) {
    if (!r->drawings) r->drawings = new (std::nothrow) RtfDrawingState;
    return r->drawings;
}

// True for the words that begin a new record and so claim a slot in a group. The other words
// change the record already begun. The rounded-rectangle word is not here because it only modifies
// a rectangle or text box.
bool StartsRecord(int index) {
    switch (index) {
    case kDparc: case kDpcallout: case kDpellipse: case kDpendgroup: case kDpgroup: case kDpline:
    case kDppolygon: case kDppolyline: case kDprect: case kDptxbx: return true;
    default: return false;
    }
}

// With fresh false, this follows the last begun member down through nested groups to the record
// being described. With fresh true, it claims the next free slot, trying the innermost group
// first, and returns null if no group on that path has room.
RtfDrawingObject* LocateRtfDrawRecord(RtfDrawingObject* p, bool fresh, int depth) {
    if (!p || p->kind != kGroup || depth > kMaxDepth) return p;
    // Before its first member a group is its own current record, so position and size words right
    // after the group word describe the group.
    if (!fresh) return p->children.empty() || p->current == 0 ? p : LocateRtfDrawRecord(&p->children[size_t(p->current - 1)], false, depth + 1);
    if (p->children.empty()) return nullptr;
    // No word closes a group explicitly: a nested group takes new records until its declared count
    // is used up, and then they fall to the group around it. With an inner count of 2, the third
    // record lands in the outer group.
    if (p->current > 0 && p->children[size_t(p->current - 1)].kind == kGroup) {
        RtfDrawingObject* inner = LocateRtfDrawRecord(&p->children[size_t(p->current - 1)], true, depth + 1);
        if (inner) return inner;
    }
    // Claiming the slot advances current, so the words that follow find this same record through
    // the non-fresh path.
    if (p->current < p->declared && p->current < int32_t(p->children.size())) return &p->children[size_t(p->current++)];
    return nullptr;
}

// The record a word applies to: the root's first record, or the next slot
// of the innermost group with room.
RtfDrawingObject* FindRtfDrawRecord(RtfDrawingState* s, int index) {
    const bool fresh = StartsRecord(index);
    if (s->root.kind == kNone) return &s->root;
    // A root that is not a group has no slots, so a starting word gets the root again. This is how
    // the text-box and polyline words reach a callout at the root and select its parts.
    if (fresh && s->root.kind != kGroup) return &s->root;
    return LocateRtfDrawRecord(&s->root, fresh, 0);
}

// The part of a callout that geometry, line, fill and shadow words address.
RtfDrawingObject* SelectRtfCalloutPart(RtfDrawingObject* p) {
    // Falls back to the callout itself when the selected part could not be allocated, so the
    // result is never null for a valid record.
    if (p->kind != kCallout) return p;
    if (p->part == 1 && p->textPart) return p->textPart.get();
    if (p->part == 2 && p->polyPart) return p->polyPart.get();
    return p;
}

// Replaces one byte and keeps the other three, so colour words may come in any order. Only the low
// 8 bits of the value count: 255 into byte 2 of 0 gives 0x00FF0000, and 256 stores 0.
void SetByte(uint32_t* word, int byte, int32_t value) {
    *word = (*word & ~(0xFFu << (8 * byte))) | (uint32_t(value & 0xFF) << (8 * byte));
}

// Changes the kind but clears no other field, so values set earlier on the record stay. A callout
// also gets its two parts, with their kinds preset because no word of their own does that.
void MakeKind(RtfDrawingObject* p, int32_t kind) {
    p->kind = kind;
    if (kind == kCallout) {
        if (!p->textPart) p->textPart.reset(new (std::nothrow) RtfDrawingObject);
        if (!p->polyPart) p->polyPart.reset(new (std::nothrow) RtfDrawingObject);
        if (p->polyPart) p->polyPart->kind = kPolyline;
        if (p->textPart) p->textPart->kind = kTextBox;
    }
}

// RGB with a grey byte on top: a grey level, or the colour.
COLORREF ConvertRtfDrawingColor(uint32_t c) {
    // No grey and no colour bytes is plain black.
    if (c == 0) return 0;
    const uint32_t gray = c >> 24;
    int channels[3];
    if (gray) {
        // Grey runs from near white at 1 to black at 200, and larger values are black too. A level
        // of 50 gives 150 * 255 / 200, which rounds to 191.
        const int v = gray > 200 ? 0 : MulDivRound(int(200 - gray), 255, 200);
        channels[0] = channels[1] = channels[2] = v;
    } else {
        channels[0] = int(c & 0xFF), channels[1] = int((c >> 8) & 0xFF), channels[2] = int((c >> 16) & 0xFF);
    }
    // A channel of exactly 128 becomes 127, for greys and colours alike; a grey level of 100
    // therefore ends at 127.
    for (int& ch : channels)
        if (ch == 128) ch = 127;
    return RGB(channels[0], channels[1], channels[2]);
}

// Mixes the colour with white, where shade is the percentage of colour kept. Black at 20 gives 255
// - 51 = 204 in each channel; at 100 or more the colour is unchanged.
COLORREF Tint(COLORREF c, int shade) {
    if (shade >= 100) return c;
    auto channel = [&](int v) { return 255 - MulDivRound(255 - v, shade, 100); };
    return RGB(channel(GetRValue(c)), channel(GetGValue(c)), channel(GetBValue(c)));
}

// Converts 1440 to the inch into 1200 to the inch, rounded: 720 twips become 600 units.
int32_t Units(int32_t twips) { return MulDivRound(twips, 1200, 1440); }

void SetRtfLineAttributes(Shape* shape, const RtfDrawingObject& q) {
    // Indexed by strokeStyle 0 to 4; the order must match the numbers that the line-style words
    // store.
    static const int32_t kDashes[5] = {0, 3, 1, 5, 8};
    if (q.strokeStyle >= 0 && q.strokeStyle <= 4) {
        shape->line.present = 1;
        shape->line.dashStyle = kDashes[q.strokeStyle];
    } else if (q.strokeStyle == 5) {
        // A hollow line is switched off, but its colour and width are still set below. A style
        // outside 0 to 5 leaves the shape's own setting.
        shape->line.present = 0;
    }
    shape->line.color = ConvertRtfDrawingColor(q.strokeColor);
    shape->line.width = std::max(Units(q.strokeWidth), 1);
}

// The six values are style, width and length for the start, then the same for the end. A size the
// file did not give is 0, which is outside 1 to 3 and leaves the shape's own size.
void SetRtfArrowAttributes(Shape* shape, const int32_t* ends) {
    auto style = [](int32_t v, int32_t* out) {
        if (v == 0) *out = kArrowNone;
        else if (v == 1) *out = kArrowOpen;
        else if (v == 2) *out = kArrowTriangle;
    };
    auto size = [](int32_t v, bool length, int32_t* out) {
        // Length and width share the small and large sizes but differ in the middle: size 2 is 110
        // long and 100 wide.
        static const int32_t kLengths[3] = {75, 110, 150}, kWidths[3] = {75, 100, 150};
        if (v >= 1 && v <= 3) *out = length ? kLengths[v - 1] : kWidths[v - 1];
    };
    style(ends[0], &shape->line.startArrow);
    size(ends[1], false, &shape->line.startArrowWidth);
    size(ends[2], true, &shape->line.startArrowLength);
    style(ends[3], &shape->line.endArrow);
    size(ends[4], false, &shape->line.endArrowWidth);
    size(ends[5], true, &shape->line.endArrowLength);
}

void SetRtfFillAttributes(Shape* shape, const RtfDrawingObject& q) {
    // kShades serves patterns 2 to 13, kPatterns 14 to 25 and kFineShades 35 to 62. Each table's
    // length must match its range in the tests below, since the index is the pattern less the
    // first number of its range.
    static const int kShades[12] = {5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90};
    static const int kPatterns[12] = {23, 22, 14, 15, 44, 40, 19, 18, 12, 13, 42, 4};
    static const int kFineShades[28] = {3,  8,  13, 15, 18, 23, 28, 33, 35, 38, 43, 45, 48, 53,
                                        55, 58, 63, 65, 68, 73, 78, 83, 85, 88, 93, 95, 98, 97};
    const int p = q.fillPattern;
    if (p == 0) {
        shape->fill.present = 0;
        return;
    }
    // Pattern 1 matches none of the ranges below, so it keeps the foreground at full strength.
    // Pattern 4 takes kShades[2], 20 percent, so a black foreground turns into a light grey of
    // 204.
    COLORREF first = ConvertRtfDrawingColor(q.fillForeground), second = ConvertRtfDrawingColor(q.fillBackground);
    int shade = 100;
    bool pattern = false;
    // A solid fill is the foreground colour; the patterns past the
    // shades fill with the background.
    if ((p >= 26 && p <= 34) || p > 62) std::swap(first, second);
    else if (p >= 2 && p <= 13) shade = kShades[p - 2];
    else if (p >= 35 && p <= 62) shade = kFineShades[p - 35];
    else if (p >= 14 && p <= 25) pattern = true;
    shape->fill.present = 1;
    shape->fill.kind = pattern ? kFillPattern : kFillSolid;
    // If no built-in pattern has this id, pictureId keeps what it held, though the kind still says
    // pattern.
    if (pattern)
        if (const uint8_t* id = GetBuiltInPatternID(kPatterns[p - 14])) std::memcpy(shape->fill.pictureId, id, 16);
    // The shade is 100 except in the two shade ranges, so solid and pattern fills pass through
    // Tint unchanged. Shades mix with white, not with the background colour, which goes to color2.
    shape->fill.color = Tint(first, shade);
    shape->fill.color2 = second;
}

// One grey layer at full size, moved by the record's offsets; other shadow settings of the shape
// are left alone.
void SetRtfShadowAttributes(Shape* shape, const RtfDrawingObject& q) {
    ShadowAttributes& shadow = shape->shadow;
    shadow.present = 1;
    shadow.layerCount = 1;
    shadow.sets[0].color = RGB(128, 128, 128);
    shadow.sets[0].offsetX = Units(q.shadowX);
    shadow.sets[0].offsetY = Units(q.shadowY);
    shadow.sets[0].scaleX = shadow.sets[0].scaleY = 100;
}

// The record's place inside its group's space, as the object's share.
void SetRtfDrawingGeometry(DrawObject* object, const RtfDrawingObject& q, const double* space) {
    // A null space means a top-level object, which gets its size in FinishRtfPrimitive and its
    // place when it is anchored.
    if (!space) return;
    // A group without a positive size counts as 1 wide or high, which avoids dividing by zero. In
    // a group 1440 wide, a record at x 360 with width 720 spans 0.25 to 0.75.
    const double w = space[0] > 0 ? space[0] : 1, h = space[1] > 0 ? space[1] : 1;
    object->groupAnchor = {q.x / w, q.y / h, (double(q.x) + q.width) / w, (double(q.y) + q.height) / h};
}

// Declared ahead because the group builder and this function call each other.
DrawObject* BuildRtfDrawingObject(RtfReader* r, RtfDrawingObject& q, const double* space, int depth);

DrawObject* BuildRtfDrawingGroup(RtfReader* r, RtfDrawingObject& q, const double* space, int depth) {
    auto* group = new (std::nothrow) GroupObject;
    if (!group) return nullptr;
    SetRtfDrawingGeometry(group, q, space);
    // Members are placed as shares of this group's own size, whatever space the group itself
    // stands in, so nested groups scale independently.
    const double inner[2] = {double(q.width ? q.width : 1), double(q.height ? q.height : 1)};
    for (RtfDrawingObject& child : q.children) {
        DrawObject* member = BuildRtfDrawingObject(r, child, inner, depth + 1);
        // Unused slots, end markers and shapes that could not be built are skipped; the rest of
        // the group survives.
        if (!member) continue;
        group->AddMember(member);
        // Gives up the reference from building; the group keeps the member from here on.
        member->Release();
    }
    // A group with nothing in it is dropped, which in turn lets an outer group find itself empty.
    if (group->MemberCount() == 0) {
        group->Release();
        return nullptr;
    }
    return group;
}

// The frame of the record's text becomes the object's.
void TakeText(DrawObject* object, RtfDrawingObject& q, const double* space) {
    if (!q.textFrame) return;
    // The margin from the file applies to all four sides, so the automatic ones are turned off
    // first.
    object->automaticMargins = 0;
    for (int32_t& m : object->textMargins) m = Units(q.textMargin);
    // In a group the object keeps the frame and is marked as holding a text frame. At top level
    // the mark is left off, and AnchorRtfDrawingObject takes the frame out again to pass it to the
    // page.
    if (space) {
        object->hostItem = q.textFrame;
        object->hostIsTextFrame = true;
    } else {
        object->hostItem = q.textFrame;
    }
    q.textFrame->width = std::max(Units(q.width), 1);
    q.textFrame->height = std::max(Units(q.height), 1);
    // The object has the frame now; without this, resetting the record would free it a second
    // time.
    q.textFrame = nullptr;
}

// The steps every primitive shares: the object of the type, its place in
// the group's space, line, line ends, fill and shadow. The box is the
// record whose place and fill count (a callout's text box).
Shape* BuildRtfPrimitive(RtfDrawingObject& q, const double* space, int32_t type, RtfDrawingObject** boxOut) {
    // The factory may return null or an object that is not a Shape; the latter is released so that
    // it does not leak.
    DrawObject* object = CreateDrawObject(type, 0);
    Shape* shape = AsShape(object);
    if (!shape) {
        if (object) object->Release();
        return nullptr;
    }
    // Done before the callers set their own adjusts for rounded corners or callout points.
    shape->ResetAllAdjusts();
    // A callout stands where its text box does.
    RtfDrawingObject& box = q.kind == kCallout && q.textPart ? *q.textPart : q;
    // A callout's text box is positioned relative to the callout, so the two offsets add up: a
    // callout at 1000 with its box at 200 is placed at 1200. Other kinds use their own position.
    RtfDrawingObject placed;
    placed.x = q.kind == kCallout ? q.x + box.x : q.x;
    placed.y = q.kind == kCallout ? q.y + box.y : q.y;
    placed.width = box.width, placed.height = box.height;
    SetRtfDrawingGeometry(shape, placed, space);
    // A callout takes its line and arrows from its polyline part, and its fill from the text box.
    const RtfDrawingObject& lineFrom = q.kind == kCallout && q.polyPart ? *q.polyPart : q;
    SetRtfLineAttributes(shape, lineFrom);
    if (q.kind == kLine || q.kind == kPolyline || q.kind == kCallout) SetRtfArrowAttributes(shape, lineFrom.ends);
    if (q.kind == kLine) {
        shape->fill.present = 0;
    } else {
        SetRtfFillAttributes(shape, box);
    }
    if (q.shadow) SetRtfShadowAttributes(shape, q);
    *boxOut = &box;
    return shape;
}

// The last steps: the record's text frame becomes the object's, and a
// top-level object gets its size.
DrawObject* FinishRtfPrimitive(Shape* shape, RtfDrawingObject& box, const double* space) {
    // The box is passed rather than the whole record, because a callout's text frame belongs to
    // its text part.
    TakeText(shape, box, space);
    // Only the size matters here, at least 1 unit each way; the position comes later from the
    // anchor. Members of a group were already placed by their share of its space.
    if (!space) shape->SetBounds(RECT{0, 0, std::max(Units(box.width), 1), std::max(Units(box.height), 1)});
    return shape;
}

// Rounded corners of a rectangle or text box.
void SetRtfRoundedCorners(Shape* shape, const RtfDrawingObject& q) {
    // Both adjusts stand for half the shorter side, as a share of width and of height, so corners
    // stay circular. A box 2000 by 1000 gets 0.25 and 0.5, which is 500 twips either way.
    if (!q.rounded || q.width <= 0 || q.height <= 0) return;
    const double m = std::min(q.width, q.height);
    shape->SetAdjust(0, m / (2.0 * q.width));
    shape->SetAdjust(1, m / (2.0 * q.height));
}

DrawObject* BuildRtfLine(RtfDrawingObject& q, const double* space) {
    RtfDrawingObject* box = nullptr;
    Shape* shape = BuildRtfPrimitive(q, space, kTypeLine, &box);
    if (!shape) return nullptr;
    // The line runs between opposite corners of its box: from the top
    // left unless its second point lies left of or above its first.
    shape->geometry.flipHorizontal = shape->ownFlipHorizontal = q.line[2] < q.line[0] ? 1 : 0;
    // From 0, 300 to 400, 0 the second point is higher, so only the vertical flip is set. Points
    // never given are 0 and cause no flip.
    shape->geometry.flipVertical = shape->ownFlipVertical = q.line[3] < q.line[1] ? 1 : 0;
    return FinishRtfPrimitive(shape, *box, space);
}

// A box of the type, or the rounded rectangle when its corners are round.
DrawObject* BuildRtfBox(RtfDrawingObject& q, const double* space, int32_t type) {
    RtfDrawingObject* box = nullptr;
    // The rounded type is chosen from the record's flag, and the corner adjusts must follow
    // creation because BuildRtfPrimitive resets them.
    Shape* shape = BuildRtfPrimitive(q, space, q.rounded ? 101 : type, &box);
    if (!shape) return nullptr;
    SetRtfRoundedCorners(shape, q);
    return FinishRtfPrimitive(shape, *box, space);
}

DrawObject* BuildRtfRectangle(RtfDrawingObject& q, const double* space) {
    return BuildRtfBox(q, space, kTypeRectangle);
}

DrawObject* BuildRtfEllipse(RtfDrawingObject& q, const double* space) {
    RtfDrawingObject* box = nullptr;
    Shape* shape = BuildRtfPrimitive(q, space, 102, &box);
    return shape ? FinishRtfPrimitive(shape, *box, space) : nullptr;
}

DrawObject* BuildRtfArc(RtfDrawingObject& q, const double* space) {
    RtfDrawingObject* box = nullptr;
    Shape* shape = BuildRtfPrimitive(q, space, 124, &box);
    if (!shape) return nullptr;
    // An arc's quadrant is chosen only by these flips, set by its two flip words.
    shape->geometry.flipHorizontal = shape->ownFlipHorizontal = q.flipX ? 1 : 0;
    shape->geometry.flipVertical = shape->ownFlipVertical = q.flipY ? 1 : 0;
    return FinishRtfPrimitive(shape, *box, space);
}

DrawObject* BuildRtfPolyline(RtfDrawingObject& q, const double* space) {
    RtfDrawingObject* box = nullptr;
    Shape* shape = BuildRtfPrimitive(q, space, kTypePolyline, &box);
    if (!shape) return nullptr;
    LineObject* line = AsLineObject(shape);
    if (line) {
        // Clears any vertices the factory gave the line, so that only the file's points remain.
        line->ResetVertices();
        // Vertices run from -1 to 1 across the box: with width 800, x values 0, 400 and 800 become
        // -1, 0 and 1. A zero size counts as 1.
        const double w = q.width ? q.width : 1, h = q.height ? q.height : 1;
        const int32_t n = std::min<int32_t>(q.pointCount, int32_t(q.points.size()));
        for (int32_t i = 0; i < n; ++i)
            if (LineVertex* v = line->AddVertex(2.0 * q.points[size_t(i)].x / w - 1, 2.0 * q.points[size_t(i)].y / h - 1, nullptr, 0))
                v->kind = kVertexCorner;
        if (q.closed) line->closed = 1;
    }
    // Fewer than two vertices cannot form a line, so the shape is given up and the record yields
    // no object.
    if (!line || line->CountVertices() < 2) {
        shape->Release();
        return nullptr;
    }
    return FinishRtfPrimitive(shape, *box, space);
}

DrawObject* BuildRtfTextBox(RtfDrawingObject& q, const double* space) {
    return BuildRtfBox(q, space, kTypeTextBox);
}

DrawObject* BuildRtfCallout(RtfDrawingObject& q, const double* space) {
    const uint32_t t = q.calloutFlags & 0xF;
    // Each callout style has a block of four types; the accent bar adds 1 and the border 2, so the
    // sum stays within the block. A single-line callout with both is 508 + 1 + 2 = 511.
    int32_t type = t == 0 ? 504 : t == 1 ? 508 : t == 3 ? 516 : 512;
    if (q.calloutFlags & 0x2000) type += 1;
    if (q.calloutFlags & 0x1000) type += 2;
    RtfDrawingObject* box = nullptr;
    Shape* shape = BuildRtfPrimitive(q, space, type, &box);
    if (!shape) return nullptr;
    // The division below needs a text box with a positive size; without one the adjusts stay at
    // their reset values.
    if (q.polyPart && box->width > 0 && box->height > 0) {
        const RtfDrawingObject& poly = *q.polyPart;
        // At most five points are used, filling adjusts 0 to 9 in x, y pairs.
        const int32_t n = std::min<int32_t>(std::min<int32_t>(poly.pointCount, int32_t(poly.points.size())), 5);
        for (int32_t i = 0; i < n; ++i) {
            // Points go from the callout's space into the text box's, where -1 and 1 are its
            // edges. With the box at 400 and 1000 wide, a point at 0 gives -800 / 1000 - 1 = -1.8,
            // left of the box.
            shape->SetAdjust(2 * i, (poly.x + poly.points[size_t(i)].x - box->x) * 2.0 / box->width - 1);
            shape->SetAdjust(2 * i + 1, (poly.y + poly.points[size_t(i)].y - box->y) * 2.0 / box->height - 1);
        }
    }
    return FinishRtfPrimitive(shape, *box, space);
}

DrawObject* BuildRtfDrawingObject(RtfReader* r, RtfDrawingObject& q, const double* space, int depth) {
    // Past the depth limit a record yields nothing, and its group skips it.
    if (depth > kMaxDepth) return nullptr;
    switch (q.kind) {
    case kLine: return BuildRtfLine(q, space);
    case kRectangle: return BuildRtfRectangle(q, space);
    case kEllipse: return BuildRtfEllipse(q, space);
    case kArc: return BuildRtfArc(q, space);
    case kPolyline: return BuildRtfPolyline(q, space);
    case kTextBox: return BuildRtfTextBox(q, space);
    case kCallout: return BuildRtfCallout(q, space);
    case kGroup: return BuildRtfDrawingGroup(r, q, space, depth);
    default: return nullptr;
    }
}

void FreeFrames(Document* doc, RtfDrawingObject& q, int depth) {
    // One level deeper than the builder goes, so that a callout at the deepest built level still
    // has its text part reached. Polyline parts are not visited because GetRtfTextBoxFrame never
    // gives them a frame.
    if (depth > kMaxDepth + 1) return;
    if (q.textFrame) FreeInlineObject(doc, q.textFrame);
    q.textFrame = nullptr;
    if (q.textPart) FreeFrames(doc, *q.textPart, depth + 1);
    for (RtfDrawingObject& child : q.children) FreeFrames(doc, child, depth + 1);
}

// The record's text frames that no object took are freed, its members,
// parts and points go, and the record is empty again.
void ResetRtfDrawingObject(Document* doc, RtfDrawingObject& q) {
    // Frames must go first: the assignment below drops the raw pointers without freeing what they
    // point to.
    FreeFrames(doc, q, 0);
    q = RtfDrawingObject();
}

// The text frame that the record's text-box text fills: a text box's own,
// or that of a callout's text box; null for other kinds.
FrameObject** GetRtfTextBoxFrame(RtfDrawingObject* p) {
    // Returns the address of the pointer, so the caller can both test for a frame and store a new
    // one in the record.
    if (p->kind == kTextBox) return &p->textFrame;
    if (p->kind == kCallout && p->textPart) return &p->textPart->textFrame;
    return nullptr;
}

// A finished top-level object at its anchor words on the body's or the
// section's page.
void AnchorRtfDrawingObject(RtfReader* r, DrawObject* object, const RtfDrawingObject& q) {
    RtfDrawingState* s = r->drawings;
    const RtfDrawingObject& box = q.kind == kCallout && q.textPart ? *q.textPart : q;
    RtfShapeAnchor a;
    // The same sum of callout and text-box offsets as in BuildRtfPrimitive; the two must agree, or
    // the anchor would not match the box. The values are still in twips.
    a.left = q.kind == kCallout ? q.x + box.x : q.x;
    a.top = q.kind == kCallout ? q.y + box.y : q.y;
    a.right = a.left + box.width;
    a.bottom = a.top + box.height;
    // The order within the page; the bits above it say body (4096) and in front (8192).
    a.z = s->drawZOrder & 0xFFF;
    a.lockAnchor = s->drawLocked;
    // The anchor numbers its references differently from the words: margin 1 becomes 0, page 2
    // becomes 1 and column 0 becomes 2. The vertical codes map the same way, with paragraph as 2.
    a.hRef = s->drawHorizontalReference == 1 ? 0 : s->drawHorizontalReference == 2 ? 1 : 2;
    a.vRef = s->drawVerticalReference == 1 ? 0 : s->drawVerticalReference == 2 ? 1 : 2;
    a.wrap = 3;
    a.anchorParagraph = GetRtfAnchorParagraphIndex(r);
    // Only a top-level text frame is passed on by itself. It is detached from the object first, so
    // that the two do not both hold it.
    FrameObject* text = object->hostIsTextFrame ? nullptr : static_cast<FrameObject*>(object->hostItem);
    object->hostItem = nullptr;
    // A nonzero result means placing failed. The record no longer points at the frame, so it has
    // to be freed here.
    if (PlaceRtfDrawingObject(r, object, a, text) && text) FreeInlineObject(r->document, text);
}

// The end of the drawing-object group: the tree becomes an object on the
// page, and the record is cleared.
int FinishDrawing(RtfReader* r) {
    RtfDrawingState* s = r->drawings;
    if (!s) return 0;
    RtfDrawingObject& q = s->root;
    // The null space marks the root as top level. A tree that yields no object is dropped without
    // failing the read.
    DrawObject* object = BuildRtfDrawingObject(r, q, nullptr, 0);
    if (object) {
        AnchorRtfDrawingObject(r, object, q);
        // Drops this function's own reference once anchoring is done.
        object->Release();
    }
    // Runs whether or not an object was built, and frees the frames that none took. The next
    // drawing-object group then starts from an empty root.
    ResetRtfDrawingObject(r->document, q);
    s->full = 0;
    return 0;
}

}  // namespace

// Returns 0 when the word was handled or passed over and nonzero on failure. Anchor words are
// stored before the destination is checked; the words that describe shapes count only inside a
// drawing-object group.
int HandleRtfDrawingWord(RtfReader* r) {
    RtfDrawingState* s = State(r);
    if (!s) return 1;
    const int index = r->keywordIndex;
    const int32_t v = RtfParameter(r);
    switch (index) {
    case kDo: return SetRtfDestination(r, kDestDrawingObject);
    case kDobxcolumn: s->drawHorizontalReference = 0; return 0;
    case kDobxmargin: s->drawHorizontalReference = 1; return 0;
    case kDobxpage: s->drawHorizontalReference = 2; return 0;
    case kDobymargin: s->drawVerticalReference = 1; return 0;
    case kDobypage: s->drawVerticalReference = 2; return 0;
    case kDobypara: s->drawVerticalReference = 0; return 0;
    case kDodhgt: s->drawZOrder = v; return 0;
    case kDolock: s->drawLocked = 1; return 0;
    default: break;
    }
    // Words outside a drawing-object group change nothing.
    if (r->groupState->destination != kDestDrawingObject || s->full) return 0;
    // The record is looked up again for each word and no pointer is kept between words, because
    // growing a child array can move records.
    RtfDrawingObject* p = FindRtfDrawRecord(s, index);
    if (!p) {
        // A group already holding its declared members: what is built stays.
        s->full = 1;
        return 0;
    }
    // Three targets may differ for a callout: q is the part now selected, while ends and poly
    // always mean its polyline part. For other kinds poly is null unless the record is a polyline.
    RtfDrawingObject* q = SelectRtfCalloutPart(p);
    RtfDrawingObject* ends = p->kind == kCallout ? p->polyPart.get() : p;
    RtfDrawingObject* poly = p->kind == kCallout ? p->polyPart.get() : p->kind == kPolyline ? p : nullptr;
    const bool callout = p->kind == kCallout;
    switch (index) {
    case kDpaendhol: case kDpaendsol: if (ends) ends->ends[3] = index == kDpaendhol ? 1 : 2; break;
    case kDpaendl: if (ends) ends->ends[5] = v; break;
    case kDpaendw: if (ends) ends->ends[4] = v; break;
    case kDpastarthol: case kDpastartsol: if (ends) ends->ends[0] = index == kDpastarthol ? 1 : 2; break;
    case kDpastartl: if (ends) ends->ends[2] = v; break;
    case kDpastartw: if (ends) ends->ends[1] = v; break;
    case kDparc: MakeKind(p, kArc); break;
    case kDparcflipx: if (p->kind == kArc) p->flipX = 1; break;
    case kDparcflipy: if (p->kind == kArc) p->flipY = 1; break;
    // Words after this describe the callout itself until the text-box or polyline word selects a
    // part.
    case kDpcallout: MakeKind(p, kCallout); p->part = 0; break;
    case kDpcoa:
        if (callout) {
            // The angle becomes a small code in bits 8 to 11: 45 gives 3, stored as 0x300, and an
            // unlisted angle gives 0. The old code is masked out first, so a repeated word
            // replaces it.
            const uint32_t code = v == 0 ? 1 : v == 30 ? 2 : v == 45 ? 3 : v == 60 ? 4 : v == 90 ? 5 : 0;
            p->calloutFlags = (p->calloutFlags & ~0xF00u) | (code << 8);
        }
        break;
    case kDpcoaccent: if (callout) p->calloutFlags |= 0x2000; break;
    case kDpcobestfit: if (callout) p->calloutFlags |= 0x4000; break;
    case kDpcoborder: if (callout) p->calloutFlags |= 0x1000; break;
    case kDpcodabs: case kDpcodbottom: case kDpcodcenter: case kDpcodtop:
        if (callout) {
            // The drop mode sits in bits 4 to 7, apart from the callout style in the low four
            // bits.
            const uint32_t mode = index == kDpcodabs ? 0 : index == kDpcodbottom ? 1 : index == kDpcodcenter ? 2 : 3;
            p->calloutFlags = (p->calloutFlags & ~0xF0u) | (mode << 4);
        }
        break;
    case kDpcodescent: if (callout) p->drop = v; break;
    case kDpcolength: if (callout) p->length = v; break;
    case kDpcooffset: if (callout) p->offset = v; break;
    case kDpcominusx: if (callout) p->calloutFlags |= 0x8000; break;
    case kDpcominusy: if (callout) p->calloutFlags |= 0x10000; break;
    case kDpcosmarta: if (callout) p->calloutFlags |= 0x20000; break;
    case kDpcotdouble: case kDpcotright: case kDpcotsingle: case kDpcottriple:
        if (callout) {
            // These four values select the block of types in BuildRtfCallout: 0 gives 504, 1 gives
            // 508, 2 gives 512 and 3 gives 516.
            const uint32_t t = index == kDpcotdouble ? 2 : index == kDpcotright ? 0 : index == kDpcotsingle ? 1 : 3;
            p->calloutFlags = (p->calloutFlags & ~0xFu) | t;
        }
        break;
    case kDpcount:
        if (p->kind == kGroup) {
            // A negative count becomes 0 and a large one is cut to the limit. The array only
            // grows, and current goes back to 0, so the next record takes the first slot.
            const int32_t n = std::clamp(v, 0, kMaxMembers);
            p->declared = n;
            p->current = 0;
            if (int32_t(p->children.size()) < n) p->children.resize(size_t(n));
        }
        break;
    case kDpellipse: MakeKind(p, kEllipse); break;
    case kDpendgroup: MakeKind(p, kGroupEnd); break;
    case kDpfillbgcb: SetByte(&q->fillBackground, 2, v); break;
    case kDpfillbgcg: SetByte(&q->fillBackground, 1, v); break;
    case kDpfillbgcr: SetByte(&q->fillBackground, 0, v); break;
    case kDpfillbggray: SetByte(&q->fillBackground, 3, v); break;
    case kDpfillfgcb: SetByte(&q->fillForeground, 2, v); break;
    case kDpfillfgcg: SetByte(&q->fillForeground, 1, v); break;
    case kDpfillfgcr: SetByte(&q->fillForeground, 0, v); break;
    case kDpfillfggray: SetByte(&q->fillForeground, 3, v); break;
    case kDpfillpat: q->fillPattern = v; break;
    case kDpgroup: MakeKind(p, kGroup); break;
    case kDpline: MakeKind(p, kLine); break;
    case kDplinecob: SetByte(&q->strokeColor, 2, v); break;
    case kDplinecog: SetByte(&q->strokeColor, 1, v); break;
    case kDplinecor: SetByte(&q->strokeColor, 0, v); break;
    case kDplinegray: SetByte(&q->strokeColor, 3, v); break;
    case kDplinedado: q->strokeStyle = 3; break;
    case kDplinedadodo: q->strokeStyle = 4; break;
    case kDplinedash: q->strokeStyle = 1; break;
    case kDplinedot: q->strokeStyle = 2; break;
    case kDplinehollow: q->strokeStyle = 5; break;
    case kDplinesolid: q->strokeStyle = 0; break;
    case kDplinew: q->strokeWidth = v; break;
    case kDppolycount:
        if (poly) {
            // Clamped like the member count. Reading starts over at the first point, and points
            // beyond the count are ignored.
            poly->pointCount = std::clamp(v, 0, kMaxPoints);
            if (int32_t(poly->points.size()) < poly->pointCount) poly->points.resize(size_t(poly->pointCount));
            poly->nextPoint = 0;
        }
        break;
    case kDppolygon: case kDppolyline:
        // Within a callout this word only switches the target, so the kind and the text part stay
        // as they are.
        if (callout) {
            p->part = 2;
        } else {
            MakeKind(p, kPolyline);
            p->closed = index == kDppolygon ? 1 : 0;
        }
        break;
    case kDpptx: case kDppty: {
        const bool y = index == kDppty;
        if (p->kind == kLine) {
            // The first x, y pair goes to line[0] and line[1], the second to line[2] and line[3],
            // and later ones are ignored. A y value completes a pair, so x has to come before its
            // y.
            const int at = p->linePoints < 1 ? 0 : 2;
            if (p->linePoints < 2) p->line[at + (y ? 1 : 0)] = v;
            if (y && p->linePoints < 2) ++p->linePoints;
        } else if (poly && poly->nextPoint < poly->pointCount && poly->nextPoint < int32_t(poly->points.size())) {
            POINT& pt = poly->points[size_t(poly->nextPoint)];
            (y ? pt.y : pt.x) = v;
            if (y) ++poly->nextPoint;
        }
        break;
    }
    // Clears the rounding, so the rounded word must come after the rectangle word to have effect.
    case kDprect: MakeKind(p, kRectangle); p->rounded = 0; break;
    case kDproundr:
        if (p->kind == kRectangle || p->kind == kTextBox) p->rounded = 1;
        else if (callout && p->textPart) p->textPart->rounded = 1;
        break;
    case kDpshadow: q->shadow = 1; break;
    case kDpshadx: q->shadowX = v; break;
    case kDpshady: q->shadowY = v; break;
    case kDptxbx:
        if (callout) {
            p->part = 1;
        } else {
            MakeKind(p, kTextBox);
            p->rounded = 0;
        }
        break;
    case kDptxbxmar:
        if (p->kind == kTextBox) p->textMargin = v;
        else if (callout && p->textPart) p->textPart->textMargin = v;
        break;
    case kDptxbxtext: {
        FrameObject** frame = GetRtfTextBoxFrame(p);
        // Text for a kind that holds none is skipped up to the end of its group.
        if (!frame) return SetRtfDestination(r, kDestIgnored);
        // A repeated text word on the same record goes on using the frame already made. A new
        // frame's story is emptied before the text is read into it.
        if (!*frame) {
            *frame = CreateFrameObject(r->document, nullptr, kObjectHostItem, 0);
            if (!*frame) return 1;
            EmptyRtfFrameStory(r->document, (*frame)->story);
        }
        // From here the reader's text goes into the frame, until EndRtfDrawingGroup closes that
        // group.
        return BeginRtfTextFrameGroup(r, kDestDrawingText, *frame);
    }
    case kDpx: q->x = v; break;
    case kDpxsize: q->width = v; break;
    case kDpy: q->y = v; break;
    case kDpysize: q->height = v; break;
    default: break;  // palette words
    }
    return 0;
}

// Text groups end inside the drawing-object group, so the frames are complete when FinishDrawing
// builds the tree.
int EndRtfDrawingGroup(RtfReader* r, RtfReaderGroupState* g) {
    int failed = 0;
    if (g->destination == kDestDrawingText) failed = EndRtfTextFrameGroup(r, g);
    else if (g->destination == kDestDrawingObject) failed = FinishDrawing(r);
    // Discards text buffered since the group began, so it does not run on into the text around it.
    // The length is only ever lowered.
    if (r->textLength > g->destinationStart) r->textLength = g->destinationStart;
    return failed;
}

void FreeRtfDrawings(RtfReader* r) {
    if (!r->drawings) return;
    // Covers a read that stops in the middle of a drawing: frames still held by records go before
    // the state that points to them. Clearing the pointer makes a second call harmless.
    FreeFrames(r->document, r->drawings->root, 0);
    delete r->drawings;
    r->drawings = nullptr;
}
