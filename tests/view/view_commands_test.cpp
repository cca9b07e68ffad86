// The command table: its rows, which commands each situation of a view
// enables, and every command sent through the view's dispatcher.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/format_tables.h"
#include "docmodel/numbering.h"
#include "docmodel/undo_records.h"
#include "docstruct/comments.h"
#include "view/comment_commands.h"
#include "docstruct/inline_object.h"
#include "docmodel/para_format.h"
#include "dialogs/message_box.h"
#include "view/header_footer_frame.h"
#include "tests/support/paged_documents.h"
#include "tests/support/started_flag.h"
#include "services/application_record.h"
#include "tests/view/view_window_fixture.h"
#include "view/view_commands.h"
#include "view/view_cursor.h"
#include "view/view_messages.h"
#include "view/view_record.h"
#include "view/view_tool_hooks.h"

namespace {

// The rows as the table of the document view lists them: id, flags, form
// and argument.
struct Row {
    uint32_t id, flags;
    int form, argument;
};
const Row kRows[] = {
    {5601, 0x10020, 7, 0},  {5622, 0x14920, 7, 0},  {5602, 0x20, 0, 0},     {5609, 0x20, 4, 0},
    {5611, 0, 3, 0},        {5615, 0x10020, 2, 0},  {5612, 0, 3, 0},        {5616, 0x1020, 28, 0},
    {5613, 0xE20, 12, 0},   {5621, 0xE20, 12, 4},   {5614, 0xD20, 12, 1},   {5618, 0xE20, 12, 2},
    {5619, 0xD20, 12, 3},   {1225, 0x10020, 0, 0},  {5702, 0x1A60, 11, 0},  {5706, 0x660, 3, 0},
    {5709, 0x201, 2, 0},    {5707, 0x01, 8, 0},     {5710, 0, 11, 0},       {5730, 0x20, 8, 1},
    {5731, 0x20, 8, 0},     {5925, 0x01, 11, 0},    {5926, 0x01, 11, 1},    {5927, 0x01, 11, 2},
    {5928, 0x01, 11, 3},    {5805, 0x20, 24, 1200}, {5806, 0x1620, 8, 1},   {5807, 0x1820, 8, 1},
    {5811, 0x20, 3, 0},     {5812, 0x20, 3, 0},     {5827, 0, 8, 1},        {5828, 0, 8, 0},
    {5826, 0x3A00, 3, 0},   {5816, 0x20, 3, 0},     {5825, 0x20, 3, 0},     {5813, 0x20, 3, 0},
    {5819, 0x20, 3, 0},     {5800, 0x20020, 11, 0}, {5801, 0x20000, 11, 1}, {5802, 0x20000, 11, 2},
    {5803, 0x20000, 11, 3}, {5818, 0x24500, 3, 0},  {6208, 0x20, 4, 0},     {6212, 0x20, 29, 0},
    {6235, 0x103D00, 3, 0}, {6237, 0x103800, 3, 0}, {6236, 0x103E00, 3, 0}, {6239, 0x103700, 11, 0},
    {6238, 0x103700, 11, 1}, {6248, 0, 3, 0},       {6249, 0x20, 4, 0},     {6241, 0, 11, 0},
    {6242, 0, 11, 1},       {6243, 0, 11, 2},       {6244, 0, 3, 0},        {7121, 0x2100, 3, 0},
    {7122, 0x2200, 3, 0},   {7123, 0, 11, 17052},   {7124, 0, 11, 17054},   {7125, 0x07, 3, 0},
    {7126, 0x07, 3, 0},     {6250, 0, 3, 0},        {6301, 0x4820, 1, 0},   {6302, 0x4720, 1, 0},
    {6305, 0x12820, 25, 1}, {6306, 0x12920, 25, 1}, {6307, 0x12F20, 25, 1}, {6308, 0x13020, 25, 1},
    {6309, 0x13120, 25, 1}, {6304, 0x10020, 1, 0},  {6303, 0x10020, 1, 0},  {7741, 0x20000, 11, 1},
    {7742, 0x20000, 11, 2}, {7743, 0x20000, 11, 3}, {7744, 0x20000, 11, 4}, {7745, 0x20000, 11, 5},
    {7746, 0x20000, 11, 6}, {7747, 0x20000, 11, 7}, {7748, 0x20000, 11, 8}, {7749, 0x20000, 11, 9},
    {7750, 0x20000, 11, 0}, {7739, 0x20000, 3, 0},  {7740, 0x20000, 3, 0},  {7736, 0x20000, 11, 7736},
    {7737, 0x20000, 11, 7737}, {7738, 0x20000, 11, 7738}, {7751, 0x20000, 3, 0}, {5931, 0x20001, 3, 0},
    {7754, 0x20, 27, 7754}, {1204, 0x1C60, 8, 1},   {1205, 0x1F60, 8, 0},   {1208, 0x40, 1, 0},
    {9579, 0x707, 3, 0},    {9580, 0x707, 11, 1},   {9581, 0x707, 11, 0},   {9582, 0x707, 8, 0},
    {9583, 0x707, 3, 0},    {9584, 0x07, 11, 0},    {9585, 0x07, 11, 1},    {9586, 0x07, 11, 2},
    {9587, 0x07, 11, 3},    {7763, 0, 11, 1},       {7769, 0, 11, 2},       {7768, 0, 11, 3},
    {7764, 0, 8, 1},        {7127, 0xB07, 3, 0},
};

enum Situation { kNoView, kCaret, kSelection, kCells, kFrame, kMode1, kMode2Wrap, kRichText, kProtected, kModal, kCount };
const char* const kNames[kCount] = {"none", "caret", "sel", "cells", "frame", "mode1", "m2wrap", "rtf", "prot", "modal"};

struct Situated {
    View* view;
    Document* doc;
};

void Enter(View* view, Situation s) {
    Document* doc = view->document;
    TextPosition a{doc->body.first, 0, 0, 0}, b{doc->body.first, 3, 0, 0};
    SetViewCursor(view, &doc->body, &a, nullptr, 0);
    doc->viewMode = 0;
    view->embedded = 0;
    view->charFormat.attrFlags = 0;
    SetViewOptionWords(0, GetViewOptionWordB());
    SetModalOperationRunning(false);
    EndViewMouseMode(view);
    doc->tracking.trackChanges = 0;
    switch (s) {
        case kSelection: SetViewCursor(view, &doc->body, &b, &a, 0); break;
        case kCells: view->cursorKind = kCursorCells; break;
        case kFrame: view->cursorKind = kCursorFrame; break;
        case kMode1: doc->viewMode = 1; break;
        case kMode2Wrap:
            doc->viewMode = 2;
            SetViewOptionWords(0x10, GetViewOptionWordB());
            break;
        case kRichText: view->embedded = 1; break;
        case kProtected: view->charFormat.attrFlags = kCharProtected; break;
        case kModal: SetModalOperationRunning(true); break;
        default: break;
    }
}

}  // namespace

