// Word property records turned into the document's formats: a run's CHP
// into a character format, a PAP into a paragraph format with its tab list
// and borders.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "base/int_math.h"
#include "base/memory.h"
#include "docmodel/border_format.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/document.h"
#include "docmodel/format_records.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
#include "docstruct/authors.h"
#include "docstruct/revisions.h"
#include "docmodel/document_heaps.h"
#include "wordformat/word_code_pages.h"
#include "wordformat/word_colour_convert.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_string_tables.h"
#include "wordformat/word_stylesheet.h"
#include "wordformat/word_fib_reader.h"
#include "wordimport/word_importer.h"

namespace {

// Word's run and paragraph records are turned into the document's shared formats, and what callers
// get back is mostly an index into the document's tables. Runs enter through
// InternCharacterProperties, which reuses a kept conversion or calls ConvertCharacterProperties,
// and both rely on DocumentFont to map font indexes. Paragraphs enter through
// ConvertParagraphProperties, which gathers numbering, spacing, tabs, borders, drop cap and
// tracked changes into one record. Lengths are scaled to 1200 units per inch along the way. The
// importer carries state between calls: resolved fonts, kept conversions, the last format used and
// a pending drop cap.
int Twips(int32_t twips) { return MulDivRound(twips, 1200, 1440); }
// There are 144 half points to the inch, so a size of 24, or 12 pt, becomes 200 units.
int HalfPoints(int hps) { return MulDivRound(hps, 1200, 144); }

// Word 6/95 fonts may carry their script in the name ("Arial CE").
void CutScriptSuffix(wchar_t* name) {
    static const wchar_t* kSuffixes[] = {L"ANSI", L"Western", L"Baltic", L"(Arabic)", L"(Hebrew)", L"CE", L"CYR",
                                         L"Greek", L"TUR", L"Thai", L"(Thai)", L"(Vietnamese)"};
    size_t n = wcslen(name);
    for (const wchar_t* suffix : kSuffixes) {
        size_t k = wcslen(suffix);
        // At least one character must remain in front of the blank, so a font named just " CE"
        // keeps its name.
        if (n <= k + 1) continue;
        if (name[n - k - 1] == L' ' && _wcsicmp(name + n - k, suffix) == 0) {
            // "Arial CE" has 8 characters and the suffix 2, so the blank sits at index 5 and the
            // name is cut to "Arial". One suffix at most is removed.
            name[n - k - 1] = 0;
            return;
        }
    }
}

// The hyperlink a run's format carries: the innermost open field's that has one.
int OpenHyperlink(const WordImporter* im) {
    // The search starts at the innermost level that has a slot, since depth may exceed
    // kFieldLevels. With no field open the loop does not run and the answer is 0.
    for (uint32_t level = im->fields.depth < uint32_t(kFieldLevels) ? im->fields.depth : kFieldLevels; level >= 1; --level)
        if (im->fields.hyperlinks[level] > 0) return im->fields.hyperlinks[level];
    return 0;
}

// A document font's character set and pitch as a Word font entry gives
// them, noted for the conversion being kept.
void SetFontEntryKind(WordImporter* im, int font, uint8_t charset, uint8_t pitch) {
    FontEntry& entry = im->document->fonts.items[font];
    entry.charset = charset;
    // The pitch replaces the low three bits of the flags and leaves the others alone.
    entry.flags = uint8_t((entry.flags & ~7) | pitch);
    // Set while InternCharacterProperties runs a conversion it may keep. Each write is noted
    // there, so that a later reuse of the conversion can repeat it.
    KeptConversion* noting = im->notingFonts;
    if (!noting) return;
    // A write beyond the array is not stored but still counted, and the count above the capacity
    // is what tells InternCharacterProperties not to keep the conversion.
    if (noting->writeCount < int(sizeof noting->writes / sizeof noting->writes[0]))
        noting->writes[noting->writeCount] = FontEntryWrite{font, charset, pitch};
    ++noting->writeCount;  // more than it holds: the conversion is not kept
}

// The document font of a Word font index, font 0 when the index does not
// resolve; -1 when neither does.
int DocumentFont(WordImporter* im, uint16_t* ftc, bool stripSuffix) {
    if (!im->fontTable) return -1;
    // Two caches, because the same Word index can lead to different document fonts depending on
    // whether the script suffix is cut off the name.
    std::vector<WordImporter::ResolvedFont>& known = im->resolvedFonts[stripSuffix ? 1 : 0];
    const uint16_t asked = *ftc;
    // The cached font must still exist in the document's table, otherwise the name is resolved
    // again.
    if (asked < known.size() && known[asked].font >= 0 && known[asked].font < im->document->fonts.count) {
        const WordImporter::ResolvedFont& r = known[asked];
        *ftc = r.ftc;
        // The character set and pitch are written again on a cache hit. Another Word font may
        // share this document font and have changed them since, and a conversion being noted has
        // to see the write.
        if (r.haveEntry) SetFontEntryKind(im, r.font, r.charset, uint8_t((r.flags >> 4) & 7));
        return r.font;
    }
    wchar_t name[66];
    int length = im->fontTable->ResolveFontEntry(*ftc, name, 66);
    if (length <= 0 && *ftc != 0) {
        *ftc = 0;
        // Font 0 takes the place of an index that does not resolve, and ftc is changed along with
        // it so that the caller and the entry lookup below agree on the font used.
        length = im->fontTable->ResolveFontEntry(0, name, 66);
    }
    // A font table without entries (none stored, or not readable): the
    // text keeps the document's default font.
    if (length <= 0) return im->document->fonts.count > 0 ? 0 : -1;
    name[65] = 0;
    if (stripSuffix) CutScriptSuffix(name);
    int font = FindOrAddFont(im->document, name);
    if (font < 0 || font >= im->document->fonts.count) return -1;
    WordImporter::ResolvedFont resolved;
    resolved.font = font;
    resolved.ftc = *ftc;
    FontNameRecord ffn;
    if (im->fontTable->GetFontEntry(&ffn, *ftc)) {
        SetFontEntryKind(im, font, ffn.chs, uint8_t((ffn.flags >> 4) & 7));
        resolved.haveEntry = true;
        resolved.charset = ffn.chs;
        resolved.flags = uint8_t(ffn.flags);
    }
    // Kept under the index that was asked for, not the one that replaced it, so the next request
    // skips the failed lookup and still receives the corrected ftc.
    if (asked >= known.size()) known.resize(size_t(asked) + 1);
    known[asked] = resolved;
    return font;
}

}  // namespace

