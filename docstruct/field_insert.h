// Commands that insert a field record at a view's cursor with the view's
// current character format, as one editing step. Each returns 1 when the
// record was inserted, else 0.
#pragma once

struct View;

int InsertPageNumberField(View* view, int kind, int style);
int InsertPageCountField(View* view, int subtype);
int InsertDocumentInfoField(View* view, int subtype);
int InsertUserInfoField(View* view, int subtype);
int InsertFileNameField(View* view, int subtype);
int InsertNumberedItemField(View* view, int selector);
int InsertDateTimeField(View* view, const wchar_t* picture, int kind, int script);
int InsertMergeInfoField(View* view, int subtype);
// Stores the document's current page count as the count.
int InsertNumberField(View* view, int kind, int style);
// 0 page number, 1 total pages, 2 date in the locale's order, 3 time; other
// values insert nothing (and give 0).
int InsertQuickField(View* view, int which);
