// The upward walk from a story, table or object to the document's body,
// and the anchor through which an inner story is reached from an outer one.
#pragma once
#include <cstdint>

#include "docstruct/inline_object.h"

struct Story;
struct Table;

// Event codes: the element (1 object, 2 story, 4 table) with the kind of
// container (0x10 object, 0x20 story, 0x40 table, 0x80 top level).
constexpr int kWalkObjectInDrawing = 0x11;
constexpr int kWalkFrameStory = 0x12;
constexpr int kWalkTableInObject = 0x14;
constexpr int kWalkObjectInStory = 0x21;
constexpr int kWalkCellStory = 0x42;
constexpr int kWalkNestedTable = 0x44;
constexpr int kWalkTopObject = 0x81;
constexpr int kWalkBodyStory = 0x82;
constexpr int kWalkBodyTable = 0x84;

// A non-zero result ends the walk at once.
using StoryWalkCallback = int (*)(void* user, int event, void* element, void* parent);

// Calls back for the events whose bits all lie in mask; the callback's
// result, or 0 when the walk reached the top.
int WalkStories(Story* story, Table* table, InlineObject* object, StoryWalkCallback callback, void* user,
                int mask);
// The anchor in story of the object that (directly or through further
// objects) holds inner; 1 when found.
int FindAnchorInStory(Story* story, Story* inner, ObjectItemAnchor* out);
