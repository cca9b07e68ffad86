// Paragraphs of the reader: text collects in one buffer, and a paragraph
// end turns the current destination's part of it into a Paragraph with
// its interned format, in the body or in the cell being filled.
#include <cstring>

#include "base/int_math.h"
#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/tab_list.h"
#include "docmodel/page_formats.h"
#include "rtf/reader/rtf_reader.h"
#include "base/unit_scan.h"

namespace {

int GrowText(RtfReader* r, int needed) {
    if (needed < r->textCapacity) return 0;
    int capacity = ((r->textCapacity + (needed - r->textLength) + 1024) / 512) * 512;
    if (capacity <= needed) capacity = ((needed + 1024) / 512) * 512;
    auto* grown = static_cast<uint16_t*>(ReallocMem(r->textBuffer, uint32_t(capacity) * 2, 1));
    if (!grown) return 1;
    r->textBuffer = grown;
    r->textCapacity = capacity;
    return 0;
}

int CheckLength(RtfReader* r) {
    if (r->textLength >= kRtfParagraphCommitLength && !CommitRtfParagraph(r)) return 1;
    return 0;
}

// The paragraph before the story's closing sentinel, found from a hint.
Paragraph* LastBeforeSentinel(Story* story, Paragraph* hint) {
    if (hint && hint->next && !hint->next->next) return hint;
    Paragraph* p = story->first;
    if (!p || !p->next) return nullptr;
    while (p->next && p->next->next) p = p->next;
    return p;
}

// The document's first page format with the columns read; -1 without memory.
int InternRtfPageFormat(RtfReader* r) {
    Document* doc = r->document;
    PageFormat f;
    if (doc->pageFormats.count > 0) f = doc->pageFormats.items[0];
    else MakeDefaultPageFormat(doc, &f);
    // One plain column is the document's own layout.
    if (r->columnCount > 1 || r->columnLine || r->columnsUneven) {
        f.columnCount = uint16_t(r->columnCount > 0 ? r->columnCount : 1);
        f.columnSpacing = uint16_t(r->columnSpacing);
        InitBorderLines(&f.separator, 1);
        f.separator.type = uint8_t(r->columnLine ? 1 : 0);
        std::memset(f.columnWidths, 0, sizeof f.columnWidths);
        std::memset(f.columnGaps, 0, sizeof f.columnGaps);
        if (r->columnsUneven) {
            f.flags &= uint16_t(~kPageColumnsEven);
            // Column i (from 1) of the file is entry i - 1.
            for (int i = 1; i <= 15 && i <= f.columnCount; ++i) {
                f.columnWidths[i - 1] = uint16_t(r->columnWidths[i]);
                f.columnGaps[i - 1] = uint16_t(r->columnSpaces[i]);
            }
        } else {
            f.flags |= kPageColumnsEven;
            f.columnGaps[0] = f.columnSpacing;
        }
    }
    if (r->lineNumberStep > 0) {
        f.flags = uint16_t((f.flags & ~kRtfLinesRestartMask) | kRtfLinesOn | r->lineNumberRestart);
        f.value92 = r->lineNumberStep;
        if (r->lineNumberDistance > 0) f.value20 = r->lineNumberDistance;
        f.value22 = r->lineNumberStart;
    }
    return FindOrAddPageFormat(doc, &f, 0);
}

// The first body paragraph of a new section starts it; a paragraph after
// a change of columns takes the new page format.
void ApplySectionState(RtfReader* r, Paragraph* para) {
    StartRtfSection(r, 1);
    if (r->sectionStartIndex > 0) {
        para->flags |= kParaSectionStart;
        r->sectionStartIndex = 0;
    }
    para->section = uint16_t(r->currentSection);
    if (r->columnsChanged || r->pageFormatIndex < 0) {
        const int index = InternRtfPageFormat(r);
        if (index >= 0 && index != r->pageFormatIndex) {
            if (r->pageFormatIndex >= 0 || index != 0) para->flags |= kParaOwnPageFormat;
            r->pageFormatIndex = index;
        }
        r->columnsChanged = 0;
    }
    para->pageFormat = uint16_t(r->pageFormatIndex > 0 ? r->pageFormatIndex : 0);
}

}  // namespace

