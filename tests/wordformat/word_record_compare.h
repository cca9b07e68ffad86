// The first field in which two character records differ, for the tests
// that read records back.
#pragma once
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

