// The one check that every link from a document passes before its file is
// opened: links are paths written by whoever made the document.
#pragma once

// Copies the path with "/" turned into "\" into `out` (capacity in
// characters) and reports whether it may be opened: a full path on a
// drive letter, or on the server share that `documentPath` itself is on
// (null: no share allowed); never a "\\.\" or "\\?\" path, a device name
// (CON, PRN, AUX, NUL, COM1-9, LPT1-9, CONIN$, CONOUT$) in any part, or a
// stream suffix.
bool CheckLinkedPicturePath(const wchar_t* path, const wchar_t* documentPath, wchar_t* out, int capacity);
// The checked path opened for reading is a disk file (not a directory,
// pipe or device).
bool IsLinkedPathDiskFile(const wchar_t* checkedPath);
// The share a link may use besides drive letters: the one its document
// came from. Set by whoever opens the document's links (null: none).
void SetLinkDocumentPath(const wchar_t* documentPath);
const wchar_t* GetLinkDocumentPath();
