/*
 * Turns a command line into opened windows, print jobs or a data source for a document.
 * RunCommandLines sends the items cut by SplitCommandLineItems through ParseCommandLine, which has
 * ParseCommandLineItem read the switch and ResolveCommandLinePath make the file name absolute
 * before it prints or opens. What the items said gathers in one CommandLineFlags, which helps
 * decide at the end whether an empty document is due. A table taken as data source leaves its
 * message in gNotice for ShowCommandLineNotice to show later.
 */
#include "shell/command_line.h"

#include <windows.h>

#include <cwctype>

#include "printing/print_document.h"
#include "shell/print_file.h"
#include "ole/ole_support.h"
#include "shell/document_files.h"
#include "services/application_record.h"
#include "services/busy_state.h"
#include "services/input_queue.h"
#include "services/debug_log.h"
#include "shell/document_open.h"
#include "services/settings.h"
#include "shell/startup.h"
#include "datasources/data_source.h"
#include "docmodel/document.h"
#include "docstruct/document_data_source.h"
#include "layout/background_layout.h"
#include "shell/frame_window.h"
#include "base/paths.h"
#include "dialogs/message_box.h"

namespace {

// Compares a prefix only, ignoring case, so more text may follow the word: "/debug1" matches DEBUG
// at position 1.
bool MatchesWord(const std::wstring& text, size_t at, const wchar_t* word) {
    const size_t length = wcslen(word);
    return text.size() >= at + length && _wcsnicmp(text.c_str() + at, word, length) == 0;
}

constexpr uintptr_t kTextTableTaken = TEXT_ID(16063);

struct TableNotice {
    bool pending = false;
    wchar_t table[MAX_PATH] = L"", document[MAX_PATH] = L"";
    int records = 0;
};
// Filled by TakeTableAsDataSource and shown by ShowCommandLineNotice. A second table taken before
// the notice is shown replaces the first, so only the last one is told.
TableNotice gNotice;

bool NamesTable(const std::wstring& path) {
    return path.size() >= 4 && _wcsicmp(path.c_str() + path.size() - 4, L".dbf") == 0;
}

// A table named on the command line (or dropped) becomes the data source of
// the active document, a new one when none is open: 1 when it was taken,
// with *opened set when a document window had to be made for it.
bool TakeTableAsDataSource(const wchar_t* path, int* opened) {
    HWND window = ActiveDocumentWindow();
    Document* doc = DocumentOfWindow(window);
    if (!doc) {
        if (!(window = OpenDocumentWindow(nullptr))) return false;
        *opened = 1;
        // From here on a failure leaves *opened at 1: the new window stays, and the caller has to
        // count it.
        if (!(doc = DocumentOfWindow(window))) return false;
    }
    wchar_t found[261];
    wcsncpy(found, path, 260);
    // wcsncpy writes no terminator when the path has 260 characters or more.
    found[260] = 0;
    const int type = ProbeDataSource(found, kSourceDbaseOem, doc->fileName, 1);
    if (type < 0 || !SetDocumentDataSource(doc, found, type)) return false;
    LogPrintf(1, L"DDE: DataSource <%s>", found);
    // The letter's fields take the table's fields of their names and show
    // them at once.
    MatchDataFieldsByName(doc);
    RepaintDocumentViews(doc, kChangeDataRecord);
    // Nothing else shows that the table was taken: the user is told where
    // it went once the program is idle (after the document's first page).
    GetFileNameWithExtension(found, gNotice.table);
    if (doc->fileName[0]) GetFileNameWithExtension(doc->fileName, gNotice.document);
    else GetWindowTextW(window, gNotice.document, MAX_PATH);
    gNotice.records = ProbeDataSource(found, type, doc->fileName, 2);
    gNotice.pending = true;
    SetIdleMessageTarget(App().frameWindow);
    return true;
}

}  // namespace

std::vector<std::wstring> SplitCommandLineItems(const wchar_t* text) {
    std::vector<std::wstring> items;
    if (!text) return items;
    const wchar_t* p = text;
    while (items.size() < 64) {
        while (*p && iswspace(*p)) ++p;
        if (!*p) break;
        const wchar_t* start = p;
        bool quoted = false;
        while (*p && (quoted || !iswspace(*p) || (p > start && p[-1] == L'\\'))) {
            if (*p == L'"') quoted = !quoted;
            ++p;
        }
        items.emplace_back(start, p);
    }
    return items;
}

