// Keyboard shortcut sets: two built in, the user's in "qlvkeys.dat" in the
// settings folder. The current set becomes the key table of the message
// loop.
#pragma once
#include <cstdint>

#include "controls/key_table.h"

constexpr uint16_t kShortcutFileMagic = 0x8FE3;
// A two-key shortcut's first key runs the prefix command 1235 + its key.
constexpr int kChordPrefixBase = 1235;

int ReadShortcutFile();
// Reads the given file; ReadShortcutFile passes program file name 2.
int ReadShortcutFileFrom(const wchar_t* path);
int WriteShortcutFile();
int WriteShortcutFileTo(const wchar_t* path);
void InitBuiltinShortcutSet(int n, int builtIn);
void DeleteShortcutSet(int n);
void CopyShortcutSet(int target, int source);
void FreeShortcutSets();
KeyTable* BuildShortcutTable(int setIndex);
KeyTable* BuildCurrentShortcutTable();
int FindChordCommand(int prefixCommand, int secondKey);
int IsShortcutAssigned(uint16_t key, uint16_t secondKey);
void CollapseDoubleAmpersands(wchar_t* text);
// A tab, a blank and the name of the first key of the current set that
// runs the command; empty when it has none. `out` holds 105 characters.
constexpr int kShortcutTextCapacity = 105;
void GetShortcutText(int command, wchar_t* out);
