/*
 * Turns the positioned objects of old native documents (frames, tables, pictures, lines, groups
 * and others) into drawing objects. ConvertStoredOldObject is the entry for a stored record;
 * ConvertOldAnchoredObject picks the destination by anchor kind: a drawing layer, a header or
 * footer set, or the text. For a layer, MakeAnchorForOldObject first builds the anchor, the
 * converter for the type then makes the drawing and may shrink that anchor, and AttachAnchor
 * writes the result to the drawing and its host item. Ownership of the old record moves along the
 * way, so callers must not use a record after its conversion unless it became the host item.
 */
#include "nativefmt/native_drawing_old.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>
#include <vector>

#include "base/file_layer.h"
#include "base/files_by_name.h"
#include "base/paths.h"
#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/header_footer_sets.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "drawing/body_drawing_page.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/frame_drawing_flags.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/line_object.h"
#include "drawing/objects/ole_frame.h"
#include "drawing/objects/picture_frame.h"
#include "graphics/colours.h"
#include "layout/positioned_object_anchors.h"
#include "pictures/picture_record.h"
#include "shapes/form_field_drawings.h"
#include "shapes/frame_object_shapes.h"
#include "shapes/frame_side_lines.h"
#include "shapes/frame_style.h"
#include "shapes/frame_to_drawing.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"
#include "shapes/text_box_shape.h"

