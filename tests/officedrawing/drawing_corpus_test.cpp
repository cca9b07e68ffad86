// The drawings of the corpus's Word files through the reader alone: every
// file that has drawing data is read to its end, and the table of what each
// gave is printed for the record.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/memory_stream.h"
#include "drawing/draw_object.h"
#include "officedrawing/drawing_reader.h"
#include "tests/officedrawing/word_drawing_bytes.h"
#include "tests/support/test_paths.h"

namespace {

struct Tally {
    int32_t pages = 0, objects = 0, pictures = 0;
};

int32_t CountObjects(const DrawObject* object) {
    int32_t n = 1;
    if (object->Kind() == kDrawGroupKind) {
        const DrawGroup* group = static_cast<const DrawGroup*>(object);
        for (int i = 0; i < group->MemberCount(); ++i) n += CountObjects(group->Member(i));
    }
    return n;
}

void TallyPage(int32_t, DrawingPage* page, void* user) {
    Tally* t = static_cast<Tally*>(user);
    ++t->pages;
    for (int i = 0; i < page->count; ++i) t->objects += CountObjects(page->objects[i]);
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
        Tally tally;
        MemoryReader reader(bytes.drawing.data(), int32_t(bytes.drawing.size()));
        const int result = dwParseWholeDocument(nullptr, &reader, int32_t(bytes.drawing.size()), nullptr, nullptr,
                                                nullptr, nullptr, TallyPage, &tally, drawing_test::CopyDelayedPicture,
                                                &bytes.document, nullptr, nullptr, 1);
        const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
        printf("| %ls | %d bytes | %d | %d pages | %d objects |\n", name.c_str(), int(bytes.drawing.size()), result,
               tally.pages, tally.objects);
        if (name.find(L"hostile") == std::wstring::npos) {
            EXPECT_EQ(1, result) << name.c_str();
        }
    }
    EXPECT_GT(withDrawings, 5);
}

}  // namespace
