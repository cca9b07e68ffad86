// Text helpers over a document's paragraphs: an in-place overwrite of a
// paragraph's characters, and the format and language at a position.
#pragma once

struct CharFormat;
struct Document;
struct Paragraph;
struct TextPosition;

// Replaces the characters from the offset on, leaving escapes as they are.
void OverwriteParagraphText(Paragraph* para, int offset, const wchar_t* chars, int count);
// The run's format covering the offset, else the paragraph mark's.
const CharFormat* GetRunCharFormatAt(Document* doc, const Paragraph* para, int offset);
int GetLanguageAtPosition(Document* doc, const TextPosition* pos);
