// Damaged fields, form fields, pictures, comments, document properties and
// protected files: each copy is read as far as it goes or refused with its
// message, and
// never read out of bounds. Offsets were read from the files' own bytes
// (FIB pairs, plexes, the Data stream's picture and form-field blocks).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/comments.h"
#include "docstruct/inline_object.h"
#include "nativefmt/document_protection.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"
#include "graphics/colours.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_damage_patcher.h"
#include "tests/wordimport/word_test_support.h"
#include "wordimport/word_import_entry.h"

namespace {

std::vector<uint32_t> gShown;
int Record(uint32_t id) {
    gShown.push_back(id);
    return IDOK;
}
bool Tika(int, wchar_t* entered, int capacity) {
    wcsncpy(entered, L"tika", size_t(capacity - 1));
    return true;
}

int CountObjects(const Document* doc, int type) {
    int n = 0;
    for (int h = 0; h < doc->objectHandles.count; ++h)
        if (doc->objectHandles.objects[h] && doc->objectHandles.objects[h]->type == type) ++n;
    return n;
}

}  // namespace

TEST(WordDamagedParts, ReadAsFarAsTheyGo) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    ScratchFolder scratch;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(Record);
    SetPasswordPrompt(Tika);
    const std::wstring vector = WordCorpusFile(L"doc/poi_vector_image.doc");
    const std::wstring form = WordCorpusFile(
        L"doc/poi_au.edu.utas.www___data_assets_word_doc_0003_154335_International-Travel-Approval-Request-Form.doc");
    const std::wstring comment = WordCorpusFile(L"doc/tika_testComment.doc");
    const std::wstring fields = WordCorpusFile(L"doc/poi_test-fields.doc");
    const std::wstring rc4 = WordCorpusFile(L"doc/poi_password_tika_binaryrc4.doc");
    struct Case {
        const char* what;
        std::wstring source;
        std::vector<WordStreamPatch> patches;
        const wchar_t* cutStream;
        uint32_t cutAt;
        int result;  // of the import: 0 read, -1 refused
        std::function<void(const Document*)> check;
    };
    const Case cases[] = {
        // The picture header at 0 of the Data stream.
        {"PICF lcb past the Data stream", vector, {{L"Data", 0, WordLe32(0x7FFFFFF0)}}, nullptr, 0, 0,
         [](const Document* d) {
             ASSERT_EQ(1, CountObjects(d, kObjectDrawing));  // an empty frame of the default size
             for (int h = 0; h < d->objectHandles.count; ++h) {
                 const InlineObject* o = d->objectHandles.objects[h];
                 if (o && o->type == kObjectDrawing) {
                     EXPECT_EQ(1200, o->width);
                 }
             }
         }},
        {"PICF cbHeader past the Data stream", vector, {{L"Data", 4, WordLe16(0xFFFF)}}, nullptr, 0, 0,
         [](const Document* d) { EXPECT_EQ(1, CountObjects(d, kObjectDrawing)); }},
        // The first text field's block (68-byte header, then the data).
        {"FFData longer than its block", form, {{L"Data", 0, WordLe32(70)}}, nullptr, 0, 0,
         [](const Document* d) { EXPECT_EQ(12, CountObjects(d, kObjectCheckBox)); }},
        // lcbPlcfandTxt (pair 5) cut to one position; lcbPlcfandRef (pair 4)
        // to no element.
        {"PlcfandRef longer than PlcfandTxt", comment, {{L"WordDocument", 198, WordLe32(4)}}, nullptr, 0, 0,
         [](const Document* d) { EXPECT_EQ(1, d->comments.count); }},
        {"PlcfandRef without ATRD data", comment, {{L"WordDocument", 190, WordLe32(4)}}, nullptr, 0, 0,
         [](const Document* d) { EXPECT_EQ(0, d->comments.count); }},
        // The ATRD's lTagBkmk (table stream 5399) names no comment bookmark.
        {"a comment tag without bookmark", comment, {{L"1Table", 5399, WordLe32(12345)}}, nullptr, 0, 0,
         [](const Document* d) {
             ASSERT_EQ(1, d->comments.count);
             EXPECT_TRUE(SameAnchor(d->comments.items[0].start, d->comments.items[0].end));
         }},
        // A tag past the times a date can hold counts as none.
        {"a comment tag past every date", comment, {{L"1Table", 5399, WordLe32(0x7FFFFFF0)}}, nullptr, 0, 0,
         [](const Document* d) { EXPECT_EQ(1, d->comments.count); }},
        // The document properties (fcDop, pair 31) placed past the table
        // stream's end are passed over: the text is still read.
        {"document properties past the table stream", comment, {{L"WordDocument", 402, WordLe32(0x7FFFFFF0)}},
         nullptr, 0, 0, [](const Document* d) { EXPECT_EQ(1, d->comments.count); }},
        // The CREATEDATE's end descriptor (table stream 6461) made another kind.
        {"a field without its end", fields, {{L"1Table", 6461, {0x80}}}, nullptr, 0, 0, nullptr},
        {"table stream shorter than the encryption header", rc4, {}, L"1Table", 40, -1,
         [](const Document*) { EXPECT_EQ(std::vector<uint32_t>{16969}, gShown); }},
        // The password is right; the decrypted copy's tables are cut off
        // (pieces, styles, fonts): the copy still opens, with the FIB's text.
        {"table stream cut after the encryption header", rc4, {}, L"1Table", 60, 0,
         [](const Document*) { EXPECT_EQ(std::vector<uint32_t>{19186}, gShown); }},
    };
    std::printf("%-50s %6s %6s %6s %6s %6s\n", "damage", "result", "msg", "paras", "items", "notes");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring copy = scratch.File(L"damaged.doc");
        const bool written = c.cutStream ? WriteCutWordCopy(c.source, copy, c.cutStream, c.cutAt)
                                         : WriteDamagedWordCopy(c.source, copy, c.patches);
        ASSERT_TRUE(written);
        gShown.clear();
        OwnedDocument doc(NewDocument(nullptr, 0));
        const int result = ImportWordDocument(doc.get(), copy.c_str(), nullptr);
        int paragraphs = 0;
        for (Paragraph* p = doc->body.first; p && p->next; p = p->next) ++paragraphs;
        std::printf("%-50s %6d %6u %6d %6d %6d\n", c.what, result, gShown.empty() ? 0u : gShown[0], paragraphs,
                    doc->objectHandles.count, doc->comments.count);
        EXPECT_EQ(c.result, result);
        if (c.check) c.check(doc.get());
    }
    SetPasswordPrompt(nullptr);
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

