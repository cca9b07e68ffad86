/*
 * Gathers the program's detection and import functions in one constant table and passes its
 * address to the load dispatch.
 */
#include "shell/builtin_readers.h"

#include "htmlodf/html_import.h"
#include "htmlodf/odf_import.h"
#include "nativefmt/load_dispatch.h"
#include "rtf/pocketink/pocket_ink_import.h"
#include "rtf/reader/rtf_import.h"
#include "rtf/text/plain_text_import.h"
#include "wordimport/word_import_entry.h"

namespace {

// The entries are positional, so their order must follow the fields of ForeignReaders.
const ForeignReaders kBuiltReaders = {DetectWordVersion, ImportWordDocument, ImportRtf, ImportOpenDocument, ReadHtml,
                                      ImportPocketWordInk, ImportPlainText, ImportRawText};

}  // namespace

void InstallBuiltInReaders() { SetBuiltInReaders(&kBuiltReaders); }
