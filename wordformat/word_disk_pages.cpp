/*
 * Reads and builds the disk pages that map ranges of file offsets to paragraph or character
 * modifiers. To read, Load fetches a page, LoadBytes checks its head and finds the record of each
 * run, and ApplyProperties lays a run's modifiers over its style; record lists are parsed when
 * first asked for. To write, Load with writeBack set prepares an empty page, AddParagraph or
 * AddRun collects runs, and WritePage builds and stores the bytes. Adding does not check the
 * space, so HasRoomFor is to be asked first. In a page, offsets grow from the front, records from
 * the back, and runs with equal modifiers share a record.
 */
#include "wordformat/word_disk_pages.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/byte_order.h"
#include "base/compound_stream.h"
#include "wordformat/word_apply_sprm.h"
#include "wordformat/word_generate_sprms.h"
#include "wordformat/word_property_records.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_stylesheet.h"
#include "wordformat/word_stream_bytes.h"
#include "wordformat/word_style_codecs.h"

// A page's crun + 1 file offsets, which must never go down (equal ones
// stay); on failure the list is left empty.
static bool ReadPageFileOffsets(const uint8_t* page, uint32_t crun, std::vector<uint32_t>* rgfc) {
    // There is one offset more than there are runs: run i covers rgfc[i] up to but not including
    // rgfc[i + 1], so the final entry ends the last run.
    rgfc->resize(crun + 1);
    for (uint32_t i = 0; i <= crun; ++i) (*rgfc)[i] = LoadU32(page + 4 * i);
    for (uint32_t i = 1; i <= crun; ++i)
        if ((*rgfc)[i] < (*rgfc)[i - 1]) {
            rgfc->clear();
            return false;
        }
    return true;
}

int FormattedDiskPage::LoadPageHead(const uint8_t* bytes, uint32_t number, int newVersion, uint32_t entrySize) {
    // The bytes may be this page's own.
    uint8_t copy[kDiskPageSize];
    std::memcpy(copy, bytes, kDiskPageSize);
    // Clear wipes the page, its number and its offset, so it has to come after the copy and before
    // the assignments below.
    Clear();
    version = newVersion;
    pageNumber = number;
    std::memcpy(page, copy, kDiskPageSize);
    crun = page[511];
    if (crun == 0) return 1;
    // The offsets, the per-run entries and the records must stay below the count in byte 511. With
    // 13-byte entries 29 runs still pass (4 * 30 + 29 * 13 = 497), while 30 need 514 and are
    // refused.
    if (4 * (crun + 1) + crun * entrySize > 511) {
        // With crun at 0 the lookups treat the page as empty and never index the missing offsets.
        crun = 0;
        return Fail("run count past the page");
    }
    if (!ReadPageFileOffsets(page, crun, &rgfc)) {
        crun = 0;
        return Fail("run offsets go down");
    }
    return 1;
}

// Registers a record and gives the run its index. storedLists is kept as long as lists, since
// GetRunList uses one index for both.
int FormattedDiskPage::ReadRunList(Run* run, const uint8_t* bytes, uint32_t size) {
    // A record of the page's own is parsed when it is first asked for: most
    // runs of a long document take properties kept from a run before.
    storedLists.resize(lists.size());
    // Parsing can wait only for bytes inside this object's page, which stay until the next Clear;
    // foreign bytes may be gone by then and are parsed at once. A bad record on the page therefore
    // shows up in GetRunList as a null list, not as a failed load.
    if (bytes >= page && bytes + size <= page + kDiskPageSize) {
        storedLists.push_back({uint16_t(bytes - page), uint16_t(size), true});
        lists.push_back(nullptr);
        run->list = int32_t(lists.size() - 1);
        return 1;
    }
    WordGrpprl* list = ParseList(bytes, size);
    if (!list) return Fail("no memory");
    storedLists.push_back({0, 0, false});
    lists.push_back(list);
    run->list = int32_t(lists.size() - 1);
    return 1;
}

// Uses the page's version, which must be set before. Returns null both when memory runs out and
// when the bytes do not parse; otherwise the caller takes over the list.
WordGrpprl* FormattedDiskPage::ParseList(const uint8_t* bytes, uint32_t size) const {
    WordGrpprl* list = new (std::nothrow) WordGrpprl;
    if (list && !list->ParseBytes(bytes, size, version)) {
        delete list;
        return nullptr;
    }
    return list;
}