TEST(ViewCommands, TheTableHoldsEveryRowOfTheView) {
    const CommandTableEntry* table = GetCommandTable();
    // The clipboard, character-format and object-name rows follow the view's own.
    constexpr int kOwnRows = kCommandRows - kClipCommandRows - kStripBoxCommandRows;
    ASSERT_EQ(sizeof kRows / sizeof kRows[0], size_t(kOwnRows));
    for (int i = 0; i < kOwnRows; ++i) {
        const int row = FindCommandRow(int(kRows[i].id));
        ASSERT_GE(row, 0) << kRows[i].id;
        EXPECT_EQ(table[row].flags, kRows[i].flags) << kRows[i].id;
        EXPECT_EQ(table[row].form, kRows[i].form) << kRows[i].id;
        EXPECT_EQ(table[row].argument, kRows[i].argument) << kRows[i].id;
        EXPECT_EQ(table[row].handler == nullptr, kRows[i].form == 0) << kRows[i].id;
    }
    EXPECT_EQ(table[kCommandRows].id, 0xFFFFFFFFu);
    EXPECT_EQ(FindCommandRow(7000), -1);
}

TEST(ViewCommands, EnablingInEverySituation) {
    ViewWindowFixture w(BuildPagedDocument(2), 600, 400);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    std::vector<std::set<uint32_t>> enabled(kCount);
    for (int s = 0; s < kCount; ++s) {
        Enter(view, Situation(s));
        for (const Row& r : kRows)
            if (CanRunCommand(s == kNoView ? nullptr : view, int(r.id))) enabled[s].insert(r.id);
    }
    Enter(view, kCaret);
    // The matrix, one line a row (x enabled).
    std::printf("%6s %8s", "id", "flags");
    for (const char* n : kNames) std::printf(" %6s", n);
    std::printf("\n");
    for (const Row& r : kRows) {
        std::printf("%6u %8x", r.id, r.flags);
        for (int s = 0; s < kCount; ++s) std::printf(" %6s", enabled[s].count(r.id) ? "x" : ".");
        std::printf("\n");
    }
    // No view: only what needs none and runs nothing outside.
    EXPECT_EQ(enabled[kNoView], (std::set<uint32_t>{5601, 5615, 1225, 6304, 6303}));
    // A modal operation disables everything.
    EXPECT_TRUE(enabled[kModal].empty());
    // A rich-text control's document: only the rows marked for it.
    for (uint32_t id : enabled[kRichText]) EXPECT_TRUE(GetCommandTable()[FindCommandRow(int(id))].flags & 0x40) << id;
    EXPECT_TRUE(enabled[kRichText].count(5706));
    EXPECT_TRUE(enabled[kRichText].count(1208));
    // Situations that a row requires.
    EXPECT_TRUE(enabled[kCaret].count(5707));
    EXPECT_FALSE(enabled[kCells].count(5707));
    EXPECT_TRUE(enabled[kCells].count(7125));
    EXPECT_TRUE(enabled[kFrame].count(7125));
    EXPECT_FALSE(enabled[kCaret].count(5702));  // copy needs a selection
    EXPECT_TRUE(enabled[kSelection].count(5702));
    // No row asks for unprotected text: protection changes nothing here.
    EXPECT_EQ(enabled[kProtected], enabled[kCaret]);
    EXPECT_TRUE(enabled[kCaret].count(6235));
    // Whole page in view modes 0 and 1 only; page width not while mode 2 wraps.
    EXPECT_TRUE(enabled[kMode1].count(5806));
    EXPECT_FALSE(enabled[kMode2Wrap].count(5806));
    EXPECT_FALSE(enabled[kMode2Wrap].count(5807));
    EXPECT_TRUE(enabled[kCaret].count(5807));
    // Comments are not in view mode 1 (their rows need 0x100000: modes 0 and 2).
    EXPECT_FALSE(enabled[kMode1].count(6235));
}

