// Tables stored in native documents: header, page fragments, rows, cells
// and cell stories in every stored form, the borders of the oldest files
// turned into cell formats, and tables nested in cells (which only files
// before 3.10 hold) taken out of their cells.
#pragma once
#include <cstdint>

#include "services/language_file.h"

struct Document;
struct FileObject;
struct Table;

constexpr uint32_t kTextNativeBadCell = TEXT_ID(16157);

// Kind 1 for a table object, 2 for a nested table; null on failure (what
// was read is freed).
Table* ReadTable(Document* doc, int32_t kind, void* owner, FileObject* file, const wchar_t* path);
// No table stays nested in a cell afterwards: each becomes a table object
// in the cell's story.
void FlattenNestedTables(Document* doc, Table* table);
