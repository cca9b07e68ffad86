// Character formats of the reader: the group's properties become a full
// CharFormat when text is stored, written as format instructions for each
// attribute that changed since the paragraph's last instruction; the
// paragraph's first commit gives its base format instead.
#include <cstddef>
#include <cstring>

#include "base/int_math.h"
#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "rtf/reader/rtf_reader.h"

namespace {

// The attributes in the order the commit compares them.
const uint8_t kCommitOrder[] = {0,  1,  2,  3,  17, 26, 27, 28, 29, 30, 31, 32, 33, 34, 37, 35, 36,
                                38, 6,  7,  8,  14, 12, 9,  10, 13, 20, 23, 24, 25, 4,  5,  15, 19};

// The value an attribute carries in a format instruction.
int AttributeValue(const CharFormat& f, int id) {
    switch (id) {
    case 0: return f.charStyle;
    case 1: return f.westernFont;
    case 2: return f.westernSize;
    case 3: return f.textColour;
    case 17: return f.backgroundColour;
    case 19: return f.hyperlink;
    case 26: return f.westernLanguage;
    case 27: return f.asianLanguage;
    case 28: return f.asianFont;
    case 29: return f.asianSize;
    case 30: return f.complexLanguage;
    case 31: return f.complexFont;
    case 32: return f.complexSize;
    case 23: return f.insertionRevision;
    case 24: return f.deletionRevision;
    case 25: return f.formatRevision;
    case 33: return f.extraFlags & 0x1;
    case 34: return f.extraFlags & 0x2;
    case 35: return f.extraFlags & 0x4;
    case 36: return f.extraFlags & 0x8;
    case 37: return f.extraFlags & 0x10;
    case 38: return f.extraFlags & 0x20;
    case 6: return f.baselineShift;
    case 7: return f.raisedSize;
    case 8: return f.attrFlags & 0xF;
    case 14: return (f.attrFlags >> 9) & 1;
    case 12: return (f.attrFlags >> 7) & 1;
    case 9: return (f.attrFlags >> 4) & 3;
    case 10: return (f.attrFlags >> 6) & 1;
    case 13: return (f.attrFlags >> 11) & 1;
    case 20: return (f.attrFlags >> 13) & 1;
    case 4: return f.attrByteB;
    case 5: return f.attrByteC;
    case 15: return f.widthScaling;
    default: return 0;
    }
}

void SetAttributeValue(CharFormat& f, int id, int v) {
    auto setBits = [&](int shift, uint16_t mask) {
        f.attrFlags = uint16_t((f.attrFlags & ~(mask << shift)) | ((uint16_t(v) & mask) << shift));
    };
    switch (id) {
    case 0: f.charStyle = int16_t(v); break;
    case 1: f.westernFont = int16_t(v); break;
    case 2: f.westernSize = int16_t(v); break;
    case 3: f.textColour = int16_t(v); break;
    case 17: f.backgroundColour = int16_t(v); break;
    case 19: f.hyperlink = int16_t(v); break;
    case 26: f.westernLanguage = int16_t(v); break;
    case 27: f.asianLanguage = int16_t(v); break;
    case 28: f.asianFont = int16_t(v); break;
    case 29: f.asianSize = int16_t(v); break;
    case 30: f.complexLanguage = int16_t(v); break;
    case 31: f.complexFont = int16_t(v); break;
    case 32: f.complexSize = int16_t(v); break;
    case 23: f.insertionRevision = int16_t(v); break;
    case 24: f.deletionRevision = int16_t(v); break;
    case 25: f.formatRevision = int16_t(v); break;
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 38: {
        static const uint16_t bits[] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20};
        const uint16_t bit = bits[id - 33];
        f.extraFlags = uint16_t(v ? (f.extraFlags | bit) : (f.extraFlags & ~bit));
        break;
    }
    case 6: f.baselineShift = int8_t(v); break;
    case 7: f.raisedSize = uint8_t(v); break;
    case 8: setBits(0, 0xF); break;
    case 14: setBits(9, 1); break;
    case 12: setBits(7, 1); break;
    case 9: setBits(4, 3); break;
    case 10: setBits(6, 1); break;
    case 13: setBits(11, 1); break;
    case 20: setBits(13, 1); break;
    case 4: f.attrByteB = uint8_t(v); break;
    case 5: f.attrByteC = uint8_t(v); break;
    case 15: f.widthScaling = uint8_t(v); break;
    default: break;
    }
}

