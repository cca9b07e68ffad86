#include "layout/text_box_layout.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/int_math.h"
#include "docmodel/section.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/formula_objects.h"
#include "drawing/draw_object.h"
#include "shapes/text_box_shape.h"
#include "layout/field_refresh_objects.h"
#include "layout/header_footer_layout.h"
#include "layout/inline_sizing_objects.h"
#include "layout/pagination.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"

namespace {
constexpr uint32_t kTextBoxCopiedBits = 0x2050;
// The frames of one chain laid out at most.
constexpr size_t kMaxTextBoxChain = 64;
// Flags of the named-object entries of drawing objects.
constexpr uint32_t kNamedHidden = 0x1;
constexpr uint32_t kNamedMember = 0x2;
constexpr uint32_t kNamedInHeaderFooter = 0x8;
}  // namespace

void FitTextBoxSize(const InlineObject* host, const FrameObject* frame, const int32_t maxSize[2], int32_t textSize[2],
                    int32_t objectSize[2], const int32_t around[2]) {
    (void)host;
    const int32_t margin = frame->inset;
    for (int a = 0; a < 2; ++a) {
        const int32_t ratio = frame->textArea[2 + a];
        const int32_t extra = around ? around[a] : 0;
        int32_t size = maxSize[a];
        if (ratio > 0) size = std::min(size, MulDivRound(textSize[a] + 2 * margin + extra, kWholeRatio, ratio));
        objectSize[a] = size;
        textSize[a] = (ratio > 0 ? MulDivRound(size, ratio, kWholeRatio) : size) - 2 * margin - extra;
    }
}

namespace {

// A text box item that is the object's own host item keeps the object's
// rectangle; its text rectangle is its set size, at the ratios' offsets.
FrameObject* TextFrameOf(InlineObject* item) {
    return item && item->type == kObjectFrame ? static_cast<FrameObject*>(item) : nullptr;
}

int32_t RatioOrWhole(int32_t ratio) { return ratio > 0 ? ratio : kWholeRatio; }

struct TextBoxVisit {
    Document* doc;
    DrawObject* object;
    InlineObject* host;
    int anchorOrder;
    bool pageText;
    DrawObject* group = nullptr;  // the group whose members stand in their own bounds
};

// A group member whose host item is its own text frame.
bool IsOwnTextFrame(const TextBoxVisit* v, const DrawObject* visited, const InlineObject* item) {
    return v->group && visited != v->group && item != v->host && visited->hostIsTextFrame;
}

int LayOutTextBoxItem(DrawObject* visited, InlineObject* item, void* user) {
    auto* v = static_cast<TextBoxVisit*>(user);
    RegisterObjectItem(v->doc, visited, v->object, v->anchorOrder);
    FrameObject* frame = TextFrameOf(item);
    if (!frame || !frame->story || !frame->story->first) return 1;
    const InlineObject* host = v->host;
    // A member with a text frame of its own holds its text in its own
    // share of the group, laid onto the group's rectangle.
    const bool own = IsOwnTextFrame(v, visited, item);
    if (own) {
        const RECT placed = GroupMemberRect(v->group, visited, {LONG(host->x), LONG(host->y),
                                                                 LONG(host->x + host->width), LONG(host->y + host->height)});
        frame->x = placed.left;
        frame->y = placed.top;
        frame->width = std::max<int32_t>(placed.right - placed.left, 1);
        frame->height = std::max<int32_t>(placed.bottom - placed.top, 1);
    }
    // A member's frame follows the object; the object's own item is the
    // object's anchor and keeps it.
    if (item != host) {
        frame->placementParagraph = v->anchorOrder;
        frame->placementFlags =
            (frame->placementFlags & ~kTextBoxCopiedBits) | (host->placementFlags & kTextBoxCopiedBits);
        frame->placementPage = host->placementPage;
    }
    if (host->placementFlags & kHostHidden) {
        // A hidden box keeps an empty layout, unless its chain goes on.
        if (!frame->nextFrame && !frame->previousFrame) ResetStoryLayout(frame->story);
        return 1;
    }
    // A frame that continues a chain is laid out with the chain's first.
    if (frame->previousFrame) return 1;
    // The object's own text rectangle lies inside its text margins.
    DrawRenderInfo info;
    visited->GetRenderInfo(&info);
    const bool inset = item == host || own;
    const int32_t across = inset ? info.insets[0] + info.insets[2] : 0;
    const int32_t down = inset ? info.insets[1] + info.insets[3] : 0;
    const int32_t margin = frame->inset;
    // One area for each frame of the chain, the story running on from one
    // into the next.
    std::vector<FrameObject*> chain = {frame};
    while (chain.size() < kMaxTextBoxChain && chain.back()->nextFrame) chain.push_back(chain.back()->nextFrame);
    int32_t size[kMaxTextBoxChain][2];
    for (size_t k = 0; k < chain.size(); ++k) {
        const InlineObject* box = k == 0 && !own ? host : chain[k];
        FrameObject* f = chain[k];
        const int32_t width = MulDivRound(box->width, RatioOrWhole(f->textArea[2]), kWholeRatio) - 2 * margin - across;
        const int32_t height = MulDivRound(box->height, RatioOrWhole(f->textArea[3]), kWholeRatio) - 2 * margin - down;
        size[k][0] = f->frameWidth = std::max(width, int32_t(1));
        size[k][1] = f->frameHeight = std::max(height, int32_t(1));
    }
    int16_t insets[4] = {0, 0, 0, 0};
    if (SetStoryAreaGeometry(frame->story, int(chain.size()), size[0][0], size[0][1], insets)) {
        for (size_t k = 1; k < chain.size(); ++k) {
            frame->story->areas[k].width = size[k][0];
            frame->story->areas[k].height = size[k][1];
        }
        LayoutWholeStory(v->doc, frame->story, 0, 0);
    }
    if (StoryDependsOnPage(v->doc, frame->story)) v->pageText = true;
    return 1;
}

}  // namespace

