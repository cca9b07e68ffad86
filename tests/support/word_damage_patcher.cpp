#include "tests/support/word_damage_patcher.h"

#include <windows.h>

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
