// Words in a text stream: where one starts, and whether a stretch of the
// text stands as a whole word. Letters and digits make words; format
// instructions and optional-hyphen markers are passed over.
#pragma once
#include <cstdint>

// 1 when the unit at pos is a letter or digit and the one before it (past
// the format instructions just before pos) is not, or pos is 0.
int IsWordStartAt(const uint16_t* text, int length, int pos);
// 1 when the characters just before start and at end are no letters or
// digits; an object, a field or either end of the text is a boundary.
int IsWholeWordAt(const uint16_t* text, int length, int start, int end);
