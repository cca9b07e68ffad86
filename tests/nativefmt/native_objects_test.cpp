// Object records and tables written by the test writer in their stored
// forms and both byte orders, read back as the document's inline objects.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/revisions.h"
#include "docstruct/table.h"
#include "graphics/colours.h"
#include "nativefmt/load_dispatch.h"
#include "nativefmt/native_body_text.h"
#include "nativefmt/native_reader.h"
#include "nativefmt/native_tables.h"
#include "view/document_life.h"
#include "docstruct/header_footer_sets.h"
#include "tests/support/native_load_fixture.h"
#include "tests/support/native_writer.h"
#include "tests/support/test_paths.h"

namespace {

// Objects are written as separate records beside the text of one paragraph, loaded through
// LoadBody and looked up again by the handles in the loaded text. Some tests change the repair
// options, which are state outside the document, so TearDown sets them back to -1; otherwise a
// later test would load with repairs switched on.
class NativeObjects : public NativeLoadTest {
protected:
    void TearDown() override {
        NativeLoadTest::TearDown();
        SetRepairOptions(-1);
    }

    // A body whose one paragraph holds the given items and their records.
    DocPtr LoadBody(int version, bool swapped, uint16_t flags, std::vector<uint16_t> text,
                    std::vector<std::string> objects, int32_t* result, std::vector<NativeRecord> more = {}) {
        NativeParagraph p;
        p.flags = flags;
        p.text = std::move(text);
        p.objects = std::move(objects);
        // The body record goes behind the ones passed in more, so sections, change tracking,
        // bookmarks and note settings stand ahead of the text in the record list.
        more.push_back({4, 0, NativeBodyText({p}, version, swapped, false, false, 0)});
        return Load(version, swapped, std::move(more), result);
    }
};

// One inline item takes five units, with the value 2 at both ends. The units between are 0 in the
// record, and after loading the object's handle is looked up from the third unit on. Offsets in
// the tests therefore advance by 5 for each item.
const std::vector<uint16_t> kOneItem = {2, 0, 0, 0, 2};

// Fills the header fields that the object types share with values that mostly differ from one
// another, so that a field read from the wrong place shows up in the checks. Everything else
// starts as zero, and a test sets only the fields of the type it is about. The flags default to an
// object in text; children of a group pass 0.
template <typename T>
T Make(uint16_t type, uint16_t flags = kObjectInText) {
    T o;
    // The cast to void pointer tells the compiler that overwriting an object of class type byte by
    // byte is intended.
    memset(static_cast<void*>(&o), 0, sizeof o);
    o.type = type;
    o.flags = flags;
    o.x = 100;
    o.y = 200;
    o.width = 3000;
    o.height = 1500;
    o.number = 7;
    o.displayFlags = 0x0001;
    o.stackingOrder = 3;
    wcscpy(o.name, L"Shape \xE9");
    o.placementFlags = 0x00010002;
    o.placementParagraph = 12;
    o.anchorRun = 2;
    o.ascent = 900;
    o.descent = 300;
    o.revision = 4;
    return o;
}

// The argument at is the offset of the item's first unit, not of its handle, which stands two
// units further on.
InlineObject* ObjectOfItem(const Document* doc, const Paragraph* p, int at) {
    return ObjectFromHandle(doc, HandleAt(p->text + at + 2));
}

// The versions lie on both sides of each step in the header's growth: number from 200, value from
// 303, display flags from 305, stacking order and name from 306, placement and ascent from 310,
// revision from 313. A field that a version lacks must come back with its default instead of bytes
// taken from the next field.
TEST_F(NativeObjects, HeadersOfEveryVersionInAnObjectParagraph) {
    InlineLineObject line = Make<InlineLineObject>(kObjectLine);
    line.colour = 9;
    line.lineWidth = 34;
    line.value = 5;
    for (int version : {199, 200, 250, 302, 304, 305, 306, 309, 311, 313, 315, 317, 318}) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (swapped ? " swapped" : ""));
            int32_t result = 0;
            DocPtr doc = LoadBody(version, swapped, kParaObject, kOneItem,
                                  {NativeObjectRecord(&line, version, swapped, {})}, &result);
            ASSERT_EQ(result, 1);
            const Paragraph* p = doc->body.first;
            ASSERT_NE(p, nullptr);
            // In a paragraph flagged kParaObject the object belongs to the paragraph as a whole,
            // so it is found from the paragraph and not by an item offset.
            const auto* got = static_cast<const InlineLineObject*>(GetParagraphObject(doc.get(), p));
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got->type, kObjectLine);
            EXPECT_EQ(got->anchorParagraph, p);
            EXPECT_EQ(got->x, 100);
            EXPECT_EQ(got->width, 3000);
            EXPECT_EQ(got->height, 1500);
            EXPECT_EQ(got->number, version >= 200 ? 7 : 0);
            // Before 3.18 display bit 8 follows bit 0.
            EXPECT_EQ(got->displayFlags, version < 305 ? 0 : version < 318 ? 0x0101 : 0x0001);
            // The default is -1 and not 0, so an object from before 306 can be told from one
            // stored with stacking order 0.
            EXPECT_EQ(got->stackingOrder, version >= 306 ? 3 : -1);
            EXPECT_STREQ(got->name, version >= 306 ? L"Shape \xE9" : L"");
            EXPECT_EQ(got->placementFlags, version >= 310 ? 0x00010002u : 0u);
            EXPECT_EQ(got->ascent, version >= 310 ? 900 : 0);
            EXPECT_EQ(got->revision, version >= 313 ? 4 : 0);
            EXPECT_EQ(got->colour, 9);
            EXPECT_EQ(got->lineWidth, 34);
            EXPECT_EQ(got->value, version >= 303 ? 5 : 0);
        }
    }
}

