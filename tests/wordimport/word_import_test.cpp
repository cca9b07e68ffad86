// The Word import: the FIB reader's two layouts and its writing side, the
// detection classes, and every Word file of the corpus loaded through the
// load dispatch (read, or refused with its message, in bounded time), with
// the body text of readable files compared with the text at their pieces.
#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/compound_file.h"
#include "base/compound_stream.h"
#include "controls/frame_strips.h"
#include "dialogs/message_box.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/para_format.h"
#include "docmodel/styles.h"
#include "docmodel/story.h"
#include "docstruct/table.h"
#include "graphics/colours.h"
#include "nativefmt/document_protection.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_damage_patcher.h"
#include "tests/support/word_test_files.h"
#include "tests/wordimport/word_test_support.h"
#include "view/view_text_services.h"
#include "wordformat/word_clx.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_stylesheet.h"
#include "wordformat/word_fib_reader.h"
#include "wordimport/word_import_entry.h"
#include "wordimport/word_importer.h"

namespace {

std::vector<std::wstring> CorpusWordFiles() {
    std::vector<std::wstring> files;
    for (const wchar_t* folder : {L"doc", L"doc95", L"dot", L"doc-other"}) {
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW((WordCorpusFile(folder) + L"\\*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) continue;
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(std::wstring(folder) + L"/" + fd.cFileName);
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    return files;
}

std::string Narrow(const std::wstring& s) {
    std::string out;
    for (wchar_t c : s) out += (c >= 32 && c < 127) ? char(c) : '?';
    return out;
}

std::vector<uint32_t> gMessages;
void RecordMessage(uint32_t id, const wchar_t*) { gMessages.push_back(id); }
int AnswerNo(uint32_t id) {
    gMessages.push_back(id);
    return IDNO;
}
int AnswerYes(uint32_t id) {
    gMessages.push_back(id);
    return IDYES;
}
int gPolls = 0;
int EscapeOnSecondPoll() { return ++gPolls == 2 ? 0 : 1; }

int32_t LoadWord(const std::wstring& path, OwnedDocument* doc) {
    int32_t result = 0;
    *doc = LoadAsWord(path, &result);
    return result;
}

// A story's characters, paragraphs joined by '|', escapes left out; a
// table paragraph gives its cells' text, each cell and each row ended by
// '|' as the marks end them in the stored text.
std::wstring StoryText(const Document* doc, const Story* story, int* paragraphs) {
    std::wstring s;
    bool first = true;
    for (Paragraph* p = story ? story->first : nullptr; p && p->next; p = p->next) {
        if (!first) s += L'|';
        first = false;
        if (paragraphs) ++*paragraphs;
        if (const Table* t = GetParagraphTable(doc, p)) {
            std::wstring cells;
            for (int r = 0; r < t->rowCount; ++r) {
                for (int c = 0; c < t->rows[r].cellCount; ++c) {
                    const TableCell& cell = t->rows[r].cells[c];
                    if ((cell.flags & kCellKindMask) == kCellHoldsStory) cells += StoryText(doc, cell.story, nullptr);
                    cells += L'|';
                }
                cells += L'|';
            }
            if (!cells.empty()) cells.pop_back();
            s += cells;
            continue;
        }
        s += VisibleText(p);
    }
    return s;
}

std::wstring BodyText(const Document* doc, int* paragraphs) {
    *paragraphs = 0;
    return StoryText(doc, &doc->body, paragraphs);
}

// The main text as its pieces store it, read apart from the import:
// paragraph marks become '|', other control characters are dropped.
std::wstring PieceText(const std::wstring& path) {
    WordTestFile word;
    if (!word.Open(path)) return L"?";
    WordClx* clx = ReadClx(word.fib, word.table);
    if (!clx) return L"?";
    if (!clx->GetPieceTable()) clx->BuildPieceTable(word.fib);
    WordPieceTable* pieces = clx->GetPieceTable();
    std::wstring s;
    std::vector<bool> fields;
    const uint32_t ccp = word.fib->GetCount(kFibCcpText);
    for (int32_t i = 0; pieces && i < pieces->GetCount(); ++i) {
        int wide = 0;
        uint32_t fc = pieces->GetPieceOffset(i, &wide);
        uint32_t first = pieces->GetPieceStart(i), last = pieces->GetPieceEnd(i);
        if (first >= ccp) break;
        if (last > ccp) last = ccp;
        for (uint32_t cp = first; cp < last; ++cp) {
            uint8_t b[2] = {0, 0};
            word.document->Seek(int32_t(fc + (cp - first) * (wide ? 2 : 1)), 0);
            if (word.document->Read(b, wide ? 2 : 1) != uint32_t(wide ? 2 : 1)) break;
            wchar_t c = wide ? wchar_t(b[0] | b[1] << 8) : wchar_t(b[0]);
            // Fields show their result: an instruction's text is left out.
            if (c == 19) fields.push_back(false);
            if (c == 20 && !fields.empty()) fields.back() = true;
            if (c == 21 && !fields.empty()) fields.pop_back();
            bool hidden = false;
            for (bool inResult : fields) hidden = hidden || !inResult;
            if (hidden || c == 19 || c == 20 || c == 21) continue;
            if (c == 13 || c == 7) s += L'|';
            else if (c == 11) s += L'\n';
            else if (c >= 32 && c < 127) s += c;
        }
    }
    delete clx;
    if (!s.empty() && s.back() == L'|') s.pop_back();
    return s;
}

// The ASCII characters of a text with line breaks kept.
std::wstring AsciiOf(const std::wstring& text) {
    std::wstring s;
    for (wchar_t c : text)
        if ((c >= 32 && c < 127) || c == L'|' || c == L'\n') s += c == 10 ? L'\n' : c;
    return s;
}

class WordImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        gMessages.clear();
        SetLoadMessageHook(RecordMessage);
        SetMessageHook(AnswerNo);
    }
    void TearDown() override {
        SetLoadMessageHook(nullptr);
        SetMessageHook(nullptr);
        SetEscapePollHook(nullptr);
    }
    ShippedTexts texts;
    ScratchFolder scratch;
    std::wstring WriteBytes(const wchar_t* name, const std::vector<uint8_t>& bytes) {
        std::wstring path = scratch.File(name);
        HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        WriteFile(f, bytes.data(), DWORD(bytes.size()), &put, nullptr);
        CloseHandle(f);
        return path;
    }
};

}  // namespace

TEST(WordFibReader, VersionRuleAndStoryRanges) {
    struct Case { uint16_t wIdent, nFib, product; int version; } cases[] = {
        {0x37FE, 193, 0, 5}, {0xA5EC, 100, 0, 2}, {0xA5EC, 101, 0, 6}, {0xA5EC, 103, 0, 6},
        {0xA5EC, 105, 0x2039, 7}, {0xA5EC, 106, 0x2039, 9}, {0xA5EC, 193, 0x4035, 10}, {0xA5EC, 193, 0xE000, 11},
    };
    for (const Case& c : cases) {
        FibBase b;
        b.wIdent = c.wIdent;
        b.nFib = c.nFib;
        b.product = c.product;
        EXPECT_EQ(c.version, GetFibBaseVersion(b)) << c.nFib;
    }
    FibBase w6;
    ResetFibBase(&w6, 6);
    EXPECT_EQ(6, GetFibBaseVersion(w6));
    EXPECT_EQ(768u, w6.fcMin);
    FibBase w10;
    ResetFibBase(&w10, 10);
    EXPECT_EQ(10, GetFibBaseVersion(w10));
    EXPECT_EQ(kFibWhichTableStream | kFibExtChar, w10.flags);
}

TEST(WordFibReader, ReadsBothLayoutsAndWritesBack) {
    ScratchFolder scratch;
    // A Word 95 FIB: Clx at 352, pair 42 at 434, pair 72 at 674.
    std::vector<uint8_t> w95(700, 0);
    StoreU16(&w95[0], 0xA5DC);
    StoreU16(&w95[2], 104);
    StoreU32(&w95[52], 77);            // ccpText
    StoreU32(&w95[56], 0xFFFFFFF0u);  // a hostile ccpFtn
    StoreU32(&w95[352], 1111);
    StoreU32(&w95[356], 22);
    StoreU32(&w95[434], 4242);
    StoreU32(&w95[674], 7272);
    StoreU16(&w95[398], 9);
    std::wstring path = scratch.File(L"fib.cfb");
    CompoundFile* file = new CompoundFile;
    ASSERT_EQ(0, file->Create(path.c_str()));
    CompoundStream* stream = nullptr;
    ASSERT_EQ(0, file->CreateStream(L"/", L"WordDocument", &stream));
    ASSERT_EQ(w95.size(), stream->Write(w95.data(), uint32_t(w95.size())));
    FibReader* fib = new FibReader;
    ASSERT_EQ(1, fib->Read(stream, 0));
    EXPECT_EQ(7, fib->GetVersion());
    EXPECT_EQ(1111u, fib->GetTableOffset(kFibClx));
    EXPECT_EQ(22u, fib->GetTableLength(kFibClx));
    EXPECT_EQ(4242u, fib->GetTableOffset(42));
    EXPECT_EQ(7272u, fib->GetTableOffset(72));
    EXPECT_EQ(0u, fib->GetTableOffset(40));
    EXPECT_EQ(0u, fib->GetTableOffset(93));
    EXPECT_EQ(9u, fib->GetCount(13));
    EXPECT_EQ(9u, fib->GetShortValue(6));
    EXPECT_EQ(77u, fib->GetStoryEnd(kWordStoryMain));
    EXPECT_EQ(77u, fib->GetStoryStart(kWordStoryFootnotes));
    EXPECT_EQ(0xFFFFFFFFu, fib->GetStoryEnd(kWordStoryFootnotes));  // held, never wrapped
    EXPECT_EQ(0u, fib->GetStoryStart(4));
    fib->Release();

    // The writing side: a Word 97 FIB written and read back.
    CompoundStream* out = nullptr;
    ASSERT_EQ(0, file->CreateStream(L"/", L"Out", &out));
    std::vector<uint8_t> zeros(900, 0);
    out->Write(zeros.data(), uint32_t(zeros.size()));
    FibReader* writer = new FibReader;
    ASSERT_EQ(1, writer->Read(out, 1));
    writer->SetVersion(9);
    ASSERT_EQ(1, writer->CompleteTables());
    uint32_t pair[2] = {100, 200};
    EXPECT_EQ(1, writer->SetTablePair(kFibClx, pair));
    EXPECT_EQ(1, writer->SetCount(kFibCcpText, 55));
    EXPECT_EQ(1, writer->Flush());
    writer->Release();
    FibReader* back = new FibReader;
    ASSERT_EQ(1, back->Read(out, 0));
    EXPECT_EQ(9, back->GetVersion());
    EXPECT_EQ(100u, back->GetTableOffset(kFibClx));
    EXPECT_EQ(200u, back->GetTableLength(kFibClx));
    EXPECT_EQ(55u, back->GetCount(kFibCcpText));
    EXPECT_EQ(0x000FFFFFu, back->GetCount(11));
    back->Release();
    CompoundStream::Release(out);
    CompoundStream::Release(stream);
    CompoundFile::Release(file);
}

TEST_F(WordImportTest, DetectionClassesOfPlainHeaders) {
    struct Case { uint16_t wIdent, nFib; int result; int32_t cls; } cases[] = {
        {0xA5DC, 200, 1, 2}, {0xA5DC, 100, 1, 125}, {0xA5DB, 101, 1, 13}, {0xA5DC, 105, 1, 13},
        {0xA5DC, 106, 1, 2}, {0xA5DC, 193, 1, 2}, {0xA5DC, 194, 1, 2}, {0x1234, 193, 0, -1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(64, 0);
        StoreU16(&bytes[0], c.wIdent);
        StoreU16(&bytes[2], c.nFib);
        std::wstring path = WriteBytes(L"plain.doc", bytes);
        int32_t cls = 0;
        EXPECT_EQ(c.result, DetectWordVersion(path.c_str(), &cls)) << c.nFib;
        EXPECT_EQ(c.cls, cls) << c.nFib;
        EXPECT_EQ(c.result, DetectWordVersion(path.c_str(), nullptr));
    }
    std::vector<uint8_t> bytes(64, 0);
    StoreU16(&bytes[0], 0xA5DC);
    StoreU16(&bytes[2], 200);
    OwnedDocument doc(NewDocument(nullptr, 0));
    EXPECT_EQ(3, ImportWordDocument(doc.get(), WriteBytes(L"plain2.doc", bytes).c_str(), nullptr));
}

namespace {
// The password prompt of the corpus run: every prompt is cancelled, which
// refuses a protected file without a message.
int gPromptsCancelled = 0;
bool CancelPrompt(int, wchar_t*, int) {
    ++gPromptsCancelled;
    return false;
}
}  // namespace

// Every Word file of the corpus: read or refused with its message (or after
// its password prompt was cancelled), never a crash; the table goes to the
// test's output.
TEST_F(WordImportTest, CorpusLoadsOrIsRefused) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    SetPasswordPrompt(CancelPrompt);
    std::vector<std::wstring> files = CorpusWordFiles();
    ASSERT_FALSE(files.empty());
    std::printf("%-60s %3s %6s %5s %6s %8s %6s %8s\n", "file", "ver", "result", "msg", "paras", "chars", "ms",
                "peakKB");
    int read = 0;
    for (const std::wstring& name : files) {
        std::wstring path = WordCorpusFile(name);
        int32_t cls = 0;
        DetectWordVersion(path.c_str(), &cls);
        gMessages.clear();
        gPromptsCancelled = 0;
        auto start = std::chrono::steady_clock::now();
        OwnedDocument doc;
        int32_t result = LoadWord(path, &doc);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        int paragraphs = 0;
        std::wstring text = result ? BodyText(doc.get(), &paragraphs) : L"";
        PROCESS_MEMORY_COUNTERS pmc{};
        GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
        std::printf("%-60s %3d %6d %5u %6d %8zu %6.0f %8zu\n", Narrow(name).c_str(), int(cls), int(result),
                    gMessages.empty() ? 0u : gMessages[0], paragraphs, text.size(), ms,
                    size_t(pmc.PeakWorkingSetSize / 1024));
        if (result && cls != -1) {
            ++read;
            EXPECT_EQ(cls == 13 ? 13 : (doc->loadedFormat == 15 ? 15 : 2), doc->loadedFormat) << Narrow(name);
        } else {
            EXPECT_FALSE(gMessages.empty() && cls != -1 && !gPromptsCancelled)
                << Narrow(name) << " failed without a message";
        }
        if (name.find(L"doc-other/") == 0 && cls == 125) {
            ASSERT_FALSE(gMessages.empty());
            EXPECT_EQ(16031u, gMessages[0]) << Narrow(name);
        }
    }
    SetPasswordPrompt(nullptr);
    std::printf("%d of %zu files read\n", read, files.size());
    EXPECT_GT(read, int(files.size()) / 2);
}

// The body text equals the text at the pieces (ASCII characters and the
// paragraph marks), and Word 97 files keep their named styles.
TEST_F(WordImportTest, BodyTextMatchesThePieces) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    for (const wchar_t* name : {L"doc/poi_simple.doc", L"doc/poi_empty.doc", L"doc95/poi_Word6.doc",
                                L"doc95/poi_Word95.doc", L"doc/poi_Bug33519.doc", L"doc/lo_tdf77964.doc",
                                L"doc/poi_Bug51944.doc", L"doc/lo_tdf121110_absJustify.doc"}) {
        std::wstring path = WordCorpusFile(name);
        if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        OwnedDocument doc;
        ASSERT_EQ(1, LoadWord(path, &doc)) << Narrow(name);
        int paragraphs = 0;
        std::wstring body = AsciiOf(BodyText(doc.get(), &paragraphs));
        std::wstring pieces = PieceText(path);
        EXPECT_EQ(Narrow(pieces), Narrow(body)) << Narrow(name);
        EXPECT_GE(paragraphs, 1);
    }
}

