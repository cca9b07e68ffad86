// Paragraph words: indents, spacing, alignment, line spacing and flags,
// paragraph and page ends, tab stops, borders, shading, the cell words
// that share the border and shading records, and special characters.
#include "base/int_math.h"
#include "docmodel/document.h"
#include "docstruct/table.h"
#include "rtf/reader/rtf_reader.h"

namespace {

// Applies paragraph-level control words, chosen by keywordIndex, to the reader's state. Most
// handlers write into the current group's paraFormat, borders or tab arrays, and the cell and
// padding words write into the table's row and cell definitions; CommitRtfParagraph later interns
// the paragraph part into the document. Several words work in sequence: a side word selects the
// lines that later type, width and colour words change, and tab kind and leader wait for the
// position that completes them. A handler returns 0 when the word is done or ignored, and nonzero
// when a commit or append fails.
int Conv(RtfReader* r) { return RtfTwips(RtfParameter(r)); }

// Both indents must have been given since the last pard, so one word alone is not judged against a
// default. A first line that would start left of the margin drops both: 360 with -720 sums to -360
// and both become 0, while 720 with -720 sums to 0 and stays. List levels and stylesheet entries
// keep their values as read.
void IndentRule(RtfReader* r) {
    RtfReaderGroupState* g = r->groupState;
    if (g->destination == kDestListLevel || g->destination == kDestStylesheet) return;
    if (r->leftIndentGiven && r->firstIndentGiven && g->paraFormat.leftIndent + g->paraFormat.firstLineIndent < 0) {
        g->paraFormat.leftIndent = 0;
        g->paraFormat.firstLineIndent = 0;
    }
}

// The lower bound is -32767 rather than -32768, so a clamped value can still be negated within 16
// bits, as the commit does with a hanging first line indent.
int16_t Clamp16(int v) { return int16_t(v < -32767 ? -32767 : v > 32767 ? 32767 : v); }

// The cell definition that the next cellx closes; null past the limit.
RtfCellDefinition* CurrentCellDefinition(RtfReader* r) {
    // The level is selected before rowCellCount is read. The cell being described is not counted
    // yet, so its index equals the count.
    if (SelectRtfTableLevel(r) || r->table.rowCellCount >= kRtfMaxCells) return nullptr;
    return &r->table.cells[r->table.rowCellCount];
}

// The four side lines the border words address: the cell's or the group's.
BorderSet* BorderTarget(RtfReader* r) {
    // Bit 0x40 is set only by the cell side words, so later type, width and colour words keep
    // going to the cell until another side word replaces the mask.
    if (r->borderSides & 0x40) {
        RtfCellDefinition* c = CurrentCellDefinition(r);
        return c ? &c->format.borders : nullptr;
    }
    return &r->groupState->borders.borders;
}

// Bits of borderSides: 1 left, 2 right, 4 bottom, 8 top, 16 the line between paragraphs, 0x20
// shadow, 0x40 cell. The second argument of f is true only for the right and bottom lines of a
// shadowed border. A cell has no between line, and a null set skips the four sides.
template <typename F>
void ForEachSide(RtfReader* r, F f) {
    BorderSet* set = BorderTarget(r);
    const uint32_t m = r->borderSides;
    const bool shadow = (m & 0x20) != 0;
    if (set) {
        if (m & 1) f(set->left, false);
        if (m & 2) f(set->right, shadow);
        if (m & 4) f(set->bottom, shadow);
        if (m & 8) f(set->top, false);
    }
    if ((m & 16) && !(m & 0x40)) f(r->groupState->borders.between, false);
}

void SetBorderType(RtfReader* r, int type) {
    ForEachSide(r, [&](BorderLine& l, bool) { l.type = uint8_t(type); });
}

// Line, gap and second line get the same width. With the shadow bit, 30 gives 30 at left and top
// but 60 at right and bottom; doubling is done in int, so the clamp sees the full value.
void SetWidths(RtfReader* r, int w) {
    ForEachSide(r, [&](BorderLine& l, bool doubled) {
        int v = doubled ? 2 * w : w;
        l.width = l.gap = l.secondWidth = Clamp16(v);
    });
}

// Hatch patterns take 2 to 13; pattern 1 is left for the percentage shading that SetRtfShading
// sets itself.
int ShadingPattern(int index) {
    switch (index) {
    case 39: return 2;
    case 48: return 3;
    case 41: return 4;
    case 50: return 5;
    case 49: return 6;
    case 40: return 7;
    case 42: return 8;
    case 45: return 9;
    case 44: return 10;
    case 47: return 11;
    case 46: return 12;
    case 43: return 13;
    default: return -1;
    }
}

int SetRtfShading(Shading* s, RtfReader* r, int index) {
    s->percent2 = 100;
    const int n = RtfParameter(r);
    if (index == 575) {
        // The parameter counts hundredths of a percent: 2500 is stored as 25.
        s->pattern = 1;
        s->percent = uint8_t(n / 100);
    } else if (index == 82) {
        if (n) s->colour1 = int16_t(RtfColourAt(r, n));
    } else if (index == 78) {
        // Colour 0 keeps what is there, 7 after a paragraph reset. A paragraph given only this
        // colour still has pattern 0 here; CommitRtfParagraphFormat turns that into pattern 1 at 0
        // percent, so the fill shows.
        if (n) s->colour2 = int16_t(RtfColourAt(r, n));
    } else {
        int p = ShadingPattern(index);
        if (p > 0) s->pattern = uint8_t(p);
    }
    return 0;
}

// Quote characters by the quote-style option: style 1, 2, 4, others.
wchar_t QuoteChar(int index) {
    const int style = 0;  // the option is not read yet: the default style
    switch (index) {
    case 334: return style == 1 ? 0x201E : style == 2 ? 0x00BB : style == 4 ? 0x00AB : 0x201C;
    case 536: return style == 1 ? 0x201C : style == 2 ? 0x00AB : style == 4 ? 0x00BB : 0x201D;
    case 379: return style == 1 ? 0x201A : style == 2 ? 0x203A : style == 4 ? 0x2039 : 0x2018;
    default: return style == 1 ? 0x2018 : style == 2 ? 0x2039 : style == 4 ? 0x203A : 0x2019;
    }
}

}  // namespace

