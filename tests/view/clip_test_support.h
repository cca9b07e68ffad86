// What the clipboard and formatting tests share: the lock that keeps the
// test programs from using the one system clipboard at once, putting
// outside data on it as another program would, building a document of
// paragraphs, selecting in the view, running command rows, reading a
// story's paragraphs and the corpus.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/undo_records.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/test_paths.h"
#include "tests/view/view_window_fixture.h"
#include "view/view_commands.h"
#include "view/view_cursor.h"
#include "view/view_record.h"
#include "test_locations.h"

class ClipTestLock {
public:
    ClipTestLock() : mutex_(CreateMutexW(nullptr, FALSE, L"qlvViewClipboardTests")) {
        if (mutex_) WaitForSingleObject(mutex_, 120000);
    }
    ~ClipTestLock() {
        if (mutex_) {
            ReleaseMutex(mutex_);
            CloseHandle(mutex_);
        }
    }
    ClipTestLock(const ClipTestLock&) = delete;
    ClipTestLock& operator=(const ClipTestLock&) = delete;

private:
    HANDLE mutex_;
};

inline bool OpenClipboardShared() {
    for (int i = 0; i < 50; ++i) {
        if (OpenClipboard(nullptr)) return true;
        Sleep(20);
    }
    return false;
}

// The format's data as another reader sees it (the block may be rounded
// up); empty when absent or the clipboard stays busy.
inline std::vector<uint8_t> ReadClipboardFormat(UINT format) {
    std::vector<uint8_t> out;
    if (!OpenClipboardShared()) return out;
    if (HANDLE h = GetClipboardData(format)) {
        if (const void* p = GlobalLock(h)) {
            const auto* b = static_cast<const uint8_t*>(p);
            out.assign(b, b + GlobalSize(h));
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return out;
}

// Empties the clipboard and puts the bytes there under each format, as a
// program without a window does.
inline bool PutOutsideData(const std::vector<std::pair<UINT, std::string>>& items) {
    if (!OpenClipboardShared()) return false;
    EmptyClipboard();
    bool ok = true;
    for (const auto& [format, bytes] : items) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
        if (!h) {
            ok = false;
            continue;
        }
        if (void* p = GlobalLock(h)) {
            if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
            GlobalUnlock(h);
        }
        ok = SetClipboardData(format, h) != nullptr && ok;
    }
    CloseClipboard();
    return ok;
}

// The plain characters of each paragraph of the story (escapes left out),
// without its closing empty paragraph.
inline std::vector<std::wstring> StoryTexts(const Story* story) {
    std::vector<std::wstring> out;
    for (const Paragraph* p = story->first; p && p->next; p = p->next) {
        std::wstring s;
        for (int i = 0; i < p->length;) {
            const uint16_t u = p->text[i];
            const int n = EscapeUnitsAt(p->text, i);
            if (u > 4) s += wchar_t(u);
            i += n > 0 ? n : 1;
        }
        out.push_back(s);
    }
    return out;
}

inline std::vector<uint16_t> ParagraphUnits(const Paragraph* p) { return {p->text, p->text + p->length}; }

// A corpus file's bytes; empty when the corpus is absent.
inline std::string CorpusBytes(const char* name) {
    std::wstring path = CorpusPath(std::wstring(name, name + std::strlen(name)).c_str());
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    std::string out;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return out;
    char buf[65536];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n) out.append(buf, n);
    CloseHandle(h);
    return out;
}

// A new document's body begins with an empty paragraph: once the test's
// paragraphs follow it, it goes, leaving its section start to the next.
inline void DropLeadingEmptyParagraph(Document* doc) {
    Paragraph* lead = doc->body.first;
    Paragraph* next = lead ? lead->next : nullptr;
    if (!next || !next->next || lead->length != 0) return;
    next->flags = uint16_t(next->flags | (lead->flags & (kParaOwnPageFormat | kParaSectionStart)));
    next->section = lead->section;
    next->pageFormat = lead->pageFormat;
    doc->body.first = next;
    next->prev = nullptr;
    FreeParagraph(doc, lead);
}

