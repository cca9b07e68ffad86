// The formatting state of the HTML import: property sets filled from CSS
// declarations and tag attributes, the style rules of style elements and
// linked style sheets (and the paragraph styles made from them), and the
// stack through which closing tags restore what their tags changed.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "base/file_layer.h"
#include "base/memory.h"
#include "base/string_functions.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/styles.h"
#include "htmlodf/html_reader.h"
#include "docmodel/heading_styles.h"
#include "docmodel/numbering.h"

namespace {

constexpr int kMaxDeclarations = 20;
constexpr int kDeclarationUnits = 49;
// Bounds against hostile pages: rules, collected style text, the depth of
// the style stack (a tag nested deeper has no formatting of its own) and
// the bytes read of one linked style sheet.
constexpr int kMaxRules = 1000;
constexpr int kMaxStyleText = 1 << 20;
constexpr int kMaxStyleDepth = 512;
// The face of font-family: inherit in a rule, until an element takes its
// container's.
constexpr int16_t kInheritedFont = -2;
constexpr uint32_t kMaxLinkedSheetBytes = 1 << 20;

struct Declaration {
    wchar_t name[kDeclarationUnits + 1];
    wchar_t value[kDeclarationUnits + 1];
    bool important;
};

int SplitCssDeclarations(const wchar_t* text, Declaration* out) {
    int n = 0;
    const wchar_t* s = text;
    while (*s && n < kMaxDeclarations) {
        while (*s == ' ') ++s;
        const wchar_t* nameStart = s;
        while (*s && *s != ':' && *s != ';') ++s;
        if (*s != ':') {
            // A name without ":" is dropped (with what follows up to ";").
            if (*s == ';') {
                ++s;
                continue;
            }
            break;
        }
        std::wstring name(nameStart, size_t(s - nameStart));
        ++s;
        while (*s == ' ') ++s;
        const wchar_t* valueStart = s;
        while (*s && *s != ';') ++s;
        std::wstring value(valueStart, size_t(s - valueStart));
        if (*s == ';') ++s;
        while (!name.empty() && name.back() == ' ') name.pop_back();
        while (!value.empty() && value.back() == ' ') value.pop_back();
        // "!important" raises a declaration's weight; its value is the rest.
        const size_t bang = value.find(L'!');
        bool important = false;
        if (bang != std::wstring::npos) {
            std::wstring mark = value.substr(bang + 1);
            while (!mark.empty() && mark.front() == ' ') mark.erase(0, 1);
            important = CompareWideStrings(mark.c_str(), L"important", 0) == 0;
            value.resize(bang);
            while (!value.empty() && value.back() == ' ') value.pop_back();
        }
        if (name.empty()) continue;
        Declaration& d = out[n++];
        d.important = important;
        std::wcsncpy(d.name, name.c_str(), kDeclarationUnits);
        d.name[kDeclarationUnits] = 0;
        std::wcsncpy(d.value, value.c_str(), kDeclarationUnits);
        d.value[kDeclarationUnits] = 0;
    }
    return n;
}

bool IsCellTag(int tagId) { return tagId == kTagTd || tagId == kTagTh; }
// Elements whose background fills their box (the paragraphs' shading)
// rather than standing behind their text only.
bool IsBlockTag(int tagId) {
    switch (tagId) {
    case kTagDiv: case kTagP: case kTagPre: case kTagBlockquote: case kTagAddress: case kTagCenter:
    case kTagDl: case kTagDt: case kTagDd: case kTagUl: case kTagOl: case kTagLi: case kTagFigure:
    case kTagFigcaption: case kTagSection: case kTagArticle: case kTagHeader: case kTagFooter: case kTagNav:
    case kTagMain: case kTagAside:
        return true;
    default: return tagId >= kTagH1 && tagId <= kTagH6;
    }
}

// A rule of a class alone was read for no tag: its background, borders
// and padding go to what they are on the element it meets (a block's box,
// a cell's).
HtmlStyleProps ForTag(const HtmlStyleProps& props, int tagId) {
    HtmlStyleProps out = props;
    if (IsBlockTag(tagId) && (props.set & kPropTextBackground)) {
        out.blockBackground = props.textBackground;
        out.set = (out.set & ~uint64_t(kPropTextBackground)) | kPropBlockBackground;
    } else if (IsCellTag(tagId)) {
        if (props.set & kPropTextBackground) {
            out.cellBackground = props.textBackground;
            out.set = (out.set & ~uint64_t(kPropTextBackground)) | kPropCellBackground;
        }
        if (props.set & kPropPadding) {
            std::memcpy(out.cellPadding, props.padding, sizeof out.cellPadding);
            out.set = (out.set & ~uint64_t(kPropPadding)) | kPropCellPadding;
        }
        static const int kCellSlot[5] = {kCellBorderAll, kCellBorderTop, kCellBorderRight, kCellBorderBottom,
                                         kCellBorderLeft};
        for (int k = 0; k < 5; ++k) {
            if (!(props.set & (kPropBorder0 << k))) continue;
            out.cellBorder[kCellSlot[k]] = props.border[k];
            out.set = (out.set & ~uint64_t(kPropBorder0 << k)) | (kPropCellBorder0 << kCellSlot[k]);
        }
    }
    return out;
}

// The bits of a class rule's properties that ForTag gives the tag.
uint64_t ForTagBits(const HtmlStyleProps& props, uint64_t bits, int tagId) {
    HtmlStyleProps only = props;
    only.set = bits;
    return ForTag(only, tagId).set;
}

// The level of a tag that has a document style: 0 for p, 1 to 6 for the
// headings, -1 for others.
int StyleLevel(int tagId) {
    if (tagId == kTagP) return 0;
    if (tagId >= kTagH1 && tagId <= kTagH6 && (tagId - kTagH1) % 2 == 0) return (tagId - kTagH1) / 2 + 1;
    return -1;
}

std::vector<std::wstring> SplitAtBlanks(const wchar_t* value) {
    std::vector<std::wstring> parts;
    std::wstring part;
    for (const wchar_t* s = value; ; ++s) {
        if (*s == ' ' || !*s) {
            if (!part.empty()) parts.push_back(part);
            part.clear();
            if (!*s) break;
        } else {
            part += *s;
        }
    }
    return parts;
}

// A padding's length: absolute lengths, em counting from 10 points as
// elsewhere, a number alone in pixels; -1 for what is not one.
int32_t ParseCssPaddingLength(const wchar_t* text) {
    HtmlLength length{kLengthNone, 0};
    if (!ParseCssLength(text, &length) || length.kind == kLengthRelative) return -1;
    return length.kind == kLengthAbsolute ? std::clamp<int32_t>(length.value, 0, 32000) : 0;
}

// Box values, one to four lengths as CSS writes them (top, right, bottom,
// left; a missing side from the opposite one), into the slots in the order
// left, top, right, bottom. A part that is no length leaves its side.
bool ParseCssBoxValues(const wchar_t* value, int32_t* slots) {
    const std::vector<std::wstring> parts = SplitAtBlanks(value);
    if (parts.empty() || parts.size() > 4) return false;
    int32_t sides[4];  // top, right, bottom, left
    for (size_t k = 0; k < parts.size(); ++k) sides[k] = ParseCssPaddingLength(parts[k].c_str());
    if (parts.size() < 2) sides[1] = sides[0];
    if (parts.size() < 3) sides[2] = sides[0];
    if (parts.size() < 4) sides[3] = sides[1];
    bool any = false;
    for (int k = 0; k < 4; ++k)
        if (sides[k] >= 0) {
            slots[(k + 1) % 4] = sides[k];
            any = true;
        }
    return any;
}

// Merges source into target; with `combine` the character flags and the
// underline of the source are added to the target's rather than replacing
// them (a rule or attribute adds its decoration to what the text has).
// Where each property bit's field lies, for the merge; size 0 for the bits
// that are merged by rule (flags and underline added, the font scale
// computed) or not at all (float).
struct PropField {
    uint16_t offset;
    uint16_t size;
};

constexpr std::array<PropField, 44> MakePropFields() {
    std::array<PropField, 44> f{};
    auto at = [&](uint64_t bit, size_t offset, size_t size) {
        int i = 0;
        while (!(bit & (1ull << i))) ++i;
        f[size_t(i)] = PropField{uint16_t(offset), uint16_t(size)};
    };
#define HTML_FIELD(bit, field) at(bit, offsetof(HtmlStyleProps, field), sizeof(HtmlStyleProps::field));
    HTML_FIELD(kPropFont, font)
    HTML_FIELD(kPropHeight, height)
    HTML_FIELD(kPropTextColour, textColour)
    HTML_FIELD(kPropWeight, weight)
    HTML_FIELD(kPropFontSize, fontSize)
    HTML_FIELD(kPropSmallCaps, smallCaps)
    HTML_FIELD(kPropLeftMargin, leftMargin)
    HTML_FIELD(kPropRightMargin, rightMargin)
    HTML_FIELD(kPropFirstIndent, firstIndent)
    HTML_FIELD(kPropSpaceBefore, spaceBefore)
    HTML_FIELD(kPropSpaceAfter, spaceAfter)
    HTML_FIELD(kPropLineHeight, lineHeight)
    HTML_FIELD(kPropAlignment, alignment)
    HTML_FIELD(kPropTextBackground, textBackground)
    HTML_FIELD(kPropCellBackground, cellBackground)
    HTML_FIELD(kPropBlockBackground, blockBackground)
    HTML_FIELD(kPropWidth, width)
    HTML_FIELD(kPropHyperlink, hyperlink)
    HTML_FIELD(kPropBaselineShift, baselineShift)
    HTML_FIELD(kPropNoShade, noShade)
    HTML_FIELD(kPropValign, valign)
    HTML_FIELD(kPropRowSpan, rowSpan)
    HTML_FIELD(kPropColSpan, colSpan)
    HTML_FIELD(kPropParaStyle, paraStyle)
    HTML_FIELD(kPropWhiteSpace, whiteSpace)
    HTML_FIELD(kPropDisplay, display)
    HTML_FIELD(kPropClear, clearSides)
    HTML_FIELD(kPropTextTransform, textTransform)
    HTML_FIELD(kPropPadding, padding)
    HTML_FIELD(kPropCellPadding, cellPadding)
#undef HTML_FIELD
    for (int i = 0; i < 5; ++i) {
        at(kPropBorder0 << i, offsetof(HtmlStyleProps, border) + size_t(i) * sizeof(HtmlBorderSpec), sizeof(HtmlBorderSpec));
        at(kPropCellBorder0 << i, offsetof(HtmlStyleProps, cellBorder) + size_t(i) * sizeof(HtmlBorderSpec),
           sizeof(HtmlBorderSpec));
    }
    return f;
}

constexpr std::array<PropField, 44> kPropFields = MakePropFields();

constexpr bool CopiedSizesOnly() {
    for (const PropField& f : kPropFields)
        if (f.size != 0 && f.size != 2 && f.size != 4 && f.size != 6 && f.size != 8 && f.size != 16) return false;
    return true;
}
static_assert(CopiedSizesOnly(), "a property of a size the merge does not copy");

template <size_t N>
void CopyField(uint8_t* target, const uint8_t* source) {
    std::memcpy(target, source, N);
}

// Merges source into target; with `combine` the character flags and the
// underline of the source are added to the target's rather than replacing
// them (a rule or attribute adds its decoration to what the text has).
void MergeProps(HtmlStyleProps* target, const HtmlStyleProps* source, HtmlStyleProps* flags, bool combine) {
    const uint64_t set = source->set;
    // Every element merges a few records of mostly unset bits: only the
    // bits set are visited.
    auto* to = reinterpret_cast<uint8_t*>(target);
    const auto* from = reinterpret_cast<const uint8_t*>(source);
    const int16_t fontBefore = target->font;
    for (uint64_t bits = set & ((1ull << kPropFields.size()) - 1); bits; bits &= bits - 1) {
        const PropField f = kPropFields[size_t(__builtin_ctzll(bits))];
        switch (f.size) {
            case 2: CopyField<2>(to + f.offset, from + f.offset); break;
            case 4: CopyField<4>(to + f.offset, from + f.offset); break;
            case 6: CopyField<6>(to + f.offset, from + f.offset); break;
            case 8: CopyField<8>(to + f.offset, from + f.offset); break;
            case 16: CopyField<16>(to + f.offset, from + f.offset); break;
            default: break;
        }
    }
    // A margin an element's rule or style gives it stands from its
    // container's edge, as a browser lays boxes inside boxes: a length (0
    // too) adds to the container's margin, which the element's restore
    // record holds; auto and percentages stay as they are.
    if (flags) {
        auto isLength = [](const HtmlLength& l) {
            return l.kind == kLengthAbsolute || (l.kind == kLengthNone && l.value == 0);
        };
        if ((set & kPropLeftMargin) && isLength(source->leftMargin))
            SetAbsoluteLength(&target->leftMargin, GetAbsoluteLength(flags->leftMargin) + GetAbsoluteLength(source->leftMargin));
        if ((set & kPropRightMargin) && isLength(source->rightMargin))
            SetAbsoluteLength(&target->rightMargin,
                              GetAbsoluteLength(flags->rightMargin) + GetAbsoluteLength(source->rightMargin));
    }
    // font-family: inherit takes the container's face (a rule merged into
    // a rule keeps the mark for the element it reaches).
    if ((set & kPropFont) && source->font == kInheritedFont) target->font = flags ? flags->font : fontBefore;
    if (set & kPropCharFlags) target->charFlags = combine ? uint16_t(target->charFlags | source->charFlags) : source->charFlags;
    if (set & kPropUnderline) target->underline = combine ? uint16_t(target->underline | source->underline) : source->underline;
    if (set & kPropFontScale) {
        // Relative to the parent: the size before the element's own
        // changes, which its restore record holds.
        const int base = flags ? flags->fontSize : target->fontSize;
        const int64_t size = int64_t(base > 0 ? base : 167) * source->fontScale / 1000;
        target->fontSize = int16_t(size < 20 ? 20 : size > 12000 ? 12000 : size);
    }
    if (!flags) {
        // Put back as they were (or laid over a rule whole).
        target->listKind = source->listKind;
        target->listNumberStyle = source->listNumberStyle;
        target->listStart = source->listStart;
        target->listValue4 = source->listValue4;
        target->listValue5 = source->listValue5;
    } else {
        // The list style is inherited: an element's rule that says nothing
        // of it (a p's class in a list item) keeps what the item has.
        if (source->listKind) target->listKind = source->listKind;
        if (source->listNumberStyle) target->listNumberStyle = source->listNumberStyle;
        if (source->listStart) target->listStart = source->listStart;
        if (source->listValue4) target->listValue4 = source->listValue4;
        if (source->listValue5) target->listValue5 = source->listValue5;
    }
    if (flags) flags->set |= (set & ~kPropFontScale) | ((set & kPropFontScale) ? uint64_t(kPropFontSize) : uint64_t(0));
}

// CSS line-height: a length, or a multiple of the font's size as a plain
// number or a percentage. A multiple is held as a share of the font's
// single line (about 1.15 of its size), in the tenths of a percent a
// relative length holds; "normal" is the single line.
HtmlLength ParseCssLineHeight(const wchar_t* value) {
    HtmlLength l{kLengthNone, 0};
    if (CompareWideStrings(value, L"normal", 0) == 0) return l;
    wchar_t* end = nullptr;
    const double n = std::wcstod(value, &end);
    if (end == value) return l;
    while (*end == ' ') ++end;
    const bool percent = *end == '%';
    if (*end && !percent) {
        ParseCssLength(value, &l);
        return l;
    }
    const double multiple = percent ? n / 100 : n;
    if (multiple <= 0 || multiple > 100) return l;
    return HtmlLength{kLengthRelative, int32_t(multiple * 1000 * 100 / 115 + 0.5)};
}

// A font size relative to the parent's, in per mille: "1.2em", "120%",
// "larger", "smaller"; 0 for any other size.
int RelativeFontScale(const wchar_t* value) {
    if (CompareWideStrings(value, L"inherit", 0) == 0) return 1000;
    if (CompareWideStrings(value, L"larger", 0) == 0) return 1500;
    if (CompareWideStrings(value, L"smaller", 0) == 0) return 667;
    wchar_t* end = nullptr;
    const double n = std::wcstod(value, &end);
    // Up to a hundred times the parent's (10000 %, 100em).
    if (!end || end == value || n <= 0 || n > 10000) return 0;
    while (*end == ' ') ++end;
    if (*end == '%') return int(n * 10 + 0.5);
    if (n > 100) return 0;
    if ((end[0] | 0x20) == 'e' && (end[1] | 0x20) == 'm') return int(n * 1000 + 0.5);
    if ((end[0] | 0x20) == 'r' && (end[1] | 0x20) == 'e' && (end[2] | 0x20) == 'm') return int(n * 1000 + 0.5);
    return 0;
}

void EmptyProps(HtmlStyleProps* p) { std::memset(static_cast<void*>(p), 0, sizeof *p); }

bool GrowRules(HtmlReader* r) {
    auto* grown = static_cast<HtmlStyleRule*>(ReallocMem(r->rules, uint32_t(r->ruleCount + 1) * sizeof(HtmlStyleRule), 0));
    if (!grown) return false;
    r->rules = grown;
    return true;
}

// Whether a blank-separated list of classes holds the class.
bool HasClass(const wchar_t* list, const wchar_t* name, size_t n) {
    if (!n) return false;
    for (const wchar_t* s = list; *s;) {
        while (*s == ' ') ++s;
        const wchar_t* e = s;
        while (*e && *e != ' ') ++e;
        if (size_t(e - s) == n && CompareWideStringsN(s, name, int(n), 0) == 0) return true;
        s = e;
    }
    return false;
}

// Calls f(name, length) for each name of a blank-separated list until it
// returns false; false when it did.
template <typename F>
bool EveryName(const wchar_t* names, F f) {
    for (const wchar_t* s = names; *s;) {
        while (*s == ' ') ++s;
        const wchar_t* e = s;
        while (*e && *e != ' ') ++e;
        if (e > s && !f(s, size_t(e - s))) return false;
        s = e;
    }
    return true;
}

// Whether the element's classes hold every class a rule names ("p.a.b"
// asks for both); false for a rule of no class.
bool HasClasses(const wchar_t* list, const wchar_t* names) {
    if (!list || !names[0]) return false;
    return EveryName(names, [&](const wchar_t* s, size_t n) { return HasClass(list, s, n); });
}

// Copies at most units - 1 units and the end mark (without the padding of
// the whole buffer that wcsncpy writes: every element opened copies one).
void CopyUnits(wchar_t* out, const wchar_t* in, size_t units) {
    size_t n = 0;
    while (n + 1 < units && in[n]) {
        out[n] = in[n];
        ++n;
    }
    out[n] = 0;
}

bool PartMatches(const HtmlSelectorPart& part, const HtmlStyleStackEntry& e) {
    if (e.removed || (part.tagId && e.tagId != part.tagId)) return false;
    return !part.classes[0] || HasClasses(e.classes, part.classes);
}

// The open elements a descendant rule asks for are on the stack, each
// inside the one before: from the innermost part out, each takes the
// nearest open element below the one the part after it took.
bool AncestorMatches(const HtmlReader* r, const HtmlStyleRule& rule) {
    int below = r->stackCount;
    for (int k = rule.contextCount - 1; k >= 0; --k) {
        int i = below - 1;
        while (i >= 0 && !PartMatches(rule.context[k], r->stack[i])) --i;
        if (i < 0) return false;
        below = i;
    }
    return true;
}

bool SameContext(const HtmlStyleRule& a, const HtmlStyleRule& b) {
    if (a.contextCount != b.contextCount) return false;
    for (int k = 0; k < a.contextCount; ++k)
        if (a.context[k].tagId != b.context[k].tagId ||
            CompareWideStrings(a.context[k].classes, b.context[k].classes, 0) != 0)
            return false;
    return true;
}

// A rule's properties with a later rule's laid over them: the set fields,
// the flags added, a font size or scale (whichever comes later), the
// float and the list style type when given.
void MergeRuleProps(HtmlStyleProps* earlier, const HtmlStyleProps& later) {
    HtmlStyleProps merged = *earlier;
    MergeProps(&merged, &later, nullptr, true);
    merged.set = earlier->set | later.set;
    if (later.set & kPropFontScale) {
        merged.fontScale = later.fontScale;
        merged.fontSize = earlier->fontSize;
        merged.set &= ~uint64_t(kPropFontSize);
    } else if (later.set & kPropFontSize) {
        merged.set &= ~uint64_t(kPropFontScale);
    }
    if (later.set & kPropFont) merged.font = later.font;
    if (later.set & kPropFloat) merged.floatSide = later.floatSide;
    if (!later.listNumberStyle) merged.listNumberStyle = earlier->listNumberStyle;
    if (!later.listKind) merged.listKind = earlier->listKind;
    if (!later.listStart) merged.listStart = earlier->listStart;
    *earlier = merged;
}

// Bits held by !important: a font size and a scale hold each other.
uint64_t LockedBits(uint64_t important) {
    if (important & (kPropFontSize | kPropFontScale)) important |= kPropFontSize | kPropFontScale;
    return important;
}

// A rule's properties merged into the element's: those that an !important
// rule gave it stay unless this one marks them too.
void MergeRuleInto(HtmlReader* r, const HtmlStyleProps& props, uint64_t important, HtmlStyleProps* flags) {
    const uint64_t locked = LockedBits(r->elementImportant) & ~important;
    if (props.set & locked) {
        HtmlStyleProps kept = props;
        kept.set &= ~locked;
        MergeProps(&r->props, &kept, flags, true);
    } else {
        MergeProps(&r->props, &props, flags, true);
    }
    r->elementImportant |= important & props.set;
}

void AddRule(HtmlReader* r, int tagId, const wchar_t* className, const HtmlStyleProps& props,
             const std::vector<HtmlSelectorPart>& context = {}, uint64_t important = 0) {
    HtmlStyleRule rule;
    std::memset(static_cast<void*>(&rule), 0, sizeof rule);
    rule.tagId = tagId;
    CopyUnits(rule.className, className, 254);
    rule.props = props;
    rule.important = important & props.set;
    rule.contextCount = int32_t(context.size() < size_t(kHtmlMaxSelectorContext) ? context.size() : kHtmlMaxSelectorContext);
    for (int k = 0; k < rule.contextCount; ++k) rule.context[k] = context[size_t(k)];
    int existing = -1;
    for (int i = 0; i < r->ruleCount && existing < 0; ++i) {
        const HtmlStyleRule& o = r->rules[i];
        if (o.tagId == tagId && CompareWideStrings(o.className, rule.className, 0) == 0 && SameContext(o, rule))
            existing = i;
    }
    int index = existing;
    if (existing >= 0) {
        // A later rule of the same selector adds its declarations to the
        // earlier one's (th { border } and th { background } both hold);
        // what both set, the later gives.
        // What an earlier one marked !important stays unless this one
        // marks it too.
        HtmlStyleRule& earlier = r->rules[existing];
        HtmlStyleProps later = props;
        later.set &= ~(LockedBits(earlier.important) & ~important);
        MergeRuleProps(&earlier.props, later);
        earlier.important |= important & props.set;
    } else {
        if (r->ruleCount >= kMaxRules || !GrowRules(r)) return;
        index = r->ruleCount++;
        r->rules[index] = rule;
    }
}

// One compound selector ("tag", ".class", "tag.class.other", "div#main",
// "a:link"): its tag id (0 any) and the classes it asks for, ids as
// "#id", blank-separated; false for what the reader cannot match as
// written (attributes, the universal selector, pseudo-classes but :link,
// pseudo-elements).
bool ParseCompoundSelector(const std::wstring& text, int* tagId, std::wstring* classes) {
    classes->clear();
    if (text.empty() || text.find_first_of(L"[*()") != std::wstring::npos) return false;
    size_t i = text.find_first_of(L".:#");
    const std::wstring tagName = text.substr(0, i);
    while (i != std::wstring::npos && i < text.size()) {
        const wchar_t mark = text[i];
        const size_t end = text.find_first_of(L".:#", i + 1);
        const std::wstring name = text.substr(i + 1, end == std::wstring::npos ? std::wstring::npos : end - i - 1);
        if (name.empty()) return false;
        if (mark == ':') {
            // ":link" is every link here (none is visited): the tag alone.
            if (CompareWideStrings(name.c_str(), L"link", 0) != 0) return false;
        } else {
            if (!classes->empty()) *classes += L' ';
            *classes += (mark == '#' ? L"#" : L"") + name;
        }
        i = end;
    }
    if (tagName.empty()) {
        *tagId = 0;
        return !classes->empty();
    }
    *tagId = FindHtmlTag(tagName.c_str());
    if (*tagId < 0) {
        // A name that is no tag is taken as a class name (of no element
        // but one of that class).
        *tagId = 0;
        *classes = classes->empty() ? tagName : tagName + L" " + *classes;
    }
    return true;
}

// A selector: a compound, or a descendant selector whose last compound is
// the element and whose others the elements around it, outermost first
// ("div.note ul li"). Rules with parts the reader cannot match (sibling
// combinators, attributes, most pseudo-classes, a context too deep) are
// left out rather than matched by a shorter part.
void AddCssSelectorRule(HtmlReader* r, const std::wstring& selector, const std::wstring& declarations) {
    // A child combinator is read as a descendant one ("ul > li" as "ul
    // li"), which holds for every child and rarely for more.
    std::wstring compounds = selector;
    for (wchar_t& c : compounds)
        if (c == '>') c = ' ';
    if (compounds.find_first_of(L"+~") != std::wstring::npos) return;
    const std::vector<std::wstring> parts = SplitAtBlanks(compounds.c_str());
    if (parts.empty() || parts.size() > size_t(kHtmlMaxSelectorContext) + 1) return;
    int tagId = 0;
    std::wstring className;
    if (!ParseCompoundSelector(parts.back(), &tagId, &className)) return;
    std::vector<HtmlSelectorPart> context;
    for (size_t k = 0; k + 1 < parts.size(); ++k) {
        HtmlSelectorPart part{};
        std::wstring classes;
        if (!ParseCompoundSelector(parts[k], &part.tagId, &classes) || classes.size() >= size_t(kHtmlClassUnits)) return;
        // Every element stands inside html and body: "html body p" is p.
        if ((part.tagId == kTagHtml || part.tagId == kTagBody) && classes.empty() && context.empty()) continue;
        CopyUnits(part.classes, classes.c_str(), kHtmlClassUnits);
        context.push_back(part);
    }
    HtmlStyleProps props;
    EmptyProps(&props);
    std::wstring text = declarations;
    uint64_t important = 0;
    ApplyCssDeclarations(r, tagId, text.data(), &props, &important);
    AddRule(r, tagId, className.c_str(), props, context, important);
}

// A rule's selector may be a group ("h1, h2, h3"): each takes the rule.
void AddCssRule(HtmlReader* r, const std::wstring& selectors, const std::wstring& declarations) {
    size_t start = 0;
    for (;;) {
        const size_t comma = selectors.find(L',', start);
        std::wstring one = selectors.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
        for (wchar_t& c : one)
            if (c == '\n' || c == '\t' || c == '\r') c = ' ';
        AddCssSelectorRule(r, one, declarations);
        if (comma == std::wstring::npos) break;
        start = comma + 1;
    }
}

// Paragraph styles from the rules of p and the headings and from rules
// with a class.
void CreateHtmlParagraphStyles(HtmlReader* r, int firstRule) {
    Document* doc = r->document;
    for (int i = firstRule; i < r->ruleCount; ++i) {
        HtmlStyleRule& rule = r->rules[i];
        if (rule.contextCount > 0) continue;  // holds only in its context
        // An id's rule and one of several classes name no style.
        if (rule.className[0] == '#' || std::wcschr(rule.className, L' ')) continue;
        const int level = rule.className[0] ? -1 : StyleLevel(rule.tagId);
        if (level < 0 && !rule.className[0]) continue;
        const int savedPara = r->paraFormat, savedChar = r->charFormat;
        const HtmlStyleProps savedProps = r->props;
        ParagraphStyle style;
        std::memset(&style, 0, sizeof style);
        if (level >= 0) {
            const int index = GetHeadingStyle(doc, level);
            if (index < 0 || index >= doc->paraStyles.count) continue;
            style = doc->paraStyles.items[index];
            SelectHtmlHeadingStyle(r, level, nullptr);
        } else {
            r->paraFormat = 0;
            r->charFormat = 0;
            LoadHtmlCharState(r, nullptr);
            std::wcsncpy(style.name, rule.className, kStyleNameLength);
            style.name[kStyleNameLength] = 0;
            style.baseStyle = 0;
            style.nextStyle = -1;
        }
        MergeProps(&r->props, &rule.props, nullptr, true);
        const int format = MakeHtmlParaFormat(r, 1);
        if (format >= 0) {
            style.paraFormat = int16_t(format);
            style.flags = uint16_t(style.flags & ~kStyleFree);
            const int styleIndex = AddParagraphStyle(doc, &style);
            if (styleIndex >= 0) {
                rule.props.paraStyle = int16_t(styleIndex);
                rule.props.set |= kPropParaStyle;
                // The style's own format names the style.
                ParaFormat pf = doc->paraFormats.items[format];
                pf.paraStyle = int16_t(styleIndex);
                const int named = FindOrAddParaFormat(doc, &pf, -1);
                if (named >= 0 && styleIndex < doc->paraStyles.count) doc->paraStyles.items[styleIndex].paraFormat = int16_t(named);
            }
        }
        r->paraFormat = savedPara;
        r->charFormat = savedChar;
        r->props = savedProps;
    }
}

}  // namespace

