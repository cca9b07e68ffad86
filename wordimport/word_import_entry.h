// The ways into the Word import: recognising a Word binary file and its
// generation, and reading one into a document.
#pragma once
#include <cstdint>

struct Document;

// Detection classes.
constexpr int32_t kWordClassModern = 2;    // Word 97 and later
constexpr int32_t kWordClassOlder = 13;    // Word 6, Word 95 and the 0x37FE form
constexpr int32_t kWordClassWord2 = 125;   // Word 2 and older
constexpr int32_t kWordClassUnknown = -1;

// 1 for a compound file with a WordDocument stream or a plain file whose
// first word marks a Word file; the class goes to outClass (when given).
int DetectWordVersion(const wchar_t* path, int32_t* outClass);
// The import's result (0 read); on success the document records the
// generation it came from. outClass is an int32_t for the detection class,
// or null (untyped so that the load dispatch's reader table takes it).
int ImportWordDocument(Document* document, const wchar_t* path, void* outClass);
// The least time between two looks for Escape (and window messages) while
// the main text is read; the previous value comes back. A read shorter
// than it lets no message through.
uint32_t SetWordEscapePollInterval(uint32_t milliseconds);
