/*
 * Gives a field record its display text and decides, from the mode and the document's options,
 * whether that text is computed again or read as stored. GetFieldText is the hub: it checks the
 * record, then hands it to the text function of its type with a recompute flag. The layout
 * position, total page count and section page values are kept in the document's field data through
 * the small setters here. UpdateFields goes over all fields twice, first for the assignments in
 * formulas, then for the texts. RefreshPageDependentFields is the cheaper step once pages are
 * counted, as it touches total-pages fields only.
 */
#include "layout/field_layout_least.h"

#include <cwchar>

#include "base/memory.h"
#include "base/string_functions.h"
#include "docmodel/document.h"
#include "docmodel/char_format.h"
#include "docmodel/document_fields_least.h"
#include "docmodel/story.h"
#include "docstruct/bookmark.h"
#include "docstruct/cross_reference.h"
#include "docstruct/field_evaluation.h"
#include "docstruct/field_record.h"
#include "docstruct/field_walk.h"
#include "docstruct/formula.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "layout/story_runs_least.h"
#include "shell/shell_text.h"

namespace {

// Run-time option of the document: fields recompute when the document is
// printed or merged rather than while laid out.
constexpr uint16_t kDocFieldsOnOutput = 0x8000;
// Option: merge markup and markers leave the text.
constexpr uint16_t kDocRemoveMergeMarkup = 0x0080;

// The formula's result is thrown away: the evaluation is done for the variables it assigns. Fields
// of other types are passed over.
int CalculateAssignments(Story* story, Paragraph*, int, uint16_t* record, void*) {
    if (FieldType(record) != kFieldCalculation) return 0;
    wchar_t expression[kCalcExpressionUnits];
    CopyWideText(expression, FieldTextAt(record, kCalcExpressionUnit), kCalcExpressionUnits);
    wchar_t ignored[kCalcResultUnits];
    EvaluateFormula(story->doc, story, expression, ignored, kCalcResultUnits, nullptr, kFormulaGeneralFormat,
                    kFormulaAssign);
    return 0;
}

// The text itself is not needed here, only the recomputing that layout mode brings. Every field
// met is counted, whether or not its text changed.
int RecomputeField(Story* story, Paragraph* para, int, uint16_t* record, void* count) {
    int removal = 0;
    GetFieldText(story, para, record, nullptr, kFieldModeLayout, &removal);
    ++*static_cast<int*>(count);
    return 0;
}

int RefreshTotalPages(Story* story, Paragraph* para, int, uint16_t* record, void* count) {
    if (FieldType(record) != kFieldTotalPages) return 0;
    const int total = GetTotalPageCount(story->doc);
    // A field that already holds the total is left alone and not counted, so the count tells how
    // many fields really changed.
    if (FieldWord(record, kPageNumberValueByte) == total) return 0;
    SetFieldWord(record, kPageNumberValueByte, total);
    GetNumberFieldText(story, record, para, true);
    ++*static_cast<int*>(count);
    return 0;
}

// A referring mark whose note is in neither note list gives the note the
// placement bits and its own place as the note's anchor.
void PlaceUnlistedNote(Story* story, Paragraph* para, uint16_t* record) {
    // Only a byte of exactly 1 passes here; marks with another value leave the note as it is.
    if (FieldByte(record, kNoteReferenceByte) != 1) return;
    Document* doc = story->doc;
    InlineObject* note = NoteOfMark(doc, record);
    // A note already in the placed or the pending list keeps its anchor and placement bits.
    if (!note || IndexOfPlacedNote(doc, note) >= 0 || IndexOfPendingNote(doc, note) >= 0) return;
    note->placementFlags |= kNotePlacementBits;
    // The record points into the paragraph's text, so the pointer difference is its offset in
    // units.
    const int offset = int(record - para->text);
    SetAnchor(note, ObjectItemAnchor{story, para, FindRunAtOffset(para, offset), offset});
}

}  // namespace

void SetLayoutPosition(Document* doc, int pageIndex, int sectionIndex) {
    if (DocumentFieldData* record = DocumentFields(doc)) {
        record->layoutPage = pageIndex;
        record->layoutSection = sectionIndex;
    }
}

void GetLayoutPosition(const Document* doc, int* pageIndex, int* sectionIndex) {
    // A document without field data reads as page 0 of section 0.
    const DocumentFieldData* record = FindDocumentFields(doc);
    *pageIndex = record ? record->layoutPage : 0;
    *sectionIndex = record ? record->layoutSection : 0;
}

void SetTotalPageCount(Document* doc, int count) {
    if (DocumentFieldData* record = DocumentFields(doc)) record->totalPageCount = count;
}

// The larger of the two counts wins. With 12 pages from the last layout and 14 in the document the
// result is 14; with 12 and 9 it stays 12. Without field data the document's own count is used.
int GetTotalPageCount(const Document* doc) {
    const DocumentFieldData* record = FindDocumentFields(doc);
    const int counted = record ? record->totalPageCount : 0;
    return counted > doc->pageCount ? counted : doc->pageCount;
}

