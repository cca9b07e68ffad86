#include "wordimport/word_export.h"

#include <windows.h>

#include "base/base_hooks.h"
#include "nativefmt/document_protection.h"
#include "shell/services/language_file.h"
#include "wordimport/word_importer.h"

int WordImporter::Export(Document*, const wchar_t*, int) { return 0; }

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
