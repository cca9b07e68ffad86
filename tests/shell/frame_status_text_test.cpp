// The status line during a long read: a text asked to show at once shortly
// after another is kept back from the strips (a reader's check for Escape
// would otherwise repaint the line at every percent), and the newest one
// kept back shows when its time is up.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "controls/strip_commands.h"
#include "services/application_record.h"
#include "controls/frame_strips.h"
#include "tests/shell/frame_fixture.h"
#include "tests/support/program_launch.h"

namespace {

class StatusText : public RealFrameTest {};

// What the status item of the shown strips holds.
std::wstring ShownStatus() {
    const ApplicationRecord& app = App();
    for (int i = 0; i < app.stripCount; ++i) {
        if (!app.stripShown[i] || !app.stripWindow[i]) continue;
        wchar_t text[256] = L"";
        if (SendStripItemMessage(app.stripWindow[i], 1, WM_GETTEXT, 256, LPARAM(text)) > 0) return text;
    }
    return L"";
}

TEST_F(StatusText, TextsInQuickSuccessionShowTheNewestWhenTheirTimeIsUp) {
    ASSERT_TRUE(CreateToolStrips(frame));
    // Every strip on, whatever an earlier start saved for them.
    for (int i = 0; i < App().stripCount; ++i) App().stripSwitchedOn[i] = 1;
    SetStripContext(0, 0);
    // A text not asked to show at once goes to the strips straight away,
    // once their items stand (the frame lays the strips out in its own time).
    ASSERT_TRUE(PumpMessagesUntil(
        [] {
            SetItemTextOnStrips(1, intptr_t(L"ready"), 0);
            return ShownStatus() == L"ready";
        },
        10000))
        << "the status item is not on a shown strip";
    SetItemTextOnStrips(1, intptr_t(L"Loading 0%"), 1);
    ASSERT_TRUE(PumpMessagesUntil([] { return ShownStatus() == L"Loading 0%"; }, 5000)) << ShownStatus().c_str();
    const DWORD shownAt = GetTickCount();
    for (int percent = 1; percent <= 40; ++percent) {
        const std::wstring text = L"Loading " + std::to_wstring(percent) + L"%";
        SetItemTextOnStrips(1, intptr_t(text.c_str()), 1);
    }
    // Every text is kept in the record; the strips still show the first
    // while the quarter second since it showed lasts.
    EXPECT_STREQ(LastItemTextOnStrips(1), L"Loading 40%");
    if (GetTickCount() - shownAt < 200) {
        EXPECT_EQ(ShownStatus(), L"Loading 0%");
    }
    EXPECT_TRUE(PumpMessagesUntil([] { return ShownStatus() == L"Loading 40%"; }, 5000)) << ShownStatus().c_str();
    // The last text of a read clears the line, and the clearing shows.
    SetItemTextOnStrips(1, 0, 1);
    EXPECT_TRUE(PumpMessagesUntil([] { return ShownStatus().empty(); }, 5000)) << ShownStatus().c_str();
    // What the user's own hand changes (a zoom dragged) shows at once, even
    // right after a text that repainted.
    SetItemTextOnStrips(1, intptr_t(L"Zoom: 150%"), kStripTextRepaint);
    SetItemTextOnStrips(1, intptr_t(L"Zoom: 175%"), kStripTextAtOnce);
    EXPECT_EQ(ShownStatus(), L"Zoom: 175%");
    // A text not asked to show at once goes to the strips at once and
    // replaces one kept back.
    SetItemTextOnStrips(1, intptr_t(L"kept back"), 1);
    SetItemTextOnStrips(1, intptr_t(L"given later"), 0);
    EXPECT_EQ(ShownStatus(), L"given later");
}

}  // namespace
