// Single paragraph settings and finished ruler drags applied to the
// selection with undo, and the ruler fed from the paragraphs at the cursor.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <map>
#include <string>

#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/styles.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/tab_list.h"
#include "docmodel/text_position.h"
#include "docmodel/undo_records.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "view/paragraph_settings.h"
#include "view/ruler_horizontal.h"
#include "view/ruler_vertical.h"
#include "view/view_cursor.h"

namespace {

// Checks that paragraph settings and finished ruler drags change the formats of the selected
// paragraphs, can be undone, and show up in the ruler and the format strips. A paragraph holds
// only an index into the document's format table, so the tests apply a change through the view and
// then read the result back through that index. The display tests call RefreshFormatControls
// afterwards, which feeds the ruler's state and the strip sink. What the sink receives lands in
// one global record, so a StripSink has to exist before the refresh being checked.
const ParaFormat& FormatAt(Document* doc, int i) {
    return doc->paraFormats.items[ParagraphAtIndex(&doc->body, i)->paraFormat];
}

// Three paragraphs with paragraphs 1 and 2 selected.
struct ThreeParagraphs : EditingFixture {
    explicit ThreeParagraphs(int secondFormat = 0) {
        // The body already holds a paragraph at index 0, so the appended ones get indexes 1 to 3.
        // Paragraph 0 stays outside the selection and serves as an untouched reference.
        AppendTestParagraph(doc, &doc->body, Units(L"one"));
        AppendTestParagraph(doc, &doc->body, Units(L"two"), secondFormat);
        AppendTestParagraph(doc, &doc->body, Units(L"three"));
        TextPosition a{ParagraphAtIndex(&doc->body, 1), 1, 0, 0};
        TextPosition b{ParagraphAtIndex(&doc->body, 2), 2, 0, 0};
        // The end in paragraph 2 is passed first and is where the cursor stands. The ruler test
        // depends on this: it expects paragraph 2's left indent as the place of the undetermined
        // marker.
        SetViewCursorSimple(view, &doc->body, &b, &a);
    }
};

bool HasStop(Document* doc, int paragraph, int position) {
    const int index = FormatAt(doc, paragraph).tabList;
    // A format without a usable tab list index counts as having no stops, so a negative or too
    // large index is an answer here and not an error.
    if (index < 0 || index >= doc->tabLists.count) return false;
    const TabList& list = doc->tabLists.items[index];
    for (int i = 0; i < list.count; ++i)
        if (list.stops[i].position == position) return true;
    return false;
}

// The last state each paragraph control of the strips was sent.
struct StripRecord {
    // Reading a control that was sent nothing through operator[] gives 0, the same as a sent state
    // of 0.
    std::map<int, intptr_t> check;
    // Starts as a text no case expects, because an empty string is a real result: it is what two
    // differing styles show.
    std::wstring styleText = L"(unsent)";
    int messages = 0;
};
// Global because the sink is a plain function and gets no context pointer.
StripRecord gStrips;

intptr_t RecordStrip(int control, int message, intptr_t value) {
    // Counts each message, also those that leave the check states alone, so the tests can tell
    // whether a refresh sent anything at all.
    ++gStrips.messages;
    // The value of a text message is a pointer to the string. It is copied at once, so the record
    // does not depend on how long the sender keeps it.
    if (message == WM_SETTEXT) gStrips.styleText = reinterpret_cast<const wchar_t*>(value);
    else if (message != 1250 && message != 1251) gStrips.check[control] = value;
    return 0;
}

struct StripSink {
    StripSink() {
        gStrips = StripRecord{};
        // Forgets the states sent in an earlier case. Otherwise a state equal to the last one sent
        // would be held back and the fresh record would miss it.
        ResetParagraphStripCache();
        SetParagraphStripSink(RecordStrip);
    }
    // Detaches the recorder so that later refreshes no longer write into gStrips.
    ~StripSink() { SetParagraphStripSink(nullptr); }
};

// Edits a copy of the format, looks it up or adds it, and points the paragraph at the result. The
// old table entry may be shared with other paragraphs, so changing it in place would change them
// too. This writes to the paragraph directly, not through ApplyParagraphSetting.
void SetFormat(Document* doc, int paragraph, const std::function<void(ParaFormat&)>& change) {
    Paragraph* p = ParagraphAtIndex(&doc->body, paragraph);
    ParaFormat pf = doc->paraFormats.items[p->paraFormat];
    change(pf);
    p->paraFormat = int16_t(FindOrAddParaFormat(doc, &pf, 0));
}

// Only type and start differ from the defaults. Equal definitions share one index, so two lists of
// the same type need different starts to be distinct, such as 1 and 5.
int NewDefinition(Document* doc, uint16_t type, int start) {
    NumberingDef def;
    InitDefaultNumberingDef(doc, &def);
    def.type = type;
    def.start = int16_t(start);
    return AddNumberingDef(doc, &def);
}

// The new style is a copy of style 0 under another name, so styles made here differ in nothing but
// the name.
int NewStyle(Document* doc, const wchar_t* name) {
    ParagraphStyle style = doc->paraStyles.items[0];
    wcscpy(style.name, name);
    return AddParagraphStyle(doc, &style);
}

}  // namespace