// Values stay in the group's paraFormat after a par, because the commit works on a copy; following
// paragraphs therefore share them until pard resets them.
int HandleRtfParagraphWord(RtfReader* r) {
    RtfReaderGroupState* g = r->groupState;
    ParaFormat& p = g->paraFormat;
    const int n = RtfParameter(r);
    switch (r->keywordIndex) {
    case 353:
        p.leftIndent = Clamp16(Conv(r));
        // Also tells the commit that a left indent of 0 was asked for, so that the list's own
        // indent does not replace it.
        r->leftIndentGiven = 1;
        IndentRule(r);
        break;
    case 264:
        p.firstLineIndent = Clamp16(Conv(r));
        r->firstIndentGiven = 1;
        IndentRule(r);
        break;
    case 550: p.rightIndent = Clamp16(Conv(r)); break;
    case 563: p.spaceBefore = Clamp16(Conv(r)); break;
    case 562: p.spaceAfter = Clamp16(Conv(r)); break;
    // The low two bits hold the alignment as one value from 0 to 3, so they are cleared before a
    // new value is set.
    case 532: p.flags = uint16_t((p.flags & ~3) | 2); break;
    case 533: p.flags = uint16_t((p.flags & ~3) | 3); break;
    case 534: p.flags = uint16_t(p.flags & ~3); break;
    case 535: p.flags = uint16_t((p.flags & ~3) | 1); break;
    case 602:
        // A stored 0 means no spacing of its own, and the commit turns it into 100 percent.
        if (n == 1000 || n <= -14400 || n >= 14400) {
            p.lineSpacing = 0;
        } else {
            int h = Conv(r);
            // The top two bits tell the kind of spacing and the low 14 the height: -240 after
            // conversion becomes 0x80F0, +240 becomes 0x40F0. The commit passes both forms on
            // unchanged.
            if (h < 0) p.lineSpacing = int16_t(0x8000 | (-h & 0x3FFF));
            else if (h > 0) p.lineSpacing = int16_t(0x4000 | (h & 0x3FFF));
            else p.lineSpacing = 0;
        }
        break;
    case 603:
        // Turns the height already stored into a percentage, so the height word must come first. A
        // stored height of 200 becomes 240, then 100 percent, kept as 0xC064; the commit strips
        // the 0xC000 tag.
        if (n) {
            int h = uint16_t(p.lineSpacing) & 0x3FFF;
            h = MulDivRound(h, 1440, 1200);
            int pc = MulDivRound(h, 100, 240);
            p.lineSpacing = int16_t(0xC000 | (pc & 0x3FFF));
        }
        break;
    case 325: p.flags |= 0x100; break;
    case 326: p.flags |= 0x80; break;
    case 421: p.flags |= 0x40; break;
    case 404:
        p.flags = uint16_t(p.flags & ~0x200);
        g->widowControlGiven = 1;
        break;
    case kRtfWidctlpar:
        p.flags |= 0x200;
        g->widowControlGiven = 1;
        break;
    // The direction is its own flag: 0x8 belongs to the hyphenation mode.
    case 382: p.flags = uint16_t(p.flags & ~0x400); break;
    case 560: p.flags |= 0x400; break;
    case kRtfAspalpha:
        // A word without a parameter switches the flag on; only an explicit 0 switches it off.
        p.flags = uint16_t(RtfParameterAbsent(r) || n ? (p.flags | kParaAutoSpaceLatin) : (p.flags & ~kParaAutoSpaceLatin));
        break;
    case kRtfContextualspace: p.flags |= kParaContextualSpacing; break;
    case kRtfAspnum:
        p.flags = uint16_t(RtfParameterAbsent(r) || n ? (p.flags | kParaAutoSpaceDigits) : (p.flags & ~kParaAutoSpaceDigits));
        break;
    case 316:
        // Bits 0x4 and 0x8 form the hyphenation mode together, so switching off clears both.
        if (n) p.flags |= 0x4;
        else p.flags = uint16_t(p.flags & ~0xC);
        break;
    case 315:
        if (n == 2) p.flags = uint16_t((p.flags & ~0xC) | 0x8);
        else if (n == 3) p.flags |= 0xC;
        else p.flags |= 0x4;
        break;
    case 335: p.outlineLevel = uint8_t(n); break;
    // Takes effect at the next paragraph reset, which then starts from flags 0x204 instead of 0x4;
    // the format in use now is not touched.
    case 676: r->widowControl = 1; break;
    case 241:
        r->dropCapKind = n;
        // State 1 makes CommitRtfParagraph keep the next body paragraph outside a table as the
        // drop cap letter instead of adding it to the story.
        r->dropCapState = 1;
        break;
    case 240: break;
    case 424:  // par
        // This par is used up by the flag: no paragraph is committed and the collected text stays
        // in the buffer.
        if (r->table.noNestedTables) {
            r->table.noNestedTables = 0;
            break;
        }
        if (!CommitRtfParagraph(r)) return 1;
        break;
    case 425:  // pard
        // Has to run before the reset, which wipes the group's paragraph format and the frame
        // position.
        if (AppendRtfDropCapLetter(r)) return 1;
        if (ResetRtfParagraphFormat(r)) return 1;
        // These two belong to the reader and ResetRtfParagraphFormat leaves them alone; left set,
        // they would make IndentRule and the list indent treat the new paragraph as having given
        // its indents.
        r->leftIndentGiven = 0;
        r->firstIndentGiven = 0;
        g->associatedSelector = kRtfLeftToRight;
        break;
    default: return 1;
    }
    return 0;
}

