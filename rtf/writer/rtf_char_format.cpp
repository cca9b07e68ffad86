// Character formats as RTF words, written as the difference from the
// format in force at this point of the output: the script variants with
// their associated words, the main words, a highlight in a group of its
// own and the revision marks with the old format of a format change.
#include <cstring>

#include "base/time_values.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docstruct/revisions.h"
#include "rtf/writer/rtf_writer.h"

using namespace rtfkw;

namespace {

int HalfPoints(int size) { return MulDivRound(size, 144, 1200); }

// Which field groups of two formats differ; everything when there is no
// earlier format.
struct CharDiff {
    bool font, size, colour, spacing, scale, shift, raised, weight, underline, doubleUnderline, italic, strike, caps,
        smallCaps, background, hidden, language;
    bool asianFont, asianSize, asianLanguage, asianBold, asianItalic;
    bool complexFont, complexSize, complexLanguage, complexBold, complexItalic;
};

CharDiff Difference(const CharFormat* a, const CharFormat& b) {
    CharDiff d;
    if (!a) {
        std::memset(&d, 1, sizeof d);
        return d;
    }
    const uint16_t flags = uint16_t(a->attrFlags ^ b.attrFlags);
    const uint16_t extra = uint16_t(a->extraFlags ^ b.extraFlags);
    d.font = a->westernFont != b.westernFont;
    d.size = a->westernSize != b.westernSize;
    d.colour = a->textColour != b.textColour;
    d.spacing = a->attrByteB != b.attrByteB;
    d.scale = a->attrByteC != b.attrByteC;
    d.shift = a->baselineShift != b.baselineShift;
    d.raised = a->raisedSize != b.raisedSize;
    d.weight = (flags & 0x000F) != 0;
    d.underline = (flags & 0x0030) != 0;
    d.doubleUnderline = (flags & 0x0040) != 0;
    d.italic = (flags & 0x0080) != 0;
    d.strike = (flags & 0x0800) != 0;
    d.caps = (flags & 0x0200) != 0;
    d.smallCaps = a->widthScaling != b.widthScaling;
    d.background = a->backgroundColour != b.backgroundColour;
    d.hidden = (flags & 0x2000) != 0;
    d.language = a->westernLanguage != b.westernLanguage;
    d.asianFont = a->asianFont != b.asianFont;
    d.asianSize = a->asianSize != b.asianSize;
    d.asianLanguage = a->asianLanguage != b.asianLanguage;
    d.asianBold = (extra & 0x1) != 0;
    d.asianItalic = (extra & 0x2) != 0;
    d.complexFont = a->complexFont != b.complexFont;
    d.complexSize = a->complexSize != b.complexSize;
    d.complexLanguage = a->complexLanguage != b.complexLanguage;
    d.complexBold = (extra & 0x4) != 0;
    d.complexItalic = (extra & 0x8) != 0;
    return d;
}

int Language(const RtfWriter* w, int language) {
    return language == 0 || language == kNotSet16 ? w->defaultLanguage : language;
}

int FontNumber(RtfWriter* w, int font) { return FindRtfFontEntry(w, font, 0, 1, nullptr); }

const CharFormat* FormatAt(const RtfWriter* w, int index) {
    const Document* doc = w->document;
    if (index < 0 || index >= doc->charFormats.count) return nullptr;
    return &doc->charFormats.items[index];
}

bool IsBold(const CharFormat& f) { return (f.attrFlags & 0xF) == 7; }
bool IsItalic(const CharFormat& f) { return (f.attrFlags & 0x80) != 0; }

// The Latin block of the associated words.
int WriteLatinBlock(RtfWriter* w, const CharFormat& n) {
    if (WriteRtfWordValue(w, kAf, FontNumber(w, n.westernFont)) || WriteRtfWordValue(w, kAfs, HalfPoints(n.westernSize)) ||
        WriteRtfWordValue(w, kAlang, Language(w, n.westernLanguage)))
        return 1;
    if (IsBold(n) && WriteRtfWord(w, kAb)) return 1;
    if (IsItalic(n) && WriteRtfWord(w, kAi)) return 1;
    return WriteRtfWordValue(w, kF, FontNumber(w, n.westernFont));
}

int WriteFlagWord(RtfWriter* w, int word, bool differs, bool on) {
    if (!differs) return 0;
    return on ? WriteRtfWord(w, word) : WriteRtfWordValue(w, word, 0);
}

// Step 4: the script variants. C becomes the format whose main words are
// written; d is its difference from the last format.
int WriteScriptWords(RtfWriter* w, const CharFormat* last, const CharFormat& n, CharFormat* c, CharDiff* d) {
    const bool complexChanged = !last || ((last->extraFlags ^ n.extraFlags) & 0x20) != 0;
    const bool asianChanged = !last || ((last->extraFlags ^ n.extraFlags) & 0x10) != 0;
    *c = n;
    if ((n.extraFlags & 0x20) && complexChanged) {
        c->westernFont = n.complexFont;
        c->westernSize = n.complexSize;
        c->westernLanguage = n.complexLanguage;
        c->attrFlags = uint16_t((c->attrFlags & ~0x8F) | ((n.extraFlags & 0x4) ? 7 : 4) | ((n.extraFlags & 0x8) ? 0x80 : 0));
        if (WriteRtfWord(w, kLtrch) || WriteRtfWord(w, kLoch) || WriteLatinBlock(w, n) || WriteRtfWord(w, kHich) ||
            WriteLatinBlock(w, n) || WriteRtfWord(w, kDbch))
            return 1;
        if (WriteRtfWordValue(w, kAf, FontNumber(w, n.asianFont)) || WriteRtfWordValue(w, kAfs, HalfPoints(n.asianSize)) ||
            WriteRtfWordValue(w, kAlang, Language(w, n.asianLanguage)))
            return 1;
        if ((n.extraFlags & 0x1) && WriteRtfWord(w, kAb)) return 1;
        if ((n.extraFlags & 0x2) && WriteRtfWord(w, kAi)) return 1;
        if (WriteRtfWord(w, kRtlch)) return 1;
        *d = Difference(last, *c);
        return 0;
    }
    if ((n.extraFlags & 0x10) && asianChanged) {
        c->westernFont = n.asianFont;
        c->westernSize = n.asianSize;
        c->westernLanguage = n.asianLanguage;
        c->attrFlags = uint16_t((c->attrFlags & ~0x8F) | ((n.extraFlags & 0x1) ? 7 : 4) | ((n.extraFlags & 0x2) ? 0x80 : 0));
        if (WriteRtfWord(w, kRtlch) || WriteRtfWordValue(w, kAf, FontNumber(w, n.complexFont)) ||
            WriteRtfWordValue(w, kAfs, HalfPoints(n.complexSize)) ||
            WriteRtfWordValue(w, kAlang, Language(w, n.complexLanguage)))
            return 1;
        if ((n.extraFlags & 0x4) && WriteRtfWord(w, kAb)) return 1;
        if ((n.extraFlags & 0x8) && WriteRtfWord(w, kAi)) return 1;
        if (WriteRtfWord(w, kLtrch) || WriteRtfWord(w, kLoch) || WriteLatinBlock(w, n) || WriteRtfWord(w, kHich) ||
            WriteLatinBlock(w, n) || WriteRtfWord(w, kDbch))
            return 1;
        *d = Difference(last, *c);
        return 0;
    }
    if (d->complexFont || d->complexSize || d->complexLanguage || d->complexBold || d->complexItalic) {
        if (WriteRtfWord(w, kRtlch)) return 1;
        if (d->complexFont && WriteRtfWordValue(w, kAf, FontNumber(w, n.complexFont))) return 1;
        if (d->complexSize && WriteRtfWordValue(w, kAfs, HalfPoints(n.complexSize))) return 1;
        if (d->complexLanguage && WriteRtfWordValue(w, kAlang, Language(w, n.complexLanguage))) return 1;
        if (WriteFlagWord(w, kAb, d->complexBold, n.extraFlags & 0x4)) return 1;
        if (WriteFlagWord(w, kAi, d->complexItalic, n.extraFlags & 0x8)) return 1;
    }
    if (WriteRtfWord(w, kLtrch)) return 1;
    if (d->asianFont || d->asianSize || d->asianLanguage || d->asianBold || d->asianItalic) {
        if (WriteRtfWord(w, kDbch)) return 1;
        if (d->asianFont && WriteRtfWordValue(w, kAf, FontNumber(w, n.asianFont))) return 1;
        if (d->asianSize && WriteRtfWordValue(w, kAfs, HalfPoints(n.asianSize))) return 1;
        if (d->asianLanguage && WriteRtfWordValue(w, kAlang, Language(w, n.asianLanguage))) return 1;
        if (WriteFlagWord(w, kAb, d->asianBold, n.extraFlags & 0x1)) return 1;
        if (WriteFlagWord(w, kAi, d->asianItalic, n.extraFlags & 0x2)) return 1;
    }
    if (d->font || d->size || d->language || d->weight || d->italic) {
        if (WriteRtfWord(w, kHich)) return 1;
        if (d->font && WriteRtfWordValue(w, kAf, FontNumber(w, n.westernFont))) return 1;
        if (d->size && WriteRtfWordValue(w, kAfs, HalfPoints(n.westernSize))) return 1;
        if (d->language && WriteRtfWordValue(w, kAlang, Language(w, n.westernLanguage))) return 1;
        if (WriteFlagWord(w, kAb, d->weight, IsBold(n))) return 1;
        if (WriteFlagWord(w, kAi, d->italic, IsItalic(n))) return 1;
        if (d->font && WriteRtfWordValue(w, kF, FontNumber(w, n.westernFont))) return 1;
    }
    return WriteRtfWord(w, kLoch);
}

// Step 5: the main words of C.
int WriteMainWords(RtfWriter* w, const CharFormat& c, const CharDiff& d, int styleMode) {
    const Document* doc = w->document;
    if (c.charStyle > 0 && c.charStyle != kNotSet16 && styleMode == 0 &&
        WriteRtfWordValue(w, kCs, doc->paraStyles.count + c.charStyle + 1))
        return 1;
    if (d.font && WriteRtfWordValue(w, kF, FontNumber(w, c.westernFont))) return 1;
    if ((d.size || d.raised || d.shift) && WriteRtfWordValue(w, kFs, HalfPoints(c.westernSize))) return 1;
    if (d.colour) {
        int number = c.textColour == kNotSet16 ? 0 : RtfColourNumber(w, c.textColour);
        if (number > RtfColourCount(w)) number = 1;
        if (WriteRtfWordValue(w, kCf, number)) return 1;
    }
    if (d.shift) {
        const int shift = c.baselineShift == kShiftNotSet ? 0 : c.baselineShift;
        const int v = HalfPoints(BaselineDistanceOfShift(shift, c.westernSize));
        if (v >= 0 ? WriteRtfWordValue(w, kUp, v) : WriteRtfWordValue(w, kDn, -v)) return 1;
    }
    if (d.scale && WriteRtfWordValue(w, kCharscalex, (c.attrByteC == kNotSet8 ? 50 : c.attrByteC) + 50)) return 1;
    if (d.spacing) {
        // Against the average character width the reader assumes (half
        // the size), so the value reads back as it was.
        const int spacing = c.attrByteB == kNotSet8 ? 50 : c.attrByteB;
        const int average = MulDivRound(c.westernSize > 0 ? c.westernSize : 200, 1440, 2400);
        if (WriteRtfWordValue(w, kExpndtw, (spacing - 50) * average / 100)) return 1;
    }
    if (d.weight && WriteRtfWordValue(w, kB, (c.attrFlags & 0xF) > 6 ? 1 : 0)) return 1;
    if (d.smallCaps && WriteRtfWordValue(w, kScaps, c.widthScaling != 0 && c.widthScaling != kNotSet8 ? 1 : 0)) return 1;
    if (d.underline || d.doubleUnderline) {
        int word = kUlnone;
        if (c.attrFlags & 0x20)
            word = kUlw;
        else if ((c.attrFlags & 0x50) == 0x50)
            word = kUldb;
        else if (c.attrFlags & 0x10)
            word = kUl;
        if (WriteRtfWord(w, word)) return 1;
    }
    if (d.italic && WriteRtfWordValue(w, kI, IsItalic(c) ? 1 : 0)) return 1;
    if (d.strike && WriteRtfWordValue(w, kStrike, (c.attrFlags & 0x800) ? 1 : 0)) return 1;
    if (d.hidden && WriteRtfWordValue(w, kV, (c.attrFlags & 0x2000) ? 1 : 0)) return 1;
    if (d.caps && WriteRtfWordValue(w, kCaps, (c.attrFlags & 0x200) ? 1 : 0)) return 1;
    if (d.language && WriteRtfWordValue(w, kLang, Language(w, c.westernLanguage))) return 1;
    return 0;
}

// Steps 1, 4 and 5 for format n against the last written format.
int WriteFormatWords(RtfWriter* w, const CharFormat& n, int styleMode) {
    const CharFormat* last = FormatAt(w, w->lastCharFormat);
    CharDiff d = Difference(last, n);
    CharFormat c;
    if (WriteScriptWords(w, last, n, &c, &d)) return 1;
    return WriteMainWords(w, c, d, styleMode);
}

int WriteRevisionWords(RtfWriter* w, int authorWord, int timeWord, const Revision* r) {
    if (WriteRtfWordValue(w, authorWord, r->author)) return 1;
    const uint32_t packed = PackRtfDateTime(r->time);
    return packed != 0 ? WriteRtfWordValue(w, timeWord, int32_t(packed)) : 0;
}

int CharFormatRevision(const RtfWriter* w, int index) {
    const CharFormat* f = FormatAt(w, index);
    return f ? f->formatRevision : -1;
}

bool RevisionSet(int16_t index) { return index > 0 && index != kNotSet16; }

}  // namespace