TEST_F(WordImportTest, ProgressAndStopping) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    std::wstring path = WordCorpusFile(L"doc95/poi_Bug50955.doc");
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "poi_Bug50955 missing";
    // Every percentage shows, though a read shorter than the time between
    // two looks for Escape lets no message through.
    const uint32_t interval = SetWordEscapePollInterval(0xFFFFFFFFu);
    gPolls = 0;
    SetEscapePollHook(EscapeOnSecondPoll);
    int before = ItemTextOnStripsCount(1);
    OwnedDocument doc;
    ASSERT_EQ(1, LoadWord(path, &doc));
    int shown = ItemTextOnStripsCount(1) - before;
    EXPECT_GT(shown, 1);
    EXPECT_LE(shown, 101 + 4);  // the percentages, the first, the clearing, the busy state's begin and end
    EXPECT_EQ(0, gPolls);
    // Escape, then Yes: the load stops as stopped, with no message of its own.
    SetWordEscapePollInterval(0);
    gPolls = 0;
    SetEscapePollHook(EscapeOnSecondPoll);
    SetMessageHook(AnswerYes);
    gMessages.clear();
    OwnedDocument stopped(NewDocument(nullptr, 0));
    EXPECT_EQ(11, ImportWordDocument(stopped.get(), path.c_str(), nullptr));
    ASSERT_EQ(1u, gMessages.size());
    EXPECT_EQ(17088u, gMessages[0]);
    EXPECT_EQ(0, stopped->loadedFormat);  // recorded only for a whole read
    SetWordEscapePollInterval(interval);
}

