// Small picture files built in code for the readers' tests.
#pragma once
#include <string>

// A 24-bit bitmap file of w x h pixels, left half red, right half blue.
std::string BmpFileBytes(int w, int h);
// A bare metafile: header, one rectangle, the end record.
std::string BareWmfBytes();
