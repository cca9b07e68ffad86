// What the Word import does for the parts of a document it does not read
// yet. The drawings are read (pictures, shapes, lines and groups of the
// main text, headers and footers, placed by their anchors and position
// properties, text wrapped round them); text-box texts and their chains,
// Word 6/95 drawings and horizontal rules add nothing, and floating OLE
// objects show only their picture.
#include "wordimport/word_drawing_import.h"
#include "wordimport/word_importer.h"

int FinishPendingImport(WordImporter* im) {
    ImportDrawings(im);
    return 1;
}
