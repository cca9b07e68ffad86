// Paragraphs and lists on export: each paragraph becomes p, h1 to h6, a p
// of its style's class or li, with its own layout as CSS where it differs
// from its style; numbering opens and closes ol and ul from a stack of
// levels; bordered paragraphs share a div; the text stream is walked for
// characters, format changes, objects, fields and tabs.
#include <cstring>
#include <cwchar>

#include "base/int_math.h"
#include "docmodel/border_format.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
#include "docstruct/bookmark.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "graphics/fonts_symbols.h"
#include "htmlodf/html_vocabulary.h"
#include "htmlodf/html_writer.h"
#include "layout/field_text_dispatch.h"
#include "layout/paint_labels.h"

namespace {

constexpr int kBlankLineLimit = 220;
constexpr int kDefaultTabDistance = 600;

const ParaFormat& FormatAt(const HtmlWriter* w, int index) {
    const Document* doc = w->document;
    if (index < 0 || index >= doc->paraFormats.count) index = 0;
    return doc->paraFormats.items[index];
}

// The numbering definition a paragraph's label comes from, or null for a
// paragraph without a label.
const NumberingDef* Numbering(const HtmlWriter* w, const ParaFormat& f) {
    if (f.numberingDef < 1 || f.numberingDef == kNotSet16 || f.numberingDef >= w->document->numberingDefs.count)
        return nullptr;
    const NumberingDef* def = &w->document->numberingDefs.items[f.numberingDef];
    const int kind = def->type;
    if ((kind >= 2 && kind <= 8) || kind == kNumberingNumbered || kind == kNumberingSwitchedOff) return def;
    return nullptr;
}

uint16_t ListKey(const NumberingDef* def) {
    return uint16_t(def->type == kNumberingNumbered ? (def->type | ((def->numberStyle & 0xFF) << 8)) : def->type);
}

// Lists close and open outside the border box, which is always the
// innermost block.
int CloseListLevel(HtmlWriter* w, uint16_t key) {
    const int kind = key & 0xFF;
    if (kind == kNumberingSwitchedOff) return 0;
    if (CloseHtmlBorderBox(w)) return 1;
    return WriteHtmlTag(w, kind == kNumberingNumbered ? kTagOl + 1 : kTagUl + 1, 1, 0, 0);
}

const BorderFormat* BorderAt(const HtmlWriter* w, int index) {
    const Document* doc = w->document;
    return index >= 0 && index < doc->borderFormats.count ? &doc->borderFormats.items[index] : nullptr;
}

bool ShadingPresent(const Shading& s) { return s.pattern != 0 && s.pattern != 0xFF; }

bool SameBorderLine(const BorderLine& a, const BorderLine& b) {
    if (a.type != b.type || a.width != b.width || a.colour != b.colour) return false;
    return a.type != 2 || (a.gap == b.gap && a.secondWidth == b.secondWidth);
}

// The object the paragraph's first item names (objects: only that one
// counts), or null.
InlineObject* FirstObject(const HtmlWriter* w, const Paragraph* para, int* kind) {
    for (int i = 0; i + kObjectEscUnits <= para->length;) {
        const uint16_t u = para->text[i];
        if (u == kEscObject) {
            InlineObject* o = ObjectFromHandle(w->document, HandleAt(para->text + i + 2));
            if (o) {
                *kind = o->type;
                return o;
            }
        }
        const int n = EscapeUnitsAt(para->text, i);
        i += n > 0 ? n : 1;
    }
    return nullptr;
}

bool HoldsFormControl(const HtmlWriter* w, const Paragraph* para) {
    for (int i = 0; i + kObjectEscUnits <= para->length;) {
        if (para->text[i] == kEscObject) {
            const InlineObject* o = ObjectFromHandle(w->document, HandleAt(para->text + i + 2));
            if (o && (o->type == kObjectFrame || o->type == kObjectCheckBox || o->type == kObjectDropDown)) return true;
            if (para->flags & kParaObject) return false;
        }
        const int n = EscapeUnitsAt(para->text, i);
        i += n > 0 ? n : 1;
    }
    return false;
}

int Points(HtmlWriter* w, int attributeId, int length, std::wstring* css) {
    wchar_t text[32];
    return WriteHtmlAttribute(w, attributeId, FormatHtmlPoints(text, length), css, 0, 0);
}

// The CSS of the paragraph's own layout against its base.
int ParagraphDifferences(HtmlWriter* w, const ParaFormat& p, const ParaFormat& base, int listIndent, std::wstring* css,
                         std::wstring* attributes) {
    const int left = p.leftIndent - listIndent;
    if (p.spaceBefore != base.spaceBefore && Points(w, kAttrMarginTop, p.spaceBefore, css)) return 1;
    if (p.spaceAfter != base.spaceAfter && Points(w, kAttrMarginBottom, p.spaceAfter, css)) return 1;
    if (left != base.leftIndent && Points(w, kAttrMarginLeft, left, css)) return 1;
    if (p.rightIndent != base.rightIndent && Points(w, kAttrMarginRight, p.rightIndent, css)) return 1;
    if (p.firstLineIndent != base.firstLineIndent && Points(w, kAttrTextIndent, p.firstLineIndent, css)) return 1;
    if (p.lineSpacing != base.lineSpacing) {
        wchar_t text[32];
        if (p.lineSpacing & 0xC000) FormatHtmlPoints(text, p.lineSpacing & 0x3FFF);
        else std::swprintf(text, 32, L"%d%%", int(p.lineSpacing));
        if (WriteHtmlAttribute(w, kAttrLineHeight, text, css, 0, 0)) return 1;
    }
    if ((p.flags & 3) != (base.flags & 3)) {
        const wchar_t* keyword = GetHtmlKeyword(kAttrAlign, p.flags & 3);
        if (WriteHtmlAttribute(w, kAttrTextAlign, keyword, css, 0, 0) ||
            WriteHtmlAttribute(w, kAttrAlign, keyword, attributes, 1, 0))
            return 1;
    }
    const Document* doc = w->document;
    const Shading* mine = p.borderFormat >= 0 && p.borderFormat < doc->borderFormats.count
                              ? &doc->borderFormats.items[p.borderFormat].shading
                              : nullptr;
    const Shading* theirs = base.borderFormat >= 0 && base.borderFormat < doc->borderFormats.count
                                ? &doc->borderFormats.items[base.borderFormat].shading
                                : nullptr;
    if (mine && ShadingPresent(*mine) &&
        (!theirs || !ShadingPresent(*theirs) || theirs->colour1 != mine->colour1 || theirs->percent != mine->percent)) {
        wchar_t text[16];
        FindHtmlColour(text, mine->colour1, mine->percent ? mine->percent : 100);
        if (WriteHtmlAttribute(w, kAttrBackground, text, css, 0, 0)) return 1;
    }
    return 0;
}

// The label of a list-style level written as text before the paragraph's
// own; R is the paragraph's running format.
int WriteListStyleMarker(HtmlWriter* w, Story* story, Paragraph* para, const CharFormat& r, int* written) {
    Document* doc = w->document;
    const ParaFormat& p = FormatAt(w, para->paraFormat);
    if (p.listStyle <= 0 || p.listStyle >= doc->listStyles.count) return 0;
    const ListStyle* style = doc->listStyles.items[p.listStyle];
    if (!style || (style->flags & 3)) return 0;
    const int level = ListLevelOf(style, &p) - 1;
    if (level < 0 || level >= kListLevelCount) return 0;
    const int definition = style->levels[level].definition;
    if (definition < 0 || definition >= doc->numberingDefs.count) return 0;
    const NumberingDef& def = doc->numberingDefs.items[definition];
    CharFormat m = r;
    if (def.attributeSet >= 0 && def.attributeSet < doc->attributeSets.count)
        ApplyAttributeSetToCharFormat(&m, &doc->attributeSets.items[def.attributeSet]);
    wchar_t marker[kListLabelCapacity + 2] = {};
    // Other programs may lack the symbol fonts (or read their codes as
    // text): bullets go as the Unicode characters they look like, in the
    // paragraph's own font.
    switch (def.type) {
    case kNumberingNumbered: ComputeListNumbers(doc, story, para, marker, kListLabelCapacity + 1); break;
    case kNumberingBulletChar: {
        const int f = m.westernFont;
        const wchar_t* face = f >= 0 && f < doc->fonts.count ? doc->fonts.items[f].name : nullptr;
        const wchar_t alike = SymbolBulletLookAlike(face, def.character);
        marker[0] = alike ? alike : wchar_t(def.character);
        if (alike) m.westernFont = r.westernFont;
        break;
    }
    case 2: marker[0] = 0x2022; break;  // filled circle
    case 3: marker[0] = 0x25C6; break;  // filled diamond
    case 5: marker[0] = 0x25CB; break;  // hollow circle
    case 6: marker[0] = 0x25C7; break;  // hollow diamond
    case 7: marker[0] = 0x25A0; break;  // filled square
    case 8: marker[0] = 0x25A1; break;  // hollow square
    default: return 0;
    }
    std::wcscat(marker, L" ");
    const int mIndex = FindOrAddCharFormat(doc, &m, w->lastCharFormat);
    if (mIndex < 0 || (mIndex & 0x8000)) return 1;
    w->wantedCharFormat = mIndex;
    if (FlushHtmlCharFormat(w)) return 1;
    wchar_t entity[16];
    for (const wchar_t* s = marker; *s; ++s) {
        const uint16_t c = uint16_t(*s);
        if (c >= 128 || c == '<' || c == '>' || c == '&' || c == '"') {
            WriteHtmlEntity(c, entity, 1);
            if (WriteHtmlString(w, entity)) return 1;
        } else if (c >= 32) {
            WriteHtmlChar(w, c);
        }
        ++*written;
    }
    CharFormat copy = r;
    const int rIndex = FindOrAddCharFormat(doc, &copy, w->lastCharFormat);
    if (rIndex < 0 || (rIndex & 0x8000)) return 1;
    w->wantedCharFormat = rIndex;
    return FlushHtmlCharFormat(w);
}

int Intern(HtmlWriter* w, CharFormat* r, bool* changed) {
    if (!*changed) return FlushHtmlCharFormat(w);
    const int index = FindOrAddCharFormat(w->document, r, w->wantedCharFormat);
    if (index < 0 || (index & 0x8000)) return 1;
    w->wantedCharFormat = index;
    *changed = false;
    return FlushHtmlCharFormat(w);
}

// Text in a symbol face goes as the characters the face draws, in a text
// face: a reader takes the text of a symbol face as that face's codes (the
// blanks of a tab after a bullet came out as euro signs).
SymbolFaceKind SymbolFaceOfFormat(const Document* doc, const CharFormat& r) {
    const int f = r.westernFont;
    return f >= 0 && f < doc->fonts.count ? SymbolFaceKindOf(doc->fonts.items[f].name) : kNoSymbolFace;
}

// The text face that symbol-face text is written in: the paragraph's, else
// the document's first that is no symbol face; -1 when it has none.
int TextFaceOf(const Document* doc, const CharFormat& paragraph) {
    if (SymbolFaceOfFormat(doc, paragraph) == kNoSymbolFace) return paragraph.westernFont;
    for (int f = 0; f < doc->fonts.count; ++f)
        if (SymbolFaceKindOf(doc->fonts.items[f].name) == kNoSymbolFace) return f;
    return -1;
}

// Whether the paragraph's text from `from` on holds format instructions only.
bool OnlyFormatsFollow(const uint16_t* t, int from, int length) {
    for (int i = from; i < length; i += kFormatEscUnits)
        if (t[i] != kEscFormat) return false;
    return true;
}

// One text character of the paragraph; n counts the characters written.
int WriteTextCharacter(HtmlWriter* w, const uint16_t* t, int* i, int length, int* n) {
    const uint16_t c = t[*i];
    wchar_t entity[16];
    if (c >= 0xD800 && c < 0xDC00 && *i + 1 < length && t[*i + 1] >= 0xDC00 && t[*i + 1] < 0xE000) {
        const wchar_t pair[2] = {wchar_t(c), wchar_t(t[*i + 1])};
        ++*i;
        ++*n;
        return WriteHtmlStringN(w, pair, 2);
    }
    if (c >= 128 || c == '<' || c == '>' || c == '&' || c == '"') {
        WriteHtmlEntity(c, entity, 1);
        if (WriteHtmlString(w, entity)) return 1;
    } else if (c == ' ' && w->column > kBlankLineLimit) {
        WriteHtmlNewline(w);
    } else if (c == ' ' && (*n == 0 || w->lastWrittenBlank)) {
        // Blanks at the start and runs of blanks would be collapsed.
        if (WriteHtmlNbsp(w)) return 1;
    } else if (c == 10 || c == 11) {
        if (WriteHtmlTag(w, kTagBr, 0, 0, 0)) return 1;
        // A break that ends its block makes no line in a browser: the
        // empty line after the paragraph's last break takes one more.
        if (OnlyFormatsFollow(t, *i + 1, length) && WriteHtmlTag(w, kTagBr, 0, 0, 0)) return 1;
    } else if (c >= 32) {
        WriteHtmlChar(w, c);
    } else {
        return 0;  // other control characters have no place in a page
    }
    ++*n;
    w->lastWrittenBlank = c == ' ' || c == 10 || c == 11;
    return 0;
}

// A field's present text, written like the paragraph's own characters.
int WriteFieldText(HtmlWriter* w, Story* story, Paragraph* para, uint16_t* record, const CharFormat& r, int* n) {
    int removal = 0;
    const wchar_t* text = GetFieldText(story, para, record, &r, kFieldModeCurrent, &removal);
    if (!text) return 0;
    const int length = int(std::wcslen(text));
    const uint16_t* units = reinterpret_cast<const uint16_t*>(text);
    for (int i = 0; i < length; ++i)
        if (WriteTextCharacter(w, units, &i, length, n)) return 1;
    return 0;
}

}  // namespace

