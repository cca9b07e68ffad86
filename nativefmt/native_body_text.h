// The body-text record: a story's paragraphs with their texts and runs,
// the paragraph offset table and the story's stored page records; and the
// repair options that salvage text from damaged files.
#pragma once
#include <cstdint>

struct Document;
struct FileObject;
struct Paragraph;
struct Story;

constexpr int32_t kParagraphChunkEntries = 16128;
constexpr int32_t kParagraphChunks = 4;

// Repair option bits (an integer setting of the program section).
constexpr uint32_t kRepairDropFailedObjects = 0x01;
constexpr uint32_t kRepairNotesWithoutObjects = 0x02;
constexpr uint32_t kRepairObjectsAsText = 0x04;
constexpr uint32_t kRepairFieldsAsText = 0x08;
constexpr uint32_t kRepairDumpText = 0x10;
uint32_t GetRepairOptions();
// Tests and the settings loader set it; -1 reads the setting again.
void SetRepairOptions(int32_t options);

int32_t ReadBodyText(Document* doc, Story* story, uint16_t kindFlags, void* owner, FileObject* file,
                     const wchar_t* path);
// The on-demand variant: with an offset table only paragraphs 0 and 1 are
// read, the table and count stay in the document and it is marked for
// reading on demand (ReadNextStoredParagraph) while more are stored.
int32_t ReadBodyTextLazily(Document* doc, Story* story, uint16_t kindFlags, void* owner, FileObject* file,
                           const wchar_t* path);
// The body paragraph stored after `para` (the last one read), read from
// the document's open file and linked behind it; null at the end of what
// is stored or when it can't be read, which ends reading on demand.
Paragraph* ReadNextStoredParagraph(Story* story, Paragraph* para);
// Whether the body of a read-only file not loaded as a copy is read on
// demand (off unless asked).
void SetNativeReadOnDemand(bool onDemand);
bool NativeReadsOnDemand();
// While paragraphs are read lazily (objects then enter no document lists).
bool NativeReadingLazily();
Paragraph* ReadParagraph(Story* story, Paragraph* previous, int32_t index, FileObject* file, const wchar_t* path);
// The objects of a paragraph just read: one for an object paragraph, else
// one per object item and one per note mark that holds its note.
int32_t ReadParagraphObjects(Story* story, Paragraph* para, FileObject* file, const wchar_t* path);
constexpr uint16_t kFieldTypeNoteMark = 10;
constexpr uint16_t kFieldTypeBookmark = 11;
// The number of notes the note settings announce (from 3.10): marks with
// a list index below it enter their notes into the placed-note list.
void SetPlacedNoteSlots(int32_t count);
// Escapes of files before 3.17 in their current form: old language
// instructions, note marks' object references, old calculation fields and
// field records one unit off their length.
void ConvertOldTextEscapes(Document* doc, Paragraph* para);
// In a document loaded as a copy, date fields (type 2) that show a time of
// the document take the time of loading; 1.
constexpr uint16_t kFieldTypeDate = 2;
int32_t RefreshCopiedDateFields(Document* doc, Paragraph* para);
int32_t ReadStoryPages(Document* doc, Story* story, int32_t count, FileObject* file);
// The compact form: UTF-8 with the escapes as their UTF-16 bytes. The
// number of units written, at most `decodedLength`; -1 when damaged.
// In a byte-swapped file a field record's count is stored swapped.
int32_t ExpandCompactText(const uint8_t* stored, int32_t storedBytes, uint16_t* out, int32_t decodedLength,
                          bool swapped);
// The fonts that choose the code page of 8-bit text: the document's font
// table and the font of the paragraph's own format (-1: none).
struct NativeTextFonts {
    const Document* doc;
    int32_t startFont;
};
// Format-instruction id of the western font.
constexpr uint16_t kInstructionFont = 1;
// 8-bit text with 8-bit escapes widened; the number of units, counted
// only when out is null. Characters are converted in the code page of the
// current font's character set (the ANSI code page without fonts).
int32_t WidenAnsiText(const uint8_t* text, int32_t length, uint16_t* out, int32_t capacity, int32_t version,
                      bool swapped, const NativeTextFonts* fonts = nullptr);
