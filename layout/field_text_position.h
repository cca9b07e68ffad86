// What page-dependent field texts read of the layout: the page and section
// being laid out, the total page count of the last complete layout and the
// section page values.
#pragma once

struct Document;

void SetLayoutPosition(Document* doc, int pageIndex, int sectionIndex);
void GetLayoutPosition(const Document* doc, int* pageIndex, int* sectionIndex);
// The total page count of the last complete layout (at least the document's
// page count).
void SetTotalPageCount(Document* doc, int count);
int GetTotalPageCount(const Document* doc);
