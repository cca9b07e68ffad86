/*
 * Applies Word property modifiers, known as sprms, to the formatting records of a document.
 * ApplySprmBytes walks a raw byte list and ApplyAllSprms a parsed one; both hand each modifier to
 * ApplySprm, whose group number selects the record to change and the handler that switches on the
 * full code. Some handlers lead back into this path, because a style, an operand or the Data
 * stream can hold a further list of modifiers. Records are changed in place, so order matters: a
 * later modifier overrides an earlier one, and relative ones build on the value they find. The two
 * walkers ignore the result of a single modifier, so one that is not applied does not stop those
 * after it.
 */
#include "wordformat/word_apply_sprm.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "base/byte_order.h"
#include "base/compound_stream.h"
#include "wordformat/word_picture_header.h"
#include "wordformat/word_property_records.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_sprm_operand.h"
#include "wordformat/word_stream_bytes.h"
#include "wordformat/word_stylesheet.h"

namespace {

using Operand = SprmOperand;

// Bits count from 0 at the low end. The helper clears as well as sets, so a modifier can switch
// off what a style switched on: 0x05 with bit 2 off becomes 0x01.
void SetBit8(uint8_t* field, int bit, bool on) { *field = uint8_t(on ? (*field | (1 << bit)) : (*field & ~(1 << bit))); }
void SetBit16(uint16_t* field, int bit, bool on) {
    *field = uint16_t(on ? (*field | (1 << bit)) : (*field & ~(1 << bit)));
}

// The tab stops of a paragraph: a deletion by position with a tolerance,
// then the merge of the added stops, at most 64 kept.
// Plain values, so that a list of them on the stack is not filled first.
struct TabStop {
    int16_t x;
    uint8_t jc, tlc, reserved;
    // Rebuilds the descriptor for storing. The reserved byte travels along, so a stop that no
    // modifier touches goes back with the value it came with.
    Tbd Descriptor() const { return Tbd{jc, tlc, reserved}; }
};
TabStop MakeTabStop(int16_t x, const Tbd& tbd) { return TabStop{x, tbd.jc, tbd.tlc, tbd.reserved}; }

// A list of stops on the stack: a paragraph holds at most 64, a modifier
// adds at most 255.
struct TabStops {
    // The merge in ChangeTabs writes at most one stop for each stop it reads, so this sum also
    // holds the merged list before StoreTabs cuts it.
    static constexpr uint32_t kCapacity = kMaxTabs + 255;
    TabStop items[kCapacity];
    uint32_t count = 0;
    // A stop that finds the list full is dropped without a signal.
    void Add(const TabStop& t) {
        if (count < kCapacity) items[count++] = t;
    }
};

void StoreTabs(Pap* pap, const TabStops& tabs) {
    // The cut comes after the merge and keeps the front of the list. With 60 stops kept and 10 new
    // ones between them, 70 arrive, 64 are stored and the last six are lost.
    const uint32_t n = tabs.count < uint32_t(kMaxTabs) ? tabs.count : uint32_t(kMaxTabs);
    for (uint32_t i = 0; i < n; ++i) {
        pap->rgdxaTab[i] = tabs.items[i].x;
        pap->rgtbd[i] = tabs.items[i].Descriptor();
    }
    // Slots past the new count are cleared, so a paragraph that loses stops keeps no stale
    // positions or descriptors behind itbdMac.
    for (uint32_t i = n; i < uint32_t(kMaxTabs); ++i) {
        pap->rgdxaTab[i] = 0;
        ResetTbd(&pap->rgtbd[i]);
    }
    pap->itbdMac = uint16_t(n);
}

// The operand holds a length byte, a deletion count, the positions to delete, their tolerances if
// withClose is set, then a count of additions, their positions and one descriptor byte for each.
// With two deletions and tolerances, positions start at byte 2, tolerances at 6, and the count of
// additions is at 10. The work is done on stack copies; pap changes in StoreTabs at the end.
int ChangeTabs(const Operand& op, Pap* pap, bool withClose) {
    uint32_t at = 1;
    uint32_t del = op.U8(at++);
    // Counts that run past the operand are used as far as its bytes go.
    uint32_t each = withClose ? 4 : 2;
    if (del * each > op.Left(at)) del = op.Left(at) / each;
    TabStops tabs;
    // The stored count is limited before it is used as an index, because a larger itbdMac would
    // read beyond the two tab arrays.
    const uint32_t current = pap->itbdMac < kMaxTabs ? pap->itbdMac : kMaxTabs;
    for (uint32_t i = 0; i < current; ++i) tabs.Add(MakeTabStop(pap->rgdxaTab[i], pap->rgtbd[i]));
    if (del) {
        uint32_t kept = 0;
        for (uint32_t i = 0; i < tabs.count; ++i) {
            const TabStop& t = tabs.items[i];
            bool gone = false;
            for (uint32_t k = 0; k < del && !gone; ++k) {
                // Held as int, so adding or subtracting the tolerance cannot wrap at 16 bits.
                // Position 720 with tolerance 25 removes stops from 695 to 745, both ends
                // included.
                int d = op.I16(at + 2 * k);
                if (withClose) {
                    int close = op.I16(at + 2 * del + 2 * k);
                    gone = d - close <= t.x && t.x <= d + close;
                } else {
                    // Without stored tolerances a fixed 30 applies, ends included: deleting 720
                    // removes a stop at 750 but leaves one at 751.
                    gone = t.x - 30 <= d && d <= t.x + 30;
                }
            }
            // Survivors move down within the same array. The write index never passes the read
            // index, so no unread stop is overwritten, and the order that the merge needs is kept.
            if (!gone) tabs.items[kept++] = t;
        }
        tabs.count = kept;
    }
    at += del * each;
    uint32_t add = op.U8(at++);
    // An addition takes three bytes, two for the position and one for the descriptor, so 14 bytes
    // left allow four additions.
    if (add * 3 > op.Left(at)) add = op.Left(at) / 3;
    if (add) {
        TabStops added;
        for (uint32_t k = 0; k < add; ++k) {
            Tbd tbd;
            // Descriptors are not interleaved with the positions: they start after the last one,
            // hence the 2 * add.
            UnpackTbd(&tbd, op.At(at + 2 * add + k), 1);
            added.Add(MakeTabStop(op.I16(at + 2 * k), tbd));
        }
        // Merges two lists that must both be ascending. An added stop more than 30 below the
        // current one goes in first, one within 30 replaces it, otherwise the current stop stays.
        // Stored 720 and 1440 with added 700 and 2000 give 700, 1440, 2000, where 700 has the
        // added descriptor.
        TabStops merged;
        uint32_t k = 0;
        for (uint32_t i = 0; i < tabs.count; ++i) {
            const TabStop& t = tabs.items[i];
            while (k < added.count && added.items[k].x < t.x - 30) merged.Add(added.items[k++]);
            if (k < added.count && added.items[k].x <= t.x + 30) {
                TabStop replacing = added.items[k++];
                // With tolerances, the replacement takes the smaller of the two positions but the
                // new descriptor: stored 700 and added 720 give a stop at 700.
                if (withClose && t.x < replacing.x) replacing.x = t.x;
                merged.Add(replacing);
            } else {
                merged.Add(t);
            }
        }
        while (k < added.count) merged.Add(added.items[k++]);
        StoreTabs(pap, merged);
        return 1;
    }
    StoreTabs(pap, tabs);
    return 1;
}

// Reduces the unpacking result to the 0 or 1 that the handlers return.
int ApplyBorder80(Brc80* brc, const Operand& op, int version) {
    return UnpackBorder80(brc, op.p, op.n, version) != 0;
}

// Needs a non-null pap, which ApplySprm checks; sheet and data may be null. The other records are
// here for the list behind 0x6646, which may hold modifiers of other groups. A code without a case
// leaves the record alone and still returns 1.
int ApplyParagraph(const WordSprm* sprm, const Operand& op, Chp* chp, Pap* pap, Sep* sep, Tap* tap, PictureHeader* picf,
                   WordStylesheet* sheet, CompoundStream* data) {
    const int version = sprm->Version();
    // For one-byte modifiers this is the value itself. For those of variable length it is the
    // leading length byte, which is why their fields are read from offset 1 onward.
    const uint8_t v = op.U8(0);
    switch (sprm->GetCode()) {
    case 0x4600: {  // sprmPIstd: the style, keeping the table, frame and revision state
        if (!sheet) return 1;
        // The copy must be taken before the style is applied, since the style writes into the same
        // record and the state restored below would be gone.
        const PapFields saved = *pap;
        sheet->ApplyParagraphStyle(op.U16(0), pap, false);
        pap->istd = op.U16(0);
        // The low four bits come from the style, the high four, which 0x261B sets, from before:
        // style 0x12 and saved 0x9F give 0x92.
        pap->flags = uint8_t((pap->flags & 0x0F) | (saved.flags & 0xF0));
        pap->fInTable = saved.fInTable;
        pap->fTtp = saved.fTtp;
        pap->tableProps = saved.tableProps;
        pap->itap = saved.itap;
        pap->fInnerTableCell = saved.fInnerTableCell;
        pap->fInnerTtp = saved.fInnerTtp;
        pap->wr = saved.wr;
        pap->dxaAbs = saved.dxaAbs;
        pap->dyaAbs = saved.dyaAbs;
        pap->dxaWidth = saved.dxaWidth;
        pap->dxaFromText = saved.dxaFromText;
        pap->dyaFromText = saved.dyaFromText;
        pap->heightWord = saved.heightWord;
        pap->fPropRMark = saved.fPropRMark;
        pap->ibstPropRMark = saved.ibstPropRMark;
        pap->dttmPropRMark = saved.dttmPropRMark;
        pap->numrm = saved.numrm;
        return 1;
    }
    case 0xC601: {  // sprmPIstdPermute
        uint32_t cb = op.U8(0);
        if (cb == 0) return 1;
        // A table of replacement style numbers starts at byte 7, indexed from first. With first
        // 10, last 20 and current style 12, the new number is at byte 11. A style equal to first
        // is left as it is, since the lower comparison is strict.
        uint16_t first = op.U16(3), last = op.U16(5);
        if (first < pap->istd && pap->istd <= last) {
            uint32_t at = 7 + 2u * (pap->istd - first);
            // A table shorter than its range claims leaves the paragraph with its present style.
            if (at + 2 > op.n) return 1;
            uint16_t next = op.U16(at);
            if (sheet) sheet->ApplyParagraphStyle(next, pap);
            pap->istd = next;
        }
        return 1;
    }
    case 0x2602:  // sprmPIncLvl
        // Applies to styles 1 to 9 alone, the built-in headings. The operand is a signed step that
        // moves style and level together: 0xFF is -1 and turns style 3 into style 2.
        if (pap->istd >= 1 && pap->istd <= 9) {
            pap->istd = uint16_t(pap->istd + int8_t(v));
            pap->lvl = uint8_t(pap->lvl + int8_t(v));
        }
        return 1;
    case 0x2403: pap->jc = v; return 1;
    case 0x2404: pap->fSideBySide = v; return 1;
    case 0x2405: pap->fKeep = v; return 1;
    case 0x2406: pap->fKeepFollow = v; return 1;
    case 0x2407: pap->fPageBreakBefore = v; return 1;
    case 0x2408: pap->brcl = v; return 1;
    case 0x2409: pap->brcp = v; return 1;
    case 0x260A: pap->ilvl = v; return 1;
    case 0x460B: pap->ilfo = op.U16(0); return 1;
    case 0x240C: pap->fNoLnn = v; return 1;
    case 0x240D: pap->nLvlAnm = v; return 0;
    case 0xC60D: return ChangeTabs(op, pap, false);
    // The newer indent codes carry the same values as the older ones, and
    // some writers store only the newer (list levels above all).
    case 0x840E: case 0x845D: pap->dxaRight = op.I16(0); return 1;
    case 0x840F: case 0x845E: pap->dxaLeft = op.I16(0); return 1;
    // Relative to the indent reached so far, so its place in the list matters. The sum is formed
    // as int and stops at zero: 360 with a step of -720 gives 0.
    case 0x4610: case 0x465F: {
        int left = pap->dxaLeft + op.I16(0);
        pap->dxaLeft = int16_t(left < 0 ? 0 : left);
        return 1;
    }
    case 0x8411: case 0x8460: pap->dxaLeft1 = op.I16(0); return 1;
    case 0x6412:
        pap->dyaLine = op.I16(0);
        // The second word counts when the first is positive; for zero or negative spacing the flag
        // is cleared, whatever the operand holds there.
        pap->fMultLinespace = pap->dyaLine > 0 ? op.I16(2) : 0;
        return 1;
    case 0xA413: pap->dyaBefore = op.U16(0); return 1;
    case 0xA414: pap->dyaAfter = op.U16(0); return 1;
    case 0xC615: return ChangeTabs(op, pap, true);
    case 0x2416:
        pap->fInTable = v;
        // Entering a table lifts the depth to at least 1 but keeps a deeper nesting set earlier.
        // Leaving with v at 0 does not touch the depth, whereas 0x6649 sets the depth and derives
        // fInTable from it.
        if (v && pap->itap <= 1) pap->itap = 1;
        return 1;
    case 0x2417: pap->fTtp = v; return 1;
    case 0x8418: pap->dxaAbs = op.I16(0); return 1;
    case 0x8419: pap->dyaAbs = op.I16(0); return 1;
    case 0x841A: pap->dxaWidth = op.U16(0); return 1;
    case 0x261B:
        // Two independent two-bit fields, where the value 3 means leave unchanged. An operand of
        // 0xD0 sets bits 4 and 5 to 1 and keeps bits 6 and 7.
        if (((v >> 4) & 3) != 3) pap->flags = uint8_t((pap->flags & ~0x30) | (v & 0x30));
        if (((v >> 6) & 3) != 3) pap->flags = uint8_t((pap->flags & ~0xC0) | (v & 0xC0));
        return 1;
    case 0x461C: case 0x461D: case 0x461E: case 0x461F: case 0x4620: case 0x4621: {
        // The order must follow the codes, because the code minus 0x461C is the index: 0x461E
        // gives 2, the bottom border. The old form is unpacked first, so a failure leaves the
        // target border alone.
        Brc80* targets[6] = {&pap->brcTop, &pap->brcLeft, &pap->brcBottom, &pap->brcRight, &pap->brcBetween, &pap->brcBar};
        Brc10 old;
        if (!UnpackBrc10(&old, op.p, op.n)) return 0;
        Brc10ToBorder80(targets[sprm->GetCode() - 0x461C], &old);
        return 1;
    }
    case 0x4622: pap->dxaFromText = op.U16(0); return 1;
    case 0x2423: pap->wr = v; return 1;
    case 0x6424: return ApplyBorder80(&pap->brcTop, op, version);
    case 0x6425: return ApplyBorder80(&pap->brcLeft, op, version);
    case 0x6426: return ApplyBorder80(&pap->brcBottom, op, version);
    case 0x6427: return ApplyBorder80(&pap->brcRight, op, version);
    case 0x6428: return ApplyBorder80(&pap->brcBetween, op, version);
    case 0x6629: return ApplyBorder80(&pap->brcBar, op, version);
    case 0x242A: pap->fNoAutoHyph = v; return 1;
    case 0x442B: pap->heightWord = op.U16(0); return 1;
    case 0x442C: return UnpackDropCap(&pap->dcs, op.p, op.n) != 0;
    case 0x442D: return UnpackShading(&pap->shd, op.p, op.n) != 0;
    case 0x842E: pap->dyaFromText = op.U16(0); return 1;
    case 0x842F: pap->dxaFromText = op.U16(0); return 1;
    case 0x2430: pap->fLocked = v; return 1;
    case 0x2431: pap->fWidowControl = v; return 1;
    case 0x2433: pap->fKinsoku = v; return 1;
    case 0x2434: pap->fWordWrap = v; return 1;
    case 0x2435: pap->fOverflowPunct = v; return 1;
    case 0x2436: pap->fTopLinePunct = v; return 1;
    case 0x2437: pap->fAutoSpaceDE = v; return 1;
    case 0x2438: pap->fAutoSpaceDN = v; return 1;
    case 0x246D: pap->fContextualSpacing = v; return 1;
    case 0x4439: pap->wAlignFont = op.U16(0); return 1;
    case 0x443A: pap->textFlow = uint16_t((pap->textFlow & ~7) | (op.U16(0) & 7)); return 1;
    case 0xC63E:
        // A length byte of zero means that no descriptor follows, so the present one stays.
        if (v == 0) return 0;
        return UnpackNumberingDescriptor(&pap->anld, op.At(1), op.Left(1), version) != 0;
    case 0xC63F:
        pap->fPropRMark = op.U8(1);
        pap->ibstPropRMark = op.U16(2);
        UnpackDateTime(&pap->dttmPropRMark, op.At(4), op.Left(4));
        return 1;
    case 0x2640: pap->lvl = v; return 1;
    case 0x2441: pap->fBiDi = v; return 1;
    case 0x2443: pap->fNumRMIns = v; return 1;
    case 0x2444: pap->fCrLf = v; return 1;
    // Counts as applied when the unpacked size matches the leading length byte and that byte is
    // not zero.
    case 0xC645: return UnpackNumberRevision(&pap->numrm, op.At(1), op.Left(1)) == v && v != 0;
    case 0x6646: {  // sprmPHugePapx: the modifiers kept in the Data stream
        if (!data) return 0;
        // The stream is shared with the caller, so its position is noted here and put back below
        // whether or not the reads succeed.
        uint32_t position = data->Tell();
        std::vector<uint8_t> head, list;
        int result = 0;
        // The operand is an offset to a two-byte length with the modifiers right behind it: offset
        // 1000 means the length at 1000 and the list from 1002. An empty list or a failed read
        // returns 0.
        if (ReadStreamRange(data, op.U32(0), 2, &head)) {
            uint32_t length = LoadU16(head.data());
            if (length && ReadStreamRange(data, op.U32(0) + 2, length, &list))
                result = ApplySprmBytes(list.data(), length, version, chp, pap, sep, tap, picf, sheet, data);
        }
        data->Seek(int32_t(position), 0);
        return result;
    }
    case 0x2447: pap->fUsePgsuSettings = v; return 1;
    case 0x245B: pap->fDyaBeforeAuto = v; return 1;
    case 0x245C: pap->fDyaAfterAuto = v; return 1;
    case 0x2448: pap->fAdjustRight = v; return 1;
    case 0x6649:
        pap->itap = int32_t(op.U32(0));
        pap->fInTable = pap->itap != 0;
        return 1;
    case 0x646B: pap->tableProps = int32_t(op.U32(0)); return 1;
    case 0x244B: pap->fInnerTableCell = v; return 1;
    case 0x244C: pap->fInnerTtp = v; return 1;
    case 0xC64D: return UnpackColorShading(&pap->shdNew, op.At(1), op.Left(1)) == 10;
    case 0xC64E: case 0xC64F: case 0xC650: case 0xC651: case 0xC652: case 0xC653: {
        // Indexed by code like the older borders above, so the order must match the cases. These
        // go to separate fields and leave the older border fields untouched.
        Brc* targets[6] = {&pap->brcTopNew, &pap->brcLeftNew, &pap->brcBottomNew, &pap->brcRightNew, &pap->brcBetweenNew,
                           &pap->brcBarNew};
        return UnpackBorder(targets[sprm->GetCode() - 0xC64E], op.At(1), op.Left(1)) == 8;
    }
    case 0x2461: return 0;
    case 0x2664: pap->fPropRMark = v; return 0;
    case 0xC66F: {
        // The copy is taken before the revision fields are written and before later modifiers run,
        // so papOld holds the properties as the modifiers up to here left them. A second such
        // modifier replaces the earlier copy.
        auto copy = std::make_shared<Pap>();
        CopyParagraphProperties(copy.get(), pap);
        pap->papOld = copy;
        pap->fPropRMark = op.U8(1);
        pap->ibstPropRMark = op.U16(2);
        UnpackDateTime(&pap->dttmPropRMark, op.At(4), op.Left(4));
        return 1;
    }
    default: return 1;
    }
}

// Values 0 and 1 are stored directly. 0x80 takes the style's bit and 0x81 its opposite, so 0x81
// over a style with the bit set clears it. Other values change nothing and return 1. The argument
// which must name the byte that field points to, 0 for byte0 and 1 for byte1, or the wrong
// reference bit is read.
int ApplyToggle(const Operand& op, Chp* chp, WordStylesheet* sheet, uint8_t* field, int bit, int which) {
    uint8_t v = op.U8(0);
    if (v == 0 || v == 1) {
        SetBit8(field, bit, v);
        return 1;
    }
    if (v != 0x80 && v != 0x81) return 1;
    Chp reference;
    // If the current style is of kind 2, a character style, the record itself serves as reference:
    // 0x80 then keeps the bit and 0x81 flips it. Otherwise the style is expanded into a fresh
    // record.
    if (sheet && sheet->GetKind(chp->istd) == 2) {
        CopyCharacterProperties(&reference, chp);
    } else {
        if (!sheet || !sheet->ApplyStyle(chp->istd, &reference)) return 0;
    }
    // The reference's bit, at the same place of the reference record.
    const uint8_t* ref = which == 0 ? &reference.byte0 : &reference.byte1;
    bool on = (*ref >> bit) & 1;
    SetBit8(field, bit, v == 0x80 ? on : !on);
    return 1;
}

// The same rules as ApplyToggle, for bits of the 16-bit bidi word.
int ApplyBidiToggle(const Operand& op, Chp* chp, WordStylesheet* sheet, int bit) {
    uint8_t v = op.U8(0);
    if (v == 0 || v == 1) {
        SetBit16(&chp->bidi, bit, v);
        return 1;
    }
    if (v != 0x80 && v != 0x81) return 1;
    Chp reference;
    if (sheet && sheet->GetKind(chp->istd) == 2) CopyCharacterProperties(&reference, chp);
    else if (!sheet || !sheet->ApplyStyle(chp->istd, &reference)) return 0;
    bool on = (reference.bidi >> bit) & 1;
    SetBit16(&chp->bidi, bit, v == 0x80 ? on : !on);
    return 1;
}

// Needs a non-null chp; pap and sheet may be null, so the cases that use them check first. Many
// properties are packed bits, which is why neighbouring codes write different bits of the same
// byte or word.
int ApplyCharacter(const WordSprm* sprm, const Operand& op, Chp* chp, Pap* pap, Sep* sep, Tap* tap, PictureHeader* picf,
                   WordStylesheet* sheet, CompoundStream* data) {
    const int version = sprm->Version();
    const uint8_t v = op.U8(0);
    switch (sprm->GetCode()) {
    case 0x0800: case 0x0841: SetBit8(&chp->byte0, 2, v & 1); return 1;
    case 0x0801: SetBit8(&chp->byte1, 0, v & 1); return 1;
    case 0x0802: SetBit8(&chp->byte0, 4, v & 1); return 1;
    case 0x6A03:
        // Before version 8 an extra byte precedes the offset. Setting bit 1 of byte1 marks the run
        // as special, the mark that 0x2A33 later preserves.
        chp->fcPic = int32_t(version >= 8 ? op.U32(0) : op.U32(1));
        SetBit8(&chp->byte1, 1, true);
        return 1;
    case 0x4804:
        chp->ibstRMark = op.I16(0);
        // Older versions have one author for insertion and deletion, so it is copied to both; the
        // date below is treated likewise. From version 8 on, 0x4863 and 0x6864 fill the deletion
        // fields.
        if (version < 8) chp->ibstRMarkDel = chp->ibstRMark;
        return 1;
    case 0x6805:
        UnpackDateTime(&chp->dttmRMark, op.p, op.n);
        if (version < 8) chp->dttmRMarkDel = chp->dttmRMark;
        return 1;
    case 0x0806: SetBit8(&chp->byte1, 6, v & 1); return 1;
    case 0x4807: chp->idslRMReason = op.U16(0); return 1;
    case 0xEA08:
        SetBit16(&chp->highlight, 10, v & 1);
        chp->cpg = op.U16(1);
        return 1;
    case 0x6A09:
        // Version 8 stores two 16-bit values. The older layout has a leading byte, the font at
        // byte 1 and a one-byte character at byte 3.
        if (version >= 8) {
            chp->ftcSym = op.U16(0);
            chp->xchSym = op.U16(2);
        } else {
            chp->ftcSym = op.U16(1);
            chp->xchSym = op.U8(3);
        }
        SetBit8(&chp->byte1, 1, true);
        return 1;
    case 0x080A: SetBit8(&chp->byte1, 7, v & 1); return 1;
    case 0x480B: chp->idct = v; return 1;
    case 0x2A0C:
        if (version >= 8) {
            // Bits 0 to 4 hold the colour and bit 5 says that there is one: 7 is stored as 0x27,
            // while 0 clears both.
            chp->highlight = uint16_t((chp->highlight & ~0x3F) | (v & 0x1F) | ((v & 0x1F) ? 0x20 : 0));
        } else {
            uint8_t ico = op.U8(1) & 0x1F;
            chp->highlight = uint16_t((chp->highlight & ~0x3F) | ico);
            // The older operand pairs a text colour in byte 0 with a highlight in byte 1; the text
            // colour is taken over when the highlight is not zero.
            if (ico) {
                chp->byte23 = uint8_t((chp->byte23 & ~0x1F) | (v & 0x1F));
                chp->highlight |= 0x20;
            }
        }
        return 1;
    case 0x680E: chp->fcPic = int32_t(op.U32(0)); return 1;
    case 0x2A10: SetBit16(&chp->highlight, 12, v & 1); return 1;
    case 0x4A30: {  // sprmCIstd: the paragraph style's characters, then the character style
        if (!pap || !sheet || sheet->GetKind(op.U16(0)) != 2) return 0;
        // Built in a separate record and copied over at the end, so a paragraph style that cannot
        // be applied leaves chp as it was.
        Chp work;
        if (!sheet->ApplyStyle(pap->istd, &work)) return 0;
        work.istd = op.U16(0);
        CopyCharacterFlagBits(&work, chp);
        const WordStyle* style = sheet->GetStyle(op.U16(0));
        const MergedModifiers* merged = style ? style->GetMergedModifiers() : nullptr;
        // The bytes are read with the stylesheet's version, which may differ from this modifier's.
        // With null section, picture and stream arguments, modifiers in the style that need those
        // return 0 and do nothing.
        if (merged)
            ApplySprmBytes(merged->bytes.data(), uint32_t(merged->bytes.size()), sheet->Version(), &work, pap, nullptr,
                           &pap->tap, nullptr, sheet, nullptr);
        CopyCharacterProperties(chp, &work);
        return 1;
    }
    case 0xCA31: {  // sprmCIstdPermute
        if (v == 0) return 1;
        // Same table layout as 0xC601. The new style's modifiers are then applied on top of the
        // present record, not on a fresh one as in 0x4A30.
        uint16_t first = op.U16(3), last = op.U16(5);
        if (first < chp->istd && chp->istd <= last) {
            uint32_t at = 7 + 2u * (chp->istd - first);
            if (at + 2 > op.n) return 1;
            chp->istd = op.U16(at);
            if (!sheet || !sheet->GetStyle(chp->istd)) return 0;
            const MergedModifiers* merged = sheet->GetStyle(chp->istd)->GetMergedModifiers();
            if (sheet->GetKind(chp->istd) == 2 && merged)
                ApplySprmBytes(merged->bytes.data(), uint32_t(merged->bytes.size()), sheet->Version(), chp, pap, sep, tap,
                               picf, sheet, nullptr);
        }
        return 1;
    }
    case 0x2A32:
        // Clears the bits that the toggles 0x0835 to 0x083C set, then the fields of 0x2A3E and
        // 0x2A42. The other bits of these bytes, such as those of 0x0800 and 0x0802, must survive,
        // hence masks and not zeroes.
        chp->byte0 &= uint8_t(~(0x01 | 0x02 | 0x08 | 0x20 | 0x40 | 0x80));
        chp->byte1 &= uint8_t(~(0x04 | 0x10));
        chp->byte22 &= uint8_t(~0x78);
        chp->byte23 &= uint8_t(~0x1F);
        return 1;
    case 0x2A33: {  // sprmCPlain
        if (!sheet) return 0;
        // Saved across the reset because the style's record replaces the whole of chp, while this
        // bit belongs to the character and not to its formatting.
        bool spec = (chp->byte1 >> 1) & 1;
        Chp work;
        if (!sheet->ApplyStyle(pap ? pap->istd : chp->istd, &work)) return 0;
        CopyCharacterProperties(chp, &work);
        SetBit8(&chp->byte1, 1, spec);
        return 1;
    }
    case 0x2A34: chp->highlight = uint16_t((chp->highlight & ~0x1C0) | (v & 7) << 6); return 1;
    case 0x0835: return ApplyToggle(op, chp, sheet, &chp->byte0, 0, 0);
    case 0x0836: return ApplyToggle(op, chp, sheet, &chp->byte0, 1, 0);
    case 0x0837: return ApplyToggle(op, chp, sheet, &chp->byte1, 2, 1);
    case 0x0838: return ApplyToggle(op, chp, sheet, &chp->byte0, 3, 0);
    case 0x0839: return ApplyToggle(op, chp, sheet, &chp->byte1, 4, 1);
    case 0x083A: return ApplyToggle(op, chp, sheet, &chp->byte0, 5, 0);
    case 0x083B: return ApplyToggle(op, chp, sheet, &chp->byte0, 6, 0);
    case 0x083C: return ApplyToggle(op, chp, sheet, &chp->byte0, 7, 0);
    case 0x483D: case 0x4A3D: case 0x4A4F: chp->ftc = chp->ftcAscii = op.U16(0); return 1;
    case 0x2A3E: chp->byte22 = uint8_t((chp->byte22 & ~0x78) | (v & 0xF) << 3); return 1;
    case 0xEA3F:
        // Size and position share one operand, each with a value for no change: 0 for the size,
        // 128 for the position. Bytes 24, x, 128 set the size to 24 and keep the position.
        if (v) chp->hps = v;
        if (op.U8(2) != 128) chp->hpsPos = int8_t(op.U8(2));
        return 1;
    case 0x8840: chp->dxaSpace = op.I16(0); return 1;  // negative: condensed
    case 0x4A41: chp->lid = chp->lidDefault = chp->lidFE = op.U16(0); return 1;
    case 0x2A42:
        // A later colour index replaces an exact colour set before it (a
        // style's); writers that store both put the exact one after.
        chp->byte23 = uint8_t((chp->byte23 & ~0x1F) | (v & 0x1F));
        chp->cv = kWordAutoColour;
        return 1;
    case 0x4A43: chp->hps = op.U16(0); return 1;
    case 0x2A44: return 1;
    case 0x4845: chp->hpsPos = op.I16(0); return 1;
    case 0x2A46: chp->hpsPos = int8_t(v); return 1;
    case 0xCA47: case 0xCA4C: {  // sprmCMajority: values equal to the list's go back to the style's
        if (!sheet) return 0;
        const Stshi& h = sheet->GetHeader();
        Chp work;
        // Starting values for whatever the list does not mention, so a property can also match
        // without being listed: a size of 20 matches a list that is silent about size.
        ResetCharacterProperties(&work, h.ftcAsci, h.ftcFE, h.ftcOther);
        work.istd = 10;
        work.hps = 20;
        work.lid = 0x400;
        work.ftc = 4;
        uint32_t cb = v;
        uint32_t at = 1;
        // The test for at least 2 comes first because cb is unsigned and cb - 2 would wrap to a
        // huge limit.
        while (cb >= 2 && at < cb - 2 && at < op.n) {
            WordSprm inner;
            if (!inner.Parse(op.p + at, op.n - at, version)) break;
            ApplySprm(&inner, &work, pap, sep, tap, picf, sheet, data);
            at += uint32_t(inner.GetStoredSize());
        }
        Chp style;
        if (!sheet->ApplyStyle(chp->istd, &style)) return 0;
        // The masked bits are compared as one group: if a single one differs, none of them goes
        // back to the style.
        auto take8 = [](uint8_t* field, uint8_t own, uint8_t work, uint8_t styled, uint8_t mask) {
            if ((own & mask) == (work & mask)) *field = uint8_t((*field & ~mask) | (styled & mask));
        };
        // Comparisons use this copy, so a field already rewritten cannot influence a later test.
        // If the run and the list both have size 24 and the style has 20, the run becomes 20; a
        // run of size 28 keeps it.
        Chp own = *chp;
        take8(&chp->byte0, own.byte0, work.byte0, style.byte0, 0x01 | 0x02 | 0x08 | 0x20 | 0x40 | 0x80);
        take8(&chp->byte1, own.byte1, work.byte1, style.byte1, 0x04 | 0x10);
        take8(&chp->byte22, own.byte22, work.byte22, style.byte22, 0x78);
        take8(&chp->byte23, own.byte23, work.byte23, style.byte23, 0x1F);
        if (own.ftc == work.ftc) chp->ftc = style.ftc;
        if (own.hps == work.hps) chp->hps = style.hps;
        if (own.hpsPos == work.hpsPos) chp->hpsPos = style.hpsPos;
        if (own.dxaSpace == work.dxaSpace) chp->dxaSpace = style.dxaSpace;
        if (own.lidDefault == work.lidDefault) chp->lid = chp->lidDefault = style.lidDefault;
        if (own.lidFE == work.lidFE) chp->lidFE = style.lidFE;
        return 1;
    }
    case 0x2A48: chp->byte22 = uint8_t((chp->byte22 & ~7) | (v & 7)); return 1;
    case 0xCA49: chp->hps = op.U16(1); return 1;
    case 0xCA4A: {
        // Added as signed values: a size taken below 8 stays 8, not a huge
        // size from the wrapped 16-bit sum.
        int sum = int(chp->hps) + op.I16(1);
        chp->hps = uint16_t(sum < 8 ? 8 : sum > 32766 ? 32766 : sum);
        return 1;
    }
    case 0x484B: chp->hpsKern = op.U16(0); return 1;
    // A percentage of the present size, multiplied in 32 bits so that the product cannot overflow,
    // then rounded down: 21 at 50 percent gives 10.
    case 0x4A4D: chp->hps = uint16_t(uint32_t(chp->hps) * op.U16(0) / 100); return 1;
    case 0x4A50: chp->ftcFE = op.U16(0); return 1;
    case 0x4A51: chp->ftcOther = op.U16(0); return 1;
    case 0x4852: {
        uint16_t scale = op.U16(0);
        // Values outside 50 to 300 are pulled to the nearer end, so an operand of 0 gives 50.
        chp->wCharScale = std::clamp<uint16_t>(scale, 50, 300);
        return 1;
    }
    case 0x2A53: SetBit16(&chp->word2, 2, v & 1); return 1;
    case 0x0854: SetBit16(&chp->word2, 1, v & 1); return 1;
    case 0x0855: SetBit8(&chp->byte1, 1, v & 1); return 1;
    case 0x0856: SetBit8(&chp->byte1, 3, v & 1); return 1;
    case 0xCA57:
        chp->fPropMark = op.U8(1);
        chp->ibstPropRMark = op.I16(2);
        UnpackDateTime(&chp->dttmPropRMark, op.At(4), op.Left(4));
        return 1;
    case 0x0858: SetBit16(&chp->word2, 0, v & 1); return 1;
    case 0x2859: chp->sfxtText = v; return 1;
    case 0x085A: SetBit16(&chp->bidi, 2, v & 1); return 1;
    case 0x085B: SetBit16(&chp->bidi, 3, v & 1); return 1;
    case 0x085C: return ApplyBidiToggle(op, chp, sheet, 0);
    case 0x085D: return ApplyBidiToggle(op, chp, sheet, 1);
    case 0x4A5E: chp->ftcBi = op.U16(0); return 1;
    case 0x485F: chp->lidBi = op.U16(0); return 1;
    case 0x4A60: chp->icoBi = op.U16(0); return 1;
    case 0x4A61: chp->hpsBi = op.U16(0); return 1;
    case 0xCA62:
        chp->fDispFldRMark = op.U8(1);
        chp->ibstDispFldRMark = op.U16(2);
        UnpackDateTime(&chp->dttmPropRMark, op.At(4), op.Left(4));
        for (int i = 0; i < 16; ++i) chp->xstDispFldRMark[i] = op.U16(8 + 2 * i);
        return 1;
    case 0x4863: chp->ibstRMarkDel = op.I16(0); return 1;
    case 0x6864: UnpackDateTime(&chp->dttmRMarkDel, op.p, op.n); return 1;
    case 0x6865: return UnpackBorder80(&chp->brc, op.p, op.n, version) != 0;
    case 0x4866: return UnpackShading(&chp->shd, op.p, op.n) != 0;
    case 0x0868: SetBit16(&chp->word2, 3, v & 1); return 1;
    case 0x486B: chp->cpg = op.U16(0); return 1;
    case 0x486D: chp->lidDefault = chp->lid = op.U16(0); return 1;
    case 0x486E: chp->lidFE = op.U16(0); return 1;
    case 0x286F: chp->idctHint = v; return 1;
    case 0x6870: chp->cv = op.U32(0); return 1;
    case 0xCA71: UnpackColorShading(&chp->shdNew, op.At(1), op.Left(1)); return 1;
    case 0xCA72: UnpackBorder(&chp->brcNew, op.At(1), op.Left(1)); return 1;
    case 0x2A83: chp->fPropMark = v; return 0;
    case 0xCA89: {
        // The counterpart of papOld: the copy precedes the revision fields, so chpOld keeps the
        // state before this mark. 0xCA57 writes the same three fields without a copy.
        auto copy = std::make_shared<Chp>();
        CopyCharacterProperties(copy.get(), chp);
        chp->chpOld = copy;
        chp->fPropMark = op.U8(1);
        chp->ibstPropRMark = op.I16(2);
        UnpackDateTime(&chp->dttmPropRMark, op.At(4), op.Left(4));
        return 1;
    }
    default: return 1;
    }
}

int ApplyPicture(const WordSprm* sprm, const Operand& op, PictureHeader* picf) {
    switch (sprm->GetCode()) {
    case 0x2E00: picf->flags = uint16_t((picf->flags & ~0xF) | (op.U8(0) & 0xF)); return 1;
    case 0xCE01:
        // Both the length byte and the real size are checked before the first write, so a short
        // operand leaves the scaling and cropping untouched: 12 bytes of data and the length byte
        // make 13.
        if (op.U8(0) != 12 || op.n < 13) return 0;
        picf->mx = op.U16(1);
        picf->my = op.U16(3);
        picf->dxaCropLeft = op.I16(5);
        picf->dyaCropTop = op.I16(7);
        picf->dxaCropRight = op.I16(9);
        picf->dyaCropBottom = op.I16(11);
        return 1;
    case 0x6C02: return UnpackBorder80(&picf->brcTop, op.p, op.n, sprm->Version()) != 0;
    case 0x6C03: return UnpackBorder80(&picf->brcLeft, op.p, op.n, sprm->Version()) != 0;
    case 0x6C04: return UnpackBorder80(&picf->brcBottom, op.p, op.n, sprm->Version()) != 0;
    case 0x6C05: return UnpackBorder80(&picf->brcRight, op.p, op.n, sprm->Version()) != 0;
    default: return 1;
    }
}

}  // namespace

