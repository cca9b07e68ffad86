#include "docstruct/revisions.h"
#include "docstruct/revision_format_changes.h"

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/story.h"
#include "docstruct/revision_rewrite.h"
#include "docmodel/document_heaps.h"

namespace {

bool RecordFormat(Document* doc, CharFormat* f, void*) {
    if (IsOwnRevision(doc, f->insertionRevision)) return true;
    Revision* record = NewRevision(doc, kRevisionCharFormat, 1);
    if (!record) return true;
    const Revision* previous = f->formatRevision > 0 ? GetRevision(doc, f->formatRevision) : nullptr;
    int32_t keptIndex = -1;
    if (previous && previous->type == kRevisionCharFormat && previous->cycle == doc->tracking.editCycle) {
        // Repeated changes in one cycle keep the format from before the first.
        keptIndex = GetKeptFormatIndex(previous);
        record->olderRevision = previous->olderRevision;
    } else {
        CharFormat old = *f;
        keptIndex = FindOrAddCharFormat(doc, &old, -1);
        record->olderRevision = f->formatRevision;
    }
    if (keptIndex >= 0) {
        if (auto* kept = static_cast<int32_t*>(AllocDocumentBlock(doc, sizeof(int32_t)))) {
            *kept = keptIndex;
            record->keptValue = kept;
        }
    }
    const int r = AddRevision(doc, record, 0, 0, 1);
    if (r > 0) f->formatRevision = int16_t(r);
    return true;
}

}  // namespace

// Every stretch of equal format becomes one change; the instructions are
// written anew, so the format after the stretch stays as it was whether or
// not the stretch reaches the paragraph's end.
int TrackCharFormatChange(Document* doc, Paragraph* para, int a, int b, int) {
    if (a > para->length) return 0;
    if (b == 0 || b > para->length) b = para->length;
    const int before = para->length;
    int to = b;
    RewriteParagraphFormats(doc, para, &a, &to, RecordFormat, nullptr);
    return para->length - before;
}
