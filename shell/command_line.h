// The program's command line: splitting it into items and running them
// (switches and the files to open), at start-up and as handed over by a
// second start.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// Items separated by white space; double quotes group a stretch (and stay
// in the item), a backslash keeps the blank after it. At most 64 items.
std::vector<std::wstring> SplitCommandLineItems(const wchar_t* text);

// What one item asks for: a file to open (quotes removed), or only a switch.
struct CommandLineItem {
    std::wstring path;
    bool noEmptyDocument = false;
    bool handled = true;  // false for an unknown switch
    bool print = false;   // /P, /Q and the fax switch /F
    int printOptions = 4;
    std::wstring printer;  // /Q: "name,port" of "name,driver,port"
    bool isTemplate = false;
};
CommandLineItem ParseCommandLineItem(const std::wstring& item);

// Runs every item; opens an empty document when no item opened a window
// and no switch asked to leave it out. The number of windows opened.
// What the items of one command line said so far.
struct CommandLineFlags {
    bool noEmptyDocument = false;  // /n: no empty document when nothing opens
    bool named = false;            // an item named a file, read or not
};
// One item: prints it, or opens it as a document or template; 1 when a
// document window opened.
int ParseCommandLine(const std::wstring& item, CommandLineFlags* flags, bool running);
int RunCommandLines(const std::vector<std::wstring>& items, bool allowEmptyDocument = true, bool running = true);
// A command line as one text: split into its items and run (the program
// already running, or starting).
int ExecuteCommandLineText(const wchar_t* text, bool running = true);
// What the last command line did that nothing else shows (a table taken
// as a document's data source), told in a message box once; called when
// the program is idle.
void ShowCommandLineNotice(HWND owner);
// The file a path names: quotes gone, ".qld" (".doc" with the Word
// default) after a name without extension that does not exist, the target
// of a ".lnk" shortcut, made absolute. Empty when it cannot be made.
std::wstring ResolveCommandLinePath(const std::wstring& path);
