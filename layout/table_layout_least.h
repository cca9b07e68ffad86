// The least of layout that the table commands need until the line breaker
// and pagination exist: cell positions and widths of a table from its
// preferred widths, and the marks that ask for a new layout of a paragraph
// or of the text around a view's cursor.
#pragma once

struct Document;
struct Paragraph;
struct Story;
struct Table;
struct View;

// A table of an object in text (other kinds: nothing): every cell gets its
// x and width from its preferred width, the table its total width. Page
// fragments stay as they are.
void RelayoutTableObject(Document* doc, Table* table);
// Marks the paragraph changed and asks every view of the document for a
// new layout.
void InvalidateParagraphLayout(Document* doc, Story* story, Paragraph* para);
// Asks the view for a new layout around its cursor.
void RelayoutAtCursor(View* view);
