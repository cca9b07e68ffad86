// Following a hyperlink and taking one off the selection: the view's side
// of the document's hyperlink table.
#pragma once
#include "docstruct/hyperlink_table.h"

struct Document;
struct View;

// Web and mail addresses go to their registered programs; a file replaces
// the document (or opens in a new window by the view's option); a location
// then jumps to its bookmark. 1, or 0 when a file link cannot be opened.
int FollowHyperlink(Document* doc, View* view, const HyperlinkTableEntry* entry);
// The selected text (or the pending format at a caret) links nowhere: it
// takes the index of an empty entry, 0. 1, or 0 when the change failed.
int RemoveHyperlinkFromSelection(View* view);
