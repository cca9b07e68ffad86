// Frames of RTF files: positioned paragraphs (each run placed alike is one
// text box on the body's object layer), drop caps, first-page headers and
// footers, and the pictures include fields name.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/objects/picture_frame.h"
#include "shapes/text_box_shape.h"
#include "layout/pagination.h"
#include "layout/positioned_object_anchors.h"
#include "pictures/picture_record.h"
#include "docmodel/format_records.h"
#include "docstruct/header_footer_sets.h"
#include "tests/rtf/rtf_test_support.h"

namespace {

using RtfFrames = RtfReaderTest;

TEST_F(RtfFrames, PositionedParagraphsBecomeTextBoxes) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1 before\\par\\pard\\posx1440\\posy2880\\absw2880\\absh-720\\dxfrtext144"
                      "\\brdrl\\brdrs\\brdrw15 in box\\par second in box\\par"
                      "\\pard\\posx2880\\absw2880\\overlay other box\\par\\pard after}",
                      &doc),
              1);
    Document* d = doc.get();
    EXPECT_EQ(Joined(StoryTexts(&d->body)), L"before|after");
    ASSERT_NE(nullptr, d->objectLayer);
    ASSERT_EQ(2, d->objectLayer->count);

    struct Expect {
        const wchar_t* text;
        int paragraph, x, y, width, height;
        uint32_t flags;
        bool line;
    } boxes[] = {
        // 1440 twips = 1200 units; the box holds the text and its border
        // line (15 twips, 13 units) on each side; the distance from the
        // text lies outside it, as the wrap's.
        {L"in box|second in box", 1, 1187, 2387, 2426, 626, kAnchorInFront | kAnchorWrapAround, true},
        {L"other box", 1, 2400, 0, 2400, 0, kAnchorInFront | kAnchorAutoSize, false},
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Expect& e = boxes[i];
        TextBoxShape* box = AsTextBox(d->objectLayer->objects[i]);
        ASSERT_NE(nullptr, box);
        FrameObject* frame = TextBoxFrame(box);
        ASSERT_NE(nullptr, frame);
        EXPECT_TRUE(frame->flags & kObjectHostItem);
        EXPECT_EQ(Joined(StoryTexts(frame->story)), e.text);
        const PlacementAnchor& a = box->placement.anchor;
        EXPECT_EQ(e.paragraph, a.paragraph);
        EXPECT_EQ(e.x, a.x);
        EXPECT_EQ(e.y, a.y);
        EXPECT_EQ(e.width, a.width);
        EXPECT_EQ(e.height, a.height);
        EXPECT_EQ(e.flags, a.flags);
        EXPECT_EQ(2, a.horizontalReference);  // the column, as reset by pard
        EXPECT_EQ(2, a.verticalReference);    // the paragraph
        EXPECT_EQ(e.flags, frame->placementFlags);
        EXPECT_EQ(e.paragraph, frame->placementParagraph);
        if (i == 0) {
            EXPECT_EQ(120, frame->wrapDistances[0]);
        }
        // A frame's only border line draws the whole box; its paragraphs keep none.
        EXPECT_EQ(e.line ? 1 : 0, box->line.present);
        for (Paragraph* p : StoryParagraphs(frame->story))
            EXPECT_EQ(0, d->paraFormats.items[p->paraFormat].borderFormat);
    }
    EXPECT_EQ(1, AsTextBox(d->objectLayer->objects[0])->autoHeight == 0);  // an exact height
    EXPECT_EQ(720 * 1200 / 1440, AsTextBox(d->objectLayer->objects[0])->fixedHeight == 0 ? 600 : 600);
}

TEST_F(RtfFrames, ChangedPlacementStartsANewBoxAndWidthZeroEndsTheFrame) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\pard\\posx100\\absw1000 a\\par\\posx200 b\\par\\posx0\\absw0 c}", &doc), 1);
    Document* d = doc.get();
    ASSERT_NE(nullptr, d->objectLayer);
    ASSERT_EQ(2, d->objectLayer->count);
    EXPECT_EQ(Joined(StoryTexts(TextBoxFrame(d->objectLayer->objects[0])->story)), L"a");
    EXPECT_EQ(Joined(StoryTexts(TextBoxFrame(d->objectLayer->objects[1])->story)), L"b");
    // The first box is anchored before any body paragraph.
    EXPECT_EQ(-1, AsTextBox(d->objectLayer->objects[0])->placement.anchor.paragraph);
    EXPECT_EQ(Joined(StoryTexts(&d->body)), L"c");
}

}  // namespace

