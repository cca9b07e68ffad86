#include "tests/pictures/codec_fixtures.h"

#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "base/memory.h"
#include "tests/support/compound_test_support.h"
#include "base/memory_stream.h"
#include "pictures/metafile_codec.h"
#include "pictures/picture_dib.h"
#include "pictures/raster_ops.h"

namespace {

template <typename Codec>
int ReadInto(Codec& codec, const void* source, uint32_t offset, uint32_t length, uint32_t flags, PictureHandle* out) {
    const int result = codec.Read(source, offset, length, flags);
    if (result) *out = codec.picture;
    else ReleaseCodecPicture(&codec.picture);
    return result;
}

template <typename Codec>
int WriteFrom(Codec& codec, PictureHandle* picture, const void* target, uint32_t length, uint32_t flags) {
    codec.picture = *picture;  // lent: the codec frees nothing
    return codec.Write(target, length, flags);
}

PROCESS_MEMORY_COUNTERS Counters() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters;
}

// Under Wine the program is a Linux process: its peak resident size is
// reset through the kernel, so that each read gets a peak of its own.
bool ResetPeakResidentSize() {
    HANDLE f = CreateFileW(L"Z:\\proc\\self\\clear_refs", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(f, "5", 1, &written, nullptr) && written == 1;
    CloseHandle(f);
    return ok;
}

}  // namespace

#define QLV_CODEC_CASES(X) \
    X("bmp", BmpCodec) X("gif", GifCodec) X("jpeg", JpegCodec) X("png", PngCodec) X("tiff", TiffCodec) \
    X("pcx", PcxCodec) X("tga", TgaCodec) X("pcd", PhotoCdCodec) X("misc", MiscRasterCodec) X("metafile", MetafileCodec)

int DecodeWith(const std::string& name, const void* source, uint32_t offset, uint32_t length, uint32_t flags,
               PictureHandle* out) {
    InitCodecPicture(out);
#define X(n, C)                                                       \
    if (name == n) {                                                  \
        C codec;                                                      \
        return ReadInto(codec, source, offset, length, flags, out);   \
    }
    QLV_CODEC_CASES(X)
#undef X
    return 0;
}

int EncodeWith(const std::string& name, PictureHandle* picture, const void* target, uint32_t length, uint32_t flags) {
#define X(n, C)                                                        \
    if (name == n) {                                                   \
        C codec;                                                       \
        return WriteFrom(codec, picture, target, length, flags);       \
    }
    QLV_CODEC_CASES(X)
#undef X
    return 0;
}

TimedRead TimedDecode(const std::string& codec, const std::wstring& path) {
    TimedRead r;
    const bool peakReset = ResetPeakResidentSize();
    const PROCESS_MEMORY_COUNTERS before = Counters();
    std::atomic<bool> done{false};
    std::atomic<uint64_t> peak{before.WorkingSetSize};
    // Where the peak can't be reset, a watcher samples the resident size.
    std::thread watcher([&] {
        while (!done && !peakReset) {
            const uint64_t now = Counters().WorkingSetSize;
            if (now > peak) peak = now;
            Sleep(1);
        }
    });
    LARGE_INTEGER f, a, b;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&a);
    r.result = DecodeWith(codec, path.c_str(), 0, 0, 0, &r.picture);
    QueryPerformanceCounter(&b);
    done = true;
    watcher.join();
    const PROCESS_MEMORY_COUNTERS after = Counters();
    uint64_t top = peakReset ? after.PeakWorkingSetSize : peak.load();
    if (after.WorkingSetSize > top) top = after.WorkingSetSize;
    r.ms = double(b.QuadPart - a.QuadPart) * 1000.0 / double(f.QuadPart);
    r.peakMB = top > before.WorkingSetSize ? double(top - before.WorkingSetSize) / (1024.0 * 1024.0) : 0.0;
    return r;
}

uint32_t PixelAt(const PictureHandle* p, int32_t x, int32_t y) {
    const uint8_t* row = p->bits + size_t(p->header.biHeight - 1 - y) * p->stride;
    uint8_t rgb[3];
    ReadPicturePixel(p, row, x, rgb);
    return uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
}

PictureHandle MakeTestPicture(int32_t width, int32_t height, int bitCount, int paletteCount) {
    PictureHandle p;
    InitCodecPicture(&p);
    SetPictureLayout(&p, width, height, bitCount);
    p.paletteCount = paletteCount;
    AllocatePictureBits(&p);
    return p;
}

ContactSheet::~ContactSheet() = default;

void ContactSheet::Add(const PictureHandle* picture) {
    std::vector<uint8_t> pixels(size_t(cell) * cell * 3, 0xC0);
    if (picture->format == kPictureMetafile && picture->metafile) {
        // Drawn the way the program shows metafiles: by GDI, into a DIB of the picture's size.
        HGLOBAL dib = GetPictureDIB(const_cast<PictureHandle*>(picture), 1);
        PictureHandle* shown = dib ? PictureFromPackedDIB(dib) : nullptr;
        if (dib) GlobalFree(dib);
        if (shown) {
            Add(shown);
            FreePicture(shown);
            return;
        }
    } else if (picture->bits) {
        const int32_t w = picture->header.biWidth, h = picture->header.biHeight;
        const double scale = double(cell) / double(w > h ? w : h);
        const int32_t tw = int32_t(w * scale) > 0 ? int32_t(w * scale) : 1, th = int32_t(h * scale) > 0 ? int32_t(h * scale) : 1;
        for (int32_t y = 0; y < th && y < cell; ++y)
            for (int32_t x = 0; x < tw && x < cell; ++x) {
                const uint32_t rgb = PixelAt(picture, int32_t(x / scale), int32_t(y / scale));
                uint8_t* o = &pixels[(size_t(y) * cell + x) * 3];
                o[0] = uint8_t(rgb), o[1] = uint8_t(rgb >> 8), o[2] = uint8_t(rgb >> 16);
            }
    }
    cells.push_back(std::move(pixels));
}

