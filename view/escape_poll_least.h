// The Escape poll now lives with the view's text services.
#pragma once
#include "view/view_text_services.h"
