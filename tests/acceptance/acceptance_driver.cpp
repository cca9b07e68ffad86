/*
 * Drives the built program from outside for the acceptance tests. A ProgramSession prepares a
 * private folder, starts the program there, finds its windows by process id, and feeds it keys and
 * clicks through the system's input. Because that input goes to the foreground window, the frame
 * must be found and brought forward first, and most input calls then wait until the program has
 * settled. Results are read back from window texts, the log file, the clipboard and print files.
 * The free functions at the end examine print jobs and page counts, partly with Unix tools run
 * through Wine.
 */
#include "tests/acceptance/acceptance_driver.h"

#include <winspool.h>

#include <cstdio>
#include <cwctype>

#include "shell/frame_window.h"
#include "tests/support/program_settings.h"
#include "test_locations.h"

namespace {

constexpr const wchar_t* kFrameClass = kFrameClassName;

// Carries the conditions into an EnumWindows callback and the result back. MatchProgramWindow
// reads the title, where an empty string means any, so it must not be null there; FindFrameOf does
// not look at it.
struct WindowSearch {
    DWORD process;
    const std::wstring* title;
    HWND except;
    HWND found;
    const wchar_t* className = nullptr;  // any class when null
};

BOOL CALLBACK MatchProgramWindow(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<WindowSearch*>(p);
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    // TRUE continues the enumeration. The callback ends it with FALSE at the first match, so the
    // topmost fitting window is found.
    if (process != s->process || !IsWindowVisible(w) || w == s->except) return TRUE;
    if (!s->title->empty()) {
        wchar_t text[256] = L"";
        GetWindowTextW(w, text, 256);
        // The whole title must match, not just a part.
        if (*s->title != text) return TRUE;
    }
    if (s->className) {
        wchar_t name[64] = L"";
        GetClassNameW(w, name, 64);
        if (wcscmp(name, s->className) != 0) return TRUE;
    }
    s->found = w;
    return FALSE;
}

// Visibility is not tested here; WaitForFrame does that itself.
BOOL CALLBACK FindFrameOf(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<WindowSearch*>(p);
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    wchar_t name[64] = L"";
    GetClassNameW(w, name, 64);
    if (process != s->process || wcscmp(name, kFrameClass) != 0) return TRUE;
    s->found = w;
    return FALSE;
}

// Adds each visible child's text as a line of its own. Returning TRUE throughout makes the
// enumeration cover all children.
BOOL CALLBACK CollectText(HWND w, LPARAM p) {
    wchar_t text[1024] = L"";
    if (IsWindowVisible(w) && GetWindowTextW(w, text, 1024) > 0) {
        auto* out = reinterpret_cast<std::wstring*>(p);
        *out += text;
        *out += L"\n";
    }
    return TRUE;
}

void KeyEvent(WORD vk, bool up) { keybd_event(BYTE(vk), BYTE(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)), up ? KEYEVENTF_KEYUP : 0, 0); }

// The capital letter after the ampersand, which is also its virtual-key code: "Save &As" gives A.
// Without one the result is 0.
wchar_t Mnemonic(const std::wstring& label) {
    const size_t at = label.find(L'&');
    return at != std::wstring::npos && at + 1 < label.size() ? wchar_t(towupper(label[at + 1])) : 0;
}

// The Unix path of a Windows path, through Wine's own mapping.
std::string UnixPathOf(const std::wstring& path) {
    using ToUnix = char* (*)(const wchar_t*);
    static ToUnix toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    // The function exists only under Wine; elsewhere the path comes back empty.
    if (!toUnix) return "";
    char* unix = toUnix(path.c_str());
    if (!unix) return "";
    std::string out = unix;
    // Wine allocates the string on the process heap, so it is released there once it has been
    // copied.
    HeapFree(GetProcessHeap(), 0, unix);
    return out;
}

