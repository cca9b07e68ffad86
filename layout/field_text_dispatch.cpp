/*
 * Sends a sound field record to the evaluator of its type and turns the caller's mode into that
 * evaluator's recompute flag, so one switch decides when a text is worked out again. Page totals
 * and references are also entered in the document's page reference list on the way, by paragraph
 * and unit offset. ReplaceFieldByText asks the same switch in the current mode, copies the answer
 * and puts it in the record's place.
 */
#include "layout/field_text_dispatch.h"

#include <cstring>

#include "base/memory.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/bookmark.h"
#include "docstruct/cross_reference.h"
#include "docstruct/field_evaluation.h"
#include "docstruct/field_record.h"
#include "docstruct/formula.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "layout/background_layout.h"
#include "layout/field_text_page_refs.h"
#include "layout/field_text_position.h"
#include "docstruct/document_data_source.h"
#include "docstruct/index_entries.h"

namespace {

// Run-time option of the document: fields recompute when the document is
// printed or merged rather than while laid out.
constexpr uint16_t kDocFieldsOnOutput = 0x8000;
// Option: merge markup and markers leave the text.
constexpr uint16_t kDocRemoveMergeMarkup = 0x0080;

// Runs the formula for its assignments alone: the result goes into a buffer that is dropped, and
// the shown text comes from GetCalculationFieldText afterwards. An expression that fills the
// buffer is cut one character short to leave room for the terminator.
void EvaluateCalcField(Story* story, uint16_t* record) {
    wchar_t expression[kCalcExpressionUnits];
    const wchar_t* from = FieldTextAt(record, kCalcExpressionUnit);
    int i = 0;
    for (; i + 1 < kCalcExpressionUnits && from[i]; ++i) expression[i] = from[i];
    expression[i] = 0;
    wchar_t ignored[kCalcResultUnits];
    EvaluateFormula(story->doc, story, expression, ignored, kCalcResultUnits, nullptr, kFormulaGeneralFormat,
                    kFormulaAssign);
}

int OffsetOf(const Paragraph* para, const uint16_t* record) { return int(record - para->text); }

}  // namespace

