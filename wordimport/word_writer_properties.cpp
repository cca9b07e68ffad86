// Document character and paragraph formats as Word CHP and PAP records.

#include <cstring>

#include "base/int_math.h"
#include "docmodel/border_format.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/format_records.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/tab_list.h"
#include "docstruct/hyperlink_table.h"
#include "docstruct/revisions.h"
#include "graphics/colours.h"
#include "graphics/fonts.h"
#include "services/language_ids.h"
#include "wordformat/word_colour_convert.h"
#include "wordformat/word_font_record.h"
#include "wordformat/word_string_tables.h"
#include "wordformat/word_style_codecs.h"
#include "wordformat/word_stylesheet.h"
#include "wordimport/word_writer.h"

namespace {

// Document units (1/1200 inch) as twips and half-points.
int Twips(int units) { return MulDivRound(units, 1440, 1200); }
int HalfPoints(int units) { return MulDivRound(units, 144, 1200); }

uint16_t IcoOf(int colour) { return uint16_t(ColorIndexToIco(colour) + 1); }

void SetBit(uint8_t* field, int bit, bool on) {
    *field = uint8_t(on ? *field | 1 << bit : *field & ~(1 << bit));
}

// The oldest format of a chain of formatting revisions that starts with
// `revision`: its index, or -1 when a revision of the chain keeps none.
int OldestFormat(const Document* doc, int revision, int type) {
    int format = -1;
    // Each step must reach an older change; the bound stops a damaged loop.
    for (int steps = 0; revision > 0 && steps < 1000; ++steps) {
        const Revision* r = GetRevision(doc, revision);
        if (!r || r->type != type || !r->keptValue) return -1;
        format = *static_cast<const int32_t*>(r->keptValue);
        if (type == kRevisionCharFormat) {
            if (format < 0 || format >= doc->charFormats.count) return -1;
            revision = doc->charFormats.items[format].formatRevision;
        } else {
            if (format < 0 || format >= doc->paraFormats.count) return -1;
            revision = doc->paraFormats.items[format].formatRevision;
        }
    }
    return format;
}

void StandardFonts(const WordWriter* w, uint16_t* ascii, uint16_t* farEast, uint16_t* other) {
    *ascii = *farEast = *other = 0;
    if (!w->stylesheet) return;
    const Stshi& h = w->stylesheet->GetHeader();
    *ascii = h.ftcAsci;
    *farEast = h.ftcFE;
    *other = h.ftcOther;
}

int FontIndex(WordWriter* w, int documentFont) {
    const Document* doc = w->document;
    if (!w->fontTable || documentFont < 0 || documentFont >= doc->fonts.count) return -1;
    return w->fontTable->FindFontByName(doc->fonts.items[documentFont].name);
}

// The revision of a format's revision index; none for 0.
const Revision* RevisionOf(const Document* doc, int index) { return index > 0 ? GetRevision(doc, index) : nullptr; }

// Spacing (50 = normal) as twips of extra space per character.
int SpacingTwips(int spacing, int averageWidth) { return Twips(MulDivRound(averageWidth, spacing - 50, 100)); }

}  // namespace

int AverageCharWidth(const Document* doc, const wchar_t* face, uint8_t charset, int size, uint16_t style,
                     int scale, int smallCaps) {
    const int assumed = size / 2 > 0 ? size / 2 : 1;
    if (!doc->measuringDevice || !face || !*face || size <= 0) return assumed;
    FontDescriptor d = {};
    d.height = uint16_t(size);
    d.style = style;
    d.spacing = 50;
    d.width = uint8_t(scale);
    d.charset = charset;
    d.secondSize = uint8_t(smallCaps);
    wcsncpy(d.faceName, face, 31);
    FontObject* font = CreateFontForDescriptor(doc->measuringDevice, d);
    if (!font) return assumed;
    FontMetrics metrics = {};
    const bool measured = UpdateFontMetrics(doc->measuringDevice, font, &metrics) && metrics.averageWidth > 0;
    DestroyFontObject(font);
    return measured ? metrics.averageWidth : assumed;
}

int CharFormatIndexToChp(WordWriter* w, int index, Chp* chp) {
    if (!w || !w->document || !chp || index < 0 || index >= w->document->charFormats.count) return 0;
    uint16_t ascii, farEast, other;
    StandardFonts(w, &ascii, &farEast, &other);
    ResetCharacterProperties(chp, ascii, farEast, other);
    return CharFormatToChp(w, &w->document->charFormats.items[index], chp);
}

