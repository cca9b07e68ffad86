// Helpers of the mail-merge tests: a document given the names and the
// loaded values of a data source without opening one.
#pragma once

struct Document;

struct MergeFieldFixture {
    const wchar_t* name;
    const wchar_t* value;
    int kind;                       // kind of DataField
    const wchar_t* raw = nullptr;   // a date's raw form
};

// Replaces the document's field names and DataField list.
void GiveMergeRecord(Document* doc, const MergeFieldFixture* fields, int count);
