/*
 * Looks up, adds, deletes and resolves styles, and carries a format change from one style to the
 * styles and formats built on it. Paragraph styles are found through a hashed name index cached in
 * the document, character styles by a scan of their table. The masks stored with a style, or
 * measured just before a change, tell the fields it sets itself from those that follow its base,
 * so they must be taken from the old formats. During propagation kStyleChanged marks the styles
 * already handled, which ends loops of bases.
 */
#include "docmodel/styles.h"

#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "base/string_functions.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/para_format.h"
#include "services/language_file.h"

namespace {
// Bit of a character style's diffMask saying that it sets its own size; ResolveCharStyleFormat
// then ignores sizePercent.
constexpr uint32_t kCharSizeBit = 0x2;

// The count is left to the caller. Growth can replace table.items, so pointers into the table must
// be fetched again afterwards. With 10 styles, room is requested for 10 + 1 + 5 = 16.
template <typename T>
T* GrowStyles(Document* doc, DocTable<T>& table) {
    // Room for half as many again: a long stylesheet is not copied once a style.
    auto* items = static_cast<T*>(
        GrowDocumentTable(doc, table.items, table.count, sizeof(T), table.count + 1 + table.count / 2, true));
    if (!items) return nullptr;
    table.items = items;
    return items;
}

// An index outside the table falls back to entry 0, so entry 0 has to exist.
int ClampParaFormat(const Document* doc, int index) { return index >= 0 && index < doc->paraFormats.count ? index : 0; }
int ClampCharFormat(const Document* doc, int index) { return index >= 0 && index < doc->charFormats.count ? index : 0; }
int ClampParaStyle(const Document* doc, int index) { return index >= 0 && index < doc->paraStyles.count ? index : 0; }

const ParaFormat& StyleFormat(const Document* doc, int style) {
    return doc->paraFormats.items[ClampParaFormat(doc, doc->paraStyles.items[ClampParaStyle(doc, style)].paraFormat)];
}

// selfIndex is passed because s may be a copy outside the table, as in AddParagraphStyle. A root
// ends with both masks zero.
void ComputeParagraphStyleMasks(const Document* doc, ParagraphStyle* s, int selfIndex) {
    s->diffMask = 0;
    s->markDiffMask = 0;
    if (s->baseStyle == selfIndex) return;
    const ParaFormat& own = doc->paraFormats.items[ClampParaFormat(doc, s->paraFormat)];
    const ParaFormat& base = StyleFormat(doc, s->baseStyle);
    s->diffMask = ParaFormatDiffMask(&own, &base);
    if (s->diffMask & kParaDiffMarkFormat)
        s->markDiffMask = CharFormatDiffMask(&doc->charFormats.items[ClampCharFormat(doc, own.markFormat)],
                                             &doc->charFormats.items[ClampCharFormat(doc, base.markFormat)]);
}
}  // namespace

// Names are not checked, so a duplicate gets an entry of its own.
int AddCharacterStyle(Document* doc, const CharacterStyle* style) {
    CharacterStyle* items = GrowStyles(doc, doc->charStyles);
    if (!items) return -1;
    items[doc->charStyles.count] = *style;
    return doc->charStyles.count++;
}

// The paragraph styles by name, for FindParagraphStyle: an open-addressing
// table of style indices (-1 empty) hashed by the names' code units. It
// describes the table while the table's items and count are those it was
// made for; a table replaced whole (read, copied, undone) is indexed again
// at the next look-up. Names are set only by AddParagraphStyle, which keeps
// it. It lives in the document's pool and goes with it.
struct ParagraphStyleIndex {
    const ParagraphStyle* items;
    int32_t count;
    uint32_t mask;  // slots - 1
    int32_t slots[1];
};

