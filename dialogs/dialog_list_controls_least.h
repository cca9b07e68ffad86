// Stand-ins for the list box, combo box and list header controls of
// dialog templates until those control classes are connected: an empty,
// invisible static control in their place, so that a template holding them
// still opens. Their messages are answered with 0.
#pragma once
#include <windows.h>

#include <cstdint>

struct DialogRecord;
struct ControlRecord;

ControlRecord* CreateListControlStandIn(DialogRecord* record, const wchar_t* text, const RECT* rect, uint32_t id,
                                        uint32_t style, int32_t kind);