// Hostile files of the corpus whose damage lies in one part (a missing
// table stream, absurd story lengths, stories that overlap): the part is
// passed over and what can be read is, without a crash or a hang.
TEST(WordDamagedParts, HostileFilesOpenWhatIsReadable) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(Record);
    struct Case {
        const wchar_t* file;
        const wchar_t* text;  // a piece of the body's text the file holds
    };
    const Case cases[] = {
        {L"doc/lo_hostile_ww8_crash-1.doc", L""},
        // No table stream: the text is the FIB's run of 14 characters, all 0.
        {L"doc/poi_hostile_clusterfuzz-testcase-minimized-POIHWPFFuzzer-5418937293340672.doc", L""},
        {L"doc95/lo_hostile_ww6_crash-7.doc", L"rCentrum PUC"},
        {L"doc95/lo_hostile_ww6_hang-1.doc", L"S8, 20 Min. ab M\x00FC.-Hbf.)"},
        // A Word 6 FIB with a version of Word 97, no table stream, counts
        // past the stream and a stylesheet whose styles cannot be applied.
        // Its mini stream breaks off 384 bytes into the Word 6 FIB.
        {L"doc95/lo_hostile_ww6_crash-1.doc", L""},
        // Its third chapter's heading is near the end of its text.
        {L"doc95/lo_hostile_ww6_ofz-redlining-1.doc", L" 3 - "},
    };
    std::printf("%-90s %6s %6s  %s\n", "file", "result", "paras", "first line");
    for (const Case& c : cases) {
        const std::wstring path = WordCorpusFile(c.file);
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        gShown.clear();
        OwnedDocument doc(NewDocument(nullptr, 0));
        const int result = ImportWordDocument(doc.get(), path.c_str(), nullptr);
        int paragraphs = 0;
        std::wstring text, first;
        for (Paragraph* p = doc->body.first; p && p->next; p = p->next) {
            ++paragraphs;
            const std::wstring line = VisibleText(p);
            if (first.empty()) first = line;
            text += line + L"\n";
        }
        std::string shown;
        for (wchar_t ch : first.substr(0, 40)) shown += ch < 128 ? char(ch) : '?';
        std::printf("%-90ls %6d %6d  %s\n", c.file, result, paragraphs, shown.c_str());
        EXPECT_EQ(0, result);
        EXPECT_GT(paragraphs, 0);
        EXPECT_NE(std::wstring::npos, text.find(c.text));
    }
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

