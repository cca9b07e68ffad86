// The least of the view's field-kind marks: every story keeps a mask of the
// kinds of fields it holds, carried up to the stories that contain it and
// to the document, so that layout knows which stories to lay out again per
// page. Kept beside the document until the story record holds the mask.
#pragma once
#include <cstdint>

struct Document;
struct Story;

void MarkObjectFlags(Document* doc, Story* story, uint32_t bits);
uint32_t GetStoryFieldKinds(const Document* doc, const Story* story);
uint32_t GetDocumentFieldKinds(const Document* doc);
void ClearFieldKindMarks(Document* doc);
