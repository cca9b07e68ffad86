/*
 * Parses, edits and packs the list definitions and list overrides of a Word document, and loads
 * them together with the list names. Both tables store their fixed-size records first and the
 * level records of varying size after them, so a parse fills the records in one pass and walks the
 * levels in the next. The level overrides of all overrides share one flat vector, and only the
 * counts in the override records tell whose they are, so edits have to keep counts, levels and
 * formats in step. Packing sizes the buffer with GetByteSize and then fills it in the order the
 * parse reads.
 */
#include "wordformat/word_list_tables.h"

#include <cstring>

#include "base/byte_order.h"
#include "base/compound_stream.h"
#include "wordformat/word_stream_bytes.h"
#include "wordformat/word_fib_reader.h"

int WordListDefinitionTable::ParseBytes(const uint8_t* b, uint32_t length) {
    lists.clear();
    // No bytes at all means a valid empty table, and GetByteSize answers 0 for an empty table in
    // return.
    if (length == 0) return 1;
    if (!b || length < 2) return 0;
    uint32_t count = LoadU16(b);
    uint32_t at = 2;
    // Each list holds at least its 28-byte definition.
    if (count > (length - at) / 28) return 0;
    // The definitions stand together ahead of the levels, so with two simple lists the first level
    // starts at 2 + 2 x 28 = 58.
    for (uint32_t i = 0; i < count; ++i) {
        auto list = std::make_unique<WordList>();
        if (UnpackListDefinition(&list->lstf, b + at, length - at) != 28) return 0;
        at += 28;
        lists.push_back(std::move(list));
    }
    for (auto& list : lists) {
        // A simple list stores one level, any other list nine. GetByteSize and Pack repeat this
        // test, and a different count in one of them would shift the levels that follow.
        int n = list->lstf.SimpleList() ? 1 : 9;
        for (int k = 0; k < n; ++k) {
            uint32_t used = UnpackLevel(&list->levels[k], b + at, length - at);
            if (!used) return 1;  // a short level ends the levels, not the load
            // Counting begins at the stored start value; levels that are not stored keep the
            // default of 1.
            list->current[k] = list->levels[k].header.iStartAt;
            at += used;
        }
    }
    return 1;
}

int WordListDefinitionTable::AddList(const WordList& list, int32_t* index) {
    // Pack stores the count in 16 bits, so a list past 65535 could not be counted.
    if (lists.size() >= 0xFFFF) return 0;
    lists.push_back(std::make_unique<WordList>(list));
    if (index) *index = int32_t(lists.size() - 1);
    return 1;
}

// The slot gets a new object, so a pointer GetList gave out for this index is dead afterwards.
// AddList leaves such pointers valid, because the vector holds the lists by pointer.
int WordListDefinitionTable::SetList(uint32_t i, const WordList& list) {
    if (i >= lists.size()) return 0;
    lists[i] = std::make_unique<WordList>(list);
    return 1;
}

uint32_t WordListDefinitionTable::GetByteSize() const {
    if (lists.empty()) return 0;
    uint32_t total = 2;
    for (const auto& list : lists) {
        total += 28;
        int n = list->lstf.SimpleList() ? 1 : 9;
        for (int k = 0; k < n; ++k) total += LevelStoredSize(&list->levels[k]);
    }
    return total;
}

int WordListDefinitionTable::Pack(std::vector<uint8_t>* out) const {
    // GetByteSize must count exactly what the loops below write: a definition is simply given its
    // 28 bytes, and only a level is packed against the bytes left.
    out->assign(GetByteSize(), 0);
    if (out->empty()) return 1;
    StoreU16(out->data(), uint16_t(lists.size()));
    uint32_t at = 2;
    for (const auto& list : lists) {
        PackListDefinition(&list->lstf, out->data() + at, 28, nullptr);
        at += 28;
    }
    for (const auto& list : lists) {
        int n = list->lstf.SimpleList() ? 1 : 9;
        for (int k = 0; k < n; ++k) {
            uint32_t size = 0;
            if (!PackLevel(&list->levels[k], out->data() + at, uint32_t(out->size()) - at, &size)) return 0;
            at += size;
        }
    }
    return 1;
}

