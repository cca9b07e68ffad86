/*
 * Offers the program as a DDE server, turns execute strings into command lines, and holds client
 * helpers to connect and send. DdeServerCallback copies the received text for ExecuteDdeString,
 * which cuts off one command at a time with SplitDdeCommand and runs it through ExecuteDdeCommand
 * and the verb table. The server's state is gInstance and gService: the instance must stand before
 * a service can be registered or a string handle read, and StopDdeServer clears both.
 */
#include "shell/dde_server.h"

#include <cwchar>
#include <cwctype>

#include <shellapi.h>

#include "services/application_record.h"
#include "services/busy_state.h"
#include "shell/frame_window.h"
#include "services/language_file.h"

namespace {

DWORD gInstance = 0;
HSZ gService = nullptr;
constexpr wchar_t kServiceName[] = L"QLV";
constexpr wchar_t kTopicName[] = L"control";
constexpr DWORD kExecuteBytes = 522;

// The option goes in front of the arguments, and arguments beyond mostArguments are dropped. With
// closeAfterwards set, ExecuteDdeCommand posts WM_CLOSE to the frame window.
struct Verb {
    const wchar_t* name;
    const wchar_t* option;
    size_t mostArguments;
    bool closeAfterwards;
};
const Verb kVerbs[] = {
    {L"Open", L"", 1, false},
    {L"Print", L"/P", 1, false},
    {L"PrintTo", L"/Q", 2, false},
    {L"PrintAndQuit", L"/P", 1, true},
    {L"PrintToAndQuit", L"/Q", 2, true},
};

void ShowDdeMessage(int textId, int titleId) {
    wchar_t text[300] = L"", title[100] = L"";
    GetLanguageString(uint32_t(textId), text, 300);
    GetLanguageString(uint32_t(titleId), title, 100);
    MessageBoxW(GetFocus(), text, title, MB_OK | MB_ICONERROR);
}

bool HandleIs(HSZ handle, const wchar_t* name, bool anyCase) {
    wchar_t text[64];
    QueryDdeString(text, 64, handle);
    return anyCase ? _wcsicmp(text, name) == 0 : wcscmp(text, name) == 0;
}

}  // namespace

DWORD DdeInstanceId() { return gInstance; }

void QueryDdeString(wchar_t* buffer, int capacity, HSZ handle) {
    if (capacity <= 0) return;
    // Cleared first, so that a missing instance or a null handle reads as an empty string.
    wmemset(buffer, 0, size_t(capacity));
    if (gInstance && handle) DdeQueryStringW(gInstance, handle, buffer, DWORD(capacity), CP_WINUNICODE);
    buffer[capacity - 1] = 0;
}

int RegisterDdeService(const wchar_t* name) {
    // One service at a time: a second registration is refused until UnregisterDdeService has
    // cleared gService.
    if (!gInstance || !name || gService) return 0;
    gService = DdeCreateStringHandleW(gInstance, name, CP_WINUNICODE);
    if (gService && DdeNameService(gInstance, gService, nullptr, DNS_REGISTER)) return 1;
    if (gService) DdeFreeStringHandle(gInstance, gService);
    gService = nullptr;
    return 0;
}

int UnregisterDdeService(const wchar_t* name) {
    if (!gInstance) return 0;
    // The program offers one service: a name other than its own is not ours.
    if (name && (!gService || !HandleIs(gService, name, true))) return 0;
    // Without a service handle every service of the instance goes.
    const int done = DdeNameService(gInstance, gService, nullptr, DNS_UNREGISTER) != 0;
    if (gService) DdeFreeStringHandle(gInstance, gService);
    gService = nullptr;
    return done ? 1 : 0;
}

int StartDdeServer() {
    // gInstance has to be 0 here for DDEML to set up a new instance. The flag refuses
    // conversations of the program with itself.
    if (DdeInitializeW(&gInstance, DdeServerCallback, CBF_FAIL_SELFCONNECTIONS, 0) == DMLERR_NO_ERROR &&
        RegisterDdeService(kServiceName))
        return 1;
    // Serves both failures: without an instance it returns at once, and with an instance but no
    // service it gives the instance back.
    StopDdeServer();
    ShowDdeMessage(16005, 16373);
    return 0;
}

