// Painting a picture frame: its picture stretched into the target with the
// frame's crop (the cropped-away parts lie outside the target and are
// clipped off), and its outline when it has one.
#pragma once
#include <windows.h>

struct DeviceContext;
class PictureFrameShape;

// 1 when something was painted.
int PaintPictureFrame(DeviceContext* dc, const PictureFrameShape* frame, const RECT* target);
