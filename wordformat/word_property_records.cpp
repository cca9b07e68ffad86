/*
 * Resets, copies, frees and compares the in-memory property records for paragraphs, table rows,
 * characters and sections, and packs the drop cap. A record can own an older snapshot of itself
 * through a shared pointer (tapOld, papOld, chpOld), and the copy functions take care that a
 * snapshot refreshed from its owner does not end up owning itself. The row record inside a
 * paragraph is large, so its written flag decides whether reset and copy touch it. Comparison goes
 * field by field in a fixed order and stops changing its answer at the first difference.
 */
#include "wordformat/word_property_records.h"

#include <cstring>

#include "wordformat/word_codec_support.h"

void ResetDropCap(Dcs* dcs) { *dcs = Dcs{}; }

uint32_t UnpackDropCap(Dcs* dcs, const uint8_t* bytes, uint32_t available) {
    ResetDropCap(dcs);
    if (!bytes || available < 2) return 0;
    // The low three bits are fdct and the upper five cLines: 0x1A gives fdct 2 and cLines 3.
    // PackDropCap joins them again as 2 | 3 << 3 = 0x1A.
    dcs->fdct = bytes[0] & 7;
    dcs->cLines = bytes[0] >> 3;
    dcs->high = bytes[1];
    return 2;
}

int PackDropCap(const Dcs* dcs, uint8_t* out, uint32_t capacity, uint32_t* size) {
    if (!dcs) return 0;
    // The masks keep a value that is too wide out of its neighbour's bits; a cLines of 33 is
    // stored as 1.
    uint8_t b[2] = {uint8_t((dcs->fdct & 7) | (dcs->cLines & 31) << 3), dcs->high};
    return FinishPack(b, 2, out, capacity, size);
}

void CopyDropCap(Dcs* to, const Dcs* from) { *to = *from; }

Tap::Tap() {
    for (auto& cell : rgcvCellBorder) ResetCellBorderColors(cell);
    // Margins start as 0xFFFF, so a margin set to 0 differs from an untouched one and shows up in
    // CompareTap.
    for (uint16_t& m : dxaCellMarginDefault) m = 0xFFFF;
    for (auto& cell : rgdxaCellMargin)
        for (uint16_t& m : cell) m = 0xFFFF;
}

void ResetCellBorderColors(uint32_t colours[4]) {
    for (int i = 0; i < 4; ++i) colours[i] = kWordAutoColour;
}

void ResetTableProperties(Tap* tap) { *tap = Tap(); }

// When to is the very snapshot from holds in tapOld, a plain assignment would make to->tapOld
// point at to itself, a cycle that shared pointers never release. The older chain is therefore put
// aside before the assignment and put back after it. In the ordinary case both records end up
// sharing one older record.
void CopyTableProperties(Tap* to, const Tap* from) {
    if (to == from) return;
    // A snapshot copied from its owner keeps its own older chain.
    std::shared_ptr<Tap> keep = from->tapOld.get() == to ? to->tapOld : nullptr;
    bool snapshot = from->tapOld.get() == to;
    *to = *from;
    if (snapshot) to->tapOld = keep;
    to->written = 1;  // its source may have been written field by field
}

// Lets go of the older chain only; the record's own fields keep their values.
int FreeTableProperties(Tap* tap) {
    if (!tap) return 0;
    tap->tapOld.reset();
    return 1;
}

// Rows are copied only where one side was written: most paragraphs end
// no row, and the row record is most of a paragraph's.
void ResetParagraphProperties(Pap* pap) {
    // Assigns the base part alone, which leaves the row record and papOld to the lines below.
    static_cast<PapFields&>(*pap) = PapFields{};
    // A row record not marked written is taken to be at its defaults. Code that sets a row field
    // without setting written would see the value survive this reset and be missed by
    // CopyParagraphProperties.
    if (pap->tap.written) pap->tap = Tap();
    pap->papOld.reset();
}

