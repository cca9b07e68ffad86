#include "docstruct/comment_frames_least.h"

// Comment frames live in the document's comment layer, which the comment
// code fills; until it does, no story, table or object lies in one.
int IsInCommentFrame(const Story*, const Table*, const InlineObject*) { return 0; }
