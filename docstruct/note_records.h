// What notes, bookmarks and references share: the check that a field
// record of one of their types lies whole inside its paragraph and is large
// enough for its type, and the walk into the stories that an object or a
// table paragraph holds.
#pragma once
#include <cstdint>

#include "docmodel/model_declarations.h"

// Stories nest inside objects inside stories; walks stop this deep.
constexpr int kMarkWalkDepth = 32;

// The record lies in the paragraph's text, is sound, is of the type and
// holds at least `units` units.
bool IsMarkRecord(const Paragraph* para, const uint16_t* record, int type, int units);

// Calls visit for every cell story of a table (nested tables included).
void VisitTableStories(Table* table, void (*visit)(Story* story, void* user), void* user);
// Calls visit for the story of a frame that owns its story, for every cell
// story of a table object, and for the stories of the host items of an
// inline drawing object.
void VisitObjectStories(Document* doc, InlineObject* object, void (*visit)(Story* story, void* user), void* user);

template <typename F>
void ForEachObjectStory(Document* doc, InlineObject* object, F&& f) {
    VisitObjectStories(doc, object, [](Story* story, void* user) { (*static_cast<F*>(user))(story); }, &f);
}

// The cell stories of a table paragraph.
void VisitParagraphTableStories(Document* doc, Paragraph* para, void (*visit)(Story* story, void* user), void* user);
template <typename F>
void ForEachCellStory(Document* doc, Paragraph* para, F&& f) {
    VisitParagraphTableStories(doc, para, [](Story* story, void* user) { (*static_cast<F*>(user))(story); }, &f);
}
