// The property records that modifiers write: paragraph (PAP), character
// (CHP), table row (TAP) and section (SEP) properties, with their defaults,
// copies and comparison, and the drop-cap record (DCS). The chain of
// properties before a formatting revision is shared by copies and counted,
// so that freeing one of two sharing records never frees it twice.
#pragma once
#include <cstdint>
#include <memory>

#include "wordformat/word_borders.h"
#include "wordformat/word_descriptors.h"
#include "wordformat/word_numbering_records.h"
#include "wordformat/word_table_cells.h"

// A drop cap: its kind, its lines and the word's otherwise unused high
// byte, in which our writer marks the third kind of drop cap (kDcsKindThree).
struct Dcs { uint8_t fdct = 0; uint8_t cLines = 0; uint8_t high = 0; };
constexpr uint8_t kDcsKindThree = 0xAB;

constexpr int kMaxTableCells = 64;
constexpr int kMaxTabs = 64;
constexpr int kMaxSectionColumns = 89;

struct Tap {
    Tap();  // every cell's colours automatic and margins not set
    int16_t jc = 0, dxaGapHalf = 0, dyaRowHeight = 0;
    uint8_t fCantSplit = 0, fTableHeader = 0;
    uint8_t fBiDi = 0;  // the cells run from the right
    Tlp tlp;
    int32_t lwHTMLProps = 0;
    uint16_t rowFlags = 0;  // fCaFull 0, fFirstRow 1, fLastRow 2, fOutline 3, fAutofit 4
    int16_t itcMac = 0;
    int32_t dxaAdjust = 0, dxaScale = 0, dxsInch = 0;
    int16_t rgdxaCenter[kMaxTableCells + 1] = {};
    int16_t rgdxaCenterPrint[kMaxTableCells + 1] = {};
    Tc rgtc[kMaxTableCells];
    Shd80 rgshd[kMaxTableCells];
    Brc80 rgbrcTable[6];
    Shd rgshdNew[kMaxTableCells];
    Brc rgbrcTableNew[6];
    uint32_t rgcvCellBorder[kMaxTableCells][4];
    uint16_t dxaCellMarginDefault[4];
    uint16_t rgdxaCellMargin[kMaxTableCells][4];
    uint16_t ftsWidth = 1, wWidth = 0;
    uint16_t fRMark = 0, ibstRMark = 0;
    Dttm dttmRMark;
    uint16_t fRMarkDel = 0, ibstRMarkDel = 0;
    Dttm dttmRMarkDel;
    uint16_t fPropRMark = 0, ibstPropRMark = 0;
    Dttm dttmPropRMark;
    uint8_t pcVert = 0, pcHorz = 0;
    int32_t dxaAbs = 0, dyaAbs = 0, dxaFromText = 0, dyaFromText = 0, dxaFromTextRight = 0, dyaFromTextBottom = 0;
    std::shared_ptr<Tap> tapOld;
    // Set by every modifier and copy that writes the record: one never
    // written equals Tap(), so paragraph copies skip it (5 KB each).
    uint8_t written = 0;
};

