/*
 * Combines interned paragraph formats into partial ones and applies partial ones to a target.
 * CollectRangeParaFormat reads the formats through GetParagraphFormat and narrows the result with
 * UnsetDifferingParaFormatFields; ApplyParaFormatOverlay writes what is still set onto another
 * format. The tab functions work apart from this and find the next stop from a tab list, the
 * indent and the default interval.
 */
#include "docmodel/para_format.h"

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/tab_list.h"
#include "docmodel/text_position.h"

// The mask bits do not follow the order of the flag bits (0x0400 goes with 0x0008), so the loops
// over the groups need this table.
const ParaFlagGroup kParaFlagGroups[kParaFlagGroupCount] = {
    {0x0003, 0x0001},  // alignment
    {0x000C, 0x0002},  // hyphenation
    {0x0010, 0x0004},  // column break before
    {0x0040, 0x0010},  // page break before
    {0x0080, 0x0020}, {0x0100, 0x0040}, {0x0200, 0x0080}, {0x0400, 0x0008},
};

void UnsetDifferingParaFormatFields(const ParaFormat* a, ParaFormat* b) {
    if (a->outlineLevel != b->outlineLevel) b->outlineLevel = kNotSet8;
    UnsetDifferingFields(ParaFormatFields(a), ParaFormatFields(b), kParaFormatFieldCount);
    // A group already unset in a becomes unset in b even where the flag bits agree. Alignment 1
    // against 2 sets mask bit 0x0001 and leaves the flag bits of b as they were.
    for (const ParaFlagGroup& g : kParaFlagGroups)
        if (((a->flags ^ b->flags) & g.bits) || (a->mask & g.maskBit)) b->mask |= g.maskBit;
}

void ApplyParaFormatOverlay(const ParaFormat* overlay, ParaFormat* target) {
    if (overlay->outlineLevel != kNotSet8) target->outlineLevel = overlay->outlineLevel;
    CopySetFields(ParaFormatFields(overlay), ParaFormatFields(target), kParaFormatFieldCount);
    for (const ParaFlagGroup& g : kParaFlagGroups) {
        if (overlay->mask & g.maskBit) continue;
        target->flags = uint16_t((target->flags & ~g.bits) | (overlay->flags & g.bits));
        target->mask &= uint16_t(~g.maskBit);
    }
}

const ParaFormat* GetParagraphFormat(const Document* doc, const Paragraph* para) {
    int index = para ? para->paraFormat : 0;
    if (index >= doc->paraFormats.count) index = 0;
    return &doc->paraFormats.items[index];
}

int SetParagraphCharFormat(Document* doc, Paragraph* para, const CharFormat* overlay) {
    // Works on a copy, because other paragraphs can share the interned entry.
    ParaFormat pf = *GetParagraphFormat(doc, para);
    const int mark = ApplyOverlayToCharFormatIndex(doc, overlay, pf.markFormat);
    if (mark == 0x8000) return 0;
    pf.markFormat = int16_t(mark);
    const int index = FindOrAddParaFormat(doc, &pf, para->paraFormat);
    if (index < 0) return 0;
    para->paraFormat = uint16_t(index);
    return 1;
}

void CollectRangeParaFormat(const Document* doc, const Paragraph* first, const TextPosition* end, ParaFormat* out,
                            int takeFirst) {
    const Paragraph* endPara = end ? end->paragraph : nullptr;
    // At the start of its paragraph: run 0 at offset 0 once layout made the
    // runs; before that, only format instructions before the end's offset.
    bool atStart = false;
    if (endPara && endPara->runCount) {
        atStart = end->runIndex == 0 && end->runOffset == 0;
    } else if (endPara) {
        TextPosition back = *end;
        SkipFormatCodesBackward(&back);
        atStart = back.offset == 0;
    }
    const bool stopAtStart = !endPara || atStart;
    if (takeFirst)
        *out = *GetParagraphFormat(doc, first);
    else
        UnsetDifferingParaFormatFields(GetParagraphFormat(doc, first), out);
    // The first paragraph has counted even when the end lies at its very start.
    if (first == endPara) return;
    for (const Paragraph* p = first->next; p && p->next; p = p->next) {
        // From A to the start of C, A and B are merged; with the end further into C, C is merged
        // as well.
        if (stopAtStart && p == endPara) break;
        UnsetDifferingParaFormatFields(GetParagraphFormat(doc, p), out);
        if (p == endPara) break;
    }
}

namespace {

constexpr int kHalfInchTabInterval = 600;

}  // namespace

// A list without an interval of its own takes the document's; a document
// without one (native files of older versions) has a stop every half inch.
int DefaultTabInterval(const Document* doc, const TabList* tabs) {
    if (tabs && tabs->defaultDistance != kNotSet16 && tabs->defaultDistance > 0) return tabs->defaultDistance;
    const TabList* own = doc && doc->tabLists.count > 0 ? &doc->tabLists.items[0] : nullptr;
    if (own && own->defaultDistance != kNotSet16 && own->defaultDistance > 0) return own->defaultDistance;
    return kHalfInchTabInterval;
}

int FindNextTabStop(const Document* doc, const TabList* tabs, int x, int origin, int c, int* kind, int* leader) {
    const int d = x - origin;
    const bool ignoreIndent = (doc->compatibilityFlags & kCompatTabsIgnoreIndent) != 0;
    *kind = 0;
    *leader = 0;
    const int count = tabs ? tabs->count : 0;
    for (int i = 0; i < count; ++i) {
        const TabStop& s = tabs->stops[i];
        // A stop exactly at d is passed over, so the tab moves forward. The first stop beyond d is
        // taken, which needs the stops in ascending order.
        if (d >= s.position) continue;
        // The indent comes before the stop: d 100, c 300 and a stop at 500 give origin + 300, with
        // kind and leader left at 0.
        if (d < c && c < s.position) {
            if (!ignoreIndent) return origin + c;
            continue;
        }
        *kind = s.kind & 3;
        *leader = s.leader;
        return origin + s.position;
    }
    if (ignoreIndent || d >= c) {
        const int interval = DefaultTabInterval(doc, tabs);
        // Division truncates towards zero, so negative distances need their own form. With
        // interval 600, d 600 and d 700 both give 1200, -100 gives 0 and -700 gives -600.
        int next = d < 0 ? ((d + 1) / interval) * interval : (d / interval + 1) * interval;
        if (next > 0x7FFF) next = 0x7FFF;
        return origin + next;
    }
    return origin + c;
}
