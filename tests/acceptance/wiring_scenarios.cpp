// The wiring check in the program's own process: started with the debug
// log, the program writes after its start-up every hook slot that no
// layer filled (base/hook_registry.h), every command row without its
// handler, and a closing line with the figures.
// A hook that only tests fill is a feature the user cannot reach.
#include <gtest/gtest.h>

#include <string>

#include "tests/acceptance/acceptance_driver.h"

TEST(AcceptanceWiring, EveryHookTableIsFilledAfterStartUp) {
    ProgramSession qlv;
    ASSERT_TRUE(qlv.Start(L"/debug /N"));
    ASSERT_TRUE(qlv.WaitForFrame());
    std::wstring log;
    ASSERT_TRUE(WaitUntil([&] { return (log = qlv.Log()).find(L"Wiring: ") != std::wstring::npos &&
                                       log.find(L" empty", log.rfind(L"hook tables")) != std::wstring::npos; }))
        << "the program wrote no wiring check";
    // Each empty slot is a line of its own, named by its table and slot.
    std::string empty;
    for (size_t at = log.find(L"Wiring: "); at != std::wstring::npos; at = log.find(L"Wiring: ", at + 1)) {
        const size_t end = log.find_first_of(L"\r\n", at);
        const std::wstring line = log.substr(at, end - at);
        if (line.find(L" is empty") != std::wstring::npos || line.find(L"has no handler") != std::wstring::npos)
            empty += "  " + std::string(line.begin() + 8, line.end()) + "\n";
    }
    const size_t summary = log.rfind(L"Wiring: ");
    const std::wstring figures = log.substr(summary, log.find_first_of(L"\r\n", summary) - summary);
    std::printf("%s\n", std::string(figures.begin(), figures.end()).c_str());
    EXPECT_TRUE(empty.empty()) << "hook slots no layer filled and commands that run nothing:\n" << empty;
    EXPECT_NE(figures.find(L", 0 empty;"), std::wstring::npos);
    EXPECT_NE(figures.find(L", 0 without a handler"), std::wstring::npos);
    EXPECT_EQ(qlv.Quit(), 0u);
}
