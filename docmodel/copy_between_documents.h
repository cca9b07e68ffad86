// Copying paragraphs, chains and stories within one document or into
// another, with every index inside remapped into the target document.
#pragma once
#include <cstdint>

struct Document;
struct Paragraph;
struct Story;

// Copy options.
constexpr uint32_t kCopyClearNamedItems = 0x001;  // type-9 records get payload unit 2 = 0
constexpr uint32_t kCopySkipObjectParagraphs = 0x002;
constexpr uint32_t kCopyNoPageFormat = 0x004;
constexpr uint32_t kCopyNoSectionStart = 0x008;
constexpr uint32_t kCopyNoSentinel = 0x010;
// The copied record stays in the text, but its fifth payload unit is set to 0 instead of receiving
// a new number.
constexpr uint32_t kCopyDropBookmarks = 0x020;
// The copied note mark ends up without a note object.
constexpr uint32_t kCopyShareNoteObjects = 0x040;
// Takes effect only when source and target are the same document; otherwise the section is copied.
constexpr uint32_t kCopyShareSections = 0x080;
constexpr uint32_t kCopyClearOutlineMark = 0x100;

Paragraph* CopyParagraph(Document* target, Document* source, const Paragraph* para, uint32_t options);
// lastCopy may be null; it receives null when the copy fails.
Paragraph* CopyParagraphRange(Document* target, Document* source, const Paragraph* first, const Paragraph* last,
                              Paragraph** lastCopy, uint32_t options);
Story* CopyStory(Document* target, int kind, void* owner, Document* source, const Story* story, int copyParagraphs,
                 uint32_t options);
int CopyParagraphEscapes(Document* source, Document* target, Paragraph* copy, uint32_t options);
// Needed only between different documents, after CopyParagraphEscapes; 0 means that the copy
// should be freed.
int RemapParagraphFormats(Document* source, Document* target, Paragraph* copy);
int CopyCharFormatToDocument(Document* source, Document* target, int index);
int CopyParaFormatToDocument(Document* source, Document* target, int index);
int CopyParagraphStyleToDocument(Document* source, Document* target, int index);
int CopyCharStyleToDocument(Document* source, Document* target, int index);
