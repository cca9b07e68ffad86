// For tests that count the pixels of the text's own colour, which smoothed
// letters mix with the background at their edges: while it lives, document
// text is drawn unsmoothed.
#pragma once
#include "services/application_record.h"

struct UnsmoothedText {
    int saved = App().documentFontChoice;
    UnsmoothedText() { App().documentFontChoice = 1; }
    ~UnsmoothedText() { App().documentFontChoice = saved; }
    UnsmoothedText(const UnsmoothedText&) = delete;
    UnsmoothedText& operator=(const UnsmoothedText&) = delete;
};
