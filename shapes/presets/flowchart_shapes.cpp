#include "shapes/presets/flowchart_shapes.h"

#include <cmath>

#include "drawing/render/path_builder.h"
#include "shapes/presets/preset_geometry.h"

namespace {

void Whole(double rect[4]) { SetRect(rect, -1, -1, 1, 1); }
void Inscribed(double rect[4]) { SetRect(rect, -kInscribed, -kInscribed, kInscribed, kInscribed); }

void Descriptor(const Shape& shape, GeometryDescriptor* d, int w, int h, int parts = 1, int allows3D = 1) {
    shape.Shape::GetGeometryDescriptor(d);
    SetDescriptor(d, w, h, parts, allows3D);
}

void Polygon(PathBuilder* builder, const double* xy, int n) {
    EmitPolygon(builder, xy, n);
    builder->EndPart();
}

void Square(PathBuilder* builder) {
    static const double box[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
    EmitPolygon(builder, box, 4);
}

void Segment(PathBuilder* builder, double x0, double y0, double x1, double y1) {
    builder->MoveTo(x0, y0);
    builder->LineTo(x1, y1);
}

void FillOffAfterPart0(FillAttributes* fill, int part) {
    if (part >= 1) fill->present = 0;
}

// The ends of the summing junction's cross lie on the circle.
double CrossEnd() { return std::cos(0.785398163398); }

// Three sites on the symbols that point up or down, and the extract's.
const double kTriangleSites[] = {0, -1, -0.5, 0, 0, 1, 0.5, 0, 0, 0};

}  // namespace

// ---- process ----
void FlowchartProcessShape::GetGeometryDescriptor(GeometryDescriptor* d) const { Descriptor(*this, d, 1100, 730); }
int FlowchartProcessShape::BuildPath(PathBuilder* b, int) const {
    Square(b);
    b->EndPart();
    return 1;
}
void FlowchartProcessShape::GetTextRect(double rect[4]) const { Whole(rect); }
const double* FlowchartProcessShape::GetClassTable() const { return kSideMidpointSites; }

// ---- alternate process ----
namespace {

// The corner arcs' extent along x and y: a tenth of the shorter side.
void AlternateCorners(const DrawObject& object, double* kx, double* ky) {
    const double w = FrameWidth(object), h = FrameHeight(object);
    *kx = *ky = 0.8;
    if (w > h)
        *kx = w < 0.001 ? 1 : 1 - (1 - 0.8) * h / w;
    else
        *ky = h < 0.001 ? 1 : 1 - (1 - 0.8) * w / h;
}

}  // namespace

void FlowchartAlternateProcessShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 1100, 730);
}
int FlowchartAlternateProcessShape::BuildPath(PathBuilder* b, int) const {
    double kx, ky;
    AlternateCorners(*this, &kx, &ky);
    b->MoveTo(-1, -ky);
    b->QuarterArcTo(-kx, -1, 1);
    b->LineTo(kx, -1);
    b->QuarterArcTo(1, -ky, 1);
    b->LineTo(1, ky);
    b->QuarterArcTo(kx, 1, 1);
    b->LineTo(-kx, 1);
    b->QuarterArcTo(-1, ky, 1);
    b->LineTo(-1, -ky);
    b->CloseFigure();
    b->EndPart();
    return 1;
}
void FlowchartAlternateProcessShape::GetTextRect(double rect[4]) const {
    double kx, ky;
    AlternateCorners(*this, &kx, &ky);
    const double dx = (1 - kx) * 0.2929, dy = (1 - ky) * 0.2929;
    SetRect(rect, -1 + dx, -1 + dy, 1 - dx, 1 - dy);
}
const double* FlowchartAlternateProcessShape::GetClassTable() const { return kSideMidpointSites; }