// The switch is read first and what follows it becomes the file: /Pletter.qld asks to print
// letter.qld. The words of the table are tried before the single letters N, P, F and Q. A switch
// with nothing behind it comes back with an empty path.
CommandLineItem ParseCommandLineItem(const std::wstring& item) {
    CommandLineItem result;
    std::wstring rest = item;
    if (!item.empty() && (item[0] == L'/' || item[0] == L'-')) {
        // A lone "/" or "-" gives letter 0, which matches nothing below and ends as not handled.
        // Any other letter means at least two characters, so substr(2) stays in range.
        const wchar_t letter = item.size() > 1 ? wchar_t(towupper(item[1])) : 0;
        struct Word {
            wchar_t letter;
            const wchar_t* word;
            bool noEmpty;
        };
        static const Word kWords[] = {{L'A', L"AUTOMATION", true}, {L'D', L"DEBUG", false},
                                      {L'E', L"EMBEDDING", true},  {L'M', L"MINIMIZED", false},
                                      {L'M', L"MANAGER", true},    {L'S', L"SHELL", true}};
        bool matched = false, wordLetter = false;
        for (const Word& w : kWords) {
            if (w.letter != letter) continue;
            wordLetter = true;
            // The search goes on after a failed word because M stands in the table twice: /MANAGER
            // fails on MINIMIZED first.
            if (!MatchesWord(item, 1, w.word)) continue;
            size_t after = 1 + wcslen(w.word);
            // One digit may follow DEBUG and is dropped with it: /DEBUG2a.qld leaves a.qld.
            if (letter == L'D' && after < item.size() && iswdigit(item[after])) ++after;
            rest = item.substr(after);
            result.noEmptyDocument = w.noEmpty;
            matched = true;
            break;
        }
        if (!matched && letter == L'N') {
            rest = item.substr(2);
            result.noEmptyDocument = true;
        } else if (!matched && (letter == L'P' || letter == L'F')) {
            LogPrintf(1, letter == L'P' ? L"DDE: PrintDoc" : L"DDE: Is Fax");
            result.print = true;
            // The options start at 4, so a fax ends up with 6 and a plain print job keeps 4.
            if (letter == L'F') result.printOptions += 2;
            rest = item.substr(2);
        } else if (!matched && letter == L'Q') {
            result.print = true;
            rest = item.substr(2);
            if (!rest.empty() && rest[0] == L'"') {
                // "name,driver,port": the name and the port are kept.
                const size_t close = rest.find(L'"', 1);
                // For /Q"Laser,drv,LPT1",a.qld the description is Laser,drv,LPT1 with its commas
                // at 5 and 9, which gives the printer "Laser,LPT1" and leaves a.qld once the comma
                // after the quote is dropped. With a single comma only the name before it is kept.
                const std::wstring description = rest.substr(1, close == std::wstring::npos ? std::wstring::npos
                                                                                            : close - 1);
                const size_t first = description.find(L',');
                const size_t last = description.rfind(L',');
                result.printer = first == std::wstring::npos ? description
                                 : first == last ? description.substr(0, first)
                                                 : description.substr(0, first) + description.substr(last);
                rest = close == std::wstring::npos ? L"" : rest.substr(close + 1);
                if (!rest.empty() && rest[0] == L',') rest = rest.substr(1);
                if (!result.printer.empty()) LogPrintf(1, L"DDE: Printto <%s>", result.printer.c_str());
            }
        } else if (!matched && wordLetter) {
            rest = item.substr(1);  // not the word: the text from the letter on names a file
        } else if (!matched) {
            result.handled = false;
            return result;
        }
    }
    if (rest.empty()) return result;
    // A file overrules the switch: /Na.qld names a document, so the wish for no empty one is
    // withdrawn.
    result.noEmptyDocument = false;
    if (rest[0] == L'"') {
        // Text behind the closing quote is dropped; without a closing quote the whole rest is the
        // name.
        const size_t close = rest.find(L'"', 1);
        rest = rest.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1);
    }
    result.path = rest;
    const size_t dot = rest.find(L'.');
    result.isTemplate = dot != std::wstring::npos && _wcsicmp(rest.c_str() + dot + 1, GetDefaultExtensions().viewer) == 0;
    return result;
}

