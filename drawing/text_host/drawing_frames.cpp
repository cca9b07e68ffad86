/*
 * Sets up text frames, draws and edits their text, exchanges that text with files and measures the
 * room a story has. A new frame is created first, then SetFrameProperties calls SetFramePosition,
 * whose width and height the later steps copy. Work that needs a view or a loaded document goes
 * through the hooks of GetDrawingHostViewHooks, and a hook that is null skips its step. The file
 * operations work through a temporary document without a window, which has to be closed again.
 * AvailableTextSize gathers its result in a TextSizeWalk while the stories are walked.
 */
#include "drawing/text_host/drawing_frames.h"

#include <algorithm>

#include "base/int_math.h"
#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/format_state.h"
#include "docmodel/section.h"
#include "docmodel/text_frames.h"
#include "docmodel/copy_between_documents.h"
#include "docmodel/editing_view.h"
#include "docmodel/story.h"
#include "docmodel/story_walk.h"
#include "drawing/text_host/drawing_anchors.h"
#include "drawing/text_host/drawing_host.h"
#include "docstruct/frame_chain.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "drawing/body_drawing_page.h"
#include "drawing/draw_object.h"
#include "graphics/device_context.h"

namespace {

// The flags a frame takes over from its anchor. SetFramePosition replaces exactly these bits and
// keeps the frame's other placement flags.
constexpr uint32_t kAnchorPlacementBits = kAnchorHeaderFooter | kAnchorPageOnly | 0x2000;
// Shares of the anchor's box are stored as whole numbers out of 40000, so a quarter is 10000.
constexpr double kFractionUnits = 40000;

}  // namespace

// Kind 1 is the only one made here; other kinds give null. Without properties the frame stays as
// CreateFrameObject left it.
FrameObject* CreateFrameWithProperties(Document* doc, int kind, const FrameProperties* properties) {
    if (kind != 1 || !doc) return nullptr;
    FrameObject* frame = CreateFrameObject(doc, nullptr, kObjectHostItem, GetNormalStyleFormat(doc));
    if (frame && properties) SetFrameProperties(doc, frame, *properties);
    return frame;
}

void SetFramePosition(Document*, FrameObject* frame, const FrameProperties& p) {
    if (!frame) return;
    // Without an anchor only the shares in textArea are updated, and the frame keeps its place and
    // size.
    const auto* a = reinterpret_cast<const ObjectAnchor*>(p.anchor);
    if (a) {
        frame->placementFlags = (frame->placementFlags & ~kAnchorPlacementBits) | (a->flags & kAnchorPlacementBits);
        frame->placementParagraph = a->paragraph;
        // A header/footer frame packs section and set into one number: section 3 with set 1 is
        // stored as 7. FrameRect unpacks it with the same shift and mask, so the two must change
        // together.
        frame->placementPage =
            (a->flags & kAnchorHeaderFooter) ? int16_t(a->section * 2 | (a->page & 1)) : a->page;
    }
    frame->textArea[0] = int32_t(kFractionUnits * p.left);
    frame->textArea[1] = int32_t(kFractionUnits * p.top);
    // The last two entries are a width and a height, not the right and bottom edges.
    frame->textArea[2] = int32_t(kFractionUnits * (p.right - p.left));
    frame->textArea[3] = int32_t(kFractionUnits * (p.bottom - p.top));
    if (!a) return;
    frame->x = a->x + int32_t(a->width * p.left) + p.margin;
    frame->y = a->y + int32_t(a->height * p.top) + p.margin;
    // The margin comes off both sides. With an anchor 4000 wide, left 0.25, right 0.75 and a
    // margin of 50, the share is 20000, which gives 2000 - 100 = 1900; x is 1000 + 50 past the
    // anchor's x.
    frame->width = MulDivRound(a->width, frame->textArea[2], int32_t(kFractionUnits)) - 2 * p.margin;
    frame->height = MulDivRound(a->height, frame->textArea[3], int32_t(kFractionUnits)) - 2 * p.margin;
}