void StopDdeServer() {
    if (!gInstance) return;
    // The service goes first, because unregistering it and freeing its string handle still need
    // the instance.
    UnregisterDdeService(nullptr);
    DdeUninitialize(gInstance);
    gInstance = 0;
}

// Zeros are written over "(", "," and ")", so args point into the caller's text and last only as
// long as it does. [Open("a.qld")] gives Open and "a.qld"; the quotes stay, and they later hold a
// name with blanks together as one command line item.
wchar_t* SplitDdeCommand(wchar_t* cursor, std::vector<wchar_t*>* args) {
    args->clear();
    if (!cursor || *cursor != L'[') return nullptr;
    wchar_t* p = cursor + 1;
    args->push_back(p);
    while (*p && *p != L'(' && *p != L']') ++p;
    if (*p != L'(') return nullptr;  // a command without its argument list
    *p++ = 0;
    args->push_back(p);
    for (;;) {
        if (!*p) return nullptr;  // the text ended inside the list
        // Commas and brackets inside quotes do not count, so a printer given as "Laser,drv,LPT1"
        // stays one argument.
        if (*p == L'"') {
            ++p;
            while (*p && *p != L'"') ++p;
            if (!*p) return nullptr;
            ++p;
            continue;
        }
        if (*p == L')') {
            *p++ = 0;
            break;
        }
        if (*p == L',') {
            *p++ = 0;
            // When ")" follows directly, the pointer is kept all the same; the zero written over
            // the bracket makes it an empty argument.
            if (*p) args->push_back(p);
            continue;
        }
        ++p;
    }
    while (*p && *p != L']') ++p;
    if (*p != L']') return nullptr;
    return p + 1;
}

bool BuildDdeCommandLine(const std::vector<wchar_t*>& args, std::wstring* line, bool* closeAfterwards) {
    if (args.empty() || !args[0]) return false;
    for (const Verb& verb : kVerbs) {
        if (_wcsicmp(args[0], verb.name) != 0) continue;
        *line = verb.option;
        // Each argument below the cap gets a comma behind it. PrintTo with "Laser,drv,LPT1" and
        // "a.qld" becomes /Q"Laser,drv,LPT1","a.qld", where ParseCommandLineItem finds the printer
        // first and then the file.
        for (size_t i = 1; i < args.size() && i <= verb.mostArguments; ++i) {
            *line += args[i];
            if (i != verb.mostArguments) *line += L",";
        }
        *closeAfterwards = verb.closeAfterwards;
        return true;
    }
    return false;
}

int ExecuteDdeCommand(const std::vector<wchar_t*>& args) {
    std::wstring line;
    bool close = false;
    if (!BuildDdeCommandLine(args, &line, &close)) return -1;
    RunOrQueueCommandLine(line);
    // Posted rather than sent, so the close waits in the message queue until the command has been
    // handed over.
    if (close && App().frameWindow) PostMessageW(App().frameWindow, WM_CLOSE, 0, 0);
    return 0;
}

bool ExecuteDdeString(wchar_t* text) {
    std::vector<wchar_t*> args;
    wchar_t* p = text;
    bool ok = true;
    // Commands have to follow one another without a gap, as in [..][..]. Those before a failing
    // one have already run.
    while (p && *p == L'[') {
        wchar_t* next = SplitDdeCommand(p, &args);
        if (!next) return false;
        ok = ExecuteDdeCommand(args) == 0;
        if (!ok) break;
        p = next;
    }
    return ok;
}

