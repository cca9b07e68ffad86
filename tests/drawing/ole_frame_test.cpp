// OLE frames against a fake OLE container: the servers tried for a type
// code, the code a ProgID gives, the scale that follows a resize, the
// natural size without an object, and the cached rendering that is made
// again only when the frame's pixel size changes or after an export.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "drawing/host/drawing_services.h"
#include "drawing/host/tracking_records.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/ole_frame.h"
#include "graphics/device_context.h"
#include "graphics/fills.h"
#include "graphics/pens_brushes.h"
#include "shapes/shape_factory.h"
#include "tests/drawing/recording_host.h"
#include "tests/support/graphics_canvas.h"

namespace {

// What the fake container has been asked to do, and how it is to answer. Each test makes its own,
// so the counts start at 0.
struct FakeOle {
    std::vector<std::wstring> created;
    int dialogs = 0, draws = 0, removed = 0;
    std::wstring progId = L"Draw.Document.6";
    bool serverRuns = true;
};
// The service functions below capture nothing and reach the test's FakeOle through this pointer,
// so it must be set before one of them is called.
FakeOle* gFake = nullptr;
int gSite;
// The address of a plain int stands for a site. It is compared and passed on, but there is no
// OleObjectSite behind it to read.
OleObjectSite* const kSite = reinterpret_cast<OleObjectSite*>(&gSite);

OleFrameServices FakeServices() {
    OleFrameServices s = {};
    s.removeObject = [](OleContainer*, OleObjectSite*) { ++gFake->removed; };
    s.draw = [](OleContainer*, OleObjectSite*, DeviceContext* dc, const int32_t* r, int) {
        // The count tells a fresh rendering from a painted cache, and the solid red lets the test
        // find the result on the canvas.
        ++gFake->draws;
        const RECT rect = {r[0], r[1], r[2], r[3]};
        BrushObject* red = CreateBrush(kBrushSolid, RGB(255, 0, 0), 0, RGB(255, 0, 0));
        FillLogicalRect(dc, &rect, red);
        DestroyBrush(red);
        return 1;
    };
    s.getProgId = [](OleContainer*, OleObjectSite*, wchar_t* out, int capacity) {
        wcsncpy(out, gFake->progId.c_str(), size_t(capacity));
        return 1;
    };
    s.createFromProgId = [](OleContainer*, const wchar_t* progId) -> OleObjectSite* {
        // The name is recorded before the answer is chosen, so attempts that fail are in the list
        // too.
        gFake->created.push_back(progId);
        return gFake->serverRuns ? kSite : nullptr;
    };
    s.insertDialog = [](OleContainer*) -> OleObjectSite* {
        ++gFake->dialogs;
        return nullptr;
    };
    return s;
}

// Declare this after the FakeOle and before any Frame. Locals are destroyed in reverse order, so
// frames are released while the services are still installed, and removeObject can still count
// through gFake.
struct Installed {
    explicit Installed(FakeOle* fake) {
        gFake = fake;
        SetOleFrameServices(FakeServices());
    }
    ~Installed() {
        SetOleFrameServices({});
        gFake = nullptr;
    }
};

struct Frame {
    // Takes over the reference of the new object. o is null when the created object is not an OLE
    // frame, so a test can assert on it and the destructor checks it.
    explicit Frame(int32_t type) : o(AsOleFrame(CreateDrawObject(type, 0))) {}
    ~Frame() {
        if (o) o->Release();
    }
    OleFrameObject* operator->() const { return o; }
    OleFrameObject* o;
};

}  // namespace

