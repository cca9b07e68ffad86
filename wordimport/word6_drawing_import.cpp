/*
 * Turns the drawn-object characters of Word 6/95 text into drawing objects. ImportWord6Drawing
 * finds the character's anchor in a plex read on first use, loads the record, unpacks all its
 * primitives and then builds them in order, laying grouped ones into one GroupObject. PlaceObject
 * gives a top-level object a host frame and hands it to a drawing page, the anchor list and, for
 * text boxes, the story list. Record coordinates are twips; Units converts them where an object
 * leaves the record's space, while group members keep twips. RecordPlace carries the anchor data
 * and the running text box count from one primitive to the next.
 */
#include "wordimport/word6_drawing_import.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <new>
#include <vector>

#include "base/compound_stream.h"
#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "drawing/body_drawing_page.h"
#include "drawing/draw_object.h"
#include "drawing/objects/group_object.h"
#include "drawing/render/line_paint.h"
#include "layout/positioned_object_anchors.h"
#include "drawing/objects/line_object.h"
#include "pictures/picture_record.h"
#include "shapes/presets/callouts.h"
#include "shapes/shape_factory.h"
#include "layout/positioned_object_position.h"
#include "wordformat/word6_drawings.h"
#include "wordformat/word_descriptors.h"
#include "wordformat/word_fib_reader.h"
#include "wordimport/word_importer.h"
#include "wordimport/word_paragraph_frames.h"
#include "wordimport/word_text_boxes.h"