TEST_F(NativeObjects, EveryTypeOfTheCurrentFormAsItemsAmongText) {
    // Of the fields checked here, one tells the two versions apart: the frame's vertical
    // alignment, which is kept from 319 on and reads as 0 in 315.
    for (int version : {315, 319}) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (swapped ? " swapped" : ""));
            // The leading character moves the first item to offset 1, which is why the reading
            // side starts there and checks anchor offsets of 1, 6, 11 and so on.
            std::vector<uint16_t> text = {L'a'};
            std::vector<std::string> records;
            // Text and record are added together because items and records are matched by order.
            // Adding one without the other would give every later item the wrong object.
            auto add = [&](const InlineObject* o, const NativeObjectParts& parts) {
                for (uint16_t u : kOneItem) text.push_back(u);
                records.push_back(NativeObjectRecord(o, version, swapped, parts));
            };
            // A frame with its own story.
            FrameObject frame = Make<FrameObject>(kObjectFrame);
            frame.wrapDistances[0] = 10;
            frame.innerDistances[3] = 40;
            frame.frameFlags = 3;
            frame.minHeight = 100;
            frame.maxWidth = 9000;
            frame.rotation = 4500;
            frame.frameWidth = 2900;
            frame.verticalAlignment = 2;
            NativeParagraph inFrame;
            inFrame.text = {L'H', L'i'};
            NativeObjectParts frameParts;
            // The frame's story is a complete body text of its own, written in the same version
            // and byte order as the body around it.
            frameParts.story = NativeBodyText({inFrame}, version, swapped, false, false, 0);
            add(&frame, frameParts);
            // A 2 x 1 table: a cell story and an empty cell.
            TableCell cells[2];
            memset(cells, 0, sizeof cells);
            cells[0].flags = kCellHoldsStory;
            cells[0].margins[0] = 47;
            cells[0].preferredWidth = 2000;
            cells[0].link = -1;
            cells[0].leftBorderRoom = 0x01020304;
            cells[1].format = 0;
            cells[1].options = 2;
            TableRow row;
            memset(&row, 0, sizeof row);
            row.cells = cells;
            row.cellCount = 2;
            row.specifiedHeight = 300;
            row.flags = kRowHeightExactly;
            row.topBorderRoom = 77;
            TableFragment fragment{6, 1, 0, 5, 0, 0};
            Table table;
            memset(&table, 0, sizeof table);
            table.rowCount = 1;
            table.rows = &row;
            // The heading row is stored as a bit of the table but kept as a flag of the row. So
            // 0x11 comes back as 0x10, and row 0 gains kRowHeading beside its exact height flag.
            table.optionBits = 0x11;  // bit 0: the heading row
            table.referenceWidth = 6000;
            table.contentFlags = 0x40;
            table.totalWidth = 5000;
            table.fragments = &fragment;
            table.fragmentCount = 1;
            NativeParagraph inCell;
            inCell.text = {L'c'};
            TableObject tableObject = Make<TableObject>(kObjectTable);
            NativeObjectParts tableParts;
            // One string is handed over for each cell in order. The second is empty because that
            // cell has no story to write.
            tableParts.table = NativeTable(&table, version, swapped, {NativeBodyText({inCell}, version, swapped, false, false, 0), ""});
            add(&tableObject, tableParts);
            // Pictures: by name, inside the document, and by a block of names.
            LinkedPictureObject named = Make<LinkedPictureObject>(kObjectLinkedPicture);
            wcscpy(named.path, L"Z:\\pictures\\logo.png");
            // Only the first colour index is set. The checks below show the shift: a stored 3
            // gives the colour of index 2, while a stored 0 still gives index 0.
            named.colourIndices[0] = 3;
            named.crop[2] = -20;
            named.rotation = 9000;
            named.trailingOption = 1;
            add(&named, {});
            // Flag 0x2000 goes with picture data inside the document. After loading, the path
            // names the loaded file itself, and the kept offset and byte count tell where in it
            // the picture stands; the nine characters of the data give a count of 9.
            LinkedPictureObject inside = Make<LinkedPictureObject>(kObjectLinkedPicture, kObjectInText | 0x2000);
            NativeObjectParts data;
            data.pictureData = "GIF89a...";
            add(&inside, data);
            LinkedPictureObject block = Make<LinkedPictureObject>(kObjectLinkedPicture);
            wcscpy(block.path, L"Z:\\p\\scan.tif");
            wcscpy(block.filterName, L"Filter");
            wcscpy(block.thirdName, L"Third");
            NativeObjectParts blockParts;
            blockParts.pictureBlock = true;
            add(&block, blockParts);
            RectangleObject rect = Make<RectangleObject>(kObjectRectangle);
            rect.outline = BorderLine{1, 0, 17, 0, 0, 5};
            rect.shading = Shading{0, 1, 30, 100, 2, 3};
            rect.radii[1] = 120;
            rect.value = 9;
            add(&rect, {});
            EllipseObject ellipse = Make<EllipseObject>(kObjectEllipse);
            ellipse.outline = BorderLine{2, 0, 10, 5, 10, 1};
            ellipse.value = 4;
            add(&ellipse, {});
            // The child has no kObjectInText flag, since its place is in the group's list of
            // children. Its record is nested in the group's parts and takes no item in the text.
            InlineLineObject child = Make<InlineLineObject>(kObjectLine, 0);
            child.lineWidth = 8;
            InlineGroupObject group = Make<InlineGroupObject>(kObjectGroup);
            NativeObjectParts groupParts;
            groupParts.children = {NativeObjectRecord(&child, version, swapped, {}),
                                   NativeObjectRecord(&child, version, swapped, {})};
            add(&group, groupParts);
            HorizontalRuleObject rule = Make<HorizontalRuleObject>(kObjectHorizontalRule);
            rule.ruleFlags = 5;
            rule.alignment = 2;
            rule.ruleWidth = 100;
            rule.colours[1] = 8;
            rule.ruleHeight = 34;
            add(&rule, {});
            CheckBoxObject box = Make<CheckBoxObject>(kObjectCheckBox);
            box.state = 1;
            box.charFormat = 0;
            NativeObjectParts label;
            label.text = L"Yes";
            add(&box, label);
            DropDownObject list = Make<DropDownObject>(kObjectDropDown);
            list.selected = 1;
            list.entryCount = 5;  // more than the block holds
            NativeObjectParts entries;
            // The length is given because the text holds zero units; without it the string would
            // end after the first entry. The 8 units are two entries of three letters, each with
            // its terminator.
            entries.text = std::wstring(L"one\0two\0", 8);
            add(&list, entries);
            DrawingInlineObject drawing = Make<DrawingInlineObject>(kObjectDrawing);
            drawing.pendingDrawingIndex = 4;
            add(&drawing, {});
            int32_t result = 0;
            DocPtr doc = LoadBody(version, swapped, 0x0002, text, records, &result);
            ASSERT_EQ(result, 1);
            EXPECT_TRUE(LoadMessages().empty());
            const Paragraph* p = doc->body.first;
            ASSERT_NE(p, nullptr);
            ASSERT_EQ(p->length, text.size());
            int at = 1;
            // Returns the objects in the order in which they were added, so the calls below must
            // keep that order and none may be left out. A missing object is returned as null for
            // the caller to check, because gtest's ASSERT macros work only in functions that
            // return nothing. The offset moves on by 5 even then.
            auto next = [&]() {
                InlineObject* o = ObjectOfItem(doc.get(), p, at);
                if (o) {
                    EXPECT_EQ(o->anchorParagraph, p);
                    EXPECT_EQ(o->anchorOffset, at);
                }
                at += 5;
                return o;
            };
            const auto* f = static_cast<const FrameObject*>(next());
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(f->type, kObjectFrame);
            EXPECT_EQ(f->wrapDistances[0], 10);
            EXPECT_EQ(f->innerDistances[3], 40);
            EXPECT_EQ(f->frameFlags, 3);
            EXPECT_EQ(f->minHeight, 100);
            EXPECT_EQ(f->maxWidth, 9000);
            EXPECT_EQ(f->rotation, 4500);
            EXPECT_EQ(f->frameWidth, 2900);
            EXPECT_EQ(f->verticalAlignment, version >= 319 ? 2 : 0);
            ASSERT_NE(f->story, nullptr);
            // The link back from story to frame is not part of the test data; the reader has to
            // set it, as it does for the owner of the table below.
            EXPECT_EQ(f->story->owner, f);
            ASSERT_NE(f->story->first, nullptr);
            EXPECT_EQ(f->story->first->text[1], L'i');
            const auto* t = static_cast<const TableObject*>(next());
            ASSERT_NE(t, nullptr);
            ASSERT_NE(t->table, nullptr);
            const Table* got = t->table;
            EXPECT_EQ(got->kind, kTableOfObject);
            EXPECT_EQ(got->owner, t);
            EXPECT_EQ(got->optionBits, 0x10u);
            EXPECT_EQ(got->rows[0].flags, kRowHeightExactly | kRowHeading);
            EXPECT_EQ(got->referenceWidth, 6000);
            EXPECT_EQ(got->totalWidth, 5000);
            ASSERT_EQ(got->fragmentCount, 1);
            EXPECT_EQ(got->fragments[0].flags, 5);
            EXPECT_EQ(got->fragments[0].firstRow, 6);
            EXPECT_EQ(got->rows[0].specifiedHeight, 300);
            EXPECT_EQ(got->rows[0].topBorderRoom, 77u);
            ASSERT_EQ(got->rows[0].cellCount, 2);
            const TableCell& c0 = got->rows[0].cells[0];
            EXPECT_EQ(c0.margins[0], 47);
            EXPECT_EQ(c0.preferredWidth, 2000);
            EXPECT_EQ(c0.link, -1);
            EXPECT_EQ(c0.leftBorderRoom, 0x01020304u);
            // The kind is only part of the flags, so it is masked out before comparing. The story
            // pointer is used only after this has passed.
            ASSERT_EQ(c0.flags & kCellKindMask, kCellHoldsStory);
            EXPECT_EQ(c0.story->first->text[0], L'c');
            EXPECT_EQ(got->rows[0].cells[1].options, 2);
            const auto* pic = static_cast<const LinkedPictureObject*>(next());
            ASSERT_NE(pic, nullptr);
            EXPECT_STREQ(pic->path, L"Z:\\pictures\\logo.png");
            EXPECT_EQ(pic->colourIndices[0], 3);
            EXPECT_EQ(COLORREF(pic->colours[0]), GetColourRGB(2));  // index + 1 stored
            EXPECT_EQ(pic->colours[1], GetColourRGB(0));
            // Only a positive width and the ratio of the two sides are tested, not a fixed size:
            // for a box of 3000 by 1500 the height must be half the width.
            EXPECT_GT(pic->displaySize[0], 0);
            EXPECT_EQ(pic->displaySize[0] * 1500 / 3000, pic->displaySize[1]);  // 3000 by 1500, square pixels
            EXPECT_EQ(pic->crop[2], -20);
            EXPECT_EQ(pic->rotation, 9000);
            EXPECT_EQ(pic->trailingOption, 1);
            const auto* in = static_cast<const LinkedPictureObject*>(next());
            ASSERT_NE(in, nullptr);
            EXPECT_EQ(in->keptByteCount, 9u);
            EXPECT_NE(in->keptOffset, 0u);
            EXPECT_EQ(std::wstring(in->path), scratch.File(L"test.qld"));
            const auto* bl = static_cast<const LinkedPictureObject*>(next());
            ASSERT_NE(bl, nullptr);
            EXPECT_STREQ(bl->path, L"Z:\\p\\scan.tif");
            EXPECT_STREQ(bl->filterName, L"Filter");
            EXPECT_STREQ(bl->thirdName, L"Third");
            const auto* r = static_cast<const RectangleObject*>(next());
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->outline.width, 17);
            EXPECT_EQ(r->outline.colour, 5);
            EXPECT_EQ(r->shading.percent, 30);
            EXPECT_EQ(r->radii[1], 120);
            EXPECT_EQ(r->value, 9);
            const auto* e = static_cast<const EllipseObject*>(next());
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->outline.gap, 5);
            EXPECT_EQ(e->value, 4);
            const auto* g = static_cast<const InlineGroupObject*>(next());
            ASSERT_NE(g, nullptr);
            ASSERT_EQ(g->childCount, 2);
            EXPECT_EQ(static_cast<const InlineLineObject*>(g->children[1])->lineWidth, 8);
            const auto* h = static_cast<const HorizontalRuleObject*>(next());
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(h->ruleFlags, 5);
            EXPECT_EQ(h->ruleWidth, 100);
            EXPECT_EQ(h->colours[1], 8);
            EXPECT_EQ(h->ruleHeight, 34);
            const auto* cb = static_cast<const CheckBoxObject*>(next());
            ASSERT_NE(cb, nullptr);
            EXPECT_EQ(cb->state, 1);
            EXPECT_STREQ(cb->label, L"Yes");
            const auto* dd = static_cast<const DropDownObject*>(next());
            ASSERT_NE(dd, nullptr);
            EXPECT_EQ(dd->selected, 1);
            EXPECT_EQ(dd->entryCount, 2);  // only the strings the block holds
            // The first entry takes four units with its terminator, so the second one starts at
            // entries + 4.
            EXPECT_STREQ(dd->entries + 4, L"two");
            const auto* dr = static_cast<const DrawingInlineObject*>(next());
            ASSERT_NE(dr, nullptr);
            EXPECT_EQ(dr->pendingDrawingIndex, 4);
        }
    }
}

