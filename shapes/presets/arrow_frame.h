// The seven corners of a single-headed block arrow in a frame of its own:
// tail centre, direction, width across, length to the tip, where the head
// starts and how wide the shaft is. The straight, bent, striped, notched
// and callout arrows are made of one or more of these.
#pragma once

class PathBuilder;
class Shape;

struct ArrowFrame {
    int direction;  // 5 right, 3 left, 1 up, 7 down
    double cx, cy;  // tail centre
    double width;   // across, the head's full width
    double length;  // tail to tip
    double a;       // head start, a fraction of the length
    double b;       // shaft half-width, a fraction of width / 2

    // Kinds 0 to 6 run from the tail's first side over the tip to the
    // tail's second side; any other kind is the tail centre.
    void PointAt(int kind, double* x, double* y) const;
    void GetHandlePoint(double* x, double* y) const { PointAt(1, x, y); }
    // a and b so that point 1 lies at (x, y); not clamped.
    void SetFromHandle(double x, double y);
    // Points from max(from, 0) to (to > 0 ? to : 7), the first a MoveTo
    // when from < 0; to <= 0 closes back to point 0.
    void EmitOutline(PathBuilder* builder, int from, int to) const;
    // The shaft from the tail (when withTail; else that edge keeps the
    // caller's value) to where the head's edge crosses the shaft's edge.
    void GetTextRect(double rect[4], int withTail) const;
};

// A drag of the handle of a shape made of one frame whose head start and
// shaft share are its adjusts 0 and 1: both stored (clamped) from the
// frame moved to put its handle point at (x, y).
void DragFrameHandle(Shape* shape, ArrowFrame frame, double x, double y);