namespace {

constexpr int kGroupStart = 0, kLine = 1, kTextBox = 2, kRectangle = 3, kEllipse = 4, kArc = 5, kPolyline = 6,
              kCallout = 7, kGroupEnd = 8;
// Bounds the stack of open groups, so a record with endlessly nested group starts cannot make it
// grow without limit.
constexpr size_t kMaxGroupDepth = 64;
// Segments per quarter ellipse, so an arc gets 25 vertices.
constexpr int kArcSteps = 24;
constexpr int32_t kFdoaSize = 6;
// Stacking-key bit of an object in front of the text.
constexpr uint16_t kInFrontOfText = 0x2000;

// 1440 twips become 1200 units, so 720 twips give 600.
int32_t Units(int32_t twips) { return MulDivRound(twips, 1200, 1440); }

// Each channel moves from back towards fore by the percentage: fore 0 over back 200 at 25 percent
// gives 200 - 50 = 150. At 0 the result is back, at 100 it is fore.
COLORREF Mix(COLORREF fore, COLORREF back, int percent) {
    auto mix = [&](int f, int b) { return b + MulDivRound(f - b, percent, 100); };
    return RGB(mix(GetRValue(fore), GetRValue(back)), mix(GetGValue(fore), GetGValue(back)),
               mix(GetBValue(fore), GetBValue(back)));
}

// Line style 5 draws no line; the width 0 is the thinnest line. The
// styles 1 to 4 are dashes.
void ApplyPrimitiveLine(Shape* s, uint32_t colour, int16_t width, int16_t style) {
    InitLineAttributes(&s->line);
    // Leaves after the reset, so colour, width and dash keep their initial values on a line that
    // is not drawn.
    if (style == 5) {
        s->line.present = 0;
        return;
    }
    static const int32_t kDashes[5] = {0, 3, 1, 5, 8};
    // The style is the table index, and the range test guards the read; a style outside 0 to 5
    // keeps the dash that InitLineAttributes set.
    if (style >= 0 && style <= 4) s->line.dashStyle = kDashes[style];
    s->line.color = ConvertPrimitiveColour(colour);
    // A width of 20 twips becomes 17 units, while 0 and negative widths are raised to 1 so that
    // the line stays visible.
    s->line.width = std::max(Units(width), int32_t(1));
}

// The fill of a pattern: none (0); solid in the back colour (1, 26-34,
// above 62); the fore colour at a share over the back colour for the
// shades (2-13, 35-62); the hatchings (14-25) as built-in patterns.
void ApplyPrimitiveFill(Shape* s, uint32_t foreValue, uint32_t backValue, int16_t pattern) {
    static const uint8_t kShades[12] = {5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90};
    static const uint8_t kFineShades[28] = {3,  8,  13, 15, 18, 23, 28, 33, 35, 38, 43, 45, 48, 53,
                                            55, 58, 63, 65, 68, 73, 78, 83, 85, 88, 93, 95, 98, 97};
    static const uint8_t kHatchings[12] = {23, 22, 14, 15, 44, 40, 19, 18, 12, 13, 42, 4};
    const COLORREF fore = ConvertPrimitiveColour(foreValue), back = ConvertPrimitiveColour(backValue);
    InitFillAttributes(&s->fill);
    s->fill.present = pattern > 0;
    s->fill.color = fore;
    s->fill.color2 = back;
    if (pattern <= 0) return;
    // This test takes out 26 to 34 and everything above 62 first. That leaves 2 to 13, 14 to 25
    // and 35 to 62 for the branches below, which match the 12, 12 and 28 entries of the three
    // tables exactly. Changing a bound here means changing a table too.
    if (pattern == 1 || (pattern >= 26 && pattern <= 34) || pattern > 62) {
        s->fill.color = back;
        s->fill.color2 = fore;
    } else if (pattern <= 13) {
        // Pattern 5 reads entry 3 and so mixes 25 percent of the fore colour into the back colour.
        s->fill.color = Mix(fore, back, kShades[pattern - 2]);
    } else if (pattern <= 25) {
        if (const uint8_t* id = GetBuiltInPatternID(kHatchings[pattern - 14])) {
            s->fill.kind = kFillPattern;
            s->fill.pictureMode = 0;
            std::memcpy(s->fill.pictureId, id, sizeof s->fill.pictureId);
        } else {
            // Without the built-in pattern the hatching becomes a plain fill halfway between the
            // two colours.
            s->fill.color = Mix(fore, back, 50);
        }
    } else {
        // Pattern 40 reads entry 5, a share of 23 percent.
        s->fill.color = Mix(fore, back, kFineShades[pattern - 35]);
    }
}

void ApplyFilled(Shape* s, const FilledPrimitive& f) {
    ApplyPrimitiveLine(s, f.lnpc, f.lnpw, f.lnps);
    ApplyPrimitiveFill(s, f.dlpcFg, f.dlpcBg, f.flpp);
    ApplyPrimitiveShadow(s, f.shdwpi, f.xaOffset, f.yaOffset);
}

struct PathPoint {
    double x, y;  // shape space
};

// The line's vertices: corners joined by straight segments, the ring
// closed when asked.
void SetStraightVertices(LineObject* line, const std::vector<PathPoint>& points, int closed) {
    // With no line object or fewer than two points the vertices already in the object stay,
    // because the reset comes after this test.
    if (!line || points.size() < 2) return;
    line->ResetVertices();
    LineVertex* last = nullptr;
    for (const PathPoint& p : points) {
        // Each vertex is added after the one before it, with null standing for the start of the
        // path. If an add fails, the vertices made so far are kept.
        LineVertex* v = line->AddVertex(p.x, p.y, last, 0);
        if (!v) break;
        v->kind = kVertexCorner;
        v->inCurved = v->outCurved = 0;
        last = v;
    }
    if (closed) line->ClosePath(0);
}

std::vector<DrawingPoint> PolylinePoints(const PolylinePrimitive& line) {
    std::vector<DrawingPoint> points;
    const int count = line.Count();
    if (count >= 1) points.push_back(line.first);
    if (count >= 2) points.push_back(line.second);
    // The first two points have fields of their own and the rest follow in others. The stated
    // count and the stored points both limit the loop: a count of 5 with only one entry in others
    // gives 3 points.
    for (size_t i = 0; int(points.size()) < count && i < line.others.size(); ++i) points.push_back(line.others[i]);
    return points;
}

// A quarter of an ellipse from the box's top left to its bottom right
// round the bottom left corner, turned by the arc's direction bytes.
std::vector<PathPoint> ArcOutline(const ArcPrimitive& arc) {
    std::vector<PathPoint> points;
    // A zero fUp mirrors the curve left to right and a zero fLeft mirrors it top to bottom. With
    // fUp 0 and fLeft set, the arc runs from the top right to the bottom left round the bottom
    // right corner.
    const bool across = arc.fUp == 0, down = arc.fLeft == 0;
    for (int i = 0; i <= kArcSteps; ++i) {
        const double t = 1.5707963267948966 * i / kArcSteps;
        // Shape space runs from -1 to 1 with y downwards. The centre is (-1, 1) and the radius 2,
        // so t = 0 gives (-1, -1) and a quarter turn gives (1, 1).
        double x = 2 * std::sin(t) - 1, y = 1 - 2 * std::cos(t);
        if (across) x = -x;
        if (down) y = -y;
        points.push_back({x, y});
    }
    return points;
}

// A new shape of the code, its adjust values reset; null when the factory
// makes none.
Shape* NewPrimitiveShape(int32_t code) {
    DrawObject* object = CreateDrawObject(code, 0);
    Shape* s = AsShape(object);
    if (!s) {
        // An object that is not a Shape is given back here; otherwise the caller owns the one
        // reference and must release it.
        if (object) object->Release();
        return nullptr;
    }
    s->ResetAllAdjusts();
    return s;
}

// Rounded corners: the corner's radius is half the shorter side.
void ApplyRounding(Shape* s, const PrimitiveHeader& head) {
    const double dxa = std::max(int(head.dxa), 1), dya = std::max(int(head.dya), 1);
    const double shorter = std::min(dxa, dya);
    // The adjusts are fractions of the width and of the height, so the corner stays round in an
    // oblong box: 2000 by 1000 gives 0.25 and 0.5, which are both 500 twips.
    s->SetAdjust(0, shorter / (2 * dxa));
    s->SetAdjust(1, shorter / (2 * dya));
}

// A text box's box: with rounded corners a rounded rectangle, else the
// plain text box (or the given code); with its text margins.
DrawObject* BuildBoxPrimitive(const PrimitiveHeader& head, const TextBoxPrimitive& box, int32_t plainCode, bool text) {
    const bool rounded = (box.cornerWord & 1) != 0;
    // Bit 0 of the corner word wins over plainCode, so a rounded text box and a rounded rectangle
    // both get shape 101 and differ only in the margins set below.
    Shape* s = NewPrimitiveShape(rounded ? 101 : plainCode);
    if (!s) return nullptr;
    if (text) SetObjectTextMargins(s, box.dzaInternalMargin);
    ApplyFilled(s, box.fill);
    if (rounded) ApplyRounding(s, head);
    return s;
}

}  // namespace

