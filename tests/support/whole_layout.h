// Lays a test document out the way the program does after an edit: the
// body from its first page to its end, which registers the bookmarks,
// numbers the notes and refreshes the references on the way.
#pragma once

struct Document;

// The result of the layout run (1 when it completed).
int LayOutWholeDocument(Document* doc);
