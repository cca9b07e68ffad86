// Stand-in for a header that main no longer has: the status text of the
// tool strips, which its remaining includer uses.
#pragma once
#include "shell/frame_strips.h"