void ResetRtfLineNumbering(RtfReader* r) {
    if (r->lineNumberStep > 0) r->columnsChanged = 1;
    r->lineNumberStep = 0;
    r->lineNumberDistance = 0;  // the page format's own
    r->lineNumberStart = 1;
    r->lineNumberRestart = kRtfLinesPerPage;
}

void ResetRtfColumns(RtfReader* r) {
    if (r->columnCount > 1 || r->columnLine || r->columnsUneven) r->columnsChanged = 1;
    r->columnCount = 1;
    r->columnSpacing = 300;
    r->columnLine = 0;
    r->columnsUneven = 0;
    r->columnNumber = 1;
    std::memset(r->columnWidths, 0, sizeof r->columnWidths);
    std::memset(r->columnSpaces, 0, sizeof r->columnSpaces);
}

namespace {

// A continuous break between sections whose pages are alike goes on in the
// section before: a section of its own would start a new page. (A title
// page asked for there has no page of its own to apply to.)
bool ContinuesSection(const RtfReader* r, const Section& s) {
    const Document* doc = r->document;
    if ((r->sectionStart & 3) != 3 || r->currentSection < 0 || r->currentSection >= doc->sections.count) return false;
    Section c = doc->sections.items[r->currentSection];
    // The first section takes its page at the import's end.
    if (r->currentSection == 0) ApplyRtfFirstSectionPage(r, &c);
    constexpr uint32_t kNumbering = kSectionRestartPages | kSectionRestartNotSet;
    return s.pageWidth == c.pageWidth && s.pageHeight == c.pageHeight && s.marginLeft == c.marginLeft &&
           s.marginTop == c.marginTop && s.marginRight == c.marginRight && s.marginBottom == c.marginBottom &&
           s.orientation == c.orientation && (s.flags & kSectionVerticalText) == (c.flags & kSectionVerticalText) &&
           (s.flags & kNumbering) == (c.flags & kNumbering) &&
           (!(s.flags & kSectionRestartPages) || s.pageNumberStart == c.pageNumberStart);
}

}  // namespace

namespace {

// The document's page words, then those the section gave itself.
void ApplySectionPage(const RtfReader* r, Section* s, int16_t width, int16_t height, const int16_t* margins) {
    s->pageWidth = width > 0 ? width : r->pageWidth;
    s->pageHeight = height > 0 ? height : r->pageHeight;
    s->marginLeft = margins[0] > 0 ? margins[0] : r->marginLeft;
    s->marginTop = margins[1] > 0 ? margins[1] : r->marginTop;
    s->marginRight = margins[2] > 0 ? margins[2] : r->marginRight;
    s->marginBottom = margins[3] > 0 ? margins[3] : r->marginBottom;
    MakeSectionPageSound(s);
}

}  // namespace

void CloseRtfFirstSection(RtfReader* r) {
    if (r->firstSectionClosed) return;
    r->firstSectionClosed = 1;
    r->firstSectionPageWidth = r->sectionPageWidth;
    r->firstSectionPageHeight = r->sectionPageHeight;
    std::memcpy(r->firstSectionMargins, r->sectionMargins, sizeof r->firstSectionMargins);
    r->firstSectionLandscape = r->sectionLandscape;
    r->firstSectionVertical = r->sectionVertical;
}

void ApplyRtfFirstSectionPage(const RtfReader* r, Section* s) {
    const bool closed = r->firstSectionClosed != 0;
    ApplySectionPage(r, s, closed ? r->firstSectionPageWidth : r->sectionPageWidth,
                     closed ? r->firstSectionPageHeight : r->sectionPageHeight,
                     closed ? r->firstSectionMargins : r->sectionMargins);
    if (r->landscape || (closed ? r->firstSectionLandscape : r->sectionLandscape)) s->orientation = kOrientationLandscape;
    const bool vertical = (closed ? r->firstSectionVertical : r->sectionVertical) != 0;
    s->flags = (s->flags & ~kSectionVerticalText) | (vertical ? kSectionVerticalText : 0);
}

