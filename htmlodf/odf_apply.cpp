// Named OpenDocument styles applied while the body is read: a paragraph
// style sets the format of the next paragraphs and the character
// properties in force, a span style overrides them until the span ends, a
// section style waits for the next paragraph; master pages become the
// document's sections with their header and footer frames.
#include <cstring>
#include <vector>

#include "docmodel/border_format.h"
#include "docmodel/copy_between_documents.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/field_evaluation.h"
#include "docstruct/inline_object.h"
#include "drawing/objects/drawing_page.h"
#include "htmlodf/odf_parse.h"
#include "layout/inline_sizing_objects.h"
#include "layout/layout_measure.h"
#include "docstruct/header_footer_sets.h"
#include "docstruct/header_footer_sets.h"

namespace {

constexpr uint32_t kPendingSectionBreak = 0x10;
constexpr uint32_t kPendingNewSection = 0x30;
constexpr uint16_t kFormatPageBreakBefore = 0x40;
constexpr uint16_t kFormatColumnBreakBefore = 0x10;

// The properties that spans carry, in the order they are applied.
int32_t OdfCharProperties::*const kSpanProperties[] = {
    &OdfCharProperties::font,          &OdfCharProperties::size,          &OdfCharProperties::bold,
    &OdfCharProperties::italic,        &OdfCharProperties::asianBold,     &OdfCharProperties::complexBold,
    &OdfCharProperties::asianItalic,   &OdfCharProperties::complexItalic, &OdfCharProperties::underline,
    &OdfCharProperties::doubleUnderline, &OdfCharProperties::color,       &OdfCharProperties::backgroundColor,
    &OdfCharProperties::smallCaps,     &OdfCharProperties::positionSize,  &OdfCharProperties::letterSpacing,
    &OdfCharProperties::scale,         &OdfCharProperties::hidden,        &OdfCharProperties::strike,
};

void ApplySpanRecord(const OdfCharProperties& record, OdfCharProperties* saveInto) {
    OpenDocumentParse& s = OdfState();
    for (auto member : kSpanProperties) {
        if (record.*member < 0) continue;
        const bool position = member == &OdfCharProperties::positionSize;
        if (saveInto) {
            saveInto->*member = s.paragraphCharProperties.*member;
            if (position) saveInto->positionShift = s.paragraphCharProperties.positionShift;
        }
        s.paragraphCharProperties.*member = s.runCharProperties.*member = record.*member;
        if (position)
            s.paragraphCharProperties.positionShift = s.runCharProperties.positionShift = record.positionShift;
    }
}

}  // namespace

namespace {

bool LabelAlignedLevel(const ParaFormat& format) {
    const OpenDocumentParse& s = OdfState();
    const int level = format.listLevel;
    return format.listStyle < kOdfTrackedListStyles && level >= 1 && level <= kListLevelCount &&
           (s.labelAlignedLevels[format.listStyle] & (1u << (level - 1)));
}

// A paragraph without a background of its own shows its section's.
void ShowSectionBackground(ParaFormat* format) {
    OpenDocumentParse& s = OdfState();
    Document* doc = s.document;
    const Shading& background = s.sectionBackgrounds[std::min(s.sectionDepth, kOdfSectionDepth) - 1];
    if (background.pattern != 1) return;
    BorderFormat working;
    if (format->borderFormat >= 0 && format->borderFormat < doc->borderFormats.count)
        working = doc->borderFormats.items[format->borderFormat];
    else
        std::memset(&working, 0, sizeof working);
    if (working.shading.pattern != 0 && working.shading.pattern != 0xFF) return;
    working.flags = uint8_t(working.flags & ~kBorderFormatFree);
    working.shading = background;
    const int index = FindOrAddBorderFormat(doc, &working);
    if (index >= 0) format->borderFormat = int16_t(index);
}

// A paragraph's border and padding stand inside its margins, the text
// inside them; the document's borders stand outside the text by their
// distance, so the text is moved in by each side's line and padding.
void InsetTextInBorderBox(const Document* doc, ParaFormat* format) {
    if (format->borderFormat <= 0 || format->borderFormat >= doc->borderFormats.count) return;
    const BorderFormat& b = doc->borderFormats.items[format->borderFormat];
    const bool rtl = (format->flags & kParaRightToLeft) != 0;
    int16_t* left = rtl ? &format->rightIndent : &format->leftIndent;
    int16_t* right = rtl ? &format->leftIndent : &format->rightIndent;
    auto inset = [](int16_t* indent, const BorderLine& line, int distance) {
        *indent = Clamp16(*indent + distance + (line.type ? GetBorderLineWidth(&line) : 0));
    };
    inset(left, b.borders.left, b.distances[0]);
    inset(right, b.borders.right, b.distances[2]);
}

}  // namespace

