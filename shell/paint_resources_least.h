// The shared pens and brushes of page painting (made by the start-up stage
// "Brushes" and freed at shutdown) and the header/footer set lookups of
// pages, until the shell's own versions exist.
#pragma once
#include <cstdint>

struct Document;
struct PenObject;
struct BrushObject;
struct HeaderFooterSet;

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
// Made on first use when start-up has not run.
const PaintingResources& GetPaintingResources();

// The header/footer slot of a page (0 or 1 by the odd/even rule), -1 out of
// range.
int GetPageHeaderSlot(Document* doc, int page);
// The set that applies to a page; flag 2 gives none on a distinct first
// page. Null when there is none.
HeaderFooterSet* GetPageHeaderFooterSet(Document* doc, int page, int flag);