// Each drag kind reaches the selected paragraphs and nothing else, and one
// undo gives back the document from before it.
TEST(RulerParagraphSettings, DragResultsGoIntoTheSelectionWithUndo) {
    ThreeParagraphs f;
    Document* doc = f.doc;
    const DocumentImage before = TakeDocumentImage(doc);

    // The values after the kind are left indent, first line indent, right indent, new tab position
    // and old tab position.
    RulerDragResult left = {kRulerDragLeft, 600, 300, 0, kRulerNotSet, kRulerNotSet, 0, 0};
    ASSERT_EQ(ApplyRulerDragResult(f.view, &left), 1);
    for (int i : {1, 2}) {
        EXPECT_EQ(FormatAt(doc, i).leftIndent, 600);
        EXPECT_EQ(FormatAt(doc, i).firstLineIndent, 300);
    }
    EXPECT_EQ(FormatAt(doc, 3).leftIndent, 0) << "the paragraph after the selection is left alone";

    RulerDragResult right = {kRulerDragRight, 600, 300, 450, kRulerNotSet, kRulerNotSet, 0, 0};
    ASSERT_EQ(ApplyRulerDragResult(f.view, &right), 1);
    EXPECT_EQ(FormatAt(doc, 2).rightIndent, 450);
    EXPECT_EQ(FormatAt(doc, 2).leftIndent, 600) << "a right-indent drag keeps the left indent";

    // The two tab positions select the action. Only a new one places a stop, both move it (720 to
    // 960 below), only an old one removes it, and neither does nothing and returns 0.
    RulerDragResult placed = {kRulerDragTab, 0, 0, 0, 720, kRulerNotSet, 0, 0};
    ASSERT_EQ(ApplyRulerDragResult(f.view, &placed), 1);
    EXPECT_TRUE(HasStop(doc, 1, 720));
    EXPECT_TRUE(HasStop(doc, 2, 720));
    RulerDragResult moved = {kRulerDragTab, 0, 0, 0, 960, 720, 0, 0};
    ASSERT_EQ(ApplyRulerDragResult(f.view, &moved), 1);
    EXPECT_FALSE(HasStop(doc, 1, 720));
    EXPECT_TRUE(HasStop(doc, 1, 960));
    RulerDragResult dropped = {kRulerDragTab, 0, 0, 0, kRulerNotSet, 960, 0, 0};
    ASSERT_EQ(ApplyRulerDragResult(f.view, &dropped), 1);
    EXPECT_FALSE(HasStop(doc, 2, 960));
    RulerDragResult nothing = {kRulerDragTab, 0, 0, 0, kRulerNotSet, kRulerNotSet, 0, 0};
    EXPECT_EQ(ApplyRulerDragResult(f.view, &nothing), 0);

    // Five drags took effect: left, right, placed, moved and dropped. The sixth must not leave an
    // undo step, or five undos would stop before taking back the left indent.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
    EXPECT_TRUE(SameDocument(before, TakeDocumentImage(doc)));
}