void ApplyOdfParagraphStyle(OdfStyle* style) {
    OpenDocumentParse& s = OdfState();
    Document* doc = s.document;
    ParaFormat format = style->paraFormat;
    // Pages and their breaks belong to paragraphs of the body; a header's
    // or a note's paragraph styled alike starts no page.
    const bool inBody = s.currentTarget && s.currentTarget->story == &doc->body;
    if (s.currentTarget) s.currentTarget->breakAfter = inBody ? style->paragraphBreakAfter : 0;
    // Common styles are read before the master pages they name.
    if (style->masterPage < 0 && style->masterPageName[0])
        style->masterPage = FindOdfStyleIndex(style->masterPageName, kOdfFamilyMasterPage);
    if (inBody && style->masterPage >= 0 && style->masterPage < s.styleCount &&
        style->masterPage != s.currentMasterPage) {
        s.currentMasterPage = style->masterPage;
        int32_t section = -1, pageFormat = -1;
        BuildOdfSection(&s.styles[style->masterPage], 0, &section, &pageFormat);
        s.pendingParagraphFlags |= kPendingNewSection;
        s.pendingPageFormat = pageFormat;
        s.pendingSection = section;
        s.pendingApply = 1;
    }
    // Pagination breaks only where a paragraph of the body is flagged; the
    // format's break flags alone would be kept but never applied.
    if (inBody && !s.pendingApply && (format.flags & (kFormatPageBreakBefore | kFormatColumnBreakBefore))) {
        s.pendingParagraphFlags |= (format.flags & kFormatPageBreakBefore) ? kParaBreakPage : kParaBreakKind1;
        s.pendingPageFormat = -1;
        s.pendingSection = -1;
        s.pendingApply = 1;
    }
    if (style->modelStyleIndex >= 0) format.paraStyle = int16_t(style->modelStyleIndex);
    format.listLevel = int16_t(s.listDepth);
    // A list paragraph whose style names no list style takes its list's.
    if (format.listStyle <= 0 && s.listDepth > 0 && s.listNesting > 0) {
        const int list = s.listStyleStack[(s.listNesting > 16 ? 16 : s.listNesting) - 1];
        if (list > 0) format.listStyle = int16_t(list);
    }
    if (s.headingLevel) {
        const int level = s.headingLevel < 1 ? 1 : s.headingLevel > 9 ? 9 : s.headingLevel;
        format.listLevel = int16_t(level);
        format.outlineLevel = uint8_t(level);
        format.listStyle = int16_t(s.outlineListStyle);
    }
    // The text of a numbered paragraph stands behind its label, as the
    // document's own list styles place it; a level placed by label
    // alignment takes the paragraph's own left margin instead of its own.
    if (format.listStyle > 0 && !(format.leftIndent != 0 && LabelAlignedLevel(format))) {
        const int indent = format.leftIndent + ParagraphNumberingIndent(doc, &format);
        format.leftIndent = int16_t(indent > 32767 ? 32767 : indent < -32768 ? -32768 : indent);
    }
    InsetTextInBorderBox(doc, &format);
    if (inBody && s.sectionDepth > 0) ShowSectionBackground(&format);
    // The paragraphs of an indented section stand within its margins.
    if (inBody && s.sectionDepth > 0) {
        const int16_t* indents = s.sectionIndents[std::min(s.sectionDepth, kOdfSectionDepth) - 1];
        format.leftIndent = Clamp16(format.leftIndent + indents[0]);
        format.rightIndent = Clamp16(format.rightIndent + indents[1]);
    }
    const int index = FindOrAddParaFormat(doc, &format, -1);
    if (index >= 0 && s.currentTarget) s.currentTarget->paraFormat = index;
    SetOdfParagraphCharProperties(OdfMarkFormat(format));
}

