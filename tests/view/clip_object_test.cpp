// A selected inline object on the clipboard: copied and pasted back as an
// object of its own, cut and deleted as one undo step, kept and marked
// deleted under change tracking; and the drawing layer made current for
// objects placed from the text.
#include <gtest/gtest.h>

#include <cstring>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/undo_records.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "docstruct/view_selection.h"
#include "docmodel/text_frames.h"
#include "shapes/frame_object_shapes.h"
#include "drawing/object_mode.h"
#include "base/int_math.h"
#include "docmodel/section.h"
#include "shell/document_activation.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/document_loading.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/editing_host.h"
#include "tests/view/clip_test_support.h"
#include "tests/view/view_window_fixture.h"
#include "view/clip_drawing_layer.h"
#include "view/clipboard_state.h"
#include "view/clipboard_text.h"
#include "view/format_selection.h"
#include "view/object_clip.h"
#include "view/paste_text.h"
#include "view/view_objects.h"
#include "view/view_cursor.h"
#include "view/view_record.h"
#include "drawing/edit/drawing_clipboard.h"
#include "drawing/host/drawing_host.h"
#include "drawing/objects/drawing_page.h"
#include "base/memory_stream.h"
#include "officedrawing/drawing_reader.h"
#include "officedrawing/drawing_writer.h"

namespace {

// The objects whose items stand in the paragraph, in order.
std::vector<InlineObject*> ObjectsIn(Document* doc, const Paragraph* p) {
    std::vector<InlineObject*> out;
    for (int i = 0; i + kObjectEscUnits <= p->length;) {
        if (p->text[i] == kEscObject) out.push_back(ObjectFromHandle(doc, HandleAt(p->text + i + 2)));
        const int n = EscapeUnitsAt(p->text, i);
        i += n > 0 ? n : 1;
    }
    return out;
}

}  // namespace

TEST(ClipObject, CopyPasteCutAndDeleteOfASelectedObject) {
    ClipTestLock lock;
    Document* doc = NewDocument(nullptr, 0);
    InlineObject* box = NewInlineObject(doc, kObjectCheckBox, 0, kObjectInText);
    AppendTestParagraph(doc, &doc->body, Concat({Units(L"ab"), ObjectEscape(RegisterObjectHandle(doc, box)), Units(L"cd")}));
    AppendTestParagraph(doc, &doc->body, Units(L"second"));
    DropLeadingEmptyParagraph(doc);
    ViewWindowFixture f(doc, 500, 300);
    UndoHistoryGuard undoGuard{doc};
    View* view = f.view();
    ASSERT_TRUE(view);
    Paragraph* first = Nth(doc, 0);
    Paragraph* second = Nth(doc, 1);
    box->anchorStory = &doc->body;
    box->anchorParagraph = first;
    ASSERT_EQ(SelectInlineObject(view, box), 1);

    // Copy: the clipboard holds an object of its own, announced to others.
    ASSERT_EQ(RunRow(view, 5702), 1);
    const ClipboardState* clip = GetClipboardState();
    ASSERT_EQ(clip->kind, kClipboardObject);
    EXPECT_NE(clip->data, box);
    EXPECT_TRUE(IsClipboardFormatAvailable(ProgramClipboardFormat()));
    EXPECT_EQ(ObjectsIn(doc, first), (std::vector<InlineObject*>{box}));

    // Paste at the start of the second paragraph: a new object, selected.
    Caret(view, second, 0);
    ASSERT_EQ(RunRow(view, 5703), 1);
    const std::vector<InlineObject*> pasted = ObjectsIn(doc, second);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_NE(pasted[0], box);
    EXPECT_EQ(pasted[0]->type, kObjectCheckBox);
    EXPECT_EQ(view->cursorKind, kCursorFrame);
    EXPECT_EQ(view->selectedFrame, pasted[0]);
    EXPECT_EQ(StoryTexts(&doc->body)[1], L"second");

    // Cut the original: its item leaves the text; undo brings it back.
    ASSERT_EQ(SelectInlineObject(view, box), 1);
    ASSERT_EQ(CopyOrCutSelectedObject(view, kClipCut), 1);
    EXPECT_TRUE(ObjectsIn(doc, Nth(doc, 0)).empty());
    EXPECT_EQ(StoryTexts(&doc->body)[0], L"abcd");
    EXPECT_EQ(GetClipboardState()->kind, kClipboardObject);
    ASSERT_EQ(RunUndoRedo(view, 1), 1);
    EXPECT_EQ(ObjectsIn(doc, Nth(doc, 0)).size(), 1u);

    // Delete under change tracking: the item stays, marked deleted, and
    // the clipboard keeps what it held.
    InlineObject* back = ObjectsIn(doc, Nth(doc, 0))[0];
    back->anchorStory = &doc->body;
    back->anchorParagraph = Nth(doc, 0);
    void* held = GetClipboardState()->data;
    doc->tracking.trackChanges = 1;
    ASSERT_EQ(SelectInlineObject(view, back), 1);
    ASSERT_EQ(CopyOrCutSelectedObject(view, kClipDelete), 1);
    doc->tracking.trackChanges = 0;
    EXPECT_EQ(ObjectsIn(doc, Nth(doc, 0)).size(), 1u);
    Paragraph* marked = Nth(doc, 0);
    int item = 0;
    while (item < marked->length && marked->text[item] != kEscObject) item += std::max(1, EscapeUnitsAt(marked->text, item));
    CharFormat atItem;
    ASSERT_GE(GetCharFormatAt(doc, marked, item, &atItem), 0);
    EXPECT_GT(atItem.deletionRevision, 0);
    EXPECT_EQ(GetClipboardState()->data, held);
    ReleaseClipboardData();
}