namespace {

std::wstring FontOf(Document* doc, int index) {
    return index >= 0 && index < doc->fonts.count ? doc->fonts.items[index].name : L"?";
}

}  // namespace

// Named runs keep their look: colour and weight of a Word 95 file, sizes,
// fonts and styles of Word 97 files.
TEST_F(WordImportTest, RunsAndParagraphsKeepTheirFormat) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    OwnedDocument doc;
    ASSERT_EQ(1, LoadWord(WordCorpusFile(L"doc95/poi_Word95.doc"), &doc));
    CharFormat f;
    ASSERT_TRUE(FormatOfWord(doc.get(), L"RED", &f));
    EXPECT_EQ(5, f.textColour);  // red
    EXPECT_EQ(4, f.attrFlags & kCharWeightBits);
    ASSERT_TRUE(FormatOfWord(doc.get(), L"BLUE BOLD", &f));
    EXPECT_EQ(1, f.textColour);  // blue
    EXPECT_EQ(7, f.attrFlags & kCharWeightBits);
    ASSERT_TRUE(FormatOfWord(doc.get(), L"Paragraph 2", &f));
    EXPECT_EQ(4, f.attrFlags & kCharWeightBits);
    EXPECT_EQ(0, f.attrFlags & kCharItalic);

    // Word 97: the normal style and its size, the text's font.
    OwnedDocument simple;
    ASSERT_EQ(1, LoadWord(WordCorpusFile(L"doc/poi_simple.doc"), &simple));
    const Paragraph* para = nullptr;
    ASSERT_TRUE(FormatOfWord(simple.get(), L"This is a simple file", &f, &para));
    EXPECT_GT(f.westernSize, 0);
    EXPECT_NE(L"?", FontOf(simple.get(), f.westernFont));
    EXPECT_GT(simple->paraStyles.count, 0);

    // Styles: the heading styles of a Word 97 file are mapped by name.
    OwnedDocument various;
    ASSERT_EQ(1, LoadWord(WordCorpusFile(L"doc/tika_testWORD_various.doc"), &various));
    bool heading = false;
    std::wstring names;
    for (int i = 0; i < various->paraStyles.count; ++i) {
        names += std::wstring(various->paraStyles.items[i].name) + L";";
        if (std::wstring(various->paraStyles.items[i].name) == L"Body Text") heading = true;
    }
    EXPECT_TRUE(heading) << Narrow(names);

    // Revision authors go into the document's author table.
    OwnedDocument authors;
    ASSERT_EQ(1, LoadWord(WordCorpusFile(L"doc/poi_MarkAuthorsTable.doc"), &authors));
    std::wstring names2;
    for (int i = 0; i < authors->authors.count; ++i)
        if (authors->authors.items[i]) names2 += std::wstring(authors->authors.items[i]) + L";";
    EXPECT_NE(std::wstring::npos, names2.find(L"BSanders;")) << Narrow(names2);
    EXPECT_NE(std::wstring::npos, names2.find(L"Ryan Lauck;")) << Narrow(names2);
    // Its tracked insertions and deletions keep their authors.
    int inserted = 0, deleted = 0;
    for (int i = 0; i < authors->charFormats.count; ++i) {
        const CharFormat& f = authors->charFormats.items[i];
        inserted += f.insertionRevision > 0;
        deleted += f.deletionRevision > 0;
    }
    EXPECT_GT(inserted + deleted, 0);

    // Alignment: the file's paragraph modifiers set jc 0 and 2 (left, right).
    OwnedDocument justified;
    ASSERT_EQ(1, LoadWord(WordCorpusFile(L"doc/lo_tdf121110_absJustify.doc"), &justified));
    int kinds[4] = {};
    for (Paragraph* p = justified->body.first; p && p->next; p = p->next)
        ++kinds[justified->paraFormats.items[p->paraFormat].flags & 3];
    EXPECT_GT(kinds[1], 0);
    EXPECT_GT(kinds[0], 0);

    // A highlight is drawn over the text's shading: "Section 1:" of the
    // travel form has both, and shows the highlight's yellow.
    OwnedDocument form;
    ASSERT_EQ(1, LoadWord(WordCorpusFile(L"doc/poi_au.edu.utas.www___data_assets_word_doc_0003_154335_"
                                         L"International-Travel-Approval-Request-Form.doc"),
                          &form));
    ASSERT_TRUE(FormatOfWord(form.get(), L"Section 1:", &f));
    EXPECT_EQ(7, f.backgroundColour);

    // A newer writer's style colour is an exact colour with the index left
    // at automatic (the heading's blue); its list paragraphs leave out the
    // space between items of their style, the others keep it.
    OwnedDocument lists;
    ASSERT_EQ(1, LoadWord(WordCorpusFile(L"doc/poi_Lists.doc"), &lists));
    ASSERT_TRUE(FormatOfWord(lists.get(), L"Heading Level 1", &f));
    EXPECT_EQ(COLORREF(RGB(0x36, 0x5F, 0x91)), GetColourRGB(uint16_t(f.textColour)));
    const Paragraph* item = nullptr;
    const Paragraph* lead = nullptr;
    ASSERT_TRUE(FormatOfWord(lists.get(), L"UL 2", &f, &item));
    ASSERT_TRUE(FormatOfWord(lists.get(), L"Next up is an ordered list:", &f, &lead));
    const ParaFormat& itemFormat = lists->paraFormats.items[item->paraFormat];
    EXPECT_TRUE(itemFormat.flags & kParaContextualSpacing);
    EXPECT_GT(itemFormat.spaceAfter, 0);
    EXPECT_FALSE(lists->paraFormats.items[lead->paraFormat].flags & kParaContextualSpacing);

    // "Auto" spacing is one space between two paragraphs that both take
    // it, as on a web page, not the two added.
    OwnedDocument web;
    ASSERT_EQ(1, LoadWord(WordCorpusFile(L"doc/poi_header_image.doc"), &web));
    const Paragraph* second = nullptr;
    ASSERT_TRUE(FormatOfWord(web.get(), L"\u0423\u0447\u0430\u0441\u0442\u043D\u0438\u043A\u0438", &f, &second));
    const ParaFormat& spaced = web->paraFormats.items[second->paraFormat];
    EXPECT_EQ(0, spaced.spaceBefore);
    EXPECT_EQ(233, spaced.spaceAfter);  // 14 pt
}

