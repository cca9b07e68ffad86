// What the Word import does for the parts of a document it does not read
// yet, until pictures, drawing objects, Office Drawing and OLE objects are
// read. Pictures, OLE objects and shape-field shapes keep their place as
// drawing items of their computed size whose drawing stays empty; the
// anchors of floating shapes are kept, but the shapes, text-box texts,
// Word 6/95 drawings and horizontal rules add nothing. Numbering: Word 6/95
// outline numbering and numbering revisions are not read. Tracked changes
// of table rows are not kept.
#include "wordimport/word_importer.h"

int FinishPendingImport(WordImporter*) { return 1; }
