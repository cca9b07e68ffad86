#include "view/clip_drawing_layer.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <new>

#include "base/int_math.h"
#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "docmodel/section.h"
#include "docmodel/text_frames.h"
#include "docmodel/undo_drawing.h"
#include "docstruct/inline_object.h"
#include "drawing/body_drawing_page.h"
#include "drawing/draw_object.h"
#include "drawing/edit/layer_editor.h"
#include "drawing/forms/form_controls.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/frame_drawing_flags.h"
#include "drawing/text_host/drawing_host_context.h"
#include "shapes/form_field_drawings.h"
#include "shapes/frame_object_shapes.h"
#include "shapes/frame_to_drawing.h"
#include "drawing/object_mode.h"
#include "shapes/text_box_shape.h"
#include "drawing/edit/drawing_clipboard.h"
#include "drawing/host/drawing_host.h"
#include "graphics/clipboard_buffer.h"
#include "graphics/colours.h"
#include "base/memory_stream.h"
#include "layout/drawing_object_picture.h"
#include "pictures/picture_record.h"
#include "layout/inline_sizing_objects.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "layout/text_box_layout.h"
#include "services/application_record.h"
#include "view/clipboard_state.h"
#include "wordformat/word6_drawing_output.h"
#include "view/clipboard_text.h"
#include "view/object_clip.h"
#include "view/view_cursor.h"
#include "view/view_caret_display.h"
#include "view/view_objects.h"
#include "view/view_scrolling.h"
#include "view/view_state.h"

namespace {

// Frames may grow this far when no section gives a page.
constexpr int32_t kNoSectionFrameSize = 4725;
constexpr uint8_t kRgbColourModel = 1;
// Host items painted over the text.
constexpr uint16_t kHostInFront = 0x8000;

struct HostCopy {
    Document* target;
    Document* source;
    bool failed;
};

// Gives a cloned object (and the members of a cloned group) copies of the
// host items it shares with its original.
int CopyHost(DrawObject* object, InlineObject* host, void* user) {
    auto* c = static_cast<HostCopy*>(user);
    InlineObject* copy = CopyInlineObject(c->target, c->source, host, 0);
    object->hostItem = copy;
    if (!copy) c->failed = true;
    return 1;
}

struct HostFree {
    Document* doc;
};

int FreeHost(DrawObject* object, InlineObject* host, void* user) {
    object->hostItem = nullptr;
    FreeInlineObject(static_cast<HostFree*>(user)->doc, host);
    return 1;
}

// A clone of the object with copies of its hosts on the page; null
// without memory (nothing is left on the page then).
DrawObject* AddCopy(DrawingPage* page, Document* target, Document* source, const DrawObject* object) {
    DrawObject* clone = AddCloneOf(page, object);
    if (!clone) return nullptr;
    HostCopy c{target, source, false};
    ForEachHostItemOf(clone, CopyHost, &c);
    if (c.failed) {
        HostFree f{target};
        ForEachHostItemOf(clone, FreeHost, &f);
        DeleteDrawingObject(page, clone);
        return nullptr;
    }
    return clone;
}

}  // namespace

DrawingPage* CopySelectedDrawingObjects(View* view, int mode) {
    if (!view || !view->document || mode == kClipDelete) return nullptr;
    // The current layer: the main text's or a section's header and footer
    // layer.
    LayerSelection* s = GetCurrentLayerSelection(view);
    if (!s || !s->layer || !s->selected) return nullptr;
    DrawObject* selected = FindObjectByHostItem(s->layer, s->selected);
    if (!selected) return nullptr;
    DrawingPage* page = NewDrawingPage();
    if (!page) return nullptr;
    if (!AddCopy(page, view->document, view->document, selected)) {
        DeleteDrawingPage(page);
        return nullptr;
    }
    return page;
}

void ReleaseDrawingObjectPage(Document* doc, DrawingPage* page) {
    if (!page) return;
    if (page->GetRefCount() <= 1 && doc) {
        HostFree f{doc};
        ForEachHostItem(page, FreeHost, &f);
    }
    DeleteDrawingPage(page);
}

