// JPEG through libjpeg: baseline and progressive files and memory blocks
// in (8-bit grey or 24 bits), 24-bit pictures out with a chosen quality.
// The library reads through a source manager over the program's streams
// and writes through a destination manager over its files; its errors jump
// back to the codec's recovery point, over C frames only.
#include <cstdio>
#include <csetjmp>
#include <cstring>

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

#include "base/buf_stream.h"
#include "base/file_layer.h"
#include "base/memory.h"
#include "pictures/image_codec.h"
#include "pictures/raster_ops.h"

namespace {

constexpr size_t kJpegBlock = 4096;

// The library knows just the address of base, and JpegErrorExit casts it back to the whole struct,
// so base must stay the first member. The same holds for pub in the source and destination structs
// below.
struct JpegErrorManager {
    jpeg_error_mgr base;
    jmp_buf recovery;
};

// libjpeg expects error_exit not to return. The jump lands in the setjmp of DecodeJpeg or
// EncodeJpeg, whichever filled recovery, and that function must still be running when it happens.
void JpegErrorExit(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->output_message)(cinfo);
    longjmp(e->recovery, 1);
}

void JpegQuietMessage(j_common_ptr) {}  // codecs report nothing

struct JpegStreamSource {
    jpeg_source_mgr pub;
    BufStream* stream;
    JOCTET* buffer;
    boolean startOfFile;
};

void InitStreamSource(j_decompress_ptr cinfo) {
    reinterpret_cast<JpegStreamSource*>(cinfo->src)->startOfFile = TRUE;
}

boolean FillStreamSource(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<JpegStreamSource*>(cinfo->src);
    int32_t n = BufStreamRead(src->buffer, 1, int32_t(kJpegBlock), src->stream);
    if (n <= 0) {
        if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        // A stream that ends early gets a made-up end-of-image marker, so the decoder finishes
        // with the data it has instead of asking for more input. The warning goes through the
        // quiet message handler.
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = size_t(n);
    src->startOfFile = FALSE;
    return TRUE;
}

void SkipStreamSource(j_decompress_ptr cinfo, long n) {
    auto* src = reinterpret_cast<JpegStreamSource*>(cinfo->src);
    if (n <= 0) return;
    // Skipping reads through the data, as no seek is used. With 100 bytes buffered and n = 5000,
    // the first round leaves 4900, a full block of 4096 leaves 804, and the pointer then moves 804
    // bytes into the next block.
    while (n > long(src->pub.bytes_in_buffer)) {
        n -= long(src->pub.bytes_in_buffer);
        FillStreamSource(cinfo);
    }
    src->pub.next_input_byte += n;
    src->pub.bytes_in_buffer -= size_t(n);
}

void TermStreamSource(j_decompress_ptr) {}

void SetJpegStreamSource(j_decompress_ptr cinfo, BufStream* stream) {
    // The source struct and its buffer come from the permanent pool, so they live until
    // jpeg_destroy_decompress and need no free of their own.
    if (!cinfo->src) {
        cinfo->src = static_cast<jpeg_source_mgr*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegStreamSource)));
        auto* src = reinterpret_cast<JpegStreamSource*>(cinfo->src);
        src->buffer = static_cast<JOCTET*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kJpegBlock));
    }
    auto* src = reinterpret_cast<JpegStreamSource*>(cinfo->src);
    src->pub.init_source = InitStreamSource;
    src->pub.fill_input_buffer = FillStreamSource;
    src->pub.skip_input_data = SkipStreamSource;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = TermStreamSource;
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    src->stream = stream;
}

struct JpegFileDestination {
    jpeg_destination_mgr pub;
    FileObject* file;
    JOCTET* buffer;
};

void InitFileDestination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<JpegFileDestination*>(cinfo->dest);
    d->buffer = static_cast<JOCTET*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, kJpegBlock));
    d->pub.next_output_byte = d->buffer;
    d->pub.free_in_buffer = kJpegBlock;
}