// Runs a shell command line of the Unix side and waits for it to end: Wine
// does not wait for Unix programs, so the command leaves a marker file
// last. False when it did not finish within `ms`.
bool RunUnixCommand(const std::string& command, const std::wstring& marker, int ms) {
    // A marker left by an earlier run would end the wait at once.
    DeleteFileW(marker.c_str());
    // The semicolon writes the marker even when the command fails, so success here means that it
    // ended, not that it worked. The paths stand in single quotes inside the double-quoted shell
    // line.
    const std::string line = "Z:\\bin\\sh -c \"" + command + "; echo done > '" + UnixPathOf(marker) + "'\"";
    std::wstring wide(line.begin(), line.end());
    PROCESS_INFORMATION pi = {};
    if (!StartProcess(nullptr, wide, nullptr, &pi)) return false;
    WaitForSingleObject(pi.hProcess, DWORD(ms));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // The process handle may be signalled before the Unix command is done, so the marker decides.
    // With both waits the call can take up to twice ms.
    return WaitForFile(marker, ms);
}

}  // namespace

// An empty folder marks a failed preparation; Put, CopyIn and Start then return false.
ProgramSession::ProgramSession() : folder(scratch.Path() + L"\\") {
    if (!PrepareProgramFolder(folder) || !MoveProgramSettingsIntoFolder(folder)) folder.clear();
}

ProgramSession::~ProgramSession() {
    // A program still running at the end of a scenario is ended, so that
    // the next scenario starts alone.
    if (program.info.hProcess && program.Wait(0) == STILL_ACTIVE) {
        TerminateProcess(program.info.hProcess, 99);
        // TerminateProcess returns before the process is gone, so its end is waited for.
        program.Wait(10000);
    }
}

bool ProgramSession::Put(const std::wstring& name, const std::string& bytes) {
    return !folder.empty() && WriteBytes(folder + name, bytes);
}

bool ProgramSession::CopyIn(const std::wstring& source, const std::wstring& name) {
    return !folder.empty() && CopyFileW(source.c_str(), (folder + name).c_str(), FALSE) != 0;
}

std::wstring ProgramSession::SettingsFile() const { return ProgramSettingsFolder(folder) + L"qlvconfig.ini"; }

// Fails without starting anything when the folder was not prepared or no built program is known.
bool ProgramSession::Start(const std::wstring& arguments) {
    if (folder.empty() || BuiltProgramPath().empty()) return false;
    return program.Start(folder + L"qlv.exe", arguments, folder);
}

bool ProgramSession::WaitForFrame(int ms) {
    // The title may be null here because FindFrameOf does not read it.
    WindowSearch s{program.info.dwProcessId, nullptr, nullptr, nullptr};
    if (!WaitUntil(
            [&] {
                EnumWindows(FindFrameOf, LPARAM(&s));
                return s.found && IsWindowVisible(s.found);
            },
            ms))
        return false;
    frame = s.found;
    // A fixed corner and size keep screen positions independent of where the program opened its
    // frame.
    SetWindowPos(frame, HWND_TOP, 0, 0, 1000, 740, 0);
    SetForegroundWindow(frame);
    return Settle(ms);
}

// Waits for the frame first if nobody has done so. The frame is passed on by address, so the
// search may update it as well.
bool ProgramSession::WaitForView(int ms) {
    if (!frame && !WaitForFrame(ms)) return false;
    HWND found = nullptr;
    if (!WaitForProgramView(&frame, &found) || !found) return false;
    view = found;
    SetForegroundWindow(frame);
    return WaitUntil([&] { return IsWindowVisible(view) != 0; }, ms) && Settle(ms);
}

bool ProgramSession::Settle(int ms) { return frame && SettleAfterInput(frame, ms); }

std::wstring ProgramSession::Title() const {
    wchar_t text[512] = L"";
    if (frame) GetWindowTextW(frame, text, 512);
    return text;
}

// Modifiers go down before the key and come up in reverse order after it. The keys reach whichever
// window has the focus, so callers bring the right one forward first.
void ProgramSession::Press(WORD vk, WORD modifiers) {
    if (modifiers & kCtrl) KeyEvent(VK_CONTROL, false);
    if (modifiers & kShift) KeyEvent(VK_SHIFT, false);
    if (modifiers & kAlt) KeyEvent(VK_MENU, false);
    KeyEvent(vk, false);
    KeyEvent(vk, true);
    if (modifiers & kAlt) KeyEvent(VK_MENU, true);
    if (modifiers & kShift) KeyEvent(VK_SHIFT, true);
    if (modifiers & kCtrl) KeyEvent(VK_CONTROL, true);
    if (frame) SettleAfterInput(frame, 20000);
}

