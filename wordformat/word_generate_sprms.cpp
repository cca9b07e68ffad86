/*
 * Turns Word formatting properties into lists of modifiers (sprms), each a 16-bit code with
 * operand bytes. The table, paragraph and character generators compare a base record with a wanted
 * one and write what differs, plus a few table values that are always written; the section
 * generator takes its base from ResetSectionProperties. The two mask generators have no base and
 * let mask bits choose most of what is written. All of them send values through an Emitter, which
 * builds operands low byte first and hands them to AddSprm for the caller's list. The version
 * picks codes and operand layouts, with 8 as the main dividing line and 10 for nested revisions.
 * The small functions at the top are free, key and compare callbacks that take an untyped item.
 */
#include "wordformat/word_generate_sprms.h"

#include <cstring>
#include <new>
#include <vector>

#include "base/byte_append.h"
#include "base/byte_order.h"
#include "base/memory.h"
#include "base/string_functions.h"
#include "wordformat/word_list_records.h"
#include "wordformat/word_property_records.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_stylesheet.h"

// Allocates one modifier, fills it from the operand bytes and appends it. Once Add succeeds the
// list holds the modifier and the caller must not free it; if Set or Add fails, it is released
// here and the result is 0, so a failed call leaves nothing for the caller to free.
int AddSprm(WordGrpprl* list, uint16_t code, const std::vector<uint8_t>& operand, int version) {
    WordSprm* sprm = new (std::nothrow) WordSprm;
    if (!sprm || !sprm->Set(code, uint32_t(operand.size()), operand.data(), version) || !list->Add(sprm)) {
        if (sprm) DeleteSprmItem(sprm, 0);
        return 0;
    }
    return 1;
}

// The two strings are freed before the entry because their pointers are read from it. All three
// blocks go back through PoolFree, so an entry and its strings must come from the pool. A null
// entry is ignored.
void FreeStringTableEntry(void* entry, uintptr_t) {
    auto* e = static_cast<WordStringTableEntry*>(entry);
    if (!e) return;
    PoolFree(e->text);
    PoolFree(e->extra);
    PoolFree(e);
}

// The key is the entry's own text pointer, not a copy, so it is valid only as long as the entry
// lives. A null entry gives a null key, which CompareStringTableKeys accepts.
const void* GetStringTableKey(void* entry, uintptr_t) {
    return entry ? static_cast<WordStringTableEntry*>(entry)->text : nullptr;
}

// A null key compares as an empty string, so a missing text and an empty one count as the same
// key.
int CompareStringTableKeys(const void* a, const void* b, uintptr_t) {
    return CompareAnsi(a ? static_cast<const char*>(a) : "", b ? static_cast<const char*>(b) : "");
}

// Both pointers are read without a check, so unlike the string comparison this one must not be
// given a null key. With x = -2147483648 and y = 1, x - y would not fit in 32 bits, while the
// comparisons give -1.
int CompareIntKeys(const void* a, const void* b, uintptr_t) {
    const int32_t x = *static_cast<const int32_t*>(a), y = *static_cast<const int32_t*>(b);
    return x < y ? -1 : x > y ? 1 : 0;  // a difference could overflow
}

void DeleteSprmItem(void* sprm, uintptr_t) { ReleaseSprm(static_cast<WordSprm*>(sprm)); }

void DeleteGrpprlItem(void* list, uintptr_t) { delete static_cast<WordGrpprl*>(list); }

void FreeLevelItem(void* level, uintptr_t) { delete static_cast<Lvl*>(level); }

void DeleteStyleItem(void* style, uintptr_t) { delete static_cast<WordStyle*>(style); }

// For blocks from the general allocator. FreePoolItem is the counterpart for pool blocks, and the
// two must not be swapped.
void FreeBlockItem(void* block, uintptr_t) { FreeMem(block); }

// For collections whose items serve as their own key: the comparison function then gets the item
// pointer itself. Used together with CompareIntKeys, an item would have to begin with its int32_t
// key.
const void* IdentityKey(void* item, uintptr_t) { return item; }

void FreePoolItem(void* block, uintptr_t) {
    if (block) PoolFree(block);
}

namespace {

// Writes modifiers to one list for one version and remembers whether any of them failed. The list
// is borrowed and must outlive the emitter, which is a short-lived local in each generator.
struct Emitter {
    WordGrpprl* list;
    int version;
    // Goes from true to false on the first failure and is never set back, so a generator can check
    // it once at the end instead of after each modifier.
    bool ok = true;
    // When true, nothing more is added after a failure, so the list ends before the modifier that
    // failed. The mask generators clear it, so that one failure costs one modifier and the later
    // ones are still tried.
    bool stopOnFailure = true;

