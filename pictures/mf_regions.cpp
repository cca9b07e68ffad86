// Regions of the metafile player: lists of rectangles in device units kept
// in bands (sorted by top, then left; the rectangles of a band share top
// and bottom and do not overlap), the operations on them, and the region
// and clipping records.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "pictures/mf_player.h"

namespace {

// A region being built: the rectangles so far.
struct RectList {
    // The array belongs to the list until RegionOperate hands it to the target. Once failed is
    // set, further appends do nothing, so the band functions need no error checks of their own and
    // RegionOperate drops the partial result at the end.
    MetafilePlayer* player;
    RegionRect* rects;
    uint32_t count;
    uint32_t capacity;
    bool failed;
};

bool Reserve(RectList& out) {
    if (out.failed) return false;
    // Grows while one slot is still free. Capacity rises by half but by at least 8: from 2 to 10,
    // from 20 to 30.
    if (out.count + 1 < out.capacity) return true;
    const uint32_t more = std::max<uint32_t>(8, out.capacity / 2);
    auto* grown = static_cast<RegionRect*>(
        PlayerRealloc(out.player, out.rects, uint32_t((uint64_t(out.capacity) + more) * sizeof(RegionRect))));
    // The old pointer and capacity stay in place when growing fails, so RegionOperate still has an
    // array to release.
    if (!grown) {
        out.failed = true;
        return false;
    }
    out.rects = grown;
    out.capacity += more;
    return true;
}

void Append(RectList& out, float left, float top, float right, float bottom) {
    if (!Reserve(out)) return;
    out.rects[out.count++] = RegionRect{left, top, right, bottom};
}

using BandAlone = void (*)(RectList&, const RegionRect*, const RegionRect*, float, float);
using BandOverlap = void (*)(RectList&, const RegionRect*, const RegionRect*, const RegionRect*, const RegionRect*,
                             float, float);

// Only the left and right edges are taken from the source; top and bottom come from the strip
// being built, which may be just a part of the source band.
void CopyBand(RectList& out, const RegionRect* r, const RegionRect* end, float top, float bottom) {
    for (; r != end; ++r) Append(out, r->left, top, r->right, bottom);
}

// Needs its rectangles in order of their left edges. One that overlaps or touches the last
// rectangle of the same strip widens it: 0 to 10 followed by 10 to 15 becomes 0 to 15, while 0 to
// 10 followed by 2 to 5 stays as it is. Comparing top and bottom keeps it from joining a rectangle
// of an earlier band.
void AppendUnionRect(RectList& out, float left, float right, float top, float bottom) {
    if (out.count) {
        RegionRect& last = out.rects[out.count - 1];
        if (last.top == top && last.bottom == bottom && last.right >= left) {
            if (right > last.right) last.right = right;
            return;
        }
    }
    Append(out, left, top, right, bottom);
}

// Merges two runs sorted by left edge into one sorted run, which is the order AppendUnionRect
// depends on to join neighbours.
void UnionOverlap(RectList& out, const RegionRect* a, const RegionRect* aEnd, const RegionRect* b,
                  const RegionRect* bEnd, float top, float bottom) {
    while (a != aEnd || b != bEnd) {
        // On equal left edges the second region's rectangle comes first.
        const bool takeB = a == aEnd || (b != bEnd && b->left <= a->left);
        const RegionRect* r = takeB ? b++ : a++;
        AppendUnionRect(out, r->left, r->right, top, bottom);
    }
}

void IntersectOverlap(RectList& out, const RegionRect* a, const RegionRect* aEnd, const RegionRect* b,
                      const RegionRect* bEnd, float top, float bottom) {
    while (a != aEnd && b != bEnd) {
        const float left = std::max(a->left, b->left), right = std::min(a->right, b->right);
        if (left < right) Append(out, left, top, right, bottom);
        // The rectangle that ends first can meet nothing further and is passed; the other may
        // still reach the next one. For 0 to 10 against 5 to 20 the output is 5 to 10 and only the
        // first region moves on. Equal right edges finish both.
        if (a->right < b->right) {
            ++a;
        } else if (b->right < a->right) {
            ++b;
        } else {
            ++a, ++b;
        }
    }
}

void DifferenceOverlap(RectList& out, const RegionRect* a, const RegionRect* aEnd, const RegionRect* b,
                       const RegionRect* bEnd, float top, float bottom) {
    // Start of the part of the current rectangle not yet decided; everything before it has been
    // output or removed. The first run must not be empty, since it is read here before any check.
    float left = a->left;
    while (a != aEnd && b != bEnd) {
        if (b->right <= left) {
            ++b;
        } else if (b->left <= left) {
            left = b->right;
            // When b covers the rest of a, only a moves on, because b may also reach into the next
            // rectangle.
            if (left >= a->right) {
                if (++a != aEnd) left = a->left;
            } else {
                ++b;
            }
        } else if (b->left < a->right) {
            // The gap before b survives. Taking 5 to 8 and 15 to 30 from 0 to 20 outputs 0 to 5
            // here, then 8 to 15, and the second cut ends the rectangle.
            Append(out, left, top, b->left, bottom);
            left = b->right;
            if (left >= a->right) {
                if (++a != aEnd) left = a->left;
            } else {
                ++b;
            }
        } else {
            if (a->right > left) Append(out, left, top, a->right, bottom);
            if (++a != aEnd) left = a->left;
        }
    }
    // The second run is used up, so what is left of the first survives. The current rectangle
    // starts at left, which may lie past its own left edge after a cut.
    while (a != aEnd) {
        Append(out, left, top, a->right, bottom);
        if (++a != aEnd) left = a->left;
    }
}

// Joins the band that starts at current with the one before it when they
// touch and agree edge for edge; returns the start of the last band.
uint32_t CoalesceBands(RectList& out, uint32_t previous, uint32_t current) {
    const uint32_t prevCount = current - previous, curCount = out.count - current;
    // There is no earlier band when previous equals current, as with the first band of the output.
    // Bands of different sizes cannot agree edge for edge.
    if (prevCount == 0 || prevCount != curCount) return current;
    const RegionRect* p = out.rects + previous;
    const RegionRect* c = out.rects + current;
    if (p->bottom != c->top) return current;
    for (uint32_t i = 0; i < curCount; ++i)
        if (p[i].left != c[i].left || p[i].right != c[i].right) return current;
    const float bottom = c->bottom;
    // The earlier band is stretched down and the later one cut off: rows 0 to 5 and 5 to 8 with
    // the same edges become one band of rows 0 to 8. Returning previous lets the following band
    // join it too.
    for (uint32_t i = 0; i < prevCount; ++i) out.rects[previous + i].bottom = bottom;
    out.count = current;
    return previous;
}

// Returns one past the last rectangle with the same top as r. It reads r before comparing it with
// end, so callers pass a run that is not empty.
const RegionRect* BandEnd(const RegionRect* r, const RegionRect* end) {
    const float top = r->top;
    while (r != end && r->top == top) ++r;
    return r;
}

// Sweeps both regions from top to bottom in strips and passes each strip to overlap, or to the
// function for the region that alone covers it; a null function drops such strips. The extents of
// both operands must be current, because the sweep starts at the smaller top. Type and extents of
// the target are left to the caller.
void RegionOperate(MetafilePlayer* player, PlayerRegion* target, const PlayerRegion* first,
                   const PlayerRegion* second, BandOverlap overlap, BandAlone firstAlone, BandAlone secondAlone) {
    RectList out{player, nullptr, 0, 0, false};
    const uint32_t want = std::max<uint32_t>(2 * std::max(first->count, second->count), 2);
    out.rects = static_cast<RegionRect*>(PlayerAlloc(player, want * uint32_t(sizeof(RegionRect))));
    if (!out.rects) {
        PlayerFree(player, target->rects);
        target->rects = nullptr;
        target->capacity = target->count = 0;
        return;
    }
    out.capacity = want;
    const RegionRect *a = first->rects, *aEnd = first->rects + first->count;
    const RegionRect *b = second->rects, *bEnd = second->rects + second->count;
    // From here on ybot is the bottom of the last strip handled by both regions, so bands already
    // used in part continue from it.
    float ybot = std::min(first->extents.top, second->extents.top);
    uint32_t previous = 0;
    while (a != aEnd && b != bEnd && !out.failed) {
        const RegionRect* aBand = BandEnd(a, aEnd);
        const RegionRect* bBand = BandEnd(b, bEnd);
        uint32_t current = out.count;
        float ytop;
        if (a->top < b->top) {
            // Rows 0 to 10 against rows 4 to 6: the first region alone covers 0 to 4, both cover 4
            // to 6, and the rest of the first, 6 to 10, is handled after the loop.
            const float top = std::max(a->top, ybot), bottom = std::min(a->bottom, b->top);
            if (top != bottom && firstAlone) firstAlone(out, a, aBand, top, bottom);
            ytop = b->top;
        } else if (b->top < a->top) {
            const float top = std::max(b->top, ybot), bottom = std::min(b->bottom, a->top);
            if (top != bottom && secondAlone) secondAlone(out, b, bBand, top, bottom);
            ytop = a->top;
        } else {
            ytop = a->top;
        }
        if (out.count != current) previous = CoalesceBands(out, previous, current);
        current = out.count;
        ybot = std::min(a->bottom, b->bottom);
        if (ybot > ytop) overlap(out, a, aBand, b, bBand, ytop, ybot);
        if (out.count != current) previous = CoalesceBands(out, previous, current);
        // A band is left only once its bottom has been reached; the other one stays current for
        // its remaining rows. Both move when they end together.
        if (a->bottom == ybot) a = aBand;
        if (b->bottom == ybot) b = bBand;
    }
    // Handles whichever region still has bands. The maximum with ybot matters for a band that was
    // partly used in the loop; later bands begin at or below ybot.
    auto rest = [&](const RegionRect* r, const RegionRect* end, BandAlone alone) {
        while (r != end && !out.failed) {
            const RegionRect* band = BandEnd(r, end);
            const uint32_t current = out.count;
            if (alone) alone(out, r, band, std::max(r->top, ybot), r->bottom);
            if (out.count != current) previous = CoalesceBands(out, previous, current);
            r = band;
        }
    };
    rest(a, aEnd, firstAlone);
    rest(b, bEnd, secondAlone);
    if (out.failed) {
        PlayerFree(player, out.rects);
        if (target->rects != first->rects && target->rects != second->rects) PlayerFree(player, target->rects);
        target->rects = nullptr;
        target->capacity = target->count = 0;
        return;
    }
    // Gives memory back when less than half the array is used. If shrinking fails, the larger
    // array simply stays in use. An empty result still asks for room for one rectangle, because
    // SetRegionToRect never allocates.
    if (out.count < out.capacity / 2) {
        if (out.count) {
            if (auto* shrunk = static_cast<RegionRect*>(
                    PlayerRealloc(player, out.rects, out.count * uint32_t(sizeof(RegionRect))))) {
                out.rects = shrunk;
                out.capacity = out.count;
            }
        } else {
            PlayerFree(player, out.rects);
            out.rects = static_cast<RegionRect*>(PlayerAlloc(player, sizeof(RegionRect)));
            out.capacity = out.rects ? 1 : 0;
        }
    }
    // The target may be one of the operands: its old array goes last.
    if (target->rects != out.rects) PlayerFree(player, target->rects);
    target->rects = out.rects;
    target->capacity = out.capacity;
    target->count = out.count;
}

bool IsEmpty(const PlayerRegion* r) { return r->count == 0; }

// A cheap test before the sweep. The comparisons are strict, so regions that only share an edge do
// not overlap.
bool ExtentsOverlap(const PlayerRegion* a, const PlayerRegion* b) {
    return a->extents.right > b->extents.left && a->extents.left < b->extents.right &&
           a->extents.bottom > b->extents.top && a->extents.top < b->extents.bottom;
}

bool Contains(const RegionRect& outer, const RegionRect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// The array and its capacity are kept, so the region can be filled again without an allocation.
void MakeEmpty(PlayerRegion* r) {
    r->count = 0;
    r->type = kRegionEmpty;
    r->extents = RegionRect{};
}

}  // namespace

// Overwrites the structure without releasing an array it may hold, so it is for new or already
// freed regions. On false there is no array. On success FreePlayerRegion must release it.
bool InitPlayerRegion(MetafilePlayer* player, PlayerRegion* region, uint32_t capacity) {
    *region = PlayerRegion{};
    region->rects = static_cast<RegionRect*>(PlayerAlloc(player, capacity * uint32_t(sizeof(RegionRect))));
    if (!region->rects) return false;
    region->capacity = capacity;
    MakeEmpty(region);
    return true;
}

void FreePlayerRegion(MetafilePlayer* player, PlayerRegion* region) {
    PlayerFree(player, region->rects);
    region->rects = nullptr;
    region->capacity = 0;
    MakeEmpty(region);
}

// Never allocates: without room for one rectangle the region becomes empty, as it does for a null
// rectangle or one with no width or height. Swapped edges are not put in order here;
// MakeDeviceRect does that.
void SetRegionToRect(PlayerRegion* region, const RegionRect* rect) {
    if (rect && rect->left != rect->right && rect->top != rect->bottom && region->capacity >= 1) {
        region->count = 1;
        region->type = kRegionRect;
        region->rects[0] = *rect;
        region->extents = *rect;
    } else {
        MakeEmpty(region);
    }
}

// The target keeps its own array and grows it only when needed. If that fails the target is left
// exactly as it was, so a caller cannot tell from here that nothing was copied.
void CopyPlayerRegion(MetafilePlayer* player, PlayerRegion* target, const PlayerRegion* source) {
    if (target == source) return;
    if (target->capacity < source->count) {
        auto* grown = static_cast<RegionRect*>(
            PlayerRealloc(player, target->rects, source->count * uint32_t(sizeof(RegionRect))));
        if (!grown) return;
        target->rects = grown;
        target->capacity = source->count;
    }
    target->count = source->count;
    target->extents = source->extents;
    target->type = source->type;
    if (source->count) std::memcpy(target->rects, source->rects, source->count * sizeof(RegionRect));
}

void SetRegionExtents(PlayerRegion* r) {
    if (!r->count) {
        r->extents = RegionRect{};
        return;
    }
    // The band order gives top and bottom from the first and last rectangles. Left and right need
    // a full pass, since a band in the middle may be the widest.
    r->extents.top = r->rects[0].top;
    r->extents.bottom = r->rects[r->count - 1].bottom;
    r->extents.left = r->rects[0].left;
    r->extents.right = r->rects[0].right;
    for (uint32_t i = 1; i < r->count; ++i) {
        r->extents.left = std::min(r->extents.left, r->rects[i].left);
        r->extents.right = std::max(r->extents.right, r->rects[i].right);
    }
}

void RegionUnion(MetafilePlayer* player, PlayerRegion* target, const PlayerRegion* first, const PlayerRegion* second) {
    if (first == second || IsEmpty(first)) {
        CopyPlayerRegion(player, target, second);
        return;
    }
    if (IsEmpty(second)) {
        CopyPlayerRegion(player, target, first);
        return;
    }
    // Only a region of a single rectangle fills its extents, so only then does containing the
    // other's extents mean containing the other region.
    if (first->count == 1 && Contains(first->extents, second->extents)) {
        CopyPlayerRegion(player, target, first);
        return;
    }
    if (second->count == 1 && Contains(second->extents, first->extents)) {
        CopyPlayerRegion(player, target, second);
        return;
    }
    // Copied before the sweep, because the target may be one of the operands, as it is when
    // PlayCreateRegion merges its partial regions.
    const RegionRect a = first->extents, b = second->extents;
    RegionOperate(player, target, first, second, UnionOverlap, CopyBand, CopyBand);
    target->extents = RegionRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                                 std::max(a.bottom, b.bottom)};
    target->type = target->count ? kRegionComplex : kRegionEmpty;
}

