// The Word stylesheet written from the document's styles: every paragraph
// style with its properties as modifier groups over its base, the built-in
// ones under their built-in numbers and names, and the two character styles
// that notes and hyperlinks refer to.

#include <cwchar>

#include "base/compound_property_set.h"
#include "base/string_functions.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/styles.h"
#include "wordformat/word_font_record.h"
#include "wordformat/word_generate_sprms.h"
#include "wordformat/word_list_tables.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_string_tables.h"
#include "wordformat/word_style_names.h"
#include "wordformat/word_stylesheet.h"
#include "wordimport/word_writer.h"

namespace {

constexpr uint16_t kUserStyle = 4094;
constexpr uint16_t kDefaultParagraphFont = 10;
constexpr uint16_t kFootnoteReferenceSti = 38;
constexpr uint16_t kHyperlinkSti = 85;
constexpr uint32_t kNameUnits = 254;

uint32_t Even(uint32_t n) { return (n + 1) & ~1u; }

// A name's stored size: its units with a length and a terminator, two bytes
// each from Word 97 on.
uint32_t NameSize(const wchar_t* name, int version) {
    return Even(uint32_t(wcslen(name) + 2) * (version >= 8 ? 2 : 1));
}

std::vector<wchar_t> NameOf(const wchar_t* text) { return std::vector<wchar_t>(text, text + wcslen(text) + 1); }

bool ParagraphStyleUsable(const ParagraphStyle& style) { return !(style.flags & kStyleFree); }

// Packs the list's modifiers; none when the list cannot be sized.
std::vector<uint8_t> GroupBytes(WordGrpprl* list) {
    if (list->GetByteSize() <= 0) return {};
    return PackGrpprl(list);
}

WordStyle NewStyle(const WordWriter* w) {
    WordStyle style;
    style.version = w->version;
    style.stylesheet = w->stylesheet.get();
    return style;
}

// A style's East Asian and complex-script fonts follow its main font while
// they are not set, so a change of the main font changes them too.
uint32_t CharacterMaskOf(const Document* doc, int format, uint32_t mask) {
    if (!(mask & 0x1) || format < 0 || format >= doc->charFormats.count) return mask;
    const CharFormat& f = doc->charFormats.items[format];
    auto unset = [&](int font) { return font < 0 || font >= doc->fonts.count; };
    if (unset(f.asianFont)) mask |= 0x800000;
    if (unset(f.complexFont)) mask |= 0x4000000;
    return mask;
}

// The stored masks say what a style defines itself; a style whose base
// changed after they were taken may differ from it in more, which the masks
// of the two formats as they are now add.
void FreshDifferenceMasks(const Document* doc, const ParagraphStyle& style, uint32_t* paragraph, uint32_t* character) {
    const int base = style.baseStyle;
    if (base < 0 || base >= doc->paraStyles.count) return;
    const int own = style.paraFormat, other = doc->paraStyles.items[base].paraFormat;
    if (own < 0 || own >= doc->paraFormats.count || other < 0 || other >= doc->paraFormats.count) return;
    const ParaFormat& a = doc->paraFormats.items[other];
    const ParaFormat& b = doc->paraFormats.items[own];
    *paragraph |= ParaFormatDiffMask(&a, &b);
    if (a.markFormat >= 0 && a.markFormat < doc->charFormats.count && b.markFormat >= 0 &&
        b.markFormat < doc->charFormats.count)
        *character |= CharFormatDiffMask(&doc->charFormats.items[a.markFormat], &doc->charFormats.items[b.markFormat]);
}

// Paragraph style i as a style record; false when it is not written.
bool MakeParagraphStyle(WordWriter* w, int i, std::vector<uint8_t>* stiTaken, WordStyle* out) {
    const Document* doc = w->document;
    const ParagraphStyle& source = doc->paraStyles.items[i];
    if (!source.name[0]) return false;
    WordStyle style = NewStyle(w);
    const wchar_t* name = source.name;
    wchar_t english[kNameUnits] = {}, local[kNameUnits] = {};
    uint16_t sti = kUserStyle;
    if (i == 0) {
        sti = 0;
    } else {
        for (uint16_t s = 1; s < kBuiltInStyleCount; ++s) {
            if ((*stiTaken)[s]) continue;
            english[0] = local[0] = 0;
            GetStiName(s, 0, english, kNameUnits);
            GetStiName(s, 1, local, kNameUnits);
            if ((english[0] && CompareWideStrings(name, english, 0) == 0) ||
                (local[0] && CompareWideStrings(name, local, 0) == 0)) {
                sti = s;
                (*stiTaken)[s] = 1;
                name = english;
                break;
            }
        }
    }
    style.name = style.storedName = NameOf(name);
    const uint16_t istd = sti <= 9 ? sti : uint16_t(w->stylesheet->GetCount());
    style.SetIstd(istd);

    Pap pap;
    Chp chp;
    ParaFormatToPap(w, source.paraFormat, &pap, 0);
    // The style is not in the stylesheet yet, so the format's own style
    // cannot be mapped: the record names itself.
    pap.istd = istd;
    const int mark = source.paraFormat >= 0 && source.paraFormat < doc->paraFormats.count
                         ? doc->paraFormats.items[source.paraFormat].markFormat
                         : 0;
    CharFormatIndexToChp(w, mark, &chp);
    chp.istd = istd;

    const bool root = source.baseStyle == i;
    WordGrpprl paragraph, characters;
    paragraph.Load(nullptr, 0, 0, w->version, 1);
    characters.Load(nullptr, 0, 0, w->version, 1);
    int madeParagraph, madeCharacters;
    if (root) {
        Pap reset;
        ResetParagraphProperties(&reset);
        reset.istd = istd;
        madeParagraph = GenerateParagraphSprms(&reset, &pap, &paragraph, w->version);
        Chp plain;
        ResetCharacterProperties(&plain, 0, 0, 0);
        plain.istd = istd;
        madeCharacters = GenerateCharacterSprms(&plain, &chp, &characters, w->version, 1);
    } else {
        uint32_t paragraphMask = source.diffMask, characterMask = source.markDiffMask;
        FreshDifferenceMasks(doc, source, &paragraphMask, &characterMask);
        madeParagraph = GenerateParagraphSprmsByMask(paragraphMask, &pap, &paragraph, w->version);
        // The East Asian spacing, contextual spacing and grid switches lie
        // outside the difference masks: a style that differs from its base in
        // them says so (one without a base, from the defaults).
        Pap basePap;
        const bool based = source.baseStyle >= 0 && source.baseStyle < doc->paraStyles.count;
        if (w->version >= 8 && based &&
            ParaFormatToPap(w, doc->paraStyles.items[source.baseStyle].paraFormat, &basePap, 0)) {
            if (basePap.fAutoSpaceDE != pap.fAutoSpaceDE) AddSprm(&paragraph, 0x2437, {pap.fAutoSpaceDE}, w->version);
            if (basePap.fAutoSpaceDN != pap.fAutoSpaceDN) AddSprm(&paragraph, 0x2438, {pap.fAutoSpaceDN}, w->version);
        }
        if (w->version >= 8 && basePap.fContextualSpacing != pap.fContextualSpacing && (based || pap.fContextualSpacing))
            AddSprm(&paragraph, 0x246D, {pap.fContextualSpacing}, w->version);
        if (w->version >= 8 && basePap.fUsePgsuSettings != pap.fUsePgsuSettings)
            AddSprm(&paragraph, 0x2447, {pap.fUsePgsuSettings}, w->version);
        madeCharacters = GenerateCharacterSprmsByMask(CharacterMaskOf(doc, mark, characterMask), &chp, &characters,
                                                      w->version);
    }
    UpxBlock first, second;
    first.istd = istd;
    if (madeParagraph) first.data = GroupBytes(&paragraph);
    first.length = uint16_t(first.data.size() + 2);
    if (madeCharacters) second.data = GroupBytes(&characters);
    second.length = uint16_t(second.data.size());

    StdBase base;
    base.SetWord0(uint16_t(sti | 1 << 13 | 1 << 14));  // fInvalHeight, fHasUpe
    base.stk = 1;
    base.istdBase = sti == 0 ? kNoStyle : 0;
    base.cupx = 0;
    base.istdNext = 0;
    base.bchUpe = uint16_t(Even(w->stylesheet->GetHeader().cbSTDBaseInFile + NameSize(name, w->version) +
                                Even(first.length) + second.length + 6));
    style.SetStdBase(base);
    style.AddPropertyModifiers(first);
    style.AddPropertyModifiers(second);
    style.storedLength = style.GetStoredSize(w->version);
    *out = std::move(style);
    return true;
}

// A character style over Default Paragraph Font: sti with the given
// properties; its istd, 4095 when it could not be added.
uint16_t AddCharacterStyle(WordWriter* w, uint16_t sti, const wchar_t* name, const Chp* baseChp, const Chp* chp) {
    WordGrpprl characters;
    characters.Load(nullptr, 0, 0, w->version, 1);
    UpxBlock block;
    if (GenerateCharacterSprms(baseChp, chp, &characters, w->version, 1)) block.data = GroupBytes(&characters);
    block.length = uint16_t(block.data.size());
    WordStyle style = NewStyle(w);
    StdBase base;
    base.SetWord0(uint16_t(sti | 1 << 14));
    base.stk = 2;
    base.istdBase = base.istdNext = kDefaultParagraphFont;
    uint32_t size = w->stylesheet->GetHeader().cbSTDBaseInFile + NameSize(name, w->version) + block.length + 2;
    if (w->version >= 8) size = Even(size);
    base.bchUpe = uint16_t(size);
    style.SetStdBase(base);
    style.name = style.storedName = NameOf(name);
    style.AddPropertyModifiers(block);
    style.storedLength = style.GetStoredSize(w->version);
    const uint16_t istd = uint16_t(w->stylesheet->GetCount());
    return w->stylesheet->AddStyle(std::move(style)) ? istd : kNoStyle;
}

// Default Paragraph Font's properties, the plain ones when it has none.
void DefaultCharacterProperties(WordWriter* w, Chp* chp) {
    ResetCharacterProperties(chp, 0, 0, 0);
    if (!w->stylesheet->ApplyStyle(kDefaultParagraphFont, chp)) ResetCharacterProperties(chp, 0, 0, 0);
}

void AddFootnoteReferenceStyle(WordWriter* w) {
    const Document* doc = w->document;
    wchar_t english[kNameUnits] = {}, local[kNameUnits] = {};
    GetStiName(kFootnoteReferenceSti, 0, english, kNameUnits);
    GetStiName(kFootnoteReferenceSti, 1, local, kNameUnits);
    if (!english[0] || !local[0]) return;
    for (int i = 0; i < doc->charStyles.count; ++i) {
        const CharacterStyle& source = doc->charStyles.items[i];
        if (CompareWideStrings(source.name, english, 0) != 0 && CompareWideStrings(source.name, local, 0) != 0)
            continue;
        Chp base, chp;
        DefaultCharacterProperties(w, &base);
        CharFormatIndexToChp(w, source.charFormat, &chp);
        const uint16_t istd = AddCharacterStyle(w, kFootnoteReferenceSti, english, &base, &chp);
        if (istd != kNoStyle && size_t(i) < w->characterStyleMap.size()) w->characterStyleMap[i] = istd;
        return;
    }
}

// Hyperlinks of a Word 97 document are shown through this style; a
// stylesheet that already has a style of the name keeps that one.
void AddHyperlinkStyle(WordWriter* w) {
    if (w->version < 8 || w->document->hyperlinks.count <= 1) return;
    wchar_t name[kNameUnits] = {};
    GetStiName(kHyperlinkSti, 0, name, kNameUnits);
    if (!name[0] || w->stylesheet->FindStyleByName(name) != kNoStyle) return;
    Chp base, chp;
    DefaultCharacterProperties(w, &base);
    CopyCharacterProperties(&chp, &base);
    chp.byte22 = uint8_t((chp.byte22 & ~0x78) | 1 << 3);  // single underline
    chp.byte23 = uint8_t((chp.byte23 & ~0x1F) | 2);       // blue
    AddCharacterStyle(w, kHyperlinkSti, name, &base, &chp);
}

}  // namespace