// Entries of lists are null while their record is unparsed. Pointers obtained from GetRunList must
// not be used after this call. version and target are left as they are, so the loaders set what
// they need afterwards.
void FormattedDiskPage::Clear() {
    for (WordGrpprl* list : lists)
        if (list) DeleteGrpprlItem(list, 0);
    lists.clear();
    storedLists.clear();
    listBytes.clear();
    writeBack = false;
    runs.clear();
    rgfc.clear();
    ascending = true;
    crun = 0;
    // An empty range makes the remembered run match no offset, so foundRun itself need not be
    // reset.
    foundFrom = foundTo = 0;
    pageNumber = 0;
    pageOffset = 0;
    std::memset(page, 0, sizeof(page));
    failure = nullptr;
}

// Reads into a separate buffer first, so a failed read leaves the page bytes, number and offset
// untouched.
int FormattedDiskPage::ReadPage(CompoundStream* stream, uint32_t number, uint32_t offset) {
    std::vector<uint8_t> bytes;
    if (!ReadStreamRange(stream, offset, kDiskPageSize, &bytes)) return Fail("page outside its stream");
    std::memcpy(page, bytes.data(), kDiskPageSize);
    pageNumber = number;
    pageOffset = offset;
    return 1;
}

// The strict lookup: -1 for an offset outside the page. With offsets 100, 200, 300 both 50 and 300
// give -1, whereas LastRunAtOrBefore answers 0 and 1.
int32_t FormattedDiskPage::FindRun(uint32_t fc) const {
    if (crun == 0 || fc >= rgfc[crun] || fc < rgfc[0]) return -1;
    return LastRunAtOrBefore(fc);
}

// The lenient lookup: an offset before the page gets the first run and one past it the last, so -1
// means an empty page. Although const, it updates the remembered run, so threads sharing a page
// need a lock.
int32_t FormattedDiskPage::LastRunAtOrBefore(uint32_t fc) const {
    if (crun == 0) return -1;
    // Pages being written may have offsets that go down, where a binary search would be wrong; the
    // runs are walked from the last one instead. Pages read never get here, as such offsets are
    // refused on loading.
    if (!ascending) {
        int32_t i = int32_t(crun) - 1;
        while (i > 0 && rgfc[i] > fc) --i;
        return i;
    }
    // A page read is asked about the same run again and again: the run
    // found last answers for every offset from its start to the next's.
    if (!writeBack && fc >= foundFrom && fc < foundTo) return foundRun;
    // Of equal offsets the last is taken, as a walk down from the top would.
    const auto after = std::upper_bound(rgfc.begin(), rgfc.begin() + crun, fc);
    // The search gives the first start greater than fc, so the run before it is the one wanted.
    // For starts 100, 100 and fc 100 that is index 2 - 1 = 1.
    const int32_t i = int32_t(after - rgfc.begin()) - 1;
    if (i < 0) return 0;
    foundRun = i;
    foundFrom = rgfc[size_t(i)];
    // The last run answers for whatever follows it. A page being written is kept from using this
    // range, because another run may be appended behind it.
    foundTo = uint32_t(i) + 1 < crun ? rgfc[size_t(i) + 1] : 0xFFFFFFFFu;
    return i;
}

// Returns null for a run without a record and for a record that does not parse; the latter is
// tried again on the next call. The page keeps ownership of the list. Pages being written have no
// storedLists entries, hence the check on k.
const WordGrpprl* FormattedDiskPage::GetRunList(uint32_t i) const {
    if (i >= crun || runs[i].list < 0) return nullptr;
    const size_t k = size_t(runs[i].list);
    if (!lists[k] && k < storedLists.size() && storedLists[k].onPage)
        lists[k] = ParseList(page + storedLists[k].at, storedLists[k].size);
    return lists[k];
}

