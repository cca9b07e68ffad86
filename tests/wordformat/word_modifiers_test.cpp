// Property modifiers applied to their records: one case table of codes,
// operands, fields and values, then the handlers with rules of their own
// (styles, toggles, tabs, tables) and the generators' edge cases.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "base/memory.h"
#include "base/ptr_array.h"
#include "wordformat/word_apply_sprm.h"
#include "wordformat/word_generate_sprms.h"
#include "wordformat/word_property_records.h"
#include "wordformat/word_list_records.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_stylesheet.h"

namespace {

// Single modifiers are built from a code and operand bytes, applied to a set of records, and
// judged by the return value and the field they reach. Apply is the path for most of these checks;
// it keeps no state, so a test that reuses one Records sees the effects of its earlier steps add
// up. Later tests turn the direction round: the generators write a list from two records, and one
// such list is packed, parsed and applied again. The last test leaves records aside and checks the
// callbacks that order, find and release the items of pointer arrays.
struct Records {
    Chp chp;
    Pap pap;
    Sep sep;
    // The row is part of the paragraph, so this returns a reference and what Apply writes through
    // it shows up in pap.tap.
    Tap& tap() { return pap.tap; }
};

// Version 8 selects the Word 97 operand form and 6 the older one. The operand is passed as stored,
// including its leading length byte where the code has one. No stylesheet is given, so these cases
// depend on the records alone.
int Apply(Records* r, uint16_t code, const std::vector<uint8_t>& operand, int version = 8) {
    WordSprm sprm;
    sprm.Set(code, uint32_t(operand.size()), operand.data(), version);
    return ApplySprm(&sprm, &r->chp, &r->pap, &r->sep, &r->tap(), nullptr, nullptr, nullptr);
}

// One row of the table: the modifier, how to read the field it should reach, and what is expected
// there. The value is 64 bits wide so that -200 from a signed field and 65532 from an unsigned one
// compare without conversion trouble.
struct Case {
    uint16_t code;
    std::vector<uint8_t> operand;
    std::function<int64_t(Records&)> field;
    int64_t value;
    // The expected return value of ApplySprm. It is separate from the field check because 0 does
    // not mean that nothing was written: 0x240D returns 0 and still stores 3 in nLvlAnm.
    int result;
};

// Wraps an expression in a lambda that captures nothing and names the four records, so a row can
// say pap.jc directly. The casts to void quiet warnings about the names an expression leaves
// unused. An expression with a comma outside parentheses would be split into two macro arguments.
#define F(expr)                                                                          \
    [](Records& r) -> int64_t {                                                          \
        Chp& chp = r.chp;                                                                \
        Pap& pap = r.pap;                                                                \
        Sep& sep = r.sep;                                                                \
        Tap& tap = r.pap.tap;                                                            \
        (void)chp, (void)pap, (void)sep, (void)tap;                                      \
        return int64_t(expr);                                                            \
    }

}  // namespace