WordWriter::WordWriter() = default;
WordWriter::~WordWriter() { PropertySetStream::Release(documentSummary); }

int PrepareWordWriter(WordWriter* w, Document* doc, int version) {
    if (!w || !doc) return 0;
    w->document = doc;
    w->version = version;
    w->characterStyleMap.assign(size_t(doc->charStyles.count > 0 ? doc->charStyles.count : 0), kNoStyle);
    w->listStyleMap.assign(size_t(doc->listStyles.count > 0 ? doc->listStyles.count : 0), 0);
    w->numberingMap.assign(size_t(doc->numberingDefs.count > 0 ? doc->numberingDefs.count : 0), 0xFFFF);
    w->lastListId = 0;
    w->lastNumberingKind = 1;
    w->currentCharFormat = w->currentHyperlink = w->inHyperlink = 0;
    w->fontTable = std::make_unique<WordFontTable>();
    if (!w->fontTable->ReadFontTable(0, 0, nullptr, 1, version < 8, 0, 0, 0)) return 0;
    for (int i = 0; i < doc->fonts.count; ++i) {
        FontNameRecord ffn;
        ResetFontNameRecord(&ffn);
        wcsncpy(ffn.xszFfn, doc->fonts.items[i].name, kFfnNameUnits - 1);
        ffn.chs = doc->fonts.items[i].charset;
        // The family (roman, swiss, modern...) lets a reader without the
        // face pick a like one; fixed pitch for the modern family.
        const uint8_t family = uint8_t(doc->fonts.items[i].flags & 7);
        ffn.flags = uint8_t(family << 4 | 4 | (family == 3 ? 1 : 2));
        // The entry's size after its count byte: the fixed fields, then the
        // name with its terminator.
        const uint32_t unit = version >= 8 ? 2 : 1;
        ffn.cbFfnM1 = uint8_t((version >= 8 ? 39 : 5) + (wcslen(ffn.xszFfn) + 1) * unit);
        if (!w->fontTable->AddFontEntry(&ffn, nullptr)) return 0;
    }
    return 1;
}

