// What the records of an enhanced metafile do to its mapping: the world
// transform (set, modified, saved and restored with the context) and the
// window-to-viewport scale of the mapping mode. The system's player spends
// tens of seconds on one shape drawn turned at a scale that carries it
// billions of pixels away, as damaged transforms do; a record that would
// bring the mapping there, or give it values that are no numbers, is left
// out, and the drawing goes on under the mapping before it. So is a font
// whose letters the mapping makes more than twice the picture's size (the
// system measures such glyphs in gigabytes and could show no whole letter),
// a pen it makes wider than twice the picture (the system spends minutes
// widening a line of such a pen; the lines drawn with it take the pen
// before),
// and an ellipse, arc, chord, pie or rounded corner that it makes a
// thousand times the picture's size (the system walks every row of such a
// curve, whatever it clips).
#pragma once
#include <cstdint>

struct EmfMappingState {
    struct Saved {
        float m[4];  // eM11, eM12, eM21, eM22
        uint32_t mode;
        int32_t window[2], viewport[2];
    };
    Saved now;
    Saved stack[32];
    int depth;
    double extent;  // the picture's larger side in device units, at least 1024
};

// From the metafile's header record (its bounds in device units).
void StartEmfMapping(EmfMappingState* state, const uint8_t* header);
// False when the record (type, its bytes and size) is to be left out;
// otherwise the state follows it.
bool KeepEmfMappingRecord(EmfMappingState* state, uint32_t type, const uint8_t* record, uint32_t size);