std::wstring ResolveCommandLinePath(const std::wstring& path) {
    std::wstring name = path;
    const size_t slash = name.find_last_of(L"\\/");
    // Only a dot behind the last slash counts, so C:\my.dir\letter is still a name without
    // extension.
    const bool hasDot = name.find(L'.', slash == std::wstring::npos ? 0 : slash + 1) != std::wstring::npos;
    if (!hasDot && GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES) {
        name += L".";
        name += App().wordExtensionDefault ? L"doc" : GetDefaultExtensions().native;
    }
    if (name.size() >= 4 && _wcsicmp(name.c_str() + name.size() - 4, L".lnk") == 0) {
        wchar_t target[MAX_PATH + 1] = L"", longer[MAX_PATH + 1] = L"";
        if (SUCCEEDED(ResolveShellLink(nullptr, name.c_str(), target)) && target[0]) {
            // The shortcut gives the short form of the path.
            const DWORD n = GetLongPathNameW(target, longer, MAX_PATH + 1);
            // GetLongPathNameW answers 0 on failure and the needed size when the buffer is too
            // small; in both cases the target is used as it was resolved.
            name = n > 0 && n <= MAX_PATH ? longer : target;
        }
    }
    wchar_t full[MAX_PATH];
    const DWORD length = GetFullPathNameW(name.c_str(), MAX_PATH, full, nullptr);
    // A length of MAX_PATH or more means the path did not fit into the buffer. The empty result
    // makes ParseCommandLine skip the item.
    if (length == 0 || length >= MAX_PATH) return L"";
    return full;
}

void ShowCommandLineNotice(HWND owner) {
    if (!gNotice.pending) return;
    // Cleared before the box goes up: a message box runs its own message loop, and an idle call
    // arriving there would show the notice again.
    gNotice.pending = false;
    ShowFormattedMessage(owner, kTextTableTaken, TEXT_ID(16001), MB_OK | MB_ICONINFORMATION, gNotice.table,
                         gNotice.document, gNotice.records);
}

int ExecuteCommandLineText(const wchar_t* text, bool running) {
    return RunCommandLines(SplitCommandLineItems(text), true, running);
}

int ParseCommandLine(const std::wstring& item, CommandLineFlags* flags, bool running) {
    LogPrintf(1, L"CmdLine: %s", item.c_str());
    CommandLineItem parsed = ParseCommandLineItem(item);
    // Merged before the path test, because a bare switch such as /N has no path and returns right
    // below.
    if (parsed.noEmptyDocument) flags->noEmptyDocument = true;
    if (parsed.path.empty()) return 0;
    const std::wstring resolved = ResolveCommandLinePath(parsed.path);
    if (resolved.empty()) return 0;
    const wchar_t* full = resolved.c_str();
    LogPrintf(1, L"DDE: Document <%s>", full);
    // Set once the path resolves and before the file is read, so a print job or a file that fails
    // to open also keeps the empty document away.
    flags->named = true;
    if (parsed.print) {
        SetBusyCursor(nullptr, 0);
        LogPrintf(1, L"DDE: PrintDocument <%s> on <%s>", full, parsed.printer.c_str());
        PrintDocumentFile(App().frameWindow, full, parsed.printer.c_str(), uint32_t(parsed.printOptions));
        // A print job of the start-up command line ends the program.
        if (!running) {
            ShutdownApplication();
            ExitApplication(0);
        }
        return 0;
    }
    LogPrintf(1, parsed.isTemplate ? L"DDE: LoadTemplate <%s>" : L"DDE: LoadDocument <%s>", full);
    if (NamesTable(resolved)) {
        int opened = 0;
        // The result is 0 when the active document took the table and 1 when a window was made for
        // it.
        if (TakeTableAsDataSource(full, &opened)) return opened;
        // Not a table after all: it is opened as a document.
        return opened + (OpenDocumentWindow(full) ? 1 : 0);
    }
    return OpenDocumentWindow(full) ? 1 : 0;
}

int RunCommandLines(const std::vector<std::wstring>& items, bool allowEmptyDocument, bool running) {
    // Without items nothing opens, not even an empty document, whatever allowEmptyDocument says.
    if (items.empty()) return 0;
    int opened = 0;
    // Shared by the items of this line, so one /N anywhere in it holds for the whole line.
    CommandLineFlags flags;
    for (const std::wstring& item : items) opened += ParseCommandLine(item, &flags, running);
    // A file that could not be read (the reader said why) gets no empty
    // document in its place.
    if (opened == 0 && !flags.named && !flags.noEmptyDocument && allowEmptyDocument && OpenDocumentWindow(nullptr))
        ++opened;
    return opened;
}
