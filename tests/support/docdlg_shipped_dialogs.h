// Real dialogs of the shipped language file for test programs outside the
// dialog framework's own: the language and image files beside the test
// program, a scratch settings file, the control and dialog classes.
#pragma once

// 1 when every part is ready; safe to call in every test.
int PrepareShippedDialogs();
