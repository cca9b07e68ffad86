// Each third-party library links into the Windows build and does its job.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/test_paths.h"

extern "C" {
#include <expat.h>
#include <gd.h>
#include <gif_lib.h>
#include <hyphen.h>
#include <jpeglib.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
// After the archive headers, which bring the declarations it builds on.
#include <minizip/iowin32.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>
#include "test_locations.h"
}

namespace {

// An in-memory file shared by the PNG and GIF callbacks. Writers append at the end and readers
// consume from readAt. Appending never moves readAt, so a sink that was just written can be read
// from its start without rewinding.
struct ByteSink {
    std::vector<uint8_t> bytes;
    size_t readAt = 0;
};

void PngWrite(png_structp png, png_bytep data, png_size_t n) {
    // libpng hands back the pointer registered with png_set_write_fn or png_set_read_fn, so the
    // sink has to outlive the png structure.
    auto* sink = static_cast<ByteSink*>(png_get_io_ptr(png));
    sink->bytes.insert(sink->bytes.end(), data, data + n);
}
void PngRead(png_structp png, png_bytep data, png_size_t n) {
    auto* sink = static_cast<ByteSink*>(png_get_io_ptr(png));
    // A libpng read callback returns no count, so a shortage can't be reported by returning.
    // png_error jumps to the setjmp in the test, and the copy below is not reached.
    if (sink->readAt + n > sink->bytes.size()) png_error(png, "short");
    std::memcpy(data, sink->bytes.data() + sink->readAt, n);
    sink->readAt += n;
}

}  // namespace

TEST(Dependencies, ZlibAndPngRoundTripInMemory) {
    const int w = 16, h = 8;
    std::vector<uint8_t> rgb(w * h * 3);
    // The values wrap at 256: index 37 gives 259, stored as 3. Each 48-byte row starts on a
    // different value (0, then 80), so swapped rows or channels would show in the comparison.
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 7);

    ByteSink sink;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // An error inside libpng jumps back here with a nonzero value, which fails the assertion. It
    // must stand before the calls that may fail.
    ASSERT_EQ(setjmp(png_jmpbuf(png)), 0);
    png_set_write_fn(png, &sink, PngWrite, nullptr);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, rgb.data() + y * w * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The PNG signature alone takes 8 bytes, so more than 8 means that chunks followed it.
    ASSERT_GT(sink.bytes.size(), 8u);

    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    info = png_create_info_struct(png);
    // The jump target belongs to one png structure, so the reader needs its own.
    ASSERT_EQ(setjmp(png_jmpbuf(png)), 0);
    png_set_read_fn(png, &sink, PngRead);
    png_read_info(png, info);
    ASSERT_EQ(png_get_image_width(png, info), png_uint_32(w));
    std::vector<uint8_t> back(rgb.size());
    for (int y = 0; y < h; ++y) png_read_row(png, back.data() + y * w * 3, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    EXPECT_EQ(back, rgb);

    // zlib alone: deflate and inflate, and the CRC-32 of a known text.
    const char text[] = "The quick brown fox jumps over the lazy dog";
    // The length leaves out the terminating zero, which would change the checksum.
    EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(text), sizeof(text) - 1), 0x414FA339u);
    uLongf packedLen = compressBound(sizeof(text));
    std::vector<Bytef> packed(packedLen);
    // packedLen goes in as the capacity from compressBound and comes out as the real packed size,
    // which uncompress needs below. The terminating zero is packed too, so the unpacked text can
    // be compared as a C string.
    ASSERT_EQ(compress(packed.data(), &packedLen, reinterpret_cast<const Bytef*>(text), sizeof(text)), Z_OK);
    char unpacked[sizeof(text)];
    uLongf unpackedLen = sizeof(unpacked);
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(unpacked), &unpackedLen, packed.data(), packedLen), Z_OK);
    EXPECT_STREQ(unpacked, text);
}

TEST(Dependencies, JpegRoundTripInMemory) {
    const int w = 32, h = 16;
    std::vector<uint8_t> gray(w * h, 128);
    // With a null buffer and size 0, jpeg_mem_dest allocates the output itself. The test then owns
    // it and may free it only after decoding, because the decompressor reads straight from it.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error manager must be set before jpeg_create_compress, which may already report errors
    // through it.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, &out, &outSize);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    // The defaults are derived from in_color_space, so that field has to be set first.
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = gray.data() + c.next_scanline * w;
        jpeg_write_scanlines(&c, &row, 1);
    }
    // Finishing flushes the last data and stores the final out and outSize; neither is valid
    // before.
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    ASSERT_GT(outSize, 100u);

    jpeg_decompress_struct d;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, out, outSize);
    ASSERT_EQ(jpeg_read_header(&d, TRUE), JPEG_HEADER_OK);
    jpeg_start_decompress(&d);
    EXPECT_EQ(int(d.output_width), w);
    std::vector<uint8_t> row(w);
    int maxDiff = 0;
    while (d.output_scanline < d.output_height) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&d, &r, 1);
        for (uint8_t v : row) maxDiff = std::max(maxDiff, std::abs(int(v) - 128));
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    free(out);
    // JPEG is lossy, so a grey level may move by up to 2 from 128.
    EXPECT_LE(maxDiff, 2);
}

