// The least of the file information block reader that the Word format
// layer needs: the version rule, the 16-bit and 32-bit values and the fc/lcb
// pairs under their Word 97 indexes for both FIB layouts, the FibBase flags,
// fcMin and the character set of the internal tables; and the reading of the
// complex part (Clx) of a document.
#pragma once
#include <cstdint>

class CompoundStream;
class WordClx;

// Indexes of fc/lcb pairs (FibRgFcLcb97).
enum WordFibPair {
    kFibStshf = 1, kFibPlcffndRef = 2, kFibPlcffndTxt = 3, kFibPlcfandRef = 4, kFibPlcfandTxt = 5,
    kFibPlcfSed = 6, kFibPlcfHdd = 11, kFibPlcfBteChpx = 12, kFibPlcfBtePapx = 13, kFibSttbfFfn = 15,
    kFibPlcfFldMom = 16, kFibPlcfFldHdr = 17, kFibPlcfFldFtn = 18, kFibPlcfFldAtn = 19, kFibSttbfBkmk = 21,
    kFibPlcfBkf = 22, kFibPlcfBkl = 23, kFibDop = 31, kFibSttbfAssoc = 32, kFibClx = 33, kFibGrpXstAtnOwners = 36,
    kFibPlcSpaMom = 40, kFibPlcSpaHdr = 41, kFibPlcfendRef = 46, kFibPlcfendTxt = 47, kFibPlcfFldEdn = 48,
    kFibDggInfo = 50, kFibSttbfRMark = 51, kFibPlcftxbxTxt = 56, kFibPlcfFldTxbx = 57, kFibPlcfHdrtxbxTxt = 58,
    kFibPlcfLst = 73, kFibPlfLfo = 74, kFibSttbListNames = 91,
};

constexpr uint16_t kFibEncrypted = 1 << 8;
constexpr uint16_t kFibWhichTableStream = 1 << 9;
constexpr uint16_t kFibExtChar = 1 << 12;
constexpr uint16_t kFibFarEast = 1 << 14;
constexpr uint16_t kFibComplex = 1 << 2;

class FibReader {
public:
    static constexpr int kShortCount = 14, kLongCount = 22, kPairCount = 108;

    FibReader();
    int Read(CompoundStream* stream, int writeMode);
    int GetVersion() const;
    uint16_t GetShortValue(int index) const { return index >= 0 && index < kShortCount ? shortValues[index] : 0; }
    uint32_t GetCount(int index) const { return index >= 0 && index < kLongCount ? longValues[index] : 0; }
    uint32_t GetTableOffset(int index) const { return index >= 0 && index < kPairCount ? pairs[index][0] : 0; }
    uint32_t GetTableLength(int index) const { return index >= 0 && index < kPairCount ? pairs[index][1] : 0; }
    int IsEncrypted() const { return (flags & kFibEncrypted) != 0; }
    int GetTableStreamFlag() const { return (flags & kFibWhichTableStream) != 0; }
    FibReader* AddRef() { ++refCount; return this; }
    int32_t Release();  // destroys the reader at 0

    uint16_t wIdent = 0xA5EC, nFib = 193, product = 0x2039, lid = 0x0409, pnNext = 0;
    uint16_t flags = 0x12F8, nFibBack = 191;
    uint32_t lKey = 0;
    uint8_t envr = 0, flags2 = 0x10;
    uint16_t characterSet = 0, tableCharacterSet = 0;
    uint32_t fcMin = 1024, fcMac = 1024;
    uint16_t csw = 14, cslw = 22, cbRgFcLcb = 108;

private:
    int ReadBase(CompoundStream* stream);
    int ReadWord97(CompoundStream* stream);
    int ReadWord6(CompoundStream* stream);

    uint16_t shortValues[kShortCount] = {};
    uint32_t longValues[kLongCount] = {};
    uint32_t pairs[kPairCount][2] = {};
    CompoundStream* stream = nullptr;
    int32_t refCount = 1;
};

// The Clx of the table stream by FIB pair 33, loaded with the document's
// version and fExtChar; none when the pair is missing or the load fails.
WordClx* ReadClx(const FibReader* fib, CompoundStream* tableStream);
