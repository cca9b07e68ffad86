// The DDE server (service "QLV", topic "control") through which the shell
// and other programs ask the running program to open or print files, and
// the client side of the same DDE layer.
#pragma once
#include <windows.h>
#include <ddeml.h>

#include <string>
#include <vector>

// 1 when the DDE instance and the service stand; else 0 after a message.
// The service name registered with the DDE layer (one per program); 1 on
// success. Unregistering a null name ends every service of the instance.
int RegisterDdeService(const wchar_t* name);
int UnregisterDdeService(const wchar_t* name);
int StartDdeServer();
void StopDdeServer();
DWORD DdeInstanceId();

HDDEDATA CALLBACK DdeServerCallback(UINT type, UINT format, HCONV conversation, HSZ topic, HSZ item, HDDEDATA data,
                                    ULONG_PTR data1, ULONG_PTR data2);
// Splits one "[name(arg,arg)]" command in place: `args` gets the name and
// the arguments. The position behind its "]", or null when the cursor does
// not stand on "[" or the text ends before the command does.
wchar_t* SplitDdeCommand(wchar_t* cursor, std::vector<wchar_t*>* args);
// The command line of a verb of the table ("Open", "Print", "PrintTo",
// "PrintAndQuit", "PrintToAndQuit"); false for any other name.
bool BuildDdeCommandLine(const std::vector<wchar_t*>& args, std::wstring* line, bool* closeAfterwards);
// Runs (or, during start-up, queues) the command; 0, or -1 for an unknown verb.
int ExecuteDdeCommand(const std::vector<wchar_t*>& args);
// Runs every command of an execute string; false when the last one failed.
bool ExecuteDdeString(wchar_t* text);
void QueryDdeString(wchar_t* buffer, int capacity, HSZ handle);

// Client side.
HCONV DdeConnectWithRetry(DWORD instance, const wchar_t* service, const wchar_t* topic, DWORD timeoutMs);
void DdeDisconnectConversation(HCONV conversation);
HDDEDATA DdeTransaction(HCONV conversation, const void* data, DWORD bytes, const wchar_t* item, UINT format,
                        UINT type, DWORD timeoutMs, DWORD* result);