namespace {

// Anchor kinds as passed to ConvertOldAnchoredObject. A kind of 0 is resolved there from the
// object's type and flags. The header, footer and note kinds are also written to the object's
// flags.
constexpr int32_t kLayerObject = 8;
constexpr int32_t kNoteObject = 1024;
constexpr int32_t kHeaderFrame = 4096, kFooterFrame = 8192, kInTextObject = 0x4000;
constexpr uint16_t kMirrorAcross = 0x8000, kMirrorDown = 0x2000;
// Old groups nest; deeper ones are not the file's own.
constexpr int kMaxOldGroupDepth = 32;
// A linked picture's bytes kept inside the document are at most this long.
constexpr uint32_t kMaxPictureBytes = 64u << 20;

// The object's anchor put where the drawing module and the layout look:
// the shape's own anchor record, and a host item placed by it (frames
// and tables are their own host).
void AttachAnchor(Document* doc, DrawObject* drawing, const PlacementAnchor& anchor) {
    // Runs after conversion, because the converters move the anchor inwards for an outline and the
    // final rectangle is the one wanted here.
    if (ShapeGeometry* geometry = GetShapeGeometry(drawing)) geometry->anchor = anchor;
    drawing->bounds = {anchor.x, anchor.y, anchor.x + anchor.width, anchor.y + anchor.height};
    InlineObject* host = drawing->hostItem;
    if (!host) {
        // A host is made for a drawing that has none, at least 1 by 1 even when the outline has
        // used up the anchor's size.
        const int32_t size[2] = {std::max(anchor.width, int32_t(1)), std::max(anchor.height, int32_t(1))};
        host = CreateFrameObject(doc, size, kObjectHostItem, 0);
        // Without memory for a host the drawing still has its anchor and bounds, but no item to
        // place it by.
        if (!host) return;
        drawing->hostItem = host;
        drawing->hostIsTextFrame = false;
    }
    ApplyAnchorToHostItem(anchor, host);
    // In front of the text is the item's own flag; a page-anchored object
    // stands where its anchor says, one of a header or footer waits for
    // its story to be laid.
    host->placementFlags &= ~kAnchorInFront;
    if (anchor.flags & kAnchorInFront) host->flags |= kObjectInFrontOfText;
    if (anchor.flags & kAnchorOnPage) {
        host->placementPage = int16_t(anchor.paragraph);
        host->x = anchor.x;
        host->y = anchor.y;
    } else {
        host->placementFlags |= kHostAllPending;
    }
}

// The outline of a shape drawn inside its anchor: the anchor loses the
// line's width and moves inwards by half of it.
void InsetByLine(PlacementAnchor* anchor, const BorderLine* line) {
    // A missing line or one of type 0 draws nothing, so the anchor keeps its size.
    if (!line || line->type == 0) return;
    const int32_t w = GetBorderLineWidth(line);
    // A rectangle at x 100, 200 wide, with a line of 5 becomes x 102 and width 195. A line wider
    // than the object leaves a size of 0, never a negative one.
    anchor->x += w / 2;
    anchor->y += w / 2;
    anchor->width = std::max(anchor->width - w, int32_t(0));
    anchor->height = std::max(anchor->height - w, int32_t(0));
}

Shape* NewShape(int32_t type) {
    DrawObject* made = CreateDrawObject(type, 0);
    Shape* shape = AsShape(made);
    // An object of another class is released here, so the caller gets either a Shape it must
    // release or null.
    if (!shape && made) made->Release();
    return shape;
}

// The border line that outlines a picture or OLE object: its left one,
// when all four are equal.
const BorderLine* CommonOutline(const BorderSet* borders) {
    return AllBorderLinesEqual(borders) && borders->left.type ? &borders->left : nullptr;
}

// The page an old object of the section (-1 the body) goes to, made when
// missing; null without memory.
DrawingPage* LayerOf(Document* doc, int32_t section) {
    DrawingContainer* container = DocumentDrawingContainer(doc);
    if (!container) return nullptr;
    if (section < 0) return BodyDrawingPage(doc);
    if (section >= doc->sections.count) return nullptr;
    Section& s = doc->sections.items[section];
    // A section gets its layer with the first object that needs one.
    if (!s.objectLayer) s.objectLayer = NewDrawingPage(container);
    return s.objectLayer;
}

DrawObject* ConvertOldGroupAt(Document* doc, InlineGroupObject* group, PlacementAnchor* anchor, int depth);

// Converts one part of an object: part 0 is the object itself, 1 to 4 are the side lines of a
// frame. A call for part 0 uses up the record: it is freed unless a frame or table was converted,
// which then lives on as the drawing's host item. Side calls never free it, so they must come
// before the call for part 0.
DrawObject* ConvertOldObjectAt(Document* doc, InlineObject* object, int32_t part, PlacementAnchor* anchor,
                               int depth) {
    DrawObject* made = nullptr;
    bool keep = false;  // frames and tables are the drawing's host item
    switch (object->type) {
    case kObjectFrame:
        made = ConvertFramePartToDrawing(doc, AsFrame(object), part, anchor, object->flags & 0x8000);
        // A frame whose conversion failed for part 0 is not kept and is freed below; a side that
        // gave no line leaves the frame alone.
        keep = made != nullptr || part != 0;
        if (made && part == 0) made->SetName(L"");
        break;
    case kObjectTable:
        made = ConvertOldTableToFrame(doc, object, anchor);
        keep = made != nullptr;
        break;
    case kObjectLinkedPicture: made = ConvertOldLinkedPicture(doc, static_cast<LinkedPictureObject*>(object), anchor); break;
    case kObjectLine: made = ConvertOldLine(doc, static_cast<InlineLineObject*>(object), anchor); break;
    case kObjectRectangle: made = ConvertOldRectangle(doc, static_cast<RectangleObject*>(object), anchor); break;
    case kObjectEllipse: made = ConvertOldEllipse(doc, static_cast<EllipseObject*>(object), anchor); break;
    case kObjectGroup:
        // The depth limit ends the recursion for a file whose groups nest too deeply. The inner
        // group then yields no drawing and its record is freed below.
        made = depth < kMaxOldGroupDepth ? ConvertOldGroupAt(doc, static_cast<InlineGroupObject*>(object), anchor, depth + 1)
                                         : nullptr;
        break;
    case kObjectOle: made = ConvertOldOleObject(doc, static_cast<OleInlineObject*>(object), anchor); break;
    case kObjectCheckBox: made = CreateCheckBoxControl(doc, static_cast<CheckBoxObject*>(object), anchor); break;
    case kObjectDropDown: made = CreateDropDownControl(doc, static_cast<DropDownObject*>(object), anchor); break;
    default: break;
    }
    // Must stay ahead of the free below, since it still reads the old object.
    if (made) CopyFrameFlagsToDrawing(made, object);
    if (!keep && part == 0) FreeInlineObject(doc, object);
    return made;
}

// Makes a group drawing and empties the old group of its children. They are converted first and
// gathered in a list, and only then placed as fractions of the group's rectangle. The group record
// itself is left to the caller.
DrawObject* ConvertOldGroupAt(Document* doc, InlineGroupObject* group, PlacementAnchor* anchor, int depth) {
    auto* made = new (std::nothrow) GroupObject();
    if (!made) return nullptr;
    // The children from the last to the first, each anchored like a layer
    // object of the group's page or set; a frame child with its side lines.
    std::vector<DrawObject*> children;
    for (int32_t i = group->childCount - 1; i >= 0; --i) {
        InlineObject* child = group->children ? group->children[i] : nullptr;
        if (!child) continue;
        // The slot is cleared before conversion because the child is freed or becomes a host item
        // there. Left in place, it could be freed again with the group.
        group->children[i] = nullptr;
        // A page-anchored group carries its page in paragraph, one in a header or footer its set
        // in headerFooterSide. The children are given the same place.
        const int32_t section = anchor->section, part = anchor->flags & kAnchorOnPage ? anchor->paragraph : anchor->headerFooterSide;
        PlacementAnchor own;
        MakeAnchorForOldObject(doc, child, (anchor->flags & kAnchorOnPage) ? -1 : section, part, &own);
        if (child->type == kObjectFrame)
            for (int side = 1; side <= 4; ++side) {
                // Each side works on a copy, because conversion alters the anchor and the next
                // side and the frame itself need the original.
                PlacementAnchor copy = own;
                if (DrawObject* line = ConvertOldObjectAt(doc, child, side, &copy, depth)) {
                    line->bounds = {copy.x, copy.y, copy.x + copy.width, copy.y + copy.height};
                    children.push_back(line);
                }
            }
        if (DrawObject* converted = ConvertOldObjectAt(doc, child, 0, &own, depth)) {
            // The bounds are taken from the anchor after conversion, so an outline's inset is
            // already in them when the fractions are worked out.
            converted->bounds = {own.x, own.y, own.x + own.width, own.y + own.height};
            children.push_back(converted);
        }
    }
    for (DrawObject* child : children) {
        PlacementAnchor box{};
        box.x = child->bounds.left, box.y = child->bounds.top;
        box.width = child->bounds.right - child->bounds.left, box.height = child->bounds.bottom - child->bounds.top;
        double share[4];
        RelativeChildRect(*anchor, box, share);
        // The fractions are set just for a child the group accepted. The local reference is
        // dropped in either case.
        if (made->AddMember(child)) child->groupAnchor = {share[0], share[1], share[2], share[3]};
        child->Release();
    }
    // All slots have been emptied by now, so the record no longer claims any children.
    group->childCount = 0;
    made->bounds = {anchor->x, anchor->y, anchor->x + anchor->width, anchor->y + anchor->height};
    return made;
}

}  // namespace

