#include "tests/support/zip_package.h"

#include <windows.h>

#include "htmlodf/odf_zip.h"
#include "minizip/zip.h"
// After zip.h: it needs the file-function types.
#include "minizip/iowin32.h"

bool WriteZipPackage(const std::wstring& path, const std::vector<ZipMember>& members) {
    zlib_filefunc64_def functions;
    fill_win32_filefunc64W(&functions);
    zipFile zip = zipOpen2_64(path.c_str(), APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip) return false;
    bool ok = true;
    for (const ZipMember& m : members) {
        zip_fileinfo info{};
        info.dosDate = 0x5CA16000;  // 2026-05-01 12:00
        if (zipOpenNewFileInZip(zip, m.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, m.level ? Z_DEFLATED : 0,
                                m.level) != ZIP_OK) {
            ok = false;
            break;
        }
        if (!m.data.empty()) ok = zipWriteInFileInZip(zip, m.data.data(), unsigned(m.data.size())) == ZIP_OK && ok;
        ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

int ExtractZipArchive(const wchar_t* package, const wchar_t* folder, const char* const* wanted) {
    if (!package || !folder) return 0;
    ZipPackage open;
    if (!OpenZipPackage(package, &open)) return 0;
    const int result = ExtractZipEntries(&open, folder, wanted);
    CloseZipPackage(&open);
    return result;
}
