// The least of sizing a frame to its text that headers, footers and text
// boxes need until the sizing of inline objects in lines provides it: the
// frame's story laid out at the frame's width, unbounded below, and the
// frame's size from its limits and the room its text takes.
#pragma once
#include <cstdint>

struct Document;
struct FrameObject;

// out: the width and height the frame takes. Unless measureOnly the
// frame takes them (and its story's area the height). 0 when its story
// could not be laid out.
int SizeFrameToContent(Document* doc, FrameObject* frame, int measureOnly, int32_t out[2]);