TEST(RulerParagraphSettings, SingleSettings) {
    struct Case {
        int setting;
        int32_t value;
        // A member pointer lets one loop check a different field for each setting.
        int16_t ParaFormat::*field;
        int expected;
    };
    const Case cases[] = {
        {kSettingLeftIndent, 720, &ParaFormat::leftIndent, 720},
        {kSettingFirstLineIndent, -240, &ParaFormat::firstLineIndent, -240},
        {kSettingRightIndent, 360, &ParaFormat::rightIndent, 360},
        {kSettingLineSpacing, 150, &ParaFormat::lineSpacing, 150},
    };
    for (const Case& c : cases) {
        // A fresh document for each case keeps one setting from carrying over into the next.
        ThreeParagraphs f;
        EXPECT_EQ(ApplyParagraphSetting(f.view, c.setting, c.value), 1);
        EXPECT_EQ(FormatAt(f.doc, 1).*c.field, c.expected) << "setting " << c.setting;
        // Compared with paragraph 0 and not with a fixed number, since the untouched value need
        // not be 0 for every field.
        EXPECT_EQ(FormatAt(f.doc, 3).*c.field, FormatAt(f.doc, 0).*c.field);
    }
    ThreeParagraphs f;
    EXPECT_EQ(ApplyParagraphSetting(f.view, kSettingAlignment, 2), 1);
    // The alignment is the low two bits of flags.
    EXPECT_EQ(FormatAt(f.doc, 2).flags & 3, 2);
    // The table size shows that the unknown setting adds no format, although the call still
    // returns 1.
    const int formats = f.doc->paraFormats.count;
    EXPECT_EQ(ApplyParagraphSetting(f.view, 99, 1), 1) << "an unknown setting applies an empty state";
    EXPECT_EQ(FormatAt(f.doc, 2).flags & 3, 2);
    EXPECT_EQ(f.doc->paraFormats.count, formats);
}

// Numbering on twice builds one definition; bullets after a numbered
// paragraph continue its list; off takes the list away.
TEST(RulerParagraphSettings, NumberingAndBullets) {
    {
        ThreeParagraphs f;
        ApplyParagraphSetting(f.view, kSettingNumbering, 1);
        const int first = FormatAt(f.doc, 1).numberingDef;
        // Index 0 means no list, so a definition that was really created is above 0.
        ASSERT_GT(first, 0);
        // kSettingNumbering creates a definition of type 2, the kind the strip test uses for its
        // bullet cases. kSettingBullets, in the next block, creates a kNumberingNumbered
        // definition that starts at 1.
        EXPECT_EQ(GetNumberingDef(f.doc, first)->type, 2);
        EXPECT_EQ(FormatAt(f.doc, 2).numberingDef, first);
        ApplyParagraphSetting(f.view, kSettingNumbering, 0);
        EXPECT_EQ(FormatAt(f.doc, 1).numberingDef, 0);
        ApplyParagraphSetting(f.view, kSettingNumbering, 1);
        EXPECT_EQ(FormatAt(f.doc, 1).numberingDef, first) << "interning keeps one copy";
    }
    {
        EditingFixture f;
        Document* doc = f.doc;
        AppendTestParagraph(doc, &doc->body, Units(L"item"));
        AppendTestParagraph(doc, &doc->body, Units(L"next"));
        f.Place(1, 0);
        ApplyParagraphSetting(f.view, kSettingBullets, 1);
        const int list = FormatAt(doc, 1).numberingDef;
        ASSERT_GT(list, 0);
        EXPECT_EQ(GetNumberingDef(doc, list)->type, kNumberingNumbered);
        EXPECT_EQ(GetNumberingDef(doc, list)->start, 1);
        // A different definition of the same type on the first paragraph
        // shows that the second takes the list before it, not a new one.
        NumberingDef other = *GetNumberingDef(doc, list);
        // With start 1 the definition would be interned to the same index as list. Joining the
        // list above and building a default one would then give the same number, and the check on
        // paragraph 2 could not tell them apart.
        other.start = 5;
        const int started = AddNumberingDef(doc, &other);
        ParaFormat pf = FormatAt(doc, 1);
        pf.numberingDef = int16_t(started);
        ParagraphAtIndex(&doc->body, 1)->paraFormat = int16_t(FindOrAddParaFormat(doc, &pf, 0));
        f.Place(2, 0);
        ApplyParagraphSetting(f.view, kSettingBullets, 1);
        EXPECT_EQ(FormatAt(doc, 2).numberingDef, started);
        ApplyParagraphSetting(f.view, kSettingBullets, 0);
        EXPECT_EQ(FormatAt(doc, 2).numberingDef, 0);
    }
}

