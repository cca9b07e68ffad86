#include "graphics/painting_resources.h"

#include <initializer_list>

#include "graphics/pens_brushes.h"

namespace {

PaintingResources gResources = {};
bool gMade = false;

BrushObject* Solid(COLORREF colour) { return CreateBrush(kBrushSolid, colour, 0, colour); }

}  // namespace

int CreatePaintingResources() {
    FreePaintingResources();
    PaintingResources& r = gResources;
    r.blackPen = CreatePenObject(0, 1, 0x000000);
    r.redPen = CreatePenObject(0, 1, 0x0000FF);
    r.darkCyanPen = CreatePenObject(0, 1, 0x7F7F00);
    r.lightGreyBrush = Solid(0xC0C0C0);
    r.lightGreyBrush2 = Solid(0xC0C0C0);
    r.redBrush = Solid(0x0000FF);
    r.darkCyanBrush = Solid(0x7F7F00);
    r.blackBrush = Solid(0x000000);
    r.whiteBrush = Solid(0xFFFFFF);
    gMade = true;
    return r.blackPen && r.redPen && r.darkCyanPen && r.lightGreyBrush && r.lightGreyBrush2 && r.redBrush &&
           r.darkCyanBrush && r.blackBrush && r.whiteBrush;
}

void FreePaintingResources() {
    PaintingResources& r = gResources;
    for (PenObject* p : {r.blackPen, r.redPen, r.darkCyanPen})
        if (p) DestroyPen(p);
    for (BrushObject* b :
         {r.lightGreyBrush, r.lightGreyBrush2, r.redBrush, r.darkCyanBrush, r.blackBrush, r.whiteBrush})
        if (b) DestroyBrush(b);
    r = {};
    gMade = false;
}

const PaintingResources& GetPaintingResources() {
    if (!gMade) CreatePaintingResources();
    return gResources;
}
