// The document's body drawing page, made the first time something is placed
// on it.
#pragma once

struct Document;
struct DrawingPage;

// The body page, created when the document has none yet; null without memory.
DrawingPage* BodyDrawingPage(Document* doc);
