// Undo records of the mail-merge data source (kind 11): the source's path,
// its type and the document's data-source bit, exchanged with the
// document's each time the record is applied.
#pragma once
#include <cstdint>

#include "docmodel/undo_records.h"

// Bit of the document's option word: the document has a data source.
constexpr uint16_t kDocHasDataSource = 0x0200;

struct DataSourceUndo {
    UndoRecord header;
    wchar_t path[261];
    int16_t value;  // the source's type
    uint16_t bit;   // 0 or kDocHasDataSource
};

// Records the document's data source before it changes and commits the
// record; 1, or 0 without memory.
int RecordDataSourceUndo(Document* doc, int name);
int ApplyDataSourceUndo(View* view, UndoRecord* record, int state);
