// Index-entry fields (building, the shown prefix and its cut to the text
// area) and the document's sorted string list in case-folded order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/field_record.h"
#include "view/document_life.h"
#include "services/language_file.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "docstruct/index_entries.h"

namespace {

struct DocPtr {
    Document* doc = NewDocument(nullptr, 0);
    ~DocPtr() { FreeDocument(doc); }
};

// A language file whose index-entry format is the given one.
class EntryTexts {
public:
    explicit EntryTexts(const char* format) {
        LanguageFileBuilder file;
        file.AddString(18445, "454");
        file.AddString(16282, format);
        WriteBytesFile(folder.File(L"qlv_us.dwr"), file.Build());
        scope = std::make_unique<LanguageFolderScope>(folder.Path());
        loaded = OpenLanguageResourceFile(1033, L"454", kBuildCheckTextId) == 1;
    }
    bool loaded = false;

private:
    ScratchFolder folder;
    std::unique_ptr<LanguageFolderScope> scope;
};

std::wstring Shown(const wchar_t* text) { return text ? std::wstring(text) : L"(none)"; }

}  // namespace

TEST(IndexEntries, MakeNameEscapeCutsTheNameAndNeedsItsRoom) {
    std::vector<uint16_t> buffer(80, 0xABCD);
    int room = 71;
    EXPECT_EQ(MakeNameEscape(buffer.data(), &room, L"x"), 0);
    EXPECT_EQ(room, 72);
    EXPECT_EQ(buffer[0], 0xABCD);  // nothing written

    const std::wstring fifty(50, L'n');
    room = 80;
    ASSERT_EQ(MakeNameEscape(buffer.data(), &room, fifty.c_str()), 1);
    EXPECT_EQ(room, 72);
    EXPECT_TRUE(IsFieldRecordSound(buffer.data(), 72));
    EXPECT_EQ(FieldType(buffer.data()), kFieldNamedItem);
    wchar_t name[64];
    EXPECT_EQ(CopyEscapeText(buffer.data(), name, 64), 44);
    EXPECT_EQ(std::wstring(name), fifty.substr(0, 44));
    EXPECT_EQ(CopyEscapeText(buffer.data(), nullptr, 0), 44);
    EXPECT_EQ(CopyEscapeText(buffer.data(), name, 5), 4);  // cut to the caller's room
    EXPECT_EQ(buffer[72], 0xABCD);
}

TEST(IndexEntries, ThePrefixComesAndGoesWithTheDisplayOptionAndStaysInsideTheRecord) {
    // A long prefix and a full name exceed the 63 characters of the text
    // area: the text is cut there and the record's tail stays whole.
    EntryTexts texts("Index entry for the word: %s!");
    ASSERT_TRUE(texts.loaded);
    DocPtr d;
    const std::wstring name(44, L'w');
    std::vector<uint16_t> text(72 + 4, 0x5A5A);
    int room = 72;
    ASSERT_EQ(MakeNameEscape(text.data(), &room, name.c_str()), 1);
    Paragraph para{};
    Story* story = &d.doc->body;

    d.doc->optionsA &= uint16_t(~0x80);
    EXPECT_EQ(Shown(IndexEntryFieldText(story, &para, text.data(), 1)), L"(none)");
    EXPECT_NE(para.flags & 0x200, 0);

    d.doc->optionsA |= 0x80;
    const std::wstring prefix = L"Index entry for the word: ";
    const std::wstring shown = Shown(IndexEntryFieldText(story, &para, text.data(), 1));
    EXPECT_EQ(shown, (prefix + name).substr(0, 63));
    EXPECT_TRUE(IsFieldRecordSound(text.data(), 72)) << "the tail was overwritten";
    for (int i = 72; i < 76; ++i) EXPECT_EQ(text[size_t(i)], 0x5A5A);
    // Without refresh the stored text stays as it is.
    EXPECT_EQ(Shown(IndexEntryFieldText(story, &para, text.data(), 0)), shown);

    // Hidden again: the name comes back from behind the prefix.
    d.doc->optionsA &= uint16_t(~0x80);
    EXPECT_EQ(Shown(IndexEntryFieldText(story, &para, text.data(), 1)), L"(none)");
    d.doc->optionsA |= 0x80;
    wchar_t back[64];
    CopyEscapeText(text.data(), back, 64);
    const std::wstring kept = std::wstring(back);
    EXPECT_EQ(kept, name.substr(0, 63 - prefix.size()));

    // A short name is shown whole with the format's text after it.
    room = 72;
    ASSERT_EQ(MakeNameEscape(text.data(), &room, L"apple"), 1);
    EXPECT_EQ(Shown(IndexEntryFieldText(story, &para, text.data(), 1)), prefix + L"apple!");
    CopyEscapeText(text.data(), back, 64);
    EXPECT_STREQ(back, L"apple");

    // A record too short for an index entry shows nothing and is not read.
    uint16_t shortRecord[12];
    BuildFieldRecord(shortRecord, 12, kFieldNamedItem);
    EXPECT_EQ(IndexEntryFieldText(story, &para, shortRecord, 1), nullptr);
}

TEST(IndexEntries, SortedStringListIsCaseFolded) {
    DocPtr d;
    for (const wchar_t* w : {L"Gamma", L"alpha"}) ASSERT_GE(FindOrAddDocumentString(d.doc, w), 0);
    int position = -9;
    EXPECT_EQ(FindSortedString(&d.doc->strings, L"beta", &position), -1);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(FindSortedString(&d.doc->strings, L"GAMMA", &position), 1);
    EXPECT_EQ(FindSortedString(&d.doc->strings, L"zeta", &position), -1);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(FindSortedString(&d.doc->strings, L"Aardvark", &position), -1);
    EXPECT_EQ(position, 0);

    EXPECT_EQ(FindOrAddDocumentString(d.doc, L"Beta"), 1);
    EXPECT_EQ(FindOrAddDocumentString(d.doc, L"ALPHA"), 0);  // found, not added
    for (int i = 0; i < 30; ++i) ASSERT_GE(FindOrAddDocumentString(d.doc, (L"w" + std::to_wstring(i)).c_str()), 0);
    ASSERT_EQ(d.doc->strings.count, 33);
    for (int i = 1; i < d.doc->strings.count; ++i)
        EXPECT_LT(_wcsicmp(d.doc->strings.strings[i - 1], d.doc->strings.strings[i]), 0) << i;
}