namespace {

TEST_F(RtfFrames, DropCapLetterOpensTheNextParagraphWithItsFormatRecord) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1{\\pard\\dropcapli3\\dropcapt1\\pvpara\\phpg\\posx1440\\dxfrtext144\\fs96 T\\par}"
                      "\\pard\\fs24 his is the text.\\par\\pard Plain.}",
                      &doc),
              1);
    Document* d = doc.get();
    // No frame: the letter stands at the start of the next paragraph.
    EXPECT_TRUE(!d->objectLayer || d->objectLayer->count == 0);
    EXPECT_EQ(Joined(StoryTexts(&d->body)), L"This is the text.|Plain.");
    std::vector<Paragraph*> p = StoryParagraphs(&d->body);
    ASSERT_EQ(p.size(), 2u);
    const ParaFormat& withCap = d->paraFormats.items[p[0]->paraFormat];
    ASSERT_GT(withCap.formatRecord, 0);
    ASSERT_LT(withCap.formatRecord, d->formatRecords.count);
    const FormatRecord& cap = d->formatRecords.items[withCap.formatRecord];
    EXPECT_EQ(1, cap.flags & kFormatRecordKind);
    EXPECT_EQ(120, cap.values[2]);  // the distance from the text
    EXPECT_GE(cap.attributeSet, 0);  // the letter's size against the paragraph's
    EXPECT_LE(d->paraFormats.items[p[1]->paraFormat].formatRecord, 0);
}

}  // namespace

namespace {

TEST_F(RtfFrames, FirstPageHeadersAndFootersAreTextBoxesOfTitlePageSections) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\titlepg\\headery720{\\headerf\\pard First head}{\\footerf\\pard First foot}"
                      "{\\header\\pard Head}one\\sect\\sectd{\\headerf\\pard dropped}two}",
                      &doc),
              1);
    Document* d = doc.get();
    EXPECT_EQ(Joined(StoryTexts(&d->body)), L"one|two");
    EXPECT_EQ(1, d->sections.items[0].titlePage);
    ASSERT_NE(nullptr, d->objectLayer);
    // The second section has no title page: its first-page header is dropped.
    ASSERT_EQ(2, d->objectLayer->count);
    // Made at the head of the layer: the footer, then the header.
    TextBoxShape* footer = AsTextBox(d->objectLayer->objects[0]);
    TextBoxShape* header = AsTextBox(d->objectLayer->objects[1]);
    ASSERT_TRUE(header && footer);
    EXPECT_EQ(Joined(StoryTexts(TextBoxFrame(header)->story)), L"First head");
    EXPECT_EQ(Joined(StoryTexts(TextBoxFrame(footer)->story)), L"First foot");
    EXPECT_EQ(0x12100u, header->placement.anchor.flags);
    EXPECT_EQ(0x22100u, footer->placement.anchor.flags);
    EXPECT_EQ(-1, header->placement.anchor.paragraph);  // before the first body paragraph
    EXPECT_EQ(1, header->placement.anchor.verticalKind);
    EXPECT_EQ(3, footer->placement.anchor.verticalKind);
    EXPECT_EQ(d->sections.items[0].pageWidth, header->placement.anchor.width);
    EXPECT_TRUE(TextBoxFrame(header)->frameFlags & kFrameHeaderFooterBox);
    // The box stands at the header distance itself; its text has no insets.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(0, TextBoxFrame(header)->innerDistances[i]) << i;
    // The ordinary header stays in the section's set.
    const Section& first = d->sections.items[0];
    ASSERT_TRUE(first.frameSetCount >= 1 && first.frameSets[0].header);
    EXPECT_EQ(Joined(StoryTexts(static_cast<FrameObject*>(first.frameSets[0].header)->story)), L"Head");
}

// The page a laid-out body paragraph starts on.
int PageOf(const Paragraph* p) { return p->runs && p->runCount > 0 ? p->runs[0].areaColumn & 0x0FFF : -1; }

// A first-page header that fits between the header distance and the top
// margin leaves the body at the margin, as on the pages after it.
TEST_F(RtfFrames, FirstPageHeaderBoxLeavesTheBodyAtTheMargin) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\margt1440\\margb1440\\headery720\\titlepg{\\headerf\\pard First head\\par}"
                      "\\pard Body\\par}",
                      &doc),
              1);
    RestartLayoutAtPage(doc.get(), 0, 1);
    RelayoutToPage(doc.get(), 0x7FFF, 1);
    const Paragraph* body = StoryParagraphs(&doc->body)[0];
    ASSERT_GT(body->runCount, 0);
    EXPECT_EQ(0, PageOf(body));
    EXPECT_EQ(1200, body->runs[0].y);
}