    void Add(uint16_t code, const std::vector<uint8_t>& operand) {
        if (!ok && stopOnFailure) return;
        if (!AddSprm(list, code, operand, version)) ok = false;
    }
    void U8(uint16_t code, uint8_t v) { Add(code, {v}); }
    // Operands are stored low byte first whatever the machine's own order: 0x05A0 becomes A0 05.
    void U16(uint16_t code, uint16_t v) { Add(code, {uint8_t(v), uint8_t(v >> 8)}); }
    void U32(uint16_t code, uint32_t v) { Add(code, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); }
    // With a length byte before the stored bytes.
    void Counted(uint16_t code, const std::vector<uint8_t>& bytes) {
        // The length is a single byte, so callers must keep the stored bytes to 255 or fewer. The
        // cell shading below is split into ranges for this reason.
        std::vector<uint8_t> operand{uint8_t(bytes.size())};
        operand.insert(operand.end(), bytes.begin(), bytes.end());
        Add(code, operand);
    }
};

// The packed size depends on the version, so the result is cut to the n bytes that PackBorder80
// reports. The difference functions compare these packed forms rather than the fields, so two
// borders count as different only if their stored bytes would differ.
std::vector<uint8_t> Packed80(const Brc80& brc, int version) {
    uint8_t b[4];
    uint32_t n = 0;
    PackBorder80(&brc, b, 4, &n, version);
    return std::vector<uint8_t>(b, b + n);
}
std::vector<uint8_t> Packed(const Brc& brc) {
    uint8_t b[8];
    PackBorder(&brc, b, 8, nullptr);
    return std::vector<uint8_t>(b, b + 8);
}
std::vector<uint8_t> Packed(const Shd80& shd) {
    uint8_t b[2];
    PackShading(&shd, b, 2, nullptr);
    return std::vector<uint8_t>(b, b + 2);
}
std::vector<uint8_t> Packed(const Shd& shd) {
    uint8_t b[10];
    PackColorShading(&shd, b, 10, nullptr);
    return std::vector<uint8_t>(b, b + 10);
}
std::vector<uint8_t> Packed(const Dcs& dcs) {
    uint8_t b[2];
    PackDropCap(&dcs, b, 2, nullptr);
    return std::vector<uint8_t>(b, b + 2);
}
std::vector<uint8_t> Packed(const Dttm& d) {
    uint8_t b[4];
    PackDateTime(&d, b, 4, nullptr);
    return std::vector<uint8_t>(b, b + 4);
}
// The 84-byte buffer is an upper limit; the length actually used depends on the version and comes
// back in n.
std::vector<uint8_t> Packed(const Anld& anld, int version) {
    uint8_t b[84];
    uint32_t n = 0;
    PackNumberingDescriptor(&anld, b, 84, &n, version);
    return std::vector<uint8_t>(b, b + n);
}
std::vector<uint8_t> Packed(const Tc& tc, int version) {
    uint8_t b[20];
    uint32_t n = 0;
    PackTc(&tc, b, 20, &n, version);
    return std::vector<uint8_t>(b, b + n);
}

// Builds the operand that records who changed the properties and when. The leading 7 counts the
// bytes after it: one for the mark, two for the author index and four for the packed date.
std::vector<uint8_t> RevisionOperand(uint8_t mark, uint16_t ibst, const Dttm& dttm) {
    std::vector<uint8_t> op{7, mark, uint8_t(ibst), uint8_t(ibst >> 8)};
    std::vector<uint8_t> d = Packed(dttm);
    op.insert(op.end(), d.begin(), d.end());
    return op;
}

void TableDifferences(Emitter& e, const Tap& base, const Tap& tap);

// Writes cell margins for one cell with as few modifiers as possible, by joining sides of equal
// width in one side mask. Stored values {108, 0, 108, 0} mean left and right 108, top and bottom
// 0, and give two modifiers: mask 5 (top, bottom) with 0, then mask 10 (left, right) with 108. If
// against is given, sides equal to it are left out; if it is null, all four sides are written.
void TablePadding(Emitter& e, const Tap& tap, const uint16_t* values, const uint16_t* against, uint16_t code, int cell) {
    // Sides in the order top, left, bottom, right; stored as left, top, right, bottom.
    const int stored[4] = {1, 0, 3, 2};
    // Marks the sides that an earlier modifier has already covered, so each side is written at
    // most once.
    bool written[4] = {};
    for (int s = 0; s < 4; ++s) {
        uint16_t value = values[stored[s]];
        if (written[s] || (against && value == against[stored[s]])) continue;
        uint8_t grfbrc = 0;
        for (int t = s; t < 4; ++t)
            if (!written[t] && values[stored[t]] == value && (!against || values[stored[t]] != against[stored[t]])) {
                grfbrc |= uint8_t(1 << t);
                written[t] = true;
            }
        // The leading 6 counts the bytes that follow. The cell range is half open, from cell up to
        // but not including cell + 1, and the 3 before the width is its unit, the value Word uses
        // for twips.
        e.Add(code, {6, uint8_t(cell), uint8_t(cell + 1), grfbrc, 3, uint8_t(value), uint8_t(value >> 8)});
    }
    (void)tap;
}

// Writes a row's differences from its base. For a tracked change from version 10 on, the order
// carries the meaning: first the base is brought to the old properties, then come the revision
// mark and its flag, and then the changes from old to new. A reader can thus recover the state
// before the revision from whatever stands ahead of the mark.
void TableDifferences(Emitter& e, const Tap& base, const Tap& tap) {
    const int v = e.version;
    const Tap* from = &base;
    if (v >= 10 && base.fPropRMark != tap.fPropRMark) {
        if (tap.fPropRMark && tap.tapOld) TableDifferences(e, base, *tap.tapOld);
        e.Add(0xD667, RevisionOperand(uint8_t(tap.fPropRMark), tap.ibstPropRMark, tap.dttmPropRMark));
        e.U8(0x3668, uint8_t(tap.fPropRMark));
        // From here on the comparison runs against the old properties, because the recursive call
        // has already written the steps that lead from the base to them.
        if (tap.tapOld) from = tap.tapOld.get();
    }
    const Tap& b = *from;
    if (b.jc != tap.jc) e.U16(0x5400, uint16_t(tap.jc));
    if (b.dxaGapHalf != tap.dxaGapHalf) e.U16(0x9602, uint16_t(tap.dxaGapHalf));
    if (b.fCantSplit != tap.fCantSplit) e.U8(0x3403, tap.fCantSplit);
    if (b.fTableHeader != tap.fTableHeader) e.U8(0x3404, tap.fTableHeader);
    bool bordersDiffer = false;
    std::vector<uint8_t> borders;
    // The six borders share one modifier, so a change in one of them means writing all six. From
    // version 8 on, the operand starts with a length of 24, which is six borders of four bytes.
    for (int i = 0; i < 6; ++i) {
        std::vector<uint8_t> nb = Packed80(tap.rgbrcTable[i], v), ob = Packed80(b.rgbrcTable[i], v);
        bordersDiffer |= nb != ob;
        borders.insert(borders.end(), nb.begin(), nb.end());
    }
    if (bordersDiffer) {
        if (v >= 8) borders.insert(borders.begin(), 24);
        e.Add(0xD605, borders);
    }
    if (b.dyaRowHeight != tap.dyaRowHeight) e.U16(0x9407, uint16_t(tap.dyaRowHeight));
    // The table look and a floating table's place would be lost without these.
    if (b.tlp.itl != tap.tlp.itl || b.tlp.flags != tap.tlp.flags) {
        uint8_t look[4];
        PackTlp(&tap.tlp, look, 4, nullptr);
        e.Add(0x740A, std::vector<uint8_t>(look, look + 4));
    }
    // Two positions share one byte, vertical in bits 4 and 5, horizontal in bits 6 and 7. With
    // pcVert 1 and pcHorz 2 the byte is 0x10 | 0x80 = 0x90. If either one changes, both are
    // written.
    if (b.pcVert != tap.pcVert || b.pcHorz != tap.pcHorz) e.U8(0x360D, uint8_t((tap.pcVert & 3) << 4 | (tap.pcHorz & 3) << 6));
    if (b.dxaAbs != tap.dxaAbs) e.U16(0x940E, uint16_t(tap.dxaAbs));
    if (b.dyaAbs != tap.dyaAbs) e.U16(0x940F, uint16_t(tap.dyaAbs));
    if (b.dxaFromText != tap.dxaFromText) e.U16(0x9410, uint16_t(tap.dxaFromText));
    if (b.dyaFromText != tap.dyaFromText) e.U16(0x9411, uint16_t(tap.dyaFromText));
    if (b.dxaFromTextRight != tap.dxaFromTextRight) e.U16(0x941E, uint16_t(tap.dxaFromTextRight));
    if (b.dyaFromTextBottom != tap.dyaFromTextBottom) e.U16(0x941F, uint16_t(tap.dyaFromTextBottom));
    // The count is clamped because it bounds the reads from the fixed cell arrays below. A
    // negative count is treated as no cells.
    const int cells = tap.itcMac < 0 ? 0 : tap.itcMac > kMaxTableCells ? kMaxTableCells : tap.itcMac;
    bool defDiffers = b.itcMac != tap.itcMac;
    // A row of n cells has n + 1 edges, hence the <= here and in the loop that writes them.
    for (int i = 0; i <= cells && !defDiffers; ++i) defDiffers = b.rgdxaCenter[i] != tap.rgdxaCenter[i];
    for (int i = 0; i < cells && !defDiffers; ++i) defDiffers = Packed(b.rgtc[i], v) != Packed(tap.rgtc[i], v);
    if (defDiffers) {
        std::vector<uint8_t> body{uint8_t(cells)};
        for (int i = 0; i <= cells; ++i) AppendU16(&body, uint16_t(tap.rgdxaCenter[i]));
        for (int i = 0; i < cells; ++i) {
            std::vector<uint8_t> tc = Packed(tap.rgtc[i], v);
            body.insert(body.end(), tc.begin(), tc.end());
        }
        std::vector<uint8_t> operand;
        // This modifier has a 16-bit length, and the stored number is one more than the bytes that
        // follow it. For two cells of 20 packed bytes each, the body is 1 + 6 + 40 = 47 bytes and
        // the length word holds 48.
        AppendU16(&operand, uint16_t(body.size() + 1));
        operand.insert(operand.end(), body.begin(), body.end());
        e.Add(0xD608, operand);
    }
    bool shadingDiffers = false;
    for (int i = 0; i < kMaxTableCells && !shadingDiffers; ++i) shadingDiffers = Packed(b.rgshd[i]) != Packed(tap.rgshd[i]);
    if (shadingDiffers) {
        std::vector<uint8_t> all;
        for (int i = 0; i < cells; ++i) {
            std::vector<uint8_t> s = Packed(tap.rgshd[i]);
            all.insert(all.end(), s.begin(), s.end());
        }
        e.Counted(0xD609, all);
    }
    // The table modifiers below belong to version 8 and later, so older output ends here.
    if (v < 8) return;
    bool newShadingDiffers = false;
    for (int i = 0; i < kMaxTableCells && !newShadingDiffers; ++i)
        newShadingDiffers = Packed(b.rgshdNew[i]) != Packed(tap.rgshdNew[i]);
    if (newShadingDiffers) {
        // A cell's colour shading takes 10 bytes, so one length byte can cover 25 cells at most.
        // The row is therefore cut into groups of 22 with a code for each group. A row of 30 cells
        // gives 220 bytes for cells 0 to 21 and 80 for cells 22 to 29; the group starting at 44 is
        // empty and is skipped.
        struct Range { uint16_t code; int first, last; } ranges[3] = {{0xD60C, 44, cells - 1}, {0xD612, 0, 21}, {0xD616, 22, 43}};
        for (const Range& r : ranges) {
            std::vector<uint8_t> shd;
            for (int i = r.first; i <= r.last && i < cells; ++i) {
                std::vector<uint8_t> s = Packed(tap.rgshdNew[i]);
                shd.insert(shd.end(), s.begin(), s.end());
            }
            if (!shd.empty()) e.Counted(r.code, shd);
        }
    }
    bool newBorders = false;
    std::vector<uint8_t> eight;
    for (int i = 0; i < 6; ++i) {
        std::vector<uint8_t> nb = Packed(tap.rgbrcTableNew[i]);
        newBorders |= nb != Packed(b.rgbrcTableNew[i]);
        eight.insert(eight.end(), nb.begin(), nb.end());
    }
    if (newBorders) e.Counted(0xD613, eight);
    // The preferred width is written whether or not it differs from the base, and so are the fit
    // flag and the default margins below.
    e.Add(0xF614, {uint8_t(tap.ftsWidth), uint8_t(tap.wWidth), uint8_t(tap.wWidth >> 8)});
    // The row's own fit: writing it as always on would change rows that are not.
    e.U8(0x3615, uint8_t((tap.rowFlags >> 4) & 1));
    // Each side has its own code, 0xD61A plus the side index. A change in one cell's colour writes
    // that side for the whole row.
    for (int side = 0; side < 4; ++side) {
        bool differs = false;
        for (int i = 0; i < kMaxTableCells && !differs; ++i) differs = b.rgcvCellBorder[i][side] != tap.rgcvCellBorder[i][side];
        if (!differs) continue;
        std::vector<uint8_t> colours{uint8_t(4 * cells)};
        for (int i = 0; i < cells; ++i) {
            uint32_t c = tap.rgcvCellBorder[i][side];
            colours.insert(colours.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)});
        }
        e.Add(uint16_t(0xD61A + side), colours);
    }
    // Cell margins are compared with this row's default margins, not with the base row, so a cell
    // that follows the default adds nothing to the list.
    for (int i = 0; i < cells; ++i) TablePadding(e, tap, tap.rgdxaCellMargin[i], tap.dxaCellMarginDefault, 0xD632, i);
    const uint16_t* d = tap.dxaCellMarginDefault;
    // With all four defaults zero, one modifier with side mask 15 covers every side. Otherwise the
    // null comparison makes TablePadding write all four sides, grouped by width.
    if (d[0] == 0 && d[1] == 0 && d[2] == 0 && d[3] == 0) e.Add(0xD634, {6, 0, 1, 15, 3, 0, 0});
    else TablePadding(e, tap, d, nullptr, 0xD634, 0);
}

