#pragma once
#include "layout/view_layout.h"
