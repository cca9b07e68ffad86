// Drawings delivered in pieces: open containers wait for the next piece,
// and a drawing embedded after a shape becomes a group in its place.
#include <gtest/gtest.h>

#include <string>

#include "base/memory_stream.h"
#include "drawing/draw_object.h"
#include "officedrawing/biff_import.h"
#include "tests/officedrawing/drawing_stream_builder.h"

namespace {

using namespace drawing_test;


std::string PageTree(BiffImportContext* context) {
    DrawingPage* page = NewDrawingPage();
    context->FinishPage(page);
    std::string s;
    for (int i = 0; i < page->count; ++i) s += (i ? " " : "") + Tree(page->objects[i]);
    DeleteDrawingPage(page);
    return s;
}

int Piece(BiffImportContext* context, const Bytes& bytes) {
    MemoryReader reader(bytes.data(), int32_t(bytes.size()));
    return context->ParseBiffStream(nullptr, &reader, int32_t(bytes.size()), nullptr, nullptr, nullptr, 0, nullptr);
}

Bytes Slice(const Bytes& all, size_t from, size_t to) { return Bytes(all.begin() + from, all.begin() + to); }

TEST(BiffImport, ADrawingInThreePiecesReadsAsOne) {
    const Bytes second = PlainShape(3), third = PlainShape(4);
    const Bytes drawing = Drawing({Group(1, {PlainShape(2), second, third}, true)});
    // Cut after the first shape and after the second, at record boundaries.
    const size_t cutB = drawing.size() - third.size(), cutA = cutB - second.size();
    BiffImportContext context;
    EXPECT_EQ(1, Piece(&context, Slice(drawing, 0, cutA)));
    EXPECT_EQ(1, context.HasPendingContainer());
    EXPECT_EQ(1, Piece(&context, Slice(drawing, cutA, cutB)));
    EXPECT_EQ(1, context.HasPendingContainer());
    EXPECT_EQ(1, Piece(&context, Slice(drawing, cutB, drawing.size())));
    EXPECT_EQ(0, context.HasPendingContainer());
    EXPECT_EQ("S S S", PageTree(&context));
}

TEST(BiffImport, AnEmbeddedDrawingTakesThePlaceOfItsShape) {
    const Bytes last = PlainShape(3);
    const Bytes outer = Drawing({Group(1, {PlainShape(2), last}, true)});
    const size_t cut = outer.size() - last.size();
    BiffImportContext context;
    ASSERT_EQ(1, Piece(&context, Slice(outer, 0, cut)));
    ASSERT_EQ(1, Piece(&context, Drawing({Group(10, {PlainShape(11), PlainShape(12)}, true)})));
    ASSERT_EQ(1, Piece(&context, Slice(outer, cut, outer.size())));
    EXPECT_EQ("G(S S S) S", PageTree(&context));

    // An embedded drawing without objects replaces nothing.
    BiffImportContext plain;
    ASSERT_EQ(1, Piece(&plain, Slice(outer, 0, cut)));
    ASSERT_EQ(1, Piece(&plain, Drawing({Group(10, {}, true)})));
    ASSERT_EQ(1, Piece(&plain, Slice(outer, cut, outer.size())));
    EXPECT_EQ("S S", PageTree(&plain));

    // Finishing a page completes what is still open.
    BiffImportContext open;
    ASSERT_EQ(1, Piece(&open, Slice(outer, 0, cut)));
    EXPECT_EQ("S", PageTree(&open));
}

}  // namespace