// Writes one tab modifier: the deleted positions, then the added positions, then one descriptor
// byte for each added stop. The first byte counts everything after itself: two count bytes, two
// bytes per deletion and three per addition. One deletion and two additions give 2 + 2 + 6 = 10.
// The caller must keep this sum within a byte.
void EmitTabChange(Emitter& e, const int16_t* deleted, size_t d, const Pap& pap, size_t firstAdded, size_t a) {
    std::vector<uint8_t> op{uint8_t(2 + 2 * d + 3 * a), uint8_t(d)};
    for (size_t k = 0; k < d; ++k) AppendU16(&op, uint16_t(deleted[k]));
    op.push_back(uint8_t(a));
    for (size_t k = 0; k < a; ++k) AppendU16(&op, uint16_t(pap.rgdxaTab[firstAdded + k]));
    for (size_t k = 0; k < a; ++k) {
        uint8_t b = 0;
        PackTbd(&pap.rgtbd[firstAdded + k], &b, 1, nullptr);
        op.push_back(b);
    }
    e.Add(0xC60D, op);
}

// Replaces the base's tab stops with those of the paragraph. Fifty deletions and sixty additions
// would need 2 + 100 + 180 = 282 bytes, so they go out as one modifier with 50 deletions (102
// bytes) and one with 60 additions (182 bytes).
void EmitTabs(Emitter& e, const std::vector<int16_t>& deleted, const Pap& pap) {
    const size_t dels = deleted.size(), adds = pap.itbdMac > kMaxTabs ? kMaxTabs : pap.itbdMac;
    // One modifier holds at most 254 operand bytes after its length byte.
    // A longer change is split: first modifiers that only delete, then ones
    // that only add, so that no later deletion takes an added stop.
    if (2 + 2 * dels + 3 * adds <= 254) {
        EmitTabChange(e, deleted.data(), dels, pap, 0, adds);
        return;
    }
    // These are the most entries that fit in one modifier: 126 deletions (2 + 252 = 254 bytes) or
    // 84 additions (2 + 252 = 254 bytes).
    const size_t perDelete = (254 - 2) / 2, perAdd = (254 - 2) / 3;
    for (size_t at = 0; at < dels; at += perDelete)
        EmitTabChange(e, deleted.data() + at, dels - at < perDelete ? dels - at : perDelete, pap, 0, 0);
    for (size_t at = 0; at < adds; at += perAdd) EmitTabChange(e, nullptr, 0, pap, at, adds - at < perAdd ? adds - at : perAdd);
}