int StartRtfSection(RtfReader* r, int fromBody) {
    if (!r->sectionPending) return r->currentSection;
    Document* doc = r->document;
    r->sectionPending = 0;
    Section s = doc->sections.items[0];
    s.objectLayer = nullptr;
    s.frameSets = nullptr;
    s.frameSetCount = 0;
    s.useCount = 0;
    ApplySectionPage(r, &s, r->sectionPageWidth, r->sectionPageHeight, r->sectionMargins);
    if (r->sectionLandscape) s.orientation = kOrientationLandscape;
    s.flags = (s.flags & ~kSectionVerticalText) | (r->sectionVertical ? kSectionVerticalText : 0);
    s.titlePage = int16_t(r->titlePage ? 1 : 0);
    if (r->sectionPageNumberStart > 0) {
        s.pageNumberStart = int16_t(r->sectionPageNumberStart);
        s.flags = (s.flags | kSectionRestartPages) & ~kSectionRestartNotSet;
    } else if (r->sectionPageNumberStart < 0) {
        s.flags &= ~(kSectionRestartPages | kSectionRestartNotSet);
    }
    s.flags = (s.flags & ~(kSectionStartKind | kSectionStartNotSet)) | uint32_t(r->sectionStart & 3);
    // A header or footer of its own needs a section of its own.
    if (fromBody && ContinuesSection(r, s)) return r->currentSection;
    const int index = AddSection(doc, &s);
    if (index > 0 && index <= 0xFFFF) {
        r->currentSection = index;
        r->sectionStartIndex = index;
    }
    return r->currentSection;
}

int AppendRtfTextUnit(RtfReader* r, uint16_t unit) {
    if (r->textLength + 1 >= r->textCapacity) {
        int capacity = (r->textCapacity / 512) * 512 + 1024;
        auto* grown = static_cast<uint16_t*>(ReallocMem(r->textBuffer, uint32_t(capacity) * 2, 1));
        if (!grown) return 1;
        r->textBuffer = grown;
        r->textCapacity = capacity;
    }
    r->textBuffer[r->textLength++] = unit;
    return CheckLength(r);
}

int AppendRtfText(RtfReader* r, const uint16_t* units, int count) {
    if (count > 0) {
        if (GrowText(r, r->textLength + count)) return 1;
        std::memcpy(r->textBuffer + r->textLength, units, size_t(count) * 2);
        r->textLength += count;
    }
    return CheckLength(r);
}

int InitRtfBorderLine(BorderLine* line) {
    std::memset(line, 0, sizeof *line);
    line->width = 25;
    line->gap = 25;
    line->secondWidth = 25;
    return 0;
}

void ResetRtfGroupBorders(RtfReaderGroupState* g) {
    std::memset(&g->borders, 0, sizeof g->borders);
    InitRtfBorderLine(&g->borders.between);
    InitRtfBorderLine(&g->borders.borders.top);
    InitRtfBorderLine(&g->borders.borders.bottom);
    InitRtfBorderLine(&g->borders.borders.left);
    InitRtfBorderLine(&g->borders.borders.right);
    g->borders.extentMode = 2;
    g->borders.shading.pattern = 0;
    g->borders.shading.colour1 = 0;
    g->borders.shading.colour2 = 7;
    g->borders.shading.percent = 100;
    g->borders.shading.percent2 = 100;
}

int ResetRtfParagraphFormat(RtfReader* r) {
    RtfReaderGroupState* g = r->groupState;
    std::memset(&g->paraFormat, 0, sizeof g->paraFormat);
    g->paraFormat.flags = uint16_t(r->widowControl ? 0x204 : 0x4);
    g->widowControlGiven = 0;
    ResetRtfGroupBorders(g);
    ClearRtfFramePosition(&r->framePosition);
    g->tabCount = 0;
    g->pendingTabKind = 0;
    g->pendingTabLeader = 0;
    std::memset(&g->numbering, 0, sizeof g->numbering);
    g->numbering.type = kNumberingNone;
    g->listOverride = 0;
    g->listLevel = 0;
    std::memset(&g->legacy, 0, sizeof g->legacy);
    g->legacy.kind = 23;
    g->legacy.start = 1;
    g->legacyLevel = 0;
    std::memset(&g->paraChange, 0, sizeof g->paraChange);
    g->paraChangeOldFormat = -1;
    std::memset(&g->numberingRevision, 0, sizeof g->numberingRevision);
    r->table.inTable = 0;
    r->table.nestingLevel = 1;
    return 0;
}