TEST(ViewCommands, EveryCommandThroughTheDispatcher) {
    ViewWindowFixture w(BuildPagedDocument(2), 600, 400);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    Enter(view, kCaret);
    const uint32_t before = GetViewOptionWordB();
    // Overtype is program-wide: the tests after this one type in insert mode.
    const bool overtype = IsOvertypeMode(nullptr);
    // Before start-up no dialog opens, whatever the tests before left.
    StartedFlagForTest notStarted(0);
    // Commands that tell the user something (7125: no further change) answer
    // their boxes unshown: a box would wait for a click once an earlier
    // test of the program loaded the texts and the dialog class.
    struct QuietBoxes {
        QuietBoxes() { SetMessagesQuiet(true); }
        ~QuietBoxes() { SetMessagesQuiet(false); }
    } quiet;
    for (const Row& r : kRows) {
        if (r.id == 5602) continue;  // closing is the document window's
        if (r.id == 6303 || r.id == 6304) continue;  // the browsers: tests/ole start them through a logger
        const uint32_t answer = HandleViewCommand(view->document, view, r.id, 0);
        if (CanRunCommand(view, int(r.id))) EXPECT_EQ((answer >> 16) != 0, r.form == 0) << r.id;
        else EXPECT_EQ(answer, 0u) << r.id;
        ViewWindowFixture::Pump();
        Enter(view, kCaret);
    }
    // 5816, 5825 and the rulers' 5813 and 5819 toggled once each.
    EXPECT_EQ(GetViewOptionWordB(), before ^ 0x8B0);
    SetViewOptionWords(0, before);
    SetOvertypeMode(overtype);
    // The key commands post their keys to the view.
    SetViewCursor(view, &view->document->body, nullptr, nullptr, 2);
    EXPECT_NE(HandleViewCommand(view->document, view, 7007, 0) >> 16, 0u);
    ViewWindowFixture::Pump();
    EXPECT_EQ(view->cursor.pos.offset, 1);  // Right
    HandleViewCommand(view->document, view, 7015, 0);
    ViewWindowFixture::Pump();
    EXPECT_EQ(view->cursor.pos.offset, 0);  // Left
    HandleViewCommand(view->document, view, 7000, 0);
    ViewWindowFixture::Pump();
    EXPECT_NE(view->cursor.pos.paragraph, view->document->body.first);  // Ctrl+End
    HandleViewCommand(view->document, view, 7003, 0);
    ViewWindowFixture::Pump();
    EXPECT_EQ(view->cursor.pos.paragraph, view->document->body.first);  // Ctrl+Home
    // 7021 types an en dash at the caret.
    const Paragraph* first = view->document->body.first;
    const int length = first->length;
    HandleViewCommand(view->document, view, 7021, 0);
    EXPECT_GT(first->length, length);
    bool dash = false;
    for (int i = 0; i < first->length && i < 20; ++i) dash = dash || first->text[i] == 0x2013;
    EXPECT_TRUE(dash);
}