int ParagraphFkp::Load(CompoundStream* stream, uint32_t number, uint32_t offset, int newVersion, int writeBack) {
    (void)offset;  // paragraph pages are always at their number's place
    Clear();
    version = newVersion;
    // A page to be written is not read: its number and stream are noted for StorePage. This
    // follows Clear, which turns writeBack off.
    if (writeBack) {
        pageNumber = number;
        this->writeBack = true;
        target = stream;
        return 1;
    }
    if (!stream) return Fail("no stream");
    // Keeps number * kDiskPageSize below from wrapping around in 32 bits.
    if (number > 0xFFFFFFFFu / kDiskPageSize) return Fail("page number past any stream");
    if (!ReadPage(stream, number, number * kDiskPageSize)) return 0;
    return LoadBytes(page, number, newVersion);
}

int ParagraphFkp::LoadBytes(const uint8_t* bytes, uint32_t number, int newVersion) {
    const uint32_t bxSize = RunOffsetSize(newVersion);
    if (!LoadPageHead(bytes, number, newVersion, bxSize)) return 0;
    if (crun == 0) return 1;
    runs.resize(crun);
    const uint8_t* bx = page + 4 * (crun + 1);
    for (uint32_t i = 0; i < crun; ++i) {
        Run& run = runs[i];
        // The room passed ends at byte 511, so the run count is never taken for part of an entry.
        if (version >= 8) UnpackRunOffset97(&run.bx, bx + i * bxSize, 511 - uint32_t(bx + i * bxSize - page));
        else UnpackRunOffset6(&run.bx, bx + i * bxSize, 511 - uint32_t(bx + i * bxSize - page));
        uint8_t bOffset = run.bx.bOffset;
        if (bOffset == 0) continue;
        bool shared = false;
        // Runs with an equal bOffset use one record. Taking over the earlier run's index means the
        // record is registered once, and a record rejected there stays absent here as well.
        for (uint32_t j = 0; j < i; ++j)
            if (runs[j].bx.bOffset == bOffset) {
                run.list = runs[j].list;
                run.istd = runs[j].istd;
                run.cb = runs[j].cb;
                shared = true;
                break;
            }
        if (shared) continue;
        // The stored byte counts 2-byte steps, which is why records start at even positions.
        uint32_t off = 2u * bOffset;
        if (off >= 511) continue;  // a record outside the page is none
        uint32_t cb = page[off];
        bool second = false;
        // From version 8 on, a nonzero count cb means 2 * cb - 1 bytes follow, and a zero count is
        // followed by a second one meaning 2 * cb. A count of 5 gives 9 bytes, 2 for istd and 7 of
        // modifiers; 0 then 5 gives 10 bytes with 8 of modifiers.
        if (version >= 8 && cb == 0) {
            if (off + 1 < 511 && page[off + 1] != 0) {
                ++off;
                cb = page[off];
                second = true;
            }
        }
        // The record's stored bytes after its count: istd and modifiers.
        uint32_t recordBytes = version >= 8 ? (second ? 2 * cb : (cb ? 2 * cb - 1 : 0)) : 2 * cb;
        // A record that leaves the page or is too short for its istd is skipped, and the rest of
        // the page is still loaded.
        if (cb == 0 || off + 1 + recordBytes > 511 || recordBytes < 2) continue;
        run.cb = uint8_t(cb);
        run.istd = LoadU16(page + off + 1);
        int32_t size = int32_t(recordBytes) - 2;
        if (version >= 8) {
            // Fit the size to the modifiers: a trailing pad byte is dropped, a
            // last modifier one byte over is taken whole when the page holds it.
            int32_t total = 0;
            uint32_t at = off + 3;
            while (total < size) {
                int32_t s = GetSprmSize(page + at, 511 - at, version);
                // A modifier whose size cannot be told ends the walk; the stored size then stands.
                if (s <= 0) break;
                total += s;
                at += uint32_t(s);
                // The pad case: with a size of 7 and two modifiers of 3 bytes, total reaches 6 and
                // the last byte is dropped.
                if (total == size - 1) {
                    size = total;
                    break;
                }
            }
            // The other case: a size of 7 with modifiers of 3 and 5 bytes gives a total of 8, and
            // the size grows to 8 if byte 511 is not reached.
            if (size == total - 1 && off + 3 + uint32_t(total) <= 511) size = total;
        }
        if (size < 0) size = 0;
        if (!ReadRunList(&run, page + off + 3, uint32_t(size))) return 0;
    }
    return 1;
}

