#include "docmodel/number_format_codes.h"

#include <cstdint>

#include "docmodel/numbering.h"

namespace {

// A run of codes and its style per source, in the order of
// NumberFormatSource. The model has no words for numbers, so the ordinals
// (5 "1st", 7 "First") show as "1." and the cardinal text (6 "One") as "1".
// Word 6/95 knows none of the East Asian codes.
struct CodeStyles {
    uint8_t first, last;
    int16_t style[3];
};

constexpr int16_t kBullet = -1;
constexpr int16_t kNone = 6;
constexpr int16_t kDots = 0;  // "1."

constexpr CodeStyles kCodeStyles[] = {
    {0, 0, {1, 1, 1}},
    {1, 1, {4, 4, 4}},
    {2, 2, {5, 5, 5}},
    {3, 3, {2, 2, 2}},
    {4, 4, {3, 3, 3}},
    {5, 5, {kDots, kDots, kDots}},
    {6, 6, {1, 1, 1}},
    {7, 7, {kDots, kDots, kDots}},
    {10, 10, {kNumberIdeographDigits, kNone, kNumberIdeographDigits}},
    {11, 11, {kNumberIdeographCounting, kNone, kNumberIdeographCounting}},
    {14, 14, {kNumberFullWidth, kNone, kNumberFullWidth}},
    {18, 18, {kNumberCircled, kNone, kNumberCircled}},
    {19, 19, {kNumberFullWidth, kNone, kNumberFullWidth}},
    {22, 22, {7, kNone, 7}},  // "01"
    {23, 23, {kBullet, kBullet, kBullet}},
    {28, 28, {kNumberCircled, kNone, kNumberCircled}},
    {30, 30, {kNumberStems, kNone, kNumberStems}},
    {31, 31, {kNumberBranches, kNone, kNumberBranches}},
    {33, 33, {kNumberIdeographCounting, kNone, kNumberIdeographCounting}},
    {36, 36, {kNumberIdeographDigits, kNone, kNumberIdeographDigits}},
    {37, 37, {kNumberIdeographCounting, kNone, kNumberIdeographCounting}},
    {39, 39, {kNumberIdeographCounting, kNone, kNumberIdeographCounting}},
    // The other East Asian codes: RTF shows them with dots.
    {10, 48, {1, kNone, kDots}},
    {255, 255, {kNone, kNone, kNone}},
};

// Any code not above.
constexpr int16_t kOtherCodes[3] = {1, kNone, kNone};

}  // namespace

int NumberStyleOfFormatCode(int code, NumberFormatSource source) {
    const int column = int(source);
    for (const CodeStyles& row : kCodeStyles)
        if (code >= row.first && code <= row.last) return row.style[column];
    return kOtherCodes[column];
}