TEST(ClipObject, OutsidePageViewTheMainTextsLayerIsCurrent) {
    Document* doc = DocumentOf({L"one"});
    doc->objectLayer = NewDrawingPage();
    ViewWindowFixture f(doc, 400, 300);
    View* view = f.view();
    doc->viewMode = 0;
    view->drawingLayerSection = 3;
    ActivateVisibleDrawingLayer(view);
    EXPECT_EQ(view->drawingLayerSection, -1);
}

// A selected form field takes a character format as a whole; other
// objects are left alone.
TEST(ClipObject, FormFieldsTakeTheFormatOfTheirWholeText) {
    Document* doc = NewDocument(nullptr, 0);
    auto* list = static_cast<DropDownObject*>(NewInlineObject(doc, kObjectDropDown, 0, kObjectInText));
    InlineObject* rule = NewCheckBoxField(doc, 0);
    AppendTestParagraph(doc, &doc->body,
                        Concat({ObjectEscape(RegisterObjectHandle(doc, list)), ObjectEscape(RegisterObjectHandle(doc, rule))}));
    DropLeadingEmptyParagraph(doc);
    ViewWindowFixture f(doc, 400, 300);
    UndoHistoryGuard undoGuard{doc};
    View* view = f.view();
    list->anchorStory = rule->anchorStory = &doc->body;
    list->anchorParagraph = rule->anchorParagraph = Nth(doc, 0);
    ASSERT_EQ(SelectInlineObject(view, list), 1);
    ASSERT_EQ(ChangeSelectionCharFormat(view, kSetWeight, kWeightBold, 0), 1);
    ASSERT_GE(list->charFormat, 0);
    EXPECT_EQ(doc->charFormats.items[list->charFormat].attrFlags & kCharWeightBits, kWeightBold);
    const int formats = doc->charFormats.count;
    ASSERT_EQ(SelectInlineObject(view, rule), 1);
    EXPECT_EQ(ChangeSelectionCharFormat(view, kSetItalic, 1, 0), 1);
    EXPECT_EQ(doc->charFormats.count, formats);
}