// Returns 1 when the value was stored, and 0 for a section outside 0 to 0x7FFF, without field data
// or without memory.
int SetSectionPageValue(Document* doc, int section, int value) {
    DocumentFieldData* record = DocumentFields(doc);
    if (!record || section < 0 || section >= 0x8000) return 0;
    // The array grows to just hold the section. With 2 values held and section 5 asked for, it
    // grows to 6 entries of 2 bytes, 12 bytes in all; entries 2 to 5 are zeroed and entry 5 then
    // takes the value.
    if (section >= record->sectionPageValueCount) {
        const int count = section + 1;
        auto* grown = static_cast<int16_t*>(ReallocMem(record->sectionPageValues, uint32_t(count) * 2, 0));
        if (!grown) return 0;
        for (int i = record->sectionPageValueCount; i < count; ++i) grown[i] = 0;
        // Pointer and count change only after the allocation succeeded, so they describe the same
        // array at every return.
        record->sectionPageValues = grown;
        record->sectionPageValueCount = count;
    }
    record->sectionPageValues[section] = int16_t(value);
    return 1;
}

const wchar_t* GetFieldText(Story* story, Paragraph* para, uint16_t* record, const CharFormat* format, int mode,
                            int* removal) {
    // Cleared before the checks, so a caller reads 0 on every early return too.
    if (removal) *removal = 0;
    // The record must begin inside the paragraph's text and be sound within its length. Otherwise
    // the result is null and nothing in the record is changed.
    if (!story || !para || record < para->text ||
        !SoundFieldRecordAt(para->text, int(record - para->text), para->length))
        return nullptr;
    SealFieldTexts(record);
    Document* doc = story->doc;
    // Current mode only reads: it turns recomputing off for every type below.
    const bool current = mode == kFieldModeCurrent;
    const bool onOutput = (doc->optionsA & kDocFieldsOnOutput) != 0;
    switch (FieldType(record)) {
        case kFieldPageNumber:
            // Page numbers follow both layout and page mode, while dates and numbered items are
            // recomputed in layout mode alone.
            return GetPageNumberFieldText(story, record, !current && (mode == kFieldModeLayout || mode == kFieldModePage));
        case kFieldDateTime:
            return GetDateTimeFieldText(story, record, para, format, !current && mode == kFieldModeLayout);
        case kFieldNumberedItem:
            return GetNumberedItemFieldText(story, record, para, !current && mode == kFieldModeLayout);
        case kFieldFileName:
        case kFieldPageCount:
        case kFieldMergeInfo:
        case kFieldDocumentInfo:
        case kFieldUserInfo: {
            // With the output option set, these five types are recomputed only in mode 0, so
            // layout shows their stored text. Without it, modes 2 and 3 recompute them and mode 0
            // does not.
            const bool recompute = !current && (onOutput ? mode == kFieldModeRemoveMarkers
                                                         : (mode == kFieldModeLayout || mode == kFieldModeRefresh));
            switch (FieldType(record)) {
                case kFieldFileName: return GetFileNameFieldText(story, record, recompute);
                case kFieldPageCount: return GetPageCountFieldText(story, record, recompute);
                case kFieldMergeInfo: return GetMergeInfoFieldText(story, record, recompute);
                case kFieldDocumentInfo: return GetDocumentInfoFieldText(story, record, recompute);
                default: return GetUserInfoFieldText(story, record, recompute);
            }
        }
        case kFieldCalculation: {
            if (current) return GetCalculationFieldText(story, record, false);
            // Under the output option a formula is computed only in update mode, and its
            // assignments are not run from here.
            if (onOutput) return GetCalculationFieldText(story, record, mode == kFieldModeUpdate);
            // Covers modes 2 to 4: layout, refresh and page. The assignments run first, so the
            // result is computed with the variables this formula sets.
            const bool recompute = mode >= kFieldModeLayout && mode <= kFieldModePage;
            if (recompute) CalculateAssignments(story, para, 0, record, nullptr);
            return GetCalculationFieldText(story, record, recompute);
        }
        case kFieldTotalPages: return GetNumberFieldText(story, record, para, !current);
        case kFieldLiteralText: return GetLiteralFieldText(record);
        case kFieldMergeMarkup:
        case kFieldMergeMarker:
            // The text is null either way; the removal flag alone tells the caller to take the
            // record out.
            if (mode == kFieldModeRemoveMarkers && (doc->optionsB & kDocRemoveMergeMarkup) && removal) *removal = 1;
            return nullptr;
        case kFieldNoteMark:
            // Refresh mode places the note but still returns the stored mark text, since only
            // layout and page mode recompute it.
            if (mode == kFieldModeLayout || mode == kFieldModeRefresh) PlaceUnlistedNote(story, para, record);
            return GetNoteMarkText(story, para, record, !current && (mode == kFieldModeLayout || mode == kFieldModePage));
        case kFieldReference:
            return UpdateReferenceField(doc, story, record, !current && (mode == kFieldModeLayout || mode == kFieldModePage),
                                        false);
        case kFieldBookmark: {
            if (current || (mode != kFieldModeLayout && mode != kFieldModeRefresh)) return nullptr;
            // Without a character format the bookmark counts as visible.
            const bool hidden = format && (format->attrFlags & kCharHidden);
            return GetBookmarkFieldText(story, para, record, mode == kFieldModeLayout, hidden);
        }
        default: return nullptr;  // merge fields and named items: texts of their own modules
    }
}

// The assignments of the whole document are made before any text is recomputed. A formula near the
// start can therefore show a variable that is assigned only further down. Clearing the variables
// first keeps values of deleted formulas from living on.
int UpdateFields(Document* doc) {
    FreeFormulaVariables(doc);
    ForEachFieldInDocument(doc, CalculateAssignments, nullptr);
    int count = 0;
    ForEachFieldInDocument(doc, RecomputeField, &count);
    return count;
}

int RefreshPageDependentFields(Document* doc) {
    int count = 0;
    ForEachFieldInDocument(doc, RefreshTotalPages, &count);
    return count;
}