void RegionIntersect(MetafilePlayer* player, PlayerRegion* target, const PlayerRegion* first,
                     const PlayerRegion* second) {
    if (IsEmpty(first) || IsEmpty(second) || !ExtentsOverlap(first, second)) {
        MakeEmpty(target);
        return;
    }
    // With both null functions, strips covered by one region alone vanish. The extents must then
    // be measured again, since the result can be smaller than the common part of the two extents.
    RegionOperate(player, target, first, second, IntersectOverlap, nullptr, nullptr);
    SetRegionExtents(target);
    target->type = target->count ? kRegionComplex : kRegionEmpty;
}

void RegionDifference(MetafilePlayer* player, PlayerRegion* target, const PlayerRegion* first,
                      const PlayerRegion* second) {
    if (IsEmpty(first) || IsEmpty(second) || !ExtentsOverlap(first, second)) {
        CopyPlayerRegion(player, target, first);
        return;
    }
    // Strips covered by the first region alone are kept, those of the second alone dropped.
    RegionOperate(player, target, first, second, DifferenceOverlap, CopyBand, nullptr);
    SetRegionExtents(target);
    target->type = target->count ? kRegionComplex : kRegionEmpty;
}

// Operation 1 intersects, 2 unites, 4 subtracts second from first, and 5 copies first and so needs
// no second region. Other values leave the target unchanged.
void CombinePlayerRegions(MetafilePlayer* player, PlayerRegion* target, const PlayerRegion* first,
                          const PlayerRegion* second, int operation) {
    if (!target || !first) return;
    if (operation == 5) {
        CopyPlayerRegion(player, target, first);
        return;
    }
    if (!second) return;
    if (operation == 1) RegionIntersect(player, target, first, second);
    if (operation == 2) RegionUnion(player, target, first, second);
    if (operation == 4) RegionDifference(player, target, first, second);
}

