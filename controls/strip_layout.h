// The geometry of a tool strip, worked out from its items before any
// control exists: the image slots each item takes, the size of each item,
// where each control sits, and how the lists, edit fields and texts of a
// docked horizontal strip stretch to fill its width.
#pragma once
#include <cstdint>
#include <vector>

#include "controls/tool_strip_definitions.h"

// Gives each item its first image slot; the number of slots of the strip.
int AssignImageSlots(StripItem* items, int count);

struct StripMetrics {
    bool largeButtons = false;  // buttons and scaled lists at 3/2
    uint32_t uiStyle = 0;       // bits 0x1 and 0x1E the flat looks, 0x4 the raised-list look
    int listFontHeight = 13;    // the dialog list font
    int captionHeight = 13;     // of a floating strip
};

// Width and height of one control of the item.
void MeasureStripItem(const StripItem& item, const StripMetrics& metrics, bool listHeights, int* width, int* height);

struct StripControlPlace {
    int item;     // index into the items
    int number;   // within the item
    int x, y, width, height;
};
struct StripLayoutResult {
    int width, height;      // of the strip's contents
    int verticalThickness;  // + 4; changed when docked left or right
    std::vector<StripControlPlace> controls;
};
StripLayoutResult LayoutStripItems(const ToolStrip* strip, uint32_t dockSide, const StripMetrics& metrics);

// One control of a docked strip as StretchStripControls sees it.
struct StretchControl {
    int left, right;   // current rectangle (x range)
    bool stretchable;  // list, edit field or text
    bool scaledStyle;  // style 0x800: grows with the large-button budget
    int minWidth, maxWidth, weight;  // of its item
    bool firstOfItem;
};
// New x ranges of the controls for the client width; unchanged when the
// width leaves no room. Returns the stretch factor used (999 = all at
// their maximum, -1 = nothing done).
int StretchStripControls(std::vector<StretchControl>& controls, int clientWidth, bool horizontal, bool largeButtons);
