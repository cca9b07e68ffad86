// The action buttons: a bevelled frame with a symbol on its face, the
// symbol painted in darker shades of the fill colour.
#pragma once
#include "shapes/shape.h"

// The blank button, and the base of every other one.
class ActionButtonShape : public Shape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    int BuildPath(PathBuilder* builder, int part) const override;
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    void GetHandlePosition(int i, double* x, double* y) const override;
    void SetHandlePosition(int i, double x, double y) override;
    int GetConnectionPoint(int i, double* x, double* y) const override;
    void GetTextRect(double rect[4]) const override;
    // Emits the figures of a symbol part inside the box whose top-left
    // corner is (sx, sy) (both negative; the box is square on the page).
    virtual void DrawSymbol(PathBuilder* builder, int part, double sx, double sy) const;
};

class ActionButtonForwardShape : public ActionButtonShape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    void DrawSymbol(PathBuilder* builder, int part, double sx, double sy) const override;
};

class ActionButtonInformationShape : public ActionButtonShape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    void DrawSymbol(PathBuilder* builder, int part, double sx, double sy) const override;
};

class ActionButtonHelpShape : public ActionButtonForwardShape {
public:
    void DrawSymbol(PathBuilder* builder, int part, double sx, double sy) const override;
};

class ActionButtonBackShape : public ActionButtonForwardShape {
public:
    void DrawSymbol(PathBuilder* builder, int part, double sx, double sy) const override;
};

class ActionButtonEndShape : public ActionButtonForwardShape {
public:
    void DrawSymbol(PathBuilder* builder, int part, double sx, double sy) const override;
};

class ActionButtonBeginningShape : public ActionButtonForwardShape {
public:
    void DrawSymbol(PathBuilder* builder, int part, double sx, double sy) const override;
};

class ActionButtonReturnShape : public ActionButtonForwardShape {
public:
    void DrawSymbol(PathBuilder* builder, int part, double sx, double sy) const override;
};

class ActionButtonDocumentShape : public ActionButtonForwardShape {
public:
    void GetGeometryDescriptor(GeometryDescriptor* d) const override;
    void AdjustPartAttributes(FillAttributes* fill, LineAttributes* line, int part) const override;
    void DrawSymbol(PathBuilder* builder, int part, double sx, double sy) const override;
};

class ActionButtonHomeShape : public ActionButtonDocumentShape {
public:
    void DrawSymbol(PathBuilder* builder, int part, double sx, double sy) const override;
};

class ActionButtonSoundShape : public ActionButtonForwardShape {
public:
    void DrawSymbol(PathBuilder* builder, int part, double sx, double sy) const override;
};

class ActionButtonMovieShape : public ActionButtonForwardShape {
public:
    void DrawSymbol(PathBuilder* builder, int part, double sx, double sy) const override;
};
