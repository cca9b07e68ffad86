// Drawing objects that float over the body's text, written where they are
// anchored: each top-level object of the body's drawing page as a
// drawing-object group (line, rectangle, ellipse, arc, polyline, text box
// with its text, a picture in a text box, groups of these) with its
// anchor, order, line, fill, shadow and arrows, lengths in twips.
#include <algorithm>
#include <cmath>

#include "base/int_math.h"
#include "base/ptr_array.h"
#include "base/ref_counted.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/frame_chain.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/line_object.h"
#include "drawing/objects/picture_frame.h"
#include "drawing/render/attribute_records.h"
#include "drawing/render/line_paint.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "pictures/picture_record.h"
#include "layout/drawing_object_picture.h"
#include "rtf/writer/rtf_writer.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"
#include "services/language_file.h"
#include "base/memory_stream.h"
#include "rtf/writer/rtf_pictures.h"
#include "officedrawing/preset_mapping.h"
#include "officedrawing/blip_store.h"
#include "officedrawing/shape_to_properties.h"
#include "base/byte_order.h"
#include <string>
#include "officedrawing/shape_properties.h"
#include "officedrawing/shape_values.h"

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

enum ShapeWord : int {
    kShp = 577, kShpbottom = 578, kShpbxcolumn = 579, kShpbxmargin = 581, kShpbxpage = 582, kShpbymargin = 584,
    kShpbypage = 585, kShpbypara = 586, kShpfblwtxt = 587, kShpfhdr = 588, kShpgrp = 589, kShpinst = 590, kShpleft = 591,
    kShplid = 592, kShpright = 595, kShprslt = 596, kShptop = 597, kShptxt = 598, kShpwr = 599, kShpwrk = 600, kShpz = 601,
    kSn = 604, kSp = 606, kSv = 612,
};
// Positions of shape-property names in their list (the reader's numbers
// less one).
enum ShapeProperty : int {
    kPropPosh = 0, kPropPosrelh = 1, kPropPosv = 2, kPropPosrelv = 3, kPropRotation = 8, kPropFlipV = 9,
    kPropFlipH = 10, kPropShapeType = 11, kPropName = 12, kPropGtextUnicode = 65, kPropGtextFont = 69, kPropPib = 92,
    kPropPibName = 93, kPropVertices = 114, kPropSegments = 115, kPropArcInfo = 116, kPropAdjust0 = 120,
    kPropRelFlipH = 131, kPropRelFlipV = 132, kPropGroupBottom = 133, kPropGroupLeft = 134, kPropGroupRight = 135,
    kPropGroupTop = 136, kPropRelBottom = 137, kPropRelLeft = 138, kPropRelRight = 139, kPropRelRotation = 140,
    kPropRelTop = 141, kPropFillBlipName = 149, kPropFillShadeColors = 159,
};
constexpr uint32_t kShapeWordList = LIST_ID(15018);
constexpr int kMaxDepth = 32;
constexpr int kShapePropertyCount = 298;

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

bool CanWriteRtfDrawingObject(const DrawObject* object, int depth) {
    if (depth > kMaxDepth) return false;
    if (const GroupObject* group = AsGroupObject(object)) {
        if (group->MemberCount() == 0) return false;
        for (int i = 0; i < group->MemberCount(); ++i)
            if (!CanWriteRtfDrawingObject(group->Member(i), depth + 1)) return false;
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
    // A later box of a linked chain holds a paragraph end alone: the first
    // box carries the text.
    const InlineObject* host = object->hostItem;
    if (story && host && host->type == kObjectFrame && FrameChainSequence(static_cast<const FrameObject*>(host)) > 0)
        story = nullptr;
    const int32_t sum = object->textMargins[0] + object->textMargins[1] + object->textMargins[2] + object->textMargins[3];
    if (WriteRtfWordValue(w, kDptxbxmar, Twips(sum / 4)) || OpenRtfGroup(w) || WriteRtfWord(w, kDptxbxtext)) return 1;
    // The text's formats are written afresh inside the box and forgotten after it.
    const int savedTable = w->inTable;
    w->inTable = 0;
    int failed = story ? WriteRtfInnerStory(w, story) : WriteRtfWord(w, kPar);
    w->inTable = savedTable;
    return failed || CloseRtfGroup(w);
}

int WriteRtfDrawingObject(RtfWriter* w, DrawObject* object, const TwipRect* parent, const TwipRect& own, int depth);

TwipRect ChildRect(const DrawObject* child, const TwipRect& parent) {
    const double pw = parent.right - parent.left, ph = parent.bottom - parent.top;
    const GroupAnchor& a = child->groupAnchor;
    return {RoundHalfAway(pw * a.left), RoundHalfAway(ph * a.top), RoundHalfAway(pw * a.right), RoundHalfAway(ph * a.bottom)};
}

int WriteRtfDrawingObject(RtfWriter* w, DrawObject* object, const TwipRect* parent, const TwipRect& own, int depth) {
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
            if (DrawObject* member = group->Member(i); member && WriteRtfDrawingObject(w, member, &space, space, depth + 1)) return 1;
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
            WriteRtfPictureFrame(w, frame, 2) || WriteRtfWord(w, kPar))
            return 1;
        return CloseRtfGroup(w);
    }
    default: return 0;
    }
}