int HandleRtfBreakWord(RtfReader* r) {
    const int index = r->keywordIndex;
    if (index == 420 && r->table.inTable) return 0;
    // Text before the break is committed first, since CommitRtfParagraph consumes the break flags:
    // set earlier, they would mark the paragraph before the break. Without collected text no empty
    // paragraph is made.
    if (r->textLength > r->groupState->destinationStart && !CommitRtfParagraph(r)) return 1;
    // Pages and columns break in the main text only (not in headers, notes
    // or the text of shapes).
    if (RtfParagraphHome(r->groupState)->destination != kDestText) return 0;
    r->sectionFlags |= index == 132 ? 0x80u : 0x4u;
    return 0;
}

int HandleRtfTabWord(RtfReader* r) {
    RtfReaderGroupState* g = r->groupState;
    switch (r->keywordIndex) {
    case 144: r->defaultTabDistance = Conv(r); break;
    case 613:
        if (CommitRtfCharacterFormat(r) || AppendRtfTextUnit(r, 9)) return 1;
        break;
    case 614: break;
    case 617: g->pendingTabLeader = 3; break;
    case 618:
    case 620:
    case 621: g->pendingTabLeader = 1; break;
    case 619: g->pendingTabLeader = 2; break;
    case 623: g->pendingTabKind = 2; break;
    case 624: g->pendingTabKind = 3; break;
    case 625: g->pendingTabKind = 1; break;
    case 648: {
        const int16_t pos = Clamp16(Conv(r));
        int i = 0;
        while (i < g->tabCount && uint16_t(g->tabPositions[i]) != uint16_t(pos)) ++i;
        // A position already in the list is overwritten in place, a new one is appended. With
        // stops at 720 and 1440, another 720 replaces entry 0 and the count stays 2, while 2160
        // becomes entry 2. A new stop beyond kRtfMaxTabs is dropped.
        if (i < kRtfMaxTabs) {
            g->tabPositions[i] = pos;
            g->tabKinds[i] = uint8_t(g->pendingTabKind);
            g->tabLeaders[i] = uint8_t(g->pendingTabLeader);
            if (i == g->tabCount) ++g->tabCount;
        }
        // Cleared even when the stop was dropped, so its kind and leader do not pass to the next
        // one.
        g->pendingTabKind = 0;
        g->pendingTabLeader = 0;
        break;
    }
    default: return 1;
    }
    return 0;
}

