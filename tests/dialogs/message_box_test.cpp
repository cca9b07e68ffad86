/*
 * Opens message boxes and lets a DialogDriver act on them while the modal call is running, then
 * compares the answer the call returns. Steps are queued before Run, because Run returns only when
 * the box has closed. In the box, ids 10 to 13 are the buttons from left to right, 14 is the text
 * and 15 the icon. The last test answers through the global message hook and the quiet switch
 * instead, and must put both back.
 */
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "controls/dialog_record.h"
#include "dialogs/message_box.h"

namespace {

class MessageBoxes : public DialogTest {};

// Text and title travel as integers, because the same parameters also take text ids. The result is
// the box's own answer, handed back through Run.
int Show(DialogDriver& driver, uint32_t flags, const wchar_t* text = L"Something happened.") {
    return driver.Run([&] {
        return ShowMessageBox(nullptr, reinterpret_cast<uintptr_t>(text), reinterpret_cast<uintptr_t>(L"Title"), flags);
    });
}

}  // namespace

// Each button set: its buttons' texts from left to right, what each returns
// and what Escape does (0: the box stays).
TEST_F(MessageBoxes, EightButtonSetsAnswerByButtonAndEscape) {
    struct Case {
        uint32_t set;
        std::vector<std::wstring> labels;
        std::vector<int> results;
        int escape;
    };
    // Sets 2 and 9 ignore Escape. Sets 6 and 7 answer 2 to Escape although none of their buttons
    // returns 2, and set 4 answers 7, the same as its No button.
    const Case cases[] = {
        {0, {L"OK"}, {1}, 1},
        {1, {L"OK", L"Cancel"}, {1, 2}, 2},
        {2, {L"&Abort", L"&Retry", L"&Ignore"}, {3, 4, 5}, 0},
        {3, {L"&Yes", L"&No", L"Cancel"}, {6, 7, 2}, 2},
        {4, {L"&Yes", L"&No"}, {6, 7}, 7},
        {5, {L"&Retry", L"Cancel"}, {4, 2}, 2},
        {6, {L"&Yes", L"&No", L"Yes to &All"}, {6, 7, 10}, 2},
        {7, {L"&Yes", L"&No", L"Yes to &All", L"No to A&ll"}, {6, 7, 10, 11}, 2},
        {9, {L"OK"}, {1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // A click closes the box, so each button needs a box and a driver of its own.
        for (size_t b = 0; b < c.labels.size(); ++b) {
            DialogDriver driver;
            driver.Then([&](HWND box) {
                // Goes over all four button ids, so that buttons the set does not use are checked
                // to be hidden.
                for (size_t k = 0; k < 4; ++k) {
                    const int id = 10 + int(k);
                    EXPECT_EQ(IsDialogControlVisible(box, id) != 0, k < c.labels.size()) << "button " << id;
                    if (k < c.labels.size()) {
                        EXPECT_EQ(DialogControlText(box, id), c.labels[k]);
                    }
                }
                DialogDriver::Click(box, 10 + int(b));
            });
            EXPECT_EQ(Show(driver, c.set | MB_ICONINFORMATION), c.results[b]);
        }
        DialogDriver escape;
        escape.Then([](HWND box) { DialogDriver::Key(box, VK_ESCAPE); });
        // Where Escape leaves the box open, a second step clicks the first button; otherwise Run
        // would not return. Set 2 then answers 3 and set 9 answers 1.
        if (!c.escape) escape.Then([](HWND box) { DialogDriver::Click(box, 10); });
        EXPECT_EQ(Show(escape, c.set), c.escape ? c.escape : c.results[0]);
    }
}

TEST_F(MessageBoxes, SecondButtonFocusedAndEnterPressesIt) {
    DialogDriver driver;
    driver.Then([](HWND box) {
        EXPECT_EQ(GetFocusedControlId(box), 11);
        DialogDriver::Key(box, VK_RETURN);
    });
    // The low digit 4 selects the Yes/No set, so Enter on button 11 answers 7.
    EXPECT_EQ(Show(driver, 0x134), 7);
}

TEST_F(MessageBoxes, ThreeLinesGrowTheBoxAndKeepTheButtonsBelow) {
    // The rectangles are filled while a box is open and compared after both have closed, so they
    // are declared outside the steps.
    RECT one = {}, three = {}, oneButton = {}, threeButton = {}, icon = {}, textRect = {};
    DialogDriver first;
    first.Then([&](HWND box) {
        GetDialogControlRect(box, 14, &one);
        GetDialogControlRect(box, 10, &oneButton);
        DialogDriver::Key(box, VK_ESCAPE);
    });
    Show(first, 0x30, L"One line.");
    DialogDriver second;
    second.Then([&](HWND box) {
        GetDialogControlRect(box, 14, &three);
        GetDialogControlRect(box, 10, &threeButton);
        GetDialogControlRect(box, 15, &icon);
        textRect = three;
        EXPECT_TRUE(SaveDialogPng(box, L"dialogs_message_box.png"));
        DialogDriver::Key(box, VK_ESCAPE);
    });
    Show(second, 0x30, L"The first line of the message,\nits second line\nand a third line & more.");
    // The text control of the one-line box is one line high, which makes it the measure for the
    // three-line box.
    const int lineHeight = one.bottom - one.top;
    EXPECT_EQ(three.bottom - three.top, 3 * lineHeight);
    EXPECT_EQ(textRect.top, icon.top);  // moved down to the icon's top
    // The buttons follow the text at a fixed gap of 14 pixels, so a taller text pushes them down.
    EXPECT_EQ(threeButton.top, textRect.bottom + 14);
    EXPECT_GT(threeButton.top, oneButton.top);
    EXPECT_GT(three.right - three.left, one.right - one.left);
}

// A box opened while another runs keeps its own text and flags; the outer
// box answers by its own button set afterwards.
TEST_F(MessageBoxes, ABoxInsideABoxKeepsItsOwnFlags) {
    DialogDriver driver;
    int inner = 0;
    // This step runs a whole inner box before it returns, so the next step of the outer driver
    // sees the outer box after the inner one has closed.
    driver.Then([&](HWND) {
        DialogDriver nested;
        nested.Then([](HWND box) {
            EXPECT_EQ(DialogControlText(box, 14), L"Inner");
            DialogDriver::Key(box, VK_ESCAPE);
        });
        inner = nested.Run([] {
            return ShowMessageBox(nullptr, reinterpret_cast<uintptr_t>(L"Inner"), reinterpret_cast<uintptr_t>(L"T"), 1);
        });
    });
    driver.Then([](HWND box) {
        EXPECT_EQ(DialogControlText(box, 14), L"Outer");
        DialogDriver::Key(box, VK_ESCAPE);
    });
    // Escape tells the two flag values apart: the outer set 4 answers 7 and the inner set 1
    // answers 2. If the inner flags had stayed in force, the outer box would answer 2 as well.
    EXPECT_EQ(Show(driver, 4, L"Outer"), 7);
    EXPECT_EQ(inner, 2);
}

TEST_F(MessageBoxes, TextsByIdAmpersandsAndMissingTexts) {
    EXPECT_EQ(ShowMessageBox(nullptr, 59999, reinterpret_cast<uintptr_t>(L"T"), 0), 0);  // no such text: nothing shown
    // For a missing text the formatted variant answers 2, the Cancel result, where the plain one
    // answers 0.
    EXPECT_EQ(ShowFormattedMessage(nullptr, 59999, reinterpret_cast<uintptr_t>(L"T"), 0), 2);
    wchar_t escaped[8];
    // Fully doubled, the text would need eight characters and a terminator. Eight places leave
    // room for seven, so the last pair is cut in half.
    EscapeAmpersands(escaped, L"a&b&&", 8);
    EXPECT_STREQ(escaped, L"a&&b&&&");  // the last "&" that reaches the end is written once
    std::wstring many(256, L'&');
    wchar_t big[kMessageTextCapacity];
    EscapeAmpersands(big, many.c_str(), kMessageTextCapacity);
    // Doubling makes 512 characters; the result must stop one short of the capacity to leave room
    // for the terminator.
    EXPECT_EQ(wcslen(big), size_t(kMessageTextCapacity - 1));
    DialogDriver driver;
    driver.Then([](HWND box) {
        // The inserted "9 & more" arrives with its ampersand doubled, so it shows as a character
        // and does not become a mnemonic.
        EXPECT_EQ(DialogControlText(box, 14), L"The count must lie from 1 to 9 && more.");
        wchar_t title[64];
        GetWindowTextW(box, title, 64);
        EXPECT_STREQ(title, L"Number of copies");
        DialogDriver::Key(box, VK_RETURN);
    });
    EXPECT_EQ(driver.Run([] {
                  return ShowFormattedMessage(nullptr, 60903, 60901, 0, L"1", L"9 & more");
              }),
              1);
}

// Other subsystems' tests answer boxes through the hook, unshown.
TEST_F(MessageBoxes, TheHookAnswersByTextIdWithoutABox) {
    // Static, so the hook can reach it without a capture; cleared because it keeps its contents if
    // the test is repeated in one process.
    static std::vector<uint32_t> asked;
    asked.clear();
    SetMessageHook([](uint32_t id) {
        asked.push_back(id);
        return 6;
    });
    EXPECT_EQ(ShowMessageBox(nullptr, 60900, 60901, 4), 6);
    EXPECT_EQ(ShowErrorMessage(nullptr, 60900), 6);
    EXPECT_EQ(ShowFormattedMessage(nullptr, 60903, 60901, 4, L"1", L"2"), 6);
    // Removed before the quiet checks, so the answers below come from the quiet switch and not
    // from the hook.
    SetMessageHook(nullptr);
    // The hook receives the id of the message text; the title id 60901 is not reported.
    EXPECT_EQ(asked, (std::vector<uint32_t>{60900, 60900, 60903}));
    SetMessagesQuiet(true);
    // Quiet mode gives the declining answer of each set: No for Yes/No, Cancel for OK/Cancel.
    EXPECT_EQ(ShowMessageBox(nullptr, 60900, 60901, MB_YESNO), IDNO);
    EXPECT_EQ(ShowMessageBox(nullptr, 60900, 60901, MB_OKCANCEL), IDCANCEL);
    SetMessagesQuiet(false);
    EXPECT_EQ(DialogDriver::CountDialogs(), 0);
}
