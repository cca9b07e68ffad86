// Scratch conversion buffers between UTF-16 and 8-bit text in the current
// code page, and the program's own implementations of wide functions whose
// structures carry strings, built on the 8-bit functions, for a Unicode
// layer that has no native wide functions to call.
#pragma once
#include <windows.h>
#include <winspool.h>

#include <cstdint>

constexpr int kScratchSlots = 5;

// The slot's buffer, converting the source into it when size is 0; with a
// size, only room for size characters. Valid until the slot's next use;
// null for a null source, a bad slot or lack of memory.
void* ConvertToScratch(int toWide, const void* source, int slot, int size);
wchar_t* AnsiToWideScratch(const char* source, int slot);
char* WideToAnsiScratch(const wchar_t* source, int slot);
// size > 0 prepares: a scratch buffer of size characters for the caller's
// buffer, holding its text converted when copyIn is set. size 0 finishes:
// the scratch text goes back, converted, into the caller's buffer.
wchar_t* BridgeAnsiBufferToWide(char* callerBuffer, int size, int slot, int copyIn);
char* BridgeWideBufferToAnsi(wchar_t* callerBuffer, int size, int slot, int copyIn);

// The substitutes take the arguments of the wide function they stand for
// and return what it returns.
BOOL WINAPI SubstituteGetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOW* info);
BOOL WINAPI SubstituteSetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info);
int WINAPI SubstituteDeviceCapabilitiesW(const wchar_t* device, const wchar_t* port, WORD capability,
                                         wchar_t* output, const DEVMODEW* devMode);
LONG WINAPI SubstituteDocumentPropertiesW(HWND window, HANDLE printer, wchar_t* deviceName, DEVMODEW* output,
                                          DEVMODEW* input, DWORD mode);
BOOL WINAPI SubstituteEnumPrintersW(DWORD flags, wchar_t* name, DWORD level, BYTE* buffer, DWORD size,
                                    DWORD* needed, DWORD* returned);
BOOL WINAPI SubstituteGetPrinterW(HANDLE printer, DWORD level, BYTE* buffer, DWORD size, DWORD* needed);

// The OLE user-interface dialogs; their structures are passed untyped so
// that this header needs no OLE headers. Results as the dialogs give them
// (OLEUI_ERR_OLEMEMALLOC when the dialog library is missing).
BOOL WINAPI SubstituteOleUIAddVerbMenuW(void* object, const wchar_t* shortType, HMENU menu, UINT position,
                                        UINT firstVerb, UINT lastVerb, BOOL addConvert, UINT convertId,
                                        HMENU* popup);
UINT WINAPI SubstituteOleUIBusyW(void* busy);
UINT WINAPI SubstituteOleUIEditLinksW(void* editLinks);
UINT WINAPI SubstituteOleUIConvertW(void* convert);
UINT WINAPI SubstituteOleUIInsertObjectW(void* insertObject);
UINT WINAPI SubstituteOleUIPasteSpecialW(void* pasteSpecial);
int __cdecl SubstituteOleUIPromptUserW(int templateNumber, HWND owner);

// The substitute for a wide function by its name, or null: what the
// Unicode layer's loader uses instead of its own implementation.
FARPROC GetWideFunctionSubstitute(const char* name);
