// The shared pens and brushes of page painting: made by the start-up stage
// "Brushes" and freed at shutdown.
#pragma once

struct PenObject;
struct BrushObject;

struct PaintingResources {
    PenObject* blackPen;
    PenObject* redPen;
    PenObject* darkCyanPen;
    BrushObject* lightGreyBrush;   // frame boundaries
    BrushObject* lightGreyBrush2;
    BrushObject* redBrush;         // selected objects, no-page-geometry band
    BrushObject* darkCyanBrush;    // margin marks
    BrushObject* blackBrush;
    BrushObject* whiteBrush;       // tracking frames, the printer bitmap
};

// 1 when every resource was made; what could not be made stays null.
int CreatePaintingResources();
void FreePaintingResources();
// Made on first use when start-up has not run (tests, tools).
const PaintingResources& GetPaintingResources();
