// Metafile records that draw lines, shapes and pixels: in the scan pass
// they extend the bounds, in the play pass they call the device.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "pictures/mf_player.h"

namespace {

float PenMargin(const MetafilePlayer* player) {
    const PlayerPen* pen = player->state->dc->pen;
    return float(std::max(pen->width, pen->height) / 2);
}

DevicePoint PointAt(MetafilePlayer* player, const MetafileRecord& r, uint32_t xWord, uint32_t yWord) {
    const int16_t x = GetParamS16(player, r, xWord), y = GetParamS16(player, r, yWord);
    return LogicalToDevice(player, x, y);
}

void ReadPolyline(MetafilePlayer* player, const MetafileRecord& r, bool polygon) {
    const uint16_t n = GetParamU16(player, r, 0);
    if (player->error) return;
    // Every point must lie inside the record.
    if (uint64_t(n) * 2 + 1 > r.words) {
        SetPlayerError(player, kPlayerBadFormat);
        return;
    }
    if (!PlayerIsPlaying(player)) {
        const float m = PenMargin(player);
        for (uint32_t i = 0; i < n; ++i) {
            const DevicePoint p = PointAt(player, r, 1 + 2 * i, 2 + 2 * i);
            ExtendPlayerBounds(player, p.x, p.y, m);
        }
        return;
    }
    DevicePoint* points = nullptr;
    if (n) {
        points = static_cast<DevicePoint*>(PlayerAlloc(player, n * uint32_t(sizeof(DevicePoint))));
        if (!points) return;
        for (uint32_t i = 0; i < n; ++i) points[i] = PointAt(player, r, 1 + 2 * i, 2 + 2 * i);
    }
    const PolylineArgs args{player->state->dc, points, n};
    auto slot = polygon ? player->device->DrawPolygon : player->device->DrawPolyline;
    if (slot) slot(player, &args);
    PlayerFree(player, points);
}

void ShapeBox(MetafilePlayer* player, const MetafileRecord& r, uint32_t first, DevicePoint* tl, DevicePoint* br) {
    *tl = PointAt(player, r, first + 3, first + 2);
    *br = PointAt(player, r, first + 1, first);
}

// 1 when x > 0 and y >= 0, 2 when x <= 0 and y > 0, 3 when x < 0 and y <= 0, else 4.
int Quadrant(const DevicePoint& p) {
    if (p.x > 0 && p.y >= 0) return 1;
    if (p.x <= 0 && p.y > 0) return 2;
    if (p.x < 0 && p.y <= 0) return 3;
    return 4;
}

// While the player only measures, a shape's box widens the bounds by the
// pen; true then, and nothing is drawn.
bool MeasuredBox(MetafilePlayer* player, const DevicePoint& tl, const DevicePoint& br) {
    if (PlayerIsPlaying(player)) return false;
    const float m = PenMargin(player);
    ExtendPlayerBounds(player, tl.x, tl.y, m);
    ExtendPlayerBounds(player, br.x, br.y, m);
    return true;
}

}  // namespace

void PlayMoveTo(MetafilePlayer* player, const MetafileRecord& r) {
    const int16_t x = GetParamS16(player, r, 1), y = GetParamS16(player, r, 0);
    if (player->error) return;
    player->state->curX = x;
    player->state->curY = y;
}

void PlayLineTo(MetafilePlayer* player, const MetafileRecord& r) {
    const int16_t x = GetParamS16(player, r, 1), y = GetParamS16(player, r, 0);
    if (player->error) return;
    PlayerState* s = player->state;
    const DevicePoint from = LogicalToDevice(player, s->curX, s->curY), to = LogicalToDevice(player, x, y);
    s->curX = x;
    s->curY = y;
    if (!PlayerIsPlaying(player)) {
        const float m = PenMargin(player);
        ExtendPlayerBounds(player, from.x, from.y, m);
        ExtendPlayerBounds(player, to.x, to.y, m);
        return;
    }
    const LineArgs args{s->dc, from, to};
    if (player->device->DrawLine) player->device->DrawLine(player, &args);
}

