// The least of the shell's look-up of other installed programs: the file a
// program's registered open command runs.
#pragma once

// The shell open command registered for the name (HKEY_CLASSES_ROOT), cut
// after its program file; 0 when the name has none.
int GetProgramCommandPath(const wchar_t* name, wchar_t* out, int capacity);
// A command cut after its program file: after the first ".exe", else the
// first ".EXE"; a command starting with a quote keeps a closing quote after
// the extension; a command with neither is kept whole. 0 when it does not fit.
int CutCommandAfterProgram(const wchar_t* command, wchar_t* out, int capacity);
