// Fields whose text is a page number of another place (number fields and
// references): listed while lines are formatted, brought up to date after
// pagination, in place where the new text fits its run.
#pragma once

struct Document;
struct Story;
struct Paragraph;

// The entry's index (an equal entry is reused); -1 when the list cannot grow.
int AddPageRefField(Document* doc, Story* story, Paragraph* para, int unitOffset);
// Keeps, in order, the entries whose anchor paragraph lies before `ordinal`.
void DropPageRefFieldsFrom(Document* doc, int ordinal);
// After pagination: updates the listed fields; *count (when asked) gets the
// number that changed. The first page that must be laid out again for a
// text that no longer fits its run, or -1.
int RefreshPageRefFields(Document* doc, int* count);