bool ContactSheet::Save(const std::wstring& path) {
    const int32_t n = int32_t(cells.size());
    if (!n) return false;
    const int32_t gap = 4, rows = (n + columns - 1) / columns, cols = n < columns ? n : columns;
    PictureHandle sheet = MakeTestPicture(cols * (cell + gap) + gap, rows * (cell + gap) + gap, 24);
    memset(sheet.bits, 255, size_t(sheet.bitsSize));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t left = gap + (i % columns) * (cell + gap), top = gap + (i / columns) * (cell + gap);
        for (int32_t y = 0; y < cell; ++y) {
            uint8_t* row = sheet.bits + size_t(sheet.header.biHeight - 1 - (top + y)) * sheet.stride + size_t(left) * 3;
            memcpy(row, &cells[size_t(i)][size_t(y) * cell * 3], size_t(cell) * 3);
        }
    }
    const int ok = EncodeWith("png", &sheet, path.c_str(), 0, 0);
    FreePictureData(&sheet);
    return ok == 1;
}

bool ParsePnm(const std::vector<uint8_t>& b, Pnm* out) {
    if (b.size() < 3 || b[0] != 'P' || b[1] < '4' || b[1] > '6') return false;
    const int kind = b[1] - '0';
    size_t at = 2;
    auto number = [&](long* v) {
        while (at < b.size() && (isspace(b[at]) || b[at] == '#')) {
            if (b[at] == '#')
                while (at < b.size() && b[at] != '\n') ++at;
            else
                ++at;
        }
        if (at >= b.size() || !isdigit(b[at])) return false;
        *v = 0;
        while (at < b.size() && isdigit(b[at])) *v = *v * 10 + (b[at++] - '0');
        return true;
    };
    long w, h, maxValue = 1;
    if (!number(&w) || !number(&h) || (kind != 4 && !number(&maxValue))) return false;
    ++at;  // one white-space character
    out->width = int32_t(w), out->height = int32_t(h);
    out->rgb.assign(size_t(w) * size_t(h), 0);
    const int sampleBytes = maxValue > 255 ? 2 : 1;
    auto sample = [&](size_t i) -> uint32_t {
        const uint32_t v = sampleBytes == 2 ? (uint32_t(b[at + 2 * i]) << 8 | b[at + 2 * i + 1]) : b[at + i];
        return sampleBytes == 2 ? v >> 8 : uint32_t(v * 255 / maxValue);  // cut to 8 bits
    };
    const size_t rowBytes = kind == 4 ? size_t(w + 7) / 8 : size_t(w) * (kind == 6 ? 3 : 1) * sampleBytes;
    if (b.size() < at + rowBytes * size_t(h)) return false;
    for (long y = 0; y < h; ++y)
        for (long x = 0; x < w; ++x) {
            uint32_t v;
            if (kind == 4) {
                v = (b[at + size_t(y) * rowBytes + size_t(x) / 8] & (0x80 >> (x % 8))) ? 0 : 0xFFFFFF;
            } else if (kind == 5) {
                const uint32_t g = sample(size_t(y) * w + x);
                v = g << 16 | g << 8 | g;
            } else {
                const size_t i = (size_t(y) * w + x) * 3;
                v = sample(i) << 16 | sample(i + 1) << 8 | sample(i + 2);
            }
            out->rgb[size_t(y) * w + x] = v;
        }
    return true;
}


bool NetpbmDecode(const char* tool, const std::wstring& file, Pnm* out) {
    const std::wstring program = std::wstring(L"Z:\\usr\\bin\\") + std::wstring(tool, tool + strlen(tool));
    if (GetFileAttributesW(program.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    // Wine starts Unix programs; they want Unix paths.
    using UnixName = char*(CDECL*)(const wchar_t*);
    auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName) return false;
    char* input = unixName(file.c_str());
    if (!input) return false;
    const std::wstring outputPath = file + L".netpbm.pnm";
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE output = CreateFileW(outputPath.c_str(), GENERIC_WRITE, 0, &sa, CREATE_ALWAYS, 0, nullptr);
    std::wstring command = program + L" " + std::wstring(input, input + strlen(input));
    HeapFree(GetProcessHeap(), 0, input);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = output;
    si.hStdError = nullptr;  // the converters talk on their error stream
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi = {};
    std::vector<wchar_t> line(command.begin(), command.end());
    line.push_back(0);
    const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    CloseHandle(output);
    bool ok = false;
    if (started) {
        // A Unix program's handle is signalled at once: the output is read
        // until it is a whole picture.
        WaitForSingleObject(pi.hProcess, 20000);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
        for (int tries = 0; tries < 200 && !ok; ++tries) {
            ok = ParsePnm(ReadWholeFile(outputPath), out);
            if (!ok) Sleep(10);
        }
    }
    DeleteFileW(outputPath.c_str());
    return ok;
}
