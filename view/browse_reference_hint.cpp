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
    // The run may begin at the record or inside it (at its shown result):
    // the record is the one whose units hold the run's start.
    const int offset = p->runs[run].offset;
    int at = -1;
    for (int pos = 0; pos < p->length && pos <= offset;) {
        const int n = EscapeUnitsAt(p->text, pos);
        if (p->text[pos] == kEscField && offset < pos + (n > 0 ? n : 1)) at = pos;
        pos += n > 0 ? n : 1;
    }
    if (at < 0 || !SoundFieldRecordAt(p->text, at, p->length)) return false;
    if (FieldType(p->text + at) != kFieldReference) return false;
    ShowReferenceHint(view, GetFieldData(p->text + at));
    return true;
}