// Style 0 stands in for an index past the runs and for a stored istd above kNoStyle. A -1 from
// LastRunAtOrBefore turns into a huge unsigned index and ends here too.
uint16_t ParagraphFkp::GetRunIstd(uint32_t i) const {
    if (i >= crun) return 0;
    return runs[i].istd > kNoStyle ? 0 : runs[i].istd;
}

// On an empty page the end is one past fc, so a caller stepping from run to run still moves on. An
// offset outside a filled page gets the largest value.
uint32_t ParagraphFkp::GetRunEnd(uint32_t fc) const {
    if (crun == 0) return fc + 1;
    int32_t i = FindRun(fc);
    return i < 0 ? 0xFFFFFFFF : rgfc[i + 1];
}

int CharacterFkp::Load(CompoundStream* stream, uint32_t number, uint32_t offset, int newVersion, int writeBack) {
    Clear();
    version = newVersion;
    if (writeBack) {
        pageNumber = number;
        pageOffset = offset;
        this->writeBack = true;
        target = stream;
        return 1;
    }
    if (!stream) return Fail("no stream");
    if (!ReadPage(stream, number, offset)) return 0;
    int result = LoadBytes(page, number, newVersion);
    // LoadBytes clears the page state and knows just the number, so the offset is put back here;
    // StorePage prefers it to the number.
    pageOffset = offset;
    return result;
}

// Character entries are single bytes, and a record is a count in bytes followed by the modifiers.
// There is no istd; the style comes from the paragraph or from a modifier.
int CharacterFkp::LoadBytes(const uint8_t* bytes, uint32_t number, int newVersion) {
    if (!LoadPageHead(bytes, number, newVersion, 1)) return 0;
    if (crun == 0) return 1;
    runs.resize(crun);
    const uint8_t* offsets = page + 4 * (crun + 1);
    for (uint32_t i = 0; i < crun; ++i) {
        Run& run = runs[i];
        run.offset = offsets[i];
        if (run.offset == 0) continue;
        bool shared = false;
        for (uint32_t j = 0; j < i; ++j)
            if (runs[j].offset == run.offset) {
                run.list = runs[j].list;
                run.cb = runs[j].cb;
                shared = true;
                break;
            }
        if (shared) continue;
        uint32_t off = 2u * run.offset;
        if (off >= 511) continue;
        uint32_t cb = page[off];
        // The count can be as high as 255, so a record starting late in the page may run past its
        // end. Its run is left without a list.
        if (off + 1 + cb > 511) continue;  // a record leaving the page is none
        run.cb = uint8_t(cb);
        if (!ReadRunList(&run, page + off + 1, cb)) return 0;
    }
    return 1;
}

uint32_t CharacterFkp::GetRunEnd(uint32_t fc) const {
    int32_t i = FindRun(fc);
    return i < 0 ? 0xFFFFFFFF : rgfc[i + 1];
}

// Uses the strict lookup, so an offset beyond the page has no modifiers, while ApplyProperties
// would take those of the nearest run.
const WordGrpprl* CharacterFkp::GetRunSprms(uint32_t fc) const {
    int32_t i = FindRun(fc);
    return i < 0 ? nullptr : GetRunList(uint32_t(i));
}

// Looks at all crun + 1 offsets, so the end of the last run counts as a boundary too.
bool CharacterFkp::FindBoundary(uint32_t fc) const {
    if (crun == 0) return false;
    if (ascending) return std::binary_search(rgfc.begin(), rgfc.begin() + crun + 1, fc);
    for (uint32_t i = 0; i <= crun; ++i)
        if (rgfc[i] == fc) return true;
    return false;
}

// The order matters: the style fills pap and the run's modifiers then change it. Without a usable
// stylesheet nothing more is done and the answer is 0.
int ParagraphFkp::ApplyProperties(uint32_t fc, WordStylesheet* stylesheet, CompoundStream* data, Pap* pap) const {
    if (!pap) return 0;
    if (crun == 0) {
        ResetParagraphProperties(pap);
        return 1;
    }
    int32_t i = LastRunAtOrBefore(fc);
    uint16_t istd = GetRunIstd(uint32_t(i));
    if (!stylesheet || !stylesheet->ApplyParagraphStyle(istd, pap)) return 0;
    const WordGrpprl* list = GetRunList(uint32_t(i));
    if (!list) {
        // A run without a list ends with default properties, even though its style was applied
        // above. AddParagraph relies on this when it stores no list for a paragraph equal to a
        // fresh Pap.
        ResetParagraphProperties(pap);
        return 1;
    }
    ApplyAllSprms(list, nullptr, pap, nullptr, &pap->tap, nullptr, stylesheet, data);
    return 1;
}