// The arrowhead of a line end: bits 0-1 the kind (1 open, 2 triangle; 3
// keeps the default), bits 2-3 the width and 4-5 the length.
void ConvertArrowhead(uint16_t word, int32_t* kind, int32_t* width, int32_t* length) {
    // The word 0x29 has kind 1, width step 2 and length step 2, which give an open arrowhead of
    // width 100 and length 110.
    const int k = word & 3;
    if (k == 0) *kind = kArrowNone;
    else if (k == 1) *kind = kArrowOpen;
    else if (k == 2) *kind = kArrowTriangle;
    static const int32_t kWidths[4] = {0, 75, 100, 150}, kLengths[4] = {0, 75, 110, 150};
    if ((word >> 2) & 3) *width = kWidths[(word >> 2) & 3];
    if ((word >> 4) & 3) *length = kLengths[(word >> 4) & 3];
}

void ApplyPrimitiveShadow(Shape* s, int16_t flag, int16_t xOffset, int16_t yOffset) {
    // A zero flag leaves the shape's shadow as it was; it does not switch an existing one off.
    if (!flag) return;
    InitShadowAttributes(&s->shadow);
    s->shadow.present = 1;
    s->shadow.perspective = 0;
    s->shadow.anchor = 0;
    s->shadow.sets[0].offsetX = Units(xOffset);
    s->shadow.sets[0].offsetY = Units(yOffset);
    s->shadow.sets[0].scaleX = s->shadow.sets[0].scaleY = 100;
    s->shadow.sets[0].skew = 0;
}

void SetObjectTextMargins(Shape* s, int16_t margin) {
    s->automaticMargins = 0;
    // A margin of 144 twips becomes 120 units on each side, and a negative one becomes 0.
    for (int32_t& m : s->textMargins) m = std::clamp(Units(margin), 0, 32767);
}

PathPointValue NormalisePolylinePoint(const DrawingPoint* point, int32_t dxa, int32_t dya) {
    if (!point) return {1.0, 1.0};
    // Maps 0 to -1 and the full extent to 1: xa 500 in a box 2000 wide gives -0.5. Points outside
    // the box are not clamped and land beyond -1 or 1.
    return {2.0 * point->xa / std::max(dxa, int32_t(1)) - 1, 2.0 * point->ya / std::max(dya, int32_t(1)) - 1};
}

