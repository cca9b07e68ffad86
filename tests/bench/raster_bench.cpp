// Figures of the picture operations on a 4000 x 3000 true-colour picture:
// smooth and fast scaling to 1000 x 750 and 6000 x 4500, turns by 90 and
// 30 degrees, and reduction to 256 colours with error diffusion. Prints
// milliseconds, megapixels per second and the process's memory.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/memory.h"
#include "pictures/crop_scale.h"
#include "pictures/picture_handle.h"
#include "pictures/quantise.h"
#include "pictures/rotate.h"

namespace {

// Builds one synthetic picture in memory and runs each operation on its own copy of it, so that no
// result feeds the next. The copy is made before the clock starts and freed after the figures are
// printed, which leaves only the operation inside the timed span. The source lives until the last
// run.
PictureHandle* MakeSource() {
    PictureHandle* p = NewPicture();
    p->header.biWidth = 4000;
    p->header.biHeight = 3000;
    p->header.biBitCount = 24;
    if (!AllocatePictureBits(p)) return nullptr;
    uint32_t seed = 12345;
    for (int32_t y = 0; y < 3000; ++y) {
        uint8_t* row = p->bits + size_t(y) * p->stride;
        for (int32_t x = 0; x < 4000; ++x) {
            // Unsigned overflow wraps, so the fixed seed yields the same noise on every run. Only
            // the top four bits are used below, adding 0 to 15 to the third byte, whose sum is
            // then cut to its low eight bits.
            seed = seed * 1103515245 + 12345;
            row[3 * x] = uint8_t(x * 255 / 4000);
            row[3 * x + 1] = uint8_t(y * 255 / 3000);
            row[3 * x + 2] = uint8_t((x ^ y) + (seed >> 28));
        }
    }
    return p;
}

PictureHandle* Copy(const PictureHandle* source) {
    PictureHandle* p = NewPicture();
    *p = *source;
    p->bits = static_cast<uint8_t*>(AllocMem(uint32_t(source->bitsSize), kMemNoZero));
    std::memcpy(p->bits, source->bits, size_t(source->bitsSize));
    // The struct assignment also copied the source's pointers. The bits now have their own block,
    // and clearing this one keeps the copy from sharing a palette with the source.
    p->palette = nullptr;
    return p;
}

double MegaBytes(SIZE_T bytes) { return double(bytes) / (1024.0 * 1024.0); }

void Report(const char* what, double ms, double megapixels, int result, const PictureHandle* p) {
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof pmc;
    // The peak belongs to the whole process and never falls, so a line can show a peak reached by
    // an earlier operation.
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    std::printf("%-34s %4s %9.1f ms %9.1f MP/s  %5dx%-5d %2d bits  working set %7.1f MB  peak %7.1f MB\n", what,
                result ? "ok" : "FAIL", ms, megapixels / (ms / 1000.0), int(p->header.biWidth), int(p->header.biHeight),
                p->header.biBitCount, MegaBytes(pmc.WorkingSetSize), MegaBytes(pmc.PeakWorkingSetSize));
}

}  // namespace

int wmain() {
    PictureHandle* source = MakeSource();
    if (!source) {
        std::printf("no memory for the source picture\n");
        return 1;
    }
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    auto time = [&](const char* what, auto&& operation) {
        PictureHandle* p = Copy(source);
        LARGE_INTEGER t0, t1;
        QueryPerformanceCounter(&t0);
        const int result = operation(p);
        QueryPerformanceCounter(&t1);
        const double ms = double(t1.QuadPart - t0.QuadPart) * 1000.0 / double(f.QuadPart);
        // Megapixels of the larger of source and result.
        const double mp = double(std::max<int64_t>(int64_t(p->header.biWidth) * p->header.biHeight, 12000000)) / 1e6;
        // The header is read after the operation and so holds the result's size: 6000 x 4500
        // counts as 27 megapixels, while 1000 x 750 still counts as the source's 12.
        Report(what, ms, mp, result, p);
        FreePicture(p);
    };
    auto scale = [](int32_t w, int32_t h, int nearest) {
        // Captures by value, because the returned operation runs after these parameters are gone.
        return [=](PictureHandle* p) {
            // The right and bottom edges are inclusive: a width of 4000 ends at 3999.
            RECT dst = {0, 0, w - 1, h - 1}, src = {0, 0, 3999, 2999};
            return CropAndScaleImage(p, &dst, &src, 0, nearest);
        };
    };
    std::printf("source 4000x3000 24 bits\n");
    time("scale smooth to 1000x750", scale(1000, 750, 0));
    time("scale fast to 1000x750", scale(1000, 750, 1));
    time("scale smooth to 6000x4500", scale(6000, 4500, 0));
    time("scale fast to 6000x4500", scale(6000, 4500, 1));
    time("turn by 90", [](PictureHandle* p) { return RotateImage(p, 90, 0xFFFFFF); });
    time("turn by 30", [](PictureHandle* p) { return RotateImage(p, 30, 0xFFFFFF); });
    time("256 colours, Floyd-Steinberg", [](PictureHandle* p) { return QuantisePicture(p, 256, kQuantiseFloydSteinberg); });
    FreePicture(source);
    return 0;
}
