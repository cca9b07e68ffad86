// The share of the document structures that the document record holds
// before tables, fields, comments and tracked changes are built: the
// records by role, the empty entries of a new document and freeing.
#pragma once
#include <cstdint>

struct Document;

struct Story;
struct Paragraph;

// Where an object's item sits in text: story, paragraph, run index of the
// item, and a second anchor value.
struct ObjectAnchor {
    Story* story;
    Paragraph* paragraph;
    int32_t run;
    int32_t value;
};

struct InlineObject {
    uint16_t type;  // 1 text frame, 2 table, 9 horizontal rule, 10, 11 fields, 13 drawing
    uint16_t flags;  // 0x100 part of a drawing; 0x4400 anchored in text
    ObjectAnchor anchor;
};
constexpr uint16_t kObjectInDrawing = 0x0100;
constexpr uint16_t kObjectAnchored = 0x4400;
constexpr uint16_t kObjectTable = 2;

struct TextAnchor {
    int32_t paragraph;
    int32_t offset;
    int32_t column;
};

struct Comment {
    TextAnchor start;
    TextAnchor end;
    int32_t frame;
    int32_t cellAnchorCount;
    int32_t* cellAnchors;
};

// The revision record is defined with the tracked changes.
struct Revision;

// A zero-filled object of `size` bytes from the large pool; null without memory.
InlineObject* NewInlineObject(Document* doc, int type, int size, uint16_t flags);
void FreeInlineObject(Document* doc, InlineObject* object);
// Index of the author's name, appended when new; -1 on failure.
int AddAuthor(Document* doc, const wchar_t* name);
// Appends an empty revision record; its index or -1.
int AddEmptyRevision(Document* doc);
