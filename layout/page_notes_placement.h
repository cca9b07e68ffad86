// Notes on the page. With notes at the page foot, the notes that a page's
// lines refer to (also from frames, table cells and the notes' own text)
// are stacked above the bottom margin as long as they leave room for text;
// a note that would not leave it waits and stands at the foot of the next
// page, before the notes of that page. A note shows at most three quarters
// of the text height of lines on a page; the rest goes on at the foot of
// the next page (of the pages after), above that page's notes. With notes at the end of the
// section or of the document, the notes join the placed list as their
// references are laid and are stacked below the text that ends the section
// or the document, going on on pages of their own when they do not fit (a
// note taller than a page begins where it stands and goes on).
#pragma once
#include <cstdint>

struct LayoutContext;
struct Paragraph;
struct Story;
struct InlineObject;
struct FrameObject;

// A note is left for the next page when the notes of the page would come
// closer than this to the text top.
constexpr int kNoteDeferDistance = 945;
// Context flag: the next note has to wait for the next page.
constexpr uint32_t kRunNoteMustWait = 0x200000;

// The room kept for notes on the page being laid out (0 for none); the page
// geometry takes it off the text height.
int PageNotesReserve(const LayoutContext* c);
void SetPageNotesReserve(const LayoutContext* c, int reserve);
// 1 when the body's footnotes stand at page feet (the document's note
// placement 0; endnotes never do).
int NotesAtPageFoot(const LayoutContext* c);
// The separator's room above the notes: space above, line and space below.
int NoteSeparatorRoom(const LayoutContext* c);

// The pending-note list: notes waiting for a page. `atFront` puts the note
// before the others; a note already listed is left where it is. 1 when the
// note is (or already was) listed, 0 without memory.
int AddPendingNote(LayoutContext* c, InlineObject* note, int atFront);
// The copy taken when a page begins and put back when the page is laid
// again.
void SavePendingNotes(LayoutContext* c);
void RestorePendingNotes(LayoutContext* c);
// The page being laid again gives back the notes placed on it so far.
void ReleasePageNotes(LayoutContext* c);

// 1 when the note was placed on this page; otherwise it joined the placed
// list for the end of the section or document, was already placed, or waits.
int AddNoteForPage(LayoutContext* c, const uint16_t* record, FrameObject* note, int defer);
int AddNoteFromReference(LayoutContext* c, Paragraph* para, const uint16_t* record, int defer);
// The notes that one area of a story (every area for -1) refers to; true
// when one was placed on this page.
int CollectNotesInArea(LayoutContext* c, Story* story, int area, int defer);
// A frame's story area (-1 all), or a table's cells in one fragment.
int CollectNotesInObject(LayoutContext* c, InlineObject* object, int fragmentOrArea, int defer);
struct Table;
// The notes of one row of the table's newest fragment (not of its last row
// when that is split to the next page): every area of each text cell.
int CollectRowNotes(LayoutContext* c, Table* t, int row);
// The notes the line record refers to: its text's references, the frames
// and tables it holds.
int CollectLineNotes(LayoutContext* c, int line);

// 1 when a note begun on the page just laid goes on on the next page and
// is placed at the page foot (`atFoot`) or not.
int NoteGoesOn(const LayoutContext* c, int atFoot);

// Places the waiting notes that fit below `textBottom` at the page foot
// (page-foot placement only); the number placed.
int PlacePendingNotes(LayoutContext* c, int textBottom, int restart);
// Notes at the page foot: with `pageEnd` the waiting notes that fit below
// the text, else (a page of notes only) the waiting notes stacked from the
// top margin; 1 while notes still wait, else -1.
int PlaceNotes(LayoutContext* c, int pageEnd, int firstNote);
// Notes kept for the end of their section (from `sectionFirst` of the
// placed list) or, when `bodyEnds`, of the document: with `pageEnd` below
// the text of the page that ends them, else from the top margin, from
// `firstNote` on; -1 when all are placed, else the index of the first note
// left. Notes kept for pages of their own never stand on a page of text.
int PlaceEndNotes(LayoutContext* c, int pageEnd, int firstNote, int sectionFirst, int bodyEnds);
// The page's text is laid: when it ends its section or the body, the notes
// kept for that end are stacked below it (the rest go on after the body).
void PlaceEndNotesWhenDue(LayoutContext* c);
// A new page: the previous page's notes leave the numbered list, and with
// numbering on each page the numbers start again, unless the page begins
// inside a table row carried over from the page before.
void RestartNoteNumbering(LayoutContext* c, int page, int firstLine);

// The page's text is laid: its notes are collected afresh (the waiting
// ones first); their height with the separator room, 0 without notes on
// the page.
int CollectPageNotes(LayoutContext* c);
// A layout run begun at page n: the notes placed up to page n - 1 stay,
// none waits, and the numbering goes on from the last placed note.
void StartNotesAtPage(LayoutContext* c, int n, int sectionFirstPage);
// A main layout dropped before its end: the notes still waiting join the
// document's placed list (without a page), so that the document keeps them.
void RegisterWaitingNotes(LayoutContext* c);
