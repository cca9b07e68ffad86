// Accepting and rejecting tracked changes: over a range of a story for
// text, paragraph marks and inline objects, over whole stories, and over
// every story of a document. Revision index 0 means every revision.
#pragma once
#include <cstdint>

#include "services/language_file.h"

struct Document;
struct Story;
struct View;
struct CharFormat;
struct ParaFormat;
struct TextPosition;

// Undo names and the message when no change is left.
constexpr uint32_t kTextAcceptChange = TEXT_ID(17051);
constexpr uint32_t kTextAcceptAllChanges = TEXT_ID(17052);
constexpr uint32_t kTextRejectChange = TEXT_ID(17053);
constexpr uint32_t kTextRejectAllChanges = TEXT_ID(17054);
constexpr uint32_t kTextNoFurtherChange = TEXT_ID(17096);

// All take (view or null, story, start or null, end or null, revision,
// undo name) and return 1 on success, 0 otherwise; start and end follow the
// text they named.
int AcceptTextRevisions(View* view, Story* story, TextPosition* start, TextPosition* end, int revision,
                        uint32_t undoName);
int RejectTextRevisions(View* view, Story* story, TextPosition* start, TextPosition* end, int revision,
                        uint32_t undoName);
int AcceptParagraphMarkRevisions(View* view, Story* story, TextPosition* start, TextPosition* end, int revision,
                                 uint32_t undoName, int mergeOptions);
int RejectParagraphMarkRevisions(View* view, Story* story, TextPosition* start, TextPosition* end, int revision,
                                 uint32_t undoName, int mergeOptions);
int AcceptObjectRevisions(View* view, Story* story, TextPosition* start, TextPosition* end, int revision,
                          uint32_t undoName);
int RejectObjectRevisions(View* view, Story* story, TextPosition* start, TextPosition* end, int revision,
                          uint32_t undoName);
int AcceptRevisionsInRange(View* view, Story* story, TextPosition* start, TextPosition* end, uint32_t undoName);
int RejectRevisionsInRange(View* view, Story* story, TextPosition* start, TextPosition* end, uint32_t undoName);
// Every story of the document in story order, as one undo step (a group
// record) when the undo name is not 0; the view may be null.
int AcceptAllDocumentRevisions(Document* doc, View* view, uint32_t undoName);
int RejectAllDocumentRevisions(Document* doc, View* view, uint32_t undoName);

// Accept of one format change: this change and every older one are
// dropped from the format's chain; 1 when the format changed.
int DropCharFormatChanges(Document* doc, CharFormat* format, int revision);
int DropParaFormatChanges(Document* doc, ParaFormat* format, int revision);