int CharFormatToChp(WordWriter* w, const CharFormat* f, Chp* chp) {
    if (!w || !w->document || !f || !chp) return 0;
    Document* doc = w->document;
    ResetCharacterProperties(chp, 0, 0, 0);
    const int font = FontIndex(w, f->westernFont);
    if (font < 0) return 0;
    chp->ftc = chp->ftcAscii = chp->ftcOther = uint16_t(font);
    const int farEast = FontIndex(w, f->asianFont);
    chp->ftcFE = uint16_t(farEast >= 0 ? farEast : font);
    const int complex = FontIndex(w, f->complexFont);
    chp->ftcBi = uint16_t(complex >= 0 ? complex : font);
    chp->hps = uint16_t(HalfPoints(f->westernSize));
    chp->hpsBi = uint16_t(HalfPoints(f->complexSize));

    chp->bidi = uint16_t((f->extraFlags & 0x4 ? 1 : 0) | (f->extraFlags & 0x8 ? 2 : 0));
    if (f->extraFlags & 0x10) {
        chp->idctHint = 1;
    } else if (f->extraFlags & 0x20) {
        chp->idctHint = 2;
        if (IsRightToLeftLanguage(f->complexLanguage)) chp->bidi |= 4;
    } else {
        chp->idctHint = 0;
    }

    const uint8_t ico = f->textColour == 0 ? 0 : uint8_t(IcoOf(f->textColour) & 0x1F);
    chp->byte23 = uint8_t((chp->byte23 & ~0x1F) | ico);
    chp->cv = uint32_t(GetColourRGB(uint16_t(f->textColour)));

    if (f->backgroundColour > 0) {
        const int colour = f->backgroundColour - 1;
        if (w->version >= 8) {
            chp->shd.icoBack = uint8_t(IcoOf(colour));
            chp->shdNew.cvBack = uint32_t(GetColourRGB(uint16_t(colour)));
        } else {
            chp->highlight = uint16_t((chp->highlight & ~0x3F) | (IcoOf(colour) & 0x1F) | 0x20);
        }
    }

    const uint16_t flags = f->attrFlags;
    SetBit(&chp->byte0, 0, (flags & kCharWeightBits) == 7);
    SetBit(&chp->byte0, 1, flags & kCharItalic);
    SetBit(&chp->byte1, 2, flags & kCharStrike);
    SetBit(&chp->byte0, 6, flags & 0x200);
    SetBit(&chp->byte0, 7, flags & 0x2000);
    SetBit(&chp->byte0, 5, f->widthScaling != 0);
    const int kul = flags & 0x20 ? 2 : flags & 0x10 ? (flags & 0x40 ? 3 : 1) : 0;

    chp->lid = chp->lidDefault = uint16_t(f->westernLanguage);
    chp->lidFE = uint16_t(f->asianLanguage);
    chp->lidBi = uint16_t(f->complexLanguage);
    chp->wCharScale = uint16_t(f->attrByteC + 50);

    const int percent = f->raisedSize, shift = f->baselineShift;
    int iss = 0, hpsPos = 0;
    if (percent > 0 && percent < 85) {
        if (shift < 0) {
            iss = 2;
            hpsPos = BaselineDistanceOfShift(shift + 15, chp->hps);
        } else if (shift > 0) {
            iss = 1;
            hpsPos = BaselineDistanceOfShift(shift - 20, chp->hps);
        }
    } else if (percent >= 85) {
        hpsPos = BaselineDistanceOfShift(shift, chp->hps);
    }
    chp->byte22 = uint8_t((chp->byte22 & 0x80) | iss | kul << 3);
    chp->hpsPos = int16_t(hpsPos);

    if (f->attrByteB != 50 && f->attrByteB != kNotSet8) {
        const FontEntry& entry = doc->fonts.items[f->westernFont];
        const int average = AverageCharWidth(doc, entry.name, entry.charset, f->westernSize, flags,
                                             f->attrByteC + 50, f->widthScaling);
        chp->dxaSpace = SpacingTwips(f->attrByteB, average);
    }

    w->inHyperlink = w->currentHyperlink = 0;
    if (f->hyperlink > 0 && f->hyperlink < doc->hyperlinks.count) {
        const uint16_t kind = doc->hyperlinks.items[f->hyperlink].kind;
        if (kind >= 1 && kind <= 127) {
            w->inHyperlink = 1;
            w->currentHyperlink = f->hyperlink;
        }
    }

    if (const Revision* r = RevisionOf(doc, f->insertionRevision)) {
        SetBit(&chp->byte1, 0, true);
        chp->ibstRMark = int16_t(r->author);
        TimeToDateTime(r->time, &chp->dttmRMark);
    }
    if (const Revision* r = RevisionOf(doc, f->deletionRevision)) {
        SetBit(&chp->byte0, 2, true);
        chp->ibstRMarkDel = int16_t(r->author);
        TimeToDateTime(r->time, &chp->dttmRMarkDel);
    }
    if (const Revision* r = RevisionOf(doc, f->formatRevision)) {
        chp->fPropMark = 1;
        chp->ibstPropRMark = int16_t(r->author);
        TimeToDateTime(r->time, &chp->dttmPropRMark);
        const int oldest = OldestFormat(doc, f->formatRevision, kRevisionCharFormat);
        if (oldest >= 0 && oldest != f - doc->charFormats.items) {
            auto previous = std::make_shared<Chp>();
            // The hyperlink state belongs to the current run, not its past.
            const int link = w->currentHyperlink, in = w->inHyperlink;
            if (CharFormatIndexToChp(w, oldest, previous.get())) chp->chpOld = previous;
            w->currentHyperlink = link;
            w->inHyperlink = in;
        }
    }
    return 1;
}

