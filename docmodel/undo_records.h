// Undo records: one typed record per revertible change, made before the
// change and committed to the application's undo list. Applying a record
// exchanges the state it holds with the document's, so the same record
// serves undo and, applied again, redo.
#pragma once
#include <cstdint>

struct Document;
struct View;
struct NotifyEntry;

struct UndoRecord {
    Document* doc;
    uint32_t flags;  // kind in bits 24-31, view mode in bits 20-23
    int32_t name;    // text id; 0 or negative: no name
};

constexpr uint32_t kUndoClosed = 0x01;
constexpr uint32_t kUndoNotLastOfGroup = 0x02;
constexpr uint32_t kUndoNotFirstOfGroup = 0x04;
constexpr uint32_t kUndoForward = 0x20;  // kind 2: the last range was added searching forward

// Kinds.
constexpr int kUndoTextChange = 1;
constexpr int kUndoReplace = 2;
constexpr int kUndoParagraphMove = 3;
constexpr int kUndoParagraphFormats = 4;
constexpr int kUndoObjectParagraph = 5;
constexpr int kUndoFrameChain = 6;
constexpr int kUndoStringList = 7;
constexpr int kUndoHeaderFooterText = 8;
constexpr int kUndoHeaderFooterSet = 9;
constexpr int kUndoSectionTable = 10;
constexpr int kUndoDataSource = 11;
constexpr int kUndoComments = 12;
constexpr int kUndoDrawing = 13;
constexpr int kUndoGroup = 14;
constexpr int kUndoHeaderFooterFrames = 15;
constexpr int kUndoFrameGeometry = 16;
constexpr int kUndoParagraphStyles = 17;
constexpr int kUndoCharacterStyles = 18;
constexpr int kUndoListStyles = 19;
constexpr int kUndoRevisions = 20;
constexpr int kUndoCapitalization = 21;
constexpr int kUndoDocumentBlock = 22;
constexpr int kUndoKindCount = 22;

// The document collects new records into its group record while set.
constexpr uint32_t kDocCollectingUndo = 0x200;

inline int UndoKind(const UndoRecord* r) { return int(r->flags >> 24); }

struct GroupUndo {
    UndoRecord header;
    UndoRecord** children;
    int32_t capacity;
    int32_t count;
};

UndoRecord* NewUndoRecord(Document* doc, uint32_t size, int kind, int name);
int CommitUndoRecord(int state, UndoRecord* record);
void SealLastUndoRecord(Document* doc);
void BeginEndUndoGroup(Document* doc, int open, int name);
int ChainUndoRecord(UndoRecord* record, int name);
GroupUndo* NewGroupUndoRecord(Document* doc, int name);
int AddChildUndoRecord(GroupUndo* group, UndoRecord* child);
// Re-files a record after its restore: into the group being collected
// (kinds that can be children) or back into the list with the state flipped.
int RefileUndoRecord(UndoRecord* record, int state);
// Collecting several operations into one group record.
struct UndoCollection {
    uint32_t wasCollecting;
    UndoRecord* outer;
    GroupUndo* group;
};
int BeginUndoCollection(Document* doc, int name, UndoCollection* collection);
void EndUndoCollection(Document* doc, UndoCollection* collection);

int ApplyUndoRecord(View* view, int state, UndoRecord* record);
int FreeUndoRecord(UndoRecord* record);
int UndoEntryCallback(NotifyEntry* entry, int code, int length, void* buffer);

void ClearUndoHistory(Document* doc);
void DropRedoEntries(Document* doc);
int GetUndoText(Document* doc, wchar_t* buffer, int length);
int GetRedoText(Document* doc, wchar_t* buffer, int length);
void UpdateUndoMenuTexts(Document* doc);
// Undo (undo = 1) or redo (0) of rows + 1 steps; the commands 1204 and
// 1205 pass the row chosen in their drop-down list (0 without one).
int RunUndoRedo(View* view, int undo, int rows = 0);

NotifyEntry* NextUndoEntryOfDocument(NotifyEntry* entry, Document* doc);
NotifyEntry* PreviousUndoEntryOfDocument(NotifyEntry* entry, Document* doc);
NotifyEntry* LastUndoEntry(Document* doc);
NotifyEntry* FirstRedoEntry(Document* doc);
