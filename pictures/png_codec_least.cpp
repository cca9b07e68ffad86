/*
 * Decodes a PNG into a padded, bottom-up pixel buffer owned by the codec, and copies that buffer
 * into a DIB section on request. The file reader only fetches a byte range and hands it to the
 * memory reader, which replaces the codec's picture. A codec holds a picture only while `pixels`
 * is non-null; the size fields mean nothing without it.
 */
#include "pictures/png_codec_least.h"

#include <png.h>

#include <cstring>

#include "base/memory.h"

namespace {

// Larger pictures are refused before anything is allocated.
constexpr uint32_t kMaxSide = 16384;
// At four bytes a pixel this limits a picture to 64 MiB, so the 32-bit size product in
// ReadPngFromMemory can't wrap. 16384 x 1024 just passes.
constexpr uint64_t kMaxPixels = 1u << 24;
constexpr uint32_t kMaxFileBytes = 64u << 20;

}  // namespace

PngCodec* CreatePngCodec() { return static_cast<PngCodec*>(AllocMem(sizeof(PngCodec))); }

void PackPictureOfCodec(PngCodec* codec) {
    if (!codec) return;
    FreeMem(codec->pixels);
    // Null marks the codec as empty: a later release can't free the buffer twice, and
    // CreatePictureDIBSection refuses it.
    codec->pixels = nullptr;
}

void DeletePngCodec(PngCodec* codec) {
    PackPictureOfCodec(codec);
    FreeMem(codec);
}

int ReadPngFromMemory(PngCodec* codec, const uint8_t* data, uint32_t size, int keepAlpha) {
    if (!codec || !data || size < 8) return 0;
    // The old picture goes first, so a decode that fails after this point leaves the codec empty.
    PackPictureOfCodec(codec);
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // libpng's simplified reader stays within the given bytes and reports
    // every error through its result.
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        png_image_free(&image);
        return 0;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide ||
        uint64_t(image.width) * image.height > kMaxPixels) {
        png_image_free(&image);
        return 0;
    }
    image.format = keepAlpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    const int32_t bpp = keepAlpha ? 32 : 24;
    // Rounds up to whole 32-bit units: 5 pixels at 24 bits give (120 + 31) / 32 * 4 = 16 bytes.
    const int32_t rowBytes = int32_t((image.width * uint32_t(bpp) + 31) / 32 * 4);
    uint8_t* pixels = static_cast<uint8_t*>(AllocMem(uint32_t(rowBytes) * image.height));
    if (!pixels) {
        png_image_free(&image);
        return 0;
    }
    // A negative stride writes the rows bottom-up, as a DIB holds them.
    png_color background = {255, 255, 255};
    // The white background matters only without alpha, where libpng blends transparent pixels onto
    // it.
    if (!png_image_finish_read(&image, &background, pixels, -rowBytes, nullptr)) {
        png_image_free(&image);
        FreeMem(pixels);
        return 0;
    }
    codec->width = int32_t(image.width);
    codec->height = int32_t(image.height);
    codec->bitsPerPixel = bpp;
    codec->rowBytes = rowBytes;
    codec->pixels = pixels;
    return 1;
}

int ReadPngAtFilePosition(PngCodec* codec, const wchar_t* path, uint32_t position, uint32_t length,
                          int keepAlpha) {
    if (!codec || !path) return 0;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    LARGE_INTEGER fileSize = {};
    int result = 0;
    if (GetFileSizeEx(file, &fileSize) && uint64_t(fileSize.QuadPart) > position) {
        uint64_t available = uint64_t(fileSize.QuadPart) - position;
        // A given length must fit whole: at position 900 of a 1000-byte file, 0 reads 100 bytes
        // and 200 is refused.
        uint64_t wanted = length ? length : available;
        if (wanted <= available && wanted <= kMaxFileBytes) {
            uint8_t* bytes = static_cast<uint8_t*>(AllocMem(uint32_t(wanted), 1));
            LARGE_INTEGER at;
            at.QuadPart = position;
            DWORD got = 0;
            if (bytes && SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
                ReadFile(file, bytes, DWORD(wanted), &got, nullptr) && got == wanted)
                result = ReadPngFromMemory(codec, bytes, uint32_t(wanted), keepAlpha);
            FreeMem(bytes);
        }
    }
    CloseHandle(file);
    return result;
}

// The caller owns the returned bitmap and frees it with DeleteObject; the codec keeps its own
// pixels.
HBITMAP CreatePictureDIBSection(const PngCodec* codec, HDC hdc) {
    if (!codec || !codec->pixels) return nullptr;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = codec->width;
    // A positive height means bottom-up rows, the codec's own order, so one memcpy moves the whole
    // picture.
    info.bmiHeader.biHeight = codec->height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = WORD(codec->bitsPerPixel);
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(hdc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        return nullptr;
    }
    memcpy(bits, codec->pixels, size_t(codec->rowBytes) * codec->height);
    GdiFlush();
    return bitmap;
}
