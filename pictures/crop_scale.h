// Cutting a source rectangle out of a picture's bitmap and scaling it to a
// destination size: smoothly (tent filter on 32-bit pixels, stored as 24
// bits) or fast (nearest neighbour at the picture's own depth; 1-bit
// pictures always go this way).
#pragma once
#include <windows.h>

#include <cstdint>

struct PictureHandle;

// Program-wide state set around one transparent drawing: while the flag is
// set, the smooth way keeps the transparent colour (red << 16 | green << 8
// | blue) exact; it clears the flag after use.
struct TransparentScaling {
    int32_t flag;
    uint32_t colour;
};
extern TransparentScaling transparentScaling;

// Rectangles include their right and bottom edges, y downwards from the
// picture's top row. The source's right and bottom are clamped to the
// picture (the caller's rectangle changes), and so are a negative left and
// top. 1 on success, 0 on failure.
int CropAndScaleImage(PictureHandle* picture, const RECT* destination, RECT* source, int32_t unused, int nearest);
