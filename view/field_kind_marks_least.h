// The change words of stories are the view's state queries now.
#pragma once
#include "view/view_state.h"
