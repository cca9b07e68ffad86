// Formatted disk pages: 512-byte pages of the WordDocument stream holding
// the paragraph (PAPX) or character (CHPX) runs of a range of stream
// offsets with their stored modifier lists. A page's run count must keep
// its offsets and entries inside the page; a record that leaves the page
// is taken as none.
#pragma once
#include <cstdint>
#include <vector>

#include "wordformat/word_descriptors.h"

class CompoundStream;
class WordGrpprl;
class WordStylesheet;
struct Pap;
struct Chp;

constexpr uint32_t kDiskPageSize = 512;

class FormattedDiskPage {
public:
    FormattedDiskPage() = default;
    ~FormattedDiskPage() { Clear(); }
    FormattedDiskPage(const FormattedDiskPage&) = delete;
    FormattedDiskPage& operator=(const FormattedDiskPage&) = delete;

    void Clear();
    uint32_t GetPageNumber() const { return pageNumber; }
    uint32_t GetRunCount() const { return crun; }
    uint32_t GetFirstOffset() const { return crun ? rgfc[0] : 0; }
    uint32_t GetLastOffset() const { return crun ? rgfc[crun] : 0; }
    uint32_t GetRunStart(uint32_t i) const { return i <= crun && crun ? rgfc[i] : 0; }
    // The run holding fc (the last with rgfc[i] <= fc), -1 outside the page.
    int32_t FindRun(uint32_t fc) const;
    // The last run starting at or before fc, run 0 for an fc before the
    // page; -1 on a page without runs.
    int32_t LastRunAtOrBefore(uint32_t fc) const;
    const WordGrpprl* GetRunList(uint32_t i) const;
    int32_t GetRunListIndex(uint32_t i) const { return i < crun ? runs[i].list : -1; }
    uint32_t GetListCount() const { return uint32_t(lists.size()); }
    const char* GetFailure() const { return failure; }

protected:
    struct Run {
        uint8_t cb = 0;      // the count byte as read
        uint16_t istd = 0;   // paragraph pages
        RunOffset bx;        // paragraph pages
        uint8_t offset = 0;  // character pages
        int32_t list = -1;   // index into lists, -1 = no stored record
    };
    int ReadPage(CompoundStream* stream, uint32_t number, uint32_t offset);
    // Takes the page's bytes, its run count and its file offsets, for runs
    // whose entries after the offsets take entrySize bytes each: 0 with the
    // failure said when they cannot stand on the page (no runs then).
    int LoadPageHead(const uint8_t* bytes, uint32_t number, int newVersion, uint32_t entrySize);
    // The run's stored modifiers, kept in the page's lists: 0 with the
    // failure said when they cannot be read.
    int ReadRunList(Run* run, const uint8_t* bytes, uint32_t size);
    WordGrpprl* ParseList(const uint8_t* bytes, uint32_t size) const;
    int Fail(const char* why) { failure = why; return 0; }
    // Writing: a new run of [start, end) continuing the page.
    int AppendRun(uint32_t start, uint32_t end);
    int32_t FindList(const std::vector<uint8_t>& bytes, uint16_t istd, bool paragraphs) const;
    int32_t AddList(const std::vector<uint8_t>& bytes);
    // Clears the page and writes its run count and run boundaries: 0 when it
    // has no runs or they need more than the page (used bytes).
    int StartPage(uint32_t used);
    int StorePage(CompoundStream* stream);
    bool writeBack = false;
    CompoundStream* target = nullptr;

    uint32_t pageNumber = 0;
    uint8_t page[kDiskPageSize] = {};
    uint32_t crun = 0;
    std::vector<uint32_t> rgfc;
    // Whether rgfc never goes down (a read page always; a page being
    // written while its runs follow each other), so that it can be searched
    // by halves.
    bool ascending = true;
    std::vector<Run> runs;
    // Parsed when first asked for (null until then), from the bytes of the
    // page that storedLists names.
    mutable std::vector<WordGrpprl*> lists;
    struct StoredList {
        uint16_t at, size;
        bool onPage;  // else the list was parsed when read
    };
    std::vector<StoredList> storedLists;
    std::vector<std::vector<uint8_t>> listBytes;  // the stored modifiers of each list, when writing
    int version = 8;
    uint32_t pageOffset = 0;
    const char* failure = nullptr;
    // The run LastRunAtOrBefore found last on a page read, and the offsets
    // [foundFrom, foundTo) it holds.
    mutable int32_t foundRun = 0;
    mutable uint32_t foundFrom = 0, foundTo = 0;
};

class ParagraphFkp : public FormattedDiskPage {
public:
    int Load(CompoundStream* stream, uint32_t number, uint32_t offset, int version, int writeBack);
    int LoadBytes(const uint8_t* bytes, uint32_t number, int version);
    // The paragraph's style (0 for an istd above 4095) and its stored list.
    uint16_t GetRunIstd(uint32_t i) const;
    const RunOffset* GetRunOffset(uint32_t i) const { return i < crun ? &runs[i].bx : nullptr; }
    uint32_t GetRunEnd(uint32_t fc) const;  // 0xFFFFFFFF outside the page; fc + 1 on an empty page
    // The paragraph's style, then its stored modifiers; an offset below
    // the first run takes the first run.
    int ApplyProperties(uint32_t fc, WordStylesheet* stylesheet, CompoundStream* data, Pap* pap) const;
    int ApplyStyleCharacterProperties(uint32_t fc, WordStylesheet* stylesheet, Chp* chp) const;

    // Writing.
    int AddParagraph(uint32_t start, uint32_t end, const Pap* pap, WordStylesheet* stylesheet, CompoundStream* data);
    int HasRoomFor(const Pap* pap, WordStylesheet* stylesheet) const;
    uint32_t GetUsedBytes() const;
    int BuildPage();
    int WritePage(CompoundStream* stream);

private:
    int GenerateFor(const Pap* pap, WordStylesheet* stylesheet, std::vector<uint8_t>* bytes) const;
};

class CharacterFkp : public FormattedDiskPage {
public:
    int Load(CompoundStream* stream, uint32_t number, uint32_t offset, int version, int writeBack);
    int LoadBytes(const uint8_t* bytes, uint32_t number, int version);
    uint32_t GetRunEnd(uint32_t fc) const;  // 0xFFFFFFFF outside the page and on an empty page
    const WordGrpprl* GetRunSprms(uint32_t fc) const;
    bool FindBoundary(uint32_t fc) const;
    // The paragraph style's characters, then the run's stored modifiers.
    int ApplyProperties(uint32_t fc, Pap* pap, WordStylesheet* stylesheet, CompoundStream* data, Chp* chp) const;

    // Writing.
    int AddRun(uint32_t start, uint32_t end, const Chp* chp, uint16_t paragraphIstd, WordStylesheet* stylesheet);
    int HasRoomFor(const Chp* chp, uint16_t paragraphIstd, WordStylesheet* stylesheet) const;
    uint32_t GetUsedBytes() const;
    int BuildPage();
    int WritePage(CompoundStream* stream);

private:
    int GenerateFor(const Chp* chp, uint16_t paragraphIstd, WordStylesheet* stylesheet, std::vector<uint8_t>* bytes) const;
};