// A selection over two left indents shows the cursor paragraph's value as
// undetermined; the same refresh again sends nothing; a changed paragraph
// reaches the ruler.
TEST(RulerParagraphSettings, RulerFollowsTheCursorParagraph) {
    ThreeParagraphs f;
    Document* doc = f.doc;
    // Paragraph 1 keeps the default indents, so the selection spans left indents 0 and 900 and
    // right indents 0 and 120, while the first line indent agrees.
    ParaFormat indented = doc->paraFormats.items[0];
    indented.leftIndent = 900;
    indented.rightIndent = 120;
    ParagraphAtIndex(&doc->body, 2)->paraFormat = int16_t(FindOrAddParaFormat(doc, &indented, 0));

    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 800, 60, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    HWND ruler = CreateRuler(host, nullptr, f.view);
    ASSERT_NE(ruler, nullptr);
    // The refresh finds the ruler through this field.
    f.view->horizontalRuler = ruler;
    // This is the ruler's live state, so the later checks read current values through the same
    // pointer.
    RulerState* s = GetRulerState(ruler);

    RefreshFormatControls(f.view);
    EXPECT_EQ(f.view->stripsStale, 0);
    EXPECT_EQ(s->leftUndetermined, 1);
    EXPECT_EQ(s->leftIndent, 900) << "the cursor's paragraph (2) gives the undetermined marker's place";
    EXPECT_EQ(s->rightUndetermined, 1);
    EXPECT_EQ(s->firstLineUndetermined, 0);
    EXPECT_GT(s->textWidth, 0);
    const int repaints = s->repaints;
    RefreshFormatControls(f.view);
    EXPECT_EQ(s->repaints, repaints) << "unchanged values are not sent again";

    // One paragraph selected and dragged: the refresh after the drag shows it.
    f.Place(1, 0);
    RulerDragResult left = {kRulerDragLeft, 480, 0, 0, kRulerNotSet, kRulerNotSet, 0, 0};
    ASSERT_EQ(ApplyRulerDragResult(f.view, &left), 1);
    RefreshFormatControls(f.view);
    EXPECT_EQ(s->leftUndetermined, 0);
    EXPECT_EQ(s->leftIndent, 480);
    // Only paragraph 1 counts now, so the 120 from paragraph 2 must be gone.
    EXPECT_EQ(s->rightIndent, 0);
    // Cleared before the window is destroyed, so the view is not left with a dead handle.
    f.view->horizontalRuler = nullptr;
    DestroyWindow(host);
}