int ParaFormatToPap(WordWriter* w, int index, Pap* pap, int createLists) {
    if (!w || !w->document || !pap || index < 0 || index >= w->document->paraFormats.count) return 0;
    Document* doc = w->document;
    const ParaFormat& f = doc->paraFormats.items[index];
    ResetParagraphProperties(pap);

    pap->lvl = uint8_t(f.outlineLevel >= 1 && f.outlineLevel <= 9 ? f.outlineLevel - 1 : 9);
    pap->dxaLeft = int16_t(Twips(f.leftIndent));
    pap->dxaRight = int16_t(Twips(f.rightIndent));
    pap->dxaLeft1 = int16_t(Twips(f.firstLineIndent));
    pap->dyaBefore = uint32_t(Twips(f.spaceBefore));
    pap->dyaAfter = uint32_t(Twips(f.spaceAfter));

    const uint16_t spacing = uint16_t(f.lineSpacing);
    if (!(spacing & 0xC000)) {
        pap->fMultLinespace = 1;
        pap->dyaLine = int16_t(MulDivRound(spacing, 240, 100));
    } else if (spacing & 0x4000) {
        pap->fMultLinespace = 0;
        pap->dyaLine = int16_t(Twips(spacing & 0x3FFF));
    } else {
        pap->fMultLinespace = 0;
        pap->dyaLine = int16_t(-Twips(spacing & 0x3FFF));
    }

    if (f.paraStyle > 0) {
        const uint16_t istd = MapParagraphStyleToIstd(w, f.paraStyle);
        pap->istd = istd == kNoStyle ? 0 : istd;
    } else {
        pap->istd = 0;
    }

    static const uint8_t kJustification[4] = {0, 2, 1, 3};
    pap->jc = kJustification[f.flags & 3];
    pap->fNoAutoHyph = (f.flags & 0xC) == 0;
    pap->fPageBreakBefore = (f.flags & 0x40) != 0;
    pap->fKeepFollow = (f.flags & 0x80) != 0;
    pap->fKeep = (f.flags & 0x100) != 0;
    pap->fWidowControl = (f.flags & 0x200) != 0;
    pap->fBiDi = (f.flags & 0x400) != 0;
    pap->fAutoSpaceDE = (f.flags & kParaAutoSpaceLatin) != 0;
    pap->fAutoSpaceDN = (f.flags & kParaAutoSpaceDigits) != 0;
    pap->fContextualSpacing = (f.flags & kParaContextualSpacing) != 0;
    pap->fUsePgsuSettings = (f.flags & kParaNoGridSnap) == 0;

    if (f.tabList > 0 && f.tabList < doc->tabLists.count) {
        const TabList& tabs = doc->tabLists.items[f.tabList];
        const int count = tabs.count < 0 || !tabs.stops ? 0 : tabs.count < kMaxTabs ? tabs.count : kMaxTabs;
        static const uint8_t kTabJustification[4] = {0, 2, 1, 3};
        static const uint8_t kLeader[4] = {0, 3, 2, 1};
        pap->itbdMac = uint16_t(count);
        for (int i = 0; i < count; ++i) {
            pap->rgdxaTab[i] = int16_t(Twips(tabs.stops[i].position));
            pap->rgtbd[i].jc = kTabJustification[tabs.stops[i].kind & 3];
            pap->rgtbd[i].tlc = kLeader[tabs.stops[i].leader & 3];
        }
    }

    if (f.borderFormat > 0 && f.borderFormat < doc->borderFormats.count) {
        const BorderFormat& b = doc->borderFormats.items[f.borderFormat];
        struct Side {
            const BorderLine* line;
            Brc80* brc;
            Brc* wide;
            int space;  // the distance in document units
        };
        const Side sides[5] = {
            {&b.between, &pap->brcBetween, &pap->brcBetweenNew, (b.distances[1] + b.distances[3]) / 2},
            {&b.borders.top, &pap->brcTop, &pap->brcTopNew, b.distances[1]},
            {&b.borders.left, &pap->brcLeft, &pap->brcLeftNew, b.distances[0]},
            {&b.borders.bottom, &pap->brcBottom, &pap->brcBottomNew, b.distances[3]},
            {&b.borders.right, &pap->brcRight, &pap->brcRightNew, b.distances[2]},
        };
        for (const Side& side : sides) {
            BorderLineToBorder80(side.line, side.brc, w->version);
            if (side.brc->brcType != 0) side.brc->dptSpace = uint8_t(side.space * 6 / 100);
            Border80ToBorder(side.brc, side.wide, side.line->colour);
        }
        if (b.shading.pattern != 0 && b.shading.pattern != 0xFF) {
            ShadingToShd80(&b.shading, &pap->shd, w->version);
            pap->shdNew.ipat = uint16_t(pap->shd.ipat);
            pap->shdNew.cvFore = uint32_t(GetColourRGB(uint16_t(b.shading.colour1)));
            pap->shdNew.cvBack = uint32_t(GetColourRGB(uint16_t(b.shading.colour2)));
        }
    }

    if (f.formatRecord > 0 && f.formatRecord < doc->formatRecords.count) {
        const FormatRecord& drop = doc->formatRecords.items[f.formatRecord];
        const int kind = drop.flags & kFormatRecordKind;
        if (kind != 0 && !(drop.flags & kFormatRecordFree)) {
            pap->dcs.fdct = uint8_t(kind == 2 ? 2 : 1);
            // Word knows two kinds; the third is marked for our import.
            pap->dcs.high = kind == 3 ? kDcsKindThree : 0;
            const int mark = f.markFormat >= 0 && f.markFormat < doc->charFormats.count
                                 ? doc->charFormats.items[f.markFormat].westernSize
                                 : 0;
            int letter = mark;
            if (drop.attributeSet > 0 && drop.attributeSet < doc->attributeSets.count) {
                const int16_t size = doc->attributeSets.items[drop.attributeSet].fields[2];
                if (size != kNotSet16) letter = size;
            }
            const int line = (spacing & 0x8000) && !(spacing & 0x4000) ? (spacing & 0x3FFF) : mark + 17;
            pap->dcs.cLines = uint8_t(line > 0 ? (letter + 17) / line : 1);
        }
    }

    if (w->version >= 8) SetPapListReference(w, &f, pap, createLists);
    else SetPapAutoNumbering(w, &f, pap);

    if (const Revision* r = RevisionOf(doc, f.formatRevision)) {
        pap->fPropRMark = 1;
        pap->ibstPropRMark = uint16_t(r->author);
        TimeToDateTime(r->time, &pap->dttmPropRMark);
        int oldest = OldestFormat(doc, f.formatRevision, kRevisionParaFormat);
        if (oldest < 0) oldest = 0;
        if (oldest != index) {
            auto previous = std::make_shared<Pap>();
            if (ParaFormatToPap(w, oldest, previous.get(), 0)) pap->papOld = previous;
        }
    }
    return 1;
}