// ---- decision ----
void FlowchartDecisionShape::GetGeometryDescriptor(GeometryDescriptor* d) const { Descriptor(*this, d, 1100, 730); }
int FlowchartDecisionShape::BuildPath(PathBuilder* b, int) const {
    static const double xy[] = {0, -1, 1, 0, 0, 1, -1, 0};
    Polygon(b, xy, 4);
    return 1;
}
void FlowchartDecisionShape::GetTextRect(double rect[4]) const { SetRect(rect, -0.5, -0.5, 0.5, 0.5); }
const double* FlowchartDecisionShape::GetClassTable() const { return kSideMidpointSites; }

// ---- data ----
void FlowchartDataShape::GetGeometryDescriptor(GeometryDescriptor* d) const { Descriptor(*this, d, 1100, 730); }
int FlowchartDataShape::BuildPath(PathBuilder* b, int) const {
    static const double xy[] = {-0.6, -1, 1, -1, 0.6, 1, -1, 1};
    Polygon(b, xy, 4);
    return 1;
}
void FlowchartDataShape::GetTextRect(double rect[4]) const { SetRect(rect, -0.6, -1, 0.6, 1); }
const double* FlowchartDataShape::GetClassTable() const {
    static const double sites[] = {0.2, -1, 0, -1, -0.8, 0, -0.2, 1, 0, 1, 0.8, 0, 0, 0};
    return sites;
}

// ---- predefined process ----
void FlowchartPredefinedProcessShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 1100, 730, 2, 0);
}
int FlowchartPredefinedProcessShape::BuildPath(PathBuilder* b, int part) const {
    if (part == 0) {
        Square(b);
    } else if (part == 1) {
        Segment(b, -0.76, -1, -0.76, 1);
        Segment(b, 0.76, -1, 0.76, 1);
    }
    b->EndPart();
    return 1;
}
void FlowchartPredefinedProcessShape::AdjustPartAttributes(FillAttributes* fill, LineAttributes*, int part) const {
    FillOffAfterPart0(fill, part);
}
void FlowchartPredefinedProcessShape::GetTextRect(double rect[4]) const { SetRect(rect, -0.76, -1, 0.76, 1); }
const double* FlowchartPredefinedProcessShape::GetClassTable() const { return kSideMidpointSites; }

// ---- internal storage ----
void FlowchartInternalStorageShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 730, 730, 2, 0);
}
int FlowchartInternalStorageShape::BuildPath(PathBuilder* b, int part) const {
    if (part == 0) {
        Square(b);
    } else if (part == 1) {
        Segment(b, -0.6, -1, -0.6, 1);
        Segment(b, -1, -0.6, 1, -0.6);
    }
    b->EndPart();
    return 1;
}
void FlowchartInternalStorageShape::AdjustPartAttributes(FillAttributes* fill, LineAttributes*, int part) const {
    FillOffAfterPart0(fill, part);
}
void FlowchartInternalStorageShape::GetTextRect(double rect[4]) const { SetRect(rect, -0.6, -0.6, 1, 1); }
const double* FlowchartInternalStorageShape::GetClassTable() const { return kSideMidpointSites; }

// ---- document ----
void FlowchartDocumentShape::GetGeometryDescriptor(GeometryDescriptor* d) const { Descriptor(*this, d, 1100, 730); }
int FlowchartDocumentShape::BuildPath(PathBuilder* b, int) const {
    b->MoveTo(-1, -1);
    b->LineTo(1, -1);
    b->LineTo(1, 0.5);
    b->CurveTo(0.5, 0.5, -0.3, 1.3, -1, 0.8);
    b->LineTo(-1, -1);
    b->CloseFigure();
    b->EndPart();
    return 1;
}
void FlowchartDocumentShape::GetTextRect(double rect[4]) const { SetRect(rect, -1, -1, 1, 0.5); }
const double* FlowchartDocumentShape::GetClassTable() const {
    static const double sites[] = {0, -1, -1, 0, 0, 0.9, 1, 0, 0, 0};
    return sites;
}

