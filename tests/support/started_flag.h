// The program's started flag for one test: set as the test asks and put
// back as it was when the test ends, also when an assertion ends it early
// (a flag left set lets later tests' commands open dialogs).
#pragma once
#include "services/application_record.h"

class StartedFlagForTest {
public:
    explicit StartedFlagForTest(int value) : saved_(App().startupComplete) { Set(value); }
    ~StartedFlagForTest() { App().startupComplete = saved_; }
    StartedFlagForTest(const StartedFlagForTest&) = delete;
    StartedFlagForTest& operator=(const StartedFlagForTest&) = delete;
    void Set(int value) { App().startupComplete = value; }

private:
    int saved_;
};