namespace {

// The base CHP of an attribute that returns to the base: converted from the
// writer's current format when one is set, else from the given one.
bool BaseChp(WordWriter* w, uint16_t istd, int baseIndex, Chp* base) {
    const int link = w->currentHyperlink, in = w->inHyperlink;
    const int index = w->currentCharFormat ? w->currentCharFormat : baseIndex;
    const bool made = CharFormatIndexToChp(w, index, base) == 1;
    w->currentHyperlink = link;
    w->inHyperlink = in;
    base->istd = istd;
    return made;
}

uint16_t FontOrValue(WordWriter* w, int value) {
    const int index = FontIndex(w, value);
    return uint16_t(index >= 0 ? index : value);
}

void SetRevisionMark(const Document* doc, int value, uint8_t* flags, int bit, int16_t* author, Dttm* time) {
    SetBit(flags, bit, value != 0);
    if (const Revision* r = RevisionOf(doc, value)) {
        *author = int16_t(r->author);
        TimeToDateTime(r->time, time);
    }
}

}  // namespace

int ApplyFormatInstructionToChp(WordWriter* w, Chp* chp, uint16_t istd, int baseIndex, const uint16_t* instruction) {
    if (!w || !w->document || !chp || !instruction || instruction[3] != kEscFormat) return 0;
    Document* doc = w->document;
    const int id = instruction[1];
    const int value = instruction[2];
    const bool toBase = value == 0x8000;
    Chp base;
    if (toBase && id != 0 && id != 19) BaseChp(w, istd, baseIndex, &base);
    const bool modern = w->version >= 8;
    // Shift and size percentage share the position fields.
    auto basePosition = [&] {
        chp->hpsPos = base.hpsPos;
        chp->byte22 = uint8_t((chp->byte22 & ~7) | (base.byte22 & 7));
    };
    switch (id) {
    case 0:
        if (toBase) {
            w->currentCharFormat = 0;
            CharFormatIndexToChp(w, baseIndex, chp);
        } else {
            w->currentCharFormat = value;
            if (value < doc->charFormats.count) CharFormatToChp(w, &doc->charFormats.items[value], chp);
        }
        chp->istd = istd;
        break;
    case 1:
        if (toBase) chp->ftc = chp->ftcAscii = chp->ftcOther = modern ? base.ftcAscii : base.ftc;
        else chp->ftc = chp->ftcAscii = chp->ftcOther = FontOrValue(w, value);
        break;
    case 2: chp->hps = toBase ? base.hps : uint16_t(HalfPoints(value)); break;
    case 3:
        if (toBase) {
            chp->byte23 = uint8_t((chp->byte23 & ~0x1F) | (base.byte23 & 0x1F));
            chp->cv = base.cv;
        } else {
            chp->byte23 = uint8_t((chp->byte23 & ~0x1F) | (IcoOf(value) & 0x1F));
            chp->cv = uint32_t(GetColourRGB(uint16_t(value)));
        }
        break;
    case 4: {
        if (toBase) {
            chp->dxaSpace = base.dxaSpace;
            break;
        }
        wchar_t face[kFfnNameUnits] = {};
        FontNameRecord ffn;
        if (!w->fontTable || w->fontTable->ResolveFontEntry(chp->ftc, face, kFfnNameUnits) <= 0 ||
            !w->fontTable->GetFontEntry(&ffn, chp->ftc)) {
            chp->dxaSpace = 0;
            break;
        }
        uint16_t style = uint16_t((chp->byte0 & 1) ? 7 : 4);
        if (chp->byte0 & 2) style |= kCharItalic;
        if ((chp->byte1 & 4) || (chp->word2 & 4)) style |= kCharStrike;
        if (chp->byte0 & 0x40) style |= 0x200;
        const int size = MulDivRound(chp->hps, 1200, 144);
        const int average = AverageCharWidth(doc, face, ffn.chs, size, style, chp->wCharScale,
                                             (chp->byte0 & 0x20) ? 80 : 0);
        chp->dxaSpace = SpacingTwips(value, average);
        break;
    }
    case 5: chp->wCharScale = toBase ? base.wCharScale : uint16_t(value + 50); break;
    case 6:
        if (toBase) {
            basePosition();
        } else if (value == 0) {
            chp->hpsPos = 0;
        } else if ((chp->byte22 & 7) == 0) {
            // The shift is a signed byte in the instruction's word.
            chp->hpsPos = int16_t(BaselineDistanceOfShift(int8_t(value), chp->hps));
        } else {
            chp->byte22 = uint8_t((chp->byte22 & ~7) | (int8_t(value) > 0 ? 1 : 2));
        }
        break;
    case 7:
        if (toBase) {
            basePosition();
        } else if (value == 0) {
            chp->byte22 = uint8_t(chp->byte22 & ~7);
            chp->hpsPos = 0;
        } else if (value <= 85) {
            // Reduced: the direction comes from a shift already applied.
            const int iss = chp->hpsPos == 0 ? 3 : chp->hpsPos > 0 ? 1 : 2;
            chp->byte22 = uint8_t((chp->byte22 & ~7) | iss);
            if (chp->hpsPos != 0) chp->hpsPos = 0;
        }
        break;
    case 8: SetBit(&chp->byte0, 0, toBase ? (base.byte0 & 1) : (value == 7 || value == 10)); break;
    case 9: {
        const int kul = toBase ? (base.byte22 >> 3) & 0xF : value & 0xF;
        chp->byte22 = uint8_t((chp->byte22 & ~0x78) | kul << 3);
        break;
    }
    case 10: {
        int kul = (chp->byte22 >> 3) & 0xF;
        if (toBase) kul = (base.byte22 >> 3) & 0xF;
        else if (value && kul == 1) kul = 3;
        else if (!value && kul == 3) kul = 1;
        chp->byte22 = uint8_t((chp->byte22 & ~0x78) | kul << 3);
        break;
    }
    case 12: SetBit(&chp->byte0, 1, toBase ? (base.byte0 & 2) : value != 0); break;
    case 13: SetBit(&chp->byte1, 2, toBase ? (base.byte1 & 4) : value != 0); break;
    case 14: SetBit(&chp->byte0, 6, toBase ? (base.byte0 & 0x40) : value != 0); break;
    case 15: SetBit(&chp->byte0, 5, toBase ? (base.byte0 & 0x20) : value != 0); break;
    case 17:
        if (toBase) {
            chp->shd = base.shd;
            chp->shdNew = base.shdNew;
            chp->highlight = base.highlight;
        } else if (value != 0) {
            const int colour = value - 1;
            if (modern) {
                chp->shd.icoBack = uint8_t(IcoOf(colour));
                chp->shdNew.cvBack = uint32_t(GetColourRGB(uint16_t(colour)));
            } else {
                chp->highlight = uint16_t((chp->highlight & ~0x3F) | (IcoOf(colour) & 0x1F) | 0x20);
            }
        }
        break;
    case 19:
        w->inHyperlink = w->currentHyperlink = 0;
        if (toBase) {
            w->currentHyperlink = 0x8000;
        } else if (value > 0 && value < 8000 && value < doc->hyperlinks.count) {
            const uint16_t kind = doc->hyperlinks.items[value].kind;
            if (kind >= 1 && kind <= 127) {
                w->inHyperlink = 1;
                w->currentHyperlink = value;
            }
        }
        break;
    case 20: SetBit(&chp->byte0, 7, toBase ? (base.byte0 & 0x80) : value != 0); break;
    case 23:
        if (toBase) {
            SetBit(&chp->byte1, 0, base.byte1 & 1);
            chp->ibstRMark = base.ibstRMark;
            chp->dttmRMark = base.dttmRMark;
        } else {
            SetRevisionMark(doc, value, &chp->byte1, 0, &chp->ibstRMark, &chp->dttmRMark);
        }
        break;
    case 24:
        if (toBase) {
            SetBit(&chp->byte0, 2, base.byte0 & 4);
            chp->ibstRMarkDel = base.ibstRMarkDel;
            chp->dttmRMarkDel = base.dttmRMarkDel;
        } else {
            SetRevisionMark(doc, value, &chp->byte0, 2, &chp->ibstRMarkDel, &chp->dttmRMarkDel);
        }
        break;
    case 25:
        if (toBase) {
            chp->fPropMark = base.fPropMark;
            chp->ibstPropRMark = base.ibstPropRMark;
            chp->dttmPropRMark = base.dttmPropRMark;
            chp->chpOld = base.chpOld ? std::make_shared<Chp>(*base.chpOld) : nullptr;
        } else if (value == 0) {
            chp->fPropMark = 0;
            chp->chpOld.reset();
        } else if (const Revision* r = RevisionOf(doc, value)) {
            chp->fPropMark = 1;
            chp->ibstPropRMark = int16_t(r->author);
            TimeToDateTime(r->time, &chp->dttmPropRMark);
            chp->chpOld.reset();
            const int oldest = OldestFormat(doc, value, kRevisionCharFormat);
            if (oldest >= 0) {
                auto previous = std::make_shared<Chp>();
                const int link = w->currentHyperlink, in = w->inHyperlink;
                if (CharFormatIndexToChp(w, oldest, previous.get())) chp->chpOld = previous;
                w->currentHyperlink = link;
                w->inHyperlink = in;
            }
        }
        break;
    case 26:
        chp->lid = toBase ? base.lid : uint16_t(value);
        chp->lidDefault = toBase ? base.lidDefault : uint16_t(value);
        break;
    case 27: chp->lidFE = toBase ? base.lidFE : uint16_t(value); break;
    case 28: chp->ftcFE = toBase ? (modern ? base.ftcFE : base.ftc) : FontOrValue(w, value); break;
    case 30: chp->lidBi = toBase ? base.lidBi : uint16_t(value); break;
    case 31: chp->ftcBi = toBase ? (modern ? base.ftcBi : base.ftc) : FontOrValue(w, value); break;
    case 32: chp->hpsBi = toBase ? base.hpsBi : uint16_t(HalfPoints(value)); break;
    case 35: chp->bidi = uint16_t((chp->bidi & ~1) | (toBase ? base.bidi & 1 : value != 0)); break;
    case 36: chp->bidi = uint16_t((chp->bidi & ~2) | (toBase ? base.bidi & 2 : (value != 0) << 1)); break;
    case 37: chp->idctHint = toBase ? base.idctHint : uint8_t(value != 0 ? 1 : 0); break;
    case 38:
        if (toBase) {
            chp->idctHint = base.idctHint;
            chp->bidi = uint16_t((chp->bidi & ~4) | (base.bidi & 4));
        } else {
            chp->bidi = uint16_t((chp->bidi & ~4) | (IsRightToLeftLanguage(chp->lidBi) ? 4 : 0));
            chp->idctHint = uint8_t(value != 0 ? 2 : 0);
        }
        break;
    default: break;  // attributes a Word character record has no field for
    }
    return 1;
}