int HandleRtfBorderWord(RtfReader* r) {
    const int index = r->keywordIndex;
    switch (index) {
    // A side word replaces the whole mask, the shadow and cell bits included, and starts with type
    // 1; a type word after it can change that.
    case 59: r->borderSides = 15; SetBorderType(r, 1); break;
    case 60: r->borderSides = 4; SetBorderType(r, 1); break;
    case 70: r->borderSides = 8; SetBorderType(r, 1); break;
    case 66: r->borderSides = 1; SetBorderType(r, 1); break;
    case 67: r->borderSides = 2; SetBorderType(r, 1); break;
    case 72: r->borderSides = 16; SetBorderType(r, 1); break;
    case 106: r->borderSides = 0x48; SetBorderType(r, 1); break;
    case 103: r->borderSides = 0x44; SetBorderType(r, 1); break;
    case 104: r->borderSides = 0x41; SetBorderType(r, 1); break;
    case 105: r->borderSides = 0x42; SetBorderType(r, 1); break;
    case 68: SetBorderType(r, 1); break;
    case 63: SetBorderType(r, 2); break;
    case kRtfBrdrnone: SetBorderType(r, 0); break;
    // Added to the sides already chosen. Only widths set after this word are doubled.
    case 69: r->borderSides |= 0x20; SetBorderType(r, 1); break;
    case 71: SetWidths(r, 30); break;
    case 64: SetWidths(r, 10); break;
    case 65: SetWidths(r, 5); break;
    case 73: SetWidths(r, Conv(r)); break;
    case 62: {
        const int16_t c = int16_t(RtfColourAt(r, RtfParameter(r)));
        ForEachSide(r, [&](BorderLine& l, bool) { l.colour = c; });
        break;
    }
    case 74:
        if (!(r->borderSides & 0x40)) {
            BorderFormat& b = r->groupState->borders;
            const int16_t d = Clamp16(Conv(r));
            // The distances are stored as left, top, right, bottom, which is not the order of the
            // side bits.
            if (r->borderSides & 1) b.distances[0] = d;
            if (r->borderSides & 8) b.distances[1] = d;
            if (r->borderSides & 2) b.distances[2] = d;
            if (r->borderSides & 4) b.distances[3] = d;
        }
        break;
    case 61: break;
    default: return 1;
    }
    return 0;
}

int HandleRtfParagraphShadingWord(RtfReader* r) {
    return SetRtfShading(&r->groupState->borders.shading, r, r->keywordIndex);
}

