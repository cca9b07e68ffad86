/*
 * Keeps the tracking switches of a document and the state of the review strip in step. Toggling,
 * loading and showing a document lead to one shared predicate, which decides whether the strip
 * comes up. The caller owns the strip state and tells whether there are comments, while revisions
 * are looked up here by scanning the format tables and the object handles.
 */
#include "docstruct/revisions.h"
#include "docstruct/change_tracking.h"

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/para_format.h"
#include "docmodel/undo_records.h"
#include "docstruct/revision_objects.h"
#include "docmodel/editing_view.h"

int DocumentHasRevisions(const Document* doc) {
    // The interned tables are examined, so an entry that carries a revision
    // counts even when no text uses it any more.
    for (int i = 0; i < doc->charFormats.count; ++i) {
        const CharFormat& f = doc->charFormats.items[i];
        // Entries with a negative size are passed over before their revision fields are read, as
        // free paragraph formats are below.
        if (f.westernSize < 0) continue;
        if (f.insertionRevision > 0 || f.deletionRevision > 0 || f.formatRevision > 0) return 1;
    }
    for (int i = 0; i < doc->paraFormats.count; ++i) {
        const ParaFormat& f = doc->paraFormats.items[i];
        if (f.flags & kParaFormatFree) continue;
        if (f.breakInsertionRevision > 0 || f.breakDeletionRevision > 0 || f.formatRevision > 0) return 1;
    }
    for (int i = 0; i < doc->objectHandles.count; ++i)
        if (GetObjectRevision(doc->objectHandles.objects[i]) > 0) return 1;
    return 0;
}

int ReviewStripShouldSwitchOn(const ReviewStripState* strip, int recording, int hasRevisions, int hasComments) {
    // All three low bits are needed: flags 15 pass, since 15 & 7 is 7, but 5 fails because bit 1
    // is clear.
    if (!strip || !strip->present || strip->switchedOn || (strip->displayFlags & 7) != 7) return 0;
    return recording || hasRevisions || hasComments ? 1 : 0;
}

int ToggleChangeTrackingSwitch(Document* doc, int which, ReviewStripState* strip, int hasComments) {
    int* field = which == 0   ? &doc->tracking.trackChanges
                 : which == 1 ? &doc->tracking.showMarksOnScreen
                 : which == 2 ? &doc->tracking.showMarksInPrint
                              : nullptr;
    // An unknown switch leaves before the document is touched; its 0 looks the same as a switch
    // that is now off.
    if (!field) return 0;
    *field = !*field;
    doc->modified = doc->modified2 = 1;
    // Switching recording on can bring the strip up; switching it off never
    // takes the strip down.
    if (which == 0 && ReviewStripShouldSwitchOn(strip, *field, 0, hasComments)) strip->switchedOn = 1;
    if (which == 1) FlushFontCache(doc);
    return *field;
}

void ApplyLoadedDocumentReviewStrip(const Document* doc, ReviewStripState* strip, int hasComments) {
    // The predicate repeats these tests, but its arguments are evaluated before the call, so
    // without this line DocumentHasRevisions would scan the tables even for a strip that cannot
    // come up.
    if (!strip || !strip->present || strip->switchedOn || (strip->displayFlags & 7) != 7) return;
    if (ReviewStripShouldSwitchOn(strip, doc->tracking.trackChanges, DocumentHasRevisions(doc), hasComments))
        strip->switchedOn = 1;
}

void ApplyShownDocumentReviewStrip(const Document* doc, ReviewStripState* strip, int hasComments) {
    if (!doc || !strip || !strip->present) return;
    // Returns in either case, so a strip brought up by this call is not considered for removal in
    // the same call.
    if (!strip->switchedOn) {
        if (!strip->declined) ApplyLoadedDocumentReviewStrip(doc, strip, hasComments);
        return;
    }
    // The scan for revisions stands last, so it runs only when the cheaper tests have left the
    // question open.
    if (strip->byRule && !doc->tracking.trackChanges && !hasComments && !DocumentHasRevisions(doc))
        strip->switchedOn = strip->byRule = 0;
}

int ToggleChangeTrackingOption(View* view, int which, ReviewStripState* strip, int hasComments) {
    if (!view || !view->document) return 1;
    Document* doc = view->document;
    // Sealing comes before the flip, and only for the recording switch.
    if (which == 0) SealLastUndoRecord(doc);
    ToggleChangeTrackingSwitch(doc, which, strip, hasComments);
    SetDocumentModified(doc);
    return 1;
}
