// Tracked changes of tables: whether a table's edits are tracked, recording
// the table as it was before the current author changes it, and marking a
// table paragraph inserted or deleted.
#pragma once

struct Document;
struct Paragraph;
struct Table;
struct TableObject;

// The object in text that holds the table, walking out of nested tables;
// null for a detached table.
TableObject* GetTableObjectOf(Table* table);
// Non-zero when the table lies in a comment's frame (never tracked).
int IsTableInCommentFrame(Table* table);
// The document tracks changes and the table is not in a comment frame.
int AreTableChangesTracked(Document* doc, Table* table);
// Whether the character format of the paragraph's mark carries an
// insertion, or a deletion, revision of the current author (own) or of
// anyone (any).
int IsOwnInsertedParagraph(Document* doc, const Paragraph* para);
int IsDeletedParagraph(Document* doc, const Paragraph* para);

// Before a tracked edit: unless the table is the current author's own
// insertion, the table object's revision names a type-9 revision of the
// current author that keeps a copy of the object as it was (an older one of
// that author is used again). 1 when the object names such a revision, 0
// when nothing is tracked or the revision can't be made.
int RecordTrackedTableChange(Document* doc, Table* table);

// Marks the paragraph's mark format inserted (types 1 and 2) or deleted
// (type 4, with withBreak also the paragraph mark, type 5) by the current
// author and interns the formats again; 0 when a revision can't be had.
int MarkTableParagraphInserted(Document* doc, Paragraph* para);
int MarkTableParagraphDeleted(Document* doc, Paragraph* para, int withBreak);
