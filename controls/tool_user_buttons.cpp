/*
 * Loads user-configurable launch buttons from the settings into one heap record per button, and
 * finds the text and picture for commands in general. LoadUserButtons comes first; until then
 * lookups find no record and fall back to language text or plain image numbers. Callers can change
 * a record through GetUserButton and store it with SaveUserButton, but such a pointer ends with
 * the next load or free.
 */
#include "controls/tool_user_buttons.h"

#include <shellapi.h>

#include <cwchar>

#include "base/memory.h"
#include "controls/button_images.h"
#include "controls/tool_strip_definitions.h"
#include "services/language_file.h"
#include "services/settings.h"
#include "controls/window_services.h"

namespace {

constexpr uint32_t kKeyProgram = TEXT_ID(18352);
constexpr uint32_t kKeyIconFile = TEXT_ID(18353);
constexpr uint32_t kKeyLabel = TEXT_ID(18354);
constexpr uint32_t kFirstUnusedLabel = TEXT_ID(10191);
constexpr int kFallbackImage = 10006;

struct DefaultButton {
    const wchar_t* program;
    uint32_t label;
    const wchar_t* iconFile;
    int imageId;
};
const DefaultButton kDefaults[3] = {
    {L"CALC.EXE", TEXT_ID(18085), L"DVCALC.ICO", 10209},
    {L"CHARMAP.EXE", TEXT_ID(18086), L"DVCHRMAP.ICO", 10208},
    {L"CONTROL.EXE", TEXT_ID(18087), L"DVCONTRL.ICO", 10207},
};

UserButtonRecord* gButtons[kUserButtonCount];

void SectionOf(int number, wchar_t* section) { swprintf(section, 24, L"%ls%d", L"UserButton", number); }

// The built-in image id of a default icon name, 0 for another name.
int DefaultIconImage(const wchar_t* iconFile) {
    for (const DefaultButton& d : kDefaults)
        if (_wcsicmp(iconFile, d.iconFile) == 0) return d.imageId;
    return 0;
}

// Takes only the small version of the file's first icon; 0 when there is none, so callers move on
// to their fallback.
uintptr_t FileIcon(const wchar_t* iconFile) {
    HICON icon = nullptr;
    if (ExtractIconExW(iconFile, 0, nullptr, &icon, 1) != 1 || !icon) return 0;
    return RegisterCachedIcon(icon);
}

}  // namespace

void LoadUserButtons() {
    // Drops the earlier records so that a reload does not leak them. A failed allocation leaves
    // its slot null, which the other functions treat as not loaded.
    FreeUserButtons();
    for (int n = 1; n <= kUserButtonCount; ++n) {
        auto* b = static_cast<UserButtonRecord*>(AllocMem(sizeof(UserButtonRecord)));
        if (!b) continue;
        memset(b, 0, sizeof *b);
        wchar_t section[24];
        SectionOf(n, section);
        const DefaultButton* d = n <= 3 ? &kDefaults[n - 1] : nullptr;
        GetSettingString(section, SettingId(kKeyProgram), d ? d->program : L"", b->program, kUserButtonTextUnits);
        // An empty program marks the button as unused: a stored label or icon file is ignored, and
        // the label is the language text n - 1 places after kFirstUnusedLabel, three places for
        // button 4.
        if (b->program[0]) {
            wchar_t label[kUserButtonTextUnits] = L"";
            if (d) GetLanguageString(d->label, label, kUserButtonTextUnits);
            GetSettingString(section, SettingId(kKeyLabel), label, b->label, kUserButtonTextUnits);
            GetSettingString(section, SettingId(kKeyIconFile), d ? d->iconFile : L"", b->iconFile,
                             kUserButtonTextUnits);
        } else {
            GetLanguageString(kFirstUnusedLabel + uint32_t(n - 1), b->label, kUserButtonTextUnits);
            b->iconFile[0] = 0;
        }
        gButtons[n - 1] = b;
    }
}

void FreeUserButtons() {
    for (UserButtonRecord*& b : gButtons) {
        FreeMem(b);
        b = nullptr;
    }
}