namespace {

void ApplySectionStyle(OdfStyle* style) {
    OpenDocumentParse& s = OdfState();
    if (style->pageFormat.columnCount == 0) MakeDefaultPageFormat(s.document, &style->pageFormat);
    const int index = FindOrAddPageFormat(s.document, &style->pageFormat, 0);
    if (index < 0) return;
    s.pendingParagraphFlags |= kPendingSectionBreak;
    s.pendingPageFormat = index;
    s.pendingSection = -1;
    s.pendingApply = 1;
}

// The master page's header or footer story into the section's frame.
void PlaceHeaderFooter(Document* doc, int section, int set, int header, Story* story, const OdfStyle* layout) {
    if (!story) return;
    FrameObject* frame = GetHeaderFooterFrame(doc, section, set, header, -1);
    if (!frame) return;
    const Section& sec = doc->sections.items[section];
    const int16_t* hf = layout ? layout->headerFooter : nullptr;
    const int left = hf ? hf[header ? kOdfHeaderLeft : kOdfFooterLeft] : 0;
    const int right = hf ? hf[header ? kOdfHeaderRight : kOdfFooterRight] : 0;
    const int spacing = hf ? hf[header ? kOdfHeaderSpacing : kOdfFooterSpacing] : 0;
    frame->innerDistances[0] = int16_t(sec.marginLeft + left);
    frame->innerDistances[2] = int16_t(sec.marginRight + right);
    // Spacing that the content takes up when it outgrows the least height
    // is not kept on top of the content.
    const bool dynamic = layout && (layout->pageFlags & (header ? kOdfHeaderDynamic : kOdfFooterDynamic));
    const int kept = dynamic ? 0 : spacing;
    frame->innerDistances[1] = int16_t(header ? sec.marginTop : kept);
    frame->innerDistances[3] = int16_t(header ? kept : sec.marginBottom);
    // The distances are from the page's edges.
    frame->frameFlags |= kFrameSizeAutoWidth;
    // A footer's text starts at the top of its area, as a header's does,
    // also when the area is taller than the text.
    frame->verticalAlignment = 0;
    const uint32_t exact = header ? kOdfHeaderExact : kOdfFooterExact;
    const int least = hf ? hf[header ? kOdfHeaderHeight : kOdfFooterHeight] : 0;
    if (layout && !(layout->pageFlags & exact) && least > 0) {
        // The least height holds the spacing: the content and its spacing
        // grow the area beyond it.
        frame->frameFlags |= kFrameSizeLeastHeight;
        frame->minHeight = least + (header ? sec.marginTop : sec.marginBottom);
    }
    if (layout && (layout->pageFlags & exact)) {
        const int height = hf[header ? kOdfHeaderHeight : kOdfFooterHeight] + (header ? sec.marginTop : sec.marginBottom);
        frame->frameFlags &= uint16_t(~kFrameSizeAutoHeight);
        frame->frameHeight = frame->minHeight = frame->maxHeight = height > 0 ? height : 0;
    }
    Story* copy = CopyStory(doc, kStoryFrame, frame, doc, story, 1, 0);
    if (!copy) return;
    DeleteStory(frame->story);
    frame->story = copy;
}

}  // namespace

void SetOdfParagraphCharProperties(const CharFormat& f) {
    OpenDocumentParse& s = OdfState();
    OdfCharProperties& p = s.paragraphCharProperties;
    ClearOdfCharProperties(&p);
    p.font = f.westernFont;
    p.size = f.westernSize;
    p.bold = (f.attrFlags & kCharWeightBits) == 7 ? 1 : 0;
    p.italic = (f.attrFlags & kCharItalic) ? 1 : 0;
    p.underline = (f.attrFlags & 0x30) ? 1 : 0;
    p.doubleUnderline = (f.attrFlags & 0x40) ? 1 : 0;
    p.asianBold = (f.extraFlags & 0x1) ? 1 : 0;
    p.asianItalic = (f.extraFlags & 0x2) ? 1 : 0;
    p.complexBold = (f.extraFlags & 0x4) ? 1 : 0;
    p.complexItalic = (f.extraFlags & 0x8) ? 1 : 0;
    p.color = f.textColour;
    p.backgroundColor = f.backgroundColour;
    p.smallCaps = f.widthScaling;
    p.positionSize = f.raisedSize;
    p.positionShift = f.baselineShift;
    p.letterSpacing = f.attrByteB;
    p.scale = f.attrByteC;
    p.hidden = (f.attrFlags & kCharHidden) ? 1 : 0;
    p.strike = (f.attrFlags & kCharStrike) ? 1 : 0;
    ClearOdfCharProperties(&s.runCharProperties);
}

void ApplyOdfNamedStyle(const wchar_t* name, int family, int lookUp, int push) {
    OpenDocumentParse& s = OdfState();
    if (!lookUp) {
        if (s.spanDepth <= 0) return;
        --s.spanDepth;
        const OdfCharProperties saved = s.spanStack[s.spanDepth];
        ApplySpanRecord(saved, nullptr);
        return;
    }
    OdfStyle* style = FindOdfStyle(name, family);
    if (!style) return;
    switch (family) {
    case kOdfFamilyParagraph: ApplyOdfParagraphStyle(style); break;
    case kOdfFamilyText:
        if (push) {
            if (s.spanDepth >= kOdfSpanDepth) return;
            OdfCharProperties* pushed = &s.spanStack[s.spanDepth++];
            ClearOdfCharProperties(pushed);
            ApplySpanRecord(style->charProperties, pushed);
        } else {
            ApplySpanRecord(style->charProperties, nullptr);
        }
        break;
    case kOdfFamilySection: ApplySectionStyle(style); break;
    case kOdfFamilyTable:
    case kOdfFamilyTableColumn:
    case kOdfFamilyTableRow:
    case kOdfFamilyTableCell: ApplyOdfTableStyle(style); break;
    default: break;
    }
}