boolean EmptyFileDestination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<JpegFileDestination*>(cinfo->dest);
    if (FileWrite(d->buffer, 1, int32_t(kJpegBlock), d->file) != int32_t(kJpegBlock)) ERREXIT(cinfo, JERR_FILE_WRITE);
    d->pub.next_output_byte = d->buffer;
    d->pub.free_in_buffer = kJpegBlock;
    return TRUE;
}

void TermFileDestination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<JpegFileDestination*>(cinfo->dest);
    // The rest of the last block: with 1000 bytes still free, 4096 - 1000 = 3096 bytes are
    // written. An untouched buffer gives 0 and no write.
    const size_t n = kJpegBlock - d->pub.free_in_buffer;
    if (n && FileWrite(d->buffer, 1, int32_t(n), d->file) != int32_t(n)) ERREXIT(cinfo, JERR_FILE_WRITE);
}

void SetJpegFileDestination(j_compress_ptr cinfo, FileObject* file) {
    if (!cinfo->dest) {
        cinfo->dest = static_cast<jpeg_destination_mgr*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegFileDestination)));
    }
    auto* d = reinterpret_cast<JpegFileDestination*>(cinfo->dest);
    d->pub.init_destination = InitFileDestination;
    d->pub.empty_output_buffer = EmptyFileDestination;
    d->pub.term_destination = TermFileDestination;
    d->file = file;
}

void InstallErrorManager(JpegErrorManager* e) {
    jpeg_std_error(&e->base);
    e->base.error_exit = JpegErrorExit;
    e->base.output_message = JpegQuietMessage;
}

// Decodes into the picture; 0 on any failure, including a library error.
int DecodeJpeg(jpeg_decompress_struct* cinfo, JpegErrorManager* err, BufStream* s, PictureHandle* p, uint32_t flags) {
    // A library error comes back here with a nonzero value. The branch returns without reading a
    // local, as values changed since setjmp could be lost; Read then frees the library's memory,
    // the stream and the picture.
    if (setjmp(err->recovery)) return 0;
    jpeg_create_decompress(cinfo);
    // The library's own buffers (a progressive image keeps all its
    // coefficients) stay within a bound near the decoded-picture ceiling.
    cinfo->mem->max_memory_to_use = long(kMaxDecodedPictureBytes * 2);
    SetJpegStreamSource(cinfo, s);
    jpeg_read_header(cinfo, TRUE);
    const uint32_t w = cinfo->image_width, h = cinfo->image_height;
    const int components = cinfo->num_components;
    // The side limit keeps a row within the 16-bit stride: 16000 pixels of 4 bytes make 64000.
    if (w < 1 || w > 16000 || h < 1 || h > 16000 || cinfo->data_precision != 8 ||
        (components != 1 && components != 3 && components != 4))
        return 0;
    if (!SetPictureLayout(p, w, h, 8 * components)) return 0;
    p->paletteCount = components == 1 ? 256 : 0;
    if (flags & kCodecHeaderOnly) return 1;
    jpeg_start_decompress(cinfo);
    if (cinfo->output_width != w || cinfo->output_height != h) return 0;
    if (!AllocatePictureBits(p)) return 0;
    if (components == 1)
        for (int i = 0; i < 256; ++i) p->palette[4 * i] = p->palette[4 * i + 1] = p->palette[4 * i + 2] = uint8_t(i);
    const int outComponents = cinfo->output_components;
    JSAMPARRAY line = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                  JDIMENSION(w * uint32_t(outComponents)), 1);
    // Rows of 24 bits padded to four bytes: w = 5 gives 15 + 3 = 18, masked to 16.
    const uint32_t stride24 = (3 * w + 3) & ~3u;
    while (cinfo->output_scanline < cinfo->output_height) {
        jpeg_read_scanlines(cinfo, line, 1);
        const uint32_t row = cinfo->output_scanline - 1;
        JSAMPLE* in = line[0];
        if (outComponents == 1) {
            memcpy(p->bits + size_t(row) * p->stride, in, w);
        } else if (outComponents == 3) {
            memcpy(p->bits + size_t(row) * p->stride, in, size_t(w) * 3);
        } else {
            uint8_t* out = p->bits + size_t(row) * stride24;
            const bool cmyk = cinfo->out_color_space == JCS_CMYK;
            for (uint32_t x = 0; x < w; ++x, in += 4, out += 3) {
                // The CMYK samples are taken as inverted, 255 for no ink, so colour times black
                // gives the light left: 200 and 128 give 25600 / 255 = 100.
                for (int c = 0; c < 3; ++c) out[c] = cmyk ? uint8_t(in[c] * in[3] / 255) : in[c];
            }
        }
    }
    // A four-channel picture was laid out for 32 bits a pixel but filled with the narrower 24-bit
    // rows. The header must say 24 before the test below, or red and blue would stay unswapped in
    // it.
    if (components == 4) {
        p->header.biBitCount = 24;
        p->stride = uint16_t(stride24);
    }
    if (p->header.biBitCount == 24) SwapRedAndBlue(p);
    FlipPictureVertically(p);
    jpeg_finish_decompress(cinfo);
    return 1;
}

