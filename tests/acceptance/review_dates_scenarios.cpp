// Review Changes as a user opens it: the date column shows the date and
// time of each change as the user's locale writes them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"

namespace {

// 13 December 2006, 10:05, packed as the file format keeps a change's date
// (minute, hour, day, month, year - 1900 and weekday in their bit fields).
constexpr unsigned kPackedDate = 5u | 10u << 6 | 13u << 11 | 12u << 16 | 106u << 20 | 3u << 29;

std::wstring LocaleDateAndTime() {
    SYSTEMTIME st = {};
    st.wYear = 2006, st.wMonth = 12, st.wDay = 13, st.wDayOfWeek = 3, st.wHour = 10, st.wMinute = 5;
    wchar_t date[64] = L"", time[64] = L"";
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, 64);
    GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &st, nullptr, time, 64);
    return std::wstring(date) + L" " + time;
}

}  // namespace

TEST(AcceptanceReview, TheReviewListShowsEachChangesDateAsTheLocaleWritesIt) {
    ProgramSession qlv;
    const std::string when = std::to_string(kPackedDate);
    ASSERT_TRUE(qlv.Put(L"dated.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}{\\*\\revtbl{Unknown;}{Ann;}}"
                                      "\\f0\\fs28 Kept {\\revised\\revauth1\\revdttm" + when + " added }here.\\par}"));
    // "/debug2" logs what each row of the list shows.
    ASSERT_TRUE(qlv.Start(L"/debug2 dated.rtf"));
    ASSERT_TRUE(qlv.WaitForView());
    qlv.Menu(L"E&xtras", L"&Review Changes...");
    const std::wstring expected = L"Review row: Ann, " + LocaleDateAndTime();
    ASSERT_TRUE(WaitUntil([&] { return qlv.Log().find(expected) != std::wstring::npos; }))
        << "no row shows the change's date as the locale writes it";
    EXPECT_EQ(qlv.Log().find(L"121306"), std::wstring::npos) << "digits without separators";
    qlv.Press(VK_ESCAPE);
    ASSERT_TRUE(qlv.Settle());
    EXPECT_EQ(qlv.Quit(), 0u);
}
