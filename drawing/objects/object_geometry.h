// The geometry of a drawing object, copied and compared as a block: the
// unrotated frame in document units, the effective rotation and flips, and
// whether the object lies on the page the current context shows.
#pragma once
#include <cstdint>

struct ObjectGeometry {
    int32_t pageMatch;  // 0 on the shown page; 2 elsewhere (host code 6)
    double left, right, top, bottom;
    double rotation;  // radians, clockwise on screen, groups' included
    int32_t flipHorizontal, flipVertical;
};