namespace {

// FNV-1a over 16-bit units instead of bytes.
uint32_t NameHash(const wchar_t* name) {
    uint32_t h = 2166136261u;
    for (int i = 0; i < kStyleNameLength && name[i]; ++i) h = (h ^ uint32_t(uint16_t(name[i]))) * 16777619u;
    return h;
}

// Linear probing, wrapping at the mask. It ends only at an empty slot, so the table must never be
// full.
void IndexStyle(ParagraphStyleIndex* index, const ParagraphStyle* items, int i) {
    uint32_t at = NameHash(items[i].name) & index->mask;
    while (index->slots[at] >= 0) at = (at + 1) & index->mask;
    index->slots[at] = i;
}

// The index made afresh for the table as it is; null without memory (the
// look-ups then scan the table).
ParagraphStyleIndex* RebuildParagraphStyleIndex(Document* doc) {
    const DocTable<ParagraphStyle>& table = doc->paraStyles;
    // A power of two, so that the mask can wrap a position, and at least twice the count plus two:
    // 31 styles fit in 64 slots, 32 need 66 and get 128.
    uint32_t slots = 64;
    while (slots < uint32_t(table.count) * 2 + 2) slots *= 2;
    ParagraphStyleIndex* index = doc->paraStyleIndex;
    if (!index || index->mask + 1 < slots) {
        if (index) PoolFree(index);
        // Cleared before the allocation, so a failure does not leave the document pointing at the
        // freed block.
        doc->paraStyleIndex = nullptr;
        if (!doc->largePool) return nullptr;
        index = static_cast<ParagraphStyleIndex*>(
            PoolAlloc(doc->largePool, uint32_t(sizeof(ParagraphStyleIndex) + (slots - 1) * sizeof(int32_t))));
        if (!index) return nullptr;
        index->mask = slots - 1;
        doc->paraStyleIndex = index;
    }
    // Bytes of 0xFF make each slot -1. The size comes from the mask because a block that was kept
    // may have more slots than this table needs.
    std::memset(index->slots, 0xFF, size_t(index->mask + 1) * sizeof(int32_t));
    index->items = table.items;
    index->count = table.count;
    // Free styles are indexed too and skipped at look-up by their flag, so a deletion need not
    // touch the index.
    for (int i = 0; i < table.count; ++i) IndexStyle(index, table.items, i);
    return index;
}

}  // namespace

int FindParagraphStyle(const Document* doc, const wchar_t* name) {
    const DocTable<ParagraphStyle>& table = doc->paraStyles;
    // The index is the document's cache of its own table.
    ParagraphStyleIndex* index = doc->paraStyleIndex;
    if (!index || index->items != table.items || index->count != table.count)
        index = RebuildParagraphStyleIndex(const_cast<Document*>(doc));
    if (!index) {
        for (int i = 0; i < table.count; ++i) {
            const ParagraphStyle& s = table.items[i];
            if (!(s.flags & kStyleFree) && CompareWideStrings(s.name, name, 1) == 0) return i;
        }
        return -1;
    }
    // The first style of the name that is not free.
    int found = -1;
    // Other names can lie in the same run of slots, so the walk compares names until it meets an
    // empty slot. Keeping the lowest index gives the same answer as the scan above.
    for (uint32_t at = NameHash(name) & index->mask; index->slots[at] >= 0; at = (at + 1) & index->mask) {
        const int i = index->slots[at];
        const ParagraphStyle& s = table.items[i];
        if ((found < 0 || i < found) && !(s.flags & kStyleFree) && CompareWideStrings(s.name, name, 1) == 0) found = i;
    }
    return found;
}

// A style of the same name is overwritten in its place, so references to its index still hold. A
// new name is appended, even when free entries exist.
int AddParagraphStyle(Document* doc, const ParagraphStyle* style) {
    // Working on a copy lets style point into the table itself, which growth may move.
    ParagraphStyle copy = *style;
    copy.name[kStyleNameLength] = 0;
    int i = FindParagraphStyle(doc, copy.name);
    if (i < 0) {
        ParagraphStyleIndex* index = doc->paraStyleIndex;
        // Tested before growth, because a new items pointer would make a current index look stale.
        const bool indexed = index && index->items == doc->paraStyles.items && index->count == doc->paraStyles.count;
        if (!GrowStyles(doc, doc->paraStyles)) return -1;
        i = doc->paraStyles.count++;
        doc->paraStyles.items[i] = copy;
        // A new name joins the index (made larger when it fills up).
        if (indexed && uint32_t(doc->paraStyles.count) * 2 + 2 <= index->mask + 1) {
            // Ties the index to the table's new address and count. The 32nd style needs 66 slots,
            // so an index of 64 is left with its old count and the next look-up rebuilds it.
            index->items = doc->paraStyles.items;
            index->count = doc->paraStyles.count;
            IndexStyle(index, doc->paraStyles.items, i);
        }
    }
    // The masks need the final index, since a root is recognised by its base being equal to it.
    ComputeParagraphStyleMasks(doc, &copy, i);
    doc->paraStyles.items[i] = copy;
    return i;
}

