// Inline objects of every type: created, copied into another document and
// freed; a copy lives on when its source is freed.
#include <gtest/gtest.h>

#include <cwchar>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "drawing/draw_object.h"
#include "ole/document_ole.h"
#include "ole/ole_object_site.h"
#include "tests/docstruct/table_test_support.h"
#include "tests/support/docmodel_fixtures.h"

namespace {

// Where a case gives the record parts of its own, copying has something to duplicate and freeing
// something to release. The caller owns the result and hands it to FreeInlineObject. A null from
// the frame or table maker is passed on, for the caller's ASSERT_TRUE to report.
InlineObject* MakeObject(Document* doc, int type) {
    switch (type) {
        case kObjectFrame: {
            FrameObject* f = CreateFrameObject(doc, nullptr, kObjectInText, 0);
            if (f) AppendTestParagraph(doc, f->story, Units(L"frame text"));
            return f;
        }
        case kObjectTable: {
            TableObject* t = CreateTableObject(doc, nullptr, 2, 2, nullptr);
            if (t) SetCellText(doc, t->table, 1, 1, L"cell");
            return t;
        }
        case kObjectHorizontalRule: return NewCheckBoxField(doc, 0);
        case kObjectCheckBox: {
            auto* c = static_cast<CheckBoxObject*>(NewInlineObject(doc, type, 0, kObjectInText));
            // Six units hold the five letters of "label" and the terminator that wcscpy writes.
            c->label = static_cast<wchar_t*>(AllocMem(6 * sizeof(wchar_t)));
            wcscpy(c->label, L"label");
            c->state = 1;
            return c;
        }
        case kObjectDropDown: {
            auto* d = static_cast<DropDownObject*>(NewInlineObject(doc, type, 0, kObjectInText));
            const wchar_t* entries[] = {L"one", L"two", L"three"};
            SetDropDownEntries(doc, d, entries, 3);
            d->selected = 2;
            return d;
        }
        case kObjectDrawing: {
            auto* d = static_cast<DrawingInlineObject*>(NewInlineObject(doc, type, 0, kObjectInText));
            auto* shape = new DrawObject(100);
            shape->SetName(L"Rectangle 1");
            // The shape and the record point at each other. The back link is what the lookup by
            // host item relies on, and freeing the record has to clear it, because the page can
            // keep the shape alive longer.
            shape->hostItem = d;
            AddDrawingObject(GetInlineDrawingPage(doc), shape);
            d->drawObject = shape;  // the record keeps the creation reference
            return d;
        }
        case kObjectOle: {
            auto* o = static_cast<OleInlineObject*>(NewInlineObject(doc, type, 0, 0));
            // A site without an object in the document's container.
            if (OleContainer* c = GetDocumentOleContainer(doc)) {
                // The site is linked into the container and carries the record as its data, so
                // record and site can find each other. Without a container the site field stays as
                // NewInlineObject left it.
                o->site = NewObjectSite();
                LinkObjectSite(c, o->site);
                SetObjectSiteData(o->site, o);
            }
            return o;
        }
        case kObjectGroup: {
            auto* g = static_cast<InlineGroupObject*>(NewInlineObject(doc, type, 0, 0));
            g->childCount = 3;
            // The child array comes from the document's pool, so it must be used with this
            // document only. The last child is built by a recursive call and may have a site of
            // its own, which makes freeing the group reach down into a child's parts.
            g->children = static_cast<InlineObject**>(PoolAlloc(doc->largePool, 3 * sizeof(InlineObject*)));
            g->children[0] = NewInlineObject(doc, kObjectLine, 0, 0);
            g->children[1] = nullptr;  // an empty slot
            g->children[2] = MakeObject(doc, kObjectOle);
            return g;
        }
        case kObjectLinkedPicture: {
            auto* p = static_cast<LinkedPictureObject*>(NewInlineObject(doc, type, 0, 0));
            // The block is never read here; it only gives the record something to release when it
            // is freed.
            p->filterPreferences = AllocMem(32);
            return p;
        }
        default: return NewInlineObject(doc, type, 0, 0);
    }
}

// What must equal between an object and its copy, by type, and that the
// copy owns its parts.
void ExpectIndependentCopy(Document* a, const InlineObject* source, Document* b, const InlineObject* copy) {
    // A failed ASSERT leaves this helper only, and the calling test goes on to its next statement.
    // The helper returns void because the fatal assertions need that.
    ASSERT_NE(copy, source);
    EXPECT_EQ(copy->type, source->type);
    switch (source->type) {
        case kObjectFrame: {
            auto* s = static_cast<const FrameObject*>(source);
            auto* c = static_cast<const FrameObject*>(copy);
            ASSERT_TRUE(c->story);
            EXPECT_NE(c->story, s->story);
            // The back pointers must name the copy and its document. If they still named the
            // source, they would dangle once the source is freed.
            EXPECT_EQ(c->story->owner, c);
            EXPECT_EQ(c->story->doc, b);
            wchar_t text[64];
            // The text was appended behind the paragraph the story already had, so it is found in
            // the second one.
            ExtractPlainText(c->story->first->next, text, 64);
            EXPECT_STREQ(text, L"frame text");
            break;
        }
        case kObjectTable: {
            auto* c = static_cast<const TableObject*>(copy);
            EXPECT_NE(c->table, static_cast<const TableObject*>(source)->table);
            EXPECT_EQ(c->table->owner, c);
            EXPECT_EQ(c->table->kind, kTableOfObject);
            // The copy has not been put into any text yet, so it must not take over an anchor from
            // its source.
            EXPECT_FALSE(c->anchorParagraph);
            EXPECT_EQ(CellText(b, c->table, 1, 1), L"cell");
            break;
        }
        case kObjectHorizontalRule: {
            auto* c = static_cast<const HorizontalRuleObject*>(copy);
            EXPECT_EQ(c->ruleFlags, 5);
            EXPECT_EQ(c->alignment, 2);
            EXPECT_EQ(c->ruleWidth, 100);
            EXPECT_EQ(c->ruleHeight, 17);
            EXPECT_EQ(c->colours[1], 14);  // a built-in colour keeps its index
            break;
        }
        case kObjectCheckBox: {
            auto* c = static_cast<const CheckBoxObject*>(copy);
            EXPECT_NE(c->label, static_cast<const CheckBoxObject*>(source)->label);
            EXPECT_STREQ(c->label, L"label");
            EXPECT_EQ(c->state, 1);
            break;
        }
        case kObjectDropDown: {
            auto* c = static_cast<const DropDownObject*>(copy);
            EXPECT_NE(c->entries, static_cast<const DropDownObject*>(source)->entries);
            ASSERT_EQ(c->entryCount, 3);
            // The entries lie in one block, each with its terminator: "one" takes units 0 to 3 and
            // "two" 4 to 7, so the third starts at 8.
            EXPECT_STREQ(c->entries + 8, L"three");
            EXPECT_EQ(c->selected, 2);
            break;
        }
        case kObjectDrawing: {
            auto* c = static_cast<const DrawingInlineObject*>(copy);
            ASSERT_TRUE(c->drawObject);
            EXPECT_NE(c->drawObject, static_cast<const DrawingInlineObject*>(source)->drawObject);
            EXPECT_EQ(c->drawObject->hostItem, copy);
            // The copied shape must be on the target document's own drawing page and be found
            // there under the copy, not under the source record.
            EXPECT_EQ(FindObjectByHostItem(b->inlineDrawingPage, copy), c->drawObject);
            wchar_t name[8];
            c->drawObject->CopyName(name, 8);
            EXPECT_STREQ(name, L"Rectang");  // capacity - 1 characters
            break;
        }
        default: break;
    }
    (void)a;
}

}  // namespace

