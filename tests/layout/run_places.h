// Where laid-out text stands, read back from a paragraph's runs.
#pragma once
#include "docmodel/story.h"

// The left edge of the run that holds the paragraph's first `letter`, or -1.
inline int RunXOf(const Paragraph* p, wchar_t letter) {
    int offset = 0;
    while (offset < p->length && p->text[offset] != letter) ++offset;
    for (int i = 0; i < p->runCount; ++i)
        if (p->runs[i].offset <= offset && offset < p->runs[i].offset + p->runs[i].length) return p->runs[i].x;
    return -1;
}