// ---- multidocument ----
namespace {

constexpr double kSheetEdge = 0.333;

// The front sheet's wavy bottom edge, from its right end to the left side.
void FrontSheetBottom(PathBuilder* b) {
    const double w = kSheetEdge;
    b->CurveTo(0.15, w + 0.3, -0.17, 1, -0.53, 1);
    b->CurveTo(-0.73, 1, -1, 0.89, -1, 0.89);
}

void MiddleSheetCurl(PathBuilder* b) {
    const double w = kSheetEdge;
    b->CurveTo(0.7, w + 0.15, 0.8, w + 0.15 + 0.01, 0.7, w + 0.15 + 0.01);
}

void BackSheetCurl(PathBuilder* b) {
    const double w = kSheetEdge;
    b->CurveTo(0.85, w, 0.85, w + 0.01, 0.85, w + 0.01);
}

}  // namespace

void FlowchartMultidocumentShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 1281, 912, 4, 0);
}
int FlowchartMultidocumentShape::BuildPath(PathBuilder* b, int part) const {
    const double w = kSheetEdge;
    switch (part) {
    case 0:
        b->MoveTo(-1, -0.7);
        b->LineTo(-0.85, -0.7);
        b->LineTo(-0.85, -0.85);
        b->LineTo(-0.7, -0.85);
        b->LineTo(-0.7, -1);
        b->LineTo(1, -1);
        b->LineTo(1, w);
        BackSheetCurl(b);
        b->LineTo(0.85, w + 0.15);
        MiddleSheetCurl(b);
        b->LineTo(0.7, w + 0.3);
        FrontSheetBottom(b);
        b->LineTo(-1, -0.7);
        b->CloseFigure();
        break;
    case 1:
        b->MoveTo(-1, -0.7);
        b->LineTo(0.7, -0.7);
        b->LineTo(0.7, w + 0.3);
        FrontSheetBottom(b);
        b->LineTo(-1, -0.7);
        break;
    case 2:
        b->MoveTo(-0.85, -0.7);
        b->LineTo(-0.85, -0.85);
        b->LineTo(0.85, -0.85);
        b->LineTo(0.85, w + 0.15);
        MiddleSheetCurl(b);
        break;
    case 3:
        b->MoveTo(-0.7, -0.85);
        b->LineTo(-0.7, -1);
        b->LineTo(1, -1);
        b->LineTo(1, w);
        BackSheetCurl(b);
        break;
    default:
        break;
    }
    b->EndPart();
    return 1;
}
void FlowchartMultidocumentShape::AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const {
    if (part == 0)
        line->present = 0;
    else
        fill->present = 0;
}
int FlowchartMultidocumentShape::PartInOutline(int part) const { return part != 0; }
void FlowchartMultidocumentShape::GetTextRect(double rect[4]) const { SetRect(rect, -1, -0.7, 0.7, 0.73); }
const double* FlowchartMultidocumentShape::GetClassTable() const {
    static const double sites[] = {0, -1, -1, 0, 0, 0.84, 1, 0, 0, 0};
    return sites;
}

// ---- terminator ----
void FlowchartTerminatorShape::GetGeometryDescriptor(GeometryDescriptor* d) const { Descriptor(*this, d, 1100, 367); }
int FlowchartTerminatorShape::BuildPath(PathBuilder* b, int) const {
    b->MoveTo(-1, 0);
    b->QuarterArcTo(-0.68, -1, 1);
    b->LineTo(0.68, -1);
    b->QuarterArcTo(1, 0, 1);
    b->QuarterArcTo(0.68, 1, 1);
    b->LineTo(-0.68, 1);
    b->QuarterArcTo(-1, 0, 1);
    b->CloseFigure();
    b->EndPart();
    return 1;
}
void FlowchartTerminatorShape::GetTextRect(double rect[4]) const {
    SetRect(rect, -1 + 0.093728, -1 + 0.2929, 1 - 0.093728, 1 - 0.2929);
}
const double* FlowchartTerminatorShape::GetClassTable() const { return kSideMidpointSites; }

