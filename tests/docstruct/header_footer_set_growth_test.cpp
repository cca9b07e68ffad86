#include <gtest/gtest.h>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/text_frames.h"
#include "docstruct/header_footer_sets.h"
#include "docstruct/inline_object.h"
#include "view/document_life.h"

// The one maker of a section's header and footer sets: growing keeps the
// sets made before (their frames too), adds empty ones, never shrinks, and
// the facing-pages rule of the header and footer frames rests on it.
TEST(HeaderFooterSetGrowth, GrowingKeepsTheSetsMadeAndAddsEmptyOnes) {
    Document* doc = NewDocument(nullptr, 0);
    ASSERT_NE(doc, nullptr);
    Section& section = doc->sections.items[0];
    section.flags &= ~kSectionFacingPages;
    FrameObject* header = GetHeaderFooterFrame(doc, 0, 0, 1, -1);
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(section.frameSetCount, 1);
    // A second set asked of a section without distinct odd and even pages
    // is not made by the lookup.
    EXPECT_EQ(GetSectionHeaderFooterSet(doc, 0, 1), nullptr);

    ASSERT_EQ(GrowSectionHeaderFooterSets(doc, &section, 2), 1);
    ASSERT_EQ(section.frameSetCount, 2);
    EXPECT_EQ(section.frameSets[0].header, header);
    EXPECT_EQ(section.frameSets[1].header, nullptr);
    EXPECT_EQ(section.frameSets[1].footer, nullptr);
    EXPECT_EQ(GetSectionHeaderFooterSet(doc, 0, 1), &section.frameSets[1]);

    // Asking for fewer leaves the sets as they are.
    ASSERT_EQ(GrowSectionHeaderFooterSets(doc, &section, 1), 1);
    EXPECT_EQ(section.frameSetCount, 2);
    FreeDocument(doc);
}
