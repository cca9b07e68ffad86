// The reader of delimited text sources (types 3, 4, 64 and 65): one record
// per line, fields split by a separator, the first line holding the field
// names. The file is read through a block buffer; the start of every line
// is noted while the open counts them, so that a record reached by its
// number costs one seek, and a merge that asks for record after record
// reads the file once.
#pragma once
#include <cstdint>

#include "datasources/data_source.h"

int OpenTextSource(DataSource* source, int type);
void CloseTextSource(DataSource* source);
int GoToTextRecord(DataSource* source, int mode);
int NextTextRecord(DataSource* source);
// At most size - 1 characters and a terminator; the length copied.
int GetTextFieldText(DataSource* source, DataFieldKey field, wchar_t* buffer, int size);
// The length + 1, 0 for a field without text, -1 for an index outside the
// fields.
int GetTextFieldLength(DataSource* source, DataFieldKey field);
void ForEachTextField(DataSource* source, DataFieldCallback callback, void* context, int record);
