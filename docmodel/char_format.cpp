/*
 * Handles character formats as records, as bit masks of attributes and as instructions embedded in
 * paragraph text. The format at a text position starts from the paragraph's mark format and is
 * changed by each format instruction before that position; other code here goes the opposite way
 * and writes the instructions that lead from one format to another. An instruction value of 0x8000
 * resets an attribute to its base, which is the style's own format or the mark format. Not-set
 * values and mask bits make a record partial for merging and overlaying. Tables tie each attribute
 * to its instruction id and difference bit.
 */
#include "docmodel/char_format.h"

#include <cstring>

#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/styles.h"
#include "docmodel/font_table.h"
#include "graphics/colours.h"
#include "services/language_file.h"
#include "services/language_ids.h"
#include "services/language_table.h"
#include "docmodel/page_formats.h"
#include "base/text_helpers.h"

#include <cwchar>

// The columns are the group's bits in the flag word, its instruction id, its difference bit and
// its bit in the mask word. Other tables address the groups by position, so the order must stay.
const CharFlagGroup kCharFlagGroups[kCharFlagGroupCount] = {
    {0x000F, 8, 0x80, 0x0001},    // weight
    {0x0030, 9, 0x100, 0x0002},   // underline kind
    {0x0040, 10, 0x200, 0x0040},  // underline modifier
    {0x0080, 12, 0x800, 0x0004},  // italic
    {0x0800, 13, 0x1000, 0x0008}, // strike-through
    {0x0200, 14, 0x2000, 0x0010},
    {0x0400, 18, 0x10000, 0x0020},
    {0x2000, 20, 0x40000, 0x0080},
    {0x4000, 21, 0x80000, 0x0100},  // protected
};

namespace {

// The 16 short fields in record order with their instruction ids and the
// difference bits of fields 2-13 (0: the field has none).
constexpr uint8_t kShortIds[16] = {0, 1, 2, 3, 17, 19, 26, 27, 28, 29, 30, 31, 32, 23, 24, 25};
// Field 2, the western size, has difference bit 0x2. Style and revision references have 0 and so
// cannot be chosen or reported through a mask.
constexpr uint32_t kShortBits[16] = {0,        0x1,      0x2,       0x4,       0x8000,    0x20000, 0x200000, 0x400000,
                                     0x800000, 0x1000000, 0x2000000, 0x4000000, 0x8000000, 0,       0,        0};
// Bytes 21-25 (width scaling, B, C, raised size, E) and the shift.
constexpr uint8_t kByteIds[5] = {15, 4, 5, 7, 22};
constexpr uint32_t kByteBits[5] = {0x4000, 0x8, 0x10, 0x40, 0x100000};
constexpr uint32_t kShiftBit = 0x20;
constexpr uint8_t kShiftId = 6;
// Only the first four of the six extra flags have a difference bit; masks say nothing about the
// other two.
constexpr uint32_t kExtraBits[4] = {0x10000000, 0x20000000, 0x40000000, 0x80000000};

// Views the 16 short fields from the style on as an array, whose positions index kShortIds and
// kShortBits. Adding or moving a field in the record means changing both tables.
int16_t* Shorts(CharFormat* f) { return &f->charStyle; }
const int16_t* Shorts(const CharFormat* f) { return &f->charStyle; }
uint8_t* Bytes(CharFormat* f) { return &f->widthScaling; }
const uint8_t* Bytes(const CharFormat* f) { return &f->widthScaling; }

}  // namespace

void InitCharFormat(CharFormat* f) {
    SetFieldsNotSet(Shorts(f), 16);
    f->attrFlags = 0;
    f->attrMask = 0xFFFF;
    f->extraFlags = 0;
    f->extraMask = 0xFFFF;
    f->widthScaling = f->attrByteB = f->attrByteC = f->raisedSize = kNotSet8;
    f->attrByteE = 0;
    f->baselineShift = kShiftNotSet;
    f->fontCacheSlot = 0;
    f->reserved = 0;
}

// The font cache slot is not compared, as it is no part of the formatting. Raised size counts only
// while the text is shifted.
int CharFormatsEqual(const CharFormat* a, const CharFormat* b) {
    if (std::memcmp(Shorts(a), Shorts(b), 16 * sizeof(int16_t)) != 0) return 0;
    if (a->attrFlags != b->attrFlags || a->extraFlags != b->extraFlags) return 0;
    if (a->widthScaling != b->widthScaling || a->attrByteB != b->attrByteB || a->attrByteC != b->attrByteC) return 0;
    if (a->attrByteE != b->attrByteE || a->baselineShift != b->baselineShift) return 0;
    if (a->baselineShift != 0 && a->raisedSize != b->raisedSize) return 0;
    return 1;
}

