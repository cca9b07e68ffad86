/*
 * Checks the wrappers through which drawing code asks its host for work, and the helper records
 * for dragging and painting. Apart from the scope test, each DrawingHost test creates a
 * RecordingHost, calls wrappers and then checks the requests that arrived, in the order they were
 * sent. Where a wrapper needs a result, the test sets host.answer, which returns INTPTR_MIN for
 * request codes it does not handle. The current context and page are shared state, so a scope that
 * is entered is left again before its test ends.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <cstring>
#include <string>

#include "base/file_layer.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "drawing/draw_undo.h"
#include "drawing/host/drawing_host.h"
#include "drawing/host/tracking_records.h"
#include "tests/drawing/recording_host.h"

namespace {

// No object lives at these addresses, so they may be compared but not dereferenced. An n of 0
// would give null. Fakes of different kinds can share a value: FakeContext(2) and FakePage(1) are
// both 0x2000, and only their types tell them apart.
DrawContext* FakeContext(int n) { return reinterpret_cast<DrawContext*>(intptr_t(0x1000 * n)); }
DrawingPage* FakePage(int n) { return reinterpret_cast<DrawingPage*>(intptr_t(0x2000 * n)); }
HostItem* FakeItem(int n) { return reinterpret_cast<HostItem*>(intptr_t(0x3000 * n)); }

// Applying it yields no redo action; the tests use nothing but its name and its reference count.
class NamedAction : public DrawUndoAction {
public:
    explicit NamedAction(int name) : DrawUndoAction(name) {}
    DrawUndoAction* Apply() override { return nullptr; }
};

TEST(DrawingHost, NestedScopesPutBackTheOuterPairAlsoAfterNulls) {
    EXPECT_EQ(0, HostHasContext());
    HostContextScope outer;
    outer.Enter(FakeContext(1), FakePage(1));
    {
        HostContextScope inner;
        // Entering with nulls is a change like any other: it hides the outer pair instead of
        // leaving it in force.
        inner.Enter(nullptr, nullptr);
        EXPECT_EQ(0, HostHasContext());
        EXPECT_EQ(nullptr, HostGetCurrentPage());
        HostContextScope innermost;
        innermost.Enter(FakeContext(2), nullptr);
        EXPECT_EQ(FakeContext(2), HostGetContext());
        // Scopes are left in the reverse order of entering, because each puts back the pair it
        // found. Here that is the null pair of inner, not FakeContext(1) from two levels up.
        innermost.Leave();
        EXPECT_EQ(nullptr, HostGetContext());
        inner.Leave();
    }
    EXPECT_EQ(FakeContext(1), HostGetContext());
    EXPECT_EQ(FakePage(1), HostGetCurrentPage());
    outer.Leave();
    EXPECT_EQ(0, HostHasContext());
    EXPECT_EQ(nullptr, HostGetCurrentPage());
}

TEST(DrawingHost, RequestsCarryTheContextExceptThoseSentWithoutOne) {
    RecordingHost host;
    HostContextScope scope;
    scope.Enter(FakeContext(3), FakePage(1));
    HostRedrawDrawingLayer();
    HostReleaseItem(FakeItem(1));
    HostReleaseClipboardData();
    HostObjectAtScreenPoint({5, 6});
    scope.Leave();
    // Requests are stored in call order, so index 0 is the redraw, the one of the four that
    // carries the context.
    ASSERT_EQ(4u, host.requests.size());
    EXPECT_EQ(FakeContext(3), host.requests[0].user);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(nullptr, host.requests[size_t(i)].user) << host.requests[size_t(i)].code;
}

TEST(DrawingHost, WithoutContextLinkUnlinkAndAnchorAreNotSentButReleaseIs) {
    RecordingHost host;
    ASSERT_EQ(0, HostHasContext());
    POINT anchor = {7, 7};
    // The link, unlink and anchor wrappers return 0 without a context and send nothing, so the
    // release further down is the first and only request.
    EXPECT_EQ(0, HostLinkItems(FakeItem(1), FakeItem(2)));
    EXPECT_EQ(0, HostUnlinkItem(FakeItem(1)));
    EXPECT_EQ(0, HostGetItemAnchorPoint(FakeItem(1), &anchor));
    HostReleaseItem(FakeItem(1));
    ASSERT_EQ(1u, host.requests.size());
    EXPECT_EQ(kHostReleaseItem, host.requests[0].code);
    EXPECT_EQ(intptr_t(FakeItem(1)), host.requests[0].p);

    // With a context: sent, and the anchor wrapper reports 1; a null item
    // is neither unlinked nor tagged.
    HostContextScope scope;
    scope.Enter(FakeContext(1), nullptr);
    EXPECT_EQ(1, HostGetItemAnchorPoint(FakeItem(1), &anchor));
    EXPECT_EQ(0, HostUnlinkItem(nullptr));
    EXPECT_EQ(0, HostSetItemTag(nullptr, 5));
    scope.Leave();
    EXPECT_EQ(1, host.Count(kHostGetItemAnchorPoint));
    EXPECT_EQ(0, host.Count(kHostUnlinkItem));
    EXPECT_EQ(0, host.Count(kHostSetItemTag));
}

TEST(DrawingHost, PointsNearWithinTheSetupToleranceMeasuredInPixels) {
    RecordingHost host(12);  // 12 document units to a pixel
    // Tolerance 0 takes the setup's 4 pixels: 2 pixels apart is near
    // (2 * 2 <= 4), 3 pixels is not.
    EXPECT_EQ(1, IsPointNearPoint({0, 0}, {24, 0}, 0));
    EXPECT_EQ(0, IsPointNearPoint({0, 0}, {36, 0}, 0));
    // Both axes near but the distance beyond: 2 and 2 pixels against 2.
    EXPECT_EQ(1, IsPointNearPoint({0, 0}, {12, 12}, 2));
    // The squared pixel distance is held against the plain tolerance. 12 and 12 units are 1 and 1
    // pixels, 1 + 1 = 2, within 2. 24 and 24 units are 2 and 2 pixels, 4 + 4 = 8, beyond 3,
    // although the distance itself is only about 2.8.
    EXPECT_EQ(0, IsPointNearPoint({0, 0}, {24, 24}, 3));
    EXPECT_EQ(kHostDocumentToPixels, host.requests.back().code);
    EXPECT_EQ(2, host.requests.back().q);
}

TEST(DrawingHost, SnapCountCarriesTheInvertFlagInBit31) {
    RecordingHost host;
    POINT p = {1, 2};
    HostSnapPoints(&p, 1, true);
    HostSnapPoints(&p, 1, false);
    ASSERT_EQ(2, host.Count(kHostSnapPoints));
    // A count of 1 with bit 31 set is 0x80000001. The cast to 32 bits makes the comparison
    // independent of how the value was widened to intptr_t.
    EXPECT_EQ(uint32_t(0x80000001u), uint32_t(host.requests[0].q));
    EXPECT_EQ(1, host.requests[1].q);
}

TEST(DrawingHost, UndoActionsAreHandedOverCountedAndKindedByName) {
    RecordingHost host;
    auto* add = new NamedAction(25090);
    auto* move = new NamedAction(25074);
    // The extra references let the test read the actions after the hand-over, which uses up one
    // reference of each.
    add->AddRef();
    move->AddRef();
    int countDuringCall = 0;
    host.answer = [&](const HostRequest& r) -> intptr_t {
        // The count is read while the host is being called: still 2, so the wrapper gives up its
        // reference only after the host has returned. Afterwards add is down to 1, the test's own.
        if (r.code == kHostRecordUndo) countDuringCall = reinterpret_cast<DrawUndoAction*>(r.q)->GetRefCount();
        return INTPTR_MIN;
    };
    HostRecordUndo(add);
    EXPECT_EQ(2, countDuringCall);
    HostRecordUndo(move);
    // A null action sends no request, so the count below stays at 2.
    HostRecordUndo(nullptr);
    ASSERT_EQ(2, host.Count(kHostRecordUndo));
    // The kind travels in p and is chosen by the action's name: 25090 gives 2, 25074 gives 1.
    EXPECT_EQ(2, host.requests[0].p);
    EXPECT_EQ(1, host.requests[1].p);
    EXPECT_EQ(1, add->GetRefCount());
    add->Release(1);
    move->Release(1);
}

TEST(DrawingHost, LinkedItemWrapperSendsByKindAndKeepsTheTag) {
    RecordingHost host;
    // Plays a host that writes the found item through the pointer in q. It returns the request
    // code, so the tag the wrapper hands back shows which request was sent.
    host.answer = [](const HostRequest& r) -> intptr_t {
        if (r.code == kHostGetNextLinkedItem || r.code == kHostGetPreviousLinkedItem) {
            *reinterpret_cast<HostItem**>(r.q) = FakeItem(r.code == kHostGetNextLinkedItem ? 2 : 3);
            return r.code;
        }
        return INTPTR_MIN;
    };
    int tag = 0;
    EXPECT_EQ(FakeItem(2), HostGetLinkedItem(FakeItem(1), 2, &tag));
    EXPECT_EQ(kHostGetNextLinkedItem, tag);
    EXPECT_EQ(FakeItem(3), HostGetLinkedItem(FakeItem(1), 1, &tag));
    EXPECT_EQ(kHostGetPreviousLinkedItem, tag);
    // Kind 2 asks for the next item and kind 1 for the previous one. Kind 3 is neither: the result
    // is null and no third request goes out.
    EXPECT_EQ(nullptr, HostGetLinkedItem(FakeItem(1), 3, &tag));
    EXPECT_EQ(2u, host.requests.size());
}

TEST(DrawingHost, PictureDataComesInTwoCalls) {
    RecordingHost host;
    host.answer = [](const HostRequest& r) -> intptr_t {
        if (r.code != kHostGetPictureData) return INTPTR_MIN;
        // The first call comes with a null q and only learns the size, 5; the second brings a
        // buffer to fill.
        if (r.q) std::memcpy(reinterpret_cast<void*>(r.q), "abcde", 5);
        return 5;
    };
    int32_t size = 0;
    uint8_t* bytes = HostGetPictureData(77, &size);
    ASSERT_NE(nullptr, bytes);
    EXPECT_EQ(5, size);
    EXPECT_EQ(0, std::memcmp(bytes, "abcde", 5));
    // The buffer belongs to the caller, who frees it with FreeMem.
    FreeMem(bytes);
    ASSERT_EQ(2, host.Count(kHostGetPictureData));
    EXPECT_EQ(77, host.requests[0].p);
    EXPECT_EQ(0, host.requests[0].q);

    host.answer = nullptr;  // no data: nothing allocated, one call only
    host.requests.clear();
    EXPECT_EQ(nullptr, HostConvertPictureData("x", &size));
    // size still held 5 from the first half, so the 0 shows that it is written even when there is
    // no data.
    EXPECT_EQ(0, size);
    EXPECT_EQ(1u, host.requests.size());
}

TEST(DrawingHost, ItemDataTravelsThroughATemporaryFile) {
    RecordingHost host;
    std::wstring seenPath;
    std::string loaded;
    host.answer = [&](const HostRequest& r) -> intptr_t {
        if (r.code == kHostSaveItemToFile) {
            seenPath = reinterpret_cast<const wchar_t*>(r.p);
            // Acts as the host: the item is written to the file whose path arrives in p. The
            // wrapper then copies that file into the writer and deletes it.
            if (FileObject* f = FileOpen(seenPath.c_str(), L"wb")) {
                FileWrite("item text", 1, 9, f);
                FileClose(f);
            }
            return 0;
        }
        if (r.code == kHostCreateItem) return intptr_t(FakeItem(9));
        if (r.code == kHostLoadItemFromFile) {
            if (FileObject* f = FileOpen(reinterpret_cast<const wchar_t*>(r.p), L"rb")) {
                char buffer[32] = {};
                // The read fills the buffer before assign copies from it, since arguments are
                // evaluated first. The element size is 1, so the result is a byte count.
                loaded.assign(buffer, size_t(FileRead(buffer, 1, 32, f)));
                FileClose(f);
            }
            return 0;
        }
        return INTPTR_MIN;
    };
    MemoryWriter out;
    EXPECT_EQ(1, HostSaveItemData(&out, FakeItem(1)));
    ASSERT_EQ(9, out.GetSize());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(seenPath.c_str())) << "the temporary file is deleted";
    EXPECT_NE(std::wstring::npos, seenPath.find(L"qlv"));

    // Fewer bytes than asked for: what is there is copied.
    MemoryReader in(out);
    // Asks for 20 bytes where the reader holds 9; the file given to the host then contains just
    // those 9.
    EXPECT_EQ(FakeItem(9), HostCreateItemFromData(&in, 20));
    EXPECT_EQ("item text", loaded);
    ASSERT_NE(nullptr, host.Last(kHostCreateItem));
    EXPECT_EQ(1, host.Last(kHostCreateItem)->p);

    // A host that writes no file: nothing copied, still a success.
    host.answer = nullptr;
    MemoryWriter empty;
    EXPECT_EQ(1, HostSaveItemData(&empty, FakeItem(1)));
    EXPECT_EQ(0, empty.GetSize());
}

TEST(TrackingRecords, ModifiersKeepTheMessageBitsAndKindsNameTheirUndo) {
    DragState drag = {};
    SetDragModifiers(&drag, 4 | 8 | 0x4000);
    EXPECT_EQ(4, drag.shift);
    EXPECT_EQ(8, drag.ctrl);
    EXPECT_EQ(0x4000, drag.gridInvert);
    // The fields are overwritten, not combined with their old values, so a released key is
    // cleared.
    SetDragModifiers(&drag, 0);
    EXPECT_EQ(0, drag.shift + drag.ctrl + drag.gridInvert);

    EXPECT_EQ(kTrackInside, DecideTrackingKind(kTrackHostItem, true));
    EXPECT_EQ(kTrackHostItem, DecideTrackingKind(kTrackHostItem, false));
    const struct {
        // A text of 0 means the kind has no undo name, as for 0 and 13. Kinds may share one: 2 and
        // 10 both give 25074, 6 and 11 both give 25081.
        int kind, text;
    } table[] = {{0, 0}, {2, 25074}, {3, 25076}, {4, 25077}, {5, 25078}, {6, 25081}, {9, 25097},
                 {10, 25074}, {11, 25081}, {18, 25079}, {20, 25141}, {13, 0}};
    for (const auto& row : table) EXPECT_EQ(row.text, TrackingUndoText(row.kind)) << row.kind;

    ObjectPaintRequest request;
    // The cache pointer 1 is not null but must not be followed; finding null afterwards proves
    // that the cache was dropped.
    InitPaintRequest(&request, nullptr, nullptr, 0, kPaintBehind, 0, reinterpret_cast<RenderCache*>(1));
    EXPECT_EQ(nullptr, request.cache) << "printing reads no render cache";
    EXPECT_EQ(0, request.hasClip);
}

}  // namespace