void SetFrameProperties(Document* doc, FrameObject* frame, const FrameProperties& p) {
    if (!frame || frame->type != kObjectFrame) return;
    // Has to come first: frameWidth and frameHeight below are copied from the size it sets.
    SetFramePosition(doc, frame, p);
    ObjectFormat format;
    InitObjectFormat(&format);
    frame->objectFormat = FindOrAddObjectFormat(doc, &format);
    frame->verticalAlignment = p.verticalAlignment;
    frame->placementFlags &= ~kPlacementFixed;
    if (p.fixedPlacement) frame->placementFlags |= kPlacementFixed;
    // The fixed flag is also written to the caller's anchor, so that the two agree. The call
    // therefore changes data behind the properties although they are passed as const.
    if (auto* a = reinterpret_cast<ObjectAnchor*>(p.anchor)) {
        a->flags &= ~kPlacementFixed;
        if (p.fixedPlacement) a->flags |= kPlacementFixed;
    }
    // Rotation is kept in hundredths of a degree, 9000 to the quarter turn.
    frame->rotation = p.quarterTurns * 9000;
    // Both flags are cleared before they are set, so applying properties again can also turn
    // automatic sizing off.
    frame->frameFlags &= uint16_t(~(kFrameAutoHeight | kFrameAutoWidth));
    if (p.autoHeight) frame->frameFlags |= kFrameAutoHeight;
    if (p.autoWidth) frame->frameFlags |= kFrameAutoWidth;
    for (int i = 0; i < 4; ++i) frame->innerDistances[i] = int16_t(p.distances[i]);
    frame->inset = p.margin;
    frame->frameWidth = frame->width;
    frame->frameHeight = frame->height;
    const double across = p.right - p.left, down = p.bottom - p.top;
    // A limit is the factor times the frame's share of the box, less both margins: a factor of
    // 8000 with a share of 0.5 and a margin of 50 gives 3900.
    frame->minWidth = int32_t(p.minWidthFactor * across - 2 * p.margin);
    frame->maxWidth = int32_t(p.maxWidthFactor * across - 2 * p.margin);
    frame->minHeight = int32_t(p.minHeightFactor * down - 2 * p.margin);
    frame->maxHeight = int32_t(p.maxHeightFactor * down - 2 * p.margin);
}

// Gives the frame's place on the layer. A frame of the second header/footer set moves down by its
// section's page height, as in the anchor code; if the section number is out of range, y is used
// as it stands.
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
    // Both neighbours are read before the chain is cut, since they are needed again for joining.
    // An unlink cuts the tie after the frame it is given, so the tie into this frame is cut at the
    // previous one. From A, B, C, taking out B leaves A linked to C.
    FrameObject* previous = frame->previousFrame;
    FrameObject* next = frame->nextFrame;
    if (previous) UnlinkTextFramesWithUndo(doc, previous);
    if (next) UnlinkTextFramesWithUndo(doc, frame);
    if (previous && next) LinkTextFramesWithUndo(doc, previous, next);
}

// Draws in one of two ways. A view with the inline drawing flag hands the item to drawFrame and
// can do without a pass; otherwise a page pass is required and nothing is drawn without one.
void DrawItemText(View* view, DeviceContext* dc, InlineObject* item, PagePaintPass* pass) {
    const DrawingHostViewHooks& hooks = GetDrawingHostViewHooks();
    if (!view || !dc || !item) return;
    if (hooks.viewDrawingFlags && (hooks.viewDrawingFlags(view) & kViewInlineDrawingFlag)) {
        if (hooks.drawFrame) hooks.drawFrame(view, dc, item, pass ? pass->flags : 0);
        return;
    }
    // The page pass has mapped the device context to its page already; the
    // text is drawn inside a saved state so that its clipping goes again.
    if (!pass || !hooks.drawItemText || !SaveDCState(dc)) return;
    DrawContext context;
    InitDrawContext(&context, view, nullptr, dc);
    // The text hook receives the page pass through this field of the context.
    context.spare = pass;
    hooks.drawItemText(&context, item);
    RestoreDCState(dc, -1);
}

