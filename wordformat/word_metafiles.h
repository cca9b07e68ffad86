// Windows metafiles of Word documents: handles made from stored bits or
// from a placeable metafile in a file, the span of the metafile Word writes
// ahead of a picture it appends, and the placeholder shown in place of
// Macintosh pictures.
#pragma once
#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

struct FileObject;

constexpr uint32_t kMacPicturePlaceholderSize = 266;

HMETAFILE MetafileFromBits(const uint8_t* bits, uint32_t size, int enhanced, HDC dc);
int AdjustWordMetafileSpan(const uint8_t* data, uint32_t length, uint32_t* offset, uint32_t* span);
int CopyMacPicturePlaceholder(uint8_t* buffer, uint32_t length);
// 1 when the 60 bytes after the metafile header are Word's comment records.
int HasWordMetafileSignature(const uint8_t* data, uint32_t length);
// Appends one metafile record: its size in words, the function and its parameters.
void AppendMetafileRecord(std::vector<uint8_t>* out, uint16_t function, std::initializer_list<int16_t> params);
