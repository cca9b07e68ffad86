// The frame of the native reader's tests: documents freed on scope exit,
// the messages a load shows recorded instead of shown, and a scratch
// folder for the files the writer builds.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/native_writer.h"
#include "tests/support/owned_document.h"
#include "tests/support/test_paths.h"

// The text ids of the messages shown since the fixture started, in order.
std::vector<uint32_t>& LoadMessages();

class NativeLoadTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the records as a native file of the fixture's scratch folder and
    // loads it.
    DocPtr Load(int version, bool swapped, std::vector<NativeRecord> records, int32_t* result, int32_t asCopy = 1);
    ScratchFolder scratch;
};
