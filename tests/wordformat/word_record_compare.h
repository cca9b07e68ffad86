// The first field in which two character records differ, for the tests
// that read records back.
#pragma once
#include <cstring>

#include "wordformat/word_property_records.h"

// The first field in which two character records differ, or none.
inline const char* FirstCharacterDifference(const Chp& a, const Chp& b) {
#define SAME(f) \
    if (!(a.f == b.f)) return #f
    SAME(byte0); SAME(byte1); SAME(word2); SAME(ftc); SAME(ftcAscii); SAME(ftcFE); SAME(ftcOther); SAME(hps);
    SAME(dxaSpace); SAME(byte22); SAME(byte23); SAME(hpsPos); SAME(lid); SAME(lidDefault); SAME(lidFE);
    SAME(idctHint); SAME(wCharScale); SAME(fcPic); SAME(istd); SAME(cpg); SAME(highlight);
    SAME(fPropMark); SAME(cv); SAME(ftcBi); SAME(hpsBi); SAME(bidi); SAME(lidBi);
    SAME(shd.icoFore); SAME(shd.icoBack); SAME(shd.ipat); SAME(brc.brcType); SAME(brc.dptLineWidth); SAME(brc.ico);
    SAME(shdNew.cvFore); SAME(shdNew.cvBack); SAME(shdNew.ipat);
#undef SAME
    return nullptr;
}


