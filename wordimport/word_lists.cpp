// Word lists: each list definition of the list tables becomes a list
// style of the document with one numbering definition per level (number
// style, start, label pattern, indents, bullet symbol), and a paragraph of
// a list names that style and its level.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "base/code_pages.h"
#include "base/int_math.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/number_format_codes.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/styles.h"
#include "docstruct/number_text.h"
#include "docstruct/revisions.h"
#include "services/language_file.h"
#include "wordformat/word_apply_sprm.h"
#include "wordformat/word_disk_pages.h"
#include "wordformat/word_list_tables.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_stylesheet.h"
#include "wordimport/word_importer.h"

namespace {

constexpr uint16_t kOutlineNumbering = 2047;

int16_t Units(int32_t twips) { return int16_t(MulDivRound(twips, 1200, 1440)); }

int NumberStyleOfFormat(uint8_t nfc) { return NumberStyleOfFormatCode(nfc, NumberFormatSource::WordListLevel); }

// The built-in bullet symbol of a bullet character (private-use forms).
uint16_t BulletType(uint16_t c) {
    switch (c) {
    case 0: return 2;
    case 0xF077: return 3;
    case 0xF09F: return 2;
    case 0xF0A1: return 5;
    case 0xF0A7: return 7;
    case 0xF0B2: return 6;
    case 0xF0FA: return 8;
    default: return 4;
    }
}

std::wstring Folded(const wchar_t* s) {
    std::wstring out(s ? s : L"");
    for (wchar_t& c : out) c = wchar_t(towlower(c));
    return out;
}

// The generic name "<List> n" with the first n no list style has.
void GenericName(Document* doc, wchar_t* name, int from) {
    wchar_t base[40] = L"List";
    GetLanguageString(kTextGenericListName, base, 40);
    for (int n = from; n < from + 100000; ++n) {
        _snwprintf(name, kListStyleNameLength - 1, L"%ls %d", base, n);
        name[kListStyleNameLength - 1] = 0;
        if (FindListStyleByName(doc, name) == 0xFFFF) return;
    }
}

// A level label's own character format: the level's character modifiers
// over a set with nothing set.
void LevelLabelSet(WordImporter* im, const Lvl& lvl, CharAttributeSet* set) {
    InitCharAttributeSet(set);
    if (lvl.grpprlChpx.empty()) return;
    WordGrpprl chpx;
    if (chpx.ParseBytes(lvl.grpprlChpx.data(), uint32_t(lvl.grpprlChpx.size()), im->version))
        for (uint32_t k = 0; k < chpx.GetCount(); ++k) ApplyCharacterSprm(im, set, chpx.PeekSprm(k));
}

void ConvertLevel(WordImporter* im, const Lvl& lvl, int j, ListLevel* entry) {
    Document* doc = im->document;
    NumberingDef def;
    std::memset(&def, 0, sizeof def);
    def.type = 10;
    def.indent = 236;
    def.attributeSet = -1;
    def.start = int16_t(lvl.header.iStartAt & 0xFFFF);
    // jc: 0 left, 1 centred, 2 right, as the model keeps them; 3 (both
    // sides) has no meaning for a label and stays left.
    const uint16_t jc = uint16_t(lvl.header.flags & 3);
    def.labelAlignment = jc == 3 ? kLabelAlignLeft : jc;
    entry->flags = 0;
    if (lvl.header.flags & 0x08) entry->flags |= 2;  // not restarted by a higher level
    bool lowerOnly = true;
    for (int k = 0; k < j && k < 9; ++k)
        if (lvl.header.rgbxchNums[k]) lowerOnly = false;
    if (lowerOnly) entry->flags |= 1;
    int32_t levelLeft = 0;
    if (!lvl.grpprlPapx.empty()) {
        Pap pap;
        ResetParagraphProperties(&pap);
        ApplySprmBytes(lvl.grpprlPapx.data(), uint32_t(lvl.grpprlPapx.size()), im->version, nullptr, &pap, nullptr,
                       nullptr, nullptr, nullptr, nullptr);
        if (pap.dxaLeft1 < 0) {
            def.indent = Units(-pap.dxaLeft1);
        } else {
            for (int t = 0; t < pap.itbdMac; ++t) {
                if (pap.rgdxaTab[t] > pap.dxaLeft) {
                    def.indent = Units(pap.rgdxaTab[t] - pap.dxaLeft);
                    break;
                }
            }
        }
        levelLeft = Units(pap.dxaLeft);
        const int indent = levelLeft - def.indent;
        entry->levelIndent = int16_t(indent > 0 ? indent : 0);
        FreeParagraphProperties(&pap);
    }
    CharAttributeSet label;
    LevelLabelSet(im, lvl, &label);
    const int labelSet = FindOrAddCharAttributeSet(doc, &label, 0);
    if (labelSet >= 0) def.attributeSet = int16_t(labelSet);
    const int style = NumberStyleOfFormat(lvl.header.nfc);
    if (style < 0) {
        def.type = 4;
        def.character = lvl.text.empty() ? 0 : lvl.text[0];
        def.type = BulletType(def.character);
    } else {
        def.numberStyle = int16_t(style);
        const size_t n = lvl.text.size() < size_t(kListPatternLength - 1) ? lvl.text.size() : size_t(kListPatternLength - 1);
        for (size_t k = 0; k < n; ++k) entry->pattern[k] = wchar_t(lvl.text[k]);
        entry->pattern[n] = 0;
        entry->patternLength = uint32_t(n);
        // A label followed by a space or nothing has no tab to the hanging
        // indent: the text follows it at once (a space behind the label for
        // the space); an empty one takes no room.
        if (lvl.header.ixchFollow == 1 || lvl.header.ixchFollow == 2) {
            if (n == 0) entry->levelIndent = int16_t(levelLeft > 0 ? levelLeft : 0);
            else if (lvl.header.ixchFollow == 1 && n + 1 < size_t(kListPatternLength)) {
                entry->pattern[n] = L' ';
                entry->pattern[n + 1] = 0;
                entry->patternLength = uint32_t(n + 1);
            }
            def.indent = 0;
        }
    }
    const int index = AddNumberingDef(doc, &def);
    entry->definition = int16_t(index < 0 ? 0 : index);
}

}  // namespace

