// Placing the comment balloons of a page in its margin: in the order of
// their anchors, each at its anchor's height unless the one before pushes
// it down, pulled up so that the rest still ends at the text bottom; a set
// taller than the text shrinks by one common factor.
#pragma once
#include <cstdint>
#include <vector>

struct Balloon {
    int32_t anchorY;  // the anchor's y on the page
    int32_t height;   // as laid out for the balloon width
    // Results.
    int32_t x = 0, y = 0;
    int32_t placedHeight = 0;
};

struct BalloonPage {
    int32_t top;          // the text area's top (the page's top margin)
    int32_t textHeight;   // the page's height less its top and bottom margins
    int32_t pageWidth;
    int32_t balloonWidth;
    int32_t gap;          // 3 screen pixels in document units
    int32_t sideMode;     // 0 right, 1 left, 2 left on odd page indices, 3 the reverse
    int32_t pageIndex;
    // The balloon of the view's current object (-1 none), and whether the
    // page shows its print form (then the current one is not moved).
    int32_t current = -1;
    bool printForm = false;
};

constexpr int32_t kBalloonSideDistance = 94;

// 3 screen pixels in document units at the screen's vertical resolution.
int32_t BalloonGap(int32_t pixelsPerInch);
// The x of a balloon on the page by the side mode.
int32_t BalloonX(const BalloonPage& page);
// Places the balloons, already sorted by their anchors. The current
// balloon is then kept whole within the text height: cut to it when taller,
// else moved up so that it ends above the text bottom. The shrink factor in
// ten-thousandths (10000 when they fit).
int32_t PlaceBalloons(const BalloonPage& page, std::vector<Balloon>& balloons);
