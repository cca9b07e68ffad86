/*
 * Stores partial character formats as interned sets, and merges, compares and copies them. The
 * work on single attributes is mostly left to the full character format: a set is widened into
 * one, overlaid there and narrowed again before it is interned. Not-set values mark open fields,
 * and a 1 in a mask word marks an open flag or flag group. Entries are found by content and known
 * by index, and a released entry is revived when an equal set is asked for.
 */
#include "docmodel/char_attribute_set.h"

#include <cstring>
#include <initializer_list>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "graphics/colours.h"

void InitCharAttributeSet(CharAttributeSet* s) {
    SetFieldsNotSet(s->fields, 13);
    s->attrFlags = 0;
    // All ones means that no flag group is set; setting a group clears its mask bit.
    s->attrMask = 0xFFFF;
    s->extraFlags = 0;
    s->extraMask = 0xFFFF;
    std::memset(s->bytes, kNotSet8, sizeof s->bytes);
    s->baselineShift = kShiftNotSet;
    s->slotFlags = 0;
}

// The slot flags are left out, so an entry marked free still matches and can be taken back into
// use.
int CharAttributeSetsEqual(const CharAttributeSet* a, const CharAttributeSet* b) {
    if (std::memcmp(a->fields, b->fields, sizeof a->fields) != 0) return 0;
    if (a->attrFlags != b->attrFlags || a->extraFlags != b->extraFlags) return 0;
    if (a->baselineShift != b->baselineShift) return 0;
    for (int i = 0; i < 5; ++i) {
        if (i == 3 && a->baselineShift == 0) continue;  // raised size only counts while shifted
        if (a->bytes[i] != b->bytes[i]) return 0;
    }
    return 1;
}

// The hint is an index to try before the search; -1 skips this. s must not point into this table,
// because it is read again after the table may have moved, and it must come without the free bit.
int FindOrAddCharAttributeSet(Document* doc, const CharAttributeSet* s, int hint) {
    DocTable<CharAttributeSet>& t = doc->attributeSets;
    if (hint >= 0 && hint < t.count && CharAttributeSetsEqual(&t.items[hint], s)) {
        t.items[hint].slotFlags &= uint16_t(~kAttrSetFree);
        return hint;
    }
    int lastFree = -1;
    for (int i = 0; i < t.count; ++i) {
        if (CharAttributeSetsEqual(&t.items[i], s)) {
            t.items[i].slotFlags &= uint16_t(~kAttrSetFree);
            return i;
        }
        if (t.items[i].slotFlags & kAttrSetFree) lastFree = i;
    }
    // Only reached when no equal entry exists, so a free slot does not lead to a duplicate.
    if (lastFree >= 0) {
        t.items[lastFree] = *s;
        return lastFree;
    }
    auto* items = static_cast<CharAttributeSet*>(
        GrowDocumentTable(doc, t.items, t.count, sizeof(CharAttributeSet), t.count + 1, false));
    if (!items) return -1;
    t.items = items;
    items[t.count] = *s;
    return t.count++;
}

void AttributeSetToCharFormat(const CharAttributeSet* s, CharFormat* out) {
    // The set has no revision references and no font cache slot, so these get their initial values
    // here. The block copies rely on both records keeping the fields and bytes in the same order.
    InitCharFormat(out);
    std::memcpy(&out->charStyle, s->fields, sizeof s->fields);
    out->attrFlags = s->attrFlags;
    out->attrMask = s->attrMask;
    out->extraFlags = s->extraFlags;
    out->extraMask = s->extraMask;
    std::memcpy(&out->widthScaling, s->bytes, sizeof s->bytes);
    out->baselineShift = s->baselineShift;
}

// Drops the revision references and clears the slot flags, so the result can be interned as it is.
void CharFormatToAttributeSet(const CharFormat* f, CharAttributeSet* out) {
    std::memcpy(out->fields, &f->charStyle, sizeof out->fields);
    out->attrFlags = f->attrFlags;
    out->attrMask = f->attrMask;
    out->extraFlags = f->extraFlags;
    out->extraMask = f->extraMask;
    std::memcpy(out->bytes, &f->widthScaling, sizeof out->bytes);
    out->baselineShift = f->baselineShift;
    out->slotFlags = 0;
}

void ApplyAttributeSetToCharFormat(CharFormat* f, const CharAttributeSet* s) {
    CharFormat overlay;
    AttributeSetToCharFormat(s, &overlay);
    ApplyCharFormatOverlay(&overlay, f);
}

