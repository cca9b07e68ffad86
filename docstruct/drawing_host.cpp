/*
 * Answers numbered requests from the drawing module about the view, document and anchor behind a
 * draw context. A request goes first to the codes common to all views, then to the inline rules if
 * the view edits an inline drawing, and last to the page rules. The two request arguments are
 * plain integers that hold pointers, counts or flags depending on the code. Anchors are read and
 * written as raw bytes at fixed offsets, while batches and pending refreshes live in the
 * document's state flags. Work on views goes through a shared table of optional hooks, and one
 * undo group at a time is kept for the module.
 */
#include "docstruct/drawing_host.h"

#include <cstring>

#include "base/byte_order.h"
#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/undo_drawing.h"
#include "docmodel/undo_records.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/drawing_anchors.h"
#include "docstruct/drawing_frames.h"
#include "docstruct/frame_chain.h"
#include "docstruct/inline_object.h"
#include "docstruct/object_name.h"
#include "base/memory.h"
#include "drawing/body_drawing_page.h"
#include "drawing/draw_object.h"
#include "drawing/object_mode.h"
#include "drawing/host/drawing_host.h"
#include "graphics/device_context.h"

namespace {

// The anchor record's fields the host reads and writes (byte offsets).
constexpr int kAnchorFlags = 4;
// Each axis has a mode, a reference and an offset; KeepInsideMargins treats both axes alike
// through these positions.
constexpr int kAnchorHorizontalMode = 12;
constexpr int kAnchorHorizontalReference = 16;
constexpr int kAnchorVerticalMode = 24;
constexpr int kAnchorVerticalReference = 28;
constexpr int kAnchorHorizontalOffset = 20;
constexpr int kAnchorVerticalOffset = 32;
constexpr int kAnchorWidth = 36;
constexpr int kAnchorHeight = 40;
// Page and section are 16-bit values that share bytes 44 to 47, so they are read with LoadI16 and
// not with Word.
constexpr int kAnchorPage = 44;
constexpr int kAnchorX = 48;
constexpr int kAnchorY = 52;
// The last field starts at 52 and takes 4 bytes, which gives 56; codes 12 and 13 copy this many
// bytes.
constexpr int kAnchorBytes = 56;

// A 16-bit number: a body paragraph for most anchors, but the page for a page anchor, as
// AnchorSection reads it.
constexpr int kAnchorParagraph = 0;
constexpr int kAnchorSection = 46;
constexpr uint32_t kViewInlineDrawing = 0x8;

// The document's drawing state while the module changes objects.
constexpr uint32_t kDocDrawingBatch = 0x80;
// Set by code 71 and cleared by code 1 and by the end of a batch in a view.
constexpr uint32_t kDocFeedbackDrawn = 0x100;
constexpr uint32_t kDocObjectsChanged = 0x20000;
// Set by code 34 during a batch, so that code 49 refreshes the status once at the end.
constexpr uint32_t kDocStatusRefreshPending = 0x400000;
constexpr int kDrawingUndoText = 16952;

// The undo group the module opened (code 50) and the document it is for.
UndoCollection gHostUndoGroup = {};
// Null while the module has no group of its own open. EndHostUndoGroup compares against it, so an
// end request for a group that belongs to someone else does nothing.
Document* gHostUndoDocument = nullptr;

void BeginHostUndoGroup(Document* doc) {
    // An undo group already open (the module's or the text engine's) takes
    // the records; its owner commits it.
    if (!doc || (doc->stateFlags & kDocCollectingUndo)) return;
    // The document is remembered only after the collection has started; if it fails, the matching
    // end request finds no group and returns.
    if (!BeginUndoCollection(doc, kDrawingUndoText, &gHostUndoGroup)) return;
    gHostUndoDocument = doc;
}

// A group with no child is dropped, one with a single child commits that
// child alone.
void EndHostUndoGroup(Document* doc) {
    if (!doc || doc != gHostUndoDocument) return;
    GroupUndo* group = gHostUndoGroup.group;
    UndoRecord* single = group && group->count == 1 ? group->children[0] : nullptr;
    // The count is set to 0 so that closing the collection finds an empty group, and the single
    // child can be handed on by itself.
    if (single) group->count = 0;
    // Read before the collection is closed, because it decides where the single child goes: into
    // the enclosing group, or straight to the undo list when there is none.
    UndoRecord* outer = gHostUndoGroup.outer;
    EndUndoCollection(doc, &gHostUndoGroup);
    if (single) {
        if (outer)
            AddChildUndoRecord(reinterpret_cast<GroupUndo*>(outer), single);
        else
            CommitUndoRecord(1, single);
    }
    gHostUndoDocument = nullptr;
}

// The section of an anchor: a header/footer anchor names it, a page
// anchor's page (clamped to the laid-out pages) lies in it, any other
// anchor's body paragraph belongs to it; 0 when that section is missing.
int AnchorSection(const Document* doc, const uint8_t* a) {
    const uint32_t flags = LoadU32(a + kAnchorFlags);
    int section = 0;
    if (flags & kAnchorHeaderFooter) {
        section = LoadI16(a + kAnchorSection);
    } else if (flags & kAnchorPageOnly) {
        // For a page anchor the first field is a page. With 5 laid-out pages, page 8 becomes 4;
        // with none it becomes -1, the test below fails and the section stays 0.
        int page = LoadI16(a + kAnchorParagraph);
        if (page >= doc->pageCount) page = doc->pageCount - 1;
        if (page >= 0 && doc->pages) section = doc->pages[page].section;
    } else if (const Paragraph* p = ParagraphAtIndex(&doc->body, LoadI16(a + kAnchorParagraph))) {
        section = p->section;
    }
    // The result is a valid index whenever the document has a section, so callers need only check
    // that the count is above 0.
    return section >= 0 && section < doc->sections.count ? section : 0;
}

// Codes 63 and 64: the page of the anchor's section, less its margins for 64.
void AnchorPageSize(const Document* doc, const uint8_t* anchor, bool lessMargins, SIZE* out) {
    // Without a document or sections the caller's size is left as it was.
    if (!doc || doc->sections.count <= 0) return;
    const Section& s = doc->sections.items[AnchorSection(doc, anchor)];
    *out = {s.pageWidth, s.pageHeight};
    if (!lessMargins) return;
    out->cx -= s.marginLeft + s.marginRight;
    out->cy -= s.marginTop + s.marginBottom;
}

// Code 73: an object reaching past the text area of its section's page
// moves inside it, horizontally and then vertically: a reference not set
// yet becomes an offset of the margin from the page; a set one the margin
// itself with no offset.
void KeepInsideMargins(const Document* doc, uint8_t* a, const SIZE& size) {
    if (!doc || doc->sections.count <= 0) return;
    const Section& s = doc->sections.items[AnchorSection(doc, a)];
    // The first four members are byte offsets into the anchor record, the last four are measures
    // of the page and the object. This lets one loop handle both directions.
    struct Axis {
        int mode, reference, offset, position;
        int32_t extent, page, lowMargin, highMargin;
    };
    const Axis axes[2] = {
        {kAnchorHorizontalMode, kAnchorHorizontalReference, kAnchorHorizontalOffset, kAnchorX, size.cx, s.pageWidth,
         s.marginLeft, s.marginRight},
        {kAnchorVerticalMode, kAnchorVerticalReference, kAnchorVerticalOffset, kAnchorY, size.cy, s.pageHeight,
         s.marginTop, s.marginBottom},
    };
    for (const Axis& axis : axes) {
        const int32_t at = LoadI32(a + axis.position);
        // Both limits are inclusive. On a page 12000 wide with margins of 1000, an object 3000
        // wide may start anywhere from 1000 to 8000, and its axis is then left alone.
        if (at >= axis.lowMargin && at + axis.extent <= axis.page - axis.highMargin) continue;
        // Only mode, reference and offset change here, not the stored position. The mode is 1
        // afterwards, so a further call with the same position takes the other branch.
        if (LoadI32(a + axis.mode) == 0) {
            StoreU32(a + axis.mode, uint32_t(1));
            StoreU32(a + axis.offset, uint32_t(axis.lowMargin));
        } else {
            StoreU32(a + axis.mode, uint32_t(1));
            StoreU32(a + axis.reference, uint32_t(1));
            StoreU32(a + axis.offset, uint32_t(0));
        }
    }
}

// Gives null for an empty item and for an object that is no frame, which HasLinkedFrame and
// UnchainFrame accept as nothing to do.
FrameObject* FrameOf(intptr_t item) {
    auto* object = reinterpret_cast<InlineObject*>(item);
    return object && object->type == kObjectFrame ? static_cast<FrameObject*>(object) : nullptr;
}

// Code 53: 0 either link, 1 a previous one, 2 a next one, 3 both.
int HasLinkedFrame(const FrameObject* frame, intptr_t mode) {
    if (!frame) return 0;
    const bool previous = frame->previousFrame != nullptr, next = frame->nextFrame != nullptr;
    switch (mode) {
    case 0: return previous || next;
    case 1: return previous;
    case 2: return next;
    case 3: return previous && next;
    default: return 0;
    }
}

// Returns the linked object's number and, when asked, stores its pointer. Without a link it
// returns 0 and leaves the caller's pointer untouched, so the caller must set it beforehand.
int LinkedFrame(FrameObject* linked, intptr_t out) {
    if (!linked) return 0;
    if (out) *reinterpret_cast<InlineObject**>(out) = linked;
    return linked->number;
}

void RefreshStatus(View* view) {
    if (auto refresh = GetDrawingHostViewHooks().refreshStatus; refresh && view) refresh(view);
}
constexpr uint32_t kViewWholeFrameHits = 0x2;

// Request arguments arrive as integers; this and the next four helpers turn them into anchor bytes
// and reach the 32-bit fields through the byte-order functions.
uint8_t* Bytes(intptr_t v) { return reinterpret_cast<uint8_t*>(v); }
int32_t Word(const uint8_t* a, int offset) { return LoadI32(a + offset); }
void SetWord(uint8_t* a, int offset, int32_t v) { StoreU32(a + offset, uint32_t(v)); }
uint32_t Flags(const uint8_t* a) { return LoadU32(a + kAnchorFlags); }
void SetFlags(uint8_t* a, uint32_t v) { StoreU32(a + kAnchorFlags, v); }

// 0 when the anchored object belongs to the page pass being painted (or
// when no pass is set), 2 when it belongs elsewhere.
int AnchorPassMatch(const DrawContext* context, const uint8_t* anchor) {
    const uint32_t flags = Flags(anchor);
    // Tested before the pass, so an absolute anchor answers 2 even when nothing is being painted.
    if (flags & kAnchorAbsolute) return 2;
    const LayerPaintRecord* pass = context ? context->spare : nullptr;
    if (!pass) return 0;
    if (flags & kAnchorNotShown) return 2;
    const bool inFrontPass = (pass->flags & kPassInFront) != 0;
    const bool behind = (flags & kAnchorBehindText) != 0;
    // The two flags state opposite things: one says the pass is in front, the other that the
    // object is behind. Equal values therefore mean the wrong layer, unless the pass paints both.
    if (!(pass->flags & kPassBothLayers) && inFrontPass == behind) return 2;
    const int16_t page = LoadI16(anchor + kAnchorPage);
    // For a header or footer anchor the page field is compared with the pass's slot, not with its
    // page number.
    if (flags & kAnchorHeaderFooter) return page == pass->slot ? 0 : 2;
    return page == pass->page ? 0 : 2;
}

// Code 32: 1 when the object belongs to the page pass being painted. The
// layout keeps an object's placement in its host item (page or
// header/footer slot, in front of or behind the text, hidden, not shown);
// an object without one answers by its anchor.
int ObjectOnPaintedPass(const DrawContext* context, DrawObject* object) {
    const LayerPaintRecord* pass = context ? context->spare : nullptr;
    // Outside a paint pass an object counts as present and a missing object does not. Note that 1
    // means a match here, while AnchorPassMatch reports a match as 0.
    if (!object || !pass) return object ? 1 : 0;
    const InlineObject* host = object->hostItem;
    if (!host) {
        const auto* anchor = static_cast<const uint8_t*>(object->hostItemData);
        return anchor && AnchorPassMatch(context, anchor) == 0 ? 1 : 0;
    }
    if (host->flags & kObjectHiddenHost) return 0;
    // Here both flags say "in front", so unequal values mean the wrong layer, the reverse of the
    // test in AnchorPassMatch.
    if (!(pass->flags & kPassBothLayers) &&
        ((host->flags & kObjectInFrontOfText) != 0) != ((pass->flags & kPassInFront) != 0))
        return 0;
    const Document* doc = context->document;
    // When the page now being drawn is the document's object layer, the item is matched by page;
    // on another layer it is matched by its header or footer slot.
    const bool bodyLayer = !doc || HostGetCurrentPage() == doc->objectLayer;
    if (bodyLayer ? host->placementPage != pass->page : host->headerFooterSlot != pass->slot) return 0;
    // The visibility test runs last and is skipped for an object marked as always shown or when
    // there is no document to ask.
    return object->alwaysShown || !doc || IsObjectShown(doc, host, (pass->flags & kPassPrinting) != 0) ? 1 : 0;
}

// The object's rectangle on its page: page painting places the module's
// objects in the coordinates of the page being painted.
void PageRectOfAnchor(const uint8_t* anchor, RECT* out) {
    const int32_t x = Word(anchor, kAnchorX), y = Word(anchor, kAnchorY);
    *out = {x, y, x + Word(anchor, kAnchorWidth), y + Word(anchor, kAnchorHeight)};
}

// Converts in place; n counts points, not single coordinates. Without a device context the values
// stay unchanged.
void ConvertPairs(DeviceContext* dc, POINT* pairs, int n, bool toDocument) {
    if (!dc || !pairs) return;
    for (int i = 0; i < n; ++i) {
        if (toDocument) {
            pairs[i].x = DeviceToLogicalWidth(dc, pairs[i].x);
            pairs[i].y = DeviceToLogicalHeight(dc, pairs[i].y);
        } else {
            pairs[i].x = LogicalToDeviceWidth(dc, pairs[i].x);
            pairs[i].y = LogicalToDeviceHeight(dc, pairs[i].y);
        }
    }
}

// Kinds other than 1 and 2, a missing view or a missing action record nothing and leave the
// document unmarked. The answer is 0 in every case, so the module can't tell from it whether a
// record was made.
int RecordUndo(DrawContext* context, intptr_t kind, intptr_t action) {
    View* view = context ? context->view : nullptr;
    if (!view || !action || (kind != 1 && kind != 2)) return 0;
    RecordDrawingUndo(view, reinterpret_cast<DrawUndoAction*>(action), kind == 1 ? 16952 : 16712);
    if (auto mark = GetDrawingHostViewHooks().markModified; mark && context->document) mark(context->document);
    return 0;
}

int ValidateName(Document* doc, intptr_t pair, intptr_t report) {
    if (!doc || !pair) return 0;
    // Mirrors the layout of the module's argument: two pointers, the name first and then the
    // object.
    struct NameAndObject {
        const wchar_t* name;
        const void* object;
    };
    const auto* n = reinterpret_cast<const NameAndObject*>(pair);
    return ValidateObjectName(doc, n->name, n->object, int(report));
}

// Codes answered alike in every view.
bool AnswerInEveryView(DrawContext* context, int code, intptr_t p, intptr_t q, intptr_t* answer) {
    // The return value says whether the code was dealt with here, not whether it succeeded. True
    // with an answer of 0 still ends the request, and false passes it on to the inline or page
    // rules.
    const DrawingHostViewHooks& hooks = GetDrawingHostViewHooks();
    View* view = context ? context->view : nullptr;
    Document* doc = context ? context->document : nullptr;
    *answer = 0;
    switch (code) {
    case 24:
        if (view && hooks.viewWindow) *answer = reinterpret_cast<intptr_t>(hooks.viewWindow(view));
        return true;
    case 26:
        *answer = view && hooks.viewIsActive ? hooks.viewIsActive(view) : 0;
        return true;
    // Answers 1 even when there was no item to free.
    case 37:
        if (p) FreeInlineObject(nullptr, reinterpret_cast<InlineObject*>(p));
        *answer = 1;
        return true;
    case 39:
        if (p && doc) *answer = reinterpret_cast<intptr_t>(CopyInlineObject(doc, doc, reinterpret_cast<InlineObject*>(p), 0));
        return true;
    case 69:
        if (p && doc) {
            auto* out = reinterpret_cast<wchar_t*>(p);
            int i = 0;
            // Copies at most one character less than the capacity, so the terminator always fits;
            // a longer path is cut. The caller's buffer must hold kHostDocumentPathCapacity
            // characters.
            for (; i < kHostDocumentPathCapacity - 1 && doc->fileName[i]; ++i) out[i] = doc->fileName[i];
            out[i] = 0;
        }
        return true;
    case 99:
        *answer = view && hooks.viewState ? hooks.viewState(view, 4) : 0;
        return true;
    // The top left corner stays, and right and bottom move to give the rectangle the new size.
    case 104:
        if (p && q) {
            auto* r = reinterpret_cast<RECT*>(p);
            const auto* size = reinterpret_cast<const SIZE*>(q);
            r->right = r->left + size->cx;
            r->bottom = r->top + size->cy;
        }
        return true;
    case 108:
        if (view && p && hooks.collectPaintedRect) hooks.collectPaintedRect(view, reinterpret_cast<const RECT*>(p));
        return true;
    case 109:
        *answer = view && hooks.viewDrawingFlags && (hooks.viewDrawingFlags(view) & kViewWholeFrameHits) ? 1 : 0;
        return true;
    case 36:
        // The module's render record is laid out as the frame properties.
        if (doc)
            *answer = reinterpret_cast<intptr_t>(
                CreateFrameWithProperties(doc, int(p & 0xFFFF), reinterpret_cast<const FrameProperties*>(q)));
        return true;
    // Answered 0 until the document's picture and option words and the
    // frame painting exist: the measuring context, drawn and stored items,
    // hyperlinks, missing-picture notice, placeholders, shaded form fields,
    // line-end spaces.
    case 38:
        if (p && hooks.drawItemText) hooks.drawItemText(context, reinterpret_cast<InlineObject*>(p));
        return true;
    // Reporting these codes as dealt with keeps them from reaching the inline and page rules.
    case 23: case 65: case 66: case 68: case 96: case 97: case 98: case 110: case 111:
        return true;
    default:
        return false;
    }
}

// Codes of a view that edits an inline drawing: its objects lie on no page.
// false for the codes answered as in the page rules.
bool AnswerInline(DrawContext* context, int code, intptr_t p, intptr_t q, intptr_t* answer) {
    // The context is used without a test, because AnswerDrawingHostRequest comes here only after
    // finding a view in it.
    const DrawingHostViewHooks& hooks = GetDrawingHostViewHooks();
    Document* doc = context->document;
    *answer = 0;
    switch (code) {
    case 1:
        if (doc && hooks.invalidateDocument) hooks.invalidateDocument(doc, nullptr, 0);
        return true;
    case 6:
        if (p && q) *reinterpret_cast<RECT*>(p) = {0, 0, Word(Bytes(q), kAnchorWidth), Word(Bytes(q), kAnchorHeight)};
        return true;
    // Only the size is stored. An inline drawing starts at 0, 0, as code 6 reports, so the
    // anchor's position fields are not written, unlike under the page rules.
    case 7:
        if (p && q) {
            const auto* r = reinterpret_cast<const RECT*>(p);
            SetWord(Bytes(q), kAnchorWidth, r->right - r->left);
            SetWord(Bytes(q), kAnchorHeight, r->bottom - r->top);
        }
        return true;
    // Copying anchors, reading and setting their size and handling object names need no page, so
    // AnswerPage answers them.
    case 12: case 13: case 21: case 22: case 75: case 76:
        return false;
    case 25: case 32: case 74: case 106: case 107:
        *answer = 1;
        return true;
    case 27:
        if (p) *reinterpret_cast<RECT*>(p) = {0, 0, 12000, 24000};
        return true;
    // Both codes give the same size as code 27, since an inline drawing has no margins to take
    // off.
    case 63: case 64:
        if (q) *reinterpret_cast<SIZE*>(q) = {12000, 24000};
        return true;
    // Codes not listed are taken as answered with 0. Undo, batch and frame requests such as 35, 48
    // or 45 therefore have no effect in an inline view and don't fall through to the page rules.
    default:
        return true;
    }
}

// Code 31: the active drawing selection of the first windowed view of the
// document that owns the container (the first view of the program's list
// owning it decides the document).
DrawingSelection* FindSelectionOfContainer(const DrawingContainer* container) {
    const DrawingHostViewHooks& hooks = GetDrawingHostViewHooks();
    if (!container || !hooks.firstView) return nullptr;
    for (View* v = hooks.firstView(); v; v = v->nextView) {
        if (!v->document || v->document->drawing != container) continue;
        // The view found in the program's list only identifies the document; the selection comes
        // from that document's first windowed view, which may be another one.
        View* windowed = FirstWindowedView(v->document);
        auto* layer = windowed ? static_cast<LayerSelection*>(windowed->drawingLayer) : nullptr;
        // The search ends at the first owner even if it has no selection, so the result can be
        // null while later views remain unvisited.
        return layer ? layer->editor : nullptr;
    }
    return nullptr;
}

intptr_t AnswerPage(DrawContext* context, int code, intptr_t p, intptr_t q) {
    const DrawingHostViewHooks& hooks = GetDrawingHostViewHooks();
    View* view = context ? context->view : nullptr;
    Document* doc = context ? context->document : nullptr;
    DeviceContext* dc = context ? context->dc : nullptr;
    switch (code) {
    // The feedback flag is cleared before the repaint is requested. The rectangle may be null and
    // is passed on as it is.
    case 1:
        if (doc) doc->stateFlags &= ~kDocFeedbackDrawn;
        if (doc && hooks.invalidateDocument) hooks.invalidateDocument(doc, reinterpret_cast<const RECT*>(p), int(q));
        return 0;
    case 2:
        if (doc) doc->stateFlags |= kDocObjectsChanged;
        if (doc && hooks.invalidateDocument) hooks.invalidateDocument(doc, nullptr, 0);
        return 0;
    case 3:
        if (view && hooks.redrawDrawingLayer) hooks.redrawDrawingLayer(view, dc);
        return 0;
    // The rectangle is filled in even if the object belongs to another pass, so the caller has to
    // look at the answer: 0 for this pass, 2 for elsewhere or for no anchor.
    case 6:
        if (!q) return 2;
        if (p) PageRectOfAnchor(Bytes(q), reinterpret_cast<RECT*>(p));
        return AnchorPassMatch(context, Bytes(q));
    // Stores position and size as given, without conversion; a device context must be present all
    // the same, or nothing is written.
    case 7:
    case 15:
        if (p && q && dc) {
            const auto* r = reinterpret_cast<const RECT*>(p);
            SetWord(Bytes(q), kAnchorX, r->left);
            SetWord(Bytes(q), kAnchorY, r->top);
            SetWord(Bytes(q), kAnchorWidth, r->right - r->left);
            SetWord(Bytes(q), kAnchorHeight, r->bottom - r->top);
        }
        return 0;
    // The second argument is the number of points. Codes 8 and 9 go from device to document units,
    // and 10 and 11 go back.
    case 8:
    case 9:
        ConvertPairs(dc, reinterpret_cast<POINT*>(p), int(q), true);
        return 0;
    case 10:
    case 11:
        ConvertPairs(dc, reinterpret_cast<POINT*>(p), int(q), false);
        return 0;
    case 12:
        if (p && q) std::memcpy(Bytes(q), Bytes(p), kAnchorBytes);
        return 0;
    case 13:
        if (p && q) std::memcpy(Bytes(q), Bytes(p), kAnchorBytes);
        return 0;
    case 14:
        if (p && q && dc) *reinterpret_cast<POINT*>(q) = *reinterpret_cast<const POINT*>(p);
        return 0;
    // The wrap kind is written through the first argument; the answer itself is 0.
    case 16:
        if (p && q) *reinterpret_cast<int32_t*>(p) = int32_t(Flags(Bytes(q)) & kAnchorWrapKinds);
        return 0;
    // Clears the old wrap bits before setting the new ones and masks the input, so other anchor
    // flags can't be changed by it.
    case 17:
        if (q) SetFlags(Bytes(q), (Flags(Bytes(q)) & ~kAnchorWrapKinds) | (uint32_t(p) & kAnchorWrapKinds));
        return 0;
    case 18:
        return p && !(Flags(Bytes(p)) & kAnchorBehindText) ? 1 : 0;
    // Zero puts the object behind the text and any other value in front, which matches what code
    // 18 reports.
    case 19:
        if (q) SetFlags(Bytes(q), (Flags(Bytes(q)) & ~kAnchorBehindText) | (p == 0 ? kAnchorBehindText : 0));
        return 0;
    // With the modes back at 0, a later code 73 takes its first branch and places the object by a
    // margin offset. The offsets themselves are not cleared.
    case 20:
        if (p) {
            uint8_t* a = Bytes(p);
            SetFlags(a, Flags(a) | kAnchorBehindText | 0x200);
            SetWord(a, kAnchorHorizontalMode, 0);
            SetWord(a, kAnchorHorizontalReference, 0);
            SetWord(a, kAnchorVerticalMode, 0);
            SetWord(a, kAnchorVerticalReference, 0);
        }
        return 0;
    case 21:
        if (p && q) *reinterpret_cast<SIZE*>(q) = {Word(Bytes(p), kAnchorWidth), Word(Bytes(p), kAnchorHeight)};
        return 0;
    // The reverse of code 21: here the anchor is still the first argument, but the size is read
    // and the anchor written.
    case 22:
        if (p && q) {
            const auto* size = reinterpret_cast<const SIZE*>(q);
            SetWord(Bytes(p), kAnchorWidth, size->cx);
            SetWord(Bytes(p), kAnchorHeight, size->cy);
        }
        return 0;
    case 25:
        return 1;
    case 27:
        if (p) *reinterpret_cast<RECT*>(p) = {0, 0, 32767, 32767};
        return 0;
    case 32:
        return ObjectOnPaintedPass(context, reinterpret_cast<DrawObject*>(p));
    case 33:
        return 1;
    case 35:
        return RecordUndo(context, p, q);
    // During a batch the refresh is only noted, and code 49 carries it out; otherwise it happens
    // at once.
    case 34:
        if (doc && (doc->stateFlags & kDocDrawingBatch))
            doc->stateFlags |= kDocStatusRefreshPending;
        else
            RefreshStatus(view);
        return 0;
    // Code 44 sets the position only, code 45 all properties. The document is marked as changed
    // even if the item was no frame.
    case 44:
    case 45:
        if (FrameObject* frame = FrameOf(p); frame && q && doc) {
            const auto& properties = *reinterpret_cast<const FrameProperties*>(q);
            if (code == 44)
                SetFramePosition(doc, frame, properties);
            else
                SetFrameProperties(doc, frame, properties);
        }
        if (doc) doc->stateFlags |= kDocObjectsChanged;
        return 0;
    case 46:
        if (FrameObject* frame = FrameOf(p); frame && q) FrameRect(doc, frame, reinterpret_cast<RECT*>(q));
        return 0;
    case 47:
        if (doc) doc->stateFlags |= kDocObjectsChanged;
        return 0;
    case 48:
        if (doc) doc->stateFlags |= kDocDrawingBatch;
        return 0;
    case 49:
        if (!doc) return 0;
        // Without a view nothing can be repainted, so only the batch ends; a pending status
        // refresh and the mark for changed objects stay set for later.
        if (!view) {
            doc->stateFlags &= ~kDocDrawingBatch;
            return 0;
        }
        // The text around changed objects is laid out again with the repaint.
        ResetEarliestAnchor();
        // The batch flag is cleared before the status refresh, so a request 34 made from now on
        // refreshes directly instead of being noted again.
        doc->stateFlags &= ~(kDocFeedbackDrawn | kDocObjectsChanged | kDocDrawingBatch);
        if (hooks.invalidateDocument) hooks.invalidateDocument(doc, nullptr, 0);
        if (doc->stateFlags & kDocStatusRefreshPending) {
            RefreshStatus(view);
            doc->stateFlags &= ~kDocStatusRefreshPending;
        }
        return 0;
    case 50:
        BeginHostUndoGroup(doc);
        return 0;
    case 52:
        EndHostUndoGroup(doc);
        return 0;
    case 51:
        UnchainFrame(doc, FrameOf(p));
        return 0;
    case 28:
        return p && hooks.findDropTarget ? reinterpret_cast<intptr_t>(hooks.findDropTarget(reinterpret_cast<POINT*>(p))) : 0;
    case 31:
        return reinterpret_cast<intptr_t>(FindSelectionOfContainer(reinterpret_cast<const DrawingContainer*>(p)));
    case 53:
        return HasLinkedFrame(FrameOf(p), q);
    // Codes 54 and 55 return the neighbour's number and store its pointer through the second
    // argument if that is given.
    case 54:
        if (FrameObject* frame = FrameOf(p)) return LinkedFrame(frame->nextFrame, q);
        return 0;
    case 55:
        if (FrameObject* frame = FrameOf(p)) return LinkedFrame(frame->previousFrame, q);
        return 0;
    case 58:
        return doc ? LinkTextFrames(doc, FrameOf(p), FrameOf(q), nullptr, 1) : 0;
    case 59:
        return doc ? UnlinkTextFrames(doc, FrameOf(p), nullptr, 1) : 0;
    case 60:
        return doc ? UnlinkTextFramesWithUndo(doc, FrameOf(p)) : 0;
    // This number is what code 57 returns and what codes 54 and 55 report for a linked frame.
    case 56:
        if (p) reinterpret_cast<InlineObject*>(p)->number = int32_t(q);
        return 0;
    case 57:
        return p ? reinterpret_cast<InlineObject*>(p)->number : 0;
    case 63:
    case 64:
        if (p && q) AnchorPageSize(doc, Bytes(p), code == 64, reinterpret_cast<SIZE*>(q));
        return 0;
    case 71:
        if (doc) doc->stateFlags |= kDocFeedbackDrawn;
        return 0;
    case 73:
        if (p && q) KeepInsideMargins(doc, Bytes(p), *reinterpret_cast<const SIZE*>(q));
        return 0;
    case 93:
        // The control's rectangle in device pixels of the view, the context
        // mapped to the control's page first.
        if (p && q && dc) {
            const uint8_t* a = Bytes(p);
            if (view && hooks.mapToAnchorPage) hooks.mapToAnchorPage(view, dc, a);
            RECT r;
            PageRectOfAnchor(a, &r);
            int32_t points[4] = {r.left, r.top, r.right, r.bottom};
            // The four values are two points, top left and bottom right, hence the count of 2.
            MapPointsToDevice(dc, points, 2);
            *reinterpret_cast<RECT*>(q) = {points[0], points[1], points[2], points[3]};
        }
        return 0;
    case 62:
        if (q) *reinterpret_cast<SIZE*>(q) = {0, 0};
        return 0;
    case 70:
        return view && hooks.viewHasWindow ? hooks.viewHasWindow(view) : 0;
    case 75:
        return doc && p ? MakeDefaultObjectName(doc, reinterpret_cast<wchar_t*>(p), 40, reinterpret_cast<const void*>(q), 1)
                        : 0;
    case 76:
        return ValidateName(doc, p, q);
    default:
        // Placement by paragraphs and pages, snapping, batches, undo groups,
        // linked text frames and form-control lists come with the anchoring
        // and text-frame code; until then they change nothing.
        return 0;
    }
}

}  // namespace