// The 16-bit word of the record that holds the attribute's value.
constexpr int WordOfAttribute(int id) {
    switch (id) {
    case 0: return int(offsetof(CharFormat, charStyle) / 2);
    case 1: return int(offsetof(CharFormat, westernFont) / 2);
    case 2: return int(offsetof(CharFormat, westernSize) / 2);
    case 3: return int(offsetof(CharFormat, textColour) / 2);
    case 17: return int(offsetof(CharFormat, backgroundColour) / 2);
    case 19: return int(offsetof(CharFormat, hyperlink) / 2);
    case 26: return int(offsetof(CharFormat, westernLanguage) / 2);
    case 27: return int(offsetof(CharFormat, asianLanguage) / 2);
    case 28: return int(offsetof(CharFormat, asianFont) / 2);
    case 29: return int(offsetof(CharFormat, asianSize) / 2);
    case 30: return int(offsetof(CharFormat, complexLanguage) / 2);
    case 31: return int(offsetof(CharFormat, complexFont) / 2);
    case 32: return int(offsetof(CharFormat, complexSize) / 2);
    case 23: return int(offsetof(CharFormat, insertionRevision) / 2);
    case 24: return int(offsetof(CharFormat, deletionRevision) / 2);
    case 25: return int(offsetof(CharFormat, formatRevision) / 2);
    case 33: case 34: case 35: case 36: case 37: case 38: return int(offsetof(CharFormat, extraFlags) / 2);
    case 6: return int(offsetof(CharFormat, baselineShift) / 2);
    case 7: return int(offsetof(CharFormat, raisedSize) / 2);
    case 8: case 14: case 12: case 9: case 10: case 13: case 20: return int(offsetof(CharFormat, attrFlags) / 2);
    case 4: return int(offsetof(CharFormat, attrByteB) / 2);
    case 5: return int(offsetof(CharFormat, attrByteC) / 2);
    case 15: return int(offsetof(CharFormat, widthScaling) / 2);
    default: return 0;
    }
}
struct AttributeWords {
    uint8_t word[39];
};
constexpr AttributeWords MakeAttributeWords() {
    AttributeWords t{};
    for (int id = 0; id < 39; ++id) t.word[id] = uint8_t(WordOfAttribute(id));
    return t;
}
constexpr AttributeWords kAttributeWords = MakeAttributeWords();
constexpr int kCharFormatWords = int(sizeof(CharFormat) / 2);
static_assert(kCharFormatWords <= 32 && kCharFormatWords % 4 == 0, "one bit a word, four words a step");

// Which 16-bit words of the two records differ, one bit a word: an
// attribute whose word is the same in both has the same value.
uint32_t DifferingWords(const CharFormat& a, const CharFormat& b) {
    uint64_t x[kCharFormatWords / 4], y[kCharFormatWords / 4];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    uint32_t differ = 0;
    for (int i = 0; i < kCharFormatWords / 4; ++i) {
        // Bit 0 of each 16-bit lane gathers the lane's differing bits; the
        // multiplication moves the four to bits 48-51.
        uint64_t t = x[i] ^ y[i];
        t |= t >> 8;
        t |= t >> 4;
        t |= t >> 2;
        t |= t >> 1;
        t &= 0x0001000100010001ull;
        differ |= uint32_t((t * 0x0001000200040008ull) >> 48 & 0xF) << (4 * i);
    }
    return differ;
}

