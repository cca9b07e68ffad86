// Every dialog a user opens from the menus, in the running program: a
// click on each of its fields, lists and boxes reaches that control and
// gives it the focus (the mouse went to another control where a drop-down
// box's closed list still covered it), on a greyed one it reaches that one
// and nothing else, and a click on Cancel closes the dialog. A tabbed
// dialog's page in front is clicked through the same way.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

#include "tests/acceptance/acceptance_driver.h"
#include "tests/acceptance/dialog_layout.h"
#include "tests/support/mail_profile.h"

namespace {

constexpr int kCancel = 2;
constexpr int kTabFrameTemplate = 11601;

// A dialog window the program made ("/debug2" names it with its template
// and the controls it hid as it set it up).
struct MadeDialog {
    HWND window;
    int templateId;
    std::vector<int> hidden;
};

std::vector<MadeDialog> DialogsMadeSince(const std::wstring& log, size_t from) {
    std::vector<MadeDialog> made;
    const std::wstring key = L"Dialog ";
    for (size_t at = log.find(key, from); at != std::wstring::npos; at = log.find(key, at + 1)) {
        wchar_t* end = nullptr;
        const unsigned long long handle = wcstoull(log.c_str() + at + key.size(), &end, 16);
        if (!end || wcsncmp(end, L": template ", 11) != 0) continue;
        MadeDialog d{HWND(uintptr_t(handle)), int(wcstol(end + 11, &end, 10)), {}};
        const size_t hidden = log.find(L"hidden:", at);
        const size_t line = log.find_first_of(L"\r\n", at);
        for (const wchar_t* p = log.c_str() + hidden + 7; hidden < line && *p == L' ';) {
            d.hidden.push_back(int(wcstol(p, const_cast<wchar_t**>(&p), 10)));
        }
        made.push_back(d);
    }
    return made;
}

// What a press logged after `from`: "control 12, focus 12" or "control 12 disabled".
std::wstring PressSince(const std::wstring& log, size_t from) {
    const size_t at = log.find(L"Dialog press: ", from);
    if (at == std::wstring::npos) return L"";
    const size_t end = log.find_first_of(L"\r\n", at);
    return log.substr(at + 14, end == std::wstring::npos ? std::wstring::npos : end - at - 14);
}

bool Contains(const std::vector<int>& ids, int id) {
    for (int i : ids)
        if (i == id) return true;
    return false;
}

// The controls a click chooses or types into: fields, boxes, lists, check
// boxes and option buttons (push buttons act; statics and frames take none).
bool ChoosingControl(const TemplateControlPlace& c) {
    if (c.className == "DVEDIT" || c.className == "DVCOMBOBOX" || c.className == "DVLISTBOX") return true;
    const uint32_t type = c.style & 7;
    return c.className == "DVBUTTON" && (type == 2 || type == 4 || type == 5);
}

// Clicks each choosing control of one dialog window; the faults found.
std::string ClickThrough(ProgramSession& qlv, const MadeDialog& d, std::string* clicked) {
    std::string faults;
    const std::vector<TemplateControlPlace> places = TemplateControlPlaces(d.window, d.templateId);
    if (places.empty()) return "template " + std::to_string(d.templateId) + " not in the language file; ";
    for (const TemplateControlPlace& c : places) {
        if (!ChoosingControl(c) || !(c.style & 0x10000000) || Contains(d.hidden, c.id)) continue;
        const size_t mark = qlv.Log().size();
        const POINT at = AimPoint(c);
        qlv.Click(d.window, at.x, at.y);
        *clicked += " " + std::to_string(c.id);
        // A list a click opened closes again.
        if (HWND list = qlv.FindProgramWindowOfClass(L"DVCOMBOLB")) {
            qlv.Press(VK_ESCAPE);
            qlv.WaitGone(list, 5000);
        }
        const std::wstring press = PressSince(qlv.Log(), mark);
        const std::wstring id = std::to_wstring(c.id);
        const bool focusTaken = press == L"control " + id + L", focus " + id;
        const bool reachedGreyed = press == L"control " + id + L" disabled";
        const bool noFocus = (c.style & 0x80) && press.rfind(L"control " + id + L",", 0) == 0;
        if (!focusTaken && !reachedGreyed && !noFocus)
            faults += "template " + std::to_string(d.templateId) + " control " + Narrow(id) + " (" + c.className +
                      "): " + (press.empty() ? "no press reached a control" : Narrow(press)) + "; ";
    }
    return faults;
}

}  // namespace

