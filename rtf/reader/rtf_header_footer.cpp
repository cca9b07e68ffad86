// Headers and footers of the reader: the frames of the section's
// header/footer sets receive the paragraphs of header and footer groups,
// and are trimmed of leading and trailing empty paragraphs at the end.
#include <cstring>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_page.h"
#include "layout/positioned_object_anchors.h"
#include "shapes/text_box_shape.h"
#include "rtf/reader/rtf_reader.h"
#include "rtf/writer/rtf_first_page_boxes.h"
#include "docmodel/document_heaps.h"
#include "docstruct/header_footer_sets.h"

namespace {

// The section's set of the side (0 all or right pages, 1 left pages),
// made when missing.
HeaderFooterSet* SectionSet(Document* doc, Section& section, int side) {
    return GrowSectionHeaderFooterSets(doc, &section, side + 1) ? &section.frameSets[side] : nullptr;
}

bool IsEmptyParagraph(const Paragraph* p) { return p->length <= 1; }

// A title-page section without a first-page header or footer of its own
// shows a copy of the previous section's, anchored at its own first
// paragraph.
void InheritFirstPageBoxes(Document* doc, int section) {
    if (!doc->sections.items[section].titlePage) return;
    for (const uint32_t kind : {kAnchorFirstPageHeader, kAnchorFirstPageFooter}) {
        if (FindRtfFirstPageBox(doc, section, kind)) continue;
        TextBoxShape* from = FindRtfFirstPageBox(doc, section - 1, kind);
        if (!from) continue;
        FrameObject* frame = CopyFrameObject(doc, doc, TextBoxFrame(from), 0);
        if (!frame) return;
        auto* copy = static_cast<TextBoxShape*>(from->Clone());
        if (!copy) {
            FreeInlineObject(doc, frame);
            return;
        }
        const int paragraph = CountParagraphsToSection(doc, section);
        copy->hostItem = frame;
        copy->placement.anchor.section = int16_t(section);
        copy->placement.anchor.paragraph = paragraph == 0 ? -1 : paragraph;
        frame->headerSection = int16_t(section);
        frame->placementParagraph = paragraph;
        const int added = AddDrawingObject(doc->objectLayer, copy);
        copy->Release();
        if (!added) {
            FreeInlineObject(doc, frame);
            return;
        }
    }
}

// The text frames of a copied object's group members are its own.
int CopyMemberFrames(Document* doc, DrawObject* copy) {
    struct Walk {
        Document* doc;
        int failed;
    } walk{doc, 0};
    copy->Visit(
        [](DrawObject* o, void* user) {
            auto* w = static_cast<Walk*>(user);
            if (!o->hostIsTextFrame || !o->hostItem || o->hostItem->type != kObjectFrame) return 1;
            FrameObject* frame = CopyFrameObject(w->doc, w->doc, AsFrame(o->hostItem), 0);
            o->hostItem = frame;
            if (!frame) w->failed = 1;
            return 1;
        },
        &walk);
    return walk.failed;
}

// The objects of the previous section's header or footer (side, footer)
// come with its copy onto this section's page; 1 without memory.
int CopyHeaderFooterObjects(Document* doc, int index, int side, int footer) {
    const DrawingPage* from = doc->sections.items[index - 1].objectLayer;
    if (!from || from->count == 0) return 0;
    const std::vector<DrawObject*> objects(from->objects, from->objects + from->count);
    for (const DrawObject* object : objects) {
        const InlineObject* host = object->hostItem;
        if (!host || host->type != kObjectFrame || object->hostIsTextFrame || host->headerKind != side ||
            ((host->placementFlags & kHostInFooter) != 0) != (footer != 0))
            continue;
        Section& section = doc->sections.items[index];
        if (!section.objectLayer) section.objectLayer = NewDrawingPage();
        if (!section.objectLayer) return 1;
        FrameObject* hostCopy = CopyFrameObject(doc, doc, AsFrame(host), 0);
        if (!hostCopy) return 1;
        hostCopy->headerSection = int16_t(index);
        DrawObject* copy = object->Clone();
        if (!copy) {
            FreeInlineObject(doc, hostCopy);
            return 1;
        }
        copy->hostItem = hostCopy;
        if (TextBoxShape* box = AsTextBox(copy)) box->placement.anchor.section = int16_t(index);
        const int failed = CopyMemberFrames(doc, copy);
        const int added = AddDrawingObject(section.objectLayer, copy);
        copy->Release();
        if (!added) FreeInlineObject(doc, hostCopy);
        if (failed || !added) return 1;
    }
    return 0;
}

}  // namespace