// Builds a revision record and returns its index, or -1 when none could be made. keptFormat below
// 0 means there is no earlier format to keep, and older links to the revision before this one.
int MakeWordRevision(WordImporter* im, int type, int16_t ibst, const Dttm& dttm, int keptFormat, int older) {
    Document* doc = im->document;
    Revision* record = NewRevision(doc, type, 0);
    if (!record) return -1;
    record->cycle = doc->tracking.editCycle;
    record->time = ConvertDateTime(&dttm);
    // A negative index or a missing author table leaves the name empty, and the revision then
    // takes author 0.
    const wchar_t* name = im->revisionAuthors && ibst >= 0 ? im->revisionAuthors->GetEntry(uint32_t(ibst)) : nullptr;
    std::wstring author(name ? name : L"", name ? im->revisionAuthors->GetEntryLength(uint32_t(ibst)) : 0);
    record->author = author.empty() ? 0 : AddAuthor(doc, author.c_str());
    if (record->author < 0) record->author = 0;
    record->olderRevision = older;
    if (keptFormat >= 0) {
        // Without room for the kept format the revision goes without it.
        if (auto* kept = static_cast<int32_t*>(AllocDocumentBlock(doc, sizeof(int32_t)))) {
            *kept = keptFormat;
            record->keptValue = kept;
        }
    }
    int index = AddRevision(doc, record, 0, 0, 1);
    // Callers store the index in 16-bit signed fields where 0 means no revision, so only 1 to
    // 0x7FFF is a usable answer.
    return index > 0 && index < 0x8000 ? index : -1;
}

// The document style that slot 10 of the style map leads to, or style 0 when that slot is
// unmapped.
int DocumentCharStyleOfDefault(const WordImporter* im) {
    int s = im->styleMap[10];
    return s < 0 ? 0 : s;
}

// Tries the style map first, but accepts its entry only if the Word style is of kind 1, because a
// style of another kind maps to an index in another table. Otherwise the style is sought by name,
// and style 0 is the answer when that fails too.
int DocumentParagraphStyleOf(WordImporter* im, uint16_t istd) {
    const wchar_t* name = im->stylesheet ? im->stylesheet->GetStyleName(istd) : nullptr;
    if (istd == 0 || !name) return 0;
    if (istd < kWordStyleSlots && im->styleMap[istd] >= 0 && im->stylesheet->GetKind(istd) == 1)
        return im->styleMap[istd];
    int found = FindParagraphStyle(im->document, name);
    return found < 0 ? 0 : found;
}