// The first field in which two paragraph records differ, or none.
inline const char* FirstParagraphDifference(const Pap& a, const Pap& b) {
#define SAME(f) \
    if (!(a.f == b.f)) return #f
    SAME(istd); SAME(jc); SAME(fKeep); SAME(fKeepFollow); SAME(fPageBreakBefore); SAME(flags); SAME(brcp); SAME(brcl);
    SAME(ilvl); SAME(fNoLnn); SAME(ilfo); SAME(nLvlAnm); SAME(fSideBySide); SAME(fNoAutoHyph); SAME(fWidowControl);
    SAME(dxaRight); SAME(dxaLeft); SAME(dxaLeft1); SAME(dyaLine); SAME(fMultLinespace); SAME(dyaBefore); SAME(dyaAfter);
    SAME(fInTable); SAME(fTtp); SAME(wr); SAME(dxaAbs); SAME(dyaAbs); SAME(dxaWidth); SAME(dxaFromText);
    SAME(dyaFromText); SAME(heightWord); SAME(lvl); SAME(itbdMac); SAME(itap); SAME(fBiDi);
    SAME(anld.anlv.nfc); SAME(anld.anlv.byte3); SAME(anld.anlv.dxaIndent); SAME(anld.rgxch[0]); SAME(anld.fNumber1);
    SAME(tap.itcMac); SAME(tap.dxaGapHalf); SAME(tap.jc); SAME(tap.rgdxaCenter[1]); SAME(tap.rgtc[0].flags);
    SAME(tap.dyaRowHeight); SAME(tap.ftsWidth); SAME(tap.rowFlags); SAME(tap.dxaCellMarginDefault[0]);
    SAME(tap.dxaCellMarginDefault[1]); SAME(tap.rgbrcTable[0].brcType);
    SAME(brcTop.brcType); SAME(brcLeft.brcType); SAME(brcBottom.brcType); SAME(brcRight.brcType); SAME(brcBetween.brcType);
    SAME(brcBar.brcType); SAME(shd.ipat); SAME(shd.icoBack); SAME(dcs.fdct); SAME(fPropRMark); SAME(ibstPropRMark);
    SAME(textFlow); SAME(wAlignFont); SAME(fKinsoku); SAME(fWordWrap); SAME(fOverflowPunct); SAME(fTopLinePunct);
    SAME(fAutoSpaceDE); SAME(fAutoSpaceDN); SAME(fInnerTableCell); SAME(fInnerTtp); SAME(shdNew.cvBack);
    SAME(brcTopNew.brcType); SAME(fCrLf); SAME(fUsePgsuSettings); SAME(fAdjustRight); SAME(fLocked); SAME(fNumRMIns);
    SAME(numrm.fNumRM); SAME(dttmPropRMark.yr); SAME(anld.anlv.ftc); SAME(anld.anlv.hps); SAME(anld.anlv.iStartAt);
    SAME(anld.anlv.byte4); SAME(anld.anlv.cxchTextBefore); SAME(anld.anlv.cxchTextAfter);
    SAME(tap.tlp.itl); SAME(tap.lwHTMLProps); SAME(tap.fCantSplit); SAME(tap.fTableHeader); SAME(tap.dxaAdjust);
    SAME(tap.pcVert); SAME(tap.pcHorz); SAME(tap.dxaAbs); SAME(tap.dyaAbs); SAME(tap.dxaFromText); SAME(tap.fPropRMark);
    SAME(tap.wWidth); SAME(tap.rgshdNew[0].cvBack); SAME(tap.rgcvCellBorder[0][0]); SAME(tap.rgdxaCellMargin[0][0]);
    SAME(tap.rgdxaCellMargin[0][1]); SAME(tap.rgdxaCellMargin[0][2]); SAME(tap.rgdxaCellMargin[0][3]);
    SAME(tap.rgdxaCenterPrint[0]); SAME(tap.rgtc[0].brcTop.brcType); SAME(tap.rgshd[0].ipat);
    SAME(tap.rgbrcTableNew[0].brcType); SAME(tap.rowFlags); SAME(tap.ftsWidth); SAME(tap.dxaScale); SAME(tap.dxsInch);
    SAME(tap.dxaCellMarginDefault[2]); SAME(tap.dxaCellMarginDefault[3]); SAME(tap.dxaFromTextRight);
    SAME(tap.dyaFromTextBottom); SAME(tap.lwHTMLProps); SAME(tap.tlp.flags);
#undef SAME
    for (int i = 0; i < kMaxTabs; ++i)
        if (a.rgdxaTab[i] != b.rgdxaTab[i] || a.rgtbd[i].jc != b.rgtbd[i].jc) return "tabs";
    for (int i = 0; i < kMaxTableCells; ++i) {
        if (a.tap.rgdxaCenter[i + 1] != b.tap.rgdxaCenter[i + 1]) return "tap.rgdxaCenter";
        if (a.tap.rgtc[i].flags != b.tap.rgtc[i].flags) return "tap.rgtc flags";
        if (std::memcmp(&a.tap.rgtc[i].brcTop, &b.tap.rgtc[i].brcTop, sizeof(Brc80) * 4) != 0) return "tap.rgtc borders";
        if (a.tap.rgshd[i].ipat != b.tap.rgshd[i].ipat || a.tap.rgshd[i].icoBack != b.tap.rgshd[i].icoBack) return "tap.rgshd";
        if (std::memcmp(&a.tap.rgshdNew[i], &b.tap.rgshdNew[i], sizeof(Shd)) != 0) return "tap.rgshdNew";
        for (int k = 0; k < 4; ++k) {
            if (a.tap.rgcvCellBorder[i][k] != b.tap.rgcvCellBorder[i][k]) return "tap.rgcvCellBorder";
            if (a.tap.rgdxaCellMargin[i][k] != b.tap.rgdxaCellMargin[i][k]) return "tap.rgdxaCellMargin";
        }
    }
    for (int i = 0; i < 6; ++i)
        if (std::memcmp(&a.tap.rgbrcTable[i], &b.tap.rgbrcTable[i], sizeof(Brc80)) != 0) return "tap.rgbrcTable";
    struct Probe { const char* name; void (*take)(Pap*, const Pap&); } probes[] = {
        {"whole tap", [](Pap* t, const Pap& p) { CopyTableProperties(&t->tap, &p.tap); }},
        {"anld", [](Pap* t, const Pap& p) { t->anld = p.anld; }},
        {"numrm", [](Pap* t, const Pap& p) { t->numrm = p.numrm; }},
        {"dttmPropRMark", [](Pap* t, const Pap& p) { t->dttmPropRMark = p.dttmPropRMark; }},
        {"brcNew", [](Pap* t, const Pap& p) { t->brcTopNew = p.brcTopNew; t->brcLeftNew = p.brcLeftNew;
                      t->brcBottomNew = p.brcBottomNew; t->brcRightNew = p.brcRightNew;
                      t->brcBetweenNew = p.brcBetweenNew; t->brcBarNew = p.brcBarNew; }},
        {"brc80", [](Pap* t, const Pap& p) { t->brcTop = p.brcTop; t->brcLeft = p.brcLeft; t->brcBottom = p.brcBottom;
                      t->brcRight = p.brcRight; t->brcBetween = p.brcBetween; t->brcBar = p.brcBar; }},
    };
    for (const Probe& probe : probes) {
        Pap t;
        CopyParagraphProperties(&t, &b);
        probe.take(&t, a);
        if (ComparePropertyRecords(&a, &t) == 0) return probe.name;
    }
    return "other";
}
