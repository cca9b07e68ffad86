// The review commands of a document view: the revision under the caret or
// selection, Next change (7125) and Previous change (7126), accepting and
// rejecting at the selection (7121, 7122) and everywhere (7123, 7124).
#pragma once
#include <cstdint>

#include "docmodel/text_position.h"
#include "docstruct/revision_review.h"
#include "services/language_file.h"

struct View;
struct Story;

// The undo names of accepting and rejecting are docstruct/revision_review.h's.

// The revision under the caret or selection (0: none) with its story and
// extent; the outputs may be null.
int FindRevisionAtSelection(View* view, Story** story, TextPosition* start, TextPosition* end);
int GoToNextRevision(View* view);
int GoToPreviousRevision(View* view);
int AcceptRevisionAtSelection(View* view);
int RejectRevisionAtSelection(View* view);
int AcceptAllRevisions(View* view, uint32_t undoName);
int RejectAllRevisions(View* view, uint32_t undoName);
