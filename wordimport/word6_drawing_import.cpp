#include "wordimport/word6_drawing_import.h"

#include <algorithm>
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
constexpr size_t kMaxGroupDepth = 64;
constexpr int kArcSteps = 24;
constexpr int32_t kFdoaSize = 6;
// Stacking-key bit of an object in front of the text.
constexpr uint16_t kInFrontOfText = 0x2000;

int32_t Units(int32_t twips) { return MulDivRound(twips, 1200, 1440); }

COLORREF Mix(COLORREF fore, COLORREF back, int percent) {
    auto mix = [&](int f, int b) { return b + MulDivRound(f - b, percent, 100); };
    return RGB(mix(GetRValue(fore), GetRValue(back)), mix(GetGValue(fore), GetGValue(back)),
               mix(GetBValue(fore), GetBValue(back)));
}

// Line style 5 draws no line; the width 0 is the thinnest line.
void ApplyPrimitiveLine(Shape* s, uint32_t colour, int16_t width, int16_t style) {
    InitLineAttributes(&s->line);
    if (style == 5) {
        s->line.present = 0;
        return;
    }
    s->line.color = ConvertPrimitiveColour(colour);
    s->line.width = std::max(Units(width), int32_t(1));
}

// The fill of a pattern: none (0); solid in the back colour (1, 26-34,
// above 62); the fore colour at a share over the back colour for the
// shades (2-13, 35-62); the hatchings (14-25) at half.
void ApplyPrimitiveFill(Shape* s, uint32_t foreValue, uint32_t backValue, int16_t pattern) {
    static const uint8_t kShades[12] = {5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90};
    static const uint8_t kFineShades[28] = {3,  8,  13, 15, 18, 23, 28, 33, 35, 38, 43, 45, 48, 53,
                                            55, 58, 63, 65, 68, 73, 78, 83, 85, 88, 93, 95, 98, 97};
    const COLORREF fore = ConvertPrimitiveColour(foreValue), back = ConvertPrimitiveColour(backValue);
    InitFillAttributes(&s->fill);
    s->fill.present = pattern > 0;
    if (pattern <= 0) return;
    if (pattern == 1 || (pattern >= 26 && pattern <= 34) || pattern > 62) s->fill.color = back;
    else if (pattern <= 13) s->fill.color = Mix(fore, back, kShades[pattern - 2]);
    else if (pattern <= 25) s->fill.color = Mix(fore, back, 50);
    else s->fill.color = Mix(fore, back, kFineShades[pattern - 35]);
}

void ApplyFilled(Shape* s, const FilledPrimitive& f) {
    ApplyPrimitiveLine(s, f.lnpc, f.lnpw, f.lnps);
    ApplyPrimitiveFill(s, f.dlpcFg, f.dlpcBg, f.flpp);
}

void ApplyTextMargin(Shape* s, int16_t margin) {
    s->automaticMargins = 0;
    for (int32_t& m : s->textMargins) m = std::clamp(Units(margin), 0, 32767);
}

struct PathPoint {
    double x, y;  // shape space
};

// The line's vertices: corners joined by straight segments.
void SetStraightVertices(LineObject* line, const std::vector<PathPoint>& points, int closed) {
    if (!line || points.size() < 2) return;
    line->ResetVertices();
    for (const PathPoint& p : points) {
        LineVertex* v = line->AddVertex(p.x, p.y, nullptr, 0);
        if (!v) break;
        v->kind = kVertexCorner;
        v->inCurved = v->outCurved = 0;
    }
    line->closed = closed;
}

// A point of a primitive's box (0..extent) in shape space.
PathPoint VertexOf(int32_t x, int32_t y, int32_t dxa, int32_t dya) {
    return {2.0 * x / std::max(dxa, int32_t(1)) - 1, 2.0 * y / std::max(dya, int32_t(1)) - 1};
}

std::vector<DrawingPoint> PolylinePoints(const PolylinePrimitive& line) {
    std::vector<DrawingPoint> points;
    const int count = line.Count();
    if (count >= 1) points.push_back(line.first);
    if (count >= 2) points.push_back(line.second);
    for (size_t i = 0; int(points.size()) < count && i < line.others.size(); ++i) points.push_back(line.others[i]);
    return points;
}

