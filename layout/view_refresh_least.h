#pragma once
#include "layout/view_refresh.h"