int CommitRtfParagraphFormat(RtfReader* r, int fromGroup, int* charFormatOut) {
    RtfReaderGroupState* g = r->groupState;
    Document* doc = r->document;
    ParaFormat pf = g->paraFormat;
    pf.mask = 0;

    // Borders and shading.
    BorderFormat borders = g->borders;
    if (borders.shading.pattern == 0 && borders.shading.colour1 == 0 && borders.shading.colour2 != 7) {
        borders.shading.pattern = 1;
        borders.shading.percent = 0;
    }
    const bool anyLine = borders.between.type || borders.borders.top.type || borders.borders.bottom.type ||
                         borders.borders.left.type || borders.borders.right.type;
    if (anyLine || borders.shading.pattern) {
        int b = FindOrAddBorderFormat(doc, &borders);
        if (b >= 0) pf.borderFormat = int16_t(b);
    }

    // The paragraph mark's character format.
    // The paragraph's first run was resolved when it was committed: resolved
    // again here, its script variants would take the words of the group the
    // mark stands in (those under \rtlch and the like were lost).
    const bool fresh = fromGroup || r->atParagraphStart;
    CharFormat base = fresh ? g->charFormat : r->paragraphStart;
    if (fresh) ResolveRtfScriptVariants(r, &base);
    if (base.asianFont < 0) base.asianFont = int16_t(MappedDefaultFont(r));
    if (base.complexFont < 0) base.complexFont = int16_t(MappedDefaultFont(r));
    bool defaulted = false;
    if (base.westernFont < 0) {
        base.westernFont = int16_t(MappedDefaultFont(r));
        defaulted = true;
    }
    base.hyperlink = 0;

    // Numbering of the paragraph.
    NumberingDef numbering = g->numbering;
    if (numbering.type == 0) numbering.type = kNumberingNone;
    if (r->fromHtmlConverter && pf.firstLineIndent == -numbering.indent && pf.leftIndent == 0) {
        numbering.type = kNumberingNone;
        pf.firstLineIndent = 0;
    }
    if (!ApplyRtfListToParagraph(r, &pf) && !g->listOverride) ApplyRtfLegacyNumbering(r, &pf, &numbering, base);
    if (pf.listStyle > 0) {
        if (pf.listStyle >= doc->listStyles.count) pf.listStyle = 0;
        if (pf.listLevel < 1) pf.listLevel = 1;
        if (pf.listLevel > 9) pf.listLevel = 9;
        const ListStyle* style = pf.listStyle > 0 ? doc->listStyles.items[pf.listStyle] : nullptr;
        if (style) {
            const ListLevel& level = style->levels[pf.listLevel - 1];
            const NumberingDef* def = GetNumberingDef(doc, level.definition);
            // The list's indent serves a paragraph that gives none of its
            // own; a left indent of 0 that the paragraph gives stays.
            if (pf.leftIndent == 0 && !r->leftIndentGiven) pf.leftIndent = int16_t(def->indent + level.levelIndent);
            if (!r->prescanning) pf.firstLineIndent = int16_t(pf.firstLineIndent + def->indent);
        }
    } else if (numbering.type != kNumberingNone) {
        if (numbering.type == kNumberingNumbered && numbering.numberStyle != r->lastNumberStyle) {
            r->lastNumberStyle = numbering.numberStyle;
            numbering.start = 1;
        }
        // A label without a room of its own (WordPad writes \pnindent0)
        // stands in the paragraph's hang, its text at the left indent as
        // the label's tab takes it there; without a hang, the left indent.
        if (numbering.indent == 0) numbering.indent = pf.firstLineIndent < 0 ? int16_t(-pf.firstLineIndent) : pf.leftIndent;
        int n = AddNumberingDef(doc, &numbering);
        if (n >= 0) pf.numberingDef = int16_t(n);
        pf.firstLineIndent = int16_t(pf.firstLineIndent + numbering.indent);
    }

    // Line spacing.
    uint16_t ls = uint16_t(pf.lineSpacing);
    if (ls == 0) {
        pf.lineSpacing = 100;
    } else if ((ls & 0xC000) == 0) {
        int size = base.westernSize > 0 ? base.westernSize : 200;
        pf.lineSpacing = int16_t(MulDivRound(ls, 50, size));
    } else if ((ls & 0xC000) == 0xC000) {
        int p = ls & 0x3FFF;
        pf.lineSpacing = int16_t(p ? p : 100);
    }

    int cf = FindOrAddCharFormat(doc, &base, 0);
    if (cf < 0) cf = 0;
    pf.markFormat = int16_t(cf);
    if (charFormatOut) *charFormatOut = cf;
    if (defaulted && !r->defaultFontKnown) NoteDefaultFontFormat(r, cf);

    // Tab stops.
    TabStop stops[kRtfMaxTabs];
    TabList tabs;
    tabs.count = int16_t(g->tabCount < kRtfMaxTabs ? g->tabCount : kRtfMaxTabs);
    tabs.defaultDistance = int16_t(r->defaultTabDistance);
    tabs.stops = stops;
    for (int i = 0; i < tabs.count; ++i) {
        stops[i].kind = g->tabKinds[i];
        stops[i].leader = g->tabLeaders[i];
        stops[i].position = g->tabPositions[i];
    }
    int t = FindOrAddTabList(doc, &tabs);
    pf.tabList = int16_t(t < 0 ? 0 : t);
    if (pf.paraStyle < 0 || pf.paraStyle >= doc->paraStyles.count) pf.paraStyle = 0;
    // Without memory for a revision record the paragraph goes unmarked.
    CommitRtfNumberingRevision(r, fromGroup, &pf);
    ApplyRtfParagraphRevisions(r, &pf);
    // An attribute field's alignment holds for the next paragraph.
    if (r->pendingAlignment && !r->committingOldFormat) {
        pf.flags = uint16_t((pf.flags & ~3) | (r->pendingAlignment - 1));
        r->pendingAlignment = 0;
    }
    int index = FindOrAddParaFormat(doc, &pf, 0);
    return index < 0 ? 0 : index;
}

