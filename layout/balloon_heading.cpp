/*
 * Breaks a comment's heading into lines for a balloon's text room, measuring each character in the
 * heading's own font. The height is taken from that same layout, so it agrees with the lines; a
 * format of -1 marks a heading that could not be made and gives height 0.
 */
#include "layout/balloon_heading.h"

#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docstruct/comment_headers.h"
#include "docstruct/comments.h"
#include "layout/layout_measure.h"

BalloonHeading LayOutBalloonHeading(Document* doc, const Comment& comment, int32_t room) {
    BalloonHeading h;
    wchar_t header[1025] = {};
    const int length = FormatCommentHeader(doc, &comment, header, 1025, &h.format, 1);
    if (length <= 0 || h.format < 0) {
        h.format = -1;
        return h;
    }
    h.text.assign(header, size_t(length));
    int ascent = 0, descent = 0;
    if (!SelectMeasureFont(doc, h.format, header[0], &ascent, &descent)) {
        h.format = -1;
        return h;
    }
    h.ascent = ascent;
    h.lineHeight = ascent + descent;
    // Greedy: each line takes the words that fit, the blank after the last
    // one stays at its end.
    int start = 0;
    while (start < length) {
        int x = 0, end = start, lastBreak = -1;
        while (end < length) {
            const int w = MeasureChar(doc, header[end]);
            // A line takes at least one character whatever the room, so the loop moves on even in
            // a room narrower than a letter. Blanks never force a break and may hang past the
            // room.
            if (x + w > room && end > start && header[end] != L' ') break;
            x += w;
            ++end;
            if (header[end - 1] == L' ') lastBreak = end;
        }
        // Only a line that stopped early goes back to its last blank; without one it stays cut
        // between letters.
        if (end < length && lastBreak > start) end = lastBreak;
        h.lines.push_back({start, end - start});
        start = end;
    }
    return h;
}

int32_t BalloonHeadingHeight(Document* doc, const Comment& comment, int32_t room) {
    const BalloonHeading h = LayOutBalloonHeading(doc, comment, room);
    return h.format < 0 ? 0 : h.lineHeight * int32_t(h.lines.size());
}