namespace {

// Where the tables of a Word 97 file lie, read apart from the import.
struct WordLayout {
    uint32_t clxFc = 0, clxLcb = 0, stshFc = 0, papxFc = 0, papxLcb = 0, chpxFc = 0, chpxLcb = 0;
    uint32_t firstChpxPage = 0;
    std::wstring table;
};

WordLayout LayoutOf(const std::wstring& path) {
    WordLayout l;
    WordTestFile word;
    if (!word.Open(path)) return l;
    l.table = word.version >= 8 ? (word.fib->GetTableStreamFlag() ? L"1Table" : L"0Table") : L"WordDocument";
    l.clxFc = word.fib->GetTableOffset(kFibClx);
    l.clxLcb = word.fib->GetTableLength(kFibClx);
    l.stshFc = word.fib->GetTableOffset(kFibStshf);
    l.papxFc = word.fib->GetTableOffset(kFibPlcfBtePapx);
    l.papxLcb = word.fib->GetTableLength(kFibPlcfBtePapx);
    l.chpxFc = word.fib->GetTableOffset(kFibPlcfBteChpx);
    l.chpxLcb = word.fib->GetTableLength(kFibPlcfBteChpx);
    if (l.chpxLcb >= 12) {
        uint8_t b[4] = {};
        word.table->Seek(int32_t(l.chpxFc + 8), 0);
        word.table->Read(b, 4);
        l.firstChpxPage = LoadU32(b) & 0x3FFFFF;
    }
    return l;
}

}  // namespace

