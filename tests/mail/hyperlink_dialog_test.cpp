// Hyperlink targets classified from the document's hyperlink table, and
// the hyperlink dialog run under the virtual display.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "base/hyperlink.h"
#include "controls/dialog_record.h"
#include "docmodel/document.h"
#include "drawing/text_host/drawing_host.h"
#include "drawing/text_host/drawing_host_context.h"
#include "docstruct/hyperlink_table.h"
#include "ole/hyperlink_dialog.h"
#include "view/document_life.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/docdlg_shipped_dialogs.h"
#include "tests/support/window_capture.h"
#include "tests/support/test_paths.h"

namespace {

HyperlinkTableEntry Entry(const wchar_t* address, const wchar_t* location) {
    HyperlinkTableEntry e{};
    SetLinkField(e.address, kLinkAddressUnits, address);
    SetLinkField(e.location, kLinkLocationUnits, location);
    return e;
}

std::wstring Part(const Hyperlink& link, int part) {
    WideTextHolder text;
    link.GetPart(text, part);
    return text.GetText();
}

void SetPart(Hyperlink& link, const wchar_t* text, int part) {
    WideTextHolder holder;
    holder.InitFromText(text);
    link.SetPart(holder, part);
}

constexpr UINT kComboCount = 1257;

}  // namespace

TEST(HyperlinkTargets, EntriesAreClassifiedByTheirAddress) {
    const struct {
        const wchar_t *address, *location;
        int kind;
        const wchar_t *web, *file, *place, *mail;
    } cases[] = {
        {L"ftp://host/a", L"top", kLinkWeb, L"ftp://host/a", L"", L"top", L""},
        {L"see http://x", L"", kLinkWeb, L"see http://x", L"", L"", L""},
        {L"www.example.org", L"", kLinkWeb, L"http://www.example.org", L"", L"", L""},
        {L"C:\\docs\\a.qld", L"part", kLinkFile, L"", L"C:\\docs\\a.qld", L"part", L""},
        {L"mailto:ann@example.org", L"ignored", kLinkMail, L"", L"", L"", L"ann@example.org"},
        {L"", L"spot", kLinkBookmark, L"", L"", L"spot", L""},
        {L"", L"", kLinkNone, L"", L"", L"", L""},
    };
    for (const auto& c : cases) {
        const HyperlinkTableEntry entry = Entry(c.address, c.location);
        Hyperlink link;
        ClassifyHyperlinkTarget(&entry, &link);
        EXPECT_EQ(link.kind, c.kind) << c.address;
        if (c.kind == kLinkWeb) {
            EXPECT_EQ(Part(link, kLinkPartAddress), c.web) << c.address;
        }
        if (c.kind == kLinkFile) {
            EXPECT_EQ(Part(link, kLinkPartFile), c.file) << c.address;
        }
        if (c.kind != kLinkMail && c.kind != kLinkNone) {
            EXPECT_EQ(Part(link, kLinkPartLocation), c.place) << c.address;
        }
        if (c.kind == kLinkMail) {
            EXPECT_EQ(Part(link, kLinkPartMailAddress), c.mail);
            EXPECT_EQ(Part(link, kLinkPartMailSubject), L"");
        }
        DestroyHyperlink(link);
    }
}