// Fills cf from a complete CHP. It returns 0 when no font can be found or a revision record cannot
// be made, and cf is then only partly filled. A change in what it reads from the CHP or the
// importer has to be matched in ConversionInputs.
int ConvertCharacterProperties(WordImporter* im, const Chp* chp, CharFormat* cf, int characterStyle) {
    cf->charStyle = int16_t(characterStyle);
    const bool old = im->version < 8;
    uint16_t ftc = chp->ftc;
    uint16_t language = chp->lid;
    // From version 8 on a run has several fonts, and the current character decides which one
    // applies. If no slot is selected, the run's other font is taken.
    if (!old && !SelectRunFontSlot(chp, im->currentChar, &ftc, &language)) {
        ftc = chp->ftcOther;
        language = chp->lidDefault;
    }
    int font = DocumentFont(im, &ftc, old);
    if (font < 0) return 0;
    // Provisional for version 8 and later, where the ASCII font replaces it below. The font of the
    // selected slot still has to resolve there.
    cf->westernFont = int16_t(font);
    const int size = HalfPoints(chp->hps);
    cf->westernSize = int16_t(size);
    if (old) {
        cf->westernLanguage = cf->asianLanguage = int16_t(chp->lid);
        // Files before version 8 have one font, one size and one language per run, so all three
        // scripts share them.
        cf->asianFont = cf->complexFont = int16_t(font);
        cf->asianSize = cf->complexSize = int16_t(size);
        cf->complexLanguage = int16_t(chp->lid);
    } else {
        cf->westernLanguage = int16_t(chp->lidDefault);
        cf->asianLanguage = int16_t(chp->lidFE);
        uint16_t ascii = chp->ftcAscii, farEast = chp->ftcFE, bi = chp->ftcBi;
        int asciiFont = DocumentFont(im, &ascii, false);
        if (asciiFont < 0) return 0;
        cf->westernFont = int16_t(asciiFont);
        int asianFont = DocumentFont(im, &farEast, false);
        // A missing East Asian or complex font falls back to the ASCII font. Only a missing ASCII
        // font makes the conversion fail.
        cf->asianFont = int16_t(asianFont < 0 ? asciiFont : asianFont);
        cf->asianSize = int16_t(size);
        int complexFont = DocumentFont(im, &bi, false);
        cf->complexFont = int16_t(complexFont < 0 ? asciiFont : complexFont);
        cf->complexLanguage = int16_t(chp->lidBi);
        // Complex script text has its own size in the CHP, whereas East Asian text shares the
        // western size.
        cf->complexSize = int16_t(HalfPoints(chp->hpsBi));
        // A second set of run flags: bits 1 and 2 repeat byte0, bits 4 and 8 come from bidi, and
        // 16 and 32 depend on the hint. A hint of 2 and bit 4 of bidi both lead to 32.
        uint16_t second = 0;
        if (chp->byte0 & 1) second |= 1;
        if (chp->byte0 & 2) second |= 2;
        if (chp->bidi & 1) second |= 4;
        if (chp->bidi & 2) second |= 8;
        if (chp->idctHint == 1) second |= 16;
        if ((chp->bidi & 4) || chp->idctHint == 2) second |= 32;
        cf->extraFlags = second;
        cf->extraMask = 0;
    }
    (void)language;

    // Colour and background.
    const int ico = chp->byte23 & 31;
    // The exact colour holds where it is set, also with the index left at
    // automatic (as newer writers store a style's colour).
    if (im->version >= 9 && chp->cv != kWordAutoColour)
        cf->textColour = int16_t(ConvertColorToIndex(chp->cv));
    else
        cf->textColour = int16_t(ico ? ico - 1 : 0);
    Shading shading;
    // A highlight is drawn over the text's shading: it is what shows.
    if (chp->highlight & 0x20) {
        // Bit 0x20 says that a highlight is set and the low five bits are its colour, stored as it
        // stands. The text colour index, in contrast, is reduced by one.
        cf->backgroundColour = int16_t(chp->highlight & 31);
    } else if (chp->shdNew.cvFore != kWordAutoColour || chp->shdNew.cvBack != kWordAutoColour || chp->shdNew.ipat) {
        // The newer shading with exact colours is preferred. The older one is consulted only when
        // the newer is entirely automatic.
        ConvertColorShading(chp->shdNew.cvFore, chp->shdNew.cvBack, chp->shdNew.ipat, &shading);
        cf->backgroundColour = int16_t(ComputeShadingColor(&shading));
    } else if (chp->shd.icoBack) {
        ConvertShading(&chp->shd, &shading);
        cf->backgroundColour = int16_t(ComputeShadingColor(&shading));
    } else {
        cf->backgroundColour = 0;
    }
    // The result of a hyperlink field carries its link.
    cf->hyperlink = int16_t(OpenHyperlink(im));

    // Flags.
    uint16_t flags = (chp->byte0 & 1) ? 7 : 4;
    if (chp->byte0 & 2) flags |= 0x80;
    if (chp->byte0 & 0x40) flags |= 0x200;
    // Either of two bits in the CHP is enough to set this flag.
    if ((chp->byte1 & 4) || (chp->word2 & 4)) flags |= 0x800;
    // Bits 3 to 6 hold the underline kind. Kinds 2 and 3 have forms of their own, and every other
    // nonzero kind becomes the plain 0x10.
    switch ((chp->byte22 >> 3) & 15) {
    case 0: break;
    case 2: flags |= 0x20; break;
    case 3: flags |= 0x50; break;
    default: flags |= 0x10; break;
    }
    if (chp->byte0 & 0x80) flags |= 0x2000;
    cf->attrFlags = flags;
    cf->attrMask = 0;
    cf->widthScaling = uint8_t((chp->byte0 & 0x20) ? 80 : 0);
    int scale = chp->wCharScale;
    // The width scale is stored as its distance from 50, so 100 percent is kept as 50. Smaller
    // values, an unset 0 among them, are raised to 50, and the largest distance is held at 255 to
    // fit the byte.
    if (scale < 50) scale = 50;
    cf->attrByteC = uint8_t(scale - 50 > 255 ? 255 : scale - 50);

    // Position.
    int raised = 0, shift = 0;
    switch (chp->byte22 & 7) {
    // Kind 1 stands 20 above the baseline and kind 2 stands 15 below it, both at 70 percent of the
    // size.
    case 1: raised = 70; shift = 20; break;
    case 2: raised = 70; shift = -15; break;
    default: break;
    }
    // An explicit position is added to the shift of the kind above. With hps at 0 there is no size
    // to relate the distance to, so the position is passed over.
    if (chp->hpsPos && chp->hps) {
        // A run that is merely moved keeps its full size, which is 100 here, while 0 means neither
        // raised nor lowered.
        if (!raised) raised = 100;
        // The run stands hpsPos half-points off the baseline.
        shift += BaselineShiftForDistance(chp->hpsPos, chp->hps);
    }
    // Held to 100 either way, so that the sum fits the signed byte it is stored in.
    if (shift > 100) shift = 100;
    if (shift < -100) shift = -100;
    cf->raisedSize = uint8_t(raised);
    cf->baselineShift = int8_t(shift);

    // Spacing: a percentage of an average character width of 1/2 em.
    int spacing = 50;
    if (chp->dxaSpace && size > 0) {
        int average = size / 2 > 0 ? size / 2 : 1;
        // 50 stands for normal spacing. At 12 pt the size is 200 and the average width 100, so 24
        // twips, or 20 units, give 50 + 20 * 100 / 100 = 70.
        spacing = 50 + Twips(chp->dxaSpace) * 100 / average;
        if (spacing < 0) spacing = 0;
        if (spacing > 255) spacing = 255;
    }
    cf->attrByteB = uint8_t(spacing);
    // Cleared first, because a format without tracked changes must show 0 in all three fields.
    cf->insertionRevision = cf->deletionRevision = cf->formatRevision = 0;
    if (chp->byte1 & 0x01) {
        int r = MakeWordRevision(im, kRevisionInsertedText, chp->ibstRMark, chp->dttmRMark, -1);
        // The run is given up rather than imported without its mark, which would turn a tracked
        // insertion into ordinary text.
        if (r < 0) return 0;
        cf->insertionRevision = int16_t(r);
    }
    if (chp->byte0 & 0x04) {
        int r = MakeWordRevision(im, kRevisionDeletedText, chp->ibstRMarkDel, chp->dttmRMarkDel, -1);
        if (r < 0) return 0;
        cf->deletionRevision = int16_t(r);
    }
    return 1;
}

namespace {

// Everything ConvertCharacterProperties reads besides the document's fonts:
// false for a run it cannot be kept for (a revision mark makes a revision
// record every time).
bool ConversionInputs(const WordImporter* im, const Chp* chp, int characterStyle, uint32_t* in) {
    if ((chp->byte1 & 0x01) || (chp->byte0 & 0x04)) return false;
    // The current character matters to the conversion only through the slot it selects. The slot
    // is therefore part of the key and the character is not, so runs of different letters can
    // share a conversion.
    uint16_t slot = chp->ftc, language = 0;
    if (im->version >= 8 && !SelectRunFontSlot(chp, im->currentChar, &slot, &language)) slot = chp->ftcOther;
    // Whatever ConvertCharacterProperties reads must appear here. A property left out would let
    // two different runs compare equal and the second would take the first one's format. The
    // trailing zeros fill the array, which is compared as a whole.
    const uint32_t values[kConversionInputs] = {
        uint32_t(im->version), uint32_t(characterStyle), uint32_t(OpenHyperlink(im)), slot, chp->ftc, chp->lid,
        chp->ftcAscii, chp->ftcFE, chp->ftcOther, chp->ftcBi, chp->lidDefault, chp->lidFE, chp->lidBi,
        uint32_t(chp->idctHint) | uint32_t(chp->byte0) << 8 | uint32_t(chp->byte1) << 16 | uint32_t(chp->byte22) << 24,
        uint32_t(chp->byte23) | uint32_t(chp->word2) << 16, chp->hps, chp->hpsBi, chp->bidi, chp->cv, chp->highlight,
        chp->shdNew.cvFore, chp->shdNew.cvBack, chp->shdNew.ipat,
        uint32_t(chp->shd.icoFore) | uint32_t(chp->shd.icoBack) << 8 | uint32_t(chp->shd.ipat) << 16, chp->wCharScale,
        uint32_t(int32_t(chp->hpsPos)), uint32_t(chp->dxaSpace), 0, 0, 0, 0, 0};
    std::memcpy(in, values, sizeof values);
    return true;
}

}  // namespace