// Builds the anchor from the object's stored position. A negative section means the body, and part
// is then the page; otherwise part is the header or footer set of that section. The object is
// changed too, as two of its flag bits move to the anchor, so a second call for the same object
// would not find them.
void MakeAnchorForOldObject(Document*, InlineObject* object, int32_t section, int32_t part, PlacementAnchor* anchor) {
    std::memset(anchor, 0, sizeof *anchor);
    if (section < 0) {
        anchor->paragraph = part;
        anchor->section = -1;
        anchor->flags = kAnchorOnPage;
    } else {
        anchor->paragraph = 0;
        anchor->headerFooterSide = int16_t(part);
        anchor->section = int16_t(section);
        anchor->flags = kHostHeaderFooterPage;
    }
    // The two low bits move up by eight places: 3 becomes 0x300 in the anchor. They are then
    // cleared in the object.
    anchor->flags |= uint32_t(object->flags & 3) << 8;
    object->flags = uint16_t(object->flags & ~3);
    if (object->type == kObjectTable || (object->type == kObjectFrame && (AsFrame(object)->frameFlags & 3)))
        anchor->flags |= kAnchorAutoSize;
    anchor->flags |= kAnchorInFront;
    anchor->horizontalKind = anchor->verticalKind = 0;
    anchor->horizontalReference = anchor->verticalReference = 0;  // the page
    anchor->x = object->x;
    anchor->y = object->y;
    anchor->width = object->width;
    anchor->height = object->height;
}