int CloseHtmlBorderBox(HtmlWriter* w) {
    if (!w->open[kOpenDiv]) return 0;
    w->open[kOpenDiv] = 0;
    w->divBorder = -1;
    return WriteHtmlTag(w, kTagDiv + 1, 0, 0, 0);
}

int CloseHtmlLists(HtmlWriter* w) {
    if (w->listDepth == 0 && w->listKind) {
        if (CloseHtmlBorderBox(w) || WriteHtmlTag(w, w->listKind == 1 ? kTagOl + 1 : kTagUl + 1, 1, 0, 0)) return 1;
    }
    while (w->listDepth > 0)
        if (CloseListLevel(w, w->listStack[--w->listDepth])) return 1;
    w->listKind = 0;
    return 0;
}

int OpenHtmlList(HtmlWriter* w, int numberingDef) {
    const Document* doc = w->document;
    if (numberingDef < 0 || numberingDef >= doc->numberingDefs.count) return 0;
    const NumberingDef& def = doc->numberingDefs.items[numberingDef];
    if (def.type == kNumberingSwitchedOff) return 0;
    std::wstring attributes;
    int tag;
    const wchar_t* type = nullptr;
    if (def.type == kNumberingNumbered) {
        tag = kTagOl;
        w->listKind = 1;
        if (def.numberStyle > 1) type = GetHtmlKeyword(kAttrType, def.numberStyle);
    } else {
        tag = kTagUl;
        w->listKind = 2;
        type = def.type == 2 ? L"disc" : def.type == 5 ? L"circle" : def.type == 7 ? L"square" : nullptr;
    }
    if (type && WriteHtmlAttribute(w, kAttrType, type, &attributes, 1, 1)) return 1;
    if (def.type == kNumberingNumbered && def.start > 1) {
        wchar_t number[24];
        if (WriteHtmlAttribute(w, kAttrStart, FormatInteger(def.start, number, 10), &attributes, 1, 1)) return 1;
    }
    if (CloseHtmlBorderBox(w)) return 1;
    // The paragraph's own attributes wait for its tag.
    std::wstring saved;
    saved.swap(w->pendingAttributes);
    w->pendingAttributes = attributes;
    const int failed = WriteHtmlTag(w, tag, 1, 0, 1);
    w->pendingAttributes.swap(saved);
    return failed;
}