int WriteDrawingPageFormats(HWND window, const DrawingPage* page) {
    if (!page || page->count <= 0) return 0;
    ObjectList list;
    for (int i = 0; i < page->count; ++i)
        if (page->objects[i]) AppendToObjectList(&list, page->objects[i], 0);
    MemoryWriter stream;
    const DrawingClipboardServices& services = GetDrawingClipboardServices();
    if (services.writeDrawingStream) services.writeDrawingStream(&stream, &list);
    PictureRecord* picture = RenderDrawObjectsPicture(page->objects, page->count, nullptr);
    HWND owner = App().frameWindow ? App().frameWindow : window;
    int written = 0;
    if (OpenClipboardWindow(owner)) {
        ClearClipboard();
        const uint8_t* bytes = nullptr;
        const int32_t n = stream.GetData(&bytes, 0);
        if (const UINT shapes = HostShapeClipboardFormat(); shapes && bytes && n > 0) {
            if (ClipboardBuffer* b = CreateClipboardBuffer(shapes)) {
                if (WriteClipboardBuffer(b, bytes, uint32_t(n)) == n && PutClipboardBuffer(b)) written = 1;
            }
        }
        // Programs that take no shapes get a picture of them.
        if (picture && PutPictureRecordOnClipboard(picture, 0, 0, 0)) written = 1;
        CloseClipboardWindow();
    }
    if (picture) DestroyPictureRecord(picture);
    return written;
}

int PutDrawingObjectsOnClipboard(Document* doc, DrawingPage* page) {
    if (!doc || !page || page->count <= 0) return 0;
    ReleaseClipboardData();
    page->AddRef();
    ClipboardState* c = GetClipboardState();
    c->kind = kClipboardDrawingPage;
    c->data = page;
    c->document = doc;
    c->ownsDocument = 0;
    // The drawing's own formats are on the clipboard already: the program's
    // format joins them.
    if (!AnnounceProgramFormat(App().frameWindow)) {
        ReleaseClipboardData();
        return 0;
    }
    return 1;
}

DrawingPage* CopyDrawingPageToDocument(Document* source, const DrawingPage* page, Document* target) {
    if (!page || !target) return nullptr;
    DrawingPage* copy = NewDrawingPage();
    if (!copy) return nullptr;
    for (int i = 0; i < page->count; ++i) {
        if (!page->objects[i] || AddCopy(copy, target, source, page->objects[i])) continue;
        ReleaseDrawingObjectPage(target, copy);
        return nullptr;
    }
    return copy;
}

namespace {

// The body paragraph an object of the body layer goes with: its anchor
// paragraph, or the first paragraph of the page it is fixed on (-1 when
// that page is not laid out or begins no paragraph).
int AnchorParagraphOf(Document* doc, const DrawObject* object) {
    const InlineObject* host = object->hostItem;
    if (!(host->placementFlags & kHostPageAnchored)) return std::max<int32_t>(host->placementParagraph, 0);
    const int page = host->placementParagraph;
    if (page < 0 || page >= doc->body.areaCount || !doc->body.areas[page].firstParagraph) return -1;
    return IndexOfParagraph(&doc->body, doc->body.areas[page].firstParagraph);
}

}  // namespace

DrawingPage* CopyDrawingsAnchoredInParagraphs(Document* doc, int first, int count, int toEnd) {
    const DrawingPage* layer = doc ? doc->objectLayer : nullptr;
    if (!layer || first < 0 || count <= 0) return nullptr;
    DrawingPage* page = nullptr;
    for (int i = 0; i < layer->count; ++i) {
        const DrawObject* object = layer->objects[i];
        const InlineObject* host = object ? object->hostItem : nullptr;
        // The boxes of first-page headers and footers stand in no body text.
        if (!host || (host->type == kObjectFrame && (AsFrame(host)->frameFlags & kFrameHeaderFooterBox))) continue;
        const int anchor = AnchorParagraphOf(doc, object);
        if (anchor < first || (anchor >= first + count && !toEnd)) continue;
        if (!page && !(page = NewDrawingPage())) return nullptr;
        DrawObject* copy = AddCopy(page, doc, doc, object);
        if (!copy) {
            ReleaseDrawingObjectPage(doc, page);
            return nullptr;
        }
        // The copy is anchored in the copied text: a page it was fixed on
        // is the page its paragraph begins.
        InlineObject* copied = copy->hostItem;
        copied->placementFlags &= ~kHostPageAnchored;
        copied->placementParagraph = std::min(anchor, first + count - 1) - first;
    }
    return page;
}

