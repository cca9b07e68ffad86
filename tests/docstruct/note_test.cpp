// Notes and their marks: mark texts by numbering style, numbering in the
// order of the marks (custom marks take no number), renumbering after marks
// are inserted and deleted, previews, the search for the next mark, and the
// note travelling with its mark when text is copied.
#include <gtest/gtest.h>

#include <string>

#include "base/memory.h"
#include "docmodel/copy_between_documents.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docmodel/undo_records.h"
#include "docstruct/bookmark.h"
#include "docstruct/field_record.h"
#include "docstruct/note.h"
#include "view/view_refresh.h"
#include "view/document_life.h"
#include "services/shell_text.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/marks_fixtures.h"
#include "tests/support/whole_layout.h"
#include "view/view_cursor.h"

namespace {

std::wstring Number(int number, int style) {
    wchar_t out[kNoteMarkTextUnits] = {};
    FormatNoteNumber(number, style, out, kNoteMarkTextUnits);
    return out;
}

std::wstring MarkOf(Paragraph* para, int nth) {
    uint16_t* record = FieldAt(para, kFieldNoteMark, nth);
    return record ? FieldTextAt(record, kNoteMarkTextUnit) : L"(none)";
}

std::wstring Preview(Document* doc, const InlineObject* note, int capacity = 50) {
    wchar_t out[64] = {};
    NotePreviewText(doc, note, out, capacity);
    return out;
}

}  // namespace