int BuildHtmlBorderStyle(HtmlWriter* w, const BorderLine* lines, const Shading* shading, const int16_t* distances) {
    std::wstring css, value;
    // Lines of kind 3 stand for sides whose line is not set: no line.
    auto drawn = [](const BorderLine& line) { return line.type == 1 || line.type == 2; };
    const BorderLine& top = lines[0];
    if (drawn(top)) {
        FormatHtmlBorderLine(w, &top, &value);
        if (WriteHtmlAttribute(w, kAttrBorder, value.c_str(), &css, 0, 0)) return 0;
    }
    const struct {
        int index, attribute;
    } kSides[3] = {{2, kAttrBorderLeft}, {3, kAttrBorderRight}, {1, kAttrBorderBottom}};
    for (const auto& side : kSides) {
        const BorderLine& line = lines[side.index];
        if (SameBorderLine(line, top) || (!drawn(line) && !drawn(top))) continue;
        FormatHtmlBorderLine(w, &line, &value);
        if (WriteHtmlAttribute(w, side.attribute, value.c_str(), &css, 0, 0)) return 0;
    }
    if (!css.empty() && distances) {
        // CSS order: top, right, bottom, left.
        wchar_t text[32];
        value.clear();
        const int order[4] = {1, 2, 3, 0};
        for (int k : order) {
            value += FormatHtmlPoints(text, distances[k]);
            value.push_back(' ');
        }
        if (WriteHtmlAttribute(w, kAttrPadding, value.c_str(), &css, 0, 0)) return 0;
    }
    if (shading && ShadingPresent(*shading)) {
        wchar_t text[16];
        FindHtmlColour(text, shading->colour1, shading->percent ? shading->percent : 100);
        if (WriteHtmlAttribute(w, kAttrBackground, text, &css, 0, 0)) return 0;
    }
    if (css.empty()) return 0;
    WriteHtmlAttribute(w, kAttrStyle, css.c_str(), &w->pendingAttributes, 1, 2);
    return 1;
}

