// A document's body text as a plain text file: ANSI (7 and any other
// type), DOS (8), UTF-16 (9), UTF-8 (10) or text with LF line ends (14).
// Frames and tables are flattened into the text, check boxes and drop-down
// fields written as text, numbering labels optional.
#pragma once
#include <cstdint>

struct Document;
struct Paragraph;
struct Story;
struct TextFile;

// 1 written, 0 failed (said, and the partial file deleted).
int ExportPlainText(Document* doc, const wchar_t* path, int32_t type, int32_t noLabels);
int WriteTextParagraphs(Document* doc, Story* story, Paragraph* first, TextFile* file, int32_t noLabels);
int WriteTextParagraph(Document* doc, Story* story, Paragraph* para, TextFile* file, int32_t noLabels);