// Most runs of a document convert to one of a few formats: a conversion
// is kept with what it read, and a run that reads the same takes its
// format (the font entries it set are set again, as the conversion would).
uint16_t InternCharacterProperties(WordImporter* im, const Chp* chp, int characterStyle) {
    uint32_t inputs[kConversionInputs];
    const bool keepable = ConversionInputs(im, chp, characterStyle, inputs);
    KeptConversion* kept = nullptr;
    if (keepable) {
        // The search begins at the slot that matched last, since neighbouring runs often look
        // alike, and wraps round the ring.
        for (int k = 0; k < kKeptConversionSlots && !kept; ++k) {
            KeptConversion& slot = im->keptConversions[(im->lastKeptConversion + k) % kKeptConversionSlots];
            if (slot.used && std::memcmp(slot.inputs, inputs, sizeof inputs) == 0) kept = &slot;
        }
        // A kept conversion is dropped when a font it wrote to is no longer in the table, because
        // repeating that write would go past the table's end.
        for (int w = 0; kept && w < kept->writeCount; ++w)
            if (kept->writes[w].font >= im->document->fonts.count) kept = nullptr;
    }
    CharFormat cf;
    if (kept) {
        for (int w = 0; w < kept->writeCount; ++w)
            SetFontEntryKind(im, kept->writes[w].font, kept->writes[w].charset, kept->writes[w].pitch);
        im->lastKeptConversion = int(kept - im->keptConversions);
        cf = kept->format;
    } else {
        // Zeroed because the converter leaves fields it has no value for untouched, and equal runs
        // must give equal records.
        std::memset(&cf, 0, sizeof cf);
        KeptConversion noted;
        im->notingFonts = keepable ? &noted : nullptr;
        const int converted = ConvertCharacterProperties(im, chp, &cf, characterStyle);
        // The pointer leads to a local record, so it is cleared before any return. Later font
        // lookups would otherwise write through it.
        im->notingFonts = nullptr;
        if (!converted) return 0xFFFF;
        // A conversion with more font writes than the record can hold could not be repeated
        // completely, so it is used once and not kept.
        if (keepable && noted.writeCount <= int(sizeof noted.writes / sizeof noted.writes[0])) {
            // Slots are filled in turn, and the oldest one is overwritten when the ring is full.
            const int at = im->nextKeptConversion;
            im->nextKeptConversion = (at + 1) % kKeptConversionSlots;
            KeptConversion& slot = im->keptConversions[at];
            // The noted font writes are copied first, as this assignment replaces the whole slot.
            // The key and the format have to follow it.
            slot = noted;
            slot.used = true;
            std::memcpy(slot.inputs, inputs, sizeof inputs);
            slot.format = cf;
            im->lastKeptConversion = at;
        }
    }
    int index = FindOrAddCharFormat(im->document, &cf, im->lastCharFormat);
    // 0xFFFF reports a failure, since 0 is a valid format index.
    if (index < 0) return 0xFFFF;
    im->lastCharFormat = index;
    return uint16_t(index);
}

