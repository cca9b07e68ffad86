#include "base/compound_soundness.h"

#include <vector>

#include "base/byte_order.h"
#include "base/compound_file.h"
#include "base/file_layer.h"

namespace {

constexpr uint32_t kNoLink = 0xFFFFFFFF;
constexpr uint32_t kHeaderFatEntries = 109;
constexpr uint32_t kStandardCutoff = 4096;

// Numbers below a bound, each of which may be met once.
class OnceSet {
public:
    explicit OnceSet(uint32_t bound) : bits(bound / 8 + 1, 0), bound(bound) {}
    bool Take(uint32_t n) {
        if (n >= bound || (bits[n / 8] & (1u << (n % 8)))) return false;
        bits[n / 8] |= uint8_t(1u << (n % 8));
        return true;
    }

private:
    std::vector<uint8_t> bits;
    uint32_t bound;
};

// A chain is sound when it ends with the end-of-chain mark, every link
// before it lies below the bound, and no link comes twice.
template <typename Next>
bool ChainIsSound(uint32_t first, uint32_t bound, Next next, std::vector<uint32_t>* links = nullptr) {
    OnceSet seen(bound);
    for (uint32_t s = first; s != kSectorEndOfChain; s = next(s)) {
        if (!seen.Take(s)) return false;
        if (links) links->push_back(s);
    }
    return true;
}

// The FAT sectors named by the header and the DIFAT chain: all inside the
// file, none twice, and the DIFAT chain as long as the header says.
bool FatSectorsAreSound(CompoundFile* cf) {
    const uint32_t sectors = cf->SectorCount();
    const uint32_t perSector = cf->sectorSize / 4;
    if (cf->fatSectors == 0 || cf->fatSectors > sectors || cf->difatSectors > sectors) return false;
    if (cf->fatSectors > kHeaderFatEntries &&
        cf->difatSectors < (cf->fatSectors - kHeaderFatEntries + perSector - 2) / (perSector - 1))
        return false;
    OnceSet seen(sectors);
    uint32_t listed = 0;
    for (; listed < cf->fatSectors && listed < kHeaderFatEntries; ++listed)
        if (!seen.Take(LoadU32(cf->header + 76 + 4 * listed))) return false;
    uint32_t difat = cf->firstDifatSector;
    for (uint32_t j = 0; j < cf->difatSectors; ++j) {
        if (!seen.Take(difat)) return false;
        const uint8_t* bytes = cf->GetSectorBuffer(difat, 0);
        if (!bytes) return false;
        for (uint32_t i = 0; i + 1 < perSector && listed < cf->fatSectors; ++i, ++listed)
            if (!seen.Take(LoadU32(bytes + 4 * i))) return false;
        difat = LoadU32(bytes + 4 * (perSector - 1));
    }
    return listed == cf->fatSectors;
}

// The directory as stored: slot 0 the root, and every left, right and
// child link from it either none or a slot not reached before.
bool DirectoryIsSound(CompoundFile* cf) {
    std::vector<uint32_t> chain;
    auto fat = [cf](uint32_t s) { return cf->GetFat(s); };
    if (!ChainIsSound(cf->firstDirectorySector, cf->SectorCount(), fat, &chain) || chain.empty()) return false;
    const uint32_t perSector = cf->sectorSize / 128;
    const uint32_t slots = uint32_t(chain.size()) * perSector;
    auto slot = [&](uint32_t n) -> const uint8_t* {
        const uint8_t* bytes = cf->GetSectorBuffer(chain[n / perSector], 0);
        return bytes ? bytes + (n % perSector) * 128 : nullptr;
    };
    const uint8_t* root = slot(0);
    if (!root || root[66] != kEntryRoot) return false;
    OnceSet seen(slots);
    seen.Take(0);
    std::vector<uint32_t> pending = {LoadU32(root + 76)};
    while (!pending.empty()) {
        uint32_t n = pending.back();
        pending.pop_back();
        if (n == kNoLink) continue;
        if (!seen.Take(n)) return false;
        const uint8_t* e = slot(n);
        if (!e || (e[66] != kEntryStorage && e[66] != kEntryStream)) return false;
        pending.push_back(LoadU32(e + 68));
        pending.push_back(LoadU32(e + 72));
        pending.push_back(LoadU32(e + 76));
    }
    return true;
}

CompoundSoundness CheckOpenFile(CompoundFile* cf) {
    auto fat = [cf](uint32_t s) { return cf->GetFat(s); };
    CompoundDirEntry* root = cf->GetRootEntry();
    // The reader takes the standard cutoff whatever the header says; the
    // system does not.
    const uint32_t storedCutoff = cf->header ? LoadU32(cf->header + 56) : 0;
    if (!root || storedCutoff != kStandardCutoff || !FatSectorsAreSound(cf) || !DirectoryIsSound(cf))
        return kCompoundDamaged;
    // The system opens the mini FAT and the mini stream with the file.
    std::vector<uint32_t> miniStream;
    if (!ChainIsSound(cf->firstMiniFatSector, cf->SectorCount(), fat) ||
        !ChainIsSound(root->firstSector, cf->SectorCount(), fat, &miniStream))
        return kCompoundDamaged;
    CompoundDirEntry* content = root->FindChild(L"CONTENTS", false);
    if (!content || content->type != kEntryStream) content = root->FindChild(L"OcDocument", false);
    if (!content || content->type != kEntryStream) return kCompoundSoundNoContent;
    bool sound;
    if (content->size < kStandardCutoff) {
        const uint32_t miniBound = uint32_t(miniStream.size()) * (cf->sectorSize / cf->miniSectorSize);
        sound = ChainIsSound(content->firstSector, miniBound, [cf](uint32_t m) { return cf->GetMiniFat(m); });
    } else {
        sound = ChainIsSound(content->firstSector, cf->SectorCount(), fat);
    }
    return sound ? kCompoundSound : kCompoundDamaged;
}

CompoundSoundness VerdictOf(CompoundFile* cf, int openResult) {
    if (openResult == kCompoundNotCompound || openResult == kCompoundNotFound) return kCompoundNotCompoundFile;
    if (openResult != kCompoundOpened) return kCompoundDamaged;
    return CheckOpenFile(cf);
}

}  // namespace

CompoundSoundness CheckCompoundFileForSystem(const wchar_t* path) {
    CompoundFile cf;
    cf.writable = 0;
    int opened = cf.Open(path, -1);
    return VerdictOf(&cf, opened);
}

CompoundSoundness CheckCompoundBytesForSystem(const uint8_t* bytes, uint32_t size) {
    if (!bytes || size > 0x7FFFFFFF) return kCompoundNotCompoundFile;
    FileObject* memory = FileOpen(L"", L"wm");
    if (!memory) return kCompoundDamaged;
    if (size && FileWrite(bytes, int32_t(size), 1, memory) != 1) {
        FileClose(memory);
        return kCompoundDamaged;
    }
    FileSeek(memory, 0, 0);
    CompoundFile cf;
    int opened = cf.OpenReadOnlyOn(memory);
    return VerdictOf(&cf, opened);
}
