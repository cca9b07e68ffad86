// What the Word import does for the parts of a document it does not read
// yet. Numbering: Word 6/95 outline numbering, literal labels, list
// overrides and numbering revisions are not read. Fields show their stored
// result. The view, zoom and protection settings and the closing passes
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

int ImportPendingFieldCharacter(WordImporter* im, uint16_t character) {
    // The count of open fields still in their instruction decides whether
    // text is shown, so deep nesting costs nothing per character.
    switch (character) {
    case 19:
        im->fieldStack.push_back(0);
        ++im->openInstructions;
        break;
    case 20:
        if (!im->fieldStack.empty() && !im->fieldStack.back()) {
            im->fieldStack.back() = 1;
            --im->openInstructions;
        }
        break;
    case 21:
        if (!im->fieldStack.empty()) {
            if (!im->fieldStack.back()) --im->openInstructions;
            im->fieldStack.pop_back();
        }
        break;
    default: break;
    }
    im->skipFieldText = im->openInstructions > 0;
    return 1;
}
