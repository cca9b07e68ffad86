// Getting a pending paragraph ready for line formatting: its list number,
// and a text stream without the codes that must not be laid out in its
// story or that change nothing.
#pragma once
#include <cstdint>

struct Document;
struct Paragraph;
struct Story;

constexpr int kMaxEscapeEntries = 200;

struct EscapeEntry {
    uint8_t kind;  // 1 format instruction, 2 object item, 3 field record, 4 plain characters
    uint8_t deleted;
    uint16_t offset;
};

struct EscapeList {
    EscapeEntry entries[kMaxEscapeEntries];
    int count;
    int deletedCount;
};

int ComputeListNumber(Document* doc, Story* story, Paragraph* para);
int NumberParagraph(Document* doc, Story* story, Paragraph* para);
// Removes the fields and object items that the story must not lay out;
// always 0. `restricted` (a story other than the body holding a list
// paragraph) only drops a host frame's keep settings.
int StripParagraphCodes(Document* doc, Story* story, Paragraph* para, int restricted);
int CompactFormatCodes(Document* doc, Paragraph* para);
void ListEscapes(EscapeList* list, const uint16_t* text, int length);
void DropRedundantFormatCodes(EscapeList* list, Paragraph* para);
void CompactEscapeText(Paragraph* para, EscapeList* list);