void MergeHtmlStyleProps(HtmlReader*, HtmlStyleProps* target, const HtmlStyleProps* source, HtmlStyleProps* flags) {
    MergeProps(target, source, flags, false);
}

// Text is read as preformatted while the properties say so (pre and
// white-space: pre); the column count starts where that begins.
void SyncHtmlWhiteSpace(HtmlReader* r) {
    r->keepLines = r->props.whiteSpace == kWhiteSpacePreLine ? 1 : 0;
    const int pre = r->props.whiteSpace == kWhiteSpacePre ? 1 : 0;
    if (pre == r->preformatted) return;
    r->preformatted = pre;
    r->preColumn = 0;
}

int ParseHtmlClear(const wchar_t* value) {
    const struct {
        const wchar_t* name;
        int sides;
    } kValues[] = {{L"none", 0}, {L"left", kHtmlClearLeft}, {L"right", kHtmlClearRight},
                   {L"both", kHtmlClearLeft | kHtmlClearRight}, {L"all", kHtmlClearLeft | kHtmlClearRight}};
    for (const auto& v : kValues)
        if (value && CompareWideStrings(value, v.name, 0) == 0) return v.sides;
    return -1;
}

void TakeHtmlBlockClear(HtmlReader* r) { r->pendingClear |= r->props.clearSides; }

