// Keyword families that wait for later work: what they do for now.
// - Revision, annotation, form-field, date-time and calculation words do
//   nothing; in files their groups stand behind the ignorable mark, so the
//   groups are skipped whole.
// - Form fields, included pictures and imports keep their result text
//   (rtf_field_instructions.cpp).
// - Picture, object, shape and drawing words make their group an ignored
//   group: no hex or binary data reaches the text, "bin" skips its data by
//   its count, and the text around the group stays.
#include "rtf/reader/rtf_reader.h"

int HandleRtfRevisionWord(RtfReader*) { return 0; }
int HandleRtfAnnotationWord(RtfReader*) { return 0; }
int HandleRtfFormFieldWord(RtfReader*) { return 0; }
int HandleRtfDateTimeWord(RtfReader*) { return 0; }
int HandleRtfCalculationWord(RtfReader*) { return 0; }

int HandleRtfPictureWord(RtfReader* r) { return SetRtfDestination(r, kDestIgnored); }
int HandleRtfObjectWord(RtfReader* r) { return SetRtfDestination(r, kDestIgnored); }
int HandleRtfShapeWord(RtfReader* r) { return SetRtfDestination(r, kDestIgnored); }
int HandleRtfDrawingWord(RtfReader* r) { return SetRtfDestination(r, kDestIgnored); }
