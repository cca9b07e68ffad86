// The Word stylesheet turned into the document's paragraph and character
// styles, with the map from Word style numbers to document styles.
#include <cstring>
#include <cwchar>

#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/styles.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_style_names.h"
#include "wordformat/word_stylesheet.h"
#include "wordimport/word_importer.h"

namespace {

// The target must have room for kStyleNameLength + 1 characters. wcsncpy writes no terminator when
// the name fills the whole length, so the last one is set by hand; a longer name is cut and a null
// name becomes empty.
void CopyName(wchar_t* target, const wchar_t* name) {
    wcsncpy(target, name ? name : L"", kStyleNameLength);
    target[kStyleNameLength] = 0;
}

// Pairs a sprm code with the bits it sets in a character style's difference mask. Several codes
// may share a bit, and one code may set two: 0x0835 gives 0x10000080.
struct StyleMask { uint16_t code; uint32_t bits; };
constexpr StyleMask kStyleMasks[] = {
    {0x0835, 0x80 | 0x10000000}, {0x0836, 0x800 | 0x20000000}, {0x0837, 0x1000}, {0x2A53, 0x1000},
    {0x083A, 0x4000}, {0x083B, 0x2000}, {0x083C, 0x40000}, {0x085C, 0x40000000}, {0x085D, 0x80000000},
    {0x4866, 0x8000}, {0xCA71, 0x8000}, {0x2A3E, 0x300}, {0x2A42, 0x4}, {0x6870, 0x4},
    {0x2A44, 0x2 | 0x1000000}, {0x4A43, 0x2 | 0x1000000}, {0x4A4D, 0x2 | 0x1000000}, {0xCA49, 0x2 | 0x1000000},
    {0xCA4A, 0x2 | 0x1000000}, {0x2A46, 0x60}, {0x2A48, 0x60}, {0x4845, 0x60}, {0xEA3F, 0x60}, {0x4852, 0x10},
    {0x485F, 0x2000000}, {0x486D, 0x200000}, {0x4A41, 0x200000}, {0x486E, 0x400000}, {0x4A3D, 0x1},
    {0x4A4F, 0x1}, {0x4A51, 0x1}, {0x4A50, 0x800000}, {0x4A5E, 0x4000000}, {0x4A61, 0x8000000}, {0x8840, 0x8},
};

}  // namespace

// Builds a difference mask from the sprms present in a style, whatever values they carry. A list
// of 0x0835 and 0x083A gives 0x10004080; an empty list gives 0.
uint32_t ScanCharacterStyleSprms(const uint8_t* grpprl, uint32_t length, int version) {
    uint32_t mask = 0;
    uint32_t at = 0;
    while (at < length) {
        int32_t size = GetSprmSize(grpprl + at, length - at, version);
        // A size of zero or less would keep the loop from advancing. A list that can't be read to
        // its end gives 0, and the bits gathered so far are dropped.
        if (size <= 0) return 0;
        WordSprm sprm;
        if (!sprm.Parse(grpprl + at, length - at, version)) return 0;
        uint16_t code = sprm.GetCode();
        // Either of these codes marks the full mask at once, so the sprms after it are not read.
        if (code == 0x2A32 || code == 0x2A33) return 0xFFFFFFFF;
        if (code == 0x2A0C && version < 8) mask |= 0x8000;
        for (const StyleMask& m : kStyleMasks)
            if (m.code == code) mask |= m.bits;
        at += uint32_t(size);
    }
    return mask;
}

// Returns the document style index for a Word style, or -1 when the slot is empty or a conversion
// step fails. Base and next styles are left pointing at the style itself, since the styles they
// name may not be converted yet; MapStyles links them afterwards.
int MapStyle(WordImporter* im, uint16_t istd) {
    const WordStyle* style = im->stylesheet->GetStyle(istd);
    if (!style || (!style->GetName() && style->GetKind() == 0)) return -1;
    Document* doc = im->document;
    int result = -1;
    // Holds this value while the style's properties are converted and goes back to 0 at the end,
    // on failure too.
    im->currentChar = wchar_t(-1);
    if (style->GetKind() == 1) {
        Pap pap;
        Chp chp;
        const Stshi& header = im->stylesheet->GetHeader();
        ResetCharacterProperties(&chp, header.ftcAsci, header.ftcFE, header.ftcOther);
        if (im->stylesheet->ApplyParagraphStyle(istd, &pap) && im->stylesheet->ApplyStyle(istd, &chp)) {
            ParagraphStyle ps{};
            // Word style 0 takes the name of the document's first paragraph style, if there is
            // one, instead of its own.
            CopyName(ps.name, istd == 0 && doc->paraStyles.count > 0 ? doc->paraStyles.items[0].name : style->GetName());
            // Added with just its name first, because the paragraph conversion and the self links
            // below need the index c. The completed style is then handed to AddParagraphStyle
            // again.
            int c = AddParagraphStyle(doc, &ps);
            if (c >= 0) {
                uint16_t cf = InternCharacterProperties(im, &chp, DocumentCharStyleOfDefault(im));
                if (cf != 0xFFFF) {
                    im->currentTarget = &doc->body;
                    ps = doc->paraStyles.items[c];
                    ps.paraFormat = int16_t(ConvertParagraphProperties(im, &pap, cf, c, 1, 0, 1));
                    ps.flags = 0x4000;
                    ps.shortcutKey = 0;
                    ps.baseStyle = ps.nextStyle = int16_t(c);
                    int stored = AddParagraphStyle(doc, &ps);
                    result = stored >= 0 ? stored : -1;
                    // Word's headings 1 to 9 are known by their identifier,
                    // in whatever language the file names them.
                    const uint16_t sti = style->GetSti();
                    // Stored one higher than the index so that 0 can mean no style: index 4 is
                    // kept as 5. The first style found for a heading level keeps it.
                    if (stored >= 0 && sti >= 1 && sti <= 9 && !doc->builtinHeadingStyles[sti])
                        doc->builtinHeadingStyles[sti] = int16_t(stored + 1);
                }
            }
        }
        // Stands outside the checks above so that the paragraph properties are released on failure
        // as well.
        FreeParagraphProperties(&pap);
    } else if (style->GetKind() == 2) {
        Chp chp;
        const Stshi& header = im->stylesheet->GetHeader();
        ResetCharacterProperties(&chp, header.ftcAsci, header.ftcFE, header.ftcOther);
        if (im->stylesheet->ApplyStyle(istd, &chp)) {
            CharacterStyle cs{};
            wchar_t builtin[kStyleNameLength + 1] = {};
            CopyBuiltinStyleName(65, 0, builtin, kStyleNameLength + 1);
            const wchar_t* name = style->GetName();
            // The default character style is known by its built-in name or by number 10, and goes
            // by the name of the document's first character style. A style without a name is not
            // taken as the default.
            bool isDefault = name && (wcscmp(name, builtin) == 0 || istd == 10);
            CopyName(cs.name, isDefault && doc->charStyles.count > 0 ? doc->charStyles.items[0].name : name);
            int b = FindOrAddCharStyle(doc, &cs);
            if (b >= 0) {
                uint16_t cf = InternCharacterProperties(im, &chp, b);
                if (cf != 0xFFFF) {
                    cs = doc->charStyles.items[b];
                    cs.charFormat = int16_t(cf);
                    cs.baseStyle = int16_t(b);
                    doc->charStyles.items[b] = cs;
                    result = b;
                }
            }
        }
    } else {
        // Other kinds create no document style and get the fixed number 1; the linking pass in
        // MapStyles handles kinds 1 and 2 alone.
        result = 1;
    }
    im->currentChar = 0;
    return result;
}

