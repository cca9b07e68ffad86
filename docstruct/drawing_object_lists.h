// What the drawing module asks of the document structures about its lists
// of objects.
#pragma once

#include "base/ref_counted.h"

// 1 when the object is a member of the list (top level only), else 0.
int ObjectListContains(const ObjectList* list, const RefCounted* object);