// The context is reset as a whole first, which matters because MakeDrawContextForObject passes in
// a newly allocated block. A document or device context given explicitly wins over the view's own.
void InitDrawContext(DrawContext* context, View* view, Document* doc, DeviceContext* dc) {
    *context = DrawContext{};
    context->view = view;
    context->document = doc ? doc : view ? view->document : nullptr;
    context->dc = dc ? dc : view ? view->dc : nullptr;
}

// Follows the document's own chain of views, nextInDocument, while searches through all documents
// use nextView. Null when each view is windowless or there is no document.
View* FirstWindowedView(const Document* doc) {
    for (View* v = doc ? doc->firstView : nullptr; v; v = v->nextInDocument)
        if (!v->windowless) return v;
    return nullptr;
}

void FocusContextView(const DrawContext* context) {
    View* view = context ? context->view : nullptr;
    if (view && view->window) SetFocus(view->window);
}

namespace {

// Selections are compared by address. Besides its current layer a view may have an array of
// layers, read here as one entry more than the document has sections.
bool ViewShowsSelection(const View* view, const void* selection) {
    if (view->drawingLayer == selection) return true;
    const Document* doc = view->document;
    const int layers = doc ? doc->sections.count + 1 : 0;
    for (int i = 0; view->layers && i < layers; ++i)
        if (view->layers[i] == selection) return true;
    return false;
}

bool PageHolds(const DrawingPage* page, const DrawObject* object) {
    return page && object && DrawingPageContains(page, object);
}

}  // namespace

