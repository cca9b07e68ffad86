// Section, page setup, document, note, information, style, list, field,
// bookmark, frame, header and footer words, and the table row and cell
// words that drive the table builder.
#include <algorithm>
#include <cstring>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/styles.h"
#include "docmodel/page_formats.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docstruct/table.h"
#include "rtf/reader/rtf_reader.h"

namespace {

int Conv(RtfReader* r) { return RtfTwips(RtfParameter(r)); }
int16_t Clamp16(int v) { return int16_t(v < -32767 ? -32767 : v > 32767 ? 32767 : v); }
int Abs(int v) { return v < 0 ? -v : v; }

}  // namespace

namespace {

// The section's page numbering; the first section's is kept apart, as the
// document's first section is filled at the end.
void SetSectionPageNumberStart(RtfReader* r, int start) {
    r->sectionPageNumberStart = start;
    if (r->currentSection == 0 && !r->sectionPending) r->firstSectionPageNumberStart = start;
    r->sectionFlags |= 0x8;
}

}  // namespace

int HandleRtfSectionWord(RtfReader* r) {
    if (r->groupState->destination != kDestText) return 0;
    const int n = RtfParameter(r);
    switch (r->keywordIndex) {
    case 388: r->sectionMargins[0] = Clamp16(Abs(Conv(r))); r->sectionFlags |= 0x18; break;
    case 393: r->sectionMargins[1] = Clamp16(Abs(Conv(r))); r->sectionFlags |= 0x18; break;
    case 391: r->sectionMargins[2] = Clamp16(Abs(Conv(r))); r->sectionFlags |= 0x18; break;
    case 386: r->sectionMargins[3] = Clamp16(Abs(Conv(r))); r->sectionFlags |= 0x18; break;
    case 441: r->sectionPageWidth = Clamp16(Conv(r)); r->sectionFlags |= 0x18; break;
    case 428: r->sectionPageHeight = Clamp16(Conv(r)); r->sectionFlags |= 0x18; break;
    case 377: r->sectionLandscape = 1; r->sectionFlags |= 0x18; break;
    // Of the text flows only "top to bottom, right to left" sets the
    // lines down the page; the others stay horizontal.
    case kRtfStextflow: r->sectionVertical = n == 1; r->sectionFlags |= 0x18; break;
    case 252:  // facingp
    case 389:  // margmirror: odd and even pages differ, for every section
        for (int i = 0; i < r->document->sections.count; ++i) r->document->sections.items[i].flags |= kSectionFacingPages;
        r->sectionFlags |= 0x18;
        break;
    case 616:  // titlepg: the first section takes it at once
        r->titlePage = 1;
        if (r->currentSection == 0 && !r->sectionPending) r->document->sections.items[0].titlePage = 1;
        break;
    case 429: SetSectionPageNumberStart(r, -1); break;
    case 430:
    case 431:
    case 436: r->pageNumberFormat = 0; break;  // arabic, and letters, which the fields do not show
    case 437: r->pageNumberFormat = 1; break;
    case 432: r->pageNumberFormat = 2; break;
    // A restart keeps a start the section gave already, in whichever order
    // the two words come.
    case 433: SetSectionPageNumberStart(r, r->sectionPageNumberStart > 0 ? r->sectionPageNumberStart : r->pageNumberStart); break;
    case 435: SetSectionPageNumberStart(r, RtfParameterAbsent(r) ? r->pageNumberStart : n); break;
    case 434: r->pageNumberStart = int16_t(RtfParameterAbsent(r) ? 1 : n); break;
    // A new column breaks the page as a new page does (the section's kind
    // stays); only sbknone runs on.
    case 565: if (r->sectionStart == 3) r->sectionStart = 2; r->sectionFlags |= 0x8; break;
    case 567: r->sectionStart = 3; r->sectionFlags |= 0x8; break;
    // The section's start kind: 0 an even page, 1 an odd one.
    case 566: r->sectionStart = 0; r->sectionFlags |= 0x18; break;
    case 568: r->sectionStart = 1; r->sectionFlags |= 0x18; break;
    case 569: r->sectionStart = 2; r->sectionFlags |= 0x18; break;
    case 572:  // sect
        // The break ends the text before it as a paragraph mark does; after
        // a paragraph mark there is nothing to end, unless the section
        // would otherwise hold no paragraph (it is pending, or its header
        // made it and no body paragraph took it yet) or a table is still open.
        if (r->groupState->destinationStart < r->textLength || r->sectionPending || r->sectionStartIndex > 0 ||
            !r->lastBodyParagraph || RtfTableOpen(r)) {
            if (!CommitRtfParagraph(r)) return 1;
        }
        if (r->currentSection == 0) CloseRtfFirstSection(r);
        r->sectionPending = 1;
        r->sectionFlags |= 0x18;
        r->sectionFlags &= ~0x20u;
        break;
    case 573:  // sectd
        r->sectionPageWidth = r->sectionPageHeight = 0;
        std::memset(r->sectionMargins, 0, sizeof r->sectionMargins);
        r->sectionLandscape = 0;
        r->sectionVertical = 0;
        r->titlePage = 0;
        if (r->currentSection == 0 && !r->sectionPending) r->document->sections.items[0].titlePage = 0;
        r->sectionStart = 2;
        r->sectionPageNumberStart = 0;
        r->pageNumberFormat = 0;
        r->sectionFlags |= 0x8;
        ResetRtfColumns(r);
        ResetRtfLineNumbering(r);
        break;
    case 129:  // cols
        r->columnCount = int16_t(n < 1 ? 1 : n > kPageColumnsMax ? kPageColumnsMax : n);
        r->columnsChanged = 1;
        break;
    case 131:  // colsx
        r->columnSpacing = Clamp16(Abs(Conv(r)));
        r->columnsChanged = 1;
        break;
    case 127:  // colno
        r->columnNumber = int16_t(n);
        r->columnsUneven = 1;
        break;
    case 133:  // colw
        if (r->columnNumber >= 1 && r->columnNumber <= 15) r->columnWidths[r->columnNumber] = Clamp16(Abs(Conv(r)));
        r->columnsChanged = 1;
        break;
    case 130:  // colsr
        if (r->columnNumber >= 1 && r->columnNumber <= 15) r->columnSpaces[r->columnNumber] = Clamp16(Abs(Conv(r)));
        r->columnsChanged = 1;
        break;
    case 357:  // linemod
        r->lineNumberStep = int16_t(n < 0 ? 0 : n > 100 ? 100 : n);
        r->columnsChanged = 1;
        break;
    case kRtfLinex:
        r->lineNumberDistance = Clamp16(Abs(Conv(r)));
        r->columnsChanged = 1;
        break;
    case 361:  // linestarts
        r->lineNumberStart = int16_t(n < 1 ? 1 : n > 32767 ? 32767 : n);
        r->columnsChanged = 1;
        break;
    case 356:  // linecont
    case 358:  // lineppage
    case 359:  // linerestart
        r->lineNumberRestart = r->keywordIndex == 359   ? kRtfLinesPerSection
                               : r->keywordIndex == 358 ? kRtfLinesPerPage
                                                        : kRtfLinesContinuous;
        r->columnsChanged = 1;
        break;
    case 355:  // linebetcol
        r->columnLine = 1;
        r->columnsChanged = 1;
        break;
    default: break;  // gutters are not kept
    }
    return 0;
}

