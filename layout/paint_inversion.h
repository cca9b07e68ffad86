// Inverting the highlight of the text between two positions of a story,
// page by page on the pages the window shows; twice restores the window.
#pragma once

struct View;
struct DeviceContext;
struct Story;
struct TextPosition;

void InvertTextRange(View* view, DeviceContext* dc, Story* story, const TextPosition* a, const TextPosition* b);
