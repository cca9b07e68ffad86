// Notes at the foot of a body page: the notes that the page's lines refer
// to are laid out at the text width and stacked above the bottom margin;
// the text above them gives up the room they take. A note stands on the
// page of its reference: when the notes do not fit, the lines that refer
// to them move to the next page with their notes.
#pragma once

struct LayoutContext;

constexpr int kNoteSeparatorRoom = 240;

// The room kept for notes on the page being laid out (0 for none); the page
// geometry takes it off the text height.
int PageNotesReserve(const LayoutContext* c);
void SetPageNotesReserve(const LayoutContext* c, int reserve);
// 1 when the body's notes stand at page feet (the document's placement 0).
int NotesAtPageFoot(const LayoutContext* c);
// Lays out the notes the page's lines [page first line, page end line)
// refer to, those of the table cells the lines hold included; their total
// height with the separator room, 0 without notes.
int MeasurePageNotes(LayoutContext* c);
// Notes at the end of the section (placement 1) or of the document (2):
// on the page that ends it, the notes its text referred to are stacked
// below the text as long as they fit; the others are left waiting (flag
// 0x02, no page). The number placed.
int PlaceEndNotes(LayoutContext* c);
// Gives those notes their page and place, stacked up from the text bottom
// (the text bottom without the reserve); the number placed.
int PlacePageNotes(LayoutContext* c, int textBottom);
// 1 when end notes of the section (placement 1) or, after the body's
// text, of the document (2) wait for a page.
int EndNotesWaiting(LayoutContext* c);
// On a page without text: the waiting end notes stacked from the text
// top as long as they fit (one at least); the number still waiting.
int PlaceWaitingEndNotes(LayoutContext* c);
