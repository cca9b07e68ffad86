// Character property words: flags, underlines, raised and lowered text,
// scale and spacing, the associated properties of each script class,
// fonts, sizes, languages, colours, and the document's character set.
#include <algorithm>

#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "rtf/reader/rtf_reader.h"

namespace {

// Applies RTF character words to the reader's state: a handler switches on keywordIndex, reads the
// word's parameter and writes to the current group's character format, its associated script
// records, the open font or colour table entry, or reader-wide settings. A result of 0 means the
// word was taken; 1 reports an index the handler does not know or a value it refuses. Order
// matters, because shifts and spacing are worked out against the font size in force when their
// word is read. Lengths here use 1/1200 inch, so 24 half-points (12 points) become 200.
int HalfPoints(int n) { return MulDivRound(n, 1200, 144); }

// Clears the bits before setting them, so a repeated word or a zero parameter gives the same
// result whatever the flags held before.
void SetFlag(CharFormat& f, uint16_t bits, bool on) {
    f.attrFlags = uint16_t((f.attrFlags & ~bits) | (on ? bits : 0));
}

void SetVerticalShift(RtfReader* r, bool down, bool useDefault) {
    CharFormat& f = r->groupState->charFormat;
    // Without a parameter, or for the words that ask for the default, the shift is 6 half-points,
    // which is 50 units. An explicit 0 returns the text to the baseline and to full size.
    int h = (RtfParameterAbsent(r) || useDefault) ? 6 : RtfParameter(r);
    if (h == 0) {
        f.baselineShift = 0;
        f.raisedSize = 0;
        return;
    }
    int d = HalfPoints(h);
    if (down) d = -d;
    // A shift of N half-points stands N half-points off the baseline.
    int shift = BaselineShiftForDistance(d, f.westernSize > 0 ? f.westernSize : 200);
    // The shift is stored in a signed byte, so it is limited first; a larger value would wrap and
    // could move the text the opposite way.
    if (shift > 127) shift = 127;
    if (shift < -127) shift = -127;
    f.baselineShift = int8_t(shift);
    f.raisedSize = 80;
}

// Spacing in twips as the spacing byte (50 = none), against an average
// character width of half the font size.
uint8_t SpacingByte(int twips, int size) {
    // At size 200 the average width is 120 twips, so 24 twips is 20 percent and gives byte 70. The
    // limits of -50 and 200 percent map to bytes 0 and 250.
    int w = MulDivRound(size > 0 ? size : 200, 1440, 2400);
    if (w < 1) w = 1;
    int s = MulDivRound(twips, 100, w);
    if (s < -50) s = -50;
    return uint8_t(s <= 200 ? s + 50 : 250);
}

}  // namespace

int HandleRtfCharacterWord(RtfReader* r) {
    CharFormat& f = r->groupState->charFormat;
    const int n = RtfParameter(r);
    switch (r->keywordIndex) {
    // Bold is a value in the low four bits, 7 for on and 0 for off, not a single flag, so SetFlag
    // with mask 0xF would store 15 instead.
    case 38: f.attrFlags = uint16_t((f.attrFlags & ~0xF) | (n ? 7 : 0)); break;  // b
    case 76: SetFlag(f, 0x200, n != 0); break;                                  // caps
    case 317: SetFlag(f, 0x80, n != 0); break;                                  // i
    case 607: SetFlag(f, 0x800, n != 0); break;                                 // strike
    case 666: SetFlag(f, 0x2000, n != 0); break;                                // v
    case 651:
    case 652: {  // ul
        // Read before the bits are cleared: an underline that was limited to words stays so when
        // this word turns underlining on.
        const bool words = (f.attrFlags & 0x20) != 0;
        f.attrFlags = uint16_t(f.attrFlags & ~0x30);
        if (n) f.attrFlags |= words ? 0x20 : 0x10;
        break;
    }
    case 653: {  // uldb
        // Bit 0x40 marks the double line and is joined to the words bit or the plain one, so ulw
        // followed by uldb gives 0x60.
        const bool words = (f.attrFlags & 0x20) != 0;
        f.attrFlags = uint16_t(f.attrFlags & ~0x70);
        if (n) f.attrFlags |= words ? 0x60 : 0x50;
        break;
    }
    case 654: f.attrFlags = uint16_t(f.attrFlags & ~0x70); break;  // ulnone
    case 655:                                                       // ulw
        f.attrFlags = uint16_t(f.attrFlags & ~0x30);
        if (n) f.attrFlags |= 0x20;
        break;
    // The byte holds the percentage less 50, so normal width, 100 percent, is stored as 50.
    case 83: f.attrByteC = uint8_t(std::clamp(n - 50, 0, 250)); break;  // charscalex, 50 % to 300 %
    case 250: f.attrByteB = SpacingByte(n, f.westernSize); break;
    case 570: f.widthScaling = uint8_t(n ? 80 : 0); break;  // scaps: the small-caps size
    case 154:
        // While dropCapState is set, the word leaves the baseline shift and raised size as they
        // are.
        if (!r->dropCapState) SetVerticalShift(r, true, false);
        break;
    case 656: SetVerticalShift(r, false, false); break;
    case 609: SetVerticalShift(r, true, true); break;
    case 611: SetVerticalShift(r, false, true); break;
    case 402:
        f.baselineShift = 0;
        f.raisedSize = 0;
        break;
    case 459: ResetRtfCharacterFormat(r); break;
    default: return 1;
    }
    return 0;
}

