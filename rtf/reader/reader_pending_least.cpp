// Keyword families that wait for later work: what they do for now.
// - Included pictures and imports keep their result text; their path is
//   kept in the field record (rtf_field_instructions.cpp). The text of
//   text boxes waits with the shapes.
// - Picture, object, shape and drawing words make their group an ignored
//   group: no hex or binary data reaches the text, "bin" skips its data by
//   its count, and the text around the group stays.
#include "rtf/reader/rtf_reader.h"

int HandleRtfPictureWord(RtfReader* r) { return SetRtfDestination(r, kDestIgnored); }
int HandleRtfObjectWord(RtfReader* r) { return SetRtfDestination(r, kDestIgnored); }
int HandleRtfShapeWord(RtfReader* r) { return SetRtfDestination(r, kDestIgnored); }
int HandleRtfDrawingWord(RtfReader* r) { return SetRtfDestination(r, kDestIgnored); }
