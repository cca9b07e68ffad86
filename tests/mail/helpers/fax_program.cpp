// A fake fax program for the fax tests, in two forms:
//   fax_program READY dde SERVICE TOPIC LOG [REFUSE]
//     a DDE server of SERVICE that takes conversations on TOPIC; it logs
//     "connect", every "poke ITEM TEXT" and "request ITEM", refuses pokes
//     whose text starts with REFUSE, and ends with "disconnect".
//   fax_program READY window LOG
//     the send window ("FRITZ!fax ..." of class #32770) with the number
//     fields 211 and 1017 and the send button 1; pressing it logs
//     "send 211=... 1017=..." and ends the program.
// READY names an event set once the program takes requests. LOG lines are
// 8-bit text, appended and closed one by one.
#include <windows.h>
#include <ddeml.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::wstring gLog, gTopic, gRefuse;
DWORD gInstance = 0;

void Log(const std::string& line) {
    FILE* f = _wfopen(gLog.c_str(), L"ab");
    if (!f) return;
    fprintf(f, "%s\n", line.c_str());
    fclose(f);
}

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 128 ? char(c) : '?';
    return out;
}

std::wstring Query(HSZ handle) {
    wchar_t text[256] = L"";
    DdeQueryStringW(gInstance, handle, text, 256, CP_WINUNICODE);
    return text;
}

HDDEDATA CALLBACK Callback(UINT type, UINT, HCONV, HSZ topic, HSZ item, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
    switch (type) {
        case XTYP_CONNECT:
            if (_wcsicmp(Query(topic).c_str(), gTopic.c_str()) != 0) return nullptr;
            Log("connect " + Narrow(gTopic));
            return reinterpret_cast<HDDEDATA>(TRUE);
        case XTYP_POKE: {
            char text[1024] = "";
            DdeGetData(data, reinterpret_cast<BYTE*>(text), sizeof text - 1, 0);
            Log("poke " + Narrow(Query(item)) + " " + text);
            const std::string refuse = Narrow(gRefuse);
            if (!refuse.empty() && strncmp(text, refuse.c_str(), refuse.size()) == 0)
                return reinterpret_cast<HDDEDATA>(DDE_FNOTPROCESSED);
            return reinterpret_cast<HDDEDATA>(DDE_FACK);
        }
        case XTYP_REQUEST: {
            Log("request " + Narrow(Query(item)));
            static char answer[] = "ok";
            return DdeCreateDataHandle(gInstance, reinterpret_cast<BYTE*>(answer), sizeof answer, 0, item, CF_TEXT, 0);
        }
        case XTYP_DISCONNECT:
            Log("disconnect");
            PostQuitMessage(0);
            return nullptr;
        default: return nullptr;
    }
}

void Ready(const wchar_t* name) {
    HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, name);
    if (event) {
        SetEvent(event);
        CloseHandle(event);
    }
}

int RunDdeServer(const wchar_t* service, const wchar_t* ready) {
    if (DdeInitializeW(&gInstance, Callback, APPCLASS_STANDARD, 0) != DMLERR_NO_ERROR) return 3;
    HSZ name = DdeCreateStringHandleW(gInstance, service, CP_WINUNICODE);
    if (!DdeNameService(gInstance, name, nullptr, DNS_REGISTER)) return 4;
    Ready(ready);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DdeNameService(gInstance, name, nullptr, DNS_UNREGISTER);
    DdeFreeStringHandle(gInstance, name);
    DdeUninitialize(gInstance);
    return 0;
}

// ---- the send window, from a template in memory

void Align(std::vector<WORD>* t) {
    if (t->size() % 2) t->push_back(0);
}

void AddText(std::vector<WORD>* t, const wchar_t* text) {
    for (const wchar_t* p = text; *p; ++p) t->push_back(WORD(*p));
    t->push_back(0);
}

void AddItem(std::vector<WORD>* t, DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom,
             const wchar_t* text) {
    Align(t);
    DLGITEMTEMPLATE item = {style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy, id};
    const WORD* words = reinterpret_cast<const WORD*>(&item);
    t->insert(t->end(), words, words + sizeof item / 2);
    t->push_back(0xFFFF);
    t->push_back(classAtom);
    AddText(t, text);
    t->push_back(0);  // no creation data
}

INT_PTR CALLBACK SendWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        wchar_t first[200] = L"", second[200] = L"";
        GetDlgItemTextW(window, 211, first, 200);
        GetDlgItemTextW(window, 1017, second, 200);
        Log("send 211=" + Narrow(first) + " 1017=" + Narrow(second));
        DestroyWindow(window);
        PostQuitMessage(0);
        return TRUE;
    }
    return FALSE;
}

int RunSendWindow(const wchar_t* ready) {
    std::vector<WORD> t;
    DLGTEMPLATE head = {WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 3, 10, 10, 200, 80};
    const WORD* words = reinterpret_cast<const WORD*>(&head);
    t.insert(t.end(), words, words + sizeof head / 2);
    t.push_back(0);  // no menu
    t.push_back(0);  // the dialog class
    AddText(&t, L"FRITZ!fax Senden");
    AddItem(&t, ES_AUTOHSCROLL | WS_BORDER, 10, 10, 120, 12, 211, 0x0081, L"");
    AddItem(&t, ES_AUTOHSCROLL | WS_BORDER, 10, 30, 120, 12, 1017, 0x0081, L"");
    AddItem(&t, BS_DEFPUSHBUTTON, 140, 50, 50, 14, IDOK, 0x0080, L"Senden");
    HWND window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<DLGTEMPLATE*>(t.data()),
                                             nullptr, SendWindowProc, 0);
    if (!window) return 5;
    Ready(ready);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsWindow(window) && IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 6 && wcscmp(argv[2], L"dde") == 0) {
        gTopic = argv[4];
        gLog = argv[5];
        if (argc >= 7) gRefuse = argv[6];
        return RunDdeServer(argv[3], argv[1]);
    }
    if (argc >= 4 && wcscmp(argv[2], L"window") == 0) {
        gLog = argv[3];
        return RunSendWindow(argv[1]);
    }
    return 2;
}
