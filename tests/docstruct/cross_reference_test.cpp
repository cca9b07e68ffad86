// Cross-references to bookmarks, notes and named objects: what they show,
// the "not found" text when the target goes and its return, the code text,
// and references that keep resolving while the text around their targets
// is edited.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "base/memory.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/numbering.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docmodel/undo_records.h"
#include "docstruct/bookmark.h"
#include "docstruct/cross_reference.h"
#include "docstruct/field_record.h"
#include "docstruct/note.h"
#include "view/view_refresh.h"
#include "services/language_file.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/marks_fixtures.h"
#include "tests/support/whole_layout.h"
#include "view/view_cursor.h"

namespace {

std::wstring ResultOf(uint16_t* record) { return FieldTextAt(record, kReferenceResultUnit); }

// Reads the message from the language strings, so the tests hold whatever its wording is. The
// buffer starts zeroed, so a lookup that writes nothing yields no text.
std::wstring NotFoundText() {
    wchar_t text[100] = {};
    GetLanguageString(17108, text, 100);
    return text;
}

}  // namespace

TEST(ReferenceRecord, BuilderStoresKindShowAndACutName) {
    uint16_t record[kReferenceFieldUnits];
    // The size is capacity on the way in and need on the way out: 10 units are too few, so the
    // call returns 0 and reports kReferenceFieldUnits.
    int size = 10;
    EXPECT_EQ(0, MakeReferenceField(record, &size, kReferenceNote, kReferenceShowText, L"n"));
    EXPECT_EQ(kReferenceFieldUnits, size);
    size = kReferenceFieldUnits;
    // Forty-five letters are cut to 39, which keeps the zero that ends the name.
    const std::wstring longName(45, L'q');
    ASSERT_EQ(1, MakeReferenceField(record, &size, kReferenceNote, kReferenceShowText, longName.c_str()));
    EXPECT_TRUE(IsFieldRecordSound(record, kReferenceFieldUnits));
    EXPECT_EQ(kFieldReference, FieldType(record));
    EXPECT_EQ(kReferenceNote, FieldByte(record, kReferenceKindByte));
    EXPECT_EQ(kReferenceShowText, FieldByte(record, kReferenceShowByte));
    EXPECT_EQ(39u, wcslen(FieldTextAt(record, kReferenceNameUnit)));
    EXPECT_EQ(L"1", ResultOf(record)) << "a new reference shows 1 until refreshed";
    EXPECT_EQ(0, FieldByte(record, kReferenceStateByte));
}

TEST(References, BookmarkReferenceGoesAndComesBackWithItsTarget) {
    MarksDocument m;
    ASSERT_TRUE(m.language.loaded);
    m.Add(Concat({Units(L"here"), m.Bookmark(L"place")}));
    Paragraph* para = m.Add(Concat({Units(L"see page "), m.Reference(kReferenceBookmark, kReferenceShowPage, L"place")}));
    uint16_t* record = FieldAt(para, kFieldReference);

    ASSERT_EQ(1, LayOutWholeDocument(m.doc));
    EXPECT_EQ(L"1", ResultOf(record));
    EXPECT_EQ(0, FieldByte(record, kReferenceStateByte));
    // The return value tells whether the refresh changed anything: 0 here, 1 once the target has
    // been renamed.
    EXPECT_EQ(0, RefreshReferenceField(m.doc, &m.doc->body, para, record)) << "nothing changed the second time";

    // Renaming takes the target away without touching the reference, which still looks for
    // "place". Renaming back makes it resolve again and must also clear the not-found state.
    ASSERT_EQ(1, RenameBookmark(m.doc, L"place", L"elsewhere"));
    EXPECT_EQ(1, RefreshReferenceField(m.doc, &m.doc->body, para, record));
    EXPECT_EQ(NotFoundText(), ResultOf(record));
    EXPECT_EQ(kReferenceNotFound, FieldByte(record, kReferenceStateByte));

    ASSERT_EQ(1, RenameBookmark(m.doc, L"elsewhere", L"place"));
    EXPECT_EQ(1, RefreshReferenceField(m.doc, &m.doc->body, para, record));
    EXPECT_EQ(L"1", ResultOf(record));
    EXPECT_EQ(0, FieldByte(record, kReferenceStateByte));
}

