// The two resources of a dialog in the language file: the window template
// (type 4: style, size, caption, controls) and the item table (type 1).
// Both are outside bytes: every count, offset and text is checked against
// the block before it is used.
#pragma once
#include <windows.h>

#include <cstdint>

#include "controls/dialog_item.h"

// A window template read from the language file: its bytes after the
// resource header. One block; free it with FreeMem.
struct WindowTemplate {
    uint32_t length;
    uint8_t* bytes;
    int32_t id;  // its id in the language file, 0 for one read from elsewhere
};

// The parts of a window template, checked: the texts lie inside the block
// and end in a NUL there, and every control entry is whole.
struct WindowTemplateInfo {
    uint32_t style;
    int controlCount;
    int16_t x, y, width, height;
    wchar_t className[20];  // empty: the dialog class
    wchar_t caption[129];
    uint32_t firstControl;  // offset of the first control entry
};

struct TemplateControl {
    int16_t x, y, width, height;
    uint16_t id;
    uint32_t style;
    char className[16];
    const char* text;  // UTF-8, NUL-terminated inside the block
    uint32_t next;     // offset of the following entry
};

constexpr int kControlTextCapacity = 512;

WindowTemplate* LoadWindowTemplate(HINSTANCE instance, int templateId);
// A template from the bytes of a resource (its 8-byte header included);
// null when the resource is short or not of type 4.
WindowTemplate* ReadWindowTemplate(const uint8_t* resource, uint32_t size);
// 1 when the whole template is sound.
int ParseWindowTemplate(const WindowTemplate* t, WindowTemplateInfo* info);
// The entry at the offset; 0 when it does not lie whole inside the block.
int ReadTemplateControl(const WindowTemplate* t, uint32_t offset, TemplateControl* out);

// The item table of a dialog: one block (free it with FreeMem) holding the
// items, their texts converted to UTF-16 and their tables; null when the
// resource is missing or unsound.
DialogItem* LoadDialogTemplate(HINSTANCE instance, int templateId, int* count);
DialogItem* ReadItemTable(const uint8_t* resource, uint32_t size, uintptr_t instanceValue, int* count);