uint32_t CharFormatDiffMask(const CharFormat* a, const CharFormat* b) {
    uint32_t mask = 0;
    // Fields 0 and 13 to 15 have no difference bit, so a changed style or revision reference does
    // not show in the mask.
    for (int i = 1; i <= 12; ++i)
        if (Shorts(a)[i] != Shorts(b)[i]) mask |= kShortBits[i];
    for (int i = 0; i < 5; ++i)
        if (Bytes(a)[i] != Bytes(b)[i]) mask |= kByteBits[i];
    if (a->baselineShift != b->baselineShift) mask |= kShiftBit;
    for (const CharFlagGroup& g : kCharFlagGroups)
        if ((a->attrFlags ^ b->attrFlags) & g.bits) mask |= g.diffBit;
    for (int i = 0; i < 4; ++i)
        if ((a->extraFlags ^ b->extraFlags) & (1u << i)) mask |= kExtraBits[i];
    return mask;
}

uint32_t CharFormatSetMask(const CharFormat* f) {
    uint32_t mask = 0;
    for (int i = 1; i <= 12; ++i)
        if (Shorts(f)[i] != kNotSet16) mask |= kShortBits[i];
    for (int i = 0; i < 5; ++i)
        if (Bytes(f)[i] != kNotSet8) mask |= kByteBits[i];
    if (f->baselineShift != kShiftNotSet) mask |= kShiftBit;
    for (const CharFlagGroup& g : kCharFlagGroups)
        if (!(f->attrMask & g.maskBit)) mask |= g.diffBit;
    for (int i = 0; i < 4; ++i)
        if (!(f->extraMask & (1u << i))) mask |= kExtraBits[i];
    return mask;
}

// This can only open attributes, not set them. Those without a difference bit, such as the style,
// stay whatever the mask says.
void KeepCharFormatFieldsByMask(CharFormat* f, uint32_t mask) {
    for (int i = 1; i <= 12; ++i)
        if (!(mask & kShortBits[i])) Shorts(f)[i] = kNotSet16;
    for (int i = 0; i < 5; ++i)
        if (!(mask & kByteBits[i])) Bytes(f)[i] = kNotSet8;
    if (!(mask & kShiftBit)) f->baselineShift = kShiftNotSet;
    for (const CharFlagGroup& g : kCharFlagGroups)
        if (!(mask & g.diffBit)) f->attrMask |= g.maskBit;
    for (int i = 0; i < 4; ++i)
        if (!(mask & kExtraBits[i])) f->extraMask |= uint16_t(1u << i);
}

// b gathers the common format over several calls; all 16 short fields take part, including style
// and revision references.
void UnsetDifferingCharFormatFields(const CharFormat* a, CharFormat* b) {
    UnsetDifferingFields(Shorts(a), Shorts(b), 16);
    UnsetDifferingBytes(Bytes(a), Bytes(b), 5);
    if (a->baselineShift != b->baselineShift) b->baselineShift = kShiftNotSet;
    for (const CharFlagGroup& g : kCharFlagGroups)
        if ((a->attrFlags ^ b->attrFlags) & g.bits) b->attrMask |= g.maskBit;
    b->extraMask |= uint16_t((a->extraFlags ^ b->extraFlags) & 0x3F);
}

namespace {
void OverlayFlags(const CharFormat* overlay, CharFormat* target) {
    // A group the overlay sets is set in the target afterwards, as the
    // other fields are.
    for (const CharFlagGroup& g : kCharFlagGroups)
        if (!(overlay->attrMask & g.maskBit)) {
            // With target flags 0x16 and an overlay that sets underline kind 0x20, the result is
            // 0x26: the weight 6 in the low bits survives.
            target->attrFlags = uint16_t((target->attrFlags & ~g.bits) | (overlay->attrFlags & g.bits));
            target->attrMask = uint16_t(target->attrMask & ~g.maskBit);
        }
    for (int bit = 1; bit <= 0x20; bit <<= 1)
        if (!(overlay->extraMask & bit)) {
            target->extraFlags = uint16_t((target->extraFlags & ~bit) | (overlay->extraFlags & bit));
            target->extraMask = uint16_t(target->extraMask & ~bit);
        }
}
}  // namespace

void ApplyCharFormatOverlay(const CharFormat* overlay, CharFormat* target) {
    CopySetFields(Shorts(overlay), Shorts(target), 16);
    CopySetBytes(Bytes(overlay), Bytes(target), 5);
    if (overlay->baselineShift != kShiftNotSet) target->baselineShift = overlay->baselineShift;
    OverlayFlags(overlay, target);
}