// One text with a frame, a rectangle, a picture and a table is written in four early versions.
// Version 199 differs most: its tables carry borders of their own and its frames take their width
// from the header. The text has no leading character, so the items stand at offsets 0, 5, 10 and
// 15.
TEST_F(NativeObjects, OlderFormsOfFramesPicturesShapesAndTables) {
    for (int version : {199, 250, 301, 305}) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << version << (swapped ? " swapped" : ""));
            std::vector<uint16_t> text;
            std::vector<std::string> records;
            auto add = [&](const InlineObject* o, const NativeObjectParts& parts) {
                for (uint16_t u : kOneItem) text.push_back(u);
                records.push_back(NativeObjectRecord(o, version, swapped, parts));
            };
            FrameObject frame = Make<FrameObject>(kObjectFrame);
            frame.wrapDistances[1] = 20;
            frame.innerDistances[0] = 30;
            frame.frameWidth = 2000;
            frame.frameHeight = 1000;
            NativeParagraph inFrame;
            inFrame.text = {L'x'};
            NativeObjectParts frameParts;
            frameParts.story = NativeBodyText({inFrame}, version, swapped, false, false, 0);
            add(&frame, frameParts);
            RectangleObject rect = Make<RectangleObject>(kObjectRectangle);
            rect.wrapDistances[2] = 10;
            rect.outline = BorderLine{1, 0, 17, 0, 0, 6};
            rect.shading = Shading{0, 1, 40, 100, 2, 3};
            rect.radii[0] = 50;
            add(&rect, {});
            LinkedPictureObject pic = Make<LinkedPictureObject>(kObjectLinkedPicture);
            wcscpy(pic.path, L"Z:\\old.bmp");
            pic.colourIndices[1] = 4;
            add(&pic, {});
            // A 1 x 2 table; the second cell holds a nested 1 x 1 table.
            TableCell inner[1];
            memset(inner, 0, sizeof inner);
            inner[0].flags = kCellHoldsStory;
            // The inner table has one row with one cell, the case in which a nested table can be
            // replaced by its only cell.
            TableRow innerRow{inner, 1, 0, 0, 0, 0, 0};
            Table nested;
            memset(&nested, 0, sizeof nested);
            nested.rowCount = 1;
            nested.rows = &innerRow;
            TableCell cells[2];
            memset(cells, 0, sizeof cells);
            cells[0].flags = kCellHoldsStory;
            cells[0].margins[0] = 47;
            cells[1].flags = kCellHoldsTable;
            // The row has a specified height of 240 and a current height of 200. They differ so
            // that a mix-up of the two fields would be noticed.
            TableRow row{cells, 2, 240, 0, 200, 0, 0};
            Table table;
            memset(&table, 0, sizeof table);
            table.rowCount = 1;
            table.rows = &row;
            NativeParagraph inCell;
            inCell.text = {L'c'};
            std::string cellStory = NativeBodyText({inCell}, version, swapped, false, false, 0);
            // Before 2.00: a border set of single lines 20 wide in colour 5,
            // and an inner line 10 wide.
            std::string borders;
            {
                NativeBytes b(swapped);
                // Each outer line takes 8 bytes: two single bytes, the width and two further
                // 16-bit values. Four of them make 32 bytes, and with the colour, the inner line
                // of 8 bytes and two closing bytes the set is 44 bytes long.
                for (int l = 0; l < 4; ++l) b.U8(1).U8(0).U16(20).U16(0).U16(0);
                b.U16(5).U8(1).U8(0).U16(10).U16(0).U16(0).U8(0).U8(0);
                borders = b.Bytes();
            }
            TableObject tableObject = Make<TableObject>(kObjectTable);
            NativeObjectParts tableParts;
            // The second cell's content is a whole table record with its own copy of the borders.
            // It holds the same cell story as the first cell, so both cells end with the text c.
            tableParts.table = NativeTable(&table, version, swapped,
                                           {cellStory, NativeTable(&nested, version, swapped, {cellStory}, borders)},
                                           borders);
            add(&tableObject, tableParts);
            int32_t result = 0;
            DocPtr doc = LoadBody(version, swapped, 0x0002, text, records, &result);
            ASSERT_EQ(result, 1);
            const Paragraph* p = doc->body.first;
            ASSERT_NE(p, nullptr);
            const auto* f = static_cast<const FrameObject*>(ObjectOfItem(doc.get(), p, 0));
            ASSERT_NE(f, nullptr);
            // Old frames keep the rectangle inside their wrap distances.
            EXPECT_EQ(f->y, 200);
            EXPECT_EQ(f->height, 1500);
            if (version >= 200) {
                EXPECT_EQ(f->frameWidth, 2000);
                EXPECT_EQ(f->minHeight, 1000);  // without old flags the height is fixed
                EXPECT_EQ(f->maxHeight, 1000);
            } else {
                // The wrap distance set here is the one at index 1, which does not count towards
                // the width. Nothing is taken off, and 3000 stays 3000.
                EXPECT_EQ(f->frameWidth, 3000);  // the header's, less the wraps
            }
            EXPECT_EQ(f->innerDistances[0], 30);
            ASSERT_NE(f->story, nullptr);
            EXPECT_EQ(f->story->first->text[0], L'x');
            const auto* r = static_cast<const RectangleObject*>(ObjectOfItem(doc.get(), p, 5));
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->width, 3000);
            EXPECT_EQ(r->outline.width, 17);
            EXPECT_EQ(r->outline.colour, 6);
            EXPECT_EQ(r->radii[0], 50);
            EXPECT_EQ(r->shading.pattern, 1);
            // The rectangle was given the colours 2 and 3, so a 7 can only have been put there by
            // the reader.
            EXPECT_EQ(r->shading.colour2, 7);  // before 3.13 a tint's second colour is 7
            const auto* pic2 = static_cast<const LinkedPictureObject*>(ObjectOfItem(doc.get(), p, 10));
            ASSERT_NE(pic2, nullptr);
            EXPECT_STREQ(pic2->path, L"Z:\\old.bmp");
            EXPECT_EQ(pic2->colourIndices[1], 4);
            const auto* to = static_cast<const TableObject*>(ObjectOfItem(doc.get(), p, 15));
            ASSERT_NE(to, nullptr);
            const Table* t = to->table;
            ASSERT_NE(t, nullptr);
            ASSERT_EQ(t->rowCount, 1);
            ASSERT_EQ(t->rows[0].cellCount, 2);
            EXPECT_EQ(t->rows[0].specifiedHeight, 240);
            EXPECT_EQ(t->rows[0].height, 200);
            const TableCell& c0 = t->rows[0].cells[0];
            if (version < 200) {
                // The table's borders became the cell's format; the margin
                // gave up the left line's width.
                const ObjectFormat& of = doc->objectFormats.items[c0.format];
                EXPECT_EQ(of.borders.left.width, 20);
                EXPECT_EQ(of.borders.left.colour, 5);
                EXPECT_EQ(of.borders.right.width, 10);  // the inner line
                // The margin was written as 47 and the left line is 20 wide, so 27 is left and the
                // text keeps its distance from the edge.
                EXPECT_EQ(c0.margins[0], 27);
            } else {
                EXPECT_EQ(c0.margins[0], 47);
            }
            // The nested one-cell table is spread in place: its cell's story
            // is the outer cell's now.
            const TableCell& c1 = t->rows[0].cells[1];
            ASSERT_EQ(c1.flags & kCellKindMask, kCellHoldsStory);
            // The story has moved up from the nested table, so its owner must be the outer table
            // now; a link to the old one would point to a table that is gone.
            EXPECT_EQ(c1.story->owner, t);
            EXPECT_EQ(c1.story->first->text[0], L'c');
        }
    }
}

