/*
 * Moves a position through a story by character, word, line and paragraph, and converts between
 * positions and x coordinates. A position holds its place twice: as a unit offset into the
 * paragraph's stream, and as a run index with an offset inside that run. The low-level steps walk
 * the stream's escapes and change only the paragraph and offset, so ResolvePositionRun or
 * NormalizePosition has to follow before run-based code uses the result. The other motions work on
 * the runs that layout produced and mostly keep both forms in step. Measuring relies on the
 * currently selected font.
 */
#include "docmodel/text_position.h"

#include <cwctype>

#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/story.h"
#include "docstruct/revisions.h"
#include "graphics/fonts.h"
#include "graphics/text_runs.h"
#include "services/char_classes.h"

namespace {
bool IsHidden(const Paragraph* p) { return (p->flags2 & kParaHidden) != 0; }

const TextRun* RunAt(const TextPosition* pos, int index) {
    const Paragraph* p = pos->paragraph;
    return index >= 0 && index < p->runCount ? &p->runs[index] : nullptr;
}

// The unit at the offset, 0 at or past the end of the stream.
uint16_t UnitAt(const Paragraph* p, int offset) { return offset < p->length ? p->text[offset] : 0; }

// In a paragraph without runs the offset becomes 0 and `run` is not looked up.
void PlaceAtRunStart(TextPosition* pos, int run) {
    pos->runIndex = uint16_t(run);
    pos->runOffset = 0;
    pos->offset = pos->paragraph->runCount ? pos->paragraph->runs[run].offset : 0;
}

// The paragraph must have runs. For a run at offset 10 with length 5 this gives offset 15, which
// can also be the start of the next run; the run index tells the two places apart.
void PlaceAtRunEnd(TextPosition* pos, int run) {
    const TextRun& r = pos->paragraph->runs[run];
    pos->runIndex = uint16_t(run);
    pos->runOffset = r.length;
    pos->offset = uint16_t(r.offset + r.length);
}

bool RunEndsWithMark(const TextRun& r) { return (r.flags & kRunLineEnd) != 0; }
bool ContinuesField(const TextRun& r) { return (r.flags & (kRunField | kRunFieldStart)) == kRunField; }

int FirstRunStart(Story* story, TextPosition* pos, Paragraph* para) {
    pos->paragraph = para;
    pos->offset = 0;
    pos->runIndex = 0;
    pos->runOffset = 0;
    if (para->runCount) pos->offset = para->runs[0].offset;
    return NormalizePosition(story, pos, 1);
}
}  // namespace

// Passes consecutive format escapes that lie wholly within the paragraph. Only the offset changes,
// so the run fields still describe the old place until they are resolved again.
int SkipFormatCodesForward(TextPosition* pos) {
    const Paragraph* p = pos->paragraph;
    int result = 0;
    while (pos->offset + kFormatEscUnits <= p->length && p->text[pos->offset] == kEscFormat) {
        pos->offset = uint16_t(pos->offset + kFormatEscUnits);
        result = kStepPassedCodes;
    }
    return result;
}

// This can look at the unit just before the offset because a format escape ends with the same code
// it starts with.
int SkipFormatCodesBackward(TextPosition* pos) {
    const Paragraph* p = pos->paragraph;
    int result = 0;
    while (pos->offset >= kFormatEscUnits && p->text[pos->offset - 1] == kEscFormat) {
        pos->offset = uint16_t(pos->offset - kFormatEscUnits);
        result = kStepPassedCodes;
    }
    return result;
}

// Format codes and markers are passed without being counted; the loop ends after one character,
// object or field, or on entering the next paragraph. With no next paragraph it returns
// kStepNoMove, though the offset may have moved over trailing codes. The run fields are not
// updated.
int StepTextPosition(TextPosition* pos) {
    const Paragraph* p = pos->paragraph;
    for (;;) {
        const uint16_t u = UnitAt(p, pos->offset);
        const int room = p->length - pos->offset;
        if (u == kEscFormat && room >= kFormatEscUnits) {
            pos->offset = uint16_t(pos->offset + kFormatEscUnits);
        } else if (u == kEscMarker) {
            pos->offset = uint16_t(pos->offset + 1);
        } else if (pos->offset >= p->length) {
            if (!p->next) return kStepNoMove;
            pos->paragraph = p->next;
            pos->offset = 0;
            SkipFormatCodesForward(pos);
            return kStepNextParagraph;
        } else {
            // Escapes are measured by the stream's own rule; a damaged one
            // never takes the position past the end.
            int units = EscapeUnitsAt(p->text, pos->offset);
            // An escape with no usable length, or one longer than the units left, is passed one
            // unit at a time, so the walk still advances.
            if (units < 1 || units > room) units = 1;
            pos->offset = uint16_t(pos->offset + units);
            return kStepPassedChar;
        }
    }
}

