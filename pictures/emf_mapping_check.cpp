#include "pictures/emf_mapping_check.h"

#include <cmath>
#include <cstring>

#include "base/byte_order.h"

namespace {

constexpr uint32_t kSetWindowExt = 9, kSetViewportExt = 11, kSetMapMode = 17, kScaleViewportExt = 31,
                   kScaleWindowExt = 32, kSaveDc = 33, kRestoreDc = 34, kSetWorldTransform = 35,
                   kModifyWorldTransform = 36, kCreatePen = 38, kExtCreatePen = 95, kExtCreateFontIndirectW = 82;
constexpr uint32_t kAngleArc = 41, kEllipse = 42, kRoundRect = 44, kArc = 45, kChord = 46, kPie = 47, kArcTo = 55;
constexpr uint32_t kIsotropic = 7, kAnisotropic = 8;
// A curve is left out when the mapping makes its ellipse this many times
// the picture's size: the system's player walks every row of an ellipse
// (of an arc, chord, pie or rounded corner too) whatever the device clips,
// at 9 to 12 bytes a row (a gigabyte for an ellipse 100 million pixels
// tall), and a real drawing has no curve a thousand pictures tall.
constexpr double kMaxShapeToPicture = 1000.0;
// A turned mapping of at most this many pixels per logical unit keeps the
// farthest 32-bit coordinate within some tens of billions of pixels, which
// the system's player still draws in a moment; a real drawing turned at a
// scale near it would show one logical unit a screen wide.
constexpr double kMaxTurnedScale = 1000.0;

float FloatAt(const uint8_t* p) {
    float f;
    const uint32_t bits = LoadU32(p);
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The window-to-viewport scale along the larger axis (1 in the fixed modes).
double MappingScale(const EmfMappingState::Saved& s) {
    if (s.mode != kIsotropic && s.mode != kAnisotropic) return 1.0;
    auto axis = [](int32_t window, int32_t viewport) {
        return window && viewport ? std::fabs(double(viewport) / double(window)) : 1.0;
    };
    const double x = axis(s.window[0], s.viewport[0]), y = axis(s.window[1], s.viewport[1]);
    return x > y ? x : y;
}

bool Acceptable(const EmfMappingState::Saved& s) {
    double largest = 0;
    for (float v : s.m) {
        if (!std::isfinite(v)) return false;
        largest = std::fmax(largest, std::fabs(double(v)));
    }
    const bool turned = s.m[1] != 0.0f || s.m[2] != 0.0f;
    return !turned || largest * MappingScale(s) <= kMaxTurnedScale;
}

// The matrix product a * b of the linear parts.
void Multiply(const float a[4], const float b[4], float out[4]) {
    const float r[4] = {a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2],
                        a[2] * b[1] + a[3] * b[3]};
    std::memcpy(out, r, sizeof r);
}

}  // namespace

void StartEmfMapping(EmfMappingState* state, const uint8_t* header) {
    std::memset(state, 0, sizeof *state);
    const double width = double(int32_t(LoadU32(header + 16))) - int32_t(LoadU32(header + 8));
    const double height = double(int32_t(LoadU32(header + 20))) - int32_t(LoadU32(header + 12));
    state->extent = std::fmax(1024.0, std::fmax(width, height));
    state->now.m[0] = state->now.m[3] = 1.0f;
    state->now.mode = 1;
    state->now.window[0] = state->now.window[1] = state->now.viewport[0] = state->now.viewport[1] = 1;
}

