// The fuzz stage of the Office Drawing reader: the drawing data of a damaged
// Word file read alone, once as the file holds it and once damaged again
// (that also as a clipboard stream and in pieces); every drawing read is
// written and read back
// (with a seed taken from the case's bytes, so that a case stays
// reproducible from its file), since the damages of the whole file seldom
// fall into the drawing data itself.
#include <string>
#include <vector>

#include "base/memory_stream.h"
#include "drawing/draw_object.h"
#include "base/ref_counted.h"
#include "officedrawing/biff_import.h"
#include "officedrawing/drawing_reader.h"
#include "officedrawing/drawing_writer.h"
#include "tests/fuzz/fuzz_mutator.h"
#include "tests/officedrawing/word_drawing_bytes.h"

namespace {

struct Count {
    int32_t pages = 0, objects = 0;
};

void CountPage(int32_t, DrawingPage* page, void* user) {
    Count* c = static_cast<Count*>(user);
    ++c->pages;
    c->objects += page->count;
    // What the reader made of damaged input is written and read once more.
    MemoryWriter out;
    WriteDrawingStream(&out, DrawingObjects{page->objects, page->count});
    const uint8_t* bytes = nullptr;
    const int32_t n = out.GetData(&bytes, 0);
    MemoryReader again(bytes, n);
    ObjectList back;
    dwParseWholeEscherStream(&again, n, nullptr, &back);
}

int ReadDrawing(const std::vector<uint8_t>& drawing, std::vector<uint8_t>* document, Count* count) {
    MemoryReader reader(drawing.data(), int32_t(drawing.size()));
    return dwParseWholeDocument(nullptr, &reader, int32_t(drawing.size()), nullptr, nullptr, nullptr, nullptr, CountPage,
                                count, drawing_test::CopyDelayedPicture, document, nullptr, nullptr, 1);
}

// The same bytes as a clipboard stream, and in three pieces as drawings
// in pieces arrive (cut anywhere: a piece may end inside any record).
int ReadOtherWays(const std::vector<uint8_t>& drawing, uint64_t seed) {
    MemoryReader clip(drawing.data(), int32_t(drawing.size()));
    ObjectList list;
    int read = dwParseWholeEscherStream(&clip, int32_t(drawing.size()), nullptr, &list);
    BiffImportContext pieces;
    const size_t cuts[3] = {drawing.size() ? size_t(seed % drawing.size()) : 0, 0, drawing.size()};
    size_t from = 0;
    for (size_t to : {cuts[0], (cuts[0] + drawing.size()) / 2, cuts[2]}) {
        MemoryReader piece(drawing.data() + from, int32_t(to - from));
        read += pieces.ParseBiffStream(nullptr, &piece, int32_t(to - from), nullptr, nullptr, nullptr, 0, nullptr);
        from = to;
    }
    DrawingPage* page = NewDrawingPage();
    pieces.FinishPage(page);
    if (page) DeleteDrawingPage(page);
    return read;
}

}  // namespace

std::string RunOfficeDrawing(const std::wstring& path) {
    drawing_test::WordDrawingBytes bytes;
    if (!drawing_test::ReadWordDrawingBytes(path, &bytes)) return "no Word file";
    if (bytes.drawing.empty()) return "no drawing";
    Count whole, damaged;
    const int a = ReadDrawing(bytes.drawing, &bytes.document, &whole);
    uint64_t seed = 1469598103934665603ull;
    for (uint8_t b : ReadWholeFile(path)) seed = (seed ^ b) * 1099511628211ull;
    const std::vector<uint8_t> mutated = MutateBytes(bytes.drawing, seed);
    const int b = ReadDrawing(mutated, &bytes.document, &damaged);
    ReadOtherWays(mutated, seed);
    return std::to_string(whole.pages) + " pages " + std::to_string(whole.objects) + " objects (" + std::to_string(a) +
           "), damaged " + std::to_string(damaged.pages) + "/" + std::to_string(damaged.objects) + " (" +
           std::to_string(b) + ")";
}