TEST_F(NativeObjects, IndirectObjectsFramesOfSectionsNotesAndKeptObjects) {
    // The object stands elsewhere; reading goes on behind its offset.
    InlineLineObject line = Make<InlineLineObject>(kObjectLine);
    line.lineWidth = 77;
    // Text that refers to an object by offset has the offset in place of the object's record. The
    // record at that offset is expected without its leading byte, so it is cut off here.
    std::string record = NativeObjectRecord(&line, 315, false, {}).substr(1);  // without the indirect byte
    // Put the record first in the file's data (as a record never read) so
    // that its offset is known.
    NativeFileSpec probe;
    // The probe is built only to measure. Its last record has no data, so the file ends with the
    // object's record and its size less the record's length gives the offset. This holds for the
    // real file only while the data ahead of the record there has the same length; another record
    // in front would need one here too.
    probe.records.push_back({17, 2, NativeBytes(false).U16(0).Bytes()});
    probe.records.push_back({29, 0, record});
    probe.records.push_back({4, 0, ""});
    uint32_t at = uint32_t(BuildNativeFile(probe).size() - record.size());
    NativeParagraph para;
    para.flags = kParaObject;
    para.text = kOneItem;
    para.objects = {NativeIndirectObject(at, false)};
    // The run gives the reader something to find behind the offset. If it went on from the end of
    // the distant record instead of from the offset field, the value 2 would not come back.
    para.runs = {{1, 2, 3}};
    int32_t result = 0;
    DocPtr doc(LoadNativeTestFile(scratch.File(L"indirect.qld"), 315, false,
                                  {{29, 0, record}, {4, 0, NativeBodyText({para}, 315, false, false, false, 0)}}, &result));
    ASSERT_EQ(result, 1);
    const auto* got = static_cast<const InlineLineObject*>(GetParagraphObject(doc.get(), doc->body.first));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->lineWidth, 77);
    EXPECT_EQ(doc->body.first->runs[0].x, 2);  // the runs behind the offset field

    // A section's set with a header and a footer frame; a note mark with
    // its note; a tracked change that keeps an object.
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped);
        // The flag kObjectHeaderFrame replaces kObjectInText, as this frame is reached through a
        // section's frame set and not through an item in the text.
        FrameObject header = Make<FrameObject>(kObjectFrame, kObjectHeaderFrame);
        NativeParagraph inHeader;
        inHeader.text = {L'h'};
        NativeObjectParts headerParts;
        headerParts.story = NativeBodyText({inHeader}, 315, swapped, false, false, 0);
        std::string frames = NativeObjectRecord(&header, 315, swapped, headerParts);
        Section s;
        memset(&s, 0, sizeof s);
        // The two true values announce a header and a footer. Their object records follow the
        // sections directly, header first, which is why the same frame record is appended twice.
        NativeFrameSet set{{}, {}, 0, 0, true, true, 0};
        std::string sections = NativeSections({{&s, {set}}}, 315, swapped) + frames + frames;
        // The note mark: type 10, reference flag set, the mark's offset at payload unit 5.
        FrameObject note = Make<FrameObject>(kObjectFrame, kObjectNote);
        NativeObjectParts noteParts;
        noteParts.story = headerParts.story;
        std::vector<uint16_t> mark = {3, 8, 10, 1, 0, 0, 0, 0, 3, 0, 0, 255, 8, 3};
        const uint8_t switches[3] = {1, 1, 0};
        // The settings are all zero because only the revision matters to this part of the test.
        const int32_t settings[9] = {};
        NativeRevision kept;
        // A revision of this type with its payload flag set keeps a whole object. The object's
        // record stands right behind the tracking data, and the reader must go on into it to fill
        // keptValue.
        kept.type = kRevisionObject;
        kept.payload = true;
        std::string tracking = NativeChangeTracking(switches, settings, {kept}, swapped) +
                               NativeObjectRecord(&line, 315, swapped, {});
        int32_t r2 = 0;
        DocPtr d2 = LoadBody(315, swapped, 0x0002, mark, {NativeObjectRecord(&note, 315, swapped, noteParts)}, &r2,
                             {{10, 1, sections}, {45, 0, tracking}});
        ASSERT_EQ(r2, 1);
        const Section& got2 = d2->sections.items[0];
        ASSERT_EQ(got2.frameSetCount, 1);
        ASSERT_NE(got2.frameSets[0].header, nullptr);
        ASSERT_NE(got2.frameSets[0].footer, nullptr);
        EXPECT_EQ(static_cast<const FrameObject*>(got2.frameSets[0].footer)->story->first->text[0], L'h');
        const Paragraph* p = d2->body.first;
        // In a note mark the handle stands at unit 4, not at unit 2 as in an ordinary item, so
        // ObjectOfItem cannot be used. The mark is the first thing in the paragraph, which makes
        // its units the paragraph's offsets.
        const InlineObject* n = ObjectFromHandle(d2.get(), HandleAt(p->text + 4));
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->flags & kObjectNote, kObjectNote);
        EXPECT_EQ(n->anchorOffset, 8);  // the mark's text in the record
        const Revision* rev = GetRevision(d2.get(), 1);
        ASSERT_NE(rev, nullptr);
        ASSERT_NE(rev->keptValue, nullptr);
        EXPECT_EQ(static_cast<const InlineLineObject*>(rev->keptValue)->lineWidth, 77);
    }
    // With repair bit 0x02 the note is not read and the mark keeps no note.
    SetRepairOptions(0x02);
    std::vector<uint16_t> mark = {3, 8, 10, 1, 0, 0, 0, 0, 3, 0, 0, 255, 8, 3};
    DocPtr d3 = LoadBody(315, false, 0x0002, mark, {}, &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(ObjectFromHandle(d3.get(), HandleAt(d3->body.first->text + 4)), nullptr);
}

