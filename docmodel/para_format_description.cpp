/*
 * Turns the set parts of a format state into a list of phrases taken from the language strings.
 * DescribeParaFormat goes through the parts in a fixed order, and the Add helpers fetch a text,
 * put in the value where there is one and append the item. The first item that does not fit ends
 * the description. Character format, numbering, borders, format record and tabs are only named,
 * without details.
 */
#include "docmodel/para_format_description.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "services/measurements.h"
#include "docmodel/document.h"
#include "docmodel/format_state.h"
#include "docmodel/styles.h"
#include "docmodel/edit_options.h"
#include "services/language_file.h"
#include "docmodel/page_formats.h"
#include "base/text_helpers.h"

namespace {

constexpr int kTextLength = 32;
constexpr int kItemLength = 320;
constexpr int kUnitsPerInch = 1200;

constexpr uint32_t kTextStyle = TEXT_ID(16096);
constexpr uint32_t kTextIndentsFirst = TEXT_ID(16098);  // 16098 + i for the five measures
constexpr uint32_t kTextLineSpacingPercent = TEXT_ID(16103);
constexpr uint32_t kTextLineSpacingAtLeast = TEXT_ID(16104);
constexpr uint32_t kTextLineSpacingExactly = TEXT_ID(16105);
constexpr uint32_t kTextCharacterFormat = TEXT_ID(16106);
constexpr uint32_t kTextTabs = TEXT_ID(16107);
constexpr uint32_t kTextNumbering = TEXT_ID(16108);
constexpr uint32_t kTextBorders = TEXT_ID(16109);
constexpr uint32_t kTextFormatRecord = TEXT_ID(16110);
constexpr uint32_t kTextListStyle = TEXT_ID(16111);
constexpr uint32_t kTextOutlineLevel = TEXT_ID(16275);

// The texts of a group have to be numbered in the order of its values: hyphenation bits 0x0004 are
// value 1 and take 16116 + 1, so a two-bit group can use four ids from its base.
struct DescribedGroup {
    uint16_t bits;
    uint16_t maskBit;
    uint32_t base;
};
// The flag groups described, each by base text + its value.
constexpr DescribedGroup kDescribedGroups[] = {
    {0x0003, 0x01, TEXT_ID(16112)}, {0x000C, 0x02, TEXT_ID(16116)}, {0x0010, 0x04, TEXT_ID(16188)},
    {0x0040, 0x10, TEXT_ID(16190)}, {0x0080, 0x20, TEXT_ID(16276)}, {0x0100, 0x40, TEXT_ID(16278)},
    {0x0200, 0x80, TEXT_ID(16280)},
};

// The bits must not be 0, or the loop would not end. 0x000C gives 2, 0x0200 gives 9.
int LowestBit(uint16_t bits) {
    int shift = 0;
    while (!(bits & 1)) {
        bits = uint16_t(bits >> 1);
        ++shift;
    }
    return shift;
}

bool Text(uint32_t id, wchar_t* text) { return GetLanguageString(id, text, kTextLength + 1) > 0; }

// Adds one item; false when it no longer fits.
bool Add(wchar_t* buffer, int capacity, const wchar_t* item) { return AppendListItem(buffer, capacity, item) != 0; }

// False is kept for an item that does not fit, so a text that is missing counts as done and the
// description goes on.
bool AddText(wchar_t* buffer, int capacity, uint32_t id) {
    wchar_t text[kTextLength + 1];
    return !Text(id, text) || Add(buffer, capacity, text);
}

// The text with its first "%s" or "%d" replaced by the argument; the text
// is never used as a format, so a stray '%' in it stays as it is.
void Substitute(const wchar_t* text, const wchar_t* argument, wchar_t* out, int capacity) {
    int at = 0;
    bool done = false;
    // One place stays free for the terminating zero; a longer result is cut.
    for (const wchar_t* t = text; *t && at < capacity - 1; ++t) {
        if (!done && t[0] == L'%' && (t[1] == L's' || t[1] == L'd')) {
            // The argument is copied as it is, so the % in "150%" is not read as a placeholder.
            for (const wchar_t* a = argument; *a && at < capacity - 1; ++a) out[at++] = *a;
            done = true;
            ++t;
        } else if (t[0] == L'%' && t[1] == L'%') {
            out[at++] = L'%';
            ++t;
        } else {
            out[at++] = *t;
        }
    }
    out[at] = 0;
}

bool AddFormatted(wchar_t* buffer, int capacity, uint32_t id, const wchar_t* argument) {
    wchar_t text[kTextLength + 1];
    if (!Text(id, text)) return true;
    wchar_t item[kItemLength];
    Substitute(text, argument, item, kItemLength);
    return Add(buffer, capacity, item);
}

// Compares raw memory up to the given size, which may be less than the whole type; padding within
// that size counts too.
template <typename T>
bool DiffersFrom(const T& value, const T& notSet, size_t bytes) {
    return std::memcmp(&value, &notSet, bytes) != 0;
}

}  // namespace

