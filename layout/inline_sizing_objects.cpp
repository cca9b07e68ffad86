/*
 * Gives objects that stand in the text their size and passes it on to the line records that hold
 * them. SizeObjectsInLines walks the new lines and treats each object still marked
 * kObjectPlacedUnsized by its type; SetObjectLineGeometry does the part that needs a text layout,
 * for frames and for the text in shapes. Both frame paths end in SizeFrameToContent, which lays
 * the story out at its limits, measures it and lays it out again at the size chosen.
 * SetFrameBaseline then splits that height into ascent and descent, so it must run after the
 * sizing.
 */
#include "layout/inline_sizing_objects.h"

#include <windows.h>

#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "drawing/text_host/drawing_inline.h"
#include "docstruct/form_field.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "docstruct/table.h"
#include "layout/area_finishing.h"
#include "layout/layout_measure.h"
#include "layout/line_breaking.h"
#include "layout/line_records.h"
#include "layout/page_areas.h"
#include "layout/pagination.h"
#include "layout/vertical_pages.h"

namespace {

constexpr uint16_t kObjectNoAutoWidth = 0x3000;
constexpr uint16_t kObjectNoteFrame = 0x0400;
constexpr uint32_t kObjectKeepsOwnFrame = 0x1000;
constexpr uint32_t kLinePageBreakRequests = 0x44;
constexpr uint32_t kOptWideFramesAtMaximum = 0x4000;
constexpr uint32_t kOptBreakBeforeIsSection = 0x0020;
constexpr uint16_t kRowBreakBefore = 0x0002;
// The text of a frame without a height limit may take this much room.
constexpr int kOpenFrameHeight = 0x3FFF;
constexpr int kMaxBaselineLines = 20;
// Flags word: the object is part of a drawing (a shape's text frame).
constexpr uint16_t kObjectInDrawing = 0x0100;

InlineObject* ObjectOfLine(Document* doc, const LineRecord* r) {
    const Paragraph* p = r->paragraph;
    // The whole escape must lie inside the paragraph before its handle is read, two units after
    // the escape's start. Callers have to expect null for a line without an object.
    if (!p || r->first + kObjectEscUnits > p->length || p->text[r->first] != kEscObject) return nullptr;
    return ObjectFromHandle(doc, HandleAt(p->text + r->first + 2));
}

// Line records hold 16-bit measures, so a sum such as 40000 is held at 32767 and does not wrap to
// a negative value.
int16_t Clamp16(int v) { return int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

// The line takes the object's ascent, descent and width with its wrap
// distances around it.
void SetLineFromObject(LineRecord* r, const InlineObject* o) {
    // The distances run left, top, right, bottom. With an ascent of 200, a descent of 50 and 20
    // above and below, the line gets 220 and 70.
    r->ascent = Clamp16(o->wrapDistances[1] + o->ascent);
    r->descent = Clamp16(o->wrapDistances[3] + o->descent);
    r->width = Clamp16(o->wrapDistances[0] + o->width + o->wrapDistances[2]);
}

// An upright object in a vertical page's line: its height runs along the
// line, its width across it, centred on the text of its format.
void SetLineFromUprightObject(Document* doc, LineRecord* r, const InlineObject* o) {
    int ascent = 0, descent = 0;
    // Without a font the text counts as having no height, and the object is centred on the
    // baseline's zero reach.
    if (!SelectMeasureFont(doc, r->charFormat, L'x', &ascent, &descent)) ascent = descent = 0;
    int above = 0, below = 0;
    UprightObjectReach(o, ascent, descent, &above, &below);
    r->ascent = Clamp16(o->wrapDistances[1] + above);
    r->descent = Clamp16(o->wrapDistances[3] + below);
    r->width = Clamp16(o->wrapDistances[0] + o->height + o->wrapDistances[2]);
}

int CountParagraphs(const Story* story, int limit) {
    int n = 0;
    // The story's closing paragraph has no next and is not counted. Counting stops at the limit,
    // which spares long stories a full walk.
    for (const Paragraph* p = story->first; p && p->next && n < limit; p = p->next) ++n;
    return n;
}

// Gives the frame's story areas the size it is laid out at: one area for a
// plain frame, one per linked frame of a chain.
void SetFrameAreas(Document* doc, FrameObject* frame, int width, int height) {
    Story* story = frame->story;
    int16_t insets[4];
    for (int i = 0; i < 4; ++i) insets[i] = frame->innerDistances[i];
    ClampInsets(insets);
    int chain = 1;
    // The cap of 64 also ends the walk if the links ever form a ring.
    for (FrameObject* f = frame->nextFrame; f && chain < 64; f = f->nextFrame) ++chain;
    if (!SetStoryAreaGeometry(story, chain, width, height, insets)) return;
    // Area 0 has the size passed in; each following area takes the size and insets of its own
    // linked frame. The first frame that gives no area ends the loop, leaving the rest as
    // SetStoryAreaGeometry set them.
    for (int k = 1; k < chain; ++k) {
        int32_t size[2];
        int16_t in[4], borders[4];
        if (!GetFrameStoryArea(doc, frame, k, size, in, borders)) break;
        StoryArea& a = story->areas[k];
        a.width = size[0];
        a.height = size[1];
        for (int i = 0; i < 4; ++i) a.insets[i] = in[i];
    }
}

// Reaches LayoutShapeText through its untyped user pointer. It lives on the stack of
// SetObjectLineGeometry, so its address must not be kept after the visit.
struct ShapeTextVisit {
    Document* doc;
    InlineObject* owner;  // the drawing's inline object
};

// Takes the frame out of a chain of linked frames: its text is the shape's.
void TakeFrameOutOfChain(FrameObject* f) {
    FrameObject* previous = f->previousFrame;
    FrameObject* next = f->nextFrame;
    // The neighbours are joined to each other before this frame's links are cleared, so the rest
    // of the chain stays whole: A, B, C without B becomes A, C.
    if (previous) previous->nextFrame = next;
    if (next) next->previousFrame = previous;
    f->previousFrame = f->nextFrame = nullptr;
}

// A shape whose host item is a text frame: the frame takes the text
// rectangle of the shape's own bounds and is laid out there.
int LayoutShapeText(DrawObject* object, InlineObject* host, void* user) {
    const auto* visit = static_cast<const ShapeTextVisit*>(user);
    if (!host || host->type != kObjectFrame) return 1;
    FrameObject* f = AsFrame(host);
    f->flags |= kObjectInDrawing;
    // Needed before the sizing below: SizeFrameToContent returns early for a frame that has a
    // previous one, and the text would not be laid out.
    TakeFrameOutOfChain(f);
    // With the automatic flags gone, SizeFrameToContent keeps the shape's rectangle and does not
    // fit the frame to its text.
    f->frameFlags = uint16_t(f->frameFlags & ~(kFrameSizeAutoHeight | kFrameSizeAutoWidth));
    // The first time the frame's rectangle is the shape's; from then on
    // the shape keeps its own bounds and the frame follows them.
    if (!object->hostIsTextFrame) {
        object->GetBounds(&object->bounds);
        object->hostIsTextFrame = true;
    }
    RECT bounds;
    object->GetBounds(&bounds);
    DrawRenderInfo info;
    object->GetRenderInfo(&info);
    // Taken as 64-bit values so that the products with the text rectangle's fractions below do not
    // overflow.
    const int64_t w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    for (int i = 0; i < 4; ++i) f->innerDistances[i] = info.insets[i];
    // The rotation counts 9000 for a quarter turn, that is hundredths of a degree.
    f->rotation = info.quarterTurns * 9000;
    f->verticalAlignment = info.verticalAlignment;
    if (visit->owner) {
        f->placementFlags = visit->owner->placementFlags;
        f->placementPage = visit->owner->placementPage;
        f->placementParagraph = visit->owner->placementParagraph;
    }
    // The text rectangle is given in fractions of the bounds: with a width of 2000 and a left edge
    // at a quarter of kRenderFractionOne, the frame starts 500 to the right of bounds.left.
    f->x = int32_t(bounds.left + w * info.textRect[0] / kRenderFractionOne);
    f->y = int32_t(bounds.top + h * info.textRect[1] / kRenderFractionOne);
    f->width = int32_t(w * (info.textRect[2] - info.textRect[0]) / kRenderFractionOne);
    f->height = int32_t(h * (info.textRect[3] - info.textRect[1]) / kRenderFractionOne);
    // SizeFrameToContent starts from frameWidth and frameHeight, so these must follow the new
    // rectangle too.
    f->frameWidth = f->width;
    f->frameHeight = f->height;
    if (f->story) {
        SizeFrameToContent(visit->doc, f, nullptr, 0, 0);
        FinishArea(f->story, 0);
    }
    return 1;
}

}  // namespace

bool IsPlainFrame(const InlineObject* o) {
    if (!o || o->type != kObjectFrame || (o->placementFlags & kObjectKeepsOwnFrame)) return false;
    const FrameObject* f = AsFrame(o);
    return !f->nextFrame && !f->previousFrame;
}

bool FrameNeedsContentSize(const InlineObject* o) {
    if (!o) return false;
    // Tested before the type, so either of the two kObjectNoAutoWidth bits or the note bit is
    // enough for an object of any kind. Linked frames without these bits answer false, because
    // their size is not taken from their text.
    if (o->flags & (kObjectNoAutoWidth | kObjectNoteFrame)) return true;
    return IsPlainFrame(o) && (AsFrame(o)->frameFlags & (kFrameSizeAutoHeight | kFrameSizeAutoWidth));
}

namespace {

// A form field in the text: measured in its character format's font.
template <typename Field, typename Measure>
void SizeFormFieldObject(Document* doc, Field* field, Measure measure, int32_t out[2]) {
    // An index outside the document's formats falls back to format 0 and is stored that way in the
    // field.
    if (field->charFormat < 0 || field->charFormat >= doc->charFormats.count) field->charFormat = 0;
    int a = 0, d = 0;
    SelectMeasureFont(doc, field->charFormat, L' ', &a, &d);
    // Set before the measuring call, which is handed the field itself.
    field->ascent = a;
    field->descent = d;
    SIZE s{};
    measure(doc, field, &s);
    out[0] = s.cx;
    out[1] = s.cy;
}

}  // namespace

void SizeTextFieldObject(Document* doc, InlineObject* object, int32_t out[2]) {
    // The cast is unchecked: the object must be a check box.
    SizeFormFieldObject(doc, static_cast<CheckBoxObject*>(object), MeasureCheckBoxObject, out);
}

void SizeDropDownObject(Document* doc, InlineObject* object, int32_t out[2]) {
    SizeFormFieldObject(doc, static_cast<DropDownObject*>(object), MeasureDropDownObject, out);
}

// Works in two passes: the story is laid out at the largest size allowed and measured, then laid
// out again at the size chosen. With measureOnly the frame's own width and height stay as they
// were, but the first pass still runs, so the story is left laid out at the limits. The out array
// may be null.
void SizeFrameToContent(Document* doc, FrameObject* frame, int32_t out[2], int measureOnly, int keepWidthRule) {
    const int32_t oldWidth = frame->width, oldHeight = frame->height;
    auto answer = [&](int32_t w, int32_t h) {
        if (out) {
            out[0] = w;
            out[1] = h;
        }
    };
    // A frame that continues a chain takes the size its chain gives it.
    if (frame->previousFrame || !frame->story) return answer(oldWidth, oldHeight);
    const bool plain = IsPlainFrame(frame);
    bool autoWidth = plain && (frame->frameFlags & kFrameSizeAutoWidth);
    const bool autoHeight = plain && (frame->frameFlags & kFrameSizeAutoHeight);
    // A linked frame, or one that keeps its own frame, has no size to find, so a mere measurement
    // can skip the layout.
    if (!plain && measureOnly) return answer(oldWidth, oldHeight);
    if (frame->flags & kObjectNoAutoWidth) autoWidth = false;

    uint32_t runFlags = 0;
    int width = frame->frameWidth, height = frame->frameHeight;
    if (autoWidth) {
        width = frame->maxWidth;
        runFlags |= kRunFrameWidth;
    }
    if (autoHeight) {
        // The text may run past the maximum: its whole height is measured.
        height = kOpenFrameHeight;
        runFlags |= kRunFrameHeight;
    }
    // Neither limit may reach the layout as zero or less: the frame's last size steps in, then 1
    // for the width or the open height.
    if (width <= 0) width = oldWidth > 0 ? oldWidth : 1;
    if (height <= 0) height = oldHeight > 0 ? oldHeight : kOpenFrameHeight;
    SetFrameAreas(doc, frame, width, height);
    LayoutWholeStory(doc, frame->story, 0, runFlags);

    int32_t newWidth = frame->frameWidth > 0 ? frame->frameWidth : width;
    int32_t newHeight = frame->frameHeight > 0 ? frame->frameHeight : height;
    if (autoWidth || autoHeight) {
        Story* story = frame->story;
        int extent[2] = {0, 0}, toLast = 0;
        // The end marks are not added yet: nothing to take off.
        MeasureAreaContent(story, 0, 0, extent, &toLast);
        int16_t rect[8] = {};
        GetTextAreaRect(story, 0, rect);
        int w = extent[0] + rect[4] + rect[6];
        int h = extent[1] + rect[5] + rect[7];
        // The extent measured by toLast serves as the limit when the full extent is too high for
        // the frame.
        const int h2 = toLast + rect[5] + rect[7];
        int widthLimit = w, heightLimit = h2;
        int align[3] = {0, 0, 0};
        GetAreaTextAlignment(story, 0, align);
        if (align[1] & 1) {
            // Turned a quarter: the text's height runs across the frame.
            const int measuredWidth = w;
            w = h;
            h = measuredWidth;
            // The limits swap along with the sizes. Unturned, widthLimit equals w, so text that is
            // too wide simply gets maxWidth; for turned text the toLast extent can make the frame
            // narrower than that.
            widthLimit = h2;
            heightLimit = measuredWidth;
        }
        if (autoWidth) {
            // Under this option a frame with three or more paragraphs, not counting the closing
            // one, goes straight to its maximum width. A caller that passes keepWidthRule, as
            // SetObjectLineGeometry does, gets the measured width.
            if ((LayoutOptions(doc) & kOptWideFramesAtMaximum) && !keepWidthRule && CountParagraphs(story, 3) > 2)
                newWidth = frame->maxWidth;
            else if (w < frame->minWidth) newWidth = frame->minWidth;
            else if (frame->maxWidth > 0 && w > frame->maxWidth)
                newWidth = widthLimit < frame->maxWidth ? widthLimit : frame->maxWidth;
            else newWidth = w;
        }
        if (autoHeight) {
            // With a minimum of 300 and a maximum of 1000, a measured 250 gives 300 and 600 stays
            // 600. A measured 1200 gives 900 if heightLimit is 900, and 1000 if it is 1100.
            if (h < frame->minHeight) newHeight = frame->minHeight;
            else if (frame->maxHeight > 0 && h > frame->maxHeight)
                newHeight = heightLimit < frame->maxHeight ? heightLimit : frame->maxHeight;
            else newHeight = h;
        }
    }
    if (newWidth < 1) newWidth = 1;
    if (newHeight < 1) newHeight = 1;
    answer(newWidth, newHeight);
    if (measureOnly) return;
    // Lay the text out again at the size taken, also when the frame kept
    // its size but was laid out at its limits just now.
    if (newWidth != oldWidth || newHeight != oldHeight || newWidth != width || newHeight != height) {
        frame->width = newWidth;
        frame->height = newHeight;
        SetFrameAreas(doc, frame, newWidth, newHeight);
        LayoutWholeStory(doc, frame->story, 0, 0);
    }
}

void SetFrameBaseline(Document*, FrameObject* frame) {
    Story* story = frame->story;
    // An object in a line has no offset of its own, and this holds even when the story has no area
    // yet and the method stops below.
    frame->x = frame->y = 0;
    if (!story || !story->areas || story->areaCount == 0) return;
    const StoryArea& area = story->areas[0];
    int baselines[kMaxBaselineLines];
    int lines = 0;
    bool done = false;
    // The story's closing paragraph joins the last line.
    for (const Paragraph* p = area.firstParagraph; p && p->next && !done; p = p->next) {
        if (!(p->flags2 & kParaHidden)) {
            for (int i = 0; i < p->runCount; ++i) {
                const TextRun& r = p->runs[i];
                // A run outside the first column of the first area ends the search, since only
                // that part decides how the frame stands in its line.
                if ((r.areaColumn & 0x0FFF) != 0) {
                    done = true;
                    break;
                }
                // Only runs that start a line count, so a line of several runs gives one baseline.
                // The very first run is taken even without the flag.
                if (!(r.flags & kRecLineStart) && !(lines == 0 && i == 0)) continue;
                const int baseline = r.y + r.baseline;
                if (lines < kMaxBaselineLines) baselines[lines] = baseline;
                else baselines[kMaxBaselineLines - 1] = baseline;
                ++lines;
            }
        }
        if (p == area.lastParagraph) break;
    }
    int baseline = 0;
    if (lines > 0) {
        const int kept = lines < kMaxBaselineLines ? lines : kMaxBaselineLines;
        switch (frame->verticalAlignment) {
        case 0: baseline = baselines[0]; break;
        case 2: baseline = baselines[kept - 1]; break;
        // Takes the middle line: of 5 lines the one at index 2, of 30 lines the one at index 15.
        default: baseline = baselines[(lines / 2 < kept ? lines / 2 : kept - 1)]; break;
        }
    }
    // The two parts add up to the area's height: 600 with a baseline at 450 gives an ascent of 450
    // and a descent of 150. Without any line the whole height lies below the baseline.
    frame->ascent = baseline;
    frame->descent = area.height - baseline;
}

// The width matters to horizontal rules alone. A drawing's line is not changed here; just the text
// in its shapes is laid out.
void SetObjectLineGeometry(LayoutContext* c, LineRecord* r, InlineObject* o, int width) {
    Document* doc = c->doc;
    switch (o->type) {
    case kObjectFrame: {
        FrameObject* f = AsFrame(o);
        if (!f->story) return;
        // The order is fixed: the baseline is read from the finished layout, and the line copies
        // the ascent and descent that the baseline gives.
        SizeFrameToContent(doc, f, nullptr, 0, 1);
        FinishArea(f->story, 0);
        SetFrameBaseline(doc, f);
        SetLineFromObject(r, o);
        break;
    }
    case kObjectHorizontalRule:
        r->width = Clamp16(width);
        o->x = o->y = 0;
        o->width = width;
        // The rule's height is read from the line, so the caller must have put it in r->ascent
        // first.
        o->height = r->ascent;
        break;
    case kObjectDrawing: {
        auto* d = static_cast<DrawingInlineObject*>(o);
        ShapeTextVisit visit{doc, o};
        if (d->drawObject) ForEachHostItemOf(d->drawObject, LayoutShapeText, &visit);
        break;
    }
    default: break;
    }
}

// Can be called again as lines are added: objects already sized have lost their mark and are not
// sized twice. Nothing is done when the counter already equals the line count.
void SizeObjectsInLines(LayoutContext* c, int from) {
    if (c->objectsSizedUpTo == c->lineCount) return;
    // Starts at the largest of the three: the line asked for, the first one not yet handled and
    // the first one still kept.
    int i = from > c->objectsSizedUpTo ? from : c->objectsSizedUpTo;
    if (i < c->firstKept) i = c->firstKept;
    Document* doc = c->doc;
    for (; i < c->lineCount; ++i) {
        LineRecord* r = PeekLayoutLine(c, i);
        if (r->flags & kRecObject) {
            InlineObject* o = ObjectOfLine(doc, r);
            if (o && (o->flags & kObjectPlacedUnsized)) {
                switch (o->type) {
                case kObjectFrame: {
                    FrameObject* f = AsFrame(o);
                    if (f->story) {
                        // Kind and owner are set together, because SetBreakBeforeObject casts the
                        // owner to a frame on the strength of the kind. The frame's size is left
                        // to SetObjectLineGeometry.
                        f->story->kindFlags = uint16_t((f->story->kindFlags & ~kStoryKindMask) | kStoryFrame);
                        f->story->owner = f;
                    }
                    o->flags &= uint16_t(~kObjectPlacedUnsized);
                    break;
                }
                case kObjectTable: {
                    // The table takes the line's height here; its width pass
                    // runs when the table layout meets it in its column
                    // (the object stays marked for that).
                    o->ascent = r->ascent;
                    o->descent = r->descent;
                    if (Table* table = static_cast<TableObject*>(o)->table) {
                        table->owner = o;
                        table->kind = 1;
                    }
                    break;
                }
                case kObjectHorizontalRule:
                    // The rule's own height makes its line.
                    r->ascent = static_cast<HorizontalRuleObject*>(o)->ruleHeight;
                    o->ascent = r->ascent;
                    o->descent = r->descent = 0;
                    SetObjectLineGeometry(c, r, o, kLookAheadObjectWidth);
                    o->flags &= uint16_t(~kObjectPlacedUnsized);
                    break;
                case kObjectCheckBox:
                case kObjectDropDown: {
                    o->ascent = r->ascent;
                    o->descent = r->descent;
                    auto* field = o->type == kObjectCheckBox ? &static_cast<CheckBoxObject*>(o)->charFormat
                                                              : &static_cast<DropDownObject*>(o)->charFormat;
                    *field = r->charFormat;
                    int32_t size[2] = {0, 0};
                    if (o->type == kObjectCheckBox) SizeTextFieldObject(doc, o, size);
                    else SizeDropDownObject(doc, o, size);
                    o->flags &= uint16_t(~kObjectPlacedUnsized);
                    o->x = o->y = 0;
                    o->width = size[0];
                    o->height = size[1];
                    SetLineFromObject(r, o);
                    break;
                }
                case kObjectDrawing: {
                    auto* d = static_cast<DrawingInlineObject*>(o);
                    o->x = o->y = 0;
                    // Without a drawing the object stands wholly above the baseline, with no
                    // descent.
                    int32_t baseline[2] = {o->height, 0};
                    if (d->drawObject) {
                        d->drawObject->ComputeGroupGeometry();
                        // The object keeps the drawing's frame as its box (the
                        // drawing takes its frame from it again); it stands on
                        // the baseline its picture gives, or at its own split.
                        int32_t size[2], offset[2];
                        SizeDrawingInlineObject(doc, d, size, offset, baseline);
                    }
                    o->ascent = baseline[0];
                    o->descent = baseline[1];
                    o->flags &= uint16_t(~kObjectPlacedUnsized);
                    SetLineFromObject(r, o);
                    if (d->drawObject) SetObjectLineGeometry(c, r, o, kLookAheadObjectWidth);
                    break;
                }
                default: break;
                }
            }
            // Comes after the switch so that it replaces the upright measures set there. It also
            // covers objects sized on an earlier walk, but not tables, which are still marked.
            if (o && !(o->flags & kObjectPlacedUnsized) && ObjectStandsUpright(doc, c->story, r->paragraph, o))
                SetLineFromUprightObject(doc, r, o);
        }
        if (r->lineFlags & kLinePageBreakRequests) {
            // The walk stops at a requested break, with this line done and later ones untouched.
            // The -1 keeps the early return above from taking the lines as finished, and the next
            // call starts from its own argument or the first kept line.
            c->objectsSizedUpTo = -1;
            return;
        }
    }
    c->objectsSizedUpTo = c->lineCount;
}

// The break is recorded on the line before the object, so an object on the very first line has
// nowhere to put one.
void SetBreakBeforeObject(LayoutContext* c, LineRecord* line, LineRecord* previous) {
    if (!previous) return;
    InlineObject* o = ObjectOfLine(c->doc, line);
    if (!o) return;
    if (o->type == kObjectHorizontalRule) {
        previous->lineFlags |= kLineParaEnd;
        return;
    }
    if (o->type != kObjectTable) return;
    previous->lineFlags |= kLineParaEnd;
    const Table* table = static_cast<TableObject*>(o)->table;
    if (!table || table->rowCount < 1 || !(table->rows[0].flags & kRowBreakBefore)) return;
    Story* story = c->story;
    // A break before the first row has an effect where text can go on elsewhere: in the body or in
    // a frame linked to others. In a single frame the previous line just ends its paragraph.
    bool flows = story == &c->doc->body;
    if (!flows && story && (story->kindFlags & kStoryKindMask) == kStoryFrame && story->owner) {
        const FrameObject* f = static_cast<const FrameObject*>(story->owner);
        flows = f->nextFrame || f->previousFrame;
    }
    if (!flows) return;
    previous->lineFlags |= (LayoutOptions(c->doc) & kOptBreakBeforeIsSection) ? 0x0E : kLineColumnBreak;
}
