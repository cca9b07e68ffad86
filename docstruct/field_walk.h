// Visiting every sound field record of a story or of a whole document, in
// document order (the body with the stories of its objects depth first,
// then the other stories).
#pragma once
#include <cstdint>

struct Document;
struct Story;
struct Paragraph;

// A non-zero result stops the walk and is returned.
using FieldVisitor = int (*)(Story* story, Paragraph* para, int offset, uint16_t* record, void* user);

int ForEachFieldInStory(Story* story, FieldVisitor visit, void* user);
int ForEachFieldInDocument(Document* doc, FieldVisitor visit, void* user);

// Steps back over one escape (format instruction, object item, field
// record found from its tail) or one character from pos; where it starts.
int StepBackInText(const uint16_t* text, int pos);
