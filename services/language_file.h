// Texts, string lists, blobs and the positioned reading of the other
// resources of the language resource file ("<program>_us.dwr" and the
// like). One file is current at a time; it is read into memory once.
#pragma once
#include <windows.h>

#include <cstdint>

// TEXT_ID and LIST_ID, which mark ids outside reader calls.
#include "base/text_ids.h"

// Resource types of the file.
enum LanguageResourceType {
    kResDialogItems = 1,
    kResBlob = 2,
    kResStringList = 3,
    kResDialogWindow = 4,
    kResMenu = 5,
    kResString = 8,
    kResToolStrip = 9,
};

// Every file of this build holds this text under kBuildCheckTextId.
constexpr uint32_t kBuildCheckTextId = TEXT_ID(18445);
// Shown when a language chosen by the user can't be loaded.
constexpr uint32_t kLanguageNotLoadedTextId = TEXT_ID(18464);
// The built-in colours, one "model red green blue name" line each.
constexpr uint32_t kBuiltInColourListId = LIST_ID(15602);
#define QLV_BUILD_CHECK_TEXT L"454"

// Copies text `id` into the buffer (at most capacity - 1 characters and a
// terminator); the text's length, or 0 when the file has no such text
// (the buffer is then left as it was).
int GetLanguageString(uint32_t id, wchar_t* buffer, int capacity);
// Part 0 is the text before a single '|', part 1 the text after it.
int GetLanguageStringPart(uint32_t id, wchar_t* buffer, int capacity, int part);
// One block: `count` pointers to UTF-16 strings followed by the strings.
void* LoadLanguageStringList(uint32_t id, int* count);
void FreeLanguageStringList(void* block);
// The bytes of blob `id`, their count stored through `length` when given.
void* LoadLanguageBlob(uint32_t id, uint32_t* length);

void BuildLanguageResourcePath(int languageId, wchar_t* path);
int OpenLanguageResourceFile(int languageId, const wchar_t* expectedCheck, uint32_t checkId);
int LoadLanguageResources(const wchar_t* expectedCheck, uint32_t checkId);
int LoadLanguageResourcesOrFail(int languageId, const wchar_t* expectedCheck, uint32_t checkId);
void FreeLanguageResources();
void ResetLanguageStringCache();
// The path of the file last tried.
const wchar_t* GetLanguageResourcePath();

// Positioned reading for the readers of templates, menus and tool strips:
// open, seek to a resource, read, close. Reads past the end of the file
// fail and move nothing.
using LanguageFileHandle = HANDLE;
LanguageFileHandle OpenLanguageFile();
void CloseLanguageFile(LanguageFileHandle handle);
int SeekLanguageResource(LanguageFileHandle handle, uint32_t id, int type);
int ReadLanguageFile(LanguageFileHandle handle, void* target, uint32_t count);

// With 0 the file is never held in memory and every read goes to the file,
// as when memory for the image runs out.
void SetLanguageFileImageAllowed(int allowed);