namespace {

// A rectangle on the document's drawing layer with its host frame at the
// given size; the layer holds the shape.
FrameObject* AddLayerRectangle(Document* doc, const wchar_t* name, int32_t width, int32_t height) {
    if (!doc->objectLayer) doc->objectLayer = NewDrawingPage();
    const int32_t size[2] = {width, height};
    FrameObject* host = CreateFrameObject(doc, size, kObjectHostItem, 0);
    if (!host) return nullptr;
    host->x = 600;
    host->y = 900;
    host->width = width;
    host->height = height;
    DrawObject* shape = CreateDrawObject(kShapeRectangle, 0);
    if (!shape) return nullptr;
    shape->SetName(name);
    shape->hostItem = host;
    AddDrawingObject(doc->objectLayer, shape);
    shape->Release();  // the layer's reference keeps it
    return host;
}

void SelectOnLayer(View* view, InlineObject* host) {
    LayerSelection* s = GetViewLayerSelection(view);
    ASSERT_TRUE(s);
    s->selected = host;
    view->objectMode = host ? 1 : 0;
}

const DrawingPage* ClipboardPage() {
    const ClipboardState* c = GetClipboardState();
    return c->kind == kClipboardDrawingPage ? static_cast<const DrawingPage*>(c->data) : nullptr;
}

}  // namespace

// The document's drawings are shown, not changed: a drawing selected on
// the layer is copied whole (its host with it) and stays; the copy outlives
// its document and goes into text as an object of its own.
TEST(ClipObject, ALayerDrawingIsCopiedKeptAfterItsDocumentClosesAndPastedIntoText) {
    ClipTestLock lock;
    Document* target = DocumentOf({L"one", L"two"});
    ViewWindowFixture into(target, 500, 300);
    UndoHistoryGuard targetGuard{target};
    {
        Document* doc = DocumentOf({L"source"});
        FrameObject* host = AddLayerRectangle(doc, L"Box 1", 2400, 1200);
        ASSERT_TRUE(host);
        // The source has a view without a window: the program's frame
        // stays the clipboard's owner when the source closes.
        View* view = NewView(doc);
        ASSERT_TRUE(view);
        // Nothing selected: nothing is copied.
        SelectOnLayer(view, nullptr);
        view->objectMode = 1;
        EXPECT_EQ(CopyDrawingLayerSelection(view), 0);
        EXPECT_NE(GetClipboardState()->kind, kClipboardDrawingPage);

        SelectOnLayer(view, host);
        ASSERT_EQ(CopyOrCutSelection(view, kClipCopy), 1);
        const DrawingPage* page = ClipboardPage();
        ASSERT_TRUE(page);
        ASSERT_EQ(page->count, 1);
        const DrawObject* copy = page->objects[0];
        EXPECT_NE(copy, doc->objectLayer->objects[0]);
        EXPECT_EQ(copy->GetTypeCode(), kShapeRectangle);
        ASSERT_TRUE(copy->hostItem);
        EXPECT_NE(copy->hostItem, host) << "the copy has a host of its own";
        EXPECT_EQ(copy->hostItem->width, 2400);
        EXPECT_EQ(GetClipboardState()->document, doc);
        EXPECT_TRUE(IsClipboardFormatAvailable(ProgramClipboardFormat()));
        EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT)) << "drawings promise no text";
        ASSERT_EQ(doc->objectLayer->count, 1);
        EXPECT_EQ(doc->objectLayer->objects[0]->hostItem, host) << "the drawing stays as it was";
        FreeView(view);
        FreeDocument(doc);
    }
    // The source is closed: the clipboard holds copies in a document of
    // its own.
    const ClipboardState* clip = GetClipboardState();
    ASSERT_EQ(clip->kind, kClipboardDrawingPage);
    EXPECT_EQ(clip->ownsDocument, 1);
    const DrawingPage* kept = ClipboardPage();
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->count, 1);
    ASSERT_TRUE(kept->objects[0]->hostItem);
    EXPECT_EQ(kept->objects[0]->hostItem->height, 1200);

    // Pasted at a caret: an object of the text holding a copy of the
    // drawing at its size and name, selected; the clipboard keeps its own.
    View* view = into.view();
    Caret(view, Nth(target, 1), 0);
    ASSERT_EQ(PasteFromClipboard(view), 1);
    const std::vector<InlineObject*> pasted = ObjectsIn(target, Nth(target, 1));
    ASSERT_EQ(pasted.size(), 1u);
    ASSERT_EQ(pasted[0]->type, kObjectDrawing);
    const auto* object = static_cast<DrawingInlineObject*>(pasted[0]);
    ASSERT_TRUE(object->drawObject);
    EXPECT_NE(object->drawObject, kept->objects[0]);
    EXPECT_EQ(object->drawObject->GetTypeCode(), kShapeRectangle);
    EXPECT_EQ(object->drawObject->hostItem, pasted[0]);
    EXPECT_EQ(object->width, 2400);
    EXPECT_EQ(object->height, 1200);
    EXPECT_STREQ(object->name, L"Box 1");
    EXPECT_EQ(view->selectedFrame, pasted[0]);
    EXPECT_EQ(StoryTexts(&target->body)[1], L"two");
    EXPECT_EQ(ClipboardPage(), kept);
    // Undo takes the object out of the text again.
    ASSERT_EQ(RunUndoRedo(view, 1), 1);
    EXPECT_TRUE(ObjectsIn(target, Nth(target, 1)).empty());
    ReleaseClipboardData();
    EXPECT_EQ(GetClipboardState()->kind, kClipboardEmpty);
}