int WordListOverrideTable::ParseBytes(const uint8_t* b, uint32_t length) {
    overrides.clear();
    levels.clear();
    formats.clear();
    if (length == 0) return 1;
    if (!b || length < 4) return 0;
    uint32_t count = LoadU32(b);
    uint32_t at = 4;
    if (count > (length - at) / 16) return 0;
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        Lfo lfo;
        UnpackListOverride(&lfo, b + at, length - at);
        at += 16;
        // Counts of 2, 0 and 3 announce five level overrides, which then need at least 40 bytes
        // after the records.
        total += lfo.clfolvl;
        overrides.push_back(lfo);
    }
    // Each level override holds at least its 8 bytes.
    if (total > (length - at) / 8) return 0;
    // The levels are read as one run without regard to their override; FirstLevelOf finds the
    // owner from the counts later. A return of 0 from here on leaves the records loaded with fewer
    // levels than they announce, so lookups must also test against levels.size().
    for (uint64_t k = 0; k < total; ++k) {
        while (at < length && b[at] == 0xFF) ++at;  // the marker before each override's levels
        Lfolvl level;
        if (UnpackLevelOverride(&level, b + at, length - at) != 8) return 0;
        at += 8;
        std::unique_ptr<Lvl> format;
        if (level.Formatting()) {
            format = std::make_unique<Lvl>();
            uint32_t used = UnpackLevel(format.get(), b + at, length - at);
            if (!used) return 0;
            at += used;
        }
        levels.push_back(level);
        // A null entry is stored too, which keeps formats index for index with levels.
        formats.push_back(std::move(format));
    }
    return 1;
}

// Adds up the counts of the overrides before i. With counts 2, 0 and 3, override 2 starts at level
// record 2, and so does override 1, which has none.
uint32_t WordListOverrideTable::FirstLevelOf(uint32_t i) const {
    uint32_t k = 0;
    for (uint32_t j = 0; j < i && j < overrides.size(); ++j) k += overrides[j].clfolvl;
    return k;
}

// Searches just the run that belongs to override i; when two records name the same level, the
// first one wins. The -1 can go straight to GetLevelOverride or GetLevelRecord, which turn it into
// null.
int32_t WordListOverrideTable::FindOverrideLevelIndex(uint32_t i, uint32_t level) const {
    if (i >= overrides.size() || level >= 9 || overrides[i].clfolvl == 0) return -1;
    uint32_t first = FirstLevelOf(i);
    for (uint32_t k = first; k < first + overrides[i].clfolvl && k < levels.size(); ++k)
        if (levels[k].Level() == level) return int32_t(k);
    return -1;
}

const Lvl* WordListOverrideTable::GetLevelRecord(int32_t k) const {
    if (k < 0 || size_t(k) >= levels.size() || !levels[k].Formatting()) return nullptr;
    return formats[k].get();
}

int WordListOverrideTable::AddOverride(const Lfo& lfo, int32_t* index) {
    overrides.push_back(lfo);
    overrides.back().clfolvl = 0;  // its level overrides are added one by one
    if (index) *index = int32_t(overrides.size() - 1);
    return 1;
}

int WordListOverrideTable::SetOverride(const Lfo& lfo, uint32_t i) {
    if (i >= overrides.size()) return 0;
    // The caller's count gives way to the one in place: FirstLevelOf adds these counts up, and a
    // changed one would hand the levels of later overrides to the wrong owner.
    uint8_t clfolvl = overrides[i].clfolvl;
    overrides[i] = lfo;
    overrides[i].clfolvl = clfolvl;
    return 1;
}

int WordListOverrideTable::AddOverrideLevel(const Lfolvl& lfolvl, uint32_t i, uint32_t level) {
    if (i >= overrides.size() || level >= 9) return 0;
    uint32_t first = FirstLevelOf(i);
    // Levels must arrive in rising order: after levels 0 and 2, level 3 is taken while 1 and 2 are
    // refused.
    for (uint32_t k = first; k < levels.size(); ++k)
        if (levels[k].Level() >= level) return 0;
    // Overrides are completed in order: the last one takes the new level.
    if (first + overrides[i].clfolvl != levels.size()) return 0;
    Lfolvl stored = lfolvl;
    // The level argument replaces the low four bits: flags 0x35 with level 2 are stored as 0x32,
    // formatting still on.
    stored.flags = uint8_t((stored.flags & ~15) | level);
    levels.push_back(stored);
    // A formatted level starts with an empty Lvl, which SetOverrideLevelFormat can then replace.
    formats.push_back(stored.Formatting() ? std::make_unique<Lvl>() : nullptr);
    ++overrides[i].clfolvl;
    return 1;
}

int WordListOverrideTable::SetOverrideLevel(const Lfolvl& lfolvl, uint32_t i, uint32_t level) {
    int32_t k = FindOverrideLevelIndex(i, level);
    if (k < 0) return 0;
    levels[k] = lfolvl;
    levels[k].flags = uint8_t((levels[k].flags & ~15) | level);
    // When formatting is switched off, the old Lvl stays in its slot, but GetByteSize, Pack and
    // GetLevelRecord look at the flag first and pass over it.
    if (levels[k].Formatting() && !formats[k]) formats[k] = std::make_unique<Lvl>();
    return 1;
}

int WordListOverrideTable::SetOverrideLevelFormat(const Lvl& lvl, uint32_t i, uint32_t level) {
    int32_t k = FindOverrideLevelIndex(i, level);
    if (k < 0 || !levels[k].Formatting()) return 0;
    formats[k] = std::make_unique<Lvl>(lvl);
    return 1;
}

