// Folder search in the manner of find-first/find-next: one caller-owned
// record carries the search and each call fills it with the next entry.
// Every FindFirstEntry must be followed by EndFind on the same record.
#pragma once
#include <cstdint>

// DOS attribute bits of an entry.
constexpr uint32_t kDosReadOnly = 1;
constexpr uint32_t kDosHidden = 2;
constexpr uint32_t kDosSystem = 4;
constexpr uint32_t kDosFolder = 0x10;
constexpr uint32_t kDosArchive = 0x20;

struct FolderSearch {
    uint32_t size;        // low 32 bits of the entry's size
    uint32_t attributes;  // DOS bits
    uint16_t time;        // DOS time of the last write, local
    uint16_t date;        // DOS date of the last write, local
    wchar_t name[256];
    void* handle;         // system search handle, null when done
    uint32_t mask;
    wchar_t pattern[261];
    wchar_t savedFolder[261];
};

int FindFirstEntry(const wchar_t* path, FolderSearch* search, uint32_t mask);
int FindNextEntry(FolderSearch* search);
void EndFind(FolderSearch* search);
int MatchWildcardName(const wchar_t* pattern, const wchar_t* name);
int AttributesMatch(uint32_t mask, uint32_t attributes);