// One top-level object as a drawing-object group, placed by its host.
int WriteRtfDrawingObjectGroup(RtfWriter* w, DrawObject* object, const InlineObject* host, int32_t z, bool body) {
    RtfShapePlacement place;
    ComputeRtfShapePlacement(host, object, &place, body ? 0 : 1, AsGroupObject(object) != nullptr, z, 1);
    const TwipRect own = {place.left, place.top, place.right, place.bottom};
    const bool inFront = (host->flags & 0x8000) || (host->placementFlags & 0x8000);
    const int hWord = place.horizontalRelation == 1 ? kDobxpage : place.horizontalRelation == 0 ? kDobxmargin : kDobxcolumn;
    const int vWord = place.verticalRelation == 1 ? kDobypage : place.verticalRelation == 0 ? kDobymargin : kDobypara;
    if (OpenRtfGroup(w) || WriteRtfWord(w, kStar) || WriteRtfWord(w, kDo) || (place.lockAnchor && WriteRtfWord(w, kDolock)) ||
        WriteRtfWord(w, hWord) || WriteRtfWord(w, vWord) ||
        WriteRtfWordValue(w, kDodhgt, z + (body ? 4096 : 0) + (inFront ? 8192 : 0)))
        return 1;
    return WriteRtfDrawingObject(w, object, nullptr, own, 0) || CloseRtfGroup(w);
}

// One property pair: the name from the shape-property list (position
// `name`), the value as it was formatted; `prepared` for a picture group,
// whose text goes out as it stands.
int WriteShapePair(RtfWriter* w, int name, const std::wstring& value, bool prepared) {
    if (value.empty()) return 0;
    if (!w->shapeWords) {
        int count = 0;
        w->shapeWords = LoadLanguageStringList(kShapeWordList, &count);
        w->shapeWordCount = w->shapeWords ? count : 0;
    }
    const auto* names = static_cast<const wchar_t* const*>(w->shapeWords);
    if (!names || name < 0 || name >= w->shapeWordCount) return 0;
    if (OpenRtfGroup(w) || WriteRtfWord(w, kSp) || OpenRtfGroup(w) || WriteRtfWord(w, kSn) ||
        WriteRtfText(w, names[name]) || CloseRtfGroup(w) || OpenRtfGroup(w) || WriteRtfWord(w, kSv))
        return 1;
    if (prepared) {
        WriteRtfDelimiter(w);
        if (WriteRtfPreparedText(w, reinterpret_cast<const uint16_t*>(value.data()), int32_t(value.size()))) return 1;
    } else if (WriteRtfText(w, value.c_str())) {
        return 1;
    }
    return CloseRtfGroup(w) || CloseRtfGroup(w);
}

// A pair whose value is the given number.
int WriteGivenProperty(RtfWriter* w, int name, int32_t value) {
    return WriteRtfShapeProperty(w, nullptr, nullptr, 0, 0, name + 1, 1, value);
}

// The shape type of an object that can be written as a shape: a picture
// (75), a text box (202) or a preset shape, whose type and adjust values
// the Office Drawing mapping gives; 0 for the others (lines, paths, arcs
// and groups are written in the drawing-object form alone).
int32_t ShapeTypeOf(DrawObject* object, ShapePropertySet* set) {
    const int32_t type = object->GetTypeCode();
    if (type == kTypePictureFrame) {
        const PictureFrameObject* frame = AsPictureFrame(object);
        return frame && frame->picture ? 75 : 0;
    }
    if (type == kTypeTextBox) return 202;
    if (AsGroupObject(object) || AsLineObject(object) || !AsShape(object) || type == 124) return 0;
    return ExportPresetShape(object, set) ? set->spt : 0;
}

// Whether the object and, for a group, all its members can be written as shapes.
bool WritableAsShape(DrawObject* object, int depth) {
    if (depth > kMaxDepth) return false;
    if (GroupObject* group = AsGroupObject(object)) {
        if (group->MemberCount() == 0) return false;
        for (int i = 0; i < group->MemberCount(); ++i)
            if (!group->Member(i) || !WritableAsShape(group->Member(i), depth + 1)) return false;
        return true;
    }
    ShapePropertySet set;
    return ShapeTypeOf(object, &set) != 0;
}

