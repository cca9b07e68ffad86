/*
 * Turns paragraphs and tables that have a position of their own into text boxes and sends the
 * imported text into them. Opening a frame converts position, borders and wrap to an anchor, adds
 * a box to a drawing page and pushes the box's story on the importer's stacks. Closing pops those
 * stacks, so text goes on in the story below. im->openFrame keeps the values that opened the
 * frame, which lets following paragraphs with equal values stay in it. Tables take the same path
 * with a prepared copy of their properties.
 */
#include "wordimport/word_paragraph_frames.h"

#include <algorithm>
#include <utility>

#include "base/int_math.h"
#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "drawing/body_drawing_page.h"
#include "shapes/frame_style.h"
#include "shapes/text_box_shape.h"
#include "wordformat/word_colour_convert.h"
#include "wordimport/word_importer.h"

namespace {

// Twips (1440 to the inch) to 1/1200 inch: 720 twips give 600.
int32_t Units(int32_t twips) { return MulDivRound(twips, 1200, 1440); }

// The height is compared without its top bit, because openFrame.height is stored without it.
bool SameFrame(const OpenFrameState& open, const Pap* pap) {
    return open.open && open.dxaAbs == pap->dxaAbs && open.dyaAbs == pap->dyaAbs && open.dxaWidth == pap->dxaWidth &&
           open.height == (pap->heightWord & 0x7FFF) && open.wr == pap->wr;
}

// Half the total width of a converted border, in 1/1200 inch.
int32_t HalfWidth(const Brc80& brc, int version) {
    BorderLine line = {};
    ConvertBorder(&brc, &line, version);
    return line.type ? GetBorderLineWidth(&line) / 2 : 0;
}

// Points to 1/1200 inch, rounded: 4 points give (4800 + 36) / 72 = 67.
int32_t Spacing(const Brc80& brc) { return (int32_t(brc.dptSpace) * 1200 + 36) / 72; }

// The listed values are alignments, not distances. Zero is one of them here, while VerticalKind
// leaves zero as a plain distance.
int32_t HorizontalKind(int32_t dxaAbs) {
    switch (dxaAbs) {
    case 0: return 1;
    case -4: return 2;
    case -8: return 3;
    case -12: return 4;
    case -16: return 5;
    default: return 0;
    }
}

int32_t VerticalKind(int32_t dyaAbs) {
    switch (dyaAbs) {
    case -4: return 1;
    case -8: return 2;
    case -12: return 3;
    default: return 0;
    }
}

}  // namespace

bool IsPositionedParagraph(const Pap* pap) {
    return (pap->wr || pap->dxaAbs || pap->dyaAbs) && !pap->dcs.fdct;
}

// Three paragraphs and the sentinel give 2, the index of the last real paragraph.
int GetLastParagraphIndex(const Story* story) {
    if (!story) return -1;
    int count = 0;
    for (const Paragraph* p = story->first; p && p->next; p = p->next) ++count;
    return count - 1;
}

int FindParagraphBeforeSection(const WordImporter* im, int section) {
    int n = 0;
    bool reached = false;
    for (const Paragraph* p = im->document->body.first; p && p->next; p = p->next) {
        if (p->section >= section) {
            reached = true;
            break;
        }
        ++n;
    }
    if (!reached) return -1;
    // A section starting at paragraph 5 gives 4; one starting at 0 or 1 gives 0.
    return n - 1 > 0 ? n - 1 : 0;
}

void CloseParagraphFrame(WordImporter* im) {
    if (!im->openFrame.open) return;
    if (im->storyStack.size() > 1 && im->currentTarget != &im->document->body) {
        // The empty paragraph is still at index 0, as text was linked after it. It must go before
        // the stacks are popped: if it is also the last paragraph, RemoveParagraphAt overwrites
        // the top of paragraphStack, which has to be the frame's entry.
        RemoveParagraphAt(im, im->currentTarget, 0);
        im->storyStack.pop_back();
        im->paragraphStack.pop_back();
        im->currentTarget = im->storyStack.back();
        im->lastParagraph = im->paragraphStack.back();
    }
    im->openFrame = OpenFrameState{};
}

