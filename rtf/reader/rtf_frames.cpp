// Positioned paragraphs: the absolute-position words fill the paragraph's
// frame position, and a run of paragraphs placed alike goes into one text
// box on the body's object layer, anchored at the paragraph it starts at.
#include <cstdlib>
#include <cstring>

#include "docmodel/border_format.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "shapes/frame_style.h"
#include "shapes/text_box_shape.h"
#include "layout/inline_sizing_objects.h"
#include "rtf/reader/rtf_reader.h"
#include "rtf/writer/rtf_first_page_boxes.h"
#include "docmodel/format_records.h"

namespace {

int Conv(RtfReader* r) { return RtfTwips(RtfParameter(r)); }

int MapAlignment(int alignment) {
    static const int kMap[] = {0, 2, 4, 5, 3, 1};
    return alignment >= 0 && alignment <= 5 ? kMap[alignment] : 0;
}

bool SamePlace(const RtfFramePosition& a, const RtfFramePosition& b) {
    return a.width == b.width && a.height == b.height && a.x == b.x && a.y == b.y &&
           a.horizontalReference == b.horizontalReference && a.verticalReference == b.verticalReference &&
           a.horizontalAlignment == b.horizontalAlignment && a.verticalAlignment == b.verticalAlignment;
}

// The frame is drawn with the first side that has a line.
const BorderLine* FirstFrameLine(const BorderFormat& borders) {
    const BorderLine* sides[] = {&borders.borders.top, &borders.borders.left, &borders.borders.bottom,
                                 &borders.borders.right};
    for (const BorderLine* line : sides)
        if (line->type == 1 || line->type == 2) return line;
    return nullptr;
}

}  // namespace

void EmptyRtfFrameStory(Document* doc, Story* story) {
    if (!story || !story->first || !story->first->next) return;
    Paragraph* first = story->first;
    story->first = first->next;
    story->first->prev = nullptr;
    FreeParagraph(doc, first);
}

void ClearRtfFramePosition(RtfFramePosition* position) {
    std::memset(position, 0, sizeof *position);
    position->horizontalReference = 3;
    position->verticalReference = 4;
    position->wrap = 1;
}

int HandleRtfFramePositionWord(RtfReader* r) {
    RtfFramePosition& f = r->framePosition;
    switch (r->keywordIndex) {
    case 2: f.height = Conv(r); f.present = 1; break;                       // absh
    case 3: f.width = Conv(r); f.present = f.width != 0; break;             // absw
    case 148: f.distanceX = Conv(r); f.wrap = 1; break;                     // dfrmtxtx
    case 149: f.distanceY = Conv(r); f.wrap = 1; break;                     // dfrmtxty
    case 242: f.distanceX = f.distanceY = Conv(r); f.wrap = 1; break;       // dxfrtext
    case 405: f.wrap = 0; break;                                            // nowrap
    case 419: f.wrap = 2; break;                                            // overlay
    case 442: f.horizontalReference = 3; break;                             // phcol
    case 443: f.horizontalReference = 1; f.present = 1; break;              // phmrg
    case 444: f.horizontalReference = 2; f.present = 1; break;              // phpg
    case 512: case 514: f.x = Conv(r); f.horizontalAlignment = 0; f.present = 1; break;  // posnegx, posx
    case 513: case 520: f.y = Conv(r); f.verticalAlignment = 0; f.present = 1; break;    // posnegy, posy
    case 515: f.horizontalAlignment = 1; f.present = 1; break;              // posxc
    case 516: f.horizontalAlignment = 2; f.present = 1; break;              // posxi
    case 517: f.horizontalAlignment = 5; break;                             // posxl
    case 518: f.horizontalAlignment = 3; f.present = 1; break;              // posxo
    case 519: f.horizontalAlignment = 4; f.present = 1; break;              // posxr
    case 521: f.verticalAlignment = 4; f.present = 1; break;                // posyb
    case 522: f.verticalAlignment = 1; f.present = 1; break;                // posyc
    case 523: f.verticalAlignment = 2; f.present = 1; break;                // posyin
    case 524: f.verticalAlignment = 5; f.present = 1; break;                // posyt
    case 528: f.verticalReference = 1; f.present = 1; break;                // pvmrg
    case 529: f.verticalReference = 4; f.present = 1; break;                // pvpara
    case 530: f.verticalReference = 2; f.present = 1; break;                // pvpg
    default: break;
    }
    return 0;
}

