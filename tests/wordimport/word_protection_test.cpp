// Password-protected Word documents: the prompt's entries, the schemes
// read and refused, the messages shown, the text of the decrypted copy and
// the temporary folder left empty after each.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <deque>
#include <string>
#include <vector>

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "nativefmt/document_protection.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"
#include "wordimport/word_import_entry.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_damage_patcher.h"
#include "tests/support/word_xor_obfuscator.h"
#include "tests/wordimport/word_test_support.h"
#include "wordimport/word_protection.h"

namespace {

// Scripts the password prompt and records message ids, so that Word imports run without dialogs
// and can be compared with expected outcomes. The import calls QueuedPrompt, which feeds it from
// gEntries, and RecordMessage, which appends to gShown. Both are globals, so a test refills
// gEntries and clears gShown before an import it judges. After the import the tests compare the
// result code, the messages and the text or access rights, and those running in an OwnTempFolder
// also count leftover copies there. The hooks are installed before the first import and reset to
// null at the end.
std::deque<std::wstring> gEntries;  // an empty entry stands for a cancel
std::vector<uint32_t> gShown;
int gPrompts = 0;

// An exhausted queue answers like a cancel, so an import that asks more often than scripted ends
// instead of waiting for a user.
bool QueuedPrompt(int, wchar_t* entered, int capacity) {
    ++gPrompts;
    if (gEntries.empty()) return false;
    const std::wstring e = gEntries.front();
    // Taken off before the test for a cancel, so that a scripted cancel is used up too and the
    // later checks for an empty queue hold.
    gEntries.pop_front();
    if (e.empty()) return false;
    wcsncpy(entered, e.c_str(), size_t(capacity - 1));
    // wcsncpy writes no terminator when the entry has capacity - 1 characters or more.
    entered[capacity - 1] = 0;
    return true;
}

int RecordMessage(uint32_t id) {
    gShown.push_back(id);
    return IDOK;
}

// The temporary folder of the test's own while it runs, so that other test
// programs' copies are not counted.
class OwnTempFolder {
public:
    // Both variables are redirected because GetTempPathW looks at TMP first and TEMP after it. The
    // scratch member is already constructed when this body runs, so its path is valid.
    OwnTempFolder() {
        GetEnvironmentVariableW(L"TMP", savedTmp, MAX_PATH);
        GetEnvironmentVariableW(L"TEMP", savedTemp, MAX_PATH);
        SetEnvironmentVariableW(L"TMP", scratch.Path().c_str());
        SetEnvironmentVariableW(L"TEMP", scratch.Path().c_str());
    }
    ~OwnTempFolder() {
        // An empty buffer means the variable was not set before; passing null deletes it again
        // instead of leaving it empty. The scratch folder is destroyed after this body, when the
        // environment no longer points to it.
        SetEnvironmentVariableW(L"TMP", savedTmp[0] ? savedTmp : nullptr);
        SetEnvironmentVariableW(L"TEMP", savedTemp[0] ? savedTemp : nullptr);
    }
    ScratchFolder scratch;

private:
    wchar_t savedTmp[MAX_PATH + 1] = {}, savedTemp[MAX_PATH + 1] = {};
};

// Names in the temporary folder that a protected import leaves behind.
int LeftoverCopies() {
    wchar_t folder[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, folder);
    // GetTempPathW ends its result with a backslash, so the pattern is appended directly.
    std::wstring pattern = std::wstring(folder) + L"~wrd*";
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(pattern.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return 0;
    int n = 0;
    // FindFirstFileW has already delivered one match, so it is counted before asking for the next.
    do ++n;
    while (FindNextFileW(h, &found));
    FindClose(h);
    return n;
}

std::string Narrow(const std::wstring& w) {
    std::string s;
    for (wchar_t c : w) s += c < 128 ? char(c) : '?';
    return s;
}

}  // namespace

TEST(WordProtection, ProtectedFilesOpenWithTheirPasswords) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(RecordMessage);
    SetPasswordPrompt(QueuedPrompt);
    OwnTempFolder temp;
    struct Case {
        const wchar_t* file;
        const char* scheme;
        std::vector<std::wstring> entries;
        int result;
        std::vector<uint32_t> messages;
        const wchar_t* firstLine;  // null: not opened
        int paragraphs;            // -1: not checked
    };
    // The entries must match the number of prompts exactly. Three wrong passwords give -1 with
    // message 19187, a cancel gives -1 with no message, and a success shows 19186 once even after
    // a wrong first try.
    const Case cases[] = {
        {L"doc/poi_password_tika_binaryrc4.doc", "RC4", {L"tika"}, 0, {19186}, L"This is an encrypted Word 2007 File.", -1},
        {L"doc/poi_password_tika_binaryrc4.doc", "RC4", {L"wrong", L"tika"}, 0, {19186}, L"This is an encrypted Word 2007 File.", -1},
        // 16 characters typed; the writer counted 15.
        {L"doc/john_2003-Office97-2000_1234567890123456.doc", "RC4", {L"1234567890123456"}, 0, {19186},
         nullptr, -1},
        {L"doc/john_Libre-97-2000_rc4.doc", "RC4", {L"myhovercraftisf"}, 0, {19186}, nullptr, -1},
        {L"doc/john_unicode-filename.doc", "RC4", {L"password"}, 0, {19186}, nullptr, -1},
        {L"dot/john_2007-Office97-2000_rc4.dot", "RC4", {L"myhovercraftisf"}, 0, {19186}, nullptr, -1},
        // A later writer's 24-character password.
        {L"dot/john_2010-Office97-2000_rc4.dot", "RC4", {L"myhovercraftisfullofeels"}, 0, {19186}, nullptr, -1},
        {L"doc/poi_PasswordProtected.doc", "RC4", {L"a", L"b", L"c"}, -1, {19187}, nullptr, -1},
        {L"doc/poi_PasswordProtected.doc", "RC4", {L""}, -1, {}, nullptr, -1},
        // Schemes this program cannot read are refused before any prompt.
        {L"doc/john_2003-RC4-128bit-CryptoAPI.doc", "CryptoAPI", {}, -1, {16969}, nullptr, -1},
        {L"doc/john_Test-weak-XOR_myhovercraftisfullofeels.doc", "Word 97 XOR", {}, -1, {16969}, nullptr, -1},
    };
    std::printf("%-52s %-11s %-26s %6s %8s %5s  %s\n", "file", "scheme", "password", "result", "message", "paras",
                "first line");
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.file));
        gEntries.assign(c.entries.begin(), c.entries.end());
        gShown.clear();
        gPrompts = 0;
        OwnedDocument doc(NewDocument(nullptr, 0));
        const std::wstring path = WordCorpusFile(c.file);
        const int result = ImportWordDocument(doc.get(), path.c_str(), nullptr);
        std::wstring first;
        int paragraphs = 0;
        if (result == 0) {
            // The loop stops at the paragraph without a successor, so the story's last paragraph
            // is not counted: a body of three gives 2.
            for (Paragraph* p = doc->body.first; p && p->next; p = p->next) {
                // Leading empty paragraphs are passed over; the first visible text is what gets
                // compared.
                if (first.empty()) first = VisibleText(p);
                ++paragraphs;
            }
        }
        std::printf("%-52s %-11s %-26s %6d %8u %5d  %s\n", Narrow(c.file).c_str(), c.scheme,
                    Narrow(c.entries.empty() ? L"-" : c.entries.back().empty() ? L"(cancel)" : c.entries.back()).c_str(),
                    int(result), gShown.empty() ? 0u : gShown[0], paragraphs, Narrow(first.substr(0, 40)).c_str());
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.messages, gShown);
        // Null skips the text comparison, also for files that do open; those need only a paragraph
        // count above zero.
        if (c.firstLine) {
            EXPECT_EQ(std::wstring(c.firstLine), first);
        }
        if (c.result == 0) {
            EXPECT_GT(paragraphs, 0);
        }
        // A leftover entry means fewer prompts than scripted, for example when "wrong" was
        // accepted and "tika" never asked for.
        EXPECT_TRUE(gEntries.empty()) << "entries left";
        // Checked while the document is still alive: the copy must be gone once the import
        // returns, not when the document is freed.
        EXPECT_EQ(0, LeftoverCopies());
    }
    SetPasswordPrompt(nullptr);
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