// Takes one item per call, where the forward step runs on through codes. Objects and fields are
// reported as codes here, although the forward step reports them as a passed character.
int StepTextPositionBack(TextPosition* pos) {
    const Paragraph* p = pos->paragraph;
    if (pos->offset == 0) {
        if (!p->prev) return kStepNoMove;
        pos->paragraph = p->prev;
        pos->offset = pos->paragraph->length;
        // Crossing into the previous paragraph also counts as a character, so
        // StepToPreviousCharacter stops at that paragraph's end.
        return kStepNextParagraph | kStepPassedChar;
    }
    const uint16_t u = p->text[pos->offset - 1];
    int back = 1;
    int result = kStepPassedCodes;
    // Each escape is measured from its tail. A field record repeats its payload count just before
    // its closing code: with a count of 20 and the cursor behind the record at 40, unit 38 holds
    // 20, and 20 plus 6 units of overhead lead back to 14.
    if (u == kEscFormat)
        back = kFormatEscUnits;
    else if (u == kEscObject)
        back = kObjectEscUnits;
    else if (u == kEscField)
        back = pos->offset >= 2 ? p->text[pos->offset - 2] + kFieldEscOverhead : 1;
    else if (u != kEscMarker)
        result = kStepPassedChar;
    // A damaged count could reach past the start of the paragraph and wrap the unsigned offset, so
    // such a step shrinks to one unit.
    if (back > pos->offset) back = 1;
    pos->offset = uint16_t(pos->offset - back);
    return result;
}

int StepToPreviousCharacter(TextPosition* pos) {
    int result;
    do result = StepTextPositionBack(pos);
    while (!(result & (kStepPassedChar | kStepNoMove)));
    return result;
}

// Moves an offset from inside a field record to just behind it or to its first unit. A record at
// 12 with 4 payload units covers 12 to 21, so offset 15 becomes 22 forward or 12 backward. The run
// index must already name the field's run, or nothing is skipped. The result is 0 in every case.
int SkipFieldRecord(TextPosition* pos, int forward) {
    const Paragraph* p = pos->paragraph;
    const TextRun* run = RunAt(pos, pos->runIndex);
    if (!run || !(run->flags & kRunField)) return 0;
    // The field result's text lies in the record's payload: find the record
    // that encloses the offset by walking the stream's escapes.
    int at = 0;
    while (at < p->length) {
        const int units = EscapeUnitsAt(p->text, at);
        if (units <= 0 || at + units > p->length) break;
        // The comparison is strict at the start, so a position right before the record stays
        // there.
        if (p->text[at] == kEscField && at < pos->offset && pos->offset < at + units) {
            pos->offset = uint16_t(forward ? at + units : at);
            return 0;
        }
        at += units;
    }
    return 0;
}

// Derives the run fields from the offset, which it leaves alone. With runs covering 0 to 5 and 5
// to 9, offset 5 resolves to the start of the second run, unless the first ends a line or carries
// the paragraph mark; then it stays at the first run's end. Without runs both fields become 0 and
// so does the result.
int ResolvePositionRun(TextPosition* pos) {
    const Paragraph* p = pos->paragraph;
    if (!p->runCount) {
        pos->runIndex = 0;
        pos->runOffset = 0;
        return 0;
    }
    int i = 0;
    // The last run is left out of the search, so it takes any offset that no earlier run claimed.
    for (; i < p->runCount - 1; ++i) {
        const TextRun& r = p->runs[i];
        const int end = r.offset + r.length;
        if (pos->offset < end || (pos->offset == end && (r.flags & (kRunParagraphMark | kRunLineEnd)))) break;
    }
    const TextRun& r = p->runs[i];
    pos->runIndex = uint16_t(i);
    // An offset in the gap before a run, where codes can lie, counts as that run's start.
    pos->runOffset = pos->offset > r.offset ? uint16_t(pos->offset - r.offset) : 0;
    return 1;
}

// The order matters: the field skip reads the old run index, both skips may move the offset, and
// the run is resolved last from the final offset. `forward` chooses only the side of a field;
// format codes are skipped forward either way.
int NormalizePosition(Story*, TextPosition* pos, int forward) {
    SkipFieldRecord(pos, forward);
    SkipFormatCodesForward(pos);
    return ResolvePositionRun(pos);
}

int IsAtParagraphStart(const TextPosition* pos) { return pos->runIndex == 0 && pos->runOffset == 0; }

