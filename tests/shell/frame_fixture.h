// A real main frame in this process, with the shipped language file's
// menus and an empty shortcut set; it and its document windows go at the
// end of each test.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include "controls/scroll_bar.h"
#include "services/application_record.h"
#include "shell/frame_window.h"
#include "controls/key_table.h"
#include "shell/menus.h"
#include "shell/message_loop.h"
#include "shell/shortcut_sets.h"
#include "controls/window_services.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "view/view_windows.h"

// Setup fills the global application record and teardown clears the handles and tables in it
// again, so one test's windows and menus do not reach the next. Two such tests cannot run at the
// same time.
class RealFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(texts.Loaded());
        // The search covers the top-level windows of the whole desktop, so a frame of another
        // process stops the test as well.
        ASSERT_FALSE(FindWindowW(kFrameClassName, nullptr)) << "another frame is running";
        ApplicationRecord& app = App();
        app.instance = GetModuleHandleW(nullptr);
        app.frameEnabled = 1;  // as the program's record starts
        ReadShortcutFileFrom(folder.File(L"none.dat").c_str());
        app.currentShortcutSet = 0;
        app.globalKeyTable = BuildShortcutTable(0);
        SetActiveKeyTable(nullptr);
        // A window class can be registered only once per process, while setup runs for each test;
        // hence the static flag, set after all three calls succeeded.
        static bool registered = false;
        if (!registered) {
            ASSERT_TRUE(RegisterFrameClass(app.instance));
            ASSERT_TRUE(RegisterScrollBarClass(app.instance));
            ASSERT_TRUE(wpInit(app.instance));
            registered = true;
        }
        app.frameMenu = LoadMenuResource(app.instance, 900);
        app.documentMenu = LoadMenuResource(app.instance, 2000);
        ASSERT_TRUE(app.frameMenu);
        ASSERT_TRUE(app.documentMenu);
        frame = CreateWindowLogged(kFrameClassName, L"Quillora Viewer", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                                   app.frameMenu, app.instance, nullptr);
        ASSERT_TRUE(frame);
        // Creating the window already sends it messages, and those are handled before the record
        // holds its handle.
        app.frameWindow = frame;
        app.currentFrameMenu = app.frameMenu;
        ShowWindow(frame, SW_SHOWNORMAL);
        UpdateWindow(frame);
    }
    void TearDown() override {
        ApplicationRecord& app = App();
        // GoogleTest calls teardown even after a failed assertion in setup, so the frame may not
        // exist.
        if (frame) {
            CloseAllDocumentWindows();
            app.shuttingDown = 1;
            DestroyWindow(frame);
            // The record outlives the frame, so the flag must be down again before the next test.
            app.shuttingDown = 0;
        }
        app.frameWindow = app.mdiClientWindow = nullptr;
        DestroyOwnMenu(app.frameMenu);
        DestroyOwnMenu(app.documentMenu);
        app.frameMenu = app.documentMenu = app.currentFrameMenu = nullptr;
        app.stripFocusLocked = 0;
        // No table may be active when the global one is freed, or the record would point at freed
        // memory.
        SetActiveKeyTable(nullptr);
        FreeKeyTable(app.globalKeyTable);
        app.globalKeyTable = app.activeKeyTable = nullptr;
        FreeShortcutSets();
    }

    // These members are destroyed after teardown has run, so the language texts and the folder are
    // still there while the windows close.
    ShippedTexts texts;
    ScratchFolder folder;
    HWND frame = nullptr;
};