// Writes a paragraph's differences from its base. Tracked changes from version 10 on follow the
// same three steps as in TableDifferences: base to old, the mark, then old to new.
void ParagraphDifferences(Emitter& e, const Pap& base, const Pap& pap) {
    const int v = e.version;
    const Pap* from = &base;
    if (v >= 10 && base.fPropRMark != pap.fPropRMark) {
        if (pap.fPropRMark && pap.papOld) ParagraphDifferences(e, base, *pap.papOld);
        e.Add(0xC66F, RevisionOperand(uint8_t(pap.fPropRMark), pap.ibstPropRMark, pap.dttmPropRMark));
        e.U8(0x2664, uint8_t(pap.fPropRMark));
        if (pap.papOld) from = pap.papOld.get();
    }
    const Pap& b = *from;
    // The paragraph that ends a table row carries row properties, so alignment, numbering, tabs,
    // indents and spacing are not written for it.
    const bool row = pap.fTtp != 0;
    if (b.istd != pap.istd) e.U16(0x4600, pap.istd);
    if (!row) {
        if (b.jc != pap.jc) e.U8(0x2403, pap.jc);
        if (b.fKeep != pap.fKeep) e.U8(0x2405, pap.fKeep);
        if (b.fKeepFollow != pap.fKeepFollow) e.U8(0x2406, pap.fKeepFollow);
    }
    if (b.fPageBreakBefore != pap.fPageBreakBefore) e.U8(0x2407, pap.fPageBreakBefore);
    if (!row) {
        // Before version 8 numbering is a descriptor inside the paragraph; from 8 on it is a level
        // and a list index.
        if (v < 8) {
            if (Packed(b.anld, v) != Packed(pap.anld, v)) e.Counted(0xC63E, Packed(pap.anld, v));
            if (b.nLvlAnm != pap.nLvlAnm) e.U8(0x240D, pap.nLvlAnm);
        } else {
            if (b.ilvl != pap.ilvl) e.U8(0x260A, pap.ilvl);
            if (b.ilfo != pap.ilfo) e.U16(0x460B, pap.ilfo);
        }
        if (b.fNoLnn != pap.fNoLnn) e.U8(0x240C, pap.fNoLnn);
        bool tabs = b.itbdMac != pap.itbdMac;
        // Reached with a result still open only if both sides have the same number of stops, so
        // one index serves both arrays.
        for (int i = 0; i < b.itbdMac && i < kMaxTabs && !tabs; ++i)
            tabs = b.rgdxaTab[i] != pap.rgdxaTab[i] || b.rgtbd[i].jc != pap.rgtbd[i].jc || b.rgtbd[i].tlc != pap.rgtbd[i].tlc;
        if (tabs) {
            // Stops are not matched one by one: if anything differs, every base stop is deleted
            // and every wanted stop is added again.
            std::vector<int16_t> deleted(b.rgdxaTab, b.rgdxaTab + (b.itbdMac > kMaxTabs ? kMaxTabs : b.itbdMac));
            EmitTabs(e, deleted, pap);
        }
        if (b.dxaRight != pap.dxaRight) e.U16(0x840E, uint16_t(pap.dxaRight));
        if (b.dxaLeft != pap.dxaLeft) e.U16(0x840F, uint16_t(pap.dxaLeft));
        if (b.dxaLeft1 != pap.dxaLeft1) e.U16(0x8411, uint16_t(pap.dxaLeft1));
        // The line height and its multiple flag form a single four-byte operand, because the
        // height cannot be interpreted without the flag. A change in either writes both.
        if (b.dyaLine != pap.dyaLine || b.fMultLinespace != pap.fMultLinespace)
            e.Add(0x6412, {uint8_t(pap.dyaLine), uint8_t(uint16_t(pap.dyaLine) >> 8), uint8_t(pap.fMultLinespace),
                           uint8_t(uint16_t(pap.fMultLinespace) >> 8)});
        if (b.dyaBefore != pap.dyaBefore) e.U16(0xA413, uint16_t(pap.dyaBefore));
        if (b.dyaAfter != pap.dyaAfter) e.U16(0xA414, uint16_t(pap.dyaAfter));
        if (e.version >= 8 && b.fDyaBeforeAuto != pap.fDyaBeforeAuto) e.U8(0x245B, pap.fDyaBeforeAuto);
        if (e.version >= 8 && b.fDyaAfterAuto != pap.fDyaAfterAuto) e.U8(0x245C, pap.fDyaAfterAuto);
    }
    if (b.dxaAbs != pap.dxaAbs) e.U16(0x8418, uint16_t(pap.dxaAbs));
    if (b.dyaAbs != pap.dyaAbs) e.U16(0x8419, uint16_t(pap.dyaAbs));
    if (b.dxaWidth != pap.dxaWidth) e.U16(0x841A, uint16_t(pap.dxaWidth));
    // Only the upper four bits of flags belong to this modifier; a difference in the lower four is
    // not reported.
    if ((b.flags & 0xF0) != (pap.flags & 0xF0)) e.U8(0x261B, uint8_t(pap.flags & 0xF0));
    if (b.wr != pap.wr) e.U8(0x2423, pap.wr);
    const Brc80* nb[5] = {&pap.brcTop, &pap.brcLeft, &pap.brcBottom, &pap.brcRight, &pap.brcBetween};
    const Brc80* ob[5] = {&b.brcTop, &b.brcLeft, &b.brcBottom, &b.brcRight, &b.brcBetween};
    // The codes run on from 0x6424 in the order of the arrays above, so reordering the arrays
    // would assign borders to the wrong sides. The newer borders further down depend on their
    // order in the same way, starting at 0xC64E.
    for (int i = 0; i < 5; ++i)
        if (Packed80(*ob[i], v) != Packed80(*nb[i], v)) e.Add(uint16_t(0x6424 + i), Packed80(*nb[i], v));
    if (b.fNoAutoHyph != pap.fNoAutoHyph) e.U8(0x242A, pap.fNoAutoHyph);
    if (b.heightWord != pap.heightWord) e.U16(0x442B, pap.heightWord);
    if (Packed(b.dcs) != Packed(pap.dcs)) e.Add(0x442C, Packed(pap.dcs));
    if (Packed(b.shd) != Packed(pap.shd)) e.Add(0x442D, Packed(pap.shd));
    if (b.dyaFromText != pap.dyaFromText) e.U16(0x842E, uint16_t(pap.dyaFromText));
    if (b.dxaFromText != pap.dxaFromText) e.U16(0x842F, uint16_t(pap.dxaFromText));
    if (b.fLocked != pap.fLocked) e.U8(0x2430, pap.fLocked);
    if (b.fWidowControl != pap.fWidowControl) e.U8(0x2431, pap.fWidowControl);
    if (v >= 8) {
        const uint8_t Pap::*asian[6] = {&Pap::fKinsoku, &Pap::fWordWrap, &Pap::fOverflowPunct,
                                        &Pap::fTopLinePunct, &Pap::fAutoSpaceDE, &Pap::fAutoSpaceDN};
        for (int i = 0; i < 6; ++i)
            if (b.*asian[i] != pap.*asian[i]) e.U8(uint16_t(0x2433 + i), pap.*asian[i]);
        if (b.fBiDi != pap.fBiDi) e.U8(0x2441, pap.fBiDi);
        if (b.fContextualSpacing != pap.fContextualSpacing) e.U8(0x246D, pap.fContextualSpacing);
        if (b.wAlignFont != pap.wAlignFont) e.U16(0x4439, pap.wAlignFont);
        if ((b.textFlow & 7) != (pap.textFlow & 7)) e.U16(0x443A, uint16_t(pap.textFlow & 7));
        if (Packed(b.anld, v) != Packed(pap.anld, v)) e.Counted(0xC63E, Packed(pap.anld, v));
        if (b.nLvlAnm != pap.nLvlAnm && b.ilvl == pap.ilvl) e.U8(0x260A, pap.ilvl);
        // Versions 8 and 9 get the mark, author and date in one modifier. The nested form with the
        // old properties is written only from version 10 on, so here the comparison is still
        // against the plain base.
        if ((v == 8 || v == 9) && b.fPropRMark != pap.fPropRMark)
            e.Add(0xC63F, RevisionOperand(uint8_t(pap.fPropRMark), pap.ibstPropRMark, pap.dttmPropRMark));
        if (b.lvl != pap.lvl) e.U8(0x2640, pap.lvl);
        // The numbering before a revision would be lost without it.
        {
            uint8_t was[128], now[128];
            PackNumberRevision(&b.numrm, was, 128, nullptr);
            PackNumberRevision(&pap.numrm, now, 128, nullptr);
            if (std::memcmp(was, now, 128) != 0) e.Counted(0xC645, std::vector<uint8_t>(now, now + 128));
        }
        if (b.fUsePgsuSettings != pap.fUsePgsuSettings) e.U8(0x2447, pap.fUsePgsuSettings);
        if (b.fAdjustRight != pap.fAdjustRight) e.U8(0x2448, pap.fAdjustRight);
        if (Packed(b.shdNew) != Packed(pap.shdNew)) e.Counted(0xC64D, Packed(pap.shdNew));
        const Brc* nn[6] = {&pap.brcTopNew, &pap.brcLeftNew, &pap.brcBottomNew, &pap.brcRightNew, &pap.brcBetweenNew,
                            &pap.brcBarNew};
        const Brc* on[6] = {&b.brcTopNew, &b.brcLeftNew, &b.brcBottomNew, &b.brcRightNew, &b.brcBetweenNew, &b.brcBarNew};
        for (int i = 0; i < 6; ++i)
            if (Packed(*on[i]) != Packed(*nn[i])) e.Counted(uint16_t(0xC64E + i), Packed(*nn[i]));
    }
    if (b.fInTable != pap.fInTable) e.U8(0x2416, pap.fInTable);
    if (b.fTtp != pap.fTtp) e.U8(0x2417, pap.fTtp);
    if (v >= 8) {
        if (b.fInnerTableCell != pap.fInnerTableCell) e.U8(0x244B, pap.fInnerTableCell);
        if (b.fInnerTtp != pap.fInnerTtp) e.U8(0x244C, pap.fInnerTtp);
        if (b.itap != pap.itap) e.U32(0x6649, uint32_t(pap.itap));
    }
}