// The flags are compared whole, kStyleChanged included; the masks are not compared.
int ParagraphStylesEqual(const Document* doc, const ParagraphStyle* a, const ParagraphStyle* b) {
    if (CompareWideStrings(a->name, b->name, 1) != 0 || a->baseStyle != b->baseStyle || a->nextStyle != b->nextStyle ||
        a->shortcutKey != b->shortcutKey || a->flags != b->flags)
        return 0;
    // Different indices can still hold equal formats, so only then are the bytes compared.
    if (a->paraFormat == b->paraFormat) return 1;
    return std::memcmp(&doc->paraFormats.items[ClampParaFormat(doc, a->paraFormat)],
                       &doc->paraFormats.items[ClampParaFormat(doc, b->paraFormat)], sizeof(ParaFormat)) == 0;
}

// The entry stays in the table, flagged free, so the other indices do not shift. If 5 is based on
// 3 and 3 on 1, deleting 3 leaves 5 based on 1 with its masks measured against 1.
int DeleteParagraphStyle(Document* doc, int v) {
    if (v < 0 || v >= doc->paraStyles.count) return 0;
    ParagraphStyle& victim = doc->paraStyles.items[v];
    victim.flags |= kStyleFree;
    // Dependents of a deleted root go to style 0.
    const int b = victim.baseStyle == v ? 0 : victim.baseStyle;
    for (int i = 0; i < doc->paraStyles.count; ++i) {
        ParagraphStyle& s = doc->paraStyles.items[i];
        if (i == v) continue;
        if (s.baseStyle == v) {
            s.baseStyle = int16_t(b == i ? i : b);
            ComputeParagraphStyleMasks(doc, &s, i);
        }
        if (s.nextStyle == v) s.nextStyle = int16_t(b);
    }
    for (int i = 0; i < doc->paraFormats.count; ++i)
        if (doc->paraFormats.items[i].paraStyle == v) doc->paraFormats.items[i].paraStyle = int16_t(b);
    return 1;
}

int GetParagraphStyleCount(const Document* doc) { return doc->paraStyles.count; }

