// Older drawing objects of the RTF reader (the drawing-object groups and
// their dp words).
#include "rtf/reader/rtf_reader.h"

int HandleRtfDrawingWord(RtfReader* r) { return SetRtfDestination(r, kDestIgnored); }

int EndRtfDrawingGroup(RtfReader* r, RtfReaderGroupState* g) {
    if (r->textLength > g->destinationStart) r->textLength = g->destinationStart;
    return 0;
}

Story* GetRtfDrawingTextStory(RtfReader*) { return nullptr; }

void FreeRtfDrawings(RtfReader*) {}
