// Master documents: their subdocuments read in place, or linked when the
// user declines, when the file cannot be opened or when it is already
// being read. No corpus file is a master document: poi_simple gets a
// file-name table and one subdocument entry at the start of its text,
// appended to its table stream.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_damage_patcher.h"
#include "tests/support/word_test_files.h"
#include "tests/wordimport/word_test_support.h"
#include "docstruct/hyperlink_table.h"
#include "docmodel/page_formats.h"
#include "wordimport/word_import_entry.h"

namespace {

// Shared between the message hook and the test body, because the hook is a plain function with no
// context argument. Every case clears the list and sets the answer before its import.
std::vector<uint32_t> gShown;
int gAnswer = IDYES;

// The id is recorded before the reply, so the list also shows the order of the messages. Only
// 16946 is a question with a variable answer; any other id, such as 16970, is acknowledged with
// IDOK and the import goes on.
int Answer(uint32_t id) {
    gShown.push_back(id);
    return id == 16946 ? gAnswer : IDOK;
}

constexpr uint32_t kTableEnd = 4096;  // poi_simple's 1Table
constexpr uint32_t kPairs = 154;      // its FIB's table pairs

void Append(std::vector<uint8_t>* out, const std::vector<uint8_t>& bytes) {
    out->insert(out->end(), bytes.begin(), bytes.end());
}

// poi_simple as a master document whose one subdocument, at CP 0, is `sub`.
bool WriteMaster(const std::wstring& target, const std::wstring& sub) {
    // Header of an extended string table: FF FF for 16-bit characters, a count of 1 and 0 bytes of
    // extra data. The name follows as a character count and its units without a terminator, so a
    // 20-character path makes 6 + 2 + 40 = 48 bytes.
    std::vector<uint8_t> names = {0xFF, 0xFF, 1, 0, 0, 0};
    Append(&names, WordLe16(uint16_t(sub.size())));
    for (wchar_t c : sub) Append(&names, WordLe16(uint16_t(c)));
    // A plex of one entry: two CPs, then one 12-byte record, 20 bytes in all. The first CP is 0,
    // which puts the subdocument ahead of the master's own text.
    std::vector<uint8_t> wkb;
    Append(&wkb, WordLe32(0));
    Append(&wkb, WordLe32(48));  // ccpText
    wkb.insert(wkb.end(), 12, 0);  // fnpd 0
    // The plex stands directly behind the names: with 48 bytes of names it begins at 4096 + 48 =
    // 4144. The order must match that of `tail` below.
    const uint32_t wkbAt = kTableEnd + uint32_t(names.size());
    // Each table pair is a 4-byte offset into the table stream and a 4-byte length, hence the
    // factor 8 in the patch positions: pair 72 is at 154 + 576 = 730, pair 54 at 154 + 432 = 586.
    std::vector<uint8_t> names72 = WordLe32(kTableEnd), wkb54 = WordLe32(wkbAt);
    Append(&names72, WordLe32(uint32_t(names.size())));
    Append(&wkb54, WordLe32(uint32_t(wkb.size())));
    std::vector<uint8_t> tail = names;
    Append(&tail, wkb);
    return WriteDamagedWordCopy(WordCorpusFile(L"doc/poi_simple.doc"), target,
                                {{L"WordDocument", kPairs + 72 * 8, names72},
                                 {L"WordDocument", kPairs + 54 * 8, wkb54},
                                 {L"1Table", kTableEnd, tail}});
}

// The walk stops at the paragraph that has no successor, so the closing paragraph of the body is
// left out of both the expected and the actual lists.
std::vector<std::wstring> Paragraphs(Document* doc) {
    std::vector<std::wstring> out;
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next) out.push_back(VisibleText(p));
    return out;
}

bool HasFileLink(Document* doc, const std::wstring& path) {
    // Entry 0 is passed over; links are looked for from index 1. The path comparison ignores case,
    // as Windows file names do.
    for (int i = 1; i < doc->hyperlinks.count; ++i) {
        const HyperlinkTableEntry& e = doc->hyperlinks.items[i];
        if (e.kind == kHyperlinkEntryKind && _wcsicmp(e.address, path.c_str()) == 0) return true;
    }
    return false;
}

}  // namespace

TEST(WordSubdocuments, ReadInPlaceOrLinked) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    ScratchFolder scratch;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(Answer);
    const std::wstring simple = WordCorpusFile(L"doc/poi_simple.doc");
    OwnedDocument reference(NewDocument(nullptr, 0));
    ASSERT_EQ(0, ImportWordDocument(reference.get(), simple.c_str(), nullptr));
    const std::vector<std::wstring> own = Paragraphs(reference.get());
    ASSERT_FALSE(own.empty());

    const std::wstring sub = scratch.File(L"chapter.doc");
    // The subdocument is a copy of the master's source, so reading it in place must give the same
    // paragraphs twice: once for the chapter, once for the master itself.
    ASSERT_TRUE(CopyFileW(simple.c_str(), sub.c_str(), FALSE));
    const std::wstring missing = scratch.File(L"gone.doc");
    const std::wstring master = scratch.File(L"master.doc"), linksMissing = scratch.File(L"missing.doc"),
                       self = scratch.File(L"self.doc"), a = scratch.File(L"a.doc"), b = scratch.File(L"b.doc");
    ASSERT_TRUE(WriteMaster(master, sub));
    ASSERT_TRUE(WriteMaster(linksMissing, missing));
    ASSERT_TRUE(WriteMaster(self, self));
    ASSERT_TRUE(WriteMaster(a, b));
    ASSERT_TRUE(WriteMaster(b, a));

    struct Case {
        const char* name;
        std::wstring file;
        int answer;
        std::vector<uint32_t> messages;
        std::vector<std::wstring> before;  // paragraphs before the master's own
        std::wstring link;                 // a link to this file, or none
    };
    // Importing a reads b in place. There the entry for a becomes a link, followed by b's own
    // text; the loop then adds a's own text. Just one 16946 is expected although two masters are
    // read.
    std::vector<std::wstring> linkThenOwn = {a};
    linkThenOwn.insert(linkThenOwn.end(), own.begin(), own.end());
    const Case cases[] = {
        {"read in place", master, IDYES, {16946}, own, L""},
        {"declined: linked, the file not opened", linksMissing, IDNO, {16946}, {missing}, missing},
        {"a file that does not open is linked", linksMissing, IDYES, {16946, 16970}, {missing}, missing},
        {"a file naming itself", self, IDYES, {16946}, {self}, self},
        // a reads b, whose subdocument a is being read: b links to it.
        {"two masters naming each other", a, IDYES, {16946}, linkThenOwn, a},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gShown.clear();
        gAnswer = c.answer;
        OwnedDocument doc(NewDocument(nullptr, 0));
        ASSERT_EQ(0, ImportWordDocument(doc.get(), c.file.c_str(), nullptr));
        EXPECT_EQ(c.messages, gShown);
        std::vector<std::wstring> expected = c.before;
        expected.insert(expected.end(), own.begin(), own.end());
        EXPECT_EQ(expected, Paragraphs(doc.get()));
        if (!c.link.empty()) {
            EXPECT_TRUE(HasFileLink(doc.get(), c.link));
        }
    }
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}