Paragraph* AppendRtfParagraph(RtfReader* r, Story* story, int makeFirst, const uint16_t* units, int count) {
    Document* doc = r->document;
    if (count > 0 && units[count - 1] == 0) --count;
    if (count > kMaxParagraphUnits) count = kMaxParagraphUnits;
    Paragraph* para = NewParagraph(doc, count, 0);
    if (!para) return nullptr;
    if (count) std::memcpy(para->text, units, size_t(count) * 2);
    para->text[count] = 0;
    para->paraFormat = uint16_t(CommitRtfParagraphFormat(r, 0, nullptr));
    (void)makeFirst;
    Paragraph* after = LastBeforeSentinel(story, story == &doc->body ? r->lastBodyParagraph : nullptr);
    // Only the sentinel so far (no paragraph before it): the new paragraph
    // becomes the first.
    SpliceNodeChain(story, after, para);
    if (story == &doc->body) r->lastBodyParagraph = para;
    const uint16_t kind = r->groupState->destination;
    if (kind == kDestFieldResult13) para->flags |= 0x100;
    if (kind == kDestFieldResult15) para->flags |= 0x80;
    for (int i = 0; i < count;) {
        // Text passes four units at a time up to the next escape or end.
        i += int(FirstCharacterBelow<2>(reinterpret_cast<const uint8_t*>(para->text + i), uint32_t(count - i), 4));
        if (i >= count) break;
        uint16_t u = para->text[i];
        if (u == 0) break;
        if (u == kEscFormat) {
            i += kFormatEscUnits;
        } else if (u == kEscObject) {
            para->flags |= 2;
            break;
        } else if (u == kEscField) {
            i += EscapeUnitsAt(para->text, i);
        } else {
            ++i;
        }
    }
    return para;
}

RtfReaderGroupState* RtfParagraphHome(RtfReaderGroupState* g) {
    RtfReaderGroupState* home = g;
    while (home->outer && (home->destination == kDestField || home->destination == kDestFieldResult13 ||
                           home->destination == kDestFieldResult15))
        home = home->outer;
    if (home != g && (home->destination == kDestText || home->destination == kDestHeader ||
                      home->destination == kDestFooter || home->destination == kDestAnnotation ||
                      home->destination == kDestShapeText || home->destination == kDestDrawingText))
        return home;
    return g;
}