int IsAtParagraphEnd(const TextPosition* pos) {
    if (pos->offset == pos->paragraph->length) return 1;
    // Trailing format codes don't keep a position from being at the end. The skip runs on a copy
    // so that the caller's position stays put.
    TextPosition copy = *pos;
    SkipFormatCodesForward(&copy);
    return copy.offset == copy.paragraph->length;
}

// Gives null at the start of the story, also when only hidden paragraphs lie before this one.
Paragraph* GetPreviousVisibleParagraph(const Document*, const Paragraph* para) {
    if (!para) return nullptr;
    Paragraph* p = para->prev;
    while (p && IsHidden(p)) p = p->prev;
    return p;
}

Paragraph* GetNextVisibleParagraph(const Document*, const Paragraph* para) {
    if (!para) return nullptr;
    Paragraph* p = para->next;
    while (p && IsHidden(p)) p = p->next;
    return p;
}

int IsQuoteChar(wchar_t c, int withAscii) {
    switch (c) {
        case 0x00AB: case 0x00BB: case 0x2018: case 0x2019: case 0x201A: case 0x201B:
        case 0x201C: case 0x201D: case 0x201E: case 0x2039: case 0x203A:
            return 1;
        case L'"': case L'\'':
            return withAscii ? 1 : 0;
        default:
            return 0;
    }
}

// Lands at the start of the paragraph; RetreatPosition moves on to its end itself. The result is
// kStepNextParagraph in this direction too.
int MoveToPreviousParagraph(Story* story, TextPosition* pos) {
    Paragraph* p = GetPreviousVisibleParagraph(story ? story->doc : nullptr, pos->paragraph);
    if (!p) return kStepNoMove;
    FirstRunStart(story, pos, p);
    return kStepNextParagraph;
}

int MoveToNextParagraph(Story* story, TextPosition* pos, int allowEnd) {
    Paragraph* p = GetNextVisibleParagraph(story ? story->doc : nullptr, pos->paragraph);
    if (!p) return kStepNoMove;
    // A visible paragraph with nothing after it is the story's last one, and it is entered only
    // with `allowEnd`. The position is unchanged on refusal.
    if (!p->next && !allowEnd) return kStepNoMove;
    FirstRunStart(story, pos, p);
    return kStepNextParagraph;
}

int MoveToParagraphStart(Story* story, TextPosition* pos) {
    FirstRunStart(story, pos, pos->paragraph);
    return 1;
}

int MoveToParagraphEnd(Story* story, TextPosition* pos) {
    const Paragraph* p = pos->paragraph;
    if (!p->runCount) return kStepNothing;
    PlaceAtRunEnd(pos, p->runCount - 1);
    NormalizePosition(story, pos, 1);
    return 1;
}

// Text advances by one unit, while an object or a field is passed whole. Results are combined
// bits: a failed move at the story's end returns kStepNoMove together with kStepPassedChar, so
// callers have to test for kStepNoMove as well.
int AdvancePosition(Story* story, TextPosition* pos, int allowEnd) {
    SkipFormatCodesForward(pos);
    const Paragraph* p = pos->paragraph;
    if (!p->runCount) return kStepNothing;
    if (pos->runIndex >= p->runCount) ResolvePositionRun(pos);
    const TextRun& run = p->runs[pos->runIndex];
    if (run.flags & (kRunObject | kRunField)) {
        int next = pos->runIndex + 1;
        // A field may be split over several runs; its continuation runs are passed with it.
        if (run.flags & kRunField)
            while (next < p->runCount && ContinuesField(p->runs[next])) ++next;
        if (next >= p->runCount) {
            // A nonzero run offset means the position is already past the start of this last item,
            // so the step goes on to the next paragraph instead of stopping again at the item's
            // end.
            const bool wasInside = pos->runOffset != 0;
            PlaceAtRunEnd(pos, p->runCount - 1);
            if (wasInside) return MoveToNextParagraph(story, pos, allowEnd) | kStepPassedChar;
            return kStepPassedChar;
        }
        PlaceAtRunStart(pos, next);
        return kStepPassedChar;
    }
    const TextPosition before = *pos;
    pos->runOffset = uint16_t(pos->runOffset + 1);
    pos->offset = uint16_t(pos->offset + 1);
    if (pos->runOffset >= run.length) {
        if (pos->runIndex + 1 < p->runCount) {
            // The end of a line is a stop of its own. In a line-ending run of length 5, a step
            // from 4 stops at 5 and the next one goes to the following run; in other runs the step
            // from 4 goes straight to the following run.
            if (RunEndsWithMark(run) && pos->runOffset == run.length) return kStepPassedChar;
            PlaceAtRunStart(pos, pos->runIndex + 1);
            return kStepPassedChar | kStepNextRun;
        }
        // In the last run the offset equal to the length is still valid, as the paragraph's end.
        // Only a step beyond it changes paragraph, and the old position is restored when there is
        // none to enter.
        if (pos->runOffset > run.length) {
            const int moved = MoveToNextParagraph(story, pos, allowEnd);
            if (moved == kStepNoMove) *pos = before;
            return moved | kStepPassedChar;
        }
    }
    return kStepPassedChar;
}

