// The piece table: character positions of the text mapped onto stretches
// of the WordDocument stream of 8-bit or 16-bit characters, kept in the
// complex part (Clx) of the table stream with the stored modifier lists
// (Prc) that pieces may point to. Word 6/95 byte offsets become the Word 97
// form on load.
#pragma once
#include <cstdint>
#include <vector>

#include "wordformat/word_plex.h"

class CompoundStream;
class FibReader;
class WordGrpprl;

constexpr uint32_t kPieceCompressed = 0x40000000;

class WordPieceTable : public WordPlc {
public:
    WordPieceTable() = default;
    ~WordPieceTable() {
        FlushTable();
        dirty = false;
    }
    int Load(uint32_t fc, uint32_t lcb, CompoundStream* stream, int version, int extendedCharacters, int writeBack);
    int LoadBytes(const uint8_t* bytes, uint32_t lcb, int version, int extendedCharacters);
    uint32_t GetStreamOffset(uint32_t cp);
    int32_t FindPiece(uint32_t cp);
    uint32_t GetPieceOffset(int32_t i, int* sixteenBit);
    uint32_t GetPieceStart(int32_t i) const { return uint32_t(i) < uint32_t(count) ? GetPosition(i) : 0; }
    uint32_t GetPieceEnd(int32_t i) const { return uint32_t(i) < uint32_t(count) ? GetPosition(i + 1) : 0; }
    uint32_t GetPieceStreamEnd(int32_t i);
    uint32_t GetTextEnd();
    // The prm of the piece holding cp (2 bytes), 0 when none holds it.
    int GetPieceModifier(uint32_t cp, uint16_t* prm);
    void RestoreWord6Offsets();
    int PackTable(uint8_t* out, uint32_t capacity, uint32_t* outSize);
    int FlushTable();
    void AddRef() { ++references; }
    int32_t Release();
    void SetTextEnd(uint32_t end) { textEnd = end; }
    void MarkWriteBack(bool on) { writeBack = on; dirty = on; }

private:
    friend class WordClx;
    int Prepare(int version, int extendedCharacters);
    void Decode(uint32_t fc, uint32_t* offset, int* sixteenBit) const;

    uint32_t textEnd = 0;
    int32_t references = 0;
    uint32_t cacheStart = 0, cacheEnd = 0, cacheOffset = 0;
    int32_t cacheIndex = 0;
    int cacheWide = 0;
    int version = 8;
    int extended = 0;
    int32_t indexCachePiece = -1;
    uint32_t indexCacheOffset = 0;
    int indexCacheWide = 0;
};

class WordClx {
public:
    WordClx() = default;
    ~WordClx();
    WordClx(const WordClx&) = delete;
    WordClx& operator=(const WordClx&) = delete;

    int Load(int version, CompoundStream* stream, uint32_t fc, uint32_t lcb, int extendedCharacters, int writeBack);
    int Parse();
    int ParseBytes(const uint8_t* bytes, uint32_t lcb);
    // The one piece of a file without a piece table, from fcMin over the
    // FIB's counts; counts that name more than the stream holds are
    // damaged, and the text then ends where the paragraph runs end
    // (runsEnd, a stream offset; 0: not known) or else at the stream's end.
    int BuildPieceTable(const FibReader* fib, uint32_t streamBytes = UINT32_MAX, uint32_t runsEnd = 0);
    WordGrpprl* GetGrpprl(int32_t i) const;
    uint16_t GetPrcCount() const { return uint16_t(prcs.size()); }
    WordPieceTable* GetPieceTable() const { return pieces; }
    uint32_t GetByteSize();
    int Write();
    int Flush() { return writeBack ? Write() : 1; }
    int ExtendedCharacters() const { return extended; }

private:
    void Reset();

    WordPieceTable* pieces = nullptr;
    std::vector<WordGrpprl*> prcs;
    int version = 8;
    CompoundStream* stream = nullptr;
    uint32_t offset = 0, length = 0;
    int extended = 0;
    bool writeBack = false;
};
