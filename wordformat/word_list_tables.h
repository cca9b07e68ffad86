// The list tables of Word 97 and later documents: list definitions
// (PlcfLst), list overrides (PlfLfo) and list names (SttbListNames), read
// whole from the table stream with every count checked against the bytes
// left, and built and written back by the writer.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "wordformat/word_list_records.h"
#include "wordformat/word_string_tables.h"

class CompoundStream;
class FibReader;

class WordListDefinitionTable {
public:
    int ParseBytes(const uint8_t* bytes, uint32_t length);
    uint16_t GetCount() const { return uint16_t(lists.size()); }
    const WordList* GetList(uint32_t i) const { return i < lists.size() ? lists[i].get() : nullptr; }
    // The list whose running counters an importer advances.
    WordList* GetListToCount(uint32_t i) { return i < lists.size() ? lists[i].get() : nullptr; }
    int AddList(const WordList& list, int32_t* index);
    int SetList(uint32_t i, const WordList& list);
    uint32_t GetByteSize() const;
    int Pack(std::vector<uint8_t>* out) const;

private:
    std::vector<std::unique_ptr<WordList>> lists;
};

class WordListOverrideTable {
public:
    int ParseBytes(const uint8_t* bytes, uint32_t length);
    uint32_t GetCount() const { return uint32_t(overrides.size()); }
    const Lfo* GetOverride(uint32_t i) const { return i < overrides.size() ? &overrides[i] : nullptr; }
    // The level override of override i for level, found among all records
    // of that override; -1 when it has none for that level.
    int32_t FindOverrideLevelIndex(uint32_t i, uint32_t level) const;
    const Lfolvl* GetLevelOverride(int32_t k) const { return k >= 0 && size_t(k) < levels.size() ? &levels[k] : nullptr; }
    const Lvl* GetLevelRecord(int32_t k) const;
    int AddOverride(const Lfo& lfo, int32_t* index);
    int SetOverride(const Lfo& lfo, uint32_t i);
    int AddOverrideLevel(const Lfolvl& lfolvl, uint32_t i, uint32_t level);
    int SetOverrideLevel(const Lfolvl& lfolvl, uint32_t i, uint32_t level);
    int SetOverrideLevelFormat(const Lvl& lvl, uint32_t i, uint32_t level);
    uint32_t GetLevelOverrideTotal() const { return uint32_t(levels.size()); }
    uint32_t GetByteSize() const;
    int Pack(std::vector<uint8_t>* out) const;

private:
    uint32_t FirstLevelOf(uint32_t i) const;
    std::vector<Lfo> overrides;
    std::vector<Lfolvl> levels;                   // all level overrides in file order
    std::vector<std::unique_ptr<Lvl>> formats;    // one per level override, none without formatting
};

class WordListTables {
public:
    int Load(CompoundStream* stream, FibReader* fib, int writeBack);
    int LoadBytes(const uint8_t* lists, uint32_t listLength, const uint8_t* overrides, uint32_t overrideLength,
                  const uint8_t* names, uint32_t nameLength);
    uint16_t GetListDefinitionCount() const { return definitions.GetCount(); }
    const WordList* GetList(uint32_t i) const { return definitions.GetList(i); }
    const WordList* FindList(int32_t lsid) const;
    const Lfo* GetOverride(uint32_t i) const { return overridesTable.GetOverride(i); }
    uint32_t GetOverrideCount() const { return overridesTable.GetCount(); }
    const Lfolvl* GetOverrideLevel(uint32_t i, uint32_t level) const;
    const Lvl* GetOverrideLevelRecord(uint32_t i, uint32_t level) const;
    const wchar_t* GetListName(uint32_t i) const { return names.GetEntry(i); }
    WordListDefinitionTable& Definitions() { return definitions; }
    WordListOverrideTable& Overrides() { return overridesTable; }
    WordStringTable& Names() { return names; }
    const char* GetFailure() const { return failure; }

private:
    WordListDefinitionTable definitions;
    WordListOverrideTable overridesTable;
    WordStringTable names;
    const char* failure = nullptr;
};