Paragraph* CommitRtfParagraph(RtfReader* r) {
    if (CommitRtfCharacterFormat(r)) return nullptr;
    CheckRtfFrameContinuity(r);
    RtfReaderGroupState* g = r->groupState;
    Document* doc = r->document;
    // A paragraph that ends inside a field result belongs to the story
    // around the field, from that story's paragraph start.
    const RtfReaderGroupState* home = RtfParagraphHome(g);
    uint16_t kind = home->destination;
    int start = home->destinationStart;
    if (start > r->textLength) start = r->textLength;
    Paragraph* para = nullptr;
    Story* story = &doc->body;
    if (kind == kDestHeader || kind == kDestFooter) story = GetRtfHeaderFooterStory(r);
    if (kind == kDestAnnotation) story = GetRtfAnnotationStory(r);
    if (kind == kDestShapeText || kind == kDestDrawingText) story = GetRtfTextFrameStory(r);
    if (kind == kDestFootnote) {
        if (PrepareRtfFootnoteParagraph(r, &story)) return nullptr;
        start = g->destinationStart;
    }
    if (!story ||
        (g->destinationState != 0 && g->destinationState != 20 && g->destination != kDestField)) {
        // Text of destinations that do not reach the document yet is dropped
        // here; the paragraph node is not made.
        r->textLength = start;
        r->atParagraphStart = 1;
        static Paragraph dropped;
        return &dropped;
    }
    if (r->dropCapState == 1 && kind == kDestText && story == &doc->body && !r->table.inTable) {
        KeepRtfDropCapLetter(r, start);
        r->textLength = start;
        r->atParagraphStart = 1;
        static Paragraph keptForTheNext;
        return &keptForTheNext;
    }
    if (r->table.inTable) {
        story = BeginRtfCellStory(r);
        if (!story) return nullptr;
    } else if (RtfTableOpen(r)) {
        if (EndRtfTable(r)) return nullptr;
    }
    // Positioned paragraphs of the body, headers and footers go to the
    // text box of their frame; one placed like the paragraph before, in the
    // same story, joins that paragraph's box.
    const bool framesHere = (kind == kDestText && story == &doc->body) ||
                            ((kind == kDestHeader || kind == kDestFooter) && g->destination == kind);
    if (framesHere && !r->table.inTable && (r->framePosition.present || r->previousFramePosition.present)) {
        const Story* home = story;
        if (!r->previousFramePosition.present || !r->frameStory || r->frameHome != home) {
            r->frameStory = nullptr;
            if (!r->dropCapState && CreateRtfFrameTextBox(r, story)) return nullptr;
        } else {
            ResetRtfGroupBorders(g);
        }
        if (r->frameStory) story = r->frameStory;
    }
    para = AppendRtfParagraph(r, story, 0, r->textBuffer + start, r->textLength - start);
    if (para && (kind == kDestHeader || kind == kDestFooter))
        if (auto* hf = static_cast<RtfHeaderFooterRecord*>(RtfDestinationRecord(r->groupState, kDestHeader, kDestFooter)))
            hf->hfLastParagraph = para;
    if (!para) return nullptr;
    if (r->dropCapState == 4 && story == &doc->body && AttachRtfDropCap(r, para)) return nullptr;
    if (story == &doc->body) ApplySectionState(r, para);
    // A page or column break waits for the next paragraph of the main
    // text: the text of a shape anchored in between does not take it.
    if ((r->sectionFlags & 0x4) && kind == kDestText) {
        para->flags |= 0x0004;  // the paragraph starts on a new page
        r->sectionFlags &= ~0x4u;
    }
    if ((r->sectionFlags & 0x80) && kind == kDestText) {
        para->flags |= 0x0040;  // the paragraph starts a new column
        r->sectionFlags &= ~0x80u;
    }
    if (kind == kDestFootnote)
        if (auto* note = static_cast<RtfFootnoteRecord*>(RtfDestinationRecord(g, kDestFootnote))) note->markState = 0;
    // Only body paragraphs carry a frame on to the next one.
    if (r->framePosition.present && story == r->frameStory) r->previousFramePosition = r->framePosition;
    r->textLength = start;
    r->atParagraphStart = 1;
    return para;
}
