#include "shell/paint_resources_least.h"

#include <initializer_list>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "graphics/pens_brushes.h"
#include "layout/page_areas.h"
#include "shell/header_footer_least.h"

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

int GetPageHeaderSlot(Document* doc, int page) {
    if (!doc || page < 0 || page >= doc->pageCount) return -1;
    int odd = 0;
    GetHeaderFooterPair(doc, doc->pages[page].section, page, page, &odd);
    return odd;
}

HeaderFooterSet* GetPageHeaderFooterSet(Document* doc, int page, int flag) {
    if (!doc || page < 0 || page >= doc->pageCount) return nullptr;
    const int section = doc->pages[page].section;
    if (flag == 2 && section >= 0 && section < doc->sections.count && doc->sections.items[section].titlePage > 0 &&
        page == doc->sections.items[section].firstPage)
        return nullptr;
    int odd = 0;
    return GetHeaderFooterPair(doc, section, page, page, &odd);
}
