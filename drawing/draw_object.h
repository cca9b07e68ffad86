// The drawing-object base, the legacy group and the drawing page as far
// as the text engine uses them.
#pragma once
#include <windows.h>

#include <cstdint>

#include "base/hyperlink.h"
#include "base/ref_counted.h"
#include "base/text_holder.h"
#include "docmodel/drawing_model_hooks.h"
#include "drawing/host/drawing_host.h"
#include "drawing/objects/object_geometry.h"
#include "drawing/objects/object_traversal.h"

struct Document;
struct InlineObject;
struct DrawContext;
struct DrawingPage;

// kDrawObjectNameUnits and kDrawGroupKind are docmodel/drawing_model_hooks.h's.
// Text rectangle fractions are in 1/65536 of the bounds.
constexpr int32_t kRenderFractionOne = 0x10000;

// How a shape's text is placed inside its bounds.
struct DrawRenderInfo {
    int32_t textRect[4];  // left, top, right, bottom, as fractions of the bounds
    int16_t insets[4];    // left, top, right, bottom
    int32_t quarterTurns;
    int32_t verticalAlignment;
    int32_t flags;
};

// The frame of an object as fractions of its parent group's frame.
struct GroupAnchor {
    double left, top, right, bottom;
};

// What painting and the host need to place an object's text.
struct ObjectRenderRecord {
    void* hostItemData;
    double textBox[4];  // left, top, right, bottom: fractions 0..1 of the frame
    int32_t lineInset;
    int32_t textMargins[4];
    int32_t textDirection;
    int32_t verticalAnchor;
    int32_t textFrame;
    int32_t fitShapeToText;
    int32_t noWrapping;
    int32_t minWidth, minHeight, maxWidth, maxHeight;
    int32_t wrapDistances[4];
    int32_t reserved;
    int32_t behindText;
};

// A pivot: a normalised point (kind 0) or an integer document point.
struct ObjectPivot {
    int32_t kind;
    double x, y;
};

// What a walk over objects carries: the object it reached last and how
// many objects a walk without a callback counted.
struct ObjectVisitRecord {
    DrawObject* visited;
    int32_t count;
};

class CoordinateMapping;
struct DragState;
struct ObjectHit;
struct ObjectPaintRequest;
struct RegionCache;
struct ShapePath;
struct DeviceContext;

// Flags.
constexpr uint32_t kDrawFlagVisible = 0x01;
constexpr uint32_t kDrawFlagKept = 0x02;
constexpr uint32_t kDrawFlagPrinted = 0x04;
constexpr uint32_t kDrawFlagKept2 = 0x08;
constexpr uint32_t kDrawFlagCommentFrame = 0x10;
constexpr uint32_t kDrawFlagAspectLocked = 0x20;
constexpr uint32_t kDrawFlagGrowsToText = 0x40;
constexpr uint32_t kDrawFlagMoveLocked = 0x80;
constexpr uint32_t kDrawFlagDefaults = 0x0D;
// Presence bits of the text attributes an object sets itself.
constexpr uint32_t kPresentAnchor = 0x01;
constexpr uint32_t kPresentDirection = 0x02;
constexpr uint32_t kPresentLeftMargin = 0x04;
constexpr uint32_t kPresentRightMargin = 0x08;
constexpr uint32_t kPresentTopMargin = 0x10;
constexpr uint32_t kPresentBottomMargin = 0x20;
constexpr uint32_t kPresentAutoMargins = 0x40;
// The margins while automatic margins are on (1 mm).
constexpr int32_t kAutomaticTextMargin = 47;

// The base of every drawing object: its link to the text engine, its
// geometry (absolute and relative to a parent group), names, hyperlink,
// text-box settings and wrap distances, and the operations through which
// pages, groups, painting and the selection treat every object alike.
// Frames are doubles in document units; angles radians, clockwise on
// screen; normalised object space runs -1..1 with (-1, -1) the top-left
// corner of the unrotated frame.
class DrawObject : public RefCounted {
public:
    // A new object carries one reference, its creator's.
    DrawObject();
    explicit DrawObject(int kind);
    DrawObject(const DrawObject&) = delete;
    DrawObject& operator=(const DrawObject&) = delete;

