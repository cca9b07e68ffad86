// The program's own Links and Convert dialogs, run under the virtual
// display: what they list, what they ask of the link container, what a
// confirmed choice does to an object, and the classes offered for a
// conversion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/list_box_messages.h"
#include "controls/dialog_record.h"
#include "ole/ole_commands.h"
#include "ole/ole_container.h"
#include "ole/ole_link_dialogs.h"
#include "ole/ole_object_site.h"
#include "tests/ole/ole_test_support.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/docdlg_shipped_dialogs.h"

namespace {

// Runs the Links and Convert dialogs while DialogDriver steps click and read them, then checks the
// outcome in the return value, the site or the recorded calls. FakeLinks plays the link container:
// it hands out two links and notes what the dialog asks for, and a cancelled link drops out of its
// enumeration. Its strings come from the COM task allocator because the receiver of GetLinkSource
// frees them. The last test needs no dialog: it writes classes to the registry and checks which
// are offered for a conversion.
wchar_t* TaskText(const wchar_t* text) {
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    auto* copy = static_cast<wchar_t*>(CoTaskMemAlloc(bytes));
    if (copy) memcpy(copy, text, bytes);
    return copy;
}

// Two links, 1 automatic and 2 updated on request; every call is kept.
class FakeLinks : public IOleUILinkContainerW {
public:
    // Kept in order and compared as a whole, so an extra or misplaced call fails the test as well
    // as a lacking one.
    std::vector<std::wstring> calls;
    // Indexed by link number. Entry 0 is a filler, since link 0 means the start or the end of the
    // enumeration.
    DWORD options[3] = {0, OLEUPDATE_ALWAYS, OLEUPDATE_ONCALL};
    bool cancelled[3] = {};

    STDMETHODIMP QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed counts: the object lives on the test's stack, and no Release may delete it.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    // 0 asks for the first link, and 0 as the answer ends the list. Once link 1 is cancelled,
    // GetNextLink(0) gives 2 and GetNextLink(2) gives 0.
    STDMETHODIMP_(DWORD) GetNextLink(DWORD link) override {
        for (DWORD next = link + 1; next <= 2; ++next)
            if (!cancelled[next]) return next;
        return 0;
    }
    STDMETHODIMP SetLinkUpdateOptions(DWORD link, DWORD option) override {
        calls.push_back(L"options " + std::to_wstring(link) + L" " + std::to_wstring(option));
        options[link] = option;
        return S_OK;
    }
    STDMETHODIMP GetLinkUpdateOptions(DWORD link, DWORD* option) override {
        *option = options[link];
        return S_OK;
    }
    // Not supported here, as no step changes a link's source.
    STDMETHODIMP SetLinkSource(DWORD, LPWSTR, ULONG, ULONG*, BOOL) override { return E_NOTIMPL; }
    // The length 15 covers the whole of either path, so no item name follows the file name. Link 1
    // alone is available, which lets the test tell the two states apart in the list.
    STDMETHODIMP GetLinkSource(DWORD link, LPWSTR* name, ULONG* fileLength, LPWSTR* full, LPWSTR* brief,
                               BOOL* available, BOOL* selected) override {
        *name = TaskText(link == 1 ? L"C:\\docs\\one.tst" : L"C:\\docs\\two.tst");
        *fileLength = 15;
        *full = TaskText(L"Test Object");
        *brief = TaskText(L"Test");
        *available = link == 1;
        // The caller may pass null for this one.
        if (selected) *selected = FALSE;
        return S_OK;
    }
    STDMETHODIMP OpenLinkSource(DWORD link) override {
        calls.push_back(L"open " + std::to_wstring(link));
        return S_OK;
    }
    STDMETHODIMP UpdateLink(DWORD link, BOOL, BOOL) override {
        calls.push_back(L"update " + std::to_wstring(link));
        return S_OK;
    }
    // The mark makes GetNextLink pass over the link, so a dialog that reads the links again shows
    // one row fewer.
    STDMETHODIMP CancelLink(DWORD link) override {
        calls.push_back(L"cancel " + std::to_wstring(link));
        cancelled[link] = true;
        return S_OK;
    }
};

// The message carries no buffer size, so a row's text must fit in 300 characters with its closing
// zero.
std::wstring ListLine(HWND dialog, int row) {
    wchar_t text[300] = L"";
    SendDialogControlMessage(dialog, kLinksList, kLbGetText, WPARAM(row), reinterpret_cast<LPARAM>(text));
    return text;
}

int ListCount(HWND dialog, int id) { return int(SendDialogControlMessage(dialog, id, kLbGetCount, 0, 0)); }

class OleDialogsTest : public OleTest {};

}  // namespace

