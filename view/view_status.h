// The status strip of the active view: the strip's check marks and the
// cursor's position (line and column, paragraph group, section, page),
// written only where they changed; and marking a document modified.
#pragma once

struct Document;
struct View;

// 0 when nothing was done (a drag runs: done once on button-up).
int UpdateStatusLine(View* view);
void UpdatePositionStatus(View* view, int force);
// The last document window closed: the position items show nothing.
void ClearPositionStatus();
// Set by cursor changes; the idle message does the position part.
bool IsPositionStatusPending();
void SetPositionStatusPending();
// The whole status line (strip context, strips, position) waits for the
// next idle message.
void SetStatusLinePending();
bool TakeStatusLinePending();
// A status request held back while a mouse button is down: now.
void FlushDeferredStatusLine(View* view);
void ResetEditTimeCounters(Document* doc);