// How a property's value is written (by its number, the reader's).
enum class Rule : uint8_t { NotZero, IfSet, NotDefault, TrueOne, FalseZero, FilledOrLined };
struct ValueRule {
    int16_t index;
    Rule rule;
    bool isFlag;
    int32_t id;  // property id or flag slot
    int32_t defaultValue;
};

const ValueRule kValueRules[] = {
    {15, Rule::NotDefault, false, prop::dxWrapDistLeft, 114300}, {16, Rule::NotZero, false, prop::dyWrapDistTop, 0},
    {17, Rule::NotDefault, false, prop::dxWrapDistRight, 114300}, {18, Rule::NotZero, false, prop::dyWrapDistBottom, 0},
    {19, Rule::TrueOne, true, flag::fBehindDocument, 0}, {21, Rule::TrueOne, true, flag::fHidden, 0},
    {30, Rule::TrueOne, true, flag::fNoFillHitTest, 0}, {36, Rule::TrueOne, true, flag::fPreferRelativeResize, 0},
    {37, Rule::FalseZero, true, flag::fPrint, 0}, {39, Rule::NotZero, false, prop::hspNext, 0},
    {51, Rule::NotDefault, false, prop::dxTextLeft, 91440}, {52, Rule::NotDefault, false, prop::dxTextTop, 45720},
    {53, Rule::NotDefault, false, prop::dxTextRight, 91440}, {54, Rule::NotDefault, false, prop::dxTextBottom, 45720},
    {55, Rule::NotZero, false, prop::WrapText, 0}, {57, Rule::NotZero, false, prop::txflTextFlow, 0},
    {59, Rule::TrueOne, true, flag::fAutoTextMargin, 0}, {61, Rule::NotZero, false, prop::lTxid, 0},
    {64, Rule::TrueOne, true, flag::fFitShapeToText, 0}, {65, Rule::TrueOne, true, flag::fFitTextToShape, 0},
    {67, Rule::NotDefault, false, prop::gtextAlign, 1}, {68, Rule::NotDefault, false, prop::gtextSize, 2359296},
    {69, Rule::NotDefault, false, prop::gtextSpacing, 65536}, {71, Rule::TrueOne, true, flag::fGtext, 0},
    {72, Rule::TrueOne, true, flag::gtextFVertical, 0}, {73, Rule::TrueOne, true, flag::gtextFKern, 0},
    {78, Rule::TrueOne, true, flag::gtextFNormailze, 0}, {80, Rule::TrueOne, true, flag::gtextFBold, 0},
    {81, Rule::TrueOne, true, flag::gtextFItalic, 0}, {82, Rule::TrueOne, true, flag::gtextFUnderline, 0},
    {89, Rule::NotZero, false, prop::cropFromTop, 0}, {90, Rule::NotZero, false, prop::cropFromBottom, 0},
    {91, Rule::NotZero, false, prop::cropFromLeft, 0}, {92, Rule::NotZero, false, prop::cropFromRight, 0},
    {95, Rule::NotZero, false, prop::pibFlags, 0}, {96, Rule::NotZero, false, prop::pictureTransparent, 0},
    {97, Rule::NotDefault, false, prop::pictureContrast, 65536}, {98, Rule::NotZero, false, prop::pictureBrightness, 0},
    {99, Rule::NotZero, false, prop::pictureGamma, 0}, {100, Rule::TrueOne, true, flag::pictureGray, 0},
    {101, Rule::TrueOne, true, flag::pictureBiLevel, 0}, {105, Rule::TrueOne, true, flag::pictureActive, 0},
    {108, Rule::NotZero, false, prop::pictureId, 0}, {110, Rule::NotZero, false, prop::geoLeft, 0},
    {111, Rule::NotZero, false, prop::geoTop, 0}, {112, Rule::NotDefault, false, prop::geoRight, 21600},
    {113, Rule::NotDefault, false, prop::geoBottom, 21600}, {114, Rule::NotDefault, false, prop::shapePath, 1},
    {144, Rule::NotZero, false, prop::fillType, 0}, {145, Rule::NotDefault, false, prop::fillColor, 16777215},
    {146, Rule::NotDefault, false, prop::fillOpacity, 65536}, {147, Rule::IfSet, false, prop::fillBackColor, 0},
    {148, Rule::NotDefault, false, prop::fillBackOpacity, 65536}, {151, Rule::NotZero, false, prop::fillBlipFlags, 0},
    {154, Rule::NotZero, false, prop::fillAngle, 0}, {155, Rule::NotZero, false, prop::fillFocus, 0},
    {156, Rule::NotZero, false, prop::fillToLeft, 0}, {157, Rule::NotZero, false, prop::fillToTop, 0},
    {158, Rule::NotZero, false, prop::fillToRight, 0}, {159, Rule::NotZero, false, prop::fillToBottom, 0},
    {165, Rule::FilledOrLined, true, flag::fFilled, 0}, {173, Rule::NotDefault, false, prop::fillShadeType, 1073741827},
    {178, Rule::NotZero, false, prop::lineColor, 0}, {180, Rule::NotZero, false, prop::lineType, 0},
    {185, Rule::NotDefault, false, prop::lineWidth, 9525}, {186, Rule::NotZero, false, prop::lineStyle, 0},
    {187, Rule::NotZero, false, prop::lineDashing, 0}, {188, Rule::NotZero, false, prop::lineStartArrowhead, 0},
    {189, Rule::NotZero, false, prop::lineEndArrowhead, 0}, {190, Rule::NotDefault, false, prop::lineStartArrowWidth, 1},
    {191, Rule::NotDefault, false, prop::lineStartArrowLength, 1}, {192, Rule::NotDefault, false, prop::lineEndArrowWidth, 1},
    {193, Rule::NotDefault, false, prop::lineEndArrowLength, 1}, {194, Rule::FilledOrLined, true, flag::fLine, 0},
    {203, Rule::NotZero, false, prop::shadowType, 0}, {204, Rule::NotDefault, false, prop::shadowColor, 8421504},
    {205, Rule::NotDefault, false, prop::shadowHighlight, 13355979}, {206, Rule::NotDefault, false, prop::shadowOpacity, 65536},
    {207, Rule::NotDefault, false, prop::shadowOffsetX, 25400}, {208, Rule::NotDefault, false, prop::shadowOffsetY, 25400},
    {209, Rule::NotZero, false, prop::shadowSecondOffsetX, 0}, {210, Rule::NotZero, false, prop::shadowSecondOffsetY, 0},
    {211, Rule::NotDefault, false, prop::shadowScaleXToX, 65536}, {212, Rule::NotZero, false, prop::shadowScaleYToX, 0},
    {213, Rule::NotZero, false, prop::shadowScaleXToY, 0}, {214, Rule::NotDefault, false, prop::shadowScaleYToY, 65536},
    {215, Rule::NotZero, false, prop::shadowPerspectiveX, 0}, {216, Rule::NotZero, false, prop::shadowPerspectiveY, 0},
    {217, Rule::NotDefault, false, prop::shadowWeight, 256}, {218, Rule::NotZero, false, prop::shadowOriginX, 0},
    {219, Rule::NotZero, false, prop::shadowOriginY, 0}, {220, Rule::TrueOne, true, flag::fShadow, 0},
    {224, Rule::NotZero, false, prop::c3DSpecularAmt, 0}, {225, Rule::NotDefault, false, prop::c3DDiffuseAmt, 65536},
    {227, Rule::NotDefault, false, prop::c3DEdgeThickness, 12700}, {228, Rule::NotZero, false, prop::c3DExtrudeForward, 0},
    {229, Rule::NotDefault, false, prop::c3DExtrudeBackward, 457200},
    {230, Rule::NotDefault, false, prop::c3DExtrusionColor, 268435703}, {231, Rule::TrueOne, true, flag::f3D, 0},
    {235, Rule::NotZero, false, prop::c3DYRotationAngle, 0}, {236, Rule::NotZero, false, prop::c3DXRotationAngle, 0},
    {245, Rule::NotZero, false, prop::c3DRenderMode, 0}, {246, Rule::NotDefault, false, prop::c3DXViewpoint, 1250000},
    {247, Rule::NotDefault, false, prop::c3DYViewpoint, -1250000}, {248, Rule::NotDefault, false, prop::c3DZViewpoint, 9000000},
    {249, Rule::NotDefault, false, prop::c3DOriginX, 32768}, {250, Rule::NotDefault, false, prop::c3DOriginY, -32768},
    {251, Rule::NotDefault, false, prop::c3DSkewAngle, int32_t(0xFF790000u)},
    {252, Rule::NotDefault, false, prop::c3DSkewAmount, 50}, {253, Rule::NotDefault, false, prop::c3DAmbientIntensity, 20000},
    {254, Rule::NotDefault, false, prop::c3DKeyX, 50000}, {255, Rule::NotZero, false, prop::c3DKeyY, 0},
    {256, Rule::NotDefault, false, prop::c3DKeyZ, 10000}, {257, Rule::NotDefault, false, prop::c3DKeyIntensity, 38000},
    {258, Rule::NotDefault, false, prop::c3DFillX, -50000}, {259, Rule::NotZero, false, prop::c3DFillY, 0},
    {260, Rule::NotDefault, false, prop::c3DFillZ, 10000}, {261, Rule::NotDefault, false, prop::c3DFillIntensity, 38000},
    {262, Rule::FalseZero, true, flag::fc3DParallel, 0},
};