// Steps back by one unit or over a whole object. At the first run's start it goes to the end of
// the previous visible paragraph; without one, kStepNoMove is returned along with the other bits
// and must be tested for.
int RetreatPosition(Story* story, TextPosition* pos) {
    SkipFormatCodesBackward(pos);
    const Paragraph* p = pos->paragraph;
    if (!p->runCount) return kStepNothing;
    if (pos->runIndex >= p->runCount) ResolvePositionRun(pos);
    const TextRun& run = p->runs[pos->runIndex];
    if (pos->runOffset > 0) {
        if (run.flags & kRunObject) {
            PlaceAtRunStart(pos, pos->runIndex);
        } else {
            pos->offset = uint16_t(pos->offset - 1);
            pos->runOffset = uint16_t(pos->runOffset - 1);
        }
        return kStepPassedChar;
    }
    if (pos->runIndex == 0) {
        int result = MoveToPreviousParagraph(story, pos);
        if (result == kStepNextParagraph) MoveToParagraphEnd(story, pos);
        return result | kStepPassedChar | kStepNextRun;
    }
    // The end of the previous run usually shares its offset with the current start, so stopping
    // there would not pass a character. A text run at 10 with length 5 is therefore entered at 14.
    // A run that ends a line is the exception, since its end is a separate stop.
    for (int i = pos->runIndex - 1; i >= 0; --i) {
        const TextRun& r = p->runs[i];
        if (r.flags & kRunObject) {
            PlaceAtRunStart(pos, i);
        } else if (r.flags & kRunField) {
            while (i > 0 && ContinuesField(p->runs[i])) --i;
            PlaceAtRunStart(pos, i);
        } else if (RunEndsWithMark(r)) {
            PlaceAtRunEnd(pos, i);
        } else if (r.length > 0) {
            PlaceAtRunEnd(pos, i);
            pos->runOffset = uint16_t(pos->runOffset - 1);
            pos->offset = uint16_t(pos->offset - 1);
        } else {
            // When all the earlier runs are empty, the position settles at the first run's start.
            if (i == 0) PlaceAtRunStart(pos, 0);
            continue;
        }
        break;
    }
    return kStepPassedChar | kStepNextRun;
}

// Units up to kEscMarker are ruled out before the character test, so stream codes can't count as
// letters.
bool IsWordUnit(uint16_t unit) { return unit > kEscMarker && IsAlphanumericChar(wchar_t(unit)); }

namespace {
bool IsWordCharAt(const TextPosition* pos) {
    const TextRun* run = RunAt(pos, pos->runIndex);
    // A field counts as a word character whatever its text, so word motions treat it as part of
    // the adjoining word.
    if (run && (run->flags & kRunField)) return true;
    return IsWordUnit(UnitAt(pos->paragraph, pos->offset));
}
}  // namespace

// After each trial step back, the character now at the probe is the one just passed, and only a
// word character lets the position follow. In "ab cd" offset 5 moves to 3. Paragraph boundaries
// end the search.
int MoveToWordStart(Story* story, TextPosition* pos) {
    int moved = 0;
    for (;;) {
        TextPosition probe = *pos;
        const int r = RetreatPosition(story, &probe);
        if (r & (kStepNextParagraph | kStepNoMove) || r == kStepNothing) break;
        if (!IsWordCharAt(&probe)) break;
        *pos = probe;
        moved = 1;
    }
    return moved;
}

// Looks at the character ahead before each step, so the position stops right behind the last word
// character and stays within the paragraph.
int MoveToWordEnd(Story* story, TextPosition* pos) {
    int moved = 0;
    while (IsWordCharAt(pos) && pos->offset < pos->paragraph->length) {
        TextPosition probe = *pos;
        const int r = AdvancePosition(story, &probe, 0);
        if (r & (kStepNextParagraph | kStepNoMove) || r == kStepNothing) break;
        *pos = probe;
        moved = 1;
    }
    return moved;
}