uint32_t WordListOverrideTable::GetByteSize() const {
    // Each override costs its 16-byte record and a 4-byte marker, even without levels. One
    // override with one unformatted level takes 4 + 20 + 8 = 32 bytes, and an empty table still
    // takes 4.
    uint32_t total = 4 + 16 * uint32_t(overrides.size()) + 4 * uint32_t(overrides.size());
    for (size_t k = 0; k < levels.size(); ++k) {
        total += 8;
        if (levels[k].Formatting() && formats[k]) total += LevelStoredSize(formats[k].get());
    }
    return total;
}

int WordListOverrideTable::Pack(std::vector<uint8_t>* out) const {
    out->assign(GetByteSize(), 0);
    StoreU32(out->data(), uint32_t(overrides.size()));
    uint32_t at = 4;
    for (const Lfo& lfo : overrides) {
        PackListOverride(&lfo, out->data() + at, 16, nullptr);
        at += 16;
    }
    // k runs on through all overrides and is not reset, since levels lie in the order of the
    // records.
    uint32_t k = 0;
    for (const Lfo& lfo : overrides) {
        StoreU32(out->data() + at, 0xFFFFFFFF);
        at += 4;
        for (uint32_t n = 0; n < lfo.clfolvl && k < levels.size(); ++n, ++k) {
            PackLevelOverride(&levels[k], out->data() + at, 8, nullptr);
            at += 8;
            if (levels[k].Formatting() && formats[k]) {
                uint32_t size = 0;
                if (!PackLevel(formats[k].get(), out->data() + at, uint32_t(out->size()) - at, &size)) return 0;
                at += size;
            }
        }
    }
    return 1;
}

// Tries all three tables even after one has failed, while failure keeps the first message. With
// writeBack set it reads nothing and reports success.
int WordListTables::Load(CompoundStream* stream, FibReader* fib, int writeBack) {
    failure = nullptr;
    if (writeBack) return 1;
    if (!stream || !fib) return 0;
    std::vector<uint8_t> lists, overrides;
    int ok = 1;
    // The levels of the lists follow the definitions outside their stored
    // length: the definitions are read with the rest of the stream.
    const uint32_t fcLists = fib->GetTableOffset(kFibPlcfLst);
    uint32_t listBytes = fib->GetTableLength(kFibPlcfLst);
    // The sum is widened to 64 bits so that a large offset cannot wrap round and pass. A range
    // that does not fit keeps its stored length for ReadStreamRange to judge.
    if (listBytes && fcLists < stream->GetSize() && uint64_t(fcLists) + listBytes <= stream->GetSize())
        listBytes = stream->GetSize() - fcLists;
    if (!ReadStreamRange(stream, fcLists, listBytes, &lists)) {
        failure = "list definitions outside their stream";
        ok = 0;
    } else if (!definitions.ParseBytes(lists.data(), uint32_t(lists.size()))) {
        failure = "damaged list definitions";
        ok = 0;
    }
    if (!ReadStreamRange(stream, fib->GetTableOffset(kFibPlfLfo), fib->GetTableLength(kFibPlfLfo), &overrides)) {
        if (!failure) failure = "list overrides outside their stream";
        ok = 0;
    } else if (!overridesTable.ParseBytes(overrides.data(), uint32_t(overrides.size()))) {
        if (!failure) failure = "damaged list overrides";
        ok = 0;
    }
    if (!names.Read(fib->GetTableOffset(kFibSttbListNames), fib->GetTableLength(kFibSttbListNames), stream, 0, 0, 0, 0, 1)) {
        if (!failure) failure = "damaged list names";
        ok = 0;
    }
    return ok;
}

// Unlike Load, this takes listLength as it is, so the bytes must already include the levels behind
// the definitions. The &= still runs a parse after an earlier one has failed.
int WordListTables::LoadBytes(const uint8_t* lists, uint32_t listLength, const uint8_t* overrides,
                              uint32_t overrideLength, const uint8_t* nameBytes, uint32_t nameLength) {
    int ok = definitions.ParseBytes(lists, listLength);
    ok &= overridesTable.ParseBytes(overrides, overrideLength);
    if (nameLength) ok &= names.ParseWord97(nameBytes, nameLength);
    return ok;
}

// With duplicate ids the list stored first is found.
const WordList* WordListTables::FindList(int32_t lsid) const {
    for (uint32_t i = 0; i < definitions.GetCount(); ++i)
        if (definitions.GetList(i)->lstf.lsid == lsid) return definitions.GetList(i);
    return nullptr;
}

const Lfolvl* WordListTables::GetOverrideLevel(uint32_t i, uint32_t level) const {
    return overridesTable.GetLevelOverride(overridesTable.FindOverrideLevelIndex(i, level));
}

const Lvl* WordListTables::GetOverrideLevelRecord(uint32_t i, uint32_t level) const {
    return overridesTable.GetLevelRecord(overridesTable.FindOverrideLevelIndex(i, level));
}