TEST(References, KeepResolvingWhileTheTextAroundTheTargetChanges) {
    MarksDocument m;
    Paragraph* target = m.Add(Units(L"target text"));
    m.Place(target, 7);
    ASSERT_EQ(1, InsertBookmark(m.view, L"mark"));
    Paragraph* para = m.Add(Units(L"ref: "));
    m.Place(para, 5);
    ASSERT_EQ(1, InsertReferenceField(m.view, kReferenceBookmark, kReferenceShowPage, L"mark"));
    uint16_t* record = FieldAt(para, kFieldReference);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(NotFoundText(), ResultOf(record)) << "not registered before the first layout";
    // The layout registers the bookmark and refreshes the reference, so the result goes from the
    // message to page 1 without an explicit refresh.
    LayOutWholeDocument(m.doc);
    EXPECT_EQ(L"1", ResultOf(record));

    // Text inserted before the bookmark and a new paragraph above it.
    m.Place(target, 0);
    const std::vector<uint16_t> units = Units(L"new ");
    InsertText(m.view, units.data(), int(units.size()), nullptr, 0);
    InsertParagraphBreak(&m.doc->body, m.view, 0);
    LayOutWholeDocument(m.doc);
    EXPECT_EQ(L"1", ResultOf(FieldAt(para, kFieldReference)));

    // The bookmark deleted: the reference shows the not-found text.
    Paragraph* holder = target->next;
    const int at = FieldOffset(holder, kFieldBookmark);
    ASSERT_GE(at, 0);
    m.Place(holder, at);
    // One deletion at the field's first unit takes out the whole bookmark field, after which the
    // layout finds no target.
    ASSERT_TRUE(DeleteCharacter(m.view, nullptr));
    LayOutWholeDocument(m.doc);
    EXPECT_EQ(NotFoundText(), ResultOf(FieldAt(para, kFieldReference)));
}

TEST(References, TextOfANumberedParagraphWithoutItsFullStop) {
    MarksDocument m;
    NumberingDef def{};
    def.type = kNumberingNumbered;
    def.start = 1;
    def.numberStyle = 0;  // "3."
    // A copy of format 0 in which just the numbering changes. The definition has to be added
    // before the format is looked up, because the format refers to it by index.
    ParaFormat format = m.doc->paraFormats.items[0];
    format.numberingDef = int16_t(AddNumberingDef(m.doc, &def));
    Paragraph* numbered = m.Add(Concat({Units(L"item"), m.Bookmark(L"item")}));
    numbered->paraFormat = uint16_t(FindOrAddParaFormat(m.doc, &format, -1));
    m.Add(Concat({Units(L"plain"), m.Bookmark(L"plain")}));
    Paragraph* para = m.Add(Concat({m.Reference(kReferenceBookmark, kReferenceShowText, L"item"),
                                    m.Reference(kReferenceBookmark, kReferenceShowText, L"plain")}));
    LayOutWholeDocument(m.doc);
    // The paragraph's label is "1." and the reference drops the full stop. The number itself is
    // also stored in the record as a word.
    EXPECT_EQ(L"1", ResultOf(FieldAt(para, kFieldReference, 0)));
    EXPECT_EQ(1, FieldWord(FieldAt(para, kFieldReference, 0), kReferenceNumberByte));
    EXPECT_EQ(L"0", ResultOf(FieldAt(para, kFieldReference, 1))) << "no label: the stored number";
}

