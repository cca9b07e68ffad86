#include "wordimport/word_export.h"

#include <windows.h>

#include "base/base_hooks.h"
#include "base/files_by_name.h"
#include "nativefmt/document_protection.h"
#include "shell/services/language_file.h"
#include "wordimport/word_export_document.h"
#include "wordimport/word_importer.h"

int WordImporter::Export(Document* source, const wchar_t* targetPath, int targetVersion) {
    if (!source || !targetPath) return 0;
    const int written = WriteWordDocumentFile(this, source, targetPath, targetVersion);
    // A file that was not written whole is not left behind.
    if (!written) RemoveFile(targetPath);
    return written;
}

int ExportWordDocument(Document* doc, const wchar_t* path, int documentType) {
    if (!doc) return 0;
    int result;
    {
        WordImporter writer;
        result = writer.Export(doc, path, documentType == 13 ? 7 : documentType == 2 ? 9 : 11);
    }
    const DocumentProtection* protection = GetDocumentProtection(doc);
    if (protection && (HasOpenPassword(protection) || HasModifyPassword(protection)))
        BaseMessageBox(nullptr, TEXT_ID(17118), TEXT_ID(1011), MB_ICONEXCLAMATION);
    return result;
}
