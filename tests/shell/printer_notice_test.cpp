// Which start-up notice the printer calls for, and that each stays away
// once its do-not-show-again box was ticked.
#include <gtest/gtest.h>

#include "shell/printer_notice.h"

TEST(PrinterNotice, NoneOrATextOnlyPrinterCallsForItsNoticeUntilSeen) {
    const struct {
        const wchar_t* printer;
        int noPrinterSeen, textOnlySeen;
        int text;
    } cases[] = {
        {L"", 0, 0, 16601},
        {nullptr, 0, 0, 16601},
        {L"", 1, 0, 0},
        {L"", 0, 1, 16601},
        {L"Office Laser,LPT1:", 0, 0, 0},
        {L"Generic / Text Only,FILE:", 0, 0, 16605},
        {L"Generic / Text Only,FILE:", 1, 0, 16605},
        {L"Generic / Text Only,FILE:", 0, 1, 0},
        {L"Allgemein / Nur Text,LPT1:", 0, 0, 16605},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrinterNoticeFor(c.printer, c.noPrinterSeen, c.textOnlySeen), c.text)
            << (c.printer ? c.printer : L"(none)") << " " << c.noPrinterSeen << c.textOnlySeen;
}
