// The 16 user buttons (commands 31025-31040): each starts a program of the
// user's choice and shows a built-in picture or the first icon of a file;
// kept in the settings, section "UserButton" and the button's number. Also
// the text and picture any command shows on strips and in menus.
#pragma once
#include <windows.h>

#include <cstdint>

constexpr int kFirstUserButtonCommand = 31025;
constexpr int kUserButtonCount = 16;
constexpr int kFirstUserButtonImage = 10191;
constexpr int kUserButtonTextUnits = 261;

struct UserButtonRecord {
    uint32_t reserved;
    wchar_t program[kUserButtonTextUnits];
    wchar_t label[kUserButtonTextUnits];
    wchar_t iconFile[kUserButtonTextUnits];
};

// Reads the 16 buttons from the settings (the first three have defaults).
void LoadUserButtons();
void FreeUserButtons();
// Writes button `number` (1-16) back; 0 when it is not loaded.
int SaveUserButton(int number);
// The record of a user-button command; null for another command or a
// button not loaded.
UserButtonRecord* GetUserButton(int command);
// The program a user-button command starts; false when none.
bool GetUserButtonProgram(int command, wchar_t* out, int capacity);
// Starts the program of a user-button command; false when there is none
// or it would not start.
bool RunUserButton(int command);

// The text of a command: a user button's label (its program when the label
// is empty), else the language text of the command's id, or only its first
// part. 1 when a text was found.
int GetCommandText(int command, wchar_t* buffer, int size, bool firstPart);
// The image value of image id 10191-10206 for its user button: the
// built-in picture of a default icon name, the first icon of another icon
// file, else the image number of the id.
uintptr_t GetUserButtonImage(int imageId);
// The same for an icon file with a fallback image id (1 when it has none).
uintptr_t GetIconFileImage(const wchar_t* iconFile, int fallbackId);
// The picture of a command's button-table row; when not exact and there is
// none, the fallback picture 10006.
uintptr_t GetCommandImage(int command, bool exact);
// The edit fields' clipboard commands (3060 copy, 3061 cut, 3062 paste,
// 3063 delete), which the Standard strip's buttons carry, as the
// document's commands (5702, 5701, 5703, 5705); any other command as it is.
int EditCommandAsDocumentCommand(int command);