TEST(WordModifiers, EachCodeWritesItsField) {
    // Operands are little-endian: {0x38, 0xFF} is 0xFF38, which is -200 as a signed word, while
    // {0xFC, 0xFF} in a zero-extended field is 65532. Where the operand varies in length its first
    // byte counts the bytes after it, so {2, 30, 0} carries the word 30. Packed operands are split
    // by bits: 0x1A for 0x442C is binary 11010, whose bits from the fourth up give cLines = 3.
    // Relative sizes start from the default hps of 20, so 150 percent gives 30 and adding 0x7530
    // (30000) gives 30020.
    const std::vector<Case> cases = {
        // Paragraphs.
        {0x2602, {1}, F(pap.istd), 0, 1},  // only heading styles 1 to 9 move
        {0x2403, {2}, F(pap.jc), 2, 1},
        {0x2404, {1}, F(pap.fSideBySide), 1, 1},
        {0x2405, {1}, F(pap.fKeep), 1, 1},
        {0x2406, {1}, F(pap.fKeepFollow), 1, 1},
        {0x2407, {1}, F(pap.fPageBreakBefore), 1, 1},
        {0x2408, {3}, F(pap.brcl), 3, 1},
        {0x2409, {4}, F(pap.brcp), 4, 1},
        {0x260A, {2}, F(pap.ilvl), 2, 1},
        {0x460B, {5, 1}, F(pap.ilfo), 261, 1},
        {0x240C, {1}, F(pap.fNoLnn), 1, 1},
        {0x240D, {3}, F(pap.nLvlAnm), 3, 0},
        {0x840E, {0x38, 0xFF}, F(pap.dxaRight), -200, 1},
        {0x840F, {100, 0}, F(pap.dxaLeft), 100, 1},
        {0x4610, {0x9C, 0xFF}, F(pap.dxaLeft), 0, 1},  // a negative nest stops at 0
        {0x8411, {0xEC, 0xFF}, F(pap.dxaLeft1), -20, 1},
        {0x6412, {0x68, 1, 0, 0}, F(pap.dyaLine), 360, 1},
        {0x6412, {0x68, 1, 0, 0}, F(pap.fMultLinespace), 0, 1},
        {0xA413, {0xFC, 0xFF}, F(pap.dyaBefore), 65532, 1},  // zero-extended
        {0x245B, {1}, F(pap.fDyaBeforeAuto), 1, 1},
        {0x245C, {1}, F(pap.fDyaAfterAuto), 1, 1},
        {0xA414, {120, 0}, F(pap.dyaAfter), 120, 1},
        {0x2416, {1}, F(pap.itap), 1, 1},
        {0x2417, {1}, F(pap.fTtp), 1, 1},
        {0x8418, {10, 0}, F(pap.dxaAbs), 10, 1},
        {0x8419, {11, 0}, F(pap.dyaAbs), 11, 1},
        {0x841A, {0xFF, 0xFF}, F(pap.dxaWidth), 65535, 1},
        {0x261B, {0x60}, F(pap.flags), 0x60, 1},
        {0x261B, {0xF0}, F(pap.flags), 0, 1},  // 3 in both fields changes neither
        {0x461E, {0x40, 0}, F(pap.brcBottom.brcType), 1, 1},
        {0x4622, {7, 0}, F(pap.dxaFromText), 7, 1},
        {0x2423, {2}, F(pap.wr), 2, 1},
        {0x6424, {4, 1, 6, 0}, F(pap.brcTop.ico), 6, 1},
        {0x6629, {4, 3, 0, 0}, F(pap.brcBar.brcType), 3, 1},
        {0x242A, {1}, F(pap.fNoAutoHyph), 1, 1},
        {0x442B, {0x10, 0x80}, F(pap.heightWord), 0x8010, 1},
        {0x442C, {0x1A, 0}, F(pap.dcs.cLines), 3, 1},
        {0x442D, {0x21, 0x04}, F(pap.shd.ipat), 1, 1},
        {0x842E, {9, 0}, F(pap.dyaFromText), 9, 1},
        {0x842F, {8, 0}, F(pap.dxaFromText), 8, 1},
        {0x2430, {1}, F(pap.fLocked), 1, 1},
        {0x2431, {0}, F(pap.fWidowControl), 0, 1},
        {0x2436, {1}, F(pap.fTopLinePunct), 1, 1},
        {0x4439, {2, 0}, F(pap.wAlignFont), 2, 1},
        {0x443A, {5, 0}, F(pap.textFlow), 5, 1},
        {0xC63F, {7, 1, 3, 0, 0, 0, 0, 0}, F(pap.ibstPropRMark), 3, 1},
        {0x2640, {2}, F(pap.lvl), 2, 1},
        {0x2441, {1}, F(pap.fBiDi), 1, 1},
        {0x2443, {1}, F(pap.fNumRMIns), 1, 1},
        {0x2444, {1}, F(pap.fCrLf), 1, 1},
        {0xC645, {5, 1, 2, 3}, F(pap.numrm.fNumRM), 0, 0},  // a length byte other than 128
        {0x2447, {1}, F(pap.fUsePgsuSettings), 1, 1},
        {0x2448, {1}, F(pap.fAdjustRight), 1, 1},
        {0x6649, {2, 0, 0, 0}, F(pap.fInTable), 1, 1},
        {0x646B, {9, 0, 0, 0}, F(pap.tableProps), 9, 1},
        {0x244B, {1}, F(pap.fInnerTableCell), 1, 1},
        {0x244C, {1}, F(pap.fInnerTtp), 1, 1},
        {0xC64D, {10, 1, 2, 3, 0, 4, 5, 6, 0, 7, 0}, F(pap.shdNew.ipat), 7, 1},
        {0xC64D, {4, 1, 2, 3, 0}, F(pap.shdNew.ipat), 0, 0},
        {0xC650, {8, 0, 0, 0xFF, 0, 6, 1, 0, 0}, F(pap.brcBottomNew.brcType), 1, 1},
        {0x2461, {2}, F(pap.jc), 0, 0},
        {0x2664, {1}, F(pap.fPropRMark), 1, 0},
        // The newer indent codes set what the older ones do.
        {0x845D, {100, 0}, F(pap.dxaRight), 100, 1},
        {0x845E, {0xD0, 0x02}, F(pap.dxaLeft), 720, 1},
        {0x8460, {0x98, 0xFE}, F(pap.dxaLeft1), -360, 1},
        // Characters.
        {0x0800, {1}, F(chp.byte0 & 4), 4, 1},
        {0x0801, {1}, F(chp.byte1 & 1), 1, 1},
        {0x0802, {1}, F(chp.byte0 & 0x10), 0x10, 1},
        {0x6A03, {0x10, 0, 0, 0}, F(chp.fcPic), 16, 1},
        {0x4804, {3, 0}, F(chp.ibstRMark), 3, 1},
        {0x6805, {1, 0, 0, 0}, F(chp.dttmRMark.mint), 1, 1},
        {0x0806, {1}, F(chp.byte1 & 0x40), 0x40, 1},
        {0x4807, {2, 0}, F(chp.idslRMReason), 2, 1},
        {0xEA08, {1, 0xE4, 4}, F(chp.cpg), 1252, 1},
        {0x6A09, {2, 0, 0x41, 0xF0}, F(chp.xchSym), 0xF041, 1},
        {0x080A, {1}, F(chp.byte1 & 0x80), 0x80, 1},
        {0x2A0C, {7}, F(chp.highlight & 0x3F), 0x27, 1},
        {0x680E, {5, 0, 0, 0}, F(chp.fcPic), 5, 1},
        {0x2A10, {1}, F(chp.highlight & 0x1000), 0x1000, 1},
        {0x2A32, {0}, F(chp.byte0), 0, 1},
        {0x2A34, {5}, F((chp.highlight >> 6) & 7), 5, 1},
        {0x0835, {1}, F(chp.byte0 & 1), 1, 1},
        {0x0837, {1}, F(chp.byte1 & 4), 4, 1},
        {0x083C, {1}, F(chp.byte0 & 0x80), 0x80, 1},
        {0x0835, {5}, F(chp.byte0 & 1), 0, 1},  // other values change nothing
        {0x4A3D, {7, 0}, F(chp.ftcAscii), 7, 1},
        {0x2A3E, {3}, F((chp.byte22 >> 3) & 0xF), 3, 1},
        {0xEA3F, {24, 0, 0xFA}, F(chp.hpsPos), -6, 1},
        {0x8840, {0xFE, 0xFF}, F(chp.dxaSpace), -2, 1},  // condensed by 2 twips
        {0x4A41, {7, 4}, F(chp.lidFE), 1031, 1},
        {0x2A42, {6}, F(chp.byte23 & 0x1F), 6, 1},
        {0x4A43, {28, 0}, F(chp.hps), 28, 1},
        {0x4845, {0xFA, 0xFF}, F(chp.hpsPos), -6, 1},
        {0x2A46, {4}, F(chp.hpsPos), 4, 1},
        {0x2A48, {2}, F(chp.byte22 & 7), 2, 1},
        {0xCA49, {2, 30, 0}, F(chp.hps), 30, 1},
        {0xCA4A, {2, 0xE8, 0xFF}, F(chp.hps), 8, 1},  // 20 - 24 is clamped to 8
        {0xCA4A, {2, 0x30, 0x75}, F(chp.hps), 30020, 1},
        {0x484B, {24, 0}, F(chp.hpsKern), 24, 1},
        {0x4A4D, {150, 0}, F(chp.hps), 30, 1},
        {0x4A50, {3, 0}, F(chp.ftcFE), 3, 1},
        {0x4A51, {4, 0}, F(chp.ftcOther), 4, 1},
        {0x4852, {30, 0}, F(chp.wCharScale), 50, 1},  // the narrowest the format holds
        {0x4852, {0x58, 2}, F(chp.wCharScale), 300, 1},  // 600 %: the widest
        {0x4852, {0x2C, 1}, F(chp.wCharScale), 300, 1},
        {0x2A53, {1}, F(chp.word2 & 4), 4, 1},
        {0x0854, {1}, F(chp.word2 & 2), 2, 1},
        {0x0855, {1}, F(chp.byte1 & 2), 2, 1},
        {0x0856, {1}, F(chp.byte1 & 8), 8, 1},
        {0xCA57, {7, 1, 2, 0, 0, 0, 0, 0}, F(chp.fPropMark), 1, 1},
        {0x0858, {1}, F(chp.word2 & 1), 1, 1},
        {0x2859, {3}, F(chp.sfxtText), 3, 1},
        {0x085A, {1}, F(chp.bidi & 4), 4, 1},
        {0x085B, {1}, F(chp.bidi & 8), 8, 1},
        {0x085C, {1}, F(chp.bidi & 1), 1, 1},
        {0x4A5E, {9, 0}, F(chp.ftcBi), 9, 1},
        {0x485F, {1, 4}, F(chp.lidBi), 1025, 1},
        {0x4A60, {2, 0}, F(chp.icoBi), 2, 1},
        {0x4A61, {22, 0}, F(chp.hpsBi), 22, 1},
        {0xCA62, {39, 1, 5, 0}, F(chp.ibstDispFldRMark), 5, 1},
        {0x4863, {4, 0}, F(chp.ibstRMarkDel), 4, 1},
        {0x6864, {0, 0, 3, 0}, F(chp.dttmRMarkDel.mon), 3, 1},
        {0x6865, {8, 1, 2, 0}, F(chp.brc.ico), 2, 1},
        {0x4866, {0x05, 0}, F(chp.shd.icoFore), 5, 1},
        {0x0868, {0}, F(chp.word2 & 8), 0, 1},
        {0x486B, {0xE2, 4}, F(chp.cpg), 1250, 1},
        {0x486D, {9, 4}, F(chp.lid), 1033, 1},
        {0x486E, {0x11, 4}, F(chp.lidFE), 1041, 1},
        {0x286F, {1}, F(chp.idctHint), 1, 1},
        {0x6870, {0x11, 0x22, 0x33, 0}, F(chp.cv), 0x332211, 1},
        {0xCA71, {10, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0}, F(chp.shdNew.ipat), 3, 1},
        {0xCA72, {8, 0, 0, 0, 0, 4, 2, 0, 0}, F(chp.brcNew.brcType), 2, 1},
        {0x2A83, {1}, F(chp.fPropMark), 1, 0},
        // Sections.
        {0x3000, {2}, F(sep.cnsPgn), 2, 1},
        {0x3001, {1}, F(sep.iHeadingPgn), 1, 1},
        {0xF203, {2, 0x10, 0}, F(sep.rgdxaColumnWidthSpacing[2]), 0x10, 1},
        {0xF204, {200, 0x10, 0}, F(sep.rgdxaColumnWidthSpacing[0]), 0, 1},  // a column past the table
        {0x3005, {0}, F(sep.fEvenlySpaced), 0, 1},
        {0x3006, {1}, F(sep.fUnlocked), 1, 1},
        {0x5007, {3, 0}, F(sep.dmBinFirst), 3, 1},
        {0x5008, {4, 0}, F(sep.dmBinOther), 4, 1},
        {0x3009, {0}, F(sep.bkc), 0, 1},
        {0x300A, {1}, F(sep.fTitlePage), 1, 1},
        {0x500B, {1, 0}, F(sep.ccolM1), 1, 1},
        {0x900C, {0xD0, 2}, F(sep.dxaColumns), 720, 1},
        {0x300D, {1}, F(sep.fAutoPgn), 1, 1},
        {0x300E, {2}, F(sep.nfcPgn), 2, 1},
        {0xB00F, {10, 0}, F(sep.dyaPgn), 10, 1},
        {0xB010, {11, 0}, F(sep.dxaPgn), 11, 1},
        {0x3011, {1}, F(sep.fPgnRestart), 1, 1},
        {0x3012, {0}, F(sep.fEndNote), 0, 1},
        {0x3013, {1}, F(sep.lnc), 1, 1},
        {0x3014, {5}, F(sep.grpfIhdt), 5, 1},
        {0x5015, {5, 0}, F(sep.nLnnMod), 5, 1},
        {0x9016, {0x68, 1}, F(sep.dxaLnn), 360, 1},
        {0xB017, {0xA0, 5}, F(sep.dyaHdrTop), 1440, 1},
        {0xB018, {0xA0, 5}, F(sep.dyaHdrBottom), 1440, 1},
        {0x3019, {1}, F(sep.fLBetween), 1, 1},
        {0x301A, {1}, F(sep.vjc), 1, 1},
        {0x501B, {2, 0}, F(sep.lnnMin), 2, 1},
        {0x501C, {3, 0}, F(sep.pgnStart), 3, 1},
        {0x301D, {2}, F(sep.dmOrientPage), 2, 1},
        {0xB01F, {0xEC, 0x2F}, F(sep.xaPage), 12268, 1},
        {0xB020, {0xE0, 0x3D}, F(sep.yaPage), 15840, 1},
        {0xB021, {0x08, 0x07}, F(sep.dxaLeft), 1800, 1},
        {0xB022, {0x08, 0x07}, F(sep.dxaRight), 1800, 1},
        {0x9023, {0xA0, 0x05}, F(sep.dyaTop), 1440, 1},
        {0x9024, {0xA0, 0x05}, F(sep.dyaBottom), 1440, 1},
        {0xB025, {0x20, 0}, F(sep.dzaGutter), 32, 1},
        {0x5026, {9, 0}, F(sep.dmPaperReq), 9, 1},
        {0xD227, {7, 1, 2, 0, 0, 0, 0, 0}, F(sep.ibstPropRMark), 2, 1},
        {0x3228, {1}, F(sep.fBiDi), 1, 1},
        {0x3229, {1}, F(sep.fFacingCol), 1, 1},
        {0x322A, {1}, F(sep.fRTLGutter), 1, 1},
        {0x702D, {4, 1, 0, 0}, F(sep.brcBottom.brcType), 1, 1},
        {0x522F, {0x21, 0}, F(sep.pgbPropBits), 0x21, 1},
        {0x7030, {0xFF, 0xFF, 0xFF, 0xFF}, F(sep.dxtCharSpace), -1, 1},
        {0x9031, {0x38, 1}, F(sep.dyaLinePitch), 312, 1},
        {0x5032, {1, 0}, F(sep.clm), 1, 1},
        {0x5033, {1, 0}, F(sep.wTextFlow), 1, 1},
        // Table rows.
        {0x5400, {1, 7}, F(tap.jc), 1, 1},
        {0x9602, {0xF6, 0xFF}, F(tap.dxaGapHalf), 0, 1},
        {0x9602, {108, 0}, F(tap.dxaCellMarginDefault[2]), 108, 1},
        {0x3403, {1}, F(tap.fCantSplit), 1, 1},
        {0x3404, {1}, F(tap.fTableHeader), 1, 1},
        {0x9407, {0x90, 1}, F(tap.dyaRowHeight), 400, 1},
        {0x740A, {5, 0, 0x10, 0}, F(tap.tlp.flags), 0x10, 1},
        {0x740C, {1, 0, 0, 0}, F(tap.lwHTMLProps), 1, 1},
        {0x360D, {0x90}, F(tap.pcHorz), 2, 0},
        {0x940E, {0xFC, 0xFF}, F(tap.dxaAbs), 65532, 0},
        {0x940F, {5, 0}, F(tap.dyaAbs), 5, 0},
        {0x9410, {6, 0}, F(tap.dxaFromText), 6, 0},
        {0x9411, {7, 0}, F(tap.dyaFromText), 7, 0},
        {0xF614, {3, 0x10, 0}, F(tap.wWidth), 16, 1},
        {0x3615, {1}, F(tap.rowFlags & 0x10), 0x10, 1},
        {0xD61B, {4, 1, 2, 3, 0}, F(tap.rgcvCellBorder[0][1]), 0x030201, 1},
        {0x941E, {3, 0}, F(tap.dxaFromTextRight), 3, 0},
        {0x941F, {4, 0}, F(tap.dyaFromTextBottom), 4, 0},
        {0xD634, {6, 0, 1, 15, 3, 50, 0}, F(tap.dxaCellMarginDefault[3]), 50, 1},
        {0xD632, {6, 2, 3, 2, 3, 40, 0}, F(tap.rgdxaCellMargin[2][0]), 40, 1},
        {0x3668, {1}, F(tap.fPropRMark), 1, 1},
    };
    for (const Case& c : cases) {
        // Fresh records for each row keep one modifier's effect out of the next, so rows can be
        // added or reordered freely. Both checks are EXPECT, so a failing row does not hide those
        // after it, and the code printed in hex tells which row it was.
        Records r;
        EXPECT_EQ(c.result, Apply(&r, c.code, c.operand)) << std::hex << c.code;
        EXPECT_EQ(c.value, c.field(r)) << std::hex << c.code;
    }
}