void BeginHtmlRestore(HtmlReader* r, HtmlStyleProps* restore) {
    *restore = r->props;
    // display is not inherited: each element starts from its tag's own.
    restore->set = kPropDisplay | kPropClear;
    r->props.display = kDisplayAsTag;
    r->props.clearSides = 0;
    r->elementClasses[0] = 0;
    r->elementImportant = 0;
}

namespace {

// A border-style keyword: solid and double as they are; the lines the
// model has no pattern for (dotted, dashed, groove, ridge, inset, outset)
// as a single line, which is nearer them than none; -1 for no keyword.
int CssBorderStyle(const wchar_t* word) {
    const int style = FindHtmlKeyword(kAttrBorderStyle, word);
    if (style >= 0) return style;
    if (CompareWideStrings(word, L"hidden", 0) == 0) return 0;
    for (const wchar_t* single : {L"dotted", L"dashed", L"groove", L"ridge", L"inset", L"outset"})
        if (CompareWideStrings(word, single, 0) == 0) return 1;
    return -1;
}

// border-style, border-width, border-color: one to four values (top,
// right, bottom, left, the missing ones from the opposite side) for one
// part of each side's line; border-top-style and the like for one side.
bool ApplyCssBorderPart(int tagId, const wchar_t* name, const wchar_t* value, HtmlStyleProps* out) {
    static const wchar_t* const kSides[4] = {L"top", L"right", L"bottom", L"left"};
    static const wchar_t* const kParts[3] = {L"style", L"width", L"color"};
    if (CompareWideStringsN(name, L"border-", 7, 0) != 0) return false;
    const wchar_t* rest = name + 7;
    int side = -1;  // all four
    for (int k = 0; k < 4 && side < 0; ++k) {
        const size_t n = std::wcslen(kSides[k]);
        if (CompareWideStringsN(rest, kSides[k], int(n), 0) == 0 && rest[n] == '-') {
            side = k;
            rest += n + 1;
        }
    }
    int part = -1;
    for (int k = 0; k < 3; ++k)
        if (CompareWideStrings(rest, kParts[k], 0) == 0) part = k;
    if (part < 0) return false;
    std::vector<std::wstring> values = SplitAtBlanks(value);
    if (values.empty() || values.size() > 4) return true;
    if (side >= 0) values.resize(1);
    std::wstring v[4];
    for (size_t k = 0; k < 4; ++k)
        v[k] = values.size() == 1 ? values[0] : k < values.size() ? values[k] : values[k == 3 ? 1 : k - 2];
    static const int kSlot[4] = {kBorderTop, kBorderRight, kBorderBottom, kBorderLeft};
    static const int kCellSlot[4] = {kCellBorderTop, kCellBorderRight, kCellBorderBottom, kCellBorderLeft};
    const bool cell = IsCellTag(tagId);
    for (int k = 0; k < 4; ++k) {
        if (side >= 0 && k != side) continue;
        const std::wstring& text = side >= 0 ? v[0] : v[k];
        HtmlBorderSpec& spec = cell ? out->cellBorder[kCellSlot[k]] : out->border[kSlot[k]];
        if (part == 0) {
            const int style = CssBorderStyle(text.c_str());
            if (style < 0) continue;
            spec.style = uint8_t(style);
            // A line without a width of its own is of medium width (3px).
            if (style && spec.width <= 0) spec.width = int16_t(3 * 1200 / 95);
        } else if (part == 1) {
            std::wstring copy = text;
            const int width = ParseCssSize(copy.data(), 0);
            if (width <= 0) continue;
            spec.width = int16_t(width);
        } else {
            const int colour = ParseHtmlColour(text.c_str());
            if (colour < 0) continue;
            spec.colour = int16_t(colour);
        }
        out->set |= cell ? kPropCellBorder0 << kCellSlot[k] : kPropBorder0 << kSlot[k];
    }
    return true;
}

// A list-style-type keyword (or a word of the list-style shorthand): a
// number style, a bullet's shape, or none (items without a label).
void ApplyCssListStyle(const wchar_t* word, HtmlStyleProps* out) {
    const int style = FindHtmlKeyword(kAttrListStyleType, word);
    if (style >= 0) {
        out->listNumberStyle = style;
        return;
    }
    const struct {
        const wchar_t* name;
        int kind;
    } kKinds[] = {{L"none", kNumberingNone}, {L"disc", 2}, {L"circle", 5}, {L"square", 7}};
    for (const auto& k : kKinds)
        if (CompareWideStrings(word, k.name, 0) == 0) out->listKind = k.kind;
}

// The font shorthand ("italic bold 12px/1.5 Arial, sans-serif") as its
// longhand declarations; empty when it names no size and family (a
// system font such as "menu").
std::wstring CssFontLonghands(const wchar_t* value) {
    std::wstring text(value);
    std::wstring out;
    size_t at = 0;
    for (;;) {
        while (at < text.size() && text[at] == ' ') ++at;
        const size_t end = std::min(text.find(L' ', at), text.size());
        if (at >= end) return std::wstring();
        const std::wstring word = text.substr(at, end - at);
        const wchar_t first = word[0];
        static const wchar_t* const kSizes[] = {L"xx-small", L"x-small", L"small", L"medium", L"large",
                                                L"x-large",  L"xx-large", L"larger", L"smaller"};
        bool size = (first >= '0' && first <= '9') || first == '.';
        for (const wchar_t* k : kSizes) size = size || CompareWideStrings(word.c_str(), k, 0) == 0;
        if (size) {
            const size_t slash = word.find(L'/');
            out += L"font-size:" + word.substr(0, slash) + L";";
            if (slash != std::wstring::npos) out += L"line-height:" + word.substr(slash + 1) + L";";
            at = end;
            while (at < text.size() && text[at] == ' ') ++at;
            // A line height written apart from the size ("12px / 1.5").
            if (at < text.size() && text[at] == '/') {
                ++at;
                while (at < text.size() && text[at] == ' ') ++at;
                const size_t e = std::min(text.find(L' ', at), text.size());
                out += L"line-height:" + text.substr(at, e - at) + L";";
                at = e;
            }
            std::wstring family = text.substr(std::min(at, text.size()));
            while (!family.empty() && family[0] == ' ') family.erase(0, 1);
            if (family.empty()) return std::wstring();
            // What the shorthand leaves out it sets to normal.
            if (out.find(L"font-weight:") == std::wstring::npos) out += L"font-weight:normal;";
            if (out.find(L"font-variant:") == std::wstring::npos) out += L"font-variant:normal;";
            return out + L"font-family:" + family;
        }
        if (CompareWideStrings(word.c_str(), L"italic", 0) == 0 || CompareWideStrings(word.c_str(), L"oblique", 0) == 0)
            out += L"font-style:italic;";
        else if (CompareWideStrings(word.c_str(), L"small-caps", 0) == 0)
            out += L"font-variant:small-caps;";
        else if (CompareWideStrings(word.c_str(), L"normal", 0) != 0)
            out += L"font-weight:" + word + L";";
        at = end;
    }
}

}  // namespace

