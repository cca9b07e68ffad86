// The flowchart symbols: fixed outlines without adjust values or handles,
// each with its reference size, text rectangle and connection sites.
#pragma once
#include "shapes/shape.h"

// The process.
class FlowchartProcessShape : public Shape {
public:
    // Fills the caller's four doubles, in the order left, top, right, bottom that SetRect writes.
    // The array bound in the signature is not checked, so the caller must provide room for four
    // values.
    void GetTextRect(double rect[4]) const override;
    // Writes into the caller's descriptor. Its partCount has to agree with the part numbers that
    // BuildPath handles. The class is const throughout and adds no fields, so a symbol keeps no
    // state beyond that of Shape.
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    // Adds the path of one part, numbered from 0, to the builder. Since the outline has no
    // adjusts, no class in this header overrides the handle position methods.
    int BuildPath(PathBuilder* builder, int part) const override;
    // Returns a bare pointer without a count or a transfer of ownership, so the table has to
    // outlive the call, as a static array does.
    const double* GetClassTable() const override;
};

// The alternate process: a rectangle with corner arcs of a tenth of the shorter side.
class FlowchartAlternateProcessShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    // An arc sized by the shorter side needs different fractions of the two axes when the frame is
    // not square. On a frame of 200 by 100 the arc measures 10, which is 0.1 of the half width but
    // 0.2 of the half height in the -1..1 coordinates.
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The decision.
class FlowchartDecisionShape : public Shape {
public:
    // The text rectangle is given apart from the path. Whoever changes the outline in BuildPath
    // must check this rectangle too, because nothing here derives one from the other.
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The data (input and output).
class FlowchartDataShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    // The sites come from their own table as well, so moving an edge of the outline does not move
    // the sites on it.
    const double* GetClassTable() const override;
};

// The predefined process.
class FlowchartPredefinedProcessShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    // The part number has the same meaning here as in AdjustPartAttributes. Renumbering the parts
    // in one of them alone would give a part the fill or line meant for another.
    int BuildPath(PathBuilder* builder, int part) const override;
    // Changes the fill and line of a single part through the pointers before that part is drawn
    // with them, as GridShape does when it clears the fill of its lines. The outline itself is
    // left to BuildPath.
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    const double* GetClassTable() const override;
};

// The internal storage.
class FlowchartInternalStorageShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    // Parts are requested one by one, so each call must add only the path of the part asked for.
    int BuildPath(PathBuilder* builder, int part) const override;
    // Has to tell parts apart by number, since it is given neither the path nor the builder.
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    const double* GetClassTable() const override;
};

// The document.
class FlowchartDocumentShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    // No attribute override goes with this path, so its parts get whatever fill and line treatment
    // Shape gives.
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The multidocument: three stacked sheets.
class FlowchartMultidocumentShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    // Three methods of this class depend on the part numbering: this one, AdjustPartAttributes and
    // PartInOutline. A sheet added or reordered here must be followed in the other two and in the
    // descriptor's partCount.
    int BuildPath(PathBuilder* builder, int part) const override;
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    // Answers for one part at a time whether it counts for the outline. This is the only symbol in
    // the header that replaces the answer of Shape, so the others share one rule.
    int PartInOutline(int part) const override;
    const double* GetClassTable() const override;
};

// The terminator.
class FlowchartTerminatorShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    // Built from the frame-relative coordinates that the other shapes use, where -1 and 1 are the
    // frame's edges and y grows downward.
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The preparation.
class FlowchartPreparationShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    // The factory makes this symbol for code 309 without arguments, so the class must stay default
    // constructible, as must the others here.
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The manual input.
class FlowchartManualInputShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    // The path is independent of the text rectangle and the site table. A change to a slanted or
    // cut edge means looking at all three.
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The manual operation.
class FlowchartManualOperationShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The connector.
class FlowchartConnectorShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    // Unlike the summing junction and the or, this symbol does not override AdjustPartAttributes.
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The off-page connector.
class FlowchartOffpageConnectorShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The punched card.
class FlowchartPunchedCardShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The punched tape.
class FlowchartPunchedTapeShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    // The path and the text rectangle must be kept in step by hand, so that text stays clear of
    // the edges.
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The summing junction.
class FlowchartSummingJunctionShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    // Treats parts by number, so that one part can be drawn differently from another although all
    // belong to one object.
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    const double* GetClassTable() const override;
};

// The or.
class FlowchartOrShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    // Kept separate from the override of the summing junction. The two classes share no code
    // through this header, so a change of treatment in one does not reach the other.
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    const double* GetClassTable() const override;
};

// The collate.
class FlowchartCollateShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    // Without an AdjustPartAttributes override, the symbol relies on the path alone for its look.
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The sort.
class FlowchartSortShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The extract.
class FlowchartExtractShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The merge.
class FlowchartMergeShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    // A class of its own and not a turned FlowchartExtractShape, so the two outlines are edited
    // separately.
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The offline storage.
class FlowchartOfflineStorageShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The online storage.
class FlowchartOnlineStorageShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    // Whatever curves the path uses, text and sites do not follow them by themselves. They come
    // from the two other overrides.
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The magnetic tape.
class FlowchartMagneticTapeShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The magnetic disk: an upright cylinder.
class FlowchartMagneticDiskShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    // Any lighter or darker face would have to come from Shape's treatment of parts, since this
    // class has no attribute override.
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The magnetic drum: a lying cylinder.
class FlowchartMagneticDrumShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    // The lying and the upright cylinder are two classes, not one with a direction argument as the
    // arrow families have. A change to the shape of the ends has to be made in both.
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The display.
class FlowchartDisplayShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};

// The delay.
class FlowchartDelayShape : public Shape {
public:
    void GetTextRect(double rect[4]) const override;
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    // The last symbol code, 328, makes this class. A further symbol needs a new case in the
    // factory's flowchart switch as well as a class here.
    int BuildPath(PathBuilder* builder, int part) const override;
    const double* GetClassTable() const override;
};
