// Footnotes and endnotes of imported Word files: the reference records in
// the text, the note frames and their texts starting with the mark.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "dialogs/message_box.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/field_record.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "nativefmt/load_dispatch.h"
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