void PlayPolyline(MetafilePlayer* player, const MetafileRecord& r) { ReadPolyline(player, r, false); }
void PlayPolygon(MetafilePlayer* player, const MetafileRecord& r) { ReadPolyline(player, r, true); }

void PlayRectangle(MetafilePlayer* player, const MetafileRecord& r) {
    DevicePoint tl, br;
    ShapeBox(player, r, 0, &tl, &br);
    if (player->error) return;
    if (MeasuredBox(player, tl, br)) return;
    const RectangleArgs args{player->state->dc, tl, br, 0, 0};
    if (player->device->DrawRectangle) player->device->DrawRectangle(player, &args);
}

void PlayRoundRect(MetafilePlayer* player, const MetafileRecord& r) {
    DevicePoint tl, br;
    ShapeBox(player, r, 2, &tl, &br);
    const uint16_t cw = GetParamU16(player, r, 1), ch = GetParamU16(player, r, 0);
    if (player->error) return;
    if (MeasuredBox(player, tl, br)) return;
    PlayerDC* dc = player->state->dc;
    const RectangleArgs args{dc, tl, br, float(cw * std::fabs(dc->pixelWidth)), float(ch * std::fabs(dc->pixelHeight))};
    if (player->device->DrawRectangle) player->device->DrawRectangle(player, &args);
}

void PlayEllipse(MetafilePlayer* player, const MetafileRecord& r) {
    DevicePoint tl, br;
    ShapeBox(player, r, 0, &tl, &br);
    if (player->error) return;
    if (MeasuredBox(player, tl, br)) return;
    const ArcArgs args{player->state->dc, tl, br, {0, 0}, {0, 0}};
    if (player->device->DrawEllipse) player->device->DrawEllipse(player, &args);
}

void PlayArc(MetafilePlayer* player, const MetafileRecord& r) {
    DevicePoint tl, br;
    ShapeBox(player, r, 4, &tl, &br);
    DevicePoint start = PointAt(player, r, 3, 2), end = PointAt(player, r, 1, 0);
    if (player->error) return;
    const bool scan = !PlayerIsPlaying(player);
    const float m = PenMargin(player);
    if (scan) {
        ExtendPlayerBounds(player, start.x, start.y, m);
        ExtendPlayerBounds(player, end.x, end.y, m);
    }
    const DevicePoint c{(tl.x + br.x) / 2, (tl.y + br.y) / 2};
    start = DevicePoint{start.x - c.x, start.y - c.y};
    end = DevicePoint{end.x - c.x, end.y - c.y};
    if (scan) {
        const DevicePoint R{br.x, c.y}, B{c.x, br.y}, L{tl.x, c.y}, T{c.x, tl.y};
        const int qs = Quadrant(start), qe = Quadrant(end);
        // Rows: quadrant of the end point; columns: of the start point. The
        // extreme points that the arc passes, in order.
        static const char* const kPasses[4][4] = {
            {"RBLT", "T", "LT", "BLT"}, {"RBL", "TRBL", "L", "BL"}, {"RB", "TRB", "LTRB", "B"}, {"R", "TR", "LTR", "BLTR"}};
        bool add = true;
        if (qs == qe) {
            if (qe == 1) add = start.x >= end.x && start.y >= end.y;
            if (qe == 2) add = start.x >= end.x && start.y <= end.y;
            if (qe == 3) add = start.x <= end.x && start.y <= end.y;
            if (qe == 4) add = start.x <= end.x && start.y >= end.y;
        }
        if (add) {
            for (const char* p = kPasses[qe - 1][qs - 1]; *p; ++p) {
                const DevicePoint q = *p == 'R' ? R : *p == 'B' ? B : *p == 'L' ? L : T;
                ExtendPlayerBounds(player, q.x, q.y, m);
            }
        }
        return;
    }
    const float rx = (br.x - tl.x) / 2, ry = (br.y - tl.y) / 2;
    auto fit = [&](DevicePoint p) {
        if (p.x == 0 && p.y == 0) p = DevicePoint{rx, 0};
        const float ax = std::fabs(rx), ay = std::fabs(ry);
        p.x = std::clamp(p.x, -ax, ax);
        p.y = std::clamp(p.y, -ay, ay);
        return p;
    };
    // The device gets the record's end point as start and its start as end.
    const ArcArgs args{player->state->dc, tl, br, fit(end), fit(start)};
    auto slot = r.function == 0x0817 ? player->device->DrawArc
                : r.function == 0x081A ? player->device->DrawPie
                                       : player->device->DrawChord;
    if (slot) slot(player, &args);
}