int AddDrawingPageToBodyLayer(Document* source, const DrawingPage* page, Document* target) {
    if (!page || page->count <= 0) return 1;
    DrawingPage* layer = BodyDrawingPage(target);
    if (!layer) return 0;
    for (int i = 0; i < page->count; ++i)
        if (page->objects[i] && !AddCopy(layer, target, source, page->objects[i])) return 0;
    return 1;
}

int CopyDrawingLayerSelection(View* view) {
    DrawingPage* page = CopySelectedDrawingObjects(view, kClipCopy);
    if (!page) return 0;
    WriteDrawingPageFormats(view->window, page);
    const int done = PutDrawingObjectsOnClipboard(view->document, page);
    // The clipboard holds its own reference when it took the page.
    ReleaseDrawingObjectPage(view->document, page);
    return done;
}

namespace {

// What a frame may grow to in the text: the text area of the cursor's page.
void AvailableFrameSize(View* view, int32_t* width, int32_t* height) {
    *width = *height = kNoSectionFrameSize;
    Document* doc = view->document;
    const int page = GetCursorPage(view);
    int section = page >= 0 && page < doc->pageCount ? doc->pages[page].section : -1;
    if (section < 0 && doc->sections.count > 0) section = 0;
    if (section < 0 || section >= doc->sections.count) return;
    const Section& s = doc->sections.items[section];
    *width = std::max<int32_t>(s.pageWidth - s.marginLeft - s.marginRight, 1);
    *height = std::max<int32_t>(s.pageHeight - s.marginTop - s.marginBottom, 1);
}

int16_t ColourIndexOf(COLORREF rgb) {
    const uint8_t value[4] = {GetRValue(rgb), GetGValue(rgb), GetBValue(rgb), 0};
    const int added = FindOrAddColour(kRgbColourModel, value, nullptr);
    return int16_t(added < 0 ? 0 : added + 1);
}

}  // namespace

int FrameFormatFromDrawing(Document* doc, const DrawObject* drawing, FrameObject* frame, int32_t availableWidth,
                           int32_t availableHeight) {
    if (!doc || !drawing || !frame) return -1;
    RECT box;
    drawing->GetBounds(&box);
    frame->maxWidth = availableWidth;
    frame->maxHeight = availableHeight;
    frame->width = box.right - box.left;
    frame->height = box.bottom - box.top;
    SelectDocumentColours(&doc->colours);
    ObjectFormat format;
    InitObjectFormat(&format);
    const FrameShape* shape = AsFrameShape(drawing);
    const auto* textBox = dynamic_cast<const TextBoxShape*>(drawing);
    frame->frameFlags = uint16_t(frame->frameFlags & ~(kFrameSizeAutoHeight | kFrameSizeAutoWidth));
    if (textBox && textBox->autoHeight) frame->frameFlags |= kFrameSizeAutoHeight;
    if (textBox && textBox->autoWidth == kTextBoxGrowsWide) frame->frameFlags |= kFrameSizeAutoWidth;
    if (shape) {
        int32_t outline = 0;
        if (shape->line.present) {
            BorderLine line{};
            line.colour = ColourIndexOf(shape->line.color);
            if (shape->line.lineCount == 2) {
                line.type = 2;
                line.width = int16_t(shape->line.lineWidths[0]);
                line.gap = int16_t(shape->line.lineGap);
                line.secondWidth = int16_t(shape->line.lineWidths[1]);
            } else {
                line.type = 1;
                line.width = int16_t(shape->line.width);
            }
            format.borders.top = format.borders.bottom = format.borders.left = format.borders.right = line;
            outline = GetBorderLineWidth(&line);
        }
        // The layer's box stood half the outline inside the frame's, and its
        // text that much further in: the frame gets its own size back.
        frame->width += outline;
        frame->height += outline;
        for (int i = 0; i < 4; ++i)
            frame->innerDistances[i] = int16_t(std::max<int32_t>(shape->textMargins[i] - outline / 2, 0));
        if (shape->fill.present) {
            Shading& s = format.shading;
            s.percent = s.percent2 = 100;
            s.colour1 = ColourIndexOf(shape->fill.color);
            s.colour2 = shape->fill.kind == kFillSolid ? s.colour1 : ColourIndexOf(shape->fill.color2);
            s.pattern = shape->fill.kind == kFillPattern ? 2 : 1;
        }
    }
    const int index = FindOrAddObjectFormat(doc, &format);
    if (index >= 0) frame->objectFormat = index;
    return index;
}