void ParseCssBorder(const wchar_t* value, HtmlBorderSpec* spec) {
    for (std::wstring part : SplitAtBlanks(value)) {
        if (CompareWideStrings(part.c_str(), L"none", 0) == 0) {
            *spec = {0, 0, 0};
            continue;
        }
        const int style = CssBorderStyle(part.c_str());
        if (style >= 0) {
            spec->style = uint8_t(style);
            continue;
        }
        const int colour = ParseHtmlColour(part.c_str());
        if (colour >= 0) {
            spec->colour = int16_t(colour);
            continue;
        }
        const int width = ParseCssSize(part.data(), 0);
        if (width > 0) spec->width = int16_t(width);
    }
}

void ApplyCssDeclarations(HtmlReader* r, int tagId, wchar_t* declarations, HtmlStyleProps* out, uint64_t* important) {
    Declaration list[kMaxDeclarations];
    const int n = SplitCssDeclarations(declarations, list);
    for (int i = 0; i < n; ++i) {
        Declaration& d = list[i];
        if (!d.name[0] || !d.value[0]) continue;
        if (important && d.important) {
            // The bits this declaration sets, with the others kept.
            const uint64_t had = out->set;
            out->set = 0;
            wchar_t one[2 * kDeclarationUnits + 4];
            std::swprintf(one, sizeof one / sizeof *one, L"%ls:%ls", d.name, d.value);
            ApplyCssDeclarations(r, tagId, one, out);
            const uint64_t bits = out->set;
            uint64_t kept = had;
            if (bits & (kPropFontSize | kPropFontScale)) kept &= ~uint64_t(kPropFontSize | kPropFontScale);
            out->set = bits | kept;
            *important |= bits;
            continue;
        }
        const wchar_t* v = d.value;
        int keyword;
        int id = FindHtmlAttribute(d.name);
        if ((id < 0 || id == kAttrBorderStyle) && ApplyCssBorderPart(tagId, d.name, v, out)) continue;
        if (id < 0 && CompareWideStrings(d.name, L"list-style", 0) == 0) {
            for (const std::wstring& word : SplitAtBlanks(v)) ApplyCssListStyle(word.c_str(), out);
            continue;
        }
        if (id < 0 && CompareWideStrings(d.name, L"font", 0) == 0) {
            std::wstring longhands = CssFontLonghands(v);
            if (!longhands.empty()) ApplyCssDeclarations(r, tagId, longhands.data(), out);
            continue;
        }
        int side = -1;  // a single side of padding, in the padding's slot order
        if (id < 0) {
            // Longhand forms of properties the vocabulary names in short.
            if (CompareWideStrings(d.name, L"background-color", 0) == 0) id = kAttrBackground;
            if (CompareWideStrings(d.name, L"float", 0) == 0) {
                const int side = CompareWideStrings(v, L"left", 0) == 0    ? 1
                                 : CompareWideStrings(v, L"right", 0) == 0 ? 2
                                 : CompareWideStrings(v, L"none", 0) == 0  ? 0
                                                                           : -1;
                if (side >= 0) {
                    out->floatSide = side;
                    out->set |= kPropFloat;
                }
                continue;
            }
            if (CompareWideStrings(d.name, L"vertical-align", 0) == 0) {
                // In a cell the cell's alignment; on text raised or lowered
                // as sup and sub are.
                const bool cell = IsCellTag(tagId);
                const struct {
                    const wchar_t* name;
                    int cellAlign;  // -1: none
                    bool text;      // raises or lowers text
                    int shift;
                } kAligns[] = {{L"top", 0, false, 0},        {L"middle", 1, false, 0},  {L"bottom", 2, false, 0},
                               {L"baseline", -1, true, 0},   {L"super", -1, true, 50},  {L"sub", -1, true, -50}};
                for (const auto& a : kAligns) {
                    if (CompareWideStrings(v, a.name, 0) != 0) continue;
                    if (cell && a.cellAlign >= 0) {
                        out->valign = a.cellAlign;
                        out->set |= kPropValign;
                    } else if (!cell && a.text) {
                        out->baselineShift = a.shift;
                        out->set |= kPropBaselineShift;
                    }
                }
                continue;
            }
            if (CompareWideStrings(d.name, L"clear", 0) == 0) {
                const int sides = ParseHtmlClear(v);
                if (sides >= 0) {
                    out->clearSides = sides;
                    out->set |= kPropClear;
                }
                continue;
            }
            if (CompareWideStrings(d.name, L"white-space", 0) == 0) {
                // pre-wrap keeps the lines and blanks too; pre-line only
                // the lines.
                const int kind = CompareWideStrings(v, L"pre", 0) == 0 || CompareWideStrings(v, L"pre-wrap", 0) == 0
                                     ? kWhiteSpacePre
                                 : CompareWideStrings(v, L"nowrap", 0) == 0   ? kWhiteSpaceNowrap
                                 : CompareWideStrings(v, L"pre-line", 0) == 0 ? kWhiteSpacePreLine
                                 : CompareWideStrings(v, L"normal", 0) == 0   ? kWhiteSpaceNormal
                                                                              : -1;
                if (kind >= 0) {
                    out->whiteSpace = kind;
                    out->set |= kPropWhiteSpace;
                }
                continue;
            }
            static const wchar_t* const kPaddingSides[4] = {L"padding-left", L"padding-top", L"padding-right",
                                                             L"padding-bottom"};
            for (int k = 0; k < 4; ++k)
                if (CompareWideStrings(d.name, kPaddingSides[k], 0) == 0) side = k;
        }
        if (side >= 0) {
            const int32_t size = ParseCssPaddingLength(d.value);
            int32_t* slots = IsCellTag(tagId) ? out->cellPadding : out->padding;
            if (size >= 0) slots[side] = size;
            out->set |= IsCellTag(tagId) ? kPropCellPadding : kPropPadding;
            continue;
        }
        switch (id) {
        case kAttrBackground:
        case kAttrBgcolor: {
            const int colour = ParseHtmlColour(v);
            if (colour < 0) break;
            if (IsBlockTag(tagId)) {
                out->blockBackground = int16_t(colour);
                out->set |= kPropBlockBackground;
            } else if (IsCellTag(tagId)) {
                out->cellBackground = int16_t(colour);
                out->set |= kPropCellBackground;
            } else {
                out->textBackground = int16_t(colour);
                out->set |= kPropTextBackground;
            }
            break;
        }
        case kAttrBorder: {
            HtmlBorderSpec spec{};
            ParseCssBorder(v, &spec);
            for (int k = 0; k < 5; ++k) {
                if (IsCellTag(tagId)) {
                    out->cellBorder[k] = spec;
                    out->set |= kPropCellBorder0 << k;
                } else {
                    out->border[k] = spec;
                    out->set |= kPropBorder0 << k;
                }
            }
            break;
        }
        case kAttrBorderTop:
        case kAttrBorderLeft:
        case kAttrBorderRight:
        case kAttrBorderBottom: {
            HtmlBorderSpec spec{};
            ParseCssBorder(v, &spec);
            if (IsCellTag(tagId)) {
                const int slot = id == kAttrBorderTop ? kCellBorderTop : id == kAttrBorderLeft ? kCellBorderLeft
                                 : id == kAttrBorderRight ? kCellBorderRight : kCellBorderBottom;
                out->cellBorder[slot] = spec;
                out->set |= kPropCellBorder0 << slot;
            } else {
                const int slot = id == kAttrBorderTop ? kBorderTop : id == kAttrBorderLeft ? kBorderLeft
                                 : id == kAttrBorderRight ? kBorderRight : kBorderBottom;
                out->border[slot] = spec;
                out->set |= kPropBorder0 << slot;
            }
            break;
        }
        case kAttrPadding:
            if (IsCellTag(tagId)) {
                if (ParseCssBoxValues(v, out->cellPadding)) out->set |= kPropCellPadding;
            } else {
                // A block keeps its top and bottom from the sides' own
                // properties only: a box of preformatted lines padded above
                // and below is laid out a page too late (its layout is
                // being mended).
                const int32_t top = out->padding[1], bottom = out->padding[3];
                if (ParseCssBoxValues(v, out->padding)) out->set |= kPropPadding;
                out->padding[1] = top;
                out->padding[3] = bottom;
            }
            break;
        case kAttrCellpadding:
            if (ParseCssBoxValues(v, out->cellPadding)) out->set |= kPropCellPadding;
            break;
        case kAttrColor: {
            const int colour = ParseHtmlColour(v);
            if (colour >= 0) {
                out->textColour = int16_t(colour);
                out->set |= kPropTextColour;
            }
            break;
        }
        case kAttrFontFamily: {
            const int font = CompareWideStrings(v, L"inherit", 0) == 0 ? kInheritedFont : FindHtmlFontFamily(r->document, v);
            if (font >= 0 || font == kInheritedFont) {
                out->font = int16_t(font);
                out->set |= kPropFont;
            }
            break;
        }
        case kAttrFontSize: {
            const int scale = RelativeFontScale(d.value);
            if (scale > 0) {
                out->fontScale = scale;
                out->set = (out->set | kPropFontScale) & ~kPropFontSize;
                break;
            }
            const int size = ParseCssSize(d.value, out->fontSize);
            out->fontSize = int16_t(size > 0 ? size : 167);
            out->set = (out->set | kPropFontSize) & ~kPropFontScale;
            break;
        }
        case kAttrMargin: {
            // One to four lengths: top, right, bottom, left, the missing
            // ones from the opposite side.
            std::vector<std::wstring> parts = SplitAtBlanks(v);
            if (parts.empty() || parts.size() > 4) break;
            HtmlLength l[4];
            for (size_t k = 0; k < parts.size(); ++k) ParseCssLength(parts[k].c_str(), &l[k]);
            if (parts.size() < 2) l[1] = l[0];
            if (parts.size() < 3) l[2] = l[0];
            if (parts.size() < 4) l[3] = l[1];
            out->spaceBefore = l[0];
            out->rightMargin = l[1];
            out->spaceAfter = l[2];
            out->leftMargin = l[3];
            out->set |= kPropSpaceBefore | kPropRightMargin | kPropSpaceAfter | kPropLeftMargin;
            break;
        }
        case kAttrFontStyle:
            if ((keyword = FindHtmlKeyword(kAttrFontStyle, v)) >= 0) {
                out->charFlags = uint16_t(out->charFlags | keyword);
                out->set |= kPropCharFlags;
            }
            break;
        case kAttrFontVariant:
            if ((keyword = FindHtmlKeyword(kAttrFontVariant, v)) >= 0) {
                out->smallCaps = int16_t(keyword * 75);
                out->set |= kPropSmallCaps;
            }
            break;
        case kAttrFontWeight:
            if ((keyword = FindHtmlKeyword(kAttrFontWeight, v)) < 0) {
                // The other weights: from 600 on, and "bolder", bold.
                const long n = std::wcstol(v, nullptr, 10);
                if (n >= 100 && n <= 1000) keyword = n >= 600 ? 7 : 4;
                else if (CompareWideStrings(v, L"bolder", 0) == 0) keyword = 7;
                else if (CompareWideStrings(v, L"lighter", 0) == 0) keyword = 4;
            }
            if (keyword >= 0) {
                out->weight = uint16_t(keyword);
                out->set |= kPropWeight;
            }
            break;
        case kAttrHeight:
            ParseCssLength(v, &out->height);
            out->set |= kPropHeight;
            break;
        case kAttrLineHeight:
            out->lineHeight = ParseCssLineHeight(v);
            out->set |= kPropLineHeight;
            break;
        case kAttrMarginTop:
            ParseCssLength(v, &out->spaceBefore);
            out->set |= kPropSpaceBefore;
            break;
        case kAttrMarginBottom:
            ParseCssLength(v, &out->spaceAfter);
            out->set |= kPropSpaceAfter;
            break;
        case kAttrMarginLeft:
            ParseCssLength(v, &out->leftMargin);
            out->set |= kPropLeftMargin;
            break;
        case kAttrMarginRight:
            ParseCssLength(v, &out->rightMargin);
            out->set |= kPropRightMargin;
            break;
        case kAttrNoshade:
            out->noShade = 1;
            out->set |= kPropNoShade;
            break;
        case kAttrPointSize: {
            const int points = int(std::wcstol(v, nullptr, 10));
            if (points > 0 && points < 1600) {
                out->fontSize = int16_t((points * 1200 + 36) / 72);
                out->set |= kPropFontSize;
            }
            break;
        }
        case kAttrTextDecoration:
            // "underline line-through" sets both.
            for (const std::wstring& word : SplitAtBlanks(v)) {
                keyword = FindHtmlKeyword(kAttrTextDecoration, word.c_str());
                if (keyword == 16) {
                    out->underline = uint16_t(out->underline | 0x10);
                    out->set |= kPropUnderline;
                } else if (keyword == 2048) {
                    out->charFlags = uint16_t(out->charFlags | kHtmlStrike);
                    out->set |= kPropCharFlags;
                }
            }
            break;
        case kAttrTextIndent:
            ParseCssLength(v, &out->firstIndent);
            out->set |= kPropFirstIndent;
            break;
        case kAttrTextAlign:
            if ((keyword = FindHtmlKeyword(kAttrAlign, v)) >= 0) {
                out->alignment = int16_t(keyword);
                out->set |= kPropAlignment;
            }
            break;
        case kAttrTextTransform:
            if (FindHtmlKeyword(kAttrTextTransform, v) == 1) {
                out->charFlags = uint16_t(out->charFlags | kHtmlCapitals);
                out->set |= kPropCharFlags;
                out->textTransform = kTransformNone;
                out->set |= kPropTextTransform;
            } else if (CompareWideStrings(v, L"lowercase", 0) == 0 || CompareWideStrings(v, L"capitalize", 0) == 0 ||
                       CompareWideStrings(v, L"none", 0) == 0) {
                out->textTransform = v[0] == L'l' || v[0] == L'L' ? kTransformLower
                                     : v[0] == L'c' || v[0] == L'C' ? kTransformCapitalize
                                                                    : kTransformNone;
                out->set |= kPropTextTransform;
            }
            break;
        case kAttrValign:
            if ((keyword = FindHtmlKeyword(kAttrValign, v)) >= 0) {
                out->valign = keyword;
                out->set |= kPropValign;
            }
            break;
        case kAttrWidth:
            ParseCssLength(v, &out->width);
            out->set |= kPropWidth;
            break;
        case kAttrListStyleType: ApplyCssListStyle(v, out); break;
        case kAttrDisplay:
            if (FindHtmlKeyword(kAttrDisplay, v) == kHtmlHidden) {
                out->charFlags = uint16_t(out->charFlags | kHtmlHidden);
                out->set |= kPropCharFlags;
            } else if (CompareWideStrings(v, L"block", 0) == 0 || CompareWideStrings(v, L"list-item", 0) == 0) {
                out->display = kDisplayBlock;
                out->set |= kPropDisplay;
            } else if (CompareWideStrings(v, L"inline", 0) == 0 || CompareWideStrings(v, L"inline-block", 0) == 0) {
                out->display = kDisplayInline;
                out->set |= kPropDisplay;
                r->inlineDisplaySeen = 1;
            }
            break;
        default: break;
        }
    }
}

