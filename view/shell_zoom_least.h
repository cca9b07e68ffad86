// The zoom dialog's way back to the previous zoom is the view's own now.
#pragma once
#include "view/view_zoom.h"