// No corpus file is a Word 6/95 document with the XOR obfuscation: a
// test-only obfuscator makes one from a plain Word 6 file.
TEST(WordProtection, Word6ObfuscatedCopyOpens) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    OwnTempFolder temp;
    const ScratchFolder& scratch = temp.scratch;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(RecordMessage);
    SetPasswordPrompt(QueuedPrompt);
    const std::wstring plain = WordCorpusFile(L"doc95/poi_Word6.doc");
    const std::wstring locked = scratch.File(L"obfuscated.doc");
    ASSERT_TRUE(WriteObfuscatedWordCopy(plain, locked, "secret", 0x5A, 0xC3));
    ASSERT_EQ(0, LeftoverCopies());
    auto firstLines = [](Document* doc) {
        std::wstring s;
        int n = 0;
        for (Paragraph* p = doc->body.first; p && p->next && n < 3; p = p->next, ++n) s += VisibleText(p) + L"|";
        return s;
    };
    // The plain file goes through the same importer, so the expected text needs no fixed wording
    // here.
    OwnedDocument reference(NewDocument(nullptr, 0));
    ASSERT_EQ(0, ImportWordDocument(reference.get(), plain.c_str(), nullptr));
    const std::wstring expected = firstLines(reference.get());
    // Three paragraphs add three bars even when empty, so more than 3 characters proves that there
    // is real text to compare.
    ASSERT_GT(expected.size(), 3u);

    gEntries = {L"wrong", L"secret"};
    gShown.clear();
    OwnedDocument doc(NewDocument(nullptr, 0));
    EXPECT_EQ(0, ImportWordDocument(doc.get(), locked.c_str(), nullptr));
    EXPECT_EQ(std::vector<uint32_t>{19186}, gShown);  // full access: no change password
    EXPECT_EQ(expected, firstLines(doc.get()));
    EXPECT_EQ(0, LeftoverCopies());

    gEntries = {L"a", L"b", L"c"};
    gShown.clear();
    OwnedDocument refused(NewDocument(nullptr, 0));
    EXPECT_EQ(-1, ImportWordDocument(refused.get(), locked.c_str(), nullptr));
    EXPECT_EQ(std::vector<uint32_t>{19187}, gShown);
    EXPECT_EQ(0, LeftoverCopies());
    SetPasswordPrompt(nullptr);
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

