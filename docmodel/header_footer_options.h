// The header and footer dialog's options are the document's drawing grid
// fields; these read and store them as one value for the dialog and its
// undo step.
#pragma once
#include "docmodel/document.h"

Document::HeaderFooterOptions GetHeaderFooterOptions(const Document* doc);
void SetHeaderFooterOptions(Document* doc, const Document::HeaderFooterOptions& options);
