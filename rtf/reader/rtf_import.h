// Reading an RTF file (also the Pocket Word form that begins "{\pwd") into
// an empty document.
#pragma once
#include <cstdint>

struct Document;
struct FileObject;

// 1 read, 0 failed after the header check (the reader has said why), -1
// when the file does not begin with "{\rtf" or "{\pwd". With
// fromHtmlConverter the RTF is the output of the HTML converter.
int ImportRtf(Document* doc, FileObject* file, int32_t fromHtmlConverter);
