#include "wordimport/word_export.h"

#include <windows.h>

#include "base/base_hooks.h"
#include "docmodel/document.h"
#include "docmodel/view_notifications.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_page.h"
#include "nativefmt/document_protection.h"
#include "services/language_file.h"
#include "wordimport/word_importer.h"

// The export entry's document writer writes nothing: no command saves as
// Word, and the whole-document writer (WriteWordDocumentFile) is a library
// operation of its own.
int WordImporter::Export(Document*, const wchar_t*, int) {
    return 0;
}

int HasMarkedObject(const Document* doc) {
    const DrawingPage* layer = doc ? doc->objectLayer : nullptr;
    for (int32_t i = 0; layer && i < layer->count; ++i)
        if (layer->objects[i] && (layer->objects[i]->flags & 0x40)) return 1;
    return 0;
}

int WordVersionForDocumentType(int documentType) { return documentType == 13 ? 7 : documentType == 2 ? 9 : 11; }

int ExportWordDocument(Document* doc, const wchar_t* path, int documentType) {
    if (!doc) return 0;
    // A marked drawing object is written as normal view lays it out.
    const int mode = doc->viewMode;
    bool switched = false;
    if (mode != 0 && HasMarkedObject(doc) && doc->firstView) {
        GetViewNotifications().setViewMode(doc->firstView, 0);
        switched = doc->viewMode != mode;
    }
    int result;
    {
        WordImporter writer;
        result = writer.Export(doc, path, WordVersionForDocumentType(documentType));
    }
    if (switched) GetViewNotifications().setViewMode(doc->firstView, mode);
    const DocumentProtection* protection = GetDocumentProtection(doc);
    if (protection && (HasOpenPassword(protection) || HasModifyPassword(protection)))
        BaseMessageBox(nullptr, TEXT_ID(17118), TEXT_ID(1011), MB_ICONEXCLAMATION);
    return result;
}