// Works in two passes: the first converts the styles and fills styleMap, the second links them and
// computes their masks. The second needs the finished map, because a style may be based on one
// with a higher number. Returns 1 even if single styles failed; their entries stay -1.
int MapStyles(WordImporter* im) {
    if (!im->wordDocumentStream || !im->document || !im->stylesheet) return 0;
    for (int16_t& s : im->styleMap) s = -1;
    const uint32_t count = im->stylesheet->GetCount() < kWordStyleSlots ? im->stylesheet->GetCount() : kWordStyleSlots;
    // Style 10 is converted ahead of the others, so its map entry is already there while they are
    // converted.
    if (count > 10) im->styleMap[10] = int16_t(MapStyle(im, 10));
    for (uint32_t istd = 0; istd < count; ++istd)
        if (istd != 10) im->styleMap[istd] = int16_t(MapStyle(im, uint16_t(istd)));
    Document* doc = im->document;
    for (uint32_t istd = 0; istd < count; ++istd) {
        const WordStyle* style = im->stylesheet->GetStyle(istd);
        int mine = im->styleMap[istd];
        if (!style || mine < 0) continue;
        // A reference outside the map, or to a style that failed, falls back to the style itself:
        // a style at index 12 with such a base becomes its own base.
        auto mapped = [&](uint16_t other) {
            int m = other < kWordStyleSlots ? im->styleMap[other] : -1;
            return m < 0 ? mine : m;
        };
        if (style->GetKind() == 1 && mine < doc->paraStyles.count) {
            ParagraphStyle& ps = doc->paraStyles.items[mine];
            ps.baseStyle = int16_t(mapped(style->GetBaseStyle()));
            ps.nextStyle = int16_t(mapped(style->GetNextStyle()));
            const ParaFormat& own = doc->paraFormats.items[ps.paraFormat];
            const ParaFormat& base = doc->paraFormats.items[doc->paraStyles.items[ps.baseStyle].paraFormat];
            // The masks compare finished formats, so a property set to the same value as in the
            // base is not marked.
            ps.diffMask = ParaFormatDiffMask(&own, &base);
            ps.markDiffMask = CharFormatDiffMask(&doc->charFormats.items[own.markFormat],
                                                 &doc->charFormats.items[base.markFormat]);
        } else if (style->GetKind() == 2 && mine < doc->charStyles.count) {
            CharacterStyle& cs = doc->charStyles.items[mine];
            uint16_t base = style->GetBaseStyle();
            cs.baseStyle = int16_t(base == kNoStyle ? mine : mapped(base));
            // Character styles with no base, or based on style 10, are flagged to take their mask
            // from their own sprms. Style 10 itself gets neither flag here.
            if (base == kNoStyle && istd != 10) cs.flags |= kCharStyleRootByMask;
            else if (base == 10 && istd != 10) cs.flags |= kCharStyleFromMark;
            if (cs.flags & (kCharStyleRootByMask | kCharStyleFromMark)) {
                const UpxBlock* upx = style->GetPropertyModifiers(0);
                // A sprm counts here even if it repeats the base's value, which a comparison of
                // formats would miss. Without property modifiers the mask is 0.
                cs.diffMask = upx ? ScanCharacterStyleSprms(upx->data.data(), uint32_t(upx->data.size()), im->version) : 0;
            } else {
                cs.diffMask = CharFormatDiffMask(&doc->charFormats.items[cs.charFormat],
                                                 &doc->charFormats.items[doc->charStyles.items[cs.baseStyle].charFormat]);
            }
        }
    }
    return 1;
}