// The checked entry to the conversion, starting at depth 0. With part 0 the record is used up even
// when null comes back, except when an argument was null.
DrawObject* ConvertOldObjectToDrawing(Document* doc, InlineObject* object, int32_t part, PlacementAnchor* anchor) {
    if (!doc || !object || !anchor) return nullptr;
    return ConvertOldObjectAt(doc, object, part, anchor, 0);
}

// Wraps a table in a new text frame whose first paragraph holds just the table, then converts that
// frame. On success the table belongs to the frame's story; on failure it is detached again and
// stays with the caller.
DrawObject* ConvertOldTableToFrame(Document* doc, InlineObject* table, PlacementAnchor* anchor) {
    const int32_t size[2] = {std::max(table->width, int32_t(1)), std::max(table->height, int32_t(1))};
    FrameObject* frame = CreateFrameObject(doc, size, kObjectHostItem, 0);
    if (!frame) return nullptr;
    frame->frameFlags |= 3;
    Paragraph* para = frame->story ? frame->story->first : nullptr;
    // The paragraph must first have room for the units that stand for an object in text, and only
    // then can the table be entered.
    if (!para || !ResizeParagraphText(para, kObjectEscUnits) || !FillObjectParagraph(doc, para, table, 1)) {
        FreeInlineObject(doc, frame);
        return nullptr;
    }
    // The length and the paragraph flag are set once the text is filled in, so a failure above
    // leaves no half-made object paragraph.
    para->length = kObjectEscUnits;
    para->flags |= kParaObject;
    // The frame takes the table's wrap distances; the table keeps none.
    for (int i = 0; i < 4; ++i) {
        frame->wrapDistances[i] = table->wrapDistances[i];
        table->wrapDistances[i] = 0;
    }
    // The former flags are replaced as a whole: the table is now an object in the text of the
    // frame's story, at the start of its paragraph.
    table->flags = kObjectInText;
    table->anchorStory = frame->story;
    table->anchorParagraph = para;
    table->anchorOffset = table->anchorRun = 0;
    DrawObject* box = ConvertFrameToDrawing(doc, frame, anchor, 0);
    if (!box) {
        // The table goes back to its record: the frame must not free it.
        table->anchorStory = nullptr;
        table->anchorParagraph = nullptr;
        // With no length the paragraph no longer refers to the table when the frame is freed.
        para->length = 0;
        FreeInlineObject(doc, frame);
        return nullptr;
    }
    // Each limit is given twice with the same value, which holds the box to the table's own width
    // and height.
    SetDrawingSizeLimits(box, table->width, table->width, table->height, table->height);
    return box;
}

// Loads the picture either from the file it links to or from bytes kept inside the document, which
// go through a temporary file. A picture that can't be loaded still gives a frame, just without a
// record.
DrawObject* ConvertOldLinkedPicture(Document* doc, const LinkedPictureObject* picture, PlacementAnchor* anchor) {
    if (!picture->path[0]) return nullptr;
    wchar_t file[MAX_PATH + 16] = {};
    if (!ExtractLinkedPictureData(picture, file, MAX_PATH + 16)) return nullptr;
    const bool inside = picture->keptByteCount > 0;
    // Kept bytes are loaded with kind 0 rather than the stored pictureKind.
    PictureRecord* record = LoadPictureRecordFromFile(file, inside ? 0 : picture->pictureKind);
    // The temporary file has done its work once the record is loaded, and is removed whether or
    // not loading succeeded.
    if (inside) RemoveFile(file);
    DrawObject* made = CreateDrawObject(kTypePictureFrame, 0);
    PictureFrameObject* frame = AsPictureFrame(made);
    if (!frame) {
        if (made) made->Release();
        // No frame took the record, so it is destroyed here unless something else holds a
        // reference.
        if (record && record->GetRefCount() == 0) DestroyPictureRecord(record);
        return nullptr;
    }
    // For kept bytes no source path is passed, since the path then names the file that holds the
    // bytes and not a picture.
    if (record) frame->SetPicture(record, inside ? nullptr : picture->path);
    ApplyOldPictureAttributes(doc, frame, picture);
    const BorderLine* outline = CommonOutline(&picture->borders);
    InsetByLine(anchor, outline);
    SetDrawingFrameStyle(frame, &picture->shading, outline, picture->name[0] ? picture->name : nullptr, nullptr, 0,
                         0, 0, picture->wrapDistances);
    return frame;
}