PathPointValue NormaliseCalloutPoint(const DrawingPoint& point, const PrimitiveHeader& line,
                                     const PrimitiveHeader& box) {
    const double dxa = std::max(int(box.dxa), 1), dya = std::max(int(box.dya), 1);
    // Both headers count from the callout's own origin, which therefore cancels out. With line.xa
    // 100, point.xa 200, box.xa 500 and a width of 400, x is -200 * 2 / 400 - 1 = -2, half a box
    // width left of the box.
    return {(double(line.xa) + point.xa - box.xa) * 2 / dxa - 1, (double(line.ya) + point.ya - box.ya) * 2 / dya - 1};
}

// Each end keeps its own arrowhead (the first vertex is the start).
static void ApplyPrimitiveEnds(Shape* s, uint16_t startWord, uint16_t endWord) {
    ConvertArrowhead(startWord, &s->line.startArrow, &s->line.startArrowWidth, &s->line.startArrowLength);
    ConvertArrowhead(endWord, &s->line.endArrow, &s->line.endArrowWidth, &s->line.endArrowLength);
}

DrawObject* BuildLinePrimitive(const DrawingPrimitive& p) {
    Shape* s = NewPrimitiveShape(kTypeLine);
    if (!s) return nullptr;
    const LinePrimitive& l = p.line;
    ApplyPrimitiveLine(s, l.lnpc, l.lnpw, l.lnps);
    ApplyPrimitiveEnds(s, l.startEnd.word, l.endEnd.word);
    s->fill.present = 0;
    ApplyPrimitiveShadow(s, l.shdwpi, l.xaOffset, l.yaOffset);
    // Only the order of the ends matters, as the line always runs along a diagonal of its box. A
    // start left of and below the end gives (-1, 1) to (1, -1), so the start arrowhead stays at
    // the start.
    const double x = l.start.xa <= l.end.xa ? -1 : 1, y = l.start.ya <= l.end.ya ? -1 : 1;
    SetStraightVertices(AsLineObject(s), {{x, y}, {-x, -y}}, 0);
    return s;
}

DrawObject* BuildTextBoxPrimitive(const DrawingPrimitive& p) {
    return BuildBoxPrimitive(p.head, p.box, kTypeTextBox, true);
}

DrawObject* BuildRectanglePrimitive(const DrawingPrimitive& p) {
    return BuildBoxPrimitive(p.head, p.box, kTypeRectangle, false);
}

DrawObject* BuildEllipsePrimitive(const DrawingPrimitive& p) {
    Shape* s = NewPrimitiveShape(102);
    if (s) ApplyFilled(s, p.ellipse);
    return s;
}

// An arc is drawn as the quarter ellipse its direction bytes turn.
DrawObject* BuildArcPrimitive(const DrawingPrimitive& p) {
    Shape* s = NewPrimitiveShape(kTypePolyline);
    if (!s) return nullptr;
    ApplyFilled(s, p.arc.fill);
    // The path is left open, so no segment joins the end of the arc to its start.
    SetStraightVertices(AsLineObject(s), ArcOutline(p.arc), 0);
    return s;
}

DrawObject* BuildPolylinePrimitive(const DrawingPrimitive& p) {
    Shape* s = NewPrimitiveShape(kTypePolyline);
    if (!s) return nullptr;
    const PolylinePrimitive& l = p.polyline;
    ApplyPrimitiveLine(s, l.lnpc, l.lnpw, l.lnps);
    ApplyPrimitiveEnds(s, l.startEnd.word, l.endEnd.word);
    ApplyPrimitiveFill(s, l.dlpcFg, l.dlpcBg, l.flpp);
    ApplyPrimitiveShadow(s, l.shdwpi, l.xaOffset, l.yaOffset);
    std::vector<PathPoint> vertices;
    for (const DrawingPoint& point : PolylinePoints(l)) {
        const PathPointValue v = NormalisePolylinePoint(&point, p.head.dxa, p.head.dya);
        vertices.push_back({v.x, v.y});
    }
    // Bit 0 of polyWord closes the ring. The points are scaled by the header's extents, the same
    // ones PrimitiveBox uses for the object's box, so the outline fits that box.
    SetStraightVertices(AsLineObject(s), vertices, (l.polyWord & 1) != 0);
    return s;
}