void EditItemText(View* view, InlineObject* item) {
    const DrawingHostViewHooks& hooks = GetDrawingHostViewHooks();
    Document* doc = view ? view->document : nullptr;
    if (!doc || !item || item->type != kObjectFrame) return;
    auto* frame = static_cast<FrameObject*>(item);
    if (hooks.clearViewDrawingFlag) hooks.clearViewDrawingFlag(view, kViewWholeFrameHitsFlag);
    if (frame->story && frame->story->areaCount <= 0) {
        // A story never laid out: through its object's anchor when the
        // active layer holds the object, else everywhere.
        const Section* s = view->drawingLayerSection >= 0 && view->drawingLayerSection < doc->sections.count
                               ? &doc->sections.items[view->drawingLayerSection]
                               : nullptr;
        // An active section layer is searched in place of the document's own layer, so an object
        // on another layer isn't found and its story is laid out directly.
        DrawingPage* layer = s ? s->objectLayer : doc->objectLayer;
        const DrawObject* object = nullptr;
        for (int32_t i = 0; layer && !object && i < DrawingPageObjectCount(layer); ++i)
            if (DrawObject* o = DrawingPageObjectAt(layer, i); o && o->hostItem == item) object = o;
        if (object && hooks.relayoutObject)
            hooks.relayoutObject(doc, item);
        else if (hooks.relayoutStory)
            hooks.relayoutStory(doc, frame->story);
    }
    // Comes last, so that a story without areas has been through layout before the cursor is put
    // in it.
    if (frame->story && hooks.setCursorAtStoryStart) hooks.setCursorAtStoryStart(view, frame->story);
}

void LoadItemTextFromFile(Document* doc, const wchar_t* path, Story* story) {
    const DrawingHostViewHooks& hooks = GetDrawingHostViewHooks();
    // The closing hook is required along with the loading one before anything is opened, so a
    // loaded document can be closed again.
    if (!doc || !path || !story || !hooks.loadWithoutWindow || !hooks.closeLoaded) return;
    View* loaded = hooks.loadWithoutWindow(path);
    if (!loaded) return;
    if (loaded->document && hooks.pasteAtStoryStart && hooks.pasteAtStoryStart(doc, story, loaded->document))
        TrimTrailingEmptyParagraph(&loaded->document->body);
    hooks.closeLoaded(loaded);
}

void SaveItemTextToFile(Document* doc, const wchar_t* path, Story* story) {
    const DrawingHostViewHooks& hooks = GetDrawingHostViewHooks();
    if (!doc || !path || !story || !story->first || !hooks.loadWithoutWindow || !hooks.closeLoaded) return;
    // A null path asks for a document to fill instead of a file to read.
    View* target = hooks.loadWithoutWindow(nullptr);
    if (!target) return;
    Document* out = target->document;
    Paragraph* last = story->first;
    while (last->next) last = last->next;
    Paragraph* lastCopy = nullptr;
    // Copies the paragraphs into the temporary document, so the story itself is unchanged. If the
    // copy fails no file is written, but the document is still closed.
    if (Paragraph* chain = out ? CopyParagraphRange(out, doc, story->first, last, &lastCopy, 0) : nullptr) {
        // The old chain is kept aside and freed only after the body points to the new one.
        Paragraph* old = out->body.first;
        out->body.first = chain;
        FreeParagraphChain(out, old);
        if (hooks.writeRtf) hooks.writeRtf(out, path);
    }
    hooks.closeLoaded(target);
}

// Removes one paragraph, and only if there are at least three and the last two are both empty.
// Text followed by two empty paragraphs loses one; text followed by a single empty one is left
// alone.
void TrimTrailingEmptyParagraph(Story* story) {
    if (!story || !story->first) return;
    int count = 0;
    Paragraph* last = story->first;
    for (Paragraph* p = story->first; p; p = p->next) {
        ++count;
        last = p;
    }
    Paragraph* before = last->prev;
    if (count < 3 || !before || last->length != 0 || before->length != 0) return;
    // Both links are cut before the paragraph is freed, so the chain no longer leads to it.
    before->next = nullptr;
    last->prev = nullptr;
    FreeParagraph(story->doc, last);
}

