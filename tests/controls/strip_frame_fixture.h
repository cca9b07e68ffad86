// A frame of the test's own that hosts tool strips as the program's frame
// does: strips dock around its client area on the relayout message, and the
// commands it receives are kept in order.
#pragma once
#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "controls_fixture.h"
#include "tests/support/test_paths.h"

class StripFrameTest : public ControlsTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A built-in strip with its title, in every context.
    HWND Strip(int id, bool on = true);
    // Shows the switched-on strips and docks them.
    void Show();
    static void Pump();

    HWND frame = nullptr;
    // The strip file lives in a settings folder of the test's own: the
    // test programs of a run share their working folder.
    std::unique_ptr<ScratchFolder> settings;

public:
    static std::vector<std::pair<int, int>> commands;  // (command, code) the frame received
    // Runs for each command the frame receives, as the program's handler would.
    static void (*commandHook)(int command, int code);
};