int HandleRtfPageSetupWord(RtfReader* r) {
    const int16_t v = Clamp16(Abs(Conv(r)));
    switch (r->keywordIndex) {
    case 423: r->pageWidth = v; r->sectionPageWidth = v; break;
    case 422: r->pageHeight = v; r->sectionPageHeight = v; break;
    case 387: r->marginLeft = v; r->sectionMargins[0] = v; break;
    case 392: r->marginTop = v; r->sectionMargins[1] = v; break;
    case 390: r->marginRight = v; r->sectionMargins[2] = v; break;
    case 385: r->marginBottom = v; r->sectionMargins[3] = v; break;
    case 329: r->landscape = 1; r->sectionLandscape = 1; break;
    default: return 1;
    }
    r->sectionFlags |= 0x18;
    return 0;
}

int HandleRtfDocumentOptionWord(RtfReader* r) {
    if (r->keywordIndex == 314) r->document->compatibilityFlags |= 0x800;
    else if (r->keywordIndex == 403) r->document->compatibilityFlags |= 0x200;
    else return 1;
    return 0;
}

int HandleRtfFootnoteWord(RtfReader* r) {
    Document* doc = r->document;
    const int n = RtfParameter(r);
    switch (r->keywordIndex) {
    case 288:
    case 301: doc->notes.placement = 0; break;
    case 249: doc->notes.placement = 1; break;
    case 247: doc->notes.placement = 2; break;
    case 290: doc->notes.numberFormat = 0; break;
    case 289: doc->notes.numberFormat = 1; break;
    case 291: doc->notes.numberFormat = 2; break;
    case 293: doc->notes.numberFormat = 3; break;
    case 294: doc->notes.numberFormat = 4; break;
    case 292: doc->notes.numberFormat = 5; break;
    case 296: doc->notes.restart = 0; break;
    case 297: doc->notes.restart = 1; break;
    case 295: doc->notes.restart = 2; break;
    case 300: doc->notes.firstNumber = int16_t(n); break;
    case 298:
    case 299:
    case 11:
    case 12: return SetRtfDestination(r, kDestIgnored);
    case 88: {
        r->afterFootnoteMark = 1;
        // A number mark standing in the note's own group, outside any group
        // of its own, is the note's reference mark: the groups after it are
        // its text, none of them the mark.
        RtfReaderGroupState* g = r->groupState;
        if (g->destination == kDestFootnote && g->outer && g->outer->destination != kDestFootnote)
            if (auto* note = static_cast<RtfFootnoteRecord*>(RtfDestinationRecord(g, kDestFootnote)))
                if (note->markState == 1) note->markState = 2;
        break;
    }
    case 279: return BeginRtfFootnote(r);
    case kRtfFtnalt:
        if (r->groupState->destination == kDestFootnote)
            if (auto* note = static_cast<RtfFootnoteRecord*>(RtfDestinationRecord(r->groupState, kDestFootnote))) {
                note->endnote = 1;
                if (note->frame) note->frame->flags |= kNoteEndnote;
            }
        break;
    case kRtfAenddoc: r->endnotePlacement = 2; break;
    case kRtfAendnotes: r->endnotePlacement = 1; break;
    case kRtfAftnnar: r->endnoteNumberFormat = 0; break;
    case kRtfAftnnalc: r->endnoteNumberFormat = 1; break;
    case kRtfAftnnauc: r->endnoteNumberFormat = 2; break;
    case kRtfAftnnrlc: r->endnoteNumberFormat = 3; break;
    case kRtfAftnnruc: r->endnoteNumberFormat = 4; break;
    case kRtfAftnnchi: r->endnoteNumberFormat = 5; break;
    case kRtfAftnrstcont: r->endnoteRestart = 0; break;
    case kRtfAftnrestart: r->endnoteRestart = 2; break;
    case kRtfAftnstart: r->endnoteFirstNumber = int16_t(n); break;
    default: return 1;
    }
    return 0;
}

