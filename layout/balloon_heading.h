// The heading of a comment balloon (author and date): broken at its blanks
// into as many lines as the balloon's text room needs, so that a long
// heading shows whole; layout sizes the balloon and painting draws it from
// the same lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Document;
struct Comment;

struct BalloonHeading {
    std::wstring text;
    int format = -1;                               // interned character format, -1 when none
    std::vector<std::pair<int, int>> lines;        // start and length in text
    int32_t lineHeight = 0, ascent = 0;            // layout units
};

// The comment's heading broken for a text room of `room` layout units (a
// word longer than the room is cut between its letters).
BalloonHeading LayOutBalloonHeading(Document* doc, const Comment& comment, int32_t room);

// Its height: its lines times the heading font's line height; 0 without one.
int32_t BalloonHeadingHeight(Document* doc, const Comment& comment, int32_t room);