TEST_F(NativeObjects, GroupChildrenThatFailAreDroppedOnlyWhenAsked) {
    InlineLineObject line = Make<InlineLineObject>(kObjectLine, 0);
    // Type 12 stands for a child that cannot be read. It is placed between two good lines so that
    // the test also shows whether reading finds its way to the child behind it.
    InlineObject broken = Make<InlineObject>(12, 0);
    InlineGroupObject group = Make<InlineGroupObject>(kObjectGroup);
    NativeObjectParts parts;
    parts.children = {NativeObjectRecord(&line, 315, false, {}), NativeObjectRecord(&broken, 315, false, {}),
                      NativeObjectRecord(&line, 315, false, {})};
    std::string record = NativeObjectRecord(&group, 315, false, parts);
    int32_t result = 0;
    DocPtr doc = LoadBody(315, false, kParaObject, kOneItem, {record}, &result);
    // The document is not touched here, since the load has failed; only the result is checked
    // before the same record is loaded again with the repair option.
    EXPECT_EQ(result, 0);
    // With repair bit 0x01 the type-12 child is dropped; it had no body, so
    // the next child is read where it stands.
    SetRepairOptions(0x01);
    doc = LoadBody(315, false, kParaObject, kOneItem, {record}, &result);
    ASSERT_EQ(result, 1);
    const auto* g = static_cast<const InlineGroupObject*>(GetParagraphObject(doc.get(), doc->body.first));
    ASSERT_NE(g, nullptr);
    // Three children were written and the broken one is left out, so the count is 2. It must match
    // the children really kept, not the number in the record.
    EXPECT_EQ(g->childCount, 2);
}

}  // namespace

