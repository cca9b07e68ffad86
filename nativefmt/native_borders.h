// Border formats (record 8) and object formats (record 25) of a native
// document, in their current and older stored forms.
#pragma once
#include <cstdint>

struct Document;
struct FileObject;

int32_t ReadBorderFormats(Document* doc, int32_t count, FileObject* file);
int32_t ReadObjectFormats(Document* doc, int32_t count, FileObject* file);

struct BorderLine;
// A 10-byte border line as stored (little-endian), and the 8-byte line
// form of old files {type, colour byte, three widths}.
BorderLine NativeBorderLineAt(const uint8_t* p);
BorderLine NativeOldBorderLineAt(const uint8_t* p);