TEST(Dependencies, TiffWrittenAndReadBack) {
    ScratchFolder dir;
    std::wstring path = dir.File(L"probe.tif");
    // The handler is global to the process, so warnings stay silent for later tests as well.
    TIFFSetWarningHandler(nullptr);
    TIFF* t = TIFFOpenW(path.c_str(), "w");
    ASSERT_NE(t, nullptr);
    const uint32_t w = 8, h = 4;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    uint8_t row[w];
    for (uint32_t y = 0; y < h; ++y) {
        // The largest value is 7 * 30 + 3 = 213, which fits a byte, and every pixel of the picture
        // gets a different one.
        for (uint32_t x = 0; x < w; ++x) row[x] = uint8_t(x * 30 + y);
        ASSERT_EQ(TIFFWriteScanline(t, row, y, 0), 1);
    }
    // Closing writes the directory that the reopening below depends on.
    TIFFClose(t);

    t = TIFFOpenW(path.c_str(), "r");
    ASSERT_NE(t, nullptr);
    uint32_t readW = 0;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &readW);
    EXPECT_EQ(readW, w);
    // A compressed strip is read in order.
    for (uint32_t y = 0; y <= 3; ++y) ASSERT_EQ(TIFFReadScanline(t, row, y, 0), 1);
    // row still holds the last line read, y = 3, so pixel 5 is 153.
    EXPECT_EQ(row[5], 5 * 30 + 3);
    TIFFClose(t);
}

namespace {
int GifWrite(GifFileType* gif, const GifByteType* data, int n) {
    auto* sink = static_cast<ByteSink*>(gif->UserData);
    sink->bytes.insert(sink->bytes.end(), data, data + n);
    return n;
}
int GifRead(GifFileType* gif, GifByteType* data, int n) {
    auto* sink = static_cast<ByteSink*>(gif->UserData);
    int left = int(sink->bytes.size() - sink->readAt);
    // A short count tells giflib that the data has ended: with 7 bytes left, a request for 10
    // returns 7 and the next returns 0.
    if (n > left) n = left;
    std::memcpy(data, sink->bytes.data() + sink->readAt, size_t(n));
    sink->readAt += size_t(n);
    return n;
}
}  // namespace

TEST(Dependencies, GifWrittenAndReadBack) {
    ByteSink sink;
    int error = 0;
    GifFileType* out = EGifOpen(&sink, GifWrite, &error);
    ASSERT_NE(out, nullptr);
    GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // A GIF colour table needs a power of two entries; 4 colours match the 2 bits given to the
    // screen descriptor.
    ColorMapObject* map = GifMakeMapObject(4, colours);
    const int w = 6, h = 3;
    ASSERT_EQ(EGifPutScreenDesc(out, w, h, 2, 0, map), GIF_OK);
    // Without a colour map of its own the image uses the screen's.
    ASSERT_EQ(EGifPutImageDesc(out, 0, 0, w, h, false, nullptr), GIF_OK);
    GifPixelType line[w];
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) line[x] = GifPixelType((x + y) % 4);
        ASSERT_EQ(EGifPutLine(out, line, w), GIF_OK);
    }
    EGifCloseFile(out, &error);
    GifFreeMapObject(map);

    GifFileType* in = DGifOpen(&sink, GifRead, &error);
    ASSERT_NE(in, nullptr);
    // Slurping decodes the whole file and fills SavedImages, which the checks below read.
    ASSERT_EQ(DGifSlurp(in), GIF_OK);
    ASSERT_EQ(in->ImageCount, 1);
    EXPECT_EQ(in->SWidth, w);
    // Pixels are one byte each, row by row: row 1, column 2 is index 8 and holds colour 3.
    EXPECT_EQ(in->SavedImages[0].RasterBits[1 * w + 2], (1 + 2) % 4);
    DGifCloseFile(in, &error);
}

namespace {
struct XmlCounts {
    int elements = 0;
    std::string text;
};
void XMLCALL OnStart(void* user, const XML_Char*, const XML_Char**) { ++static_cast<XmlCounts*>(user)->elements; }
// Expat's text has no terminating zero and may arrive in pieces, such as "&" and then "there", so
// each piece is appended by its length.
void XMLCALL OnText(void* user, const XML_Char* s, int n) { static_cast<XmlCounts*>(user)->text.append(s, size_t(n)); }
}  // namespace