// What the alignment, list and style controls show for paragraphs 1 and 2
// selected, each case from a fresh document.
TEST(RulerParagraphSettings, StripControlsShowTheSelectionsCommonParagraphFormat) {
    // The order matters: the values index the defs array below.
    enum Numbering { kNone, kBullet, kNumbered, kOtherNumbered, kListStyle };
    struct Case {
        const char* what;
        int alignment[2];
        Numbering numbering[2];
        const wchar_t* style[2];
        // The alignment state is the alignment plus one, or -1 when the paragraphs differ: 0 and 0
        // give 1, 1 and 1 give 2, 1 and 2 give -1. The list states are 1 when both paragraphs
        // share the list, 0 when neither has that kind and -1 when mixed. Two different numbered
        // lists also count as mixed, and a list style counts as numbered. Type 2 definitions show
        // in numberingState, numbered ones in bulletsState.
        intptr_t alignmentState, numberingState, bulletsState;
        const wchar_t* styleText;
    };
    const Case cases[] = {
        {"plain left", {0, 0}, {kNone, kNone}, {L"Body", L"Body"}, 1, 0, 0, L"Body"},
        {"centred and right", {1, 2}, {kNone, kNone}, {L"Body", L"Head"}, -1, 0, 0, L""},
        {"bullets", {1, 1}, {kBullet, kBullet}, {L"Head", L"Head"}, 2, 1, 0, L"Head"},
        {"one numbered list", {0, 0}, {kNumbered, kNumbered}, {L"Body", L"Body"}, 1, 0, 1, L"Body"},
        {"two numbered lists", {0, 0}, {kNumbered, kOtherNumbered}, {L"Body", L"Body"}, 1, 0, -1, L"Body"},
        {"bullets and numbers", {0, 0}, {kBullet, kNumbered}, {L"Body", L"Body"}, 1, -1, -1, L"Body"},
        {"a list style", {0, 0}, {kListStyle, kListStyle}, {L"Body", L"Body"}, 1, 0, 1, L"Body"},
        {"a list style and a bullet", {0, 0}, {kListStyle, kBullet}, {L"Body", L"Body"}, 1, -1, -1, L"Body"},
        {"a list style and none", {0, 0}, {kListStyle, kNone}, {L"Body", L"Body"}, 1, 0, -1, L"Body"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThreeParagraphs f;
        Document* doc = f.doc;
        const int bullet = NewDefinition(doc, 2, 0);
        const int numbered = NewDefinition(doc, kNumberingNumbered, 1);
        const int otherNumbered = NewDefinition(doc, kNumberingNumbered, 5);
        const int body = NewStyle(doc, L"Body"), head = NewStyle(doc, L"Head");
        for (int i = 0; i < 2; ++i)
            SetFormat(doc, i + 1, [&](ParaFormat& pf) {
                // Replaces only the two alignment bits and keeps the other flags.
                pf.flags = uint16_t((pf.flags & ~3u) | uint32_t(c.alignment[i]));
                pf.paraStyle = int16_t(c.style[i] == std::wstring(L"Body") ? body : head);
                pf.listStyle = c.numbering[i] == kListStyle ? 1 : 0;
                // One entry per Numbering value. kListStyle maps to 0 because its list comes from
                // listStyle and not from a definition of its own.
                const int defs[] = {0, bullet, numbered, otherNumbered, 0};
                pf.numberingDef = int16_t(defs[c.numbering[i]]);
            });
        StripSink sink;
        // Without this the refresh would send the strips nothing.
        f.view->active = 1;
        RefreshFormatControls(f.view);
        EXPECT_EQ(gStrips.check[kControlAlignment], c.alignmentState);
        EXPECT_EQ(gStrips.check[kControlNumbering], c.numberingState);
        EXPECT_EQ(gStrips.check[kControlBullets], c.bulletsState);
        EXPECT_EQ(gStrips.styleText, c.styleText);
    }
}

// Unchanged states are not sent again unless forced; an inactive view
// sends none; a view without rulers still feeds the strips, and one with
// nothing to format disables its rulers.
TEST(RulerParagraphSettings, StripStatesAreSentWhenTheyChange) {
    ThreeParagraphs f;
    StripSink sink;
    f.view->active = 1;
    f.Place(1, 0);
    RefreshFormatControls(f.view);
    const int first = gStrips.messages;
    EXPECT_GT(first, 0) << "a view without rulers still updates the strips";
    RefreshFormatControls(f.view);
    EXPECT_EQ(gStrips.messages, first);
    ForceParagraphStripStates();
    RefreshFormatControls(f.view);
    EXPECT_GT(gStrips.messages, first);
    const int forced = gStrips.messages;
    RefreshFormatControls(f.view);
    EXPECT_EQ(gStrips.messages, forced) << "the force is spent";

    ApplyParagraphSetting(f.view, kSettingAlignment, 2);
    RefreshFormatControls(f.view);
    // Alignment 2 is shown as state 3.
    EXPECT_EQ(gStrips.check[kControlAlignment], 3);
    EXPECT_EQ(gStrips.messages, forced + 1) << "only the alignment changed";

    f.view->active = 0;
    // The paragraph does change here, so the unchanged message count is due to the inactive view
    // and not to equal states.
    ApplyParagraphSetting(f.view, kSettingAlignment, 1);
    RefreshFormatControls(f.view);
    EXPECT_EQ(gStrips.messages, forced + 1);

    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 800, 60, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    f.view->horizontalRuler = CreateRuler(host, nullptr, f.view);
    ASSERT_NE(f.view->horizontalRuler, nullptr);
    RefreshFormatControls(f.view);
    EXPECT_EQ(GetRulerState(f.view->horizontalRuler)->disabled, 0);
    // The view is still inactive, so the switch to disabled also shows that its ruler is fed while
    // the strips are not.
    f.view->cursorKind = kCursorNone;
    RefreshFormatControls(f.view);
    EXPECT_EQ(GetRulerState(f.view->horizontalRuler)->disabled, 1) << "nothing to format";
    f.view->horizontalRuler = nullptr;
    DestroyWindow(host);
}
