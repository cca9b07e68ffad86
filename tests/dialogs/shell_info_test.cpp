// The document information page run under Wine: what it shows, and the
// edits OK stores into the document's summary.
#include <gtest/gtest.h>

#include <cwchar>
#include <cwctype>
#include <string>

#include "dialog_fixture.h"
#include "controls/dialog_record.h"
#include "docmodel/document.h"
#include "view/document_life.h"
#include "tools/document_info_page.h"

namespace {

class InfoPageTest : public DialogTest {};

// The driver's steps receive the frame, while the fields belong to the page window inside it.
HWND Page(HWND frame) { return GetTabbedDialogRecord(frame)->currentWindow; }

// Queues two steps: the click puts the focus in the field, then the whole text is selected so that
// typing replaces it. The steps run after this function has returned, so the text is captured as a
// copy.
void Retype(DialogDriver& d, int id, const std::wstring& text) {
    d.Then([id](HWND frame) { DialogDriver::Click(Page(frame), id); });
    d.Then([id, text](HWND frame) {
        SendDialogControlMessage(Page(frame), id, 1154, 0, MAKELPARAM(0, 0x7FFF));
        DialogDriver::Type(Page(frame), text.c_str());
    });
}

// False both for a control that does not exist and for one that is hidden.
bool Shown(HWND page, int id) {
    RECT r;
    return GetDialogControlRect(page, id, &r) && IsDialogControlVisible(page, id);
}

}  // namespace

TEST(InfoPage, AuthorAndTimeLine) {
    wchar_t line[300];
    struct {
        const wchar_t* first;
        const wchar_t* last;
        // Null and empty names count alike, and a single name stands without a stray space. The
        // time of 0 passed below means that no time is shown.
        const wchar_t* line;
    } cases[] = {{L"Ada", L"Byron", L"Ada Byron"}, {nullptr, L"Byron", L"Byron"}, {L"Ada", nullptr, L"Ada"},
                 {L"", L"", L""}, {nullptr, nullptr, L""}};
    for (const auto& c : cases) {
        FormatAuthorTimeLine(c.first, c.last, 0, line, 300);
        EXPECT_STREQ(line, c.line);
    }
    // With a time the date and "hh:mm" follow the joining text.
    FormatAuthorTimeLine(L"Ada", nullptr, 86400 * 365, line, 300);
    const std::wstring l = line;
    EXPECT_EQ(l.rfind(L"Ada", 0), 0u) << l;
    EXPECT_GT(l.size(), 10u) << l;
    EXPECT_EQ(l[l.size() - 3], L':') << l;
    // Without a name the line is the time alone, with no joining text before it.
    FormatAuthorTimeLine(L"", nullptr, 86400 * 365, line, 300);
    EXPECT_TRUE(iswdigit(line[0])) << line;
}

TEST_F(InfoPageTest, UntitledDocumentWithoutSummaryShowsEmptyFieldsAndMakesNoRecord) {
    Document* doc = NewDocument(nullptr, 0);
    doc->untitledNumber = 3;
    doc->creationTime = 0;
    std::wstring name, folder, title;
    // Both start as true so that the checks after the run fail if the step never filled them in.
    bool lineShown = true, labelShown = true;
    DialogDriver d;
    d.Then([&](HWND frame) {
        HWND page = Page(frame);
        name = DialogControlText(page, 10);
        folder = DialogControlText(page, 11);
        title = DialogControlText(page, 12);
        lineShown = Shown(page, 18);
        labelShown = Shown(page, 19);
        EXPECT_TRUE(SaveDialogPng(frame, L"shell_information_page.png"));
        DialogDriver::Command(frame, IDOK);
    });
    EXPECT_EQ(d.Run([&] { return RunDocumentInfoDialog(nullptr, doc); }), 1);
    EXPECT_EQ(name, L"[Untitled 3]");
    EXPECT_EQ(folder, L"");
    EXPECT_EQ(title, L"");
    EXPECT_FALSE(lineShown);
    EXPECT_FALSE(labelShown);
    // OK on an unedited page must neither create a summary nor mark the document as modified.
    EXPECT_TRUE(!doc || !doc->summary);
    EXPECT_EQ(doc->modified, 0);
    FreeDocument(doc);
}

TEST_F(InfoPageTest, EditsAreStoredIntoTheSummaryAndMarkTheDocumentModified) {
    Document* doc = NewDocument(nullptr, 0);
    wcscpy(doc->fileName, L"C:\\letters\\note.rtf");
    SetUserNames(doc, L"Ada", L"Byron");
    SetSummaryText(doc, kSummaryTitle, L"Report");
    // Cleared after the names and title are set, so that the 1 expected at the end can only come
    // from OK.
    doc->modified = 0;
    std::wstring name, folder, title, line;
    DialogDriver d;
    d.Then([&](HWND frame) {
        HWND page = Page(frame);
        name = DialogControlText(page, 10);
        folder = DialogControlText(page, 11);
        title = DialogControlText(page, 12);
        line = DialogControlText(page, 18);
    });
    // If old and new text were compared without regard to case, the title would stay "Report".
    Retype(d, 12, L"report");                 // only the case changed
    // The comments take typing, and Enter breaks the line there rather than closing the dialog.
    Retype(d, 16, L"first");
    d.Then([](HWND frame) { DialogDriver::Key(Page(frame), VK_RETURN); });
    d.Then([](HWND frame) { DialogDriver::Type(Page(frame), L"second"); });
    // The steps refer to this string rather than copying it, so it has to live until the run is
    // over.
    const std::wstring keywords(130, L'k');
    d.Then([&](HWND frame) {
        // Longer than the field: cut when read back.
        SendDialogControlMessage(Page(frame), 15, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(keywords.c_str()));
    });
    d.Then([](HWND frame) { DialogDriver::Command(frame, IDOK); });
    EXPECT_EQ(d.Run([&] { return RunDocumentInfoDialog(nullptr, doc); }), 1);
    EXPECT_FALSE(d.Stuck());
    EXPECT_EQ(name, L"note.rtf");
    EXPECT_EQ(folder, L"C:\\letters\\");
    EXPECT_EQ(title, L"Report");
    // Only the beginning is compared, because a time may follow the names.
    EXPECT_EQ(line.rfind(L"Ada Byron", 0), 0u) << line;
    ASSERT_TRUE(doc && doc->summary);
    // The summary is one block of characters in which each text starts at its own fixed offset and
    // ends with a null.
    EXPECT_STREQ(doc->summary + kSummaryTitle, L"report");
    // Of the 130 characters set, the first 119 are kept and 11 are dropped.
    EXPECT_EQ(std::wstring(doc->summary + kSummaryKeywords), std::wstring(119, L'k'));
    EXPECT_EQ(std::wstring(doc->summary + kSummaryComments), L"first\r\nsecond");
    EXPECT_EQ(doc->modified, 1);
    FreeDocument(doc);
}