// The dialog shows the record's kind, lists the targets the document uses
// once each, keeps the location when the kind changes, and hands the
// choice back on OK only.
TEST(HyperlinkDialogRun, ChoosesKindAndTarget) {
    ASSERT_EQ(PrepareShippedDialogs(), 1);
    Document* doc = NewDocument(nullptr, 0);
    ASSERT_NE(doc, nullptr);
    for (auto [address, location] : {std::pair{L"http://example.org/", L""}, {L"http://example.org/", L"a"},
                                     {L"C:\\docs\\b.qld", L""}, {L"mailto:ann@example.org", L""}}) {
        HyperlinkTableEntry e = Entry(address, location);
        ASSERT_GE(FindOrAddHyperlink(doc, &e), 0);
    }
    Hyperlink link;
    link.kind = kLinkFile;
    SetPart(link, L"C:\\docs\\a.qld", kLinkPartFile);
    SetPart(link, L"part", kLinkPartLocation);

    int webCount = -1, fileCount = -1;
    bool fileShown = false, webShownFirst = true, webShownAfter = false, fileShownAfter = true;
    DialogDriver d;
    d.Then([&](HWND w) {
         fileShown = IsDialogControlVisible(w, kLinkFileCombo);
         webShownFirst = IsDialogControlVisible(w, kLinkWebCombo);
         fileCount = int(SendDialogControlMessage(w, kLinkFileCombo, kComboCount, 0, 0));
         webCount = int(SendDialogControlMessage(w, kLinkWebCombo, kComboCount, 0, 0));
         EXPECT_EQ(DialogControlText(w, kLinkFileCombo), L"C:\\docs\\a.qld");
         EXPECT_EQ(DialogControlText(w, kLinkFileLocation), L"part");
         RECT r;
         GetWindowRect(w, &r);
         EXPECT_TRUE(SaveScreenRectAsPng(r, BuildOutputPath(L"hyperlink_dialog_file.png")));
         DialogDriver::Click(w, 203);
     })
        .Then([&](HWND w) {
            webShownAfter = IsDialogControlVisible(w, kLinkWebCombo);
            fileShownAfter = IsDialogControlVisible(w, kLinkFileCombo);
            EXPECT_EQ(DialogControlText(w, kLinkWebLocation), L"part");
            DialogDriver::Click(w, kLinkWebCombo);
            DialogDriver::Type(w, L"https://example.net/x");
        })
        .Then([](HWND w) {
            RECT r;
            GetWindowRect(w, &r);
            EXPECT_TRUE(SaveScreenRectAsPng(r, BuildOutputPath(L"hyperlink_dialog_web.png")));
            DialogDriver::Command(w, IDOK);
        });
    EXPECT_EQ(d.Run([&] { return RunHyperlinkDialog(nullptr, doc, &link); }), 1);
    EXPECT_TRUE(fileShown);
    EXPECT_FALSE(webShownFirst);
    EXPECT_EQ(fileCount, 1);  // the document's file; the record's own is the text
    EXPECT_EQ(webCount, 1);   // one target used twice, listed once
    EXPECT_TRUE(webShownAfter);
    EXPECT_FALSE(fileShownAfter);
    EXPECT_EQ(link.kind, kLinkWeb);
    EXPECT_EQ(Part(link, kLinkPartAddress), L"https://example.net/x");
    EXPECT_EQ(Part(link, kLinkPartLocation), L"part");

    // Cancel leaves the record as it was; Remove Link empties it.
    DialogDriver cancel;
    cancel.Then([](HWND w) { DialogDriver::Click(w, kLinkRemove); }).Then([](HWND w) {
        DialogDriver::Command(w, IDCANCEL);
    });
    cancel.Run([&] { return RunHyperlinkDialog(nullptr, doc, &link); });
    EXPECT_EQ(link.kind, kLinkWeb);
    bool anyShown = true;
    DialogDriver remove;
    remove.Then([](HWND w) { DialogDriver::Click(w, kLinkRemove); }).Then([&](HWND w) {
        anyShown = IsDialogControlVisible(w, kLinkWebCombo) || IsDialogControlVisible(w, kLinkFileCombo) ||
                   IsDialogControlVisible(w, kLinkPlaceEdit) || IsDialogControlVisible(w, kLinkMailCombo);
        DialogDriver::Command(w, IDOK);
    });
    EXPECT_EQ(remove.Run([&] { return RunHyperlinkDialog(nullptr, doc, &link); }), 1);
    EXPECT_FALSE(anyShown);
    EXPECT_EQ(link.kind, kLinkNone);
    DestroyHyperlink(link);
    FreeDocument(doc);
}

// A drawing object's hyperlink is edited through the drawing host's
// request, which opens the dialog on the object's record.
TEST(HyperlinkDialogRun, DrawingHostRequestEditsTheObjectsLink) {
    ASSERT_EQ(PrepareShippedDialogs(), 1);
    Document* doc = NewDocument(nullptr, 0);
    ASSERT_NE(doc, nullptr);
    DrawingHostViewHooks& hooks = GetDrawingHostViewHooks();
    const auto saved = hooks.editHyperlink;
    hooks.editHyperlink = EditDrawingHyperlink;
    DrawContext context;
    InitDrawContext(&context, nullptr, doc, nullptr);
    Hyperlink link;
    DialogDriver d;
    d.Then([](HWND w) { DialogDriver::Click(w, 204); })
        .Then([](HWND w) {
            DialogDriver::Click(w, kLinkMailCombo);
            DialogDriver::Type(w, L"mailto:ann@example.org");
        })
        .Then([](HWND w) { DialogDriver::Command(w, IDOK); });
    EXPECT_EQ(d.Run([&] { return int(AnswerDrawingHostRequest(&context, 68, reinterpret_cast<intptr_t>(&link), 0)); }),
              1);
    hooks.editHyperlink = saved;
    EXPECT_EQ(link.kind, kLinkMail);
    EXPECT_NE(Part(link, kLinkPartMailAddress).find(L"ann@example.org"), std::wstring::npos);
    DestroyHyperlink(link);
    FreeDocument(doc);
}
