/*
 * Runs native load tests: SetUp empties the message list before installing the hook that fills it,
 * and TearDown removes the hook.
 */
#include "tests/support/native_load_fixture.h"

#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"

namespace {
std::vector<uint32_t> gLoadMessages;
void RecordLoadMessage(uint32_t id, const wchar_t*) { gLoadMessages.push_back(id); }
}  // namespace

std::vector<uint32_t>& LoadMessages() { return gLoadMessages; }

void NativeLoadTest::SetUp() {
    gLoadMessages.clear();
    SetLoadMessageHook(RecordLoadMessage);
}

void NativeLoadTest::TearDown() { SetLoadMessageHook(nullptr); }

DocPtr NativeLoadTest::Load(int version, bool swapped, std::vector<NativeRecord> records, int32_t* result,
                            int32_t asCopy) {
    // Each call reuses one file name, so a second load in a test replaces the first file.
    return DocPtr(LoadNativeTestFile(scratch.File(L"test.qld"), version, swapped, std::move(records), result, asCopy));
}