// Applies one property change to a set that records only differences. It returns 0 for a change
// that is not of the character group, has no operand, or names a font or style that cannot be
// resolved. Codes it does not know leave the set as it is and return 1.
int ApplyCharacterSprm(WordImporter* im, CharAttributeSet* set, const WordSprm* sprm) {
    if (!im || !set || !sprm || GetSprmGroup(sprm) != 2 || !sprm->Operand() || sprm->OperandLength() == 0) return 0;
    const uint8_t* op = sprm->Operand();
    const uint32_t n = sprm->OperandLength();
    // An operand shorter than the value asked for reads as 0 and not past its end.
    auto word = [&](uint32_t at) { return at + 1 < n ? uint16_t(op[at] | op[at + 1] << 8) : uint16_t(0); };
    auto dword = [&](uint32_t at) { return at + 3 < n ? uint32_t(word(at) | uint32_t(word(at + 2)) << 16) : 0u; };
    // Bit 7 is left out of the test, so 0x80 counts as off and 0x81 as on.
    const bool on = (op[0] & 0x7F) != 0;  // toggles: any of the low bits
    // Writes the value into its flag bits and clears the group's mark in attrMask, which makes the
    // property count as set even when its value is 0.
    auto put = [set](uint16_t bits, uint16_t value, uint16_t mask) {
        set->attrFlags = uint16_t((set->attrFlags & ~bits) | value);
        set->attrMask = uint16_t(set->attrMask & ~mask);
    };
    constexpr uint32_t kAutomatic = 0xFF000000u;
    switch (sprm->GetCode()) {
    case 0x0835: put(kCharWeightBits, on ? 7 : 4, 0x0001); break;
    case 0x0836: put(kCharItalic, on ? kCharItalic : 0, 0x0004); break;
    case 0x0837:
    case 0x2A53: put(kCharStrike, on ? kCharStrike : 0, 0x0008); break;
    case 0x083A: set->bytes[0] = uint8_t(on ? 80 : 0); break;
    case 0x083B: put(0x0200, on ? 0x0200 : 0, 0x0010); break;
    case 0x083C: put(0x2000, on ? 0x2000 : 0, 0x0080); break;
    case 0x2A32:  // plain text: normal weight, no flags, automatic colour
        set->attrFlags = 4;
        // A mask of 0 marks every flag group as set, so the plain values replace whatever the text
        // had.
        set->attrMask = 0;
        set->fields[3] = 0;
        break;
    case 0x2A33: InitCharAttributeSet(set); break;
    case 0x2A3E: {
        const uint8_t kul = op[0];
        const uint16_t kind = kul == 0 ? 0 : kul == 2 ? 0x20 : kul == 3 ? 0x50 : 0x10;
        // Kind 3 uses bit 0x40 in addition to the other underline bits, so the mark of that bit is
        // cleared for it as well.
        put(0x0070, kind, uint16_t(0x0002 | (kul == 3 ? 0x0040 : 0)));
        break;
    }
    // The operand counts colours from 1 with 0 for automatic, so 1 and 0 both give index 0 and 6
    // gives 5.
    case 0x2A42: set->fields[3] = int16_t(op[0] ? op[0] - 1 : 0); break;
    case 0x483D:
    case 0x4A3D:
    case 0x4A4F: {
        if (!im->fontTable || n < 2) return 0;
        uint16_t ftc = word(0);
        wchar_t name[66];
        // Tested before DocumentFont is called, since that function falls back to font 0 and would
        // turn an unknown font into a change of font.
        if (im->fontTable->ResolveFontEntry(ftc, name, 66) <= 0) return 0;
        const int font = DocumentFont(im, &ftc, im->version < 8);
        if (font < 0) return 0;
        set->fields[1] = int16_t(font);
        break;
    }
    case 0x4852: {
        int scale = word(0);
        // Between 50 and 300 the stored distance runs from 0 to 250 and fits the byte.
        scale = scale < 50 ? 50 : scale > 300 ? 300 : scale;
        set->bytes[2] = uint8_t(scale - 50);
        break;
    }
    case 0x4866: {
        // Bits 5 to 9 hold the background colour, so 0x00E0 gives 7. A value of 0 leaves the
        // background unset.
        const int back = (word(0) >> 5) & 0x1F;
        if (back) set->fields[4] = int16_t(back);
        break;
    }
    case 0x4A30: {
        // A style change is resolved by applying the style to fresh properties, converting the
        // result and turning it into a set.
        const uint16_t istd = word(0);
        if (!im->stylesheet) return 0;
        const Stshi& header = im->stylesheet->GetHeader();
        Chp chp;
        ResetCharacterProperties(&chp, header.ftcAsci, header.ftcFE, header.ftcOther);
        CharFormat cf;
        std::memset(&cf, 0, sizeof cf);
        const int style = istd < kWordStyleSlots && im->styleMap[istd] >= 0 ? im->styleMap[istd] : 0;
        const int ok = im->stylesheet->ApplyStyle(istd, &chp) && ConvertCharacterProperties(im, &chp, &cf, style);
        // Released before the result is looked at, so that the failing path frees the properties
        // too.
        FreeCharacterProperties(&chp);
        if (!ok) return 0;
        CharAttributeSet styleSet;
        CharFormatToAttributeSet(&cf, &styleSet);
        // The style replaces the whole set, so changes applied before it are lost and those after
        // it add to it. The order of the calls therefore matters.
        std::memcpy(set, &styleSet, sizeof styleSet);
        break;
    }
    case 0x4A43: set->fields[2] = int16_t(HalfPoints(word(0))); break;
    case 0x6870: {
        const uint32_t cv = dword(0);
        set->fields[3] = int16_t(cv == kAutomatic ? 0 : ConvertColorToIndex(cv));
        break;
    }
    case 0x8840: set->bytes[1] = 50; break;
    case 0xCA49: set->fields[2] = int16_t(HalfPoints(word(1))); break;
    case 0xCA71: {
        const uint32_t back = dword(4);
        set->fields[4] = int16_t(back == kAutomatic ? 0 : ConvertColorToIndex(back) + 1);
        break;
    }
    default: break;
    }
    return 1;
}

namespace {
bool EmptyLevel(const Anlv* anlv) {
    const uint16_t words[] = {anlv->ftc, anlv->hps, anlv->iStartAt, anlv->dxaIndent, anlv->dxaSpace};
    int sum = anlv->nfc + anlv->cxchTextBefore + anlv->cxchTextAfter + anlv->byte3 + anlv->byte4 + anlv->kul + anlv->ico;
    // The words are added byte by byte as unsigned values, so a negative indent cannot cancel out
    // another value and make a filled level look empty.
    for (uint16_t w : words) sum += (w & 0xFF) + (w >> 8);
    return sum == 0;
}
}  // namespace

// Changes a complete character format by a numbering level's properties. An empty level counts as
// success and leaves the format alone.
int ApplyNumberLevelFormat(WordImporter* im, CharFormat* cf, const Anlv* anlv) {
    if (!im || !cf || !anlv) return 0;
    if (EmptyLevel(anlv)) return 1;
    CharAttributeSet set;
    InitCharAttributeSet(&set);
    // The level's own properties go in first. The automatic colour set after it would otherwise
    // have to be told apart from one the level chose.
    ApplyNumberLevelAttributes(im, &set, anlv);
    if (!anlv->ico) set.fields[3] = 0;  // a level without a colour takes the automatic one
    ApplyAttributeSetToCharFormat(cf, &set);
    return 1;
}

