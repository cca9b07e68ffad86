// The least of the drawing module's painting that page painting needs
// until the module's renderer exists: a layer of plain shapes, each filled
// in its colour in its pass (behind or in front of the text), with the
// selection's handles; half-transparent fills are reported to the print
// pass the way the module's host request does.
#pragma once
#include <windows.h>

#include <cstdint>

#include "docstruct/drawing_host_context.h"

struct Document;
struct DeviceContext;
struct View;

constexpr uint32_t kShapeHidden = 0x0002;
constexpr uint32_t kShapeInFront = 0x8000;

struct LayerShape {
    RECT rect;  // layer coordinates (document units)
    COLORREF colour;
    uint32_t flags;
    int16_t page;         // page, or header/footer slot in a section's layer
    uint8_t transparency; // percent, 0 opaque
};

struct DrawingSelection {
    LayerShape* shapes;
    int32_t count;
    int32_t selected;  // index of the selected shape, -1 none

    // pass 1 paints the shapes in front of the text, 2 those behind it.
    int PaintLayer(DrawContext* context, DeviceContext* dc, int withFeedback, int pass, const RECT* clip);
    int PaintSelectionInRect(DrawContext* context, DeviceContext* dc, int a, int b, const RECT* rect);
};

// The body layer of a document (null when it has none).
DrawingSelection* GetDocumentBodyLayer(const Document* doc);
void SetDocumentBodyLayer(const Document* doc, DrawingSelection* layer);
