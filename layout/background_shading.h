// The shading that lies behind a paragraph, for painting over its lines:
// the paragraph's own, else that of the cell or frame its story is in (or
// further out, up to the body); a comment frame gives its comment's colour.
#pragma once
#include <windows.h>

#include <cstdint>

#include "docmodel/border_format.h"

struct Document;
struct Paragraph;
struct Story;

struct BackgroundShading {
    Shading shading;    // pattern 0 when only a colour lies behind
    int32_t hasColour;  // a comment frame: its fill colour
    COLORREF colour;
};

// 1 when a set shading (or a comment's colour) lies behind the paragraph,
// copied into *out when it is not null; 0 otherwise.
int GetBackgroundShading(Document* doc, Story* story, Paragraph* para, BackgroundShading* out);
