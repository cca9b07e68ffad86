// Undo of the document's sorted string list (record kind 7): a copy of the
// whole list, exchanged with the document's on every apply.
#pragma once

struct Document;
struct View;
struct UndoRecord;

int RecordStringListUndo(Document* doc, int name);
int ApplyStringListUndo(View* view, UndoRecord* record, int state);
void FreeStringListUndo(UndoRecord* record);
