// Interned format tables: find-or-add (hint, then an equal entry, then a
// free entry, then growth) for character and paragraph formats, and the
// byte-field operations of partial records.
#pragma once
#include <cstdint>

struct Document;
struct CharFormat;
struct ParaFormat;

int FindOrAddCharFormat(Document* doc, CharFormat* f, int hint);
// While a document is read, FindOrAddCharFormat finds its formats through
// an index instead of walking the table. Begin answers 0 (and End is then
// not called) while another document's read holds the index.
int BeginCharFormatIndex(Document* doc);
void EndCharFormatIndex(Document* doc);
int FindCharFormat(Document* doc, const CharFormat* f);
int FindOrAddParaFormat(Document* doc, ParaFormat* f, int hint);
uint32_t ParaFormatDiffMask(const ParaFormat* a, const ParaFormat* b);
uint32_t MergeFlagGroups(uint32_t source, uint32_t target, const uint32_t* masks, const uint32_t* guards, int n);
void CopySetBytes(const uint8_t* source, uint8_t* target, int count);
int UnsetDifferingBytes(const uint8_t* a, uint8_t* b, int count);
int ByteFieldsCompatible(const uint8_t* a, const uint8_t* b, int count);
void MarkDifferingBytes(const uint8_t* a, uint8_t* b, int count);

// Grows a table array held in a document pool so that it can take `needed`
// entries of `entrySize` bytes, to `newCapacity` entries when it must move;
// the first block comes from the small or large pool. Null without memory
// (the old array then stays).
void* GrowDocumentTable(Document* doc, void* items, int count, int entrySize, int newCapacity, bool smallPool);