// Lays over fields 1 to 12 only; style, revision references, bytes, shift and flags of the target
// stay.
void OverlayCharFormatFields(const CharFormat* overlay, CharFormat* target) {
    CopySetFields(Shorts(overlay) + 1, Shorts(target) + 1, 12);
}

// Spreads the format over an array indexed by instruction id, with 0x8000 for open attributes.
// Mask 0 means no restriction, and attributes without a difference bit pass any mask.
void CharFormatToAttributeArray(const CharFormat* f, int32_t* values, uint32_t mask) {
    for (int i = 0; i < kCharAttributeCount; ++i) values[i] = 0x8000;
    for (int i = 0; i < 16; ++i) {
        const bool masked = mask && kShortBits[i] && !(mask & kShortBits[i]);
        if (Shorts(f)[i] != kNotSet16 && !masked) values[kShortIds[i]] = Shorts(f)[i];
    }
    for (int i = 0; i < 5; ++i) {
        const bool masked = mask && !(mask & kByteBits[i]);
        if (Bytes(f)[i] != kNotSet8 && !masked) values[kByteIds[i]] = Bytes(f)[i];
    }
    if (f->baselineShift != kShiftNotSet && !(mask && !(mask & kShiftBit))) values[kShiftId] = f->baselineShift;
    for (const CharFlagGroup& g : kCharFlagGroups) {
        const bool masked = mask && !(mask & g.diffBit);
        if (!(f->attrMask & g.maskBit) && !masked) {
            int shift = 0;
            while (!((g.bits >> shift) & 1)) ++shift;
            // Group values are moved down to start at bit 0, so underline kind 0x20 gives 2. The
            // extra flags below are not moved: the third gives 4.
            values[g.id] = (f->attrFlags & g.bits) >> shift;
        }
    }
    for (int i = 0; i < 6; ++i) {
        const bool masked = i < 4 && mask && !(mask & kExtraBits[i]);
        if (!(f->extraMask & (1u << i)) && !masked) values[33 + i] = f->extraFlags & (1u << i);
    }
}

// The value sits between two escape marks, and the returned position is where the next instruction
// goes. The caller provides the room.
uint16_t* WriteFormatInstruction(int id, int value, uint16_t* position) {
    position[0] = kEscFormat;
    position[1] = uint16_t(id & 0xFF);
    position[2] = uint16_t(value);
    position[3] = kEscFormat;
    return position + kFormatEscUnits;
}

// Style -1 asks for the paragraph's mark format. The pointer leads into the document's table and
// is dead once that grows, so copy the record if formats may be added.
const CharFormat* GetStyleBaseFormat(Document* doc, int styleIndex, int paraFormatIndex) {
    if (paraFormatIndex < 0 || paraFormatIndex >= doc->paraFormats.count) paraFormatIndex = 0;
    int mark = doc->paraFormats.items[paraFormatIndex].markFormat;
    if (mark < 0 || mark >= doc->charFormats.count) mark = 0;
    const CharFormat* base = &doc->charFormats.items[mark];
    if (styleIndex >= 0 && styleIndex != base->charStyle && styleIndex < doc->charStyles.count) {
        int own = doc->charStyles.items[styleIndex].charFormat;
        if (own >= 0 && own < doc->charFormats.count) base = &doc->charFormats.items[own];
    }
    return base;
}