// Damaged copies of corpus files: each is read as far as it goes or refused
// with its message, never read out of bounds (a crash or hang fails).
TEST_F(WordImportTest, DamagedFilesEndReadOrRefused) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    const std::wstring simple = WordCorpusFile(L"doc/poi_simple.doc");
    const std::wstring word6 = WordCorpusFile(L"doc95/poi_Word6.doc");
    const WordLayout l = LayoutOf(simple);
    ASSERT_FALSE(l.table.empty());
    const wchar_t* t = l.table.c_str();
    const uint32_t pcdFc = l.clxFc + 5 + 8 + 2;  // the first piece's fc (one-piece table)
    struct Case {
        const char* what;
        std::wstring source;
        std::vector<WordStreamPatch> patches;
        const wchar_t* cutStream;
        uint32_t cutAt;
    } cases[] = {
        {"csw 0xFFFF", simple, {{L"WordDocument", 32, WordLe16(0xFFFF)}}, nullptr, 0},
        {"cbRgFcLcb 0xFFFF", simple, {{L"WordDocument", 152, WordLe16(0xFFFF)}}, nullptr, 0},
        {"ccpText 0x7FFFFFFF", simple, {{L"WordDocument", 76, WordLe32(0x7FFFFFFF)}}, nullptr, 0},
        {"fcClx past the table stream", simple, {{L"WordDocument", 154 + 33 * 8, WordLe32(0x7FFFFF00)}}, nullptr, 0},
        {"a piece past the stream", simple, {{t, pcdFc, WordLe32(0x3FFFFF00)}}, nullptr, 0},
        {"piece positions descending", simple, {{t, l.clxFc + 5, WordLe32(0x00FFFFFF)}}, nullptr, 0},
        {"bin-table page past the stream", simple, {{t, l.papxFc + 8, WordLe32(0x003FFFFF)}}, nullptr, 0},
        {"FKP crun 255, offsets out of order", simple,
         {{L"WordDocument", l.firstChpxPage * 512 + 511, {255}}, {L"WordDocument", l.firstChpxPage * 512 + 4, WordLe32(0)}},
         nullptr, 0},
        {"a CHPX of 255 bytes", simple, {{L"WordDocument", l.firstChpxPage * 512 + 8 + 1, {1}}, {L"WordDocument", l.firstChpxPage * 512 + 2, {255}}}, nullptr, 0},
        {"a style based on itself", simple, {{t, l.stshFc + 2 + 18 + 2 + 2, WordLe16(uint16_t((1 << 4) | 1))}}, nullptr, 0},
        {"Word 6 cpnBtePap above the pages", word6, {{L"WordDocument", 400, WordLe16(500)}, {L"WordDocument", 398, WordLe16(500)}}, nullptr, 0},
        {"table stream cut at the Clx", simple, {}, t, l.clxFc + 3},
        {"table stream cut at the stylesheet", simple, {}, t, l.stshFc + 10},
        {"table stream cut at the bin table", simple, {}, t, l.papxFc + 2},
        {"main stream cut in the text", simple, {}, L"WordDocument", 1100},
    };
    std::printf("%-40s %6s %6s %6s\n", "damage", "result", "msg", "chars");
    for (const Case& c : cases) {
        std::wstring copy = scratch.File(L"damaged.doc");
        bool written = c.cutStream ? WriteCutWordCopy(c.source, copy, c.cutStream, c.cutAt)
                                   : WriteDamagedWordCopy(c.source, copy, c.patches);
        ASSERT_TRUE(written) << c.what;
        gMessages.clear();
        OwnedDocument doc;
        int32_t result = LoadWord(copy, &doc);
        int paragraphs = 0;
        std::wstring text = result ? BodyText(doc.get(), &paragraphs) : L"";
        std::printf("%-40s %6d %6u %6zu\n", c.what, int(result), gMessages.empty() ? 0u : gMessages[0], text.size());
        EXPECT_TRUE(result || !gMessages.empty()) << c.what << ": refused without a message";
    }
}

