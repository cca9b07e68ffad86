// Execute strings of the DDE server: splitting commands and the command
// lines the verbs make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/dde_server.h"

namespace {

// The first argument is the command name as written. Quotes stay on an argument and shield the
// commas inside it, so the printer in the PrintTo case is one argument. An empty argument still
// counts: [Open(a,)] gives three entries, the last one empty.
TEST(DdeCommands, SplitStopsAtTheEndOfTheText) {
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> args;  // empty: refused
        const wchar_t* rest;
    } cases[] = {
        {L"[Open(\"C:\\a b.rtf\")]", {L"Open", L"\"C:\\a b.rtf\""}, L""},
        {L"[open(a)][Print(b)]", {L"open", L"a"}, L"[Print(b)]"},
        {L"[PrintTo(\"HP,drv,LPT1:\",\"x.qld\")]", {L"PrintTo", L"\"HP,drv,LPT1:\"", L"\"x.qld\""}, L""},
        {L"[Open()]", {L"Open", L""}, L""},
        {L"[Open(a,)]", {L"Open", L"a", L""}, L""},
        {L"Open(a)", {}, nullptr},            // not on "["
        {L"[Open(\"a.rtf)]", {}, nullptr},    // the quote never closes
        {L"[Open(a)", {}, nullptr},           // no "]"
        {L"[Open(a", {}, nullptr},            // no ")"
        {L"[Open]", {}, nullptr},             // no argument list
    };
    for (const Case& c : cases) {
        std::wstring text = c.text;
        std::vector<wchar_t*> args;
        wchar_t* rest = SplitDdeCommand(text.data(), &args);
        // A null rest in the table marks a refused text; what the splitter left in args is not
        // compared then.
        if (!c.rest) {
            EXPECT_EQ(rest, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(rest, nullptr) << c.text;
        // After the last command the rest is an empty string, not null, which tells the end of the
        // text from a refusal.
        EXPECT_STREQ(rest, c.rest) << c.text;
        std::vector<std::wstring> got(args.begin(), args.end());
        EXPECT_EQ(got, c.args) << c.text;
    }
}

TEST(DdeCommands, VerbsMakeCommandLines) {
    // Print puts the file straight after /P and drops further arguments. PrintTo writes /Q, the
    // printer, a comma and the file, and the comma stays when no file was given. The AndQuit verbs
    // make the same switches and differ only in setting close.
    struct Case {
        std::vector<const wchar_t*> args;
        bool known;
        const wchar_t* line;
        bool close;
    } cases[] = {
        {{L"open", L"\"a.rtf\""}, true, L"\"a.rtf\"", false},
        {{L"Print", L"a.rtf", L"extra"}, true, L"/Pa.rtf", false},
        {{L"PrintTo", L"\"HP,drv,LPT1:\"", L"\"x.qld\""}, true, L"/Q\"HP,drv,LPT1:\",\"x.qld\"", false},
        {{L"PrintTo", L"\"HP\""}, true, L"/Q\"HP\",", false},
        {{L"PrintAndQuit", L"a"}, true, L"/Pa", true},
        {{L"PrintToAndQuit", L"p", L"a"}, true, L"/Qp,a", true},
        {{L"Delete", L"a"}, false, L"", false},
    };
    for (const Case& c : cases) {
        std::vector<wchar_t*> args;
        // The cast only fits the parameter type: the strings are literals, so the builder must not
        // write through these pointers.
        for (const wchar_t* a : c.args) args.push_back(const_cast<wchar_t*>(a));
        std::wstring line;
        bool close = false;
        EXPECT_EQ(BuildDdeCommandLine(args, &line, &close), c.known) << c.args[0];
        // For an unknown verb only the return value counts.
        if (!c.known) continue;
        EXPECT_EQ(line, c.line) << c.args[0];
        EXPECT_EQ(close, c.close) << c.args[0];
    }
}

}  // namespace
