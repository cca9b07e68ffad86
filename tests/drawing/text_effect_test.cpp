// Text effects: the natural size of their lines, the letters painted into
// the frame, the warp handles' ranges, and texts that show nothing or too
// much.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "drawing/host/tracking_records.h"
#include "drawing/objects/text_effect.h"
#include "drawing/render/coordinate_mapping.h"
#include "drawing/render/path_builder.h"
#include "drawing/render/shape_path.h"
#include "shapes/shape_factory.h"
#include "tests/drawing/recording_host.h"
#include "tests/support/graphics_canvas.h"

namespace {

// Drives text effects made by the shape factory through measuring, painting, adjusting and outline
// building, and compares the results with sizes, pixel counts and part extents. Effect releases
// its object at the end of its scope, so helpers take the bare object, not the holder. Each test
// declares its RecordingHost before its effects, so the host is destroyed after them.
struct Effect {
    explicit Effect(int32_t variant = 0) : o(AsTextEffect(CreateDrawObject(kTypeTextEffect, variant))) {}
    ~Effect() {
        if (o) o->Release();
    }
    TextEffectObject* operator->() const { return o; }
    TextEffectObject* o;
};

// Both values start at -1, so a call that leaves them alone shows as -1, which the check of blank
// texts relies on.
SIZE SizeOf(const TextEffectObject& e) {
    int32_t w = -1, h = -1;
    e.GetDefaultSize(&w, &h);
    return {w, h};
}

}  // namespace

TEST(TextEffect, NaturalSizeOfItsLines) {
    RecordingHost host;
    Effect e;
    ASSERT_TRUE(e.o);
    EXPECT_EQ(16, e->GetTypeCode());
    e->text.Assign(L"AB");
    const SIZE one = SizeOf(*e.o);
    // 36 / 72 inch at 1200 units an inch is 600; the later heights are multiples of it.
    EXPECT_EQ(600, one.cy);  // 36 pt
    EXPECT_GT(one.cx, 300);
    e->text.Assign(L"AB\r\nC");
    // A carriage return with its line feed counts as one break: 2 * 600 = 1200, where two breaks
    // would give 1800.
    EXPECT_EQ(1200, SizeOf(*e.o).cy);
    EXPECT_EQ(one.cx, SizeOf(*e.o).cx) << "the widest line";
    e->attributes.spacing = 150;
    EXPECT_GT(SizeOf(*e.o).cx, one.cx);
    e->attributes.spacing = 100;

    // Nothing visible: the size stays the caller's.
    for (const wchar_t* blank : {L"", L"   ", L"\r\n\r\n"}) {
        e->text.Assign(blank);
        EXPECT_EQ(-1, SizeOf(*e.o).cx) << "text of " << wcslen(blank) << " blanks";
    }
    // Too many lines: only the first 256 are laid out.
    std::wstring many;
    // A carriage return alone also ends a line, so this makes 300 lines, of which 256 * 600 =
    // 153600 units are measured.
    for (int i = 0; i < 300; ++i) many += L"X\r";
    e->text.Assign(many.c_str());
    EXPECT_EQ(256 * 600, SizeOf(*e.o).cy);
    // One long line of many different characters: each glyph made once.
    std::wstring wide = L"A";
    // The range ends at 0x4F1F, below the surrogates, so each value is a character of its own. It
    // includes the Unicode line and paragraph separators, 0x2028 and 0x2029, and the expected 600
    // means that they do not break the line.
    for (wchar_t c = 0x100; c < 0x100 + 20000; ++c) wide += c;
    e->text.Assign(wide.c_str());
    EXPECT_EQ(600, SizeOf(*e.o).cy);
}

TEST(TextEffect, LettersFillTheFrame) {
    RecordingHost host;
    GraphicsCanvas canvas(200, 100);
    Effect e(1);
    e->text.Assign(L"HI");
    e->SetBounds({120, 120, 2280, 1080});
    e->fill.present = 1;
    e->fill.kind = kFillSolid;
    e->fill.color = RGB(0, 0, 255);
    e->line.present = 0;
    ObjectPaintRequest request;
    InitPaintRequest(&request, canvas.dc(), nullptr, 0, kPaintInFront | kPaintBehind, 0, nullptr);
    e->Draw(request);
    EXPECT_TRUE(canvas.SavePng(L"text_effect_hi.png"));
    const RECT ink = canvas.InkBounds();
    // At 12.5 units a pixel the frame runs from 9.6 to 182.4, so the letters may fall short by
    // about four pixels on each side.
    EXPECT_LE(ink.left, 14);
    EXPECT_GE(ink.right, 178);  // the frame ends at pixel 182
    EXPECT_GT(canvas.CountPixels({10, 10, 190, 90}, RGB(0, 0, 255)), 2000);

    // A warped effect stays inside its frame's neighbourhood and bends.
    for (int32_t kind : {2, 13, 21, 29}) {
        Effect warped(kind);
        warped->text.Assign(L"Wave");
        warped->SetBounds({120, 120, 2280, 1080});
        warped->fill = e->fill;
        warped->line.present = 0;
        // The canvas is shared, so the ink of the previous effect would be counted here too.
        canvas.Clear();
        warped->Draw(request);
        canvas.SavePng((L"text_effect_warp" + std::to_wstring(kind) + L".png").c_str());
        EXPECT_GT(canvas.CountPixels({0, 0, 200, 100}, RGB(0, 0, 255)), 500) << kind;
    }

    // Each glyph is one part of the outline.
    ShapePath path;
    // The caller owns the mapping and keeps it until the outline is built; the points stay in path
    // after it is deleted.
    CoordinateMapping* m = e->MakeTransform(0, 0);
    PathBuilder b(nullptr, m, &path);
    e->BuildPath(&b, 0);
    delete m;
    int parts = 0;
    for (int i = 0; i < path.count; ++i) parts += (path.kinds[i] & kPathPartEnd) ? 1 : 0;
    EXPECT_EQ(2, parts);
}

