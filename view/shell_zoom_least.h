// Going back to the view's zoom mode after a zoom dialog chose nothing new,
// until the view's zoom commands keep the previous mode themselves.
#pragma once

struct View;

// Applies the view's zoom kind again: page width, whole page or its
// percentage.
void RestoreZoomMode(View* view);