// A text value: every backslash goes out as the escape of a backslash.
std::wstring EscapeRtfBackslashes(const wchar_t* text) {
    std::wstring value;
    for (const wchar_t* p = text; *p; ++p) {
        value += *p;
        if (*p == L'\\') value += L"'5c";
    }
    return value;
}

// An array value: element size, count and the elements (points of a
// vertex list of 16-bit points widened to 32 bits); empty when the array
// cannot be written.
std::wstring FormatShapePropertyArray(const ComplexArray& array, bool widenPoints) {
    if (!array.data || array.count == 0) return std::wstring();
    const int stored = array.elementSize;
    const int size = widenPoints && stored == 4 ? 8 : stored;
    if (size != 2 && size != 4 && size != 8) return std::wstring();
    std::wstring value = std::to_wstring(size) + L";" + std::to_wstring(array.count);
    for (int i = 0; i < array.count; ++i) {
        const uint8_t* e = array.GetElement(i);
        if (!e) break;
        if (size == 2) value += L";" + std::to_wstring(int16_t(LoadU16(e)));
        else if (size == 4) value += L";" + std::to_wstring(int32_t(LoadU32(e)));
        else if (stored == 8)
            value += L";(" + std::to_wstring(int32_t(LoadU32(e))) + L"," + std::to_wstring(int32_t(LoadU32(e + 4))) + L")";
        else
            value += L";(" + std::to_wstring(int16_t(LoadU16(e))) + L"," + std::to_wstring(int16_t(LoadU16(e + 2))) + L")";
    }
    return value;
}