void BuildOdfSection(OdfStyle* masterPage, int replaceFirst, int32_t* sectionOut, int32_t* pageFormatOut) {
    OpenDocumentParse& s = OdfState();
    Document* doc = s.document;
    // The last master page of the chain of next pages, no page twice.
    OdfStyle* last = masterPage;
    int steps = 0;
    std::vector<bool> passed(size_t(s.styleCount), false);
    passed[size_t(masterPage - s.styles)] = true;
    for (int next = last->nextMasterPage; next >= 0 && next < s.styleCount && !passed[size_t(next)];
         next = last->nextMasterPage) {
        passed[size_t(next)] = true;
        last = &s.styles[next];
        ++steps;
    }
    OdfStyle* layout = last->pageLayout >= 0 && last->pageLayout < s.styleCount ? &s.styles[last->pageLayout] : nullptr;
    PageFormat pageFormat;
    if (layout && layout->pageFormat.columnCount) pageFormat = layout->pageFormat;
    else MakeDefaultPageFormat(doc, &pageFormat);
    if (layout) layout->pageFormat = pageFormat;
    const int pageFormatIndex = FindOrAddPageFormat(doc, &pageFormat, 0);

    Section section = doc->sections.items[0];
    section.frameSets = nullptr;
    section.frameSetCount = 0;
    section.objectLayer = nullptr;
    section.useCount = 0;
    if (layout) {
        const OdfPageGeometry& g = layout->pageGeometry;
        // A layout that leaves the page size open keeps the document's.
        if (g.width > 0 && g.height > 0) {
            section.pageWidth = g.width;
            section.pageHeight = g.height;
        }
        section.marginLeft = g.marginLeft;
        section.marginTop = g.marginTop;
        section.marginRight = g.marginRight;
        section.marginBottom = g.marginBottom;
        MakeSectionPageSound(&section);
        section.orientation = uint16_t(g.orientation & kOrientationLandscape);
        section.flags = (g.orientation & kOdfPageVertical) ? section.flags | kSectionVerticalText
                                                           : section.flags & ~kSectionVerticalText;
        if (g.firstPageNumber > 0) {
            section.pageNumberStart = g.firstPageNumber;
            section.flags = (section.flags | kSectionRestartPages) & ~kSectionRestartNotSet;
        }
    }
    section.titlePage = int16_t(steps > 0 ? 1 : 0);
    const uint32_t usage = layout ? layout->pageFlags & kOdfPageUsageMask : 0;
    uint32_t start = usage == kOdfPageLeft ? 0 : usage == kOdfPageRight ? 1 : 2;
    const bool leftStories = last->headerLeft || last->footerLeft;
    section.flags &= ~(kSectionStartKind | kSectionStartNotSet | kSectionFacingPages | kSectionFacingNotSet);
    section.flags |= start | (leftStories ? kSectionFacingPages : 0);
    int index;
    if (replaceFirst && doc->sections.count == 1) {
        Section& first = doc->sections.items[0];
        section.frameSets = first.frameSets;
        section.frameSetCount = first.frameSetCount;
        section.objectLayer = first.objectLayer;
        section.useCount = first.useCount;
        first = section;
        index = 0;
        // The first section's pages (their columns) are the document's
        // first page format, which paragraphs start with.
        if (doc->pageFormats.count > 0) {
            pageFormat.number = doc->pageFormats.items[0].number;
            doc->pageFormats.items[0] = pageFormat;
        }
    } else {
        index = AddSection(doc, &section);
    }
    if (index >= 0 && layout) {
        if (layout->pageFlags & kOdfHeaderPresent) {
            PlaceHeaderFooter(doc, index, 0, 1, last->header, layout);
            if (last->headerLeft) PlaceHeaderFooter(doc, index, 1, 1, last->headerLeft, layout);
        }
        if (layout->pageFlags & kOdfFooterPresent) {
            PlaceHeaderFooter(doc, index, 0, 0, last->footer, layout);
            if (last->footerLeft) PlaceHeaderFooter(doc, index, 1, 0, last->footerLeft, layout);
        }
    }
    // The objects anchored in the master page's headers and footers.
    if (index >= 0 && last->drawingPage && !doc->sections.items[index].objectLayer) {
        last->drawingPage->AddRef();
        doc->sections.items[index].objectLayer = last->drawingPage;
    }
    if (sectionOut) *sectionOut = index;
    if (pageFormatOut) *pageFormatOut = pageFormatIndex;
}