int32_t CalloutTypeCode(uint16_t typeWord) {
    const int points = typeWord & 0xF;
    // The low four bits choose a block of four codes, with 2 and every value above 3 sharing 512;
    // the two flags choose within the block. For 0x1081 this is 508 + 1 + 2 = 511.
    int32_t code = points == 0 ? 504 : points == 1 ? 508 : points == 3 ? 516 : 512;
    if (typeWord & 0x80) code += 1;
    if (typeWord & 0x1000) code += 2;
    return code;
}

DrawObject* BuildCalloutPrimitive(const DrawingPrimitive& p) {
    const CalloutPrimitive& c = p.callout;
    // The type word comes from the field named unused, and its value decides the shape.
    int32_t code = CalloutTypeCode(c.unused);
    // The box keeps its text when the callout has no class.
    if (!CanCreateDrawObject(code, 0)) code = kTypeTextBox;
    Shape* s = NewPrimitiveShape(code);
    if (!s) return nullptr;
    SetObjectTextMargins(s, c.box.dzaInternalMargin);
    ApplyPrimitiveLine(s, c.line.lnpc, c.line.lnpw, c.line.lnps);
    ConvertArrowhead(c.line.startEnd.word, &s->line.startArrow, &s->line.startArrowWidth, &s->line.startArrowLength);
    ConvertArrowhead(c.line.endEnd.word, &s->line.endArrow, &s->line.endArrowWidth, &s->line.endArrowLength);
    ApplyPrimitiveFill(s, c.box.fill.dlpcFg, c.box.fill.dlpcBg, c.box.fill.flpp);
    ApplyPrimitiveShadow(s, c.box.fill.shdwpi, c.box.fill.xaOffset, c.box.fill.yaOffset);
    // The text box fallback fails this cast and so gets margins, line, fill and shadow but no
    // leader.
    if (auto* callout = dynamic_cast<LineCalloutShape*>(s)) {
        // The leader's points in the box's shape space.
        const std::vector<DrawingPoint> points = PolylinePoints(c.line);
        // Each point fills two adjusts, x at the even index and y at the odd one. The limit of 10
        // lets at most five points through, and any further ones are dropped.
        for (size_t i = 0; i < points.size() && 2 * i + 1 < 10; ++i) {
            const PathPointValue v = NormaliseCalloutPoint(points[i], c.lineHeader, c.boxHeader);
            callout->SetAdjust(int(2 * i), v.x);
            callout->SetAdjust(int(2 * i + 1), v.y);
        }
        // Three negative values are codes for the whole height, half of it and none; other values
        // are twips. In a box 800 high, -3 gives 400 twips, which become 333 units. Other negative
        // values end as 0 through the max below.
        const int32_t drop = c.dzaDescent == -4   ? c.boxHeader.dya
                             : c.dzaDescent == -3 ? c.boxHeader.dya / 2
                             : c.dzaDescent == -2 ? 0
                                                  : c.dzaDescent;
        callout->gapX = std::max(Units(c.dzaOffset), int32_t(0));
        callout->gapY = std::max(Units(drop), int32_t(0));
    }
    return s;
}