TEST(InlineObjects, EveryTypeIsCreatedCopiedAndFreed) {
    DocumentPtr a = MakeTestDocument();
    DocumentPtr b = MakeTestDocument();
    const int copied[] = {kObjectFrame, kObjectTable, kObjectHorizontalRule, kObjectCheckBox, kObjectDropDown,
                          kObjectDrawing};
    // The same two documents serve all types in turn, so what one round leaves behind is still
    // there in the next. SCOPED_TRACE adds the type number to a failure message.
    for (int type : copied) {
        SCOPED_TRACE(type);
        InlineObject* source = MakeObject(a.get(), type);
        ASSERT_TRUE(source);
        InlineObject* copy = CopyInlineObject(b.get(), a.get(), source, 0);
        ASSERT_TRUE(copy);
        ExpectIndependentCopy(a.get(), source, b.get(), copy);
        // Within one document too.
        InlineObject* local = CopyInlineObject(a.get(), a.get(), source, 0);
        ASSERT_TRUE(local);
        FreeInlineObject(a.get(), source);
        // The copies are whole after their source is gone.
        ExpectIndependentCopy(a.get(), local, b.get(), copy);
        FreeInlineObject(b.get(), copy);
        FreeInlineObject(a.get(), local);
    }
    // Legacy kinds are not copied; freeing them releases what they own,
    // groups recursively over empty slots.
    for (int type : {kObjectLinkedPicture, kObjectLine, kObjectRectangle, kObjectEllipse, kObjectGroup, kObjectOle}) {
        SCOPED_TRACE(type);
        InlineObject* source = MakeObject(a.get(), type);
        ASSERT_TRUE(source);
        // A refused copy is a null result, so there is nothing to free in the target document.
        EXPECT_FALSE(CopyInlineObject(b.get(), a.get(), source, 0));
        FreeInlineObject(a.get(), source);
    }
    // Freeing null must do nothing, and a type number without a record has size 0.
    FreeInlineObject(a.get(), nullptr);
    EXPECT_EQ(InlineObjectSize(12), 0);
}