int EncodeJpeg(jpeg_compress_struct* cinfo, JpegErrorManager* err, FileObject* file, const PictureHandle* p,
               int quality, bool progressive) {
    if (setjmp(err->recovery)) return 0;
    SetJpegFileDestination(cinfo, file);
    cinfo->image_width = JDIMENSION(p->header.biWidth);
    cinfo->image_height = JDIMENSION(p->header.biHeight);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    // jpeg_set_defaults picks its settings from in_color_space, so the colour space goes before
    // it, and quality and progression after it, or they would be overwritten.
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    if (progressive) jpeg_simple_progression(cinfo);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row = p->bits + size_t(cinfo->next_scanline) * p->stride;
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return 1;
}

}  // namespace

int JpegCodec::Read(const void* source, uint32_t offset, uint32_t length, uint32_t flags) {
    BufStream* s = OpenCodecSource(source, offset, length, flags, true);
    if (!s) return 0;
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    memset(&cinfo, 0, sizeof cinfo);
    InstallErrorManager(&err);
    cinfo.err = &err.base;
    // Both a normal return and a recovered error come back to this point, so the destroy and close
    // below run once in either case.
    int result = DecodeJpeg(&cinfo, &err, s, &picture, flags);
    jpeg_destroy_decompress(&cinfo);
    CloseBufStream(s);
    if (!result) {
        ReleaseCodecPicture(&picture);
        return 0;
    }
    picture.format = kPictureJpeg;
    return 1;
}

int JpegCodec::Write(const void* target, uint32_t, uint32_t flags) {
    PictureHandle* p = &picture;
    if (!target || !p->bits || p->header.biBitCount != 24) return 0;
    // Bit 0x100 asks for progressive and the rest is the quality: 0x14B means progressive at 75.
    // Zero, a value over 100 or negative flags give 100, and negative flags also drop the
    // progressive mode.
    int quality = int(flags & ~0x100u);
    if (int32_t(flags) < 0 || quality == 0 || quality > 100) quality = 100;
    const bool progressive = (flags & 0x100) != 0 && int32_t(flags) >= 0;
    FileObject* file = FileOpen(static_cast<const wchar_t*>(target), L"wb");
    if (!file) return 0;  // nothing made: the caller learns it
    // The picture is turned into the library's layout in place, top row first and red before blue,
    // and must not be used elsewhere until the same two calls after the encode undo it. The file
    // is opened beforehand, so a failed open leaves the picture untouched.
    FlipPictureVertically(p);
    SwapRedAndBlue(p);
    jpeg_compress_struct cinfo;
    JpegErrorManager err;
    memset(&cinfo, 0, sizeof cinfo);
    InstallErrorManager(&err);
    cinfo.err = &err.base;
    jpeg_create_compress(&cinfo);
    int result = EncodeJpeg(&cinfo, &err, file, p, quality, progressive);
    jpeg_destroy_compress(&cinfo);
    FileClose(file);
    FlipPictureVertically(p);
    SwapRedAndBlue(p);
    return result;
}