#include "docstruct/bookmark.h"
#include "docstruct/note.h"

namespace {

// Bookmarks and notes are stored in two places, a table or object record and a field in the text.
// Loading has to join the two, and the test follows one bookmark and one note through that step,
// with a second bookmark that has no field.
TEST_F(NativeObjects, BookmarksAndNotesFindTheirPlaces) {
    for (bool swapped : {false, true}) {
        SCOPED_TRACE(swapped);
        std::vector<Bookmark> entries(2);
        memset(entries.data(), 0, entries.size() * sizeof(Bookmark));
        entries[0].number = 40;
        entries[0].paragraphIndex = 0;
        entries[1].number = 9;
        entries[1].flags = kBookmarkHidden;
        uint16_t record[kBookmarkFieldUnits];
        int length = kBookmarkFieldUnits;
        ASSERT_EQ(MakeBookmarkField(record, &length, 40, L"here"), 1);
        // The field is tied to its table entry by this index, here entry 0. The constant counts
        // bytes and the record is made of 16-bit units, so it is halved.
        record[kBookmarkIndexByte / 2] = 0;
        // A note mark in list slot 0 of a list of one.
        std::vector<uint16_t> mark(kNoteMarkFieldUnits, 0);
        mark[0] = 3;
        // The length leaves out six units of the field and is written again in the unit before the
        // last. Both copies must be changed together.
        mark[1] = kNoteMarkFieldUnits - 6;
        mark[2] = 10;
        mark[3] = 1;  // refers to its note
        mark[kNoteMarkFieldUnits - 3] = 255;
        mark[kNoteMarkFieldUnits - 2] = kNoteMarkFieldUnits - 6;
        mark[kNoteMarkFieldUnits - 1] = 3;
        std::vector<uint16_t> text = {L'a', L'b'};
        text.insert(text.end(), record, record + kBookmarkFieldUnits);
        text.insert(text.end(), mark.begin(), mark.end());
        FrameObject note = Make<FrameObject>(kObjectFrame, kObjectNote);
        NativeParagraph inNote;
        inNote.text = {L'n'};
        NativeObjectParts parts;
        parts.story = NativeBodyText({inNote}, 315, swapped, false, false, 0);
        NoteSettings settings{};
        int32_t result = 0;
        // The parameters 2 and 1 match the two bookmark entries and the one note place in the
        // other records.
        DocPtr doc = LoadBody(315, swapped, 0x0002, text, {NativeObjectRecord(&note, 315, swapped, parts)}, &result,
                              {{22, 2, NativeBookmarks(entries, swapped)}, {20, 1, NativeNoteSettings(settings, 315, swapped, 1)}});
        ASSERT_EQ(result, 1);
        ASSERT_EQ(doc->bookmarkCount, 2);
        const Bookmark* table = BookmarkTable(doc.get());
        EXPECT_EQ(table[0].paragraph, doc->body.first);
        EXPECT_EQ(table[0].story, &doc->body);
        // The letters a and b take offsets 0 and 1, so the bookmark's field, and with it the
        // bookmark, starts at 2.
        EXPECT_EQ(table[0].position, 2);
        EXPECT_EQ(table[1].paragraph, nullptr);  // no record names it
        EXPECT_EQ(table[1].flags, kBookmarkHidden);
        // The sequence must lie beyond the highest number in use. That is 40, so at least 41 is
        // needed, or the next new bookmark could repeat a number.
        EXPECT_GE(doc->bookmarkSequence, 41);
        ASSERT_EQ(PlacedNoteCount(doc.get()), 1);
        const InlineObject* placed = PlacedNoteAt(doc.get(), 0);
        ASSERT_NE(placed, nullptr);
        // The note's anchor is the sum of the two letters, the whole bookmark field and the place
        // of the text within the mark.
        EXPECT_EQ(placed->anchorOffset, 2 + kBookmarkFieldUnits + kNoteMarkTextUnit);
    }
}

}  // namespace

