// The section (group 4) and table-row (group 5) modifiers.
#include <algorithm>
#include <cstring>
#include <memory>

#include "base/byte_order.h"
#include "wordformat/word_apply_sprm.h"
#include "wordformat/word_property_records.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_sprm_operand.h"

namespace {

using Operand = SprmOperand;

// Clamps the stored count so that loops over the cell arrays stay in range even when itcMac is
// negative or too large.
int Cells(const Tap* tap) { return std::clamp<int>(tap->itcMac, 0, kMaxTableCells); }

// Operand layout: a 16-bit size, the cell count in byte 2, itcMac + 1 boundaries from byte 3, then
// the cell descriptors. Both refusals come before the first write, so a refused definition leaves
// the boundaries and cells alone.
int DefineTable(const Operand& op, Tap* tap, int version, int word6Form) {
    uint32_t cb = op.U16(0);
    uint32_t itcMac = op.U8(2);
    if (itcMac > uint32_t(word6Form ? 32 : kMaxTableCells)) return 0;
    // Two cells need three boundaries, at bytes 3, 5 and 7, so at least 9 bytes must be present.
    if (3 + 2 * (itcMac + 1) > op.n) return 0;  // the boundaries must be there
    tap->itcMac = int16_t(itcMac);
    // A row has one boundary more than it has cells, so the loop includes itcMac itself.
    for (uint32_t i = 0; i <= itcMac; ++i) tap->rgdxaCenter[i] = op.I16(3 + 2 * i);
    uint32_t s = (version < 8 || word6Form) ? 10 : 20;
    uint32_t at = 3 + 2 * (itcMac + 1);
    // The Word 6 form expects one descriptor per cell; otherwise the size word tells how many were
    // stored. With 2 cells, 20-byte descriptors and cb 47, (47 - 7) / 20 gives 2. The test before
    // the subtraction keeps a small cb from wrapping round.
    uint32_t n = word6Form ? itcMac : (cb > 2 * itcMac + 3 ? (cb - 2 * itcMac - 3) / s : 0);
    // The number worked out from cb may exceed itcMac, so it is capped separately before it
    // indexes rgtc.
    if (n > uint32_t(kMaxTableCells)) n = kMaxTableCells;
    // A descriptor cut off by the end of the operand ends the loop. Cells without a stored
    // descriptor keep what they had, and the definition still succeeds.
    for (uint32_t i = 0; i < n && op.Left(at) >= s; ++i, at += s) UnpackTc(&tap->rgtc[i], op.At(at), s, s == 10 ? 6 : 8, 0);
    return 1;
}

// Byte 0 gives the size in bytes and each shading takes 10, so a size of 30 means three entries,
// at bytes 1, 11 and 21. The callers start at cells 0, 22 and 44, which lets three modifiers cover
// one wide row. An unreadable entry ends the run; those before it stay.
void SetShadings(Shd* target, int first, const Operand& op) {
    uint32_t cb = op.U8(0);
    uint32_t count = cb / 10;
    for (uint32_t i = 0; i < count && first + int(i) < kMaxTableCells; ++i)
        if (!UnpackColorShading(&target[first + i], op.At(1 + 10 * i), op.Left(1 + 10 * i))) break;
}

}  // namespace

int ApplyWord6TableDefinition(const WordSprm* sprm, Tap* tap) {
    if (!sprm || !sprm->Operand() || !tap) return 0;
    // Set before the definition is parsed, so it stays set even when DefineTable refuses the
    // operand.
    tap->written = 1;
    return DefineTable(Operand{sprm->Operand(), sprm->OperandLength()}, tap, 6, 1);
}