HDDEDATA CALLBACK DdeServerCallback(UINT type, UINT, HCONV, HSZ topic, HSZ service, HDDEDATA data, ULONG_PTR,
                                    ULONG_PTR) {
    switch (type) {
        case XTYP_CONNECT:
            // The topic matches in any case, the service name only exactly; a nonzero answer
            // accepts the conversation.
            return HDDEDATA(UINT_PTR(HandleIs(topic, kTopicName, true) && HandleIs(service, kServiceName, false)));
        case XTYP_EXECUTE: {
            if (!HandleIs(topic, kTopicName, true)) return HDDEDATA(DDE_FNOTPROCESSED);
            // At most 260 characters; the text always ends inside the buffer.
            wchar_t text[kExecuteBytes / 2 + 1] = {};
            const DWORD got = DdeGetData(data, reinterpret_cast<BYTE*>(text), kExecuteBytes, 0);
            // DdeGetData counts bytes, two to a character, so 40 bytes put the terminator at index
            // 20; the limit keeps the index at 261, the last element.
            text[got / 2 < kExecuteBytes / 2 ? got / 2 : kExecuteBytes / 2] = 0;
            text[260] = 0;
            return HDDEDATA(UINT_PTR(ExecuteDdeString(text) ? DDE_FACK : DDE_FBUSY));
        }
        case XTYP_ADVDATA: return HDDEDATA(UINT_PTR(DDE_FACK));
        default: return nullptr;
    }
}

HCONV DdeConnectWithRetry(DWORD instance, const wchar_t* service, const wchar_t* topic, DWORD timeoutMs) {
    if (!instance) return nullptr;
    HSZ serviceHandle = DdeCreateStringHandleW(instance, service, CP_WINUNICODE);
    HSZ topicHandle = DdeCreateStringHandleW(instance, topic, CP_WINUNICODE);
    HCONV conversation = DdeConnect(instance, serviceHandle, topicHandle, nullptr);
    if (!conversation) {
        // No server answered, so the service name itself is started as a program and the
        // connection is tried again every 100 ms. The unsigned difference of the tick counts stays
        // right when the counter wraps.
        ShellExecuteW(nullptr, L"open", service, nullptr, nullptr, SW_RESTORE);
        const DWORD start = GetTickCount();
        while (!conversation && GetTickCount() - start < timeoutMs) {
            SleepMs(100);
            conversation = DdeConnect(instance, serviceHandle, topicHandle, nullptr);
        }
        // One more try after the time is up, for a server that came up during the last wait; with
        // a timeout of 0 it is the only retry.
        if (!conversation) conversation = DdeConnect(instance, serviceHandle, topicHandle, nullptr);
        if (!conversation) ShowDdeMessage(16374, 16005);
    }
    DdeFreeStringHandle(instance, serviceHandle);
    DdeFreeStringHandle(instance, topicHandle);
    return conversation;
}

void DdeDisconnectConversation(HCONV conversation) {
    if (conversation) DdeDisconnect(conversation);
}

HDDEDATA DdeTransaction(HCONV conversation, const void* data, DWORD bytes, const wchar_t* item, UINT format,
                        UINT type, DWORD timeoutMs, DWORD* result) {
    HSZ itemHandle = item && gInstance ? DdeCreateStringHandleW(gInstance, item, CP_WINUNICODE) : nullptr;
    HDDEDATA answer;
    // CF_TEXT is ANSI while the data comes in as UTF-16, so it is converted first. A terminator is
    // sent only when bytes counts it: "ab" with its zero is 6 bytes, or 3 characters.
    if (format == CF_TEXT && data) {
        const int units = int(bytes / 2);
        const int need = WideCharToMultiByte(CP_ACP, 0, static_cast<const wchar_t*>(data), units, nullptr, 0, nullptr,
                                             nullptr);
        std::string ansi(size_t(need > 0 ? need : 0), '\0');
        if (need > 0)
            WideCharToMultiByte(CP_ACP, 0, static_cast<const wchar_t*>(data), units, ansi.data(), need, nullptr,
                                nullptr);
        answer = DdeClientTransaction(reinterpret_cast<BYTE*>(ansi.data()), DWORD(ansi.size()), conversation,
                                      itemHandle, format, type, timeoutMs, result);
    } else {
        answer = DdeClientTransaction(static_cast<BYTE*>(const_cast<void*>(data)), bytes, conversation, itemHandle,
                                      format, type, timeoutMs, result);
    }
    if (itemHandle) DdeFreeStringHandle(gInstance, itemHandle);
    return answer;
}