    // ---- the operations, in the order of their slots ----
    ~DrawObject() override;
    virtual void InheritAttributes(const DrawObject* other);
    // From the parent's geometry, or without one from the host's placement.
    virtual void ComputeGroupGeometry(const ObjectGeometry* parent = nullptr);
    virtual int32_t GetTypeCode() const;
    virtual void GetDefaultSize(int32_t* width, int32_t* height) const;
    // A copy with its own single reference; null without memory.
    virtual DrawObject* Clone() const;
    virtual void GetBounds(RECT* out) const;
    virtual void SetBounds(const RECT& rect);
    virtual void GetExtendedBounds(RECT* out) const;
    virtual void GetRedrawBounds(RECT* out, int flag) const;
    virtual void GetRenderInfo(ObjectRenderRecord* out, void* itemData, const double* box) const;
    virtual void Draw(const ObjectPaintRequest& request);
    virtual void DrawOutline(DeviceContext* dc, const ObjectHit* hit, const DragState& drag);
    virtual void DrawSelectionFrame(const ObjectPaintRequest& request, int showExtras);
    virtual void HitTest(const DragState& drag, ObjectHit* hit);
    virtual void HitTestHandles(const DragState& drag, ObjectHit* hit, int showExtras);
    virtual void BuildBoundsPath(DeviceContext* dc, ShapePath* path) const;
    virtual int DragHandle(const ObjectHit& hit, const DragState& drag);
    virtual void Move(double dx, double dy, int whole);
    virtual void Rotate(double angle, const ObjectPivot* pivot);
    virtual void Resize(double fx, double fy, const ObjectPivot* fixed);
    virtual void Flip(int horizontal, int vertical);
    virtual void EndTracking();
    virtual void BeginTracking(const DragState& mouse);
    // Stores itself as the record's visited object and answers the
    // callback's answer (without a callback it counts itself in the
    // record's result and answers 1); a group goes on with its children.
    virtual int Visit(VisitCallback callback, VisitorRecord* record, int reversed);
    virtual int GetConnectionSite(int32_t index, POINT* point, int32_t* side) const;
    virtual int GetWrapExtent(RegionCache* cache, const RECT* rect, int32_t bandTop, int32_t bandBottom,
                              int32_t* left, int32_t* right) const;
    virtual void TouchGeometry();
    virtual int IsOrdinaryShape() const;
    // The caller deletes the mapping.
    virtual CoordinateMapping* MakeTransform(int warp, double minimumSize) const;
    virtual int SnapToFrameLines(const POINT& in, POINT* out) const;
    virtual void GetTextRect(double rect[4]) const;

    // The text placement the layout reads (fractions in 1/65536).
    virtual void GetRenderInfo(DrawRenderInfo* out) const;

    // ---- non-virtual operations ----
    using Visitor = int (*)(DrawObject* object, void* user);
    // This object and a group's members, each group before its members, in
    // list order; the walk stops at an answer of 0, which is returned.
    // Without a visitor the user data is an ObjectVisitRecord that counts.
    int Visit(Visitor visitor, void* user);
    int AddRef() { return RefCounted::AddRef(); }
    using RefCounted::Release;
    // Drops one reference; the last one deletes the object.
    void Release() { RefCounted::Release(1); }
    int RefCount() const { return GetRefCount(); }
    // The kind given at construction (0 for objects of the base alone).
    int Kind() const { return kind_; }

    void CopyFrom(const DrawObject& source);
    // After every change of the geometry block: own rotation and flips
    // follow the effective ones and the host receives the frame.
    void RecomputeGeometry();
    void Invalidate() const;
    int IsShown() const;
    void GetTextMargins(int32_t out[4]) const;
    // Copies the name, at most capacity - 1 characters, terminated.
    void CopyName(wchar_t* output, int capacity) const;
    int SetName(const wchar_t* name);
    const wchar_t* Name() const { return name.GetText(); }
    void SetWrapFlags(int noWrap, int fit);
    void ClearWrapFlags(int clearNoWrap, int clearFit);
    void SetWrapDistances(const int16_t* distances);
    void GetWrapDistances(int16_t* distances) const;
    void GetWrapBounds(const RECT* rect, RECT* out, int grow);
    int GetWrapExtentFor(int32_t bandTop, int32_t bandBottom, const RECT* rect, int32_t* left, int32_t* right);
    void FitIntoRect(const RECT& rect);
    void SizeForTextArea(SIZE* textSize, SIZE* size, const SIZE& largest) const;
    void DrawConnectionSites(DeviceContext* dc) const;
    void GetRotationHandlePoint(double* x, double* y) const;
    double GetHandleSize() const;