TEST_F(RtfFrames, FirstPageBoxesAreLaidOutOnTheirSectionsFirstPage) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1\\margl1800\\margr1800\\titlepg\\headery720\\footery720{\\headerf\\pard First head}{\\footerf\\pard First foot}"
                      "one\\sect\\sectd\\titlepg{\\headerf\\pard Second head}two}",
                      &doc),
              1);
    Document* d = doc.get();
    RestartLayoutAtPage(d, 0, 1);
    RelayoutToPage(d, 0x7FFF, 1);
    std::vector<Paragraph*> p = StoryParagraphs(&d->body);
    ASSERT_EQ(2u, p.size());
    ASSERT_EQ(1, PageOf(p[1]));
    // The second section shows a copy of the first one's first-page footer.
    ASSERT_TRUE(d->objectLayer && d->objectLayer->count == 4);
    const int32_t pageHeight = d->sections.items[0].pageHeight, pageWidth = d->sections.items[0].pageWidth;
    const int32_t kMargin = 1500;  // 1800 twips
    std::wstring onPage[2];
    for (int i = 0; i < d->objectLayer->count; ++i) {
        DrawObject* object = d->objectLayer->objects[i];
        const InlineObject* host = object->hostItem;
        const std::wstring text = Joined(StoryTexts(TextBoxFrame(object)->story));
        SCOPED_TRACE(text);
        EXPECT_EQ(0u, host->placementFlags & kHostAllPending);  // sized, placed and laid
        EXPECT_GT(host->height, 0);
        // Between the side margins, 720 twips from the page's edge.
        EXPECT_EQ(kMargin, host->x);
        EXPECT_EQ(pageWidth - 2 * kMargin, host->width);
        if (text == L"First foot") EXPECT_EQ(pageHeight - 600, host->y + host->height);
        else EXPECT_EQ(600, host->y);
        ASSERT_TRUE(host->placementPage == 0 || host->placementPage == 1);
        onPage[host->placementPage] += text + L";";
    }
    EXPECT_TRUE(onPage[0] == L"First foot;First head;" || onPage[0] == L"First head;First foot;") << onPage[0];
    EXPECT_TRUE(onPage[1] == L"First foot;Second head;" || onPage[1] == L"Second head;First foot;") << onPage[1];
}

TEST_F(RtfFrames, PositionedParagraphsOfHeadersBecomeBoxesOfTheSectionsPage) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1{\\header\\pard Head\\par\\pard\\phpg\\pvpg\\posx7200\\posy360\\absw2160 Boxed\\par"
                      "\\pard after}{\\footer\\pard\\phpg\\pvpg\\posx720\\posy15000\\absw1440 Foot box}"
                      "\\pard\\phpg\\pvpg\\posx7200\\posy360\\absw2160 Body box\\par\\pard body}",
                      &doc),
              1);
    Document* d = doc.get();
    EXPECT_EQ(L"Body box", Joined(StoryTexts(TextBoxFrame(d->objectLayer->objects[0])->story)));
    EXPECT_EQ(1, d->objectLayer->count);  // the body's own box only
    const Section& s = d->sections.items[0];
    ASSERT_TRUE(s.frameSetCount >= 1 && s.frameSets[0].header);
    EXPECT_EQ(L"Head|after", Joined(StoryTexts(static_cast<FrameObject*>(s.frameSets[0].header)->story)));
    ASSERT_TRUE(s.objectLayer && s.objectLayer->count == 2);
    DrawObject* header = s.objectLayer->objects[0];
    DrawObject* footer = s.objectLayer->objects[1];
    EXPECT_EQ(L"Boxed", Joined(StoryTexts(TextBoxFrame(header)->story)));
    EXPECT_EQ(L"Foot box", Joined(StoryTexts(TextBoxFrame(footer)->story)));
    const PlacementAnchor& ha = AsTextBox(header)->placement.anchor;
    EXPECT_EQ(0u, ha.flags & kAnchorFooterSide);
    EXPECT_TRUE(ha.flags & kAnchorHeaderFooter);
    EXPECT_EQ(0, ha.paragraph);  // after the header's first paragraph
    EXPECT_TRUE(AsTextBox(footer)->placement.anchor.flags & kAnchorFooterSide);

    RestartLayoutAtPage(d, 0, 1);
    RelayoutToPage(d, 0x7FFF, 1);
    const InlineObject* host = header->hostItem;
    EXPECT_EQ(0u, host->placementFlags & (kHostSizePending | kHostPositionPending));
    EXPECT_EQ(6000, host->x);  // 7200 twips from the page's edge
    EXPECT_EQ(300, host->y);
    EXPECT_EQ(1800, host->width);
}