// A set bit in mask or markMask means that the target keeps its own value; a clear bit lets the
// base's value in. When 0 is returned the other fields have already been updated.
int ApplyBaseFormatChange(Document* doc, const ParaFormat* base, ParaFormat* target, uint32_t mask, uint32_t markMask) {
    // Saved because the field loop may overwrite it, while the correction for numbering starts
    // from the old value.
    const int16_t previousLeft = target->leftIndent;
    int oldIndent = 0;
    const bool listInherited = !(mask & kParaDiffListStyle);
    if (listInherited) oldIndent = ParagraphNumberingIndent(doc, target);

    // One entry per field, in the order of ParaFormatFields. A 0 means no bit guards the field, so
    // it always follows the base.
    static const uint32_t kFieldBits[kParaFormatFieldCount] = {
        0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x800, 0x1000, 0x400000, 0x800000, 0, 0, 0};
    // In the order of kParaFlagGroups, by which the loop below pairs them.
    static const uint32_t kGroupBits[kParaFlagGroupCount] = {0x2000,  0x4000,   0x8000,   0x20000,
                                                             0x40000, 0x100000, 0x200000, 0x1000000};
    // Saved before the field loop can replace it with the base's index.
    const int16_t ownMark = target->markFormat;
    if (!(mask & kParaDiffOutlineLevel)) target->outlineLevel = base->outlineLevel;
    const int16_t* from = ParaFormatFields(base);
    int16_t* to = ParaFormatFields(target);
    for (int i = 0; i < kParaFormatFieldCount; ++i)
        if (!kFieldBits[i] || !(mask & kFieldBits[i])) to[i] = from[i];

    if (listInherited) {
        // The left indent moves by the change in numbering indent: 500 with numbering going from
        // 200 to 300 gives 600, whatever the loop stored. With no change, the loop's value stands.
        const int newIndent = ParagraphNumberingIndent(doc, target);
        if (newIndent != oldIndent) target->leftIndent = int16_t(previousLeft + newIndent - oldIndent);
    }
    for (int i = 0; i < kParaFlagGroupCount; ++i) {
        if (mask & kGroupBits[i]) continue;
        const ParaFlagGroup& g = kParaFlagGroups[i];
        target->flags = uint16_t((target->flags & ~g.bits) | (base->flags & g.bits));
        target->mask &= uint16_t(~g.maskBit);
    }
    // The merge starts from the target's own mark format and is stored through
    // FindOrAddCharFormat, so the format it came from, which others may share, is not edited.
    if (mask & kParaDiffMarkFormat) {
        CharFormat mark = doc->charFormats.items[ClampCharFormat(doc, ownMark)];
        CopyCharFormatExcept(&doc->charFormats.items[ClampCharFormat(doc, base->markFormat)], &mark, markMask, 100);
        const int index = FindOrAddCharFormat(doc, &mark, ownMark);
        if (index < 0) return 0;
        target->markFormat = int16_t(index);
    }
    return 1;
}

// Overwrites the style's format in place, then updates the derived styles, then the formats that
// use any changed style. A failure midway returns 0 and keeps the updates made so far.
int PropagateParagraphStyleChange(Document* doc, int index, const ParaFormat* newFormat) {
    if (index < 0 || index >= doc->paraStyles.count) return 0;
    const int formats = doc->paraFormats.count;
    // Two masks per format: 2 * f for the paragraph fields, 2 * f + 1 for the mark. The extra 8
    // bytes keep the request above zero.
    auto* masks = static_cast<uint32_t*>(AllocMem(uint32_t(formats) * 8 + 8));
    if (!masks) return 0;
    auto styleOf = [&](int f) { return ClampParaStyle(doc, doc->paraFormats.items[f].paraStyle); };
    // Measured before any format changes; later, an inherited old value would differ from the new
    // style and pass for the format's own.
    for (int f = 0; f < formats; ++f) {
        const ParagraphStyle& s = doc->paraStyles.items[styleOf(f)];
        masks[2 * f] = masks[2 * f + 1] = 0;
        // This entry is the style's own format and is updated along with the style.
        if (s.paraFormat == f) continue;
        const ParaFormat& own = doc->paraFormats.items[f];
        const ParaFormat& sf = doc->paraFormats.items[ClampParaFormat(doc, s.paraFormat)];
        masks[2 * f] = ParaFormatDiffMask(&own, &sf);
        if (masks[2 * f] & kParaDiffMarkFormat)
            masks[2 * f + 1] = CharFormatDiffMask(&doc->charFormats.items[ClampCharFormat(doc, own.markFormat)],
                                                  &doc->charFormats.items[ClampCharFormat(doc, sf.markFormat)]);
    }
    // Marks from an earlier run would make styles look already handled.
    for (int i = 0; i < doc->paraStyles.count; ++i) doc->paraStyles.items[i].flags &= uint16_t(~kStyleChanged);
    ParagraphStyle& changed = doc->paraStyles.items[index];
    doc->paraFormats.items[ClampParaFormat(doc, changed.paraFormat)] = *newFormat;
    changed.flags |= kStyleChanged;
    ComputeParagraphStyleMasks(doc, &changed, index);

    // Styles that follow a changed base, generation by generation; a base
    // chain that loops ends because every style is marked once.
    int ok = 1;
    for (bool again = true; again && ok;) {
        again = false;
        // A style marked in this pass counts for those after it. After a change to 1, with 2 based
        // on 1 and 3 on 2, one pass updates both; with 3 based on 1 and 2 on 3, style 2 waits for
        // the next pass.
        for (int i = 0; i < doc->paraStyles.count; ++i) {
            ParagraphStyle& s = doc->paraStyles.items[i];
            if (s.flags & (kStyleFree | kStyleChanged) || s.baseStyle == i) continue;
            const int b = ClampParaStyle(doc, s.baseStyle);
            if (!(doc->paraStyles.items[b].flags & kStyleChanged)) continue;
            const ParaFormat base = StyleFormat(doc, b);
            ParaFormat* own = &doc->paraFormats.items[ClampParaFormat(doc, s.paraFormat)];
            // Needs the masks from before the change; they are recomputed only afterwards.
            if (!ApplyBaseFormatChange(doc, &base, own, s.diffMask, s.markDiffMask)) ok = 0;
            ComputeParagraphStyleMasks(doc, &doc->paraStyles.items[i], i);
            doc->paraStyles.items[i].flags |= kStyleChanged;
            again = true;
        }
    }
    // Stops at the count for which masks were taken.
    for (int f = 0; f < formats && ok; ++f) {
        const ParagraphStyle& s = doc->paraStyles.items[styleOf(f)];
        if (s.paraFormat == f || (doc->paraFormats.items[f].flags & kParaFormatFree)) continue;
        const ParaFormat base = doc->paraFormats.items[ClampParaFormat(doc, s.paraFormat)];
        if (!ApplyBaseFormatChange(doc, &base, &doc->paraFormats.items[f], masks[2 * f], masks[2 * f + 1])) ok = 0;
    }
    FreeMem(masks);
    return ok;
}

