// The spacing rule of cut and paste: where text is cut out or pasted in,
// the spaces at the join are made one, and a pasted word gets the spaces
// its neighbours need.
#pragma once

// The view option (word A) that switches the rule on.
constexpr unsigned kViewOptionJoinSpacing = 0x200;

// Whether a pasted word needs a space after the character before it, or
// before the character after it, under the quote style (1 to 4; 0 none).
bool NeedsSpaceAfter(wchar_t before, int quoteStyle);
bool NeedsSpaceBefore(wchar_t after, int quoteStyle);

// AdjustSpacesAtJoin itself is declared with the view's editing services
// (view/view_cursor.h).