// Applies one instruction to g, the format built up so far. A reset depends on g's style at that
// moment, so instructions must be applied in text order.
void ApplyFormatInstruction(Document* doc, const Paragraph* para, uint16_t* instruction, CharFormat* g) {
    const int id = instruction[1] & 0xFF;
    const uint16_t v = instruction[2];
    const bool reset = v == 0x8000;
    const CharFormat* base = reset ? GetStyleBaseFormat(doc, g->charStyle, para->paraFormat) : nullptr;

    if (id == 0) {
        // Taking over a whole format must not lose the tracked changes of the text, so g's own
        // revision references are put back afterwards. A reset does take those of the mark format.
        const int16_t revisions[3] = {g->insertionRevision, g->deletionRevision, g->formatRevision};
        if (reset) {
            *g = *GetStyleBaseFormat(doc, -1, para->paraFormat);
        } else if (v < uint32_t(doc->charFormats.count)) {
            // The style's own format stands for its resolved format until
            // styles resolve along their base styles.
            *g = doc->charFormats.items[v];
            g->insertionRevision = revisions[0];
            g->deletionRevision = revisions[1];
            g->formatRevision = revisions[2];
        }
        return;
    }
    for (int i = 1; i < 16; ++i) {
        if (kShortIds[i] != id) continue;
        if (i >= 13) {  // revision references
            int r = reset ? Shorts(base)[i] : int16_t(v);
            // A reference to a revision that does not exist becomes 0 in the format and also in
            // the text itself, so this function can write to the paragraph although it is passed
            // as const.
            if (r < 0 || r >= doc->revisions.count || !doc->revisions.items[r]) {
                r = 0;
                instruction[2] = 0;
            }
            Shorts(g)[i] = int16_t(r);
        } else {
            Shorts(g)[i] = reset ? Shorts(base)[i] : int16_t(v);
        }
        return;
    }
    for (int i = 0; i < 5; ++i) {
        if (kByteIds[i] == id) {
            Bytes(g)[i] = reset ? Bytes(base)[i] : uint8_t(v);
            return;
        }
    }
    if (id == kShiftId) {
        g->baselineShift = reset ? base->baselineShift : int8_t(v);
        return;
    }
    for (const CharFlagGroup& grp : kCharFlagGroups) {
        if (grp.id != id || id == 11 || id == 16 || id == 22) continue;
        uint16_t bits;
        // Weight is stored as given, and underline kind 2 becomes 0x20. For the remaining groups
        // any value but 0 turns on the group's bits.
        if (reset) bits = base->attrFlags & grp.bits;
        else if (id == 8) bits = v & 0x000F;
        else if (id == 9) bits = uint16_t((v & 3) << 4);
        else bits = v ? grp.bits : 0;
        g->attrFlags = uint16_t((g->attrFlags & ~grp.bits) | bits);
        return;
    }
    if (id >= 33 && id <= 38) {
        // Ids 33 to 38 are the six extra flags in bit order: id 35 is bit 0x4.
        const uint16_t bit = uint16_t(1u << (id - 33));
        const uint16_t value = reset ? (base->extraFlags & bit) : (v ? bit : 0);
        g->extraFlags = uint16_t((g->extraFlags & ~bit) | value);
        g->extraMask &= uint16_t(~bit);
    }
}

// Walks from the start of the paragraph, so the cost grows with the offset. With out the format is
// stored there and 0 returned; without it the format is interned and its index returned.
int GetCharFormatAt(Document* doc, const Paragraph* para, int unitOffset, CharFormat* out) {
    int pf = para->paraFormat < doc->paraFormats.count ? para->paraFormat : 0;
    int mark = doc->paraFormats.items[pf].markFormat;
    if (mark < 0 || mark >= doc->charFormats.count) mark = 0;
    CharFormat g = doc->charFormats.items[mark];
    uint16_t* text = para->text;
    int pos = 0;
    const int end = unitOffset < para->length ? unitOffset : para->length;
    while (pos < end) {
        // An instruction exactly at the offset is not applied yet, and one cut off by the
        // paragraph's end is ignored.
        if (text[pos] == kEscFormat && pos + kFormatEscUnits <= para->length)
            ApplyFormatInstruction(doc, para, text + pos, &g);
        // Steps over a whole escape at once, so its id and value are not taken for text.
        pos += EscapeUnitsAt(text, pos);
    }
    if (out) {
        *out = g;
        return 0;
    }
    return FindOrAddCharFormat(doc, &g, mark);
}

void SetFieldsNotSet(int16_t* record, int n) {
    for (int i = 0; i < n; ++i) record[i] = kNotSet16;
}

// Leaves in b only what both records share. Once a field is not set, further calls keep it so.
int UnsetDifferingFields(const int16_t* a, int16_t* b, int n) {
    int any = 0;
    for (int i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            b[i] = kNotSet16;
            any = 1;
        }
    }
    return any;
}

// Not set on either side matches any value; FieldsCompatibleSigned does the same with -1 as the
// open value.
int FieldsCompatible(const int16_t* a, const int16_t* b, int n) {
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i] && a[i] != kNotSet16 && b[i] != kNotSet16) return 0;
    return 1;
}

int FieldsCompatibleSigned(const int16_t* a, const int16_t* b, int n) {
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i] && a[i] != -1 && b[i] != -1) return 0;
    return 1;
}

void CopySetFields(const int16_t* source, int16_t* target, int n) {
    for (int i = 0; i < n; ++i)
        if (source[i] != kNotSet16) target[i] = source[i];
}

