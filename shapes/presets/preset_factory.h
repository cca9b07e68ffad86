// Makes the preset shape of a type code: the basic shapes 101-131, block
// arrows 200-227, flowchart symbols 300-328, stars and banners 400-415,
// callouts 500-519, the four shapes 600-603 and the action buttons
// 700-711. The object factory stores the type code and variant after.
#pragma once
#include <cstdint>

class DrawObject;

// A new object with one reference, or null for any other code (100, the
// plain rectangle, included) or without memory.
DrawObject* CreatePresetShape(int32_t type);
