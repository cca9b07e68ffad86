// Parts of a line that are not characters: tab leaders, tab marks, the
// outline symbol in front of a paragraph and the horizontal rule.
#pragma once
#include <windows.h>

#include <cstdint>

struct Document;
struct DeviceContext;
struct Paragraph;
struct TextRun;
struct HorizontalRuleObject;

// Fills the tab of a run with its leader (dots, hyphens or a line), in the
// DC's current font and colour; dots of neighbouring lines line up.
int DrawTabLeader(Document* doc, DeviceContext* dc, Paragraph* para, int runIndex);
void GetTabOrigin(Document* doc, Paragraph* para, int runIndex, int32_t* origin, int32_t* indent);
int DrawTabMark(DeviceContext* dc, Paragraph* para, int runIndex, COLORREF colour);
int DrawOutlineSymbol(DeviceContext* dc, Document* doc, Paragraph* para, int runIndex);
// The rule object in its line: solid in its first colour, or a bevel of
// its two colours. Result 1.
int DrawHorizontalRule(Document* doc, DeviceContext* dc, const HorizontalRuleObject* rule, const TextRun& run,
                       uint32_t flags);