// The rule of each property number, found once.
const ValueRule* RuleOf(int index) {
    static const ValueRule* byIndex[300];
    static bool built = false;
    if (!built) {
        for (const ValueRule& v : kValueRules)
            if (v.index > 0 && v.index < 300) byIndex[v.index] = &v;
        built = true;
    }
    return index > 0 && index < 300 ? byIndex[index] : nullptr;
}

// Properties that only the shape group's own words and pairs carry.
bool WrittenByShape(int index) {
    const int pos = index - 1;
    return pos == kPropPosh || pos == kPropPosrelh || pos == kPropPosv || pos == kPropPosrelv || pos == kPropRotation ||
           pos == kPropFlipV || pos == kPropFlipH || pos == kPropShapeType ||
           (pos >= kPropRelFlipH && pos <= kPropRelTop);
}

}  // namespace

void FormatShapePropertyText(const wchar_t* text, std::wstring* out) {
    if (text && text[0]) *out += EscapeRtfBackslashes(text);
}

int FormatShapePropertyValue(RtfWriter* w, const ShapePropertySet& set, BlipStore* store, int32_t width, int32_t height,
                             int index, std::wstring* out) {
    const int pos = index - 1;
    if (pos == kPropShapeType) {
        *out = std::to_wstring(set.spt);
        return 0;
    }
    if (pos >= kPropAdjust0 && pos < kPropAdjust0 + 10) {
        if (const OptionalValue* slot = set.Slot(prop::adjustValue0 + (pos - kPropAdjust0)); slot && slot->present)
            *out = std::to_wstring(slot->value);
        return 0;
    }
    if (const ValueRule* v = RuleOf(index)) {
        const int32_t value = v->isFlag ? set.Flag(v->id).value : set.Value(v->id);
        bool write = false;
        int32_t shown = value;
        switch (v->rule) {
        case Rule::NotZero: write = value != 0; break;
        case Rule::IfSet: write = set.IsSet(v->id) != 0; break;
        case Rule::NotDefault: write = value != v->defaultValue; break;
        case Rule::TrueOne: write = value != 0, shown = 1; break;
        case Rule::FalseZero: write = value == 0, shown = 0; break;
        case Rule::FilledOrLined: write = value == 0 || set.spt == 75, shown = value ? 1 : 0; break;
        }
        if (write) *out = std::to_wstring(shown);
        return 0;
    }
    switch (pos) {
    case kPropName: FormatShapePropertyText(set.name.GetText(), out); return 0;
    case kPropGtextUnicode: FormatShapePropertyText(set.gtextUnicode.GetText(), out); return 0;
    case kPropGtextFont: FormatShapePropertyText(set.gtextFontName.GetText(), out); return 0;
    case kPropPibName: FormatShapePropertyText(set.pictureName.GetText(), out); return 0;
    case kPropFillBlipName: FormatShapePropertyText(set.fillPictureName.GetText(), out); return 0;
    case kPropVertices: *out = FormatShapePropertyArray(set.vertices, true); return 0;
    case kPropSegments: *out = FormatShapePropertyArray(set.segmentInfo, false); return 0;
    case kPropArcInfo: *out = FormatShapePropertyArray(set.arcInfo, false); return 0;
    case kPropFillShadeColors: *out = FormatShapePropertyArray(set.fillShadeColors, false); return 0;
    case kPropPib: {
        const int32_t pib = set.Value(prop::pib);
        PictureRecord* picture = pib > 0 && store ? store->GetPicture(pib - 1) : nullptr;
        if (!picture) return 0;
        MemoryWriter sink;
        WriteRtfPictureGroup(w, picture, width, height, &sink, 1, 0, nullptr, 1);
        const uint8_t* data = nullptr;
        sink.GetData(&data, 0);
        if (!data || sink.GetSize() < 2) return 0;
        out->assign(reinterpret_cast<const wchar_t*>(data), size_t(sink.GetSize() / 2));
        return 1;
    }
    default: return 0;
    }
}

