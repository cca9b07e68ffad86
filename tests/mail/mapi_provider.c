/* A Simple MAPI provider for the tests: the system's MAPI32.DLL hands
 * MAPILogon, MAPISendMail and MAPILogoff to the library registered under
 * HKLM\Software\Clients\Mail, and the tests register this one. Each call
 * answers as the environment says (QLV_MAPI_LOGON, QLV_MAPI_SEND and
 * QLV_MAPI_LOGOFF: "ok" or unset, "abort", "fail", or a number) and appends
 * what it was given to the file QLV_MAPI_RECORD names, one line a call; a
 * sent attachment's bytes are copied to that file's name with ".bin". */
#include <windows.h>
#include <mapi.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static ULONG Answer(const char* variable) {
    char value[32];
    DWORD n = GetEnvironmentVariableA(variable, value, sizeof value);
    if (n == 0 || n >= sizeof value || strcmp(value, "ok") == 0) return SUCCESS_SUCCESS;
    if (strcmp(value, "abort") == 0) return MAPI_USER_ABORT;
    if (strcmp(value, "fail") == 0) return MAPI_E_FAILURE;
    return (ULONG)strtoul(value, NULL, 10);
}

static FILE* OpenRecord(const char* suffix, const char* mode) {
    char path[MAX_PATH + 8];
    DWORD n = GetEnvironmentVariableA("QLV_MAPI_RECORD", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return NULL;
    strcat(path, suffix);
    return fopen(path, mode);
}

static const char* Text(const char* text) { return text ? text : "(null)"; }

__declspec(dllexport) ULONG WINAPI MAPILogon(ULONG_PTR window, LPSTR profile, LPSTR password, FLAGS flags,
                                             ULONG reserved, LPLHANDLE session) {
    ULONG answer = Answer("QLV_MAPI_LOGON");
    FILE* f = OpenRecord("", "ab");
    (void)window;
    (void)reserved;
    if (f) {
        fprintf(f, "logon profile=%s password=%s flags=%lx answer=%lu\n", Text(profile), Text(password),
                (unsigned long)flags, (unsigned long)answer);
        fclose(f);
    }
    if (session) *session = answer == SUCCESS_SUCCESS ? (LHANDLE)0x5E55 : 0;
    return answer;
}

__declspec(dllexport) ULONG WINAPI MAPILogoff(LHANDLE session, ULONG_PTR window, FLAGS flags, ULONG reserved) {
    ULONG answer = Answer("QLV_MAPI_LOGOFF");
    FILE* f = OpenRecord("", "ab");
    (void)window;
    (void)flags;
    (void)reserved;
    if (f) {
        fprintf(f, "logoff session=%lx answer=%lu\n", (unsigned long)session, (unsigned long)answer);
        fclose(f);
    }
    return answer;
}

__declspec(dllexport) ULONG WINAPI MAPISendMail(LHANDLE session, ULONG_PTR window, lpMapiMessage message,
                                                FLAGS flags, ULONG reserved) {
    ULONG answer = Answer("QLV_MAPI_SEND");
    FILE* f = OpenRecord("", "ab");
    ULONG i;
    (void)reserved;
    if (!f) return answer;
    fprintf(f, "send session=%lx window=%d flags=%lx answer=%lu\n", (unsigned long)session, window != 0,
            (unsigned long)flags, (unsigned long)answer);
    if (message) {
        fprintf(f, "subject=%s\nnote=%s\noriginator=%d\n", Text(message->lpszSubject), Text(message->lpszNoteText),
                message->lpOriginator != NULL);
        for (i = 0; i < message->nRecipCount; ++i)
            fprintf(f, "recipient class=%lu name=%s\n", (unsigned long)message->lpRecips[i].ulRecipClass,
                    Text(message->lpRecips[i].lpszName));
        for (i = 0; i < message->nFileCount; ++i) {
            const MapiFileDesc* file = &message->lpFiles[i];
            FILE* in = file->lpszPathName ? fopen(file->lpszPathName, "rb") : NULL;
            long bytes = -1;
            if (in) {
                FILE* copy = OpenRecord(".bin", "wb");
                char buffer[4096];
                size_t n;
                bytes = 0;
                while ((n = fread(buffer, 1, sizeof buffer, in)) > 0) {
                    bytes += (long)n;
                    if (copy) fwrite(buffer, 1, n, copy);
                }
                if (copy) fclose(copy);
                fclose(in);
            }
            fprintf(f, "file position=%ld path=%s name=%s type=%d bytes=%ld\n", (long)file->nPosition,
                    Text(file->lpszPathName), Text(file->lpszFileName), file->lpFileType != NULL, bytes);
        }
    }
    fclose(f);
    return answer;
}