// A paragraph's own properties, without the table row it may end.
struct PapFields {
    uint16_t istd = 0;
    uint8_t jc = 0, fKeep = 0, fKeepFollow = 0, fPageBreakBefore = 0;
    uint8_t flags = 0;  // fBrLnAbove 0, fBrLnBelow 1, pcVert 4-5, pcHorz 6-7
    uint8_t brcp = 0, brcl = 0, fBiDi = 0, ilvl = 0, fNoLnn = 0;
    uint16_t ilfo = 0;
    uint8_t nLvlAnm = 0, fSideBySide = 0, fNoAutoHyph = 0, fWidowControl = 1;
    int16_t dxaRight = 0, dxaLeft = 0, dxaLeft1 = 0;
    int16_t dyaLine = 240, fMultLinespace = 1;
    uint32_t dyaBefore = 0, dyaAfter = 0;
    uint8_t fDyaBeforeAuto = 0, fDyaAfterAuto = 0;  // "auto" spacing, as web pages space paragraphs
    Phe phe;
    uint8_t fCrLf = 0, fUsePgsuSettings = 1, fAdjustRight = 0;  // lines snap to the grid unless turned off
    uint8_t fKinsoku = 0, fWordWrap = 0, fOverflowPunct = 0, fTopLinePunct = 0;
    // The space between East Asian text and Latin letters or digits is on
    // unless a paragraph or its style turns it off.
    uint8_t fAutoSpaceDE = 1, fAutoSpaceDN = 1;
    uint8_t fContextualSpacing = 0;
    uint16_t wAlignFont = 0;
    uint16_t textFlow = 0;  // fVertical 0, fBackward 1, fRotateFont 2
    uint8_t fInTable = 0, fTtp = 0, wr = 0, fLocked = 0;
    int16_t dxaAbs = 0, dyaAbs = 0;
    uint32_t dxaWidth = 0;
    Brc80 brcTop, brcLeft, brcBottom, brcRight, brcBetween, brcBar;
    int32_t dxaFromText = 0, dyaFromText = 0;
    uint16_t heightWord = 0;  // dyaHeight 0-14, fMinHeight 15
    Shd80 shd;
    Dcs dcs;
    uint8_t lvl = 9, fNumRMIns = 0;
    Anld anld;
    uint16_t fPropRMark = 0, ibstPropRMark = 0;
    Dttm dttmPropRMark;
    Numrm numrm;
    uint16_t itbdMac = 0;
    int16_t rgdxaTab[kMaxTabs] = {};
    Tbd rgtbd[kMaxTabs];
    int32_t tableProps = -1;
    int32_t itap = 0;
    uint8_t fInnerTableCell = 0, fInnerTtp = 0;
    Shd shdNew;
    Brc brcTopNew, brcLeftNew, brcBottomNew, brcRightNew, brcBetweenNew, brcBarNew;
};

struct Pap : PapFields {
    Tap tap;
    std::shared_ptr<Pap> papOld;
};

struct Chp {
    uint8_t byte0 = 0;  // fBold 0, fItalic 1, fRMarkDel 2, fOutline 3, fFldVanish 4, fSmallCaps 5, fCaps 6, fVanish 7
    uint8_t byte1 = 0;  // fRMark 0, fSpec 1, fStrike 2, fObj 3, fShadow 4, fLowerCase 5, fData 6, fOle2 7
    uint16_t word2 = 8;  // fEmboss 0, fImprint 1, fDStrike 2, fUsePgsuSettings 3
    uint16_t ftc = 0, ftcAscii = 0, ftcFE = 0, ftcOther = 0;
    uint16_t hps = 20;
    int32_t dxaSpace = 0;
    uint8_t byte22 = 0;  // iss 0-2, kul 3-6, fSpecSymbol 7
    uint8_t byte23 = 0;  // ico 0-4, fSysVanish 6
    int16_t hpsPos = 0;
    uint16_t lid = 1024, lidDefault = 1024, lidFE = 1024;
    uint8_t idct = 0, idctHint = 0;
    uint16_t wCharScale = 100;
    int32_t fcPic = -1;
    int16_t ibstRMark = 0, ibstRMarkDel = 0;
    Dttm dttmRMark, dttmRMarkDel;
    uint16_t istd = 10;
    uint16_t ftcSym = 0, xchSym = 0;
    uint16_t idslRMReason = 0, idslReasonDel = 0;
    uint8_t ysr = 0, chYsr = 0;
    uint16_t cpg = 0, hpsKern = 0;
    uint16_t highlight = 0;  // icoHighlight 0-4, fHighlight 5, kcd 6-8, fNavHighlight 9, fChsDiff 10, fMacChs 11, fFtcAsciSym 12
    uint16_t fPropMark = 0;
    int16_t ibstPropRMark = 0;
    Dttm dttmPropRMark;
    uint8_t sfxtText = 0, fDispFldRMark = 0;
    uint16_t ibstDispFldRMark = 0;
    Dttm dttmDispFldRMark;
    uint16_t xstDispFldRMark[16] = {};
    Shd80 shd;
    Brc80 brc;
    uint32_t cv = kWordAutoColour;
    Shd shdNew;
    Brc brcNew;
    uint16_t ftcBi = 0, hpsBi = 20;
    uint16_t bidi = 0;  // fBoldBi 0, fItalicBi 1, fBiDi 2, fDiacColor 3
    uint16_t icoBi = 0, lidBi = 1024;
    std::shared_ptr<Chp> chpOld;
};

