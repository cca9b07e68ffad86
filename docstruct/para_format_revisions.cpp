/*
 * Turns the links between a paragraph format and the formats kept by its revisions into readable
 * text. A revision names the format that held before it; comparing the two gives a FormatState
 * with just the differing values set, which is put into words and given a header by
 * RevisionTooltipPart. The tooltip walks these links from newest to oldest and describes each
 * format twice: once without a buffer for its length, then, after FitTooltipLines has shared out
 * the lines, into a buffer of the allowed size.
 */
#include "docstruct/para_format_revisions.h"

#include <cwchar>
#include <string>

#include "docmodel/char_attribute_set.h"
#include "docmodel/document.h"
#include "docmodel/format_state.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format_description.h"
#include "docmodel/tab_list.h"
#include "docstruct/revision_descriptions.h"
#include "docstruct/revisions.h"

namespace {

constexpr int kChainLimit = 7;
// Entry i is the difference bit of the i-th 16-bit value that ParaFormatFields gives, so the order
// here must follow that layout; the loop in BuildParaFormatChangeState pairs them by index alone.
constexpr uint32_t kFieldDiffBits[14] = {0x1,   0x2,   0x4,   0x8,   0x10,   0x20,     0x40,
                                         0x80,  0x100, 0x200, 0x800, 0x1000, 0x400000, 0x800000};
constexpr uint32_t kGroupDiffBits[kParaFlagGroupCount] = {0x2000,  0x4000,   0x8000,   0x20000,
                                                          0x40000, 0x100000, 0x200000, 0x1000000};

template <typename T>
bool Valid(int index, const DocTable<T>& table) {
    return index >= 0 && index < table.count;
}

// The next older format of the chain, or null where the chain ends.
const ParaFormat* KeptFormat(const Document* doc, const ParaFormat* format) {
    const Revision* r = format->formatRevision > 0 ? GetRevision(doc, format->formatRevision) : nullptr;
    const int kept = GetKeptFormatIndex(r);
    if (!r || !Valid(kept, doc->paraFormats)) return nullptr;
    const ParaFormat* older = &doc->paraFormats.items[kept];
    // The kept index counts only when that format's own revision is the one recorded as older; a
    // mismatch ends the chain instead of leading into an unrelated format.
    return older->formatRevision == r->olderRevision ? older : nullptr;
}

void CopyOut(const std::wstring& text, int result, wchar_t* out, int size) {
    if (!out || size <= 0) return;
    wcsncpy(out, text.c_str(), size_t(size) - 1);
    out[size - 1] = 0;
    // `result` counts the terminator. With size 10 and result 21, positions 6 to 8 become dots and
    // position 9 the zero; under 4 characters the text is just cut.
    if (size < result && size >= 4) out[size - 4] = out[size - 3] = out[size - 2] = L'.';
}

}  // namespace

void BuildParaFormatChangeState(Document* doc, const ParaFormat* oldFormat, const ParaFormat* newFormat,
                                FormatState* state) {
    InitFormatState(doc, state);
    uint32_t m = ParaFormatDiffMask(oldFormat, newFormat);
    if ((m & kParaDiffMarkFormat) && Valid(oldFormat->markFormat, doc->charFormats) &&
        Valid(newFormat->markFormat, doc->charFormats)) {
        const CharFormat& a = doc->charFormats.items[oldFormat->markFormat];
        const CharFormat& b = doc->charFormats.items[newFormat->markFormat];
        state->para.markFormat = oldFormat->markFormat;
        // The inverted mask names what to leave out, so just the differing character properties
        // are copied; the style is compared on its own below.
        CopyCharFormatExcept(&b, &state->chars, ~CharFormatDiffMask(&a, &b), 100);
        if (a.charStyle != b.charStyle) state->chars.charStyle = b.charStyle;
    }
    m &= ~kParaDiffMarkFormat;
    ParaFormat& p = state->para;
    if (m & kParaDiffOutlineLevel) p.outlineLevel = newFormat->outlineLevel;
    const int16_t* from = ParaFormatFields(newFormat);
    int16_t* to = ParaFormatFields(&p);
    for (int i = 0; i < 14; ++i)
        if (m & kFieldDiffBits[i]) to[i] = from[i];
    for (int i = 0; i < kParaFlagGroupCount; ++i) {
        if (!(m & kGroupDiffBits[i])) continue;
        const ParaFlagGroup& g = kParaFlagGroups[i];
        // Replaces the group's bits as a whole, so a flag that was turned off is carried over too;
        // clearing the mask bit then marks the group as one that changed.
        p.flags = uint16_t((p.flags & ~g.bits) | (newFormat->flags & g.bits));
        p.mask &= uint16_t(~g.maskBit);
    }
    if (p.numberingDef != kNotSet16 && Valid(p.numberingDef, doc->numberingDefs)) {
        state->numbering = doc->numberingDefs.items[p.numberingDef];
        if (Valid(state->numbering.attributeSet, doc->attributeSets))
            state->numberingAttributes = doc->attributeSets.items[state->numbering.attributeSet];
    }
    if (p.borderFormat != kNotSet16 && Valid(p.borderFormat, doc->borderFormats))
        state->border = doc->borderFormats.items[p.borderFormat];
    if (p.formatRecord != kNotSet16 && Valid(p.formatRecord, doc->formatRecords)) {
        state->record = doc->formatRecords.items[p.formatRecord];
        if (Valid(state->record.attributeSet, doc->attributeSets))
            state->recordAttributes = doc->attributeSets.items[state->record.attributeSet];
    }
    if (p.tabList != kNotSet16 && Valid(p.tabList, doc->tabLists))
        state->tabs = CopyTabList(&doc->tabLists.items[p.tabList]);
}

