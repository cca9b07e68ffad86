// The least of the shell-link services that the command line needs: the
// target of a ".lnk" shortcut.
#pragma once

// The shortcut's target into `target` (MAX_PATH characters); false when
// the file is no readable shortcut.
bool ResolveShortcutTarget(const wchar_t* linkPath, wchar_t* target);