void FormatHtmlBorderLine(HtmlWriter* w, const BorderLine* line, std::wstring* out) {
    const int kind = line->type <= 2 ? line->type : 0;
    const wchar_t* keyword = GetHtmlKeyword(kAttrBorder, kind);
    out->assign(keyword ? keyword : L"none");
    if (kind == 0) return;
    wchar_t text[32];
    FindHtmlColour(text, line->colour, 100);
    out->push_back(' ');
    *out += text;
    out->push_back(' ');
    const int width = kind == 2 ? line->width + line->gap + line->secondWidth : line->width;
    *out += FormatHtmlPoints(text, width);
    (void)w;
}

int CountTabSpaces(HtmlWriter* w, const CharFormat* f) {
    int average = 0, nbsp = 0;
    if (!MeasureHtmlFont(w, f, &average, &nbsp) || nbsp <= 0) return 0;
    int distance = w->tabList && w->tabList->defaultDistance != kNotSet16 ? w->tabList->defaultDistance : 0;
    if (distance <= 0) distance = kDefaultTabDistance;
    return distance / nbsp;
}

int WriteHtmlParagraphBorder(HtmlWriter* w, int paraFormat) {
    const int index = FormatAt(w, paraFormat).borderFormat;
    const BorderFormat* mine = BorderAt(w, index);
    if (w->open[kOpenDiv]) {
        const BorderFormat* open = BorderAt(w, w->divBorder);
        if (index == w->divBorder || (mine && open && BorderFormatsEqual(mine, open))) return 0;
        if (CloseHtmlBorderBox(w)) return 1;
    }
    if (!mine) return 0;
    const BorderLine lines[4] = {mine->borders.top, mine->borders.bottom, mine->borders.left, mine->borders.right};
    std::wstring pending;
    pending.swap(w->pendingAttributes);
    int failed = 0;
    if (BuildHtmlBorderStyle(w, lines, &mine->shading, mine->distances)) {
        w->open[kOpenDiv] = 1;
        w->divBorder = index;
        failed = WriteHtmlTag(w, kTagDiv, 1, 0, 1);
    }
    w->pendingAttributes.swap(pending);
    return failed;
}

