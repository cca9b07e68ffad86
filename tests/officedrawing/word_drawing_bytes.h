// The drawing data of a Word 97 file (the table stream's range that the
// file information block names) and its WordDocument stream, for the tests
// and the fuzz stage that read corpus files with the drawing reader alone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/byte_order.h"
#include "base/memory_stream.h"
#include "tests/support/compound_test_support.h"

namespace drawing_test {

struct WordDrawingBytes {
    std::vector<uint8_t> drawing;   // empty when the file has none
    std::vector<uint8_t> document;  // the WordDocument stream, where pictures may lie
};

inline bool ReadWordDrawingBytes(const std::wstring& path, WordDrawingBytes* out) {
    std::vector<CompoundTreeItem> items;
    if (ReadOwnTree(path, &items) != 0) return false;
    const std::vector<uint8_t>* table[2] = {nullptr, nullptr};
    for (const CompoundTreeItem& item : items) {
        if (item.path == L"/WordDocument") out->document = item.bytes;
        if (item.path == L"/0Table") table[0] = &item.bytes;
        if (item.path == L"/1Table") table[1] = &item.bytes;
    }
    const std::vector<uint8_t>& fib = out->document;
    // FibBase, then the pair of the drawing data at 0x22A (Word 97 and later).
    if (fib.size() < 0x232 || LoadU16(fib.data() + 2) < 101) return false;
    const std::vector<uint8_t>* stream = table[(LoadU16(fib.data() + 10) & 0x0200) ? 1 : 0];
    const uint32_t fc = LoadU32(fib.data() + 0x22A), lcb = LoadU32(fib.data() + 0x22E);
    if (!stream || !lcb || uint64_t(fc) + lcb > stream->size()) return true;
    out->drawing.assign(stream->begin() + fc, stream->begin() + fc + lcb);
    return true;
}

// Copies pictures out of the WordDocument stream, held to the stream.
inline int CopyDelayedPicture(uint32_t offset, uint32_t size, MemoryWriter* writer, void* user) {
    const std::vector<uint8_t>* document = static_cast<const std::vector<uint8_t>*>(user);
    if (!writer || !document || uint64_t(offset) + size > document->size()) return 0;
    for (uint32_t done = 0; done < size;) {
        const uint32_t n = size - done < 4096 ? size - done : 4096;
        if (!writer->Write(document->data() + offset + done, int32_t(n))) return 0;
        done += n;
    }
    return 1;
}

}  // namespace drawing_test
