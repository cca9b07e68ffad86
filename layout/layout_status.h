// What a step of a layout run hands back to its caller. A run never
// unwinds by a jump or an exception: a page restart or a stop travels up
// as a status value until the function that owns it acts on it.
#pragma once

enum class [[nodiscard]] LayoutStatus {
    kDone,     // go on
    kRestart,  // the page was rolled back: lay it out again from its start
    kStop,     // the run is abandoned; its resume point is stored
};