namespace {

int RegisterVisited(DrawObject* item, void* user) {
    auto* r = static_cast<std::pair<Document*, std::pair<DrawObject*, int>>*>(user);
    RegisterObjectItem(r->first, item, r->second.first, r->second.second);
    return 1;
}

void RegisterMembers(Document* doc, DrawObject* object, int value) {
    std::pair<Document*, std::pair<DrawObject*, int>> r{doc, {object, value}};
    object->Visit(RegisterVisited, &r);
}

}  // namespace

DrawObject* GroupOfObject(DrawObject* object) {
    return object && object->Kind() == kDrawGroupKind ? object : nullptr;
}

RECT GroupMemberRect(DrawObject* group, const DrawObject* member, const RECT& target) {
    RECT all, r;
    group->GetBounds(&all);
    member->GetBounds(&r);
    const int32_t fw = all.right - all.left, fh = all.bottom - all.top;
    const int32_t tw = target.right - target.left, th = target.bottom - target.top;
    auto x = [&](LONG value) { return fw ? LONG(target.left + MulDiv(value - all.left, tw, fw)) : target.left; };
    auto y = [&](LONG value) { return fh ? LONG(target.top + MulDiv(value - all.top, th, fh)) : target.top; };
    return {x(r.left), y(r.top), x(r.right), y(r.bottom)};
}

void RegisterObjectItem(Document* doc, DrawObject* item, DrawObject* object, int anchorOrder) {
    const InlineObject* host = object->hostItem;
    uint32_t flags = 0;
    if (host && (host->placementFlags & kHostHidden)) flags |= kNamedHidden;
    if (host && (host->placementFlags & kHostHeaderFooterPage)) flags |= kNamedInHeaderFooter;
    if (item != object) flags |= kNamedMember;
    RegisterNamedObject(doc, item, anchorOrder, true, flags, true);
}