// Finds the view a drawing operation should work in and returns a new context for it, to be
// released with FreeObjectDrawContext. A selection decides the view if given, and the container is
// then ignored; otherwise the first view on the container's document is taken. The result is null
// if the object lies on none of the expected pages or memory runs out. If no view is found, the
// context can still be made, with an empty view.
DrawContext* MakeDrawContextForObject(const void* selection, const DrawingContainer* container,
                                      const DrawingPage* page, const DrawObject* object, int preferWindow) {
    const DrawingHostViewHooks& hooks = GetDrawingHostViewHooks();
    View* first = hooks.firstView ? hooks.firstView() : nullptr;
    View* view = nullptr;
    bool placed = false;  // the page or the object settles the view
    const Section* remembered = nullptr;
    if (selection) {
        for (View* v = first; v && !view; v = v->nextView)
            if (ViewShowsSelection(v, selection)) view = v;
    } else if (container) {
        for (View* v = first; v && !view; v = v->nextView)
            if (v->document && v->document->drawing == container) view = v;
        if (Document* doc = view ? view->document : nullptr) {
            const auto* anchor = object ? static_cast<const ObjectAnchor*>(object->hostItemData) : nullptr;
            if ((page && page == doc->commentLayer) || PageHolds(doc->commentLayer, object)) {
                placed = true;
            } else if (anchor && (anchor->flags & kAnchorInlineDrawing)) {
                // This replaces the view found so far and may leave none when the document has no
                // windowed view.
                if (preferWindow) view = FirstWindowedView(doc);
                placed = true;
            } else if ((page && page == doc->objectLayer) || PageHolds(doc->objectLayer, object)) {
                placed = true;
            } else {
                for (int i = 0; i < doc->sections.count && !remembered; ++i) {
                    const Section& s = doc->sections.items[i];
                    // The first section whose layer is the given page or holds the object is kept;
                    // the check below uses it.
                    if (s.objectLayer && (s.objectLayer == page || PageHolds(s.objectLayer, object))) remembered = &s;
                }
            }
        }
    }
    if (object && !placed) {
        // The section may have matched by its page alone, so the object is checked again; an
        // object that is not on that layer gets no context.
        if (remembered && !PageHolds(remembered->objectLayer, object)) return nullptr;
        const Document* doc = view ? view->document : nullptr;
        // With no section found, the object is refused only if the document has both layers and
        // neither holds it. If one of them is missing, this check is skipped.
        if (!remembered && doc && doc->objectLayer && doc->inlineDrawingPage && !PageHolds(doc->objectLayer, object) &&
            !PageHolds(doc->inlineDrawingPage, object))
            return nullptr;
    }
    auto* context = static_cast<DrawContext*>(AllocMem(sizeof(DrawContext), 0));
    if (!context) return nullptr;
    // Must come before InitDrawContext, which copies the device context from the view.
    if (view && hooks.acquireViewDC) hooks.acquireViewDC(view);
    InitDrawContext(context, view, nullptr, nullptr);
    return context;
}

