// Bookmarks: named places in the text. Each is a field record of type 11
// in a paragraph's text stream (32 units) carrying the bookmark's number
// and name; the document's bookmark table says where each record lies. The
// table is a cache that layout refills as it lays paragraphs out (entries
// keep the story, paragraph and character position they were registered
// with), so lookups check the record an entry points at before trusting it.
#pragma once
#include <cstdint>

#include "docmodel/text_position.h"

struct Document;
struct InlineObject;
struct Story;
struct Paragraph;
struct View;

// The record: {3, 26, 11} + payload + {255, 26, 3}; byte offsets from the
// record's first unit.
constexpr int kBookmarkFieldUnits = 32;
constexpr int kBookmarkPayloadBytes = 52;
constexpr int kBookmarkFlagsByte = 6;   // u16
constexpr int kBookmarkNumberByte = 8;  // u32
constexpr int kBookmarkIndexByte = 12;  // u16, entry in the table
constexpr int kBookmarkNameUnit = 7;
constexpr int kBookmarkNameUnits = 22;
constexpr int kBookmarkNameMax = 19;  // so that "<name>" and its terminator fit

// Record and entry flags.
constexpr uint32_t kBookmarkDisplayForm = 0x0001;  // the name is stored as "<name>"
constexpr uint32_t kBookmarkDeleted = 0x0002;
constexpr uint32_t kBookmarkHidden = 0x0100;

constexpr int32_t kBookmarkNoParagraph = 0x7FFF;
constexpr uint16_t kBookmarkNoEntry = 0xFFFF;

// An entry of the document's bookmark table (Document::bookmarks).
struct Bookmark {
    uint32_t number;
    int32_t paragraphIndex;  // body paragraph that holds or anchors the record, 0x7FFF none
    Story* story;
    Paragraph* paragraph;
    int32_t position;  // character index of the record in the paragraph
    uint32_t flags;
};

// The table's entries (Document::bookmarks).
Bookmark* BookmarkTable(const Document* doc);

// Writes the record into a buffer of *length units (at least 32): flags 0,
// table index 0, at most 19 characters of the name. *length becomes 32
// either way; 0 when the buffer is too small (then it is untouched).
int MakeBookmarkField(uint16_t* buffer, int* length, uint32_t number, const wchar_t* name);
// Inserts a new bookmark record at the view's caret; 1 when inserted.
int InsertBookmark(View* view, const wchar_t* name);
// The text a bookmark record shows (its display form while the document
// shows bookmarks, else null); with registerEntry set the record is entered
// into the table and its stored name form follows the show option.
wchar_t* GetBookmarkFieldText(Story* story, Paragraph* para, uint16_t* record, bool registerEntry, bool hidden);
// The name without brackets into 22 units; 0 for a record of another type
// or an empty name.
int GetBookmarkFieldName(const uint16_t* record, wchar_t* name);
// Payload operations used when text is copied: a new number from the target
// document, or the name cleared.
int NumberBookmarkField(Document* source, Document* target, uint16_t* payload);
int ClearBookmarkFieldName(Document* doc, uint16_t* payload);

// The table.
int AddBookmarkEntry(Document* doc, uint32_t number, Story* story, Paragraph* para, int unitOffset, uint32_t flags);
// Works out the bound of the table's numbers again after the table was
// replaced or thinned out.
void RecountBookmarkNumbers(Document* doc);
// Keeps only the entries whose paragraph index is below n (unsigned).
void DropBookmarksFrom(Document* doc, uint32_t n);
// The record an entry points at, or null when the entry no longer leads to
// a bookmark record with its number (the table is stale).
uint16_t* GetBookmarkEntryRecord(Document* doc, int index);
int FindBookmark(Document* doc, const wchar_t* name);
// A pass that looks many bookmarks up while the document's paragraphs stay
// as they are (every reference brought up to date): inside it, bookmark
// lookups of the document share one list of the live entries, built at the
// first lookup, instead of walking the whole text each time. Passes nest;
// the outermost one of a document owns the list.
class BookmarkLookupPass {
public:
    explicit BookmarkLookupPass(Document* doc);
    ~BookmarkLookupPass();
    BookmarkLookupPass(const BookmarkLookupPass&) = delete;
    BookmarkLookupPass& operator=(const BookmarkLookupPass&) = delete;

private:
    bool owner_;
};
// The story holding the bookmark and its position, or null.
Story* GetBookmarkPosition(Document* doc, const wchar_t* name, TextPosition* out);
int GetBookmarkEntryName(Document* doc, int index, wchar_t* name);
int NextVisibleBookmark(Document* doc, int index, int forward);
// One AllocMem block: count pointers, then the names they point to; null
// with count 0 when there are none or without memory.
wchar_t** ListBookmarkNames(Document* doc, int includeHidden, int* count);
void FreeBookmarkNameList(wchar_t** block);
// Gives the bookmark of that name a new name (kept in the record's current
// form); 1 when renamed, 0 when it is missing or the new name is empty or
// taken by another bookmark.
int RenameBookmark(Document* doc, const wchar_t* name, const wchar_t* newName);

int GoToBookmark(Document* doc, View* view, const wchar_t* text);
int GoToBookmarkEntry(View* view, int index);
int RemoveDeletedBookmarks(Document* doc, View* view);
// After a paste, from the first pasted paragraph to the end of its story:
// pasted bookmarks named like existing ones lose their names and pasted
// notes named like existing ones get new names; 1 when a name changed.
int ResolvePastedNames(Document* doc, Paragraph* first);
// The same for the stories of an object about to be pasted (a frame's
// text, a drawing's text boxes).
int ResolveObjectNames(Document* doc, InlineObject* object);