DrawObject* ConvertOldLine(Document* doc, const InlineLineObject* old, PlacementAnchor* anchor) {
    (void)doc;
    DrawObject* made = CreateDrawObject(kTypeLine, 0);
    LineObject* line = AsLineObject(made);
    if (!line) {
        if (made) made->Release();
        return nullptr;
    }
    // The frame style first: it sets a line of its own.
    SetDrawingFrameStyle(line, nullptr, nullptr, old->name[0] ? old->name : nullptr, nullptr, 0, 0, 0,
                         old->wrapDistances);
    InitLineAttributes(&line->line);
    line->line.color = GetColourRGB(uint16_t(old->colour));
    // A stored width of 0 is drawn as 1. The inset below uses the stored width, so such a line
    // keeps its full rectangle.
    line->line.width = std::max(int32_t(old->lineWidth), int32_t(1));
    line->fill.present = 0;
    const int32_t w = old->lineWidth;
    anchor->x += w / 2;
    anchor->y += w / 2;
    anchor->width = std::max(anchor->width - w, int32_t(0));
    anchor->height = std::max(anchor->height - w, int32_t(0));
    // The line runs from one corner of its box to the opposite one, in coordinates from -1 to 1.
    // Without flags it goes from (-1, -1) to (1, 1); with kMirrorAcross alone from (1, -1) to (-1,
    // 1), the other diagonal.
    const double x = (old->flags & kMirrorAcross) ? 1 : -1, y = (old->flags & kMirrorDown) ? 1 : -1;
    line->ResetVertices();
    LineVertex* first = line->AddVertex(x, y, nullptr, 0);
    // The second vertex is added after the first and needs it as an argument.
    if (first) line->AddVertex(-x, -y, first, 0);
    return line;
}

DrawObject* ConvertOldRectangle(Document*, const RectangleObject* old, PlacementAnchor* anchor) {
    // One radius above zero is enough for the rounded shape; with both at 0 it is a plain
    // rectangle.
    const bool rounded = old->radii[0] + old->radii[1] > 0;
    Shape* shape = NewShape(rounded ? 101 : kTypeRectangle);
    if (!shape) return nullptr;
    shape->ResetAllAdjusts();
    if (rounded) {
        // The radii become fractions of the size, so 50 in a width of 200 gives 0.25. They are
        // worked out before the outline shrinks the anchor, and a size of 0 is skipped to avoid
        // dividing by it.
        if (anchor->width) shape->SetAdjust(0, double(old->radii[0]) / anchor->width);
        if (anchor->height) shape->SetAdjust(1, double(old->radii[1]) / anchor->height);
    }
    InsetByLine(anchor, &old->outline);
    SetDrawingFrameStyle(shape, &old->shading, old->outline.type ? &old->outline : nullptr,
                         old->name[0] ? old->name : nullptr, nullptr, 0, 0, 0, old->wrapDistances);
    return shape;
}

DrawObject* ConvertOldEllipse(Document*, const EllipseObject* old, PlacementAnchor* anchor) {
    Shape* shape = NewShape(102);
    if (!shape) return nullptr;
    shape->ResetAllAdjusts();
    InsetByLine(anchor, &old->outline);
    SetDrawingFrameStyle(shape, &old->shading, old->outline.type ? &old->outline : nullptr,
                         old->name[0] ? old->name : nullptr, nullptr, 0, 0, 0, old->wrapDistances);
    return shape;
}

// Leaves the group record to the caller, though its children are gone afterwards.
DrawObject* ConvertOldGroup(Document* doc, InlineGroupObject* group, PlacementAnchor* anchor) {
    return ConvertOldGroupAt(doc, group, anchor, 0);
}