// Lays record X over script variant `variant` (1, 2 or 3) where given.
void ApplyAssociated(CharFormat& f, const RtfAssociatedRecord& x, int variant) {
    int16_t* font = variant == 1 ? &f.westernFont : variant == 2 ? &f.asianFont : &f.complexFont;
    int16_t* size = variant == 1 ? &f.westernSize : variant == 2 ? &f.asianSize : &f.complexSize;
    int16_t* lang = variant == 1 ? &f.westernLanguage : variant == 2 ? &f.asianLanguage : &f.complexLanguage;
    if (x.setMask & 0x1000) *font = x.font;
    if (x.setMask & 0x2000) *size = x.size;
    if (x.setMask & 0x4000) *lang = x.language;
    if (variant == 1) {
        if (x.setMask & 0x1) f.attrFlags = uint16_t((f.attrFlags & ~0xF) | (x.bold ? 7 : 4));
        if (x.setMask & 0x2) f.attrFlags = uint16_t(x.italic ? (f.attrFlags | 0x80) : (f.attrFlags & ~0x80));
    } else {
        const uint16_t boldBit = variant == 2 ? 0x1 : 0x4;
        const uint16_t italicBit = variant == 2 ? 0x2 : 0x8;
        if (x.setMask & 0x1) f.extraFlags = uint16_t(x.bold ? (f.extraFlags | boldBit) : (f.extraFlags & ~boldBit));
        if (x.setMask & 0x2)
            f.extraFlags = uint16_t(x.italic ? (f.extraFlags | italicBit) : (f.extraFlags & ~italicBit));
    }
}

void CopyVariantOne(CharFormat& f, int variant, bool withStyle) {
    int16_t* font = variant == 2 ? &f.asianFont : &f.complexFont;
    int16_t* size = variant == 2 ? &f.asianSize : &f.complexSize;
    *font = f.westernFont;
    *size = f.westernSize;
    if (withStyle) {
        const uint16_t boldBit = variant == 2 ? 0x1 : 0x4;
        const uint16_t italicBit = variant == 2 ? 0x2 : 0x8;
        const bool bold = (f.attrFlags & 0xF) == 7;
        const bool italic = (f.attrFlags & 0x80) != 0;
        f.extraFlags = uint16_t(bold ? (f.extraFlags | boldBit) : (f.extraFlags & ~boldBit));
        f.extraFlags = uint16_t(italic ? (f.extraFlags | italicBit) : (f.extraFlags & ~italicBit));
    }
}

}  // namespace

// Whether the shading, as the reader keeps it, paints a dark colour: a
// colour behind without a percentage is a plain fill, and the pattern
// colour takes its percentage of the colour behind.
bool RtfShadingIsDark(Shading s) {
    if (s.pattern == 0 && s.colour2 != 7) {
        s.pattern = 1;
        s.percent = 0;
    }
    if (s.percent > 100) s.percent = 100;
    s.percent2 = uint8_t(100 - s.percent);
    return ShadingIsDark(s);
}

// Whether the shading behind the text is dark: the run's own where it has
// one, else its paragraph's, else its table cell's.
bool RtfTextStandsOnDarkShading(const RtfReader* r, const CharFormat& f) {
    if (f.backgroundColour > 0) {
        const Shading run{0, 1, 100, 0, int16_t(f.backgroundColour - 1), 7};
        return ShadingIsDark(run);
    }
    // (as the paragraph's commit paints it)
    const Shading& paragraph = r->groupState->borders.shading;
    if (paragraph.pattern || (paragraph.colour1 == 0 && paragraph.colour2 != 7)) return RtfShadingIsDark(paragraph);
    const Shading* cell = RtfCurrentCellShading(r);
    return cell && RtfShadingIsDark(*cell);
}

int MappedDefaultFont(RtfReader* r) { return GetRtfFontIndex(r, r->defaultFontNumber); }

