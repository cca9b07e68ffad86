// An exact stand-in for font selection and character widths in layout
// tests: letters and digits 100 units, blanks, hyphens and punctuation 50,
// the end marks 80; ascent 6/5 and descent 3/10 of the format's size
// (10 pt: 200 and 50).
#pragma once

struct LayoutMeasurer;

class ScopedExactMeasurer {
public:
    ScopedExactMeasurer();
    ~ScopedExactMeasurer();
    ScopedExactMeasurer(const ScopedExactMeasurer&) = delete;
    ScopedExactMeasurer& operator=(const ScopedExactMeasurer&) = delete;

private:
    const LayoutMeasurer* previous_;
};

int ExactCharWidth(wchar_t c);
