// Drawing objects that float over the body's text, written where they are
// anchored: each top-level object of the body's drawing page as a
// drawing-object group (line, rectangle, ellipse, arc, polyline, text box
// with its text, a picture in a text box, groups of these) with its
// anchor, order, line, fill, shadow and arrows, lengths in twips.
#include <algorithm>
#include <cmath>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/line_object.h"
#include "drawing/objects/picture_frame.h"
#include "drawing/render/attribute_records.h"
#include "drawing/render/line_paint.h"
#include "pictures/picture_record.h"
#include "rtf/writer/rtf_writer.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"

using namespace rtfkw;

namespace {

enum DrawWord : int {
    kDo = 155, kDobxcolumn = 156, kDobxmargin = 157, kDobxpage = 158, kDobymargin = 159, kDobypage = 160,
    kDobypara = 161, kDodhgt = 163, kDolock = 164,
    kDpaendhol = 165, kDpaendl = 166, kDpaendsol = 167, kDpaendw = 168, kDparc = 169, kDparcflipx = 170,
    kDparcflipy = 171, kDpastarthol = 172, kDpastartl = 173, kDpastartsol = 174, kDpastartw = 175,
    kDpcount = 195, kDpellipse = 196, kDpendgroup = 197,
    kDpfillbgcb = 198, kDpfillbgcg = 199, kDpfillbgcr = 200, kDpfillfgcb = 203, kDpfillfgcg = 204,
    kDpfillfgcr = 205, kDpfillpat = 208, kDpgroup = 209, kDpline = 210,
    kDplinecob = 211, kDplinecog = 212, kDplinecor = 213, kDplinedado = 214, kDplinedadodo = 215,
    kDplinedash = 216, kDplinedot = 217, kDplinehollow = 219, kDplinesolid = 221, kDplinew = 222,
    kDppolycount = 223, kDppolygon = 224, kDppolyline = 225, kDpptx = 226, kDppty = 227, kDprect = 228,
    kDproundr = 229, kDpshadow = 230, kDpshadx = 231, kDpshady = 232, kDptxbx = 233, kDptxbxmar = 234,
    kDptxbxtext = 235, kDpx = 236, kDpxsize = 237, kDpy = 238, kDpysize = 239,
};

constexpr int kMaxDepth = 32;

int32_t Twips(int32_t units) { return MulDivRound(units, 1440, 1200); }
int32_t RoundHalfAway(double v) { return int32_t(v >= 0 ? v + 0.5 : v - 0.5); }

struct TwipRect {
    int32_t left, top, right, bottom;
};

// The story of the object's text, when it carries one: a text box's,
// or a shape's whose frame holds text.
Story* TextOf(const DrawObject* object) {
    const InlineObject* host = object->hostItem;
    if (!host || host->type != kObjectFrame) return nullptr;
    Story* story = static_cast<const FrameObject*>(host)->story;
    if (!story || !story->first) return nullptr;
    if (object->GetTypeCode() == kTypeTextBox) return story;
    for (const Paragraph* p = story->first; p && p->next; p = p->next)
        if (p->length > 0 && p->text && p->text[0]) return story;
    return nullptr;
}

// The primitive word of an object, 0 for a kind the format has none for.
int KindWord(const DrawObject* object, int32_t type) {
    if (type == 1 || AsGroupObject(object)) return kDpgroup;
    if (type == kTypeLine) return kDpline;
    if (type == kTypeFreeform || type == kTypePolyline) {
        const LineObject* line = AsLineObject(const_cast<DrawObject*>(object));
        return line && line->IsClosed() ? kDppolygon : kDppolyline;
    }
    if (type == kTypePictureFrame || type == kTypeTextBox || (type >= kTypeOleFrameFirst && type <= kTypeOleFrameLast) ||
        (type >= 500 && type <= 599))
        return kDptxbx;
    if (type == 100 || type == 101) return kDprect;
    if (type == 102) return kDpellipse;
    if (type == 124) return kDparc;
    return 0;
}

bool CanWrite(const DrawObject* object, int depth) {
    if (depth > kMaxDepth) return false;
    if (const GroupObject* group = AsGroupObject(object)) {
        if (group->MemberCount() == 0) return false;
        for (int i = 0; i < group->MemberCount(); ++i)
            if (!CanWrite(group->Member(i), depth + 1)) return false;
        return true;
    }
    if (TextOf(object)) return true;
    const int32_t type = object->GetTypeCode();
    if (type == kTypePictureFrame || (type >= kTypeOleFrameFirst && type <= kTypeOleFrameLast)) {
        const PictureFrameObject* frame = AsPictureFrame(const_cast<DrawObject*>(object));
        return frame && frame->picture;
    }
    return KindWord(object, type) != 0;
}

int WriteColour(RtfWriter* w, int red, int green, int blue, COLORREF c) {
    return WriteRtfWordValue(w, red, GetRValue(c)) || WriteRtfWordValue(w, green, GetGValue(c)) ||
           WriteRtfWordValue(w, blue, GetBValue(c));
}

int WriteLine(RtfWriter* w, const Shape* shape) {
    if (!shape->line.present) return WriteRtfWord(w, kDplinehollow);
    const int style = shape->line.dashStyle;
    static const int kStyles[10] = {kDplinesolid, kDplinedot, kDplinedash, kDplinedash, kDplinedash,
                                    kDplinedado, kDplinedado, kDplinedadodo, kDplinedadodo, kDplinedadodo};
    if (style >= 0 && style <= 9 && WriteRtfWord(w, kStyles[style])) return 1;
    if (WriteColour(w, kDplinecor, kDplinecog, kDplinecob, shape->line.color)) return 1;
    return WriteRtfWordValue(w, kDplinew, shape->line.width <= 1 ? 15 : Twips(shape->line.width));
}

// The fill as a pattern number: 0 none, 1 solid, the pattern numbers of
// the built-in pattern pictures the reader knows.
int WriteFill(RtfWriter* w, const Shape* shape) {
    int pattern = 0;
    const FillAttributes& f = shape->fill;
    if (f.present) {
        if (f.kind == kFillSolid || (f.kind >= kFillLinear && f.kind <= kFillShape)) pattern = 1;
        else if (f.kind == kFillPattern) {
            static const int kPictures[12] = {23, 22, 14, 15, 44, 40, 19, 18, 12, 13, 42, 4};
            pattern = 1;
            for (int i = 0; i < 12; ++i)
                if (const uint8_t* id = GetBuiltInPatternID(kPictures[i]); id && std::equal(id, id + 16, f.pictureId))
                    pattern = 14 + i;
        }
    }
    if (pattern) {
        COLORREF fore = f.color, back = f.color2;
        if (pattern > 1) std::swap(fore, back);
        if (WriteColour(w, kDpfillfgcr, kDpfillfgcg, kDpfillfgcb, fore) ||
            WriteColour(w, kDpfillbgcr, kDpfillbgcg, kDpfillbgcb, back))
            return 1;
    }
    return WriteRtfWordValue(w, kDpfillpat, pattern);
}

int WriteShadow(RtfWriter* w, const Shape* shape) {
    if (!shape->shadow.present) return 0;
    return WriteRtfWordValue(w, kDpshadow, 1) || WriteRtfWordValue(w, kDpshadx, Twips(shape->shadow.sets[0].offsetX)) ||
           WriteRtfWordValue(w, kDpshady, Twips(shape->shadow.sets[0].offsetY));
}

int WriteArrows(RtfWriter* w, const Shape* shape) {
    auto sizeClass = [](int32_t v) { return v < 90 ? 1 : v >= 130 ? 3 : 2; };
    auto one = [&](int32_t kind, int32_t width, int32_t length, int solid, int hollow, int widthWord, int lengthWord) {
        if (kind < 1 || kind > 14) return false;
        const bool filled = kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 9;
        return WriteRtfWord(w, filled ? solid : hollow) || WriteRtfWordValue(w, widthWord, sizeClass(width)) ||
               WriteRtfWordValue(w, lengthWord, sizeClass(length));
    };
    const LineAttributes& l = shape->line;
    return one(l.startArrow, l.startArrowWidth, l.startArrowLength, kDpastartsol, kDpastarthol, kDpastartw, kDpastartl) ||
           one(l.endArrow, l.endArrowWidth, l.endArrowLength, kDpaendsol, kDpaendhol, kDpaendw, kDpaendl);
}

int WritePoint(RtfWriter* w, double x, double y, const TwipRect& b) {
    const int32_t halfW = (b.right - b.left + 1) / 2, halfH = (b.bottom - b.top + 1) / 2;
    return WriteRtfWordValue(w, kDpptx, RoundHalfAway((x + 1) * halfW)) ||
           WriteRtfWordValue(w, kDppty, RoundHalfAway((y + 1) * halfH));
}

int WriteTextBox(RtfWriter* w, const DrawObject* object, Story* story) {
    const int32_t sum = object->textMargins[0] + object->textMargins[1] + object->textMargins[2] + object->textMargins[3];
    if (WriteRtfWordValue(w, kDptxbxmar, Twips(sum / 4)) || OpenRtfGroup(w) || WriteRtfWord(w, kDptxbxtext)) return 1;
    // The text's formats are written afresh inside the box and forgotten after it.
    const int savedTable = w->inTable;
    w->inTable = 0;
    int failed = story ? WriteRtfInnerStory(w, story) : WriteRtfWord(w, kPar);
    w->inTable = savedTable;
    return failed || CloseRtfGroup(w);
}

int WritePrimitive(RtfWriter* w, DrawObject* object, const TwipRect* parent, const TwipRect& own, int depth);

TwipRect ChildRect(const DrawObject* child, const TwipRect& parent) {
    const double pw = parent.right - parent.left, ph = parent.bottom - parent.top;
    const GroupAnchor& a = child->groupAnchor;
    return {RoundHalfAway(pw * a.left), RoundHalfAway(ph * a.top), RoundHalfAway(pw * a.right), RoundHalfAway(ph * a.bottom)};
}

int WritePrimitive(RtfWriter* w, DrawObject* object, const TwipRect* parent, const TwipRect& own, int depth) {
    if (depth > kMaxDepth) return 0;
    const TwipRect r = parent ? ChildRect(object, *parent) : own;
    const int32_t type = object->GetTypeCode();
    Story* text = TextOf(object);
    const int word = text && !AsGroupObject(object) ? kDptxbx : KindWord(object, type);
    if (!word) return 0;
    if (WriteRtfWord(w, word) || WriteRtfWordValue(w, kDpx, r.left) || WriteRtfWordValue(w, kDpy, r.top) ||
        WriteRtfWordValue(w, kDpxsize, r.right - r.left) || WriteRtfWordValue(w, kDpysize, r.bottom - r.top))
        return 1;
    if (GroupObject* group = AsGroupObject(object)) {
        // The members' places are kept relative to the group's corner.
        const TwipRect space = {0, 0, r.right - r.left, r.bottom - r.top};
        if (WriteRtfWordValue(w, kDpcount, group->MemberCount() + 1)) return 1;
        for (int i = 0; i < group->MemberCount(); ++i)
            if (DrawObject* member = group->Member(i); member && WritePrimitive(w, member, &space, space, depth + 1)) return 1;
        return WriteRtfWord(w, kDpendgroup);
    }
    const Shape* shape = AsShape(object);
    if (!shape) return 0;
    if (WriteLine(w, shape) || (word != kDpline && WriteFill(w, shape)) || WriteShadow(w, shape)) return 1;
    if ((word == kDpline || word == kDppolyline || word == kDppolygon) && WriteArrows(w, shape)) return 1;
    const bool flipH = object->geometry.flipHorizontal != 0, flipV = object->geometry.flipVertical != 0;
    switch (word) {
    case kDprect: return type == 101 ? WriteRtfWord(w, kDproundr) : 0;
    case kDparc:
        return (flipH && WriteRtfWord(w, kDparcflipx)) || (flipV && WriteRtfWord(w, kDparcflipy));
    case kDpline: {
        // From the top left to the bottom right of the box, turned by the flips.
        const double x0 = flipH ? 1 : -1, y0 = flipV ? 1 : -1;
        return WritePoint(w, x0, y0, r) || WritePoint(w, -x0, -y0, r);
    }
    case kDppolyline:
    case kDppolygon: {
        const LineObject* line = AsLineObject(object);
        const int n = line ? line->CountVertices() : 0;
        if (WriteRtfWordValue(w, kDppolycount, n)) return 1;
        for (int i = 0; i < n; ++i)
            if (const LineVertex* v = line->VertexAt(i);
                v && WritePoint(w, flipH ? -v->x : v->x, flipV ? -v->y : v->y, r))
                return 1;
        return 0;
    }
    case kDptxbx: {
        if (text) return WriteTextBox(w, object, text);
        // A picture goes into a text box of its own.
        PictureFrameObject* frame = AsPictureFrame(object);
        if (!frame) return WriteTextBox(w, object, nullptr);
        if (WriteRtfWordValue(w, kDptxbxmar, 0) || OpenRtfGroup(w) || WriteRtfWord(w, kDptxbxtext) ||
            WriteRtfPictureFrame(w, frame) || WriteRtfWord(w, kPar))
            return 1;
        return CloseRtfGroup(w);
    }
    default: return 0;
    }
}

// One top-level object as a drawing-object group.
int WriteDrawingGroup(RtfWriter* w, DrawObject* object, int32_t z) {
    const InlineObject* host = object->hostItem;
    const int32_t hAlign = host->horizontalSpec[0], hRef = host->horizontalSpec[1];
    const int32_t vAlign = host->verticalSpec[0], vRef = host->verticalSpec[1];
    // Aligned places are the format's offsets from their reference's start.
    const int32_t x = hAlign < 2 ? Twips(host->horizontalSpec[2]) : 0;
    const int32_t y = vAlign < 2 ? Twips(host->verticalSpec[2]) : 0;
    int32_t width = host->width, height = host->height;
    if (width <= 0 || height <= 0) width = object->bounds.right - object->bounds.left, height = object->bounds.bottom - object->bounds.top;
    const TwipRect own = {x, y, x + Twips(width), y + Twips(height)};
    const bool inFront = (host->flags & 0x8000) || (host->placementFlags & 0x8000);
    const int hWord = hRef == 0 ? kDobxpage : hRef == 1 ? kDobxmargin : kDobxcolumn;
    const int vWord = vRef == 0 ? kDobypage : vRef == 1 ? kDobymargin : kDobypara;
    if (OpenRtfGroup(w) || WriteRtfWord(w, kStar) || WriteRtfWord(w, kDo) || WriteRtfWord(w, hWord) ||
        WriteRtfWord(w, vWord) || WriteRtfWordValue(w, kDodhgt, z + 4096 + (inFront ? 8192 : 0)))
        return 1;
    return WritePrimitive(w, object, nullptr, own, 0) || CloseRtfGroup(w);
}

// Objects of the body's page that stand in the text: first-page headers
// and footers are not among them.
bool AnchoredInBody(const DrawObject* object) {
    const InlineObject* host = object->hostItem;
    return host && !object->hostIsTextFrame && !(host->placementFlags & 0x30000);
}

}  // namespace

int WriteRtfAnchoredDrawings(RtfWriter* w, int paragraph, int last) {
    Document* doc = w->document;
    DrawingPage* page = doc->objectLayer;
    if (!page || w->mode == 2 || w->currentStory != w->bodyStory) return 0;
    for (int i = 0; i < page->count; ++i) {
        DrawObject* object = page->objects[i];
        if (!object || !AnchoredInBody(object)) continue;
        const int anchor = std::max(object->hostItem->placementParagraph, 0);
        if (last ? anchor < paragraph : anchor != paragraph) continue;
        if (!CanWrite(object, 0)) continue;
        object->AddRef();
        // The last object of the page is the topmost and takes the highest order.
        const int failed = WriteDrawingGroup(w, object, i);
        object->Release();
        if (failed) return 1;
    }
    return w->writeFailed;
}