namespace {

// The drawing object of one primitive (kinds 1 to 7); null for other kinds.
DrawObject* BuildPrimitive(const DrawingPrimitive& p) {
    switch (p.head.Kind()) {
    case kLine: return BuildLinePrimitive(p);
    case kTextBox: return BuildTextBoxPrimitive(p);
    case kRectangle: return BuildRectanglePrimitive(p);
    case kEllipse: return BuildEllipsePrimitive(p);
    case kArc: return BuildArcPrimitive(p);
    case kPolyline: return BuildPolylinePrimitive(p);
    case kCallout: return BuildCalloutPrimitive(p);
    default: return nullptr;
    }
}

// Where a primitive stands in its parent's box: the header's, or a
// callout's text box part.
RECT PrimitiveBox(const DrawingPrimitive& p) {
    const PrimitiveHeader& h = p.head;
    if (h.Kind() == kCallout)
        return {h.xa + p.callout.boxHeader.xa, h.ya + p.callout.boxHeader.ya,
                h.xa + p.callout.boxHeader.xa + p.callout.boxHeader.dxa,
                h.ya + p.callout.boxHeader.ya + p.callout.boxHeader.dya};
    return {h.xa, h.ya, h.xa + h.dxa, h.ya + h.dya};
}

struct RecordPlace {
    WordImporter* im;
    const DrawingObjectHeader* record;
    int storyKind, inHeader, frameSelector, kind;
    int32_t firstTextBox;  // the story number of the record's first text box
    // Counts the record's text boxes and callouts built so far; added to firstTextBox it gives the
    // story number of the next one.
    int textBoxes = 0;
};

// One mapping serves both axes: any base other than 0 and 1 gives the column reference.
int32_t Reference(int base) { return base == 0 ? kRefMargins : base == 1 ? kRefPage : kRefColumn; }

// A top-level object at its record's anchor: on the section's header and
// footer layer in a header or footer, else (also for first-page ones) on
// the body's page; a text box's frame is listed for its text.
void PlaceObject(RecordPlace* at, DrawObject* object, const RECT& box, bool textBox) {
    WordImporter* im = at->im;
    Document* doc = im->document;
    const int section = im->sectionIndex;
    // Without a valid section nothing is placed. The caller keeps its own reference and releases
    // the object on every way out of this function.
    if (section < 0 || section >= doc->sections.count) return;
    const Section& own = doc->sections.items[section];
    const bool firstPage = at->kind == 4 || at->kind == 5;
    const bool onLayer = at->inHeader && !firstPage;
    DrawingPage* page = nullptr;
    if (onLayer) {
        Section& s = doc->sections.items[section];
        // The section's layer is made for its first header or footer object and shared by the
        // later ones.
        if (!s.objectLayer) s.objectLayer = NewDrawingPage();
        page = s.objectLayer;
    } else {
        page = BodyDrawingPage(doc);
    }
    // A flat box, such as that of a horizontal line, still gets a size of at least 1 unit each
    // way.
    const int32_t size[2] = {std::max(Units(box.right - box.left), int32_t(1)),
                             std::max(Units(box.bottom - box.top), int32_t(1))};
    FrameObject* host = page ? CreateFrameObject(doc, size, kObjectHostItem, 0) : nullptr;
    if (!host) return;
    int32_t paragraph = 0;
    if (firstPage) {
        paragraph = FindParagraphBeforeSection(im, section);
    } else {
        paragraph = GetLastParagraphIndex(onLayer ? im->currentTarget : &doc->body);
        // A replaceCountdown of 1 anchors the object one paragraph earlier in the body. With a
        // last index of 0 this gives -1, which the max below turns into 0.
        if (!onLayer && im->replaceCountdown == 1) --paragraph;
    }
    host->placementParagraph = std::max(paragraph, int32_t(0));
    host->headerSection = int16_t(section);
    const DrawingObjectHeader& record = *at->record;
    host->horizontalSpec[0] = kAlignStart;
    host->horizontalSpec[1] = Reference(record.bx);
    host->horizontalSpec[2] = Units(box.left);
    int32_t y = Units(box.top), vertical = Reference(record.by);
    if (firstPage && record.by != 1) {
        // Over the section's first page: the header's distance from the
        // page top, or the footer's from its foot, stands in for the story,
        // from the margin.
        const int32_t header = Units(int32_t(im->sep.dyaHdrTop)), footer = Units(int32_t(im->sep.dyaHdrBottom));
        // The offset counts from the top margin. A header 600 from the page top with a margin of
        // 1200 gives -600. For a footer 600 from the foot of a page 13200 high, with pageTop 0, it
        // is 11400, which is 12600 from the page top.
        y += at->kind == 4 ? header - own.marginTop : own.pageHeight - own.pageTop - own.marginTop - footer;
        vertical = kRefMargins;
    }
    host->verticalSpec[0] = kAlignStart;
    host->verticalSpec[1] = vertical;
    host->verticalSpec[2] = y;
    if (record.dhgt & kInFrontOfText) host->flags |= 0x8000;
    if (onLayer) {
        const bool footer = at->kind == 2 || at->kind == 3;
        host->placementFlags = kHostAllPending | (footer ? kHostInFooter : 0);
        host->headerKind = int16_t(at->frameSelector ? 1 : 0);
    } else {
        host->placementFlags = kHostPositionPending;
    }
    // The host is linked before the object goes onto the page. When adding fails, the link is
    // cleared before the host is freed, because the caller still holds the object and it must not
    // point to a freed frame.
    object->hostItem = host;
    if (!AddDrawingObject(page, object)) {
        object->hostItem = nullptr;
        FreeInlineObject(doc, host);
        return;
    }
    // The drawing order: by stacking key within the kind and section.
    const int64_t key = int64_t(int16_t(record.dhgt)) + int64_t(at->inHeader ? at->kind : -1) * 0x10000 +
                        int64_t(section) * 0x100000;
    AddAnchoredObject(im, int32_t(uint32_t(key)), onLayer ? section : -1, object);
    if (textBox) {
        const bool header = at->inHeader != 0;
        TextBoxStoryEntry entry;
        entry.number = at->firstTextBox + at->textBoxes;
        if (header) {
            entry.section = section;
            entry.kind = at->kind;
        }
        // Section 2, kind 4 and number 3 give the key 2403.
        entry.key = entry.section * 1000 + entry.kind * 100 + entry.number;
        entry.frame = host;
        ListTextBoxStory(im, header, entry);
    }
}

// The record's primitive bytes and the primitives unpacked from them.
void FreeDrawingObjectRecord(DrawingObjectHeader* record, std::vector<DrawingPrimitive>* primitives) {
    for (DrawingPrimitive& p : *primitives) FreeDrawingPrimitive(&p);
    primitives->clear();
    record->primitives.clear();
    record->primitives.shrink_to_fit();
}

const WordPlc* DrawingPlex(WordImporter* im, int storyKind) {
    TextBoxStoryLists& lists = im->textBoxStories;
    if (!lists.drawingPlexesRead && im->fib && im->tableStream) {
        // The flag is set before reading, so both plexes are tried once per import and a failed
        // read is not repeated for each character.
        lists.drawingPlexesRead = 1;
        const int pairs[][2] = {{1, kFibPlcdoaMom}, {3, kFibPlcdoaHdr}};
        for (const auto& pair : pairs) {
            const uint32_t fc = im->fib->GetTableOffset(pair[1]), lcb = im->fib->GetTableLength(pair[1]);
            WordPlc plex;
            // The sum is taken in 64 bits, as an offset near the top of the 32-bit range would
            // otherwise wrap and pass the size test. A missing or out-of-range plex is stored
            // empty.
            if (lcb && uint64_t(fc) + lcb <= im->tableStream->GetSize()) plex.Read(fc, lcb, kFdoaSize, im->tableStream, 0);
            SetDrawnObjectPlc(im, pair[0], static_cast<WordPlc&&>(plex));
        }
    }
    return GetDrawnObjectPlc(im, storyKind);
}

// The story number of the first text box of plex element i: the text boxes
// of the records before it come first.
int32_t FirstTextBoxOf(const WordPlc& plc, int32_t i) {
    // Story numbers start at 1. If the three records before this one hold 2, 0 and 1 text boxes,
    // the result is 4; an anchor that does not unpack adds nothing.
    int32_t n = 1;
    for (int32_t k = 0; k < i && k < plc.GetCount(); ++k) {
        DrawingAnchor fdoa;
        if (UnpackDrawingAnchor(&fdoa, plc.GetData(k), kFdoaSize)) n += fdoa.ctxbx;
    }
    return n;
}

}  // namespace