void ApplyHtmlStyleAttribute(HtmlReader* r, int tagId, int attributeId, const wchar_t* value, HtmlStyleProps* flags) {
    if (!value) return;
    if (attributeId == kAttrClass || attributeId == kHtmlIdAttribute) {
        // Every rule of one of the element's classes, in the sheet's order;
        // those naming the tag too after those of the class alone. An id
        // is the class "#id" (beside the element's classes).
        std::wstring id, all;
        if (attributeId == kHtmlIdAttribute) {
            id = L"#" + std::wstring(value);
            value = id.c_str();
            all = r->elementClasses[0] ? std::wstring(r->elementClasses) + L" " + id : id;
            const size_t have = std::wcslen(r->elementClasses);
            if (have + id.size() + 2 < size_t(kHtmlClassUnits)) {
                if (have) r->elementClasses[have] = L' ';
                CopyUnits(r->elementClasses + have + (have ? 1 : 0), value, kHtmlClassUnits - have - 1);
            }
        } else {
            // The id, when it came first, stays beside the classes.
            std::wstring kept;
            for (const wchar_t* s = r->elementClasses; *s;) {
                while (*s == ' ') ++s;
                const wchar_t* e = s;
                while (*e && *e != ' ') ++e;
                if (*s == '#') kept.assign(s, size_t(e - s));
                s = e;
            }
            all = kept.empty() ? std::wstring(value) : kept + L" " + value;
            CopyUnits(r->elementClasses, all.c_str(), kHtmlClassUnits);
        }
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < r->ruleCount; ++i) {
                const HtmlStyleRule& rule = r->rules[i];
                if ((pass == 0 ? rule.tagId != 0 : rule.tagId != tagId) || !rule.className[0]) continue;
                // Every class the rule names is the element's, one of them
                // from this attribute (a rule of an id and a class takes
                // effect once, at the second of the two).
                const bool fromThis = !EveryName(rule.className, [&](const wchar_t* s, size_t n) {
                    return !HasClass(value, s, n);
                });
                if (!fromThis || !HasClasses(all.c_str(), rule.className) || !AncestorMatches(r, rule)) continue;
                if (rule.tagId == 0 && tagId != 0) {
                    const HtmlStyleProps props = ForTag(rule.props, tagId);
                    MergeRuleInto(r, props, ForTagBits(rule.props, rule.important, tagId), flags);
                } else {
                    MergeRuleInto(r, rule.props, rule.important, flags);
                }
            }
    } else if (attributeId == kAttrStyle) {
        HtmlStyleProps fresh;
        EmptyProps(&fresh);
        std::wstring text(value);
        uint64_t important = 0;
        ApplyCssDeclarations(r, tagId, text.data(), &fresh, &important);
        MergeRuleInto(r, fresh, important, flags);
    } else if (attributeId == kAttrAlign) {
        const int align = FindHtmlKeyword(kAttrAlign, value);
        if (align >= 0) {
            r->props.alignment = int16_t(align);
            if (flags) flags->set |= kPropAlignment;
        }
    }
}

