// Keyword families that wait for later work: what they do for now.
// - Imports keep their result text; their path is kept in the field record
//   (rtf_field_instructions.cpp).
// - Drawing words make their group an ignored group: no hex or binary data
//   reaches the text, "bin" skips its data by its count, and the text
//   around the group stays. Shapes other than the picture form and objects
//   other than their result (rtf_pictures.cpp) are passed over the same way.
#include "rtf/reader/rtf_reader.h"

int HandleRtfDrawingWord(RtfReader* r) { return SetRtfDestination(r, kDestIgnored); }
