// The tool that turns mouse input into a new drawing object of a chosen
// type: a dragged rectangle for shapes, text boxes, text effects, pictures,
// OLE objects and form controls; clicked or dragged points for lines,
// polylines and freehand paths; two points glued to objects for connectors.
#pragma once
#include <windows.h>

#include <cstdint>

#include "base/text_holder.h"
#include "drawing/render/attribute_records.h"

class DrawObject;
struct DragState;
struct DrawContext;
struct DrawingPage;

constexpr int kToolMaxPoints = 4000;

class CreationTool {
public:
    CreationTool() = default;
    CreationTool(const CreationTool&) = delete;
    CreationTool& operator=(const CreationTool&) = delete;

    // The type and the attributes new objects take (null: the defaults); 1.
    int Init(int32_t type, const DefaultAttributeSet* defaults);
    void SetRect(const RECT& rect);
    int GetPointCount() const { return count; }
    // Follows the pointer: the moving point, the rubber rectangle, the
    // objects under the ends, the freehand points.
    void Track(const DragState& drag);
    // The moving point becomes fixed (or closes the path on its first point).
    void AddPoint();
    int IsComplete() const;
    // A new object from what was gathered, with its creator's reference;
    // null when the input is too small or the type makes none.
    DrawObject* CreateObject(int32_t minimumSize);
    DrawObject* MakeObject() { return CreateObject(100); }
    // The object as it would be with the moving point fixed too.
    DrawObject* MakePreview();

    int32_t type = 0;
    int32_t created = 0;
    DefaultAttributeSet attributes;
    RECT rect = {0, 0, 0, 0};
    int32_t hasRect = 0;
    POINT points[kToolMaxPoints];
    uint8_t straight[kToolMaxPoints];
    int32_t count = 0;
    int32_t closed = 0;
    DrawObject* endObjects[2] = {nullptr, nullptr};  // not counted
    int32_t variant = 0;
    WideTextHolder text;

private:
    void ApplyAttributes(DrawObject* object) const;
};

// The rubber rectangle of a drag: the start point one corner (with Ctrl the
// centre), squared with Shift, collapsed onto the start point when the
// corners lie within 4 device pixels.
RECT RubberRectangle(const DragState& drag);

// An object of the type at its default size made by a tool without the
// mouse (the container's default attributes), put on top of the page; the
// page's object, or null.
DrawObject* CreatePageObject(DrawContext* context, DrawingPage* page, int32_t type);