bool KeepEmfMappingRecord(EmfMappingState* state, uint32_t type, const uint8_t* record, uint32_t size) {
    EmfMappingState::Saved next = state->now;
    // The mapping's largest stretch of a logical unit into device units.
    auto stretch = [&] {
        double largest = 0;
        for (float v : state->now.m) largest = std::fmax(largest, std::fabs(double(v)));
        return largest * MappingScale(state->now);
    };
    switch (type) {
    case kEllipse: case kRoundRect: case kArc: case kChord: case kPie: case kArcTo: {
        if (size < 24) return true;
        double width = std::fabs(double(int32_t(LoadU32(record + 16))) - int32_t(LoadU32(record + 8)));
        double height = std::fabs(double(int32_t(LoadU32(record + 20))) - int32_t(LoadU32(record + 12)));
        // A rounded rectangle's ellipse is its corner's, at most the box.
        if (type == kRoundRect && size >= 32) {
            width = std::fmin(width, std::fabs(double(int32_t(LoadU32(record + 24)))));
            height = std::fmin(height, std::fabs(double(int32_t(LoadU32(record + 28)))));
        }
        return std::fmax(width, height) * stretch() <= kMaxShapeToPicture * state->extent;
    }
    case kAngleArc:
        if (size < 20) return true;
        return 2.0 * double(LoadU32(record + 16)) * stretch() <= kMaxShapeToPicture * state->extent;
    case kExtCreateFontIndirectW: {
        if (size < 20) return true;
        const double height = std::fabs(double(int32_t(LoadU32(record + 12))));
        const double width = std::fabs(double(int32_t(LoadU32(record + 16))));
        return std::fmax(height, width) * stretch() <= 2 * state->extent;
    }
    case kCreatePen:  // its width a signed x of a point
        if (size < 28) return true;
        return std::fabs(double(int32_t(LoadU32(record + 16)))) * stretch() <= 2 * state->extent;
    case kExtCreatePen:
        if (size < 36) return true;
        return double(LoadU32(record + 32)) * stretch() <= 2 * state->extent;
    case kSetMapMode:
        if (size < 12) return true;
        next.mode = LoadU32(record + 8);
        break;
    case kSetWindowExt:
    case kSetViewportExt: {
        if (size < 16) return true;
        int32_t* ext = type == kSetWindowExt ? next.window : next.viewport;
        ext[0] = int32_t(LoadU32(record + 8));
        ext[1] = int32_t(LoadU32(record + 12));
        break;
    }
    case kScaleWindowExt:
    case kScaleViewportExt: {
        if (size < 24) return true;
        int32_t* ext = type == kScaleWindowExt ? next.window : next.viewport;
        const int32_t xNum = int32_t(LoadU32(record + 8)), xDenom = int32_t(LoadU32(record + 12)),
                      yNum = int32_t(LoadU32(record + 16)), yDenom = int32_t(LoadU32(record + 20));
        if (!xDenom || !yDenom) return true;  // the system refuses it
        ext[0] = int32_t(int64_t(ext[0]) * xNum / xDenom);
        ext[1] = int32_t(int64_t(ext[1]) * yNum / yDenom);
        break;
    }
    case kSaveDc:
        if (state->depth < 32) state->stack[state->depth++] = state->now;
        return true;
    case kRestoreDc: {
        if (size < 12) return true;
        const int32_t relative = int32_t(LoadU32(record + 8));
        if (relative >= 0 || -relative > state->depth) return true;  // refused by the system
        state->depth += relative;
        state->now = state->stack[state->depth];
        return true;
    }
    case kSetWorldTransform:
    case kModifyWorldTransform: {
        if (size < (type == kSetWorldTransform ? 32u : 36u)) return true;
        float m[4];
        for (int i = 0; i < 4; ++i) m[i] = FloatAt(record + 8 + 4 * i);
        if (!std::isfinite(FloatAt(record + 24)) || !std::isfinite(FloatAt(record + 28))) return false;
        const uint32_t how = type == kSetWorldTransform ? 4 : LoadU32(record + 32);
        if (how == 1) {
            next.m[0] = next.m[3] = 1.0f;
            next.m[1] = next.m[2] = 0.0f;
        } else if (how == 2) {
            Multiply(m, state->now.m, next.m);
        } else if (how == 3) {
            Multiply(state->now.m, m, next.m);
        } else if (how == 4) {
            std::memcpy(next.m, m, sizeof m);
        }
        break;
    }
    default:
        return true;
    }
    if (!Acceptable(next)) return false;
    state->now = next;
    return true;
}