Story* GetRtfHeaderFooterStory(RtfReader* r) {
    auto* record = static_cast<RtfHeaderFooterRecord*>(RtfDestinationRecord(r->groupState, kDestHeader, kDestFooter));
    if (!record) return nullptr;
    if (record->story) return record->story;
    Document* doc = r->document;
    const int index = StartRtfSection(r, 0);
    if (index < 0 || index >= doc->sections.count) return nullptr;
    // A first-page header or footer is a text box of its own; without a
    // title page it is read and dropped, and the import goes on.
    if (record->hfFirstPage) {
        record->story = GetRtfFirstPageStory(r, index, record->hfIsHeader != 0);
        // Its text box is made: later groups of the kind go on in it.
        if (record->story) (record->hfIsHeader ? record->hfHeaderFlag : record->hfFooterFlag) = 1;
        return record->story;
    }
    const bool header = record->hfIsHeader != 0;
    const int side = record->hfSide > 0 ? 1 : 0;
    const Section& section = doc->sections.items[index];
    const bool made = SectionSet(doc, doc->sections.items[index], side) &&
                      (header ? doc->sections.items[index].frameSets[side].header
                              : doc->sections.items[index].frameSets[side].footer);
    FrameObject* frame = GetHeaderFooterFrame(doc, index, side, header ? 1 : 0, 0);
    if (!frame) return nullptr;
    if (!made) {
        // The frame keeps its distance from the page's edge and the
        // section's side margins (the first section's are the document's
        // until the import ends).
        const int16_t distance = header ? r->headerDistance : r->footerDistance;
        if (distance) {
            frame->innerDistances[1] = header ? distance : 0;
            frame->innerDistances[3] = header ? 0 : distance;
        }
        frame->innerDistances[0] = index == 0 ? r->marginLeft : section.marginLeft;
        frame->innerDistances[2] = index == 0 ? r->marginRight : section.marginRight;
        frame->frameFlags |= 2;
    }
    record->story = frame->story;
    return record->story;
}

void TrimRtfStory(Document* doc, Story* story) {
    if (!story || !story->first) return;
    // The last real paragraph (the one before the sentinel) always stays.
    Paragraph* last = story->first;
    while (last->next && last->next->next) last = last->next;
    if (!last->next) return;
    while (story->first != last && IsEmptyParagraph(story->first)) {
        Paragraph* p = story->first;
        story->first = p->next;
        story->first->prev = nullptr;
        FreeParagraph(doc, p);
    }
    while (last->prev && IsEmptyParagraph(last->prev)) {
        Paragraph* p = last->prev;
        last->prev = p->prev;
        if (p->prev) p->prev->next = last;
        else story->first = last;
        FreeParagraph(doc, p);
    }
}

void TrimRtfHeaderFooters(Document* doc) {
    for (int i = 0; i < doc->sections.count; ++i) {
        Section& s = doc->sections.items[i];
        for (int k = 0; k < s.frameSetCount && s.frameSets; ++k) {
            if (s.frameSets[k].header) TrimRtfStory(doc, AsFrame(s.frameSets[k].header)->story);
            if (s.frameSets[k].footer) TrimRtfStory(doc, AsFrame(s.frameSets[k].footer)->story);
        }
    }
}

// The slot of the section without a header or footer of its own shows a
// copy of the previous section's; 1 without memory.
int InheritRtfHeaderFooter(Document* doc, int index, int side, int footer) {
    const Section& previous = doc->sections.items[index - 1];
    if (!previous.frameSets || side >= previous.frameSetCount) return 0;
    InlineObject* item = footer ? previous.frameSets[side].footer : previous.frameSets[side].header;
    if (!item) return 0;
    Section& section = doc->sections.items[index];
    if (side >= 1 && section.frameSetCount < 2 && !(section.flags & kSectionFacingPages)) return 0;
    HeaderFooterSet* to = SectionSet(doc, section, side);
    if (!to) return 1;
    InlineObject*& slot = footer ? to->footer : to->header;
    if (slot) return 0;
    slot = CopyFrameObject(doc, doc, AsFrame(item), 0);
    return slot ? CopyHeaderFooterObjects(doc, index, side, footer) : 1;
}

void InheritRtfHeaderFooters(Document* doc) {
    // Sections in order, so that a copy can be copied again.
    for (int i = 1; i < doc->sections.count; ++i) {
        InheritFirstPageBoxes(doc, i);
        const int sides = doc->sections.items[i - 1].frameSets ? doc->sections.items[i - 1].frameSetCount : 0;
        for (int side = 0; side < sides; ++side)
            for (int footer = 0; footer < 2; ++footer)
                if (InheritRtfHeaderFooter(doc, i, side, footer)) return;
    }
}