int ImportListDefinitions(WordImporter* im) {
    if (!im->listTables || im->version < 8) return 0;
    Document* doc = im->document;
    const uint32_t count = im->listTables->GetListDefinitionCount();
    im->listStyleOfList.assign(count, 0);
    std::vector<std::wstring> taken;
    for (uint32_t i = 0; i < count; ++i) {
        const WordList* list = im->listTables->GetList(i);
        if (!list) continue;
        ListStyle style;
        std::memset(&style, 0, sizeof style);
        const wchar_t* name = im->listTables->GetListName(i);
        bool generic = !name || !*name;
        if (!generic) {
            // A name an earlier list of this file took makes a list style of
            // its own under the generic name, not an overwrite.
            const std::wstring folded = Folded(name);
            for (const std::wstring& t : taken)
                if (t == folded) generic = true;
            if (!generic) {
                std::wcsncpy(style.name, name, kListStyleNameLength - 1);
                taken.push_back(folded);
            }
        }
        if (generic) GenericName(doc, style.name, doc->listStyles.count);
        const int levels = list->lstf.SimpleList() ? 1 : kListLevelCount;
        if (levels == 1) style.flags |= kListStyleSingleLevel;
        for (int j = 0; j < levels; ++j) ConvertLevel(im, list->levels[j], j, &style.levels[j]);
        const int index = FindOrAddListStyle(doc, &style);
        // A list style that cannot be stored leaves the list without one.
        im->listStyleOfList[i] = uint16_t(index == 0xFFFF || index < 0 ? 0 : index);
    }
    return 1;
}

int ImportListOverrides(WordImporter* im) {
    if (!im->listTables) return 0;
    Document* doc = im->document;
    const uint32_t count = im->listTables->GetOverrideCount();
    im->listStyleOfOverride.assign(count, 0);
    for (uint32_t i = 0; i < count; ++i) {
        const Lfo* lfo = im->listTables->GetOverride(i);
        if (!lfo || !lfo->clfolvl) continue;
        int list = -1;
        for (uint32_t k = 0; k < im->listTables->GetListDefinitionCount(); ++k) {
            const WordList* l = im->listTables->GetList(k);
            if (l && l->lstf.lsid == lfo->lsid) {
                list = int(k);
                break;
            }
        }
        if (list < 0 || size_t(list) >= im->listStyleOfList.size() || !im->listStyleOfList[size_t(list)]) continue;
        const int base = im->listStyleOfList[size_t(list)];
        if (base >= doc->listStyles.count || !doc->listStyles.items[base]) continue;
        // The list's style with the levels the override changes: their own
        // format, their own start.
        ListStyle style = *doc->listStyles.items[base];
        bool changed = false;
        for (int j = 0; j < kListLevelCount; ++j) {
            const Lfolvl* level = im->listTables->GetOverrideLevel(i, uint32_t(j));
            if (!level) continue;
            const Lvl* format = level->Formatting() ? im->listTables->GetOverrideLevelRecord(i, uint32_t(j)) : nullptr;
            if (format) {
                ConvertLevel(im, *format, j, &style.levels[j]);
                changed = true;
            }
            if ((level->flags & 0x10) && style.levels[j].definition > 0 &&
                style.levels[j].definition < doc->numberingDefs.count) {
                NumberingDef def = doc->numberingDefs.items[style.levels[j].definition];
                def.start = int16_t(level->iStartAt);
                const int index = AddNumberingDef(doc, &def);
                if (index > 0) {
                    style.levels[j].definition = int16_t(index);
                    changed = true;
                }
            }
        }
        if (!changed) continue;
        GenericName(doc, style.name, doc->listStyles.count);
        const int index = FindOrAddListStyle(doc, &style);
        im->listStyleOfOverride[i] = uint16_t(index == 0xFFFF || index < 0 ? 0 : index);
    }
    return 1;
}