const wchar_t* GetFieldText(Story* story, Paragraph* para, uint16_t* record, const CharFormat* format, int mode,
                            int* removal) {
    if (removal) *removal = 0;
    // A record pointer before the paragraph's text is refused before the subtraction makes an
    // offset of it. The cases below read the payload without a check of their own, so an unsound
    // record has to end here.
    if (!story || !para || record < para->text ||
        !SoundFieldRecordAt(para->text, int(record - para->text), para->length))
        return nullptr;
    SealFieldTexts(record);
    Document* doc = story->doc;
    doc->layoutMet |= kLayoutMetFields;
    const bool current = mode == kFieldModeCurrent;
    const bool onOutput = (doc->optionsA & kDocFieldsOnOutput) != 0;
    switch (FieldType(record)) {
        case kFieldPageNumber:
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
            // With the output option, mode 0 alone recomputes, so a layout (mode 2) shows the
            // stored text. Without it modes 2 and 3 recompute, while line measuring (mode 4) takes
            // what they stored.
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
            // With the output option a calculation recomputes in mode 1 alone, and its formula is
            // not run from here.
            if (onOutput) return GetCalculationFieldText(story, record, mode == kFieldModeUpdate);
            const bool recompute = mode >= kFieldModeLayout && mode <= kFieldModePage;
            // The formula runs before the text is fetched. Modes 2 to 4 come here; modes 0 and 1
            // get the stored text.
            if (recompute) EvaluateCalcField(story, record);
            return GetCalculationFieldText(story, record, recompute);
        }
        case kFieldTotalPages:
            // Entered in every mode, the current one included; an equal entry is reused, so asking
            // repeatedly does not lengthen the list.
            AddPageRefField(doc, story, para, OffsetOf(para, record));
            return GetNumberFieldText(story, record, para, !current);
        case kFieldLiteralText:
        case kFieldRuby: return GetLiteralFieldText(record);
        case kFieldMergeMarkup:
        case kFieldMergeMarker:
            // The flag is a request to the caller; the record itself stays in the text here.
            if (mode == kFieldModeRemoveMarkers && (doc->optionsB & kDocRemoveMergeMarkup) && removal) *removal = 1;
            // A data field shows the value of the current data record; a
            // change of the record lays the pages out again.
            if (FieldType(record) == kFieldMergeMarkup) {
                doc->layoutMet |= kLayoutMetDataFields;
                return GetDataFieldResult(story, para, record, !current);
            }
            return nullptr;
        case kFieldNoteMark:
            // Mode 3 marks the note but keeps its stored text; mode 4 recomputes the text without
            // marking.
            if (mode == kFieldModeLayout || mode == kFieldModeRefresh) MarkUnplacedNote(story, para, record);
            return GetNoteMarkText(story, para, record, !current && (mode == kFieldModeLayout || mode == kFieldModePage));
        case kFieldReference:
            if (mode == kFieldModeLayout) AddPageRefField(doc, story, para, OffsetOf(para, record));
            return UpdateReferenceField(doc, story, record, !current && (mode == kFieldModeLayout || mode == kFieldModePage),
                                        false);
        case kFieldBookmark: {
            if (current || (mode != kFieldModeLayout && mode != kFieldModeRefresh)) return nullptr;
            const bool hidden = format && (format->attrFlags & kCharHidden);
            return GetBookmarkFieldText(story, para, record, mode == kFieldModeLayout, hidden);
        }
        case kFieldNamedItem:
            return IndexEntryFieldText(story, para, record, mode == kFieldModeLayout || mode == kFieldModeRefresh);
        default: return nullptr;  // merge fields: texts of their own module
    }
}

int ReplaceFieldByText(Story* story, Paragraph* para, int unitOffset) {
    if (!story || !para) return 0;
    const int units = SoundFieldRecordAt(para->text, unitOffset, para->length);
    if (units <= 0) return 0;
    uint16_t* record = para->text + unitOffset;
    // The current mode keeps the evaluators from recomputing, so the text put in is the one
    // already stored.
    const wchar_t* shown = GetFieldText(story, para, record, nullptr, kFieldModeCurrent, nullptr);
    if (!shown || !shown[0]) return 0;
    // The text may live inside the record that it replaces.
    uint16_t copy[kTextFieldTextUnits + 1];
    int length = 0;
    while (length < kTextFieldTextUnits && shown[length]) {
        copy[length] = uint16_t(shown[length]);
        ++length;
    }
    const int oldLength = para->length;
    const int newLength = oldLength - units + length;
    // Room first: a text longer than the record grows the paragraph before
    // anything is moved, and without room the field stays as it was.
    if (newLength > oldLength && !ResizeParagraphText(para, newLength)) return 0;
    Document* doc = story->doc;
    // The resize may have given the paragraph another text block, so the pointer is taken again.
    record = para->text + unitOffset;
    // The note mark is released while its record is still whole; the move below overwrites the
    // payload.
    if (FieldType(record) == kFieldNoteMark && FieldPayloadUnits(record) > 2) ReleaseNoteMark(doc, record + 3);
    uint16_t* text = para->text;
    // With 20 units, a record of 6 at offset 5 and a text of 2, the 9 units from 11 on move to 7
    // and the new length is 16.
    std::memmove(text + unitOffset + length, text + unitOffset + units,
                 size_t(oldLength - unitOffset - units) * sizeof(uint16_t));
    std::memcpy(text + unitOffset, copy, size_t(length) * sizeof(uint16_t));
    if (newLength < oldLength) ResizeParagraphText(para, newLength);
    para->text[newLength] = 0;
    para->flags |= kParaChanged;
    return 1;
}
