// Whether text lies inside a comment's frame, as far as the editing and
// formatting operations ask it before they track changes: text inside a
// comment is never tracked.
#pragma once

struct Story;
struct Table;
struct InlineObject;

// Non-zero when the story, the table or the object (the others null) lies
// inside a comment frame.
int IsInCommentFrame(const Story* story, const Table* table, const InlineObject* object);