// Returns b with a marker added for each group that differs. Markers go into b during the loop, so
// they must not overlap the masks of later groups.
uint32_t FlagGroupDiffMask(uint32_t a, uint32_t b, const uint32_t* groupMasks, const uint32_t* markerBits, int n) {
    for (int i = 0; i < n; ++i)
        if ((a ^ b) & groupMasks[i]) b |= markerBits[i];
    return b;
}

int ApplyOverlayToCharFormatIndex(Document* doc, const CharFormat* overlay, int index) {
    if (index < 0 || index >= doc->charFormats.count) index = 0;
    CharFormat f = doc->charFormats.items[index];
    ApplyCharFormatOverlay(overlay, &f);
    const int result = FindOrAddCharFormat(doc, &f, index);
    // Failure comes back as 0x8000 here and not as a negative index, so callers must test for that
    // value.
    return result < 0 ? 0x8000 : result;
}

// The mask names what the target keeps. Style and revision references are not copied at all.
void CopyCharFormatExcept(const CharFormat* source, CharFormat* target, uint32_t mask, int percent) {
    for (int i = 1; i <= 12; ++i)
        if (!(mask & kShortBits[i])) Shorts(target)[i] = Shorts(source)[i];
    // Replaces the plain copy made by the loop above: size 200 at 58 percent gives (11600 + 50) /
    // 100 = 116. Percent 0 counts as 100.
    if (!(mask & kShortBits[2])) {
        if (percent == 0) percent = 100;
        target->westernSize = int16_t((source->westernSize * percent + 50) / 100);
    }
    for (int i = 0; i < 5; ++i)
        if (!(mask & kByteBits[i])) Bytes(target)[i] = Bytes(source)[i];
    if (!(mask & kShiftBit)) target->baselineShift = source->baselineShift;
    for (const CharFlagGroup& g : kCharFlagGroups) {
        if (mask & g.diffBit) continue;
        target->attrFlags = uint16_t((target->attrFlags & ~g.bits) | (source->attrFlags & g.bits));
        // A copied group becomes set in the target even if the source leaves it open, so the
        // source should be a complete format.
        target->attrMask &= uint16_t(~g.maskBit);
    }
    for (int i = 0; i < 4; ++i) {
        if (mask & kExtraBits[i]) continue;
        const uint16_t bit = uint16_t(1u << i);
        target->extraFlags = uint16_t((target->extraFlags & ~bit) | (source->extraFlags & bit));
        target->extraMask &= uint16_t(~bit);
    }
}

// Sizes 200 and 205 both round to 12 points and count as equal. Percent applies to b alone, and 0
// is not read as 100 here.
bool SizeEqualsScaled(const CharFormat* a, const CharFormat* b, int percent) {
    // Whole points of document units: 1200 / 72 units a point.
    const int aPoints = (a->westernSize * 72 + 600) / 1200;
    const int bPoints = (b->westernSize * percent / 100 * 72 + 600) / 1200;
    return aPoints == bPoints;
}

void UnsetDifferingFields4(const int16_t* a, int16_t* b) { UnsetDifferingFields(a, b, 4); }
void CopySetFields4(const int16_t* source, int16_t* target) { CopySetFields(source, target, 4); }

// The format of the first text is the one after the run of instructions at the start, whose length
// goes to units. An empty paragraph gives 0 units and the mark format.
int GetParagraphStartFormat(Document* doc, const Paragraph* para, int* units) {
    int pos = 0;
    while (pos + kFormatEscUnits <= para->length && para->text[pos] == kEscFormat) pos += kFormatEscUnits;
    if (units) *units = pos;
    return GetCharFormatAt(doc, para, pos, nullptr);
}

// Keeps the look of text when the base format changes. If the size was 200 in the old base and is
// 240 in the new one, a reset of the size becomes a fixed 200.
void ResolveResetInstructions(Document* doc, int newBase, int oldBase, Paragraph* para) {
    if (newBase < 0 || newBase >= doc->charFormats.count || oldBase < 0 || oldBase >= doc->charFormats.count) return;
    int32_t n[kCharAttributeCount], o[kCharAttributeCount];
    CharFormatToAttributeArray(&doc->charFormats.items[newBase], n, 0);
    CharFormatToAttributeArray(&doc->charFormats.items[oldBase], o, 0);
    uint16_t* t = para->text;
    for (int pos = 0; pos < para->length; pos += EscapeUnitsAt(t, pos)) {
        if (t[pos] != kEscFormat || pos + kFormatEscUnits > para->length || t[pos + 2] != 0x8000) continue;
        const int id = t[pos + 1] & 0xFF;
        if (id == 0 || id == 11 || id == 16 || id == 22 || id >= kCharAttributeCount) continue;
        // Attributes equal in both bases stay resets and go on following the base. Only the value
        // is overwritten, so the text keeps its length.
        if (n[id] != o[id]) t[pos + 2] = uint16_t(o[id]);
    }
}