// ---- preparation ----
void FlowchartPreparationShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 1279, 730);
}
int FlowchartPreparationShape::BuildPath(PathBuilder* b, int) const {
    static const double xy[] = {-0.6, -1, 0.6, -1, 1, 0, 0.6, 1, -0.6, 1, -1, 0};
    Polygon(b, xy, 6);
    return 1;
}
void FlowchartPreparationShape::GetTextRect(double rect[4]) const { SetRect(rect, -0.6, -1, 0.6, 1); }
const double* FlowchartPreparationShape::GetClassTable() const { return kSideMidpointSites; }

// ---- manual input ----
void FlowchartManualInputShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 1100, 549);
}
int FlowchartManualInputShape::BuildPath(PathBuilder* b, int) const {
    static const double xy[] = {-1, -0.6, 1, -1, 1, 1, -1, 1};
    Polygon(b, xy, 4);
    return 1;
}
void FlowchartManualInputShape::GetTextRect(double rect[4]) const { SetRect(rect, -1, -0.6, 1, 1); }
const double* FlowchartManualInputShape::GetClassTable() const {
    static const double sites[] = {0, -0.8, -1, 0, 0, 1, 1, 0, 0, 0};
    return sites;
}

// ---- manual operation ----
void FlowchartManualOperationShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 1100, 730);
}
int FlowchartManualOperationShape::BuildPath(PathBuilder* b, int) const {
    static const double xy[] = {-1, -1, 1, -1, 0.6, 1, -0.6, 1};
    Polygon(b, xy, 4);
    return 1;
}
void FlowchartManualOperationShape::GetTextRect(double rect[4]) const { SetRect(rect, -0.6, -1, 0.6, 1); }
const double* FlowchartManualOperationShape::GetClassTable() const {
    static const double sites[] = {0, -1, -0.8, 0, 0, 1, 0.8, 0, 0, 0};
    return sites;
}

// ---- connector ----
void FlowchartConnectorShape::GetGeometryDescriptor(GeometryDescriptor* d) const { Descriptor(*this, d, 549, 549); }
int FlowchartConnectorShape::BuildPath(PathBuilder* b, int) const {
    b->Ellipse(-1, -1, 1, 1, 1);
    b->EndPart();
    return 1;
}
void FlowchartConnectorShape::GetTextRect(double rect[4]) const { Inscribed(rect); }
const double* FlowchartConnectorShape::GetClassTable() const { return kCirclePointSites; }

// ---- off-page connector ----
void FlowchartOffpageConnectorShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 730, 730);
}
int FlowchartOffpageConnectorShape::BuildPath(PathBuilder* b, int) const {
    static const double xy[] = {-1, -1, 1, -1, 1, 0.6, 0, 1, -1, 0.6};
    Polygon(b, xy, 5);
    return 1;
}
void FlowchartOffpageConnectorShape::GetTextRect(double rect[4]) const { SetRect(rect, -1, -1, 1, 0.6); }
const double* FlowchartOffpageConnectorShape::GetClassTable() const { return kSideMidpointSites; }

// ---- punched card ----
void FlowchartPunchedCardShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 1100, 959);
}
int FlowchartPunchedCardShape::BuildPath(PathBuilder* b, int) const {
    static const double xy[] = {-1, -0.6, -0.6, -1, 1, -1, 1, 1, -1, 1};
    Polygon(b, xy, 5);
    return 1;
}
void FlowchartPunchedCardShape::GetTextRect(double rect[4]) const { SetRect(rect, -1, -0.6, 1, 1); }
const double* FlowchartPunchedCardShape::GetClassTable() const { return kSideMidpointSites; }

