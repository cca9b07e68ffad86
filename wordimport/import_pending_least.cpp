// What the Word import does for the parts of a document it does not read
// yet. Numbering: Word 6/95 outline numbering, list overrides and
// numbering revisions are not read. The view, zoom and protection settings
// keep the document's defaults. Note, comment, picture, object and shape
// characters add nothing. Positioned paragraphs and tables stay in the text
// flow; tracked changes of table rows are not kept. First-page headers and
// footers are left out.
#include "wordimport/word_importer.h"

int FinishPendingImport(WordImporter*) { return 1; }
