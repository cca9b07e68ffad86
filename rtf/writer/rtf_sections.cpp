// Section breaks before the body paragraphs that start a section or a new
// column layout: the break kind, columns, the page and margins where they
// differ from the first section, page numbering, header and footer
// distances and the section's headers and footers; and the mail-merge
// data-source field.
#include <cwchar>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docstruct/inline_object.h"
#include "rtf/writer/rtf_first_page_boxes.h"
#include "rtf/writer/rtf_writer.h"
#include "shapes/frame_object_shapes.h"
#include "shapes/text_box_shape.h"
#include "docstruct/header_footer_sets.h"
#include "docmodel/page_formats.h"

using namespace rtfkw;

namespace {

constexpr uint16_t kForcedPageBreak = 0x0004;

const PageFormat* PageFormatAt(const RtfWriter* w, int index) {
    const Document* doc = w->document;
    if (index < 0 || index >= doc->pageFormats.count) return nullptr;
    return &doc->pageFormats.items[index];
}

FrameObject* AsTextFrame(InlineObject* object) {
    if (!object || object->type != kObjectFrame) return nullptr;
    auto* frame = static_cast<FrameObject*>(object);
    return frame->story ? frame : nullptr;
}

int WriteColumns(RtfWriter* w, const PageFormat* g) {
    if (!g || g->columnCount <= 1) return 0;
    if (WriteRtfWordValue(w, kCols, g->columnCount) || WriteRtfWordValue(w, kColsx, TwipsFromUnits(g->columnSpacing))) return 1;
    if (!(g->flags & kPageColumnsEven)) {
        for (int i = 1; i <= g->columnCount && i <= kPageColumnsMax; ++i)
            if (WriteRtfWordValue(w, kColno, i) || WriteRtfWordValue(w, kColw, TwipsFromUnits(g->columnWidths[i - 1])) ||
                WriteRtfWordValue(w, kColsr, TwipsFromUnits(g->columnGaps[i - 1])))
                return 1;
    }
    return g->separator.type != 0 ? WriteRtfWord(w, kLinebetcol) : 0;
}

}  // namespace

int WriteRtfHeaderFooterText(RtfWriter* w, InlineObject* object, int word) {
    FrameObject* frame = AsTextFrame(object);
    if (!frame) return 0;
    const int savedPage = w->lastPageFormat, savedSection = w->lastSection;
    if (OpenRtfGroup(w)) return 1;
    w->lastParaFormat = w->lastCharFormat = -1;
    w->lastPageFormat = w->lastSection = -2;
    w->needParagraphReset = 1;
    if (WriteRtfWord(w, word) || WriteRtfTextList(w, frame->story, kPar) || CloseRtfGroup(w)) return 1;
    w->lastPageFormat = savedPage;
    w->lastSection = savedSection;
    // The text after it starts from the paragraph defaults again.
    w->needParagraphReset = 1;
    return 0;
}

int WriteRtfHeadersFooters(RtfWriter* w, int sectionIndex) {
    const Document* doc = w->document;
    if (sectionIndex < 0 || sectionIndex >= doc->sections.count) return 0;
    const Section& s = doc->sections.items[sectionIndex];
    // First-page headers and footers are text boxes of the body's page.
    if (s.titlePage > 0) {
        for (int footer = 0; footer < 2; ++footer) {
            TextBoxShape* box =
                FindRtfFirstPageBox(w->document, sectionIndex, footer ? kAnchorFirstPageFooter : kAnchorFirstPageHeader);
            if (box && WriteRtfHeaderFooterText(w, TextBoxFrame(box), footer ? kFooterf : kHeaderf)) return 1;
        }
    }
    if (s.frameSetCount <= 0 || !s.frameSets) return 0;
    const int passes = w->mirrorMargins ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int pair = pass < s.frameSetCount - 1 ? pass : s.frameSetCount - 1;
        const HeaderFooterSet& set = s.frameSets[pair];
        const int headerWord = !w->mirrorMargins ? kHeader : pass == 0 ? kHeaderr : kHeaderl;
        const int footerWord = !w->mirrorMargins ? kFooter : pass == 0 ? kFooterr : kFooterl;
        // The section's floating objects of this side go with their story.
        w->objectSection = sectionIndex;
        w->objectSlot = w->mirrorMargins ? pass : 0;
        int failed = 0;
        for (int footer = 0; footer < 2 && !failed; ++footer) {
            InlineObject* object = footer ? set.footer : set.header;
            FrameObject* frame = AsTextFrame(object);
            w->objectStory = frame ? frame->story : nullptr;
            w->objectFooter = footer;
            if (frame) {
                failed = WriteRtfHeaderFooterText(w, object, footer ? footerWord : headerWord);
            } else if ((w->paragraphObjects = CollectHeaderFooterObjects(w, sectionIndex, w->objectSlot, !footer))) {
                // Objects without text: a header or footer of one empty
                // paragraph that anchors them.
                failed = OpenRtfGroup(w) || WriteRtfWord(w, footer ? footerWord : headerWord) || OpenRtfGroup(w) ||
                         WriteRtfAnchoredShapes(w) || WriteRtfWord(w, kPar) || CloseRtfGroup(w) || CloseRtfGroup(w);
            }
        }
        w->objectStory = nullptr;
        if (failed) return 1;
    }
    return 0;
}

