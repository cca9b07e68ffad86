// What comments lay over the text: the coloured background of commented
// text with its bracket marks, in text runs and object runs, and the
// comment balloons beside the text of a page.
#pragma once
#include <cstdint>

struct View;
struct DeviceContext;
struct Story;
struct Paragraph;
struct InlineObject;

// The comment background and brackets of one run (object runs go to
// DrawObjectCommentMarks).
void DrawTextCommentMarks(View* view, DeviceContext* dc, int reserved, Story* story, Paragraph* para, int runIndex,
                          uint32_t flags);
void DrawObjectCommentMarks(View* view, DeviceContext* dc, int reserved, Story* story, Paragraph* para, int runIndex,
                            uint32_t flags);
// The balloons of the comments whose frames lie on the page, the selected
// one last.
void DrawPageComments(View* view, DeviceContext* dc, int page, uint32_t flags);
// One balloon: its fill, the frame with the comment's text, the header
// line (author and date) and the border, two pixels wide when selected;
// with withLine, the connector to the comment's anchor on the page.
void DrawCommentBalloon(View* view, DeviceContext* dc, InlineObject* frame, int comment, int selected, uint32_t flags,
                        int page, int withLine);
