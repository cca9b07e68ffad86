// The least of the shell-link services that start-up and the command line
// need: the file-type registration hook and the target of a ".lnk" shortcut.
#pragma once

// The shortcut's target into `target` (MAX_PATH characters); false when
// the file is no readable shortcut.
bool ResolveShortcutTarget(const wchar_t* linkPath, wchar_t* target);

// Registers the document file types for the program; the least does nothing
// and reports success (1).
int RegisterFileTypes(const wchar_t* programFolder, const wchar_t* programBaseName, int force);