// Gives the characters of the paragraph's style alone, before any character run is applied. On an
// empty page the defaults use the fonts named in the stylesheet's header.
int ParagraphFkp::ApplyStyleCharacterProperties(uint32_t fc, WordStylesheet* stylesheet, Chp* chp) const {
    if (!chp || !stylesheet) return 0;
    if (crun == 0) {
        const Stshi& h = stylesheet->GetHeader();
        ResetCharacterProperties(chp, h.ftcAsci, h.ftcFE, h.ftcOther);
        return 1;
    }
    return stylesheet->ApplyStyle(GetRunIstd(uint32_t(LastRunAtOrBefore(fc))), chp);
}

// pap must already hold the paragraph's properties, since its istd picks the style that forms the
// base and the modifiers are applied with it at hand.
int CharacterFkp::ApplyProperties(uint32_t fc, Pap* pap, WordStylesheet* stylesheet, CompoundStream* data, Chp* chp) const {
    if (!chp || !pap || !stylesheet) return 0;
    // The run's own modifiers apply over the defaults where the
    // paragraph's style cannot be applied (a damaged stylesheet).
    if (!stylesheet->ApplyStyle(pap->istd, chp)) stylesheet->ApplyStyle(kNoStyle, chp);
    if (crun == 0) return 1;
    const WordGrpprl* list = GetRunList(uint32_t(LastRunAtOrBefore(fc)));
    if (list) ApplyAllSprms(list, chp, pap, nullptr, &pap->tap, nullptr, stylesheet, data);
    return 1;
}

// Keeps the runs joined: after the first, a run must start where the last one ended, or nothing is
// added. rgfc then has one entry more than runs. An end below its start is allowed but switches
// the lookups to the linear walk.
int FormattedDiskPage::AppendRun(uint32_t start, uint32_t end) {
    if (crun == 0) {
        rgfc = {start, end};
    } else {
        if (rgfc[crun] != start) return 0;
        rgfc.push_back(end);
    }
    if (end < start) ascending = false;
    runs.push_back(Run{});
    ++crun;
    return 1;
}

// For paragraphs the istd has to match as well, because it is stored inside the shared record;
// character records hold modifiers only.
int32_t FormattedDiskPage::FindList(const std::vector<uint8_t>& bytes, uint16_t istd, bool paragraphs) const {
    for (uint32_t i = 0; i < crun; ++i) {
        int32_t list = runs[i].list;
        if (list >= 0 && listBytes[list] == bytes && (!paragraphs || runs[i].istd == istd)) return list;
    }
    return -1;
}

// lists and listBytes grow together, so one index serves both; FindList compares the bytes, and
// BuildPage writes them.
int32_t FormattedDiskPage::AddList(const std::vector<uint8_t>& bytes) {
    WordGrpprl* list = new WordGrpprl;
    list->ParseBytes(bytes.data(), uint32_t(bytes.size()), version);
    lists.push_back(list);
    listBytes.push_back(bytes);
    return int32_t(lists.size() - 1);
}

int FormattedDiskPage::StorePage(CompoundStream* stream) {
    CompoundStream* to = stream ? stream : target;
    if (!to) return 0;
    // An offset that is set and lies on a page boundary wins; otherwise the place follows from the
    // page number. A stream passed in takes precedence over the one noted by Load.
    uint32_t offset = pageOffset && pageOffset % kDiskPageSize == 0 ? pageOffset : pageNumber * kDiskPageSize;
    return WriteStreamRange(to, offset, page, kDiskPageSize);
}

namespace {

std::vector<uint8_t> PackedList(WordGrpprl* list) {
    uint32_t size = 0;
    // The first call has no buffer and just asks for the size, the second fills the bytes.
    list->Pack(nullptr, 0, &size);
    std::vector<uint8_t> bytes(size);
    if (size) list->Pack(bytes.data(), size, &size);
    return bytes;
}

uint32_t Even(uint32_t n) { return (n + 1) & ~1u; }

}  // namespace

