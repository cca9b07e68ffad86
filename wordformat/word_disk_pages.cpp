#include "wordformat/word_disk_pages.h"

#include <cstring>
#include <new>

#include "base/byte_order.h"
#include "wordformat/word_apply_sprm.h"
#include "wordformat/word_property_records.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_stylesheet.h"
#include "wordformat/word_stream_bytes.h"
#include "wordformat/word_style_codecs.h"

void FormattedDiskPage::Clear() {
    for (WordGrpprl* list : lists) delete list;
    lists.clear();
    runs.clear();
    rgfc.clear();
    crun = 0;
    pageNumber = 0;
    pageOffset = 0;
    std::memset(page, 0, sizeof(page));
    failure = nullptr;
}

int FormattedDiskPage::ReadPage(CompoundStream* stream, uint32_t number, uint32_t offset) {
    std::vector<uint8_t> bytes;
    if (!ReadStreamRange(stream, offset, kDiskPageSize, &bytes)) return Fail("page outside its stream");
    std::memcpy(page, bytes.data(), kDiskPageSize);
    pageNumber = number;
    pageOffset = offset;
    return 1;
}

int32_t FormattedDiskPage::FindRun(uint32_t fc) const {
    if (crun == 0 || fc >= rgfc[crun] || fc < rgfc[0]) return -1;
    int32_t i = int32_t(crun) - 1;
    while (i > 0 && rgfc[i] > fc) --i;
    return i;
}

const WordGrpprl* FormattedDiskPage::GetRunList(uint32_t i) const {
    if (i >= crun || runs[i].list < 0) return nullptr;
    return lists[runs[i].list];
}

int ParagraphFkp::Load(CompoundStream* stream, uint32_t number, uint32_t offset, int newVersion, int writeBack) {
    (void)offset;  // paragraph pages are always at their number's place
    Clear();
    version = newVersion;
    if (writeBack) {
        pageNumber = number;
        return 1;
    }
    if (!stream) return Fail("no stream");
    if (number > 0xFFFFFFFFu / kDiskPageSize) return Fail("page number past any stream");
    if (!ReadPage(stream, number, number * kDiskPageSize)) return 0;
    std::vector<uint8_t> copy(page, page + kDiskPageSize);
    return LoadBytes(copy.data(), number, newVersion);
}

int ParagraphFkp::LoadBytes(const uint8_t* bytes, uint32_t number, int newVersion) {
    std::vector<uint8_t> copy(bytes, bytes + kDiskPageSize);
    Clear();
    version = newVersion;
    pageNumber = number;
    std::memcpy(page, copy.data(), kDiskPageSize);
    crun = page[511];
    if (crun == 0) return 1;
    const uint32_t bxSize = RunOffsetSize(version);
    if (4 * (crun + 1) + crun * bxSize > 511) {
        crun = 0;
        return Fail("run count past the page");
    }
    rgfc.resize(crun + 1);
    for (uint32_t i = 0; i <= crun; ++i) rgfc[i] = LoadU32(page + 4 * i);
    for (uint32_t i = 1; i <= crun; ++i)
        if (rgfc[i] < rgfc[i - 1]) {
            crun = 0;
            rgfc.clear();
            return Fail("run offsets go down");
        }
    runs.resize(crun);
    const uint8_t* bx = page + 4 * (crun + 1);
    for (uint32_t i = 0; i < crun; ++i) {
        Run& run = runs[i];
        if (version >= 8) UnpackRunOffset97(&run.bx, bx + i * bxSize, 511 - uint32_t(bx + i * bxSize - page));
        else UnpackRunOffset6(&run.bx, bx + i * bxSize, 511 - uint32_t(bx + i * bxSize - page));
        uint8_t bOffset = run.bx.bOffset;
        if (bOffset == 0) continue;
        bool shared = false;
        for (uint32_t j = 0; j < i; ++j)
            if (runs[j].bx.bOffset == bOffset) {
                run.list = runs[j].list;
                run.istd = runs[j].istd;
                run.cb = runs[j].cb;
                shared = true;
                break;
            }
        if (shared) continue;
        uint32_t off = 2u * bOffset;
        if (off >= 511) continue;  // a record outside the page is none
        uint32_t cb = page[off];
        bool second = false;
        if (version >= 8 && cb == 0) {
            if (off + 1 < 511 && page[off + 1] != 0) {
                ++off;
                cb = page[off];
                second = true;
            }
        }
        // The record's stored bytes after its count: istd and modifiers.
        uint32_t recordBytes = version >= 8 ? (second ? 2 * cb : (cb ? 2 * cb - 1 : 0)) : 2 * cb;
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
                if (s <= 0) break;
                total += s;
                at += uint32_t(s);
                if (total == size - 1) {
                    size = total;
                    break;
                }
            }
            if (size == total - 1 && off + 3 + uint32_t(total) <= 511) size = total;
        }
        if (size < 0) size = 0;
        WordGrpprl* list = new (std::nothrow) WordGrpprl;
        if (!list) return Fail("no memory");
        if (!list->ParseBytes(page + off + 3, uint32_t(size), version)) {
            delete list;
            return Fail("damaged modifiers");
        }
        lists.push_back(list);
        run.list = int32_t(lists.size() - 1);
    }
    return 1;
}

