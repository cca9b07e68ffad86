// The front door of the picture readers and writers: a reader chosen by
// format with a fixed chain of fallbacks, a writer by format or extension.
#pragma once
#include <cstdint>

struct PictureHandle;

// Load flags besides the codecs' own (header only 1, memory source 2).
constexpr uint32_t kLoadKeepDepth = 4;
constexpr uint32_t kLoadAnyFormat = 0x10;

// A new picture (FreePicture) or null. Depths other than 24 without a
// palette become 24 bits unless kLoadKeepDepth or a header-only read.
PictureHandle* LoadPictureByType(const void* source, uint32_t offset, uint32_t length, int32_t format, uint32_t flags);
PictureHandle* LoadPictureAnyFormat(const void* source, uint32_t offset, uint32_t length, uint32_t flags);
PictureHandle* LoadPictureFromSource(const wchar_t* path);
PictureHandle* LoadPictureFromMemory(const void* bytes, uint32_t length);
// The writer's result (for a memory target the bytes written); 0 on failure.
int SavePicture(const void* target, const wchar_t* extension, PictureHandle* picture, uint32_t flags, uint32_t length,
                int32_t format);
// 0x1000000 for a metafile (a transparent background), else the stored colour; 0 without one.
int GetPictureTransparentColour(const PictureHandle* picture, uint32_t* colour);
