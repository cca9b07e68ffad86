// The kinds of field a story holds, as marks that carry up from a story to
// its containers and the document, so that a change of page, date or merge
// data finds the stories it must evaluate again; and the kind of an object
// by its placement flags.
#pragma once
#include <cstdint>

struct Document;
struct InlineObject;
struct Story;

// 0 plain, 1 flag 8, 2 flag 8 repeated on every page, 3 a named object,
// 4 flag 0x400, 5 a header or footer.
int GetObjectKind(const InlineObject* object);
// ORs the bits into the story's change word and carries them up to its
// containers and the document (stopping at one that had them all).
void MarkObjectFlags(Document* doc, Story* story, uint32_t bits);
uint32_t GetStoryFieldKinds(const Document* doc, const Story* story);
uint32_t GetDocumentFieldKinds(const Document* doc);
void ClearFieldKindMarks(Document* doc);
