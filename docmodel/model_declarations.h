// The records of the document model, declared for the headers that only
// pass them by pointer (docmodel/ and docstruct/ define them).
#pragma once

struct Document;
struct Story;
struct Paragraph;
struct TextRun;
struct TextPosition;
struct View;
struct CharFormat;
struct InlineObject;
struct FrameObject;
struct Table;
struct UndoRecord;
