// The view of a window and the active view, each with its device context
// acquired (the contexts themselves are graphics/screen_contexts.h).
#pragma once
#include <windows.h>

#include "graphics/screen_contexts.h"

struct View;

View* GetViewOfWindow(HWND window);
View* GetActiveView();