int WriteHtmlParaFormat(HtmlWriter* w, Paragraph* para) {
    Document* doc = w->document;
    const ParaFormat& p = FormatAt(w, para->paraFormat);
    w->currentStyle = uint16_t(p.paraStyle >= 0 && p.paraStyle < doc->paraStyles.count ? p.paraStyle : 0);
    const HtmlStyleEntry* entry = CurrentHtmlStyleEntry(w);
    int tag = entry && entry->tagId ? entry->tagId : kTagP;
    std::wstring attributes, css;
    if (entry && !entry->tagId && entry->className[0] &&
        WriteHtmlAttribute(w, kAttrClass, entry->className, &attributes, 1, 0))
        return -1;
    const NumberingDef* numbering = Numbering(w, p);
    ParaFormat base = FormatAt(w, 0);
    if (!numbering && w->currentStyle < doc->paraStyles.count)
        base = FormatAt(w, doc->paraStyles.items[w->currentStyle].paraFormat);
    // The list element gives the label's indent.
    const int listIndent = numbering ? ParagraphNumberingIndent(doc, &p) : 0;
    if (ParagraphDifferences(w, p, base, listIndent, &css, &attributes)) return -1;
    if (p.tabList >= 0 && p.tabList < doc->tabLists.count) w->tabList = &doc->tabLists.items[p.tabList];
    else w->tabList = nullptr;
    if (!numbering) {
        if (CloseHtmlLists(w)) return -1;
    } else {
        const ParaFormat* last = w->lastParaFormat >= 0 ? &FormatAt(w, w->lastParaFormat) : nullptr;
        const bool numberingChanged = !last || last->numberingDef != p.numberingDef;
        const bool topOff = w->listDepth > 0 && (w->listStack[w->listDepth - 1] & 0xFF) == kNumberingSwitchedOff;
        if (numberingChanged && !topOff && numbering->type != kNumberingSwitchedOff) {
            const uint16_t key = ListKey(numbering);
            int found = -1;
            for (int i = 0; i < w->listDepth; ++i)
                if (w->listStack[i] == key) {
                    found = i;
                    break;
                }
            if (found >= 0) {
                while (w->listDepth - 1 > found)
                    if (CloseListLevel(w, w->listStack[--w->listDepth])) return -1;
            } else if (w->listDepth < kHtmlListLevels) {
                w->listStack[w->listDepth++] = key;
                w->listKind = 0;
            }
        }
        if (w->listKind == 0 && OpenHtmlList(w, p.numberingDef)) return -1;
        if (numbering->type != kNumberingSwitchedOff) {
            tag = kTagLi;
            attributes.clear();  // a list item takes no class of its own
            if ((p.flags & 3) != (base.flags & 3))
                WriteHtmlAttribute(w, kAttrAlign, GetHtmlKeyword(kAttrAlign, p.flags & 3), &attributes, 1, 0);
        }
    }
    if (WriteHtmlParagraphBorder(w, para->paraFormat)) return -1;
    w->pendingAttributes = attributes;
    if (!css.empty() && WriteHtmlAttribute(w, kAttrStyle, css.c_str(), &w->pendingAttributes, 1, 2)) return -1;
    if (WriteHtmlTag(w, tag, 1, 0, 1)) return -1;
    if (WriteHtmlCharFormat(w, p.markFormat, 1)) return -1;
    w->wantedCharFormat = w->lastCharFormat;
    w->lastParaFormat = para->paraFormat;
    return GetHtmlCloseTag(tag);
}