// Gives the operand for a property that a style can also set. With toggleForm nonzero it is the
// plain 0 or 1. Otherwise it is 0x81, which in Word's format means the opposite of the style's
// value; this works because callers use it only when the bit differs from the base.
uint8_t Toggle(bool bit, int toggleForm) { return toggleForm ? uint8_t(bit) : 0x81; }

// Writes a text run's differences from its base, with the same order for tracked changes as the
// paragraph and table versions. Many properties are single bits in shared bytes, so these are
// compared bit by bit or under a mask, and a change in a neighbouring bit does not trigger a
// modifier.
void CharacterDifferences(Emitter& e, const Chp& base, const Chp& chp, int toggleForm) {
    const int v = e.version;
    const Chp* from = &base;
    if (v >= 10 && base.fPropMark != chp.fPropMark) {
        if (chp.fPropMark && chp.chpOld) CharacterDifferences(e, base, *chp.chpOld, toggleForm);
        e.Add(0xCA89, RevisionOperand(uint8_t(chp.fPropMark), uint16_t(chp.ibstPropRMark), chp.dttmPropRMark));
        e.U8(0x2A83, uint8_t(chp.fPropMark));
        if (chp.chpOld) from = chp.chpOld.get();
    }
    const Chp& b = *from;
    auto bit = [](uint32_t field, int n) { return ((field >> n) & 1) != 0; };
    if (bit(b.byte0, 2) != bit(chp.byte0, 2)) e.U8(0x0800, bit(chp.byte0, 2));
    if (bit(b.byte1, 0) != bit(chp.byte1, 0)) e.U8(0x0801, bit(chp.byte1, 0));
    if (b.istd != chp.istd) e.U16(0x4A30, chp.istd);
    if (bit(b.byte0, 4) != bit(chp.byte0, 4)) e.U8(0x0802, bit(chp.byte0, 4));
    if (b.fcPic != chp.fcPic) {
        uint32_t fc = uint32_t(chp.fcPic);
        // The code is the same for all versions but the layout is not: before version 8 a count
        // byte of 4 precedes the picture position.
        if (v < 8) e.Add(0x6A03, {4, uint8_t(fc), uint8_t(fc >> 8), uint8_t(fc >> 16), uint8_t(fc >> 24)});
        else e.U32(0x6A03, fc);
    }
    if (bit(b.byte1, 0) != bit(chp.byte1, 0)) {
        e.U16(0x4804, uint16_t(chp.ibstRMark));
        e.Add(0x6805, Packed(chp.dttmRMark));
    }
    if (bit(b.byte1, 6) != bit(chp.byte1, 6)) e.U8(0x0806, bit(chp.byte1, 6));
    if (bit(b.byte1, 7) != bit(chp.byte1, 7)) e.U8(0x080A, bit(chp.byte1, 7));
    if (v >= 8 && bit(b.highlight, 5) != bit(chp.highlight, 5)) e.U8(0x2A0C, uint8_t(chp.highlight & 0x1F));
    // Outline and shadow too: a list without them would lose them.
    struct ToggleBit { uint16_t code; int byte; int n; } toggles[] = {
        {0x0835, 0, 0}, {0x0836, 0, 1}, {0x0837, 1, 2}, {0x0838, 0, 3}, {0x0839, 1, 4},
        {0x083A, 0, 5}, {0x083B, 0, 6}, {0x083C, 0, 7}};
    // The table's second column selects byte1 when it is nonzero and byte0 otherwise, and the
    // third is the bit number there. These properties can be switched by a style, so their value
    // goes through Toggle.
    for (const ToggleBit& t : toggles) {
        uint8_t ob = t.byte ? b.byte1 : b.byte0, nb = t.byte ? chp.byte1 : chp.byte0;
        if (bit(ob, t.n) != bit(nb, t.n)) e.U8(t.code, Toggle(bit(nb, t.n), toggleForm));
    }
    // The form of the font modifier that Word 6/95 numbers.
    if (v < 8 && b.ftc != chp.ftc) e.U16(0x483D, chp.ftc);
    // The value sits in bits 3 to 6 and is shifted down for the operand: a byte22 of 0x10 is
    // written as 2.
    if ((b.byte22 & 0x78) != (chp.byte22 & 0x78)) e.U8(0x2A3E, uint8_t((chp.byte22 >> 3) & 0xF));
    if (b.dxaSpace != chp.dxaSpace) e.U16(0x8840, uint16_t(chp.dxaSpace));
    if (v < 8 && b.lid != chp.lid) e.U16(0x4A41, chp.lid);
    if ((b.byte23 & 0x1F) != (chp.byte23 & 0x1F)) e.U8(0x2A42, uint8_t(chp.byte23 & 0x1F));
    if (b.hps != chp.hps) e.U16(0x4A43, chp.hps);
    if (b.hpsPos != chp.hpsPos) e.U16(0x4845, uint16_t(chp.hpsPos));
    if ((b.byte22 & 7) != (chp.byte22 & 7)) e.U8(0x2A48, uint8_t(chp.byte22 & 7));
    // Word 6/95 files set these fonts too (their numbers 111 to 113).
    if (v >= 8 && (b.ftcAscii != chp.ftcAscii || b.ftc != chp.ftc)) e.U16(0x4A4F, chp.ftcAscii);
    if (b.ftcFE != chp.ftcFE) e.U16(0x4A50, chp.ftcFE);
    if (b.ftcOther != chp.ftcOther) e.U16(0x4A51, chp.ftcOther);
    if (v >= 8 && b.wCharScale != chp.wCharScale) e.U16(0x4852, chp.wCharScale);
    if (bit(b.word2, 2) != bit(chp.word2, 2)) e.U8(0x2A53, bit(chp.word2, 2));
    // Embossed and engraved text would be lost without these.
    if (bit(b.word2, 0) != bit(chp.word2, 0)) e.U8(0x0858, bit(chp.word2, 0));
    if (bit(b.word2, 1) != bit(chp.word2, 1)) e.U8(0x0854, bit(chp.word2, 1));
    if (bit(b.byte1, 1) != bit(chp.byte1, 1)) e.U8(0x0855, bit(chp.byte1, 1));
    if (bit(b.byte1, 3) != bit(chp.byte1, 3)) e.U8(0x0856, bit(chp.byte1, 3));
    if ((v == 8 || v == 9) && b.fPropMark != chp.fPropMark)
        e.Add(0xCA57, RevisionOperand(uint8_t(chp.fPropMark), uint16_t(chp.ibstPropRMark), chp.dttmPropRMark));
    if (bit(b.byte0, 2) != bit(chp.byte0, 2)) {
        if (v < 8) {
            e.U16(0x4804, uint16_t(chp.ibstRMarkDel));
            e.Add(0x6805, Packed(chp.dttmRMarkDel));
        } else {
            e.U16(0x4863, uint16_t(chp.ibstRMarkDel));
            e.Add(0x6864, Packed(chp.dttmRMarkDel));
        }
    }
    if (v < 8 && ((b.highlight & 0x3F) != (chp.highlight & 0x3F)))
        e.Add(0x2A0C, {uint8_t(chp.byte23 & 0x1F), uint8_t(chp.highlight & 0x1F)});
    if (Packed80(b.brc, v) != Packed80(chp.brc, v)) e.Add(0x6865, Packed80(chp.brc, v));
    if (Packed(b.shd) != Packed(chp.shd)) e.Add(0x4866, Packed(chp.shd));
    if (b.cpg != chp.cpg) e.U16(0x486B, chp.cpg);
    if (b.lidDefault != chp.lidDefault) e.U16(0x486D, chp.lidDefault);
    if (b.lidFE != chp.lidFE) e.U16(0x486E, chp.lidFE);
    if (b.lidBi != chp.lidBi) e.U16(0x485F, chp.lidBi);
    if (bit(b.bidi, 2) != bit(chp.bidi, 2)) e.U8(0x085A, bit(chp.bidi, 2));
    if (b.cv != chp.cv) e.U32(0x6870, chp.cv);
    if (Packed(b.shdNew) != Packed(chp.shdNew)) e.Counted(0xCA71, Packed(chp.shdNew));
    if (b.idctHint != chp.idctHint) e.U8(0x286F, chp.idctHint);
    if (b.ftcBi != chp.ftcBi) e.U16(0x4A5E, chp.ftcBi);
    if (b.hpsBi != chp.hpsBi) e.U16(0x4A61, chp.hpsBi);
    if (bit(b.bidi, 0) != bit(chp.bidi, 0)) e.U8(0x085C, Toggle(bit(chp.bidi, 0), toggleForm));
    if (bit(b.bidi, 1) != bit(chp.bidi, 1)) e.U8(0x085D, Toggle(bit(chp.bidi, 1), toggleForm));
}

}  // namespace

