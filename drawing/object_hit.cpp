/*
 * Turns a host item's position and size into a normalized rectangle, even for negative sizes.
 */
#include "drawing/object_hit.h"

#include "docstruct/inline_object.h"
#include "drawing/objects/object_traversal.h"

RECT HostItemBox(const InlineObject* host) {
    RECT r = {LONG(host->x), LONG(host->y), LONG(host->x + host->width), LONG(host->y + host->height)};
    NormalizeRect(&r);
    return r;
}