// A quarter of an ellipse from the box's top left to its bottom right
// round the bottom left corner, turned by the arc's direction bytes.
std::vector<PathPoint> ArcOutline(const ArcPrimitive& arc) {
    std::vector<PathPoint> points;
    const bool across = arc.fUp == 0, down = arc.fLeft == 0;
    for (int i = 0; i <= kArcSteps; ++i) {
        const double t = 1.5707963267948966 * i / kArcSteps;
        double x = 2 * std::sin(t) - 1, y = 1 - 2 * std::cos(t);
        if (across) x = -x;
        if (down) y = -y;
        points.push_back({x, y});
    }
    return points;
}

// The type code of a primitive (kinds 1 to 7); 0 for other kinds.
int32_t PrimitiveTypeCode(const DrawingPrimitive& p) {
    switch (p.head.Kind()) {
    case kLine: return kTypeLine;
    case kTextBox: return (p.box.cornerWord & 1) ? 101 : kTypeTextBox;
    case kRectangle: return (p.box.cornerWord & 1) ? 101 : kTypeRectangle;
    case kEllipse: return 102;
    case kArc:
    case kPolyline: return kTypePolyline;
    // The callout's text box; its pointer waits for the line callouts.
    case kCallout: return (p.callout.box.cornerWord & 1) ? 101 : kTypeRectangle;
    default: return 0;
    }
}

// The drawing object of one primitive (kinds 1 to 7) in a box of its
// size; null for other kinds, for codes without a class (passed over, as
// the factory's log says) or without memory.
DrawObject* BuildPrimitive(const DrawingPrimitive& p) {
    const int kind = p.head.Kind();
    int32_t code = PrimitiveTypeCode(p);
    if (!code) return nullptr;
    // A box with text keeps its text when its outline has no class yet.
    if ((kind == kTextBox || kind == kCallout) && !CanCreateDrawObject(code, 0)) code = kTypeTextBox;
    DrawObject* object = CreateDrawObject(code, 0);
    Shape* s = AsShape(object);
    if (!s) {
        if (object) object->Release();
        return nullptr;
    }
    s->ResetAllAdjusts();
    LineObject* line = AsLineObject(object);
    switch (kind) {
    case kLine: {
        const LinePrimitive& l = p.line;
        ApplyPrimitiveLine(s, l.lnpc, l.lnpw, l.lnps);
        s->fill.present = 0;
        const double x = l.start.xa <= l.end.xa ? -1 : 1, y = l.start.ya <= l.end.ya ? -1 : 1;
        SetStraightVertices(line, {{x, y}, {-x, -y}}, 0);
        if (l.startEnd.word & 3) s->line.startArrow = kArrowTriangle;
        if (l.endEnd.word & 3) s->line.endArrow = kArrowTriangle;
        break;
    }
    case kTextBox:
    case kRectangle:
        ApplyFilled(s, p.box.fill);
        if (kind == kTextBox) ApplyTextMargin(s, p.box.dzaInternalMargin);
        break;
    case kEllipse: ApplyFilled(s, p.ellipse); break;
    case kArc:
        ApplyFilled(s, p.arc.fill);
        SetStraightVertices(line, ArcOutline(p.arc), 0);
        break;
    case kPolyline: {
        const PolylinePrimitive& l = p.polyline;
        ApplyPrimitiveLine(s, l.lnpc, l.lnpw, l.lnps);
        ApplyPrimitiveFill(s, l.dlpcFg, l.dlpcBg, l.flpp);
        std::vector<PathPoint> vertices;
        for (const DrawingPoint& point : PolylinePoints(l)) vertices.push_back(VertexOf(point.xa, point.ya, p.head.dxa, p.head.dya));
        SetStraightVertices(line, vertices, (l.polyWord & 1) != 0);
        break;
    }
    case kCallout: {
        const CalloutPrimitive& c = p.callout;
        ApplyFilled(s, c.box.fill);
        ApplyPrimitiveLine(s, c.line.lnpc, c.line.lnpw, c.line.lnps);
        ApplyTextMargin(s, c.box.dzaInternalMargin);
        break;
    }
    default: break;
    }
    return object;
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
    int textBoxes = 0;
};

// The body paragraph before the section's first one (0 at the start), or
// -1 when no body paragraph belongs to the section or a later one.
int32_t ParagraphBeforeSection(Document* doc, int section) {
    int32_t before = -1, index = 0;
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next, ++index) {
        if (p->section >= section) return before < 0 ? 0 : before;
        before = index;
    }
    return -1;
}

int32_t Reference(int base) { return base == 0 ? kRefMargins : base == 1 ? kRefPage : kRefColumn; }

