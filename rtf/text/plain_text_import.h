// Text files into the body story: ImportPlainText reads a file in its
// encoding (ANSI, DOS, UTF-8, UTF-16, UTF-32 by byte-order mark) with one
// paragraph per line; ImportRawText pulls the readable lines out of any
// file byte by byte.
#pragma once
#include <cstdint>

struct Document;
struct Paragraph;

// 1 read, 0 failed (the reader has said why). Types 7, 8 (DOS text), 9, 14.
int ImportPlainText(Document* doc, const wchar_t* path, int32_t type);
int ImportRawText(Document* doc, const wchar_t* path);

// A new paragraph of the units linked between the two; null without memory.
Paragraph* AppendTextParagraph(Document* doc, Paragraph* previous, Paragraph* next, const uint16_t* units, int count);
// Gives the body story its first paragraph and its closing paragraph when
// it has none; false without memory.
bool PrepareImportBody(Document* doc);
// Gives the normal paragraph format the text font of the settings.
void SetTextImportFont(Document* doc);
// The acceptance test of ImportRawText.
int LooksLikeText(const wchar_t* line, int length);

constexpr int kTextLineLimit = 65024;  // units a line buffer holds at most
