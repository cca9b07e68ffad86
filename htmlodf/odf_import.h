// Reading an OpenDocument or OpenOffice.org text package (.odt, .ott,
// .sxw, .stw) into a document.
#pragma once
#include <cstdint>

struct Document;

// 1 when the package was read into the freshly reset document, 0 when it
// was not (not a zip package, no content, damaged XML or package).
int ImportOpenDocument(Document* doc, const wchar_t* path);
