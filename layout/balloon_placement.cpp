/*
 * Computes where a page's comment balloons go: the x from the side mode, the y in one pass down
 * the list, then a correction for the current balloon. All lengths are in units of 1/1200 inch.
 */
#include "layout/balloon_placement.h"

#include "base/int_math.h"

int32_t BalloonGap(int32_t pixelsPerInch) {
    if (pixelsPerInch <= 0) pixelsPerInch = 96;
    // One pixel is rounded before it is tripled: at 120 pixels an inch it is 10 units, so the gap
    // is 30.
    return 3 * MulDivRound(1, 1200, pixelsPerInch);
}

int32_t BalloonX(const BalloonPage& page) {
    const int32_t right = page.pageWidth - page.balloonWidth - kBalloonSideDistance;
    const bool odd = (page.pageIndex & 1) != 0;
    switch (page.sideMode) {
        case 1: return kBalloonSideDistance;
        case 2: return odd ? kBalloonSideDistance : right;
        case 3: return odd ? right : kBalloonSideDistance;
        default: return right;
    }
}

int32_t PlaceBalloons(const BalloonPage& page, std::vector<Balloon>& balloons) {
    int64_t total = 0;
    for (const Balloon& b : balloons) total += b.height + page.gap;
    const int32_t h = page.textHeight;
    const bool overflow = total > h;
    // In ten-thousandths: a text height of 1000 against a total of 2000 gives 5000, and a balloon
    // of 400 is placed 200 tall.
    const int32_t scale = total > 0 ? MulDivRound(h, 10000, int32_t(total)) : 0;
    const int32_t x = BalloonX(page);
    int32_t y = page.top;
    int64_t remaining = total;
    for (Balloon& b : balloons) {
        b.x = x;
        if (overflow) {
            // Every balloon shrinks by the same factor and they stack.
            b.placedHeight = MulDivRound(b.height, scale, 10000);
            b.y = y;
        } else {
            b.placedHeight = b.height;
            int32_t at = b.anchorY < y ? y : b.anchorY;
            // Pulled up so that this one and those after it end at the text bottom.
            const int32_t latest = page.top + h - int32_t(remaining);
            if (at > latest) at = latest;
            if (at < y) at = y;
            b.y = at;
        }
        y = b.y + b.placedHeight + page.gap;
        remaining -= b.height + page.gap;
    }
    const bool hasCurrent = page.current >= 0 && page.current < int32_t(balloons.size());
    if (!page.printForm && hasCurrent) {
        // Only this balloon changes; its neighbours keep their places, so it can cover them.
        Balloon& b = balloons[size_t(page.current)];
        if (b.height > h) {
            b.placedHeight = h;
            b.y = page.top;
        } else {
            b.placedHeight = b.height;
            if (b.y + b.height > page.top + h) b.y = page.top + h - b.height;
        }
    }
    return overflow ? scale : 10000;
}
