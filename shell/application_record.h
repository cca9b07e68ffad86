// The one record of process-wide state. Only the fields that the shell's
// data services use so far are here; the rest joins as its users do.
#pragma once
#include <windows.h>

#include <cstdint>

struct KeyTable;

struct ShortcutEntry {
    uint16_t key;        // virtual key | Shift 0x100 | Ctrl 0x200 | Alt 0x400
    uint16_t secondKey;  // upper-case letter of a two-key shortcut, else 0
    uint16_t command;
};

struct ShortcutSet {
    wchar_t* name;
    uint16_t count;
    ShortcutEntry* entries;
};

constexpr int kMaxShortcutSets = 20;

struct ApplicationRecord {
    HINSTANCE instance;
    int platformId;
    wchar_t userName[50];
    wchar_t moduleFileName[261];
    wchar_t programFolder[261];
    wchar_t programBaseName[261];
    wchar_t installFolder[261];
    wchar_t settingsFolder[261];
    uint16_t shortcutSetCount;
    ShortcutSet shortcutSets[kMaxShortcutSets];
    int currentShortcutSet;
    int firstRemoteDrive;
    int interfaceLanguage;
    int languageCount;
    // The language resource file held in memory and the read position in it.
    uint8_t* languageFileImage;
    uint32_t languageFilePosition;
    int portableMode;
};

// The record lives from start-up to exit. Until CreateApplicationRecord
// runs (and in tests that never call it), App() answers with a zero-filled
// record of its own, so the services never see a null record.
ApplicationRecord& App();
ApplicationRecord* CreateApplicationRecord(HINSTANCE instance);
void FreeApplicationRecord();