void ProgramSession::Type(const std::wstring& text) {
    // Keys go into the system's queue in order; the program is waited for
    // once at the end.
    for (wchar_t c : text) {
        // The low byte is the key and bit 0x100 means Shift: on a US layout "A" gives 0x141, Shift
        // with key 0x41. Characters that the layout lacks are skipped.
        const SHORT key = VkKeyScanW(c);
        if (key == -1) continue;
        if (key & 0x100) KeyEvent(VK_SHIFT, false);
        KeyEvent(WORD(key & 0xFF), false);
        KeyEvent(WORD(key & 0xFF), true);
        if (key & 0x100) KeyEvent(VK_SHIFT, true);
    }
    if (frame) SettleAfterInput(frame, 20000);
}

// Opens the popup with Alt and its mnemonic, then presses the item's letter: "&File" and "&Open"
// become Alt+F and O. Both labels need an ampersand.
void ProgramSession::Menu(const std::wstring& popup, const std::wstring& item) {
    SetForegroundWindow(frame);
    Press(WORD(Mnemonic(popup)), kAlt);
    Press(WORD(Mnemonic(item)));
}

// Takes client coordinates of the window. The cursor is moved first because mouse_event clicks
// wherever it stands.
void ProgramSession::Click(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    SetCursorPos(p.x, p.y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    if (frame) SettleAfterInput(frame, 20000);
}

HWND ProgramSession::FindProgramWindow(const std::wstring& title) const {
    // An empty title would match the frame too, so the frame is left out in that case only; what
    // remains is a dialog or message box.
    WindowSearch s{program.info.dwProcessId, &title, title.empty() ? frame : nullptr, nullptr};
    EnumWindows(MatchProgramWindow, LPARAM(&s));
    return s.found;
}

HWND ProgramSession::FindProgramWindowOfClass(const wchar_t* className) const {
    // The search keeps a pointer to this string, so it must live until EnumWindows returns.
    const std::wstring anyTitle;
    WindowSearch s{program.info.dwProcessId, &anyTitle, nullptr, nullptr, className};
    EnumWindows(MatchProgramWindow, LPARAM(&s));
    return s.found;
}

// Returns null on timeout. A window that was found gets time to settle, so that it is ready for
// keys.
HWND ProgramSession::WaitForWindow(const std::wstring& title, int ms) const {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindProgramWindow(title)) != nullptr; }, ms);
    if (found) SettleProgram(found, ms);
    return found;
}

bool ProgramSession::WaitGone(HWND window, int ms) const {
    // A window that is only hidden counts as gone.
    return WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, ms);
}

std::wstring ProgramSession::Texts(HWND window) {
    std::wstring out;
    EnumChildWindows(window, CollectText, LPARAM(&out));
    return out;
}

std::wstring ProgramSession::Log() const {
    const std::string bytes = ReadBytes(folder + L"qllog.txt");
    if (bytes == "<missing>") return L"";
    // The log is UTF-16 or 8-bit; either way its ASCII survives this.
    std::wstring text;
    // Dropping the zero bytes turns the UTF-16 bytes 41 00 42 00 into "AB".
    for (char c : bytes)
        if (c) text += wchar_t(static_cast<unsigned char>(c));
    return text;
}

std::wstring ProgramSession::LastMessage() const {
    const std::wstring log = Log();
    const size_t at = log.rfind(L"Message: ");
    if (at == std::wstring::npos) return L"";
    const size_t end = log.find_first_of(L"\r\n", at);
    // 9 is the length of "Message: ". The text runs to the end of its line, or of the log when no
    // line break follows: "Message: Save?" gives "Save?".
    return log.substr(at + 9, end == std::wstring::npos ? std::wstring::npos : end - at - 9);
}

HWND ProgramSession::Front() { return GetForegroundWindow(); }

bool ProgramSession::PageShows() const { return view && WindowShowsPage(view); }

