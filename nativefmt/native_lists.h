// Readers of the settings, list and reference records of a native
// document whose contents the document holds: the colour list, the
// document settings of the saving program, the document flags and
// counters, change tracking with the tracked changes, the authors and the
// mail-merge settings.
#pragma once
#include <cstdint>

struct Document;
struct FileObject;
struct Comment;

int32_t ReadColourList(Document* doc, int32_t parameter, FileObject* file);
int32_t ReadDocumentSettings(Document* doc, FileObject* file);
int32_t ReadDocumentFlags(Document* doc, FileObject* file);
int32_t ReadChangeTracking(Document* doc, FileObject* file, const wchar_t* path);
// One tracked change, stored at index (nothing when its present flag is 0).
int32_t ReadRevisionEntry(Document* doc, int32_t index, FileObject* file, const wchar_t* path);
int32_t ReadAuthors(Document* doc, FileObject* file);
// Record 22 from 3.10: the bookmark table, its entries placed by the body.
int32_t ReadBookmarks(Document* doc, int32_t count, FileObject* file);
// Record 23: title, subject, author, keywords and comments.
int32_t ReadSummary(Document* doc, int32_t parameter, FileObject* file);
// Record 19: the texts of the document's string list (the entries of the
// old list of files before 3.10 that carry a text).
int32_t ReadStringList(Document* doc, FileObject* file);
// The string list of files before 3.10, one entry at a time.
int32_t ReadOldStringList(Document* doc, FileObject* file);
int32_t ReadOldStringEntry(Document* doc, FileObject* file);
// Record 40 (from 3.12): the comment display settings and the comments.
int32_t ReadComments(Document* doc, FileObject* file);
// One stored comment; 0 when the file ends inside it.
int32_t ReadComment(Document* doc, Comment* comment, FileObject* file);
int32_t ReadMergeSettings(Document* doc, int32_t parameter, FileObject* file);

// The word of record 33 that names the program which saved the file (low
// 16 bits its version number); 0 until that record is read in this load.
uint32_t GetSavingProgramWord();
// The 16-bit mask of the stored reservation text (record 33).
uint16_t NativeReservationMask();
void ResetSavingProgramWord();

// Bit of the saving-program word: colour entries were written 2 bytes short.
constexpr uint32_t kSavedShortColourEntries = 0x10000;