// ---- punched tape ----
void FlowchartPunchedTapeShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 1100, 959);
}
int FlowchartPunchedTapeShape::BuildPath(PathBuilder* b, int) const {
    b->MoveTo(-1, -0.8);
    b->QuarterArcTo(-0.5, -0.6, 0);
    b->QuarterArcTo(0, -0.8, 0);
    b->QuarterArcTo(0.5, -1, 1);
    b->QuarterArcTo(1, -0.8, 1);
    b->LineTo(1, 0.8);
    b->QuarterArcTo(0.5, 0.6, 0);
    b->QuarterArcTo(0, 0.8, 0);
    b->QuarterArcTo(-0.5, 1, 1);
    b->QuarterArcTo(-1, 0.8, 1);
    b->LineTo(-1, -0.8);
    b->CloseFigure();
    b->EndPart();
    return 1;
}
void FlowchartPunchedTapeShape::GetTextRect(double rect[4]) const { SetRect(rect, -1, -0.6, 1, 0.6); }
const double* FlowchartPunchedTapeShape::GetClassTable() const {
    static const double sites[] = {0, -0.8, -1, 0, 0, 0.8, 1, 0, 0, 0};
    return sites;
}

// ---- summing junction and or ----
void FlowchartSummingJunctionShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 730, 730, 2, 0);
}
int FlowchartSummingJunctionShape::BuildPath(PathBuilder* b, int part) const {
    const double c = CrossEnd();
    if (part == 0) {
        b->Ellipse(-1, -1, 1, 1, 1);
    } else if (part == 1) {
        Segment(b, -c, -c, c, c);
        Segment(b, -c, c, c, -c);
    }
    b->EndPart();
    return 1;
}
void FlowchartSummingJunctionShape::AdjustPartAttributes(FillAttributes* fill, LineAttributes*, int part) const {
    if (part == 1) fill->present = 0;
}
void FlowchartSummingJunctionShape::GetTextRect(double rect[4]) const { Inscribed(rect); }
const double* FlowchartSummingJunctionShape::GetClassTable() const { return kCirclePointSites; }

void FlowchartOrShape::GetGeometryDescriptor(GeometryDescriptor* d) const { Descriptor(*this, d, 730, 730, 2, 0); }
int FlowchartOrShape::BuildPath(PathBuilder* b, int part) const {
    if (part == 0) {
        b->Ellipse(-1, -1, 1, 1, 1);
    } else if (part == 1) {
        Segment(b, 0, -1, 0, 1);
        Segment(b, -1, 0, 1, 0);
    }
    b->EndPart();
    return 1;
}
void FlowchartOrShape::AdjustPartAttributes(FillAttributes* fill, LineAttributes*, int part) const {
    if (part == 1) fill->present = 0;
}
void FlowchartOrShape::GetTextRect(double rect[4]) const { Inscribed(rect); }
const double* FlowchartOrShape::GetClassTable() const { return kCirclePointSites; }

// ---- collate and sort ----
void FlowchartCollateShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 549, 1100, 1, 0);
}
int FlowchartCollateShape::BuildPath(PathBuilder* b, int) const {
    static const double xy[] = {-1, -1, 1, -1, 0, 0, 1, 1, -1, 1, 0, 0};
    Polygon(b, xy, 6);
    return 1;
}
void FlowchartCollateShape::GetTextRect(double rect[4]) const { SetRect(rect, -0.5, -0.5, 0.5, 0.5); }
const double* FlowchartCollateShape::GetClassTable() const {
    // The centre sits off (0, 0), which would end the list.
    static const double sites[] = {0, -1, 0.001, 0, 0, 1, 0, 0};
    return sites;
}

void FlowchartSortShape::GetGeometryDescriptor(GeometryDescriptor* d) const { Descriptor(*this, d, 549, 1100, 1, 0); }
int FlowchartSortShape::BuildPath(PathBuilder* b, int) const {
    static const double xy[] = {0, -1, 1, 0, 0, 1, -1, 0};
    EmitPolygon(b, xy, 4);
    Segment(b, -1, 0, 1, 0);
    b->EndPart();
    return 1;
}
void FlowchartSortShape::GetTextRect(double rect[4]) const { SetRect(rect, -0.5, -0.5, 0.5, 0.5); }
const double* FlowchartSortShape::GetClassTable() const { return kSideMidpointSites; }