TEST(References, NoteReferencesShowPageOrMarkAndCodesHideTheInternalName) {
    MarksDocument m;
    FrameObject* first = m.NewNote(L"one");
    FrameObject* second = m.NewNote(L"two");
    m.Add(Concat({Units(L"a"), m.NoteMark(first), Units(L"b"), m.NoteMark(second)}));
    LayOutWholeDocument(m.doc);  // numbers and names the notes
    ASSERT_NE(L'\0', second->name[0]);
    // The references below are built from this name, so it must exist before they are made. That
    // takes one layout first, and a second one to resolve them.
    Paragraph* para = m.Add(Concat({m.Reference(kReferenceNote, kReferenceShowText, second->name),
                                    m.Reference(kReferenceNote, kReferenceShowPage, second->name),
                                    m.Reference(kReferenceNote, kReferenceShowText, L"no such note")}));
    LayOutWholeDocument(m.doc);
    EXPECT_EQ(L"2", ResultOf(FieldAt(para, kFieldReference, 0)));
    EXPECT_EQ(2, FieldWord(FieldAt(para, kFieldReference, 0), kReferenceNumberByte));
    EXPECT_EQ(L"1", ResultOf(FieldAt(para, kFieldReference, 1)));
    EXPECT_EQ(NotFoundText(), ResultOf(FieldAt(para, kFieldReference, 2)));
    EXPECT_EQ(kReferenceNotFound, FieldByte(FieldAt(para, kFieldReference, 2), kReferenceStateByte));

    // The document's own option shows the codes on screen.
    m.doc->optionsA |= kDocShowFieldCodes;
    // The option takes effect at the next layout, which replaces the result with the code text and
    // sets the code bit. The note's internal name must not show up in that text.
    LayOutWholeDocument(m.doc);
    uint16_t* record = FieldAt(para, kFieldReference, 0);
    EXPECT_NE(0, FieldByte(record, kReferenceStateByte) & kReferenceCodeShown);
    EXPECT_EQ(std::wstring::npos, ResultOf(record).find(second->name));
    EXPECT_FALSE(ResultOf(record).empty());
    // Back from codes: the result is worked out again.
    m.doc->optionsA &= ~kDocShowFieldCodes;
    LayOutWholeDocument(m.doc);
    EXPECT_EQ(L"2", ResultOf(FieldAt(para, kFieldReference, 0)));
}

TEST(References, NamedObjectReferencesFindFramesByName) {
    MarksDocument m;
    FrameObject* frame = CreateFrameObject(m.doc, nullptr, kObjectInText, 0);
    ASSERT_NE(nullptr, frame);
    wcscpy(frame->name, L"Chart");
    frame->width = frame->height = 600;  // half an inch: all of it on page 1
    // The handle has to exist before the paragraph is built, as the paragraph's units embed it.
    // The anchor then leads back from the frame to its holder, at offset 1, just after the "x".
    const uint32_t handle = RegisterObjectHandle(m.doc, frame);
    Paragraph* holder = m.Add(Concat({Units(L"x"), ObjectEscape(handle)}));
    SetAnchor(frame, ObjectItemAnchor{&m.doc->body, holder, -1, 1});
    // "chart" finds "Chart" because case is ignored, while "Chart2" fails because the name has to
    // match in full.
    Paragraph* para = m.Add(Concat({m.Reference(kReferenceObject, kReferenceShowPage, L"chart"),
                                    m.Reference(kReferenceObject, kReferenceShowPage, L"Chart2")}));
    LayOutWholeDocument(m.doc);
    EXPECT_EQ(L"1", ResultOf(FieldAt(para, kFieldReference, 0)));
    EXPECT_EQ(NotFoundText(), ResultOf(FieldAt(para, kFieldReference, 1)));

    // Following the reference puts the caret at the object.
    uint16_t* record = FieldAt(para, kFieldReference, 0);
    // The call takes a pointer to the field's contents, past the head units, not to the start of
    // the record.
    ASSERT_EQ(1, FollowReference(m.view, record + kFieldHeadUnits));
    EXPECT_EQ(holder, m.view->cursor.pos.paragraph);
    EXPECT_EQ(1, m.view->cursor.pos.offset);
}

