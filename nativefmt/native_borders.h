// Border formats (record 8) and object formats (record 25) of a native
// document, in their current and older stored forms.
#pragma once
#include <cstdint>

struct Document;
struct FileObject;

int32_t ReadBorderFormats(Document* doc, int32_t count, FileObject* file);
int32_t ReadObjectFormats(Document* doc, int32_t count, FileObject* file);
