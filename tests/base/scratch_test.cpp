#include "base/scratch.h"

#include <gtest/gtest.h>

#include <string>

#include "base/code_pages.h"

namespace {
struct CodePageScope {
    explicit CodePageScope(int32_t cp) : saved(CurrentCodePage) { CurrentCodePage = cp; }
    ~CodePageScope() { CurrentCodePage = saved; }
    int32_t saved;
};
}  // namespace

TEST(Scratch, SlotsAreReusedAndConvertInTheCurrentCodePage) {
    CodePageScope scope(1252);
    char* first = WideToAnsiScratch(L"caf\u00E9 \u20AC", 0);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "caf\xE9 \x80");
    char* second = WideToAnsiScratch(L"x", 0);
    EXPECT_EQ(second, first);  // the same buffer, overwritten
    EXPECT_STREQ(first, "x");
    wchar_t* wide = AnsiToWideScratch("\x80", 1);
    EXPECT_STREQ(wide, L"\u20AC");
    EXPECT_EQ(WideToAnsiScratch(nullptr, 0), nullptr);
    EXPECT_EQ(WideToAnsiScratch(L"x", kScratchSlots), nullptr);

    CurrentCodePage = 0;  // UTF-8
    EXPECT_STREQ(WideToAnsiScratch(L"\u20AC", 2), "\xE2\x82\xAC");
    EXPECT_STREQ(AnsiToWideScratch("\xC3\xA9", 2), L"\u00E9");

    // Double-byte characters get the room they need.
    CurrentCodePage = 932;
    const char* japanese = WideToAnsiScratch(L"\u65E5\u672C", 3);
    EXPECT_EQ(std::string(japanese), "\x93\xFA\x96\x7B");
}

TEST(Scratch, BuffersBridgeBothWays) {
    CodePageScope scope(1252);
    char callerText[8] = "\xE9t\xE9";
    wchar_t* wide = BridgeAnsiBufferToWide(callerText, 8, 4, 1);
    ASSERT_NE(wide, nullptr);
    EXPECT_STREQ(wide, L"\u00E9t\u00E9");
    wcscpy(wide, L"\u00FCber!");
    BridgeAnsiBufferToWide(nullptr, 0, 4, 0);
    EXPECT_STREQ(callerText, "\xFC" "ber!");

    wchar_t callerWide[4] = L"ab";
    char* ansi = BridgeWideBufferToAnsi(callerWide, 4, 4, 0);
    ASSERT_NE(ansi, nullptr);
    EXPECT_STREQ(ansi, "");
    strcpy(ansi, "toolong");  // more than the caller's buffer holds
    BridgeWideBufferToAnsi(nullptr, 0, 4, 0);
    EXPECT_STREQ(callerWide, L"too");
}

TEST(WideSubstitutes, MenuItemTextsAreConvertedAndCut) {
    CodePageScope scope(1252);
    HMENU menu = CreatePopupMenu();
    ASSERT_NE(menu, nullptr);
    std::wstring longText(300, L'w');
    longText[0] = L'\u00E9';
    MENUITEMINFOW item{sizeof(item)};
    item.fMask = MIIM_TYPE | MIIM_ID;
    item.fType = MFT_STRING;
    item.wID = 7;
    item.dwTypeData = longText.data();
    ASSERT_TRUE(InsertMenuItemW(menu, 0, TRUE, &item));

    wchar_t text[400];
    MENUITEMINFOW query{sizeof(query)};
    query.fMask = MIIM_TYPE | MIIM_ID;
    query.dwTypeData = text;
    query.cch = 400;
    ASSERT_TRUE(SubstituteGetMenuItemInfoW(menu, 0, TRUE, &query));
    EXPECT_EQ(query.cbSize, sizeof(query));
    EXPECT_EQ(query.dwTypeData, text);
    EXPECT_EQ(query.wID, 7u);
    EXPECT_LE(std::wstring(text).size(), 255u);
    EXPECT_GE(std::wstring(text).size(), 250u);
    EXPECT_EQ(std::wstring(text), longText.substr(0, std::wstring(text).size()));

    // Setting through the substitute converts the text to 8-bit and back.
    MENUITEMINFOW change{sizeof(change)};
    change.fMask = MIIM_TYPE;
    change.fType = MFT_STRING;
    wchar_t newText[] = L"Gr\u00FC\u00DFe";
    change.dwTypeData = newText;
    ASSERT_TRUE(SubstituteSetMenuItemInfoW(menu, 0, TRUE, &change));
    wchar_t back[64];
    ASSERT_GT(GetMenuStringW(menu, 0, back, 64, MF_BYPOSITION), 0);
    EXPECT_STREQ(back, L"Gr\u00FC\u00DFe");
    DestroyMenu(menu);
}

TEST(WideSubstitutes, PrinterCallsReportTheWideSizes) {
    DWORD neededA = 0, countA = 0;
    SetLastError(0);
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &neededA, &countA);
    const DWORD errorA = GetLastError();
    DWORD needed = 0, count = 0;
    SetLastError(0);
    const BOOL result = SubstituteEnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
    EXPECT_EQ(GetLastError(), errorA);
    EXPECT_EQ(needed, neededA * 2);
    EXPECT_EQ(count, countA);
    if (neededA == 0) {
        EXPECT_TRUE(result);
        return;  // no printer set up in this system
    }
    std::string buffer(needed, '\0');
    auto* bytes = reinterpret_cast<BYTE*>(buffer.data());
    ASSERT_TRUE(SubstituteEnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, bytes, needed, &needed, &count));
    ASSERT_GT(count, 0u);
    const auto* info = reinterpret_cast<PRINTER_INFO_2W*>(bytes);
    ASSERT_NE(info->pPrinterName, nullptr);
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(info->pPrinterName, &printer, nullptr));
    const LONG sizeA = DocumentPropertiesA(nullptr, printer, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(SubstituteDocumentPropertiesW(nullptr, printer, info->pPrinterName, nullptr, nullptr, 0), sizeA + 64);
    ClosePrinter(printer);
}

TEST(WideSubstitutes, OverrideTableNamesEveryFunction) {
    const char* names[] = {"GetMenuItemInfoW",   "SetMenuItemInfoW",   "DeviceCapabilitiesW", "DocumentPropertiesW",
                           "EnumPrintersW",      "GetPrinterW",        "OleUIAddVerbMenuW",   "OleUIBusyW",
                           "OleUIEditLinksW",    "OleUIConvertW",      "OleUIInsertObjectW",  "OleUIPasteSpecialW",
                           "OleUIPromptUserW"};
    for (const char* name : names) EXPECT_NE(GetWideFunctionSubstitute(name), nullptr) << name;
    EXPECT_EQ(GetWideFunctionSubstitute("CreateFileW"), nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(GetWideFunctionSubstitute("GetPrinterW")),
              reinterpret_cast<void*>(&SubstituteGetPrinterW));
}