namespace {

// An object for the text made of the drawing (see InlineObjectFromDrawingList).
InlineObject* InlineObjectFromDrawing(View* view, Document* source, DrawObject* first) {
    Document* doc = view->document;
    RECT box;
    first->GetBounds(&box);
    const InlineObject* host = first->hostItem;
    if (host && host->type == kObjectFrame && (first->hostIsTextFrame || dynamic_cast<const TextBoxShape*>(first))) {
        // A text box: its frame, with its story, stands in the text, sized
        // and bordered as the drawing was.
        FrameObject* frame = CopyFrameObject(doc, source, AsFrame(host), 0);
        if (!frame) return nullptr;
        frame->flags = kObjectInText;
        frame->placementFlags = 0;
        frame->placementPage = 0;
        frame->placementParagraph = 0;
        frame->x = frame->y = 0;
        for (int32_t& v : frame->horizontalSpec) v = 0;
        for (int32_t& v : frame->verticalSpec) v = 0;
        frame->headerKind = 0;
        frame->headerSection = 0;
        frame->frameWidth = frame->frameHeight = 0;
        int32_t width, height;
        AvailableFrameSize(view, &width, &height);
        FrameFormatFromDrawing(doc, first, frame, width, height);
        return frame;
    }
    // Form controls become the form fields of the text.
    if (IsFormControlObject(first) && first->GetTypeCode() == kFormList) return DropDownFieldFromFormControl(doc, first);
    if (IsFormControlObject(first) && first->GetTypeCode() == kFormCheckBox) {
        InlineObject* field = TextFieldFromFormControl(doc, first);
        if (field) {
            first->CopyName(field->name, kObjectNameUnits);
            CopyDrawingFlagsToFrame(first, field);
        }
        return field;
    }
    auto* object = static_cast<DrawingInlineObject*>(
        NewInlineObject(doc, kObjectDrawing, InlineObjectSize(kObjectDrawing), kObjectInText));
    if (!object) return nullptr;
    DrawingPage* inlinePage = GetInlineDrawingPage(doc);
    DrawObject* clone = inlinePage ? AddCloneOf(inlinePage, first) : nullptr;
    if (!clone) {
        FreeInlineObject(doc, object);
        return nullptr;
    }
    clone->AddRef();  // the object's reference
    // Members of a group keep hosts of their own, copied into this
    // document; the object in the text is the drawing's own host.
    clone->hostItem = nullptr;
    HostCopy members{doc, source, false};
    ForEachHostItemOf(clone, CopyHost, &members);
    clone->bounds = box;
    clone->hostItem = object;
    clone->hostIsTextFrame = false;
    object->drawObject = clone;
    object->width = box.right - box.left;
    object->height = box.bottom - box.top;
    if (host)
        for (int i = 0; i < 4; ++i) object->wrapDistances[i] = host->wrapDistances[i];
    first->CopyName(object->name, kObjectNameUnits);
    CopyDrawingFlagsToFrame(first, object);
    return object;
}

}  // namespace

InlineObject* InlineObjectFromDrawingList(View* view, Document* source, const DrawingPage* page) {
    if (!view || !view->document || !page) return nullptr;
    DrawObject* first = nullptr;
    for (int i = 0; i < page->count && !first; ++i) first = page->objects[i];
    if (!first) return nullptr;
    return InlineObjectFromDrawing(view, source, first);
}