int DescribeParaFormatRevision(Document* doc, const ParaFormat* format, wchar_t* out, int size) {
    const int revision = format->formatRevision;
    const Revision* r = revision > 0 ? GetRevision(doc, revision) : nullptr;
    if (!r) return 0;
    const int kept = GetKeptFormatIndex(r);
    const ParaFormat* old = Valid(kept, doc->paraFormats) ? &doc->paraFormats.items[kept] : format;
    FormatState state;
    BuildParaFormatChangeState(doc, old, format, &state);
    std::wstring text(kRevisionTextLimit, L'\0');
    DescribeParaFormat(doc, &state, text.data(), kRevisionTextLimit);
    FreeFormatState(&state);
    text.resize(wcslen(text.c_str()));
    if (text.empty()) return 0;
    const std::wstring part = RevisionTooltipPart(doc, revision, text);
    if (part.empty()) return 0;
    const int result = int(part.size()) > kRevisionTextLimit - 1 ? kRevisionTextLimit : int(part.size());
    // The extra 1 is the terminator: a buffer of exactly result + 1 characters takes the text
    // without dots.
    CopyOut(part, result + 1, out, size);
    return result;
}

int BuildParaFormatRevisionTooltip(Document* doc, const ParaFormat* format, wchar_t* out, int size) {
    const ParaFormat* chain[kChainLimit];
    int lengths[kChainLimit];
    int n = 0;
    for (const ParaFormat* f = format; f && f->formatRevision > 0 && n < kChainLimit; f = KeptFormat(doc, f)) {
        if (!GetRevision(doc, f->formatRevision)) break;
        chain[n] = f;
        lengths[n] = DescribeParaFormatRevision(doc, f, nullptr, 0);
        ++n;
    }
    FitTooltipLines(lengths, n);
    int total = 0;
    // Each line counts one extra for its line break, and the last one's extra is the terminator:
    // lengths 40 and 60 give 41 + 61 = 102.
    for (int i = 0; i < n; ++i)
        if (lengths[i] > 0) total += lengths[i] + 1;
    if (total == 0) return 0;
    std::wstring text;
    for (int i = 0; i < n; ++i) {
        if (lengths[i] <= 0) continue;
        // A length cut by FitTooltipLines makes this buffer smaller than the description, so
        // DescribeParaFormatRevision ends it with dots.
        std::wstring line(size_t(lengths[i]) + 1, L'\0');
        DescribeParaFormatRevision(doc, chain[i], line.data(), lengths[i] + 1);
        line.resize(wcslen(line.c_str()));
        text += line;
        text += L'\n';
    }
    if (!text.empty()) text.pop_back();
    if (out && size > 0) {
        wcsncpy(out, text.c_str(), size_t(size) - 1);
        out[size - 1] = 0;
        if (size < total && size >= 4) {
            out[size - 4] = out[size - 3] = out[size - 2] = L'.';
            out[size - 1] = 0;
        }
    }
    return total;
}
