// What the Word import does after the text for the parts of a document it
// reads only in part. The drawings are read (pictures, shapes, lines and
// groups of the main text, headers and footers, placed by their anchors and
// position properties, text wrapped round them), then the texts of the
// text boxes go into their frames, chains flowing through their frames.
// Horizontal rules add nothing, and floating OLE objects show only their
// picture.
#include "wordimport/word_drawing_import.h"
#include "wordformat/word_fib_reader.h"
#include "wordimport/word_importer.h"
#include "wordimport/word_text_boxes.h"

int FinishPendingImport(WordImporter* im) {
    ImportDrawings(im);
    if (!ImportTextBoxTexts(im, kWordStoryTextBoxes)) return 0;
    return ImportTextBoxTexts(im, kWordStoryHeaderTextBoxes);
}