namespace {

// The drawing module's clipboard format with the Office Drawing stream
// reader and writer, as the program installs them, while the scope lives.
class ShapeFormatScope {
public:
    ShapeFormatScope() : savedServices(GetDrawingClipboardServices()), savedHost(HostCopySetup()) {
        DrawingClipboardServices& services = GetDrawingClipboardServices();
        services.writeDrawingStream = static_cast<int (*)(MemoryWriter*, const ObjectList*)>(WriteDrawingStream);
        services.readDrawingStream = dwParseWholeEscherStream;
        DrawingHostSetup setup = savedHost;
        format = RegisterClipboardFormatA("Office Drawing Shape Format");
        setup.shapeClipboardFormat = uint16_t(format);
        InstallDrawingHost(&setup);
    }
    ~ShapeFormatScope() {
        InstallDrawingHost(&savedHost);
        GetDrawingClipboardServices() = savedServices;
    }
    ShapeFormatScope(const ShapeFormatScope&) = delete;
    ShapeFormatScope& operator=(const ShapeFormatScope&) = delete;
    UINT format = 0;

private:
    DrawingClipboardServices savedServices;
    DrawingHostSetup savedHost;
};

// A rectangle standing in the text as a drawing object of the given size.
DrawingInlineObject* NewTextRectangle(Document* doc, int32_t width, int32_t height) {
    auto* object = static_cast<DrawingInlineObject*>(
        NewInlineObject(doc, kObjectDrawing, InlineObjectSize(kObjectDrawing), kObjectInText));
    DrawObject* shape = CreateDrawObject(kShapeRectangle, 0);
    if (!object || !shape) return nullptr;
    shape->SetBounds({0, 0, width, height});
    shape->SetName(L"Box 7");
    AddDrawingObject(GetInlineDrawingPage(doc), shape);  // the page's reference; the object keeps the first
    shape->hostItem = object;
    object->drawObject = shape;
    object->width = width;
    object->height = height;
    wcscpy(object->name, L"Box 7");
    return object;
}

}  // namespace