// Writes the instructions that turn one format into the other and returns the number of units.
// Attributes open on either side are skipped. The caller's buffer must hold up to 38 instructions:
// two for the style, 15 short fields, five bytes, the shift, nine flag groups and six extra flags.
int BuildCharFormatInstructions(Document* doc, int paraFormat, const CharFormat* from, const CharFormat* to,
                                uint16_t* out) {
    uint16_t* p = out;
    const int style = to->charStyle != kNotSet16 ? to->charStyle : from->charStyle;
    CharFormat current = *from;
    if (from->charStyle != kNotSet16 && to->charStyle != kNotSet16 && from->charStyle != to->charStyle) {
        const CharFormat mark = *GetStyleBaseFormat(doc, -1, paraFormat);
        // Goes back to the mark format first if the text had a style of its own; the new style's
        // format then follows unless it is the mark's.
        if (from->charStyle != mark.charStyle) p = WriteFormatInstruction(0, 0x8000, p);
        if (to->charStyle != mark.charStyle) {
            const int own = to->charStyle < doc->charStyles.count ? doc->charStyles.items[to->charStyle].charFormat : 0;
            p = WriteFormatInstruction(0, own, p);
        }
        // A style instruction replaces the whole format, so the comparisons below must start from
        // what it leaves and not from the old format.
        current = to->charStyle == mark.charStyle ? mark : *GetStyleBaseFormat(doc, style, paraFormat);
    }
    const CharFormat base = *GetStyleBaseFormat(doc, style, paraFormat);

    for (int i = 1; i < 16; ++i) {
        const int16_t c = Shorts(&current)[i], t = Shorts(to)[i];
        // A value equal to the base is written as a reset: with base size 200, a target of 200
        // gives 0x8000 and 240 gives 240. Text written this way follows later changes of the base.
        if (c != kNotSet16 && t != kNotSet16 && c != t)
            p = WriteFormatInstruction(kShortIds[i], t == Shorts(&base)[i] ? 0x8000 : uint16_t(t), p);
    }
    for (int i = 0; i < 5; ++i) {
        const uint8_t c = Bytes(&current)[i], t = Bytes(to)[i];
        if (c != kNotSet8 && t != kNotSet8 && c != t)
            p = WriteFormatInstruction(kByteIds[i], t == Bytes(&base)[i] ? 0x8000 : t, p);
    }
    // The cast keeps a negative shift within one byte: -3 is written as 0xFD and read back as a
    // signed byte. Without it the sign would fill the upper byte.
    if (current.baselineShift != kShiftNotSet && to->baselineShift != kShiftNotSet &&
        current.baselineShift != to->baselineShift)
        p = WriteFormatInstruction(kShiftId, to->baselineShift == base.baselineShift ? 0x8000 : uint16_t(uint8_t(to->baselineShift)), p);

    if (current.attrFlags != to->attrFlags) {
        // These are positions in kCharFlagGroups and set the order in which the instructions
        // appear in the text.
        static const int kOrder[kCharFlagGroupCount] = {0, 1, 3, 4, 5, 6, 2, 7, 8};
        for (int gi : kOrder) {
            const CharFlagGroup& g = kCharFlagGroups[gi];
            if ((current.attrMask & g.maskBit) || (to->attrMask & g.maskBit)) continue;
            const uint16_t tb = to->attrFlags & g.bits;
            if ((current.attrFlags & g.bits) == tb) continue;
            int shift = 0;
            while (!((g.bits >> shift) & 1)) ++shift;
            // The value is moved down to bit 0, as reading expects: underline kind 0x20 is written
            // as 2.
            p = WriteFormatInstruction(g.id, tb == (base.attrFlags & g.bits) ? 0x8000 : tb >> shift, p);
        }
    }
    if (current.extraFlags != to->extraFlags) {
        for (int i = 0; i < 6; ++i) {
            const uint16_t bit = uint16_t(1u << i);
            if ((current.extraMask & bit) || (to->extraMask & bit)) continue;
            const uint16_t tb = to->extraFlags & bit;
            if ((current.extraFlags & bit) == tb) continue;
            p = WriteFormatInstruction(33 + i, tb == (base.extraFlags & bit) ? 0x8000 : tb, p);
        }
    }
    return int(p - out);
}

