// Text boxes of drawing objects: the text rectangle lies inside the
// object at ratios of its size (40000 = the whole width or height).
#pragma once
#include <cstdint>

struct FrameObject;
struct InlineObject;

constexpr int32_t kWholeRatio = 40000;

// From the text's needed size (textSize in) the object size that holds
// it, at most maxSize (the page's right and bottom edges), and the text
// size the object then gives (textSize out).
void FitTextBoxSize(const InlineObject* host, const FrameObject* frame, const int32_t maxSize[2], int32_t textSize[2],
                    int32_t objectSize[2]);