// Returns the index of a paragraph format, not of a style. A missing style is created from style
// 0, so an empty table gives -1.
int GetBuiltinStyleFormat(Document* doc, uint32_t textId) {
    ParagraphStyle style{};
    if (GetLanguageString(textId, style.name, kStyleNameLength + 1) <= 0 || !style.name[0]) return -1;
    const int existing = FindParagraphStyle(doc, style.name);
    if (existing >= 0) return doc->paraStyles.items[existing].paraFormat;
    if (!doc->paraStyles.count) return -1;
    const ParagraphStyle& root = doc->paraStyles.items[0];
    ParaFormat pf = StyleFormat(doc, 0);
    // The name is known to be absent, so AddParagraphStyle will append at this index. The format
    // must carry it before it is stored.
    const int newIndex = doc->paraStyles.count;
    pf.paraStyle = int16_t(newIndex);
    // This id changes the mark format and spacing; the others keep style 0's format apart from
    // paraStyle.
    if (textId == 16284) {
        CharFormat mark = doc->charFormats.items[ClampCharFormat(doc, pf.markFormat)];
        mark.westernSize = 233;
        mark.attrFlags = uint16_t((mark.attrFlags & ~kCharWeightBits) | 7);
        mark.attrMask &= uint16_t(~0x0001);
        const int m = FindOrAddCharFormat(doc, &mark, -1);
        if (m < 0) return -1;
        pf.markFormat = int16_t(m);
        pf.flags |= 0x0080 | 0x0100;
        pf.spaceBefore = 67;
    }
    const int formatIndex = FindOrAddParaFormat(doc, &pf, -1);
    if (formatIndex < 0) return -1;
    style.baseStyle = 0;
    style.nextStyle = root.nextStyle;
    // Style 0 may still carry the mark of the last propagation.
    style.flags = root.flags & uint16_t(~kStyleChanged);
    style.shortcutKey = 0;
    style.paraFormat = int16_t(formatIndex);
    // These styles are followed by themselves, the others by style 0's next style.
    if (textId == 16283 || textId == 16317 || textId == 16318) style.nextStyle = int16_t(newIndex);
    if (AddParagraphStyle(doc, &style) < 0) return -1;
    return formatIndex;
}