namespace {

// Texts of the description; the group texts are base ids plus the value.
constexpr uint32_t kTextStyleName = TEXT_ID(16096);
constexpr uint32_t kTextPoints = TEXT_ID(16097);
constexpr uint32_t kTextNoBackground = TEXT_ID(16080);
constexpr uint32_t kTextHyperlink = TEXT_ID(16081);
constexpr uint32_t kTextShiftNone = TEXT_ID(16124);
constexpr uint32_t kTextShiftLowered = TEXT_ID(16125);
constexpr uint32_t kTextShiftRaised = TEXT_ID(16126);
constexpr uint32_t kTextScaling = TEXT_ID(16127);
constexpr uint32_t kTextNoScaling = TEXT_ID(16128);
constexpr uint32_t kTextByteB = TEXT_ID(16129);
constexpr uint32_t kTextByteC = TEXT_ID(16130);
constexpr uint32_t kTextBold = TEXT_ID(16067);    // + 0 or 1
constexpr uint32_t kTextItalic = TEXT_ID(16090);  // + 0 or 1
constexpr uint32_t kLanguageNames = LIST_ID(15621);
// Base texts of the flag groups in table order (0: the group has none of
// its own; weight and italic are described as bold and italic).
constexpr uint32_t kGroupTexts[kCharFlagGroupCount] = {0, TEXT_ID(16069), TEXT_ID(16082), 0, TEXT_ID(16092),
                                                       TEXT_ID(16094), TEXT_ID(16072), TEXT_ID(16074), TEXT_ID(16076)};

// An empty text counts as success, so an attribute without a name does not end the description.
bool Append(wchar_t* buffer, int capacity, const wchar_t* item) {
    return item[0] == 0 || AppendListItem(buffer, capacity, item) != 0;
}

bool AppendText(wchar_t* buffer, int capacity, uint32_t id) {
    wchar_t text[256] = {};
    GetLanguageString(id, text, 256);
    return Append(buffer, capacity, text);
}

// The text of `id` with its one placeholder filled.
template <typename T>
bool AppendFormatted(wchar_t* buffer, int capacity, uint32_t id, T value) {
    wchar_t format[256] = {};
    wchar_t text[512] = {};
    if (GetLanguageString(id, format, 256) == 0) return true;
    // One unit less than the buffer holds is offered, since _snwprintf adds no end mark when the
    // text fills its limit; the zeroed buffer supplies it.
    _snwprintf(text, 511, format, value);
    return Append(buffer, capacity, text);
}

}  // namespace