int WriteHtmlParagraphText(HtmlWriter* w, Story* story, Paragraph* para) {
    Document* doc = w->document;
    const bool objectParagraph = (para->flags & kParaObject) != 0;
    int firstKind = 0;
    InlineObject* first = objectParagraph ? FirstObject(w, para, &firstKind) : nullptr;
    const bool body = story == &doc->body && w->bodyParagraph >= 0;
    if (first && firstKind == kObjectTable) {
        // A table is a block of its own: no paragraph, list or box holds it.
        if (CloseHtmlInlineTags(w) || CloseHtmlLists(w) || CloseHtmlBorderBox(w)) return 1;
        w->lastParaFormat = -1;
        int drawings = 0;
        if (body && (WriteHtmlAnchoredDrawings(w, w->bodyParagraph, w->bodyParagraphLast, &drawings, true) ||
                     WriteHtmlAnchoredDrawings(w, w->bodyParagraph, w->bodyParagraphLast, &drawings)))
            return 1;
        // A text box among them opened a form: it ends before the table.
        if (w->open[kOpenForm]) {
            w->open[kOpenForm] = 0;
            if (WriteHtmlTag(w, kTagForm + 1, 1, 0, 0)) return 1;
        }
        return WriteHtmlObject(w, first);
    }
    // A paragraph that starts below the floats before it follows a break
    // that clears them.
    if (const uint16_t clear = body ? uint16_t(para->flags2 & (kParaClearLeft | kParaClearRight)) : 0) {
        const wchar_t* value = clear == kParaClearLeft    ? L"clear: left"
                               : clear == kParaClearRight ? L"clear: right"
                                                          : L"clear: both";
        w->pendingAttributes.clear();
        if (WriteHtmlAttribute(w, kAttrStyle, value, &w->pendingAttributes, 1, 1) || WriteHtmlTag(w, kTagBr, 1, 0, 1))
            return 1;
    }
    // The tables that float beside this paragraph stand before it.
    if (body) {
        int tables = 0;
        if (WriteHtmlAnchoredDrawings(w, w->bodyParagraph, w->bodyParagraphLast, &tables, true)) return 1;
    }
    w->lastCharFormat = 0;
    if (!w->open[kOpenForm] && HoldsFormControl(w, para)) {
        w->open[kOpenForm] = 1;
        if (WriteHtmlTag(w, kTagForm, 1, 0, 0)) return 1;
    }
    const int closeTag = WriteHtmlParaFormat(w, para);
    if (closeTag < 0) return 1;
    const CharFormat* start = HtmlCharFormatAt(w, w->lastCharFormat);
    if (!start) return 1;
    CharFormat r = *start;
    bool changed = false;
    const int textFace = TextFaceOf(doc, *start);
    // The format written for text of a symbol face: r in the text face.
    auto internShown = [&](CharFormat* format) {
        if (SymbolFaceOfFormat(doc, *format) == kNoSymbolFace || textFace < 0) return Intern(w, format, &changed);
        CharFormat shown = *format;
        shown.westernFont = int16_t(textFace);
        bool shownChanged = true;
        changed = true;  // r itself is interned again for the text after
        return Intern(w, &shown, &shownChanged);
    };
    int n = 0;
    w->lastWrittenBlank = false;
    if (WriteListStyleMarker(w, story, para, r, &n)) return 1;
    // The floating drawings anchored here stand at the paragraph's start.
    if (body && WriteHtmlAnchoredDrawings(w, w->bodyParagraph, w->bodyParagraphLast, &n)) return 1;
    uint16_t* t = para->text;
    for (int i = 0; i < para->length;) {
        const uint16_t u = t[i];
        if (u == 0) break;
        int advance = 1;
        switch (u) {
        case kEscFormat:
            if (i + kFormatEscUnits > para->length) return 0;
            ApplyFormatInstruction(doc, para, t + i, &r);
            changed = true;
            advance = kFormatEscUnits;
            break;
        case kEscObject:
            if (i + kObjectEscUnits > para->length) break;
            if (Intern(w, &r, &changed)) return 1;
            if (InlineObject* o = ObjectFromHandle(doc, HandleAt(t + i + 2))) {
                // A table's further items stand for its other fragments.
                if (!(o->type == kObjectTable && t[i + 1] != 0) && WriteHtmlObject(w, o)) return 1;
            }
            // A blank after an object in the line is read as a blank.
            w->lastWrittenBlank = false;
            ++n;
            advance = kObjectEscUnits;
            break;
        case kEscField: {
            advance = EscapeUnitsAt(t, i);
            if (advance <= 0 || i + advance > para->length) {
                advance = para->length - i;
                break;
            }
            const int type = t[i + 2] & 0xFF;
            if (type == kFieldPageNumber || type == kFieldNamedItem || type == kFieldNoteMark ||
                type == kFieldMergeInfo)
                break;
            if (Intern(w, &r, &changed)) return 1;
            if (type == kFieldBookmark) {
                wchar_t name[24] = {};
                if (GetBookmarkFieldName(t + i, name)) {
                    w->pendingAttributes.clear();
                    if (WriteHtmlAttribute(w, kAttrName, name, &w->pendingAttributes, 1, 1) ||
                        WriteHtmlTag(w, kTagA, 0, 0, 1) || WriteHtmlTag(w, kTagA + 1, 0, 0, 0))
                        return 1;
                    ++n;  // the anchor keeps the paragraph without a blank
                }
                break;
            }
            if (WriteFieldText(w, story, para, t + i, r, &n)) return 1;
            break;
        }
        case kEscMarker:
        case 13: break;
        case 9: {
            if (internShown(&r)) return 1;
            const CharFormat* wanted = HtmlCharFormatAt(w, w->wantedCharFormat);
            const int spaces = wanted ? CountTabSpaces(w, wanted) : 1;
            for (int k = 0; k < (spaces > 0 ? spaces : 1); ++k)
                if (WriteHtmlNbsp(w)) return 1;
            ++n;
            break;
        }
        default: {
            const wchar_t alike = SymbolCodeLookAlike(SymbolFaceOfFormat(doc, r), u);
            if (!alike) {
                if (Intern(w, &r, &changed)) return 1;
                if (WriteTextCharacter(w, t, &i, para->length, &n)) return 1;
                break;
            }
            if (internShown(&r)) return 1;
            const uint16_t shown[1] = {uint16_t(alike)};
            int at = 0;
            if (WriteTextCharacter(w, shown, &at, 1, &n)) return 1;
            break;
        }
        }
        i += advance;
        if (objectParagraph) break;
    }
    if (n == 0 && WriteHtmlNbsp(w)) return 1;
    if (CloseHtmlInlineTags(w) || WriteHtmlTag(w, closeTag, 0, 0, 0)) return 1;
    if (w->open[kOpenForm]) {
        w->open[kOpenForm] = 0;
        if (WriteHtmlTag(w, kTagForm + 1, 1, 0, 0)) return 1;
    }
    return 0;
}

int WriteHtmlStory(HtmlWriter* w, Story* story) {
    const bool body = story == &w->document->body;
    const int32_t saved = w->bodyParagraph, savedLast = w->bodyParagraphLast;
    int index = 0;
    int failed = 0;
    for (Paragraph* p = story ? story->first : nullptr; p && p->next && !failed; p = p->next, ++index) {
        w->bodyParagraph = body ? index : -1;
        w->bodyParagraphLast = body && !p->next->next ? 1 : 0;
        failed = WriteHtmlParagraphText(w, story, p);
    }
    w->bodyParagraph = saved;
    w->bodyParagraphLast = savedLast;
    return failed;
}