void ApplyRtfEndnoteSettings(RtfReader* r) {
    if (r->endnoteCount == 0) return;
    NoteSettings notes{};
    notes.placement = r->endnotePlacement;
    notes.numberFormat = r->endnoteNumberFormat;
    notes.firstNumber = r->endnoteFirstNumber;
    notes.restart = r->endnoteRestart;
    SetEndnoteSettings(r->document, notes);
}

int HandleRtfInfoWord(RtfReader* r) {
    RtfReaderGroupState* g = r->groupState;
    static const struct {
        int index, item;
    } kItems[] = {{615, 1}, {610, 2}, {37, 3}, {328, 4}, {162, 5}, {418, 6}, {136, 7}, {549, 8}, {527, 9}};
    if (r->keywordIndex == 319) {
        SetRtfDestination(r, kDestInfo);
        return AllocRtfDestinationData(r, sizeof(RtfInfoRecord));
    }
    for (const auto& k : kItems) {
        if (k.index != r->keywordIndex) continue;
        auto* info = g->destination == kDestInfo ? static_cast<RtfInfoRecord*>(RtfDestinationRecord(g, kDestInfo)) : nullptr;
        if (info) {
            info->item = k.item;
            g->destinationStart = r->textLength;
        }
        return 0;
    }
    return 1;
}