int CopyDrawingObjectToClipboard(View* view, DrawObject* drawing) {
    if (!view || !view->document || !drawing) return 0;
    Document* doc = view->document;
    DrawingPage* page = GetInlineDrawingPage(doc);
    if (!page) return 0;
    bool listed = false;
    for (int i = 0; i < page->count && !listed; ++i) listed = page->objects[i] == drawing;
    if (!listed) AddDrawingObject(page, drawing);
    DrawContext context;
    InitDrawContext(&context, view, doc, nullptr);
    return page->CopyObjectToClipboard(&context, drawing);
}

DrawObject* PasteFirstDrawingObject(View* view, int format) {
    if (!view || !view->document) return nullptr;
    Document* doc = view->document;
    DrawingPage* page = GetInlineDrawingPage(doc);
    if (!page) return nullptr;
    DrawContext context;
    InitDrawContext(&context, view, doc, nullptr);
    return page->PasteObject(&context, format);
}

InlineObject* InlineObjectFromClipboardDrawing(View* view, int format) {
    if (!view || !view->document || IsViewEditingLocked(view)) return nullptr;
    Document* doc = view->document;
    DrawObject* pasted = PasteFirstDrawingObject(view, format);
    if (!pasted) return nullptr;
    // The object for the text holds a copy of its own: the pasted drawing
    // and its hosts go again.
    InlineObject* object = InlineObjectFromDrawing(view, doc, pasted);
    HostFree f{doc};
    ForEachHostItemOf(pasted, FreeHost, &f);
    DeleteDrawingObject(GetInlineDrawingPage(doc), pasted);
    return object;
}

int PasteClipboardDrawing(View* view) {
    ClipboardState* c = GetClipboardState();
    if (!view || !view->document || c->kind != kClipboardDrawingPage || !c->document) return 0;
    InlineObject* object =
        InlineObjectFromDrawingList(view, c->document, static_cast<const DrawingPage*>(c->data));
    if (!object) return 0;
    return PasteObjectAtCursor(view, object, 0);
}

