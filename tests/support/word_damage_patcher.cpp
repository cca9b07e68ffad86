#include "tests/support/word_damage_patcher.h"

#include <windows.h>

#include <algorithm>

#include "base/compound_file.h"
#include "base/compound_stream.h"

namespace {

template <typename Change>
bool EditCopy(const std::wstring& source, const std::wstring& target, Change change) {
    if (!CopyFileW(source.c_str(), target.c_str(), FALSE)) return false;
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    CompoundFile* file = new CompoundFile;
    file->writable = 1;
    bool ok = file->Open(target.c_str(), -1) == kCompoundOpened && file->writable && change(file);
    CompoundFile::Release(file);
    return ok;
}

}  // namespace

std::vector<uint8_t> WordLe16(uint16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
std::vector<uint8_t> WordLe32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

std::vector<WordStreamPatch> SimpleDocumentModifyPassword(const std::wstring& password) {
    std::vector<uint8_t> assoc = {0xFF, 0xFF, 18, 0, 0, 0};
    for (int i = 0; i < 17; ++i) assoc.insert(assoc.end(), {0, 0});
    assoc.insert(assoc.end(), {uint8_t(password.size()), 0});
    for (wchar_t c : password) assoc.insert(assoc.end(), {uint8_t(c), uint8_t(c >> 8)});
    // SttbfAssoc is pair 32 of the file information block.
    std::vector<uint8_t> pair = WordLe32(4096);
    const std::vector<uint8_t> length = WordLe32(uint32_t(assoc.size()));
    pair.insert(pair.end(), length.begin(), length.end());
    return {{L"WordDocument", 11, {0x1A}}, {L"WordDocument", 154 + 32 * 8, pair}, {L"1Table", 4096, assoc}};
}

void PutCharacterPageModifiers(std::vector<uint8_t>& page, uint32_t count, uint32_t run,
                               const std::vector<uint8_t>& grpprl, uint32_t* below) {
    if (grpprl.empty()) return;
    *below = (*below - uint32_t(grpprl.size()) - 1) & ~1u;
    page[4 * (count + 1) + run] = uint8_t(*below / 2);
    page[*below] = uint8_t(grpprl.size());
    std::copy(grpprl.begin(), grpprl.end(), page.begin() + *below + 1);
}

bool WriteDamagedWordCopy(const std::wstring& source, const std::wstring& target,
                          const std::vector<WordStreamPatch>& patches) {
    return EditCopy(source, target, [&](CompoundFile* file) {
        for (const WordStreamPatch& patch : patches) {
            CompoundStream* stream = nullptr;
            if (file->OpenStream(L"/", patch.stream, 1, &stream) != kStreamOpened) return false;
            bool ok = stream->Seek(int32_t(patch.offset), 0) == int32_t(patch.offset) &&
                      stream->Write(patch.bytes.data(), uint32_t(patch.bytes.size())) == patch.bytes.size();
            CompoundStream::Release(stream);
            if (!ok) return false;
        }
        return file->Flush() != 0;
    });
}

bool WriteCutWordCopy(const std::wstring& source, const std::wstring& target, const wchar_t* name, uint32_t size) {
    return EditCopy(source, target, [&](CompoundFile* file) {
        CompoundStream* stream = nullptr;
        if (file->OpenStream(L"/", name, 1, &stream) != kStreamOpened) return false;
        bool ok = stream->SetSize(size) != 0;
        CompoundStream::Release(stream);
        return ok;
    });
}

std::vector<WordStreamPatch> SimpleDocumentText(const std::string& text, const std::vector<WordTextRun>& runs) {
    constexpr uint32_t kStreamEnd = 4096;
    std::vector<WordStreamPatch> p;
    auto put = [&p](const wchar_t* stream, uint32_t at, uint32_t value) { p.push_back({stream, at, WordLe32(value)}); };
    const uint32_t chars = uint32_t(text.size()), end = kStreamEnd + chars;
    p.push_back({L"WordDocument", kStreamEnd, std::vector<uint8_t>(text.begin(), text.end())});
    put(L"WordDocument", 76, chars);                   // ccpText
    put(L"1Table", 367 + 4, chars);                    // the piece's end (its CPs at 367)
    put(L"1Table", 377, 0x40000000 | kStreamEnd * 2);  // 8-bit, at kStreamEnd
    // The character page (3): the runs' starts and the end, a byte per run
    // naming its modifiers (stored from the page's end down), the count.
    std::vector<uint8_t> page(512, 0);
    const uint32_t count = uint32_t(runs.size());
    uint32_t below = 510;
    for (uint32_t r = 0; r <= count; ++r) {
        const uint32_t fc = r < count ? kStreamEnd + runs[r].first : end;
        for (uint32_t i = 0; i < 4; ++i) page[4 * r + i] = uint8_t(fc >> (8 * i));
    }
    for (uint32_t r = 0; r < count; ++r) PutCharacterPageModifiers(page, count, r, runs[r].grpprl, &below);
    page[511] = uint8_t(count);
    p.push_back({L"WordDocument", 3 * 512, page});
    // The paragraph page (4) and the bin tables of both pages.
    put(L"WordDocument", 4 * 512, kStreamEnd);
    put(L"WordDocument", 4 * 512 + 4, end);
    for (uint32_t bte : {194u, 206u}) {
        put(L"1Table", bte, kStreamEnd);
        put(L"1Table", bte + 4, end);
    }
    return p;
}