int WriteRtfDataSourceField(RtfWriter* w) {
    if (!w->document || !w->document->merge.dataSourcePath[0]) return 0;
    wchar_t argument[2 * 261 + 1];
    int n = 0;
    for (const wchar_t* p = w->document->merge.dataSourcePath; *p && n < 2 * 261 - 1; ++p) {
        argument[n++] = *p;
        if (*p == L'\\') argument[n++] = L'\\';
    }
    argument[n] = 0;
    if (BeginRtfField(w, 12, argument)) return 1;
    return EndRtfField(w);
}

int WriteRtfSectionChange(RtfWriter* w, int pageFormat, int sectionIndex) {
    Document* doc = w->document;
    if (sectionIndex < 0 || sectionIndex >= doc->sections.count) return 0;
    const bool newSection = sectionIndex != w->lastSection && w->lastSection >= -1;
    const bool newPageFormat = pageFormat != w->lastPageFormat && w->lastPageFormat >= -1;
    if (newSection || newPageFormat) {
        const Section& s = doc->sections.items[sectionIndex];
        const Section& first = doc->sections.items[0];
        const PageFormat* g = PageFormatAt(w, pageFormat);
        if (w->lastWasObjectParagraph && (WriteRtfWord(w, kPard) || WriteRtfWord(w, kPlain))) return 1;
        const bool firstCall = w->lastPageFormat < 0 && w->lastSection < 0;
        if (!firstCall && WriteRtfWord(w, kSect)) return 1;
        if (WriteRtfWord(w, kSectd)) return 1;
        if (newSection && s.titlePage > 0 && WriteRtfWord(w, kTitlepg)) return 1;
        // The break: none within a section (or before the first); else by
        // the section's start kind (0 even page, 1 odd page, 2 new page,
        // 3 none, as the reader keeps it).
        const int start = int(s.flags & kSectionStartKind);
        int breakWord = kSbkpage;
        if ((!newSection || firstCall) && !(g && (g->flags & kForcedPageBreak)))
            breakWord = kSbknone;
        else if (newSection && start == 0)
            breakWord = kSbkeven;
        else if (newSection && start == 1)
            breakWord = kSbkodd;
        else if (newSection && start == 3)
            breakWord = kSbknone;
        if (WriteRtfWord(w, breakWord)) return 1;
        if (w->mirrorMargins &&
            WriteRtfWordValue(w, kGuttersxn, (s.flags & kSectionFacingPages) ? TwipsFromUnits(s.gutter) : 0))
            return 1;
        w->lastSection = sectionIndex;
        if (WriteColumns(w, g)) return 1;
        w->lastPageFormat = pageFormat;
        if ((s.orientation & kOrientationLandscape) && !(s.orientation & kOrientationNotSet) && WriteRtfWord(w, kLndscpsxn))
            return 1;
        if ((s.flags & kSectionVerticalText) && WriteRtfNamedWord(w, "stextflow", 1, 1)) return 1;
        auto differing = [&](int word, int16_t value, int16_t firstValue) {
            return value != firstValue ? WriteRtfWordValue(w, word, TwipsFromUnits(value)) : 0;
        };
        if (differing(kPgwsxn, s.pageWidth, first.pageWidth) || differing(kPghsxn, s.pageHeight, first.pageHeight) ||
            differing(kMarglsxn, s.marginLeft, first.marginLeft) || differing(kMargrsxn, s.marginRight, first.marginRight) ||
            differing(kMargtsxn, s.marginTop, first.marginTop) || differing(kMargbsxn, s.marginBottom, first.marginBottom))
            return 1;
        if ((s.flags & kSectionRestartPages) && s.pageNumberStart > 0) {
            if (WriteRtfWordValue(w, kPgnstarts, s.pageNumberStart)) return 1;
        } else if (WriteRtfWord(w, kPgncont)) {
            return 1;
        }
        if (newSection && s.frameSetCount > 0 && s.frameSets) {
            if (FrameObject* header = AsTextFrame(s.frameSets[0].header))
                if (WriteRtfWordValue(w, kHeadery, TwipsFromUnits(header->innerDistances[1]))) return 1;
            if (FrameObject* footer = AsTextFrame(s.frameSets[0].footer))
                if (WriteRtfWordValue(w, kFootery, TwipsFromUnits(footer->innerDistances[3]))) return 1;
        }
        if (newSection && WriteRtfHeadersFooters(w, sectionIndex)) return 1;
    }
    return WriteRtfDataSourceField(w);
}
