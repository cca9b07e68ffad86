// The one entry through which the inner document window gives its view
// messages, the keyboard chain behind it (filters while a mouse tool runs,
// scrolling keys, text keys and the cursor-key table, typing), the wheel
// and the built-in commands of the view.
#pragma once
#include <windows.h>

#include <cstdint>

struct Document;
struct Story;
struct TextPosition;
struct View;

constexpr UINT kViewMessageIdle = 1124;
constexpr UINT kViewMessageKey = 1125;
// Packed keys: the virtual key in the low byte and these modifiers.
constexpr uint16_t kKeyShift = 0x100, kKeyCtrl = 0x200, kKeyAlt = 0x400;

// Low 16 bits the result; a non-zero high half means handled.
uint32_t HandleViewMessage(Document* doc, View* view, UINT message, WPARAM wParam, LPARAM lParam);
int FilterViewKey(View* view, UINT message, WPARAM wParam, LPARAM lParam);
void FilterViewCommand(View* view, int command);
int HandleScrollKey(View* view, uint16_t key);
int HandleTextKey(View* view, uint16_t key);
int HandleCursorKey(View* view, uint16_t key);
int HandleFrameKey(View* view, uint16_t key);
int HandleObjectKey(View* view, uint16_t key);
uint16_t RemapArrowKey(Story* story, int areaIndex, uint16_t key);
int IsAtStoryStart(Story* story, const TextPosition* pos);
int IsAtStoryEnd(Story* story, const TextPosition* pos);
int TypeCharacter(View* view, wchar_t c);
int TypeKey(View* view, wchar_t c, LPARAM lParam);
int HandleMouseWheel(View* view, WPARAM wParam, LPARAM lParam);
void UpdateDragKeyState(View* view);
// Command 6250: the characters before the caret from or to their code.
int ToggleCharacterCode(View* view);
uint32_t HandleViewCommand(Document* doc, View* view, WPARAM wParam, LPARAM lParam);
// Ends a running mouse drag or tool of the view (capture released).
void EndViewMouseMode(View* view);