// byte3 and the low bits of byte4 tell which properties the level sets, and the other bits of
// byte4 tell their values. A level with 0x10 in byte3 and 0 in byte4 thus sets normal weight
// explicitly, which differs from setting no weight at all.
int ApplyNumberLevelAttributes(WordImporter* im, CharAttributeSet* set, const Anlv* anlv) {
    if (!im || !set || !anlv) return 0;
    if (EmptyLevel(anlv)) return 1;  // an empty level sets nothing
    const uint8_t set1 = anlv->byte3, flags = anlv->byte4;
    // Each property the level sets: its flag bits and its group's not-set mark.
    auto put = [set](uint16_t bits, uint16_t value, uint16_t mask) {
        set->attrFlags = uint16_t((set->attrFlags & ~bits) | value);
        set->attrMask = uint16_t(set->attrMask & ~mask);
    };
    if (set1 & 0x10) put(kCharWeightBits, (flags & 0x08) ? 7 : 4, 0x0001);
    if (set1 & 0x20) put(kCharItalic, (flags & 0x10) ? kCharItalic : 0, 0x0004);
    if (set1 & 0x40) set->bytes[0] = uint8_t((flags & 0x20) ? 80 : 0);  // small capitals size
    if (set1 & 0x80) put(0x0200, (flags & 0x40) ? 0x0200 : 0, 0x0010);
    if (flags & 0x01) put(kCharStrike, (flags & 0x80) ? kCharStrike : 0, 0x0008);
    if (flags & 0x02) {
        const uint16_t kind = anlv->kul == 0 ? 0 : anlv->kul == 2 ? 0x20 : anlv->kul == 3 ? 0x50 : 0x10;
        // Both underline marks are cleared for every kind here, so the level decides about the
        // whole group.
        put(0x0070, kind, 0x0002 | 0x0040);
    }
    if (anlv->ico) set->fields[3] = int16_t(anlv->ico - 1);
    // The index 0x8001 leaves the font unset, and so does an index that does not resolve. Neither
    // is a reason to fail.
    if (anlv->ftc != 0x8001 && im->fontTable) {
        wchar_t name[66];
        uint16_t ftc = anlv->ftc;
        if (im->fontTable->ResolveFontEntry(ftc, name, 66) > 0) {
            const int font = DocumentFont(im, &ftc, im->version < 8);
            if (font >= 0) set->fields[1] = int16_t(font);
        }
    }
    // A size of 0 means that the level keeps the size of its surroundings.
    if (anlv->hps) set->fields[2] = int16_t(HalfPoints(anlv->hps));
    return 1;
}

// Returns the index of the paragraph's tab list, or 0 when it has no tabs or the list cannot be
// made. It may reduce pap->dxaRight, and the caller has to take the new value and restore the old
// one.
int ConvertTabStops(WordImporter* im, Pap* pap) {
    if (pap->itbdMac == 0) return 0;
    Document* doc = im->document;
    // The first section sets the width for all paragraphs. Without a section the width is 0 or
    // less, and no tab is moved.
    const Section& section = doc->sections.count > 0 ? doc->sections.items[0] : Section{};
    int limit = section.pageWidth - section.pageLeft - section.marginLeft - section.marginRight - Twips(pap->dxaRight);
    const uint16_t sti = im->stylesheet->GetStyle(pap->istd) ? im->stylesheet->GetStyle(pap->istd)->GetSti() : 0;
    // These are the built-in styles TOC 1 to TOC 9.
    const bool toc = sti >= 19 && sti <= 27;
    TabList* list = static_cast<TabList*>(AllocMem(sizeof(TabList), 0));
    if (!list) return 0;
    list->count = 0;
    list->defaultDistance = int16_t(Twips(im->dop.DxaTab()));
    list->stops = nullptr;
    bool moved = false;
    // The count comes from the file, so it is held to the size of the arrays.
    const int n = pap->itbdMac > kMaxTabs ? kMaxTabs : pap->itbdMac;
    for (int i = 0; i < n; ++i) {
        static const uint8_t kAlign[] = {0, 2, 1, 3};
        static const uint8_t kLeader[] = {0, 3, 2, 1, 1};
        TabStop stop;
        stop.position = int16_t(Twips(pap->rgdxaTab[i]));
        // Word and the document number the centred and right kinds the other way round, hence the
        // table. Kinds outside it become 0.
        stop.kind = pap->rgtbd[i].jc < 4 ? kAlign[pap->rgtbd[i].jc] : 0;
        stop.leader = pap->rgtbd[i].tlc < 5 ? kLeader[pap->rgtbd[i].tlc] : 0;
        // A stop on or beyond the right edge of the text is pulled just inside it. With a limit of
        // 7200, a tab at 8640 twips converts to 7200 and is moved to 7199. This happens to the
        // first such stop only, as further ones would land on the same place.
        if (!moved && limit > 0 && stop.position >= limit) {
            stop.position = int16_t(limit - 1);
            moved = true;
            // In a table of contents the right indent is made smaller as well when the moved stop
            // is not of kind 1.
            if (toc && stop.kind != 1) pap->dxaRight = int16_t(pap->dxaRight - 566);
        }
        // Adding a stop may return a different list, so the pointer is replaced. On failure the
        // stops collected so far are still used.
        TabList* grown = AddTabStop(list, &stop, kTabKeepExisting);
        if (!grown) break;
        list = grown;
    }
    int index = FindOrAddTabList(doc, list);
    FreeMem(list);
    return index < 0 ? 0 : index;
}

// Returns the index of a drop cap record, or 0 for a paragraph without one. Kinds other than 1 and
// 2 are not converted.
int ConvertDropCap(WordImporter* im, const Dcs& dcs, int dropCapCharFormat, int32_t dxaFromText,
                   int paragraphCharFormat) {
    if (dcs.fdct != 1 && dcs.fdct != 2) return 0;
    Document* doc = im->document;
    FormatRecord record = {};
    // The third kind, which only our writer marks so.
    record.flags = uint8_t(dcs.fdct == 1 && dcs.high == kDcsKindThree ? 3 : dcs.fdct);
    // The distance keeps the text away from the letter's right side.
    record.values[2] = int16_t(Twips(dxaFromText));
    // Holds what sets the letter's format apart from the paragraph's. Passing the same format
    // twice describes a letter without formatting of its own.
    record.attributeSet = int16_t(CompareCharFormatsByIndex(doc, paragraphCharFormat, dropCapCharFormat));
    const int index = FindOrAddFormatRecord(doc, &record);
    return index < 0 || (index & 0x8000) ? 0 : index;
}

