// The shell verbs of the program's file type "QLV" (open, print, print to)
// as registry text, the import of such a text into the registry, and the
// test whether the registered open command is this program's own.
#pragma once

struct TextFile;

// The verb kinds of WriteShellVerbEntries: 0 open, 1 print, 2 print to a
// printer named by the shell.
enum ShellVerbType : int {
    kVerbOpen = 0,
    kVerbPrint = 1,
    kVerbPrintTo = 2,
};

// The start-up's verb step: answers success and writes nothing.
int RegisterShellVerbs(const wchar_t* unusedFolder, const wchar_t* unusedName);
// Reads a registry text (header line, then pairs of a key line and one
// string value line) into the registry. 0 when the file was read and
// closed, else the error of the first key that could not be made (or -1
// when the file cannot be opened).
int ImportRegistryText(const wchar_t* path);
// 1 when the open command of "QLV" is "\"<program>\" /Shell" (letter case
// ignored); always 0 with skip set.
int IsShellOpenCommandOurs(int skip, const wchar_t* programPath);
// Doubles every backslash; with quote the result is enclosed in \" at
// both ends. 0 when it does not fit.
int EscapeRegistryString(const wchar_t* source, wchar_t* destination, int capacity, int quote);
// Writes the command, DDE command, DDE service, DDE topic and (print
// verbs) the command for a program that is not running. root: the text of
// a registry root with the class path ("HKEY_CURRENT_USER\Software\Classes");
// command: the program's escaped, quoted path. 1 when all was written.
int WriteShellVerbEntries(TextFile* file, const wchar_t* root, const wchar_t* command, const wchar_t* verb,
                          const wchar_t* secondDdeCommand, int verbType);

// The file-type registration at start-up: the verbs of "QLV" for the
// program in programFolder (its file programBaseName.exe), written as
// registry text into a file of the program's own and imported; nothing is
// done when the open command is already ours and force is 0. 1 when the
// entries are in place.
int RegisterFileTypes(const wchar_t* programFolder, const wchar_t* programBaseName, int force);