int HandleRtfStyleWord(RtfReader* r) {
    RtfReaderGroupState* g = r->groupState;
    const int n = RtfParameter(r);
    const int index = r->keywordIndex;
    auto* entry = g->destination == kDestStylesheet ? static_cast<RtfStyleEntryRecord*>(RtfDestinationRecord(g, kDestStylesheet)) : nullptr;
    switch (index) {
    case 608:
        SetRtfDestination(r, kDestStylesheet);
        return AllocRtfDestinationData(r, sizeof(RtfStyleEntryRecord));
    case 561:
    case 137: {
        if (g->destination == kDestSkipped) {
            // A style entry behind the ignorable mark is still read.
            RtfReaderGroupState* p = g->outer;
            while (p && p->destination == kDestSkipped) p = p->outer;
            if (p && p->destination == kDestStylesheet) {
                g->destination = kDestStylesheet;
                g->destinationState = 17;
                entry = static_cast<RtfStyleEntryRecord*>(RtfDestinationRecord(g, kDestStylesheet));
            }
        }
        if (g->destination == kDestStylesheet) {
            if (entry) {
                entry->number = int16_t(n);
                entry->paragraphStyle = index == 561;
                entry->additive = 0;
                entry->numberGiven = 1;
            }
            return 0;
        }
        if (index == 561) {
            RtfParaStyleRecord record;
            int style = RtfParagraphStyleIndex(r, n, &record);
            if (style < 0) {
                g->paraFormat.paraStyle = 0;
                return 0;
            }
            ParaFormat& p = g->paraFormat;
            p.paraStyle = int16_t(style);
            p.outlineLevel = record.format.outlineLevel;
            // Properties the group has not set come from the style.
            int16_t* own = &p.leftIndent;
            const int16_t* theirs = &record.format.leftIndent;
            for (int i = 0; i < 6; ++i)
                if (own[i] == 0) own[i] = theirs[i];
            Document* doc = r->document;
            const int pf = doc->paraStyles.items[style].paraFormat;
            if (pf >= 0 && pf < doc->paraFormats.count) {
                const int cf = doc->paraFormats.items[pf].markFormat;
                if (cf >= 0 && cf < doc->charFormats.count) {
                    const CharFormat& c = doc->charFormats.items[cf];
                    CharFormat& f = g->charFormat;
                    if (f.attrFlags == 4) f.attrFlags = c.attrFlags;
                    if (f.westernSize == 200) f.westernSize = c.westernSize;
                    if (f.westernFont < 0) f.westernFont = c.westernFont;
                }
                if ((p.flags & 3) == 0) p.flags = uint16_t((p.flags & ~3) | (doc->paraFormats.items[pf].flags & 3));
            }
        } else {
            int style = RtfCharacterStyleIndex(r, n, nullptr);
            g->charFormat.charStyle = int16_t(style < 0 ? 0 : style);
        }
        return 0;
    }
    case 564:
        if (entry) entry->basedOn = int16_t(n);
        return 0;
    case 605:
        if (entry) entry->next = int16_t(n);
        return 0;
    case 6:
        if (entry) entry->additive = 1;
        return 0;
    case 327: return SetRtfDestination(r, kDestKeycode);
    case 576:
    case 138:
    case 15:
    case 271: {
        if (g->destination != kDestKeycode || !g->outer || g->outer->destination != kDestStylesheet) return 0;
        auto* e = static_cast<RtfStyleEntryRecord*>(RtfDestinationRecord(g, kDestStylesheet));
        if (!e) return 0;
        if (index == 576) e->modifiers |= 0x100;
        else if (index == 138) e->modifiers |= 0x200;
        else if (index == 15) e->modifiers |= 0x400;
        else if (e->keyCode >= 0) e->keyCode = 111 + n;
        return 0;
    }
    default: return 1;
    }
}

int HandleRtfLegacyNumberingWord(RtfReader* r) {
    RtfReaderGroupState* g = r->groupState;
    RtfLegacyLevel& l = g->legacy;
    const int n = RtfParameter(r);
    switch (r->keywordIndex) {
    case 461:  // pn
    case 498:  // pnseclvl: a section-wide level, kept when its group ends
        SetRtfDestination(r, r->keywordIndex == 461 ? kDestLegacyNumbering : kDestSectionNumberingLevel);
        std::memset(&l, 0, sizeof l);
        l.kind = 23;
        l.start = 1;
        if (r->keywordIndex == 498) g->legacyLevel = n;
        return 0;
    case 476: g->legacyLevel = n; return 0;
    case 477: l.kind = 23; g->legacyLevel = 11; return 0;
    case 478: g->legacyLevel = 10; return 0;
    case 479: g->legacyLevel = 12; return 0;
    case 467: l.kind = 0; return 0;
    case 506: l.kind = 1; return 0;
    case 475: l.kind = 2; return 0;
    case 505: l.kind = 3; return 0;
    case 474: l.kind = 4; return 0;
    case 481: l.kind = 5; return 0;
    case 465: l.kind = 6; return 0;
    case 482: l.kind = 7; return 0;
    case 500: l.start = n; return 0;
    case 473: l.indent = n; return 0;
    case 468:
        l.fontNumber = n;
        l.fontGiven = 1;
        return 0;
    case 463: l.boldGiven = 1, l.bold = n; return 0;          // pnb
    case 472: l.italicGiven = 1, l.italic = n; return 0;      // pni
    case 464: l.capsGiven = 1, l.caps = n; return 0;          // pncaps
    case 497: l.smallCapsGiven = 1, l.smallCaps = n; return 0;  // pnscaps
    case 501: l.strikeGiven = 1, l.strike = n; return 0;      // pnstrike
    case 507: case 508: case 509: case 511:                    // pnul, pnuld, pnuldb, pnulw
        l.underlineGiven = 1;
        l.underline = n == 0 ? 0 : r->keywordIndex == 507 ? 1 : r->keywordIndex == 508 ? 2 : r->keywordIndex == 509 ? 3 : 4;
        return 0;
    case 510: l.underlineGiven = 1, l.underline = 0; return 0;  // pnulnone
    case 466: l.colourGiven = 1, l.colour = n; return 0;      // pncf
    case 469: l.sizeGiven = 1, l.size = n; return 0;          // pnfs
    case 483: l.usePrevious = n != 0; return 0;               // pnprev
    case 502: return SetRtfDestination(r, kDestIgnored);  // the paragraph's numbering text
    case 504: return SetRtfDestination(r, kDestNumberTextBefore);
    case 503: return SetRtfDestination(r, kDestNumberTextAfter);
    default: return 0;  // label attributes and alignments are not kept
    }
}