namespace {

// A table of `rows` rows of the given cell counts, kind 2, each cell with a
// story holding one character.
Table* NestedTable(Document* doc, const std::vector<int>& cells, wchar_t mark) {
    // The table starts with no columns, because each row gets its own number of cells below and
    // the rows may differ in length.
    Table* t = NewTable(doc, int(cells.size()), 0);
    t->kind = kTableNested;
    for (size_t r = 0; r < cells.size(); ++r) {
        AllocRowCells(doc, t, int(r), cells[r]);
        for (int c = 0; c < cells[r]; ++c) {
            Story* story = GetCellStory(doc, t, int(r), c, false, nullptr);
            ResizeParagraphText(story->first, 1);
            // The character tells where a cell came from: in a table marked a, row 2 and cell 1
            // give a plus 21. This stays unique as long as a row has no more than ten cells.
            story->first->text[0] = uint16_t(mark + r * 10 + c);
        }
    }
    return t;
}

// Puts a table into a cell in place of what is there. Old content is freed first, because the cell
// would otherwise lose its only link to it, and the flag bits outside the kind are kept. The
// nested table then belongs to outer, so the tests free outer alone.
void Nest(Table* outer, int row, int column, Table* nested) {
    TableCell& cell = outer->rows[row].cells[column];
    if (cell.flags & kCellKindMask) FreeCellContent(&cell);
    cell.nested = nested;
    cell.flags = uint16_t((cell.flags & ~kCellKindMask) | kCellHoldsTable);
    nested->owner = outer;
}

// Looks at the cells of this one table and does not go down into their stories. A table kept as an
// object in a cell therefore does not count as nested.
bool AnyNested(const Table* t) {
    for (int r = 0; r < t->rowCount; ++r)
        for (int c = 0; c < t->rows[r].cellCount; ++c)
            if ((t->rows[r].cells[c].flags & kCellKindMask) == kCellHoldsTable) return true;
    return false;
}

// Calls FlattenNestedTables directly on tables built in memory, so no file, version or byte order
// is involved and the plain TEST form is enough.
TEST(NativeFlatten, NestedTablesSpreadOverRowsOrStayAsObjects) {
    DocPtr doc(NewDocument(nullptr, 0));
    // Row 0: a story, two nested tables of 3 rows (2 and 1 cells) and one of 2.
    Table* outer = NewTable(doc.get(), 1, 4);
    outer->kind = kTableOfObject;
    outer->rows[0].specifiedHeight = 900;
    for (int c = 0; c < 4; ++c) outer->rows[0].cells[c].preferredWidth = 2000;
    GetCellStory(doc.get(), outer, 0, 0, false, nullptr);
    Nest(outer, 0, 1, NestedTable(doc.get(), {2, 2, 2}, L'a'));
    Nest(outer, 0, 2, NestedTable(doc.get(), {1, 1, 1}, L'A'));
    Nest(outer, 0, 3, NestedTable(doc.get(), {1, 1}, L'0'));
    FlattenNestedTables(doc.get(), outer);
    // The single row is split into three, the row count of the first two nested tables. The third
    // has two rows, which do not fit this split.
    ASSERT_EQ(outer->rowCount, 3);
    EXPECT_FALSE(AnyNested(outer));
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const TableRow& row = outer->rows[r];
        // The five cells are the story cell, two from the first nested table, one from the second
        // and one that holds the two-row table.
        ASSERT_EQ(row.cellCount, 5);
        // The specified height of 900 is shared out evenly over the three rows, which gives 300
        // each.
        EXPECT_EQ(row.specifiedHeight, 300);
        // The story cell spans the three rows.
        EXPECT_EQ(row.cells[0].flags & kCellMergeBits, r == 0 ? kCellMergeOrigin : kCellMerged);
        // The first nested table's two cells, then the second's one.
        EXPECT_EQ(row.cells[1].story->first->text[0], L'a' + r * 10);
        EXPECT_EQ(row.cells[2].story->first->text[0], L'a' + r * 10 + 1);
        // The outer cell was 2000 wide and the nested row has two cells, so each gets 1000.
        EXPECT_EQ(row.cells[1].preferredWidth, 1000);
        EXPECT_EQ(row.cells[3].story->first->text[0], L'A' + r * 10);
        EXPECT_EQ(row.cells[1].story->owner, outer);
    }
    // The two-row table stays whole, as a table object in its cell.
    const TableCell& kept = outer->rows[0].cells[4];
    // A table that stays whole has to be wrapped in an object paragraph, so the cell's kind
    // changes from table to story even though nothing was spread.
    ASSERT_EQ(kept.flags & kCellKindMask, kCellHoldsStory);
    const TableObject* object = GetParagraphTableObject(doc.get(), kept.story->first);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->table->rowCount, 2);
    // These tables were made for the test and hang on no paragraph of the document, so they are
    // freed here by hand, while the document still exists.
    FreeTable(outer);

    // Rows of 2 and 3 cells are never spread; a table nested twice ends
    // with nothing nested anywhere.
    outer = NewTable(doc.get(), 1, 2);
    Nest(outer, 0, 0, NestedTable(doc.get(), {2, 3}, L'a'));
    Table* middle = NestedTable(doc.get(), {1, 1}, L'm');
    // The one-cell table sits in the second row of the middle table, which itself sits in the
    // outer one. The inner level has to be dissolved as well, or the middle table's cells would
    // bring a nested table into outer.
    Nest(middle, 1, 0, NestedTable(doc.get(), {1}, L'x'));
    Nest(outer, 0, 1, middle);
    FlattenNestedTables(doc.get(), outer);
    EXPECT_FALSE(AnyNested(outer));
    const TableCell& uneven = outer->rows[0].cells[0];
    ASSERT_EQ(uneven.flags & kCellKindMask, kCellHoldsStory);
    ASSERT_NE(GetParagraphTableObject(doc.get(), uneven.story->first), nullptr);
    EXPECT_EQ(outer->rowCount, 2);  // the middle table's two rows
    FreeTable(outer);
}

}  // namespace

