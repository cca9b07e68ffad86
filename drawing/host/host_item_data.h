// The host's placement record of one drawing object, as the drawing module
// sees it. The module allocates it with the setup's size (zeroed; the host
// fills it), copies it byte for byte with its object and frees it with
// the object. It reads and writes the flags word in place, the properties
// model the placement words; everything else belongs to the host.
#pragma once
#include <cstddef>
#include <cstdint>

#include "drawing/host/drawing_host.h"

struct HostItemData {
    uint16_t anchorIndex;  // with the second anchoring kind (flag 0x40): the index
    uint16_t hostWord;
    uint32_t flags;             // the kItem* bits
    uint32_t placementOptions;  // the low 2 bits
    int32_t horizontalReference, horizontalAlignment, horizontalOffset;
    int32_t verticalReference, verticalAlignment, verticalOffset;
    int32_t width, height;  // read and written through the host only
    uint16_t page;          // the anchor's page (its parity: the page's side)
    uint16_t hostSection;
    int32_t hostPlace[2];
};
static_assert(sizeof(HostItemData) == kHostItemDataBytes, "the host item record is 56 bytes");
static_assert(offsetof(HostItemData, flags) == kItemFlagsOffset, "the flags are the second word");
static_assert(offsetof(HostItemData, horizontalReference) == 12 && offsetof(HostItemData, page) == 44,
              "the placement words lie where the host keeps them");
