/*
 * Traces a run of text back to the field record behind it and shows the status hint when that
 * record is a reference field with data.
 */
#include "view/browse_reference_hint.h"

#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/cross_reference.h"
#include "docstruct/field_record.h"
#include "view/view_hit_test.h"

const uint16_t* GetTextBeforeFormatCode(const Paragraph* p, int run, int* kind) {
    if (kind) *kind = 0;
    if (!p || run < 0 || run >= p->runCount) return nullptr;
    // The field's record starts at the offset of its first run.
    while (run > 0 && (p->runs[run].flags & (kRunField | kRunFieldStart)) == kRunField) --run;
    const int offset = p->runs[run].offset;
    int at = -1;
    for (int pos = 0; pos < p->length && pos <= offset;) {
        const int n = EscapeUnitsAt(p->text, pos);
        // The record wanted is the field escape whose units cover the offset: one at 10 that is 6
        // units long matches offsets 10 to 15.
        if (p->text[pos] == kEscField && offset < pos + (n > 0 ? n : 1)) at = pos;
        // A length of 0 still steps one unit, so the walk ends.
        pos += n > 0 ? n : 1;
    }
    if (at < 0 || !SoundFieldRecordAt(p->text, at, p->length)) return nullptr;
    if (kind) *kind = FieldType(p->text + at);
    return GetFieldData(p->text + at);
}

bool ShowReferenceHintForHit(View* view, const HitResult& hit) {
    if (hit.kind != kHitText || !hit.onField) return false;
    int kind = 0;
    const uint16_t* data = GetTextBeforeFormatCode(hit.position.paragraph, hit.fieldRun, &kind);
    if (!data || kind != kFieldReference) return false;
    ShowReferenceHint(view, data);
    return true;
}
