// The two program-wide view-option words that the document windows read,
// filled from the settings once at start-up.
#pragma once
#include <cstdint>

constexpr uint32_t kOptionBackupBeforeSave = 0x1;  // word 1
constexpr uint32_t kOptionOpenInNewWindow = 0x2;   // word 1

// Reads the options of section 1012 into the words (once per process).
void LoadViewOptions();
// Writes back what differs from the defaults; the rest is removed.
void SaveViewOptions();
// Word 1 or 2.
uint32_t GlobalViewOptions(int word);
void SetGlobalViewOptions(int word, uint32_t value);
// The single values kept with the options (keys 16762, 16779, 16804).
int GetViewOptionValue(uint32_t key);
void SetViewOptionValue(uint32_t key, int value);
// Lets a test load the options again.
void ResetViewOptionsForTest();
