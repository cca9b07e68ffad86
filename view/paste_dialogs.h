// The two questions of pasting: where copied table cells go when the caret
// stands in a table, and which of the clipboard's formats a paste takes,
// listed with the name of the program that put them there.
#pragma once
#include <windows.h>

#include <cstdint>

#include "dialogs/control_wrappers.h"
#include "dialogs/dialog_base.h"

struct View;

constexpr int kTablePasteTemplate = 11063;
constexpr int kPasteFormatsTemplate = 11064;

// Answers of AskTablePasteMode.
constexpr int kTablePasteRefused = 0;
constexpr int kTablePasteAsText = 1;
constexpr int kTablePasteIntoCells = 2;

// A cell range takes the cells; a caret or selection outside a table
// pastes them as a table of their own; inside a table the user is asked
// (Cancel: nothing is pasted). Other cursors paste nothing.
int AskTablePasteMode(View* view);

// The formats on the clipboard that a paste into the view could take, in
// the order of choice, with the text id of each one's name. At most
// kMaxPasteFormats; the count.
constexpr int kMaxPasteFormats = 10;
int ListPasteFormats(View* view, UINT* formats, int* textIds);

class TablePasteDialog : public DialogBase {
public:
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    int OnPrepare() override;
    int OnApply() override;

    CheckControl choice;
    int picked = 1;  // 1 into the cells, 2 as a table of its own
};

class PasteFormatsDialog : public DialogBase {
public:
    void* EnumMembers(int32_t* index) override;
    int PreCreate() override;
    int OnPrepare() override;
    int OnApply() override;

    TextControl source;
    ListControl list;
    View* view = nullptr;
    UINT formats[kMaxPasteFormats] = {};
    int count = 0;
    UINT chosen = 0;
};

// The clipboard's owner program (its main window's caption before " - ")
// and the formats of ListPasteFormats. 1 on OK with the picked format in
// `chosen` (0 when the list is empty); 0 when cancelled.
int RunPasteFormatsDialog(View* view, UINT* chosen);
// The caption of the clipboard owner's top-level window, cut before the
// first " - " and to `capacity` - 1 characters; empty without an owner.
void ClipboardSourceName(wchar_t* out, int capacity);