int MergeCharAttributeSet(Document* doc, const CharAttributeSet* overlay, int index) {
    if (index < 0 || index >= doc->attributeSets.count) return -1;
    // Copied because interning the result may move the table.
    const CharAttributeSet entry = doc->attributeSets.items[index];
    CharFormat a, b;
    AttributeSetToCharFormat(&entry, &a);
    AttributeSetToCharFormat(overlay, &b);
    ApplyCharFormatOverlay(&b, &a);
    a.attrMask = overlay->attrMask;
    a.extraMask = entry.extraMask;
    CharAttributeSet merged;
    CharFormatToAttributeSet(&a, &merged);
    return FindOrAddCharAttributeSet(doc, &merged, -1);
}

// Returns the index in the target, or -1 for a bad index, a font that cannot be copied or a table
// that cannot grow. The source entry is not changed.
int CopyCharAttributeSetToDocument(Document* source, Document* target, int index) {
    if (index < 0 || index >= source->attributeSets.count) return -1;
    CharAttributeSet s = source->attributeSets.items[index];
    // Fonts are mapped by name and colours through the colour lists;
    // styles and hyperlinks keep their indices until their tables can be
    // copied between documents.
    for (int field : {1, 8, 11}) {
        if (s.fields[field] == kNotSet16) continue;
        int mapped = CopyFontToDocument(source, target, s.fields[field]);
        if (mapped < 0) return -1;
        s.fields[field] = int16_t(mapped);
    }
    if (s.fields[3] != kNotSet16)
        s.fields[3] = int16_t(CopyColourBetweenDocuments(&source->colours, &target->colours, uint16_t(s.fields[3])));
    // Stored value 5 means colour 4; if that becomes colour 9 in the target, 10 is stored. Value 0
    // means no background and stays.
    if (s.fields[4] != kNotSet16 && s.fields[4] > 0)  // background: colour index + 1
        s.fields[4] = int16_t(CopyColourBetweenDocuments(&source->colours, &target->colours, uint16_t(s.fields[4] - 1)) + 1);
    return FindOrAddCharAttributeSet(target, &s, 0);
}

// b collects the common attributes. Mask bits are only added, so a group that differed once stays
// open over further calls.
void UnsetDifferingAttributes(const CharAttributeSet* a, CharAttributeSet* b) {
    UnsetDifferingFields(a->fields, b->fields, 13);
    UnsetDifferingBytes(a->bytes, b->bytes, 5);
    if (a->baselineShift != b->baselineShift) b->baselineShift = kShiftNotSet;
    for (const CharFlagGroup& g : kCharFlagGroups)
        if ((a->attrFlags ^ b->attrFlags) & g.bits) b->attrMask |= g.maskBit;
    b->extraMask |= uint16_t((a->extraFlags ^ b->extraFlags) & 0x3F);
    b->slotFlags = 0;
}

// The result holds b's value where the two formats differ and is open where they agree: sizes 200
// and 240 leave 240, equal fonts leave not set.
int CharFormatAttributeDiff(Document* doc, const CharFormat* a, const CharFormat* b) {
    CharAttributeSet sa, s;
    CharFormatToAttributeSet(a, &sa);
    CharFormatToAttributeSet(b, &s);
    for (int i = 0; i < 13; ++i)
        if (sa.fields[i] == s.fields[i]) s.fields[i] = kNotSet16;
    // The mask is rebuilt from zero: only groups that agree become open, whatever b's own mask
    // said.
    s.attrMask = 0;
    for (const CharFlagGroup& g : kCharFlagGroups)
        if (!((a->attrFlags ^ b->attrFlags) & g.bits)) s.attrMask |= g.maskBit;
    s.extraMask = 0;
    for (int bit = 1; bit <= 0x20; bit <<= 1)
        if (!((a->extraFlags ^ b->extraFlags) & bit)) s.extraMask |= uint16_t(bit);
    for (int i = 0; i < 5; ++i)
        if (sa.bytes[i] == s.bytes[i]) s.bytes[i] = kNotSet8;
    if (sa.baselineShift == s.baselineShift) s.baselineShift = kShiftNotSet;
    s.slotFlags = 0;
    return FindOrAddCharAttributeSet(doc, &s, -1);
}

// -1 stands for a bad index and for a difference that cannot be stored.
int CompareCharFormatsByIndex(Document* doc, int a, int b) {
    if (a < 0 || b < 0 || a >= doc->charFormats.count || b >= doc->charFormats.count) return -1;
    const CharFormat fa = doc->charFormats.items[a];
    const CharFormat fb = doc->charFormats.items[b];
    return CharFormatAttributeDiff(doc, &fa, &fb);
}