void CheckRtfFrameContinuity(RtfReader* r) {
    RtfFramePosition& previous = r->previousFramePosition;
    if (previous.present && (!r->framePosition.present || !SamePlace(previous, r->framePosition))) {
        ClearRtfFramePosition(&previous);
        r->frameStory = nullptr;
    }
    if (!r->framePosition.present) ClearRtfFramePosition(&r->framePosition);
}

void SetRtfTextBoxFrame(TextBoxShape* box, const Shading* shading, const BorderLine* line, const int16_t* margins,
                        int32_t textBoxWord, int autoHeight, int autoWidth, const int16_t* distances) {
    SetDrawingFrameStyle(box, shading, line, nullptr, margins, TextBoxFrame(box)->verticalAlignment, autoHeight, autoWidth,
                         distances);
    box->textBoxWord = textBoxWord;
}

int CountParagraphsToSection(const Document* doc, int section) {
    int count = 0;
    for (const Paragraph* p = doc->body.first; p && p->next && p->section < section; p = p->next) ++count;
    return count;
}

// The height a first-page box starts with; it grows with its text.
constexpr int32_t kFirstPageBoxHeight = 472;

Story* GetRtfFirstPageStory(RtfReader* r, int index, bool header) {
    Document* doc = r->document;
    const Section& section = doc->sections.items[index];
    const bool titlePage = section.titlePage || (index == r->currentSection && r->titlePage);
    if (!titlePage) return nullptr;
    int paragraph = CountParagraphsToSection(doc, index);
    if (paragraph == 0) paragraph = -1;
    const uint32_t kind = header ? kAnchorFirstPageHeader : kAnchorFirstPageFooter;
    // One text box of each kind per section.
    if (TextBoxShape* made = FindRtfFirstPageBox(doc, index, kind)) return TextBoxFrame(made)->story;
    if (!doc->objectLayer) doc->objectLayer = NewDrawingPage();
    if (!doc->objectLayer) return nullptr;
    PlacementAnchor anchor = {};
    anchor.paragraph = paragraph;
    anchor.flags = kind | kAnchorAutoSize | kAnchorWrapNone;
    anchor.horizontalKind = 1;  // at the left
    anchor.horizontalReference = 0;  // of the page
    anchor.verticalKind = header ? 1 : 3;  // at the top or the bottom
    anchor.verticalReference = 0;
    anchor.width = section.pageWidth;
    const int distance = header ? r->headerDistance : r->footerDistance;
    const int margin = header ? section.marginTop : section.marginBottom;
    anchor.height = distance + 472 > margin ? distance + 472 : margin;
    anchor.section = int16_t(index);
    anchor.lastWord = header ? 0 : section.pageHeight * 2 / 3;
    TextBoxShape* box = AddTextBoxWithFrame(doc->objectLayer, doc, anchor, true);
    if (!box) return nullptr;
    FrameObject* frame = TextBoxFrame(box);
    // The anchor keeps -1 for "before the first paragraph"; the layout
    // places the box as it lays the section's first paragraph. It stands
    // where a header's text goes: between the side margins, at its distance
    // from the page's top or bottom edge (the first section's page is the
    // document's until the import ends).
    frame->placementParagraph = paragraph < 0 ? 0 : paragraph;
    const int32_t pageWidth = index == 0 ? r->pageWidth : section.pageWidth;
    const int32_t left = index == 0 ? r->marginLeft : section.marginLeft;
    const int32_t right = index == 0 ? r->marginRight : section.marginRight;
    frame->horizontalSpec[2] = left;
    frame->verticalSpec[2] = distance;
    frame->width = pageWidth - left - right > 0 ? pageWidth - left - right : pageWidth;
    frame->height = kFirstPageBoxHeight;
    frame->frameFlags |= kFrameHeaderFooterBox | kFrameSizeAutoHeight;
    // The box itself stands between the margins at the distance, as the
    // Word reader's does: its text needs no insets of its own (they made the
    // box a distance taller and its lines two side margins narrower).
    const int16_t margins[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) frame->innerDistances[i] = margins[i];
    box->pageWidth = section.pageWidth;
    box->pageHeight = section.pageHeight / 3;
    SetRtfTextBoxFrame(box, nullptr, nullptr, margins, header ? 0 : 2, 1, 0, nullptr);
    EmptyRtfFrameStory(doc, frame->story);
    return frame->story;
}

