// The drawings of the corpus's Word files through the reader alone: every
// file that has drawing data is read to its end, and the table of what each
// gave is printed for the record.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "base/memory_stream.h"
#include "base/ref_counted.h"
#include "drawing/draw_object.h"
#include "drawing/objects/group_object.h"
#include "officedrawing/drawing_reader.h"
#include "officedrawing/drawing_writer.h"
#include "drawing/objects/picture_frame.h"
#include "pictures/picture_record.h"
#include "shapes/shape.h"
#include "tests/officedrawing/word_drawing_bytes.h"
#include "tests/support/test_paths.h"

namespace {

// A group adds the counts of its members and nothing for itself, at whatever depth: a group of two
// shapes and a group of three gives 5, and an empty group gives 0.
int32_t CountLeaves(const DrawObject* object) {
    if (object->Kind() != kDrawGroupKind) return 1;
    const GroupObject* group = static_cast<const GroupObject*>(object);
    int32_t n = 0;
    for (int i = 0; i < group->MemberCount(); ++i) n += CountLeaves(group->Member(i));
    return n;
}

// Page callback for dwParseWholeDocument. The user pointer is the caller's int32_t, which is added
// to and not set, so one counter gathers the total over the pages of a file and has to start at 0.
void TallyLeaves(int32_t, DrawingPage* page, void* user) {
    for (int i = 0; i < page->count; ++i) *static_cast<int32_t*>(user) += CountLeaves(page->objects[i]);
}

// The shape types of the stream's shapes that are no groups, walked
// container by container with a stack of ends.
std::map<int, int> ShapeTypes(const std::vector<uint8_t>& bytes) {
    std::map<int, int> types;
    // The bottom entry is the end of the stream and is never popped, so a stack of size 1 means
    // that the walk stands between top-level records.
    std::vector<size_t> ends = {bytes.size()};
    size_t at = 0;
    while (at + 8 <= bytes.size()) {
        // A loop, because the last record of a container can end several containers at the same
        // offset, and each of them needs its own pop.
        while (ends.size() > 1 && at >= ends.back()) {
            ends.pop_back();
            // A top-level record after the first is preceded by one byte.
            if (ends.size() == 1) ++at;
        }
        // Stepping over the prefix byte may have moved the offset, so the room for a header is
        // tested again before the header is read.
        if (at + 8 > bytes.size()) break;
        const uint16_t first = uint16_t(bytes[at] | bytes[at + 1] << 8), type = uint16_t(bytes[at + 2] | bytes[at + 3] << 8);
        // The top byte is widened to uint32_t before its shift; as an int, a value of 0x80 or more
        // would be shifted into the sign bit.
        const uint32_t length = uint32_t(bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16) | uint32_t(bytes[at + 7]) << 24;
        // A container is entered, not skipped: only its 8 header bytes are stepped over and the
        // end of its body is pushed. Records that fail this test are passed over whole.
        if ((first & 0xF) == 0xF && type >= 0xF000 && type <= 0xF005) {
            at += 8;
            ends.push_back(at + length);
            continue;
        }
        // The body holds the id at offset 8 and the flags at 12, counted from the header, hence
        // the 16 bytes. The shape type is the upper twelve bits of the first word: 0x0012 is type
        // 1, version 2.
        if (type == 0xF00A && length >= 8 && at + 16 <= bytes.size()) {
            const uint32_t flags = uint32_t(bytes[at + 12] | bytes[at + 13] << 8);
            // Flag 0x1 marks a group's own shape and 0x400 a drawing's background, so neither is
            // counted as a shape of the page.
            if (!(flags & 0x1) && !(flags & 0x400)) ++types[first >> 4];
        }
        at += 8 + size_t(length);
    }
    return types;
}

// Gives the full paths of the files that lie directly in the two folders; subfolders are not
// entered. A folder that can't be searched adds nothing, so without a corpus the list is empty and
// the tests skip.
std::vector<std::wstring> WordFiles() {
    std::vector<std::wstring> files;
    for (const wchar_t* folder : {L"doc", L"dot"}) {
        const std::wstring dir = CorpusPath(folder);
        WIN32_FIND_DATAW fd;
        HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &fd);
        if (find == INVALID_HANDLE_VALUE) continue;
        // FindFirstFileW has already filled fd with the first entry, so the body has to run once
        // before the first FindNextFileW.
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
        // The count from the raw records and the count from the reader's pages are printed side by
        // side and not compared, so a difference shows in the table without failing the test.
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

namespace {

// What an object carries that a write and a read must keep: type, name,
// flips, fill, line and, for groups, the members'.
std::string Signature(const DrawObject* object) {
    std::string s = std::to_string(object->GetTypeCode());
    // A null name adds nothing while an empty one adds a pair of quotes, so the two are told
    // apart.
    if (object->Name()) s += "'" + std::string(object->Name(), object->Name() + wcslen(object->Name())) + "'";
    s += object->ownFlipHorizontal ? "h" : "", s += object->ownFlipVertical ? "v" : "";
    if (const Shape* shape = AsShape(object)) {
        // Colour and width are taken only where the fill or line is present and are 0 otherwise,
        // so values left in an absent fill or line can't make two objects differ.
        char b[96];
        snprintf(b, sizeof b, " f%d:%06lx l%d:%06lx:%d", shape->fill.present, shape->fill.present ? shape->fill.color : 0ul,
                 shape->line.present, shape->line.present ? shape->line.color : 0ul, shape->line.present ? shape->line.width : 0);
        s += b;
    }
    if (const PictureFrameObject* frame = AsPictureFrame(object); frame && frame->picture) {
        // The picture's bytes, less the wrapper the reader puts around a bare metafile.
        std::vector<uint8_t> bytes(size_t(GetPictureFileBytes(frame->picture, nullptr)));
        // The first call, with null, gave the size; this one fills the buffer made to that size.
        if (!bytes.empty()) GetPictureFileBytes(frame->picture, bytes.data());
        s += " p" + std::to_string(frame->picture->kind) + ":" + std::to_string(bytes.size()) + ":" +
             std::to_string(ComputeCrc32(bytes.data(), uint32_t(bytes.size())));
    }
    if (object->Kind() == kDrawGroupKind) {
        const GroupObject* group = static_cast<const GroupObject*>(object);
        s += "(";
        // Members are joined in order, so a changed order within a group changes the signature as
        // a lost member does.
        for (int i = 0; i < group->MemberCount(); ++i) s += (i ? " " : "") + Signature(group->Member(i));
        s += ")";
    }
    return s;
}

// Each object gets a reference of its own before it is stored, so it stays alive whatever becomes
// of the page after the callback. The caller has to release every entry.
void KeepObjects(int32_t, DrawingPage* page, void* user) {
    auto* kept = static_cast<std::vector<DrawObject*>*>(user);
    for (int i = 0; i < page->count; ++i) {
        page->objects[i]->AddRef();
        kept->push_back(page->objects[i]);
    }
}

}  // namespace

// Every drawing of the corpus's Word files written as a stand-alone stream
// and read back gives the same objects.
TEST(DrawingCorpus, WordDrawingsWrittenAndReadBackAreEqual) {
    const std::vector<std::wstring> files = WordFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    int compared = 0;
    for (const std::wstring& path : files) {
        drawing_test::WordDrawingBytes bytes;
        if (!drawing_test::ReadWordDrawingBytes(path, &bytes) || bytes.drawing.empty()) continue;
        std::vector<DrawObject*> objects;
        MemoryReader reader(bytes.drawing.data(), int32_t(bytes.drawing.size()));
        // The result is not looked at here, since the test above covers it. The comparison goes on
        // with whatever objects arrived.
        dwParseWholeDocument(nullptr, &reader, int32_t(bytes.drawing.size()), nullptr, nullptr, nullptr, nullptr,
                             KeepObjects, &objects, drawing_test::CopyDelayedPicture, &bytes.document, nullptr, nullptr, 1);
        const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
        if (objects.empty()) continue;
        MemoryWriter out;
        ASSERT_EQ(1, WriteDrawingStream(&out, DrawingObjects{objects.data(), int32_t(objects.size())}));
        const uint8_t* written = nullptr;
        const int32_t n = out.GetData(&written, 0);
        ObjectList back;
        MemoryReader again(written, n);
        EXPECT_EQ(1, dwParseWholeEscherStream(&again, n, nullptr, &back)) << name.c_str();
        std::vector<std::string> want, got;
        for (DrawObject* o : objects) want.push_back(Signature(o));
        // The list has the last object of the stream at its head, so each signature is put in at
        // the front: a list of C, B, A becomes A, B, C and lines up with the wanted order.
        for (ObjectListNode* node = back.head; node; node = node->next)
            got.insert(got.begin(), Signature(static_cast<DrawObject*>(node->object)));
        printf("| %ls | %d objects | %d bytes | %s |\n", name.c_str(), int(objects.size()), int(n),
               want == got ? "equal" : "differ");
        EXPECT_EQ(want, got) << name.c_str();
        ++compared;
        for (DrawObject* o : objects) o->Release();
    }
    EXPECT_GT(compared, 5);
}
