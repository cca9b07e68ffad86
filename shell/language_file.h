// Texts, string lists and blobs of the language resource file, by id.
#pragma once
#include <cstdint>

// Copies text `id` into the buffer (at most capacity - 1 characters and a
// terminator); the text's length, or 0 when the file has no such text
// (the buffer is then left as it was).
int GetLanguageString(uint32_t id, wchar_t* buffer, int capacity);
// Part 0 is the text before a single '|', part 1 the text after it.
int GetLanguageStringPart(uint32_t id, wchar_t* buffer, int capacity, int part);
// One block: `count` pointers to UTF-16 strings followed by the strings.
void* LoadLanguageStringList(uint32_t id, int* count);
void FreeLanguageStringList(void* block);
