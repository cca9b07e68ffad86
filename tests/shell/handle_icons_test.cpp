// The rotation, shadow and 3-D handles of drawing objects are the
// program's pictures of the image file, loaded through the hook the shell
// installs at start-up.
#include <gtest/gtest.h>
#include <windows.h>

#include "controls/button_images.h"
#include "drawing/render/selection_handles.h"
#include "shell/application_hooks.h"
#include "controls/window_services.h"
#include "tests/support/graphics_canvas.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"

TEST(HandleIcons, TheRotationShadowAndVolumeHandlesDrawTheirPictures) {
    LanguageFolderScope folder(TestProgramFolder());
    ASSERT_EQ(1, LoadButtonImages());
    for (int id : {2486, 2487, 2488}) EXPECT_NE(LoadProgramIcon(nullptr, id, 1), 0u) << id;
    InstallApplicationHooks();

    GraphicsCanvas canvas(200, 100, 96, 96);  // one unit to a pixel
    DrawHandle(canvas.dc(), kHandleRotate, 40, 50, nullptr, 0);
    DrawHandle(canvas.dc(), kHandleShadow, 100, 50, nullptr, 0);
    DrawHandle(canvas.dc(), kHandleVolume, 160, 50, nullptr, 0);
    canvas.SavePng(L"handle_icons.png");
    // Each picture is centred on its point: the green disc of the rotation
    // handle, the shadow down and right of the shadow handle's square, the
    // front and top faces of the cube.
    EXPECT_EQ(canvas.Pixel(40, 50), RGB(40, 190, 40));
    EXPECT_EQ(canvas.Pixel(34, 50), RGB(0, 64, 0)) << "the disc's rim";
    EXPECT_EQ(canvas.Pixel(40, 41), RGB(255, 255, 255)) << "transparent outside the disc";
    EXPECT_EQ(canvas.Pixel(100, 50), RGB(255, 255, 255));
    EXPECT_EQ(canvas.Pixel(105, 55), RGB(110, 110, 110));
    EXPECT_EQ(canvas.Pixel(94, 44), RGB(0, 0, 0)) << "the square's corner 6 pixels up and left";
    EXPECT_EQ(canvas.Pixel(157, 51), RGB(120, 160, 230));
    EXPECT_EQ(canvas.Pixel(158, 45), RGB(190, 210, 250));
}
