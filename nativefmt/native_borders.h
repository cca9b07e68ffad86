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

struct BorderSet;
struct Shading;
// A 42-byte border set (four lines and a word) and an 8-byte shading as
// stored; the 34-byte set of old files and their two- (before 2.00) or
// three-byte shading.
BorderSet NativeBorderSetAt(const uint8_t* p);
BorderSet NativeOldBorderSetAt(const uint8_t* p, int32_t version);
Shading NativeShadingAt(const uint8_t* p);
Shading NativeOldShadingAt(const uint8_t* p, int32_t version);
// Before 3.13 a shading of pattern 1 has second colour 7.
void FixOldNativeShading(Shading* s, int32_t version);