// Appends to the list without clearing it, because GenerateParagraphSprms calls it after writing
// the paragraph's own modifiers. A caller that wants only table modifiers must pass an empty list.
// On failure the result is 0, and modifiers added before the failure stay in the list.
int GenerateTableSprms(const Tap* base, const Tap* tap, WordGrpprl* list, int version) {
    if (!base || !tap || !list) return 0;
    Emitter e{list, version};
    TableDifferences(e, *base, *tap);
    return e.ok;
}

// Clears the list, writes the paragraph's modifiers and, for the end of a row in an outer or
// nested table, adds the row's table modifiers behind them. If the paragraph part fails, the table
// part is not started. With a null argument the list is left as it was.
int GenerateParagraphSprms(const Pap* base, const Pap* pap, WordGrpprl* list, int version) {
    if (!base || !pap || !list) return 0;
    list->Clear();
    Emitter e{list, version};
    ParagraphDifferences(e, *base, *pap);
    if (!e.ok) return 0;
    if (pap->fTtp || pap->fInnerTtp) return GenerateTableSprms(&base->tap, &pap->tap, list, version);
    return 1;
}

// The base should be the properties the run gets from its styles when toggleForm is 0, since the
// 0x81 operands are then resolved against the style's values.
int GenerateCharacterSprms(const Chp* base, const Chp* chp, WordGrpprl* list, int version, int toggleForm) {
    if (!base || !chp || !list) return 0;
    list->Clear();
    Emitter e{list, version};
    CharacterDifferences(e, *base, *chp, toggleForm);
    return e.ok;
}

