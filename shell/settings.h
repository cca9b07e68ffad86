// Settings of the program. Sections and keys are either text ids of the
// language file (values below 65536, see SettingId) or pointers to texts.
#pragma once
#include <cstdint>

using SettingName = const wchar_t*;
inline SettingName SettingId(uint32_t textId) { return reinterpret_cast<SettingName>(uintptr_t(textId)); }
inline bool IsSettingId(SettingName name) { return reinterpret_cast<uintptr_t>(name) < 65536; }

int GetSettingInt(SettingName section, SettingName key, int defaultValue);
// Copies the value (or the default) into the buffer; the byte count of the
// UTF-8 form of what was delivered, 0 when a name or the default can't be
// resolved (the buffer is then left as it was).
uint16_t GetSettingString(SettingName section, SettingName key, SettingName defaultValue, wchar_t* buffer,
                          int capacity);
// A null value removes the key.
int WriteSettingString(SettingName section, SettingName key, const wchar_t* value);
int WriteSettingInt(SettingName section, SettingName key, int value);
