// What the drawing module takes from the program above it that is not a
// request to the text engine: the program's own icons. The shell fills the
// table at start-up; an empty entry means the service is absent.
#pragma once
#include <cstdint>

struct DrawingServiceHooks {
    // The program icon of that id as an image for DrawIconAt, or 0.
    uintptr_t (*loadProgramIcon)(int iconId) = nullptr;
};

DrawingServiceHooks& GetDrawingServiceHooks();