// A drawing of the text goes to other programs in the drawing module's
// format beside the program's own; the program pastes its own copy back,
// and an object comes into the text from that format alone, as another
// program's clipboard gives it.
TEST(ClipObject, ATextDrawingTravelsInTheShapeFormatToo) {
    ClipTestLock lock;
    ShapeFormatScope shapes;
    Document* doc = NewDocument(nullptr, 0);
    DrawingInlineObject* box = NewTextRectangle(doc, 2400, 1200);
    ASSERT_TRUE(box);
    AppendTestParagraph(doc, &doc->body, Concat({Units(L"ab"), ObjectEscape(RegisterObjectHandle(doc, box)), Units(L"cd")}));
    AppendTestParagraph(doc, &doc->body, Units(L"second"));
    AppendTestParagraph(doc, &doc->body, Units(L"third"));
    DropLeadingEmptyParagraph(doc);
    ViewWindowFixture f(doc, 500, 300);
    UndoHistoryGuard undoGuard{doc};
    View* view = f.view();
    ASSERT_TRUE(view);
    box->anchorStory = &doc->body;
    box->anchorParagraph = Nth(doc, 0);
    ASSERT_EQ(SelectInlineObject(view, box), 1);

    ASSERT_EQ(CopyOrCutSelectedObject(view, kClipCopy), 1);
    EXPECT_EQ(GetClipboardState()->kind, kClipboardObject);
    EXPECT_TRUE(IsClipboardFormatAvailable(shapes.format));
    EXPECT_TRUE(IsClipboardFormatAvailable(ProgramClipboardFormat()));

    // The program's own copy comes back.
    Caret(view, Nth(doc, 1), 0);
    ASSERT_EQ(PasteFromClipboard(view), 1);
    std::vector<InlineObject*> pasted = ObjectsIn(doc, Nth(doc, 1));
    ASSERT_EQ(pasted.size(), 1u);
    ASSERT_EQ(pasted[0]->type, kObjectDrawing);
    EXPECT_NE(static_cast<DrawingInlineObject*>(pasted[0])->drawObject, box->drawObject);

    // From the shape format: a rectangle of the size copied, with a
    // drawing of its own; nothing is left on the inline page from reading.
    const int onPage = GetInlineDrawingPage(doc)->count;
    InlineObject* read = InlineObjectFromClipboardDrawing(view, int(shapes.format));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->type, kObjectDrawing);
    const DrawObject* drawing = static_cast<DrawingInlineObject*>(read)->drawObject;
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->GetTypeCode(), kShapeRectangle);
    EXPECT_EQ(drawing->hostItem, read);
    EXPECT_NEAR(read->width, 2400, 2);
    EXPECT_NEAR(read->height, 1200, 2);
    EXPECT_EQ(GetInlineDrawingPage(doc)->count, onPage + 1) << "the object's drawing only";
    Caret(view, Nth(doc, 2), 0);
    ASSERT_EQ(PasteObjectAtCursor(view, read, 0), 1);
    pasted = ObjectsIn(doc, Nth(doc, 2));
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0], read);
    ReleaseClipboardData();
}

// A drawing copied in object mode reaches another program as the drawing
// module's shapes and as a picture of them; the program's own copy stays
// beside them.
TEST(ClipObject, ALayerDrawingReachesAnotherProgramAsShapesAndAPicture) {
    ClipTestLock lock;
    ShapeFormatScope shapes;
    Document* doc = DocumentOf({L"source"});
    FrameObject* host = AddLayerRectangle(doc, L"Box 1", 2400, 1200);
    ASSERT_TRUE(host);
    ViewWindowFixture f(doc, 500, 300);
    UndoHistoryGuard undoGuard{doc};
    SelectOnLayer(f.view(), host);
    ASSERT_EQ(CopyOrCutSelection(f.view(), kClipCopy), 1);
    ASSERT_TRUE(ClipboardPage());
    EXPECT_TRUE(IsClipboardFormatAvailable(ProgramClipboardFormat()));
    EXPECT_TRUE(IsClipboardFormatAvailable(shapes.format));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));

    SetEnvironmentVariableA("QLV_CLIPBOARD_FORMAT", "Office Drawing Shape Format");
    const std::string stream = ReadInSecondProcess(L"ViewClipboardReader.DISABLED_ReadsTheNamedFormat");
    SetEnvironmentVariableA("QLV_CLIPBOARD_FORMAT", "8");
    const std::string dib = ReadInSecondProcess(L"ViewClipboardReader.DISABLED_ReadsTheNamedFormat");
    SetEnvironmentVariableA("QLV_CLIPBOARD_FORMAT", nullptr);

    // The stream another program got is the drawing again.
    ASSERT_GT(stream.size(), 8u);
    ObjectList read;
    MemoryReader reader(reinterpret_cast<const uint8_t*>(stream.data()), int32_t(stream.size()));
    ASSERT_EQ(dwParseWholeEscherStream(&reader, int32_t(stream.size()), nullptr, &read) != 0, true);
    ASSERT_EQ(read.count, 1);
    const auto* shape = static_cast<const DrawObject*>(read.head->object);
    EXPECT_EQ(shape->GetTypeCode(), kShapeRectangle);
    RECT b;
    shape->GetBounds(&b);
    EXPECT_NEAR(b.right - b.left, 2400, 2);
    EXPECT_NEAR(b.bottom - b.top, 1200, 2);
    read.Destroy();
    // The picture is the drawing's size at the screen's 96 pixels an inch,
    // its outline taking a pixel or two more.
    ASSERT_GE(dib.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), sizeof header);
    EXPECT_EQ(header.biSize, sizeof(BITMAPINFOHEADER));
    EXPECT_NEAR(header.biWidth, 192, 3);
    EXPECT_NEAR(header.biHeight < 0 ? -header.biHeight : header.biHeight, 96, 3);
    ReleaseClipboardData();
}