// ---- extract, merge, offline storage ----
void FlowchartExtractShape::GetGeometryDescriptor(GeometryDescriptor* d) const { Descriptor(*this, d, 825, 825); }
int FlowchartExtractShape::BuildPath(PathBuilder* b, int) const {
    static const double xy[] = {0, -1, 1, 1, -1, 1};
    Polygon(b, xy, 3);
    return 1;
}
void FlowchartExtractShape::GetTextRect(double rect[4]) const { SetRect(rect, -0.5, 0, 0.5, 1); }
const double* FlowchartExtractShape::GetClassTable() const { return kTriangleSites; }

void FlowchartMergeShape::GetGeometryDescriptor(GeometryDescriptor* d) const { Descriptor(*this, d, 825, 825); }
int FlowchartMergeShape::BuildPath(PathBuilder* b, int) const {
    static const double xy[] = {-1, -1, 1, -1, 0, 1};
    Polygon(b, xy, 3);
    return 1;
}
void FlowchartMergeShape::GetTextRect(double rect[4]) const { SetRect(rect, -0.5, -1, 0.5, 0); }
const double* FlowchartMergeShape::GetClassTable() const { return kTriangleSites; }

void FlowchartOfflineStorageShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 825, 825, 1, 0);
}
int FlowchartOfflineStorageShape::BuildPath(PathBuilder* b, int) const {
    static const double xy[] = {-1, -1, 1, -1, 0, 1};
    EmitPolygon(b, xy, 3);
    Segment(b, -0.2, 0.6, 0.2, 0.6);
    b->EndPart();
    return 1;
}
void FlowchartOfflineStorageShape::GetTextRect(double rect[4]) const { SetRect(rect, -0.5, -1, 0.5, 0); }
const double* FlowchartOfflineStorageShape::GetClassTable() const { return kTriangleSites; }

// ---- online storage ----
void FlowchartOnlineStorageShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 1100, 730);
}
int FlowchartOnlineStorageShape::BuildPath(PathBuilder* b, int) const {
    b->MoveTo(1, -1);
    b->QuarterArcTo(0.67, 0, 0);
    b->QuarterArcTo(1, 1, 0);
    b->LineTo(-0.67, 1);
    b->QuarterArcTo(-1, 0, 1);
    b->QuarterArcTo(-0.67, -1, 1);
    b->LineTo(1, -1);
    b->CloseFigure();
    b->EndPart();
    return 1;
}
void FlowchartOnlineStorageShape::GetTextRect(double rect[4]) const { SetRect(rect, -1 + 0.33, -1, 1 - 0.33, 1); }
const double* FlowchartOnlineStorageShape::GetClassTable() const {
    static const double sites[] = {0, -1, -1, 0, 0, 1, 0.67, 0, 0, 0};
    return sites;
}

// ---- magnetic tape ----
void FlowchartMagneticTapeShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 730, 730);
}
int FlowchartMagneticTapeShape::BuildPath(PathBuilder* b, int) const {
    const double c = CrossEnd();
    b->MoveTo(0, 1);
    b->ArcAroundTo(0, 0, c, c, 1);
    b->LineTo(1, c);
    b->LineTo(1, 1);
    b->LineTo(0, 1);
    b->CloseFigure();
    b->EndPart();
    return 1;
}
void FlowchartMagneticTapeShape::GetTextRect(double rect[4]) const { Inscribed(rect); }
const double* FlowchartMagneticTapeShape::GetClassTable() const { return kSideMidpointSites; }

