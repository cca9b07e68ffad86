// The program-wide command table of the document view: which commands a
// view may run now (menus, tool strips, keys and the dispatcher ask the
// same test) and running a command on a view, through its row or through
// the built-in cases (cursor keys posted to the view, special characters).
#pragma once
#include <windows.h>

#include <cstdint>

#include "view/clip_commands.h"

struct Document;
struct View;

struct CommandCall {
    HWND window;
    Document* doc;
    View* view;
    int32_t argument;
    LPARAM lParam;
};
using CommandHandler = int (*)(const CommandCall& call);

struct CommandTableEntry {
    uint32_t id;
    CommandHandler handler;  // none for rows of call form 0
    uint32_t flags;
    int16_t form;
    int16_t argument;
};
// The rows of the strips' object-name box.
constexpr int kStripBoxCommandRows = 1;
constexpr int kCommandRows = 106 + kClipCommandRows + kStripBoxCommandRows;
const CommandTableEntry* GetCommandTable();

int FindCommandRow(int command);
int IsCommandEnabled(View* view, int row);
// 1 when the command has no row or its row is enabled.
bool CanRunCommand(View* view, int command);
// The commands that change the document (greyed where it can't be changed).
bool ChangesTheDocument(int command);
int IsCursorInProtectedText(View* view);
int SelectAll(View* view);
int ToggleOverwriteIndicator(View* view, int toggle);
// What the insert/overwrite item of the status line shows: overwrite.
bool IsOverwriteIndicatorShown();
// Interaction bit 0x10: a modal operation runs; every command is disabled.
void SetModalOperationRunning(bool running);