// The dialogs of the File, Edit, View, Extras and Help menus of a letter
// with changes; Open's dialog and Insert Object are the system's own
// windows, and the commands greyed for a letter (the merges without a data
// source, Paste Special, Links, the thesaurus) open none.
TEST(AcceptanceDialogClicks, EveryMenuDialogTakesClicksOnEachOfItsControls) {
    // Send asks the profile whether a mail system is there.
    const MailProfileSaysMapi mapi;
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Put(L"letter.rtf",
                        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}{\\*\\revtbl{Unknown;}{Ann;}}"
                        "\\f0 A letter {\\deleted\\revauthdel1 to }{\\revised\\revauth1 for }you.\\par}"));
    ASSERT_TRUE(qlv.Start(L"/debug2 letter.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    ASSERT_TRUE(qlv.Settle());
    const struct {
        const wchar_t* popup;
        const wchar_t* item;
        const wchar_t* title;
    } menus[] = {
        {L"E&xtras", L"&Review Changes...", L"Review Changes"},
        {L"&File", L"Propert&ies...", L"Properties"},
        {L"&File", L"Page &Layout...", L"Page Layout"},
        {L"&File", L"P&rinter Setup...", L"Choose a printer"},
        {L"&File", L"&Print...", L"Print"},
        {L"&File", L"&Fax...", L"Fax"},
        {L"&File", L"Sen&d...", L"Send by Mail"},
        {L"&Edit", L"&Find...", L"Find and Replace"},
        {L"&Edit", L"&Go To...", L"Go To"},
        {L"&View", L"&Zoom...", L"Zoom"},
        {L"&View", L"Tool&bars...", L"Toolbars"},
        {L"E&xtras", L"&Options...", L"Options"},
        {L"E&xtras", L"Chec&k for Updates...", L"Check for Updates"},
        {L"&Help", L"&About Quillora Viewer...", L"About Quillora Viewer"},
    };
    for (const auto& m : menus) {
        SCOPED_TRACE(Narrow(m.item));
        const size_t mark = qlv.Log().size();
        qlv.Menu(m.popup, m.item);
        HWND dialog = qlv.WaitForWindow(m.title);
        ASSERT_NE(dialog, nullptr) << "the command opened no dialog";
        ASSERT_TRUE(qlv.Settle());
        const std::vector<MadeDialog> made = DialogsMadeSince(qlv.Log(), mark);
        ASSERT_FALSE(made.empty()) << "no dialog of the program's own came";
        std::string faults;
        for (const MadeDialog& d : made) {
            // The tab frame's parts are its own; the pages behind the one
            // in front take no clicks.
            if (d.templateId == kTabFrameTemplate || !IsWindowVisible(d.window)) continue;
            std::string clicked;
            faults += ClickThrough(qlv, d, &clicked);
            // The record of the run: what was clicked where.
            std::printf("%s: template %d:%s\n", Narrow(m.title).c_str(), d.templateId, clicked.c_str());
        }
        EXPECT_EQ(faults, "");
        // Cancel by a click where the dialog has one, else Escape.
        const MadeDialog& top = made.back();
        const TemplateControlPlace cancel = FindPlace(TemplateControlPlaces(top.window, top.templateId), kCancel);
        if (cancel.rect.right > cancel.rect.left && IsWindow(dialog)) {
            const POINT at = AimPoint(cancel);
            qlv.Click(top.window, at.x, at.y);
            EXPECT_TRUE(qlv.WaitGone(dialog, 10000)) << "a click on Cancel left the dialog open";
        }
        if (IsWindow(dialog)) {
            SetForegroundWindow(dialog);
            qlv.Press(VK_ESCAPE);
            if (!qlv.WaitGone(dialog, 5000)) PostMessageW(dialog, WM_CLOSE, 0, 0);
            ASSERT_TRUE(qlv.WaitGone(dialog));
        }
        ASSERT_TRUE(qlv.Settle());
    }
    PostMessageW(qlv.Frame(), WM_CLOSE, 0, 0);
    EXPECT_EQ(AnswerExitQuestions(qlv), 0u);
}