TEST(References, DialogListsTargetsAndTurnsTheChoiceIntoAReference) {
    MarksDocument m;
    FrameObject* note = m.NewNote(L"the note");
    m.Add(Concat({m.Bookmark(L"zeta"), m.Bookmark(L"Alpha"), m.NoteMark(note)}));
    LayOutWholeDocument(m.doc);

    int count = 0;
    wchar_t** targets = ListReferenceTargets(m.doc, kReferenceBookmark, &count);
    ASSERT_EQ(2, count);
    EXPECT_STREQ(L"Alpha", targets[0]) << "sorted without regard to case";
    EXPECT_STREQ(L"zeta", targets[1]);
    FreeMem(targets);
    targets = ListReferenceTargets(m.doc, kReferenceNote, &count);
    ASSERT_EQ(1, count);
    EXPECT_STREQ(L"1) the note", targets[0]);
    FreeMem(targets);
    EXPECT_EQ(nullptr, ListReferenceTargets(m.doc, kReferenceObject, &count));
    EXPECT_EQ(0, count);

    CrossReferenceChoice choice;
    ASSERT_EQ(1, MakeReferenceChoice(m.doc, kReferenceNote, kReferenceShowText, 0, L"1) the note", &choice));
    EXPECT_STREQ(note->name, choice.name) << "a note is chosen by its place, referred to by its name";
    // The document has no object called Chart, as the empty list above shows, yet this succeeds:
    // the name is not checked against the targets here. A request for text is turned into one for
    // the page.
    ASSERT_EQ(1, MakeReferenceChoice(m.doc, kReferenceObject, kReferenceShowText, 0, L"Chart", &choice));
    EXPECT_EQ(kReferenceShowPage, choice.show) << "objects show only their page";
    EXPECT_EQ(0, MakeReferenceChoice(m.doc, kReferenceListStyles, 0, 0, L"List", &choice));
    EXPECT_EQ(0, MakeReferenceChoice(m.doc, kReferenceBookmark, 0, 0, L"", &choice));

    Paragraph* para = m.Add(Units(L"see "));
    m.Place(para, 4);
    MakeReferenceChoice(m.doc, kReferenceBookmark, kReferenceShowPage, 0, L"zeta", &choice);
    ASSERT_EQ(1, InsertChosenReference(m.view, &choice));
    ASSERT_NE(nullptr, FieldAt(para, kFieldReference));
    // No layout runs between the insertion and this check. The reference resolves at once because
    // the layout at the top of the test already registered "zeta".
    EXPECT_EQ(L"1", ResultOf(FieldAt(para, kFieldReference))) << "looked up as it is inserted";
    ASSERT_TRUE(RunUndoRedo(m.view, 1, 1));
    // Looked up by index again, as the pointer held before the undo need not still be the
    // paragraph in the story. Index 2 is the second paragraph added, since the document starts
    // with one of its own at 0.
    EXPECT_EQ(nullptr, FieldAt(ParagraphAtIndex(&m.doc->body, 2), kFieldReference));
}

// A result read from the file stands where the target is missing or gives
// no text (a paragraph without a number), in place of the message or 0;
// a target that gives text still wins.
TEST(References, StoredResultStandsWhereTheTargetGivesNone) {
    MarksDocument m;
    ASSERT_TRUE(m.language.loaded);
    m.Add(Concat({Units(L"plain"), m.Bookmark(L"plain")}));
    // Registers "plain", so that its text case lacks a number rather than a target.
    LayOutWholeDocument(m.doc);
    struct Case {
        int show;
        const wchar_t* name;
        const wchar_t* shown;
    } cases[] = {
        {kReferenceShowPage, L"missing", L"2.1"},
        {kReferenceShowText, L"missing", L"2.1"},
        {kReferenceShowText, L"plain", L"2.1"},  // no number to show
        {kReferenceShowPage, L"plain", L"1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paragraph* para = m.Add(Concat({Units(L"see "), m.Reference(kReferenceBookmark, c.show, c.name)}));
        uint16_t* record = FieldAt(para, kFieldReference);
        wchar_t* stored = FieldTextAt(record, kReferenceResultUnit);
        // The whole result area is cleared first, so the three units copied next are followed by a
        // zero and nothing of the earlier result remains.
        std::wmemset(stored, 0, kReferenceResultUnits);
        std::wmemcpy(stored, L"2.1", 3);
        // Without this bit the first two cases would show the not-found message and the third
        // would show 0, as in the tests above.
        SetFieldByte(record, kReferenceStateByte, kReferenceKeepsResult);
        RefreshReferenceField(m.doc, &m.doc->body, para, record);
        EXPECT_EQ(c.shown, ResultOf(record));
        // The second refresh starts from the outcome of the first, so it shows that the stored
        // text and the bit outlast one use. In the last case page 1 has replaced "2.1", and the
        // bit still stays set.
        RefreshReferenceField(m.doc, &m.doc->body, para, record);
        EXPECT_EQ(c.shown, ResultOf(record)) << "the second time";
        EXPECT_NE(0, FieldByte(record, kReferenceStateByte) & kReferenceKeepsResult);
    }
}