int WriteRtfShapeProperty(RtfWriter* w, const ShapePropertySet* set, BlipStore* store, int32_t width, int32_t height,
                          int index, int useGiven, int32_t given) {
    std::wstring value;
    bool prepared = false;
    if (useGiven) value = std::to_wstring(given);
    else if (set) prepared = FormatShapePropertyValue(w, *set, store, width, height, index, &value) != 0;
    return WriteShapePair(w, index - 1, value, prepared);
}

int WriteRtfShapeProperties(RtfWriter* w, DrawObject* object, int32_t width, int32_t height, int child, int withPicture) {
    ShapePropertySet set;
    BlipStore store;
    PictureFrameObject* frame = AsPictureFrame(object);
    if (frame && frame->picture) store.AddPicture(frame->picture, 0);
    ObjectToShapeProperties(&set, object, child ? kAnchorModeChild : kAnchorModeNone, &store);
    // A text box whose text flows on names the next box of its chain by
    // the identifier that box is written with; every box carries its
    // chain's number (the first box's place among the numbered objects of
    // its collection, from 1) and its own place in the chain.
    const InlineObject* host = object->hostItem;
    if (const FrameObject* frame = host && host->type == kObjectFrame ? static_cast<const FrameObject*>(host) : nullptr) {
        if (const FrameObject* next = frame->nextFrame)
            for (int i = 0; i < w->numberedShapeCount; ++i)
                if (w->numberedShapes[i].object->hostItem == next)
                    if (OptionalValue* slot = set.Slot(prop::hspNext)) slot->Set(w->numberedShapes[i].shapeId);
        const FrameObject* first = frame;
        for (int steps = 0; first->previousFrame && steps < 1000; ++steps) first = first->previousFrame;
        const RtfNumberedShape* numbered = FindRtfNumberedShape(w, object);
        const PtrArray* items = numbered ? (numbered->inHeader ? w->secondaryShapeItems : w->mainShapeItems) : nullptr;
        int32_t count = 0;
        void* const* all = items ? GetPtrArrayItems(items, &count) : nullptr;
        for (int32_t p = 0; all && p < count; ++p)
            if (static_cast<const DrawObject*>(all[p])->hostItem == first) {
                if (OptionalValue* slot = set.Slot(prop::lTxid))
                    slot->Set(int32_t((uint32_t(p + 1) << 16) | (uint32_t(FrameChainSequence(frame)) & 0xFFFF)));
                break;
            }
    }
    // Every property that differs from its default, by its number; the
    // picture itself only where the shape carries it.
    for (int index = 1; index <= kShapePropertyCount; ++index) {
        if (WrittenByShape(index) && index - 1 != kPropShapeType) continue;
        if (index - 1 == kPropPib && !withPicture) continue;
        if (WriteRtfShapeProperty(w, &set, &store, width, height, index, 0, 0)) return 1;
    }
    return 0;
}

int WriteRtfShapeText(RtfWriter* w, DrawObject* object) {
    if (Story* text = TextOf(object)) {
        // A later box of a linked chain: the first box carries the text.
        const InlineObject* host = object->hostItem;
        if (host && host->type == kObjectFrame && FrameChainSequence(static_cast<const FrameObject*>(host)) > 0) return 0;
        // The text of the shape, its formats written afresh.
        const int savedTable = w->inTable;
        w->inTable = 0;
        const int failed = OpenRtfGroup(w) || WriteRtfWord(w, kShptxt) || WriteRtfInnerStory(w, text) || CloseRtfGroup(w);
        w->inTable = savedTable;
        return failed;
    }
    const int32_t type = object->GetTypeCode();
    if (type >= kTypeOleFrameFirst && type <= kTypeOleFrameLast)
        return OpenRtfGroup(w) || WriteRtfWord(w, kShptxt) || WriteRtfOleObject(w, object, 0, 1) || WriteRtfWord(w, kPar) ||
               CloseRtfGroup(w);
    return 0;
}