int ResolveRtfScriptVariants(RtfReader* r, CharFormat* format) {
    RtfReaderGroupState* g = r->groupState;
    CharFormat& f = format ? *format : g->charFormat;
    const RtfAssociatedRecord& low = g->associated[kRtfLowAnsi];
    const RtfAssociatedRecord& dbl = g->associated[kRtfDoubleByte];
    const RtfAssociatedRecord& ltr = g->associated[kRtfLeftToRight];
    const RtfAssociatedRecord& rtl = g->associated[kRtfRightToLeft];
    CopyVariantOne(f, 2, true);
    CopyVariantOne(f, 3, true);
    if (f.asianLanguage == 0) f.asianLanguage = f.westernLanguage;
    if (f.complexLanguage == 0) f.complexLanguage = f.westernLanguage;
    if (g->associatedSelector == kRtfRightToLeft) {
        f.complexLanguage = f.westernLanguage;
        f.extraFlags = uint16_t((f.extraFlags & ~0x10) | 0x20);
        ApplyAssociated(f, ltr, 1);
        if (ltr.setMask & 0x3) CopyVariantOne(f, 2, true);
        ApplyAssociated(f, low, 1);
        ApplyAssociated(f, dbl, 2);
        // The words given under \rtlch are the right-to-left text's, in
        // either order of \rtlch and \ltrch.
        ApplyAssociated(f, rtl, 3);
    } else {
        ApplyAssociated(f, rtl, 3);
        f.extraFlags = uint16_t(f.extraFlags & ~0x20);
        if (g->associatedSelector == kRtfDoubleByte) {
            f.extraFlags = uint16_t(f.extraFlags | 0x10);
            ApplyAssociated(f, dbl, 2);
            ApplyAssociated(f, ltr, 1);
            ApplyAssociated(f, low, 1);
        } else {
            f.extraFlags = uint16_t(f.extraFlags & ~0x10);
            ApplyAssociated(f, dbl, 2);
        }
    }
    return 0;
}

int AppendRtfFormatInstruction(RtfReader* r, int id, int value) {
    const uint16_t units[4] = {1, uint16_t(id & 0xFF), uint16_t(value), 1};
    return AppendRtfText(r, units, 4);
}

int CommitRtfCharacterFormat(RtfReader* r) {
    RtfReaderGroupState* g = r->groupState;
    CharFormat& f = g->charFormat;
    if (ApplyRtfCharacterRevisions(r, &f)) return 1;
    f.westernLanguage = int16_t(g->languages[0]);
    f.complexLanguage = int16_t(g->languages[0]);
    f.asianLanguage = int16_t(g->languages[1]);
    ResolveRtfScriptVariants(r, &f);
    if (f.asianFont < 0) f.asianFont = int16_t(MappedDefaultFont(r));
    if (f.complexFont < 0) f.complexFont = int16_t(MappedDefaultFont(r));
    f.hyperlink = int16_t(r->hyperlinkActive ? r->hyperlinkIndex : 0);
    // Text of the automatic colour on a dark shading shows white; the group
    // keeps the automatic colour for the text that follows.
    CharFormat shown = f;
    // A shaded run shows the colour its shading paints behind it.
    if (g->runShadingPercent > 0) {
        const int p = g->runShadingPercent;
        const Shading s{0, 1, uint8_t(p), uint8_t(100 - p), g->runPatternColour,
                        int16_t(f.backgroundColour > 0 ? f.backgroundColour - 1 : 7)};
        const uint32_t painted = ShadingPaintedColour(s);
        shown.backgroundColour = int16_t(RtfColourIndexOf(uint8_t(painted), uint8_t(painted >> 8), uint8_t(painted >> 16)) + 1);
    }
    if (!g->textColourGiven && shown.textColour == 0 && RtfTextStandsOnDarkShading(r, shown)) shown.textColour = 7;
    r->snapshotAtStart = r->atParagraphStart;
    r->snapshotLastEmitted = r->lastEmitted;
    r->snapshotParagraphStart = r->paragraphStart;
    r->snapshotLength = r->textLength;
    if (r->atParagraphStart) {
        r->lastEmitted = shown;
        r->paragraphStart = shown;
        r->atParagraphStart = 0;
        // A paragraph's own format never carries a hyperlink: text that
        // opens the paragraph inside one gets it as an instruction.
        if (!shown.hyperlink) return 0;
        r->paragraphStart.hyperlink = 0;
        return AppendRtfFormatInstruction(r, 19, shown.hyperlink);
    }
    // Text that goes on in the format already in force, the usual case,
    // needs no instruction: every attribute already stands as emitted.
    if (shown.westernFont >= 0 && std::memcmp(&shown, &r->lastEmitted, sizeof shown) == 0) return 0;
    // Without a font of its own the text is in the default font, which is
    // how it was emitted when nothing else changed.
    if (shown.westernFont < 0) {
        CharFormat mapped = shown;
        mapped.westernFont = int16_t(MappedDefaultFont(r));
        if (std::memcmp(&mapped, &r->lastEmitted, sizeof mapped) == 0) return 0;
    }
    // Only the attributes whose words differ are looked at (the fonts
    // always: an unset one stands for the default font).
    uint32_t differ = DifferingWords(shown, r->lastEmitted);
    for (uint8_t id : kCommitOrder) {
        if (id != 0 && id != 1 && id != 28 && id != 31 && !(differ >> kAttributeWords.word[id] & 1)) continue;
        int v = AttributeValue(shown, id);
        if (id == 0) {
            // The text stream reads attribute 0 as a whole format to take
            // over; a style index there would show another format. A run's
            // style comes with its explicit attributes, which follow.
            SetAttributeValue(r->lastEmitted, 0, v);
            continue;
        }
        if ((id == 1 || id == 28 || id == 31) && v < 0) v = MappedDefaultFont(r);
        if (v == AttributeValue(r->lastEmitted, id)) continue;
        SetAttributeValue(r->lastEmitted, id, v);
        if (AppendRtfFormatInstruction(r, id, v)) return 1;
        // The instruction may have ended a paragraph that grew too long,
        // whose commit emitted the rest.
        if (r->atParagraphStart) differ = DifferingWords(shown, r->lastEmitted);
    }
    return 0;
}