void FreeObjectDrawContext(DrawContext* context) {
    if (!context) return;
    // Undoes the acquire step through the view stored in the context, so that view must not be
    // replaced in between. It runs before FreeMem because the context is still read here.
    if (auto release = GetDrawingHostViewHooks().releaseViewDC; release && context->view) release(context->view);
    FreeMem(context);
}

DrawingHostViewHooks& GetDrawingHostViewHooks() {
    // A single table for the whole program, handed out by reference so that hooks can be filled in
    // through it. Callers in this code test a hook before using it, so an unset one leaves its
    // part undone.
    static DrawingHostViewHooks hooks;
    return hooks;
}

intptr_t AnswerDrawingHostRequest(DrawContext* context, int code, intptr_t p, intptr_t q) {
    // Only the low 16 bits choose the request; higher bits are dropped before the three sets of
    // rules see the code.
    code &= 0xFFFF;
    intptr_t answer = 0;
    if (AnswerInEveryView(context, code, p, q, &answer)) return answer;
    View* view = context ? context->view : nullptr;
    const DrawingHostViewHooks& hooks = GetDrawingHostViewHooks();
    // If the inline rules decline a code, the request goes on to AnswerPage, whose result is
    // returned.
    if (view && hooks.viewDrawingFlags && (hooks.viewDrawingFlags(view) & kViewInlineDrawing) &&
        AnswerInline(context, code, p, q, &answer))
        return answer;
    return AnswerPage(context, code, p, q);
}