// Adds one item for each attribute that is set. After the first item that does not fit, ok stays
// false and nothing more is appended; the result is then 0.
int DescribeCharFormat(Document* doc, const CharFormat* f, wchar_t* buffer, int capacity) {
    bool ok = true;
    if (f->charStyle != kNotSet16 && f->charStyle >= 0 && f->charStyle < doc->charStyles.count)
        ok = ok && AppendFormatted(buffer, capacity, kTextStyleName, doc->charStyles.items[f->charStyle].name);
    // Only one font is listed: the western one, else the Asian, else the complex. Size and
    // language are chosen in the same order.
    const int16_t font = f->westernFont != kNotSet16 ? f->westernFont : f->asianFont != kNotSet16 ? f->asianFont : f->complexFont;
    if (font != kNotSet16 && font >= 0 && font < doc->fonts.count) ok = ok && Append(buffer, capacity, doc->fonts.items[font].name);
    const int16_t size = f->westernSize != kNotSet16 ? f->westernSize : f->asianSize != kNotSet16 ? f->asianSize : f->complexSize;
    if (size != kNotSet16) {
        // A size of 175 gives (126000 + 600) / 1200 = 105 and shows as 10.5 with the document's
        // separator; 200 gives 120 and shows as 12.
        const int tenths = (size * 720 + 600) / 1200;  // document units to tenths of a point
        wchar_t number[32], unit[64] = {}, item[128];
        if (tenths % 10) _snwprintf(number, 31, L"%d%lc%d", tenths / 10, wchar_t(doc->decimalSeparator), tenths % 10);
        else _snwprintf(number, 31, L"%d", tenths / 10);
        GetLanguageString(kTextPoints, unit, 64);
        _snwprintf(item, 127, L"%s %s", number, unit);
        ok = ok && Append(buffer, capacity, item);
    }
    // Colour names are looked up in the shared current list, so this document's list has to be
    // selected first.
    SelectDocumentColours(&doc->colours);
    if (f->textColour != kNotSet16) ok = ok && Append(buffer, capacity, GetColourEntry(uint16_t(f->textColour))->name);
    // The stored value is the colour index plus one, which leaves 0 for no background.
    if (f->backgroundColour != kNotSet16) {
        if (f->backgroundColour == 0) ok = ok && AppendText(buffer, capacity, kTextNoBackground);
        else ok = ok && Append(buffer, capacity, GetColourEntry(uint16_t(f->backgroundColour - 1))->name);
    }
    if (f->widthScaling != kNotSet8) {
        if (f->widthScaling == 0) ok = ok && AppendText(buffer, capacity, kTextNoScaling);
        else ok = ok && AppendFormatted(buffer, capacity, kTextScaling, int(f->widthScaling));
    }
    // Both bytes are shown 50 higher than stored, so 30 reads as 80; 0 is not mentioned.
    if (f->attrByteB != kNotSet8 && f->attrByteB != 0) ok = ok && AppendFormatted(buffer, capacity, kTextByteB, f->attrByteB + 50);
    if (f->attrByteC != kNotSet8 && f->attrByteC != 0) ok = ok && AppendFormatted(buffer, capacity, kTextByteC, f->attrByteC + 50);
    if (f->baselineShift != kShiftNotSet) {
        if (f->baselineShift == 0) {
            ok = ok && AppendText(buffer, capacity, kTextShiftNone);
        } else {
            wchar_t format[256] = {}, text[512] = {};
            const int shift = f->baselineShift < 0 ? -f->baselineShift : f->baselineShift;
            if (GetLanguageString(f->baselineShift < 0 ? kTextShiftLowered : kTextShiftRaised, format, 256)) {
                // The shift is shown doubled and without its sign: -8 gives the lowered text with
                // 16.
                _snwprintf(text, 511, format, 2 * shift, int(f->raisedSize));
                ok = ok && Append(buffer, capacity, text);
            }
        }
    }
    if (f->hyperlink != kNotSet16 && f->hyperlink != 0) ok = ok && AppendText(buffer, capacity, kTextHyperlink);
    for (int i = 0; i < kCharFlagGroupCount; ++i) {
        const CharFlagGroup& g = kCharFlagGroups[i];
        if (!kGroupTexts[i] || (f->attrMask & g.maskBit)) continue;
        int shift = 0;
        while (!((g.bits >> shift) & 1)) ++shift;
        // The group's value selects the text: underline kind 0x20 takes the base id plus 2.
        ok = ok && AppendText(buffer, capacity, kGroupTexts[i] + ((f->attrFlags & g.bits) >> shift));
    }
    int bold = -1, italic = -1;
    // The weight decides if it is set, with values above 6 as bold; otherwise extra flag 0x01 and
    // then 0x04 are asked. Italic works alike, and -1 means that nothing is known and nothing is
    // listed.
    if (!(f->attrMask & 0x0001)) bold = (f->attrFlags & kCharWeightBits) > 6;
    else if (!(f->extraMask & 0x01)) bold = (f->extraFlags & 0x01) != 0;
    else if (!(f->extraMask & 0x04)) bold = (f->extraFlags & 0x04) != 0;
    if (!(f->attrMask & 0x0004)) italic = (f->attrFlags & kCharItalic) != 0;
    else if (!(f->extraMask & 0x02)) italic = (f->extraFlags & 0x02) != 0;
    else if (!(f->extraMask & 0x08)) italic = (f->extraFlags & 0x08) != 0;
    if (bold >= 0) ok = ok && AppendText(buffer, capacity, kTextBold + uint32_t(bold));
    if (italic >= 0) ok = ok && AppendText(buffer, capacity, kTextItalic + uint32_t(italic));
    const int16_t language = f->westernLanguage != kNotSet16 ? f->westernLanguage
                             : f->asianLanguage != kNotSet16 ? f->asianLanguage : f->complexLanguage;
    if (language != kNotSet16) {
        int count = 0;
        void* list = LoadLanguageStringList(kLanguageNames, &count);
        const int index = GetLanguageIndex(language);
        if (list && index >= 0 && index < count) ok = ok && Append(buffer, capacity, static_cast<wchar_t**>(list)[index]);
        // The name belongs to the list, so the list may be freed only after the name has been
        // appended.
        FreeLanguageStringList(list);
    }
    return ok ? 1 : 0;
}

// The character's script variant selects the language field: 2 the Asian, 3 the complex and the
// rest the western. A language that is not set is resolved as 0.
int GetCharLanguage(const CharFormat* f, wchar_t c) {
    const int variant = GetScriptVariantOfChar(c, f);
    int language = variant == 2 ? f->asianLanguage : variant == 3 ? f->complexLanguage : f->westernLanguage;
    if (language == kNotSet16) language = 0;
    return GetBaseLanguageId(ResolveLanguageId(language, 0));
}