DrawObject* ConvertOldOleObject(Document* doc, OleInlineObject* ole, PlacementAnchor* anchor) {
    DrawingContainer* container = DocumentDrawingContainer(doc);
    DrawObject* made = CreateDrawObject(kTypeOleFrameFirst, 0);
    OleFrameObject* frame = AsOleFrame(made);
    if (!frame) {
        if (made) made->Release();
        return nullptr;
    }
    // The site changes owner only when SetOleItem succeeds. Otherwise it stays with the old
    // record, and the frame is returned without an item.
    if (ole->site && container && container->oleContainer && frame->SetOleItem(container->oleContainer, ole->site))
        ole->site = nullptr;  // the frame owns it now
    const BorderLine* outline = CommonOutline(&ole->borders);
    InsetByLine(anchor, outline);
    SetDrawingFrameStyle(frame, &ole->shading, outline, ole->name[0] ? ole->name : nullptr, nullptr, 0, 0, 0,
                         ole->wrapDistances);
    return frame;
}

void ApplyOldPictureAttributes(Document*, PictureFrameObject* frame, const LinkedPictureObject* picture) {
    PictureAttributes& a = frame->pictureAttributes;
    // The first colour index decides for both: when it is 0, neither colour is taken over.
    if (picture->colourIndices[0]) {
        a.colourMode = 2;
        a.duotone1 = picture->colours[0];
        a.duotone2 = picture->colours[1];
    }
    a.cropLeft = picture->crop[0];
    a.cropTop = picture->crop[1];
    a.cropRight = picture->crop[2];
    a.cropBottom = picture->crop[3];
    // The stored rotation is in hundredths: 9000 becomes 90.
    a.rotation = picture->rotation / 100;
    frame->kept = picture->keptByteCount > 0 ? 1 : 0;
    // A source name is kept only for a linked picture; kept bytes have no picture file of their
    // own.
    if (!frame->kept) frame->sourceName.Assign(picture->path);
}

// Gives left, top, right and bottom of the child as fractions of the group. In a group at x 100
// and 200 wide, a child at 150 and 50 wide gets 0.25 and 0.5. Nothing is clamped, so a child
// outside the group gets values below 0 or above 1. A group without width or height gives the
// child the full range from 0 to 1 in that direction.
void RelativeChildRect(const PlacementAnchor& group, const PlacementAnchor& child, double out[4]) {
    if (group.width > 0) {
        out[0] = double(child.x - group.x) / group.width;
        out[2] = double(child.x + child.width - group.x) / group.width;
    } else {
        out[0] = 0, out[2] = 1;
    }
    if (group.height > 0) {
        out[1] = double(child.y - group.y) / group.height;
        out[3] = double(child.y + child.height - group.y) / group.height;
    } else {
        out[1] = 0, out[3] = 1;
    }
}

// Finds a file to load the picture from. Without kept bytes that is the linked path itself,
// returned without a test that it exists. Otherwise the bytes are copied from the file at path to
// a temporary file, which the caller must remove after use.
int ExtractLinkedPictureData(const LinkedPictureObject* picture, wchar_t* outPath, int capacity) {
    if (!picture || !outPath || capacity <= 0) return 0;
    if (picture->keptByteCount == 0) {
        wcsncpy(outPath, picture->path, size_t(capacity - 1));
        outPath[capacity - 1] = 0;
        return 1;
    }
    // MakeTempFileName is not told the capacity, so a full MAX_PATH name must fit. The size limit
    // comes before the buffer is allocated, as the count is read from the document.
    if (picture->keptByteCount > kMaxPictureBytes || capacity < MAX_PATH + 1) return 0;
    FileObject* source = FileOpen(picture->path, L"rb");
    if (!source) return 0;
    int ok = 0;
    if (MakeTempFileName(L"pic", outPath)) {
        FileObject* target = FileOpen(outPath, L"wb");
        std::vector<uint8_t> bytes(picture->keptByteCount);
        ok = target && FileSeek(source, int32_t(picture->keptOffset), 0) == 0 &&
             FileRead(bytes.data(), 1, int32_t(bytes.size()), source) == int32_t(bytes.size()) &&
             FileWrite(bytes.data(), 1, int32_t(bytes.size()), target) == int32_t(bytes.size());
        // The target is closed before a failed copy is removed, so the removal does not meet a
        // file still open here.
        if (target) FileClose(target);
        if (!ok) RemoveFile(outPath);
    }
    FileClose(source);
    return ok;
}