// A text box of a Word file's header, selected in object mode and copied,
// reaches another program as shapes and as a picture of the box.
TEST(ClipObject, AHeaderTextBoxReachesAnotherProgram) {
    ClipTestLock lock;
    ShapeFormatScope shapes;
    ShippedTexts texts;
    Document* doc = LoadFileIntoNewDocument(CorpusPath(L"doc\\poi_test-fields.doc"));
    if (!doc) GTEST_SKIP() << "corpus file absent";
    ViewWindowFixture w(doc, 1000, 800);
    View* view = w.view();
    ASSERT_NE(view, nullptr);
    RunIdleLayout(view);
    ASSERT_GT(doc->pageCount, 0);
    const int section = doc->pages[0].section;
    ASSERT_GE(section, 0);
    DrawingPage* layer = doc->sections.items[section].objectLayer;
    ASSERT_NE(layer, nullptr);
    InlineObject* box = nullptr;
    for (int32_t i = 0; i < layer->count && !box; ++i) {
        InlineObject* host = layer->objects[i] ? layer->objects[i]->hostItem : nullptr;
        if (host && host->type == kObjectFrame && host->headerKind == 0 && host->width > 600) box = host;
    }
    ASSERT_NE(box, nullptr) << "no header text box";
    ASSERT_EQ(SetViewEditMode(view, kCommandObjectMode, false), 1);
    const int32_t wy = doc->pages[0].y + box->y + box->height / 2 - view->scrollY;
    const POINT p{LONG(MulDivRound(box->x + 300 - view->scrollX, 96, 1200)), LONG(MulDivRound(wy, 96, 1200))};
    SendMessageW(view->window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageW(view->window, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    ASSERT_EQ(view->selectedFrame, box);

    ASSERT_EQ(CopyOrCutSelection(view, kClipCopy), 1);
    EXPECT_TRUE(IsClipboardFormatAvailable(ProgramClipboardFormat()));
    EXPECT_TRUE(IsClipboardFormatAvailable(shapes.format));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    const DWORD copied = GetClipboardSequenceNumber();
    SetEnvironmentVariableA("QLV_CLIPBOARD_FORMAT", "Office Drawing Shape Format");
    const std::string stream = ReadInSecondProcess(L"ViewClipboardReader.DISABLED_ReadsTheNamedFormat");
    SetEnvironmentVariableA("QLV_CLIPBOARD_FORMAT", "8");
    const std::string dib = ReadInSecondProcess(L"ViewClipboardReader.DISABLED_ReadsTheNamedFormat");
    SetEnvironmentVariableA("QLV_CLIPBOARD_FORMAT", nullptr);
    ObjectList read;
    MemoryReader reader(reinterpret_cast<const uint8_t*>(stream.data()), int32_t(stream.size()));
    ASSERT_GT(stream.size(), 8u) << "clipboard changes: " << copied << " at the copy, " << GetClipboardSequenceNumber()
                                 << " now";
    ASSERT_NE(dwParseWholeEscherStream(&reader, int32_t(stream.size()), nullptr, &read), 0);
    EXPECT_EQ(read.count, 1);
    read.Destroy();
    ASSERT_GE(dib.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), sizeof header);
    EXPECT_NEAR(header.biWidth, MulDivRound(box->width, 96, 1200), 3);
    // A cut (where the document may be edited) takes the box off the
    // header's layer, not the main text's.
    EditingHostScope editing;
    const int32_t before = layer->count, mainBefore = doc->objectLayer ? doc->objectLayer->count : 0;
    doc->readOnly = 0;
    view->editingLocked = 0;
    ASSERT_EQ(CopyOrCutSelection(view, kClipCut), 1);
    EXPECT_EQ(layer->count, before - 1);
    EXPECT_EQ(doc->objectLayer ? doc->objectLayer->count : 0, mainBefore);
    EXPECT_TRUE(IsClipboardFormatAvailable(shapes.format));
    ReleaseClipboardData();
}