void CopyParagraphProperties(Pap* to, const Pap* from) {
    if (to == from) return;
    bool snapshot = from->papOld.get() == to;
    std::shared_ptr<Pap> keep = snapshot ? to->papOld : nullptr;
    static_cast<PapFields&>(*to) = *from;
    // Either mark is reason enough: if only the target was written, it still has to be overwritten
    // with the source's defaults. With neither set, both are taken to be at their defaults and the
    // large copy is saved.
    if (from->tap.written || to->tap.written) to->tap = from->tap;
    to->papOld = snapshot ? keep : from->papOld;
}

void FreeParagraphProperties(Pap* pap) {
    if (!pap) return;
    pap->papOld.reset();
    FreeTableProperties(&pap->tap);
}

namespace {

// Compares in the stored order; the first difference answers b - a.
struct Comparer {
    int result = 0;
    template <typename T>
    Comparer& operator()(T a, T b) {
        // With a = 3 and b = 5 the result becomes 2, and later calls leave it alone. The returned
        // reference is what allows the chained calls below.
        if (result == 0 && a != b) result = int(b) - int(a);
        return *this;
    }
    template <typename R>
    Comparer& Bytes(const R& a, const R& b, void (*pack)(const R&, uint8_t*, uint32_t*)) {
        // Records are judged by their packed bytes, so differences that packing drops do not
        // count. Only the length common to both is compared, and packing is skipped once a
        // difference is known.
        if (result) return *this;
        uint8_t pa[256], pb[256];
        uint32_t na = 0, nb = 0;
        pack(a, pa, &na);
        pack(b, pb, &nb);
        for (uint32_t i = 0; i < na && i < nb && result == 0; ++i)
            if (pa[i] != pb[i]) result = int(pb[i]) - int(pa[i]);
        return *this;
    }
};

// These wrappers give the packers the one signature that Bytes takes. Their capacities, 128 at
// most, have to stay within its 256-byte buffers, and the version is fixed at 8 so that both sides
// are packed alike.
void PackBrc80Bytes(const Brc80& b, uint8_t* out, uint32_t* n) { PackBorder80(&b, out, 4, n, 8); }
void PackShd80Bytes(const Shd80& s, uint8_t* out, uint32_t* n) { PackShading(&s, out, 2, n); }
void PackDcsBytes(const Dcs& d, uint8_t* out, uint32_t* n) { PackDropCap(&d, out, 2, n); }
void PackAnldBytes(const Anld& a, uint8_t* out, uint32_t* n) { PackNumberingDescriptor(&a, out, 84, n, 8); }
void PackDttmBytes(const Dttm& d, uint8_t* out, uint32_t* n) { PackDateTime(&d, out, 4, n); }
void PackNumrmBytes(const Numrm& r, uint8_t* out, uint32_t* n) { PackNumberRevision(&r, out, 128, n); }
void PackShdBytes(const Shd& s, uint8_t* out, uint32_t* n) { PackColorShading(&s, out, 10, n); }
void PackBrcBytes(const Brc& b, uint8_t* out, uint32_t* n) { PackBorder(&b, out, 8, n); }

// Goes through all the cell slots whatever itcMac says, so values left behind in unused slots
// count as differences. The written mark and tapOld are not compared.
void CompareTap(Comparer& c, const Tap& a, const Tap& b) {
    c(a.jc, b.jc)(a.dxaGapHalf, b.dxaGapHalf)(a.dyaRowHeight, b.dyaRowHeight)(a.fCantSplit, b.fCantSplit);
    c(a.fTableHeader, b.fTableHeader)(a.tlp.itl, b.tlp.itl)(a.tlp.flags, b.tlp.flags)(a.lwHTMLProps, b.lwHTMLProps);
    c(a.rowFlags, b.rowFlags)(a.itcMac, b.itcMac)(a.dxaAdjust, b.dxaAdjust)(a.dxaScale, b.dxaScale)(a.dxsInch, b.dxsInch);
    for (int i = 0; i <= kMaxTableCells; ++i) c(a.rgdxaCenter[i], b.rgdxaCenter[i]);
    for (int i = 0; i <= kMaxTableCells; ++i) c(a.rgdxaCenterPrint[i], b.rgdxaCenterPrint[i]);
    for (int i = 0; i < kMaxTableCells; ++i) {
        c(a.rgtc[i].flags, b.rgtc[i].flags)(a.rgtc[i].wUnused, b.rgtc[i].wUnused);
        c.Bytes(a.rgtc[i].brcTop, b.rgtc[i].brcTop, PackBrc80Bytes).Bytes(a.rgtc[i].brcLeft, b.rgtc[i].brcLeft, PackBrc80Bytes);
        c.Bytes(a.rgtc[i].brcBottom, b.rgtc[i].brcBottom, PackBrc80Bytes);
        c.Bytes(a.rgtc[i].brcRight, b.rgtc[i].brcRight, PackBrc80Bytes);
    }
    for (int i = 0; i < kMaxTableCells; ++i) c.Bytes(a.rgshd[i], b.rgshd[i], PackShd80Bytes);
    for (int i = 0; i < 6; ++i) c.Bytes(a.rgbrcTable[i], b.rgbrcTable[i], PackBrc80Bytes);
    for (int i = 0; i < kMaxTableCells; ++i) c.Bytes(a.rgshdNew[i], b.rgshdNew[i], PackShdBytes);
    for (int i = 0; i < 6; ++i) c.Bytes(a.rgbrcTableNew[i], b.rgbrcTableNew[i], PackBrcBytes);
    for (int i = 0; i < kMaxTableCells; ++i)
        for (int k = 0; k < 4; ++k) c(a.rgcvCellBorder[i][k], b.rgcvCellBorder[i][k]);
    for (int k = 0; k < 4; ++k) c(a.dxaCellMarginDefault[k], b.dxaCellMarginDefault[k]);
    for (int i = 0; i < kMaxTableCells; ++i)
        for (int k = 0; k < 4; ++k) c(a.rgdxaCellMargin[i][k], b.rgdxaCellMargin[i][k]);
    c(a.ftsWidth, b.ftsWidth)(a.wWidth, b.wWidth)(a.fPropRMark, b.fPropRMark)(a.pcVert, b.pcVert)(a.pcHorz, b.pcHorz);
    c(a.dxaAbs, b.dxaAbs)(a.dyaAbs, b.dyaAbs)(a.dxaFromText, b.dxaFromText)(a.dyaFromText, b.dyaFromText);
    c(a.dxaFromTextRight, b.dxaFromTextRight)(a.dyaFromTextBottom, b.dyaFromTextBottom);
}

}  // namespace

