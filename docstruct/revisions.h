// Tracked changes: the revision record that text, formats and inline
// objects name by a 16-bit index, the document's table of them with its
// sharing of equal records, stamping by editing cycle, author and time, and
// the colours and labels of revisions.
#pragma once
#include <windows.h>

#include <cstdint>

#include "docstruct/inline_object.h"

struct Document;

enum RevisionType : int32_t {
    kRevisionEmpty = 0,
    kRevisionInsertedText = 1,
    kRevisionInsertedBreak = 2,
    kRevisionInsertionGroup = 3,
    kRevisionDeletedText = 4,
    kRevisionDeletedBreak = 5,
    kRevisionDeletionGroup = 6,
    kRevisionCharFormat = 7,
    kRevisionParaFormat = 8,
    kRevisionObject = 9,
};

struct Revision {
    int32_t cycle;          // editing cycle of the change
    int32_t type;           // RevisionType
    int32_t time;           // seconds since 1970 (UTC)
    int32_t author;         // index into the document's author table
    void* keptValue;        // 7, 8: an int32_t format index; 9: a copy of the object
    int32_t olderRevision;  // next older change of the same property, 0 = none
};

// The record in slot `index`, or null for an index outside the table or an
// empty slot.
Revision* GetRevision(const Document* doc, int index);
// Number of slots of the table.
int GetRevisionCapacity(const Document* doc);
// Index of the format kept by a type-7 or type-8 record, or -1.
int GetKeptFormatIndex(const Revision* record);

Revision* NewRevision(Document* doc, int type, int stamp);
void StampRevisionAuthor(Document* doc, Revision* record);
int ClearRevision(Document* doc, Revision* record);
void CopyRevision(Document* target, Document* source, Revision* to, const Revision* from);
Revision* DuplicateRevision(Document* target, Document* source, const Revision* from);
int CompareRevisions(const Revision* a, const Revision* b);
int FindRevisionSlot(const Document* doc, const Revision* record, int compareContents);
int AddRevision(Document* doc, Revision* record, int wanted, int stamp, int freeDuplicate);
int RemoveRevision(Document* doc, Revision* record);
int FindOwnRevision(const Document* doc, int type);
int IsOwnRevision(const Document* doc, int index);
// `old` points to the old format index (types 7, 8) or is the old object (9).
int StampRevision(Document* doc, int type, const void* old);
int DropObjectChanges(Document* doc, InlineObject* object, int revision);
COLORREF GetRevisionColour(Document* doc, int index, int* colourIndex);
int ShowsDeletedText(const Document* doc, int printing);
uint32_t GetRevisionTypeLabelId(int type, int tooltip);

// Appends an empty revision record (a new document's); its index or -1.
int AddEmptyRevision(Document* doc);