void ComputeRtfShapePlacement(const InlineObject* host, const DrawObject* object, RtfShapePlacement* out, int inHeader,
                              int isGroup, int32_t zOrder, int forceAbsolute) {
    *out = RtfShapePlacement{};
    // Alignments 0 and 1 place by offset; 2 to 5 are left, centre, right,
    // inside and outside of the relation.
    const int32_t hAlign = host->horizontalSpec[0], hRef = host->horizontalSpec[1];
    const int32_t vAlign = host->verticalSpec[0], vRef = host->verticalSpec[1];
    const bool hAbsolute = forceAbsolute || hAlign < 2;
    const bool vAbsolute = forceAbsolute || vAlign < 2;
    out->horizontalAlignment = hAbsolute ? 0 : hAlign;
    out->verticalAlignment = vAbsolute ? 0 : vAlign;
    out->left = hAlign < 2 ? Twips(host->horizontalSpec[2]) : 0;
    out->top = vAlign < 2 ? Twips(host->verticalSpec[2]) : 0;
    // The offsets are measured from their relation, which stays.
    out->horizontalRelation = hRef == 1 ? 0 : hRef == 0 ? 1 : hRef == 2 ? 2 : 3;
    out->verticalRelation = vRef == 1 ? 0 : vRef == 0 ? 1 : 2;
    // A shape by a paragraph of a first-page header goes out with the
    // body's shapes: at the place the layout gave it on the page.
    if ((host->placementFlags & kHostByFirstPageBox) && vRef == kRefColumn && vAbsolute &&
        !(host->placementFlags & kHostPositionPending)) {
        out->top = Twips(host->y);
        out->verticalRelation = 1;
    }
    int32_t width = host->width, height = host->height;
    if (width <= 0 || height <= 0) width = object->bounds.right - object->bounds.left, height = object->bounds.bottom - object->bounds.top;
    out->right = out->left + Twips(width);
    out->bottom = out->top + Twips(height);
    const uint32_t wrap = host->placementFlags & 0x300;
    out->wrapKind = wrap == kWrapSquare ? 2 : wrap == kWrapTopBottom ? 1 : wrap == kWrapTight ? 4 : 3;
    out->wrapSide = int32_t(host->wrapSideWord & 3);
    out->behindText = (host->flags & 0x8000) ? 0 : 1;
    out->lockAnchor = 0;
    out->zOrder = zOrder;
    out->inHeader = inHeader;
    out->isGroup = isGroup;
}

namespace {

// One shape or shape group. A top-level one (parent null) carries its
// place, order and wrapping in words and its alignment in properties, and
// the drawing-object form as its result; a member carries its place in
// the enclosing group's space (twips of the group's size) instead.
int WriteRtfShape(RtfWriter* w, DrawObject* object, const InlineObject* host, const TwipRect* parent, int32_t z, bool body,
                  int depth) {
    if (depth > kMaxDepth) return 0;
    GroupObject* group = AsGroupObject(object);
    RtfShapePlacement place;
    ComputeRtfShapePlacement(host, object, &place, body ? 0 : 1, group != nullptr, z, 0);
    const RtfNumberedShape* numbered = FindRtfNumberedShape(w, object);
    place.shapeId = numbered ? numbered->shapeId : ++w->shapeIdCounter;
    const TwipRect own = parent ? ChildRect(object, *parent) : TwipRect{place.left, place.top, place.right, place.bottom};
    if (OpenRtfGroup(w) || WriteRtfWord(w, group ? kShpgrp : kShp) || OpenRtfGroup(w) || WriteRtfWord(w, kStar) ||
        WriteRtfWord(w, kShpinst))
        return 1;
    if (!parent) {
        static const int kHorizontal[4] = {kShpbxmargin, kShpbxpage, kShpbxcolumn, kShpbxcolumn};
        static const int kVertical[3] = {kShpbymargin, kShpbypage, kShpbypara};
        if (WriteRtfWordValue(w, kShpleft, place.left) || WriteRtfWordValue(w, kShptop, place.top) ||
            WriteRtfWordValue(w, kShpright, place.right) || WriteRtfWordValue(w, kShpbottom, place.bottom) ||
            WriteRtfWordValue(w, kShpfhdr, place.inHeader) || WriteRtfWord(w, kHorizontal[place.horizontalRelation & 3]) ||
            WriteRtfWord(w, kVertical[std::min(place.verticalRelation, 2)]) || WriteRtfWordValue(w, kShpwr, place.wrapKind) ||
            WriteRtfWordValue(w, kShpwrk, place.wrapSide) || WriteRtfWordValue(w, kShpfblwtxt, place.behindText) ||
            WriteRtfWordValue(w, kShpz, place.zOrder))
            return 1;
    }
    if (WriteRtfWordValue(w, kShplid, place.shapeId)) return 1;
    const int32_t width = own.right - own.left, height = own.bottom - own.top;
    if (group && (WriteGivenProperty(w, kPropGroupLeft, 0) || WriteGivenProperty(w, kPropGroupTop, 0) ||
                  WriteGivenProperty(w, kPropGroupRight, width) || WriteGivenProperty(w, kPropGroupBottom, height)))
        return 1;
    if (parent) {
        if (WriteGivenProperty(w, kPropRelLeft, own.left) || WriteGivenProperty(w, kPropRelTop, own.top) ||
            WriteGivenProperty(w, kPropRelRight, own.right) || WriteGivenProperty(w, kPropRelBottom, own.bottom))
            return 1;
    } else {
        // Aligned places (left, centre, right, inside, outside) or an offset
        // (0), each against its relation.
        if (WriteGivenProperty(w, kPropPosh, place.horizontalAlignment) ||
            WriteGivenProperty(w, kPropPosrelh, place.horizontalRelation) ||
            WriteGivenProperty(w, kPropPosv, place.verticalAlignment) ||
            WriteGivenProperty(w, kPropPosrelv, place.verticalRelation))
            return 1;
    }
    // Office Drawing turns clockwise in 16.16 degrees, the objects counter-clockwise in radians.
    if (object->geometry.rotation != 0 &&
        WriteGivenProperty(w, parent ? kPropRelRotation : kPropRotation,
                           DoubleToFixed(-object->geometry.rotation * 180 / 3.14159265359)))
        return 1;
    if (object->geometry.flipHorizontal && WriteGivenProperty(w, parent ? kPropRelFlipH : kPropFlipH, 1)) return 1;
    if (object->geometry.flipVertical && WriteGivenProperty(w, parent ? kPropRelFlipV : kPropFlipV, 1)) return 1;
    if (group) {
        const TwipRect space = {0, 0, width, height};
        for (int i = 0; i < group->MemberCount(); ++i)
            if (WriteRtfShape(w, group->Member(i), host, &space, z, body, depth + 1)) return 1;
    } else if (WriteRtfShapeProperties(w, object, MulDivRound(width, 1200, 1440), MulDivRound(height, 1200, 1440),
                                       parent != nullptr, 1) ||
               WriteRtfShapeText(w, object)) {
        return 1;
    }
    if (CloseRtfGroup(w)) return 1;
    if (!parent && WriteRtfShapeResult(w, object, host, body ? 0 : 1, z)) return 1;
    return CloseRtfGroup(w);
}

// Draws the object into a picture frame that stands where the object
// stands (the caller releases it); null when it cannot be drawn.
PictureFrameObject* RenderInPlace(RtfWriter*, DrawObject* object) {
    PictureFrameObject* frame = RenderObjectBitmap(object);
    if (frame) frame->hostItem = object->hostItem;
    return frame;
}

void ReleaseRendered(PictureFrameObject* frame) {
    frame->hostItem = nullptr;
    frame->Release();
}

}  // namespace