// Walks back to the nearest run that starts a line, or to the first run.
int MoveToLineStart(Story* story, TextPosition* pos, int skipField) {
    const Paragraph* p = pos->paragraph;
    if (!p->runCount) {
        pos->offset = pos->runIndex = pos->runOffset = 0;
        return 1;
    }
    int i = pos->runIndex < p->runCount ? pos->runIndex : p->runCount - 1;
    while (i > 0 && !(p->runs[i].flags & kRunLineStart)) --i;
    // A line may open with the rest of a field begun on the line above. With `skipField` the
    // position goes behind that remainder, or to the paragraph's end when nothing follows it.
    if (skipField) {
        while (i < p->runCount && ContinuesField(p->runs[i])) ++i;
        if (i >= p->runCount) return MoveToParagraphEnd(story, pos) | 1;
    }
    PlaceAtRunStart(pos, i);
    // A field's text lies inside its record, so normalizing forward from there would carry the
    // position past the whole field.
    if (!(p->runs[i].flags & kRunFieldStart)) NormalizePosition(story, pos, 1);
    return 1;
}

int MoveToLineEnd(Story*, TextPosition* pos) {
    const Paragraph* p = pos->paragraph;
    if (!p->runCount) return 1;
    int i = pos->runIndex < p->runCount ? pos->runIndex : p->runCount - 1;
    while (i + 1 < p->runCount && !(p->runs[i + 1].flags & kRunLineStart)) ++i;
    // When a field continues onto the next line, the end of this line falls inside it. The
    // position then goes back to the field's first run instead of splitting it.
    if (i + 1 < p->runCount && ContinuesField(p->runs[i + 1]) && (p->runs[i].flags & kRunField)) {
        while (i > 0 && ContinuesField(p->runs[i])) --i;
        PlaceAtRunStart(pos, i);
    } else {
        PlaceAtRunEnd(pos, i);
    }
    return 1;
}

// Goes to the start of the next line, in this paragraph or the next visible one.
int MoveToNextLine(Story* story, TextPosition* pos, int allowEnd) {
    const Paragraph* p = pos->paragraph;
    for (int i = pos->runIndex + 1; i < p->runCount; ++i) {
        if (p->runs[i].flags & kRunLineStart) {
            PlaceAtRunStart(pos, i);
            NormalizePosition(story, pos, 1);
            return kStepNextLine;
        }
    }
    // The story's last paragraph is not entered. Here `allowEnd` only moves the position to the
    // end of the current line, and the result remains kStepNoMove.
    const int result = MoveToNextParagraph(story, pos, 0);
    if (result == kStepNoMove && allowEnd) MoveToLineEnd(story, pos);
    return result;
}

int PositionAtLineEdge(TextPosition* pos, const LineReference* line, int toEnd) {
    pos->paragraph = line->paragraph;
    if (!line->paragraph->runCount) {
        pos->offset = pos->runIndex = pos->runOffset = 0;
        return 0;
    }
    // A first-run index beyond the paragraph's present runs is cut back to the last run.
    const int first = line->firstRun < line->paragraph->runCount ? line->firstRun : line->paragraph->runCount - 1;
    PlaceAtRunStart(pos, first);
    if (toEnd) return MoveToLineEnd(line->story, pos);
    NormalizePosition(line->story, pos, 1);
    return 1;
}

int MoveToStoryStart(Story* story, TextPosition* pos) {
    Paragraph* p = story->first;
    while (p && IsHidden(p) && p->next) p = p->next;
    // If the search runs through to the story's last paragraph, the first one is used after all,
    // even if it is hidden. The story must have at least one paragraph.
    if (!p || (!p->next && story->first)) p = story->first;
    FirstRunStart(story, pos, p);
    return kStepNoMove;
}

// Unlike MoveToStoryStart, this accepts a hidden first paragraph and doesn't normalize, so format
// codes at the first run's start stay ahead of the position. Both return kStepNoMove although they
// set the position.
int MoveToFirstParagraphStart(Story* story, TextPosition* pos) {
    Paragraph* p = story->first;
    pos->paragraph = p;
    pos->runIndex = 0;
    pos->runOffset = 0;
    pos->offset = p->runCount ? p->runs[0].offset : 0;
    return kStepNoMove;
}