TEST(InlineObjects, SharedFrameStoryIsLeftAlone) {
    DocumentPtr doc = MakeTestDocument();
    FrameObject* owner = CreateFrameObject(doc.get(), nullptr, 0, 0);
    FrameObject* linked = CreateFrameObject(doc.get(), nullptr, 0, 0);
    ASSERT_TRUE(owner && linked);
    // The linked frame's own story goes first, since overwriting the pointer would lose it. From
    // then on both frames name one story, and storyShared tells the freeing code that this frame
    // does not own it.
    DeleteStory(linked->story);
    linked->story = owner->story;
    linked->storyShared = 1;
    FreeInlineObject(doc.get(), linked);
    // Reading and then extending the story shows that it outlived the linked frame. The owner is
    // freed last and takes the story with it.
    ASSERT_TRUE(owner->story->first);
    AppendTestParagraph(doc.get(), owner->story, Units(L"still here"));
    FreeInlineObject(doc.get(), owner);
}

TEST(InlineObjects, DrawingObjectReferencesFollowTheRecords) {
    DocumentPtr a = MakeTestDocument();
    auto* source = static_cast<DrawingInlineObject*>(MakeObject(a.get(), kObjectDrawing));
    DrawObject* shape = source->drawObject;
    EXPECT_EQ(shape->RefCount(), 2);  // the record and the page
    FreeInlineObject(a.get(), source);
    // The record gave up its reference and the page still holds one, so the shape can be read here
    // after its record is gone.
    EXPECT_EQ(shape->RefCount(), 1);
    EXPECT_FALSE(shape->hostItem);
}

TEST(InlineObjects, ShownByViewModeAndOptions) {
    DocumentPtr doc = MakeTestDocument();
    InlineObject* object = NewInlineObject(doc.get(), kObjectLine, 0, 0);
    // With both flags set the object starts out hidden for either value of the last argument.
    // Option bit 0x1000 brings it back for false only, and 0x2000 does the same for true.
    object->displayFlags = kObjectNotShown | kObjectNotPrinted;
    EXPECT_EQ(IsObjectShown(doc.get(), object, false), 0);
    EXPECT_EQ(IsObjectShown(doc.get(), object, true), 0);
    doc->optionsA |= 0x1000;
    EXPECT_EQ(IsObjectShown(doc.get(), object, false), 1);
    EXPECT_EQ(IsObjectShown(doc.get(), object, true), 0);
    doc->optionsA |= 0x2000;
    EXPECT_EQ(IsObjectShown(doc.get(), object, true), 1);
    // View mode 2 hides the object although both option bits are still set. Marking it as standing
    // in the text shows it again, so the order of these steps matters: each builds on the state
    // before.
    doc->viewMode = 2;
    EXPECT_EQ(IsObjectShown(doc.get(), object, false), 0);
    object->flags |= kObjectInText;
    EXPECT_EQ(IsObjectShown(doc.get(), object, false), 1);
    FreeInlineObject(doc.get(), object);
}
