// Pictures of imported Word files: each picture character becomes a
// drawing item of the size its picture header gives, holding a picture
// frame with the picture stored behind the header.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "base/memory_stream.h"
#include "officedrawing/shape_objects.h"
#include "services/application_record.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/test_paths.h"
#include "wordimport/word_importer.h"
#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docstruct/inline_object.h"
#include "shapes/frame_object_shapes.h"
#include "drawing/objects/picture_frame.h"
#include "pictures/picture_record.h"
#include "nativefmt/load_dispatch.h"
#include "tests/support/shell_language_builder.h"
#include "tests/wordimport/word_test_support.h"
#include "wordformat/word_metafiles.h"
#include "wordformat/word_picture_header.h"
#include "wordimport/word_picture_import.h"

// Expected values were read from each picture character's run (its
// picture location) and the picture header there in the Data stream:
// (goal - crops) in document units, times the scale. A shape field's item
// takes its shape anchor's size instead (poi_testPictures' 7950 x 4800).
// The kinds are those of the store entries' pictures after each header
// (JPEG 2, PNG 3, a metafile 6, an enhanced metafile decoded as 6); -3 a
// shape without a picture (poi_testPictures' last item: its header at
// 289579 of the Data stream holds shape type 163, drawn text, shown by
// its outline), -2 a drawing group (poi_testPictures' shape field
// holds a group of a picture and two lines).
TEST(WordPictures, ItemsTakeTheirHeadersSizeAndShowTheirPictures) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    using Item = std::tuple<int, int, int>;  // width, height, picture kind
    struct Case {
        const wchar_t* file;
        std::vector<Item> items;  // in text order
    };
    const Case cases[] = {
        {L"doc/poi_testPictures.doc",
         {{3420, 2565, 2}, {8030, 6022, 2}, {7950, 4800, -2}, {3574, 3075, 3}, {1750, 1688, 3}, {3611, 3956, 6},
          {2860, 2145, 2}, {4925, 1274, -3}}},
        {L"doc/poi_header_image.doc", {{3333, 2500, 2}, {2300, 913, 2}}},
        {L"doc/poi_vector_image.doc", {{7192, 5888, 6}}},
        // Store entries inside the pictures' headers that count no uses.
        {L"doc/lo_tdf77964.doc", {{5688, 3000, 2}, {7500, 1838, 2}}},
        // Embedded objects: the pictures of their fields' results.
        {L"doc/poi_word_with_embeded.doc", {{813, 763, 6}, {813, 763, 6}, {5988, 4488, 6}, {7800, 1273, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file, c.file + wcslen(c.file)));
        int32_t result = 0;
        OwnedDocument doc = LoadAsWord(WordCorpusFile(c.file), &result);
        ASSERT_EQ(1, result);
        std::vector<Item> got;
        for (int h = 0; h < doc->objectHandles.count; ++h) {
            const InlineObject* o = doc->objectHandles.objects[h];
            if (!o || o->type != kObjectDrawing) continue;
            EXPECT_TRUE(o->flags & kObjectInText);
            auto* frame = AsPictureFrame(static_cast<const DrawingInlineObject*>(o)->drawObject);
            const DrawObject* drawing = static_cast<const DrawingInlineObject*>(o)->drawObject;
            int kind = drawing && drawing->Kind() == kDrawGroupKind ? -2 : -1;  // a group, or no frame
            if (drawing && AsShape(drawing)) kind = -3;
            if (frame) kind = frame->picture ? frame->picture->kind : 0;
            if (frame && frame->picture) {
                EXPECT_NE(nullptr, frame->picture->decoded);
                EXPECT_GT(frame->picture->width, 0);
                EXPECT_GT(frame->picture->height, 0);
            }
            got.emplace_back(o->width, o->height, kind);
        }
        std::sort(got.begin(), got.end());
        std::vector<Item> want = c.items;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(want, got);
    }
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

// A metafile whose Word comment records state its length keeps only that
// much (what follows in the Data stream is no part of it); one without
// them keeps all its bytes. Both get the placeable header in front.
TEST(WordPictures, MetafileKeepsTheLengthItsWordCommentsState) {
    uint8_t placeholder[kMacPicturePlaceholderSize];
    ASSERT_EQ(1, CopyMacPicturePlaceholder(placeholder, sizeof placeholder));
    PictureHeader picf;
    picf.mm = MM_ANISOTROPIC;
    picf.xExt = picf.yExt = 1440;
    std::vector<uint8_t> stated(placeholder, placeholder + sizeof placeholder);
    stated.resize(stated.size() + 100, 0xEE);
    std::vector<uint8_t> plain = stated;
    plain[20] ^= 0xFF;  // no longer Word's comment
    for (const auto& [data, want] : {std::pair{stated, 22 + kMacPicturePlaceholderSize},
                                     std::pair{plain, uint32_t(22 + plain.size())}}) {
        PictureRecord* picture = MakeWordMetafilePicture(picf, data);
        ASSERT_NE(nullptr, picture);
        EXPECT_EQ(int32_t(want), picture->byteCount);
        picture->Release(1);
    }
}

// What a picture shape's tertiary properties say of a horizontal rule.
TEST(WordPictures, HorizontalRuleSettingsFromTheShape) {
    auto table = [](std::initializer_list<std::pair<uint16_t, uint32_t>> entries) {
        std::vector<uint8_t> b;
        for (const auto& e : entries)
            b.insert(b.end(), {uint8_t(e.first), uint8_t(e.first >> 8), uint8_t(e.second), uint8_t(e.second >> 8),
                               uint8_t(e.second >> 16), uint8_t(e.second >> 24)});
        return b;
    };
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool rule, percent, shaded;
        int32_t alignment, width, height;
    } cases[] = {
        {"a full-width centred rule", table({{915, 1000}, {916, 1}, {917, 30}, {959, 0x08000800}}), true, true, true, 2, 100, 25},
        {"absolute width, right, no shade", table({{918, 2880}, {916, 2}, {959, 0x30003000}}), true, false, false, 1, 2400, 0},
        {"a per-cent width wins over 918", table({{915, 504}, {918, 2880}, {959, 0x08000800}}), true, true, true, 0, 50, 0},
        {"no rule flag: a plain picture", table({{915, 1000}, {959, 0x00020002}}), false, true, true, 0, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HorizontalRuleInfo rule;
        MemoryReader reader(c.bytes.data(), int32_t(c.bytes.size()));
        ReadHorizontalRuleProperties(&reader, uint16_t(c.bytes.size() / 6), &rule);
        EXPECT_EQ(c.rule, rule.isRule != 0);
        EXPECT_EQ(c.percent, rule.percent);
        EXPECT_EQ(c.shaded, rule.shaded);
        EXPECT_EQ(c.alignment, rule.alignment);
        EXPECT_EQ(c.width, rule.width);
        EXPECT_EQ(c.height, rule.height);
    }
}

namespace {

std::vector<std::wstring> gAsked;
int AnswerAskNoMore(HWND, const wchar_t*, const wchar_t* name) {
    gAsked.push_back(name);
    return 2;
}

}  // namespace

// A linked drawn picture (mm 94) without a copy in the data stream is its
// file: a name from the root takes the document's drive, one without a
// drive the document's folder; a name that is no full path without a
// document, or a device, opens nothing. A file found nowhere is asked
// about only while the program's window shows, and no more in that import
// once the user said so.
TEST(WordPictures, LinkedPicturesAreTheirFiles) {
    ScratchFolder scratch;
    const std::wstring folder = scratch.File(L"docs"), picture = folder + L"\\pic.bmp";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::string bmp = BmpFileBytes(4, 2);
    FILE* f = _wfopen(picture.c_str(), L"wb");
    ASSERT_NE(nullptr, f);
    fwrite(bmp.data(), 1, bmp.size(), f);
    fclose(f);
    std::wstring document = folder + L"\\a.doc";
    char fromRoot[261] = {};
    WideCharToMultiByte(CP_ACP, 0, picture.c_str() + 2, -1, fromRoot, 260, nullptr, nullptr);
    struct Case {
        const char* name;
        bool withDocument, found, window;
    } cases[] = {
        {"pic.bmp", true, true, true},    {fromRoot, true, true, true},
        {"gone.bmp", true, false, false},  // no window: nobody is asked
        {"pic.bmp", false, false, true},   // asked; the answer asks no more
        {"nul", true, false, true},       {"lost.bmp", true, false, true},
    };
    const std::wstring data = scratch.File(L"data.cfb");
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    SetMissingPicturePrompt(AnswerAskNoMore);
    gAsked.clear();
    WordImporter im;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureHeader picf;
        picf.mm = 94;
        std::vector<uint8_t> bytes(picf.cbHeader, 0);
        bytes.push_back(uint8_t(strlen(c.name)));
        bytes.insert(bytes.end(), c.name, c.name + strlen(c.name));
        picf.lcb = uint32_t(bytes.size());
        DeleteFileW(data.c_str());
        CompoundFile* file = new CompoundFile;
        ASSERT_EQ(0, file->Create(data.c_str()));
        CompoundStream* stream = nullptr;
        ASSERT_EQ(0, file->CreateStream(L"/", L"Data", &stream));
        ASSERT_EQ(bytes.size(), stream->Write(bytes.data(), uint32_t(bytes.size())));
        im.dataStream = stream;
        im.path = c.withDocument ? &document[0] : nullptr;
        App().frameWindow = c.window ? window : nullptr;
        wchar_t linked[261] = {};
        PictureRecord* got = ReadWordPicture(&im, 0, picf, linked);
        EXPECT_EQ(c.found, got != nullptr);
        if (c.found) {
            EXPECT_EQ(picture, linked) << "the frame keeps the link";
        }
        if (got) {
            EXPECT_EQ(kKindBmp, got->kind);
            DestroyPictureRecord(got);
        }
        im.dataStream = nullptr;
        im.path = nullptr;
        CompoundStream::Release(stream);
        CompoundFile::Release(file);
    }
    SetMissingPicturePrompt(nullptr);
    App().frameWindow = nullptr;
    DestroyWindow(window);
    EXPECT_EQ((std::vector<std::wstring>{L"pic.bmp"}), gAsked);
}

