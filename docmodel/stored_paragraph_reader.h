// The reader that GetNextParagraph calls at the end of the loaded part of
// a body that is read on demand: the next stored paragraph, linked in
// behind the one given, or null (which ends on-demand reading). The file
// format code that keeps the document's file open attaches it.
#pragma once

struct Story;
struct Paragraph;

using StoredParagraphReader = Paragraph* (*)(Story* story, Paragraph* para);
void SetStoredParagraphReader(StoredParagraphReader reader);
