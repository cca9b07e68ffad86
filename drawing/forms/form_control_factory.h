// The factory's entry for form controls (type codes 20 to 29).
#pragma once
#include <cstdint>

class DrawObject;

// A new control of the type code (one reference): 20 check box, 21
// drop-down list, 22 label, 24 group box; null for the reserved codes 23
// and 25 to 29, for every other code and without memory.
DrawObject* CreateFormControl(int32_t type);
