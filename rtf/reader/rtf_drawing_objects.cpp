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

enum DrawKind : int32_t { kNone, kLine, kRectangle, kEllipse, kArc, kPolyline, kTextBox, kCallout, kGroup, kGroupEnd };

// One drawing object being described; lengths in twips as the file gives them.
struct DrawRecord {
    int32_t kind = kNone;
    int32_t x = 0, y = 0, width = 0, height = 0;
    uint32_t strokeColor = 0;
    int32_t strokeWidth = 0, strokeStyle = 0;
    uint32_t fillForeground = 0, fillBackground = 0;
    int32_t fillPattern = 0;
    int32_t shadow = 0, shadowX = 0, shadowY = 0;
    int32_t rounded = 0, closed = 0, flipX = 0, flipY = 0;
    int32_t textMargin = 0;
    FrameObject* textFrame = nullptr;
    // line ends: start style, width, length, end style, width, length
    int32_t ends[6] = {};
    // a line's two points and the number read; a polyline's points
    int32_t line[4] = {}, linePoints = 0;
    std::vector<POINT> points;
    int32_t pointCount = 0, nextPoint = 0;
    // a callout's flags, offset, drop and length, its part being described
    // (0 itself, 1 the text box, 2 the polyline) and those parts
    uint32_t calloutFlags = 0;
    int32_t offset = 0, drop = 0, length = 0, part = 0;
    std::unique_ptr<DrawRecord> textPart, polyPart;
    // a group's members: the count the file declared and those begun
    std::vector<DrawRecord> children;
    int32_t declared = 0, current = 0;
};

}  // namespace

struct RtfDrawingState {
    DrawRecord root;
    // reader-wide: anchor codes (horizontal 0 column, 1 margin, 2 page;
    // vertical 0 paragraph, 1 margin, 2 page), z-order and lock
    int32_t horizontalReference = 0, verticalReference = 0, zOrder = 0, locked = 0;
    // a record found no room: the group's further words are passed over
    int32_t full = 0;
};