int OpenParagraphFrame(WordImporter* im, const Pap* pap, int inSection, int selector, int kind) {
    // Equal values keep the open frame, so a run of paragraphs shares one box. Otherwise the old
    // frame is closed first and stays closed even if this call then returns 0.
    if (SameFrame(im->openFrame, pap)) return 1;
    CloseParagraphFrame(im);
    Document* doc = im->document;
    if (im->sectionIndex < 0 || im->sectionIndex >= doc->sections.count) return 0;
    const Section& section = doc->sections.items[im->sectionIndex];

    PlacementAnchor anchor = {};
    int32_t base = 0;
    // Kinds 4 and 5 are anchored in the body, whatever inSection was. For kind 4, a dyaHdrTop of
    // 720 twips and a top margin of 1200 units make base 600 - 1200 = -600.
    if (kind == 4 || kind == 5) {
        anchor.paragraph = std::max(FindParagraphBeforeSection(im, im->sectionIndex), 0);
        inSection = 0;
        anchor.flags = kind == 4 ? kAnchorFirstPageHeader : kAnchorFirstPageFooter;
        base = kind == 4 ? Units(im->sep.dyaHdrTop) - section.marginTop
                         : section.pageHeight - section.pageTop - section.marginTop - Units(im->sep.dyaHdrBottom);
    } else {
        anchor.paragraph = GetLastParagraphIndex(inSection ? im->currentTarget : &doc->body);
        if (!inSection && im->replaceCountdown == 1) anchor.paragraph -= 1;
    }
    if (inSection && (kind == 2 || kind == 3)) anchor.flags |= kAnchorFooterSide;
    // The limit keeps a row above 32767 from wrapping in the 16-bit field.
    if (im->inTable) anchor.row = int16_t(std::min(CurrentTableRow(im), 0x7FFF));
    if (inSection) anchor.flags |= kAnchorHeaderFooter;

    // The inner distances: the borders' spacing and half their widths.
    const int version = im->version;
    // The order is left, top, right, bottom, as in the other distance arrays below; just left and
    // right include half the line's width.
    int32_t inner[4] = {Spacing(pap->brcLeft) + HalfWidth(pap->brcLeft, version), Spacing(pap->brcTop),
                        Spacing(pap->brcRight) + HalfWidth(pap->brcRight, version), Spacing(pap->brcBottom)};
    if (pap->dxaWidth == 0) {
        inner[0] += 17;
        inner[2] += 17;
    }
    if (pap->itap)
        for (int32_t& d : inner) d = d < 48 ? 48 : d;

    anchor.flags |= kAnchorInFront;
    // Within a table the wrap is 2 whatever wr says. It goes in from bit 8 up: wr 254 gives 3,
    // which sets 0x300.
    const int wrap = pap->itap ? 2 : pap->wr == 1 ? 1 : pap->wr == 254 ? 3 : pap->wr == 255 ? 0 : 2;
    anchor.flags |= uint32_t(wrap) << 8;
    static const int32_t kHorizontalRelation[4] = {2, 1, 0, 3};
    anchor.horizontalReference = kHorizontalRelation[(pap->flags >> 6) & 3];
    anchor.horizontalKind = HorizontalKind(pap->dxaAbs);
    // The box starts further left by its inner distance, so that the text stands at the given
    // position: 1440 twips with an inner distance of 20 give 1200 - 20 = 1180. The width below
    // grows by both sides to match.
    anchor.x = (anchor.horizontalKind == 0 ? Units(pap->dxaAbs) : 0) - inner[0];
    const int pcVert = (pap->flags >> 4) & 3;
    anchor.verticalReference = pcVert == 0 ? 1 : pcVert == 1 ? 0 : 2;
    if (pcVert != 2) base = 0;
    anchor.verticalKind = VerticalKind(pap->dyaAbs);
    anchor.y = (anchor.verticalKind == 0 ? Units(pap->dyaAbs) : 0) + base - inner[1];
    const int32_t height = pap->heightWord & 0x7FFF;
    const bool minHeight = (pap->heightWord & 0x8000) != 0;
    anchor.width = Units(int32_t(pap->dxaWidth)) + inner[0] + inner[2];
    anchor.height = Units(height) + inner[1] + inner[3];
    if (anchor.width < 94) anchor.width = 94;
    if (anchor.height < 94) anchor.height = 94;
    // The top bit of heightWord marks a minimum height: 0x8168 is at least 360 twips, 0x0168
    // exactly 360. A height of zero follows the text.
    const bool autoHeight = minHeight || height == 0;
    const bool autoWidth = pap->dxaWidth == 0;
    if (autoHeight || autoWidth) anchor.flags |= kAnchorAutoSize;
    if (inSection) {
        anchor.section = int16_t(im->sectionIndex);
        anchor.headerFooterSide = int16_t(selector != 0);
    }

    DrawingPage* page = nullptr;
    if (inSection) {
        Section& own = doc->sections.items[im->sectionIndex];
        // The section's layer is made at its first frame and shared by later ones.
        if (!own.objectLayer) own.objectLayer = NewDrawingPage();
        page = own.objectLayer;
    } else {
        page = BodyDrawingPage(doc);
    }
    TextBoxShape* box = page ? AddTextBoxWithFrame(page, doc, anchor, true) : nullptr;
    FrameObject* frame = box ? TextBoxFrame(box) : nullptr;
    if (!frame || !frame->story || !frame->story->first) return 0;
    const int16_t innerUnits[4] = {int16_t(inner[0]), int16_t(inner[1]), int16_t(inner[2]), int16_t(inner[3])};
    for (int i = 0; i < 4; ++i) frame->innerDistances[i] = innerUnits[i];
    const int16_t across = int16_t(Units(pap->dxaFromText)), down = int16_t(Units(pap->dyaFromText));
    const int16_t outside[4] = {across, down, across, down};
    for (int i = 0; i < 4; ++i) frame->wrapDistances[i] = outside[i];
    // The box shows the paragraphs' shading and, as its outline, the first
    // of their borders that has a line (left, top, right, bottom).
    BorderLine left = {}, top = {}, right = {}, bottom = {};
    ConvertBorder(&pap->brcTop, &top, version);
    ConvertBorder(&pap->brcLeft, &left, version);
    ConvertBorder(&pap->brcBottom, &bottom, version);
    ConvertBorder(&pap->brcRight, &right, version);
    // Bottom and right lines mirror left and top, so their two widths change places before one is
    // chosen as outline.
    for (BorderLine* line : {&bottom, &right}) std::swap(line->width, line->secondWidth);
    const BorderLine* outline = nullptr;
    for (const BorderLine* line : {&left, &top, &right, &bottom})
        if (!outline && line->type) outline = line;
    Shading shading = {};
    ConvertShading(&pap->shd, &shading);
    SetDrawingFrameStyle(box, &shading, outline, nullptr, innerUnits, frame->verticalAlignment, autoHeight,
                         autoWidth, outside);
    box->fixedHeight = minHeight ? Units(height) : 0;
    box->pageWidth = section.pageWidth - section.pageLeft - section.marginLeft - section.marginRight;
    box->pageHeight = section.pageHeight - section.pageTop;
    if (box->fixedHeight) frame->frameHeight = box->fixedHeight;
    // One section step equals 16 kind steps. Three objects so far, kind 2 and section 1 give 3 +
    // 131072 + 1048576 + 1024 = 1180675.
    if (im->version < 8) {
        // Word 6/95 drawing order: by kind and section, in the order met.
        const int64_t key = int64_t(im->anchoredObjects.size()) + int64_t(kind) * 65536 +
                            int64_t(im->sectionIndex) * 1048576 + 1024;
        AddAnchoredObject(im, int32_t(uint32_t(key)), inSection ? im->sectionIndex : -1, box);
    }

    im->openFrame.open = 1;
    im->openFrame.dxaAbs = pap->dxaAbs;
    im->openFrame.dyaAbs = pap->dyaAbs;
    im->openFrame.dxaWidth = pap->dxaWidth;
    im->openFrame.height = uint16_t(height);
    im->openFrame.wr = pap->wr;

    // Target, last paragraph and both stacks change together, since closing pops the stacks as a
    // pair. Text is linked after the story's empty first paragraph.
    im->currentTarget = frame->story;
    im->storyStack.push_back(frame->story);
    im->lastParagraph = frame->story->first;
    im->paragraphStack.push_back(frame->story->first);
    return 1;
}