// The print rows hand their print flags to printing once the program has
// started (before, no print dialog may open).
TEST(ViewCommands, PrintRowsHandTheirFlagsToPrinting) {
    ViewWindowFixture w(BuildPagedDocument(1), 400, 300);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    static std::vector<unsigned> printed;
    printed.clear();
    ViewToolHooks& hooks = GetViewToolHooks();
    const auto saved = hooks.printDocument;
    hooks.printDocument = [](View*, unsigned flags) { printed.push_back(flags); };
    struct HookBack {
        ViewToolHooks& hooks;
        void (*saved)(View*, unsigned);
        ~HookBack() { hooks.printDocument = saved; }
    } hookBack{hooks, saved};
    StartedFlagForTest started(0);
    const struct {
        int id;
        unsigned flags;
    } rows[] = {{5613, 0}, {5621, 4}, {5614, 1}, {5618, 2}, {5619, 3}};
    for (const auto& r : rows) {
        const CommandTableEntry& row = GetCommandTable()[FindCommandRow(r.id)];
        const CommandCall call = {view->window, view->document, view, row.argument, 0};
        started.Set(0);
        EXPECT_EQ(row.handler(call), 0) << r.id;
        EXPECT_TRUE(printed.empty()) << r.id;
        started.Set(1);
        EXPECT_EQ(row.handler(call), 1) << r.id;
        ASSERT_EQ(printed.size(), 1u) << r.id;
        EXPECT_EQ(printed[0], r.flags) << r.id;
        printed.clear();
    }
}