int GenerateSectionSprms(const Sep* sep, uint16_t resetLid, WordGrpprl* list, int version) {
    if (!sep || !list) return 0;
    list->Clear();
    // Sections have no base argument. They are compared with the reset values for resetLid, so
    // that language must be the one a reader resets with, or values left out here would come back
    // different.
    Sep b;
    ResetSectionProperties(&b, resetLid);
    Emitter e{list, version};
    const Sep& s = *sep;
    if (b.iHeadingPgn != s.iHeadingPgn) e.U8(0x3001, s.iHeadingPgn);
    if (b.dmBinFirst != s.dmBinFirst) e.U16(0x5007, s.dmBinFirst);
    if (b.dmBinOther != s.dmBinOther) e.U16(0x5008, s.dmBinOther);
    if (b.bkc != s.bkc) e.U8(0x3009, s.bkc);
    if (b.fTitlePage != s.fTitlePage) e.U8(0x300A, s.fTitlePage);
    if (b.fPgnRestart != s.fPgnRestart) e.U8(0x3011, s.fPgnRestart);
    if (b.grpfIhdt != s.grpfIhdt) e.U8(0x3014, s.grpfIhdt);
    if (b.dyaHdrTop != s.dyaHdrTop) e.U16(0xB017, uint16_t(s.dyaHdrTop));
    if (b.dyaHdrBottom != s.dyaHdrBottom) e.U16(0xB018, uint16_t(s.dyaHdrBottom));
    // A section that restarts its numbering states its first page number even when it equals the
    // default.
    if (b.pgnStart != s.pgnStart || s.fPgnRestart) e.U16(0x501C, s.pgnStart);
    if (b.dmOrientPage != s.dmOrientPage) e.U8(0x301D, s.dmOrientPage);
    if (version >= 8 && b.wTextFlow != s.wTextFlow) e.U16(0x5033, s.wTextFlow);
    // The line grid, which the importer reads back (Word 97 on).
    if (version >= 8 && b.clm != s.clm) e.U16(0x5032, s.clm);
    if (version >= 8 && b.dyaLinePitch != s.dyaLinePitch) e.U16(0x9031, uint16_t(s.dyaLinePitch));
    // Page size, margins and gutter are written every time, so they do not depend on the reset
    // values.
    e.U16(0xB01F, uint16_t(s.xaPage));
    e.U16(0xB020, uint16_t(s.yaPage));
    e.U16(0xB021, uint16_t(s.dxaLeft));
    e.U16(0xB022, uint16_t(s.dxaRight));
    e.U16(0x9023, uint16_t(s.dyaTop));
    e.U16(0x9024, uint16_t(s.dyaBottom));
    e.U16(0xB025, s.dzaGutter);
    if (b.ccolM1 != s.ccolM1) e.U16(0x500B, uint16_t(s.ccolM1));
    // The common column spacing matters only with two or more columns; ccolM1 is the number of
    // columns less one.
    if (s.ccolM1 > 0 && b.dxaColumns != s.dxaColumns) e.U16(0x900C, uint16_t(s.dxaColumns));
    if (b.fLBetween != s.fLBetween) e.U8(0x3019, s.fLBetween);
    if (b.fEvenlySpaced != s.fEvenlySpaced) e.U8(0x3005, s.fEvenlySpaced);
    // Columns of unequal width are listed one by one. The last column gets a width but no spacing,
    // as nothing follows it: with ccolM1 = 1 there are two widths and one spacing.
    if (!s.fEvenlySpaced) {
        for (int i = 0; i <= s.ccolM1 && i < kMaxSectionColumns; ++i) {
            // The low half of a slot is the width and the high half the spacing after it.
            // 0x02D01000 gives a width of 0x1000 (4096) and a spacing of 0x02D0 (720).
            uint32_t slot = s.rgdxaColumnWidthSpacing[i];
            e.Add(0xF203, {uint8_t(i), uint8_t(slot), uint8_t(slot >> 8)});
            if (i < s.ccolM1) e.Add(0xF204, {uint8_t(i), uint8_t(slot >> 16), uint8_t(slot >> 24)});
        }
    }
    if (version >= 8) {
        const Brc80* nb[4] = {&s.brcTop, &s.brcLeft, &s.brcBottom, &s.brcRight};
        const Brc80* ob[4] = {&b.brcTop, &b.brcLeft, &b.brcBottom, &b.brcRight};
        for (int i = 0; i < 4; ++i)
            if (Packed80(*ob[i], version) != Packed80(*nb[i], version)) e.Add(uint16_t(0x702B + i), Packed80(*nb[i], version));
    }
    return e.ok;
}

