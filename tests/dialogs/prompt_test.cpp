/*
 * Runs text prompts with queued driver steps and checks both the returned result and the caller's
 * buffer, which supplies the first text and receives the answer. A validator that counts its calls
 * shows when the prompt consults it. The other tests cover a dialog whose window cannot be made
 * and the filling of message formats. In the prompt, id 10 is the label and 11 the edit field.
 */
#include <gtest/gtest.h>

#include <cwchar>

#include "base/memory.h"
#include "dialogs/dialog_base.h"
#include "controls/dialog_record.h"
#include "dialogs/prompt_dialog.h"
#include "dialog_fixture.h"
#include "services/application_record.h"
#include "services/locale_defaults.h"

namespace {

class Prompts : public DialogTest {};

// Shared by the tests, so each test that checks it sets it to 0 first.
int gValidatorCalls = 0;
// Nonzero accepts. Only the exact text "bad" is refused.
int RefuseBad(const wchar_t* text, uintptr_t) {
    ++gValidatorCalls;
    return wcscmp(text, L"bad") != 0;
}

// Queues two steps and does nothing at once, so its place among the Then calls matters. The click
// comes first so that the typing goes to the edit field, and the new text replaces the old one.
// The pointer is kept until Run, so the text must live that long.
void Retype(DialogDriver& d, const wchar_t* text) {
    d.Then([](HWND w) { DialogDriver::Click(w, 11); });
    d.Then([text](HWND w) {
        SendDialogControlMessage(w, 11, 1154, 0, MAKELPARAM(0, 0x7FFF));
        DialogDriver::Type(w, text);
    });
}

}  // namespace

TEST_F(Prompts, TheValidatorKeepsTheDialogOpenUntilItAccepts) {
    wchar_t answer[64] = L"abc";
    gValidatorCalls = 0;
    DialogDriver d;
    d.Then([](HWND w) {
        EXPECT_EQ(DialogControlText(w, 10), L"Copies:");
        EXPECT_EQ(DialogControlText(w, 11), L"abc");
        wchar_t title[64];
        GetWindowTextW(w, title, 64);
        EXPECT_STREQ(title, L"Number of copies");
    });
    Retype(d, L"bad");
    d.Then([](HWND w) { DialogDriver::Command(w, IDOK); });
    // A separate step, so it looks at the dialog after the refused OK has been handled.
    d.Then([](HWND w) { EXPECT_EQ(DialogControlText(w, 11), L"bad"); });  // still open, text kept
    Retype(d, L"good");
    d.Then([](HWND w) { DialogDriver::Key(w, VK_RETURN); });
    EXPECT_EQ(d.Run([&] { return AskForText(nullptr, answer, 64, 60901, 60902, 0, RefuseBad, 0); }), 1);
    EXPECT_STREQ(answer, L"good");
    // One call refused "bad" and one accepted "good".
    EXPECT_EQ(gValidatorCalls, 2);
}

TEST_F(Prompts, CaseOnlyChangesSkipTheValidatorAndAnEmptyAnswerIsNone) {
    wchar_t answer[64] = L"Name";
    gValidatorCalls = 0;
    DialogDriver d;
    // Differs from the initial "Name" only in case, so the validator is skipped, yet the new
    // spelling is still stored.
    Retype(d, L"NAME");
    d.Then([](HWND w) { DialogDriver::Command(w, IDOK); });
    EXPECT_EQ(d.Run([&] { return AskForTextPlain(nullptr, answer, 64, 0, 0, RefuseBad, 0); }), 1);
    EXPECT_STREQ(answer, L"NAME");
    EXPECT_EQ(gValidatorCalls, 0);
    DialogDriver empty;
    Retype(empty, L"");
    empty.Then([](HWND w) {
        // Sets the text outright, so the field is empty whatever typing an empty string did.
        SendDialogControlMessage(w, 11, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        DialogDriver::Command(w, IDOK);
    });
    EXPECT_EQ(empty.Run([&] { return AskForTextPlain2(nullptr, answer, 64, 0, 0, nullptr, 0); }), 0);
}

// The engine's "no window" result confirms nothing and applies nothing.
TEST_F(Prompts, ADialogWhoseWindowCannotBeMadeAppliesNothing) {
    // Both overrides count and return a nonzero value, so a count of 0 shows that the method was
    // not called at all.
    struct Counting : DialogBase {
        int validated = 0, applied = 0;
        int PreCreate() override { return LoadTemplate(App().instance, 60050, 0); }
        int OnValidate() override { return ++validated; }
        int OnApply() override { return ++applied; }
    } dialog;
    ASSERT_EQ(dialog.Setup(nullptr), 1);
    // Setup succeeds and the failure appears only here, as -1. Run turns it into 0, so its callers
    // see an unconfirmed dialog.
    EXPECT_EQ(dialog.RunModal(), -1);
    EXPECT_EQ(dialog.Run(), 0);
    EXPECT_EQ(dialog.validated, 0);
    EXPECT_EQ(dialog.applied, 0);
    EXPECT_EQ(dialog.Destroy(), 1);
    EXPECT_EQ(dialog.Destroy(), 1);  // twice frees once
}

TEST_F(Prompts, MeasureMessagesFillNumbersAndLengths) {
    const CountrySettings saved = gCountrySettings;
    gCountrySettings.measurementUnit = 2;
    gCountrySettings.decimalSeparator[0] = L'.';
    gCountrySettings.decimalSeparator[1] = 0;
    // The formats go through a text of the tests' language file.
    wchar_t out[64];
    FormatMeasureMessage(out, 64, 60903, 5, L"a", L"b");  // no placeholders of its own kind: copied
    // The two %s stay as they are: neither the number 5 nor the texts "a" and "b" are put in.
    EXPECT_STREQ(out, L"The count must lie from %s to %s.");
    // The checks above are EXPECTs, which do not leave the test, so the settings are restored even
    // when one fails.
    gCountrySettings = saved;
}