int SaveUserButton(int number) {
    if (number < 1 || number > kUserButtonCount || !gButtons[number - 1]) return 0;
    const UserButtonRecord* b = gButtons[number - 1];
    wchar_t section[24];
    SectionOf(number, section);
    WriteSettingString(section, SettingId(kKeyProgram), b->program);
    WriteSettingString(section, SettingId(kKeyLabel), b->label);
    WriteSettingString(section, SettingId(kKeyIconFile), b->iconFile);
    return 1;
}

UserButtonRecord* GetUserButton(int command) {
    // 31025 gives index 0 and 31040 index 15; other numbers fall outside the range and give null.
    const int i = command - kFirstUserButtonCommand;
    return i >= 0 && i < kUserButtonCount ? gButtons[i] : nullptr;
}

bool GetUserButtonProgram(int command, wchar_t* out, int capacity) {
    const UserButtonRecord* b = GetUserButton(command);
    if (!b || !b->program[0] || capacity <= 0) return false;
    // wcsncpy adds no terminator when the program fills the space, so the last place is set by
    // hand.
    wcsncpy(out, b->program, size_t(capacity - 1));
    out[capacity - 1] = 0;
    return true;
}

bool RunUserButton(int command) {
    wchar_t program[kUserButtonTextUnits];
    if (!GetUserButtonProgram(command, program, kUserButtonTextUnits)) return false;
    // Starting the user's own program is what the button is for.
    return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", program, nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

// A loaded user button never goes on to the language text, even when label and program are both
// empty; the buffer is then empty and the result 0.
int GetCommandText(int command, wchar_t* buffer, int size, bool firstPart) {
    if (!buffer || size <= 0) return 0;
    if (const UserButtonRecord* b = GetUserButton(command)) {
        const wchar_t* text = b->label[0] ? b->label : b->program;
        wcsncpy(buffer, text, size_t(size - 1));
        buffer[size - 1] = 0;
        return text[0] ? 1 : 0;
    }
    const int found = firstPart ? GetLanguageStringPart(uint32_t(command), buffer, size, 0)
                                : GetLanguageString(uint32_t(command), buffer, size);
    return found > 0 ? 1 : 0;
}

// A default icon name is answered from the built-in pictures without opening a file. With neither
// a usable icon nor a fallback picture the result is 1, not 0.
uintptr_t GetIconFileImage(const wchar_t* iconFile, int fallbackId) {
    if (iconFile && iconFile[0]) {
        if (const int builtIn = DefaultIconImage(iconFile)) return FindButtonImageNumber(builtIn);
        if (const uintptr_t icon = FileIcon(iconFile)) return icon;
    }
    const uint32_t n = fallbackId ? FindButtonImageNumber(fallbackId) : 0;
    return n ? n : 1;
}

uintptr_t GetUserButtonImage(int imageId) {
    const int i = imageId - kFirstUserButtonImage;
    const UserButtonRecord* b = i >= 0 && i < kUserButtonCount ? gButtons[i] : nullptr;
    if (b && b->iconFile[0]) {
        if (const int builtIn = DefaultIconImage(b->iconFile)) return FindButtonImageNumber(builtIn);
        if (const uintptr_t icon = FileIcon(b->iconFile)) return icon;
    }
    return FindButtonImageNumber(imageId);
}

int EditCommandAsDocumentCommand(int command) {
    switch (command) {
        case 3060: return 5702;
        case 3061: return 5701;
        case 3062: return 5703;
        case 3063: return 5705;
        default: return command;
    }
}

// Edit commands become document commands first, so both share one row of the button table. Ids
// 10191 to 10206 go through GetUserButtonImage, which lets the user's own icon show. A command
// without a row has id 0 and, unless exact, gets the fallback.
uintptr_t GetCommandImage(int command, bool exact) {
    command = EditCommandAsDocumentCommand(command);
    const int row = FindCommandIndex(command);
    const uint32_t imageId = row >= 0 ? GetCommandImageId(row, 1) : 0;
    uintptr_t image = 0;
    if (imageId >= uint32_t(kFirstUserButtonImage) && imageId < uint32_t(kFirstUserButtonImage + kUserButtonCount))
        image = GetUserButtonImage(int(imageId));
    else if (imageId)
        image = FindButtonImageNumber(int(imageId));
    if (!image && !exact) image = FindButtonImageNumber(kFallbackImage);
    return image;
}