namespace {
// kStepNothing is compared as a whole value, while the other two are tested as bits within a
// combined result.
bool StepEnds(int r) { return r == kStepNothing || (r & (kStepNextParagraph | kStepNoMove)); }

wchar_t CharAt(const TextPosition* pos) { return wchar_t(UnitAt(pos->paragraph, pos->offset)); }

bool InFieldRun(const TextPosition* pos) {
    const TextRun* run = RunAt(pos, pos->runIndex);
    return run && (run->flags & kRunField);
}

// Letters, digits and the euro sign start and continue words.
bool IsWordStartChar(const TextPosition* pos) {
    if (InFieldRun(pos)) return true;
    const wchar_t c = CharAt(pos);
    return c == 0x20AC || IsWordUnit(c);
}

// An object item of a frame or a form field stops the word motions.
bool AtStoppingObject(Story* story, const TextPosition* pos) {
    const Paragraph* p = pos->paragraph;
    // The whole escape must fit into the paragraph before its handle, two units in, is read.
    if (!story || UnitAt(p, pos->offset) != kEscObject || pos->offset + kObjectEscUnits > p->length) return false;
    const uint32_t handle = HandleAt(p->text + pos->offset + 2);
    const InlineObject* object = ObjectFromHandle(story->doc, handle);
    return object && (object->type == 1 || object->type == 10 || object->type == 11);
}
}  // namespace

// A token ends at white space or a quote character, not at other punctuation: in see "foo-bar,
// offset 12 moves back to 5, right behind the quote. Fields are passed whatever their text holds.
int MoveToTokenStart(Story* story, TextPosition* pos) {
    int moved = 0;
    for (;;) {
        TextPosition probe = *pos;
        if (StepEnds(RetreatPosition(story, &probe))) break;
        const wchar_t c = CharAt(&probe);
        if (!InFieldRun(&probe) && (std::iswspace(c) || IsQuoteChar(c, 1))) break;
        *pos = probe;
        moved = 1;
    }
    return moved;
}

// Works in two passes: out of the current word, then over whatever separates it from the next. In
// "ab, cd" offset 0 goes to 2 and then to 4. Entering another paragraph ends the motion at once,
// and the result collects the bits of all steps.
int MoveToNextWordStart(Story* story, TextPosition* pos) {
    int result = 0;
    auto step = [&]() {
        const int r = AdvancePosition(story, pos, 0);
        result |= r == kStepNothing ? kStepNoMove : r;
        return !StepEnds(r);
    };
    SkipFormatCodesForward(pos);
    while (IsWordStartChar(pos) && !AtStoppingObject(story, pos))
        if (!step()) return result;
    while (!IsWordStartChar(pos) && !AtStoppingObject(story, pos)) {
        if (pos->offset >= pos->paragraph->length && !pos->paragraph->next) break;
        if (!step()) return result;
    }
    return result ? result : kStepNoMove;
}

// Steps back over separators first and then through one word, keeping the last probe that was
// still in it. In "ab, cd" offset 4 goes to 0. Separators may lead into an earlier paragraph, but
// once a word has begun the motion stops before leaving it.
int MoveToPreviousWordStart(Story* story, TextPosition* pos) {
    TextPosition probe = *pos;
    int last = 0;
    bool moved = false;
    bool inWord = false;
    for (;;) {
        const Paragraph* before = probe.paragraph;
        const int r = RetreatPosition(story, &probe);
        last = r;
        if (r == kStepNothing || (r & kStepNoMove)) break;
        // Stepping into a paragraph flagged kParaObject ends the motion there, before any of its
        // characters are tested.
        if (probe.paragraph != before && (probe.paragraph->flags & kParaObject)) {
            *pos = probe;
            return r;
        }
        if (AtStoppingObject(story, &probe)) {
            *pos = probe;
            return r;
        }
        const bool word = IsWordStartChar(&probe);
        if (inWord && !word) break;
        if (word) inWord = true;
        *pos = probe;
        moved = true;
        if (r & kStepNextParagraph) {
            if (inWord) break;
        }
    }
    // After any movement the result is plain kStepPassedChar, so a crossed paragraph isn't
    // reported here.
    return moved ? kStepPassedChar : last;
}

// Finds the first run of the current line, takes the run before it as the last of the line above,
// and goes to that line's start. If runs 0 to 2 form one line and 3 to 5 the next, run 4 leads
// through 3 and 2 to 0.
int MoveToPreviousLine(Story* story, TextPosition* pos, int skipField, int allowStart) {
    const Paragraph* p = pos->paragraph;
    if (p->runCount) {
        int i = pos->runIndex < p->runCount ? pos->runIndex : p->runCount - 1;
        while (i > 0 && !(p->runs[i].flags & kRunLineStart)) --i;
        if (i > 0) {
            --i;
            // Otherwise the field's tail could place the position on a line that has nothing to
            // show but the rest of that field.
            if (skipField)
                while (i > 0 && ContinuesField(p->runs[i])) --i;
            PlaceAtRunStart(pos, i);
            return MoveToLineStart(story, pos, skipField);
        }
    }
    // From the paragraph's first line the motion goes through the end of the previous visible
    // paragraph to the start of its last line. The probe keeps the position intact when there is
    // no such paragraph.
    TextPosition probe = *pos;
    if (MoveToPreviousParagraph(story, &probe) == kStepNoMove) {
        if (allowStart) return MoveToLineStart(story, pos, skipField);
        return kStepNoMove;
    }
    *pos = probe;
    MoveToParagraphEnd(story, pos);
    return MoveToLineStart(story, pos, skipField);
}