// Yields the modifiers that turn the paragraph's style into pap, so the result is meaningful only
// together with pap->istd.
int ParagraphFkp::GenerateFor(const Pap* pap, WordStylesheet* stylesheet, std::vector<uint8_t>* bytes) const {
    Pap style;
    stylesheet->ApplyParagraphStyle(pap->istd, &style);
    WordGrpprl list;
    list.Load(nullptr, 0, 0, version, 1);
    if (!GenerateParagraphSprms(&style, pap, &list, version)) return 0;
    *bytes = PackedList(&list);
    return 1;
}

int ParagraphFkp::AddParagraph(uint32_t start, uint32_t end, const Pap* pap, WordStylesheet* stylesheet,
                               CompoundStream* data) {
    if (start == end) return 1;
    if (!pap || !stylesheet || !writeBack) return 0;
    std::vector<uint8_t> bytes;
    Pap fresh;
    // A paragraph with no difference from a fresh Pap needs no record; its entry in the page is
    // written with bOffset 0.
    const bool plain = ComparePropertyRecords(&fresh, pap) == 0;
    // The modifiers are generated before the run is appended, so a failure here leaves the page as
    // it was.
    if (!plain && !GenerateFor(pap, stylesheet, &bytes)) return 0;
    if (!AppendRun(start, end)) return 0;
    Run& run = runs.back();
    run.istd = pap->istd;
    if (plain) return 1;
    // The size in 2-byte units, counting 2 bytes of istd and rounding up: 7 bytes of modifiers
    // give (7 + 3) / 2 = 5.
    uint32_t cw = (uint32_t(bytes.size()) + 3) / 2;
    if (version >= 8 && cw > 240) {
        // Too long for a page: the modifiers go to the Data stream and the
        // page holds the one modifier that points at them.
        if (!data) return 0;
        // The block goes to the stream's current position, so the caller must have placed data
        // where it may be written. It starts with a 16-bit length.
        uint32_t at = data->Tell();
        std::vector<uint8_t> huge(2 + bytes.size());
        StoreU16(huge.data(), uint16_t(bytes.size()));
        std::memcpy(huge.data() + 2, bytes.data(), bytes.size());
        if (!WriteStreamRange(data, at, huge.data(), uint32_t(huge.size()))) return 0;
        // The code 0x6646, low byte first, and the block's position in four bytes: 0x1234 becomes
        // 34 12 00 00. These six bytes are now the run's modifiers, and cw drops to 4.
        bytes = {0x46, 0x66, uint8_t(at), uint8_t(at >> 8), uint8_t(at >> 16), uint8_t(at >> 24)};
        cw = (uint32_t(bytes.size()) + 3) / 2;
    }
    run.cb = uint8_t(cw);
    int32_t shared = FindList(bytes, pap->istd, true);
    run.list = shared >= 0 ? shared : AddList(bytes);
    return 1;
}

// An estimate that is never below what BuildPage needs for the records: 7 bytes of modifiers count
// as Even(9) + 2 = 12, though their version 8 record takes 10. Shared lists count once.
uint32_t ParagraphFkp::GetUsedBytes() const {
    uint32_t used = 4 * (crun + 1) + crun * RunOffsetSize(version) + 1;
    for (size_t i = 0; i < listBytes.size(); ++i) used += Even(uint32_t(listBytes[i].size()) + 2) + 2;
    return used;
}

// Counts a new list even if an equal one could be shared, so it may refuse a paragraph that would
// fit. The added 4 is the new file offset and 8 is spare. An answer of 0 also covers missing
// arguments and failed generation.
int ParagraphFkp::HasRoomFor(const Pap* pap, WordStylesheet* stylesheet) const {
    std::vector<uint8_t> bytes;
    if (!pap || !stylesheet || !GenerateFor(pap, stylesheet, &bytes)) return 0;
    uint32_t s = uint32_t(bytes.size()) + 2;
    // Matches the limit in AddParagraph: over 478 bytes of modifiers go to the Data stream,
    // leaving 6 bytes plus istd, or 8.
    if (version >= 8 && s > 480) s = 8;
    s = Even(s) + 2;
    return GetUsedBytes() + RunOffsetSize(version) + s + 4 + 8 < kDiskPageSize;
}

