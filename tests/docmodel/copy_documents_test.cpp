/*
 * Copies paragraphs, frames and whole stories, within one document and into another, and checks
 * what the copies refer to. A document's text and formats name fonts, formats, styles and lists by
 * table index, so a copy into another document is right when its indices lead to equal entries in
 * the target's own tables. The tests therefore follow an index to a name or size instead of
 * comparing numbers. Inline objects are named by handles in the text; the later tests check that a
 * copy gets its own object, and that object's anchor. Copied paragraphs belong to no story, so the
 * tests free them with the document they were copied into.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>

#include "docmodel/char_format.h"
#include "docmodel/copy_between_documents.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/para_format.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docmodel/text_frames.h"
#include "docstruct/revisions.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/owned_document.h"

namespace {


// A source document whose indices all differ from a new document's: extra
// fonts, formats, a style and a list style before the ones the text uses.
struct Source {
    DocPtr doc{NewDocument(nullptr, 0)};
    int font = 0, charFormat = 0, paraFormat = 0, style = 0, list = 0;
    Paragraph* para = nullptr;
    // The order matters, since each record stores indices returned by earlier calls: font, then
    // character format, then list, paragraph format and style. A new document has two fonts, so
    // the fillers push Courier New to index 4; the 333 entry likewise pushes the real character
    // format to 2.
    Source() {
        Document* d = doc.get();
        FindOrAddFont(d, L"Filler One");
        FindOrAddFont(d, L"Filler Two");
        font = FindOrAddFont(d, L"Courier New");
        CharFormat cf = d->charFormats.items[0];
        cf.westernSize = 333;
        FindOrAddCharFormat(d, &cf, 0);
        cf.westernFont = int16_t(font);
        cf.westernSize = 240;
        cf.insertionRevision = 1;
        charFormat = FindOrAddCharFormat(d, &cf, 0);
        list = AddNamedListStyle(d, L"Steps", 0);
        ParaFormat pf = d->paraFormats.items[0];
        pf.leftIndent = 720;
        pf.markFormat = int16_t(charFormat);
        pf.listStyle = int16_t(list);
        paraFormat = FindOrAddParaFormat(d, &pf, 0);
        ParagraphStyle s{};
        wcscpy(s.name, L"Quotation");
        s.paraFormat = int16_t(paraFormat);
        style = AddParagraphStyle(d, &s);
        // The second record names the first call's index as base and next style, so the copy also
        // meets links from one style to another.
        s.baseStyle = s.nextStyle = int16_t(style);
        style = AddParagraphStyle(d, &s);
        pf.paraStyle = int16_t(style);
        // Registered again because pf now names the style. The index stored in the style itself is
        // still that of the format without one.
        paraFormat = FindOrAddParaFormat(d, &pf, 0);
        // Each instruction takes four units with its value in the third. "ab" fills 0 and 1, the
        // instructions start at 2, 6 and 10, so the font is at 4, the character format at 8, the
        // revision at 12, and "cd" ends the text at length 16.
        para = AppendTestParagraph(
            d, &d->body,
            Concat({Units(L"ab"), FormatEscape(1, font), FormatEscape(0, charFormat), FormatEscape(23, 1), Units(L"cd")}),
            paraFormat);
    }
};

}  // namespace

TEST(CopyBetweenDocuments, RangeIntoAnEmptyDocumentKeepsEveryFormatByValue) {
    Source src;
    DocPtr target(NewDocument(nullptr, 0));
    Document* t = target.get();
    Paragraph* last = nullptr;
    // The same paragraph as first and last copies a range of one, for which the last copy reported
    // must be the copy returned.
    Paragraph* copy = CopyParagraphRange(t, src.doc.get(), src.para, src.para, &last, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(last, copy);
    EXPECT_EQ(copy->runCount, 0);  // layout rebuilds runs in another document

    const ParaFormat& pf = t->paraFormats.items[copy->paraFormat];
    EXPECT_EQ(pf.leftIndent, 720);
    // The index is checked before it is used on the table below.
    ASSERT_GE(pf.paraStyle, 0);
    EXPECT_STREQ(t->paraStyles.items[pf.paraStyle].name, L"Quotation");
    const CharFormat& mark = t->charFormats.items[pf.markFormat];
    EXPECT_STREQ(t->fonts.items[mark.westernFont].name, L"Courier New");
    EXPECT_EQ(mark.westernSize, 240);
    EXPECT_EQ(mark.insertionRevision, 0);  // revisions stay behind
    // Entry 0 is the one a new document already has, so a list that came across must lie above it.
    ASSERT_GT(pf.listStyle, 0);
    EXPECT_STREQ(t->listStyles.items[pf.listStyle]->name, L"Steps");

    // The instructions: font id 1, format id 0, revision id 23.
    ASSERT_EQ(copy->length, 16);
    // Unit 2 is still the start of the first instruction: values are rewritten in place and the
    // text keeps its length.
    EXPECT_EQ(copy->text[2], kEscFormat);
    EXPECT_STREQ(t->fonts.items[copy->text[4]].name, L"Courier New");
    const CharFormat& viaInstruction = t->charFormats.items[copy->text[8]];
    EXPECT_STREQ(t->fonts.items[viaInstruction.westernFont].name, L"Courier New");
    // The source has revision 1 here; 0 in the copy agrees with the mark format above.
    EXPECT_EQ(copy->text[12], 0);
    FreeParagraphChain(t, copy);
}

// Instructions whose values are no indices keep them, negative ones too
// (a lowered shift): the paragraph is copied, not refused.
TEST(CopyBetweenDocuments, InstructionValuesThatAreNoIndicesStay) {
    DocPtr source(NewDocument(nullptr, 0));
    DocPtr target(NewDocument(nullptr, 0));
    Paragraph* para = AppendTestParagraph(
        source.get(), &source->body,
        Concat({Units(L"H"), FormatEscape(6, uint16_t(-27)), FormatEscape(7, 80), Units(L"2"), FormatEscape(6, 0),
                Units(L"O")}));
    // The caller may pass null when it has no use for the last copy.
    Paragraph* copy = CopyParagraphRange(target.get(), source.get(), para, para, nullptr, 0);
    ASSERT_NE(copy, nullptr);
    // "H" is unit 0, so the first value is unit 3. Units are unsigned and -27 is stored as 65509;
    // the cast gives the sign back.
    EXPECT_EQ(int16_t(copy->text[3]), -27);
    EXPECT_EQ(copy->text[7], 80);
    FreeParagraphChain(target.get(), copy);
}

TEST(CopyBetweenDocuments, WithinOneDocumentIndicesAndRunsStay) {
    Source src;
    Document* d = src.doc.get();
    // A run made by hand, since no layout has run here; it shows that runs are kept when source
    // and target are the same document.
    src.para->runCount = 1;
    src.para->runs[0].length = 2;
    Paragraph* copy = CopyParagraph(d, d, src.para, kCopyShareSections);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->paraFormat, src.para->paraFormat);
    EXPECT_EQ(copy->runCount, 1);
    EXPECT_EQ(copy->text[12], 1);  // revision values stay in their document
    FreeParagraph(d, copy);
    // The made-up run is taken away before the document is freed.
    src.para->runCount = 0;
}

TEST(CopyBetweenDocuments, NoteMarkObjectsAreNeverShared) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    InlineObject* field = NewInlineObject(d, 10, sizeof(InlineObject), 0);
    const uint32_t handle = RegisterObjectHandle(d, field);
    // The handle is split into two units, low half first: 0x00012345 would be stored as 0x2345,
    // 0x0001. The field's values start at unit 3, so the handle begins at unit 4.
    Paragraph* p = AppendTestParagraph(
        d, &d->body, FieldEscape(10, {1, uint16_t(handle), uint16_t(handle >> 16), 0}));
    p->flags |= kParaOwnsEscapes;
    // With options 0 the copy gets a new object under a handle of its own. With
    // kCopyShareNoteObjects it gets none, and the low byte of unit 3, which is 1 in the source,
    // becomes 0.
    for (uint32_t options : {0u, kCopyShareNoteObjects}) {
        Paragraph* copy = CopyParagraph(d, d, p, options);
        ASSERT_NE(copy, nullptr);
        const uint32_t copied = HandleAt(copy->text + 4);
        EXPECT_NE(copied, handle);
        if (options == 0) EXPECT_NE(ObjectFromHandle(d, copied), nullptr);
        else EXPECT_EQ(copy->text[3] & 0xFF, 0);  // the copy holds no object
        FreeParagraph(d, copy);
        // Checked after the copy is freed, because freeing a paragraph that still named the
        // source's handle could take the object with it.
        EXPECT_EQ(ObjectFromHandle(d, handle), field);  // the source's object lives on
    }
}

TEST(CopyBetweenDocuments, FrameCopiesItsStoryUnlessShared) {
    DocPtr doc(NewDocument(nullptr, 0));
    DocPtr other(NewDocument(nullptr, 0));
    Document* d = doc.get();
    FrameObject* frame = CreateFrameObject(d, nullptr, 0x4000, MakeFrameParaFormat(d, 0));
    ASSERT_NE(frame, nullptr);
    AppendTestParagraph(d, frame->story, Units(L"inside"));
    FrameObject* copy = CopyFrameObject(other.get(), d, frame, 0);
    ASSERT_NE(copy, nullptr);
    // A new frame story has two paragraphs, the empty one and the sentinel; the appended text
    // makes three.
    EXPECT_EQ(CountParagraphs(copy->story->first), 3);
    EXPECT_EQ(copy->story->doc, other.get());
    // A shared story is not copied: the new frame gets a fresh story of two paragraphs, and its
    // own flag is cleared.
    frame->storyShared = 1;
    FrameObject* empty = CopyFrameObject(other.get(), d, frame, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(CountParagraphs(empty->story->first), 2);
    EXPECT_EQ(empty->storyShared, 0);
}

// Copied objects are anchored in the copies that hold them, never in the
// source's paragraphs: a copied paragraph (in no story yet) and a copied
// story with a frame among its text.
TEST(CopyBetweenDocuments, CopiedObjectsAreAnchoredInTheirCopies) {
    DocPtr doc(NewDocument(nullptr, 0));
    DocPtr other(NewDocument(nullptr, 0));
    Document* d = doc.get();
    FrameObject* frame = CreateFrameObject(d, nullptr, 0x4000, MakeFrameParaFormat(d, 0));
    ASSERT_NE(frame, nullptr);
    Paragraph* holder = AppendTestParagraph(d, &d->body, Concat({Units(L"a"), ObjectEscape(RegisterObjectHandle(d, frame)), Units(L"b")}));
    holder->flags |= kParaOwnsEscapes;
    // The frame was put into the text by hand, so its anchor must be set by hand too.
    frame->anchorStory = &d->body;
    frame->anchorParagraph = holder;

    Paragraph* copy = CopyParagraph(other.get(), d, holder, 0);
    ASSERT_NE(copy, nullptr);
    // "a" is unit 0 and the object escape starts at 1, with the handle two units further on. That
    // start is also the anchor offset expected below.
    const InlineObject* copied = ObjectFromHandle(other.get(), HandleAt(copy->text + 1 + 2));
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, frame);
    EXPECT_EQ(copied->anchorParagraph, copy);
    EXPECT_EQ(copied->anchorStory, nullptr);
    EXPECT_EQ(copied->anchorOffset, 1);
    FreeParagraph(other.get(), copy);

    Story* story = CopyStory(other.get(), kStoryFrame, nullptr, d, &d->body, 1, 0);
    ASSERT_NE(story, nullptr);
    // The story is copied in order, so the holder's index in the body finds its counterpart in the
    // copy.
    Paragraph* inCopy = ParagraphAtIndex(story, IndexOfParagraph(&d->body, holder));
    ASSERT_NE(inCopy, nullptr);
    const InlineObject* again = ObjectFromHandle(other.get(), HandleAt(inCopy->text + 1 + 2));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->anchorStory, story);
    EXPECT_EQ(again->anchorParagraph, inCopy);
    EXPECT_EQ(frame->anchorParagraph, holder);  // the source keeps its own
    DeleteStory(story);
}