void ResizeTextBoxObject(Document* doc, DrawObject* object, const PageBoxWithMargins& page) {
    HostContextScope scope;
    scope.Enter(nullptr, doc->objectLayer);
    object->ComputeGroupGeometry();
    scope.Leave();
    InlineObject* host = object->hostItem;
    FrameObject* frame = TextFrameOf(host);
    if (!host || !frame || !(host->placementFlags & kTextBoxGrows) || (host->placementFlags & kHostHidden))
        return;
    // A text box that grows with its text measures it at its limits.
    if (const TextBoxShape* box = AsTextBox(object)) {
        if (box->autoWidth == kTextBoxGrowsWide) {
            frame->frameFlags |= kFrameSizeAutoWidth;
            if (frame->maxWidth <= 0) frame->maxWidth = box->pageWidth > 0 ? box->pageWidth : page.right;
        }
        if (box->autoHeight) frame->frameFlags |= kFrameSizeAutoHeight;
    }
    // The text is measured at the text rectangle the object gives it,
    // inside the object's own text margins; the object grows by them too.
    DrawRenderInfo info;
    object->GetRenderInfo(&info);
    const int32_t around[2] = {info.insets[0] + info.insets[2], info.insets[1] + info.insets[3]};
    const int32_t margin = frame->inset;
    if (frame->frameWidth <= 0)
        frame->frameWidth =
            std::max(MulDivRound(host->width, RatioOrWhole(frame->textArea[2]), kWholeRatio) - 2 * margin - around[0], 1);
    int32_t needed[2];
    SizeFrameToContent(doc, frame, needed, 1, 0);
    if (needed[0] == frame->frameWidth && needed[1] == frame->frameHeight) return;
    const int32_t maxSize[2] = {page.right, page.bottom};
    int32_t objectSize[2];
    FitTextBoxSize(host, frame, maxSize, needed, objectSize, around);
    if (needed[0] == frame->frameWidth && needed[1] == frame->frameHeight) return;
    host->width = objectSize[0];
    host->height = objectSize[1];
    frame->frameWidth = needed[0];
    frame->frameHeight = needed[1];
}

void LayOutObjectTextBoxes(Document* doc, DrawObject* object, int anchorOrder) {
    InlineObject* host = object->hostItem;
    if (!host) return;
    TextBoxVisit v{doc, object, host, anchorOrder, false};
    v.group = GroupOfObject(object);
    ForEachHostItemOf(object, LayOutTextBoxItem, &v);
    // A wrap outline visits only itself: the members of the group it
    // shows are laid out here.
    if (v.group && v.group != object)
        ForEachHostItemOf(v.group, [](DrawObject* visited, InlineObject* item, void* user) {
            auto* visit = static_cast<TextBoxVisit*>(user);
            return IsOwnTextFrame(visit, visited, item) ? LayOutTextBoxItem(visited, item, user) : 1;
        }, &v);
    if (v.pageText) host->placementFlags |= kTextBoxPageText;
    else host->placementFlags &= ~kTextBoxPageText;
}

int LayOutTextBoxesOfPage(Document* doc, int page) {
    bool waiting = false;
    DrawingPage* layer = doc->objectLayer;
    for (int k = 0; layer && k < layer->count; ++k) {
        DrawObject* object = layer->objects[k];
        InlineObject* host = object->hostItem;
        if (!host || !(host->placementFlags & kTextBoxAfterPage)) continue;
        if (host->placementFlags & kHostPositionPending) {
            waiting = true;
            continue;
        }
        if (host->placementPage != page || !(host->placementFlags & kHostTextPending)) continue;
        LayOutObjectTextBoxes(doc, object, host->placementParagraph);
        host->placementFlags &= ~kHostTextPending;
    }
    return waiting ? 1 : 0;
}

int RegisterAllDrawingObjects(Document* doc) {
    // Every object of the page layer and of the sections' header/footer
    // layers (copies share one), groups with their members, by name alone.
    auto visit = [](DrawObject* item, void* user) {
        RegisterNamedObject(static_cast<Document*>(user), item, 0, true, 0, true);
        return 1;
    };
    int registered = 0;
    auto layer = [&](DrawingPage* page) {
        for (int k = 0; page && k < page->count; ++k)
            if (DrawObject* object = page->objects[k]) {
                object->Visit(visit, doc);
                ++registered;
            }
    };
    layer(doc->objectLayer);
    for (int i = 0; i < doc->sections.count; ++i) {
        DrawingPage* own = doc->sections.items[i].objectLayer;
        bool seen = own == doc->objectLayer;
        for (int j = 0; j < i && !seen; ++j) seen = doc->sections.items[j].objectLayer == own;
        if (!seen) layer(own);
    }
    return registered;
}

int RegisterObjectsOfPage(Document* doc, int page, int firstOrder) {
    int registered = 0;
    DrawingPage* layer = doc->objectLayer;
    for (int k = 0; layer && k < layer->count; ++k) {
        DrawObject* object = layer->objects[k];
        const InlineObject* host = object->hostItem;
        if (!host || host->placementPage != page || (host->placementFlags & kHostPositionPending)) continue;
        const int value = (host->placementFlags & kHostPageAnchored)
                              ? (firstOrder >= 0 ? firstOrder + 1 : kNoAnchorOrder)
                              : host->placementParagraph;
        RegisterMembers(doc, object, value);
        ++registered;
    }
    return registered;
}