int SetPapListReference(WordWriter* w, const ParaFormat* f, Pap* pap, int createLists) {
    if (!w || !w->document || !f || !pap) return 0;
    Document* doc = w->document;
    const int list = f->listStyle;
    if (list > 0) {
        // A list is made on demand once: a second list for the same style
        // would restart its numbering at every paragraph.
        if (createLists && (size_t(list) >= w->listStyleMap.size() || w->listStyleMap[list] == 0)) {
            const int made = AddListForListStyle(w, list);
            if (made && size_t(list) < w->listStyleMap.size()) w->listStyleMap[list] = made;
        }
        pap->ilfo = uint16_t(size_t(list) < w->listStyleMap.size() ? w->listStyleMap[list] : 0);
        const ListStyle* style = list < doc->listStyles.count ? doc->listStyles.items[list] : nullptr;
        int level = 0;
        if (style && !(style->flags & (kListStyleFree | kListStyleHidden)))
            level = (style->flags & kListStyleOutline) ? f->outlineLevel - 1 : f->listLevel - 1;
        if (level < 0 || level >= kListLevelCount) level = 0;
        pap->ilvl = uint8_t(level);
        w->lastNumberingKind = 1;
        if (pap->ilfo && style) {
            const int d = style->levels[level].definition;
            if (d > 0 && d < doc->numberingDefs.count) {
                const NumberingDef& def = doc->numberingDefs.items[d];
                if (def.type >= 2 && def.type <= 10) pap->dxaLeft1 = int16_t(pap->dxaLeft1 - Twips(def.indent));
            }
        }
        return 1;
    }
    const int d = f->numberingDef;
    if (d <= 0 || d >= doc->numberingDefs.count || size_t(d) >= w->numberingMap.size()) return 1;
    const NumberingDef& def = doc->numberingDefs.items[d];
    if (def.type >= 2 && def.type <= 9 && def.attributeSet > 0 && def.attributeSet < doc->attributeSets.count &&
        doc->attributeSets.items[def.attributeSet].fields[2] == 0)
        return 1;  // a label of no size shows nothing
    uint16_t& entry = w->numberingMap[d];
    if (def.type == w->lastNumberingKind && entry != 0xFFFF) {
        // The list of the paragraphs before goes on.
    } else if (w->lastNumberingKind == 1 || entry == 0xFFFF) {
        entry = uint16_t(AddListForNumberingDef(w, d, pap));
    } else {
        w->lastNumberingKind = def.type;
    }
    pap->ilfo = entry == 0xFFFF ? 0 : entry;
    return 1;
}
