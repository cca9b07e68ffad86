// Other programs: finding them through the registry and the Windows
// profile, starting them, and handing web and mail addresses to the
// programs registered for them. Also the Windows version the program runs
// on.
#pragma once
#include <cstdint>

#include "base/hyperlink.h"

// Registry reads are bounded: a value is taken only when it is a string
// (REG_SZ, or REG_EXPAND_SZ expanded) that fits with its terminator.
// 1 found, 0 not found (out then empty).
int ReadRegistryText(void* root, const wchar_t* path, const wchar_t* valueName, wchar_t* out, int capacity);

// The App Paths entry of a program file name ("iexplore.exe").
int GetAppPath(const wchar_t* programFile, wchar_t* out, int capacity);
// The default values of "<ProgID>\shell\open\command" and
// "<ProgID>\protocol\server".
int GetShellOpenCommand(const wchar_t* progId, wchar_t* out, int capacity);
int GetProtocolServer(const wchar_t* progId, wchar_t* out, int capacity);
// The shell open command of the ProgID cut after its program file; 0 when
// the ProgID has none.
int GetProgramCommandPath(const wchar_t* progId, wchar_t* out, int capacity);
// A command cut after its program file: after the first ".exe", else the
// first ".EXE"; a command starting with a quote keeps a closing quote after
// the extension; a command with neither is kept whole. 0 when it does not fit.
int CutCommandAfterProgram(const wchar_t* command, wchar_t* out, int capacity);
// The program's folder with a trailing backslash and the file name; 0 when
// it does not fit.
int BuildProgramFilePath(wchar_t* out, int capacity, const wchar_t* fileName);

// The maker's programs, found by their two ProgIDs and started; 1 when a
// program was found.
int StartWordProcessor();
int StartDatabaseProgram();
int StartSpreadsheet();
// Graphics programs of other vendors: 1 when installed; started too when
// launch is set. The first argument is not read.
int DetectWindowsDraw(void* unused, int launch);
int DetectPhotoMagic(void* unused, int launch);
int DetectInstant3D(void* unused, int launch);
int DetectAbcSnap(void* unused, int launch);
int DetectDesigner(void* unused, int launch);
int DetectPicturePublisher(void* unused, int launch);
int DetectMm80Program(void* unused, int launch);
// 1 when an equation editor's protocol server is registered.
int HasEquationEditor();
// The browsers: 1 when started.
int StartInternetExplorer();
int StartMozilla();

// Runs the shell open command registered for ".htm" with the text as its
// one argument in place of "%1"; 1 when a program was started.
int OpenFileWithHtmlHandler(const wchar_t* text);
// Runs the registered MailTo open command with the address as its one
// argument; 1 when started.
int OpenMailtoWithMailClient(const wchar_t* address);
// The text as one argument of a command line: quoted when it holds blanks,
// tabs or quotes, inner quotes and the backslashes before them escaped;
// empty when it does not fit.
void QuoteCommandArgument(const wchar_t* text, wchar_t* out, int capacity);
// The command with the argument in place of "%1" (a quoted "%1" included),
// or appended when the command has none; false when it does not fit.
bool FillCommandArgument(const wchar_t* command, const wchar_t* argument, wchar_t* out, int capacity);

// 2 on the NT platform, 1 otherwise.
int GetWindowsPlatform();
struct WindowsVersion {
    uint8_t major;
    uint8_t minor;
    uint16_t build;
};
void CacheWindowsVersion();
const WindowsVersion& CachedWindowsVersion();