TEST(WordModifiers, TargetsAndOperandsAreChecked) {
    WordSprm bold;
    const uint8_t on = 1;
    bold.Set(0x0835, 1, &on, 8);
    // A character modifier with no character record to write to reports 0.
    EXPECT_EQ(0, ApplySprm(&bold, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    Pap pap;
    WordSprm unknown;
    unknown.Set(0x2499, 1, &on, 8);
    // An unknown code counts as handled and returns 1, so a list that contains one does not fail
    // because of it.
    EXPECT_EQ(1, ApplySprm(&unknown, nullptr, &pap, nullptr, nullptr, nullptr, nullptr, nullptr));
    WordSprm empty;
    empty.Set(0x2403, 0, nullptr, 8);
    // The same code with a one-byte operand returns 1 in the case table; with no operand at all it
    // is refused.
    EXPECT_EQ(0, ApplySprm(&empty, nullptr, &pap, nullptr, nullptr, nullptr, nullptr, nullptr));
    // A structured operand cut short is used as far as its bytes go.
    Records r;
    // The length word says 64 bytes and the count says two cells, which need three boundaries or
    // six bytes, but only three bytes follow. The definition is refused and the cell count stays
    // 0.
    EXPECT_EQ(0, Apply(&r, 0xD608, {0x40, 0, 2, 0, 0, 0x10}));  // boundaries past the operand
    EXPECT_EQ(0, r.tap().itcMac);
    // Here 90 deletions are announced and two bytes follow. Unlike the cell definition this is
    // accepted, and no stop is added.
    EXPECT_EQ(1, Apply(&r, 0xC615, {200, 90, 0x10, 0}));
    EXPECT_EQ(0, r.pap.itbdMac);
}

TEST(WordModifiers, TabStopsAreDeletedAndMergedWithTolerance) {
    Records r;
    // Sets the count and the positions only. The descriptors in rgtbd keep what an earlier step
    // left there, so each later step expects a different jc.
    auto set = [&](std::vector<int16_t> at) {
        r.pap.itbdMac = uint16_t(at.size());
        for (size_t i = 0; i < at.size(); ++i) r.pap.rgdxaTab[i] = at[i];
    };
    set({1025, 1031});
    // The deletion reaches stops near the stated position: 1025 is 25 away from 1000 and goes,
    // 1031 is 31 away and stays.
    ASSERT_EQ(1, Apply(&r, 0xC60D, {3, 1, 0xE8, 0x03, 0}));  // delete 1000
    ASSERT_EQ(1, r.pap.itbdMac);
    EXPECT_EQ(1031, r.pap.rgdxaTab[0]);
    set({1000});
    // The operand deletes nothing and adds one stop at 0x03F2 = 1010 with descriptor 1. It lies
    // within reach of the stop at 1000, so it replaces that stop instead of becoming a second one.
    ASSERT_EQ(1, Apply(&r, 0xC60D, {4, 0, 1, 0xF2, 0x03, 0x01}));  // add 1010
    ASSERT_EQ(1, r.pap.itbdMac);
    EXPECT_EQ(1010, r.pap.rgdxaTab[0]);
    EXPECT_EQ(1, r.pap.rgtbd[0].jc);
    set({1000});
    // The same addition through 0xC615 leaves the stop at 1000 and changes its descriptor only,
    // here to 2.
    ASSERT_EQ(1, Apply(&r, 0xC615, {4, 0, 1, 0xF2, 0x03, 0x02}));
    EXPECT_EQ(1000, r.pap.rgdxaTab[0]) << "the nearer of the two";
    EXPECT_EQ(2, r.pap.rgtbd[0].jc);
    // Seventy stops to add and none to delete: three leading bytes, 140 bytes of positions and 70
    // descriptors make 213, so the length byte becomes 212 and still fits. The stops are 100
    // apart, too far to merge, and the record ends up with its limit of 64.
    std::vector<uint8_t> seventy{0, 0, 70};
    for (int i = 0; i < 70; ++i) seventy.insert(seventy.end(), {uint8_t(100 * i), uint8_t((100 * i) >> 8)});
    seventy.insert(seventy.end(), 70, 0);
    seventy[0] = uint8_t(seventy.size() - 1);
    set({});
    ASSERT_EQ(1, Apply(&r, 0xC60D, seventy));
    EXPECT_EQ(64, r.pap.itbdMac);
}

TEST(WordModifiers, TableCellsAreDefinedMergedAndInserted) {
    Records r;
    // Four cells, Word 97 descriptors for the first two only.
    std::vector<uint8_t> def{0, 0, 4};
    // A row of four cells has five boundaries, one more than its cells, each a little-endian word.
    for (int16_t x : {0, 100, 200, 300, 400}) def.insert(def.end(), {uint8_t(x), uint8_t(x >> 8)});
    for (int i = 0; i < 2; ++i) {
        std::vector<uint8_t> tc(20, 0);
        tc[0] = 4;  // fVertical
        def.insert(def.end(), tc.begin(), tc.end());
    }
    // The definition is 3 + 10 + 40 = 53 bytes long, so 52 goes into the low byte of the length
    // word and the high byte stays 0.
    def[0] = uint8_t(def.size() - 1);
    // The last cell gets a flag beforehand, because a cell without a stored descriptor has to come
    // through the definition unchanged.
    r.tap().rgtc[3].flags = 0x40;
    ASSERT_EQ(1, Apply(&r, 0xD608, def));
    EXPECT_EQ(4, r.tap().itcMac);
    EXPECT_EQ(300, r.tap().rgdxaCenter[3]);
    EXPECT_EQ(4, r.tap().rgtc[1].flags);
    EXPECT_EQ(0x40, r.tap().rgtc[3].flags) << "descriptors not stored keep their values";
    // The operand names the first cell and the one past the last, so {1, 3} merges cells 1 and 2.
    // The first gains bits 1 and 2 on top of its 4, while the cell merged into it gets bit 2
    // alone.
    ASSERT_EQ(1, Apply(&r, 0x5624, {1, 3}));
    EXPECT_EQ(4 | 3, r.tap().rgtc[1].flags);
    EXPECT_EQ(2, r.tap().rgtc[2].flags & 7);
    // The range 0 to 6 runs past the four cells of the row and is still accepted. Cell 1 takes the
    // shading and cell 2, though inside the range, does not. The word 0x0022 has 2 in its low five
    // bits, which is icoFore.
    ASSERT_EQ(1, Apply(&r, 0x7628, {0, 6, 0x22, 0}));
    EXPECT_EQ(0x2, r.tap().rgshd[1].icoFore);
    EXPECT_EQ(0, r.tap().rgshd[2].icoFore);
    ASSERT_EQ(1, Apply(&r, 0xD62B, {2, 1, 2}));
    EXPECT_EQ(0, r.tap().rgtc[1].flags & 0x60) << "vertical merge flags 2 change nothing";
    // Inserts one cell of width 50 before cell 2. The boundaries 0, 100, 200, 300, 400 become 0,
    // 100, 200, 250, 350, 450, so everything behind the new cell moves by its width.
    ASSERT_EQ(1, Apply(&r, 0x7621, {2, 1, 50, 0}));
    EXPECT_EQ(5, r.tap().itcMac);
    EXPECT_EQ(250, r.tap().rgdxaCenter[3]);
    EXPECT_EQ(450, r.tap().rgdxaCenter[5]);
    std::vector<uint8_t> tooMany{0, 0, 65};
    tooMany.resize(3 + 2 * 66);
    EXPECT_EQ(0, Apply(&r, 0xD608, tooMany));
    // Five is the count left by the insertion above; 65 or 0 here would mean that the row was
    // changed before the definition was turned down.
    EXPECT_EQ(5, r.tap().itcMac) << "a refused definition leaves the row";
}

TEST(WordModifiers, Word6FormsAndRevisionCopies) {
    Records r;
    // In the version 6 form this code succeeds but sets neither the highlight bit 0x20, which the
    // version 8 case in the table does set, nor the low five bits of byte23.
    EXPECT_EQ(1, Apply(&r, 0x2A0C, {6, 0}, 6));
    EXPECT_EQ(0, r.chp.highlight & 0x20);
    EXPECT_EQ(0, r.chp.byte23 & 0x1F);
    // The word is 0x0148: bits 3 and 4 give brcType 1, and shifting right by 6 gives ico 5. In the
    // version 8 form the type and the colour each have a byte of their own.
    EXPECT_EQ(1, Apply(&r, 0x6424, {0x48, 0x01}, 6));  // a two-byte border word
    EXPECT_EQ(1, r.pap.brcTop.brcType);
    EXPECT_EQ(5, r.pap.brcTop.ico);
    // The indent has to be set before the revision modifier, which keeps a copy of the paragraph
    // as it stands at that moment in papOld.
    r.pap.dxaLeft = 720;
    ASSERT_EQ(1, Apply(&r, 0xC66F, {7, 1, 2, 0, 0, 0, 0, 0}));
    ASSERT_NE(nullptr, r.pap.papOld);
    EXPECT_EQ(720, r.pap.papOld->dxaLeft);
    Pap copy;
    CopyParagraphProperties(&copy, &r.pap);
    EXPECT_EQ(copy.papOld.get(), r.pap.papOld.get()) << "copies share the chain";
    std::shared_ptr<Pap> older = std::make_shared<Pap>();
    Pap* snapshot = r.pap.papOld.get();
    snapshot->papOld = older;
    // This copies a record over its own snapshot. If papOld were copied too, the snapshot would
    // hold a shared pointer to itself and never be released.
    CopyParagraphProperties(snapshot, &r.pap);
    EXPECT_EQ(older.get(), snapshot->papOld.get()) << "a snapshot keeps its own older chain";
    FreeParagraphProperties(&copy);
    EXPECT_EQ(nullptr, copy.papOld);
    EXPECT_NE(nullptr, r.pap.papOld) << "freeing one sharer leaves the other's chain";
}

TEST(WordModifiers, RecordDefaults) {
    Pap a, b;
    EXPECT_EQ(1, a.fWidowControl);
    EXPECT_EQ(240, a.dyaLine);
    EXPECT_EQ(9, a.lvl);
    EXPECT_EQ(-1, a.tableProps);
    EXPECT_EQ(0, ComparePropertyRecords(&a, &b));
    b.tap.jc = 1;
    EXPECT_EQ(0, ComparePropertyRecords(&a, &b)) << "the row counts only at a row's end";
    b.fInTable = b.fTtp = 1;
    // The row's jc still differs from the default, and with both flags set the paragraph is a row
    // end.
    EXPECT_NE(0, ComparePropertyRecords(&a, &b));
    Chp chp;
    // The three font numbers differ so that a mix-up between ftc, ftcFE and ftcBi would show.
    ResetCharacterProperties(&chp, 3, 4, 5);
    EXPECT_EQ(3, chp.ftc);
    EXPECT_EQ(4, chp.ftcFE);
    EXPECT_EQ(5, chp.ftcBi);
    EXPECT_EQ(kWordAutoColour, chp.cv);
    EXPECT_EQ(10, chp.istd);
    // The last side of the last cell is read, which shows that the defaults are filled in up to
    // the end of both arrays.
    EXPECT_EQ(0xFFFF, a.tap.rgdxaCellMargin[63][3]);
    EXPECT_EQ(kWordAutoColour, a.tap.rgcvCellBorder[63][3]);
    // Margins in twips by language: 1800 is 1.25 inches, 1417 about 2.5 cm and 1134 about 2 cm.
    // Language 9 is English without a region and gets the same margins as 1033 and 0x0809. The
    // page width stays 11906 in each of these rows, so only the margins follow the language.
    struct Margins { uint16_t lid; int32_t left, top, bottom; } margins[] = {
        {1033, 1800, 1440, 1440}, {1031, 1417, 1417, 1134}, {9, 1800, 1440, 1440}, {0x0809, 1800, 1440, 1440}};
    for (const Margins& m : margins) {
        Sep sep;
        ResetSectionProperties(&sep, m.lid);
        EXPECT_EQ(m.left, sep.dxaLeft) << m.lid;
        EXPECT_EQ(m.top, sep.dyaTop) << m.lid;
        EXPECT_EQ(m.bottom, sep.dyaBottom) << m.lid;
        EXPECT_EQ(11906u, sep.xaPage);
    }
}

TEST(WordModifiers, GeneratorsEdgeCases) {
    // This list serves several generators in turn without being cleared here. The exact counts
    // below hold only because each generator starts it afresh.
    WordGrpprl list;
    list.Load(nullptr, 0, 0, 8, 1);
    Pap base, pap;
    ASSERT_EQ(1, GenerateParagraphSprms(&base, &pap, &list, 8));
    EXPECT_EQ(0u, list.GetCount());
    Sep sep;
    ResetSectionProperties(&sep, 1033);
    // The section equals the defaults for its language, so nothing differs and the seven modifiers
    // are those written regardless.
    ASSERT_EQ(1, GenerateSectionSprms(&sep, 1033, &list, 8));
    EXPECT_EQ(7u, list.GetCount()) << "page size and margins always";
    // A row end: no indents or tabs, but the row's modifiers.
    pap.fInTable = pap.fTtp = 1;
    pap.dxaLeft = 300;
    pap.itbdMac = 1;
    pap.rgdxaTab[0] = 500;
    pap.tap.dyaRowHeight = 400;
    ASSERT_EQ(1, GenerateParagraphSprms(&base, &pap, &list, 8));
    bool height = false;
    // The indent of 300 and the stop at 500 differ from the base, yet their codes 0x840F and
    // 0xC60D must not appear; the row height of 400 must, as 0x9407.
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        uint16_t code = list.PeekSprm(i)->GetCode();
        EXPECT_NE(0x840F, code);
        EXPECT_NE(0xC60D, code);
        height |= code == 0x9407;
    }
    EXPECT_TRUE(height);
    // A bold difference relative to a style is written as its opposite.
    Chp plain, bold;
    bold.byte0 = 1;
    ASSERT_EQ(1, GenerateCharacterSprms(&plain, &bold, &list, 8, 0));
    ASSERT_EQ(1u, list.GetCount());
    // Operand 0x81 inverts what the style gives, so the style's 0 becomes 1 when the list is
    // applied.
    EXPECT_EQ(0x81, list.PeekSprm(0)->Operand()[0]);
    // Sixty stops deleted and sixty added pass 254 operand bytes: several
    // modifiers, each within its one-byte length, read back to the stops.
    Pap many, changed;
    // Deleting 60 stops takes 120 bytes of positions; adding 60 takes another 120 and 60
    // descriptors. That makes 300 bytes before the counts, more than one length byte can state.
    many.itbdMac = changed.itbdMac = 60;
    // Old and new stops lie 50 apart, beyond the distance at which a deletion still takes a
    // neighbour, so removing an old stop cannot remove a new one.
    for (int i = 0; i < 60; ++i) {
        many.rgdxaTab[i] = int16_t(100 * i);
        changed.rgdxaTab[i] = int16_t(100 * i + 50);
    }
    ASSERT_EQ(1, GenerateParagraphSprms(&many, &changed, &list, 8));
    EXPECT_GT(list.GetCount(), 1u);
    uint32_t size = 0;
    std::vector<uint8_t> bytes(2048);
    ASSERT_EQ(1, list.Pack(bytes.data(), 2048, &size));
    WordGrpprl parsed;
    ASSERT_EQ(1, parsed.ParseBytes(bytes.data(), size, 8));
    EXPECT_EQ(list.GetCount(), parsed.GetCount());
    // The list holds only differences, so it has to be applied to the record it was generated
    // from; on a default record the deletions would find nothing to delete.
    Pap back = many;
    ApplyAllSprms(&parsed, nullptr, &back, nullptr, &back.tap, nullptr, nullptr, nullptr);
    EXPECT_EQ(0, ComparePropertyRecords(&changed, &back));
    // The mask generators always write the shading.
    WordGrpprl masked;
    masked.Load(nullptr, 0, 0, 8, 1);
    // With mask 0 the indent and the stop of pap are not written. What remains is the shading in
    // both forms, the older code first.
    ASSERT_EQ(1, GenerateParagraphSprmsByMask(0, &pap, &masked, 8));
    ASSERT_EQ(2u, masked.GetCount());
    EXPECT_EQ(0x442D, masked.PeekSprm(0)->GetCode());
    EXPECT_EQ(0xC64D, masked.PeekSprm(1)->GetCode());
}

// The Word format's item arrays made with the container callbacks: they
// sort by their keys, find by them, and release what they hold.
TEST(WordModifiers, ContainerCallbacksOrderFindAndRelease) {
    // Each entry, its text and its extra bytes come from this pool, so it must outlive the array,
    // which gives them back when it is destroyed.
    MemPool* pool = CreatePool(0, 0, 4096, 0);
    // The callbacks are given in the order release, key and compare; both sorting on insertion and
    // FindInPtrArray depend on the last two.
    PtrArray* names = CreatePtrArray(0, 1, FreeStringTableEntry, GetStringTableKey, CompareStringTableKeys, 0);
    for (const char* text : {"b", "\xE9t\xE9", "a", "B"}) {
        auto* e = static_cast<WordStringTableEntry*>(PoolAlloc(pool, sizeof(WordStringTableEntry)));
        e->text = static_cast<char*>(PoolAlloc(pool, uint32_t(strlen(text) + 1)));
        strcpy(e->text, text);
        e->extra = static_cast<uint8_t*>(PoolAlloc(pool, 2));
        ASSERT_EQ(AddPtrArrayItem(names, e, nullptr), 1);
    }
    // Byte-wise: capitals first, bytes above 0x7F last.
    const char* order[4] = {"B", "a", "b", "\xE9t\xE9"};
    // The byte 0xE9 is negative as a signed char and would sort before "B"; its last place shows
    // that bytes are compared as unsigned.
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(static_cast<WordStringTableEntry*>(GetPtrArrayItem(names, i))->text, order[i]);
    int32_t at = -1;
    // The key found is reported by its place in sorted order, behind "B" and "a", and not by the
    // order of insertion.
    EXPECT_EQ(FindInPtrArray(names, "b", &at), 1);
    EXPECT_EQ(at, 2);
    EXPECT_EQ(FindInPtrArray(names, "c", &at), 0);
    // The callbacks accept null: a null item has a null key, a null key compares as equal, and
    // releasing null does nothing.
    EXPECT_EQ(GetStringTableKey(nullptr, 0), nullptr);
    EXPECT_EQ(CompareStringTableKeys(nullptr, "", 0), 0);
    DestroyPtrArray(names);
    FreePoolItem(nullptr, 0);
    DestroyPool(pool);

    // A style's key list: integers at the extremes, where a difference overflows.
    PtrArray* keys = CreatePtrArray(0, 1, FreeBlockItem, IdentityKey, CompareIntKeys, 0);
    // Comparing by subtraction would fail on these values: INT32_MIN - 5 wraps to 2147483643, a
    // positive number, and the smallest key would sort as the largest.
    for (int32_t v : {5, INT32_MIN, -7, INT32_MAX}) {
        // The blocks come from AllocMem because the array's release callback, FreeBlockItem, has
        // to match the way they were allocated.
        auto* block = static_cast<int32_t*>(AllocMem(sizeof(int32_t)));
        *block = v;
        ASSERT_EQ(AddPtrArrayItem(keys, block, nullptr), 1);
    }
    const int32_t sorted[4] = {INT32_MIN, -7, 5, INT32_MAX};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(*static_cast<int32_t*>(GetPtrArrayItem(keys, i)), sorted[i]);
    DestroyPtrArray(keys);

    // A modifier list drops only its own reference.
    WordSprm* sprm = new WordSprm;
    const uint8_t one = 1;
    sprm->Set(0x0835, 1, &one, 8);
    // The second reference is the one the array gives up; the first stays with the test, so that
    // sprm can still be read once the array is gone.
    sprm->AddRef();
    // Key and compare callbacks may be null here because the array is unsorted and allows
    // duplicates, so adding an item needs no comparison.
    PtrArray* sprms = CreatePtrArray(kPtrArrayUnsorted | kPtrArrayDuplicates, 1, DeleteSprmItem, nullptr, nullptr, 0);
    ASSERT_EQ(AddPtrArrayItem(sprms, sprm, nullptr), 1);
    DestroyPtrArray(sprms);
    // One reference is left, which shows that the callback released its own and did not delete the
    // object outright.
    EXPECT_EQ(sprm->refCount, 1);
    WordGrpprl* list = new WordGrpprl;
    list->Load(nullptr, 0, 0, 8, 1);
    // No AddRef comes before this call: the list takes over the test's remaining reference, so
    // sprm must not be touched once the list has been destroyed.
    ASSERT_EQ(list->Add(sprm), 1);
    PtrArray* lists = CreatePtrArray(kPtrArrayUnsorted | kPtrArrayDuplicates, 1, DeleteGrpprlItem, nullptr, nullptr, 0);
    ASSERT_EQ(AddPtrArrayItem(lists, list, nullptr), 1);
    DestroyPtrArray(lists);  // the list goes, and with it the modifier's last reference

    PtrArray* levels = CreatePtrArray(kPtrArrayUnsorted | kPtrArrayDuplicates, 1, FreeLevelItem, nullptr, nullptr, 0);
    // The level owns a buffer of 40 bytes, so its release callback has to free that along with the
    // level itself.
    Lvl* level = new Lvl;
    level->grpprlPapx.assign(40, 1);
    ASSERT_EQ(AddPtrArrayItem(levels, level, nullptr), 1);
    PtrArray* styles = CreatePtrArray(kPtrArrayUnsorted | kPtrArrayDuplicates, 1, DeleteStyleItem, nullptr, nullptr, 0);
    ASSERT_EQ(AddPtrArrayItem(styles, new WordStyle, nullptr), 1);
    DestroyPtrArray(levels);
    DestroyPtrArray(styles);
}