COLORREF ConvertPrimitiveColour(uint32_t value) {
    int c[3];
    if (value >> 24) {
        const int level = int(value & 0xFF);
        // The grey scale is inverted: level 0 is white (255), 40 gives 204 and 200 gives 0.
        c[0] = c[1] = c[2] = level > 200 ? 0 : MulDivRound(200 - level, 255, 200);
    } else {
        c[0] = int(value & 0xFF), c[1] = int((value >> 8) & 0xFF), c[2] = int((value >> 16) & 0xFF);
    }
    for (int& channel : c)
        if (channel == 128) channel = 127;
    return RGB(c[0], c[1], c[2]);
}

int ImportWord6Drawing(WordImporter* im, uint32_t cp, int storyKind, int inHeader, int frameSelector, int kind) {
    if (storyKind != kWordStoryMain && storyKind != kWordStoryHeaders) return 1;
    const WordPlc* plc = DrawingPlex(im, storyKind);
    const int32_t index = plc->FindIndex(cp);
    const uint8_t* data = index >= 0 ? plc->GetData(index) : nullptr;
    DrawingAnchor fdoa;
    if (!data || !UnpackDrawingAnchor(&fdoa, data, kFdoaSize)) return 0;
    CompoundStream* stream = im->dataStream ? im->dataStream : im->wordDocumentStream;
    DrawingObjectHeader record;
    if (!ReadDrawingObjectHeader(&record, stream, uint32_t(fdoa.fc)) || record.primitives.empty()) return 0;

    // Every primitive unpacks, or the record makes nothing.
    std::vector<DrawingPrimitive> primitives;
    // The records lie end to end, and each unpack reports the bytes it used. A result of 0 must
    // end the loop, since used would no longer advance. Unpacking everything before building means
    // a bad record leaves no half-made drawing behind.
    for (size_t used = 0; used < record.primitives.size();) {
        DrawingPrimitive p;
        const uint32_t n = UnpackDrawingPrimitive(&p, record.primitives.data() + used,
                                                  uint32_t(record.primitives.size() - used));
        if (n == 0) {
            // This primitive is not in the vector yet, so the call below would not reach it.
            FreeDrawingPrimitive(&p);
            FreeDrawingObjectRecord(&record, &primitives);
            return 1;
        }
        primitives.push_back(std::move(p));
        used += n;
    }

    RecordPlace at{im, &record, storyKind, inHeader && kind != 4 && kind != 5 ? 1 : 0, frameSelector, kind,
                   FirstTextBoxOf(*plc, index), 0};
    // First-page kinds end with inHeader 1 whatever the caller passed. This steers the drawing
    // order and the text box list; PlaceObject tests the kind separately and still puts them on
    // the body's page.
    if (kind == 4 || kind == 5) at.inHeader = 1;  // their texts are the headers' text boxes
    // Open groups: the outermost one is the object; nested ones are laid
    // flat into it, each member at its offset in the outermost's box.
    struct Open {
        int32_t x, y;
    };
    std::vector<Open> open;
    GroupObject* group = nullptr;
    RECT groupBox = {};
    for (const DrawingPrimitive& p : primitives) {
        const int k = p.head.Kind();
        if (k == kGroupStart) {
            // Leaving the loop here keeps the objects already placed, while the group still open
            // is dropped after the loop.
            if (open.size() >= kMaxGroupDepth) break;
            if (open.empty()) {
                group = new (std::nothrow) GroupObject();
                // A member of the base class alone paints nothing.
                auto* space = group ? new (std::nothrow) DrawObject() : nullptr;
                if (!space) {
                    if (group) group->Release();
                    group = nullptr;
                    break;
                }
                // An outline-less member spans the group's box.
                space->SetBounds({0, 0, std::max(int32_t(p.head.dxa), int32_t(1)), std::max(int32_t(p.head.dya), int32_t(1))});
                group->AddMember(space);
                space->Release();
                groupBox = {p.head.xa, p.head.ya, p.head.xa + p.head.dxa, p.head.ya + p.head.dya};
                // The outermost group adds no offset, because groupBox already carries its
                // position. Inner groups add up: one at 200 holding another at 50 puts a member at
                // 10 to 260.
                open.push_back({0, 0});
            } else {
                open.push_back({open.back().x + p.head.xa, open.back().y + p.head.ya});
            }
            continue;
        }
        if (k == kGroupEnd) {
            if (open.empty()) continue;
            open.pop_back();
            if (open.empty() && group) {
                // The spacer counts as a member, so a group needs more than one to hold anything
                // worth placing.
                if (group->MemberCount() > 1) {
                    group->AnchorChildren();
                    PlaceObject(&at, group, groupBox, false);
                }
                group->Release();
                group = nullptr;
            }
            continue;
        }
        DrawObject* object = BuildPrimitive(p);
        if (!object) continue;
        RECT box = PrimitiveBox(p);
        const bool textBox = k == kTextBox || k == kCallout;
        // While open is not empty, group is set: both begin with the outermost start and end with
        // its matching end, and a failed allocation leaves the loop.
        if (!open.empty()) {
            OffsetRect(&box, open.back().x, open.back().y);
            object->SetBounds(box);
            group->AddMember(object);
        } else {
            // A top-level object has its bounds in units from 0, since its position goes into the
            // host frame; group members above keep twips and their offset.
            object->bounds = {0, 0, std::max(Units(box.right - box.left), int32_t(1)),
                              std::max(Units(box.bottom - box.top), int32_t(1))};
            PlaceObject(&at, object, box, textBox);
        }
        object->Release();  // the page or the group holds it, or it goes
        // Text boxes inside groups are counted although they are not listed, so a later top-level
        // one still gets the number that matches its text.
        if (textBox) ++at.textBoxes;
    }
    if (group) group->Release();  // a group left open places nothing
    FreeDrawingObjectRecord(&record, &primitives);
    return 1;
}