// `allowEnd` decides whether the story's last paragraph may be entered. The result is that of
// MoveToParagraphEnd, so kStepNothing if the final paragraph has no runs.
int MoveToStoryEnd(Story* story, TextPosition* pos, int allowEnd) {
    // Layout keeps the story's line records; the walk starts from the
    // position's own paragraph and moves on paragraph by paragraph.
    if (!pos->paragraph) FirstRunStart(story, pos, story->first);
    while (MoveToNextParagraph(story, pos, allowEnd) != kStepNoMove) {
    }
    return MoveToParagraphEnd(story, pos);
}

namespace {
FontObject* MeasuringFont() { return GetSelectedLineMetrics().font; }
// Stream codes, and all characters when no font is selected, measure 0.
int WidthOf(FontObject* font, wchar_t c) { return font && c > kEscMarker ? GetCharWidthCached(font, c) : 0; }
bool IsBlank(wchar_t c) { return c == L' ' || c == 0x00A0; }
}  // namespace

int MeasureCharWidth(wchar_t c) { return WidthOf(MeasuringFont(), c); }

// Returns the extra width per stretch point in 16.16 fixed point. With 10 units to spare and 4
// stretch points it is 163840, or 2.5 units each. The run's font must be selected beforehand, and
// `outCount` is filled in even when the result is 0.
uint32_t JustifySpace(const Paragraph* para, int runIndex, int* outCount) {
    FontObject* font = MeasuringFont();
    const TextRun& run = para->runs[runIndex];
    int count = run.length;
    if (run.offset + count > para->length) count = para->length > run.offset ? para->length - run.offset : 0;
    const bool last = runIndex + 1 >= para->runCount;
    // Blanks at the end of such a run take no share, or the visible text would stop short of the
    // margin.
    if (last || (para->runs[runIndex + 1].flags & kRunNoStretchBefore))
        while (count > 0 && IsBlank(wchar_t(para->text[run.offset + count - 1]))) --count;
    int target = run.width;
    // The run's width includes the mark for a line or paragraph end, so the mark's width is taken
    // off before the rest is shared out.
    if ((run.flags & (kRunLineEnd | kRunParagraphMark)) == kRunLineEnd) target -= WidthOf(font, 0x00AC);
    if ((run.flags & (kRunLineEnd | kRunParagraphMark)) == (kRunLineEnd | kRunParagraphMark))
        target -= WidthOf(font, 0x00B6);
    int natural = 0;
    int blanks = 0;
    // Viewing the stream as wchar_t relies on a 16-bit wchar_t, as on Windows.
    const wchar_t* text = reinterpret_cast<const wchar_t*>(para->text + run.offset);
    for (int i = 0; i < count; ++i) {
        natural += WidthOf(font, text[i]);
        if (IsStretchPoint(text, i)) ++blanks;
    }
    if (run.flags & kRunHyphen) natural += WidthOf(font, L'-');
    if (outCount) *outCount = count;
    // This also prevents a division by zero and a negative stretch on text wider than its target.
    if (blanks <= 0 || target <= natural) return 0;
    return uint32_t((int64_t(target - natural) * 65536) / blanks);
}

// Gives the width of the run's first `count` units. An object is all or nothing, and a run that
// reaches past the stream reports its full laid-out width.
int MeasureRunText(const Paragraph* para, int runIndex, int count) {
    const TextRun& run = para->runs[runIndex];
    if (run.flags & kRunObject) return count > 0 ? run.width : 0;
    if (run.offset + run.length > para->length) return run.width;
    FontObject* font = MeasuringFont();
    const uint32_t extra = (run.flags & kRunJustified) ? JustifySpace(para, runIndex, nullptr) : 0;
    if (count > run.length) count = run.length;
    // Starting at half a unit makes the final shift round to nearest: three stretches of 2.5 add
    // up to 7.5 and come out as 8.
    int64_t sum = 32768;
    const wchar_t* text = reinterpret_cast<const wchar_t*>(para->text + run.offset);
    for (int i = 0; i < count; ++i) {
        sum += int64_t(WidthOf(font, text[i])) << 16;
        if (IsStretchPoint(text, i)) sum += extra;
    }
    return int(sum >> 16);
}