int ConvertParagraphBorders(WordImporter* im, const Pap* pap) {
    BorderFormat f;
    std::memset(&f, 0, sizeof f);
    // The three arrays run in the same order, and the loop relies on it to pair each old border
    // with its newer form and its target line.
    const Brc80* brcs[5] = {&pap->brcBetween, &pap->brcTop, &pap->brcBottom, &pap->brcLeft, &pap->brcRight};
    const Brc* wide[5] = {&pap->brcBetweenNew, &pap->brcTopNew, &pap->brcBottomNew, &pap->brcLeftNew, &pap->brcRightNew};
    BorderLine* lines[5] = {&f.between, &f.borders.top, &f.borders.bottom, &f.borders.left, &f.borders.right};
    bool any = false;
    for (int i = 0; i < 5; ++i) {
        ConvertBorder(brcs[i], lines[i], im->version);
        // The newer border contributes its exact colour alone. Type and width stay as the older
        // record gave them.
        if (wide[i]->brcType && wide[i]->cv != kWordAutoColour) lines[i]->colour = int16_t(ConvertColorToIndex(wide[i]->cv));
        if (lines[i]->type) any = true;
    }
    SwapDoubleBorderLines(&f.borders);
    // Spaces are in points, and 100 / 6 units make a point, so 3 pt becomes 50. The order here is
    // left, top, right, bottom, unlike that of the arrays above.
    f.distances[0] = int16_t(pap->brcLeft.dptSpace * 100 / 6);
    f.distances[1] = int16_t(pap->brcTop.dptSpace * 100 / 6);
    f.distances[2] = int16_t(pap->brcRight.dptSpace * 100 / 6);
    f.distances[3] = int16_t(pap->brcBottom.dptSpace * 100 / 6);
    f.extentMode = 2;
    ConvertWordShading(pap->shdNew, pap->shd, &f.shading);
    // A paragraph with neither a line nor shading gets 0 and takes no entry in the table.
    if (!any && f.shading.pattern == 0) return 0;
    int index = FindOrAddBorderFormat(im->document, &f);
    return index < 0 ? 0 : index;
}

namespace {

// Declared ahead because the conversion and the recording of revisions call each other: each older
// state of a paragraph is converted like a paragraph of its own.
uint16_t ConvertParagraphFormat(WordImporter* im, Pap* pap, int charFormat, int style, int withBorders, int fromPapx,
                                int markRevisions, int fromStyle);

// A copy of the mark's insertion or deletion as a revision of the break.
int MarkRevision(Document* doc, int from, int type) {
    const Revision* source = from > 0 ? GetRevision(doc, from) : nullptr;
    if (!source) return 0;
    Revision* record = NewRevision(doc, type, 0);
    if (!record) return 0;
    CopyRevision(doc, doc, record, source);
    // Set after the copy, so the type of the source does not stay on the break's revision.
    record->type = type;
    const int index = AddRevision(doc, record, 0, 0, 1);
    return index > 0 && index < 0x8000 ? index : 0;
}

// The tracked changes of the paragraph: its mark inserted or deleted, its
// numbering changed, its properties changed (each older state of them a
// revision that keeps the format it had, linked to the one before).
int RecordParagraphRevisions(WordImporter* im, Pap* pap, ParaFormat* pf, int charFormat, int style, int withBorders,
                             int markRevisions, int fromStyle) {
    Document* doc = im->document;
    if (markRevisions && charFormat >= 0 && charFormat < doc->charFormats.count) {
        const CharFormat mark = doc->charFormats.items[charFormat];
        // The paragraph mark is a character, and its tracked insertion or deletion is that of the
        // paragraph break. It is therefore taken from the mark's character format.
        if (mark.insertionRevision > 0)
            pf->breakInsertionRevision = int16_t(MarkRevision(doc, mark.insertionRevision, kRevisionInsertedBreak));
        if (mark.deletionRevision > 0)
            pf->breakDeletionRevision = int16_t(MarkRevision(doc, mark.deletionRevision, kRevisionDeletedBreak));
    }
    RecordNumberingRevision(im, pap, pf);
    if (!pap->fPropRMark) return 1;
    // The older states, newest first; a chain that loops or runs too deep
    // ends there.
    std::vector<Pap*> chain;
    // Limited to 64 older states, so a damaged file cannot make the loop or the revision chain
    // grow without bound.
    for (Pap* older = pap->papOld.get(); older && chain.size() < 64; older = older->papOld.get()) {
        if (older == pap || std::find(chain.begin(), chain.end(), older) != chain.end()) break;
        chain.push_back(older);
    }
    if (chain.empty()) {
        // No older state: the revision keeps the format as it stands.
        const int keptNow = FindOrAddParaFormat(doc, pf, im->lastParaFormat);
        const int r = keptNow < 0 ? -1
                                  : MakeWordRevision(im, kRevisionParaFormat, int16_t(pap->ibstPropRMark),
                                                     pap->dttmPropRMark, keptNow);
        // Set after the format has been stored, so the kept copy does not refer to its own
        // revision.
        if (r > 0) pf->formatRevision = int16_t(r);
        return 1;
    }
    // The older formats, each converted as a paragraph of its own; the
    // numbering state of the walk stays as the paragraph left it.
    const int savedOutline = im->outlineListStyle, savedHeading = im->headingListStyle;
    int16_t savedDefs[9];
    std::memcpy(savedDefs, im->outlineLevelDefs, sizeof savedDefs);
    std::vector<int> formats;
    for (Pap* older : chain) {
        // Works on a copy whose older states and change mark are removed. Converting it therefore
        // records no property change again, and the recursion ends after one level.
        Pap copy = *older;
        copy.papOld.reset();
        copy.fPropRMark = 0;
        formats.push_back(ConvertParagraphFormat(im, &copy, charFormat, style, withBorders, 0, 1, fromStyle));
    }
    // Converting the older states can move the importer's numbering on, which would upset the
    // numbers of the paragraphs that follow.
    im->outlineListStyle = savedOutline;
    im->headingListStyle = savedHeading;
    std::memcpy(im->outlineLevelDefs, savedDefs, sizeof savedDefs);
    // From the second-oldest state to this one: the change that left it,
    // keeping the state before, linked to the revision of that state.
    int older = 0;
    // For a paragraph P with older states A and B, B being the oldest, the first round records the
    // change that led to A and keeps B. The second records the change that led to P, keeps A and
    // links to the first.
    for (size_t i = chain.size(); i-- > 0;) {
        const Pap* state = i == 0 ? pap : chain[i - 1];
        const int r = MakeWordRevision(im, kRevisionParaFormat, int16_t(state->ibstPropRMark),
                                       state->dttmPropRMark, formats[i], older);
        // If a revision cannot be made, the chain continues from the last one that was.
        if (r > 0) older = r;
    }
    if (older > 0) pf->formatRevision = int16_t(older);
    return 1;
}

}  // namespace

// The tracked state of the paragraph mark is taken over only for paragraphs from the text itself,
// not for the formats of styles.
uint16_t ConvertParagraphProperties(WordImporter* im, Pap* pap, int charFormat, int style, int withBorders,
                                    int fromPapx, int fromStyle) {
    return ConvertParagraphFormat(im, pap, charFormat, style, withBorders, fromPapx, fromPapx && !fromStyle, fromStyle);
}