// A top-level object at its record's anchor: on the section's header and
// footer layer in a header or footer, else (also for first-page ones) on
// the body's page; a text box's frame is listed for its text.
void PlaceObject(RecordPlace* at, DrawObject* object, const RECT& box, bool textBox) {
    WordImporter* im = at->im;
    Document* doc = im->document;
    const int section = im->sectionIndex;
    if (section < 0 || section >= doc->sections.count) return;
    const Section& own = doc->sections.items[section];
    const bool firstPage = at->kind == 4 || at->kind == 5;
    const bool onLayer = at->inHeader && !firstPage;
    DrawingPage* page = nullptr;
    if (onLayer) {
        Section& s = doc->sections.items[section];
        if (!s.objectLayer) s.objectLayer = NewDrawingPage();
        page = s.objectLayer;
    } else {
        page = BodyDrawingPage(doc);
    }
    const int32_t size[2] = {std::max(Units(box.right - box.left), int32_t(1)),
                             std::max(Units(box.bottom - box.top), int32_t(1))};
    FrameObject* host = page ? CreateFrameObject(doc, size, kObjectHostItem, 0) : nullptr;
    if (!host) return;
    int32_t paragraph = 0;
    if (firstPage) {
        paragraph = ParagraphBeforeSection(doc, section);
    } else {
        paragraph = GetLastParagraphIndex(onLayer ? im->currentTarget : &doc->body);
        if (!onLayer && im->replaceCountdown == 1) --paragraph;
    }
    host->placementParagraph = std::max(paragraph, int32_t(0));
    host->placementSection = int16_t(section);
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
        host->headerFooterSlot = int16_t(at->frameSelector ? 1 : 0);
    } else {
        host->placementFlags = kHostPositionPending;
    }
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
        entry.key = entry.section * 1000 + entry.kind * 100 + entry.number;
        entry.frame = host;
        ListTextBoxStory(im, header, entry);
    }
}

const WordPlc* DrawingPlex(WordImporter* im, int storyKind) {
    TextBoxStoryLists& lists = im->textBoxStories;
    if (!lists.drawingPlexesRead && im->fib && im->tableStream) {
        lists.drawingPlexesRead = 1;
        const int pairs[2] = {kFibPlcdoaMom, kFibPlcdoaHdr};
        WordPlc* plexes[2] = {&lists.drawingsMain, &lists.drawingsHeader};
        for (int i = 0; i < 2; ++i) {
            const uint32_t fc = im->fib->GetTableOffset(pairs[i]), lcb = im->fib->GetTableLength(pairs[i]);
            if (lcb && uint64_t(fc) + lcb <= im->tableStream->GetSize())
                plexes[i]->Read(fc, lcb, kFdoaSize, im->tableStream, 0);
        }
    }
    return storyKind == kWordStoryMain ? &lists.drawingsMain : &lists.drawingsHeader;
}

// The story number of the first text box of plex element i: the text boxes
// of the records before it come first.
int32_t FirstTextBoxOf(const WordPlc& plc, int32_t i) {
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
    for (size_t used = 0; used < record.primitives.size();) {
        DrawingPrimitive p;
        const uint32_t n = UnpackDrawingPrimitive(&p, record.primitives.data() + used,
                                                  uint32_t(record.primitives.size() - used));
        if (n == 0) {
            for (DrawingPrimitive& q : primitives) FreeDrawingPrimitive(&q);
            FreeDrawingPrimitive(&p);
            return 1;
        }
        primitives.push_back(std::move(p));
        used += n;
    }

    RecordPlace at{im, &record, storyKind, inHeader && kind != 4 && kind != 5 ? 1 : 0, frameSelector, kind,
                   FirstTextBoxOf(*plc, index), 0};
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
        if (!open.empty()) {
            OffsetRect(&box, open.back().x, open.back().y);
            object->SetBounds(box);
            group->AddMember(object);
        } else {
            object->bounds = {0, 0, std::max(Units(box.right - box.left), int32_t(1)),
                              std::max(Units(box.bottom - box.top), int32_t(1))};
            PlaceObject(&at, object, box, textBox);
        }
        object->Release();  // the page or the group holds it, or it goes
        if (textBox) ++at.textBoxes;
    }
    if (group) group->Release();  // a group left open places nothing
    for (DrawingPrimitive& p : primitives) FreeDrawingPrimitive(&p);
    return 1;
}