namespace {

// Where an object of this size goes on the layer: the page that shows most
// in the window (the cursor's outside the page views), centred across it and
// on the part of it that shows, inside the page.
struct LayerPlace {
    int page;
    int section;
    int32_t x, y;
};

bool FindLayerPlace(View* view, int32_t width, int32_t height, LayerPlace* out) {
    Document* doc = view->document;
    // While an edit waits for its relayout the pages may not be known yet:
    // the object goes to the first page then.
    int page = VisibleLayerPage(view);
    const bool shown = page >= 0;
    if (!shown) page = GetCursorPage(view);
    if (page < 0 || page >= doc->pageCount) page = 0;
    int section = page < doc->pageCount ? doc->pages[page].section : 0;
    if (section < 0 || section >= doc->sections.count) section = 0;
    out->page = page;
    out->section = section;
    out->x = out->y = 0;
    if (doc->sections.count <= 0) return true;
    const Section& s = doc->sections.items[section];
    int32_t x = (s.pageWidth - width) / 2;
    int32_t y = s.marginTop;
    if (shown && view->window) {
        RECT client = {};
        GetClientRect(view->window, &client);
        const int32_t middle = view->scrollY + ScaleSigned(client.bottom, view->scale, ViewDpiY()) / 2;
        y = middle - doc->pages[page].y - height / 2;
    }
    out->x = std::max<int32_t>(0, std::min<int32_t>(x, s.pageWidth - width));
    out->y = std::max<int32_t>(0, std::min<int32_t>(y, s.pageHeight - height));
    return true;
}

// The host stands on its page at an absolute place, as a dragged object does.
void SetHostPlace(InlineObject* host, const LayerPlace& at, int32_t width, int32_t height) {
    host->placementFlags = kHostPageAnchored;
    host->placementParagraph = at.page;
    host->placementPage = int16_t(at.page);
    host->headerSection = int16_t(at.section);
    host->horizontalSpec[0] = kAlignStart;
    host->horizontalSpec[1] = kRefPage;
    host->horizontalSpec[2] = at.x;
    host->verticalSpec[0] = kAlignStart;
    host->verticalSpec[1] = kRefPage;
    host->verticalSpec[2] = at.y;
    host->x = at.x;
    host->y = at.y;
    host->width = width;
    host->height = height;
    host->flags |= kHostInFront;
}

// A drawing made for the layer that did not get there: it and its hosts go.
void DropDrawing(Document* doc, DrawObject* drawing) {
    HostFree f{doc};
    ForEachHostItemOf(drawing, FreeHost, &f);
    drawing->Release();
}

// The drawing that stands for the object on the layer, with its host in
// the view's document; null when the object has none or without memory.
DrawObject* DrawingForObject(View* view, Document* source, const InlineObject* object, const LayerPlace& at) {
    Document* doc = view->document;
    if (object->type == kObjectFrame) {
        FrameObject* frame = CopyFrameObject(doc, source, AsFrame(object), 0);
        if (!frame) return nullptr;
        PlacementAnchor anchor{};
        anchor.paragraph = at.page;
        anchor.horizontalReference = anchor.verticalReference = kRefPage;
        anchor.x = at.x;
        anchor.y = at.y;
        anchor.width = object->width;
        anchor.height = object->height;
        anchor.section = int16_t(at.section);
        DrawObject* box = ConvertFrameToDrawing(doc, frame, &anchor, 0);
        if (!box) {
            FreeInlineObject(doc, frame);
            return nullptr;
        }
        if (FrameShape* shape = AsFrameShape(box)) shape->placement.anchor.flags = 0;
        SetHostPlace(frame, at, anchor.width, anchor.height);
        frame->x = anchor.x;
        frame->y = anchor.y;
        frame->horizontalSpec[2] = anchor.x;
        frame->verticalSpec[2] = anchor.y;
        frame->placementFlags |= kHostTextPending;
        return box;
    }
    int32_t width = object->width, height = object->height;
    DrawObject* clone = nullptr;
    if (object->type == kObjectDropDown || object->type == kObjectCheckBox) {
        // A form field becomes a control of its natural size.
        PlacementAnchor anchor{};
        anchor.width = width;
        anchor.height = height;
        clone = object->type == kObjectDropDown
                    ? CreateDropDownControl(doc, static_cast<const DropDownObject*>(object), &anchor)
                    : CreateCheckBoxControl(doc, static_cast<const CheckBoxObject*>(object), &anchor);
        if (anchor.width > 0 && anchor.height > 0) width = anchor.width, height = anchor.height;
    } else if (object->type == kObjectDrawing) {
        const DrawObject* drawing = static_cast<const DrawingInlineObject*>(object)->drawObject;
        clone = drawing ? drawing->Clone() : nullptr;
        if (clone) {
            // Members of a group keep hosts of their own, copied into this
            // document.
            clone->hostItem = nullptr;
            HostCopy members{doc, source, false};
            ForEachHostItemOf(clone, CopyHost, &members);
        }
    }
    if (!clone) return nullptr;
    const int32_t size[2] = {width, height};
    FrameObject* host = CreateFrameObject(doc, size, kObjectHostItem, 0);
    if (!host) {
        DropDrawing(doc, clone);
        return nullptr;
    }
    SetHostPlace(host, at, width, height);
    for (int i = 0; i < 4; ++i) host->wrapDistances[i] = object->wrapDistances[i];
    clone->hostItem = host;
    clone->hostIsTextFrame = false;
    clone->bounds = {at.x, at.y, at.x + width, at.y + height};
    clone->SetName(object->name);
    return clone;
}

// Adds the drawing to the body layer as one undo step and selects it there.
int PlaceDrawingObjectOnLayer(View* view, DrawObject* drawing, int name) {
    Document* doc = view->document;
    DrawingPage* layer = BodyDrawingPage(doc);
    auto* step = layer ? new (std::nothrow) LayerObjectUndo(name, layer, drawing, false) : nullptr;
    if (!step) return 0;
    step->AddRef();
    DrawUndoAction* done = step->Apply();
    step->Release(1);
    if (!done) return 0;
    const int recorded = RecordDrawingUndo(view, done, name);
    done->Release(1);
    if (!recorded) {
        DeleteDrawingObject(layer, drawing);
        return 0;
    }
    if (TextBoxFrame(drawing)) {
        LayOutObjectTextBoxes(doc, drawing, kNoAnchorOrder);
        drawing->hostItem->placementFlags &= ~kHostTextPending;
    }
    SelectLayerObject(view, GetViewLayerSelection(view), drawing);
    SetDocumentModified(doc);
    view->updateFlags |= kViewRelayout;
    if (view->window) InvalidateRect(view->window, nullptr, FALSE);
    return 1;
}

}  // namespace

