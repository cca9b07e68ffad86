// What comments lay over the text: the coloured background of commented
// text with its bracket marks, in text runs and object runs.
#pragma once
#include <cstdint>

struct View;
struct DeviceContext;
struct Story;
struct Paragraph;

// The comment background and brackets of one run (object runs go to
// DrawObjectCommentMarks).
void DrawTextCommentMarks(View* view, DeviceContext* dc, int reserved, Story* story, Paragraph* para, int runIndex,
                          uint32_t flags);
void DrawObjectCommentMarks(View* view, DeviceContext* dc, int reserved, Story* story, Paragraph* para, int runIndex,
                            uint32_t flags);
