// The drawings of the corpus's Word files through the reader alone: every
// file that has drawing data is read to its end, and the table of what each
// gave is printed for the record.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/memory_stream.h"
#include "drawing/draw_object.h"
#include "drawing/objects/group_object.h"
#include "officedrawing/drawing_reader.h"
#include "tests/officedrawing/word_drawing_bytes.h"
#include "tests/support/test_paths.h"

namespace {

int32_t CountLeaves(const DrawObject* object) {
    if (object->Kind() != kDrawGroupKind) return 1;
    const GroupObject* group = static_cast<const GroupObject*>(object);
    int32_t n = 0;
    for (int i = 0; i < group->MemberCount(); ++i) n += CountLeaves(group->Member(i));
    return n;
}

void TallyLeaves(int32_t, DrawingPage* page, void* user) {
    for (int i = 0; i < page->count; ++i) *static_cast<int32_t*>(user) += CountLeaves(page->objects[i]);
}

// The shape types of the stream's shapes that are no groups, walked
// container by container with a stack of ends.
std::map<int, int> ShapeTypes(const std::vector<uint8_t>& bytes) {
    std::map<int, int> types;
    std::vector<size_t> ends = {bytes.size()};
    size_t at = 0;
    while (at + 8 <= bytes.size()) {
        while (ends.size() > 1 && at >= ends.back()) {
            ends.pop_back();
            // A top-level record after the first is preceded by one byte.
            if (ends.size() == 1) ++at;
        }
        if (at + 8 > bytes.size()) break;
        const uint16_t first = uint16_t(bytes[at] | bytes[at + 1] << 8), type = uint16_t(bytes[at + 2] | bytes[at + 3] << 8);
        const uint32_t length = uint32_t(bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16) | uint32_t(bytes[at + 7]) << 24;
        if ((first & 0xF) == 0xF && type >= 0xF000 && type <= 0xF005) {
            at += 8;
            ends.push_back(at + length);
            continue;
        }
        if (type == 0xF00A && length >= 8 && at + 16 <= bytes.size()) {
            const uint32_t flags = uint32_t(bytes[at + 12] | bytes[at + 13] << 8);
            if (!(flags & 0x1) && !(flags & 0x400)) ++types[first >> 4];
        }
        at += 8 + size_t(length);
    }
    return types;
}

std::vector<std::wstring> WordFiles() {
    std::vector<std::wstring> files;
    for (const wchar_t* folder : {L"doc", L"dot"}) {
        const std::wstring dir = CorpusPath(folder);
        WIN32_FIND_DATAW fd;
        HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &fd);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(dir + L"\\" + fd.cFileName);
        } while (FindNextFileW(find, &fd));
        FindClose(find);
    }
    return files;
}

TEST(DrawingCorpus, WordDrawingsReadToTheirEnd) {
    const std::vector<std::wstring> files = WordFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    int withDrawings = 0;
    for (const std::wstring& path : files) {
        drawing_test::WordDrawingBytes bytes;
        if (!drawing_test::ReadWordDrawingBytes(path, &bytes) || bytes.drawing.empty()) continue;
        ++withDrawings;
        int32_t drawn = 0;
        MemoryReader reader(bytes.drawing.data(), int32_t(bytes.drawing.size()));
        const int result = dwParseWholeDocument(nullptr, &reader, int32_t(bytes.drawing.size()), nullptr, nullptr,
                                                nullptr, nullptr, TallyLeaves, &drawn, drawing_test::CopyDelayedPicture,
                                                &bytes.document, nullptr, nullptr, 1);
        const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
        int read = 0;
        std::string types;
        for (const auto& t : ShapeTypes(bytes.drawing)) {
            read += t.second;
            types += " " + std::to_string(t.first) + "x" + std::to_string(t.second);
        }
        printf("| %ls | %d | %d | %d |%s |\n", name.c_str(), result, read, drawn, types.c_str());
        if (name.find(L"hostile") == std::wstring::npos) {
            EXPECT_EQ(1, result) << name.c_str();
        }
    }
    EXPECT_GT(withDrawings, 5);
}

}  // namespace
