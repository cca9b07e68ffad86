// Deleting one file or one empty folder, and only that item: never what a
// link, junction or redirected path leads to.
//
// Under Wine a Unix symlink is not a reparse point for files, and deleting
// one by path (DeleteFileA, remove, even a reparse-point open with
// delete-on-close) deletes its target and leaves the link. So the item is
// opened once, its final path must be the full path asked and it must carry
// no reparse attribute, and it is deleted through that same handle. A link
// therefore stays, and nothing behind it is touched.
#pragma once

#include <string>

enum class ItemResult {
  kAbsent,   // there was nothing to delete
  kRemoved,  // it existed and is gone
  kStayed,   // it exists still: refused, in use, not empty, protected
};

enum class ItemKind { kFile, kFolder };

// Full path of `path` (GetFullPathNameA); empty when it can't be formed.
std::string FullPathOf(const std::string& path);

// True when `path` names an existing item of `kind` whose final path is
// its own full path and which is no reparse point.
bool IsPlainItem(const std::string& path, ItemKind kind);

// Deletes a file, or removes a folder only when it is empty.
ItemResult DeleteItemChecked(const std::string& path, ItemKind kind);

// True for "X:\..." (a drive letter, a colon and a backslash).
bool IsLocalDrivePath(const std::string& path);

// Case-insensitive comparison as file names compare.
bool SamePath(const std::string& a, const std::string& b);
