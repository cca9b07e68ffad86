// The measuring functions layout calls for fonts and character widths. By
// default they select the character format's font on the document's
// measuring context and read the per-font width cache; tests install an
// exact table of their own.
#pragma once
#include <cstdint>

struct Document;
struct DeviceContext;

// The paragraph flag of a right-to-left paragraph: its lines read from the
// right, and its indents and label stand mirrored.
constexpr uint16_t kParaRightToLeft = 0x0400;

struct LayoutMeasurer {
    // Selects the format's font for the character; fills ascent and
    // descent; 0 when no font could be selected.
    int (*selectFont)(Document* doc, int charFormat, wchar_t c, int* ascent, int* descent);
    // Advance width of the character in the font selected last.
    int (*charWidth)(Document* doc, wchar_t c);
};

// Installs a measurer (null: the real one); returns the one in force before.
const LayoutMeasurer* SetLayoutMeasurer(const LayoutMeasurer* measurer);
const LayoutMeasurer& CurrentMeasurer();

// The measuring context of the document (its own, else the screen's).
DeviceContext* LayoutMeasureContext(Document* doc);

inline int SelectMeasureFont(Document* doc, int format, wchar_t c, int* ascent, int* descent) {
    return CurrentMeasurer().selectFont(doc, format, c, ascent, descent);
}
inline int MeasureChar(Document* doc, wchar_t c) { return CurrentMeasurer().charWidth(doc, c); }
// Width of count units of text in the format (font selected once).
int MeasureTextWidth(Document* doc, int format, const uint16_t* text, int count);
// True when the character at `at` is a blank, digit or sign that stands
// between two characters of a complex script (Hebrew, Arabic) with `first`
// one of them: it reads as part of that stretch and is set in its face and
// size, as the paragraph's own words are.
bool ContinuesComplexStretch(wchar_t first, const uint16_t* text, int at, int length);
// Letters that read from the right (Hebrew, Arabic and the like), and
// those that read from the left (Latin letters and digits).
bool IsRightToLeftChar(uint16_t c);
bool IsLeftToRightChar(uint16_t c);
