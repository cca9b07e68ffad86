// Temporary picture files: the pictures that a document file holds inside
// it, copied out into files of their own for the picture readers.
#pragma once
#include <cstdint>

// A temporary file name with the prefix "~QLPIC", reserved but not created;
// 1 when made.
int MakeTempPictureName(wchar_t* out);
// Copies length bytes from offset of the file that path names into a new
// temporary picture file; 0 on success (path then names the new file, of
// at most 260 characters), else the text id of the failure: 16143 the
// file cannot be opened, 16169 no temporary file, 16170 the bytes cannot
// be copied (also for a range past the file's end); no file stays behind.
int ExtractToTempPicture(wchar_t* path, int32_t offset, int32_t length);