// The code pages that 8-bit Word text names are converted by the platform
// (the tests run with the ANSI code page 1252, as Wine's default).
TEST(WordImportCodePages, PlatformConvertsEveryCodePageUsed) {
    EXPECT_EQ(1252u, GetACP());
    struct Case { UINT cp; const char* bytes; wchar_t first; } cases[] = {
        {874, "\xA1", 0x0E01}, {932, "\x82\xA0", 0x3042}, {936, "\xB0\xA1", 0x554A}, {949, "\xB0\xA1", 0xAC00},
        {950, "\xA4\x40", 0x4E00}, {1250, "\x8A", 0x0160}, {1251, "\xC0", 0x0410}, {1252, "\x80", 0x20AC},
        {1253, "\xC1", 0x0391}, {1254, "\xD0", 0x011E}, {1255, "\xE0", 0x05D0}, {1256, "\xC7", 0x0627},
        {1257, "\xC0", 0x0104}, {1258, "\x80", 0x20AC},
    };
    for (const Case& c : cases) {
        wchar_t out[4] = {};
        int n = MultiByteToWideChar(c.cp, 0, c.bytes, int(std::strlen(c.bytes)), out, 4);
        EXPECT_EQ(1, n) << c.cp;
        EXPECT_EQ(c.first, out[0]) << c.cp;
    }
}

