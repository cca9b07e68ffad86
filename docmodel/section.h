// Sections: page size, margins and the header/footer sets of a run of
// paragraphs. So far the record a new document starts with.
#pragma once
#include <cstdint>

struct Document;

struct Section {
    int16_t zero[2];
    int16_t pageWidth;
    int16_t pageHeight;
    int16_t margins[4];
    int16_t frameSetCount;
    int16_t values[3];
    uint16_t flags;
    int16_t references;
};

// Appends a section; its index, or -1 without memory.
int AddSection(Document* doc, const Section* section);
// Drops one counted reference held by a section-start paragraph.
void ReleaseSectionReference(Document* doc, int index);