DWORD ProgramSession::Quit(int ms) {
    // Posted, not sent, so the caller is not held up while the program asks its closing questions.
    if (frame) PostMessageW(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    return WaitForExit(ms);
}

// Reports STILL_ACTIVE as well when no program was started.
DWORD ProgramSession::WaitForExit(int ms) { return program.info.hProcess ? program.Wait(DWORD(ms)) : STILL_ACTIVE; }

// Answers up to the given number of closing questions and returns the exit code. It stops early
// when the program has ended or no further window appears within ten seconds.
DWORD AnswerExitQuestions(ProgramSession& qlv, std::wstring* asked, int questions) {
    for (int i = 0; i < questions && qlv.WaitForExit(0) == DWORD(STILL_ACTIVE); ++i) {
        HWND question = qlv.WaitForWindow(L"", 10000);
        if (!question) break;
        // The wording comes from the log and must be read before the answer, which may lead to the
        // next message.
        const std::wstring said = qlv.LastMessage();
        if (asked) *asked += said + L"\n";
        SetForegroundWindow(question);
        // Y for a question that contains "changed here", N for every other.
        qlv.Press(said.find(L"changed here") != std::wstring::npos ? 'Y' : 'N');
        // Otherwise the next round could find the same window again.
        qlv.WaitGone(question, 10000);
    }
    return qlv.WaitForExit();
}

bool CopyWholeText(ProgramSession& qlv, std::wstring* text) {
    // A changed sequence number shows that the clipboard was written after this point, so old text
    // is not taken for the copy.
    const DWORD before = GetClipboardSequenceNumber();
    qlv.Press('A', kCtrl);
    qlv.Press('A', kCtrl);
    qlv.Press('C', kCtrl);
    if (!qlv.Settle(60000) ||
        !WaitUntil([&] { return GetClipboardSequenceNumber() != before && IsClipboardFormatAvailable(CF_UNICODETEXT); },
                   20000))
        return false;
    *text = ClipboardText();
    qlv.Press(VK_HOME, kCtrl);
    return qlv.Settle(60000);
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

bool WaitForFile(const std::wstring& path, int ms) {
    long long last = -1;
    int stable = 0;
    return WaitUntil(
        [&] {
            WIN32_FILE_ATTRIBUTE_DATA data;
            if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
            const long long size = (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            // The size must be the same in three polls running: 500, 500, 500 counts 0, 1, 2. Any
            // change starts again, and an empty file never counts as finished.
            stable = size == last && size > 0 ? stable + 1 : 0;
            last = size;
            return stable >= 2;
        },
        ms);
}

bool WaitForPrintJob(const std::wstring& path, int ms) {
    return WaitUntil(
        [&] {
            const std::string job = ReadBytes(path);
            const size_t end = job.find_last_not_of(" \r\n");
            // A job is complete when its last five characters before trailing blanks and line ends
            // are the PostScript end mark. The test of end keeps the start position from going
            // below 0.
            return end != std::string::npos && end >= 4 && job.compare(end - 4, 5, "%%EOF") == 0;
        },
        ms);
}

bool HaveGhostscript() { return GetFileAttributesW(L"Z:\\usr\\bin\\gs") != INVALID_FILE_ATTRIBUTES; }

// One entry for each page, true when something is printed on it. An empty result can also mean
// that Ghostscript is missing or did not finish.
std::vector<bool> PostScriptPages(const std::wstring& psFile) {
    std::vector<bool> pages;
    if (!HaveGhostscript()) return pages;
    const std::wstring report = psFile + L".bbox", marker = psFile + L".done";
    // The bounding-box device writes one box a page, 0 0 0 0 for a blank one.
    const std::string command = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=bbox '" + UnixPathOf(psFile) + "' > '" +
                                UnixPathOf(report) + "' 2>&1";
    // The report also takes in the error stream, because the bounding-box device writes there.
    if (!RunUnixCommand(command, marker, 120000)) return pages;
    const std::string text = ReadBytes(report);
    for (size_t at = text.find("%%BoundingBox:"); at != std::string::npos;
         at = text.find("%%BoundingBox:", at + 1)) {
        int a = 0, b = 0, c = 0, d = 0;
        sscanf(text.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &a, &b, &c, &d);
        // A box needs width and height: 72 72 540 720 is a printed page, 0 0 0 0 a blank one. A
        // line that cannot be read keeps its zeros and counts as blank.
        pages.push_back(c > a && d > b);
    }
    return pages;
}

std::string PostScriptText(const std::wstring& psFile) {
    if (!HaveGhostscript()) return std::string();
    // The file names differ from those of PostScriptPages, so both can examine the same job.
    const std::wstring text = psFile + L".txt", marker = psFile + L".text-done";
    const std::string command = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -sOutputFile='" +
                                UnixPathOf(text) + "' '" + UnixPathOf(psFile) + "' 2>/dev/null";
    if (!RunUnixCommand(command, marker, 120000)) return std::string();
    return ReadBytes(text);
}

// Lets the page dump tool write the document's text into a scratch folder and counts the page
// headings in it. Returns -1 when the tool cannot start, fails or takes longer than two minutes.
int DocumentPageCount(const std::wstring& path) {
    ScratchFolder out;
    const std::wstring tool = WindowsPathOf(QLV_BUILD_DIR) + L"\\tests\\pagedump.exe";
    std::wstring line = L"\"" + tool + L"\" --text \"" + path + L"\" \"" + out.Path() + L"\" 24";
    PROCESS_INFORMATION pi = {};
    if (!StartProcess(nullptr, line, nullptr, &pi)) return -1;
    const bool ended = WaitForSingleObject(pi.hProcess, 120000) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(pi.hProcess, 99);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (!ended || code != 0) return -1;
    const std::string text = ReadBytes(out.File(L"pages.txt"));
    int pages = 0;
    for (size_t at = text.find("=== page "); at != std::string::npos; at = text.find("=== page ", at + 1)) ++pages;
    return pages;
}

std::wstring PrinterPortFile(const wchar_t* printer) {
    HANDLE p = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(printer), &p, nullptr)) return L"";
    DWORD needed = 0;
    // The first call only asks for the size; the second one fills the block.
    GetPrinterW(p, 2, nullptr, 0, &needed);
    // At least one byte, so that the block is never empty. The port name points into it and is
    // copied out before it goes.
    std::vector<BYTE> block(needed ? needed : 1);
    std::wstring port;
    if (GetPrinterW(p, 2, block.data(), needed, &needed))
        port = reinterpret_cast<PRINTER_INFO_2W*>(block.data())->pPortName;
    ClosePrinter(p);
    // Only a port that is a file is one the tests can read.
    return port.find(L'\\') != std::wstring::npos ? port : L"";
}

// Counts the page comments of a finished job; "%%Pages:" does not match the searched text. Returns
// -1 when the job is not complete in time.
int JobPages(const std::wstring& file, int ms) {
    if (!WaitForPrintJob(file, ms)) return -1;
    const std::string job = ReadBytes(file);
    int pages = 0;
    for (size_t at = job.find("%%Page: "); at != std::string::npos; at = job.find("%%Page: ", at + 1)) ++pages;
    // The finished file is removed, so that waiting for the next job on this port does not see the
    // old end mark.
    DeleteFileW(file.c_str());
    return pages;
}

RECT ViewCaret(HWND view) {
    GUITHREADINFO info = {sizeof info};
    RECT none = {0, 0, 0, 0};
    // The caret is asked of the view's own thread. If another window holds it, the result is the
    // empty rectangle.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(view, nullptr), &info) || info.hwndCaret != view) return none;
    return info.rcCaret;
}

std::wstring TestPrinterPort() {
    wchar_t name[256];
    // In characters, terminator included. Without a default printer, or with a longer name, the
    // port comes back empty.
    DWORD size = 256;
    return GetDefaultPrinterW(name, &size) ? PrinterPortFile(name) : L"";
}

std::wstring CorpusFile(const wchar_t* name) {
    if (!CorpusAvailable()) return L"";
    const std::wstring path = CorpusPath(name);
    // An empty path stands both for a missing corpus and for a file that is not in it.
    return PathPresent(path) ? path : L"";
}