RegionRect MakeDeviceRect(MetafilePlayer* player, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const DevicePoint a = LogicalToDevice(player, x1, y1), b = LogicalToDevice(player, x2, y2);
    // Sorted after the mapping, because the mapping may flip an axis: if y values 0 and 10 map to
    // 0 and -10, the top is -10 and the bottom 0.
    return RegionRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void ClipToRect(MetafilePlayer* player, PlayerRegion* clip, const PlayerRegion* visible, const RegionRect& rect,
                int mode) {
    PlayerRegion work;
    if (!InitPlayerRegion(player, &work, 8)) return;
    SetRegionToRect(&work, &rect);
    // An empty clip counts as none set: intersecting then takes the rectangle itself, while
    // excluding starts from the visible region. With 0,0 to 100,100 visible, excluding 0,0 to
    // 100,20 leaves 0,20 to 100,100.
    if (IsEmpty(clip) && mode == 1) {
        CopyPlayerRegion(player, clip, &work);
    } else {
        if (IsEmpty(clip)) CopyPlayerRegion(player, clip, visible);
        if (mode == 2) {
            // The result goes into work although work is also an operand; RegionOperate allows
            // this by writing to a new array and releasing the old one last.
            RegionDifference(player, &work, clip, &work);
        } else {
            RegionIntersect(player, &work, clip, &work);
        }
        CopyPlayerRegion(player, clip, &work);
    }
    FreePlayerRegion(player, &work);
}

void PlayCreateRegion(MetafilePlayer* player, const MetafileRecord& r) {
    PlayerObject* o = TakeFreeObject(player);
    if (!o) return;
    o->kind = kObjectRegion;
    if (!InitPlayerRegion(player, &o->region, 8)) return;
    const uint16_t scans = GetParamU16(player, r, 5);
    if (player->error || scans == 0) return;
    // Rectangles are united pairwise in a balanced tree (a binary counter of
    // partial regions), so many scans cost n log n, not n squared.
    struct Partial {
        PlayerRegion region;
        uint32_t level;
    };
    Partial stack[40];
    uint32_t depth = 0;
    // Unites the top two partial regions into the lower one and frees the upper. The new level is
    // one above the higher of the two, so it reflects the height of the tree.
    auto merge = [&]() {
        Partial& top = stack[depth - 1];
        Partial& below = stack[depth - 2];
        RegionUnion(player, &below.region, &below.region, &top.region);
        FreePlayerRegion(player, &top.region);
        below.level = std::max(below.level, top.level) + 1;
        --depth;
    };
    // A scan is an edge count, top, bottom, the edges, and the count again, so it takes 4 + count
    // words. With two edges the first scan fills words 11 to 16 and the next starts at 17.
    uint32_t at = 11;
    for (uint32_t s = 0; s < scans && !player->error; ++s) {
        const uint16_t count = GetParamU16(player, r, at);
        // Edges come in pairs of left and right, so an odd count is a format error.
        if (count & 1) {
            SetPlayerError(player, kPlayerBadFormat);
            break;
        }
        const int16_t top = GetParamS16(player, r, at + 1), bottom = GetParamS16(player, r, at + 2);
        const uint16_t count2 = GetParamU16(player, r, at + 3 + count);
        if (player->error) break;
        if (count2 != count) {
            SetPlayerError(player, kPlayerBadFormat);
            break;
        }
        for (uint32_t k = 0; k < count / 2u && !player->error; ++k) {
            const int16_t left = GetParamS16(player, r, at + 3 + 2 * k);
            const int16_t right = GetParamS16(player, r, at + 4 + 2 * k);
            const RegionRect rect = MakeDeviceRect(player, left, top, right, bottom);
            if (depth == 40) break;
            if (!InitPlayerRegion(player, &stack[depth].region, 1)) break;
            SetRegionToRect(&stack[depth].region, &rect);
            // A new rectangle enters at level 0 and is merged while the one below is not higher.
            // After four rectangles one region of level 2 remains; a fifth waits above it at level
            // 0. The depth thus grows with the logarithm of the number of rectangles.
            stack[depth++].level = 0;
            while (depth >= 2 && stack[depth - 1].level >= stack[depth - 2].level && !player->error) merge();
        }
        at += 4 + count;
    }
    // The scans united so far stay in the region, also after an error.
    while (depth >= 2) merge();
    if (depth == 1) {
        CopyPlayerRegion(player, &o->region, &stack[0].region);
        FreePlayerRegion(player, &stack[0].region);
    }
}

namespace {

// Returns null both when there is no object and when it is of another kind; only the second case
// sets an error here.
PlayerObject* RegionObject(MetafilePlayer* player, uint16_t index) {
    PlayerObject* o = ObjectAt(player, index);
    if (o && o->kind != kObjectRegion) {
        SetPlayerError(player, kPlayerGlitch);
        return nullptr;
    }
    return o;
}

// Paints or frames a region with a brush: the device's clip is lifted for
// the call and the current clip handed back afterwards.
void PaintRegionWith(MetafilePlayer* player, const PlayerRegion& region, PlayerBrush* brush, bool frame, float fw,
                     float fh, bool invert) {
    PlayerDC* dc = player->state->dc;
    MetafileDeviceTable* device = player->device;
    RegionRectsArgs none{dc, nullptr, nullptr, 0, 0, 0};
    if (device->ClipRegion) device->ClipRegion(player, &none);
    // The two arrays serve twice: first for the region plus one extra entry, then for the clip, so
    // they are sized for the larger need.
    const uint32_t n = std::max(dc->clip->count, region.count + 1);
    auto* tl = static_cast<DevicePoint*>(PlayerAlloc(player, n * uint32_t(sizeof(DevicePoint))));
    auto* br = static_cast<DevicePoint*>(PlayerAlloc(player, n * uint32_t(sizeof(DevicePoint))));
    if (!tl || !br) return;
    for (uint32_t i = 0; i < region.count; ++i) {
        tl[i] = DevicePoint{region.rects[i].left, region.rects[i].top};
        br[i] = DevicePoint{region.rects[i].right, region.rects[i].bottom};
    }
    // The entry after the last rectangle holds the extents. It is not included in the count passed
    // to the device.
    tl[region.count] = DevicePoint{region.extents.left, region.extents.top};
    br[region.count] = DevicePoint{region.extents.right, region.extents.bottom};
    RegionRectsArgs args{dc, tl, br, region.count, fw, fh};
    // The device takes brush and raster operation from dc, so both are swapped in for the call and
    // put back before the clip is restored.
    PlayerBrush* savedBrush = dc->brush;
    const uint16_t savedRop = dc->rop;
    dc->brush = brush;
    if (invert) dc->rop = 6;
    if (frame && device->FrameRegion) device->FrameRegion(player, &args);
    if (!frame && device->PaintRegion) device->PaintRegion(player, &args);
    dc->brush = savedBrush;
    dc->rop = savedRop;
    for (uint32_t i = 0; i < dc->clip->count; ++i) {
        tl[i] = DevicePoint{dc->clip->rects[i].left, dc->clip->rects[i].top};
        br[i] = DevicePoint{dc->clip->rects[i].right, dc->clip->rects[i].bottom};
    }
    RegionRectsArgs clip{dc, tl, br, dc->clip->count, 0, 0};
    if (!player->error && device->ClipRegion) device->ClipRegion(player, &clip);
    PlayerFree(player, tl);
    PlayerFree(player, br);
}

}  // namespace

void PlayFillFrameRegion(MetafilePlayer* player, const MetafileRecord& r) {
    // Only the framing record carries a frame size, so words 2 and 3 are read for it alone; the
    // filling record works with zeros.
    const bool frame = r.function == 0x0429;
    const uint16_t regionIndex = GetParamU16(player, r, 0), brushIndex = GetParamU16(player, r, 1);
    const uint16_t frameH = frame ? GetParamU16(player, r, 2) : 0, frameW = frame ? GetParamU16(player, r, 3) : 0;
    if (player->error) return;
    PlayerObject* region = ObjectAt(player, regionIndex);
    PlayerObject* brush = ObjectAt(player, brushIndex);
    if (!region || !brush) return;
    if (region->kind != kObjectRegion || brush->kind != kObjectBrush) {
        SetPlayerError(player, kPlayerGlitch);
        return;
    }
    const PlayerDC* dc = player->state->dc;
    // The sizes are signed 16-bit values in logical units. The absolute pixel size keeps a flipped
    // axis from changing their sign.
    const float fw = float(int16_t(frameW) * std::fabs(dc->pixelWidth));
    const float fh = float(int16_t(frameH) * std::fabs(dc->pixelHeight));
    const RegionRect& e = region->region.extents;
    // When the player is not playing, only the bounds grow and nothing is drawn. Extents of 10 to
    // 50 with a frame width of 2 add 8 to 52.
    if (!PlayerIsPlaying(player)) {
        ExtendPlayerBounds(player, e.left - fw, e.top - fh, 0);
        ExtendPlayerBounds(player, e.right + fw, e.bottom + fh, 0);
        return;
    }
    PaintRegionWith(player, region->region, &brush->brush, frame, fw, fh, false);
}

void PlayPaintInvertRegion(MetafilePlayer* player, const MetafileRecord& r) {
    const uint16_t index = GetParamU16(player, r, 0);
    if (player->error) return;
    PlayerObject* region = RegionObject(player, index);
    if (!region) return;
    const RegionRect& e = region->region.extents;
    if (!PlayerIsPlaying(player)) {
        ExtendPlayerBounds(player, e.left, e.top, 0);
        ExtendPlayerBounds(player, e.right, e.bottom, 0);
        return;
    }
    // Uses the brush currently selected in dc, unlike PlayFillFrameRegion, which names its own.
    // Function 0x012A inverts; the other record paints.
    PaintRegionWith(player, region->region, player->state->dc->brush, false, 0, 0, r.function == 0x012A);
}

void PlaySelectClipRegion(MetafilePlayer* player, const MetafileRecord& r) {
    const uint16_t index = GetParamU16(player, r, 0);
    if (player->error) return;
    PlayerObject* o = ObjectAt(player, index);
    if (!o) return;
    // The rectangles are copied, so the clip does not share the object's array. An object of
    // another kind is ignored by a lenient player and an error otherwise.
    if (o->kind == kObjectRegion) {
        CopyPlayerRegion(player, player->state->dc->clip, &o->region);
    } else if (!(player->options & kPlayerLenient)) {
        SetPlayerError(player, kPlayerGlitch);
    }
}

void PlayOffsetClipRegion(MetafilePlayer* player, const MetafileRecord& r) {
    const float x = GetParamS16(player, r, 1), y = GetParamS16(player, r, 0);
    if (player->error) return;
    PlayerRegion* clip = player->state->dc->clip;
    // Moving every rectangle by the same amount keeps the band order, so the extents can be
    // shifted along with them instead of being measured again.
    for (uint32_t i = 0; i < clip->count; ++i) {
        clip->rects[i].left += x, clip->rects[i].right += x;
        clip->rects[i].top += y, clip->rects[i].bottom += y;
    }
    clip->extents.left += x, clip->extents.right += x;
    clip->extents.top += y, clip->extents.bottom += y;
    SendClipToDevice(player);
}

void PlayExcludeIntersectClipRect(MetafilePlayer* player, const MetafileRecord& r) {
    // The record stores the corners backwards: bottom in word 0, then right, top, and left in word
    // 3.
    const int16_t left = GetParamS16(player, r, 3), top = GetParamS16(player, r, 2);
    const int16_t right = GetParamS16(player, r, 1), bottom = GetParamS16(player, r, 0);
    if (player->error) return;
    const RegionRect rect = MakeDeviceRect(player, left, top, right, bottom);
    // Function 0x0415 excludes the rectangle and the other record intersects with it. The device
    // sees the new clip only through the call that follows.
    ClipToRect(player, player->state->dc->clip, &player->state->visible, rect, r.function == 0x0415 ? 2 : 1);
    SendClipToDevice(player);
}
