// Small picture files built in code for the readers' tests.
#pragma once
#include <string>

// A 24-bit bitmap file of w x h pixels, left half red, right half blue.
std::string BmpFileBytes(int w, int h);
// A TIFF of w x h pixels, left half red, right half blue, whose strip is a
// whole JPEG stream of the old kind (compression 6, the stream also named by
// the interchange-format tags), as old scanners wrote them; `tiled`, one
// tile of the size rounded up to 16 pixels instead.
std::string OldJpegTiffBytes(int w, int h, bool tiled = false);
// A bare metafile: header, one rectangle, the end record.
std::string BareWmfBytes();