namespace {

// A Word 6 file of the given paragraphs in the folder; empty when it
// cannot be written.
std::wstring WriteWord6File(ScratchFolder& scratch, std::initializer_list<const wchar_t*> paragraphs) {
    LoadBuiltInColours();
    OwnedDocument source(NewDocument(nullptr, 0));
    if (!source) return std::wstring();
    for (const wchar_t* text : paragraphs) AppendTestParagraph(source.get(), &source->body, Units(text));
    const std::wstring path = scratch.File(L"word6.doc");
    return WriteWordFile(source.get(), path, 13) == 1 ? path : std::wstring();
}

}  // namespace

// A Word 6 file whose version field says Word 97 or later has no table
// stream and none of that FIB's fixed counts: it is read as Word 6 when the
// Word 6 layout of its FIB holds, its text ending with its paragraph runs
// where the FIB's counts are damaged too.
TEST(WordDamagedParts, Word6FilesWithADamagedVersionReadAsWord6) {
    ScratchFolder scratch;
    SetLoadMessageHook(IgnoreLoadMessage);
    const std::wstring sound = WriteWord6File(scratch, {L"The first paragraph", L"and the second one"});
    ASSERT_FALSE(sound.empty());
    int32_t result = -1;
    OwnedDocument expected = LoadAsWord(sound, &result);
    ASSERT_EQ(1, result);
    const std::wstring text = BodyText(expected.get());
    ASSERT_NE(std::wstring::npos, text.find(L"and the second one"));

    const WordStreamPatch version{L"WordDocument", 2, WordLe16(0x20FF)};
    const WordStreamPatch product{L"WordDocument", 4, WordLe16(0x2020)};
    std::vector<WordStreamPatch> counts{version, product, {L"WordDocument", 28, WordLe32(0x20202020)}};
    for (uint32_t at = 52; at <= 80; at += 4) counts.push_back({L"WordDocument", at, WordLe32(0x20202020)});
    struct Case {
        const char* what;
        std::vector<WordStreamPatch> patches;
        bool word6;
    } cases[] = {
        {"version of Word 97", {version, product}, true},
        {"version and counts damaged", counts, true},
        // The paragraph bin table (pair 13, lcb at 196) of no whole entries.
        {"Word 6 layout broken too", {version, product, {L"WordDocument", 196, WordLe32(7)}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring copy = scratch.File(L"damaged.doc");
        ASSERT_TRUE(WriteDamagedWordCopy(sound, copy, c.patches));
        OwnedDocument doc(NewDocument(nullptr, 0));
        int32_t cls = 0;
        const int read = ImportWordDocument(doc.get(), copy.c_str(), &cls);
        if (c.word6) {
            EXPECT_EQ(0, read);
            EXPECT_EQ(kWordClassOlder, cls);
            EXPECT_EQ(text, BodyText(doc.get()));
        } else {
            EXPECT_EQ(kWordClassModern, cls);
            EXPECT_EQ(std::wstring::npos, BodyText(doc.get()).find(L"second"));
        }
    }
    SetLoadMessageHook(nullptr);
}

// A Word 6 FIB that its stream cuts short keeps the fields it has: the
// file opens, without the text that lay past the cut.
TEST(WordDamagedParts, AWord6FibCutShortOpensWithoutItsText) {
    ScratchFolder scratch;
    SetLoadMessageHook(IgnoreLoadMessage);
    const std::wstring sound = WriteWord6File(scratch, {L"Text past the cut"});
    ASSERT_FALSE(sound.empty());
    const std::wstring cut = scratch.File(L"cut.doc");
    ASSERT_TRUE(WriteCutWordCopy(sound, cut, L"WordDocument", 400));
    OwnedDocument doc(NewDocument(nullptr, 0));
    int32_t cls = 0;
    EXPECT_EQ(0, ImportWordDocument(doc.get(), cut.c_str(), &cls));
    EXPECT_EQ(kWordClassOlder, cls);
    EXPECT_EQ(std::wstring::npos, BodyText(doc.get()).find(L"cut"));
    SetLoadMessageHook(nullptr);
}

// A section whose page is smaller than Word sets, or whose margins leave no
// room for text, keeps the default page and margins.
TEST(WordDamagedParts, ImpossiblePagesKeepTheDefaultPage) {
    ScratchFolder scratch;
    LoadBuiltInColours();
    SetLoadMessageHook(IgnoreLoadMessage);
    struct Case {
        const char* what;
        int16_t width, left, right;
        bool kept;
    } cases[] = {
        {"a sound page", 10000, 1000, 1200, true},
        {"a page 0.08 inch wide", 100, 10, 10, false},
        {"margins wider than the page", 10000, 6000, 6000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedDocument source(NewDocument(nullptr, 0));
        ASSERT_NE(source, nullptr);
        AppendTestParagraph(source.get(), &source->body, Units(L"Text"));
        Section& section = source->sections.items[0];
        section.pageWidth = c.width;
        section.marginLeft = c.left;
        section.marginRight = c.right;
        const std::wstring path = scratch.File(L"page.doc");
        ASSERT_EQ(1, WriteWordFile(source.get(), path, 2));
        int32_t result = -1;
        OwnedDocument back = LoadAsWord(path, &result);
        ASSERT_EQ(1, result);
        const Section& read = back->sections.items[0];
        if (c.kept) {
            EXPECT_EQ(c.width, read.pageWidth);
            EXPECT_EQ(c.left, read.marginLeft);
        } else {
            EXPECT_EQ(9922, read.pageWidth);  // 11906 twips
            EXPECT_LT(read.marginLeft + read.marginRight, read.pageWidth);
        }
    }
    SetLoadMessageHook(nullptr);
}

// A section record whose byte count runs past its stream is damaged: the
// section keeps the default page, not one read from the bytes that follow.
TEST(WordDamagedParts, ASectionRecordPastItsStreamKeepsTheDefaultPage) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ScratchFolder scratch;
    SetLoadMessageHook(IgnoreLoadMessage);
    // poi_Word6's one section record stands at 812 of its 2,579-byte
    // stream: 20 bytes setting US Letter with 1.25 and 1 inch margins.
    const std::wstring source = WordCorpusFile(L"doc95/poi_Word6.doc");
    struct Case {
        const char* what;
        uint16_t count;
        int32_t width, left, top;
    } cases[] = {
        {"sound", 20, 10200, 1500, 1200},
        {"count past the stream", 0xFFFF, 9922, 1500, 1200},  // A4, the English margins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring copy = scratch.File(L"damaged.doc");
        ASSERT_TRUE(WriteDamagedWordCopy(source, copy, {{L"WordDocument", 812, WordLe16(c.count)}}));
        int32_t result = -1;
        OwnedDocument doc = LoadAsWord(copy, &result);
        ASSERT_EQ(1, result);
        const Section& read = doc->sections.items[0];
        EXPECT_EQ(c.width, read.pageWidth);
        EXPECT_EQ(c.left, read.marginLeft);
        EXPECT_EQ(c.top, read.marginTop);
    }
    SetLoadMessageHook(nullptr);
}