TEST(Dependencies, ExpatParsesASmallDocument) {
    const char doc[] = "<?xml version=\"1.0\"?><a><b x=\"1\">Hi</b><c>&amp;there</c></a>";
    XML_Parser parser = XML_ParserCreate(nullptr);
    XmlCounts counts;
    XML_SetUserData(parser, &counts);
    XML_SetElementHandler(parser, OnStart, nullptr);
    XML_SetCharacterDataHandler(parser, OnText);
    // The final 1 marks the last piece of input, so an element left open would be an error here.
    ASSERT_EQ(XML_Parse(parser, doc, int(sizeof(doc) - 1), 1), XML_STATUS_OK);
    XML_ParserFree(parser);
    EXPECT_EQ(counts.elements, 3);
    EXPECT_EQ(counts.text, "Hi&there");
}

TEST(Dependencies, MinizipReadsAnArchiveThroughAWidePath) {
    ScratchFolder dir;
    std::wstring path = dir.File(L"archive \u00e4\u00f6\u4e2d.zip");
    zlib_filefunc64_def io;
    // These I/O functions take the path as UTF-16, which is why a wide string can be passed to
    // zipOpen2_64 and unzOpen2_64.
    fill_win32_filefunc64W(&io);
    zipFile zf = zipOpen2_64(path.c_str(), APPEND_STATUS_CREATE, nullptr, &io);
    ASSERT_NE(zf, nullptr);
    const char content[] = "content of the member";
    ASSERT_EQ(zipOpenNewFileInZip64(zf, "dir/member.txt", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zf, content, sizeof(content) - 1), ZIP_OK);
    zipCloseFileInZip(zf);
    // This writes the central directory, without which the archive can't be opened for reading.
    zipClose(zf, nullptr);

    unzFile uf = unzOpen2_64(path.c_str(), &io);
    ASSERT_NE(uf, nullptr);
    ASSERT_EQ(unzLocateFile(uf, "dir/member.txt", 0), UNZ_OK);
    ASSERT_EQ(unzOpenCurrentFile(uf), UNZ_OK);
    // The archive holds 21 characters without a terminator; the zeroed buffer supplies it for the
    // string comparison.
    char buffer[64] = {};
    int n = unzReadCurrentFile(uf, buffer, sizeof(buffer));
    unzCloseCurrentFile(uf);
    unzClose(uf);
    EXPECT_EQ(n, int(sizeof(content) - 1));
    EXPECT_STREQ(buffer, content);
}

TEST(Dependencies, GdDrawsAndReadsBack) {
    gdImagePtr im = gdImageCreateTrueColor(20, 10);
    ASSERT_NE(im, nullptr);
    int red = gdImageColorAllocate(im, 255, 0, 0);
    // Both corners are inclusive, so the box covers x 5 to 9 and y 2 to 6, with the probed pixel
    // (7, 4) at its centre.
    gdImageFilledRectangle(im, 5, 2, 9, 6, red);
    gdImageLine(im, 0, 9, 19, 9, gdImageColorAllocate(im, 0, 0, 255));
    int size = 0;
    void* pngBytes = gdImagePngPtr(im, &size);
    gdImageDestroy(im);
    ASSERT_NE(pngBytes, nullptr);

    gdImagePtr back = gdImageCreateFromPngPtr(size, pngBytes);
    // gd allocated these bytes, so they go back through gdFree.
    gdFree(pngBytes);
    ASSERT_NE(back, nullptr);
    int c = gdImageGetTrueColorPixel(back, 7, 4);
    EXPECT_EQ(gdTrueColorGetRed(c), 255);
    EXPECT_EQ(gdTrueColorGetGreen(c), 0);
    EXPECT_EQ(gdTrueColorGetBlue(gdImageGetTrueColorPixel(back, 3, 9)), 255);
    // The mask drops gd's alpha bits and leaves the untouched black background.
    EXPECT_EQ(gdImageGetTrueColorPixel(back, 0, 0) & 0xFFFFFF, 0);
    gdImageDestroy(back);
}

TEST(Dependencies, HyphenatesAWordWithTheInstalledDictionary) {
    std::wstring wide = WindowsPathOf(QLV_HYPHEN_DICT);
    std::string path(wide.begin(), wide.end());
    HyphenDict* dict = hnj_hyphen_load(path.c_str());
    ASSERT_NE(dict, nullptr) << path;
    const char word[] = "hyphenation";
    const int n = int(sizeof(word) - 1);
    // The library asks for five bytes more than the word length.
    std::vector<char> hyphens(n + 5);
    char* hyphenated = nullptr;
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    ASSERT_EQ(hnj_hyphen_hyphenate2(dict, word, n, hyphens.data(), nullptr, &rep, &pos, &cut), 0);
    hnj_hyphen_free(dict);
    std::string marked;
    for (int i = 0; i < n; ++i) {
        marked += word[i];
        // Each entry is a digit character, and an odd digit allows a break after that letter.
        // ASCII digits keep their parity in the low bit: '1' is 49. Breaks after letters 1 and 5
        // give "hy-phen-ation".
        if (hyphens[size_t(i)] & 1) marked += '-';
    }
    EXPECT_EQ(marked, "hy-phen-ation");
    (void)hyphenated;
}