// No corpus file has a change password: poi_simple gets one, as
// associated string 17 of a string table appended to its table stream,
// with fWriteReservation set.
TEST(WordProtection, ChangePasswordGrantsFullAccess) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    ScratchFolder scratch;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(RecordMessage);
    SetPasswordPrompt(QueuedPrompt);
    const std::wstring locked = scratch.File(L"reserved.doc");
    ASSERT_TRUE(WriteDamagedWordCopy(WordCorpusFile(L"doc/poi_simple.doc"), locked, SimpleDocumentModifyPassword(L"change")));
    struct Case {
        const char* name;
        std::vector<std::wstring> entries;
        std::vector<uint32_t> messages;
        bool full;
    };
    // Failing here does not stop the import, unlike a wrong open password: the document loads
    // without full access. "change!" begins with the right password, so a comparison of the prefix
    // alone would wrongly accept it.
    const Case cases[] = {
        {"right on the second try", {L"wrong", L"change"}, {19186}, true},
        {"three wrong entries", {L"a", L"b", L"change!"}, {}, false},
        {"cancelled", {L""}, {19185}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gEntries.assign(c.entries.begin(), c.entries.end());
        gShown.clear();
        OwnedDocument doc(NewDocument(nullptr, 0));
        ASSERT_EQ(0, ImportWordDocument(doc.get(), locked.c_str(), nullptr));
        EXPECT_EQ(c.messages, gShown);
        DocumentProtection* protection = GetDocumentProtection(doc.get());
        EXPECT_TRUE(HasModifyPassword(protection));
        EXPECT_FALSE(HasOpenPassword(protection));
        // The access flag and the document's read-only state must agree: full access leaves it
        // changeable, anything less makes it read-only.
        EXPECT_EQ(c.full, (protection->access & kAccessFull) != 0);
        EXPECT_EQ(!c.full, doc->readOnly != 0) << "opened read-only, yet changeable";
        EXPECT_TRUE(HasDocumentAccess(protection));  // read at least
        EXPECT_TRUE(gEntries.empty());
        ASSERT_NE(nullptr, doc->body.first);
        EXPECT_FALSE(VisibleText(doc->body.first).empty());
    }
    SetPasswordPrompt(nullptr);
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

// The entered passwords leave no trace in the record, however long they
// were, and the record grants full access only.
TEST(WordProtection, ClearedPasswordRecordKeepsNothing) {
    PasswordRecord record;
    // Filled with a nonzero pattern so that characters the clearing misses show up. After "tika"
    // and its terminator, the elements from index 5 on still hold 0x5A5A, which clearing only up
    // to the string's end would leave behind.
    std::memset(&record, 0x5A, sizeof record);
    wcscpy(record.openPassword, L"myhovercraftisfullofeels");
    wcscpy(record.modifyPassword, L"tika");
    record.flags = kAccessOpenPassword | kAccessRead;
    ClearPasswordRecord(&record);
    // The bound is inclusive, so the slot after the longest password is checked as well.
    for (int i = 0; i <= kMaxWordPasswordChars; ++i) {
        ASSERT_EQ(0, record.openPassword[i]) << i;
        ASSERT_EQ(0, record.modifyPassword[i]) << i;
    }
    // Compared as a whole value: the open-password and read flags set above must be gone, not
    // merely joined by full access.
    EXPECT_EQ(kAccessFull, record.flags);
    // A null record must be accepted; returning from the call is the whole check.
    ClearPasswordRecord(nullptr);
}