TEST(OleFrame, ServersTriedForATypeCode) {
    RecordingHost host;
    FakeOle fake;
    Installed installed(&fake);
    // No server starts, so the frame must go on to the next ProgID of its type, and both names
    // show up in order.
    fake.serverRuns = false;
    {
        Frame equation(55);
        ASSERT_TRUE(equation.o);
        EXPECT_EQ(0, equation->SetOleItem(nullptr, nullptr));
        ASSERT_EQ(2u, fake.created.size());
        EXPECT_EQ(L"Equation.DVEE2", fake.created[0]);
        EXPECT_EQ(L"Equation.DSMT4", fake.created[1]);
        // Type 57 leads to the insert dialog. The fake's dialog gives no site, so this call fails
        // as well.
        Frame any(57);
        EXPECT_EQ(0, any->SetOleItem(nullptr, nullptr));
        EXPECT_EQ(1, fake.dialogs);
    }
    EXPECT_EQ(0, fake.removed);  // frames without a site remove nothing

    // A site's ProgID names the code, exactly.
    {
        Frame frame(50);
        // The fake answers with the ProgID Draw.Document.6, which belongs to type code 51, so the
        // frame changes from 50 to 51.
        ASSERT_EQ(1, frame->SetOleItem(nullptr, kSite));
        EXPECT_EQ(51, frame->GetTypeCode());
        EXPECT_EQ(1, frame->SetOleItem(nullptr, kSite));  // the same site: nothing changes
    }
    // One removal for two calls of SetOleItem: it comes from the frame's end, and giving the same
    // site again removed nothing.
    EXPECT_EQ(1, fake.removed);
    // The same name in lower case does not match and gives 50, so the comparison respects case.
    EXPECT_EQ(50, TypeCodeForProgId(L"draw.document.6"));
    EXPECT_EQ(53, TypeCodeForProgId(L"Instant3D.Projcase"));
    EXPECT_EQ(nullptr, FirstProgIdForType(56));
}

TEST(OleFrame, SizeAndScale) {
    RecordingHost host;
    Frame frame(50);
    int32_t w = 0, h = 0;
    frame->GetDefaultSize(&w, &h);
    // The figures fit 1200 units to the inch, with 2540 HIMETRIC to the inch: 240 * 1200 / 2540 =
    // 113.4 and 160 * 1200 / 2540 = 75.6, both rounded.
    EXPECT_EQ(113, w);  // 240 x 160 HIMETRIC
    EXPECT_EQ(76, h);
    frame->SetBounds({0, 0, 1000, 1000});
    frame->Resize(1.5, 0.333, nullptr);
    // Scales are kept in thousandths, so 1.5 becomes 1500 and 0.333 becomes 333.
    EXPECT_EQ(1500, frame->scaleX);
    EXPECT_EQ(333, frame->scaleY);
    EXPECT_EQ(1, frame->scaleSet);
    EXPECT_EQ(0, frame->DoVerb(0));  // no object to run
    EXPECT_EQ(0, frame->GetOleKind());
}

// Without an object or a picture, the host's rectangle of the frame is its
// natural size, asked in a context made for the frame's container: outside
// a paint the host answers 0 (no pass matches), and the rectangle counts.
TEST(OleFrame, NaturalSizeFromTheHostRectangleOfTheContainersObject) {
    RecordingHost host;
    host.answer = [](const HostRequest& r) -> intptr_t {
        if (r.code != kHostGetItemRect) return INTPTR_MIN;
        *reinterpret_cast<RECT*>(r.p) = {100, 100, 1300, 700};
        return 0;
    };
    // Static, because the function below captures nothing and still has to name both.
    static DrawingContainer drawing = {};
    static int oleContainer;
    DrawingOleServices services = {};
    services.getUserData = [](OleContainer* c) -> void* {
        return c == reinterpret_cast<OleContainer*>(&oleContainer) ? &drawing : nullptr;
    };
    SetDrawingOleServices(&services);
    Frame frame(50);
    ASSERT_NE(nullptr, frame->hostItemData);
    int32_t w = 0, h = 0;
    frame->GetDefaultSize(&w, &h);
    EXPECT_EQ(113, w) << "no container: 240 x 160 HIMETRIC";
    EXPECT_EQ(0, host.Count(kHostGetItemRect));
    frame->container = reinterpret_cast<OleContainer*>(&oleContainer);
    frame->GetDefaultSize(&w, &h);
    // The size is the extent of the host's rectangle and not its corner: 1300 - 100 = 1200 and 700
    // - 100 = 600.
    EXPECT_EQ(1200, w);
    EXPECT_EQ(600, h);
    ASSERT_NE(nullptr, host.Last(kHostGetItemRect));
    EXPECT_NE(nullptr, host.Last(kHostGetItemRect)->user) << "asked in a context of its own";
    EXPECT_EQ(nullptr, HostGetContext()) << "and the context is gone again";
    // The container is the address of an int, so it is taken away before the frame is released.
    frame->container = nullptr;
    SetDrawingOleServices(nullptr);
}

