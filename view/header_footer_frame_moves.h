// The cursor in headers and footers: which one holds it, moving to the
// next or previous one of the document, between a set's header and footer,
// back to the main text, and deleting the one it is in.
#pragma once
#include <cstdint>

struct CommandCall;
struct Document;
struct FrameObject;
struct View;

// Flags of MoveToAdjacentHeaderFooter.
constexpr int kHeaderFooterForward = 0x1;
constexpr int kHeaderFooterTestOnly = 0x2;

// The header or footer frame that holds the view's cursor (through frames
// and tables inside it); null in the main text.
FrameObject* FindEnclosingHeaderFooter(View* view);
// Along header 0, footer 0, header 1, footer 1 of each section and on to
// the next (previous) section; frames not shown on any page are passed
// over. 1 when there is one (with the test flag nothing moves), else 0.
int MoveToAdjacentHeaderFooter(View* view, int flags);
// From a header to its set's footer and back; 0 when that is missing.
int SwitchHeaderFooter(View* view, int testOnly);
// Back to the main text at the edited page. 1, 0 when refused.
int LeaveHeaderFooter(View* view);
// Deletes the header or footer that holds the cursor (one undo step),
// after moving the cursor to another one or to the main text.
int DeleteHeaderOrFooter(View* view);
// The page nearest to `nearPage` that shows the section's set (0 or 1);
// -1 when none does.
int FindFramePage(Document* doc, int section, int set, int nearPage);
// The cursor goes to the start of the header (footer) of the first page
// of the range that shows one; 1 when it went.
int GoToHeaderFooterStory(View* view, int firstPage, int lastPage, int header);
// Commands 6007 and 6008: the selected pages get the header (footer) they
// lack, as one undo step, and the cursor goes into it. Pages that can
// show none are reported (16967).
int InsertHeaderFooterCommand(View* view, int header);

// Commands 9579 to 9583 and their enabling: 9579 and 9583 in a header or
// footer, 9580/9581 when there is a next/previous one, 9582 when the set
// has the other frame.
int HeaderFooterDeleteCommand(const CommandCall& call);
int HeaderFooterMoveCommand(const CommandCall& call);
int HeaderFooterSwitchCommand(const CommandCall& call);
int HeaderFooterLeaveCommand(const CommandCall& call);
bool HeaderFooterCommandEnabled(View* view, uint32_t command);