    // ---- fields, in order ----
    HostItem* hostItem = nullptr;
    ObjectGeometry geometry;
    double ownRotation = 0;
    int32_t ownFlipHorizontal = 0, ownFlipVertical = 0;
    void* hostItemData = nullptr;
    GroupAnchor groupAnchor = {0, 0, 1, 1};
    double pivotX = 0, pivotY = 0;
    // The row of the table whose cell holds the object's anchor (0 outside
    // tables), which an object placed from its paragraph stands by.
    int32_t tableRow = 0;
    WideTextHolder name;
    WideTextHolder description;
    Hyperlink hyperlink;
    uint32_t flags = kDrawFlagDefaults;
    uint32_t extraFlags = 0;
    int32_t automaticMargins = 1;
    int32_t textMargins[4] = {120, 60, 120, 60};
    int32_t textFrame = 0;
    int32_t verticalAnchor = 0;
    int32_t textDirection = 0;
    int32_t orderKey = 0;
    int32_t minWidth = 0, minHeight = 0;
    int32_t maxWidth = 32767, maxHeight = 32767;
    int32_t textWrapping = 0;  // 0 at the shape, 2 none
    int32_t rotationLocked = 0, positionLocked = 0;
    int32_t wrapDistances[4];
    int32_t nextTextBox = 0;
    int32_t canvas = 0;  // the object lies on a drawing canvas
    int32_t noShade = 0;
    uint32_t presenceMask = 0xFFFFFFFF;
    int32_t id = 0;
    int32_t changeCounter = 0;

    // The frame in whole units as the text engine placed it; kept equal to
    // the geometry's frame by the operations above.
    RECT bounds = {0, 0, 0, 0};
    // Shown even while drawings are hidden.
    bool alwaysShown = false;
    // The host item is the text frame inside the shape, placed from the
    // shape's bounds: those are the object's own, never the frame's, or
    // each layout would shrink the shape to its text rectangle again.
    bool hostIsTextFrame = false;

protected:
    void CopyCommonFrom(const DrawObject& other);
    // The frame the text engine gives: the host item's placement, else
    // the object's own bounds.
    void GetPlacedFrame(RECT* out) const;
    // The frame swapped about its centre when the own rotation is nearer
    // a quarter turn.
    void GetHostFrame(double out[4]) const;
    void SetFrame(double left, double top, double right, double bottom);
    void MovePointBack(const ObjectPivot* pivot, double* docX, double* docY, double* u, double* v) const;

private:
    void Construct();
    int kind_ = 0;
};

// Wrap distances of new objects: 0.25 cm in a metric locale, else 1/8 inch.
int32_t DefaultWrapDistance();

class AffineMapping;
// The -1..1 square onto the frame of the geometry, turned and flipped as it
// says, its sizes raised to the minimum; null without memory.
AffineMapping* NewObjectMapping(const ObjectGeometry& geometry, double minimumSize);

// An object's transform with its sizes raised to a minimum: normalised
// points to document points and back.
class ObjectTransform {
public:
    ObjectTransform(const DrawObject& object, int warp, double minimumSize);
    ~ObjectTransform() { Release(); }
    ObjectTransform(const ObjectTransform&) = delete;
    ObjectTransform& operator=(const ObjectTransform&) = delete;

    POINT MapPoint(double x, double y) const;
    POINT MapGridPoint(int32_t index) const;
    void MapRect(double x1, double y1, double x2, double y2, RECT* out) const;
    void MapPointBack(POINT p, double* x, double* y) const;
    double Width() const;
    double Height() const;
    void MapDouble(double* x, double* y) const;
    void Release();

private:
    CoordinateMapping* mapping_;
};

#include "drawing/objects/drawing_page.h"