// sprm and sep must not be null. The answer is 1 for codes with no case here as well, so 1 does
// not prove that sep changed; 0 comes from an outline list or a border that could not be unpacked.
int ApplySectionSprm(const WordSprm* sprm, Sep* sep) {
    Operand op{sprm->Operand(), sprm->OperandLength()};
    const int version = sprm->Version();
    // The first operand byte is taken once for all cases. It is the value itself for one-byte
    // modifiers, but a size or a column index for some longer ones.
    const uint8_t v = op.U8(0);
    switch (sprm->GetCode()) {
    case 0x3000: sep->cnsPgn = v; return 1;
    case 0x3001: sep->iHeadingPgn = v; return 1;
    // The first byte is the size of the list that follows; the unpacker must report exactly that
    // many bytes, and a size of zero is refused.
    case 0xD202: return v != 0 && UnpackOutlineList(&sep->olstAnm, op.At(1), op.Left(1), version) == v;
    case 0xF203:
    case 0xF204: {
        // A column index past the array is ignored but still answers 1.
        if (v >= kMaxSectionColumns) return 1;
        uint32_t& slot = sep->rgdxaColumnWidthSpacing[v];
        uint32_t value = op.U16(1);
        // Each slot packs two 16-bit values: 0xF203 replaces the low half and 0xF204 the high
        // half. With slot 0x02D00870, a 0xF203 value of 0x0B40 gives 0x02D00B40. The other half is
        // masked in, so the two modifiers may come in either order.
        slot = sprm->GetCode() == 0xF203 ? (slot & 0xFFFF0000u) | value : (slot & 0xFFFFu) | value << 16;
        return 1;
    }
    case 0x3005: sep->fEvenlySpaced = v; return 1;
    case 0x3006: sep->fUnlocked = v; return 1;
    case 0x5007: sep->dmBinFirst = op.U16(0); return 1;
    case 0x5008: sep->dmBinOther = op.U16(0); return 1;
    case 0x3009: sep->bkc = v; return 1;
    case 0x300A: sep->fTitlePage = v; return 1;
    case 0x500B: sep->ccolM1 = op.I16(0); return 1;
    case 0x900C: sep->dxaColumns = op.U16(0); return 1;
    case 0x300D: sep->fAutoPgn = v; return 1;
    case 0x300E: sep->nfcPgn = v; return 1;
    case 0xB00F: sep->dyaPgn = op.I16(0); return 1;
    case 0xB010: sep->dxaPgn = op.I16(0); return 1;
    case 0x3011: sep->fPgnRestart = v; return 1;
    case 0x3012: sep->fEndNote = v; return 1;
    case 0x3013: sep->lnc = v; return 1;
    case 0x3014: sep->grpfIhdt = v; return 1;
    case 0x5015: sep->nLnnMod = op.U16(0); return 1;
    case 0x9016: sep->dxaLnn = op.U16(0); return 1;
    case 0xB017: sep->dyaHdrTop = op.U16(0); return 1;
    case 0xB018: sep->dyaHdrBottom = op.U16(0); return 1;
    case 0x3019: sep->fLBetween = v; return 1;
    case 0x301A: sep->vjc = v; return 1;
    case 0x501B: sep->lnnMin = op.I16(0); return 1;
    case 0x501C: sep->pgnStart = op.U16(0); return 1;
    case 0x301D: sep->dmOrientPage = v; return 1;
    case 0xB01F: sep->xaPage = op.U16(0); return 1;
    case 0xB020: sep->yaPage = op.U16(0); return 1;
    case 0xB021: sep->dxaLeft = op.U16(0); return 1;
    case 0xB022: sep->dxaRight = op.U16(0); return 1;
    // A negative top or bottom margin is kept however tall the header or
    // footer grows; the sign must stay.
    case 0x9023: sep->dyaTop = op.I16(0); return 1;
    case 0x9024: sep->dyaBottom = op.I16(0); return 1;
    case 0xB025: sep->dzaGutter = op.U16(0); return 1;
    case 0x5026: sep->dmPaperReq = op.U16(0); return 1;
    case 0xD227:
        // Byte 0 is passed over; the flag is at byte 1, the index at bytes 2 and 3, and the date
        // starts at byte 4.
        sep->fPropRMark = op.U8(1);
        sep->ibstPropRMark = op.I16(2);
        UnpackDateTime(&sep->dttmPropRMark, op.At(4), op.Left(4));
        return 1;
    case 0x3228: sep->fBiDi = v; return 1;
    case 0x3229: sep->fFacingCol = v; return 1;
    case 0x322A: sep->fRTLGutter = v; return 1;
    // version goes along with the operand because the unpacker has to know which form the border
    // is stored in; the same holds for the other three sides.
    case 0x702B: return UnpackBorder80(&sep->brcTop, op.p, op.n, version) != 0;
    case 0x702C: return UnpackBorder80(&sep->brcLeft, op.p, op.n, version) != 0;
    case 0x702D: return UnpackBorder80(&sep->brcBottom, op.p, op.n, version) != 0;
    case 0x702E: return UnpackBorder80(&sep->brcRight, op.p, op.n, version) != 0;
    // Both fields take the same word and must be kept equal here.
    case 0x522F: sep->pgbProp = sep->pgbPropBits = op.U16(0); return 1;
    case 0x7030: sep->dxtCharSpace = int32_t(op.U32(0)); return 1;
    case 0x9031: sep->dyaLinePitch = op.U16(0); return 1;
    case 0x5032: sep->clm = op.U16(0); return 1;
    case 0x5033: sep->wTextFlow = op.U16(0); return 1;
    default: return 1;
    }
}