int PlaceInlineObjectOnLayer(View* view, Document* source, const InlineObject* object) {
    if (!view || !view->document || !object || IsViewEditingLocked(view)) return 0;
    // Header and footer objects are edited on their own layer, which takes
    // no objects from the text.
    ActivateVisibleDrawingLayer(view);
    if (view->drawingLayerSection >= 0) return 0;
    LayerPlace at;
    if (!FindLayerPlace(view, object->width, object->height, &at)) return 0;
    DrawObject* drawing = DrawingForObject(view, source ? source : view->document, object, at);
    if (!drawing) return 0;
    const int placed = PlaceDrawingObjectOnLayer(view, drawing, kUndoNameObjectPaste);
    if (!placed) DropDrawing(view->document, drawing);
    else drawing->Release();  // the layer holds it
    return placed;
}

int PasteDrawingObjectsOnLayer(View* view, Document* source, const DrawingPage* page) {
    if (!view || !view->document || !page || IsViewEditingLocked(view)) return 0;
    ActivateVisibleDrawingLayer(view);
    if (view->drawingLayerSection >= 0) return 0;
    return PasteDrawingObjectList(view, source, page->objects, page->count);
}

int PasteDrawingObjectList(View* view, Document* source, DrawObject* const* objects, int count) {
    if (!view || !view->document || !objects || IsViewEditingLocked(view)) return 0;
    Document* doc = view->document;
    UndoCollection group;
    const bool grouped = BeginUndoCollection(doc, TEXT_ID(kUndoNameObjectPaste), &group) != 0;
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        const DrawObject* object = objects[i];
        if (!object || !object->hostItem) continue;
        RECT box;
        object->GetBounds(&box);
        const int32_t width = box.right - box.left, height = box.bottom - box.top;
        LayerPlace at;
        if (!FindLayerPlace(view, width, height, &at)) break;
        DrawObject* clone = object->Clone();
        if (!clone) break;
        HostCopy hosts{doc, source, false};
        ForEachHostItemOf(clone, CopyHost, &hosts);
        if (hosts.failed || !clone->hostItem) {
            DropDrawing(doc, clone);
            break;
        }
        SetHostPlace(clone->hostItem, at, width, height);
        clone->hostItem->flags = uint16_t(clone->hostItem->flags | kObjectHostItem);
        if (!clone->hostIsTextFrame) clone->bounds = {at.x, at.y, at.x + width, at.y + height};
        if (!PlaceDrawingObjectOnLayer(view, clone, kUndoNameObjectPaste)) {
            DropDrawing(doc, clone);
            break;
        }
        clone->Release();
        ++placed;
    }
    if (grouped) EndUndoCollection(doc, &group);
    return placed > 0 ? 1 : 0;
}

int CutOrDeleteLayerSelection(View* view, int mode) {
    if (!view || !view->document || !view->objectMode || IsViewEditingLocked(view)) return 0;
    // The layer being edited: the main text's or a header and footer one.
    LayerSelection* s = GetCurrentLayerSelection(view);
    if (!s || !s->layer || !s->selected) return 0;
    DrawObject* selected = FindObjectByHostItem(s->layer, s->selected);
    if (!selected) return 0;
    if (mode == kClipCut && !CopyDrawingLayerSelection(view)) return 0;
    auto* step = new (std::nothrow) LayerObjectUndo(kUndoNameObjectCut, s->layer, selected, true);
    if (!step) return 0;
    step->AddRef();
    DrawUndoAction* done = step->Apply();
    step->Release(1);
    if (!done) return 0;
    RecordDrawingUndo(view, done, kUndoNameObjectCut);
    done->Release(1);
    LayerHandleCommand(s, kLayerDeselect);
    SetDocumentModified(view->document);
    view->updateFlags |= kViewRelayout;
    if (view->window) InvalidateRect(view->window, nullptr, FALSE);
    return 1;
}