void ApplyHtmlTagAttributes(HtmlReader* r, int tagId, const HtmlTagRecord* tag, HtmlStyleProps* flags) {
    for (int i = 0; i < kHtmlMaxAttributes && tag->attrName[i]; ++i) {
        const int id = FindHtmlAttribute(tag->attrName[i]);
        // A table's align places the table, as browsers do, and leaves the
        // text of its cells alone (the table handler reads it).
        if (id == kAttrAlign && tagId == kTagTable) continue;
        if (id == kAttrAlign || id == kAttrClass || id == kAttrStyle)
            ApplyHtmlStyleAttribute(r, tagId, id, tag->attrValue[i], flags);
        else if (id < 0 && CompareWideStrings(tag->attrName[i], L"id", 0) == 0)
            ApplyHtmlStyleAttribute(r, tagId, kHtmlIdAttribute, tag->attrValue[i], flags);
    }
}

void ApplyHtmlTagRules(HtmlReader* r, int tagId, HtmlStyleProps* flags) {
    bool found = false;
    for (int i = 0; i < r->ruleCount && !found; ++i) {
        const HtmlStyleRule& rule = r->rules[i];
        if (rule.tagId != tagId || rule.className[0] || rule.contextCount > 0) continue;
        const int level = StyleLevel(tagId);
        const HtmlStyleProps around = r->props;
        if (level >= 0) SelectHtmlHeadingStyle(r, level, flags);
        // A p takes its style's paragraph and what its rule sets; its
        // weight, slant, colour, face and size stay those around it (a p in
        // a th is bold, in a div of 14 points 14 points).
        if (level == 0) {
            const uint64_t set = rule.props.set;
            if (!(set & kPropWeight)) r->props.weight = around.weight;
            if (!(set & kPropCharFlags)) r->props.charFlags = around.charFlags;
            if (!(set & kPropTextColour)) r->props.textColour = around.textColour;
            if (!(set & kPropFont)) r->props.font = around.font;
            if (!(set & (kPropFontSize | kPropFontScale))) r->props.fontSize = around.fontSize;
        }
        MergeRuleInto(r, r->rules[i].props, r->rules[i].important, flags);
        found = true;
    }
    // Then the tag's rules that hold in the elements around it.
    for (int i = 0; i < r->ruleCount; ++i) {
        const HtmlStyleRule& rule = r->rules[i];
        if (rule.tagId == tagId && !rule.className[0] && rule.contextCount > 0 && AncestorMatches(r, rule))
            MergeRuleInto(r, rule.props, rule.important, flags);
    }
}

namespace {

// What the body's text inherits of the body's style: its face, size,
// colour and look, and the page's colour. The body's own box (margins,
// padding, borders, width) stays the page's, whose margins stand for it.
constexpr uint64_t kBodyInherited = kPropFont | kPropTextColour | kPropCharFlags | kPropWeight | kPropFontSize |
                                    kPropFontScale | kPropSmallCaps | kPropAlignment | kPropTextBackground |
                                    kPropUnderline;

}  // namespace

void DropHtmlBodyBox(HtmlReader* r, HtmlStyleProps* flags) {
    // display and clear are every element's own, restored at its end.
    constexpr uint64_t kKept = kBodyInherited | kPropDisplay | kPropClear;
    HtmlStyleProps box = *flags;
    box.set &= ~kKept;
    if (!box.set) return;
    MergeProps(&r->props, &box, nullptr, false);
    flags->set &= kKept;
}

void ApplyHtmlBodyRules(HtmlReader* r, HtmlStyleProps* flags) {
    constexpr uint64_t kInherited = kBodyInherited;
    HtmlStyleProps body;
    EmptyProps(&body);
    for (int i = 0; i < r->ruleCount; ++i) {
        const HtmlStyleRule& rule = r->rules[i];
        if (rule.tagId == kTagBody && !rule.className[0] && AncestorMatches(r, rule))
            MergeRuleProps(&body, rule.props);
    }
    body.set &= kInherited;
    if (body.set) MergeProps(&r->props, &body, flags, true);
}

uint64_t HtmlTagRuleBits(HtmlReader* r, int tagId) {
    uint64_t bits = 0;
    bool own = false;
    for (int i = 0; i < r->ruleCount; ++i) {
        const HtmlStyleRule& rule = r->rules[i];
        if (rule.tagId != tagId || rule.className[0]) continue;
        if (rule.contextCount == 0 && !own) {
            bits |= rule.props.set;
            own = true;
        } else if (rule.contextCount > 0 && AncestorMatches(r, rule)) {
            bits |= rule.props.set;
        }
    }
    return bits;
}

const HtmlStyleProps* HtmlRuleSetting(HtmlReader* r, int tagId, const wchar_t* classes, uint64_t property) {
    const HtmlStyleProps* last = nullptr;
    bool lastImportant = false;
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < r->ruleCount; ++i) {
            const HtmlStyleRule& rule = r->rules[i];
            if (!(rule.props.set & property)) continue;
            const bool matches = pass == 0   ? rule.tagId == tagId && !rule.className[0]
                                 : pass == 1 ? rule.tagId == 0 && rule.className[0]
                                             : rule.tagId == tagId && rule.className[0];
            if (!matches || (rule.className[0] && !HasClasses(classes, rule.className))) continue;
            if (rule.contextCount > 0 && !AncestorMatches(r, rule)) continue;
            const bool important = (rule.important & property) != 0;
            if (important || !lastImportant) last = &rule.props;
            lastImportant = lastImportant || important;
        }
    return last;
}

int HtmlRuleFloat(HtmlReader* r, int tagId, const wchar_t* classes) {
    const HtmlStyleProps* p = HtmlRuleSetting(r, tagId, classes, kPropFloat);
    return p ? p->floatSide : -1;
}

int FindHtmlStyleRule(HtmlReader* r, int tagId, const wchar_t* className) {
    for (int i = 0; i < r->ruleCount; ++i)
        if (r->rules[i].tagId == tagId && r->rules[i].contextCount == 0 &&
            CompareWideStrings(r->rules[i].className, className, 0) == 0)
            return i;
    return -1;
}

