// The application services' hooks: their entries of the foundation's hook
// table, and the services' own table by which they reach the program above
// them (the frame's strips, the menus of the language file), installed at start-up by the shell.
#pragma once
#include <windows.h>

#include <cstdint>

// Installs the debug log, texts by id, the character classes and the
// locale's number separators into the foundation's hooks.
void InstallServiceHooks();

struct ServiceHooks {
    // SetItemTextOnStrips: the text (an id or a string pointer) of the item
    // of the frame's strips; unset, nothing is shown.
    intptr_t (*setStripItemText)(int item, intptr_t textOrId, int repaintNow);
    // LoadMenuResource: the menu of the language file with that id, drawn
    // by the program's menus; unset or not found, null.
    HMENU (*loadMenu)(int menuId);
    // The program-wide view-option words (1 or 2) that the document windows
    // read, setting one, and writing them to the settings file.
    uint32_t (*viewOptions)(int word);
    void (*setViewOptions)(int word, uint32_t value);
    void (*saveViewOptions)();
};
ServiceHooks& GetServiceHooks();
// The view-option word through the hook; 0 while unset.
uint32_t ProgramViewOptions(int word);
// Sets the word and writes the options to the settings file.
void SetProgramViewOptions(int word, uint32_t value);
// The item's text on the frame's strips through the hook; 0 while unset.
intptr_t ShowStripItemText(int item, intptr_t textOrId, int repaintNow);