struct Sep {
    uint8_t bkc = 2, fTitlePage = 0, fAutoPgn = 0, nfcPgn = 0, fUnlocked = 0, cnsPgn = 0, fPgnRestart = 0;
    uint8_t fEndNote = 1, lnc = 0, grpfIhdt = 0;
    uint16_t nLnnMod = 0;
    int32_t dxaLnn = 0;
    int16_t dxaPgn = 720, dyaPgn = 720;
    uint8_t fLBetween = 0, vjc = 0;
    uint16_t dmBinFirst = 0, dmBinOther = 0, dmPaperReq = 0;
    Brc80 brcTop, brcLeft, brcBottom, brcRight;
    int16_t fPropRMark = 0, ibstPropRMark = 0;
    Dttm dttmPropRMark;
    int32_t dxtCharSpace = 0, dyaLinePitch = 0;
    uint16_t clm = 0;
    uint8_t dmOrientPage = 1, iHeadingPgn = 0;
    uint16_t pgnStart = 0;
    int16_t lnnMin = 0;
    uint16_t wTextFlow = 0, pgbProp = 0, pgbPropBits = 0;
    uint32_t xaPage = 11906, yaPage = 16838, xaPageNUp = 11906, yaPageNUp = 16838;
    int32_t dxaLeft = 0, dxaRight = 0, dyaTop = 0, dyaBottom = 0;
    uint16_t dzaGutter = 0;
    uint32_t dyaHdrTop = 720, dyaHdrBottom = 720;
    int16_t ccolM1 = 0;
    uint8_t fEvenlySpaced = 1, fBiDi = 0, fFacingCol = 0, fRTLGutter = 0;
    int32_t dxaColumns = 720;
    uint32_t rgdxaColumnWidthSpacing[kMaxSectionColumns] = {};
    Olst olstAnm;
};

void ResetDropCap(Dcs* dcs);
uint32_t UnpackDropCap(Dcs* dcs, const uint8_t* bytes, uint32_t available);
int PackDropCap(const Dcs* dcs, uint8_t* out, uint32_t capacity, uint32_t* size);
void CopyDropCap(Dcs* to, const Dcs* from);

void ResetTableProperties(Tap* tap);
void ResetCellBorderColors(uint32_t colours[4]);
void CopyTableProperties(Tap* to, const Tap* from);
int FreeTableProperties(Tap* tap);

void ResetParagraphProperties(Pap* pap);
void CopyParagraphProperties(Pap* to, const Pap* from);
void FreeParagraphProperties(Pap* pap);
// 0 when equal; else b's value minus a's at the first differing field.
int ComparePropertyRecords(const Pap* a, const Pap* b);

void ResetCharacterProperties(Chp* chp, uint16_t ftcAscii, uint16_t ftcFE, uint16_t ftcOther);
void CopyCharacterProperties(Chp* to, const Chp* from);
void CopyCharacterFlagBits(Chp* to, const Chp* from);
void FreeCharacterProperties(Chp* chp);

void ResetSectionProperties(Sep* sep, uint16_t lid);
