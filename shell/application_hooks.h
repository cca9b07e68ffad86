// The hook tables by which the lower layers reach up, filled in by the
// layers that own what they reach: the start-up installs them all before
// anything else runs, and the test programs do the same.
#pragma once

void InstallApplicationHooks();
