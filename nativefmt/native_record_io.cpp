#include "nativefmt/native_record_io.h"

#include "base/byte_order.h"
#include "base/code_pages.h"
#include "nativefmt/native_reader.h"

bool NativeSeekInside(FileObject* file, uint32_t offset) {
    if (int64_t(offset) > int64_t(GetFileObjectSize(file)) || FileSeek(file, int32_t(offset), 0) != 0) {
        ReportNativeShortRead();
        return false;
    }
    return true;
}

bool NativeSkip(FileObject* file, int64_t n) {
    if (n < 0 || n > NativeBytesLeft(file)) {
        ReportNativeShortRead();
        return false;
    }
    return n == 0 || FileSeek(file, int32_t(n), 1) == 0;
}

int32_t WidenNativeText(uint32_t codePage, const uint8_t* text, int32_t bytes, wchar_t* out, int32_t capacity) {
    if (capacity <= 0) return 0;
    out[0] = 0;
    int32_t length = 0;
    while (length < bytes && text[length]) ++length;
    if (length == 0) return 0;
    // 8-bit text never gives more units than bytes: cut to what fits.
    if (length > capacity - 1) length = capacity - 1;
    int units = MultiByteToWide(codePage, reinterpret_cast<const char*>(text), length, out, capacity - 1);
    if (units < 0 || units > capacity - 1) units = 0;
    out[units] = 0;
    return units;
}

int32_t CopyNativeUnits(const uint8_t* stored, int32_t units, wchar_t* out, int32_t capacity) {
    if (capacity <= 0) return 0;
    int32_t n = 0;
    while (n < units && n < capacity - 1) {
        wchar_t u = wchar_t(LoadU16(stored + 2 * n));
        if (!u) break;
        out[n++] = u;
    }
    out[n] = 0;
    return n;
}
