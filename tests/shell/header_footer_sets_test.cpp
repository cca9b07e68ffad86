/*
 * Checks how pages and sections find their header and footer sets, and how sets are duplicated,
 * taken away again and copied between documents. Each test builds its own two-section document,
 * whose page table says which section a page belongs to. A section keeps its sets in an array:
 * index 0 serves odd pages, or all pages when they are not distinct, and index 1 serves even
 * pages. Drawing objects sit in one layer per section and are tied to a set through their host
 * frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "docmodel/document_heaps.h"
#include "view/document_life.h"
#include "docstruct/header_footer_sets.h"

namespace {

// 1 when the layer's object at the index has a text frame of the second set.
int InSecondSet(const DrawingPage* layer, int index) {
    // A null layer, an index past the end and an object without a host frame all give 0 too, so
    // check the layer's count before reading 0 as "first set".
    const DrawObject* o = layer && index < layer->count ? layer->objects[index] : nullptr;
    return o && o->hostItem && o->hostItem->headerKind == 1 ? 1 : 0;
}

// A document of two sections over five pages: section 0 on pages 0-1,
// section 1 (distinct odd and even pages, one leading page without
// header) on pages 2-4.
struct TwoSectionDocument {
    TwoSectionDocument() {
        doc = NewDocument(nullptr, 0);
        // A plain copy of section 0. Its set and layer pointers are cleared so that the two
        // sections cannot share them.
        Section s = doc->sections.items[0];
        s.frameSets = nullptr;
        s.frameSetCount = 0;
        s.objectLayer = nullptr;
        s.flags |= kSectionFacingPages;
        s.titlePage = 1;
        s.firstPage = 2;
        EXPECT_EQ(AddSection(doc, &s), 1);
        doc->sections.items[0].firstPage = 0;
        for (int i = 0; i < 5; ++i) pages.push_back(PageTableEntry{i * 13200, i < 2 ? 0 : 1, 0u, 0, 0, 0, 0});
        // The document only borrows the vector's buffer: the vector must not grow after this.
        doc->pages = pages.data();
        doc->pageCount = 5;
    }
    ~TwoSectionDocument() {
        // Detach the borrowed page table first, so that FreeDocument never sees memory the vector
        // owns.
        doc->pages = nullptr;
        doc->pageCount = 0;
        FreeDocument(doc);
    }
    Section& section(int i) { return doc->sections.items[i]; }
    Document* doc;
    std::vector<PageTableEntry> pages;
};

FrameObject* NewFrame(Document* doc, uint16_t flags) { return CreateFrameObject(doc, nullptr, flags, 0); }

}  // namespace

TEST(HeaderFooterSets, PagesFindTheirSetBySectionOddEvenAndLeadingPages) {
    TwoSectionDocument t;
    Document* doc = t.doc;
    // Nothing is made without the create flag.
    EXPECT_EQ(GetPageHeaderFooterSet(doc, 3, 0), nullptr);
    EXPECT_EQ(t.section(1).frameSets, nullptr);
    // Page 3 lies in section 1, which has distinct odd and even pages, so one request makes both
    // sets.
    ASSERT_NE(GetPageHeaderFooterSet(doc, 3, kSetCreate), nullptr);
    EXPECT_EQ(t.section(1).frameSetCount, 2);
    ASSERT_NE(GetSectionHeaderFooterSet(doc, 0, 0), nullptr);
    EXPECT_EQ(t.section(0).frameSetCount, 1);
    EXPECT_EQ(GetSectionHeaderFooterSet(doc, 0, 1), nullptr);  // one set only
    EXPECT_EQ(GetSectionHeaderFooterSet(doc, 2, 0), nullptr);

    HeaderFooterSet* first0 = &t.section(0).frameSets[0];
    HeaderFooterSet* odd1 = &t.section(1).frameSets[0];
    HeaderFooterSet* even1 = &t.section(1).frameSets[1];
    struct Case {
        int viewMode, page;
        // Index in the section's set array, or -1 for a leading page or a page outside 0-4. Pages
        // count from 0: page 3 is the fourth page, hence even and slot 1, while page 4 takes slot
        // 0.
        int slot;
        HeaderFooterSet* set;  // with the leading-page flag
        bool even;
    } cases[] = {
        {0, 0, 0, first0, false}, {0, 1, 0, first0, false},  // no distinct pages in section 0
        {0, 2, -1, nullptr, false},                          // leading page of section 1
        {1, 2, 0, odd1, false},                              // shown in view mode 1
        {0, 3, 1, even1, true},   {0, 4, 0, odd1, false},
        {0, 5, -1, nullptr, false},  // the page count
        {0, -1, -1, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.viewMode << " page " << c.page);
        doc->viewMode = c.viewMode;
        EXPECT_EQ(GetPageHeaderSlot(doc, c.page), c.slot);
        EXPECT_EQ(GetPageHeaderFooterSet(doc, c.page, kSetSkipLeadPages), c.set);
        if (c.page >= 0 && c.page < 5) {
            EXPECT_EQ(IsEvenPageHeader(doc, c.page), c.even);
        }
    }
    doc->viewMode = 0;
    EXPECT_EQ(GetPageHeaderFooterSet(doc, 2, 0), odd1);  // without the flag the leading page has its set
}

TEST(HeaderFooterSets, DistinctOddEvenCopiesFramesAndLayerObjectsAndSwitchingBackMovesOrRemovesThem) {
    TwoSectionDocument t;
    Document* doc = t.doc;
    Section& s0 = t.section(0);
    HeaderFooterSet* set = GetSectionHeaderFooterSet(doc, 0, 0);
    ASSERT_NE(set, nullptr);
    set->header = NewFrame(doc, kObjectHeaderFrame);
    set->footer = NewFrame(doc, kObjectFooterFrame);
    set->headerTabs = static_cast<int16_t*>(AllocDocumentNode(doc, 4));
    set->headerTabs[0] = 1;
    set->headerTabs[1] = 720;
    // An arbitrary value, to show that plain fields reach the even set as well.
    set->lastPage = 7;
    // One object in the section's layer, hosted by a frame.
    s0.objectLayer = NewDrawingPage();
    auto* object = new DrawObject(3);
    object->hostItem = NewFrame(doc, kObjectHostItem);
    ASSERT_EQ(AddDrawingObject(s0.objectLayer, object), 1);
    // Gives up the test's own reference; the layer keeps the object alive, so the pointer still
    // serves for the comparisons below.
    object->Release();

    // Both passes work on the same section, so each must end with one set and the one original
    // object, which is where the next begins.
    for (bool withOther : {true, false}) {
        SCOPED_TRACE(withOther ? "moved to the other section" : "removed");
        s0.flags |= kSectionFacingPages;
        Section* other = withOther ? &t.section(1) : nullptr;
        ASSERT_EQ(EnableDistinctOddEven(doc, &s0, other, 0), 1);
        ASSERT_EQ(s0.frameSetCount, 2);
        const HeaderFooterSet& even = s0.frameSets[1];
        ASSERT_NE(even.header, nullptr);
        ASSERT_NE(even.footer, nullptr);
        EXPECT_NE(even.header, s0.frameSets[0].header);
        EXPECT_EQ(even.header->placementPage, HeaderFooterOwnerCode(0, 1));
        EXPECT_EQ(even.footer->placementPage, 1);
        // The tabs are duplicated, not shared: a different block with the same content.
        EXPECT_NE(even.headerTabs, s0.frameSets[0].headerTabs);
        EXPECT_EQ(even.headerTabs[1], 720);
        EXPECT_EQ(even.lastPage, 7);
        ASSERT_EQ(s0.objectLayer->count, 2);
        // The original keeps index 0 and the first set; its copy is appended at index 1 with a
        // host frame of its own.
        EXPECT_EQ(InSecondSet(s0.objectLayer, 0), 0);
        EXPECT_EQ(InSecondSet(s0.objectLayer, 1), 1);
        EXPECT_NE(s0.objectLayer->objects[1]->hostItem, object->hostItem);
        EXPECT_EQ(s0.objectLayer->objects[1]->hostItem->headerSection, 0);
        if (withOther) {
            EXPECT_NE(t.section(1).objectLayer, nullptr);  // made for the other section
        }

        s0.flags &= ~kSectionFacingPages;
        ASSERT_EQ(DisableDistinctOddEven(doc, &s0, other), 1);
        EXPECT_EQ(s0.frameSetCount, 1);
        ASSERT_EQ(s0.objectLayer->count, 1);
        // Compared by address: the original must survive, not its copy.
        EXPECT_EQ(s0.objectLayer->objects[0], object);
        if (withOther) {
            ASSERT_EQ(t.section(1).objectLayer->count, 1);
            // The moved copy still belongs to the second set in its new section.
            EXPECT_EQ(InSecondSet(t.section(1).objectLayer, 0), 1);
        }
    }
}

TEST(HeaderFooterSets, CopyIntoAnotherDocumentGivesTheTargetsOwnerCodes) {
    TwoSectionDocument source, target;
    HeaderFooterSet* in = GetSectionHeaderFooterSet(source.doc, 0, 0);
    ASSERT_NE(in, nullptr);
    in->header = NewFrame(source.doc, kObjectHeaderFrame);
    HeaderFooterSet* out = GetSectionHeaderFooterSet(target.doc, 1, 1);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(CopyHeaderFooterSet(target.doc, out, 1, 1, source.doc, in), 1);
    ASSERT_NE(out->header, nullptr);
    // The code follows the target's place, not the source's: section 1, set 1 gives 3, where
    // section 0, set 1 gave 1 above, which fits twice the section plus the set.
    EXPECT_EQ(out->header->placementPage, 3);
    EXPECT_EQ(out->footer, nullptr);
    // Frees what the set holds and clears its pointers; the set itself stays in the section's
    // array and can still be read.
    FreeHeaderFooterSet(target.doc, out);
    EXPECT_EQ(out->header, nullptr);
}