// Refuses an empty page and one whose estimate is too large, before the old bytes are wiped.
// Clearing leaves zeros in the gap between entries and records.
int FormattedDiskPage::StartPage(uint32_t used) {
    if (crun == 0 || used == 0 || used > kDiskPageSize) return 0;
    std::memset(page, 0, sizeof(page));
    page[511] = uint8_t(crun);
    for (uint32_t i = 0; i <= crun; ++i) StoreU32(page + 4 * i, rgfc[i]);
    return 1;
}

int ParagraphFkp::BuildPage() {
    if (!StartPage(GetUsedBytes())) return 0;
    // Holds the bOffset at which each list was put. 0 can mean not yet placed, because the start
    // of the page is taken by file offsets.
    std::vector<uint8_t> placed(listBytes.size(), 0);
    uint32_t position = 511;
    const uint32_t bxSize = RunOffsetSize(version);
    const uint32_t bxEnd = 4 * (crun + 1) + crun * bxSize;
    for (uint32_t i = 0; i < crun; ++i) {
        Run& run = runs[i];
        run.bx.bOffset = 0;
        if (run.list < 0) continue;
        if (placed[run.list]) {
            run.bx.bOffset = placed[run.list];
            continue;
        }
        const std::vector<uint8_t>& grpprl = listBytes[run.list];
        uint32_t s = uint32_t(grpprl.size()) + 2;
        std::vector<uint8_t> record;
        if (version >= 8) {
            // The counterpart of the two count forms in LoadBytes. 7 bytes of modifiers make s 9
            // and a single count of 5; 8 bytes make s 10, written as 0 and 5. Either way the
            // record has an even length.
            if (s & 1) record.push_back(uint8_t((s + 1) / 2));
            else record.insert(record.end(), {0, uint8_t(s / 2)});
        } else {
            record.push_back(uint8_t((s + 1) / 2));
        }
        record.push_back(uint8_t(run.istd));
        record.push_back(uint8_t(run.istd >> 8));
        record.insert(record.end(), grpprl.begin(), grpprl.end());
        // Older versions count whole 2-byte units after the count byte, so an odd s gets a zero at
        // the end to fill the last one.
        if (version < 8 && (s & 1)) record.push_back(0);
        // The first test keeps the unsigned subtraction from wrapping. The limit is checked again
        // below, since rounding down to an even position can cost one more byte.
        if (record.size() > position || position - record.size() < bxEnd) return 0;
        position = (position - uint32_t(record.size())) & ~1u;
        if (position < bxEnd) return 0;
        std::memcpy(page + position, record.data(), record.size());
        run.bx.bOffset = uint8_t(position / 2);
        placed[run.list] = run.bx.bOffset;
    }
    // The entries come last because their bOffset values are known only once the records are
    // placed.
    for (uint32_t i = 0; i < crun; ++i) {
        uint8_t* at = page + 4 * (crun + 1) + i * bxSize;
        if (!PackRunOffset(&runs[i].bx, at, bxSize, nullptr, version)) return 0;
    }
    return 1;
}

// A page that fails to build is not stored, so the stream keeps what it had.
int ParagraphFkp::WritePage(CompoundStream* stream) { return BuildPage() && StorePage(stream); }

int CharacterFkp::GenerateFor(const Chp* chp, uint16_t paragraphIstd, WordStylesheet* stylesheet,
                              std::vector<uint8_t>* bytes) const {
    Chp base;
    // The paragraph's style is the base, so a run that looks just like its paragraph yields no
    // modifiers.
    if (!stylesheet->ApplyStyle(paragraphIstd, &base)) return 0;
    if (chp->istd != base.istd) {
        // The base is what the reader has after the character-style
        // modifier: the paragraph style's characters with the character
        // style over them (not the character style alone).
        Pap pap;
        pap.istd = paragraphIstd;
        WordSprm style;
        const uint8_t istd[2] = {uint8_t(chp->istd), uint8_t(chp->istd >> 8)};
        style.Set(0x4A30, 2, istd, version);
        if (!ApplySprm(&style, &base, &pap, nullptr, &pap.tap, nullptr, stylesheet, nullptr)) return 0;
        // The comparison has to start from the paragraph's style index, not from the character
        // style just applied, while the other properties already include that style.
        base.istd = paragraphIstd;
    }
    WordGrpprl list;
    list.Load(nullptr, 0, 0, version, 1);
    if (!GenerateCharacterSprms(&base, chp, &list, version, 1)) return 0;
    *bytes = PackedList(&list);
    return 1;
}

