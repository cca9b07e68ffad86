// Process start and end: the hand-over to a running instance, the start-up
// stages up to the message loop, and the orderly shutdown.
#pragma once
#include <windows.h>

// The whole program: the exit code.
int RunWinMain(HINSTANCE instance, HINSTANCE previous, const wchar_t* commandLine, int showCommand);
// 1 when a running frame took over (it got the command line, if any).
int ActivateRunningInstance(const wchar_t* commandLine);
// -1 when OLE or the control classes cannot start; otherwise it ends the
// process with code 0.
int StartMain(HINSTANCE instance, HINSTANCE previous, const wchar_t* commandLine, int showCommand);
// The settings stage of the start-up: the first network drive, the user's
// name, and the settings folder (created with its parents) that the
// settings files live in. 1 when the folder exists afterwards.
int StartSettingsStage();
// Writes the program's settings of section 1012 (tooltips, the undo list's
// length, the file dialog, large icons, the font smoothing choices, the
// update question, font previews); a key at its default is removed.
void SaveAppSettings();
// Section 1012 as the start-up reads it: settings 18363, 18383, 18384, the
// file dialog choice 18385 and the frame title 18326.
void ReadApplicationSettings();
// After a change of the interface style: the desktop theme again, the
// dialog fonts and the stock drawing objects.
void ApplyInterfaceStyle();
// The window classes of the controls and the button images; 1 on success.
int RegisterControlClasses();
// The log level a command line asks for with "/debug" or "-debug"
// (a digit 1-9 after the word, else 1); `current` when it has no switch.
int DebugLevelOfCommandLine(const wchar_t* commandLine, int current);
// The frame's placement goes to the settings, the windows and menus go.
void ShutdownApplication();
[[noreturn]] void ExitApplication(int code);
// The value stored for the maximised setting from a frame placement: what
// the frame restores to, never the minimised state itself.
int MaximisedSettingOfPlacement(const WINDOWPLACEMENT& placement);
// Whether new document windows open maximised at the next start: the
// setting goes (its default is maximised) when no document window is
// active or the active one is maximised, else it becomes 0.
void SaveDocumentWindowsMaximised();
