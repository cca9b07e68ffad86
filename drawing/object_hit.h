// The box a host item gives its object on its drawing layer.
#pragma once
#include <windows.h>

struct InlineObject;

RECT HostItemBox(const InlineObject* host);