// Word 95 text and Word 97 text with characters outside Latin-1: the
// Word 95 file's first paragraph and the arrows of the Word 97 file.
TEST_F(WordImportTest, TextBeyondTheFirstPage) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    OwnedDocument word95;
    ASSERT_EQ(1, LoadWord(WordCorpusFile(L"doc95/poi_cn.orthodox.www_divenbog_APRIL_30-APRIL.DOC"), &word95));
    int paragraphs = 0;
    std::wstring text = BodyText(word95.get(), &paragraphs);
    EXPECT_EQ(0u, text.find(L"|30  APRIL  (V - 13)|"));  // the file begins with an empty paragraph
    EXPECT_NE(std::wstring::npos, text.find(L"Sainted Nikita, Bishop of Novgorod"));
    OwnedDocument word97;
    ASSERT_EQ(1, LoadWord(WordCorpusFile(L"doc/poi_TestShiftJIS.doc"), &word97));
    text = BodyText(word97.get(), &paragraphs);
    EXPECT_NE(std::wstring::npos, text.find(L"File Agent Server Administration Tool"));
    EXPECT_NE(std::wstring::npos, text.find(wchar_t(0x21D2)));
    EXPECT_NE(std::wstring::npos, text.find(wchar_t(0x201C)));
    // A Word 6 file of the Japanese version (fExtChar, no stored piece
    // table) keeps 16-bit units, each a Shift-JIS code.
    OwnedDocument japanese;
    ASSERT_EQ(1, LoadWord(WordCorpusFile(L"doc95/lo_ooo17498-1.doc"), &japanese));
    text = BodyText(japanese.get(), &paragraphs);
    EXPECT_EQ(0u, text.find(L"\x7BA1\x7406\x7D44\x5408\x5F79\x54E1\x5404\x4F4D"));  // the board members
    EXPECT_NE(std::wstring::npos, text.find(L"2001/9/2"));
}