void PlaySetPixel(MetafilePlayer* player, const MetafileRecord& r) {
    const DevicePoint p = PointAt(player, r, 3, 2);
    const PlayerColour colour = MakeColour(GetParamU16(player, r, 0), GetParamU16(player, r, 1));
    if (player->error) return;
    PlayerDC* dc = player->state->dc;
    const double pw = std::fabs(dc->pixelWidth), ph = std::fabs(dc->pixelHeight);
    if (!PlayerIsPlaying(player)) {
        ExtendPlayerBounds(player, p.x, p.y, float(std::max(pw, ph)));
        return;
    }
    const PixelArgs args{dc, p, colour, pw, ph};
    if (player->device->DrawPixel) player->device->DrawPixel(player, &args);
}

void PlayFloodFill(MetafilePlayer* player, const MetafileRecord& r) {
    const bool ext = r.function == 0x0548;
    const DevicePoint p = ext ? PointAt(player, r, 4, 3) : PointAt(player, r, 3, 2);
    const PlayerColour colour = ext ? MakeColour(GetParamU16(player, r, 1), GetParamU16(player, r, 2))
                                    : MakeColour(GetParamU16(player, r, 0), GetParamU16(player, r, 1));
    const uint16_t type = ext ? GetParamU16(player, r, 0) : 0;
    if (player->error) return;
    if (!PlayerIsPlaying(player)) {
        ExtendPlayerBounds(player, p.x, p.y, 0);
        return;
    }
    PlayerDC* dc = player->state->dc;
    const FloodArgs args{dc, p, colour, type, std::fabs(dc->pixelWidth), std::fabs(dc->pixelHeight)};
    auto slot = ext ? player->device->ExtFloodFill : player->device->FloodFill;
    if (slot) slot(player, &args);
}

void MergePolygons(MetafilePlayer* player, const PolygonSet& set, PolylineBuffer* out, uint32_t first) {
    if (!out || !out->points || !set.polygons || !set.counts) return;
    auto append = [&](const DevicePoint& p) {
        if (out->count < out->capacity) out->points[out->count++] = p;
    };
    // Each polygon runs to its point nearest the next polygon's first point,
    // the next polygons follow, and then it runs on from that point back to
    // its start. Done without recursion: the joints are kept per polygon.
    struct Joint {
        uint32_t n, j;
    };
    auto* joints = static_cast<Joint*>(PlayerAlloc(player, uint32_t(set.polygonCount) * uint32_t(sizeof(Joint))));
    if (!joints) return;
    uint32_t k = first, depth = 0;
    for (; k < set.polygonCount && set.polygons[k]; ++k) {
        const DevicePoint* poly = set.polygons[k];
        uint32_t n = set.counts[k];
        while (n > 2 && poly[n - 1].x == poly[0].x && poly[n - 1].y == poly[0].y) --n;
        if (n < 3) break;
        const bool last = k + 1 == set.polygonCount || !set.polygons[k + 1] || set.counts[k + 1] <= 2;
        uint32_t j = n - 1;
        if (last) {
            for (uint32_t i = 0; i < n; ++i) append(poly[i]);
        } else {
            const DevicePoint next = set.polygons[k + 1][0];
            double best = -1;
            for (uint32_t i = 0; i < n; ++i) {
                const double dx = double(poly[i].x) - next.x, dy = double(poly[i].y) - next.y;
                const double d = dx * dx + dy * dy;
                if (best < 0 || d < best) best = d, j = i;
            }
            for (uint32_t i = 0; i <= j; ++i) append(poly[i]);
        }
        joints[depth++] = Joint{n, last ? n : j};
        if (last) break;
    }
    while (depth > 0) {
        --depth;
        const DevicePoint* poly = set.polygons[first + depth];
        const Joint& joint = joints[depth];
        for (uint32_t i = joint.j; i < joint.n; ++i) append(poly[i]);
        append(poly[0]);
    }
    PlayerFree(player, joints);
}

