/*
 * Feeds messages straight into Dispatch with a null window and checks which map entry takes them
 * and what comes back. An entry is picked by message, id range and notification code; its kind
 * then decides which arguments the handler gets and whether its result is passed on. What no entry
 * takes ends in DefaultProc, whose -7 therefore means "not handled". The last test puts the same
 * kind of questions to a plain DialogBase.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/list_header.h"
#include "dialogs/dialog_base.h"
#include "dialogs/window_object.h"

namespace {

struct Calls {
    std::vector<std::pair<int, uintptr_t>> seen;
};

// Test target whose handlers return distinct values. Plain, Range and Halves also record their
// calls, because the dispatcher may replace a handler's result with 0.
class Mapped : public WindowObject {
public:
    LRESULT DefaultProc(UINT, WPARAM, LPARAM) override { return -7; }
    const MessageMapNode* GetMessageMap() const override;
    LRESULT Plain() {
        calls.seen.push_back({1, 0});
        return 5;
    }
    LRESULT Result() { return 42; }
    LRESULT Ok() { return 9; }
    LRESULT Range(uintptr_t id) {
        calls.seen.push_back({18, id});
        return 3;
    }
    // Gives 1316 only for a non-null argument, so the expected result also shows that the record's
    // pointer arrived.
    LRESULT Notify1316(uintptr_t lp) { return 1316 + (lp ? 0 : 1); }
    LRESULT Notify1317(uintptr_t) { return 1317; }
    LRESULT Halves(uintptr_t a, uintptr_t b, uintptr_t c) {
        calls.seen.push_back({16, a + b + c});
        return 16;
    }
    Calls calls;
};

// The columns are message, first id, last id, notification code, kind and handler. Both ends of an
// id range belong to it, and the row of zeros closes the table.
const MessageMapEntry kEntries[] = {
    {WM_COMMAND, 7, 7, 2, 1, MapFn(&Mapped::Plain)},
    {WM_COMMAND, 1, 1, 0, 11, MapFn(&Mapped::Ok)},
    {WM_COMMAND, 2, 2, 0, 11, MapFn(&Mapped::Ok)},
    {WM_COMMAND, 9530, 9539, 0, 18, MapFn(&Mapped::Range)},
    {1141, 0, 0, 0, 7, MapFn(&Mapped::Result)},
    {1307, 0, 0, 1316, 13, MapFn(&Mapped::Notify1316)},
    {1307, 0, 0, 1317, 13, MapFn(&Mapped::Notify1317)},
    {WM_SIZE, 0, 0, 0, 16, MapFn(&Mapped::Halves)},
    {WM_USER, 0, 0, 0, 25, MapFn(&Mapped::Result)},
    {0, 0, 0, 0, 0, {}},
};
// The first member links to the map of the base class, the second to this class's own entries.
const MessageMapNode kMap = {&kWindowObjectMap, kEntries};
const MessageMapNode* Mapped::GetMessageMap() const { return &kMap; }

LRESULT Send(Mapped& m, UINT message, WPARAM wp, LPARAM lp = 0) { return m.Dispatch(nullptr, message, wp, lp); }

}  // namespace

TEST(MessageMaps, KindsIdRangesAndNotificationCodes) {
    Mapped m;
    // The low word carries the id and the high word the notification code, so this is id 7 with
    // code 2.
    EXPECT_EQ(Send(m, WM_COMMAND, MAKEWPARAM(7, 2)), 0);  // kind 1 returns 0
    EXPECT_EQ(Send(m, WM_COMMAND, MAKEWPARAM(7, 0)), -7);  // another code falls through
    EXPECT_EQ(Send(m, WM_COMMAND, MAKEWPARAM(1, 0)), 9);   // kind 11 passes the result for id 1
    EXPECT_EQ(Send(m, WM_COMMAND, MAKEWPARAM(2, 0)), 0);   // and 0 for any other id
    EXPECT_EQ(Send(m, WM_COMMAND, MAKEWPARAM(1, 1)), -7);
    EXPECT_EQ(Send(m, WM_COMMAND, MAKEWPARAM(9530, 0)), 0);  // kind 18 off id 1: 0
    EXPECT_EQ(Send(m, WM_COMMAND, MAKEWPARAM(9539, 0)), 0);
    EXPECT_EQ(Send(m, WM_COMMAND, MAKEWPARAM(9540, 0)), -7);
    EXPECT_EQ(Send(m, 1141, 0), 42);
    // The list header's own record, as the header sends it.
    HeaderNotify a = {nullptr, 5, 1316, 0, 0, nullptr, nullptr}, b = {nullptr, 5, 1317, 2, 0, nullptr, nullptr},
                 c = {nullptr, 5, 1318, 1316, 0, nullptr, nullptr};
    EXPECT_EQ(Send(m, 1307, 0, reinterpret_cast<LPARAM>(&a)), 1316);
    EXPECT_EQ(Send(m, 1307, 0, reinterpret_cast<LPARAM>(&b)), 1317);
    // The code is read from the record's third field: c has 1318 there and 1316 only in the
    // fourth, so neither 1307 entry takes it.
    EXPECT_EQ(Send(m, 1307, 0, reinterpret_cast<LPARAM>(&c)), -7);
    EXPECT_EQ(Send(m, WM_SIZE, 1, MAKELPARAM(20, 300)), 16);
    EXPECT_EQ(Send(m, WM_USER, 0), -7);  // a kind outside 1 to 24
    // The kinds that returned 0 still ran their handlers, each with the right id. For WM_SIZE the
    // sum is 1 + 20 + 300, the wParam and the two halves of the lParam.
    const std::vector<std::pair<int, uintptr_t>> expected = {{1, 0}, {18, 9530}, {18, 9539}, {16, 321}};
    EXPECT_EQ(m.calls.seen, expected);
}

TEST(MessageMaps, TheDialogBaseAnswersOkAndPageQuestions) {
    DialogBase d;
    // OK is answered with 1 only for notification code 0; code 1 and id 2 both give 0.
    EXPECT_EQ(d.Dispatch(nullptr, WM_COMMAND, MAKEWPARAM(1, 0), 0), 1);
    EXPECT_EQ(d.Dispatch(nullptr, WM_COMMAND, MAKEWPARAM(1, 1), 0), 0);
    EXPECT_EQ(d.Dispatch(nullptr, WM_COMMAND, MAKEWPARAM(2, 0), 0), 0);
    EXPECT_EQ(d.Dispatch(nullptr, 1145, 0, 0), 1);
    int32_t members = -2;
    d.EnumMembers(&members);
    EXPECT_EQ(members, -2);  // no members: the index is left alone
}