int HandleRtfFieldWord(RtfReader* r) {
    RtfReaderGroupState* g = r->groupState;
    switch (r->keywordIndex) {
    case 265:
        SetRtfDestination(r, kDestField);
        return AllocRtfDestinationData(r, sizeof(RtfFieldRecord));
    case 268:
        // An instruction belongs to the field around it: outside a field
        // (a damaged file) the word changes nothing.
        if ((g->destination == kDestField || g->destination == kDestSkipped) && RtfDestinationRecord(g, kDestField))
            SetRtfDestination(r, kDestFieldInst);
        return 0;
    case 269: {
        // A result behind the ignorable mark is the field's result all the
        // same.
        if (g->destination == kDestSkipped && g->outer && g->outer->destination == kDestField &&
            RtfDestinationRecord(g, kDestField)) {
            g->destination = kDestField;
            g->destinationState = g->outer->destinationState;
            g->destinationStart = g->outer->destinationStart;
        }
        // The result stays as text unless the instruction built the field.
        auto* record = static_cast<RtfFieldRecord*>(RtfDestinationRecord(g, kDestField));
        if (g->destination == kDestField && record && record->skipResult) return SetRtfDestination(r, kDestSkipped);
        if (g->destination == kDestField) g->destinationState = kRtfResultAsText;
        // A hyperlink marks the result text from here.
        if (r->hyperlinkActive) return CommitRtfCharacterFormat(r);
        return 0;
    }
    default: return 1;
    }
}

int HandleRtfBookmarkWord(RtfReader* r) {
    if (r->keywordIndex == 55) return SetRtfDestination(r, kDestBookmark);
    if (r->keywordIndex == 54) return 0;  // bookmark ends are not read
    return 1;
}

int HandleRtfIndexEntryWord(RtfReader* r) { return SetRtfDestination(r, kDestIndexEntry); }
int HandleRtfDestination55Word(RtfReader* r) { return SetRtfDestination(r, kDestIgnored); }

int HandleRtfHeaderFooterWord(RtfReader* r) {
    const int index = r->keywordIndex;
    // footer, footerf, footerl, footerr; header, headerf, headerl, headerr:
    // the first-page variant and the side of each
    static const int kFirstPage[4] = {0, 1, 0, 0};
    static const int kSide[4] = {0, -1, 1, 0};
    int header = 0, variant = 0;
    if (index >= 274 && index <= 277) {
        SetRtfDestination(r, kDestFooter);
        variant = index - 274;
    } else if (index >= 305 && index <= 308) {
        if (r->table.inTable) return 0;
        SetRtfDestination(r, kDestHeader);
        header = 1;
        variant = index - 305;
    } else {
        if (index == 278) r->footerDistance = Clamp16(Conv(r));
        if (index == 309) r->headerDistance = Clamp16(Conv(r));
        return 0;
    }
    if (AllocRtfDestinationData(r, sizeof(RtfHeaderFooterRecord))) return 1;
    auto* hf = static_cast<RtfHeaderFooterRecord*>(RtfDestinationRecord(r->groupState, kDestHeader, kDestFooter));
    hf->hfIsHeader = header;
    hf->hfFirstPage = kFirstPage[variant];
    hf->hfSide = kSide[variant];
    hf->hfHeaderFlag = header && hf->hfFirstPage ? 0 : 1;
    hf->hfFooterFlag = !header && hf->hfFirstPage ? 0 : 1;
    hf->hfLastParagraph = nullptr;
    return 0;
}