// Freeing a document leaves its undo entries in the program's list, keyed
// by the document's address: a test drops them before its document goes,
// so that the next document made at that address does not inherit them.
struct UndoHistoryGuard {
    Document* doc;
    ~UndoHistoryGuard() { ClearUndoHistory(doc); }
};

// A document whose body holds the given paragraphs (and its closing empty
// one).
inline Document* DocumentOf(std::initializer_list<const wchar_t*> paragraphs) {
    Document* doc = NewDocument(nullptr, 0);
    for (const wchar_t* p : paragraphs) AppendTestParagraph(doc, &doc->body, Units(p));
    DropLeadingEmptyParagraph(doc);
    return doc;
}

inline Paragraph* Nth(Document* doc, int n) {
    Paragraph* p = doc->body.first;
    while (n-- > 0 && p) p = p->next;
    return p;
}

// Selects from (a, offsetA), the anchor, to (b, offsetB), the cursor.
inline void Select(View* view, Paragraph* a, int offsetA, Paragraph* b, int offsetB) {
    TextPosition from{a, uint16_t(offsetA), 0, 0}, to{b, uint16_t(offsetB), 0, 0};
    SetViewCursorSimple(view, view->story, &to, &from);
}

inline void Caret(View* view, Paragraph* p, int offset) { Select(view, p, offset, p, offset); }

// Runs a command through the view's table as the menu does: -1 when the
// command is missing or disabled, else the handler's result.
inline int RunRow(View* view, int command) {
    const int row = FindCommandRow(command);
    if (row < 0 || !IsCommandEnabled(view, row)) return -1;
    const CommandTableEntry& e = GetCommandTable()[row];
    return e.handler(CommandCall{view->window, view->document, view, e.argument, 0});
}

// Runs the reader in a second process while this one answers the
// rendering requests; what it read. A reader that does not start, does not
// end within the bound or ends with a failure fails the calling test with
// that reason (its empty answer would read as data missing from the
// clipboard).
inline std::string ReadInSecondProcess(const wchar_t* reader = L"ViewClipboardReader.DISABLED_ReadsTheTextFormats") {
    constexpr DWORD kReaderBoundMs = 120000;
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    wchar_t folder[MAX_PATH], out[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"qcb", 0, out);
    char outAnsi[MAX_PATH];
    WideCharToMultiByte(CP_ACP, 0, out, -1, outAnsi, MAX_PATH, nullptr, nullptr);
    SetEnvironmentVariableA("QLV_CLIPBOARD_OUT", outAnsi);
    std::wstring command = std::wstring(L"\"") + exe +
                           L"\" --gtest_also_run_disabled_tests --gtest_filter=" + reader;
    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    std::string got;
    if (!CreateProcessW(exe, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        ADD_FAILURE() << "the reader process did not start (error " << GetLastError() << ")";
    } else {
        // Pump while waiting: the reader's requests arrive as messages.
        const DWORD start = GetTickCount();
        bool ended = false;
        while (!ended && GetTickCount() - start < kReaderBoundMs) {
            ended = MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 200, QS_ALLINPUT) == WAIT_OBJECT_0;
            if (!ended) ViewWindowFixture::Pump();
        }
        DWORD code = 0;
        if (!ended) {
            TerminateProcess(pi.hProcess, 1);
            WaitForSingleObject(pi.hProcess, 5000);
            ADD_FAILURE() << "the reader process did not end within " << kReaderBoundMs / 1000 << " s";
        } else if (GetExitCodeProcess(pi.hProcess, &code) && code != 0) {
            ADD_FAILURE() << "the reader process ended with " << code;
        }
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        HANDLE h = ended ? CreateFileW(out, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)
                         : INVALID_HANDLE_VALUE;
        if (h != INVALID_HANDLE_VALUE) {
            char buf[4096];
            DWORD n = 0;
            while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n) got.append(buf, n);
            CloseHandle(h);
        }
    }
    DeleteFileW(out);
    SetEnvironmentVariableA("QLV_CLIPBOARD_OUT", nullptr);
    return got;
}
