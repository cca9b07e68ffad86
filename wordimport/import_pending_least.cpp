// What the Word import does for the parts of a document it does not read
// yet. Numbering: Word 6/95 outline numbering, list overrides and
// numbering revisions are not read. The view, zoom and protection settings
// keep the document's defaults. Note, comment, picture, object and shape
// characters add nothing. Positioned paragraphs and tables stay in the text
// flow; tracked changes of table rows are not kept. First-page headers and
// footers are left out. Protected documents are refused with their message.
#include "dialogs/message_box.h"
#include "shell/language_file.h"
#include "wordimport/word_importer.h"

namespace {
constexpr uint32_t kTextProtected = TEXT_ID(16969);
constexpr uint32_t kTextWordTitle = TEXT_ID(19184);
}  // namespace

int FinishPendingImport(WordImporter*) { return 1; }

int ImportProtectedDocument(WordImporter*) {
    ShowMessageBox(nullptr, kTextProtected, kTextWordTitle, MB_OK | MB_ICONSTOP);
    return kWordImportProtected;
}