namespace {

bool IsCssBlank(wchar_t c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The sheet without its comments and without the HTML comment marks that
// old pages put around it.
std::wstring StripCssComments(const wchar_t* text, int length) {
    std::wstring out;
    out.reserve(size_t(length));
    for (int i = 0; i < length;) {
        if (text[i] == '/' && i + 1 < length && text[i + 1] == '*') {
            i += 2;
            while (i < length && !(text[i] == '*' && i + 1 < length && text[i + 1] == '/')) ++i;
            i = i + 2 < length ? i + 2 : length;
            out += L' ';
        } else if (text[i] == '<' && i + 3 < length && text[i + 1] == '!' && text[i + 2] == '-' && text[i + 3] == '-') {
            i += 4;
        } else if (text[i] == '-' && i + 2 < length && text[i + 1] == '-' && text[i + 2] == '>') {
            i += 3;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Media of an @media rule that a printed page takes.
bool PrintMedia(const std::wstring& prelude) {
    std::wstring lower;
    for (wchar_t c : prelude) lower += (c >= 'A' && c <= 'Z') ? wchar_t(c + 32) : c;
    return lower.find(L"print") != std::wstring::npos || lower.find(L"all") != std::wstring::npos;
}

void ImportCssSheet(HtmlReader* r, const std::wstring& prelude, int depth);

// "@page" without a page selector (:first, :left, a named page): the rule
// of every page, which is the only one the document's one page setup can
// take.
bool IsPlainPageRule(const std::wstring& prelude) {
    if (prelude.size() < 5 || CompareWideStringsN(prelude.c_str(), L"@page", 5, 0) != 0) return false;
    for (size_t i = 5; i < prelude.size(); ++i)
        if (!IsCssBlank(prelude[i])) return false;
    return true;
}

// A length of a page side: a positive number with an absolute unit.
int32_t PageSideLength(const std::wstring& word) {
    static const wchar_t* const kUnitsAllowed[] = {L"cm", L"mm", L"in", L"pt", L"pc", L"px"};
    if (word.size() < 3) return 0;
    const std::wstring unit = word.substr(word.size() - 2);
    bool known = false;
    for (const wchar_t* u : kUnitsAllowed) known |= CompareWideStrings(unit.c_str(), u, 0) == 0;
    if (!known) return 0;
    for (size_t i = 0; i + 2 < word.size(); ++i)
        if (!((word[i] >= '0' && word[i] <= '9') || word[i] == '.')) return 0;
    HtmlLength length{kLengthNone, 0};
    if (!ParseCssLength(word.c_str(), &length) || length.kind != kLengthAbsolute) return 0;
    return length.value > 0 ? length.value : 0;
}

// The named paper sizes of CSS pages, portrait, in 1/1200 inch.
struct NamedPaper {
    const wchar_t* name;
    int32_t width, height;
};
// Rounded up, as the default paper's A4 is.
constexpr int32_t Millimetres(int mm) { return int32_t((int64_t(mm) * 12000 + 253) / 254); }
const NamedPaper kNamedPapers[] = {
    {L"a5", Millimetres(148), Millimetres(210)},     {L"a4", Millimetres(210), Millimetres(297)},
    {L"a3", Millimetres(297), Millimetres(420)},     {L"b5", Millimetres(176), Millimetres(250)},
    {L"b4", Millimetres(250), Millimetres(353)},     {L"jis-b5", Millimetres(182), Millimetres(257)},
    {L"jis-b4", Millimetres(257), Millimetres(364)}, {L"letter", 10200, 13200},
    {L"legal", 10200, 16800},                        {L"ledger", 13200, 20400},
};

// The page a size value gives: one or two lengths (across, then down; one
// for a square), or a paper name and an orientation, either alone (the
// default page for what is not named), or auto (the default page). False
// for what is none of them, which leaves the page as it was.
bool ParseCssPageSize(const wchar_t* value, int32_t defaultWidth, int32_t defaultHeight, int32_t* width,
                      int32_t* height) {
    const std::vector<std::wstring> words = SplitAtBlanks(value);
    if (words.empty() || words.size() > 2) return false;
    const int32_t first = PageSideLength(words[0]);
    if (first > 0) {
        const int32_t second = words.size() > 1 ? PageSideLength(words[1]) : first;
        if (second <= 0) return false;
        *width = first;
        *height = second;
        return true;
    }
    if (words.size() == 1 && CompareWideStrings(words[0].c_str(), L"auto", 0) == 0) {
        *width = defaultWidth;
        *height = defaultHeight;
        return true;
    }
    const NamedPaper* paper = nullptr;
    int orientation = 0;  // 1 portrait, 2 landscape
    for (const std::wstring& w : words) {
        const NamedPaper* named = nullptr;
        for (const NamedPaper& p : kNamedPapers)
            if (CompareWideStrings(w.c_str(), p.name, 0) == 0) named = &p;
        const int turn = CompareWideStrings(w.c_str(), L"portrait", 0) == 0    ? 1
                         : CompareWideStrings(w.c_str(), L"landscape", 0) == 0 ? 2
                                                                              : 0;
        if (named && !paper) paper = named;
        else if (turn && !orientation) orientation = turn;
        else return false;
    }
    int32_t across = paper ? paper->width : defaultWidth, down = paper ? paper->height : defaultHeight;
    if ((orientation == 2 && across < down) || (orientation == 1 && across > down)) std::swap(across, down);
    *width = across;
    *height = down;
    return true;
}

// "@page { size: ... }": the document's page takes the size (a later rule
// over an earlier one); margin boxes inside the rule are passed over.
void ApplyCssPageRule(HtmlReader* r, const wchar_t* text, int length) {
    Document* doc = r->document;
    if (!doc || doc->sections.count <= 0) return;
    std::wstring declarations;
    int nesting = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] == '{') {
            // A margin box goes with its name.
            if (!nesting++) declarations.erase(declarations.find_last_of(L';') + 1);
        } else if (text[i] == '}') {
            if (nesting > 0 && !--nesting) declarations += L';';
        } else if (!nesting) {
            declarations += IsCssBlank(text[i]) ? L' ' : text[i];
        }
    }
    Section& section = doc->sections.items[0];
    if (!r->pageSizeSeen) {
        r->defaultPageWidth = section.pageWidth;
        r->defaultPageHeight = section.pageHeight;
    }
    Declaration found[kMaxDeclarations];
    const int n = SplitCssDeclarations(declarations.c_str(), found);
    for (int k = 0; k < n; ++k) {
        int32_t width = 0, height = 0;
        if (CompareWideStrings(found[k].name, L"size", 0) != 0 ||
            !ParseCssPageSize(found[k].value, r->defaultPageWidth, r->defaultPageHeight, &width, &height))
            continue;
        r->pageSizeSeen = 1;
        section.pageWidth = int16_t(std::clamp<int32_t>(width, kSmallestPageSide, 32767));
        section.pageHeight = int16_t(std::clamp<int32_t>(height, kSmallestPageSide, 32767));
        section.orientation = uint16_t((section.orientation & ~(kOrientationLandscape | kOrientationNotSet)) |
                                       (section.pageWidth > section.pageHeight ? kOrientationLandscape : 0));
        MakeSectionPageSound(&section);
    }
}

void ParseCssBlock(HtmlReader* r, const wchar_t* text, int length, int depth) {
    int i = 0;
    while (i < length) {
        while (i < length && IsCssBlank(text[i])) ++i;
        if (i >= length) break;
        if (text[i] == '@') {
            // An at-rule ends at its ";" or with its block; of blocks only
            // those of @media for print are rules of this page.
            const int start = i;
            while (i < length && text[i] != ';' && text[i] != '{') ++i;
            if (i >= length || text[i] == ';') {
                const std::wstring statement(text + start, size_t(i - start));
                if (CompareWideStringsN(statement.c_str(), L"@import", 7, 0) == 0) ImportCssSheet(r, statement, depth);
                ++i;
                continue;
            }
            const std::wstring prelude(text + start, size_t(i - start));
            const int open = ++i;
            int nesting = 1;
            while (i < length && nesting > 0) {
                if (text[i] == '{') ++nesting;
                else if (text[i] == '}') --nesting;
                ++i;
            }
            const int close = nesting == 0 ? i - 1 : i;
            if (depth < 4 && prelude.compare(0, 6, L"@media") == 0 && PrintMedia(prelude.substr(6)))
                ParseCssBlock(r, text + open, close - open, depth + 1);
            else if (IsPlainPageRule(prelude))
                ApplyCssPageRule(r, text + open, close - open);
            continue;
        }
        const int selectorStart = i;
        while (i < length && text[i] != '{') ++i;
        std::wstring selector(text + selectorStart, size_t(i - selectorStart));
        while (!selector.empty() && IsCssBlank(selector.back())) selector.pop_back();
        if (i < length) ++i;
        const int declStart = i;
        while (i < length && text[i] != '}') ++i;
        std::wstring declarations(text + declStart, size_t(i - declStart));
        if (i < length) ++i;
        for (wchar_t& c : declarations)
            if (IsCssBlank(c)) c = ' ';
        if (!selector.empty()) AddCssRule(r, selector, declarations);
    }
}

}  // namespace

void ParseCssText(HtmlReader* r, const wchar_t* text, int length) {
    const std::wstring sheet = StripCssComments(text, length);
    ParseCssBlock(r, sheet.c_str(), int(sheet.size()), 0);
}

void AppendHtmlStyleText(HtmlReader* r, const wchar_t* text, int length) {
    if (length <= 0 || r->styleLength + length > kMaxStyleText) return;
    auto* grown = static_cast<wchar_t*>(ReallocMem(r->styleText, uint32_t(r->styleLength + length + 1) * 2, 0));
    if (!grown) return;
    r->styleText = grown;
    std::memcpy(r->styleText + r->styleLength, text, size_t(length) * 2);
    r->styleLength += length;
    r->styleText[r->styleLength] = 0;
}

void ApplyHtmlStyleText(HtmlReader* r) {
    // Rules replaced in place are made again as well: every rule from the
    // first one this text touched on.
    const int before = r->ruleCount;
    int firstChanged = before;
    if (r->styleText) {
        const int count = r->ruleCount;
        std::vector<HtmlStyleRule> old(r->rules, r->rules + count);
        ParseCssText(r, r->styleText, r->styleLength);
        for (int i = 0; i < count && firstChanged == before; ++i)
            if (std::memcmp(&old[size_t(i)], &r->rules[i], sizeof(HtmlStyleRule)) != 0) firstChanged = i;
    }
    FreeMem(r->styleText);
    r->styleText = nullptr;
    r->styleLength = 0;
    // The first style text makes the styles of every rule, the built-in
    // rules of p and h1 to h3 included; later ones those they changed.
    CreateHtmlParagraphStyles(r, r->stylesMade ? firstChanged : 0);
    r->stylesMade = 1;
}

namespace {

// The text of a style sheet file, decoded as the page's files are, up to
// the sheet's bound; false when it cannot be opened.
bool ReadStyleSheetText(const wchar_t* path, std::wstring* text) {
    FileObject* file = FileOpen(path, L"rb");
    if (!file) return false;
    auto* sheet = new (std::nothrow) HtmlReader();
    if (!sheet) {
        FileClose(file);
        return false;
    }
    std::memset(static_cast<void*>(sheet), 0, sizeof(HtmlReader));
    sheet->file = file;
    sheet->bufferSize = 200;
    sheet->buffer = static_cast<uint8_t*>(AllocMem(200, 0));
    sheet->lastProgress = int64_t(1) << 62;  // a sheet shows no progress of its own
    if (sheet->buffer) {
        int escaped = 0;
        while (sheet->bytesRead <= kMaxLinkedSheetBytes) {
            const uint16_t c = NextHtmlChar(sheet, 3, &escaped);
            if (!c) break;
            *text += wchar_t(c);
        }
    }
    FileClose(file);
    FreeMem(sheet->buffer);
    delete sheet;
    return true;
}

// Relative addresses inside a sheet start at the sheet's own folder.
struct SheetFolderScope {
    HtmlReader* r;
    wchar_t saved[261];
    SheetFolderScope(HtmlReader* reader, const wchar_t* path) : r(reader) {
        std::wcscpy(saved, r->sheetFolder);
        std::wcsncpy(r->sheetFolder, path, 260);
        r->sheetFolder[260] = 0;
        if (wchar_t* slash = std::wcsrchr(r->sheetFolder, L'\\')) slash[1] = 0;
    }
    ~SheetFolderScope() { std::wcscpy(r->sheetFolder, saved); }
};

}  // namespace

int ReadLinkedStyleSheet(HtmlReader* r, const wchar_t* address) {
    wchar_t path[261];
    if (!ResolveHtmlLocalFile(r, address, path)) return 0;
    std::wstring text;
    if (!ReadStyleSheetText(path, &text)) return 0;
    // What the bound on style text leaves room for.
    const int room = std::max(0, int(kMaxStyleText) - r->styleLength);
    AppendHtmlStyleText(r, text.c_str(), std::min(int(text.size()), room));
    const SheetFolderScope scope(r, path);
    ApplyHtmlStyleText(r);
    return 0;
}

namespace {

// "@import url(x.css) print;": the sheet named, read where the sheet that
// imports it stands, when its media include print (or name none); a few
// levels deep at most, so that sheets importing each other end.
void ImportCssSheet(HtmlReader* r, const std::wstring& prelude, int depth) {
    if (depth >= 4) return;
    std::wstring rest = prelude.substr(7);
    while (!rest.empty() && IsCssBlank(rest.front())) rest.erase(0, 1);
    std::wstring address;
    size_t end = 0;
    if (CompareWideStringsN(rest.c_str(), L"url(", 4, 0) == 0) {
        end = rest.find(L')');
        if (end == std::wstring::npos) return;
        address = rest.substr(4, end - 4);
        ++end;
    } else if (!rest.empty() && (rest[0] == '"' || rest[0] == '\'')) {
        end = rest.find(rest[0], 1);
        if (end == std::wstring::npos) return;
        address = rest.substr(0, end + 1);
        ++end;
    } else {
        return;
    }
    while (!address.empty() && IsCssBlank(address.front())) address.erase(0, 1);
    while (!address.empty() && IsCssBlank(address.back())) address.pop_back();
    if (address.size() >= 2 && (address[0] == '"' || address[0] == '\'') && address.back() == address[0])
        address = address.substr(1, address.size() - 2);
    std::wstring media = rest.substr(end);
    while (!media.empty() && IsCssBlank(media.front())) media.erase(0, 1);
    if (!media.empty() && !PrintMedia(media)) return;
    wchar_t path[261];
    std::wstring text;
    if (address.empty() || !ResolveHtmlLocalFile(r, address.c_str(), path) || !ReadStyleSheetText(path, &text)) return;
    const SheetFolderScope scope(r, path);
    const std::wstring sheet = StripCssComments(text.c_str(), int(text.size()));
    ParseCssBlock(r, sheet.c_str(), int(sheet.size()), depth + 1);
}

}  // namespace

namespace {

int32_t* OpenEntryCount(HtmlReader* r, int closeTagId) {
    return closeTagId >= 0 && closeTagId <= kHtmlTagCount ? &r->openEntries[closeTagId] : nullptr;
}

}  // namespace

void PushHtmlStyle(HtmlReader* r, const HtmlStyleProps* restore, int tagId) {
    if (r->stackCount >= kMaxStyleDepth) {
        // Too deep: the tag's own change is taken back at once.
        MergeProps(&r->props, restore, nullptr, false);
        return;
    }
    if (r->stackCount == r->stackCapacity) {
        const int capacity = r->stackCapacity ? r->stackCapacity * 2 : 16;
        auto* grown = static_cast<HtmlStyleStackEntry*>(
            ReallocMem(r->stack, uint32_t(capacity) * sizeof(HtmlStyleStackEntry), 0));
        if (!grown) return;
        r->stack = grown;
        r->stackCapacity = capacity;
    }
    HtmlStyleStackEntry& e = r->stack[r->stackCount++];
    e.removed = 0;
    e.closeTagId = GetHtmlCloseTag(tagId);
    if (int32_t* open = OpenEntryCount(r, e.closeTagId)) ++*open;
    e.restore = *restore;
    e.tagId = tagId;
    e.block = 0;
    e.shownInline = 0;
    e.implicit = 0;
    e.serial = ++r->entrySerial;
    CopyUnits(e.classes, r->elementClasses, kHtmlClassUnits);
    r->elementClasses[0] = 0;
    SyncHtmlWhiteSpace(r);
}

namespace {

// Takes entry i off the stack, its tag's changes undone.
int PopHtmlStyleAt(HtmlReader* r, int i) {
    HtmlStyleStackEntry& e = r->stack[i];
    const int block = e.block;
    if (int32_t* open = OpenEntryCount(r, e.closeTagId)) --*open;
    MergeProps(&r->props, &e.restore, nullptr, false);
    std::memmove(static_cast<void*>(&r->stack[i]), &r->stack[i + 1],
                 size_t(r->stackCount - i - 1) * sizeof(HtmlStyleStackEntry));
    --r->stackCount;
    SyncHtmlWhiteSpace(r);
    return block;
}

// The innermost open entry that the closing tag would end, or -1; the p
// that loose text opened is passed over when asked (a closing tag of a p
// shown inline ends that p, and the line goes on).
int InnermostEntry(const HtmlReader* r, int closeTagId, bool passImplicit) {
    if (closeTagId >= 0 && closeTagId <= kHtmlTagCount && r->openEntries[closeTagId] <= 0) return -1;
    for (int i = r->stackCount - 1; i >= 0; --i) {
        const HtmlStyleStackEntry& e = r->stack[i];
        if (e.removed || e.closeTagId != closeTagId || (passImplicit && e.implicit)) continue;
        return i;
    }
    return -1;
}

bool InnermostShownInline(const HtmlReader* r, int closeTagId, bool passImplicit) {
    const int i = InnermostEntry(r, closeTagId, passImplicit);
    return i >= 0 && r->stack[i].shownInline;
}

}  // namespace

int PopHtmlStyle(HtmlReader* r, int closeTagId) {
    const int i = InnermostEntry(r, closeTagId, false);
    return i >= 0 ? PopHtmlStyleAt(r, i) : 0;
}

int OpenHtmlDisplayBlock(HtmlReader* r, int tagId, const HtmlTagRecord* tag) {
    if (r->props.display != kDisplayBlock || r->stackCount <= 0 || r->stack[r->stackCount - 1].tagId != tagId) return 0;
    // A floating inline element cannot float as a box: it stays in its
    // line, beside the text as it would float (an XHTML export's list
    // labels, <span style="display:block;float:left">1.</span>, stood a
    // line above their items' text).
    if (tag && HtmlFloatSide(r, tagId, tag) > 0) return 0;
    if (EndHtmlPendingParagraph(r)) return 1;
    r->stack[r->stackCount - 1].block = 1;
    return 0;
}

bool OpenHtmlBlockShownInline(HtmlReader* r, int tagId, const HtmlTagRecord* tag) {
    if (!r->inlineDisplaySeen) {
        // The style attribute is read below; it may be the first to say so.
        bool mentioned = false;
        for (int i = 0; i < kHtmlMaxAttributes && tag && tag->attrName[i] && !mentioned; ++i)
            mentioned = tag->attrValue[i] && FindHtmlAttribute(tag->attrName[i]) == kAttrStyle &&
                        FindWideStringNoCase(tag->attrValue[i], L"inline") != nullptr;
        if (!mentioned) return false;
    }
    // The element's rules and attributes as a span takes them; the heading
    // styles that p and h1 to h6 select would change the paragraph's
    // format, which stays the one the line began with.
    const int paraFormat = r->paraFormat, charFormat = r->charFormat;
    const int16_t paraStyle = r->props.paraStyle;
    HtmlStyleProps restore;
    BeginHtmlRestore(r, &restore);
    ApplyHtmlTagRules(r, tagId, &restore);
    if (tag) ApplyHtmlTagAttributes(r, tagId, tag, &restore);
    r->paraFormat = paraFormat;
    r->charFormat = charFormat;
    if (r->props.display != kDisplayInline) {
        MergeProps(&r->props, &restore, nullptr, false);
        return false;
    }
    r->props.paraStyle = paraStyle;
    PushHtmlStyle(r, &restore, tagId);
    if (r->stackCount > 0 && r->stack[r->stackCount - 1].tagId == tagId) r->stack[r->stackCount - 1].shownInline = 1;
    return true;
}

bool CloseHtmlBlockShownInline(HtmlReader* r, int closeTagId) {
    const int i = InnermostEntry(r, closeTagId, true);
    if (i < 0 || !r->stack[i].shownInline) return false;
    PopHtmlStyleAt(r, i);
    return true;
}

int CloseHtmlInlineElement(HtmlReader* r, int closeTagId) {
    // The paragraph ends before the element's formatting goes.
    for (int i = r->stackCount - 1; i >= 0; --i) {
        const HtmlStyleStackEntry& e = r->stack[i];
        if (e.removed || e.closeTagId != closeTagId) continue;
        if (e.block && EndHtmlPendingParagraph(r)) return 1;
        break;
    }
    PopHtmlStyle(r, closeTagId);
    return 0;
}

void CloseHtmlBlockStyles(HtmlReader* r) {
    // A p or heading shown inline stays open until its own closing tag.
    if (!InnermostShownInline(r, kTagP + 1, false)) PopHtmlStyle(r, kTagP + 1);
    for (int tag = kTagH1; tag <= kTagH6; tag += 2)
        if (!InnermostShownInline(r, tag + 1, false)) PopHtmlStyle(r, tag + 1);
}

void CloseHtmlListItemStyles(HtmlReader* r, int withList) {
    PopHtmlStyle(r, kTagDd + 1);
    PopHtmlStyle(r, kTagDt + 1);
    if (withList) PopHtmlStyle(r, kTagDl + 1);
}

int FindHtmlFont(HtmlReader* r, const wchar_t* name) {
    const int font = FindOrAddFont(r->document, name);
    return font < 0 ? 0 : font;
}

int FindHtmlFontFamily(Document* doc, const wchar_t* list) {
    std::wstring name;
    for (const wchar_t* s = list;; ++s) {
        if (!*s || *s == ',' || *s == '"') {
            size_t a = 0, b = name.size();
            while (a < b && (name[a] == ' ' || name[a] == '\'')) ++a;
            while (b > a && (name[b - 1] == ' ' || name[b - 1] == '\'')) --b;
            const std::wstring trimmed = name.substr(a, b - a);
            // The generic families stand for the faces the import uses
            // for them elsewhere (tt, the default text).
            for (const auto& generic : {std::pair<const wchar_t*, const wchar_t*>{L"serif", L"Times New Roman"},
                                        {L"sans-serif", L"Arial"},
                                        {L"monospace", L"Courier New"}})
                if (CompareWideStrings(trimmed.c_str(), generic.first, 0) == 0) return FindOrAddFont(doc, generic.second);
            uint8_t charset = 0;
            if (!trimmed.empty() && FindInstalledFont(trimmed.c_str(), &charset)) {
                const int font = FindOrAddFont(doc, trimmed.c_str());
                if (font >= 0) return font;
            }
            name.clear();
            if (!*s) break;
        } else {
            name += *s;
        }
    }
    return -1;
}

void SetHtmlDefaultFont(HtmlReader* r) {
    HtmlStyleProps& p = r->props;
    p.font = int16_t(FindHtmlFont(r, L"Times New Roman"));
    p.fontSize = 167;
    p.textColour = r->textColour;
    p.textBackground = 7;
    p.alignment = 0;
    for (int32_t& slot : p.cellPadding) slot = 47;
    p.cellBackground = 7;
    p.blockBackground = 7;
    HtmlStyleProps none;
    EmptyProps(&none);
    for (int level = 0; level <= 3; ++level) AddRule(r, kHtmlHeadingTags[level], L"", none);
}

void FreeHtmlStyles(HtmlReader* r) {
    FreeMem(r->rules);
    FreeMem(r->stack);
    r->rules = nullptr;
    r->stack = nullptr;
    r->ruleCount = r->stackCount = r->stackCapacity = 0;
    std::memset(r->openEntries, 0, sizeof r->openEntries);
}