int FindCharStyle(const Document* doc, const wchar_t* name) {
    uint32_t n = uint32_t(std::wcslen(name));
    for (uint32_t i = 1; i < n; ++i) {
        if (name[i] == L'[') {
            // Also drops the unit before the bracket: in "Body [x]" the bracket is at 5, so n is 4
            // and "Body" is compared. A bracket in first place is not looked at.
            n = i - 1;
            break;
        }
    }
    for (int i = 0; i < doc->charStyles.count; ++i) {
        const CharacterStyle& s = doc->charStyles.items[i];
        if (!(s.flags & kStyleFree) && CompareWideStringsN(s.name, name, n, 1) == 0) return i;
    }
    return -1;
}

// An existing style keeps its index; a new one takes the first free entry before the table is
// grown.
int FindOrAddCharStyle(Document* doc, const CharacterStyle* style) {
    int i = FindCharStyle(doc, style->name);
    if (i < 0) {
        for (int j = 0; j < doc->charStyles.count; ++j) {
            if (doc->charStyles.items[j].flags & kStyleFree) {
                i = j;
                break;
            }
        }
        if (i < 0) {
            if (!GrowStyles(doc, doc->charStyles)) return -1;
            i = doc->charStyles.count++;
        }
    } else if (!(style->flags & kCharStyleNoPropagate)) {
        // A copy, because propagation can add formats and so move the table.
        const CharFormat format = doc->charFormats.items[ClampCharFormat(doc, style->charFormat)];
        // Has to come before the style is stored, since it reads the old format through the
        // entry's charFormat.
        PropagateCharStyleChange(doc, i, &format);
        FlushFontCache(doc);
        // Left set, the marks would stop the next propagation from entering these styles.
        for (int j = 0; j < doc->charStyles.count; ++j) doc->charStyles.items[j].flags &= uint16_t(~kStyleChanged);
    }
    doc->charStyles.items[i] = *style;
    doc->charStyles.items[i].name[kStyleNameLength] = 0;
    return i;
}

// A field equal to the old format's counts as inherited. If a field goes from 200 to 240, a target
// with 200 gets 240 and one with 180 keeps it; a 200 set on purpose moves too.
void ReplaceInheritedFields(const CharFormat* oldFormat, const CharFormat* newFormat, CharFormat* target) {
    // Relies on the layout of CharFormat: 13 consecutive 16-bit fields from charStyle on. The loop
    // starts at 1, so the style reference itself stays.
    const int16_t* o = &oldFormat->charStyle;
    const int16_t* n = &newFormat->charStyle;
    int16_t* t = &target->charStyle;
    for (int i = 1; i < 13; ++i)
        if (t[i] == o[i]) t[i] = n[i];
    const uint8_t* ob = &oldFormat->widthScaling;
    const uint8_t* nb = &newFormat->widthScaling;
    uint8_t* tb = &target->widthScaling;
    for (int i = 0; i < 6; ++i)
        if (tb[i] == ob[i]) tb[i] = nb[i];
    for (const CharFlagGroup& g : kCharFlagGroups)
        if ((target->attrFlags & g.bits) == (oldFormat->attrFlags & g.bits))
            target->attrFlags = uint16_t((target->attrFlags & ~g.bits) | (newFormat->attrFlags & g.bits));
}

// The style's own format entry is left alone and its new format is for the caller to store. The
// marks also stay set until the caller clears them.
int PropagateCharStyleChange(Document* doc, int a, const CharFormat* newFormat) {
    if (a < 0 || a >= doc->charStyles.count) return 0;
    doc->charStyles.items[a].flags |= kStyleChanged;
    const CharFormat old = doc->charFormats.items[ClampCharFormat(doc, doc->charStyles.items[a].charFormat)];
    for (int i = 0; i < doc->charFormats.count; ++i) {
        CharFormat& f = doc->charFormats.items[i];
        if (f.charStyle == a && i != doc->charStyles.items[a].charFormat) ReplaceInheritedFields(&old, newFormat, &f);
    }
    for (int j = 0; j < doc->charStyles.count; ++j) {
        const CharacterStyle& s = doc->charStyles.items[j];
        if (j == a || s.baseStyle != a || (s.flags & kStyleFree)) continue;
        CharFormat derived = doc->charFormats.items[ClampCharFormat(doc, s.charFormat)];
        CopyCharFormatExcept(newFormat, &derived, s.diffMask, s.sizePercent);
        // Marked styles are not entered again: a loop of bases ends here.
        if (!(s.flags & kStyleChanged) && !PropagateCharStyleChange(doc, j, &derived)) return 0;
        // The new index is stored only after the recursion, which reads this style's old format
        // through the old one.
        const int index = FindOrAddCharFormat(doc, &derived, -1);
        if (index < 0) return 0;
        doc->charStyles.items[j].charFormat = int16_t(index);
    }
    return 1;
}