// Sends an object to its place by anchor kind. Null means it could not be placed and its record is
// gone. For a layer object the returned pointer says only that the layer existed: the record may
// already be freed, so it must not be followed. For an in-text picture or OLE object the result is
// a new item that replaces the old one.
InlineObject* ConvertOldAnchoredObject(Document* doc, InlineObject* object, int32_t anchorKind, int32_t section,
                                       int32_t part) {
    if (!doc || !object) return object;
    if (anchorKind == 0) {
        anchorKind = kLayerObject;
        if (object->type == kObjectFrame && (object->flags & kObjectHeaderFrame)) anchorKind = kHeaderFrame;
        else if (object->type == kObjectFrame && (object->flags & kObjectFooterFrame)) anchorKind = kFooterFrame;
    }
    if (anchorKind == kLayerObject) {
        DrawingPage* layer = LayerOf(doc, section);
        if (!layer) {
            FreeInlineObject(doc, object);
            return nullptr;
        }
        PlacementAnchor anchor;
        // Called once, before the sides, since it moves flag bits out of the object; the sides
        // take copies of its result.
        MakeAnchorForOldObject(doc, object, section, part, &anchor);
        if (object->type == kObjectFrame)
            for (int side = 1; side <= 4; ++side) {
                PlacementAnchor copy = anchor;
                if (DrawObject* line = ConvertOldObjectToDrawing(doc, object, side, &copy)) {
                    AttachAnchor(doc, line, copy);
                    AddDrawingObject(layer, line);
                    // The layer holds its own reference, so the one from the conversion is
                    // dropped.
                    line->Release();
                }
            }
        // Last, because a frame that can't be converted is freed here and its sides could no
        // longer be read.
        if (DrawObject* drawing = ConvertOldObjectToDrawing(doc, object, 0, &anchor)) {
            AttachAnchor(doc, drawing, anchor);
            AddDrawingObject(layer, drawing);
            drawing->Release();
        }
        return object;
    }
    if (anchorKind == kNoteObject) {
        object->flags = kNoteObject;
        return object;
    }
    if (anchorKind == kHeaderFrame || anchorKind == kFooterFrame) {
        // A frame whose section or set does not exist comes back unplaced, and
        // ConvertStoredOldObject then frees it.
        if (object->type != kObjectFrame || section < 0 || section >= doc->sections.count) return object;
        Section& s = doc->sections.items[section];
        if (!s.frameSets || part < 0 || part >= s.frameSetCount) return object;
        FrameObject* frame = AsFrame(object);
        frame->frameFlags = uint16_t(frame->frameFlags & ~2);
        const int32_t textWidth = s.pageWidth - s.marginLeft - s.marginRight;
        // A frame up to 4 units wider than the text still counts as fitting. With a text width of
        // 9360, one of 9364 fits and one of 9365 does not.
        if (textWidth < frame->width - 4) {
            frame->frameFlags |= 2;
            // The distances from the page edges to a wider frame go into its inner distances. On a
            // page 12000 wide, a frame at x 500 and 10800 wide adds 500 on one side and 700 on the
            // other.
            frame->innerDistances[0] = int16_t(frame->innerDistances[0] + frame->x);
            frame->innerDistances[2] = int16_t(frame->innerDistances[2] + s.pageWidth - frame->width - frame->x);
        }
        frame->placementPage = HeaderFooterOwnerCode(section, part & 1);
        const bool header = anchorKind == kHeaderFrame;
        // The vertical position becomes a distance from the page edge: the top one for a header,
        // the bottom one for a footer. A footer at y 14400, 720 high, on a page of 15840 gets
        // 15840 - 14400 - 720 = 720.
        frame->wrapDistances[0] = frame->wrapDistances[2] = 0;
        frame->wrapDistances[1] = int16_t(header ? frame->y : 0);
        frame->wrapDistances[3] = int16_t(header ? 0 : s.pageHeight - frame->y - frame->height);
        HeaderFooterSet& set = s.frameSets[part];
        InlineObject*& slot = header ? set.header : set.footer;
        // A set holds one header and one footer, so a later frame takes the place of an earlier
        // one, which is freed. The test keeps a frame entered twice from being freed.
        if (slot && slot != object) FreeInlineObject(doc, slot);
        slot = object;
        object->flags = uint16_t(anchorKind);
        return object;
    }
    if (anchorKind == kInTextObject) {
        // Only linked pictures and OLE objects become drawings in the text; the others stay as
        // they are and just get the in-text flag.
        if (object->type != kObjectLinkedPicture && object->type != kObjectOle) {
            object->flags = kObjectInText;
            return object;
        }
        DrawingPage* page = DocumentDrawingContainer(doc) ? GetInlineDrawingPage(doc) : nullptr;
        if (!page) {
            FreeInlineObject(doc, object);
            return nullptr;
        }
        PlacementAnchor anchor;
        std::memset(&anchor, 0, sizeof anchor);
        anchor.width = object->width;
        anchor.height = object->height;
        // Saved now because the conversion frees the record. The anchor can't stand in for them,
        // as an outline may have shrunk it.
        const int32_t width = object->width, height = object->height;
        DrawObject* drawing = ConvertOldObjectToDrawing(doc, object, 0, &anchor);  // frees the record
        if (!drawing) return nullptr;
        if (ShapeGeometry* geometry = GetShapeGeometry(drawing)) geometry->anchor = anchor;
        drawing->bounds = {0, 0, width, height};
        if (!AddDrawingObject(page, drawing)) {
            drawing->Release();
            return nullptr;
        }
        wchar_t name[kObjectNameUnits] = {};
        drawing->CopyName(name, kObjectNameUnits);
        // An unnamed drawing gets a unique name from its page, which has to hold the drawing
        // already; the name is then copied to the new item.
        if (!name[0]) {
            ObjectNamingState naming{};
            page->MakeUniqueObjectName(drawing, &naming);
            drawing->CopyName(name, kObjectNameUnits);
        }
        auto* item = static_cast<DrawingInlineObject*>(
            NewInlineObject(doc, kObjectDrawing, InlineObjectSize(kObjectDrawing), kObjectInText));
        if (!item) {
            // Two references exist by now, the page's and the local one, and both must go.
            page->RemoveObject(nullptr, drawing);
            drawing->Release();
            return nullptr;
        }
        item->width = width;
        item->height = height;
        for (int i = 0; i < 4; ++i) item->wrapDistances[i] = int16_t(drawing->wrapDistances[i]);
        wcsncpy(item->name, name, kObjectNameUnits - 1);
        item->drawObject = drawing;  // the page's reference and this one
        return item;
    }
    return object;
}

