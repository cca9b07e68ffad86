// Paragraph operations on tables that the document model runs when an
// object paragraph holding a table is split, joined with the next one or
// deleted.
#pragma once

struct Document;
struct Paragraph;
struct Table;

// `para` is the new second half of a split object paragraph: its first
// object item names the old table object and the page fragment it starts
// with. The rows from that fragment on move to a new table object that the
// paragraph's items then name. 1 or 0 (nothing changed).
int SplitTableParagraph(Document* doc, Paragraph* para);
// Both paragraphs hold tables: the rows of the second are appended to the
// first, and the second paragraph is left empty (under change tracking the
// first gets a copy of the rows and the second stays, marked deleted,
// unless it is the current author's own insertion). 1 or 0 (nothing changed;
// a join past the row limit shows its message).
int JoinAdjacentTables(Document* doc, Paragraph* para, Paragraph* next);
// Removes a table anchored in text: its paragraph is emptied and the table
// object freed. Under change tracking another author's table stays, its
// paragraph marked deleted.
void DeleteTableObject(Document* doc, Table* table);
