/*
 * Copies a byte range of one file into a temporary file of its own. The path buffer brings the
 * source name in and takes the new name out only once the copy has succeeded, so after a failure
 * it still names the source.
 */
#include "view/temp_picture_files.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "base/file_layer.h"
#include "base/paths.h"
#include "nativefmt/native_reader.h"
#include "pictures/linked_pictures.h"
#include "services/language_file.h"

int MakeTempPictureName(wchar_t* out) {
    if (!MakeTempFileName(L"~QLPIC", out)) return 0;
    // Only the name is kept: the file itself comes later.
    DeleteFileW(out);
    return 1;
}

int ExtractToTempPicture(wchar_t* path, int32_t offset, int32_t length) {
    FileObject* source = FileOpen(path, L"rb");
    if (!source) return TEXT_ID(16143);
    const int32_t size = GetFileObjectSize(source);
    // A range past the end cannot be copied: nothing is made.
    if (offset < 0 || length < 0 || size < 0 || offset > size || length > size - offset) {
        FileClose(source);
        return TEXT_ID(16170);
    }
    wchar_t name[MAX_PATH + 16];
    if (!MakeTempPictureName(name)) {
        FileClose(source);
        return TEXT_ID(16169);
    }
    FileObject* target = FileOpen(name, L"wb");
    if (!target) {
        FileClose(source);
        return TEXT_ID(16169);
    }
    bool ok = FileSeek(source, offset, SEEK_SET) == 0 && (length == 0 || CopyStreamBytes(source, target, length) == 1);
    FileClose(source);
    // A failed close counts as a failed copy, and the target is closed before the delete below.
    if (FileClose(target) != 0) ok = false;
    if (!ok) {
        DeleteFileW(name);
        return TEXT_ID(16170);
    }
    // wcsncpy adds no terminator when the name fills all 260 units, so the next line sets one;
    // path must hold 261 units.
    wcsncpy(path, name, 260);
    path[260] = 0;
    AddLinkedPictureName(path);
    return 0;
}
