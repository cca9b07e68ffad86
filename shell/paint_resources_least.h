// The header/footer set lookups of pages, until the shell's own versions
// exist. The painting resources it once held are the start-up stage's
// (shell/painting_resources.h), included here for the painters that still
// include this header.
#pragma once

#include "shell/painting_resources.h"

struct Document;
struct HeaderFooterSet;
// The header/footer slot of a page (0 or 1 by the odd/even rule), -1 out of
// range.
int GetPageHeaderSlot(Document* doc, int page);
// The set that applies to a page; flag 2 gives none on a distinct first
// page. Null when there is none.
HeaderFooterSet* GetPageHeaderFooterSet(Document* doc, int page, int flag);
