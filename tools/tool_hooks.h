// The editing tools' entries in the hook tables of the layers below them,
// installed at start-up.
#pragma once

// The view's commands and browse buttons: find, find again, go to, the
// properties sheet and the browse steps.
void InstallViewToolHooks();