int ResetRtfCharacterFormat(RtfReader* r) {
    RtfReaderGroupState* g = r->groupState;
    CharFormat& f = g->charFormat;
    std::memset(&f, 0, sizeof f);
    const int16_t size = int16_t(MulDivRound(24, 1200, 144));
    f.westernFont = f.asianFont = f.complexFont = -1;
    f.westernSize = f.asianSize = f.complexSize = size;
    f.attrByteB = 50;
    f.attrByteC = 50;
    f.attrFlags = 4;
    f.textColour = int16_t(r->defaultTextColour);
    g->textColourGiven = 0;
    g->runShadingPercent = 0;
    g->runPatternColour = 0;
    f.westernLanguage = int16_t(r->defaultLanguage);
    f.complexLanguage = int16_t(r->defaultLanguage);
    f.asianLanguage = int16_t(r->defaultFarEastLanguage);
    g->languages[0] = r->defaultLanguage;
    g->languages[1] = r->defaultFarEastLanguage;
    g->languages[2] = 0;
    g->languages[3] = 0;
    std::memset(g->associated, 0, sizeof g->associated);
    g->associatedSelector = kRtfLeftToRight;
    ClearRtfRevisionMarks(g);
    return 0;
}

int NoteDefaultFontFormat(RtfReader* r, int index) {
    for (int i = 0; i < r->defaultFontFormatCount; ++i)
        if (r->defaultFontFormats[i] == index) return 1;
    auto* grown = static_cast<int32_t*>(
        ReallocMem(r->defaultFontFormats, uint32_t(r->defaultFontFormatCount + 1) * sizeof(int32_t), 0));
    if (!grown) return 1;  // the index is simply not recorded
    r->defaultFontFormats = grown;
    r->defaultFontFormats[r->defaultFontFormatCount++] = index;
    return 1;
}

int ApplyRtfDefaultFont(RtfReader* r) {
    Document* doc = r->document;
    const int font = MappedDefaultFont(r);
    for (int i = 0; i < r->defaultFontFormatCount; ++i) {
        int index = r->defaultFontFormats[i];
        if (index >= 0 && index < doc->charFormats.count) doc->charFormats.items[index].westernFont = int16_t(font);
    }
    FreeMem(r->defaultFontFormats);
    r->defaultFontFormats = nullptr;
    r->defaultFontFormatCount = 0;
    return 0;
}