int DescribeParaFormat(Document* doc, const FormatState* state, wchar_t* buffer, int capacity) {
    const ParaFormat& p = state->para;
    if (p.paraStyle != kNotSet16 && p.paraStyle >= 0 && p.paraStyle < doc->paraStyles.count)
        if (!AddFormatted(buffer, capacity, kTextStyle, doc->paraStyles.items[p.paraStyle].name)) return 1;
    if (p.outlineLevel != kNotSet8) {
        wchar_t level[8];
        swprintf(level, 8, L"%d", int(p.outlineLevel));
        if (!AddFormatted(buffer, capacity, kTextOutlineLevel, level)) return 1;
    }
    // The order has to match the texts 16098 to 16102, which are picked by i.
    const int16_t measures[5] = {p.leftIndent, p.rightIndent, p.firstLineIndent, p.spaceBefore, p.spaceAfter};
    for (int i = 0; i < 5; ++i) {
        if (measures[i] == kNotSet16) continue;
        wchar_t text[kTextLength + 1];
        if (!Text(kTextIndentsFirst + uint32_t(i), text)) continue;
        wchar_t item[kItemLength];
        // Indents in the user's unit with a decimal, spacing in points.
        if (i < 3)
            FormatMeasurement(measures[i], kUnitsPerInch, 1, GetMeasurementOption() ? kUnitCentimetre : kUnitInch,
                              item, kItemLength - kTextLength - 2);
        else
            FormatMeasurement(measures[i], kUnitsPerInch, 0, kUnitPoint, item, kItemLength - kTextLength - 2);
        // The size passed above leaves 34 of the 320 places for this space, a text of up to 32
        // characters and the terminating zero.
        wcscat(item, L" ");
        wcscat(item, text);
        if (!Add(buffer, capacity, item)) return 1;
    }
    if (p.lineSpacing != kNotSet16) {
        const int v = p.lineSpacing;
        wchar_t value[kItemLength / 2];
        uint32_t id;
        // The field is a signed 16-bit value, so the exact form 0x8000 + h arrives negative. A
        // height of 200 is 16584 as "at least" and -32568 as "exactly"; v & 0x3FFF gives 200 back
        // for both, which is 12 points.
        if (v > 0x3FFF) {
            id = kTextLineSpacingAtLeast;
            FormatMeasurement(v & 0x3FFF, kUnitsPerInch, 0, kUnitPoint, value, kItemLength / 2);
        } else if (v < -0x4000) {
            id = kTextLineSpacingExactly;
            FormatMeasurement(v & 0x3FFF, kUnitsPerInch, 0, kUnitPoint, value, kItemLength / 2);
        } else {
            id = kTextLineSpacingPercent;
            swprintf(value, kItemLength / 2, L"%d%%", v);
        }
        if (!AddFormatted(buffer, capacity, id, value)) return 1;
    }
    for (const DescribedGroup& g : kDescribedGroups) {
        if (p.mask & g.maskBit) continue;
        // A set group yields a text even when its bits are 0: with 0x0080 off the id is 16276,
        // with it on 16277.
        const uint32_t id = g.base + uint32_t((p.flags & g.bits) >> LowestBit(g.bits));
        if (!AddText(buffer, capacity, id)) return 1;
    }
    // Freshly initialised values stand for "nothing set"; a part that differs from its blank in a
    // compared byte is mentioned.
    CharFormat noChars;
    InitCharFormat(&noChars);
    if (DiffersFrom(state->chars, noChars, 46) && !AddText(buffer, capacity, kTextCharacterFormat)) return 1;
    CharAttributeSet noSet;
    InitCharAttributeSet(&noSet);
    NumberingDef noNumbering;
    InitNumberingDef(&noNumbering);
    // Numbering takes precedence: a list style or level is mentioned only when both numbering
    // parts equal their blanks.
    if (DiffersFrom(state->numberingAttributes, noSet, 40) ||
        DiffersFrom(state->numbering, noNumbering, sizeof(NumberingDef))) {
        if (!AddText(buffer, capacity, kTextNumbering)) return 1;
    } else if (p.listStyle != kNotSet16 || p.listLevel != kNotSet16) {
        if (!AddText(buffer, capacity, kTextListStyle)) return 1;
    }
    BorderFormat noBorder;
    InitBorderFormatNotSet(&noBorder);
    if (DiffersFrom(state->border, noBorder, sizeof(BorderFormat)) && !AddText(buffer, capacity, kTextBorders))
        return 1;
    FormatRecord noRecord;
    InitFormatKey(&noRecord);
    if (DiffersFrom(state->record, noRecord, sizeof(FormatRecord)) && !AddText(buffer, capacity, kTextFormatRecord))
        return 1;
    // Tabs are not compared with a blank; the presence of a list is enough.
    if (state->tabs && !AddText(buffer, capacity, kTextTabs)) return 1;
    return 0;
}