// Sets `out` to the character boundary nearest to x within the given run. An index beyond the runs
// is cut back to the last one, and 0 is returned only for a paragraph without runs.
int FindCharAtX(Story* story, Paragraph* para, int runIndex, int x, TextPosition* out) {
    out->paragraph = para;
    if (!para->runCount) {
        out->offset = out->runIndex = out->runOffset = 0;
        return 0;
    }
    if (runIndex >= para->runCount) runIndex = para->runCount - 1;
    const TextRun& run = para->runs[runIndex];
    if (run.flags & (kRunObject | kRunField)) {
        // The left half of an object or field run leads to its start, the right half to the place
        // behind the item, past the field's continuation runs.
        if (x < run.x + run.width / 2) {
            PlaceAtRunStart(out, runIndex);
        } else if (run.flags & kRunObject) {
            out->runIndex = uint16_t(runIndex);
            out->runOffset = uint16_t(kObjectEscUnits);
            out->offset = uint16_t(run.offset + kObjectEscUnits);
        } else {
            int last = runIndex;
            while (last + 1 < para->runCount && ContinuesField(para->runs[last + 1])) ++last;
            if (last + 1 < para->runCount)
                PlaceAtRunStart(out, last + 1);
            else
                PlaceAtRunEnd(out, last);
        }
        return 1;
    }
    Document* doc = story ? story->doc : nullptr;
    // The run's own font has to be selected before MeasuringFont and JustifySpace read the
    // selection, and it stays selected afterwards. Without a measuring device the font already
    // selected is used.
    if (doc && doc->measuringDevice) SelectCharFormatMainFont(doc, run.charFormat, doc->measuringDevice);
    FontObject* font = MeasuringFont();
    const uint32_t extra = (run.flags & kRunJustified) ? JustifySpace(para, runIndex, nullptr) : 0;
    const int64_t target = int64_t(x - run.x) << 16;
    int64_t sum = 32768;
    int i = 0;
    const int length = run.offset + run.length > para->length ? para->length - run.offset : run.length;
    const wchar_t* text = reinterpret_cast<const wchar_t*>(para->text + run.offset);
    for (; i < length; ++i) {
        int64_t w = int64_t(WidthOf(font, text[i])) << 16;
        if (IsStretchPoint(text, i)) w += extra;
        // A character is passed once x reaches its middle. With widths of 10, x at 14 from the
        // run's start gives index 1 and x at 16 gives index 2.
        if (sum + w / 2 > target) break;
        sum += w;
    }
    out->runIndex = uint16_t(runIndex);
    out->runOffset = uint16_t(i);
    out->offset = uint16_t(run.offset + i);
    // At the end of the run the position may pass to the next run, but not when that run starts a
    // new line, or the caret could jump down from the line that was hit.
    if (i >= length && !(runIndex + 1 < para->runCount && (para->runs[runIndex + 1].flags & kRunLineStart)))
        NormalizePosition(story, out, 1);
    return 1;
}

// Places the position within its current line at x and returns the inline object of the run found
// there, or null. The position is set either way.
InlineObject* PositionFromX(Story* story, TextPosition* pos, int x) {
    MoveToLineStart(story, pos, 1);
    Paragraph* p = pos->paragraph;
    if (!p->runCount) return nullptr;
    int run = pos->runIndex < p->runCount ? pos->runIndex : p->runCount - 1;
    while (run + 1 < p->runCount && !(p->runs[run + 1].flags & kRunLineStart) && p->runs[run + 1].x <= x) ++run;
    InlineObject* object = nullptr;
    const TextRun& r = p->runs[run];
    if (x >= r.x && (r.flags & kRunObject) && r.offset + kObjectEscUnits <= p->length && story) {
        const uint32_t handle = HandleAt(p->text + r.offset + 2);
        object = ObjectFromHandle(story->doc, handle);
    }
    FindCharAtX(story, p, run, x, pos);
    return object;
}

bool IsPositionBefore(const TextPosition& a, const TextPosition& b) {
    if (a.paragraph != b.paragraph) {
        // Different paragraphs are compared by the low 16 bits of their order numbers, which must
        // therefore follow the story's sequence. A missing paragraph counts as 0.
        const uint16_t oa = a.paragraph ? uint16_t(a.paragraph->order) : 0;
        const uint16_t ob = b.paragraph ? uint16_t(b.paragraph->order) : 0;
        return oa < ob;
    }
    // The run index decides only between equal unit offsets, so that two
    // positions are never both before each other.
    if (a.offset != b.offset) return a.offset < b.offset;
    return a.runIndex < b.runIndex;
}
