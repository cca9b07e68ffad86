// Native files written by the test writer, loaded through the load
// dispatch and laid out: sections with their own page sizes, the pages of
// each, the first paragraph of every page.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/field_record.h"
#include "layout/field_text_dispatch.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/native_writer.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/support/test_paths.h"

namespace {


constexpr uint16_t kSectionStartFlag = 0x0020;

Section PageSetup(int width, int height, int margin) {
    Section s{};
    s.pageWidth = int16_t(width);
    s.pageHeight = int16_t(height);
    s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = int16_t(margin);
    s.pageNumberStart = 1;
    s.sectionNumber = 1;
    s.flags = 2;
    return s;
}

std::vector<uint16_t> Field(int (*build)(uint16_t*, int*)) {
    std::vector<uint16_t> record(64);
    int size = 64;
    build(record.data(), &size);
    record.resize(size_t(size));
    return record;
}

// Writes the file and loads it through the load dispatch.
Document* WriteAndLoad(const ScratchFolder& scratch, const NativeFileSpec& recipe) {
    const std::string bytes = BuildNativeFile(recipe);
    const std::wstring path = scratch.File(L"fields.qld");
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    WriteFile(f, bytes.data(), DWORD(bytes.size()), &put, nullptr);
    CloseHandle(f);
    return LoadFileIntoNewDocument(path, 1);
}

}  // namespace

// Page-number fields on every line and a page-count field in the first
// paragraph: laid out, each shows its own page and the count of pages.
TEST(NativeLayout, PageFieldsOfAFileShowTheirPagesAndTheCount) {
    ScopedExactMeasurer exact;
    ScratchFolder scratch;
    const Section page = PageSetup(12240, 1440 * 2 + 2515, 1440);
    std::vector<NativeParagraph> paragraphs;
    const std::vector<uint16_t> count = Field([](uint16_t* r, int* n) { return MakeNumberStyleField(r, n, -1, 0, 0); });
    const std::vector<uint16_t> number = Field([](uint16_t* r, int* n) { return MakePageNumberField(r, n, 0, 0); });
    for (int i = 0; i < 27; ++i) {
        NativeParagraph p;
        const std::wstring text = L"line ";
        p.text.assign(text.begin(), text.end());
        const std::vector<uint16_t>& field = i == 0 ? count : number;
        p.text.insert(p.text.end(), field.begin(), field.end());
        paragraphs.push_back(p);
    }
    paragraphs.push_back(NativeParagraph{});
    NativeFileSpec recipe;
    recipe.major = 3;
    recipe.minor = 15;
    recipe.records.push_back({17, 2, NativeBytes(false).U16(1).Bytes()});
    const uint32_t at = 12 + 10 + 8 * 3 + 2;
    recipe.records.push_back({4, 0, NativeBodyText(paragraphs, 315, false, false, false, at)});
    recipe.records.push_back({10, 1, NativeSections({{&page, {}}}, 315, false)});
    DocPtr doc(WriteAndLoad(scratch, recipe));
    ASSERT_TRUE(doc);
    const int pages = LayOutAllPages(doc.get());
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(doc->pageRefCount, 1) << "the count field is listed";
    Story* body = &doc->body;
    int checks = 0;
    int line = 0;
    for (Paragraph* p = body->first; p && p->next; p = p->next, ++line) {
        const int at = 5;  // after "line "
        ASSERT_GT(SoundFieldRecordAt(p->text, at, p->length), 0) << line;
        const wchar_t* shown = GetFieldText(body, p, p->text + at, nullptr, kFieldModeCurrent, nullptr);
        ASSERT_TRUE(shown) << line;
        EXPECT_EQ(std::wstring(shown), line == 0 ? std::to_wstring(pages) : std::to_wstring(line / 10 + 1)) << line;
        ++checks;
    }
    std::printf("%-28s %9d %6d %d\n", "page and count fields", 1, pages, checks);
}

TEST(NativeLayout, SectionsOfAFileComeOutOnTheirOwnPages) {
    ScopedExactMeasurer exact;
    ScratchFolder scratch;
    // Ten lines of 251 a page in the first section, eight in the second.
    const Section first = PageSetup(12240, 1440 * 2 + 2515, 1440);
    const Section second = PageSetup(8000, 1440 * 2 + 2012, 1440);
    struct Case {
        int inFirst, inSecond;
        int pages;
    };
    const Case cases[] = {{25, 12, 5}, {10, 8, 2}, {1, 1, 2}, {31, 0, 4}};
    std::printf("%-28s %9s %6s %s\n", "file", "sections", "pages", "checks");
    for (const Case& k : cases) {
        std::vector<NativeParagraph> paragraphs;
        for (int i = 0; i < k.inFirst + k.inSecond; ++i) {
            NativeParagraph p;
            const std::wstring text = L"line " + std::to_wstring(i);
            p.text.assign(text.begin(), text.end());
            if (i >= k.inFirst) p.section = 1;
            if (i == k.inFirst) p.flags = kSectionStartFlag;
            paragraphs.push_back(p);
        }
        paragraphs.push_back(NativeParagraph{});  // the closing mark
        paragraphs.back().section = k.inSecond ? 1 : 0;
        NativeFileSpec recipe;
        recipe.major = 3;
        recipe.minor = 15;
        recipe.records.push_back({17, 2, NativeBytes(false).U16(1).Bytes()});
        const uint32_t at = 12 + 10 + 8 * 3 + 2;
        recipe.records.push_back({4, 0, NativeBodyText(paragraphs, 315, false, false, false, at)});
        recipe.records.push_back({10, 2, NativeSections({{&first, {}}, {&second, {}}}, 315, false)});
        const std::string bytes = BuildNativeFile(recipe);
        const std::wstring path = scratch.File(L"sections.qld");
        HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        WriteFile(f, bytes.data(), DWORD(bytes.size()), &put, nullptr);
        CloseHandle(f);
        DocPtr doc(NewDocument(nullptr, 0));
        wchar_t buffer[261];
        wcscpy(buffer, path.c_str());
        ASSERT_GT(LoadDocumentByType(doc.get(), buffer, 0, 1), 0) << k.inFirst;
        ASSERT_EQ(doc->sections.count, 2);
        const int pages = LayOutAllPages(doc.get());
        EXPECT_EQ(pages, k.pages) << k.inFirst << "+" << k.inSecond;
        int checks = 0;
        // Every page starts with the paragraph the line count puts there and
        // has its section's width; each section starts a page of its own.
        int expectedFirst = 0;
        for (int i = 0; i < doc->body.areaCount; ++i) {
            const StoryArea& a = doc->body.areas[i];
            ASSERT_TRUE(a.firstParagraph) << i;
            const int order = a.firstParagraph->order;
            EXPECT_EQ(order, expectedFirst) << "page " << i;
            const bool inSecond = order >= k.inFirst;
            EXPECT_EQ(a.width, inSecond ? 8000 : 12240) << "page " << i;
            EXPECT_EQ(doc->pages[i].section, inSecond ? 1 : 0) << "page " << i;
            const int perPage = inSecond ? 8 : 10;
            const int sectionEnd = inSecond ? k.inFirst + k.inSecond : k.inFirst;
            expectedFirst = std::min(order + perPage, sectionEnd);
            checks += 3;
        }
        if (k.inSecond) {
            EXPECT_EQ(doc->sections.items[1].firstPage, (k.inFirst + 9) / 10);
        }
        std::printf("%3d+%-3d paragraphs %16d %6d %d\n", k.inFirst, k.inSecond, k.inSecond ? 2 : 1, pages, checks);
    }
}