int CharacterFkp::AddRun(uint32_t start, uint32_t end, const Chp* chp, uint16_t paragraphIstd,
                         WordStylesheet* stylesheet) {
    if (start == end) return 1;
    if (!chp || !stylesheet || !writeBack) return 0;
    // Checked here as well as in AppendRun, because a merge with the last run never reaches that
    // function.
    if (crun && rgfc[crun] != start) return 0;
    std::vector<uint8_t> bytes;
    if (!GenerateFor(chp, paragraphIstd, stylesheet, &bytes)) return 0;
    // An empty list gets no record: its run keeps no list and is written with an offset of 0.
    int32_t shared = bytes.empty() ? -1 : FindList(bytes, 0, false);
    if (crun) {
        const Run& last = runs[crun - 1];
        // Neighbouring runs merge when both have no modifiers or both use the same list. Moving
        // the last offset then replaces a new entry.
        if ((bytes.empty() && last.list < 0) || (shared >= 0 && shared == last.list)) {
            rgfc[crun] = end;  // one run more of the same properties
            if (end < start) ascending = false;
            return 1;
        }
    }
    if (!AppendRun(start, end)) return 0;
    Run& run = runs.back();
    run.cb = uint8_t(bytes.size());
    if (!bytes.empty()) run.list = shared >= 0 ? shared : AddList(bytes);
    return 1;
}

// The count byte, the file offsets, one byte per run, and each list with its count rounded up to
// an even size. The 0 for an empty page makes StartPage refuse it.
uint32_t CharacterFkp::GetUsedBytes() const {
    if (crun == 0) return 0;
    uint32_t used = 1 + 4 * (crun + 1) + crun;
    for (const std::vector<uint8_t>& bytes : listBytes) used += Even(1 + uint32_t(bytes.size()));
    return used;
}

int CharacterFkp::HasRoomFor(const Chp* chp, uint16_t paragraphIstd, WordStylesheet* stylesheet) const {
    std::vector<uint8_t> bytes;
    if (!chp || !stylesheet || !GenerateFor(chp, paragraphIstd, stylesheet, &bytes)) return 0;
    // A new run costs 4 bytes of file offset and 1 of entry, with 16 more held spare. Merging and
    // sharing are not considered, so the answer errs towards no.
    return GetUsedBytes() + Even(uint32_t(bytes.size()) + 1) + 5 + 16 <= kDiskPageSize;
}

int CharacterFkp::BuildPage() {
    if (!StartPage(GetUsedBytes())) return 0;
    std::vector<uint8_t> placed(listBytes.size(), 0);
    uint32_t position = 511;
    const uint32_t end = 4 * (crun + 1) + crun;
    for (uint32_t i = 0; i < crun; ++i) {
        Run& run = runs[i];
        run.offset = 0;
        if (run.list < 0) continue;
        if (placed[run.list]) {
            run.offset = placed[run.list];
            continue;
        }
        const std::vector<uint8_t>& grpprl = listBytes[run.list];
        uint32_t n = 1 + uint32_t(grpprl.size());
        if (n > position) return 0;
        // Rounded down to an even place, since the entry stores half of it: a first list of 7
        // bytes needs 8, so 511 - 8 = 503 becomes 502 and the entry 251.
        position = (position - n) & ~1u;
        if (position < end) return 0;
        page[position] = uint8_t(grpprl.size());
        std::memcpy(page + position + 1, grpprl.data(), grpprl.size());
        run.offset = uint8_t(position / 2);
        placed[run.list] = run.offset;
    }
    // The one-byte entries directly follow the file offsets, where LoadBytes looks for them.
    for (uint32_t i = 0; i < crun; ++i) page[4 * (crun + 1) + i] = runs[i].offset;
    return 1;
}

int CharacterFkp::WritePage(CompoundStream* stream) { return BuildPage() && StorePage(stream); }