int BuildStylesheet(WordWriter* w) {
    if (!w || !w->document) return 0;
    Document* doc = w->document;
    if (!doc->paraStyles.items || doc->paraStyles.count <= 0 || !doc->charStyles.items || doc->charStyles.count <= 0)
        return 0;
    w->stylesheet = std::make_unique<WordStylesheet>();
    if (!w->stylesheet->Load(0, 0, w->tableStream, w->version, 0, 1) || !w->stylesheet->CreateFixedStyles()) {
        w->stylesheet.reset();
        return 0;
    }

    std::vector<uint8_t> stiTaken(kBuiltInStyleCount, 0);
    for (int i = 0; i < doc->paraStyles.count; ++i) {
        if (!ParagraphStyleUsable(doc->paraStyles.items[i])) continue;
        WordStyle style;
        if (!MakeParagraphStyle(w, i, &stiTaken, &style)) continue;
        const uint16_t istd = style.GetIstd();
        // Normal and the headings take the fixed slots; the rest follow them.
        if (style.GetSti() <= 9) w->stylesheet->SetStyle(istd, std::move(style));
        else w->stylesheet->AddStyle(std::move(style));
    }

    for (int i = 0; i < doc->paraStyles.count; ++i) {
        if (!ParagraphStyleUsable(doc->paraStyles.items[i])) continue;
        const uint16_t istd = MapParagraphStyleToIstd(w, i);
        if (istd == kNoStyle) continue;
        const ParagraphStyle& source = doc->paraStyles.items[i];
        uint16_t base = MapParagraphStyleToIstd(w, source.baseStyle);
        if (base == istd) base = kNoStyle;
        const uint16_t next = MapParagraphStyleToIstd(w, source.nextStyle);
        WordStyle* style = const_cast<WordStyle*>(w->stylesheet->GetStyle(istd));
        if (!style) continue;
        if (istd != 0) {
            style->SetBaseStyle(base);
            style->SetNextStyle(next);
        }
        style->storedLength = style->GetStoredSize(w->version);
    }

    AddFootnoteReferenceStyle(w);
    AddHyperlinkStyle(w);
    w->stylesheet->ResolveStyles();
    return 1;
}

uint16_t MapParagraphStyleToIstd(WordWriter* w, int index) {
    if (!w || !w->document || !w->stylesheet) return kNoStyle;
    const Document* doc = w->document;
    if (doc->paraStyles.count <= 0) return kNoStyle;
    if (index < 0 || index >= doc->paraStyles.count) index = 0;
    const wchar_t* name = doc->paraStyles.items[index].name;
    wchar_t english[kNameUnits] = {}, local[kNameUnits] = {};
    for (uint16_t s = 1; s < kBuiltInStyleCount; ++s) {
        english[0] = local[0] = 0;
        GetStiName(s, 0, english, kNameUnits);
        GetStiName(s, 1, local, kNameUnits);
        if ((english[0] && wcscmp(name, english) == 0) || (local[0] && wcscmp(name, local) == 0))
            return w->stylesheet->FindStyleByName(english);
    }
    return w->stylesheet->FindStyleByName(name);
}
