// The file information block of a Word document: the FibBase, the 16-bit
// and 32-bit values and the fc/lcb pairs under their Word 97 indexes for
// both FIB layouts (Word 6/95 values are moved to the same indexes), the
// version rule, the character ranges of the sub-documents, and the writing
// side that puts a FIB back into a stream. Also the reading of the complex
// part (Clx) of a document.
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
    kFibSttbfAtnBkmk = 37, kFibPlcdoaMom = 38, kFibPlcdoaHdr = 39,
    kFibPlcSpaMom = 40, kFibPlcSpaHdr = 41, kFibPlcfAtnBkf = 42, kFibPlcfAtnBkl = 43, kFibPlcfendRef = 46,
    kFibPlcfendTxt = 47, kFibPlcfFldEdn = 48, kFibDggInfo = 50, kFibSttbfRMark = 51, kFibPlcfWkb = 54,
    kFibPlcftxbxTxt = 56, kFibPlcfFldTxbx = 57, kFibPlcfHdrtxbxTxt = 58, kFibPlcfFldHdrTxbx = 59, kFibSttbFnm = 72,
    kFibPlcfLst = 73, kFibPlfLfo = 74, kFibSttbListNames = 91,
};

// Indexes of the 32-bit values.
enum WordFibCount {
    kFibCbMac = 0, kFibCcpText = 3, kFibCcpFtn = 4, kFibCcpHdd = 5, kFibCcpMcr = 6, kFibCcpAtn = 7,
    kFibCcpEdn = 8, kFibCcpTxbx = 9, kFibCcpHdrTxbx = 10,
};

// Story kinds of GetStoryStart and GetStoryEnd.
enum WordStoryKind {
    kWordStoryMain = 1, kWordStoryFootnotes = 2, kWordStoryHeaders = 3, kWordStoryComments = 5,
    kWordStoryEndnotes = 6, kWordStoryTextBoxes = 7, kWordStoryHeaderTextBoxes = 8,
};

constexpr uint16_t kFibDot = 1 << 0;
constexpr uint16_t kFibComplex = 1 << 2;
constexpr uint16_t kFibEncrypted = 1 << 8;
constexpr uint16_t kFibWhichTableStream = 1 << 9;
constexpr uint16_t kFibWriteReservation = 1 << 11;
constexpr uint16_t kFibExtChar = 1 << 12;
constexpr uint16_t kFibFarEast = 1 << 14;

// The FibBase fields on their own (a plain Word file's header, or the
// defaults of one version of Word).
struct FibBase {
    uint16_t wIdent = 0xA5EC, nFib = 193, product = 0x2039, lid = 0x0409, pnNext = 0;
    uint16_t flags = 0x12F8, nFibBack = 191;
    uint32_t lKey = 0;
    uint8_t envr = 0, flags2 = 0x10;
    uint16_t characterSet = 0, tableCharacterSet = 0;
    uint32_t fcMin = 1024, fcMac = 1024;
};
// The FibBase a version of Word writes; versions below 6 leave it as it is.
void ResetFibBase(FibBase* base, int version);
// The Word version of a FibBase (the rule of FibReader::GetVersion).
int GetFibBaseVersion(const FibBase& base);

class FibReader : public FibBase {
public:
    static constexpr int kShortCount = 14, kLongCount = 22, kPairCount = 108;

    FibReader();
    ~FibReader();
    FibReader(const FibReader&) = delete;
    FibReader& operator=(const FibReader&) = delete;

    int Read(CompoundStream* stream, int writeMode);
    int GetVersion() const { return GetFibBaseVersion(*this); }
    uint16_t GetShortValue(int index) const { return index >= 0 && index < kShortCount ? shortValues[index] : 0; }
    uint32_t GetCount(int index) const { return index >= 0 && index < kLongCount ? longValues[index] : 0; }
    // The pair's {fc, lcb}, none for an index without an entry.
    const uint32_t* GetTablePair(int index) const;
    uint32_t GetTableOffset(int index) const { return index >= 0 && index < kPairCount ? pairs[index][0] : 0; }
    uint32_t GetTableLength(int index) const { return index >= 0 && index < kPairCount ? pairs[index][1] : 0; }
    int IsEncrypted() const { return (flags & kFibEncrypted) != 0; }
    int HasWriteReservation() const { return (flags & kFibWriteReservation) != 0; }
    int GetTableStreamFlag() const { return (flags & kFibWhichTableStream) != 0; }
    uint16_t GetLanguage() const { return (flags & kFibFarEast) ? GetShortValue(13) : lid; }
    // Character positions of the sub-documents, summed in 64 bits and held
    // at 0xFFFFFFFF so that hostile counts cannot wrap.
    uint32_t GetStoryStart(int kind) const;
    uint32_t GetStoryEnd(int kind) const;
    CompoundStream* GetStream() const { return stream; }
    FibReader* AddRef() { ++refCount; return this; }
    int32_t Release();  // destroys the reader at 0

    // Writing side.
    void Clear();
    int CompleteTables();
    int SetShortValue(int index, uint16_t value);
    int SetCount(int index, uint32_t value);
    int SetTablePair(int index, const uint32_t* pair);
    void SetVersion(int version);
    int Flush();
    int IsDirty() const { return dirty; }

    uint16_t csw = 14, cslw = 22, cbRgFcLcb = 108;
    uint32_t cswPosition = 32, cslwPosition = 62, cbRgFcLcbPosition = 152;

private:
    int ReadBase(CompoundStream* stream);
    int ReadWord97(CompoundStream* stream);
    int ReadWord6(CompoundStream* stream);
    void MarkDirty();
    int WriteBase();

    uint16_t shortValues[kShortCount] = {};
    uint32_t longValues[kLongCount] = {};
    uint32_t pairs[kPairCount][2] = {};
    // Entries present: the first n of each table (a missing one reads 0).
    int shortPresent = 0, longPresent = 0, pairPresent = 0;
    CompoundStream* stream = nullptr;
    int writeMode = 0;
    int dirty = 0;
    int32_t refCount = 1;
};

// The Clx of the table stream by FIB pair 33, loaded with the document's
// version and fExtChar; none when the pair is missing or the load fails.
WordClx* ReadClx(const FibReader* fib, CompoundStream* tableStream);
