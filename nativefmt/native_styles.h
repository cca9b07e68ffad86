// Readers of the style, tab-list, numbering and list-style records of a
// native document. Like the other format tables each is read whole in
// stored order (indices stay valid, free slots stay free) and replaces the
// document's table of its kind.
#pragma once
#include <cstdint>

struct Document;
struct FileObject;

int32_t ReadCharacterStyles(Document* doc, int32_t count, FileObject* file);
int32_t ReadParagraphStyles(Document* doc, int32_t count, FileObject* file);
int32_t ReadTabLists(Document* doc, int32_t count, FileObject* file);
int32_t ReadNumberingDefs(Document* doc, int32_t count, FileObject* file);
// The record holds its own count in front of the styles.
int32_t ReadListStyles(Document* doc, FileObject* file);

// Stored sizes of one entry in a file of the version.
int32_t CharacterStyleStoredSize(int32_t version);
int32_t ParagraphStyleStoredSize(int32_t version);
int32_t NumberingDefStoredSize(int32_t version);
int32_t ListStyleStoredSize(int32_t version);
