// The least of layout that bookmarks, notes and references need before the
// real layout exists: the body paragraph a place belongs to, the page of a
// place, the invalidation of a paragraph's layout, and the pass over a
// whole document that registers bookmarks, numbers and places notes and
// refreshes references, as a complete layout run does.
#pragma once
#include <cstdint>

struct Document;
struct Story;
struct Paragraph;

// The index of the body paragraph that holds the place or anchors the
// frame or table whose text holds it; 0x7FFF when there is none.
int GetParagraphPage(Document* doc, Story* story, Paragraph* para);
// The page index of a place; every place lies on the first page until
// pagination exists.
int GetPositionPage(Document* doc, Story* story, Paragraph* para, int unitOffset);
// The section of a page.
int GetPageSection(Document* doc, int pageIndex);
// Marks the paragraph changed; bookmark entries from it on are dropped so
// that the next pass registers them again.
void InvalidateParagraphLayout(Document* doc, Story* story, Paragraph* para);
// One complete pass: the bookmark table and the note lists are rebuilt in
// document order, every note mark gets its text, then every reference is
// refreshed. The number of references whose text changed.
int LayOutMarks(Document* doc);
