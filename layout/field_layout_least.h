// The least of layout that fields need before the real layout exists: the
// page and section being laid out, the total page count of the last
// complete layout, the section page values, the dispatcher that asks a
// field record for its text by type, and the field update of a document.
#pragma once
#include <cstdint>

struct Document;
struct Story;
struct Paragraph;
struct CharFormat;

void SetLayoutPosition(Document* doc, int pageIndex, int sectionIndex);
void GetLayoutPosition(const Document* doc, int* pageIndex, int* sectionIndex);
// The total page count of the last complete layout (at least the document's
// page count).
void SetTotalPageCount(Document* doc, int count);
int GetTotalPageCount(const Document* doc);
int SetSectionPageValue(Document* doc, int section, int value);

// Modes of GetFieldText.
constexpr int kFieldModeRemoveMarkers = 0;
constexpr int kFieldModeUpdate = 1;
constexpr int kFieldModeLayout = 2;
constexpr int kFieldModeRefresh = 3;
constexpr int kFieldModePage = 4;
constexpr int kFieldModeCurrent = 6;

// The text of the sound field record that starts at `record` inside the
// paragraph, recomputed as the mode asks; null for records without text.
// *removal is set when the record should be removed from the text (merge
// markup and markers in mode 0 while the document asks for it).
const wchar_t* GetFieldText(Story* story, Paragraph* para, uint16_t* record, const CharFormat* format, int mode,
                            int* removal);

// Evaluates every calculation field of the document in order with
// assignments only (after clearing the variables), then recomputes the
// texts of every field; the number of fields met.
int UpdateFields(Document* doc);
// After pagination: every total-pages field gets the page count and is
// evaluated again; the number of fields changed.
int RefreshPageDependentFields(Document* doc);