// Writes the properties picked by the mask, with their current values and no comparison. It
// appends to the list without clearing it. Single failures are passed over, so a result of 1 says
// only that both pointers were given, not that every modifier was stored.
int GenerateParagraphSprmsByMask(uint32_t mask, const Pap* pap, WordGrpprl* list, int version) {
    if (!pap || !list) return 0;
    Emitter e{list, version};
    e.stopOnFailure = false;
    const Pap& p = *pap;
    // Numbering is written as a pair, and the caller chooses whether level or list index comes
    // first. Before version 8 the order has no effect, as the pair there is the descriptor and its
    // level.
    auto numbering = [&](bool levelFirst) {
        if (version < 8) {
            e.Counted(0xC63E, Packed(p.anld, version));
            e.U8(0x240D, p.nLvlAnm);
        } else if (levelFirst) {
            e.U8(0x260A, p.ilvl);
            e.U16(0x460B, p.ilfo);
        } else {
            e.U16(0x460B, p.ilfo);
            e.U8(0x260A, p.ilvl);
        }
    };
    const bool list8 = mask & (0x400000 | 0x800000);
    if (mask & 0x2000) e.U8(0x2403, p.jc);
    if (mask & 0x100000) e.U8(0x2405, p.fKeep);
    if (mask & 0x40000) e.U8(0x2406, p.fKeepFollow);
    if (mask & 0x20000) e.U8(0x2407, p.fPageBreakBefore);
    if (list8) numbering(false);
    if (mask & 0x200) numbering(true);
    if (mask & 0x100) {
        // With no base there are no stops to delete, so this only adds the paragraph's own stops,
        // split over several modifiers if they do not fit in one.
        EmitTabs(e, {}, p);
    }
    if (mask & 0x2) e.U16(0x840E, uint16_t(p.dxaRight));
    // The list bits also bring in the left and first-line indents. They are placed after the
    // numbering because modifiers take effect in order, so the paragraph's own indents have the
    // last word.
    if ((mask & 0x1) || list8) e.U16(0x840F, uint16_t(p.dxaLeft));
    if ((mask & 0x4) || list8 || (version < 8 && (mask & 0x200))) e.U16(0x8411, uint16_t(p.dxaLeft1));
    if (mask & 0x20)
        e.Add(0x6412, {uint8_t(p.dyaLine), uint8_t(uint16_t(p.dyaLine) >> 8), uint8_t(p.fMultLinespace),
                       uint8_t(uint16_t(p.fMultLinespace) >> 8)});
    if (mask & 0x8) e.U16(0xA413, uint16_t(p.dyaBefore));
    if (mask & 0x10) e.U16(0xA414, uint16_t(p.dyaAfter));
    if (mask & 0x1000) {
        const Brc80* b[5] = {&p.brcTop, &p.brcLeft, &p.brcBottom, &p.brcRight, &p.brcBetween};
        for (int i = 0; i < 5; ++i) e.Add(uint16_t(0x6424 + i), Packed80(*b[i], version));
    }
    if (mask & 0x4000) e.U8(0x242A, p.fNoAutoHyph);
    if (mask & 0x800) e.Add(0x442C, Packed(p.dcs));
    // Shading has no mask bit and is written on every call; from version 8 on, the colour form is
    // added below as well.
    e.Add(0x442D, Packed(p.shd));
    if (mask & 0x200000) e.U8(0x2431, p.fWidowControl);
    if (mask & 0x80000) e.U8(0x2640, p.lvl);
    if (version >= 8) {
        if (mask & 0x1000000) e.U8(0x2441, p.fBiDi);
        // The same mask bit has already written the older border form above; from version 8 on
        // both forms are in the list.
        if (mask & 0x1000) {
            const Brc* b[5] = {&p.brcTopNew, &p.brcLeftNew, &p.brcBottomNew, &p.brcRightNew, &p.brcBetweenNew};
            for (int i = 0; i < 5; ++i) e.Counted(uint16_t(0xC64E + i), Packed(*b[i]));
        }
        e.Counted(0xC64D, Packed(p.shdNew));
    }
    return 1;
}

// The counterpart for text runs, with the same rules on appending, failures and the result. On/off
// properties are written as plain 0 or 1 and never as 0x81, since there is no base to be the
// opposite of.
int GenerateCharacterSprmsByMask(uint32_t mask, const Chp* chp, WordGrpprl* list, int version) {
    if (!chp || !list) return 0;
    Emitter e{list, version};
    e.stopOnFailure = false;
    const Chp& c = *chp;
    auto bit = [](uint32_t field, int n) { return uint8_t((field >> n) & 1); };
    if (mask & 0x80) e.U8(0x0835, bit(c.byte0, 0));
    if (mask & 0x800) e.U8(0x0836, bit(c.byte0, 1));
    if (mask & 0x1000) e.U8(0x0837, bit(c.byte1, 2));
    if (mask & 0x4000) e.U8(0x083A, bit(c.byte0, 5));
    if (mask & 0x2000) e.U8(0x083B, bit(c.byte0, 6));
    if (mask & 0x40000) e.U8(0x083C, bit(c.byte0, 7));
    if (version < 8 && (mask & 0x1)) e.U16(0x483D, c.ftc);
    if (mask & 0x300) e.U8(0x2A3E, uint8_t((c.byte22 >> 3) & 0xF));
    if (mask & 0x8) e.U16(0x8840, uint16_t(c.dxaSpace));
    if (version < 8 && (mask & 0x200000)) e.U16(0x4A41, c.lid);
    if (mask & 0x4) e.U8(0x2A42, uint8_t(c.byte23 & 0x1F));
    if (mask & 0x2) e.U16(0x4A43, c.hps);
    // Either of the two bits writes both the raised or lowered position and the script setting in
    // the low three bits of byte22.
    if (mask & 0x60) {
        e.U16(0x4845, uint16_t(c.hpsPos));
        e.U8(0x2A48, uint8_t(c.byte22 & 7));
    }
    // From version 8 on one mask bit sets two fonts, where older versions have the single font
    // written above. The East Asian and right-to-left fonts have mask bits of their own below.
    if (version >= 8 && (mask & 0x1)) {
        e.U16(0x4A4F, c.ftcAscii);
        e.U16(0x4A51, c.ftcOther);
    }
    if (version >= 8 && (mask & 0x10)) e.U16(0x4852, c.wCharScale);
    if (mask & 0x8000) {
        if (version < 8) e.Add(0x2A0C, {uint8_t(c.byte23 & 0x1F), uint8_t(c.highlight & 0x1F)});
        else e.Add(0x4866, Packed(c.shd));
    }
    if (version >= 8) {
        if (mask & 0x200000) e.U16(0x486D, c.lidDefault);
        // The colour bit has already written the palette index from byte23; from version 8 on the
        // full colour value follows it, so a reader that applies both ends with the full value.
        if (mask & 0x4) e.U32(0x6870, c.cv);
        if (mask & 0x8000) e.Counted(0xCA71, Packed(c.shdNew));
        if (mask & 0x400000) e.U16(0x486E, c.lidFE);
        if (mask & 0x800000) e.U16(0x4A50, c.ftcFE);
        if (mask & 0x2000000) e.U16(0x485F, c.lidBi);
        if (mask & 0x4000000) e.U16(0x4A5E, c.ftcBi);
        if (mask & 0x8000000) e.U16(0x4A61, c.hpsBi);
        if (mask & 0x40000000) e.U8(0x085C, bit(c.bidi, 0));
        if (mask & 0x80000000) e.U8(0x085D, bit(c.bidi, 1));
    }
    return 1;
}