// A null record means that the caller does not want that group: its modifiers return 0 and are
// skipped. These checks let the handlers use their own record without testing it again.
int ApplySprm(const WordSprm* sprm, Chp* chp, Pap* pap, Sep* sep, Tap* tap, PictureHeader* picf,
              WordStylesheet* stylesheet, CompoundStream* dataStream) {
    if (!sprm || !sprm->Operand()) return 0;
    Operand op{sprm->Operand(), sprm->OperandLength()};
    switch (GetSprmGroup(sprm)) {
    case 1: return pap ? ApplyParagraph(sprm, op, chp, pap, sep, tap, picf, stylesheet, dataStream) : 0;
    case 2: return chp ? ApplyCharacter(sprm, op, chp, pap, sep, tap, picf, stylesheet, dataStream) : 0;
    case 3: return picf ? ApplyPicture(sprm, op, picf) : 0;
    case 4: return sep ? ApplySectionSprm(sprm, sep) : 0;
    case 5: return tap ? ApplyTableSprm(sprm, tap) : 0;
    default: return 0;
    }
}

// Returns 1 once the list has been walked, even if it is empty or single modifiers returned 0. A
// null entry ends the walk with 0, and what was applied before it stays applied.
int ApplyAllSprms(const WordGrpprl* list, Chp* chp, Pap* pap, Sep* sep, Tap* tap, PictureHeader* picf,
                  WordStylesheet* stylesheet, CompoundStream* dataStream) {
    if (!list) return 0;
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        const WordSprm* sprm = list->PeekSprm(i);
        if (!sprm) return 0;
        ApplySprm(sprm, chp, pap, sep, tap, picf, stylesheet, dataStream);
    }
    return 1;
}

// Nothing is rolled back: if a modifier fails to parse, the result is 0 but the earlier ones
// remain in the records.
int ApplySprmBytes(const uint8_t* bytes, uint32_t length, int version, Chp* chp, Pap* pap, Sep* sep, Tap* tap,
                   PictureHeader* picf, WordStylesheet* stylesheet, CompoundStream* dataStream) {
    uint32_t at = 0;
    while (at < length) {
        int32_t size = GetSprmSize(bytes + at, length - at, version);
        // A size of zero or less ends the list quietly with result 1, as trailing bytes would.
        // Without this test a zero size would repeat the same position for ever.
        if (size <= 0) break;
        WordSprm sprm;
        if (!sprm.Parse(bytes + at, length - at, version)) return 0;
        ApplySprm(&sprm, chp, pap, sep, tap, picf, stylesheet, dataStream);
        at += uint32_t(size);
    }
    return 1;
}