int ComparePropertyRecords(const Pap* pa, const Pap* pb) {
    const Pap& a = *pa;
    const Pap& b = *pb;
    Comparer c;
    c(a.istd, b.istd)(a.jc, b.jc)(a.fKeep, b.fKeep)(a.fKeepFollow, b.fKeepFollow)(a.fPageBreakBefore, b.fPageBreakBefore);
    // The flags are compared in parts, bits 0, 1, 4-5 and 6-7, and the others are ignored. For
    // 0x10 against 0x20 the answer is 2 - 1 = 1, not 16; 0x00 against 0x0C counts as equal here.
    c(a.flags & 1, b.flags & 1)((a.flags >> 1) & 1, (b.flags >> 1) & 1)((a.flags >> 4) & 3, (b.flags >> 4) & 3);
    c((a.flags >> 6) & 3, (b.flags >> 6) & 3)(a.brcp, b.brcp)(a.brcl, b.brcl)(a.ilvl, b.ilvl)(a.fNoLnn, b.fNoLnn);
    c(a.ilfo, b.ilfo)(a.nLvlAnm, b.nLvlAnm)(a.fSideBySide, b.fSideBySide)(a.fNoAutoHyph, b.fNoAutoHyph);
    c(a.fWidowControl, b.fWidowControl)(a.dxaRight, b.dxaRight)(a.dxaLeft, b.dxaLeft)(a.dxaLeft1, b.dxaLeft1);
    c(a.fMultLinespace, b.fMultLinespace)(a.dyaLine, b.dyaLine)(a.dyaBefore, b.dyaBefore)(a.dyaAfter, b.dyaAfter);
    c(a.fDyaBeforeAuto, b.fDyaBeforeAuto)(a.fDyaAfterAuto, b.fDyaAfterAuto);
    c(a.fCrLf, b.fCrLf)(a.fUsePgsuSettings, b.fUsePgsuSettings)(a.fAdjustRight, b.fAdjustRight);
    c(a.fKinsoku, b.fKinsoku)(a.fWordWrap, b.fWordWrap)(a.fOverflowPunct, b.fOverflowPunct);
    c(a.fTopLinePunct, b.fTopLinePunct)(a.fAutoSpaceDE, b.fAutoSpaceDE)(a.fAutoSpaceDN, b.fAutoSpaceDN);
    c(a.fContextualSpacing, b.fContextualSpacing);
    c(a.wAlignFont, b.wAlignFont)(a.textFlow & 1, b.textFlow & 1)((a.textFlow >> 1) & 1, (b.textFlow >> 1) & 1);
    c((a.textFlow >> 2) & 1, (b.textFlow >> 2) & 1)(a.fInTable, b.fInTable)(a.fTtp, b.fTtp)(a.wr, b.wr);
    // Testing b alone is enough below: fInTable and fTtp have been compared already, so if a
    // differs in them the result is fixed and CompareTap can no longer change it.
    c(a.fLocked, b.fLocked);
    // Row properties matter only for a row's end.
    if (b.fInTable && b.fTtp) CompareTap(c, a.tap, b.tap);
    c(a.dxaAbs, b.dxaAbs)(a.dyaAbs, b.dyaAbs)(a.dxaWidth, b.dxaWidth)(a.dxaFromText, b.dxaFromText);
    // The low 15 bits of heightWord come before its top bit: 0x012C against 0x812C agree in the
    // first part and answer 1 through the second.
    c(a.dyaFromText, b.dyaFromText)(a.heightWord & 0x7FFF, b.heightWord & 0x7FFF)(a.heightWord >> 15, b.heightWord >> 15);
    c(a.lvl, b.lvl)(a.fNumRMIns, b.fNumRMIns)(a.fPropRMark, b.fPropRMark)(a.ibstPropRMark, b.ibstPropRMark);
    c(a.itbdMac, b.itbdMac);
    c.Bytes(a.brcTop, b.brcTop, PackBrc80Bytes).Bytes(a.brcLeft, b.brcLeft, PackBrc80Bytes);
    c.Bytes(a.brcBottom, b.brcBottom, PackBrc80Bytes).Bytes(a.brcRight, b.brcRight, PackBrc80Bytes);
    c.Bytes(a.brcBetween, b.brcBetween, PackBrc80Bytes).Bytes(a.brcBar, b.brcBar, PackBrc80Bytes);
    c.Bytes(a.shd, b.shd, PackShd80Bytes).Bytes(a.dcs, b.dcs, PackDcsBytes).Bytes(a.anld, b.anld, PackAnldBytes);
    c.Bytes(a.dttmPropRMark, b.dttmPropRMark, PackDttmBytes).Bytes(a.numrm, b.numrm, PackNumrmBytes);
    for (int i = 0; i < kMaxTabs; ++i) {
        c(a.rgdxaTab[i], b.rgdxaTab[i]);
        // Alignment and leader are joined into one value, as jc 1 with tlc 2 gives 17. As with the
        // cells, tab slots beyond itbdMac are compared too.
        c(uint8_t(a.rgtbd[i].jc | a.rgtbd[i].tlc << 3), uint8_t(b.rgtbd[i].jc | b.rgtbd[i].tlc << 3));
    }
    c(a.itap, b.itap)(a.fInnerTableCell, b.fInnerTableCell)(a.fInnerTtp, b.fInnerTtp);
    c.Bytes(a.shdNew, b.shdNew, PackShdBytes);
    c.Bytes(a.brcTopNew, b.brcTopNew, PackBrcBytes).Bytes(a.brcLeftNew, b.brcLeftNew, PackBrcBytes);
    c.Bytes(a.brcBottomNew, b.brcBottomNew, PackBrcBytes).Bytes(a.brcRightNew, b.brcRightNew, PackBrcBytes);
    c.Bytes(a.brcBetweenNew, b.brcBetweenNew, PackBrcBytes).Bytes(a.brcBarNew, b.brcBarNew, PackBrcBytes);
    return c.result;
}