int HandleRtfTableWord(RtfReader* r) {
    RtfTableState& t = r->table;
    const int n = RtfParameter(r);
    // The words of a row definition address the definition of the
    // paragraph's nesting level.
    switch (r->keywordIndex) {
    case 80: case 109: case 110: case 111: case 126: case 633: case 634: case 635: case 636: case 637: case 646:
    case kRtfRtlrow: case kRtfLtrrow: case kRtfTrql: case kRtfTrqc: case kRtfTrqr:
        if (SelectRtfTableLevel(r)) return 1;
        break;
    default: break;
    }
    switch (r->keywordIndex) {
    case 79:  // cell
        t.nestingLevel = 1;
        return EndRtfCell(r);
    case 396: return EndRtfCell(r);  // nestcell
    case 80: {  // cellx
        if (t.rowCellCount >= kRtfMaxCells) return 0;  // past 200 boundaries: ignored
        const int64_t edge = int64_t(Conv(r)) - t.rowLeft;
        if (t.mergeStart < 0) {
            t.mergeStart = t.mergeEnd = t.rowCellCount;
            t.mergeCount = 0;
        }
        if (t.mergeStart < t.mergeEnd && t.mergeCount + t.mergeStart < t.mergeEnd) {
            ++t.mergeCount;
            t.rowCellCount = t.mergeStart;
        }
        // The width is what the boundary adds to the cells before it.
        int64_t before = 0;
        for (int i = 0; i < t.rowCellCount; ++i) before += t.cellWidths[i];
        t.cellWidths[t.rowCellCount] = int32_t(std::clamp<int64_t>(edge - before, -0x7FFF, 0x7FFF));
        ++t.rowCellCount;
        return 0;
    }
    case 110:
        t.mergeStart = t.mergeEnd = t.rowCellCount;
        t.mergeCount = 0;
        return 0;
    case 111:
        if (t.mergeEnd >= 0) ++t.mergeEnd;
        return 0;
    case 109:  // clftsWidth: 2 marks a percentage
        if (n == 2 && t.rowCellCount < kRtfMaxCells) t.cells[t.rowCellCount].cellFlags |= 0x4;
        return 0;
    case 126:  // clwWidth
        if (t.rowCellCount < kRtfMaxCells) {
            const bool percent = t.cells[t.rowCellCount].cellFlags & 0x4;
            t.cellPreferredWidths[t.rowCellCount] = (percent && n > 0) ? MulDivRound(n, 1000, 5000) : n;
        }
        return 0;
    case 320:  // intbl
        t.inTable = 1;
        return 0;
    case 322:  // itap
        if (n >= 1) t.nestingLevel = n;
        if (n > 1) t.nestedRow = 1;
        if (n == 0) t.inTable = 0;
        return 0;
    case 397: return EndRtfRow(r);  // nestrow
    case 398: return 0;
    case 399:
        // The group holds the text for readers without nested tables:
        // it is dropped whole, so none of it joins the next cell.
        t.noNestedTables = 0;
        return SetRtfDestination(r, kDestIgnored);
    case 551: {  // row
        int result = EndRtfRow(r);
        t.inTable = 0;
        return result;
    }
    case 633: t.rowGap = Clamp16(Conv(r)); return 0;
    case 634: t.rowFlags |= 0x8; return 0;  // a heading row
    case 635: t.rowFlags |= 0x1; return 0;
    case kRtfRtlrow: t.rowFlags |= kRowRightToLeft; return 0;
    case kRtfLtrrow: t.rowFlags = uint16_t(t.rowFlags & ~kRowRightToLeft); return 0;
    case kRtfTrql: case kRtfTrqc: case kRtfTrqr: t.rowAlignment = uint8_t(r->keywordIndex - kRtfTrql); return 0;
    case 636: t.rowLeft = Clamp16(Conv(r)); return 0;
    case 637:
        ResetRtfRowDefinition(r);
        t.mergeStart = t.mergeEnd = -1;
        t.mergeCount = 0;
        t.rowGap = 60;
        return 0;
    case 646: t.rowHeight = Clamp16(Conv(r)); return 0;
    default: return 1;
    }
}