int CountRtfBodyParagraphs(RtfReader* r) {
    const Paragraph* p = r->countedBodyParagraph ? r->countedBodyParagraph->next : r->document->body.first;
    for (; p && p->next; p = p->next) {
        r->countedBodyParagraph = p;
        ++r->countedBodyParagraphs;
    }
    return r->countedBodyParagraphs;
}

int GetRtfAnchorParagraphIndex(RtfReader* r) {
    const int count = CountRtfBodyParagraphs(r);
    return count > 0 ? count : -1;
}

namespace {

// The paragraphs of a header or footer before its sentinel, less the empty
// ones it starts with, which go when the import ends.
int CountStoryParagraphs(const Story* story) {
    int count = 0;
    for (const Paragraph* p = story ? story->first : nullptr; p && p->next; p = p->next)
        if (count > 0 || p->length > 1) ++count;
    return count;
}

}  // namespace

int CreateRtfFrameTextBox(RtfReader* r, Story* home) {
    Document* doc = r->document;
    const RtfFramePosition& f = r->framePosition;
    const auto* hf = home != &doc->body ? static_cast<const RtfHeaderFooterRecord*>(RtfDestinationRecord(r->groupState, kDestHeader, kDestFooter))
                                        : nullptr;
    const bool inHeaderFooter = hf != nullptr;
    const bool firstPage = hf && hf->hfFirstPage;
    const bool footer = hf && !hf->hfIsHeader;
    const int sectionIndex = r->currentSection;

    PlacementAnchor anchor = {};
    DrawingPage* page = nullptr;
    int32_t baseY = 0;
    if (firstPage) {
        // A first-page header's frame stands on the body's layer, anchored
        // at the section's first paragraph like the header's own box.
        if (sectionIndex < 0 || sectionIndex >= doc->sections.count) return 1;
        const Section& section = doc->sections.items[sectionIndex];
        anchor.paragraph = CountParagraphsToSection(doc, sectionIndex);
        if (anchor.paragraph == 0) anchor.paragraph = -1;
        anchor.flags = kAnchorInFront | (footer ? kAnchorFirstPageFooter : kAnchorFirstPageHeader);
        if (f.verticalReference == 4 || f.verticalReference == 3)
            baseY = footer ? section.pageHeight - section.marginTop - r->footerDistance
                           : r->headerDistance - section.marginTop;
        page = r->bodyObjects;
    } else if (inHeaderFooter) {
        // Frames of headers and footers go on their section's drawing page,
        // anchored at their paragraph in the header or footer.
        if (sectionIndex < 0 || sectionIndex >= doc->sections.count) return 1;
        const int count = CountStoryParagraphs(home);
        anchor.paragraph = count > 0 ? count - 1 : 0;
        anchor.flags = kAnchorInFront | kAnchorHeaderFooter | (footer ? kAnchorFooterSide : 0);
        anchor.headerFooterSide = int16_t(hf->hfSide > 0 ? 1 : 0);
        page = r->headerObjects;
    } else {
        anchor.paragraph = GetRtfAnchorParagraphIndex(r);
        anchor.flags = kAnchorInFront;
        page = r->bodyObjects;
    }
    if (!page) return 1;
    if (f.wrap == 0) anchor.flags |= kAnchorWrapNone;
    else if (f.wrap != 2) anchor.flags |= kAnchorWrapAround;
    if (f.height >= 0 || f.width == 0) anchor.flags |= kAnchorAutoSize;
    anchor.horizontalReference = f.horizontalReference == 2 ? 0 : (f.horizontalReference == 3 || f.horizontalReference == 4) ? 2 : 1;
    anchor.verticalReference = f.verticalReference == 2 ? 0 : (f.verticalReference == 4 || f.verticalReference == 3) ? 2 : 1;
    anchor.horizontalKind = MapAlignment(f.horizontalAlignment);
    anchor.verticalKind = MapAlignment(f.verticalAlignment);
    // The box is the text's and its border's, the border standing its
    // spacing off the text; the distance from the text round it lies
    // outside, as the wrap's distance.
    RtfReaderGroupState* g = r->groupState;
    const BorderLine* line = FirstFrameLine(g->borders);
    int16_t pads[4] = {0, 0, 0, 0};  // left, top, right, bottom
    if (line)
        for (int i = 0; i < 4; ++i) pads[i] = int16_t(g->borders.distances[i] + GetBorderLineWidth(line));
    anchor.x = f.x - pads[0];
    anchor.y = f.y - pads[1] + baseY;
    anchor.width = std::abs(f.width) + (f.width ? pads[0] + pads[2] : 0);
    anchor.height = std::abs(f.height) + (f.height ? pads[1] + pads[3] : 0);
    anchor.section = int16_t(sectionIndex);

    TextBoxShape* box = AddTextBoxWithFrame(page, doc, anchor, false);
    if (!box) return 1;
    FrameObject* frame = TextBoxFrame(box);
    // The layout places the box when it lays the anchoring paragraph.
    if (firstPage && anchor.paragraph < 0) frame->placementParagraph = 0;
    const int16_t distances[4] = {int16_t(f.distanceX), int16_t(f.distanceY), int16_t(f.distanceX),
                                  int16_t(f.distanceY)};
    for (int i = 0; i < 4; ++i) {
        frame->innerDistances[i] = pads[i];
        frame->wrapDistances[i] = distances[i];
    }
    const int32_t autoHeight = f.height >= 0 ? 1 : 0;
    const int32_t autoWidth = f.width == 0 ? kTextBoxGrowsWide : kTextBoxFixedWidth;
    box->fixedHeight = f.height > 0 ? f.height : 0;
    const bool firstPending = (r->sectionFlags & 0x20) != 0;
    box->pageWidth = firstPending || !r->sectionPageWidth ? r->pageWidth : r->sectionPageWidth;
    box->pageHeight = firstPending || !r->sectionPageHeight ? r->pageHeight : r->sectionPageHeight;
    if (box->fixedHeight) frame->frameHeight = box->fixedHeight;
    // The layout grows the box with its text: in height unless exact, in
    // width up to the text area when none was given.
    if (autoHeight) frame->frameFlags |= kFrameSizeAutoHeight;
    if (autoWidth == kTextBoxGrowsWide) {
        frame->frameFlags |= kFrameSizeAutoWidth;
        frame->maxWidth = box->pageWidth - r->marginLeft - r->marginRight;
    }
    EmptyRtfFrameStory(doc, frame->story);

    SetRtfTextBoxFrame(box, &g->borders.shading, line, pads, box->textBoxWord, autoHeight,
                       autoWidth == kTextBoxGrowsWide, distances);
    // The borders and shading became the box's; the paragraph keeps none.
    ResetRtfGroupBorders(g);
    r->frameStory = frame->story;
    r->frameHome = home;
    return 0;
}