int WriteRtfShapeResult(RtfWriter* w, DrawObject* object, const InlineObject* host, int inHeader, int32_t zOrder) {
    if (CanWriteRtfDrawingObject(object, 0))
        return OpenRtfGroup(w) || WriteRtfWord(w, kShprslt) || WriteRtfDrawingObjectGroup(w, object, host, zOrder, !inHeader) ||
               CloseRtfGroup(w);
    // What the older form cannot express goes as a picture of it; a
    // failure there leaves the result out.
    if (PictureFrameObject* frame = RenderInPlace(w, object)) {
        if (OpenRtfGroup(w) || WriteRtfWord(w, kShprslt) || WriteRtfDrawingObjectGroup(w, frame, host, zOrder, !inHeader) ||
            CloseRtfGroup(w)) {
            ReleaseRendered(frame);
            return 1;
        }
        ReleaseRendered(frame);
    }
    return 0;
}

int WriteRtfAnchoredShapes(RtfWriter* w) {
    ObjectList* list = w->paragraphObjects;
    w->paragraphObjects = nullptr;
    if (!list) return 0;
    int failed = 0;
    ObjectListSnapshot snapshot;
    TakeObjectListSnapshot(&snapshot, list, 0);
    while (!failed) {
        auto* object = static_cast<DrawObject*>(NextSnapshotItem(&snapshot, -1));
        if (!object) break;
        const RtfNumberedShape* numbered = FindRtfNumberedShape(w, object);
        const InlineObject* host = object->hostItem;
        if (!numbered || !host) continue;
        const bool body = numbered->inHeader == 0;
        object->AddRef();
        if (WritableAsShape(object, 0)) {
            failed = WriteRtfShape(w, object, host, nullptr, numbered->zOrder, body, 0);
        } else if (CanWriteRtfDrawingObject(object, 0)) {
            failed = WriteRtfDrawingObjectGroup(w, object, host, numbered->zOrder, body);
        } else if (PictureFrameObject* frame = RenderInPlace(w, object)) {
            // Neither form expresses it: a picture of it stands in its place.
            failed = WriteRtfShape(w, frame, host, nullptr, numbered->zOrder, body, 0);
            ReleaseRendered(frame);
        }
        object->Release();
    }
    FreeObjectListSnapshot(&snapshot);
    delete list;
    return failed || w->writeFailed;
}
