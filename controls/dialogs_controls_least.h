// Callers that still include this name get the pressed-button state from
// its own header; the name goes once they include that header.
#pragma once
#include "controls/button_popup_hold.h"