// A picture's look set in Word (washed out, brighter, more contrast) is
// kept by its shape behind the picture header: the frame shows it.
TEST(WordPictures, FramesTakeTheLookOfTheirShape) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(WordCorpusFile(L"doc/poi_FloatingPictures.doc"), &result);
    ASSERT_EQ(1, result);
    std::vector<std::pair<int, int>> looks;  // brightness, contrast of the frames that differ from plain
    int plain = 0;
    for (int h = 0; h < doc->objectHandles.count; ++h) {
        const InlineObject* o = doc->objectHandles.objects[h];
        if (!o || o->type != kObjectDrawing) continue;
        const PictureFrameObject* frame = AsPictureFrame(static_cast<const DrawingInlineObject*>(o)->drawObject);
        if (!frame) continue;
        const PictureAttributes& a = frame->pictureAttributes;
        if (a.brightness == 0 && a.contrast == 100) ++plain;
        else looks.emplace_back(a.brightness, a.contrast);
    }
    std::sort(looks.begin(), looks.end());
    // Contrast 75 %, washed out (light, 85 % to 100 % white), brightness
    // 75 %; the other pictures plain.
    const std::vector<std::pair<int, int>> want = {{0, 200}, {43, 15}, {50, 100}};
    EXPECT_EQ(want, looks);
    EXPECT_GT(plain, 0);
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}