namespace {

constexpr int32_t kTextSizeNotFound = 2360;  // about two inches

// Collects the result of one walk. Width and height are settled separately, and the first value
// found for an axis stays. Quarter turns add up over the containers met, and an odd sum means that
// text width runs along the container's height.
struct TextSizeWalk {
    Document* doc;
    int quarterTurns = 0;
    bool widthFound = false, heightFound = false;
    int32_t width = 0, height = 0;
    void Take(int32_t w, int32_t h, bool swap) {
        if (swap) std::swap(w, h);
        if (!widthFound) width = w, widthFound = true;
        if (!heightFound) height = h, heightFound = true;
    }
};

// A text frame and the frames its text runs on into: the smallest room.
void TakeFrameRoom(TextSizeWalk& w, const FrameObject* frame) {
    int32_t width = 0, height = 0;
    bool first = true;
    for (const FrameObject* f = frame; f; f = f->nextFrame) {
        // A frame that grows by itself counts with its largest size, not its present one.
        int32_t h = (f->frameFlags & kFrameAutoHeight) ? f->maxHeight : f->height;
        int32_t wd = (f->frameFlags & kFrameAutoWidth) ? f->maxWidth : f->width;
        const int turns = (f->rotation / 9000) & 3;
        // Sizes are swapped for a frame on its side before the inner distances come off, so the
        // distances apply along the text's own axes. A frame 5000 wide and 3000 high, turned once
        // with distances of 100, leaves a width of 2800 and a height of 4800.
        if (turns == 1 || turns == 3) std::swap(h, wd);
        h -= f->innerDistances[1] + f->innerDistances[3];
        wd -= f->innerDistances[0] + f->innerDistances[2];
        width = first ? wd : std::min(width, wd);
        height = first ? h : std::min(height, h);
        first = false;
        // Ends the loop if the chain leads back to the frame it started from.
        if (f->nextFrame == frame) break;
    }
    // No swap is asked for, as each frame has already been turned above.
    w.Take(width, height, false);
}

int VisitForTextSize(void* user, int event, void* element, void* parent) {
    TextSizeWalk& w = *static_cast<TextSizeWalk*>(user);
    switch (event) {
    case kWalkFrameStory:
        if (auto* object = static_cast<InlineObject*>(parent); object && object->type == kObjectFrame)
            TakeFrameRoom(w, static_cast<FrameObject*>(object));
        break;
    case kWalkObjectInDrawing:
    case kWalkObjectInStory:
    case kWalkTopObject:
        // The object's turns are added to the sum, so that a cell or page met later in the walk is
        // measured the right way round.
        if (auto* object = static_cast<InlineObject*>(element); object && object->type == kObjectFrame)
            w.quarterTurns += static_cast<FrameObject*>(object)->rotation / 9000;
        break;
    case kWalkCellStory: {
        const auto* story = static_cast<Story*>(element);
        const auto* table = static_cast<Table*>(parent);
        for (int r = 0; table && r < table->rowCount; ++r) {
            const TableRow& row = table->rows[r];
            for (int c = 0; c < row.cellCount; ++c) {
                const TableCell& cell = row.cells[c];
                // The cell is found by comparing story pointers; cells that don't hold a story of
                // their own are passed over.
                if (cell.story != story || (cell.flags & kCellKindMask) != kCellHoldsStory) continue;
                // The cell's own text direction must be counted before the parity test below.
                w.quarterTurns += (cell.options & kCellTextDirectionMask) >> 4;
                const int32_t width = cell.width - cell.margins[0] - cell.margins[2];
                const bool exact = (row.flags & kRowHeightRuleMask) == kRowHeightExactly;
                const int32_t height = row.height - cell.margins[1] - cell.margins[3];
                if (w.quarterTurns & 1) {
                    // A row's height is a limit only when it is exact; otherwise that axis stays
                    // open for a later container. In turned text the row height limits the text's
                    // width.
                    if (exact && !w.widthFound) w.width = height, w.widthFound = true;
                    if (!w.heightFound) w.height = width, w.heightFound = true;
                } else {
                    if (!w.widthFound) w.width = width, w.widthFound = true;
                    if (exact && !w.heightFound) w.height = height, w.heightFound = true;
                }
            }
        }
        break;
    }
    case kWalkBodyStory:
        if (w.doc && w.doc->sections.count > 0) {
            const Section& s = w.doc->sections.items[0];
            // The first section's page without its margins is the outermost room, and it fills
            // only the axes still open.
            w.Take(s.pageWidth - s.marginLeft - s.marginRight, s.pageHeight - s.marginTop - s.marginBottom,
                   (w.quarterTurns & 1) != 0);
        }
        break;
    default: break;
    }
    return w.widthFound && w.heightFound ? 1 : 0;
}

}  // namespace

// Returns the height; both outputs are optional. An axis without a result gets the fallback size
// independently of the other, and a null start gives the fallback for both.
int32_t AvailableTextSize(Document* doc, Story* start, int32_t* width, int32_t* height) {
    TextSizeWalk w{doc};
    if (start) WalkStories(start, nullptr, nullptr, VisitForTextSize, &w, 0xFF);
    if (width) *width = w.widthFound ? w.width : kTextSizeNotFound;
    const int32_t h = w.heightFound ? w.height : kTextSizeNotFound;
    if (height) *height = h;
    return h;
}
