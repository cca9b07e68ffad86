// What the Word import does for the parts of a document it does not read
// yet. The drawings of the main text are read (pictures, rectangles and
// ellipses); lines, groups, the shapes of headers and footers, text-box
// texts, Word 6/95 drawings and horizontal rules add nothing. Numbering:
// Word 6/95 outline numbering and numbering revisions are not read.
// Tracked changes of table rows are not kept.
#include "wordimport/word_drawing_import.h"
#include "wordimport/word_importer.h"

int FinishPendingImport(WordImporter* im) {
    ImportDrawings(im);
    return 1;
}
