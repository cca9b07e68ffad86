/*
 * Registers the button, edit, list box, combo box and strip window classes under the running
 * executable's module handle, then loads the button images; a window can be created only after its
 * class is registered.
 */
#include "tests/view/strip_control_classes.h"

#include <windows.h>

#include "controls/button_images.h"
#include "controls/combo_box.h"
#include "controls/control_framework.h"
#include "controls/list_box.h"
#include "controls/strip_window.h"

void RegisterStripControlClasses() {
    // A class made earlier in the run fails again, harmlessly.
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterButtonClass(instance);
    RegisterEditClass(instance);
    RegisterListBoxClass(instance);
    RegisterComboBoxClasses(instance);
    RegisterStripClass(instance);
    LoadButtonImages();
}
