// What the drawing module takes from the program above it that is not a
// request to the text engine: the program's own icons and the program-wide
// view options and the text engine's position conversion. The shell fills
// the table at start-up; an empty entry means the service is absent.
#pragma once
#include <cstdint>

struct DrawingServiceHooks {
    // The program icon of that id as an image for DrawIconAt, or 0.
    uintptr_t (*loadProgramIcon)(int iconId) = nullptr;
    // Global view-option word 1 or 2.
    uint32_t (*globalViewOptions)(int word) = nullptr;
    // The text engine's position conversion: `to`'s offset set so that an
    // item of the size keeps the place `from` gives it. Each triple is the
    // alignment kind, the reference and the offset of the item record;
    // evenPage tells inside from outside. 1 when converted.
    int (*convertItemPosition)(const int32_t from[3], int32_t to[3], int horizontal, int evenPage, int32_t width,
                               int32_t height) = nullptr;
};

// Second view-option word: OLE frames without a line get a grey outline in views.
constexpr uint32_t kViewOptionOleFrameOutline = 0x2000;
// The global view-option word, 0 without the service.
uint32_t DrawingGlobalViewOptions(int word);

DrawingServiceHooks& GetDrawingServiceHooks();