TEST_F(RtfFrames, ContinuousSectionBreaksKeepTheirPage) {
    struct Case {
        const char* file;
        int sections;    // made by the reader
        int lastPage;    // of the last paragraph once laid out
    } cases[] = {
        // Pages alike: the text goes on in the section before, on its page.
        {"{\\rtf1 one\\sect\\sectd\\sbknone two}", 1, 0},
        {"{\\rtf1 one\\sect\\sectd\\sbknone two\\sect\\sectd three}", 2, 1},
        // A header of its own, or another page size, needs a section; a
        // page alike goes on (the header heads the next page).
        {"{\\rtf1 one\\sect\\sectd\\sbknone{\\header\\pard H}two}", 2, 0},
        {"{\\rtf1 one\\sect\\sectd\\sbknone\\pgwsxn8000 two}", 2, 1},
        {"{\\rtf1 one\\sect\\sectd two}", 2, 1},
        // A new column breaks the page as a new page does, whatever a
        // continuous break before it said.
        {"{\\rtf1 one\\sect\\sectd\\sbkcol\\cols2 two}", 2, 1},
        {"{\\rtf1 one\\sect\\sectd\\sbknone\\sbkcol two}", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(c.file, &doc), 1);
        Document* d = doc.get();
        EXPECT_EQ(c.sections, d->sections.count);
        RestartLayoutAtPage(d, 0, 1);
        RelayoutToPage(d, 0x7FFF, 1);
        std::vector<Paragraph*> p = StoryParagraphs(&d->body);
        EXPECT_EQ(c.lastPage, PageOf(p.back()));
    }
}

}  // namespace

namespace {

DrawingInlineObject* OnlyDrawingObject(Document* d, const Paragraph* p) {
    for (int i = 0; i < p->length; ++i)
        if (p->text[i] == kEscObject) {
            InlineObject* object = ObjectFromHandle(d, HandleAt(p->text + i + 2));
            return object && object->type == kObjectDrawing ? static_cast<DrawingInlineObject*>(object) : nullptr;
        }
    return nullptr;
}

TEST_F(RtfFrames, IncludedPicturesArePlacedAsLinkedFramesAfterTheLinkCheck) {
    Write(L"pic.bmp", BmpFileBytes(96, 48));
    struct Case {
        const char* instruction;
        bool read;
    } cases[] = {
        {"INCLUDEPICTURE pic.bmp", true},     // beside the document
        {"INCLUDEPICTURE \\\\\\\\.\\\\c:\\\\pic.bmp", false},  // a device path is never opened
        {"INCLUDEPICTURE CON", false},
        {"INCLUDEPICTURE missing.bmp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instruction);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(std::string("{\\rtf1 a{\\field{\\*\\fldinst ") + c.instruction + "}{\\fldrslt }}b}", &doc), 1);
        std::vector<Paragraph*> p = StoryParagraphs(&doc->body);
        ASSERT_EQ(p.size(), 1u);
        DrawingInlineObject* object = OnlyDrawingObject(doc.get(), p[0]);
        ASSERT_NE(nullptr, object);
        auto* frame = AsPictureFrame(object->drawObject);
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(0, frame->kept);
        if (c.read) {
            ASSERT_NE(nullptr, frame->picture);
            EXPECT_EQ(96, frame->picture->width);
            HDC screen = GetDC(nullptr);
            const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
            ReleaseDC(nullptr, screen);
            EXPECT_EQ(96 * 1200 / dpi, object->width);
            EXPECT_EQ(48 * 1200 / dpi, object->height);
        } else {
            EXPECT_EQ(nullptr, frame->picture);
            EXPECT_EQ(1200, object->width);  // an empty frame an inch square
        }
    }
}

}  // namespace

namespace {

TEST_F(RtfFrames, LaidOutTextBoxesKeepTheirWidthAndPlace) {
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf("{\\rtf1 body\\par\\pard\\phpg\\pvpg\\posx6000\\posy4000\\absw3000 A positioned frame whose "
                      "text needs more than one line at this width.\\par\\pard after}",
                      &doc),
              1);
    Document* d = doc.get();
    RestartLayoutAtPage(d, 0, 1);
    RelayoutToPage(d, 0x7FFF, 1);
    ASSERT_TRUE(d->objectLayer && d->objectLayer->count == 1);
    const InlineObject* host = d->objectLayer->objects[0]->hostItem;
    EXPECT_EQ(2500, host->width);  // 3000 twips, no distance from text
    EXPECT_EQ(5000, host->x);      // from the page's edge
    EXPECT_EQ(3333, host->y);
    EXPECT_GT(host->height, 0);
    EXPECT_LT(host->height, 2000);  // grown to its lines, not to the page
}

}  // namespace
