// The three change-tracking switches of a document (recording, marks on the
// screen, marks in print), the rule that brings the review tool strip up by
// itself, and whether a document holds any tracked change.
#pragma once
#include <cstdint>

struct Document;
struct View;

constexpr int kReviewStripId = 2019;
constexpr int kCommandTrackChanges = 6241;
constexpr int kCommandShowMarksOnScreen = 6242;
constexpr int kCommandShowMarksInPrint = 6243;
constexpr int kCommandReviewChanges = 6244;

// What the rule reads of the review strip: whether the application has it,
// its display flags, whether it is switched on and whether the rule itself
// switched it on (not the user).
struct ReviewStripState {
    int present;
    uint32_t displayFlags;  // the strip appears by itself when bits 0-2 are all set
    int switchedOn;
    int byRule;
    int declined;  // the user switched it off since it last came up
};

// 1 when a format entry or an inline object carries a revision.
int DocumentHasRevisions(const Document* doc);
// 1 when the strip is to be switched on: it exists, may appear by itself,
// is off, and recording is on, the document has revisions or comments.
int ReviewStripShouldSwitchOn(const ReviewStripState* strip, int recording, int hasRevisions, int hasComments);

// Flips switch `which` (0 recording, 1 marks on screen, 2 marks in print)
// and applies the review-strip rule to `strip` (may be null) for switch 0;
// the new value of the switch. The document counts as modified; switch 1
// flushes the fonts, whose marks depend on it.
int ToggleChangeTrackingSwitch(Document* doc, int which, ReviewStripState* strip, int hasComments);
// The review-strip rule after a document was loaded.
void ApplyLoadedDocumentReviewStrip(const Document* doc, ReviewStripState* strip, int hasComments);
// The rule for the document whose window is made active: the strip comes up
// as after loading (unless the user switched it off since it last came up),
// and one that the rule brought up goes again when the document shown
// records nothing and holds no change and no comment. A strip the user
// switched on stays.
void ApplyShownDocumentReviewStrip(const Document* doc, ReviewStripState* strip, int hasComments);

// Commands 6241, 6242 and 6243 (which = 0, 1, 2) of the view's document:
// flips the switch; switching recording seals the last undo record so that
// typing after it starts a new step. Result 1.
int ToggleChangeTrackingOption(View* view, int which, ReviewStripState* strip, int hasComments);
