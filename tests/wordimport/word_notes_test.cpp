// Footnotes and endnotes of imported Word files: the reference records in
// the text, the note frames and their texts starting with the mark.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "dialogs/message_box.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "nativefmt/load_dispatch.h"
#include "tests/support/scratch_files.h"
#include "tests/support/shell_language_builder.h"
#include "tests/wordimport/word_test_support.h"

namespace {

struct NoteSeen {
    bool reference;
    const InlineObject* note;
};

// The note-mark records of a story in text order.
std::vector<NoteSeen> NoteMarks(const Document* doc, const Story* story) {
    std::vector<NoteSeen> out;
    for (Paragraph* p = story ? story->first : nullptr; p && p->next; p = p->next)
        for (int i = 0; i < p->length;) {
            const int n = EscapeUnitsAt(p->text, i);
            if (p->text[i] == kEscField && n == kNoteMarkFieldUnits && FieldType(p->text + i) == kFieldNoteMark)
                out.push_back({FieldByte(p->text + i, kNoteReferenceByte) == 1, NoteOfMark(doc, p->text + i)});
            i += n > 0 ? n : 1;
        }
    return out;
}

std::wstring StoryText(const Story* story) {
    std::wstring s;
    for (Paragraph* p = story ? story->first : nullptr; p && p->next; p = p->next) {
        if (!s.empty()) s += L'|';
        s += VisibleText(p);
    }
    return s;
}

}  // namespace

// Expected values were read from each file's note reference and text plexes.
TEST(WordNotes, FootnotesAndEndnotes) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    struct Case {
        const wchar_t* file;
        std::vector<std::wstring> notes;  // each note's text after its mark, in text order
        const wchar_t* revised;           // inserted text of a note with tracked changes, or null
    };
    const Case cases[] = {
        // One automatic footnote at 10 and one endnote at 11.
        {L"doc/poi_footnote.doc", {L"\tTestFootnote", L"\tTestEndnote"}, nullptr},
        {L"doc/lo_changes-in-footnote.doc",
         {L"\tLorem ipsum dolor sit amet, consectetur adipiscing elit. Pellentesque elit newly added text here tortor, "
          L"auctor eu viverra sit amet, iaculis et leo. Duis. "},
         L"newly added"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file, c.file + wcslen(c.file)));
        int32_t result = 0;
        OwnedDocument doc = LoadAsWord(WordCorpusFile(c.file), &result);
        ASSERT_EQ(1, result);
        // The line above the notes is Word's: two inches from the text's left.
        const Section& first = doc->sections.items[0];
        EXPECT_EQ(2400, first.pageWidth - first.marginLeft - first.marginRight - doc->notes.distances[0] -
                            doc->notes.distances[2]);
        EXPECT_EQ(1, doc->notes.separator.type);
        const std::vector<NoteSeen> refs = NoteMarks(doc.get(), &doc->body);
        ASSERT_EQ(c.notes.size(), refs.size());
        for (size_t i = 0; i < refs.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(refs[i].reference);
            ASSERT_NE(nullptr, refs[i].note);
            EXPECT_EQ(kObjectNote | kObjectInText, refs[i].note->flags & (kObjectNote | kObjectInText));
            const Story* story = AsFrame(refs[i].note)->story;
            // The note's text starts with its own mark, which names the same note.
            const std::vector<NoteSeen> own = NoteMarks(doc.get(), story);
            ASSERT_EQ(1u, own.size());
            EXPECT_FALSE(own[0].reference);
            EXPECT_EQ(refs[i].note, own[0].note);
            EXPECT_EQ(c.notes[i], StoryText(story));
            if (c.revised) {
                EXPECT_NE(std::wstring::npos, StoryText(story).find(c.revised));
                // The file's only tracked changes (a deletion and the
                // insertion) lie in the note: its text keeps both.
                int inserted = 0, deleted = 0;
                for (int k = 0; k < doc->charFormats.count; ++k) {
                    inserted += doc->charFormats.items[k].insertionRevision > 0;
                    deleted += doc->charFormats.items[k].deletionRevision > 0;
                }
                EXPECT_GT(inserted, 0);
                EXPECT_GT(deleted, 0);
            }
        }
    }
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

// A footnote and an endnote written by the Word writer come back each of
// its own kind, with its own text and numbering, in both Word versions.
TEST(WordNotes, WrittenNotesKeepTheirKind) {
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    ScratchFolder folder;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    int32_t result = 0;
    OwnedDocument doc = LoadAsWord(WordCorpusFile(L"doc/poi_footnote.doc"), &result);
    ASSERT_EQ(1, result);
    // Numbering of each kind's own: footnotes in upper-case Roman from 4,
    // endnotes in capitals restarting every section at the section's end.
    doc->notes.numberFormat = kNoteUpperRoman;
    doc->notes.firstNumber = 4;
    doc->endnotes.numberFormat = kNoteUpperLetter;
    doc->endnotes.restart = 2;
    doc->endnotes.placement = kNotesAtSectionEnd;
    for (int type : {2, 13}) {
        SCOPED_TRACE(type);
        const std::wstring path = folder.File(type == 2 ? L"notes97.doc" : L"notes6.doc");
        ASSERT_EQ(1, WriteWordFile(doc.get(), path, type));
        OwnedDocument back = LoadAsWord(path, &result);
        ASSERT_EQ(1, result);
        const std::vector<NoteSeen> refs = NoteMarks(back.get(), &back->body);
        ASSERT_EQ(2u, refs.size());
        ASSERT_NE(nullptr, refs[0].note);
        ASSERT_NE(nullptr, refs[1].note);
        EXPECT_FALSE(IsEndnote(refs[0].note));
        EXPECT_TRUE(IsEndnote(refs[1].note));
        EXPECT_EQ(L"\tTestFootnote", StoryText(AsFrame(refs[0].note)->story));
        EXPECT_EQ(L"\tTestEndnote", StoryText(AsFrame(refs[1].note)->story));
        const NoteSettings foot = NoteSettingsOf(back.get(), refs[0].note), end = NoteSettingsOf(back.get(), refs[1].note);
        EXPECT_EQ(kNoteUpperRoman, foot.numberFormat);
        EXPECT_EQ(4, foot.firstNumber);
        EXPECT_EQ(kNoteUpperLetter, end.numberFormat);
        EXPECT_EQ(1, end.firstNumber);
        EXPECT_EQ(2, end.restart);
        EXPECT_EQ(kNotesAtSectionEnd, end.placement);
    }
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}
