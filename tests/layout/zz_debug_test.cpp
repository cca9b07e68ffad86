/*
 * Lays out one short paragraph and prints the geometry of its text runs for reading by eye; the
 * test body holds no expectations.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/exact_measurer.h"
#include "tests/support/layout_fixtures.h"
TEST(ZZDebug, Dump) {
    ScopedExactMeasurer exact;
    LayoutFixture f;
    // Seven units ending in two spaces, so the dump shows how trailing blanks are measured.
    f.Add(Units(L"ab cd  "), f.ParaFormatWith(1));
    f.Layout(1000);
    for (Paragraph* p = f.story->first; p; p = p->next)
        for (int i = 0; i < p->runCount; ++i) {
            const TextRun& r = p->runs[i];
            std::printf("run off %d len %d x %d w %d flags %x bounds %d..%d\n", r.offset, r.length, r.x, r.width, r.flags, r.leftBound, r.rightBound);
        }
}