void KeepRtfDropCapLetter(RtfReader* r, int start) {
    r->dropCapState = 0;
    for (int i = start; i < r->textLength;) {
        const uint16_t u = r->textBuffer[i];
        if (u == kEscFormat) {
            i += kFormatEscUnits;
        } else if (u == kEscMarker) {
            ++i;
        } else if (u == kEscObject || u == kEscField || u == 9 || u == 0) {
            return;  // no letter to drop
        } else {
            r->dropCapLetter = u;
            r->dropCapDistance = r->framePosition.distanceX;
            const int index = FindOrAddCharFormat(r->document, &r->paragraphStart, 0);
            r->dropCapFormat = index < 0 ? 0 : index;
            r->dropCapState = 3;
            return;
        }
    }
}

int AppendRtfDropCapLetter(RtfReader* r) {
    if (r->dropCapState != 3) return 0;
    r->dropCapState = 4;
    return AppendRtfText(r, &r->dropCapLetter, 1);
}

int AttachRtfDropCap(RtfReader* r, Paragraph* para) {
    if (r->dropCapState != 4) return 0;
    r->dropCapState = 0;
    Document* doc = r->document;
    const ParaFormat* pf = GetParagraphFormat(doc, para);
    FormatRecord record = {};
    record.flags = uint8_t(r->dropCapKind == 1 || r->dropCapKind == 2 ? r->dropCapKind : 0);
    // The distance keeps the text away from the letter's right side.
    record.values[2] = int16_t(r->dropCapDistance);
    record.attributeSet = int16_t(CompareCharFormatsByIndex(doc, pf->markFormat, r->dropCapFormat));
    const int index = FindOrAddFormatRecord(doc, &record);
    if (index < 0 || (index & 0x8000)) return 1;
    ParaFormat copy = *pf;
    copy.formatRecord = int16_t(index);
    const int format = FindOrAddParaFormat(doc, &copy, para->paraFormat);
    if (format < 0) return 1;
    para->paraFormat = uint16_t(format);
    return 0;
}
