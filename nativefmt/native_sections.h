// Readers of the page structure of a native document: the section table
// with each section's header/footer frame sets, the page table and the
// note settings; and the merge of the guides that files before 3.10 kept
// per page into the frame sets of their sections.
#pragma once
#include <cstdint>

struct Document;
struct FileObject;
struct HeaderFooterSet;
struct Section;
struct PageTableEntry;

int32_t ReadSections(Document* doc, int32_t count, FileObject* file, const wchar_t* path);
int32_t ReadSectionRecord(FileObject* file, Document* doc, Section* section, int32_t index, const wchar_t* path);
// A counted 16-bit list (count, then the values) from the document heap, or
// null on failure.
int16_t* ReadGuideList(Document* doc, int32_t count, FileObject* file);
// The new page table, or null; the caller installs it.
PageTableEntry* ReadPageTable(Document* doc, int32_t count, FileObject* file, const wchar_t* path);
// One entry of the page table: the 28-byte form from 3.10 on, the older
// form with its page's objects and guides before (page = its index).
int32_t ReadPageEntry(Document* doc, PageTableEntry* entry, FileObject* file);
int32_t ReadOldPageEntry(Document* doc, int32_t page, PageTableEntry* entry, FileObject* file, const wchar_t* path);
int32_t ReadNoteSettings(Document* doc, int32_t noteCount, FileObject* file);
// Files before 3.10: the frames of the body layer that named each other as
// next and previous (by object number) become chains sharing the head's
// story; a frame without story or predecessor gets an empty one. 1.
int32_t LinkOldFrameChains(Document* doc);

// Stored size of one section record and one page-table entry.
int32_t SectionStoredSize(int32_t version);
int32_t PageEntryStoredSize(int32_t version);

// After all records of a file before 3.10: the guides of each page go into
// the frame set of the section in force there; the per-page lists are freed.
void MergeOldPageGuides(Document* doc);
// Drops the per-page guides of a load that did not finish.
void ForgetOldPageGuides(Document* doc);
