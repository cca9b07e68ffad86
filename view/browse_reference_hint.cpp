#include "view/browse_reference_hint.h"

#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/cross_reference.h"
#include "docstruct/field_record.h"
#include "view/view_hit_test.h"

bool ShowReferenceHintForHit(View* view, const HitResult& hit) {
    const Paragraph* p = hit.position.paragraph;
    if (hit.kind != kHitText || !hit.onField || !p || hit.fieldRun < 0 || hit.fieldRun >= p->runCount) return false;
    // The field's record starts at the offset of its first run.
    int run = hit.fieldRun;
    while (run > 0 && (p->runs[run].flags & (kRunField | kRunFieldStart)) == kRunField) --run;
    const int at = p->runs[run].offset;
    if (at < 0 || at >= p->length || p->text[at] != kEscField || !SoundFieldRecordAt(p->text, at, p->length)) return false;
    if (FieldType(p->text + at) != kFieldReference) return false;
    ShowReferenceHint(view, GetFieldData(p->text + at));
    return true;
}