namespace {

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
constexpr int32_t kMaxPoints = 4096;
constexpr int kMaxDepth = 16;

RtfDrawingState* State(RtfReader* r) {
    if (!r->drawings) r->drawings = new (std::nothrow) RtfDrawingState;
    return r->drawings;
}

bool StartsRecord(int index) {
    switch (index) {
    case kDparc: case kDpcallout: case kDpellipse: case kDpendgroup: case kDpgroup: case kDpline:
    case kDppolygon: case kDppolyline: case kDprect: case kDptxbx: return true;
    default: return false;
    }
}

DrawRecord* Locate(DrawRecord* p, bool fresh, int depth) {
    if (!p || p->kind != kGroup || depth > kMaxDepth) return p;
    if (!fresh) return p->children.empty() || p->current == 0 ? p : Locate(&p->children[size_t(p->current - 1)], false, depth + 1);
    if (p->children.empty()) return nullptr;
    if (p->current > 0 && p->children[size_t(p->current - 1)].kind == kGroup) {
        DrawRecord* inner = Locate(&p->children[size_t(p->current - 1)], true, depth + 1);
        if (inner) return inner;
    }
    if (p->current < p->declared && p->current < int32_t(p->children.size())) return &p->children[size_t(p->current++)];
    return nullptr;
}

// The record a word applies to: the root's first record, or the next slot
// of the innermost group with room.
DrawRecord* FindRecord(RtfDrawingState* s, int index) {
    const bool fresh = StartsRecord(index);
    if (s->root.kind == kNone) return &s->root;
    if (fresh && s->root.kind != kGroup) return &s->root;
    return Locate(&s->root, fresh, 0);
}

// The part of a callout that geometry, line, fill and shadow words address.
DrawRecord* Addressed(DrawRecord* p) {
    if (p->kind != kCallout) return p;
    if (p->part == 1 && p->textPart) return p->textPart.get();
    if (p->part == 2 && p->polyPart) return p->polyPart.get();
    return p;
}

void SetByte(uint32_t* word, int byte, int32_t value) {
    *word = (*word & ~(0xFFu << (8 * byte))) | (uint32_t(value & 0xFF) << (8 * byte));
}

void MakeKind(DrawRecord* p, int32_t kind) {
    p->kind = kind;
    if (kind == kCallout) {
        if (!p->textPart) p->textPart.reset(new (std::nothrow) DrawRecord);
        if (!p->polyPart) p->polyPart.reset(new (std::nothrow) DrawRecord);
        if (p->polyPart) p->polyPart->kind = kPolyline;
        if (p->textPart) p->textPart->kind = kTextBox;
    }
}

// RGB with a grey byte on top: a grey level, or the colour.
COLORREF ConvertColour(uint32_t c) {
    if (c == 0) return 0;
    const uint32_t gray = c >> 24;
    int channels[3];
    if (gray) {
        const int v = gray > 200 ? 0 : MulDivRound(int(200 - gray), 255, 200);
        channels[0] = channels[1] = channels[2] = v;
    } else {
        channels[0] = int(c & 0xFF), channels[1] = int((c >> 8) & 0xFF), channels[2] = int((c >> 16) & 0xFF);
    }
    for (int& ch : channels)
        if (ch == 128) ch = 127;
    return RGB(channels[0], channels[1], channels[2]);
}

COLORREF Tint(COLORREF c, int shade) {
    if (shade >= 100) return c;
    auto channel = [&](int v) { return 255 - MulDivRound(255 - v, shade, 100); };
    return RGB(channel(GetRValue(c)), channel(GetGValue(c)), channel(GetBValue(c)));
}

int32_t Units(int32_t twips) { return MulDivRound(twips, 1200, 1440); }

void SetLine(Shape* shape, const DrawRecord& q) {
    static const int32_t kDashes[5] = {0, 3, 1, 5, 8};
    if (q.strokeStyle >= 0 && q.strokeStyle <= 4) {
        shape->line.present = 1;
        shape->line.dashStyle = kDashes[q.strokeStyle];
    } else if (q.strokeStyle == 5) {
        shape->line.present = 0;
    }
    shape->line.color = ConvertColour(q.strokeColor);
    shape->line.width = std::max(Units(q.strokeWidth), 1);
}

void SetArrows(Shape* shape, const int32_t* ends) {
    auto style = [](int32_t v, int32_t* out) {
        if (v == 0) *out = kArrowNone;
        else if (v == 1) *out = kArrowOpen;
        else if (v == 2) *out = kArrowTriangle;
    };
    auto size = [](int32_t v, bool length, int32_t* out) {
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

void SetFill(Shape* shape, const DrawRecord& q) {
    static const int kShades[12] = {5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90};
    static const int kPatterns[12] = {23, 22, 14, 15, 44, 40, 19, 18, 12, 13, 42, 4};
    static const int kFineShades[28] = {3,  8,  13, 15, 18, 23, 28, 33, 35, 38, 43, 45, 48, 53,
                                        55, 58, 63, 65, 68, 73, 78, 83, 85, 88, 93, 95, 98, 97};
    const int p = q.fillPattern;
    if (p == 0) {
        shape->fill.present = 0;
        return;
    }
    COLORREF first = ConvertColour(q.fillForeground), second = ConvertColour(q.fillBackground);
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
    if (pattern)
        if (const uint8_t* id = GetBuiltInPatternID(kPatterns[p - 14])) std::memcpy(shape->fill.pictureId, id, 16);
    shape->fill.color = Tint(first, shade);
    shape->fill.color2 = second;
}

// The record's place inside its group's space, as the object's share.
void SetShare(DrawObject* object, const DrawRecord& q, const double* space) {
    if (!space) return;
    const double w = space[0] > 0 ? space[0] : 1, h = space[1] > 0 ? space[1] : 1;
    object->groupAnchor = {q.x / w, q.y / h, (double(q.x) + q.width) / w, (double(q.y) + q.height) / h};
}

DrawObject* Build(RtfReader* r, DrawRecord& q, const double* space, int depth);

DrawObject* BuildGroup(RtfReader* r, DrawRecord& q, const double* space, int depth) {
    auto* group = new (std::nothrow) GroupObject;
    if (!group) return nullptr;
    SetShare(group, q, space);
    const double inner[2] = {double(q.width ? q.width : 1), double(q.height ? q.height : 1)};
    for (DrawRecord& child : q.children) {
        DrawObject* member = Build(r, child, inner, depth + 1);
        if (!member) continue;
        group->AddMember(member);
        member->Release();
    }
    if (group->MemberCount() == 0) {
        group->Release();
        return nullptr;
    }
    return group;
}

// The frame of the record's text becomes the object's.
void TakeText(DrawObject* object, DrawRecord& q, const double* space) {
    if (!q.textFrame) return;
    object->automaticMargins = 0;
    for (int32_t& m : object->textMargins) m = Units(q.textMargin);
    if (space) {
        object->hostItem = q.textFrame;
        object->hostIsTextFrame = true;
    } else {
        object->hostItem = q.textFrame;
    }
    q.textFrame->width = std::max(Units(q.width), 1);
    q.textFrame->height = std::max(Units(q.height), 1);
    q.textFrame = nullptr;
}

DrawObject* Build(RtfReader* r, DrawRecord& q, const double* space, int depth) {
    if (depth > kMaxDepth) return nullptr;
    if (q.kind == kGroup) return BuildGroup(r, q, space, depth);
    int32_t type = 0;
    switch (q.kind) {
    case kLine: type = kTypeLine; break;
    case kRectangle: type = q.rounded ? 101 : kTypeRectangle; break;
    case kEllipse: type = 102; break;
    case kArc: type = 124; break;
    case kPolyline: type = kTypePolyline; break;
    case kTextBox: type = q.rounded ? 101 : kTypeTextBox; break;
    case kCallout: {
        const uint32_t t = q.calloutFlags & 0xF;
        type = t == 0 ? 504 : t == 1 ? 508 : t == 3 ? 516 : 512;
        if (q.calloutFlags & 0x2000) type += 1;
        if (q.calloutFlags & 0x1000) type += 2;
        break;
    }
    default: return nullptr;
    }
    DrawObject* object = CreateDrawObject(type, 0);
    Shape* shape = AsShape(object);
    if (!shape) {
        if (object) object->Release();
        return nullptr;
    }
    shape->ResetAllAdjusts();
    // A callout stands where its text box does.
    DrawRecord& box = q.kind == kCallout && q.textPart ? *q.textPart : q;
    DrawRecord placed;
    placed.x = q.kind == kCallout ? q.x + box.x : q.x;
    placed.y = q.kind == kCallout ? q.y + box.y : q.y;
    placed.width = box.width, placed.height = box.height;
    SetShare(object, placed, space);
    const DrawRecord& lineFrom = q.kind == kCallout && q.polyPart ? *q.polyPart : q;
    SetLine(shape, lineFrom);
    if (q.kind == kLine || q.kind == kPolyline || q.kind == kCallout) SetArrows(shape, lineFrom.ends);
    if (q.kind == kLine) {
        shape->fill.present = 0;
    } else {
        SetFill(shape, box);
    }
    if (q.shadow) {
        ShadowAttributes& shadow = shape->shadow;
        shadow.present = 1;
        shadow.layerCount = 1;
        shadow.sets[0].color = RGB(128, 128, 128);
        shadow.sets[0].offsetX = Units(q.shadowX);
        shadow.sets[0].offsetY = Units(q.shadowY);
        shadow.sets[0].scaleX = shadow.sets[0].scaleY = 100;
    }
    if (q.kind == kArc) {
        shape->geometry.flipHorizontal = shape->ownFlipHorizontal = q.flipX ? 1 : 0;
        shape->geometry.flipVertical = shape->ownFlipVertical = q.flipY ? 1 : 0;
    }
    if ((q.kind == kRectangle || q.kind == kTextBox) && q.rounded && q.width > 0 && q.height > 0) {
        const double m = std::min(q.width, q.height);
        shape->SetAdjust(0, m / (2.0 * q.width));
        shape->SetAdjust(1, m / (2.0 * q.height));
    }
    if (q.kind == kLine) {
        // The line runs between opposite corners of its box: from the top
        // left unless its second point lies left of or above its first.
        shape->geometry.flipHorizontal = shape->ownFlipHorizontal = q.line[2] < q.line[0] ? 1 : 0;
        shape->geometry.flipVertical = shape->ownFlipVertical = q.line[3] < q.line[1] ? 1 : 0;
    } else if (LineObject* line = AsLineObject(object)) {
        line->ResetVertices();
        {
            const double w = q.width ? q.width : 1, h = q.height ? q.height : 1;
            const int32_t n = std::min<int32_t>(q.pointCount, int32_t(q.points.size()));
            for (int32_t i = 0; i < n; ++i)
                if (LineVertex* v = line->AddVertex(2.0 * q.points[size_t(i)].x / w - 1, 2.0 * q.points[size_t(i)].y / h - 1, nullptr, 0))
                    v->kind = kVertexCorner;
            if (q.closed) line->closed = 1;
        }
        if (line->CountVertices() < 2) {
            object->Release();
            return nullptr;
        }
    }
    if (q.kind == kCallout && q.polyPart && box.width > 0 && box.height > 0) {
        const DrawRecord& poly = *q.polyPart;
        const int32_t n = std::min<int32_t>(std::min<int32_t>(poly.pointCount, int32_t(poly.points.size())), 5);
        for (int32_t i = 0; i < n; ++i) {
            shape->SetAdjust(2 * i, (poly.x + poly.points[size_t(i)].x - box.x) * 2.0 / box.width - 1);
            shape->SetAdjust(2 * i + 1, (poly.y + poly.points[size_t(i)].y - box.y) * 2.0 / box.height - 1);
        }
    }
    TakeText(object, box, space);
    if (!space) object->SetBounds(RECT{0, 0, std::max(Units(placed.width), 1), std::max(Units(placed.height), 1)});
    return object;
}

void FreeFrames(Document* doc, DrawRecord& q, int depth) {
    if (depth > kMaxDepth + 1) return;
    if (q.textFrame) FreeInlineObject(doc, q.textFrame);
    q.textFrame = nullptr;
    if (q.textPart) FreeFrames(doc, *q.textPart, depth + 1);
    for (DrawRecord& child : q.children) FreeFrames(doc, child, depth + 1);
}

// The end of the drawing-object group: the tree becomes an object on the
// page, and the record is cleared.
int FinishDrawing(RtfReader* r) {
    RtfDrawingState* s = r->drawings;
    if (!s) return 0;
    DrawRecord& q = s->root;
    DrawObject* object = Build(r, q, nullptr, 0);
    if (object) {
        const DrawRecord& box = q.kind == kCallout && q.textPart ? *q.textPart : q;
        RtfShapeAnchor a;
        a.left = q.kind == kCallout ? q.x + box.x : q.x;
        a.top = q.kind == kCallout ? q.y + box.y : q.y;
        a.right = a.left + box.width;
        a.bottom = a.top + box.height;
        // The order within the page; the bits above it say body (4096) and in front (8192).
        a.z = s->zOrder & 0xFFF;
        a.lockAnchor = s->locked;
        a.hRef = s->horizontalReference == 1 ? 0 : s->horizontalReference == 2 ? 1 : 2;
        a.vRef = s->verticalReference == 1 ? 0 : s->verticalReference == 2 ? 1 : 2;
        a.wrap = 3;
        a.anchorParagraph = GetRtfAnchorParagraphIndex(r);
        FrameObject* text = object->hostIsTextFrame ? nullptr : static_cast<FrameObject*>(object->hostItem);
        object->hostItem = nullptr;
        if (PlaceRtfDrawingObject(r, object, a, text) && text) FreeInlineObject(r->document, text);
        object->Release();
    }
    FreeFrames(r->document, q, 0);
    q = DrawRecord();
    s->full = 0;
    return 0;
}

}  // namespace

int HandleRtfDrawingWord(RtfReader* r) {
    RtfDrawingState* s = State(r);
    if (!s) return 1;
    const int index = r->keywordIndex;
    const int32_t v = RtfParameter(r);
    switch (index) {
    case kDo: return SetRtfDestination(r, kDestDrawingObject);
    case kDobxcolumn: s->horizontalReference = 0; return 0;
    case kDobxmargin: s->horizontalReference = 1; return 0;
    case kDobxpage: s->horizontalReference = 2; return 0;
    case kDobymargin: s->verticalReference = 1; return 0;
    case kDobypage: s->verticalReference = 2; return 0;
    case kDobypara: s->verticalReference = 0; return 0;
    case kDodhgt: s->zOrder = v; return 0;
    case kDolock: s->locked = 1; return 0;
    default: break;
    }
    // Words outside a drawing-object group change nothing.
    if (r->groupState->destination != kDestDrawingObject || s->full) return 0;
    DrawRecord* p = FindRecord(s, index);
    if (!p) {
        // A group already holding its declared members: what is built stays.
        s->full = 1;
        return 0;
    }
    DrawRecord* q = Addressed(p);
    DrawRecord* ends = p->kind == kCallout ? p->polyPart.get() : p;
    DrawRecord* poly = p->kind == kCallout ? p->polyPart.get() : p->kind == kPolyline ? p : nullptr;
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
    case kDpcallout: MakeKind(p, kCallout); p->part = 0; break;
    case kDpcoa:
        if (callout) {
            const uint32_t code = v == 0 ? 1 : v == 30 ? 2 : v == 45 ? 3 : v == 60 ? 4 : v == 90 ? 5 : 0;
            p->calloutFlags = (p->calloutFlags & ~0xF00u) | (code << 8);
        }
        break;
    case kDpcoaccent: if (callout) p->calloutFlags |= 0x2000; break;
    case kDpcobestfit: if (callout) p->calloutFlags |= 0x4000; break;
    case kDpcoborder: if (callout) p->calloutFlags |= 0x1000; break;
    case kDpcodabs: case kDpcodbottom: case kDpcodcenter: case kDpcodtop:
        if (callout) {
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
            const uint32_t t = index == kDpcotdouble ? 2 : index == kDpcotright ? 0 : index == kDpcotsingle ? 1 : 3;
            p->calloutFlags = (p->calloutFlags & ~0xFu) | t;
        }
        break;
    case kDpcount:
        if (p->kind == kGroup) {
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
            poly->pointCount = std::clamp(v, 0, kMaxPoints);
            if (int32_t(poly->points.size()) < poly->pointCount) poly->points.resize(size_t(poly->pointCount));
            poly->nextPoint = 0;
        }
        break;
    case kDppolygon: case kDppolyline:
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
        DrawRecord* box = p->kind == kTextBox ? p : callout ? p->textPart.get() : nullptr;
        if (!box) return SetRtfDestination(r, kDestIgnored);
        if (!box->textFrame) {
            box->textFrame = CreateFrameObject(r->document, nullptr, kObjectHostItem, 0);
            if (!box->textFrame) return 1;
            EmptyRtfFrameStory(r->document, box->textFrame->story);
        }
        return BeginRtfTextFrameGroup(r, kDestDrawingText, box->textFrame);
    }
    case kDpx: q->x = v; break;
    case kDpxsize: q->width = v; break;
    case kDpy: q->y = v; break;
    case kDpysize: q->height = v; break;
    default: break;  // palette words
    }
    return 0;
}

int EndRtfDrawingGroup(RtfReader* r, RtfReaderGroupState* g) {
    int failed = 0;
    if (g->destination == kDestDrawingText) failed = EndRtfTextFrameGroup(r, g);
    else if (g->destination == kDestDrawingObject) failed = FinishDrawing(r);
    if (r->textLength > g->destinationStart) r->textLength = g->destinationStart;
    return failed;
}

void FreeRtfDrawings(RtfReader* r) {
    if (!r->drawings) return;
    FreeFrames(r->document, r->drawings->root, 0);
    delete r->drawings;
    r->drawings = nullptr;
}