// The first switch only chooses which script record later words write to; the choice is kept in
// the group state. The second fills that record and marks each property in setMask, so a property
// turned off can be told from one never mentioned.
int HandleRtfAssociatedCharWord(RtfReader* r) {
    RtfReaderGroupState* g = r->groupState;
    const int n = RtfParameter(r);
    switch (r->keywordIndex) {
    case 378: g->associatedSelector = kRtfLowAnsi; return 0;
    case 310: g->associatedSelector = kRtfHighAnsi; return 0;
    case 140: g->associatedSelector = kRtfDoubleByte; return 0;
    case 381: g->associatedSelector = kRtfLeftToRight; return 0;
    case 559: g->associatedSelector = kRtfRightToLeft; return 0;
    default: break;
    }
    int sel = g->associatedSelector;
    // The selector indexes the five associated records, so a value outside 0 to 4 falls back to
    // the left-to-right record.
    if (sel < 0 || sel > 4) sel = kRtfLeftToRight;
    RtfAssociatedRecord& a = g->associated[sel];
    switch (r->keywordIndex) {
    case 1: a.bold = n != 0; a.setMask |= 0x1; break;
    case 13: a.italic = n != 0; a.setMask |= 0x2; break;
    case 4: a.caps = n != 0; a.setMask |= 0x4; break;
    case 20: a.smallCaps = n != 0; a.setMask |= 0x8; break;
    case 22: a.strike = n != 0; a.setMask |= 0x10; break;
    case 19: a.outline = n != 0; a.setMask |= 0x20; break;
    case 21: a.shadow = n != 0; a.setMask |= 0x40; break;
    case 31:
    case 32: a.underline = n != 0; a.setMask |= 0x80; break;
    case 33: a.doubleUnderline = 1; a.setMask |= 0x100; break;
    case 34: a.underline = 0; a.setMask |= 0x80; break;
    case 35: a.underline = 2; a.setMask |= 0x80; break;
    case 36: a.shift = HalfPoints(n); a.setMask |= 0x200; break;
    case 7: a.shift = -HalfPoints(n); a.setMask |= 0x200; break;
    case 5: a.colour = RtfColourAt(r, n); a.setMask |= 0x400; break;
    // Uses the record's own size; until that is set above zero, SpacingByte reckons with 200.
    case 8: a.spacing = SpacingByte(n, a.size); a.setMask |= 0x800; break;
    case 9: a.font = int16_t(GetRtfFontIndex(r, n)); a.setMask |= 0x1000; break;
    case 10: a.size = int16_t(HalfPoints(n)); a.setMask |= 0x2000; break;
    case 14: a.language = int16_t(n); a.setMask |= 0x4000; break;
    default: return 1;
    }
    return 0;
}

int HandleRtfFontWord(RtfReader* r) {
    RtfReaderGroupState* g = r->groupState;
    CharFormat& f = g->charFormat;
    const int n = RtfParameter(r);
    switch (r->keywordIndex) {
    case 141:  // deff
        r->defaultFontNumber = int16_t(n);
        // A later deff still replaces the stored number, but the default font is applied only the
        // first time.
        if (!r->defaultFontKnown) {
            r->defaultFontKnown = 1;
            ApplyRtfDefaultFont(r);
        }
        break;
    case 251:  // f
        // Inside the font table the word numbers the entry being read; elsewhere it selects a face
        // for the text, with the file's number mapped to an index.
        if (g->destination == kDestFontTable) {
            if (auto* e = static_cast<RtfFontEntryRecord*>(RtfDestinationRecord(g, kDestFontTable))) e->number = int16_t(n);
        } else {
            f.westernFont = int16_t(GetRtfFontIndex(r, n));
            // After \dbch the face is the double-byte text's, as \af would
            // say: kept apart, it holds however often the runs resolve.
            if (g->associatedSelector == kRtfDoubleByte) {
                g->associated[kRtfDoubleByte].font = f.westernFont;
                g->associated[kRtfDoubleByte].setMask |= 0x1000;
            }
        }
        break;
    case 253:  // fcharset
        if (g->destination == kDestFontTable)
            if (auto* e = static_cast<RtfFontEntryRecord*>(RtfDestinationRecord(g, kDestFontTable))) {
                e->charset = int16_t(n);
                // Tells an entry that states character set 0 from one that states none.
                e->charsetGiven = 1;
            }
        break;
    // The family words of a font entry: the family a missing face is
    // replaced within.
    case 254:    // fdecor
    case 270:    // fmodern
    case 272:    // fnil
    case 283:    // froman
    case 285:    // fscript
    case 286:    // fswiss
    case 287: {  // ftech
        if (g->destination != kDestFontTable) break;
        auto* e = static_cast<RtfFontEntryRecord*>(RtfDestinationRecord(g, kDestFontTable));
        if (!e) break;
        const int index = r->keywordIndex;
        // The words fnil and ftech both give family 0.
        e->family = int16_t(index == 283 ? 1 : index == 286 ? 2 : index == 270 ? 3 : index == 285 ? 4 : index == 254 ? 5 : 0);
        break;
    }
    case 273:
        SetRtfDestination(r, kDestFontTable);
        return AllocRtfDestinationData(r, sizeof(RtfFontEntryRecord));
    case 284: {  // fs
        // A size of 0 counts as one half-point, which is 8 units. The limits then keep the result
        // positive and within 16 bits: 3933 half-points would be 32775 and is cut to 32767.
        int size = HalfPoints(n == 0 ? 1 : n);
        if (size > 0x7FFF) size = 0x7FFF;
        if (size < 1) size = 1;
        f.westernSize = int16_t(size);
        if (g->associatedSelector == kRtfDoubleByte) {
            g->associated[kRtfDoubleByte].size = int16_t(size);
            g->associated[kRtfDoubleByte].setMask |= 0x2000;
        }
        break;
    }
    case 330: g->languages[0] = n; break;
    case 331: g->languages[1] = n; break;
    // Slots 2 and 3 run against the keyword order: 333 fills slot 2 and 332 slot 3.
    case 333: g->languages[2] = n; break;
    case 332: g->languages[3] = n; break;
    case 401:
        for (int32_t& l : g->languages) l = 1024;
        break;
    // Stored one less than given: uc1 stores 0 and uc0 stores -1, so code reading this field must
    // allow for a negative value.
    case 649: g->unicodeSkip = n - 1; break;  // uc
    default: return 1;
    }
    return 0;
}