// A paragraph longer than the model holds is committed early at a line
// break, never inside an escape, and the line break at the split goes.
TEST(WordImportText, OverlongParagraphsSplitAtLineBreaks) {
    OwnedDocument doc(NewDocument(nullptr, 0));
    WordImporter im;
    im.document = doc.get();
    im.currentTarget = &doc->body;
    im.storyStack.push_back(&doc->body);
    im.lastParagraph = doc->body.first;
    im.paragraphStack.push_back(doc->body.first);
    std::vector<uint16_t> line(999, uint16_t('a'));
    line.push_back(10);
    for (int i = 0; i < 70; ++i) ASSERT_EQ(1, AppendImportText(&im, line.data(), int(line.size())));
    ASSERT_EQ(1, CommitParagraph(&im, 0, 0, nullptr));
    int paragraphs = 0;
    size_t total = 0;
    for (Paragraph* p = doc->body.first->next; p && p->next; p = p->next) {
        ++paragraphs;
        EXPECT_LE(p->length, kMaxParagraphUnits);
        total += p->length;
    }
    EXPECT_EQ(2, paragraphs);
    EXPECT_EQ(70u * 1000 - 1, total);  // one line break gone at the split
}

// Without a line break the split falls on an escape boundary below the
// limit: every paragraph's escapes end within it and no text is lost.
TEST(WordImportText, OverlongParagraphsWithoutLineBreaksSplitBetweenEscapes) {
    OwnedDocument doc(NewDocument(nullptr, 0));
    WordImporter im;
    im.document = doc.get();
    im.currentTarget = &doc->body;
    im.storyStack.push_back(&doc->body);
    im.lastParagraph = doc->body.first;
    im.paragraphStack.push_back(doc->body.first);
    // Three letters and a format escape, 7 units, so that the limit falls
    // inside an escape for most lengths.
    const uint16_t chunk[] = {'a', 'a', 'a', kEscFormat, 0, 0, kEscFormat};
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(1, AppendImportText(&im, chunk, 7));
    ASSERT_EQ(1, CommitParagraph(&im, 0, 0, nullptr));
    int paragraphs = 0;
    size_t letters = 0;
    for (Paragraph* p = doc->body.first->next; p && p->next; p = p->next) {
        ++paragraphs;
        EXPECT_LE(p->length, kMaxParagraphUnits);
        int j = 0;
        while (j < p->length) {
            if (p->text[j] == 'a') ++letters;
            j += EscapeUnitsAt(p->text, j);
        }
        EXPECT_EQ(j, int(p->length)) << "an escape runs past the paragraph's end";
    }
    EXPECT_GE(paragraphs, 3);
    EXPECT_EQ(letters, 60000u);
}

// In a table-of-contents field a run's modifiers apply one by one: one the
// interpreter does not take (a group it has no handler for) is skipped,
// not a failure, and a character style the file lacks is not applied.
TEST(WordImportText, TocRunModifiersSkipWhatTheInterpreterRefuses) {
    WordImporter im;
    WordStylesheet sheet;  // no styles
    im.stylesheet = &sheet;
    EXPECT_FALSE(TocFieldOpen(&im));
    im.fields.depth = 2;
    im.fields.kinds[1] = kTocFieldKind;
    im.fields.kinds[2] = 37;  // a PAGEREF inside the entry
    EXPECT_TRUE(TocFieldOpen(&im));
    const uint8_t bytes[] = {
        0x00, 0x18, 0x01,        // group 6: no handler, answered 0
        0x30, 0x4A, 0x09, 0x00,  // sprmCIstd of style 9, which the file lacks
        0x35, 0x08, 0x01,        // sprmCFBold on
    };
    WordGrpprl list;
    ASSERT_TRUE(list.ParseBytes(bytes, sizeof bytes, 8));
    ASSERT_EQ(list.GetCount(), 3);
    Pap pap;
    Chp chp;
    const uint16_t istd = chp.istd;
    EXPECT_EQ(1, ApplyTocRunModifiers(&im, &list, &pap, &chp));
    EXPECT_EQ(chp.byte0 & 1, 1) << "the modifier after the refused one applies";
    EXPECT_EQ(chp.istd, istd);
    im.stylesheet = nullptr;
}