// The switches of change tracking, the date and time texts and the
// numbering switch run on the view's document.
TEST(ViewCommands, TrackingDateTimeAndNumberingKind) {
    ViewWindowFixture w(BuildPagedDocument(1), 500, 400);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    Document* doc = view->document;
    Enter(view, kCaret);
    const struct {
        int id;
        int32_t ChangeTrackingSettings::*field;
    } switches[] = {{6241, &ChangeTrackingSettings::trackChanges},
                    {6242, &ChangeTrackingSettings::showMarksOnScreen},
                    {6243, &ChangeTrackingSettings::showMarksInPrint}};
    for (const auto& c : switches) {
        const int32_t before = doc->tracking.*c.field;
        doc->modified = 0;
        HandleViewCommand(doc, view, c.id, 0);
        EXPECT_EQ(doc->tracking.*c.field, before ? 0 : 1) << c.id;
        EXPECT_NE(doc->modified, 0) << c.id;
        HandleViewCommand(doc, view, c.id, 0);
        EXPECT_EQ(doc->tracking.*c.field, before) << c.id;
    }
    // Form 2 the date as digits, form 3 the time: at the caret, which moves
    // on behind them.
    const struct {
        int id;
        int length;
        wchar_t separator;
    } texts[] = {{9586, 8, 0}, {9587, 5, L':'}};
    for (const auto& t : texts) {
        Enter(view, kCaret);
        const Paragraph* first = doc->body.first;
        const int length = first->length;
        HandleViewCommand(doc, view, t.id, 0);
        ASSERT_EQ(first->length, length + t.length) << t.id;
        const wchar_t third = wchar_t(first->text[2]);
        if (t.separator) EXPECT_EQ(third, t.separator);
        else EXPECT_TRUE(third == L'/' || third == L'.') << int(third);
        EXPECT_EQ(view->cursor.pos.offset, t.length) << t.id;
    }
    // 7127 needs a paragraph numbered with kind 10 or 11 and switches it.
    Enter(view, kCaret);
    EXPECT_FALSE(CanRunCommand(view, 7127));
    NumberingDef def;
    InitDefaultNumberingDef(doc, &def);
    def.type = kNumberingNumbered;
    ParaFormat pf = doc->paraFormats.items[doc->body.first->paraFormat];
    pf.numberingDef = int16_t(AddNumberingDef(doc, &def));
    doc->body.first->paraFormat = uint16_t(FindOrAddParaFormat(doc, &pf, 0));
    EXPECT_TRUE(CanRunCommand(view, 7127));
    HandleViewCommand(doc, view, 7127, 0);
    const int index = doc->paraFormats.items[doc->body.first->paraFormat].numberingDef;
    EXPECT_EQ(doc->numberingDefs.items[index].type, kNumberingSwitchedOff);
}

// The header command makes the page's header and puts the
// cursor into it; given again it only goes there.
TEST(ViewCommands, HeaderCommandAddsTheHeaderAndGoesIntoIt) {
    ViewWindowFixture w(BuildPagedDocument(2), 500, 400);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    Document* doc = view->document;
    Enter(view, kCaret);
    ASSERT_EQ(GetHeaderFooterStory(doc, 0, 1), nullptr);
    EXPECT_NE(HandleViewCommand(doc, view, 6007, 0) >> 16, 0u);
    Story* header = GetHeaderFooterStory(doc, 0, 1);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(view->story, header);
    Enter(view, kCaret);
    HandleViewCommand(doc, view, 6007, 0);
    EXPECT_EQ(view->story, header);
    EXPECT_EQ(GetHeaderFooterStory(doc, 0, 1), header);
}

// A comment made on the second page belongs to that page: its frame is
// placed there and the position queries answer it.
TEST(ViewCommands, ACommentIsOnThePageOfItsText) {
    ViewWindowFixture w(BuildPagedDocument(3), 500, 400);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    Document* doc = view->document;
    ASSERT_GE(doc->body.areaCount, 2);
    Paragraph* onSecond = nullptr;
    for (Paragraph* p = doc->body.first; p && !onSecond; p = p->next)
        if (p->runCount > 0 && (p->runs[0].areaColumn & 0x0FFF) == 1 && p->length > 2) onSecond = p;
    ASSERT_NE(onSecond, nullptr);
    TextPosition at{onSecond, 1, 0, 0};
    SetViewCursor(view, &doc->body, &at, nullptr, 0);
    ASSERT_TRUE(CanRunCommand(view, 6235));
    HandleViewCommand(doc, view, 6235, 0);
    ASSERT_EQ(doc->comments.count, 1);
    EXPECT_FALSE(IsCommentOnPage(doc, 0, 0));
    EXPECT_TRUE(IsCommentOnPage(doc, 0, 1));
    EXPECT_FALSE(IsCommentOnPage(doc, 0, doc->body.areaCount));
    InlineObject* frame = GetCommentFrame(doc, doc->comments.items[0].frame);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->placementPage, 1);
}
