// Documents built in code for pagination tests and the layout benchmark:
// letter-size pages of headings kept with their next paragraph, body
// paragraphs with widow control and balanced two-column sections, sized to
// come out at about the given number of pages with the exact measurer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Document;

// With notes, every fifth body paragraph refers to a note at the page foot.
Document* BuildPagedDocument(int pages, bool notes = false);

// A first paragraph referring to a note at the page foot that goes on for
// noteParagraphs paragraphs of a line, and bodyParagraphs paragraphs of a
// few lines after it.
Document* BuildLongNoteDocument(int noteParagraphs, int bodyParagraphs);

// A body of short paragraphs, each referring to perPara one-word notes at
// the page foot, notes in all.
Document* BuildNoteHeavyDocument(int notes, int perPara);

// Square-wrapped rectangles in the body's page layer: one anchored to every
// `every`-th body paragraph, at the column's right or left, a line below
// its anchor line or on it, and one anchored to every eighth page.
void AddAnchoredTestObjects(Document* doc, int every);

// Odd and even headers and footers in every section: a one-line header
// with a square object at its right edge, a footer with the page number.
void AddPagedHeaders(Document* doc);

// Everything a finished layout stored, for field-by-field comparison.
struct LayoutSnapshot {
    std::vector<uint8_t> pages;  // the page table
    std::vector<uint8_t> areas;  // areas and their column blocks, paragraphs as ordinals
    std::vector<uint8_t> runs;   // every paragraph's runs
    std::vector<uint8_t> notes;  // every note's page and place, in text order
    std::vector<uint8_t> objects;  // every layer object's page, place and flags
    std::vector<uint8_t> headers;  // every header and footer frame's place and its objects
    int objectsPlaced = 0;
    int pageCount = 0;
    int notesOnLaterPages = 0;  // notes with a height placed past the first page
};
LayoutSnapshot TakeLayoutSnapshot(Document* doc);
// The first difference, empty when equal.
std::string CompareLayoutSnapshots(const LayoutSnapshot& a, const LayoutSnapshot& b);
// Lays the whole body out in one uninterrupted run; the pages laid out.
int LayOutAllPages(Document* doc);