TEST_F(OleDialogsTest, TheLinksDialogListsTheLinksAndChangesThemThroughTheContainer) {
    ASSERT_EQ(PrepareShippedDialogs(), 1);
    FakeLinks links;
    OLEUIEDITLINKSW record{};
    record.cbStruct = sizeof record;
    record.lpOleUILinkContainer = &links;
    // -1 is no possible count, so it shows that a step never ran.
    int rows = -1, rowsAfterBreak = -1;
    std::wstring first, second, firstAfter;
    DialogDriver d;
    // The steps run while the modal dialog is open and fill these locals by reference; the
    // expectations come after Run, when the dialog has closed.
    d.Then([&](HWND w) {
         rows = ListCount(w, kLinksList);
         first = ListLine(w, 0);
         second = ListLine(w, 1);
         SaveDialogPng(w, L"ole_links_dialog.png");
         DialogDriver::Click(w, kLinksManual);  // the first link is the current one
     })
        .Then([&](HWND w) {
            // Read in a step of its own, after the click on Manual has taken effect.
            firstAfter = ListLine(w, 0);
            DialogDriver::Click(w, kLinksUpdateNow);
        })
        .Then([&](HWND w) { DialogDriver::Click(w, kLinksBreak); })
        .Then([&](HWND w) {
            rowsAfterBreak = ListCount(w, kLinksList);
            DialogDriver::Command(w, IDOK);
        });
    EXPECT_EQ(UINT(d.Run([&] { return int(RunOwnEditLinksDialog(&record)); })), UINT(OLEUI_OK));
    EXPECT_FALSE(d.Stuck());
    EXPECT_EQ(rows, 2);
    EXPECT_NE(first.find(L"one.tst"), std::wstring::npos);
    EXPECT_NE(first.find(L"Automatic"), std::wstring::npos);
    EXPECT_NE(second.find(L"Manual"), std::wstring::npos);
    EXPECT_NE(second.find(L"Unavailable"), std::wstring::npos);
    EXPECT_NE(firstAfter.find(L"Manual"), std::wstring::npos);
    // With link 1 current, the three clicks give exactly "options 1 3", "update 1" and "cancel 1".
    // Listing the links must therefore not open or update any of them.
    EXPECT_EQ(links.calls, (std::vector<std::wstring>{L"options 1 " + std::to_wstring(OLEUPDATE_ONCALL), L"update 1",
                                                       L"cancel 1"}));
    EXPECT_EQ(rowsAfterBreak, 1);

    // A record without a container is refused before anything shows.
    record.lpOleUILinkContainer = nullptr;
    EXPECT_EQ(RunOwnEditLinksDialog(&record), UINT(OLEUI_ELERR_LINKCNTRNULL));
}