// An embedded OLE object keeps its place, margins and sizes; the storage
// image behind it is passed over, and the text after it is read on.
TEST_F(NativeObjects, EmbeddedOleObjectsKeepTheirPlaceAndPassOverTheirStorage) {
    // The fields behind the header are appended by hand, low byte first, so this test loads its
    // files in the unswapped order only.
    auto le16 = [](std::string& s, int v) { s += char(v & 0xFF), s += char((v >> 8) & 0xFF); };
    auto le32 = [&](std::string& s, uint32_t v) { le16(s, int(v & 0xFFFF)), le16(s, int(v >> 16)); };
    for (int version : {301, 315}) {
        SCOPED_TRACE(version);
        OleInlineObject ole = Make<OleInlineObject>(kObjectOle);
        std::string record = NativeObjectRecord(&ole, version, false, {});
        const std::string storage(37, 'S');
        // The wrap distances become 10, 20, 30 and 40. All four differ, so the size checks below
        // show which of them are taken from the width and which from the height.
        for (int k = 0; k < 4; ++k) le16(record, 10 * (k + 1));  // wrap distances
        for (int k = 0; k < 4; ++k) le16(record, 5);             // inner distances
        // From 302 on, 50 bytes of borders and shading and three 16-bit fields follow. Before that
        // it is a block of 52 bytes without a natural size.
        if (version >= 302) {
            record += std::string(42 + 8, '\0');  // border set and shading
            le16(record, 1234);                   // natural size
            le16(record, 567);
            le16(record, 1);  // trailing option
        } else {
            record += std::string(52, '\0');
        }
        // The length of the storage image stands directly before its bytes and is all the reader
        // has to find the end of the object by.
        le32(record, uint32_t(storage.size()));
        record += storage;
        int32_t result = 0;
        std::vector<uint16_t> text = {L'a'};
        for (uint16_t u : kOneItem) text.push_back(u);
        text.push_back(L'z');
        DocPtr doc = LoadBody(version, false, 0x0002, text, {record}, &result);
        ASSERT_TRUE(doc);
        EXPECT_EQ(result, 1);
        const Paragraph* p = doc->body.first;
        ASSERT_EQ(p->length, 7);
        // One letter, five units of the item and the closing letter make seven units. The z in its
        // place shows that the text around the object is complete.
        EXPECT_EQ(p->text[6], L'z');
        const auto* o = static_cast<const OleInlineObject*>(ObjectOfItem(doc.get(), p, 1));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->type, kObjectOle);
        // The object is not brought to life on loading; only its place and sizes are filled in.
        EXPECT_EQ(o->site, nullptr);
        EXPECT_EQ(o->wrapDistances[2], 30);
        // Wrap distances 0 and 2 and two inner distances of 5 come off the width, which leaves
        // 2950. Distances 1 and 3 and the other two inner ones come off the height, which leaves
        // 1430.
        EXPECT_EQ(o->displaySize[0], 3000 - 10 - 30 - 5 - 5);
        EXPECT_EQ(o->displaySize[1], 1500 - 20 - 40 - 5 - 5);
        // Without a stored natural size the display size takes its place, so version 301 gives
        // 2950 here.
        EXPECT_EQ(o->naturalSize[0], version >= 302 ? 1234 : o->displaySize[0]);
        EXPECT_TRUE(LoadMessages().empty());
    }
}