void ResetCharacterProperties(Chp* chp, uint16_t ftcAscii, uint16_t ftcFE, uint16_t ftcOther) {
    *chp = Chp{};
    // Three fonts are given but five fields filled: ftc follows the ASCII font and ftcBi the other
    // font.
    chp->ftc = chp->ftcAscii = ftcAscii;
    chp->ftcFE = ftcFE;
    chp->ftcOther = chp->ftcBi = ftcOther;
}

void CopyCharacterProperties(Chp* to, const Chp* from) {
    if (to == from) return;
    // The same care as in CopyTableProperties: a snapshot refreshed from its owner keeps its own
    // older chain instead of pointing at itself.
    bool snapshot = from->chpOld.get() == to;
    std::shared_ptr<Chp> keep = snapshot ? to->chpOld : nullptr;
    *to = *from;
    if (snapshot) to->chpOld = keep;
}

// Carries over only revision marks, special-character data and the picture position; the target
// keeps its other formatting and its chpOld.
void CopyCharacterFlagBits(Chp* to, const Chp* from) {
    to->byte0 = uint8_t((to->byte0 & ~0x04) | (from->byte0 & 0x04));
    // The mask clears the target's five bits before the source's are put in: 0x30 with a source of
    // 0x05 becomes 0x30 | 0x01 = 0x31, since bit 2 is outside the mask.
    to->byte1 = uint8_t((to->byte1 & ~0xCB) | (from->byte1 & 0xCB));  // fRMark, fSpec, fObj, fData, fOle2
    to->byte22 = uint8_t((to->byte22 & 0x7F) | (from->byte22 & 0x80));
    to->fcPic = from->fcPic;
    to->ibstRMark = from->ibstRMark;
    to->ibstRMarkDel = from->ibstRMarkDel;
    to->dttmRMark = from->dttmRMark;
    to->dttmRMarkDel = from->dttmRMarkDel;
    to->ftcSym = from->ftcSym;
    to->xchSym = from->xchSym;
    to->idslRMReason = from->idslRMReason;
    to->idslReasonDel = from->idslReasonDel;
    to->fPropMark = from->fPropMark;
    to->ibstPropRMark = from->ibstPropRMark;
    to->dttmPropRMark = from->dttmPropRMark;
    to->fDispFldRMark = from->fDispFldRMark;
    to->ibstDispFldRMark = from->ibstDispFldRMark;
    to->dttmDispFldRMark = from->dttmDispFldRMark;
    std::memcpy(to->xstDispFldRMark, from->xstDispFldRMark, sizeof(to->xstDispFldRMark));
}

void FreeCharacterProperties(Chp* chp) {
    if (chp) chp->chpOld.reset();
}

void ResetSectionProperties(Sep* sep, uint16_t lid) {
    *sep = Sep{};
    // The low byte of a Windows language id holds the primary language, and 9 is English, so
    // 0x0409 and 0x0809 both take this branch while 0x0407 takes the other. In twips, 1440 is one
    // inch and 1134 is two centimetres.
    if ((lid & 0xFF) == 9) {
        sep->dxaLeft = sep->dxaRight = 1800;
        sep->dyaTop = sep->dyaBottom = 1440;
    } else {
        sep->dxaLeft = sep->dxaRight = sep->dyaTop = 1417;
        sep->dyaBottom = 1134;
    }
}