// ---- magnetic disk and drum ----
void FlowchartMagneticDiskShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 1100, 730, 2, 0);
}
int FlowchartMagneticDiskShape::BuildPath(PathBuilder* b, int part) const {
    if (part == 0) {
        b->MoveTo(-1, -0.687);
        b->QuarterArcTo(0, -1, 1);
        b->QuarterArcTo(1, -0.687, 1);
        b->LineTo(1, 0.687);
        b->QuarterArcTo(0, 1, 1);
        b->QuarterArcTo(-1, 0.687, 1);
        b->LineTo(-1, -0.687);
        b->CloseFigure();
    } else if (part == 1) {
        b->MoveTo(1, -0.687);
        b->QuarterArcTo(0, -0.374, 1);
        b->QuarterArcTo(-1, -0.687, 1);
    }
    b->EndPart();
    return 1;
}
void FlowchartMagneticDiskShape::GetTextRect(double rect[4]) const { SetRect(rect, -1, -1 + 0.626, 1, 1 - 0.313); }
const double* FlowchartMagneticDiskShape::GetClassTable() const {
    static const double sites[] = {0, -0.374, 0, -1, -1, 0, 0, 1, 1, 0, 0, 0};
    return sites;
}

void FlowchartMagneticDrumShape::GetGeometryDescriptor(GeometryDescriptor* d) const {
    Descriptor(*this, d, 1100, 825, 2, 0);
}
int FlowchartMagneticDrumShape::BuildPath(PathBuilder* b, int part) const {
    if (part == 0) {
        b->MoveTo(0.687, -1);
        b->QuarterArcTo(1, 0, 1);
        b->QuarterArcTo(0.687, 1, 1);
        b->LineTo(-0.687, 1);
        b->QuarterArcTo(-1, 0, 1);
        b->QuarterArcTo(-0.687, -1, 1);
        b->LineTo(0.687, -1);
        b->CloseFigure();
    } else if (part == 1) {
        b->MoveTo(0.687, 1);
        b->QuarterArcTo(0.374, 0, 1);
        b->QuarterArcTo(0.687, -1, 1);
    }
    b->EndPart();
    return 1;
}
void FlowchartMagneticDrumShape::GetTextRect(double rect[4]) const { SetRect(rect, -1 + 0.313, -1, 1 - 0.626, 1); }
const double* FlowchartMagneticDrumShape::GetClassTable() const {
    static const double sites[] = {0, -1, -1, 0, 0, 1, 0.374, 0, 1, 0, 0, 0};
    return sites;
}

// ---- display ----
void FlowchartDisplayShape::GetGeometryDescriptor(GeometryDescriptor* d) const { Descriptor(*this, d, 1100, 730); }
int FlowchartDisplayShape::BuildPath(PathBuilder* b, int) const {
    b->MoveTo(-0.66, -1);
    b->LineTo(0.66, -1);
    b->QuarterArcTo(1, 0, 1);
    b->QuarterArcTo(0.66, 1, 1);
    b->LineTo(-0.66, 1);
    b->LineTo(-1, 0);
    b->LineTo(-0.66, -1);
    b->CloseFigure();
    b->EndPart();
    return 1;
}
void FlowchartDisplayShape::GetTextRect(double rect[4]) const { SetRect(rect, -0.66, -1, 0.66, 1); }
const double* FlowchartDisplayShape::GetClassTable() const { return kSideMidpointSites; }

// ---- delay ----
void FlowchartDelayShape::GetGeometryDescriptor(GeometryDescriptor* d) const { Descriptor(*this, d, 730, 730); }
int FlowchartDelayShape::BuildPath(PathBuilder* b, int) const {
    b->MoveTo(-1, -1);
    b->LineTo(0, -1);
    b->QuarterArcTo(1, 0, 1);
    b->QuarterArcTo(0, 1, 1);
    b->LineTo(-1, 1);
    b->LineTo(-1, -1);
    b->CloseFigure();
    b->EndPart();
    return 1;
}
void FlowchartDelayShape::GetTextRect(double rect[4]) const { SetRect(rect, -1, -kInscribed, kInscribed, kInscribed); }
const double* FlowchartDelayShape::GetClassTable() const { return kSideMidpointSites; }
