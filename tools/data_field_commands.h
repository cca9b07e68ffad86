// The mail-merge commands of a view: inserting data and database fields,
// the record number shown in the tool strip and stepping it, and going to
// the next or previous database field.
#pragma once
#include <cstdint>

#include "services/language_file.h"

struct Document;
struct View;

constexpr uint32_t kTextInsertDatabaseField = TEXT_ID(17077);  // the undo name

// The tool-strip control that shows the record number.
constexpr int kRecordNumberControl = 6038;

int InsertDataField(View* view, int fieldIndex, int capacity, int flagByte);
int InsertDatabaseField(View* view, const wchar_t* name);
void ShowRecordNumber(Document* doc);
int StepRecordNumber(View* view, int how);
// names: a NUL-separated list ended by an empty name.
int GoToDatabaseField(View* view, int backward, const wchar_t* names, uint32_t message);