// Answers 0 for a refused table definition or shading list, but also for the position modifiers,
// which do store their values. A 0 therefore does not mean that tap is unchanged.
int ApplyTableSprm(const WordSprm* sprm, Tap* tap) {
    // Marked before the code is looked at, so a modifier that changes nothing else still sets it.
    tap->written = 1;
    Operand op{sprm->Operand(), sprm->OperandLength()};
    const int version = sprm->Version();
    const uint8_t v = op.U8(0);
    // The clamped count from before the change; the insert and delete cases below work from this
    // value and write itcMac last.
    const int cells = Cells(tap);
    switch (sprm->GetCode()) {
    // The low byte of the word is kept and the high byte dropped.
    case 0x5400: tap->jc = int16_t(op.U16(0) & 0xFF); return 1;
    case 0x9601: {
        // The operand is compared with the first boundary plus half the gap, not with the boundary
        // itself. With the boundary at -108, a half gap of 108 and an operand of 720, delta is 720
        // and the boundary moves to 612.
        int delta = op.I16(0) - (tap->rgdxaCenter[0] + tap->dxaGapHalf);
        for (int i = 0; i < cells; ++i) tap->rgdxaCenter[i] = int16_t(tap->rgdxaCenter[i] + delta);
        return 1;
    }
    case 0x9602: {
        int gap = op.I16(0);
        if (gap < 0) gap = 0;
        // The first boundary moves so that its sum with the half gap stays the same: -108 with 108
        // becomes -70 with 70. The old dxaGapHalf is needed here, so it is replaced on the next
        // line and not before.
        tap->rgdxaCenter[0] = int16_t(tap->rgdxaCenter[0] + tap->dxaGapHalf - gap);
        tap->dxaGapHalf = int16_t(gap);
        // Entries 0 and 2 are the left and right margins, which follow the gap; top and bottom are
        // not touched.
        tap->dxaCellMarginDefault[0] = tap->dxaCellMarginDefault[2] = uint16_t(gap);
        return 1;
    }
    case 0x3403: tap->fCantSplit = v; return 1;
    case 0x3404: tap->fTableHeader = v; return 1;
    case 0x560B: tap->fBiDi = op.U16(0) != 0; return 1;
    case 0xD605: {
        // From version 8 on, a size byte comes before the borders.
        uint32_t at = version >= 8 ? 1 : 0;
        for (int i = 0; i < 6; ++i) {
            uint32_t used = UnpackBorder80(&tap->rgbrcTable[i], op.At(at), op.Left(at), version);
            if (!used) break;
            // The step is whatever the unpacker used, since the stored size of a border may differ
            // between versions.
            at += used;
        }
        return 1;
    }
    case 0xD606:
    case 0xD608: return DefineTable(op, tap, version, 0);
    case 0x9407: tap->dyaRowHeight = op.I16(0); return 1;
    case 0xD609: {
        uint32_t n = v / 2;
        // Too long a list is refused before any cell is shaded. Each entry takes two bytes, so a
        // size byte of 6 means three cells.
        if (n > uint32_t(kMaxTableCells)) return 0;
        for (uint32_t i = 0; i < n; ++i)
            if (!UnpackShading(&tap->rgshd[i], op.At(1 + 2 * i), op.Left(1 + 2 * i))) break;
        return 1;
    }
    case 0x740A: UnpackTlp(&tap->tlp, op.p, op.n); return 1;
    case 0x740C: tap->lwHTMLProps = int32_t(op.U32(0)); return 1;
    case 0xD60C: SetShadings(tap->rgshdNew, 44, op); return 1;
    case 0x360D:
        // Two 2-bit fields share the byte: 0x60 gives pcHorz 1 and pcVert 2.
        tap->pcHorz = (v >> 6) & 3;
        tap->pcVert = (v >> 4) & 3;
        return 0;
    case 0x940E: tap->dxaAbs = op.U16(0); return 0;
    case 0x940F: tap->dyaAbs = op.U16(0); return 0;
    case 0x9410: tap->dxaFromText = op.U16(0); return 0;
    case 0x9411: tap->dyaFromText = op.U16(0); return 0;
    case 0xD612: SetShadings(tap->rgshdNew, 0, op); return 1;
    case 0xD613: {
        uint32_t at = 1;
        for (int i = 0; i < 6; ++i, at += 8)
            if (!UnpackBorder(&tap->rgbrcTableNew[i], op.At(at), op.Left(at))) break;
        return 1;
    }
    case 0xF614:
        tap->ftsWidth = v;
        tap->wWidth = op.U16(1);
        return 1;
    // Bit 0 of the operand lands in bit 4 of rowFlags; the other row flags keep their values.
    case 0x3615: tap->rowFlags = uint16_t((tap->rowFlags & ~0x10) | (v & 1) << 4); return 1;
    case 0xD616: SetShadings(tap->rgshdNew, 22, op); return 1;
    case 0xD61A: case 0xD61B: case 0xD61C: case 0xD61D: {
        // The four codes are consecutive, so the difference is the column 0 to 3 of
        // rgcvCellBorder.
        int side = sprm->GetCode() - 0xD61A;
        // The number of colours comes from the operand length, not from its first byte: 13 bytes
        // hold (13 - 1) / 4 = 3 colours.
        uint32_t count = op.n > 0 ? (op.n - 1) / 4 : 0;
        for (uint32_t i = 0; i < count && i < uint32_t(kMaxTableCells); ++i) tap->rgcvCellBorder[i][side] = op.U32(1 + 4 * i);
        return 1;
    }
    case 0x941E: tap->dxaFromTextRight = op.U16(0); return 0;
    case 0x941F: tap->dyaFromTextBottom = op.U16(0); return 0;
    case 0xD620:
    // Both codes carry a cell range, a mask of sides and one border, and differ in how the border
    // is stored. An older Brc10 is converted first, so the loop below deals with Brc80 alone.
    case 0xD626: {
        if (cells == 0) return 1;
        uint32_t at = version >= 8 ? 1 : 0;
        int first = op.U8(at), lim = op.U8(at + 1);
        uint8_t grfbrc = op.U8(at + 2);
        Brc80 brc;
        if (sprm->GetCode() == 0xD626) {
            Brc10 old;
            if (!UnpackBrc10(&old, op.At(at + 3), op.Left(at + 3))) return 1;
            Brc10ToBorder80(&brc, &old);
        } else if (!UnpackBorder80(&brc, op.At(at + 3), op.Left(at + 3), version)) {
            return 1;
        }
        // lim is exclusive. With first 1, lim 3 and mask 5, cells 1 and 2 get the border at top
        // and bottom.
        for (int i = first; i < std::min(lim, cells); ++i) {
            if (grfbrc & 1) tap->rgtc[i].brcTop = brc;
            if (grfbrc & 2) tap->rgtc[i].brcLeft = brc;
            if (grfbrc & 4) tap->rgtc[i].brcBottom = brc;
            if (grfbrc & 8) tap->rgtc[i].brcRight = brc;
        }
        return 1;
    }
    case 0x7621: {
        int at = v, ctc = op.U8(1), dxaCol = op.I16(2);
        // An index equal to the cell count is allowed and appends after the last cell.
        if (at > cells) return 1;
        // The number of new cells is trimmed to the room left, so a full row is left unchanged by
        // the test below.
        if (cells + ctc > kMaxTableCells) ctc = kMaxTableCells - cells;
        if (ctc <= 0) return 1;
        // Runs from the end backwards because source and target overlap; going forwards would
        // overwrite entries not yet moved. The round for i equal to cells moves the last boundary,
        // which has no descriptor of its own.
        for (int i = cells; i >= at; --i) {
            tap->rgdxaCenter[i + ctc] = int16_t(tap->rgdxaCenter[i] + ctc * dxaCol);
            if (i < cells) tap->rgtc[i + ctc] = tap->rgtc[i];
        }
        for (int k = at; k < at + ctc; ++k) {
            if (k > 0) tap->rgdxaCenter[k] = int16_t(tap->rgdxaCenter[k - 1] + dxaCol);
            ResetTc(&tap->rgtc[k]);
        }
        tap->itcMac = int16_t(cells + ctc);
        return 1;
    }
    case 0x5622: {
        if (cells == 0) return 1;
        int first = v, lim = std::min<int>(op.U8(1), cells);
        if (first >= lim) return 1;
        int shift = lim - first;
        // Runs forwards, as entries move to lower indexes. Deleting cells 1 and 2 of 4 puts
        // boundaries 3 and 4 at 1 and 2 and descriptor 3 at 1; the boundaries keep their
        // positions, so the row's right edge does not move.
        for (int i = lim; i <= cells; ++i) {
            tap->rgdxaCenter[i - shift] = tap->rgdxaCenter[i];
            if (i < cells) tap->rgtc[i - shift] = tap->rgtc[i];
        }
        tap->itcMac = int16_t(std::max(0, cells - shift));
        return 1;
    }
    case 0x7623: {
        if (cells == 0) return 1;
        int first = v, lim = std::min<int>(op.U8(1), cells), dxaCol = op.I16(2);
        int sum = 0;
        for (int j = first; j < lim; ++j) {
            int was = tap->rgdxaCenter[j + 1];
            // Each boundary is placed from the one just rewritten, so every cell in the range
            // becomes dxaCol wide: starting at 0, a width of 700 over two cells gives 700 and
            // 1400.
            tap->rgdxaCenter[j + 1] = int16_t(tap->rgdxaCenter[j] + dxaCol);
            sum += tap->rgdxaCenter[j + 1] - was;
        }
        for (int j = lim + 1; j <= cells && lim > first; ++j) tap->rgdxaCenter[j] = int16_t(tap->rgdxaCenter[j] + sum);
        return 1;
    }
    case 0x5624:
    case 0x5625: {
        if (cells == 0) return 1;
        int first = v, lim = std::min<int>(op.U8(1), cells);
        for (int i = first; i < lim; ++i) {
            if (sprm->GetCode() == 0x5624) {
                // Bit 1 marks every cell of the merged range and bit 0 its first cell: merging
                // cells 1 to 3 sets 3, 2 and 2. 0x5625 clears both bits again.
                tap->rgtc[i].flags |= (i == first ? 3 : 2);
            } else {
                tap->rgtc[i].flags &= uint16_t(~3);
            }
        }
        return 1;
    }
    case 0x7627:
    case 0x7628: {
        int first = v, lim = std::min<int>(op.U8(1), cells);
        if (cells == 0 || first >= cells) return 1;
        Shd80 shd;
        // The shading is unpacked before the loop, so an unreadable one changes no cell.
        if (!UnpackShading(&shd, op.At(2), op.Left(2))) return 1;
        for (int i = first; i < lim; ++i)
            if (sprm->GetCode() == 0x7627 || (i & 1)) tap->rgshd[i] = shd;
        return 1;
    }
    case 0x7629:
        // Replaces bits 2 to 4 in every descriptor slot, including those past the current cell
        // count.
        for (int i = 0; i < kMaxTableCells; ++i)
            tap->rgtc[i].flags = uint16_t((tap->rgtc[i].flags & ~0x1C) | (v & 0x1C));
        return 1;
    case 0xD62B: {
        int itc = op.U8(1), flags = op.U8(2);
        if (itc >= cells) return 1;
        uint16_t& f = tap->rgtc[itc].flags;
        // Bits 5 and 6 hold the state: 0 clears both, 1 leaves bit 5 alone set and 3 sets both.
        // Any other value leaves the cell as it was.
        if (flags == 0) f &= uint16_t(~0x60);
        else if (flags == 1) f = uint16_t((f & ~0x60) | 0x20);
        else if (flags == 3) f |= 0x60;
        return 1;
    }
    case 0xD62C: {
        if (cells == 0) return 1;
        // The range is limited by the array size, not by the current cell count. Two bits of byte
        // 3 go to bits 7 and 8, so a value of 2 sets 0x100.
        int first = op.U8(1), lim = std::min<int>(op.U8(2), kMaxTableCells);
        for (int i = first; i < lim; ++i)
            tap->rgtc[i].flags = uint16_t((tap->rgtc[i].flags & ~0x180) | (op.U8(3) & 3) << 7);
        return 1;
    }
    case 0xD632:
    case 0xD634: {
        int first = op.U8(1);
        uint8_t grfbrc = op.U8(3);
        uint16_t width = op.U16(5);
        // 0xD634 writes the defaults of the table, whatever the cell index; 0xD632 writes the
        // margins of one cell, and an index past the array gives null, which drops the change.
        uint16_t* pad = sprm->GetCode() == 0xD634 ? tap->dxaCellMarginDefault
                        : first < kMaxTableCells ? tap->rgdxaCellMargin[first] : nullptr;
        if (!pad) return 1;
        // Stored in the order left, top, right, bottom.
        if (grfbrc & 1) pad[1] = width;
        // The mask bits run top, left, bottom, right, so they do not match the indexes of pad: a
        // mask of 10 sets entries 0 and 2, left and right.
        if (grfbrc & 2) pad[0] = width;
        if (grfbrc & 4) pad[3] = width;
        if (grfbrc & 8) pad[2] = width;
        return 1;
    }
    case 0xD667: {
        // The copy is taken before the revision fields below are set, so tapOld holds their
        // earlier values. It is a separate Tap, because later modifiers go on changing tap itself.
        auto copy = std::make_shared<Tap>();
        CopyTableProperties(copy.get(), tap);
        tap->tapOld = copy;
        tap->fPropRMark = op.U8(1);
        tap->ibstPropRMark = op.U16(2);
        UnpackDateTime(&tap->dttmPropRMark, op.At(4), op.Left(4));
        return 1;
    }
    case 0x3668: tap->fPropRMark = v; return 1;
    default: return 1;
    }
}
