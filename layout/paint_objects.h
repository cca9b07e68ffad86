// What a line holds besides characters: object runs (text frames, tables,
// form fields) with their borders and the red frame of a selected object.
#pragma once
#include <cstdint>

struct View;
struct Document;
struct DeviceContext;
struct Paragraph;
struct InlineObject;
struct TextRun;
struct Story;

void DrawObjectRun(View* view, DeviceContext* dc, Story* story, Paragraph* para, int runIndex, uint32_t flags);
void DrawInlineObjectBorder(Document* doc, DeviceContext* dc, InlineObject* object, uint32_t flags);
void DrawSelectedObjectFrame(Document* doc, DeviceContext* dc, InlineObject* object, const TextRun& run);
// The object named by an object run's item, or null.
InlineObject* RunObject(Document* doc, const Paragraph* para, const TextRun& run);
// The button right of a selected drop-down field anchored in area `area`
// of the story.
void DrawDropDownButton(View* view, Story* story, int area, DeviceContext* dc);
