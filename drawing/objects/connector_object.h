// Connectors: lines whose two ends may be glued to connection sites of
// other objects and that route themselves again when those move. Type 13
// is straight, 14 an elbow of axis-parallel segments, 15 curved through
// the elbow's points. In shape space a connector always runs from (-1, -1)
// (its start) to (1, 1) (its end) with its first segment horizontal; its
// rotation and flips orient it, its adjust values hold the bends (raw
// shape-space coordinates, even ones the x of a vertical segment, odd ones
// the y of a horizontal one).
#pragma once
#include <windows.h>

#include <cstdint>

#include "shapes/shape.h"

struct ConnectorEnd {
    DrawObject* object;  // glued to, not counted; null when free
    int32_t site;
};

constexpr int32_t kMaxConnectorBends = 5;
// How far escape routes keep from a glued object's box.
constexpr int32_t kConnectorMargin = 200;

// A route out of a glued object (or from a free end) that the router pairs
// with one from the other end.
struct EscapeRoute {
    uint8_t turnClass;  // 1 straight out, 2 to 4 walking around the box
    uint8_t pointCount;
    POINT points[5];
    int32_t dirX, dirY;  // where the route goes on beyond its last point
    int32_t turn;
};

class ConnectorObject : public Shape {
public:
    ConnectorObject();
    ~ConnectorObject() override;

    DrawObject* Clone() const override;
    void GetExtendedBounds(RECT* out) const override;
    void DrawOutline(DeviceContext* dc, const ObjectHit* hit, const DragState& drag) override;
    void DrawSelectionFrame(const ObjectPaintRequest& request, int showExtras) override;
    void HitTestHandles(const DragState& drag, ObjectHit* hit, int showExtras) override;
    int DragHandle(const ObjectHit& hit, const DragState& drag) override;
    int GetConnectionSite(int32_t index, POINT* point, int32_t* side) const override;
    void GetGeometryDescriptor(GeometryDescriptor* descriptor) const override;
    int GetHandleCount() const override;
    void ResetAdjust(int i) override;
    void SetAdjust(int i, double value) override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;

    void CopyFrom(const ConnectorObject& other);
    // Glues each end to the nearest site of the object given for it (the
    // point moves onto the site) or leaves it free there; then routes.
    void AttachEnds(POINT points[2], DrawObject* objects[2]);
    // Frees every end glued to the object (null: both ends); 1 when one changed.
    int Detach(const DrawObject* object);
    // 1 when a glued end (endIndex, or -1 for both) lies more than 10
    // units from its site.
    int IsEndDisplaced(int endIndex) const;
    void SetConnectorType(int32_t type);
    void Reroute();
    void PickSiteTowardOtherEnd(int i);
    void ReplaceGluedObject(DrawObject* old, DrawObject* replacement);
    // Lays the connector out between its ends: free ends at the points
    // given (null: where they are now), glued ends at their sites.
    void Route(const POINT* points);
    // The document point of end i as the connector lies now.
    POINT EndPoint(int i) const;

    int32_t bendCount = 0;
    ConnectorEnd ends[2] = {{nullptr, 0}, {nullptr, 0}};
};

// The object's site nearest the point by Manhattan distance: its index and
// its point (which replaces the given one); 0 when the object has none.
int FindNearestSite(const DrawObject* object, POINT* point, int32_t* siteOut);
int BuildEscapeRoutes(int32_t x, int32_t y, int32_t d, const RECT* rect, EscapeRoute* routes, int32_t margin);
// 0 for pairs that do not join; else lower is better.
int32_t EvaluateRoutePair(const EscapeRoute& a, const EscapeRoute& b, POINT* junction);
int SegmentTouchesRect(POINT a, POINT b, const RECT& rect);

ConnectorObject* AsConnector(DrawObject* object);
const ConnectorObject* AsConnector(const DrawObject* object);
