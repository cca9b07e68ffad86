// The least PNG codec that the window controls and the button images need:
// a PNG read from a position of a file (or from memory) into 24-bit or, with
// alpha kept, 32-bit rows, and a DIB section made of it. The picture
// subsystem's own codec replaces this one.
#pragma once
#include <windows.h>

#include <cstdint>

struct PngCodec {
    int32_t width, height;
    int32_t bitsPerPixel;  // 24, or 32 when alpha was kept
    int32_t rowBytes;      // each row padded to four bytes
    uint8_t* pixels;       // bottom-up rows: blue, green, red (, alpha)
};

PngCodec* CreatePngCodec();
void DeletePngCodec(PngCodec* codec);
// Decodes the PNG that starts at `position` of the file, reading at most
// `length` bytes (0: up to the end of the file); 1 on success, 0 when the
// file can't be read or the bytes are no PNG of a sane size.
int ReadPngAtFilePosition(PngCodec* codec, const wchar_t* path, uint32_t position, uint32_t length,
                          int keepAlpha);
int ReadPngFromMemory(PngCodec* codec, const uint8_t* data, uint32_t size, int keepAlpha);
// Releases the codec's pixels.
void PackPictureOfCodec(PngCodec* codec);
// A DIB section of the codec's picture for the device, or null.
HBITMAP CreatePictureDIBSection(const PngCodec* codec, HDC hdc);