int OpenTableFrame(WordImporter* im, const Pap* pap, int depth) {
    Pap copy = *pap;
    bool positioned = false;
    if (im->version > 8) {
        // Newer files keep a table's position in its row properties.
        const Tap& tap = pap->tap;
        positioned = tap.pcVert || tap.pcHorz || tap.dxaAbs || tap.dyaAbs;
        if (positioned) {
            // Packs the row's references into the bits OpenParagraphFrame reads: pcVert 1 and
            // pcHorz 2 give 0x90, with the low four bits kept.
            copy.flags = uint8_t((copy.flags & 0x0F) | (tap.pcVert & 3) << 4 | (tap.pcHorz & 3) << 6);
            copy.dxaAbs = int16_t(tap.dxaAbs);
            copy.dyaAbs = int16_t(tap.dyaAbs);
            // A width counts just when ftsWidth is 3; otherwise 0 makes the frame's width
            // automatic. Clearing the low height bits does the same for its height.
            copy.dxaWidth = tap.ftsWidth == 3 ? tap.wWidth : 0;
            copy.heightWord &= 0x8000;
            copy.wr = 2;
        }
    }
    if (!positioned) positioned = IsPositionedParagraph(&copy);
    if (!positioned) {
        // Inside another table the open frame must stay, as the outer table may still be filling
        // it.
        if (im->tableStack.empty()) CloseParagraphFrame(im);
        return 1;
    }
    // A nested table never opens a frame; it stays in the story of the table around it.
    if (int(im->tableStack.size()) >= depth || !im->tableStack.empty()) return 1;
    // A non-zero itap makes OpenParagraphFrame apply its table rules: inner distances of at least
    // 48 and wrap 2.
    if (!copy.itap) copy.itap = depth;
    return OpenParagraphFrame(im, &copy, 0, 0, -1);
}