TEST(NoteMarks, NumbersByNumberingStyle) {
    struct Case {
        int number, style;
        const wchar_t* text;
    } cases[] = {
        {1, kNoteSymbols, L"*"},       {2, kNoteSymbols, L"\x2020"},        {3, kNoteSymbols, L"\x2021"},
        {4, kNoteSymbols, L"\x00A7"},  {5, kNoteSymbols, L"**"},            {6, kNoteSymbols, L"\x2020\x2020"},
        {28, kNoteLowerLetter, L"b"},  {27, kNoteUpperLetter, L"A"},        {14, kNoteLowerRoman, L"xiv"},
        {14, kNoteUpperRoman, L"XIV"}, {12, kNoteArabic, L"12"},            {0, kNoteSymbols, L"0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, Number(c.number, c.style)) << c.number << " style " << c.style;
    // Symbols repeat at most 29 times, within the mark's room.
    EXPECT_EQ(29u, Number(4 * 28 + 1, kNoteSymbols).size());
}

TEST(NoteMarks, BuiltMarksAreCustomOnlyWithVisibleText) {
    MarksDocument m;
    ASSERT_TRUE(m.language.loaded);
    FrameObject* note = m.NewNote(L"text");
    std::vector<uint16_t> units = m.NoteMark(note, L" 7");
    ASSERT_EQ(size_t(kNoteMarkTextLength), units.size());
    EXPECT_EQ(kEscFormat, units[0]);
    const uint16_t* record = units.data() + 4;
    ASSERT_TRUE(IsFieldRecordSound(record, kNoteMarkFieldUnits));
    EXPECT_EQ(1, FieldByte(record, kNoteCustomByte));
    EXPECT_EQ(1, FieldByte(record, kNoteReferenceByte));
    EXPECT_STREQ(L" 7", FieldTextAt(record, kNoteMarkTextUnit));
    EXPECT_EQ(note, NoteOfMark(m.doc, record));
    EXPECT_EQ(0x8000, units[kNoteMarkTextLength - 2]) << "the closing instruction ends the style";

    FrameObject* other = m.NewNote(L"text");
    units = m.NoteMark(other, L"   ");
    record = units.data() + 4;
    EXPECT_EQ(0, FieldByte(record, kNoteCustomByte));
    EXPECT_STREQ(L"*", FieldTextAt(record, kNoteMarkTextUnit));
    // The note-reference style exists once, raised and smaller.
    const int style = GetNoteReferenceStyle(m.doc);
    ASSERT_GE(style, 0);
    EXPECT_EQ(style, units[2]);
    EXPECT_EQ(20, m.doc->charFormats.items[style].baselineShift);
    EXPECT_EQ(80, m.doc->charFormats.items[style].raisedSize);
    const int styles = m.doc->charStyles.count;
    EXPECT_EQ(style, GetNoteReferenceStyle(m.doc));
    EXPECT_EQ(styles, m.doc->charStyles.count);
    // A mark text of 30 characters is cut so that it stays terminated.
    units = m.NoteMark(other, L"abcdefghijklmnopqrstuvwxyz1234");
    EXPECT_EQ(size_t(kNoteMarkTextMax), std::wstring(FieldTextAt(units.data() + 4, kNoteMarkTextUnit)).size());
    // The last notes' marks were never put into text: free them here.
    FreeInlineObject(m.doc, note);
    FreeInlineObject(m.doc, other);
}

TEST(NoteMarks, NumberedInOrderCustomMarksTakeNoNumber) {
    MarksDocument m;
    FrameObject* a = m.NewNote(L"first");
    FrameObject* b = m.NewNote(L"custom");
    FrameObject* c = m.NewNote(L"second");
    Paragraph* para = m.Add(Concat({Units(L"x"), m.NoteMark(a), Units(L"y"), m.NoteMark(b, L"\x2020"), m.NoteMark(c)}));
    LayOutWholeDocument(m.doc);

    EXPECT_EQ(L"1", MarkOf(para, 0));
    EXPECT_EQ(L"\x2020", MarkOf(para, 1));
    EXPECT_EQ(L"2", MarkOf(para, 2));
    EXPECT_EQ(1, a->number);
    EXPECT_EQ(2, c->number);
    EXPECT_NE(0, b->flags & kNoteCustomMark);
    EXPECT_EQ(3, PlacedNoteCount(m.doc));
    EXPECT_EQ(0, PendingNoteCount(m.doc));
    EXPECT_EQ(2, IndexOfPlacedNote(m.doc, c));
    EXPECT_EQ(2, FieldWord(FieldAt(para, kFieldNoteMark, 2), kNoteListIndexByte));
    // The mark at the start of each note repeats its number.
    EXPECT_EQ(L"2", MarkOf(c->story->first, 0));
    // Every referring mark's note has a name to be referred to by.
    EXPECT_NE(L'\0', a->name[0]);
    EXPECT_EQ(a, FindNoteByName(m.doc, a->name));
    // In the letter style the same marks read a and b.
    SetNoteNumberingStyle(m.doc, kNoteLowerLetter);
    LayOutWholeDocument(m.doc);
    EXPECT_EQ(L"b", MarkOf(para, 2));
}

TEST(NoteMarks, RenumberedAfterMarksAreInsertedAndDeleted) {
    MarksDocument m;
    FrameObject* a = m.NewNote(L"a");
    FrameObject* b = m.NewNote(L"b");
    Paragraph* para = m.Add(Concat({Units(L"one "), m.NoteMark(a), Units(L" two "), m.NoteMark(b)}));
    LayOutWholeDocument(m.doc);
    ASSERT_EQ(L"|one [N 1] two [N 2]", m.Text());

    // A new note before both: it takes number 1, the others move up.
    FrameObject* fresh = m.NewNote(L"new");
    const std::vector<uint16_t> mark = m.NoteMark(fresh);
    m.Place(para, 0);
    ASSERT_TRUE(InsertText(m.view, mark.data(), int(mark.size()), nullptr, 0));
    LayOutWholeDocument(m.doc);
    EXPECT_EQ(L"|[N 1]one [N 2] two [N 3]", m.Text());
    EXPECT_EQ(3, b->number);

    // Deleting a mark frees its note and renumbers the rest.
    const int at = FieldOffset(para, kFieldNoteMark, 1);
    ASSERT_GE(at, 0);
    const uint32_t handle = HandleAt(para->text + at + kNoteObjectUnit);
    ASSERT_EQ(a, ObjectFromHandle(m.doc, handle));
    const std::wstring name = a->name;
    m.Place(para, at);
    ASSERT_TRUE(DeleteCharacter(m.view, nullptr));
    EXPECT_EQ(nullptr, ObjectFromHandle(m.doc, handle)) << "the note went with its mark";
    // Before layout runs again the freed note has left the lists.
    for (int i = 0; i < PlacedNoteCount(m.doc); ++i)
        EXPECT_TRUE(PlacedNoteAt(m.doc, i) == b || PlacedNoteAt(m.doc, i) == fresh) << i;
    EXPECT_EQ(nullptr, FindNoteByName(m.doc, name.c_str()));
    int count = 0;
    FreeMem(ListNotePreviews(m.doc, &count));
    EXPECT_EQ(PlacedNoteCount(m.doc), count);
    LayOutWholeDocument(m.doc);
    EXPECT_EQ(L"|[N 1]one  two [N 2]", m.Text());
    EXPECT_EQ(2, PlacedNoteCount(m.doc));
    EXPECT_EQ(2, b->number);

    // A document reset empties the lists with everything else, and the undo
    // steps, whose copies lived in the old content's memory, go with it.
    ASSERT_NE(nullptr, NextUndoEntryOfDocument(nullptr, m.doc));
    ASSERT_TRUE(ResetDocument(m.doc, nullptr));
    EXPECT_EQ(0, PlacedNoteCount(m.doc));
    EXPECT_EQ(nullptr, PlacedNoteAt(m.doc, 0));
    EXPECT_EQ(nullptr, NextUndoEntryOfDocument(nullptr, m.doc));
}

TEST(NoteMarks, PreviewsStartWithTheMarkOrTheNumber) {
    MarksDocument m;
    FrameObject* marked = m.NewNote(L"see above");
    FrameObject* plain = m.NewNote(L"plain words", false);
    FrameObject* longer = m.NewNote(L"a text that is far too long to be shown whole in a list");
    m.Add(Concat({m.NoteMark(plain), m.NoteMark(longer), m.NoteMark(marked)}));
    LayOutWholeDocument(m.doc);

    EXPECT_EQ(L"3) see above", Preview(m.doc, marked));
    EXPECT_EQ(L"1) plain words", Preview(m.doc, plain));
    const std::wstring cut = Preview(m.doc, longer, 20);
    EXPECT_EQ(L"2) a text that i...", cut);
    EXPECT_EQ(19u, cut.size());

    int count = 0;
    wchar_t** previews = ListNotePreviews(m.doc, &count);
    ASSERT_EQ(3, count);
    EXPECT_STREQ(L"1) plain words", previews[0]);
    EXPECT_STREQ(L"3) see above", previews[2]);
    FreeMem(previews);
}

TEST(NoteMarks, NextNoteStepsThroughTheMarksAndSaysWhenThereAreNoMore) {
    MarksDocument m;
    FrameObject* a = m.NewNote(L"a");
    FrameObject* b = m.NewNote(L"b");
    Paragraph* first = m.Add(Concat({Units(L"ab"), m.NoteMark(a)}));
    // A frame between the two holds a third mark in its text.
    FrameObject* frame = CreateFrameObject(m.doc, nullptr, kObjectInText, 0);
    FrameObject* c = m.NewNote(L"c");
    Paragraph* inFrame = AppendTestParagraph(m.doc, frame->story, Concat({Units(L"in"), m.NoteMark(c)}));
    inFrame->flags |= kParaOwnsEscapes;
    m.Add(Concat({Units(L"f"), ObjectEscape(RegisterObjectHandle(m.doc, frame))}));
    Paragraph* second = m.Add(Concat({Units(L"c"), m.NoteMark(b)}));
    LayOutWholeDocument(m.doc);
    MessageBoxRecorder boxes;

    m.Place(first, 0);
    ASSERT_EQ(1, GoToNextNote(m.view, 0, nullptr));
    EXPECT_EQ(first, m.view->cursor.pos.paragraph);
    EXPECT_EQ(first, m.view->anchor.pos.paragraph);
    const int at = FieldOffset(first, kFieldNoteMark);
    EXPECT_EQ(at, std::min<int>(m.view->cursor.pos.offset, m.view->anchor.pos.offset)) << "the mark is selected";
    ASSERT_EQ(1, GoToNextNote(m.view, 0, nullptr));
    EXPECT_EQ(inFrame, m.view->cursor.pos.paragraph) << "into the frame's text";
    ASSERT_EQ(1, GoToNextNote(m.view, 0, nullptr));
    EXPECT_EQ(second, m.view->cursor.pos.paragraph) << "and out again";
    EXPECT_EQ(0, GoToNextNote(m.view, 0, nullptr));
    ASSERT_EQ(1u, boxes.ids().size());
    EXPECT_EQ(16977u, boxes.ids()[0]);

    // Backwards from the frame's paragraph finds the first mark; with data
    // the caret enters the note.
    m.Place(second->prev, 0);
    int data = 1;
    ASSERT_EQ(1, GoToNextNote(m.view, 1, &data));
    EXPECT_EQ(a->story->first, m.view->cursor.pos.paragraph);
    // Going to a note by its place in the list, its text or its mark.
    ASSERT_EQ(b, PlacedNoteAt(m.doc, 2)) << "placed in document order, the frame's mark second";
    EXPECT_EQ(2, c->number);
    ASSERT_EQ(1, GoToNote(m.view, 2, 0));
    EXPECT_EQ(second, m.view->cursor.pos.paragraph);
    EXPECT_EQ(FieldOffset(second, kFieldNoteMark), m.view->cursor.pos.offset);
    ASSERT_EQ(1, GoToNote(m.view, 2, 1));
    EXPECT_EQ(b->story->first, m.view->cursor.pos.paragraph);
    EXPECT_EQ(0, GoToNote(m.view, 5, 1));
}

TEST(NoteMarks, CopiedMarksCarryACopyOfTheirNote) {
    MarksDocument source;
    FrameObject* note = source.NewNote(L"original");
    Paragraph* para = source.Add(Concat({Units(L"t"), source.NoteMark(note)}));
    LayOutWholeDocument(source.doc);

    MarksDocument target;
    Paragraph* copy = CopyParagraph(target.doc, source.doc, para, 0);
    ASSERT_NE(nullptr, copy);
    InlineObject* copied = NoteOfMark(target.doc, FieldAt(copy, kFieldNoteMark));
    ASSERT_NE(nullptr, copied);
    EXPECT_NE(static_cast<InlineObject*>(note), copied);
    EXPECT_EQ(L"original", Preview(target.doc, copied).substr(3));
    FreeParagraph(target.doc, copy);

    // The payload operation itself: a copy into the target, list index and
    // number cleared; a mark inside a note stays as it is.
    std::vector<uint16_t> units = source.NoteMark(source.NewNote(L"x"));
    uint16_t* record = units.data() + 4;
    SetFieldWord(record, kNoteListIndexByte, 3);
    SetFieldWord(record, kNoteNumberByte, 4);
    ASSERT_EQ(1, CopyNoteMarkObject(source.doc, target.doc, record + kFieldHeadUnits, 0));
    EXPECT_EQ(0, FieldWord(record, kNoteListIndexByte));
    EXPECT_EQ(0, FieldWord(record, kNoteNumberByte));
    InlineObject* made = NoteOfMark(target.doc, record);
    ASSERT_NE(nullptr, made);
    ReleaseNoteMark(target.doc, record + kFieldHeadUnits);
    EXPECT_EQ(0, FieldByte(record, kNoteReferenceByte));
    EXPECT_EQ(nullptr, NoteOfMark(target.doc, record));
    SetFieldByte(record, kNoteReferenceByte, 1);
    EXPECT_EQ(0, CopyNoteMarkObject(source.doc, target.doc, record + kFieldHeadUnits, 0))
        << "a referring mark without its note";
}

TEST(NoteMarks, PastedNotesNamedLikeExistingOnesAreRenamed) {
    MarksDocument m;
    FrameObject* a = m.NewNote(L"a");
    Paragraph* para = m.Add(m.NoteMark(a));
    LayOutWholeDocument(m.doc);
    FrameObject* b = m.NewNote(L"b");
    CopyWideText(b->name, a->name, kObjectNameUnits);
    Paragraph* pasted = m.Add(m.NoteMark(b));
    EXPECT_EQ(1, ResolvePastedNames(m.doc, pasted));
    EXPECT_NE(std::wstring(a->name), std::wstring(b->name));
    EXPECT_EQ(0, ResolvePastedNames(m.doc, para));
}

TEST(NoteMarks, MarksReadFromFilesAreTakenSafely) {
    MarksDocument m;
    // A mark whose handle names an object that is no note, one whose text
    // fills its whole area, and records too short for their type.
    InlineObject* box = NewInlineObject(m.doc, kObjectCheckBox, 0, kObjectInText);
    std::vector<uint16_t> notNote = m.NoteMark(nullptr);
    uint16_t* record = notNote.data() + 4;
    SetHandleAt(record + kNoteObjectUnit, RegisterObjectHandle(m.doc, box));
    SetFieldByte(record, kNoteReferenceByte, 1);
    std::vector<uint16_t> full = m.NoteMark(nullptr, L"x");
    for (int i = 0; i < kNoteMarkTextUnits; ++i) full[4 + kNoteMarkTextUnit + i] = L'z';
    const std::vector<uint16_t> shortMark = FieldEscape(kFieldNoteMark, {1, 0, 0});
    const std::vector<uint16_t> shortBookmark = FieldEscape(kFieldBookmark, {0, 0, 0, L'a', 0});
    Paragraph* para = m.Add(Concat({notNote, full, shortMark, shortBookmark, Units(L"end")}));
    EXPECT_EQ(nullptr, NoteOfMark(m.doc, FieldAt(para, kFieldNoteMark, 0)));
    wchar_t* text = GetNoteMarkText(&m.doc->body, para, FieldAt(para, kFieldNoteMark, 1), true);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(size_t(kNoteMarkTextMax), wcslen(text)) << "ended inside its area";
    EXPECT_EQ(nullptr, FieldAt(para, kFieldNoteMark, 2)) << "a record too short for its type is not one";

    LayOutWholeDocument(m.doc);
    EXPECT_EQ(L"|end", m.Text()) << "layout drops marks without their note and records too short for their type";
    EXPECT_EQ(0, PlacedNoteCount(m.doc));
    EXPECT_EQ(0, m.doc->bookmarkCount);
    FreeInlineObject(m.doc, box);
}