namespace {

// The level's format: the override's own where it gives one.
const Lvl* LevelRecord(WordImporter* im, const WordList* list, uint32_t override, int level) {
    if (!list || level < 0 || level >= 9) return nullptr;
    const Lfolvl* own = im->listTables->GetOverrideLevel(override, uint32_t(level));
    const Lvl* lvl = own && own->Formatting() ? im->listTables->GetOverrideLevelRecord(override, uint32_t(level)) : nullptr;
    return lvl ? lvl : &list->levels[level];
}

// Of the level's paragraph modifiers only its tab stops reach the
// paragraph, and only where the paragraph's own modifiers are read.
void ApplyLevelTabs(WordImporter* im, Pap* pap, const WordList* list, uint32_t override, int level, int fromPapx) {
    const Lvl* lvl = fromPapx ? LevelRecord(im, list, override, level) : nullptr;
    if (!lvl || lvl->grpprlPapx.empty()) return;
    WordGrpprl papx;
    if (!papx.ParseBytes(lvl->grpprlPapx.data(), uint32_t(lvl->grpprlPapx.size()), im->version)) return;
    for (uint32_t i = 0; i < papx.GetCount(); ++i) {
        const WordSprm* sprm = papx.PeekSprm(i);
        if (sprm && (sprm->GetCode() == 0xC60D || sprm->GetCode() == 0xC615))
            ApplySprm(sprm, nullptr, pap, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
}

}  // namespace

int ApplyListToParagraph(WordImporter* im, Pap* pap, ParaFormat* pf, int fromPapx, int fromStyle) {
    if (!im->listTables || !pap->ilfo || pap->ilfo == kOutlineNumbering || pap->ilvl >= 9) return 0;
    const Lfo* lfo = im->listTables->GetOverride(uint32_t(pap->ilfo - 1));
    if (!lfo) return 0;
    int list = -1;
    for (uint32_t i = 0; i < im->listTables->GetListDefinitionCount(); ++i) {
        const WordList* l = im->listTables->GetList(i);
        if (l && l->lstf.lsid == lfo->lsid) {
            list = int(i);
            break;
        }
    }
    if (list < 0 || size_t(list) >= im->listStyleOfList.size() || !im->listStyleOfList[size_t(list)]) return 0;
    Document* doc = im->document;
    const uint32_t override = uint32_t(pap->ilfo - 1);
    const int styleIndex = override < im->listStyleOfOverride.size() && im->listStyleOfOverride[override]
                               ? im->listStyleOfOverride[override]
                               : im->listStyleOfList[size_t(list)];
    if (styleIndex >= doc->listStyles.count || !doc->listStyles.items[styleIndex]) return 0;
    const ListStyle* style = doc->listStyles.items[styleIndex];
    int level = pap->ilvl;
    if ((style->flags & kListStyleSingleLevel) && level > 0) level = 0;
    pf->listStyle = int16_t(styleIndex);
    pf->listLevel = int16_t(level + 1);
    const WordList* wordList = im->listTables->GetList(uint32_t(list));
    const ListLevel& entry = style->levels[level];
    const NumberingDef* shown = entry.definition > 0 && entry.definition < doc->numberingDefs.count
                                    ? &doc->numberingDefs.items[entry.definition]
                                    : nullptr;
    if (!shown || shown->type <= 1) {
        ApplyLevelTabs(im, pap, wordList, override, pap->ilvl, fromPapx);
        return 1;
    }
    const NumberingDef& def = *shown;
    // The level's indents, then what the paragraph's own modifiers after
    // its list reference change; without such a reference the paragraph
    // keeps its indents.
    const int32_t labelWidth = MulDivRound(def.indent, 1440, 1200);
    const int16_t savedLeft = pap->dxaLeft, savedFirst = pap->dxaLeft1;
    pap->dxaLeft = int16_t(MulDivRound(entry.levelIndent + def.indent, 1440, 1200));
    pap->dxaLeft1 = 0;
    // A label with no room of its own (a space or nothing follows it)
    // starts the first line, which the level's first-line indent places;
    // the lines after it stand at the level's left indent.
    const Lvl* lvl = def.indent == 0 ? LevelRecord(im, wordList, override, pap->ilvl) : nullptr;
    if (lvl && !lvl->grpprlPapx.empty()) {
        Pap levelPap;
        ResetParagraphProperties(&levelPap);
        ApplySprmBytes(lvl->grpprlPapx.data(), uint32_t(lvl->grpprlPapx.size()), im->version, nullptr, &levelPap,
                       nullptr, nullptr, nullptr, nullptr, nullptr);
        pap->dxaLeft = levelPap.dxaLeft;
        pap->dxaLeft1 = levelPap.dxaLeft1;
        FreeParagraphProperties(&levelPap);
    }
    const WordGrpprl* papx = nullptr;
    if (fromPapx && im->paragraphPages) {
        const int32_t run = im->paragraphPages->FindRun(im->papxLookup);
        if (run >= 0) papx = im->paragraphPages->GetRunList(uint32_t(run));
    }
    // A style's own modifiers, read the same way; the style then keeps the
    // indents, so that its paragraphs start from them.
    WordGrpprl styleModifiers;
    const WordStyle* ownStyle = fromStyle && !fromPapx && im->stylesheet ? im->stylesheet->GetStyle(pap->istd) : nullptr;
    if (const UpxBlock* upx = ownStyle ? ownStyle->GetPropertyModifiers(0) : nullptr)
        if (styleModifiers.ParseBytes(upx->data.data(), uint32_t(upx->data.size()), im->version)) papx = &styleModifiers;
    bool afterList = false, firstLineSet = false;
    for (uint32_t i = 0; papx && i < papx->GetCount(); ++i) {
        const WordSprm* sprm = papx->PeekSprm(i);
        if (!sprm) continue;
        const uint16_t code = sprm->GetCode();
        const bool firstLine = code == 0x8411 || code == 0x8460;
        if (firstLine) firstLineSet = true;
        if (!afterList) {
            afterList = code == 0x460B;
            continue;
        }
        ApplySprm(sprm, nullptr, pap, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (firstLine && ownStyle) {
            pap->dxaLeft1 = int16_t(pap->dxaLeft1 + labelWidth);
        } else if (firstLine) {
            if (pap->dxaLeft1 < 0 && pap->dxaLeft == -pap->dxaLeft1 && -pap->dxaLeft1 < labelWidth) {
                pap->dxaLeft = int16_t(pap->dxaLeft + labelWidth + pap->dxaLeft1);
                pap->dxaLeft1 = 0;
            } else {
                pap->dxaLeft1 = int16_t(pap->dxaLeft1 + labelWidth);
            }
        }
    }
    if (ownStyle) {
        if (pap->dxaLeft1 < 0 && labelWidth > 0) pap->dxaLeft1 = 0;
        im->stylesheet->SetExpandedParagraph(pap->istd, pap);
    } else if (!afterList) {
        pap->dxaLeft = savedLeft;
        pap->dxaLeft1 = savedFirst;
        if (firstLineSet) pap->dxaLeft1 = int16_t(pap->dxaLeft1 + labelWidth);
    }
    ApplyLevelTabs(im, pap, wordList, override, pap->ilvl, fromPapx);
    return 1;
}

namespace {

int AutoNumberStyle(uint8_t nfc) { return NumberStyleOfFormatCode(nfc, NumberFormatSource::WordAutoNumber); }

// The paragraphs leave the outline numbering: the next outline paragraph
// starts a list style of its own.
void LeaveOutline(WordImporter* im) {
    im->outlineListStyle = 0;
    for (int16_t& d : im->outlineLevelDefs) d = 0;
}

// The label character format of a Word 6/95 level: an attribute set with
// what the level sets; -1 without memory.
int LevelLabelAttributes(WordImporter* im, const Anlv& level, CharAttributeSet* set) {
    InitCharAttributeSet(set);
    if (!ApplyNumberLevelAttributes(im, set, &level)) return -1;
    return FindOrAddCharAttributeSet(im->document, set, 0);
}

// A Word 6/95 bullet in Wingdings becomes a built-in symbol by its 8-bit
// character; two of them are drawn at twice the text size, which the label
// format then carries.
void ApplyEightBitBulletSymbol(WordImporter* im, NumberingDef* def, CharAttributeSet* set, int textFormat) {
    Document* doc = im->document;
    const int font = set->fields[1];
    if (font < 0 || font >= doc->fonts.count || _wcsicmp(doc->fonts.items[font].name, L"Wingdings") != 0) return;
    uint16_t type = 0;
    bool doubled = false;
    switch (def->character) {
    case 0x77: type = 3; break;
    case 0x9F: type = 2; break;
    case 0xA1: type = 5; doubled = true; break;
    case 0xA7: type = 7; break;
    case 0xB2: type = 6; doubled = true; break;
    case 0xFA: type = 8; break;
    default: return;
    }
    def->type = type;
    if (!doubled || textFormat < 0 || textFormat >= doc->charFormats.count) return;
    set->fields[2] = int16_t(2 * doc->charFormats.items[textFormat].westernSize);
    const int index = FindOrAddCharAttributeSet(doc, set, def->attributeSet);
    if (index >= 0) def->attributeSet = int16_t(index);
}

// The text format a doubled bullet of a numbered paragraph doubles: its
// style's mark format where the style exists, else the paragraph mark's.
int StyleTextFormat(WordImporter* im, const Pap* pap, int charFormat) {
    Document* doc = im->document;
    const int style = pap->istd < kWordStyleSlots ? im->styleMap[pap->istd] : -1;
    if (style < 0 || style >= doc->paraStyles.count) return charFormat;
    const int format = doc->paraStyles.items[style].paraFormat;
    if (format < 0 || format >= doc->paraFormats.count) return charFormat;
    return doc->paraFormats.items[format].markFormat;
}

bool AnldEmpty(const Anld& a) {
    static const Anld kEmpty{};
    return std::memcmp(&a.anlv, &kEmpty.anlv, sizeof a.anlv) == 0 && !a.fNumber1 && !a.fNumberAcross &&
           !a.fRestartHdn && !a.rgxch[0];
}


// A level's number as a label shows it: "%d" (0), "01" (22), roman upper and lower (1,
// 2), letters upper and lower (3, 4), "%d." (5); false for another format
// or a number that does not fit its 50 units.
bool LevelNumberText(uint8_t nfc, int32_t number, bool dotted, std::wstring* out) {
    wchar_t text[50] = {};
    switch (nfc) {
    case 0: _snwprintf(text, 49, L"%d", int(number)); break;
    case 22: _snwprintf(text, 49, L"%02d", int(number)); break;
    case 5: _snwprintf(text, 49, dotted ? L"%d." : L"%d", int(number)); break;
    case 1:
    case 2:
        if (!FormatRoman(int(number), text, 50)) return false;
        break;
    case 3:
    case 4:
        if (!FormatLetters(int(number), text, 50)) return false;
        break;
    default: {
        const int style = NumberStyleOfFormat(nfc);
        if (style < kNumberStems) return false;
        NumberingDef def{};
        def.numberStyle = int16_t(style);
        FormatNumberingText(&def, int(number), text, 50);
        break;
    }
    }
    *out = text;
    for (wchar_t& c : *out) c = nfc == 2 || nfc == 4 ? wchar_t(towlower(c)) : nfc == 1 || nfc == 3 ? wchar_t(towupper(c)) : c;
    return true;
}

// A label written as text goes before the paragraph's text: the
// instructions to its own format, its units, the instructions back.
bool PutLabelBeforeText(WordImporter* im, const CharFormat& text, const CharFormat& label, const std::wstring& units) {
    Document* doc = im->document;
    std::vector<uint16_t> out;
    uint16_t instructions[512];
    int n = BuildCharFormatInstructions(doc, im->lastParaFormat, &text, &label, instructions);
    out.insert(out.end(), instructions, instructions + (n > 0 ? n : 0));
    for (wchar_t c : units) out.push_back(uint16_t(c));
    n = BuildCharFormatInstructions(doc, im->lastParaFormat, &label, &text, instructions);
    out.insert(out.end(), instructions, instructions + (n > 0 ? n : 0));
    const int before = im->textLength;
    if (!AppendImportText(im, out.data(), int(out.size()))) return false;
    std::rotate(im->textBuffer, im->textBuffer + before, im->textBuffer + im->textLength);
    return true;
}

CharFormat TextFormat(const WordImporter* im, int charFormat) {
    const Document* doc = im->document;
    return charFormat >= 0 && charFormat < doc->charFormats.count ? doc->charFormats.items[charFormat]
                                                                   : doc->charFormats.items[0];
}

// The width of a label in twips in its font (30 when it measures nothing).
int32_t LabelWidth(const WordImporter* im, const CharFormat& format, const std::wstring& text) {
    const Document* doc = im->document;
    const wchar_t* face = format.westernFont >= 0 && format.westernFont < doc->fonts.count
                              ? doc->fonts.items[format.westernFont].name
                              : L"Times New Roman";
    SIZE size = {0, 0};
    if (HDC dc = CreateCompatibleDC(nullptr)) {
        // One logical unit of the device context is taken as one twip.
        const int height = -MulDivRound(format.westernSize > 0 ? format.westernSize : 200, 1440, 1200);
        if (HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face)) {
            HGDIOBJ old = SelectObject(dc, font);
            GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
            SelectObject(dc, old);
            DeleteObject(font);
        }
        DeleteDC(dc);
    }
    return size.cx < 1 ? 30 : size.cx;
}


// Word 6/95 outline numbering converted without a list style: with labels
// written as text the label of the level and those it shows before it is
// put before the text; else the level's format and start are kept.
int OutlineLevelAsText(WordImporter* im, Pap* pap, int charFormat) {
    const int n = pap->nLvlAnm;
    const Anlv& v = pap->anld.anlv;
    int32_t counters[9];
    const bool outlined = pap->lvl < 9;
    for (int k = 0; k < 9; ++k) counters[k] = outlined ? im->outlineCounters[k] : im->levelCounters[k];
    auto store = [&]() {
        for (int k = 0; k < 9; ++k) {
            if (outlined) im->outlineCounters[k] = uint16_t(counters[k]);
            else im->levelCounters[k] = counters[k];
        }
    };
    auto levelFormat = [&](int k) -> const Anld& { return k == n - 1 ? pap->anld : im->outlineLevelFormats[k]; };
    auto startOf = [&](int k) -> int32_t {
        const Anld& stored = im->outlineLevelFormats[k];
        return stored.anlv.iStartAt || stored.anlv.nfc ? stored.anlv.iStartAt : im->sep.olstAnm.rganlv[k].iStartAt;
    };
    if (!im->literalListLabels) {
        im->outlineLevelFormats[n - 1] = pap->anld;
        counters[n - 1] = v.iStartAt;
        store();
        return 0;
    }
    if (im->emptyParagraph) {
        pap->anld.anlv.dxaIndent = 0;
        return 0;
    }
    ++counters[n - 1];
    for (int k = n; k < 9; ++k) counters[k] = startOf(k);
    for (int k = 0; k < n; ++k)
        if (counters[k] <= startOf(k)) counters[k] = startOf(k) + 1;
    store();
    const CharFormat text = TextFormat(im, StyleTextFormat(im, pap, charFormat));
    CharFormat label = text;
    ApplyNumberLevelFormat(im, &label, &v);
    // From the last level that does not show the ones above it.
    int first = n - 1;
    while (first > 0 && (levelFormat(first).anlv.byte3 & 0x04)) --first;
    std::wstring units;
    for (int k = first; k < n; ++k) {
        const Anld& f = levelFormat(k);
        const int before = std::min<int>(f.anlv.cxchTextBefore, 32);
        const int after = std::min<int>(f.anlv.cxchTextAfter, 32 - before);
        for (int i = 0; i < before; ++i) units += wchar_t(f.rgxch[i]);
        if (f.anlv.byte4 & 0x04) units += L' ';
        std::wstring number;
        if (f.anlv.nfc <= 5 && !LevelNumberText(f.anlv.nfc, counters[k] - 1, true, &number)) return 0;
        units += number;
        for (int i = 0; i < after; ++i) units += wchar_t(f.rgxch[before + i]);
    }
    units += L'\t';
    if (PutLabelBeforeText(im, text, label, units)) pap->anld.anlv.dxaIndent = 0;
    return 0;
}

}  // namespace

int ConvertAutoNumbering(WordImporter* im, Pap* pap, int charFormat) {
    if (pap->nLvlAnm == 0) pap->anld = Anld{};
    if (pap->nLvlAnm == 0 || AnldEmpty(pap->anld)) {
        LeaveOutline(im);
        if (im->literalListLabels)
            for (int32_t& c : im->levelCounters) c = 1;
        return 0;
    }
    if (pap->nLvlAnm >= 1 && pap->nLvlAnm <= 9) {
        const int result = OutlineLevelAsText(im, pap, charFormat);
        im->emptyParagraph = 0;
        return result;
    }
    for (int32_t& c : im->levelCounters) c = 1;
    const Anlv& v = pap->anld.anlv;
    NumberingDef def;
    std::memset(&def, 0, sizeof def);
    def.type = 10;
    def.indent = 236;
    def.attributeSet = -1;
    def.start = 1;
    const int style = AutoNumberStyle(v.nfc);
    const bool bullet = pap->nLvlAnm == 11 || style < 0;
    if (bullet) {
        // A bullet shows only on a paragraph with text.
        def.type = pap->nLvlAnm == 11 && !im->emptyParagraph ? 4 : 1;
        def.character = v.cxchTextBefore ? pap->anld.rgxch[0] : 0;
    } else {
        def.numberStyle = int16_t(style);
        if (pap->nLvlAnm == 12 || im->emptyParagraph) def.type = 11;
        LeaveOutline(im);  // a numbered paragraph ends the outline run
    }
    if (def.type == 1 || def.type == 11)
        if (int16_t(v.dxaIndent) < 0) pap->anld.anlv.dxaIndent = 0;
    if (def.type == 1) return 0;
    CharAttributeSet label;
    const int labelSet = LevelLabelAttributes(im, v, &label);
    if (labelSet < 0) return 0;
    def.attributeSet = int16_t(labelSet);
    if (def.type == 4) ApplyEightBitBulletSymbol(im, &def, &label, StyleTextFormat(im, pap, charFormat));
    def.start = int16_t(v.iStartAt);
    def.indent = Units(int16_t(pap->anld.anlv.dxaIndent));
    if (!bullet) {
        const int before = v.cxchTextBefore > 32 ? 32 : v.cxchTextBefore;
        int after = v.cxchTextAfter;
        if (before + after > 32) after = 32 - before;
        int n = 0;
        for (int i = 0; i < before && n < kNumberingTextLength - 1; ++i) def.prefix[n++] = wchar_t(pap->anld.rgxch[i]);
        if ((v.byte4 & 0x04) && n < kNumberingTextLength - 1) def.prefix[n++] = L' ';
        def.prefix[n] = 0;
        n = 0;
        for (int i = 0; i < after && n < kNumberingTextLength - 1; ++i)
            def.suffix[n++] = wchar_t(pap->anld.rgxch[before + i]);
        def.suffix[n] = 0;
    }
    const int index = AddNumberingDef(im->document, &def);
    return index < 0 ? 0 : index;
}

void FixStyleNumbering(WordImporter* im) {
    Document* doc = im->document;
    for (int s = 0; s < doc->paraStyles.count; ++s) {
        ParagraphStyle& style = doc->paraStyles.items[s];
        if ((style.flags & kStyleFree) || style.paraFormat < 0 || style.paraFormat >= doc->paraFormats.count) continue;
        ParaFormat format = doc->paraFormats.items[style.paraFormat];
        // The style's label: its list style's level, else its own definition.
        ListStyle* list = format.listStyle > 0 && format.listStyle < doc->listStyles.count
                              ? doc->listStyles.items[format.listStyle]
                              : nullptr;
        int16_t* slot = &format.numberingDef;
        if (list) {
            const int level = ListLevelOf(list, &format);
            if (level < 1 || level > kListLevelCount) continue;
            slot = &list->levels[level - 1].definition;
        }
        if (*slot <= 0 || *slot >= doc->numberingDefs.count) continue;
        NumberingDef def = doc->numberingDefs.items[*slot];
        if (def.type == 10) {
            // A numbered style's label starts without attributes of its own.
            CharAttributeSet none;
            InitCharAttributeSet(&none);
            const int set = FindOrAddCharAttributeSet(doc, &none, 0);
            if (set >= 0) def.attributeSet = int16_t(set);
        }
        const int index = AddNumberingDef(doc, &def);
        if (index <= 0) continue;
        *slot = int16_t(index);
        const int interned = FindOrAddParaFormat(doc, &format, style.paraFormat);
        if (interned >= 0) style.paraFormat = int16_t(interned);
    }
}

namespace {

// The level texts of an outline list: the paragraph's own (outline list
// styles of headings) or the section's, where the levels' texts follow one
// another. 32 units; Word 6/95 keeps the section's as 8-bit text in the
// code page of the label's font (its own, else the text's).
int OutlineTexts(WordImporter* im, const Pap* pap, bool own, int labelFont, int charFormat, wchar_t* out) {
    if (own) {
        for (int i = 0; i < 32; ++i) out[i] = wchar_t(pap->anld.rgxch[i]);
        return 32;
    }
    const uint8_t* bytes = im->sep.olstAnm.rgxch;
    if (im->version >= 8) {
        for (int i = 0; i < 32; ++i) out[i] = wchar_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
        return 32;
    }
    Document* doc = im->document;
    // The label's own font, else the text's.
    int charset = 0;
    int font = labelFont;
    if ((font < 0 || font >= doc->fonts.count) && charFormat >= 0 && charFormat < doc->charFormats.count)
        font = doc->charFormats.items[charFormat].westernFont;
    if (font >= 0 && font < doc->fonts.count) charset = doc->fonts.items[font].charset;
    const int n = MultiByteToWide(CharsetToCodePage(charset), reinterpret_cast<const char*>(bytes), 64, out, 64);
    return n > 0 ? n : 0;
}

// One level b of the current outline list style: its numbering definition
// (number style, start, indent), where its label starts and its label
// pattern (the level above first when the level says so).
void ConvertOutlineLevel(WordImporter* im, const Pap* pap, int charFormat, int b, bool building) {
    Document* doc = im->document;
    ListStyle* style = doc->listStyles.items[im->outlineListStyle];
    const bool own = (style->flags & kListStyleOutline) != 0;
    const Anlv& src = own ? pap->anld.anlv : im->sep.olstAnm.rganlv[b];
    ListLevel& level = style->levels[b];
    const int32_t left = MulDivRound(int32_t(pap->dxaLeft) - int16_t(src.dxaIndent), 1200, 1440);
    if (building || left < 1) {
        level.levelIndent = 0;
        if (building && b > 0) {
            const ListLevel& above = style->levels[b - 1];
            const int d = above.definition;
            const int indent = d > 0 && d < doc->numberingDefs.count ? doc->numberingDefs.items[d].indent : 0;
            level.levelIndent = int16_t(above.levelIndent + indent);
        }
    } else {
        level.levelIndent = int16_t(left);
    }
    const bool previous = (src.byte3 & 0x04) != 0;
    level.flags = previous ? 0 : 1;

    NumberingDef def;
    std::memset(&def, 0, sizeof def);
    def.type = 10;
    CharAttributeSet label;
    const int labelSet = LevelLabelAttributes(im, src, &label);
    def.attributeSet = int16_t(labelSet < 0 ? -1 : labelSet);
    def.indent = Units(int16_t(src.dxaIndent));
    def.start = int16_t(src.iStartAt);
    const int numberStyle = AutoNumberStyle(src.nfc);
    def.numberStyle = int16_t(numberStyle < 0 ? 6 : numberStyle);

    wchar_t texts[64] = {};
    const int available = OutlineTexts(im, pap, own, labelSet >= 0 ? label.fields[1] : -1, charFormat, texts);
    int offset = 0;
    if (!own)
        for (int k = 0; k < b; ++k)
            offset += im->sep.olstAnm.rganlv[k].cxchTextBefore + im->sep.olstAnm.rganlv[k].cxchTextAfter;
    auto textAt = [&](int i) { return offset + i < available ? texts[offset + i] : wchar_t(0); };

    uint32_t n = 0;
    if (numberStyle < 0) {
        def.type = 4;  // a bullet: the first unit of the text before
        def.character = src.cxchTextBefore ? uint16_t(textAt(0)) : 0;
        if (labelSet >= 0) ApplyEightBitBulletSymbol(im, &def, &label, charFormat);
    } else {
        if (b > 0 && previous) {
            const ListLevel& above = style->levels[b - 1];
            const int d = above.definition;
            if (d > 0 && d < doc->numberingDefs.count && doc->numberingDefs.items[d].type == 10)
                for (uint32_t i = 0; i < above.patternLength && n < kListPatternLength - 1; ++i)
                    level.pattern[n++] = above.pattern[i];
        }
        for (int i = 0; i < src.cxchTextBefore && n < kListPatternLength - 1; ++i) level.pattern[n++] = textAt(i);
        if (n < kListPatternLength - 1) level.pattern[n++] = wchar_t(b);
        for (int i = 0; i < src.cxchTextAfter && n < kListPatternLength - 1; ++i)
            level.pattern[n++] = textAt(src.cxchTextBefore + i);
    }
    level.pattern[n] = 0;
    level.patternLength = n;
    const int index = AddNumberingDef(doc, &def);
    level.definition = int16_t(index < 0 ? 0 : index);
    im->outlineLevelDefs[b] = level.definition;
}

}  // namespace

int ApplyOutlineNumbering(WordImporter* im, Pap* pap, int charFormat, ParaFormat* pf) {
    if (pap->nLvlAnm == 0) pap->anld = Anld{};
    if (AnldEmpty(pap->anld)) {
        LeaveOutline(im);
        if (im->literalListLabels)
            for (int32_t& c : im->levelCounters) c = 1;
        return 0;
    }
    if (pap->nLvlAnm == 0 || pap->nLvlAnm >= 10) {
        pap->anld.anlv.dxaIndent = 0;
        return 0;
    }
    const int p = pap->nLvlAnm - 1;
    // Headings (outline level equal to the numbering level) share one list
    // style that takes each level's format from the heading itself.
    const bool heading = pap->lvl < 9 && pap->lvl == p;
    const int before = im->outlineListStyle;
    if (heading) im->outlineListStyle = im->headingListStyle;
    else if (im->outlineListStyle == im->headingListStyle) im->outlineListStyle = 0;
    if (im->outlineListStyle != before)
        for (int16_t& d : im->outlineLevelDefs) d = 0;
    Document* doc = im->document;
    if (!im->outlineListStyle) {
        ListStyle style;
        std::memset(&style, 0, sizeof style);
        GenericName(doc, style.name, doc->listStyles.count);
        if (heading) style.flags |= kListStyleOutline;
        const int index = FindOrAddListStyle(doc, &style);
        if (index <= 0 || index == 0xFFFF || index >= doc->listStyles.count || !doc->listStyles.items[index]) return 0;
        im->outlineListStyle = index;
        for (int16_t& d : im->outlineLevelDefs) d = 0;
        // Without headings the section's nine levels are built at once.
        if (!heading)
            for (int b = 0; b < kListLevelCount; ++b) ConvertOutlineLevel(im, pap, charFormat, b, true);
    }
    if (heading && !im->headingListStyle) im->headingListStyle = im->outlineListStyle;
    const ListStyle* style = doc->listStyles.items[im->outlineListStyle];
    const Anlv& src = (style->flags & kListStyleOutline) ? pap->anld.anlv : im->sep.olstAnm.rganlv[p];
    if (!im->outlineLevelDefs[p]) ConvertOutlineLevel(im, pap, charFormat, p, false);
    pap->anld.anlv.dxaIndent = src.dxaIndent;
    pf->listStyle = int16_t(im->outlineListStyle);
    pf->listLevel = int16_t(p + 1);
    return 0;
}


int ImportListFormats(WordImporter* im, Pap* pap, int charFormat, int fromPapx) {
    if (!pap->ilfo) return 0;
    if (pap->ilfo == kOutlineNumbering) return ConvertAutoNumbering(im, pap, charFormat);
    struct LastOverride {
        WordImporter* im;
        uint16_t ilfo;
        ~LastOverride() { im->lastListOverride = ilfo; }
    } last{im, pap->ilfo};
    if (!im->listTables || pap->ilvl >= 9) return 0;
    const uint32_t override = uint32_t(pap->ilfo - 1);
    const Lfo* lfo = im->listTables->GetOverride(override);
    if (!lfo) return 0;
    WordList* list = nullptr;
    for (uint32_t i = 0; i < im->listTables->GetListDefinitionCount() && !list; ++i) {
        const WordList* l = im->listTables->GetList(i);
        if (l && l->lstf.lsid == lfo->lsid) list = im->listTables->Definitions().GetListToCount(i);
    }
    if (!list) return 0;
    Document* doc = im->document;
    const int ilvl = pap->ilvl;
    int32_t& counter = list->current[ilvl];
    // 1. The level's format and where its numbers start.
    const Lfolvl* own = im->listTables->GetOverrideLevel(override, uint32_t(ilvl));
    const bool startAt = own && (own->flags & 0x10);
    const Lvl* ownFormat = own && own->Formatting() ? im->listTables->GetOverrideLevelRecord(override, uint32_t(ilvl)) : nullptr;
    const Lvl& lvl = ownFormat ? *ownFormat : list->levels[ilvl];
    const bool sameOverride = pap->ilfo == im->lastListOverride;
    int32_t start;
    if (startAt) {
        start = own->iStartAt;
        if (counter < start) counter = start;
    } else {
        start = sameOverride ? list->levels[ilvl].header.iStartAt : counter;
    }
    if (im->literalListLabels) ++counter;
    // 2. The level's paragraph modifiers: with the paragraph's own, those
    // after its list reference over them; else only the first-line indent.
    if (!lvl.grpprlPapx.empty()) {
        if (fromPapx) {
            ApplySprmBytes(lvl.grpprlPapx.data(), uint32_t(lvl.grpprlPapx.size()), im->version, nullptr, pap, nullptr,
                           nullptr, nullptr, nullptr, nullptr);
            const WordGrpprl* papx = nullptr;
            if (im->paragraphPages) {
                const int32_t run = im->paragraphPages->FindRun(im->papxLookup);
                if (run >= 0) papx = im->paragraphPages->GetRunList(uint32_t(run));
            }
            bool hasReference = false;
            for (uint32_t i = 0; papx && i < papx->GetCount(); ++i)
                if (papx->PeekSprm(i) && papx->PeekSprm(i)->GetCode() == 0x460B) hasReference = true;
            bool after = !hasReference;
            for (uint32_t i = 0; papx && i < papx->GetCount(); ++i) {
                const WordSprm* sprm = papx->PeekSprm(i);
                if (!sprm) continue;
                if (!after) {
                    after = sprm->GetCode() == 0x460B;
                    continue;
                }
                ApplySprm(sprm, nullptr, pap, nullptr, nullptr, nullptr, nullptr, nullptr);
            }
        } else {
            Pap copy;
            ResetParagraphProperties(&copy);
            copy.dxaLeft1 = pap->dxaLeft1;
            ApplySprmBytes(lvl.grpprlPapx.data(), uint32_t(lvl.grpprlPapx.size()), im->version, nullptr, &copy, nullptr,
                           nullptr, nullptr, nullptr, nullptr);
            pap->dxaLeft1 = copy.dxaLeft1;
            FreeParagraphProperties(&copy);
        }
    }
    // 3. The label's character format: the style's with the level's
    // character modifiers; they also make its attribute set.
    const CharFormat text = TextFormat(im, charFormat);
    CharFormat label = text;
    if (im->stylesheet) {
        const Stshi& header = im->stylesheet->GetHeader();
        Chp chp;
        ResetCharacterProperties(&chp, header.ftcAsci, header.ftcFE, header.ftcOther);
        im->stylesheet->ApplyStyle(pap->istd, &chp);
        if (!lvl.grpprlChpx.empty())
            ApplySprmBytes(lvl.grpprlChpx.data(), uint32_t(lvl.grpprlChpx.size()), im->version, &chp, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr);
        ConvertCharacterProperties(im, &chp, &label, text.charStyle);
        FreeCharacterProperties(&chp);
    }
    CharAttributeSet set;
    LevelLabelSet(im, lvl, &set);
    // 4. A single-level list keeps its number formats, a multi-level one
    // writes its numbers into the label; other formats are bullets.
    const bool single = list->lstf.SimpleList();
    const uint8_t nfc = lvl.header.nfc;
    const bool bullet = nfc > 5;
    const bool literal = !single && !bullet;
    // 5. The label's text: the number text cut at its placeholders.
    std::vector<uint16_t> xst = lvl.text;
    if (!xst.empty() && (xst[0] & 0xFF00) == 0xF000) xst[0] &= 0x00FF;
    auto placeholder = [&](int k) -> size_t {
        const uint8_t at = lvl.header.rgbxchNums[k];
        return at ? std::min<size_t>(at - 1u, xst.size()) : xst.size();
    };
    auto piece = [&](size_t from, size_t to) {
        return from < to ? std::wstring(xst.begin() + long(from), xst.begin() + long(to)) : std::wstring();
    };
    std::wstring prefix = piece(0, placeholder(0)), formed;
    for (int k = 0; k < ilvl; ++k) {
        const int32_t shown = list->current[k] - 1 ? list->current[k] - 1 : 1;
        std::wstring number;
        if (LevelNumberText(list->levels[k].header.nfc, shown, true, &number)) formed = number;
        prefix += formed + piece(placeholder(k) + 1, placeholder(k + 1));
    }
    if (prefix.size() > 20) prefix.resize(20);
    std::wstring suffix = piece(placeholder(ilvl) + 1, xst.size());
    std::wstring ownNumber;
    LevelNumberText(nfc, literal ? (counter - 1 ? counter - 1 : 1) : start, false, &ownNumber);
    if (literal) suffix = ownNumber + suffix;
    if (suffix.size() > 20) suffix.resize(20);
    const std::wstring labelText = prefix + (single && !bullet ? ownNumber : std::wstring()) + suffix;
    const uint8_t follow = lvl.header.ixchFollow;
    std::wstring result;
    if (literal) {
        // 6. The label as text before the paragraph's.
        if (im->literalListLabels && !im->emptyParagraph) {
            std::wstring units = labelText;
            if (follow == 0) units += L'\t';
            else if (follow == 1) units += L' ';
            PutLabelBeforeText(im, text, label, units);
        }
    } else {
        // 7. A label format: its indent the Word 6 one where the level keeps
        // it, else the label's measured width up to what follows it.
        NumberingDef def;
        std::memset(&def, 0, sizeof def);
        def.type = 10;
        def.start = int16_t(start);
        const int labelSet = FindOrAddCharAttributeSet(doc, &set, 0);
        def.attributeSet = int16_t(labelSet < 0 ? -1 : labelSet);
        int32_t width;
        if ((lvl.header.flags & 0x40) && lvl.header.dxaIndent) {
            width = lvl.header.dxaIndent;
            pap->anld.anlv.dxaSpace = uint16_t(lvl.header.dxaSpace);
        } else {
            const std::wstring measured = bullet ? piece(0, std::min<size_t>(1, xst.size())) + L" "
                                          : labelText.size() < 99 ? labelText + L" " : labelText;
            width = LabelWidth(im, label, measured);
            if (follow == 0) {
                int32_t target = pap->dxaLeft + pap->dxaLeft1 + width - 150;
                bool atStop = false;
                for (int t = 0; t < pap->itbdMac && t < kMaxTabs; ++t)
                    if (pap->rgdxaTab[t] >= target) {
                        target = pap->rgdxaTab[t];
                        atStop = true;
                        break;
                    }
                const int32_t tab = im->dop.DxaTab();
                if (!atStop && tab > 0) target = (target + tab - 1) / tab * tab;
                if (atStop || tab > 0) {
                    if (pap->dxaLeft1 < 0) {
                        width = std::max<int32_t>(-pap->dxaLeft1, width);
                        pap->dxaLeft1 = int16_t(-width);
                        pap->dxaLeft = int16_t(target);
                    } else {
                        width = std::max<int32_t>(width, target - pap->dxaLeft - pap->dxaLeft1);
                        if (atStop && target > pap->dxaLeft) pap->dxaLeft = int16_t(target);
                    }
                }
            } else if (follow == 1 && !labelText.empty()) {
                width = width * int32_t(labelText.size() + 1) / int32_t(labelText.size());
            }
        }
        pap->anld.anlv.dxaIndent = uint16_t(width);
        def.indent = Units(width);
        if (bullet) {
            def.character = suffix.empty() ? (xst.empty() ? 0 : xst[0]) : suffix[0];
            def.type = BulletType(def.character);
        } else {
            def.numberStyle = int16_t(NumberStyleOfFormat(nfc));
            const size_t p = std::min<size_t>(prefix.size(), kNumberingTextLength - 1);
            std::wmemcpy(def.prefix, prefix.c_str(), p);
            def.prefix[p] = 0;
            const size_t q = std::min<size_t>(suffix.size(), kNumberingTextLength - 1);
            std::wmemcpy(def.suffix, suffix.c_str(), q);
            def.suffix[q] = 0;
        }
        const int index = AddNumberingDef(doc, &def);
        // 8. Deeper levels start again unless they keep counting.
        if (!single)
            for (int k = ilvl + 1; k < 9; ++k)
                if (!(list->levels[k].header.flags & 0x08)) list->current[k] = list->levels[k].header.iStartAt;
        return index < 0 ? 0 : index;
    }
    for (int k = ilvl + 1; k < 9; ++k)
        if (!(list->levels[k].header.flags & 0x08)) list->current[k] = list->levels[k].header.iStartAt;
    return 0;
}

int ConvertParagraphNumbering(WordImporter* im, Pap* pap, int charFormat, int fromPapx, ParaFormat* pf, int fromStyle) {
    // Word 97 lists go through their list styles, which the layout numbers;
    // Word 6/95 outline numbering through the outline list style of its run.
    if (im->version >= 8 && pap->ilfo != 2047) {
        if (!pf) return ImportListFormats(im, pap, charFormat, fromPapx);
        ApplyListToParagraph(im, pap, pf, fromPapx, fromStyle);
        return pf->numberingDef;
    }
    if (pf && pap->nLvlAnm >= 1 && pap->nLvlAnm <= 9) return ApplyOutlineNumbering(im, pap, charFormat, pf);
    return ConvertAutoNumbering(im, pap, charFormat);
}

int RecordNumberingRevision(WordImporter* im, const Pap* pap, ParaFormat* pf) {
    const Numrm& numrm = pap->numrm;
    if (!numrm.fNumRM && !numrm.ibstNumRM) return 1;
    Document* doc = im->document;
    const int list = pf->listStyle;
    if (list <= 0 || list >= doc->listStyles.count || !doc->listStyles.items[list]) return 1;
    const int level = ListLevelOf(doc->listStyles.items[list], pf);
    if (level < 1 || level > kListLevelCount) return 1;
    // Paragraphs of one list and level share the list style that shows
    // their old numbering; other levels of the list add theirs to it.
    int old = 0;
    bool levelDone = false;
    for (const NumberingRevisionEntry& e : im->numberingRevisions) {
        if (e.listStyle != list) continue;
        old = e.oldStyle;
        if (e.level == level) {
            levelDone = true;
            break;
        }
    }
    if (!levelDone) {
        if (!old) {
            wchar_t name[kListStyleNameLength] = {};
            GenericName(doc, name, 1);
            old = AddNamedListStyle(doc, name, list);
            if (old <= 0) return 1;
        }
        if (old < doc->listStyles.count && doc->listStyles.items[old]) {
            ListLevel& entry = doc->listStyles.items[old]->levels[level - 1];
            NumberingDef def;
            if (entry.definition > 0 && entry.definition < doc->numberingDefs.count) {
                def = doc->numberingDefs.items[entry.definition];
            } else {
                std::memset(&def, 0, sizeof def);
                def.type = 10;
                def.indent = 236;
                def.attributeSet = -1;
                def.start = 1;
            }
            const int style = NumberStyleOfFormat(numrm.rgnfc[level - 1]);
            if (style < 0) def.type = kNumberingBulletChar;
            else def.numberStyle = int16_t(style);
            const int index = AddNumberingDef(doc, &def);
            if (index > 0) entry.definition = int16_t(index);
            uint32_t n = numrm.xst[0] < kListPatternLength ? numrm.xst[0] : kListPatternLength - 1;
            if (n > 31) n = 31;
            for (uint32_t i = 0; i < n; ++i) entry.pattern[i] = wchar_t(numrm.xst[1 + i]);
            entry.pattern[n] = 0;
            entry.patternLength = n;
        }
        im->numberingRevisions.push_back(NumberingRevisionEntry{list, level, old});
    }
    // The paragraph's format with the old numbering is what the revision keeps.
    ParaFormat before = *pf;
    before.listStyle = int16_t(old);
    const int keptFormat = FindOrAddParaFormat(doc, &before, im->lastParaFormat);
    if (keptFormat < 0) return 1;
    const int revision = MakeWordRevision(im, kRevisionParaFormat, numrm.ibstNumRM, numrm.dttmNumRM, keptFormat);
    if (revision > 0) pf->formatRevision = int16_t(revision);
    return 1;
}