TEST_F(OleDialogsTest, ConvertingToTheSameClassOnlyChangesTheAspect) {
    if (!TestServerRegistered()) GTEST_SKIP() << "the test OLE server could not be registered";
    ASSERT_EQ(PrepareShippedDialogs(), 1);
    OleContainer* c = NewContainer();
    OleObjectSite* site = NewTestObject(c);
    ASSERT_NE(site, nullptr);
    ASSERT_EQ(site->state->drawAspect, int32_t(DVASPECT_CONTENT));

    // Cancelled: nothing changes.
    DialogDriver cancel;
    // The icon box is clicked before the cancel so that there is a choice to discard; the aspect
    // must still be the content afterwards.
    cancel.Then([](HWND w) {
        DialogDriver::Click(w, kConvertAsIcon);
        DialogDriver::Command(w, IDCANCEL);
    });
    EXPECT_EQ(cancel.Run([&] { return RunConvertDialog(nullptr, c, site); }), 0);
    EXPECT_EQ(site->state->drawAspect, int32_t(DVASPECT_CONTENT));

    int classes = -1;
    std::wstring current;
    DialogDriver d;
    d.Then([&](HWND w) {
         classes = ListCount(w, kConvertClassList);
         current = DialogControlText(w, kConvertCurrentType);
         SaveDialogPng(w, L"ole_convert_dialog.png");
         DialogDriver::Click(w, kConvertAsIcon);
     }).Then([](HWND w) { DialogDriver::Command(w, IDOK); });
    // 1 stands for a confirmed choice, where the cancelled run gave 0.
    EXPECT_EQ(d.Run([&] { return RunConvertDialog(nullptr, c, site); }), 1);
    EXPECT_FALSE(d.Stuck());
    EXPECT_GE(classes, 1);
    EXPECT_FALSE(current.empty());
    EXPECT_EQ(site->state->drawAspect, int32_t(DVASPECT_ICON));
    // The class name is still the test server's, so the object was not converted and the aspect
    // alone changed.
    wchar_t progId[64] = L"";
    ASSERT_TRUE(GetObjectProgId(c, site, progId, 64));
    EXPECT_STREQ(progId, kTestServerProgId);
}

// A plain TEST without the OLE fixture, as it needs just the registry and no container or object.
TEST(ConvertClasses, TheCurrentClassComesFirstThenTheClassesThatReadItsFormat) {
    // Nothing is registered for this class, yet it must be offered, and first.
    const CLSID current = {0x51a0c9e1, 0x1d2b, 0x4c33, {0x9a, 0x10, 0x51, 0x7e, 0x00, 0x00, 0x00, 0x01}};
    const wchar_t* reader = L"{51A0C9E1-1D2B-4C33-9A10-517E00000002}";
    const wchar_t* writer = L"{51A0C9E1-1D2B-4C33-9A10-517E00000003}";
    const wchar_t* other = L"{51A0C9E1-1D2B-4C33-9A10-517E00000004}";
    const UINT format = RegisterClipboardFormatW(L"Qlv Test Drawing");
    // Three cases. The reader names the format second in its list, after a space and in other
    // letter case, and must match. The writer counts as a reader too. The last name merely begins
    // with the format's name and must not match, so whole names are compared.
    struct Entry {
        const wchar_t* id;
        const wchar_t* key;
        const wchar_t* formats;
    } entries[] = {
        {reader, L"Conversion\\Readable\\Main", L"Rich Text, qlv test drawing"},
        {writer, L"Conversion\\Readwritable\\Main", L"Qlv Test Drawing"},
        {other, L"Conversion\\Readable\\Main", L"Qlv Test Drawing 2"},
    };
    for (const Entry& e : entries) {
        const std::wstring key = std::wstring(L"CLSID\\") + e.id + L"\\" + e.key;
        // Creates the missing keys on the way and sets the default value, where a class lists its
        // formats separated by commas.
        ASSERT_EQ(RegSetValueW(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, e.formats, 0), ERROR_SUCCESS);
    }
    CLSID found[16];
    const int n = ListConvertClasses(current, CLIPFORMAT(format), found, 16);
    std::vector<std::wstring> names;
    for (int i = 0; i < n; ++i) {
        wchar_t text[64];
        StringFromGUID2(found[i], text, 64);
        names.push_back(text);
    }
    // Must hold before found[0] is read.
    ASSERT_GE(n, 1);
    EXPECT_EQ(found[0], current);
    // Looks for a class anywhere in the result, so the order of the classes behind the first does
    // not matter. Letter case is ignored.
    auto has = [&](const wchar_t* id) {
        for (const std::wstring& name : names)
            if (_wcsicmp(name.c_str(), id) == 0) return true;
        return false;
    };
    EXPECT_TRUE(has(reader));
    EXPECT_TRUE(has(writer));
    EXPECT_FALSE(has(other));
    // Without a format only the class itself is offered.
    EXPECT_EQ(ListConvertClasses(current, 0, found, 16), 1);
    // Removes the class key with all the keys below it, so the entries do not outlast the test.
    for (const Entry& e : entries)
        RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + e.id).c_str());
}