TEST(OleFrame, RendersIntoItsCacheOnlyWhenStale) {
    RecordingHost host;
    FakeOle fake;
    Installed installed(&fake);
    GraphicsCanvas canvas(120, 120);
    Frame frame(50);
    ASSERT_EQ(1, frame->SetOleItem(nullptr, kSite));
    frame->SetBounds({120, 120, 1080, 1080});
    ObjectPaintRequest request;
    InitPaintRequest(&request, canvas.dc(), nullptr, 1, kPaintInFront | kPaintBehind, 0, nullptr);
    frame->DrawPartContent(request, 0);
    EXPECT_EQ(1, fake.draws);
    ASSERT_TRUE(frame->picture);
    EXPECT_EQ(RGB(255, 0, 0), canvas.Pixel(50, 50));
    frame->DrawPartContent(request, 0);
    EXPECT_EQ(1, fake.draws) << "the same size paints the cached picture";
    // The frame shrinks from 960 to 480 units a side, so the cached picture no longer has the
    // right number of pixels.
    frame->SetBounds({120, 120, 600, 600});
    frame->DrawPartContent(request, 0);
    EXPECT_EQ(2, fake.draws) << "a new pixel size renders again";
    // Bounds and canvas stay the same here, so the flag alone causes the third rendering. That
    // rendering clears it, and the cache counts as current again.
    frame->renderedForExport = 1;
    frame->DrawPartContent(request, 0);
    EXPECT_EQ(3, fake.draws);
    EXPECT_EQ(0, frame->renderedForExport);
}

TEST(OleFrame, GreyOutlineInViewsByTheViewOption) {
    RecordingHost host;
    static uint32_t options = 0;
    GetDrawingServiceHooks().globalViewOptions = [](int word) { return word == 2 ? options : 0u; };
    GraphicsCanvas canvas(120, 120);
    Frame frame(50);
    frame->SetBounds({120, 120, 1080, 1080});
    struct Case {
        uint32_t options;
        int useCache;  // 1 a view, 0 printing
        int line;
        bool outlined;
    };
    // Three conditions must hold together for the outline: the option bit, a view, and no line on
    // the frame itself. The first case has all three, and each of the others breaks one.
    for (const Case& c : {Case{0x2000, 1, 0, true}, Case{0, 1, 0, false}, Case{0x2000, 0, 0, false},
                          Case{0x2000, 1, 1, false}}) {
        // The canvas is shared by the cases, so an outline from the one before would still be
        // there.
        canvas.Clear();
        options = c.options;
        frame->line.present = c.line;
        ObjectPaintRequest request;
        InitPaintRequest(&request, canvas.dc(), nullptr, c.useCache, kPaintInFront | kPaintBehind, 0, nullptr);
        frame->DrawPartContent(request, 0);
        // Column 10 is where the frame's left side, at 120 units, comes out on this canvas.
        EXPECT_EQ(canvas.Pixel(10, 50) == RGB(0xC0, 0xC0, 0xC0), c.outlined) << c.options << c.useCache << c.line;
        EXPECT_EQ(canvas.Pixel(50, 50), RGB(255, 255, 255));  // nothing inside: no object to show
    }
    // The hook is global, so it is taken out again for the tests that follow.
    GetDrawingServiceHooks().globalViewOptions = nullptr;
}