uint16_t ParagraphFkp::GetRunIstd(uint32_t i) const {
    if (i >= crun) return 0;
    return runs[i].istd > kNoStyle ? 0 : runs[i].istd;
}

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
        return 1;
    }
    if (!stream) return Fail("no stream");
    if (!ReadPage(stream, number, offset)) return 0;
    std::vector<uint8_t> copy(page, page + kDiskPageSize);
    int result = LoadBytes(copy.data(), number, newVersion);
    pageOffset = offset;
    return result;
}

int CharacterFkp::LoadBytes(const uint8_t* bytes, uint32_t number, int newVersion) {
    std::vector<uint8_t> copy(bytes, bytes + kDiskPageSize);
    Clear();
    version = newVersion;
    pageNumber = number;
    std::memcpy(page, copy.data(), kDiskPageSize);
    crun = page[511];
    if (crun == 0) return 1;
    if (4 * (crun + 1) + crun > 511) {
        crun = 0;
        return Fail("run count past the page");
    }
    rgfc.resize(crun + 1);
    for (uint32_t i = 0; i <= crun; ++i) rgfc[i] = LoadU32(page + 4 * i);
    for (uint32_t i = 1; i <= crun; ++i)
        if (rgfc[i] < rgfc[i - 1]) {
            crun = 0;
            rgfc.clear();
            return Fail("run offsets go down");
        }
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
        if (off + 1 + cb > 511) continue;  // a record leaving the page is none
        run.cb = uint8_t(cb);
        WordGrpprl* list = new (std::nothrow) WordGrpprl;
        if (!list) return Fail("no memory");
        if (!list->ParseBytes(page + off + 1, cb, version)) {
            delete list;
            return Fail("damaged modifiers");
        }
        lists.push_back(list);
        run.list = int32_t(lists.size() - 1);
    }
    return 1;
}

uint32_t CharacterFkp::GetRunEnd(uint32_t fc) const {
    int32_t i = FindRun(fc);
    return i < 0 ? 0xFFFFFFFF : rgfc[i + 1];
}

const WordGrpprl* CharacterFkp::GetRunSprms(uint32_t fc) const {
    int32_t i = FindRun(fc);
    return i < 0 ? nullptr : GetRunList(uint32_t(i));
}

bool CharacterFkp::FindBoundary(uint32_t fc) const {
    for (uint32_t i = 0; i <= crun && crun; ++i)
        if (rgfc[i] == fc) return true;
    return false;
}

int32_t ParagraphFkp::RunAtOrBefore(uint32_t fc) const {
    if (crun == 0) return -1;
    int32_t i = int32_t(crun) - 1;
    while (i > 0 && rgfc[i] > fc) --i;
    return i;
}

int ParagraphFkp::ApplyProperties(uint32_t fc, WordStylesheet* stylesheet, CompoundStream* data, Pap* pap) const {
    if (!pap) return 0;
    if (crun == 0) {
        ResetParagraphProperties(pap);
        return 1;
    }
    int32_t i = RunAtOrBefore(fc);
    uint16_t istd = GetRunIstd(uint32_t(i));
    if (!stylesheet || !stylesheet->ApplyParagraphStyle(istd, pap)) return 0;
    const WordGrpprl* list = GetRunList(uint32_t(i));
    if (!list) {
        ResetParagraphProperties(pap);
        return 1;
    }
    ApplyAllSprms(list, nullptr, pap, nullptr, &pap->tap, nullptr, stylesheet, data);
    return 1;
}

int ParagraphFkp::ApplyStyleCharacterProperties(uint32_t fc, WordStylesheet* stylesheet, Chp* chp) const {
    if (!chp || !stylesheet) return 0;
    if (crun == 0) {
        const Stshi& h = stylesheet->GetHeader();
        ResetCharacterProperties(chp, h.ftcAsci, h.ftcFE, h.ftcOther);
        return 1;
    }
    return stylesheet->ApplyStyle(GetRunIstd(uint32_t(RunAtOrBefore(fc))), chp);
}

int CharacterFkp::ApplyProperties(uint32_t fc, Pap* pap, WordStylesheet* stylesheet, CompoundStream* data, Chp* chp) const {
    if (!chp || !pap || !stylesheet) return 0;
    if (!stylesheet->ApplyStyle(pap->istd, chp)) return 0;
    if (crun == 0) return 1;
    int32_t i = int32_t(crun) - 1;
    while (i > 0 && rgfc[i] > fc) --i;
    const WordGrpprl* list = GetRunList(uint32_t(i));
    if (list) ApplyAllSprms(list, chp, pap, nullptr, &pap->tap, nullptr, stylesheet, data);
    return 1;
}
