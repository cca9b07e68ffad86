/*
 * Decides at start-up whether a printer notice is due, shows it and remembers a ticked box.
 * PrinterNoticeFor only picks the text from its arguments; ShowPrinterNotices supplies them from
 * the configured printer and the settings.
 */
#include "shell/printer_notice.h"

#include <cwchar>

#include "dialogs/message_box.h"
#include "graphics/printer_devices.h"
#include "services/language_file.h"
#include "services/settings.h"

namespace {

constexpr int kNoticeTemplate = 11615;
constexpr uint32_t kNoticeSection = TEXT_ID(18390);
constexpr uint32_t kNoPrinterSeenKey = TEXT_ID(18391);
constexpr uint32_t kTextOnlySeenKey = TEXT_ID(18392);
constexpr int kNoPrinterText = TEXT_ID(16601);
constexpr int kTextOnlyText = TEXT_ID(16605);

// The driver names of the text-only printers, as the system calls them.
bool PrintsTextOnly(const wchar_t* printer) {
    return wcsstr(printer, L"Text Only") != nullptr || wcsstr(printer, L"Nur Text") != nullptr;
}

}  // namespace

int PrinterNoticeFor(const wchar_t* printer, int noPrinterSeen, int textOnlySeen) {
    // Without a printer the text-only test is never reached, so at most one notice is due at a
    // time.
    if (!printer || !printer[0]) return noPrinterSeen ? 0 : kNoPrinterText;
    return PrintsTextOnly(printer) && !textOnlySeen ? kTextOnlyText : 0;
}

void ShowPrinterNotices(HWND owner) {
    wchar_t printer[300] = L"";
    // A failed lookup counts as no printer, whatever it left in the buffer.
    if (!GetConfiguredPrinter(printer, 300)) printer[0] = 0;
    const SettingName section = SettingId(kNoticeSection);
    const int text = PrinterNoticeFor(printer, GetSettingInt(section, SettingId(kNoPrinterSeenKey), 0),
                                      GetSettingInt(section, SettingId(kTextOnlySeenKey), 0));
    if (!text) return;
    uint16_t dontShow = 0;
    ShowNoticeDialog(owner, kNoticeTemplate, uint32_t(text), &dontShow);
    // The user may have set a printer up while the notice stood.
    ForgetPrinterAnswers();
    // The text shown picks the setting to write, so silencing one notice leaves the other active.
    if (dontShow)
        WriteSettingInt(section, SettingId(text == kNoPrinterText ? kNoPrinterSeenKey : kTextOnlySeenKey), 1);
}
