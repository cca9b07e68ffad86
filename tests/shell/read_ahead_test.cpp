// The document of the command line read on a thread of its own while the
// start makes its windows: the window gets the document a read on the main
// thread gives, and a file that asks or refuses is read again on the main
// thread, which asks and says it there.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "nativefmt/document_protection.h"
#include "nativefmt/load_dispatch.h"
#include "rtf/writer/rtf_writer.h"
#include "shell/command_line.h"
#include "shell/default_page.h"
#include "shell/document_load_ahead.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_test_files.h"
#include "view/document_life.h"

namespace {

Document* ReadOnThisThread(const std::wstring& path) {
    Document* doc = NewDocument(GetDefaultPageRecord(), 0);
    wchar_t buffer[262];
    swprintf(buffer, 262, L"%ls", path.c_str());
    if (!doc || !LoadDocumentByType(doc, buffer, 0, 0)) {
        FreeDocument(doc);
        return nullptr;
    }
    return doc;
}

// The document as RTF, without what differs between any two reads (the
// writer's list numbers and the pictures' numbers drawn from the clock,
// times of now).
std::string AsRtf(Document* doc, const std::wstring& path) {
    if (ExportRtf(doc, path.c_str(), 0) != 1) return "";
    std::ifstream in(NarrowForLog(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    static const std::regex kOfTheClock(
        R"((\\(listid|listtemplateid|yr|mo|dy|hr|min|sec))-?[0-9]+|(\{\\sn pictureId\}\{\\sv )-?[0-9]+|(\\blipuid )[0-9a-f]+)");
    return std::regex_replace(text.str(), kOfTheClock, "$1$3$4");
}

std::vector<DWORD> gAsked;  // the threads a message or the password prompt came on

class ReadAhead : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(texts.Loaded());
        gAsked.clear();
        SetLoadMessageHook([](uint32_t, const wchar_t*) { gAsked.push_back(GetCurrentThreadId()); });
        SetPasswordPrompt([](int, wchar_t*, int) {
            gAsked.push_back(GetCurrentThreadId());
            return false;
        });
    }
    void TearDown() override {
        DropReadAhead();
        SetLoadMessageHook(nullptr);
        SetPasswordPrompt(nullptr);
    }
    // The command line's document, read ahead and taken as the window takes it.
    Document* ReadAheadAndTake(const std::wstring& path) {
        StartReadAhead({L"\"" + path + L"\""});
        return TakeReadAhead(ResolveCommandLinePath(path).c_str(), 0);
    }
    ShippedTexts texts;
    ScratchFolder folder;
};

// Each reader on the thread, with pictures, tables, lists, notes, comments,
// fields, tracked changes, shapes and East Asian text among them: the same
// document as on the main thread.
TEST_F(ReadAhead, EveryFormatReadsAsOnTheMainThread) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus is not beside the checkout";
    const wchar_t* const files[] = {
        L"rtf/tika_testRTF.rtf",          L"rtf/tika_testRTFRegularImages.rtf", L"rtf/pandoc_table_nested.rtf",
        L"rtf/tika_testRTFListMicrosoftWord.rtf", L"rtf/tika_testRTFJapanese.rtf", L"rtf/lo_groupshape.rtf",
        L"doc/poi_testPictures.doc",      L"doc/lo_changes-in-footnote.doc",   L"doc/tika_testComment.doc",
        L"doc/poi_test-fields.doc",       L"doc/poi_TestShiftJIS.doc",         L"doc95/poi_Word6.doc",
        L"odt/lo_simple-mail-merge.odt",   L"odt/pandoc_table.odt",             L"sxw/tika_testStarOffice-6.0-writer.sxw",
        L"html/tika_testHTML_embedded_img.html", L"txt/gen_cp1251.txt",        L"pwd/synthetic_pwd2_formatting.pwd",
    };
    for (const wchar_t* name : files) {
        const std::wstring path = CorpusPath(name);
        SCOPED_TRACE(NarrowForLog(path));
        Document* ahead = ReadAheadAndTake(path);
        ASSERT_NE(ahead, nullptr) << "read again on the main thread";
        Document* here = ReadOnThisThread(ResolveCommandLinePath(path));
        ASSERT_NE(here, nullptr);
        const std::string a = AsRtf(ahead, folder.File(L"ahead.rtf")), b = AsRtf(here, folder.File(L"here.rtf"));
        size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
        EXPECT_TRUE(!a.empty() && a == b) << "from byte " << at << ": " << a.substr(at, 80) << " | " << b.substr(at, 80);
        EXPECT_EQ(ahead->measuringDevice, here->measuringDevice);
        FreeDocument(ahead);
        FreeDocument(here);
    }
    EXPECT_TRUE(gAsked.empty());
}

// A protected file, a damaged one no reader takes and one with an
// embedded object:
// nothing is asked or said on the thread; the window's own read on the
// main thread asks and says as always.
TEST_F(ReadAhead, WhatAsksOrRefusesIsReadAgainOnTheMainThread) {
    if (!CorpusAvailable()) GTEST_SKIP() << "the corpus is not beside the checkout";
    const struct {
        std::wstring path;
        bool asks;
    } cases[] = {
        {CorpusPath(L"doc/poi_PasswordProtected.doc"), true},
        {CorpusPath(L"odt/trunc_pandoc_table_half.odt"), true},
        {CorpusPath(L"doc/poi_word_with_embeded.doc"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(NarrowForLog(c.path));
        gAsked.clear();
        EXPECT_EQ(ReadAheadAndTake(c.path), nullptr);
        EXPECT_TRUE(gAsked.empty()) << "asked beside the main thread";
        Document* here = ReadOnThisThread(ResolveCommandLinePath(c.path));
        EXPECT_EQ(here != nullptr, !c.asks);
        FreeDocument(here);
        EXPECT_EQ(gAsked.empty(), !c.asks);
        for (DWORD thread : gAsked) EXPECT_EQ(thread, GetCurrentThreadId());
    }
}

// A command line that prints, names a table or names nothing reads
// nothing ahead; a document taken under another name is not this one.
TEST_F(ReadAhead, OnlyTheDocumentTheStartOpensIsReadAhead) {
    const std::wstring file = folder.File(L"one.txt");
    std::ofstream(NarrowForLog(file), std::ios::binary) << "one";
    const std::wstring quoted = L"\"" + file + L"\"";
    for (const std::vector<std::wstring>& items : std::vector<std::vector<std::wstring>>{
             {L"/p" + quoted}, {L"/N"}, {L"\"" + folder.File(L"t.dbf") + L"\""}, {}}) {
        StartReadAhead(items);
        EXPECT_EQ(TakeReadAhead(file.c_str(), 0), nullptr);
        DropReadAhead();
    }
    StartReadAhead({L"/debug", quoted, L"\"" + folder.File(L"two.txt") + L"\""});
    EXPECT_EQ(TakeReadAhead(folder.File(L"two.txt").c_str(), 0), nullptr);
    EXPECT_EQ(TakeReadAhead(file.c_str(), 1), nullptr);
    Document* doc = TakeReadAhead(file.c_str(), 0);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(TakeReadAhead(file.c_str(), 0), nullptr) << "taken twice";
    FreeDocument(doc);
}

}  // namespace
