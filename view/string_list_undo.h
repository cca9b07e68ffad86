// Undo of the document's sorted string list (record kind 7): a copy of the
// whole list, exchanged with the document's on every apply; and the copy
// and free of such a list.
#pragma once

struct Document;
struct SortedStringList;
struct View;
struct UndoRecord;

// Copies the source's strings into target in the document's pool (the
// target's old contents are not freed). A string that cannot be copied is
// left out; 0 only when the pointer array cannot be had.
int CopyStringList(Document* doc, SortedStringList* target, const SortedStringList* source);
// Frees every string and the array, and clears the list.
void FreeStringArray(SortedStringList* list);

int RecordStringListUndo(Document* doc, int name);
int ApplyStringListUndo(View* view, UndoRecord* record, int state);
void FreeStringListUndo(UndoRecord* record);