int ConvertStoredOldObject(Document* doc, InlineObject* object, int32_t anchorKind, int32_t section, int32_t part) {
    // Worked out before the conversion, which overwrites the object's flags and may free the
    // object. For a kind of 0 it follows the same flags as ConvertOldAnchoredObject.
    const bool frame = object->type == kObjectFrame;
    const bool setFrame = frame && (anchorKind == kHeaderFrame || anchorKind == kFooterFrame ||
                                    (anchorKind == 0 && (object->flags & (kObjectHeaderFrame | kObjectFooterFrame))));
    InlineObject* kept = ConvertOldAnchoredObject(doc, object, anchorKind, section, part);
    if (!kept) return 0;
    if (!setFrame) return 1;  // a layer object is its drawing's now, or freed
    // A header or footer frame without its set stays the record's alone.
    bool entered = false;
    if (section >= 0 && section < doc->sections.count) {
        const Section& s = doc->sections.items[section];
        // The sets of the section are searched to learn whether the frame was really entered, as
        // the conversion returns an unplaced frame in the same way as a placed one.
        for (int32_t i = 0; s.frameSets && i < s.frameSetCount; ++i)
            if (s.frameSets[i].header == kept || s.frameSets[i].footer == kept) entered = true;
    }
    if (!entered) FreeInlineObject(doc, kept);
    return 1;
}
