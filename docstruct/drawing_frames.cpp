/*
 * Places and formats text frames: properties hold edges as fractions of an anchor's rectangle, and
 * these become the frame's own position, size and limits. Creating a frame runs the full property
 * step, which itself starts with the position step because later fields copy the size computed
 * there. Reading a frame's rectangle undoes the packing of section and page side done when it was
 * placed. Unchaining joins the neighbours of a removed frame.
 */
#include "docstruct/drawing_frames.h"

#include "base/int_math.h"
#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/format_state.h"
#include "docmodel/section.h"
#include "docmodel/text_frames.h"
#include "docstruct/drawing_anchors.h"
#include "docstruct/frame_chain.h"
#include "docstruct/inline_object.h"

namespace {

constexpr uint32_t kAnchorPlacementBits = kAnchorHeaderFooter | kAnchorPageOnly | 0x2000;
constexpr double kFractionUnits = 40000;

}  // namespace

FrameObject* CreateFrameWithProperties(Document* doc, int kind, const FrameProperties* properties) {
    if (kind != 1 || !doc) return nullptr;
    FrameObject* frame = CreateFrameObject(doc, nullptr, kObjectHostItem, GetNormalStyleFormat(doc));
    if (frame && properties) SetFrameProperties(doc, frame, *properties);
    return frame;
}

void SetFramePosition(Document*, FrameObject* frame, const FrameProperties& p) {
    if (!frame) return;
    const auto* a = reinterpret_cast<const ObjectAnchor*>(p.anchor);
    if (a) {
        // Only the placement bits come from the anchor; the frame's other flags stay.
        frame->placementFlags = (frame->placementFlags & ~kAnchorPlacementBits) | (a->flags & kAnchorPlacementBits);
        frame->placementParagraph = a->paragraph;
        // A header or footer frame packs its section and the low bit of the page into one number:
        // section 3 with an odd page gives 7, which FrameRect splits again.
        frame->placementPage =
            (a->flags & kAnchorHeaderFooter) ? int16_t(a->section * 2 | (a->page & 1)) : a->page;
    }
    // The area is kept as left, top, width and height in 40000ths of the anchor, so a left edge of
    // 0.25 becomes 10000. It is stored even without an anchor; the position and size then stay as
    // they were.
    frame->textArea[0] = int32_t(kFractionUnits * p.left);
    frame->textArea[1] = int32_t(kFractionUnits * p.top);
    frame->textArea[2] = int32_t(kFractionUnits * (p.right - p.left));
    frame->textArea[3] = int32_t(kFractionUnits * (p.bottom - p.top));
    if (!a) return;
    frame->x = a->x + int32_t(a->width * p.left) + p.margin;
    frame->y = a->y + int32_t(a->height * p.top) + p.margin;
    // With an anchor width of 10000, edges at 0.25 and 0.75 and a margin of 100, textArea[2] is
    // 20000 and the width 5000 - 200 = 4800.
    frame->width = MulDivRound(a->width, frame->textArea[2], int32_t(kFractionUnits)) - 2 * p.margin;
    frame->height = MulDivRound(a->height, frame->textArea[3], int32_t(kFractionUnits)) - 2 * p.margin;
}

void SetFrameProperties(Document* doc, FrameObject* frame, const FrameProperties& p) {
    if (!frame || frame->type != kObjectFrame) return;
    SetFramePosition(doc, frame, p);
    ObjectFormat format;
    InitObjectFormat(&format);
    frame->objectFormat = FindOrAddObjectFormat(doc, &format);
    frame->verticalAlignment = p.verticalAlignment;
    frame->placementFlags &= ~kPlacementFixed;
    if (p.fixedPlacement) frame->placementFlags |= kPlacementFixed;
    if (auto* a = reinterpret_cast<ObjectAnchor*>(p.anchor)) {
        a->flags &= ~kPlacementFixed;
        if (p.fixedPlacement) a->flags |= kPlacementFixed;
    }
    // One quarter turn is 9000, so the rotation counts hundredths of a degree.
    frame->rotation = p.quarterTurns * 9000;
    frame->frameFlags &= uint16_t(~(kFrameAutoHeight | kFrameAutoWidth));
    if (p.autoHeight) frame->frameFlags |= kFrameAutoHeight;
    if (p.autoWidth) frame->frameFlags |= kFrameAutoWidth;
    for (int i = 0; i < 4; ++i) frame->innerDistances[i] = int16_t(p.distances[i]);
    frame->inset = p.margin;
    // Copies the size SetFramePosition has just computed, so that call must come first.
    frame->frameWidth = frame->width;
    frame->frameHeight = frame->height;
    const double across = p.right - p.left, down = p.bottom - p.top;
    frame->minWidth = int32_t(p.minWidthFactor * across - 2 * p.margin);
    frame->maxWidth = int32_t(p.maxWidthFactor * across - 2 * p.margin);
    frame->minHeight = int32_t(p.minHeightFactor * down - 2 * p.margin);
    frame->maxHeight = int32_t(p.maxHeightFactor * down - 2 * p.margin);
}

void FrameRect(const Document* doc, const FrameObject* frame, RECT* out) {
    int32_t y = frame->y;
    if ((frame->placementFlags & kAnchorHeaderFooter) && (frame->placementPage & 1) && doc) {
        const int section = frame->placementPage >> 1;
        if (section >= 0 && section < doc->sections.count) y += doc->sections.items[section].pageHeight;
    }
    *out = {frame->x, y, frame->x + frame->width, y + frame->height};
}

void UnchainFrame(Document* doc, FrameObject* frame) {
    if (!doc || !frame || frame->type != kObjectFrame) return;
    // Both neighbours are read before a link is cut, because the last step joins them.
    FrameObject* previous = frame->previousFrame;
    FrameObject* next = frame->nextFrame;
    if (previous) UnlinkTextFramesWithUndo(doc, previous);
    if (next) UnlinkTextFramesWithUndo(doc, frame);
    if (previous && next) LinkTextFramesWithUndo(doc, previous, next);
}