int FollowRtfFormatChanges(const RtfWriter* w, int index, int (*revisionOf)(const RtfWriter*, int)) {
    int old = -1;
    for (int guard = 0; guard < 1000; ++guard) {
        const int revision = revisionOf(w, index);
        if (revision <= 0 || revision == kNotSet16) break;
        const Revision* r = GetRevision(w->document, revision);
        if (!r || !r->keptValue) return -1;
        const int previous = *static_cast<const int32_t*>(r->keptValue);
        if (previous == index || revisionOf(w, previous) < 0) break;
        old = index = previous;
    }
    return old;
}

uint32_t PackRtfDateTime(int32_t time) {
    const CalendarTime* t = ToLocalTime(&time);
    if (!t) return 0;
    return uint32_t(t->minute & 0x3F) | (uint32_t(t->hour & 0x1F) << 6) | (uint32_t(t->day & 0x1F) << 11) |
           (uint32_t((t->month + 1) & 0xF) << 16) | (uint32_t(t->year & 0x1FF) << 20) | (uint32_t(t->weekDay & 7) << 29);
}

int WriteRtfCharFormat(RtfWriter* w, int format, int styleMode) {
    const CharFormat* formatRecord = FormatAt(w, format);
    if (!formatRecord) return 1;
    const CharFormat n = *formatRecord;
    const CharFormat* last = FormatAt(w, w->lastCharFormat);
    if (w->highlightOpen && WriteRtfChar(w, L'}', 1)) return 1;
    if (styleMode == 0 && w->revisionGroupOpen) {
        if (CloseRtfGroup(w)) return 1;
        w->revisionGroupOpen = 0;
    }
    // RTF has no word that ends a character style: text after a styled
    // run starts from the plain format, written in full, or other readers
    // go on showing the style.
    if (styleMode == 0 && last && last->charStyle > 0 && n.charStyle <= 0) {
        if (WriteRtfWord(w, kPlain)) return 1;
        w->lastCharFormat = -1;
        last = nullptr;
    }
    const bool backgroundDiffers = !last || last->backgroundColour != n.backgroundColour;
    if (WriteFormatWords(w, n, styleMode)) return 1;
    if (styleMode == 0) {
        if (backgroundDiffers) {
            w->highlightOpen = 1;
            const int background = n.backgroundColour == kNotSet16 ? 0 : n.backgroundColour;
            w->highlightNumber = background == 0 ? 0 : RtfColourNumber(w, background - 1);
            if (w->highlightNumber < 1) w->highlightOpen = 0;
        }
        if (w->highlightOpen && w->highlightNumber > 0) {
            if (WriteRtfChar(w, L'{', 1) || WriteRtfWordValue(w, kHighlight, w->highlightNumber)) return 1;
        }
        const Document* doc = w->document;
        if (RevisionSet(n.insertionRevision) || RevisionSet(n.deletionRevision) || RevisionSet(n.formatRevision)) {
            if (OpenRtfGroup(w)) return 1;
            w->revisionGroupOpen = 1;
        }
        if (RevisionSet(n.insertionRevision)) {
            if (const Revision* r = GetRevision(doc, n.insertionRevision))
                if (WriteRtfWord(w, kRevised) || WriteRevisionWords(w, kRevauth, kRevdttm, r)) return 1;
        }
        if (RevisionSet(n.deletionRevision)) {
            if (const Revision* r = GetRevision(doc, n.deletionRevision))
                if (WriteRtfWord(w, kDeleted) || WriteRevisionWords(w, kRevauthdel, kRevdttmdel, r)) return 1;
        }
        if (RevisionSet(n.formatRevision)) {
            if (const Revision* r = GetRevision(doc, n.formatRevision)) {
                if (WriteRevisionWords(w, kCrauth, kCrdate, r)) return 1;
                const int old = FollowRtfFormatChanges(w, format, CharFormatRevision);
                if (old >= 0) {
                    if (OpenRtfGroup(w) || WriteRtfWord(w, kStar) || WriteRtfWord(w, kOldcprops)) return 1;
                    const int saved = w->lastCharFormat;
                    w->lastCharFormat = format;
                    const int failed = WriteFormatWords(w, *FormatAt(w, old), 0);
                    w->lastCharFormat = saved;
                    if (failed || CloseRtfGroup(w)) return 1;
                }
            }
        }
    }
    w->lastCharFormat = format;
    w->wantedCharFormat = format;
    return 0;
}
