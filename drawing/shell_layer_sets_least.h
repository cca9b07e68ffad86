// The header/footer layer of a section as far as switching between one and
// two header/footer sets needs it: copies of objects that belong to the
// second (even-page) set, and moving or removing them again.
#pragma once

struct Document;
struct DrawingPage;

// Copies every object of the layer that has a host item, the copy's host
// item marked as belonging to the second set of the section. The number
// of copies, or -1 without memory.
int CopyLayerObjectsForSecondSet(Document* doc, DrawingPage* layer, int sectionIndex);
// Moves the objects marked for a second set to `to`, or removes them (with
// their host items) when it is null. The number handled.
int TakeSecondSetObjects(Document* doc, DrawingPage* from, DrawingPage* to);
// 1 when the object's host item belongs to a second set.
int IsSecondSetObject(const DrawingPage* layer, int index);