// Returns a character format index; 0 when the name or the style is not found.
int GetDefaultCharStyle(Document* doc) {
    wchar_t name[kStyleNameLength + 1] = {};
    if (GetLanguageString(kTextDefaultStyle, name, kStyleNameLength + 1) <= 0) return 0;
    const int i = FindCharStyle(doc, name);
    return i < 0 ? 0 : doc->charStyles.items[i].charFormat;
}

// Walks from the style up to its root, collecting the chain, then applies the formats from the
// root down so that nearer styles win. Either output may be null.
void ResolveCharStyleFormat(Document* doc, int paraFormat, int s, CharFormat* out, uint32_t* outMask) {
    CharFormat f;
    InitCharFormat(&f);
    uint32_t mask = 0;
    if (s < 0 || s >= doc->charStyles.count) {
        if (out) *out = f;
        if (outMask) *outMask = 0;
        return;
    }
    int chain[kStyleChainLimit];
    int n = 0;
    // The limit also ends a loop of bases that never returns to s.
    for (int cur = s; n < kStyleChainLimit;) {
        const CharacterStyle& st = doc->charStyles.items[cur];
        chain[n++] = cur;
        if (st.baseStyle == s && cur != s) {
            // The chain came back to its start: this style acts as root.
            f = doc->charFormats.items[ClampCharFormat(doc, st.charFormat)];
            mask = 0xFFFFFFFFu;
            // Its whole format is already in f, so it leaves the chain. With 4 based on 7, 7 on 9
            // and 9 on 4, resolving 4 starts from 9, then applies 7 and 4.
            --n;
            break;
        }
        mask |= st.diffMask;
        if ((st.flags & (kCharStyleFromMark | kCharStyleRootByMask)) || st.baseStyle == cur) break;
        if (st.baseStyle < 0 || st.baseStyle >= doc->charStyles.count) break;
        cur = st.baseStyle;
    }
    for (int k = n - 1; k >= 0; --k) {
        const CharacterStyle& st = doc->charStyles.items[chain[k]];
        CharFormat own = doc->charFormats.items[ClampCharFormat(doc, st.charFormat)];
        if (st.flags & kCharStyleFromMark) {
            f = doc->charFormats.items[ClampCharFormat(
                doc, doc->paraFormats.items[ClampParaFormat(doc, paraFormat)].markFormat)];
            mask = 0xFFFFFFFFu;
        }
        const bool root = st.baseStyle == chain[k];
        // A plain root contributes its whole format; other styles are first reduced to the fields
        // in their mask.
        if (!(root && !(st.flags & kCharStyleRootByMask))) KeepCharFormatFieldsByMask(&own, st.diffMask);
        // Taken before the overlay, as the percentage applies to the size from further up the
        // chain: 15 at 150 percent gives (2250 + 50) / 100 = 23. An unset size is not scaled,
        // since its marker is no real size.
        const int16_t sizeBefore = f.westernSize;
        ApplyCharFormatOverlay(&own, &f);
        if (!(st.diffMask & kCharSizeBit) && st.sizePercent && sizeBefore != kNotSet16)
            f.westernSize = int16_t((sizeBefore * st.sizePercent + 50) / 100);
    }
    if (out) *out = f;
    if (outMask) *outMask = mask;
}