TEST(TextEffect, WarpHandlesKeepTheirRanges) {
    RecordingHost host;
    Effect kind1(1), kind29(29), plain(0), twoHandles(26);
    kind1->SetAdjust(0, 5.0);
    EXPECT_EQ(0.3, kind1->GetAdjust(0));
    kind29->SetAdjust(0, 5.0);
    EXPECT_EQ(1, kind29->GetAdjust(0));
    EXPECT_EQ(0.25, Effect(29)->GetAdjust(0));
    EXPECT_EQ(0, plain->GetHandleCount());
    EXPECT_EQ(1, kind1->GetHandleCount());
    EXPECT_EQ(2, twoHandles->GetHandleCount());
    // The same kind again keeps the adjusts.
    kind29->SetFactoryVariant(29);
    // A fresh object of this kind has 0.25, so 1 shows that the adjust was kept and not set back.
    EXPECT_EQ(1, kind29->GetAdjust(0));
    DrawObject* copy = kind29->Clone();
    ASSERT_TRUE(AsTextEffect(copy));
    EXPECT_EQ(29, AsTextEffect(copy)->variant);
    copy->Release();
}

namespace {

// The horizontal extent of each glyph part of the effect's outline, in a
// frame 12000 units wide.
std::vector<std::pair<int32_t, int32_t>> PartExtents(TextEffectObject* e) {
    e->SetBounds({0, 0, 12000, 12000});
    ShapePath path;
    CoordinateMapping* m = e->MakeTransform(0, 0);
    PathBuilder b(nullptr, m, &path);
    e->BuildPath(&b, 0);
    delete m;
    std::vector<std::pair<int32_t, int32_t>> parts;
    // Starts inverted so that the first point of a part sets both ends. The point with the end
    // flag still belongs to its part, so it is counted before the push.
    int32_t lo = INT32_MAX, hi = INT32_MIN;
    for (int i = 0; i < path.count; ++i) {
        lo = std::min<int32_t>(lo, path.points[i].x), hi = std::max<int32_t>(hi, path.points[i].x);
        if (path.kinds[i] & kPathPartEnd) {
            parts.push_back({lo, hi});
            lo = INT32_MAX, hi = INT32_MIN;
        }
    }
    return parts;
}

}  // namespace

TEST(TextEffect, AlignmentPlacesEachLine) {
    RecordingHost host;
    Effect e;
    e->text.Assign(L"AB\r\nC");
    const struct {
        int32_t alignment;
        const char* name;
    } cases[] = {{0, "left"}, {1, "centre"}, {2, "right"}, {5, "stretch"}};
    for (const auto& c : cases) {
        e->attributes.alignment = c.alignment;
        const auto parts = PartExtents(e.o);
        // A and B have inner contours, yet three parts are expected: the flag closes a glyph, not
        // a contour.
        ASSERT_EQ(3u, parts.size()) << c.name;
        const int32_t left = parts[2].first, right = parts[2].second, mid = (left + right) / 2;
        EXPECT_LE(parts[0].first, 30) << c.name << ": the widest line starts at the left edge";
        EXPECT_GE(parts[1].second, 11970) << c.name << ": and ends at the right edge";
        // The short line C is parts[2]. Left, centre and right test one position each; stretch
        // needs both edges, within 30 units of 12000.
        const bool placed = c.alignment == 0   ? left <= 30
                            : c.alignment == 1 ? std::abs(mid - 6000) <= 60
                            : c.alignment == 2 ? right >= 11970
                                               : left <= 30 && right >= 11970;
        EXPECT_TRUE(placed) << c.name << ": the short line spans " << left << ".." << right;
    }
    // Vertical text: the lines run from the last to the first.
    e->attributes.alignment = 0;
    e->attributes.styleFlags = kTextEffectVertical;
    EXPECT_EQ(3u, PartExtents(e.o).size());
}
