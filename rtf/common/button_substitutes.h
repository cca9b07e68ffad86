// Three strip buttons stand for a command that has a better form of its
// own: the button's command and picture are swapped for that form's.
#pragma once

// The substitute picture of a command, or the default when it has none.
int MapSpecialCharacter(int value, int fallback);
// The substitute command of a command, or the command itself.
int UnmapSpecialCharacter(int value);