namespace {

// Builds the paragraph format and returns its index, or 0 when it cannot be stored. The revisions
// are recorded near the end because one without older states keeps a copy of the format as it then
// stands.
uint16_t ConvertParagraphFormat(WordImporter* im, Pap* pap, int charFormat, int style, int withBorders, int fromPapx,
                                int markRevisions, int fromStyle) {
    ParaFormat pf;
    std::memset(&pf, 0, sizeof pf);
    pf.markFormat = int16_t(charFormat);
    pf.paraStyle = int16_t(style);
    // Word's levels 0 to 8 become 1 to 9, and anything from 9 up is body text with level 0.
    pf.outlineLevel = uint8_t(pap->lvl >= 9 ? 0 : pap->lvl + 1);
    pf.numberingDef = int16_t(ConvertParagraphNumbering(im, pap, charFormat, fromPapx && !fromStyle, &pf, fromStyle));
    pf.leftIndent = int16_t(Twips(pap->dxaLeft));
    pf.rightIndent = int16_t(Twips(pap->dxaRight));
    // The indent of an older style of numbering is part of the first line, so both are added
    // before scaling.
    pf.firstLineIndent = int16_t(Twips(pap->dxaLeft1 + (pap->anld.anlv.dxaIndent ? pap->anld.anlv.dxaIndent : 0)));
    // "Auto" spacing is 14 pt, whatever value the paragraph also keeps; a
    // file whose switch asks for fixed spacing in its place has 5 pt before
    // and 10 pt after.
    const bool fixed = UsesFixedAutoSpacing(im);
    const uint32_t before = pap->fDyaBeforeAuto ? (fixed ? 100u : 280u) : pap->dyaBefore;
    const uint32_t after = pap->fDyaAfterAuto ? (fixed ? 200u : 280u) : pap->dyaAfter;
    // Capped before the scaling, so that a damaged value does not turn negative in the 16-bit
    // field.
    pf.spaceBefore = int16_t(Twips(int32_t(before > 0x7FFF ? 0x7FFF : before)));
    pf.spaceAfter = int16_t(Twips(int32_t(after > 0x7FFF ? 0x7FFF : after)));
    if (pap->fMultLinespace) {
        // 240 stands for single spacing, so 360 gives 150 percent. The cap at 0x3FFF keeps the two
        // top bits free, and their absence marks the value as a percentage.
        int percent = pap->dyaLine * 100 / 240;
        pf.lineSpacing = int16_t(percent < 0 ? 0 : percent > 0x3FFF ? 0x3FFF : percent);
    } else {
        int t = Twips(pap->dyaLine);
        if (t < 0) t = -t;
        if (t > 0x3FFF) t = 0x3FFF;
        // The top bits tell the two kinds of fixed distance apart: a negative value is marked
        // 0x8000, the others 0x4000. So -240 gives 0x8000 + 200 and 240 gives 0x4000 + 200.
        pf.lineSpacing = int16_t((pap->dyaLine < 0 ? 0x8000 : 0x4000) + t);
    }
    uint16_t flags = 0;
    switch (pap->jc) {
    case 0: flags = 0; break;
    // Centred and right alignment swap their numbers between Word and the document, and every kind
    // above 2 is treated as justified.
    case 1: flags = 2; break;
    case 2: flags = 1; break;
    default: flags = 3; break;
    }
    // Words are hyphenated only where the document turns automatic
    // hyphenation on (fAutoHyphen) and the paragraph does not turn it off.
    if (!pap->fNoAutoHyph && (im->dop.bytes[5] & 0x10)) flags |= im->dop.bytes[0x54] == 1 ? 8 : 4;
    // For a paragraph of the text the break counts only in the main body, so one inside a header
    // or a frame is dropped. Styles keep the property wherever they are used.
    if (pap->fPageBreakBefore && (fromStyle || !fromPapx || im->currentTarget == &im->document->body)) flags |= 0x40;
    if (pap->fKeepFollow) flags |= 0x80;
    if (pap->fKeep) flags |= 0x100;
    if (pap->fWidowControl) flags |= 0x200;
    if (pap->fBiDi) flags |= 0x400;
    if (pap->fAutoSpaceDE) flags |= kParaAutoSpaceLatin;
    if (pap->fAutoSpaceDN) flags |= kParaAutoSpaceDigits;
    if (pap->fContextualSpacing) flags |= kParaContextualSpacing;
    // The sense is reversed here: the document marks the paragraphs that do not follow the grid.
    if (!pap->fUsePgsuSettings) flags |= kParaNoGridSnap;
    pf.flags = flags;
    const int16_t rightBefore = pap->dxaRight;
    pf.tabList = int16_t(ConvertTabStops(im, pap));
    // ConvertTabStops may have made the right indent smaller. The format takes the new value while
    // the PAP gets its own back, so later uses of the same PAP do not shrink it again.
    if (pap->dxaRight != rightBefore) {
        pf.rightIndent = int16_t(Twips(pap->dxaRight));
        pap->dxaRight = rightBefore;
    }
    pf.borderFormat = int16_t(withBorders ? ConvertParagraphBorders(im, pap) : 0);
    // A drop cap: the record its letter's run filled in (the letter's
    // paragraph joins this one), else the paragraph's own.
    if (im->pendingDropCap) {
        pf.formatRecord = int16_t(im->pendingDropCap);
        // Cleared at once, so the record serves a single paragraph. The older states converted
        // further down would otherwise pick it up.
        im->pendingDropCap = 0;
    } else if (pap->dcs.fdct) {
        pf.formatRecord = int16_t(ConvertDropCap(im, pap->dcs, charFormat, pap->dxaFromText, charFormat));
    }
    // Comment texts keep no tracked changes.
    if (im->storyKind != kWordStoryComments)
        RecordParagraphRevisions(im, pap, &pf, charFormat, style, withBorders, markRevisions, fromStyle);
    // Stored last, when the revision fields are filled in, because they are part of what makes two
    // formats equal or different.
    int index = FindOrAddParaFormat(im->document, &pf, im->lastParaFormat);
    if (index < 0) return 0;
    im->lastParaFormat = index;
    return uint16_t(index);
}

}  // namespace