void PlayPolyPolygon(MetafilePlayer* player, const MetafileRecord& r) {
    const uint16_t m = GetParamU16(player, r, 0);
    if (player->error || m == 0) return;
    auto** polygons = static_cast<DevicePoint**>(PlayerAlloc(player, m * uint32_t(sizeof(DevicePoint*))));
    auto* counts = static_cast<uint16_t*>(PlayerAlloc(player, m * uint32_t(sizeof(uint16_t))));
    if (!polygons || !counts) return;
    bool small = false;
    uint64_t total = 0;
    for (uint32_t i = 0; i < m; ++i) {
        counts[i] = GetParamU16(player, r, 1 + i);
        polygons[i] = nullptr;
        if (counts[i] < 3) small = true;
        total += counts[i];
    }
    if (player->error) return;
    // Every point must lie inside the record.
    if (1 + uint64_t(m) + 2 * total > r.words) {
        SetPlayerError(player, kPlayerBadFormat);
        return;
    }
    auto freeAll = [&]() {
        for (uint32_t i = 0; i < m; ++i) PlayerFree(player, polygons[i]);
        PlayerFree(player, polygons);
        PlayerFree(player, counts);
    };
    if (small) {
        freeAll();
        return;
    }
    for (uint32_t i = 0; i < m; ++i) {
        polygons[i] = static_cast<DevicePoint*>(PlayerAlloc(player, counts[i] * uint32_t(sizeof(DevicePoint))));
        if (!polygons[i]) return;
    }
    uint32_t word = 1 + m;
    const bool scan = !PlayerIsPlaying(player);
    const float margin = PenMargin(player);
    for (uint32_t i = 0; i < m; ++i)
        for (uint32_t k = 0; k < counts[i]; ++k, word += 2) {
            const DevicePoint p = PointAt(player, r, word, word + 1);
            if (scan) {
                ExtendPlayerBounds(player, p.x, p.y, margin);
            } else {
                polygons[i][k] = p;
            }
        }
    if (scan || player->error) {
        freeAll();
        return;
    }
    PlayerDC* dc = player->state->dc;
    MetafileDeviceTable* device = player->device;
    if (device->DrawPolyPolygon) {
        const PolyPolygonArgs args{dc, polygons, counts, m};
        device->DrawPolyPolygon(player, &args);
    } else if (device->DrawPolygon) {
        if (dc->brush->style != 1) {
            PlayerPen* pen = dc->pen;
            const uint16_t style = pen->style;
            pen->style = 5;
            PolylineBuffer out{nullptr, 0, 0};
            uint64_t cap = 0;
            for (uint32_t i = 0; i < m; ++i) cap += uint64_t(counts[i]) + 2;
            out.points = static_cast<DevicePoint*>(PlayerAlloc(player, uint32_t(cap * sizeof(DevicePoint))));
            out.capacity = uint32_t(cap);
            if (out.points) {
                MergePolygons(player, PolygonSet{polygons, counts, m}, &out, 0);
                if (out.count > 2) {
                    const PolylineArgs args{dc, out.points, uint16_t(std::min<uint32_t>(out.count, 0xFFFF))};
                    device->DrawPolygon(player, &args);
                }
                PlayerFree(player, out.points);
            }
            pen->style = style;
        }
        if ((dc->pen->style & 15) != 5) {
            PlayerBrush* brush = dc->brush;
            const uint16_t style = brush->style;
            brush->style = 1;
            for (uint32_t i = 0; i < m && !player->error; ++i) {
                if (!polygons[i] || counts[i] <= 2) continue;
                const PolylineArgs args{dc, polygons[i], counts[i]};
                device->DrawPolygon(player, &args);
            }
            brush->style = style;
        }
    }
    freeAll();
}