int HandleRtfCellShadingWord(RtfReader* r) {
    static const int kParagraphIndex[] = {39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50};  // for 91-102
    int index = r->keywordIndex;
    int paragraphIndex;
    // Cell words are translated to their paragraph counterparts so that both share SetRtfShading:
    // 93 becomes 41, which is pattern 4.
    if (index >= 91 && index <= 102) paragraphIndex = kParagraphIndex[index - 91];
    else if (index == 107) paragraphIndex = 78;
    else if (index == 108) paragraphIndex = 82;
    else if (index == 120) paragraphIndex = 575;
    else return 1;
    RtfCellDefinition* c = CurrentCellDefinition(r);
    // A cell past the limit has no record; its word is ignored and the import goes on.
    if (!c) return 0;
    return SetRtfShading(&c->format.shading, r, paragraphIndex);
}

int HandleRtfCellMergeWord(RtfReader* r) {
    RtfCellDefinition* c = CurrentCellDefinition(r);
    if (!c) return 0;
    switch (r->keywordIndex) {
    // Both words set the same two-bit field, so the old value is cleared first; the flags of the
    // next two cases are independent.
    case 121: c->alignment = uint16_t((c->alignment & ~0x300) | 0x200); break;
    case 122: c->alignment = uint16_t((c->alignment & ~0x300) | 0x100); break;
    case 124: c->cellFlags |= 0x1; break;
    case 125: c->cellFlags |= 0x2; break;
    default: return 1;
    }
    return 0;
}

int HandleRtfPaddingWord(RtfReader* r) {
    RtfCellDefinition* c = CurrentCellDefinition(r);  // also selects the level's row definition
    const int16_t v = Clamp16(Conv(r));
    // Slots 0-3 (top, left, right, bottom) carry the flag bits 0x4, 0x1,
    // 0x8, 0x2. The cell words for top and left are read the way word
    // processors write them, swapped: clpadl (and clpadfl) is the top,
    // clpadt (and clpadft) the left padding.
    switch (r->keywordIndex) {
    case 117: if (c) c->padding[0] = v; break;   // clpadl
    case 119: if (c) c->padding[1] = v; break;   // clpadt
    case 118: if (c) c->padding[2] = v; break;
    case 112: if (c) c->padding[3] = v; break;
    // The unit words: 3 twips; 0 (or absent) leaves the value unused.
    case 116: if (c && RtfParameter(r)) c->paddingFlags |= 0x1; break;  // clpadft
    case 113: if (c && RtfParameter(r)) c->paddingFlags |= 0x2; break;
    case 114: if (c && RtfParameter(r)) c->paddingFlags |= 0x4; break;  // clpadfl
    case 115: if (c && RtfParameter(r)) c->paddingFlags |= 0x8; break;
    // The row words do not need c, so they are stored even when it is null.
    case 643: r->table.rowPadding[0] = v; break;
    case 645: r->table.rowPadding[1] = v; break;
    case 644: r->table.rowPadding[2] = v; break;
    case 638: r->table.rowPadding[3] = v; break;
    case 642: if (RtfParameter(r)) r->table.rowPaddingFlags |= 0x1; break;
    case 639: if (RtfParameter(r)) r->table.rowPaddingFlags |= 0x2; break;
    case 640: if (RtfParameter(r)) r->table.rowPaddingFlags |= 0x4; break;
    case 641: if (RtfParameter(r)) r->table.rowPaddingFlags |= 0x8; break;
    default: return 1;
    }
    return 0;
}

int HandleRtfSpecialCharWord(RtfReader* r) {
    // Comes before the append so that the character stands under the format now in force.
    if (CommitRtfCharacterFormat(r)) return 1;
    const int index = r->keywordIndex;
    switch (index) {
    case 75: return AppendRtfTextUnit(r, 0x2022);
    case 244: return AppendRtfTextUnit(r, 0x2014);
    case 246: return AppendRtfTextUnit(r, 0x2013);
    // A line break is a unit 10 inside the text; the paragraph goes on.
    case 354: return AppendRtfTextUnit(r, 10);
    case 334:
    case 379:
    case 536:
    case 552: return AppendRtfTextUnit(r, uint16_t(QuoteChar(index)));
    case 85:
    case 86:
    case 87:
    case 90: return InsertRtfDateTimeField(r);
    case 89: return InsertRtfPageNumberField(r, 0, -1);
    case 574: return InsertRtfPageNumberField(r, 1, 0);
    case 266:
    case 351: return InsertRtfFileNameField(r);
    default:
        if (index >= 658 && index <= 665) return InsertRtfDocumentCountField(r);
        // Other words are passed over without an error, unlike in the handlers above.
        return 0;
    }
}
