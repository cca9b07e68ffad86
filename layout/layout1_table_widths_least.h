// The width pass of a table in a line, until the table layout gives cells
// their widths from the line's paragraph format.
#pragma once

struct Document;
struct Table;

// Lays the table's cells out for `width` units of room.
void LayoutTableWidths(Document* doc, Table* table, int paraFormat, int width);