int HandleRtfColourWord(RtfReader* r) {
    RtfReaderGroupState* g = r->groupState;
    CharFormat& f = g->charFormat;
    const int n = RtfParameter(r);
    // Stays null outside the colour table, which makes stray red, green and blue words do nothing.
    auto* entry = g->destination == kDestColourTable ? static_cast<RtfColourEntryRecord*>(RtfDestinationRecord(g, kDestColourTable)) : nullptr;
    switch (r->keywordIndex) {
    case 128:
        SetRtfDestination(r, kDestColourTable);
        return AllocRtfDestinationData(r, sizeof(RtfColourEntryRecord));
    case 537:
        // A single component is enough to mark the entry as given; the value keeps only its low
        // eight bits.
        if (entry) entry->red = uint8_t(n), entry->given = 1;
        break;
    case 302:
        if (entry) entry->green = uint8_t(n), entry->given = 1;
        break;
    case 58:
        if (entry) entry->blue = uint8_t(n), entry->given = 1;
        break;
    case 81: {
        const int number = RtfParameterAbsent(r) ? 0 : n;
        f.textColour = int16_t(RtfColourAt(r, number));
        // The range is tested before the lookup, so a number outside the map counts as not given
        // instead of reading past the array.
        g->textColourGiven = number >= 0 && number < kRtfColourMapSize && r->colourGiven[number];
        break;
    }
    // The background counts colours from 1 (0 is none); the words name
    // entries of the colour table, 0 its automatic one (none).
    case 77:
    case kRtfChcbpat:
    case 312: f.backgroundColour = int16_t(RtfParameterAbsent(r) || n <= 0 ? 0 : RtfColourAt(r, n) + 1); break;
    // The parameter is in hundredths of a percent and the fraction is dropped: 2500 gives 25, 9999
    // gives 99.
    case kRtfChshdng: g->runShadingPercent = n <= 0 ? 0 : n >= 10000 ? 100 : n / 100; break;
    // Unlike the background, the pattern colour is stored without the added 1.
    case kRtfChcfpat: g->runPatternColour = int16_t(RtfParameterAbsent(r) || n <= 0 ? 0 : RtfColourAt(r, n)); break;
    default: return 1;
    }
    return 0;
}

// The character set and the numbered code page go to separate fields, so neither word overwrites
// the other, whichever comes first.
int HandleRtfCharacterSetWord(RtfReader* r) {
    const int n = RtfParameter(r);
    switch (r->keywordIndex) {
    case 17: r->codePageSet = 0; break;
    case 383: r->codePageSet = 1; break;
    case 426:
    case 427: r->codePageSet = 2; break;
    case 18: r->defaultCodePage = n < 0 ? 1252 : n; break;
    case 142: r->defaultLanguage = n; break;
    case 143: r->defaultFarEastLanguage = n; break;
    // Changes no state: 0 and 1 are accepted, and any other number is reported to the caller as 1.
    // The next case accepts 2 as well.
    case 558: return (n >= 2 || n < 0) ? 1 : 0;
    case 531: return (n >= 3 || n < 0) ? 1 : 0;
    case 622: r->document->compatibilityFlags &= ~0x4000u; break;
    default: return 1;
    }
    return 0;
}
