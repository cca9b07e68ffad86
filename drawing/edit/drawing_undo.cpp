/*
 * Takes snapshots of drawing objects before an edit and writes them back to undo or redo it. A
 * record copies one aspect of an object when it is constructed, and an action groups records with
 * a copy of the selection. The selection's MakeUndoAction chooses the records from the text id and
 * must therefore run before the edit. ApplyUndo first has the records take a second snapshot, the
 * inverse, then restores the old state, so undo and redo are the same operation. Records hold
 * references to their objects, which keeps objects alive after they leave the page.
 */
#include "drawing/edit/drawing_undo.h"

#include <cstring>
#include <new>
#include <vector>

#include "base/memory.h"
#include "docstruct/drawing_object_lists.h"
#include "drawing/draw_object.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/forms/form_controls.h"
#include "base/memory_stream.h"
#include "drawing/objects/connector_object.h"
#include "drawing/objects/line_object.h"
#include "drawing/objects/ole_frame.h"
#include "drawing/objects/ole_object_streams.h"
#include "drawing/objects/picture_frame.h"
#include "drawing/objects/text_effect.h"
#include "pictures/picture_record.h"
#include "shapes/shape.h"

namespace {

// Gives a new record its first reference, which belongs to the caller. A null from the nothrow
// allocation passes through, so running out of memory shows up as a null record.
template <class Record>
DrawUndoRecord* Counted(Record* r) {
    if (r) r->AddRef();
    return r;
}

// The object every record kind but the page's list concerns.
class ObjectRecord : public DrawUndoRecord {
public:
    // The reference taken here also covers the typed pointers that derived records keep beside it
    // (shape, connector, frame and so on): they point to the same object and are not counted
    // themselves.
    explicit ObjectRecord(DrawObject* o) : object(o) { object->AddRef(); }
    ~ObjectRecord() override { object->Release(); }
    // A copied record would release the object a second time for a single AddRef.
    ObjectRecord(const ObjectRecord&) = delete;
    ObjectRecord& operator=(const ObjectRecord&) = delete;

protected:
    // Invalidates the area the object covers before the change. Together with the call in After,
    // both the old and the new place get repainted when a restore moves or resizes the object.
    void Before(int redraw) const {
        if (redraw) object->Invalidate();
    }
    // Records that change the shape or layout of the object pass touch 1. TouchGeometry runs
    // before the second Invalidate, so that one works from the updated state.
    void After(int redraw, int touch) const {
        if (touch) object->TouchGeometry();
        if (redraw) object->Invalidate();
    }
    DrawObject* object;
};

// Holds the page's whole object list, in order, with a reference on each object. Undoing a
// deletion can put the object back because this reference kept it alive, and undoing an insertion
// takes the new object off the page.
class ObjectListUndoRecord final : public DrawUndoRecord {
public:
    // The objects themselves are not copied, so a change inside one of them needs a record of its
    // own.
    explicit ObjectListUndoRecord(DrawingPage* p) : page(p) {
        objects.assign(p->objects, p->objects + p->count);
        for (DrawObject* o : objects) o->AddRef();
    }
    ~ObjectListUndoRecord() override {
        for (DrawObject* o : objects) o->Release();
    }
    ObjectListUndoRecord(const ObjectListUndoRecord&) = delete;
    ObjectListUndoRecord& operator=(const ObjectListUndoRecord&) = delete;

    // Runs in three steps: repaint what appears or disappears, drop the present list, rebuild the
    // kept one. With a kept list A, B and a present list A, C, it invalidates B and C, while A is
    // in both and is left alone.
    void Restore(int redraw) override {
        std::vector<DrawObject*> now(page->objects, page->objects + page->count);
        auto holds = [](const std::vector<DrawObject*>& v, DrawObject* o) {
            for (DrawObject* x : v)
                if (x == o) return true;
            return false;
        };
        // Done before the lists are exchanged, because an object that leaves the page may lose its
        // last reference below.
        if (redraw) {
            for (DrawObject* o : objects)
                if (!holds(now, o)) o->Invalidate();
            for (DrawObject* o : now)
                if (!holds(objects, o)) o->Invalidate();
        }
        // The kept list replaces the page's, bottom first as it was; the
        // page's own references go with the old list.
        for (DrawObject* o : objects) o->AddRef();
        for (DrawObject* o : now) o->Release();
        // The list is emptied first, so that adding the kept objects one by one reproduces their
        // old order. The temporary reference on each is dropped once the object is back on the
        // page.
        page->count = 0;
        for (DrawObject* o : objects) {
            AddDrawingObject(page, o);
            o->Release();
        }
    }
    DrawUndoRecord* MakeInverse() const override { return Counted(new (std::nothrow) ObjectListUndoRecord(page)); }

private:
    DrawingPage* page;
    std::vector<DrawObject*> objects;
};

// Keeps position, size, rotation, flips, group anchor, size limits and bounds, with the host's
// data block and the two flags that belong to sizing.
class GeometryUndoRecord final : public ObjectRecord {
public:
    explicit GeometryUndoRecord(DrawObject* o) : ObjectRecord(o) {
        geometry = o->geometry;
        rotation = o->ownRotation;
        flipH = o->ownFlipHorizontal;
        flipV = o->ownFlipVertical;
        // The block is copied as raw bytes in the size the host reports. With no block or a size
        // of 0 the copy stays empty, and Restore then leaves the object's block alone.
        const int32_t n = HostItemDataSize();
        if (o->hostItemData && n > 0) itemData.assign(static_cast<uint8_t*>(o->hostItemData),
                                                      static_cast<uint8_t*>(o->hostItemData) + n);
        anchor = o->groupAnchor;
        // Only these two flags are kept. Restore merges them into the object's present flags, so
        // other flags changed since the snapshot survive.
        flagBits = o->flags & (kDrawFlagAspectLocked | kDrawFlagGrowsToText);
        wrapping = o->textWrapping;
        minW = o->minWidth, minH = o->minHeight, maxW = o->maxWidth, maxH = o->maxHeight;
        bounds = o->bounds;
    }
    void Restore(int redraw) override {
        Before(redraw);
        object->geometry = geometry;
        object->ownRotation = rotation;
        object->ownFlipHorizontal = flipH;
        object->ownFlipVertical = flipV;
        if (object->hostItemData && !itemData.empty()) std::memcpy(object->hostItemData, itemData.data(), itemData.size());
        object->groupAnchor = anchor;
        object->flags = (object->flags & ~(kDrawFlagAspectLocked | kDrawFlagGrowsToText)) | flagBits;
        object->textWrapping = wrapping;
        object->minWidth = minW, object->minHeight = minH, object->maxWidth = maxW, object->maxHeight = maxH;
        // The bounds are put back as stored, before After touches the geometry and repaints.
        object->bounds = bounds;
        After(redraw, 1);
    }
    DrawUndoRecord* MakeInverse() const override { return Counted(new (std::nothrow) GeometryUndoRecord(object)); }

private:
    ObjectGeometry geometry;
    double rotation;
    int32_t flipH, flipV;
    std::vector<uint8_t> itemData;
    GroupAnchor anchor;
    uint32_t flagBits;
    int32_t wrapping, minW, minH, maxW, maxH;
    RECT bounds;
};

// The pivot does not alter the object's geometry, so Restore passes 0 for touch and only repaints.
class PivotUndoRecord final : public ObjectRecord {
public:
    explicit PivotUndoRecord(DrawObject* o) : ObjectRecord(o), x(o->pivotX), y(o->pivotY) {}
    void Restore(int redraw) override {
        Before(redraw);
        object->pivotX = x;
        object->pivotY = y;
        After(redraw, 0);
    }
    DrawUndoRecord* MakeInverse() const override { return Counted(new (std::nothrow) PivotUndoRecord(object)); }

private:
    double x, y;
};

class WrapDistanceUndoRecord final : public ObjectRecord {
public:
    explicit WrapDistanceUndoRecord(DrawObject* o) : ObjectRecord(o) {
        std::memcpy(distances, o->wrapDistances, sizeof distances);
    }
    void Restore(int redraw) override {
        Before(redraw);
        std::memcpy(object->wrapDistances, distances, sizeof distances);
        After(redraw, 0);
    }
    DrawUndoRecord* MakeInverse() const override { return Counted(new (std::nothrow) WrapDistanceUndoRecord(object)); }

private:
    int32_t distances[4];
};

// Covers more than the name: description, hyperlink, text margins and layout, and both flag words.
// Unlike the geometry record, it writes back the whole flags word and not just two bits of it. In
// an action that has both, the two were taken at the same moment and agree on the shared bits.
class NameUndoRecord final : public ObjectRecord {
public:
    explicit NameUndoRecord(DrawObject* o) : ObjectRecord(o) {
        name.InitCopy(o->name);
        description.InitCopy(o->description);
        link.Assign(o->hyperlink);
        flags = o->flags;
        extraFlags = o->extraFlags;
        automaticMargins = o->automaticMargins;
        std::memcpy(margins, o->textMargins, sizeof margins);
        textFrame = o->textFrame;
        verticalAnchor = o->verticalAnchor;
        textDirection = o->textDirection;
        presence = o->presenceMask;
    }
    // The record owns its copy of the link, so it is destroyed here; Restore assigns from it and
    // leaves it with the record.
    ~NameUndoRecord() override { DestroyHyperlink(link); }
    void Restore(int redraw) override {
        Before(redraw);
        object->name.AssignHolder(name);
        object->description.AssignHolder(description);
        object->hyperlink.Assign(link);
        object->flags = flags;
        object->extraFlags = extraFlags;
        object->automaticMargins = automaticMargins;
        std::memcpy(object->textMargins, margins, sizeof margins);
        object->textFrame = textFrame;
        object->verticalAnchor = verticalAnchor;
        object->textDirection = textDirection;
        object->presenceMask = presence;
        After(redraw, 1);
    }
    DrawUndoRecord* MakeInverse() const override { return Counted(new (std::nothrow) NameUndoRecord(object)); }

private:
    WideTextHolder name, description;
    Hyperlink link;
    uint32_t flags, extraFlags;
    int32_t automaticMargins, margins[4], textFrame, verticalAnchor, textDirection;
    uint32_t presence;
};

// Adjust values go back through SetAdjust, so that the class's limits apply.
void ReadAdjusts(const Shape* s, double out[kShapeAdjustCount]) {
    for (int i = 0; i < kShapeAdjustCount; ++i) out[i] = s->GetAdjust(i);
}
// Takes the count because connectors keep three values and other shapes kShapeAdjustCount.
void WriteAdjusts(Shape* s, const double in[kShapeAdjustCount], int n) {
    for (int i = 0; i < n; ++i) s->SetAdjust(i, in[i]);
}

// The full look of a shape: line, volume, fill, shadow, variant and adjust values.
class AttributeUndoRecord final : public ObjectRecord {
public:
    explicit AttributeUndoRecord(Shape* s) : ObjectRecord(s), shape(s) {
        line = s->line, volume = s->volume, fill = s->fill, shadow = s->shadow;
        variant = s->variant;
        ReadAdjusts(s, adjusts);
        mask = s->attributeMask;
    }
    void Restore(int redraw) override {
        Before(redraw);
        shape->line = line, shape->volume = volume, shape->fill = fill, shape->shadow = shadow;
        shape->variant = variant;
        WriteAdjusts(shape, adjusts, kShapeAdjustCount);
        // The mask is written after the values, so the kept mask stands whatever SetAdjust may
        // have done to it.
        shape->attributeMask = mask;
        After(redraw, 1);
    }
    DrawUndoRecord* MakeInverse() const override { return Counted(new (std::nothrow) AttributeUndoRecord(shape)); }

private:
    Shape* shape;
    LineAttributes line;
    VolumeAttributes volume;
    FillAttributes fill;
    ShadowAttributes shadow;
    int32_t variant;
    double adjusts[kShapeAdjustCount];
    uint32_t mask;
};

// The smaller relative of the attribute record for drags of adjust handles: line, fill and variant
// are not kept, so a restore leaves them as they are.
class AdjustUndoRecord final : public ObjectRecord {
public:
    explicit AdjustUndoRecord(Shape* s) : ObjectRecord(s), shape(s) {
        ReadAdjusts(s, adjusts);
        volume = s->volume, shadow = s->shadow;
        mask = s->attributeMask;
    }
    void Restore(int redraw) override {
        Before(redraw);
        WriteAdjusts(shape, adjusts, kShapeAdjustCount);
        shape->volume = volume, shape->shadow = shadow;
        shape->attributeMask = mask;
        After(redraw, 1);
    }
    DrawUndoRecord* MakeInverse() const override { return Counted(new (std::nothrow) AdjustUndoRecord(shape)); }

private:
    Shape* shape;
    double adjusts[kShapeAdjustCount];
    VolumeAttributes volume;
    ShadowAttributes shadow;
    uint32_t mask;
};

// Keeps the path of a connector: its two ends, the number of bends, the type and the first three
// adjust values. The position is not included, which is why the callers add a geometry record
// beside it.
class ConnectorUndoRecord final : public ObjectRecord {
public:
    explicit ConnectorUndoRecord(ConnectorObject* c) : ObjectRecord(c), connector(c) {
        bends = c->bendCount;
        ends[0] = c->ends[0], ends[1] = c->ends[1];
        for (int i = 0; i < 3; ++i) adjusts[i] = c->GetAdjust(i);
        type = c->GetTypeCode();
    }
    void Restore(int redraw) override {
        Before(redraw);
        connector->bendCount = bends;
        connector->ends[0] = ends[0], connector->ends[1] = ends[1];
        WriteAdjusts(connector, adjusts, 3);
        connector->SetConnectorType(type);
        After(redraw, 1);
    }
    DrawUndoRecord* MakeInverse() const override { return Counted(new (std::nothrow) ConnectorUndoRecord(connector)); }

private:
    ConnectorObject* connector;
    int32_t bends;
    ConnectorEnd ends[2];
    // Only the first three entries are filled and written back.
    double adjusts[kShapeAdjustCount];
    int32_t type;
};

// Stores no old state. Restore asks the host to synchronise its item with the object as it then
// is, so the geometry has to be restored before this record runs. The inverse is the same request
// with the same arguments.
class PlacementUndoRecord final : public ObjectRecord {
public:
    PlacementUndoRecord(DrawingPage* p, DrawObject* o, int placement, int properties)
        : ObjectRecord(o), page(p), placement(placement), properties(properties) {}
    void Restore(int redraw) override {
        // Without a page there is nothing to synchronise against, and the record only repaints.
        if (page) SyncHostItems(page, placement, properties, object);
        if (redraw) object->Invalidate();
    }
    DrawUndoRecord* MakeInverse() const override {
        return Counted(new (std::nothrow) PlacementUndoRecord(page, object, placement, properties));
    }

private:
    DrawingPage* page;
    int placement, properties;
};

class ControlValueUndoRecord final : public ObjectRecord {
public:
    explicit ControlValueUndoRecord(FormControlObject* c) : ObjectRecord(c), control(c) {
        // The first call, with a null buffer, gives the number of values; the second fills a
        // buffer of that size. A control without values leaves count at 0 or below, and Restore
        // then returns at once without a notification or a repaint.
        count = c->GetValues(nullptr);
        if (count > 0) {
            words.assign(size_t(count), 0);
            c->GetValues(words.data());
        }
    }
    void Restore(int redraw) override {
        if (count <= 0) return;
        control->SetValues(words.data(), count);
        // Sent after the values are in place, so that whatever reacts to the change reads the
        // restored ones.
        control->NotifyValueChanged();
        After(redraw, 1);
    }
    DrawUndoRecord* MakeInverse() const override { return Counted(new (std::nothrow) ControlValueUndoRecord(control)); }

private:
    FormControlObject* control;
    int count;
    std::vector<int32_t> words;
};

// Keeps the whole vertex ring, for edits that add or remove vertices or otherwise change its
// structure. The copy lives in a LineObject of the record's own, so CopyVertices serves in both
// directions.
class VertexRingUndoRecord final : public ObjectRecord {
public:
    explicit VertexRingUndoRecord(LineObject* l) : ObjectRecord(l), line(l) { held.CopyVertices(*l); }
    void Restore(int redraw) override {
        Before(redraw);
        line->CopyVertices(held);
        After(redraw, 1);
    }
    DrawUndoRecord* MakeInverse() const override { return Counted(new (std::nothrow) VertexRingUndoRecord(line)); }

private:
    LineObject* line;
    LineObject held;
};

// Keeps the values of the vertices but not the ring's structure, for edits that leave the number
// of vertices as it is.
class VertexValueUndoRecord final : public ObjectRecord {
public:
    explicit VertexValueUndoRecord(LineObject* l) : ObjectRecord(l), line(l) {
        const LineVertex* v = l->firstVertex;
        // The ring is closed, so the walk ends on coming back to the first vertex. The limit and
        // the null test end it for a ring that is not closed. The copied link fields still point
        // into the live ring and are not used by Restore.
        for (int i = 0; v && i < kMaxLineVertices; ++i) {
            vertices.push_back(*v);
            v = v->next;
            if (v == l->firstVertex) break;
        }
    }
    void Restore(int redraw) override {
        Before(redraw);
        // As many vertices as the ring and the copy both have: the ring's
        // links stay.
        LineVertex* v = line->firstVertex;
        // With four kept vertices and a ring of five, the first four get their old values and the
        // fifth is left alone.
        for (size_t i = 0; v && i < vertices.size(); ++i) {
            const LineVertex& kept = vertices[i];
            v->kind = kept.kind;
            v->x = kept.x, v->y = kept.y;
            v->inX = kept.inX, v->inY = kept.inY, v->outX = kept.outX, v->outY = kept.outY;
            v->inCurved = kept.inCurved, v->outCurved = kept.outCurved;
            v = v->next;
            if (v == line->firstVertex) break;
        }
        After(redraw, 1);
    }
    DrawUndoRecord* MakeInverse() const override { return Counted(new (std::nothrow) VertexValueUndoRecord(line)); }

private:
    LineObject* line;
    std::vector<LineVertex> vertices;
};

class TextEffectUndoRecord final : public ObjectRecord {
public:
    explicit TextEffectUndoRecord(TextEffectObject* t) : ObjectRecord(t), effect(t) {
        text.InitCopy(t->text);
        attributes = t->attributes;
        warp[0] = t->warpHandles[0], warp[1] = t->warpHandles[1];
    }
    void Restore(int redraw) override {
        Before(redraw);
        effect->text.AssignHolder(text);
        effect->attributes = attributes;
        effect->warpHandles[0] = warp[0], effect->warpHandles[1] = warp[1];
        After(redraw, 1);
    }
    DrawUndoRecord* MakeInverse() const override { return Counted(new (std::nothrow) TextEffectUndoRecord(effect)); }

private:
    TextEffectObject* effect;
    WideTextHolder text;
    TextEffectAttributes attributes;
    WarpHandleSpec warp[2];
};

class PictureUndoRecord final : public ObjectRecord {
public:
    explicit PictureUndoRecord(PictureFrameObject* f) : ObjectRecord(f), frame(f), picture(f->picture) {
        // Holds the old picture, so that it outlives its replacement in the frame. A frame without
        // a picture is recorded as null.
        if (picture) picture->AddRef();
        name.InitCopy(f->sourceName);
        attributes = f->pictureAttributes;
        scaleSet = f->scaleSet;
    }
    ~PictureUndoRecord() override {
        if (picture) picture->Release(1);
    }
    void Restore(int redraw) override {
        Before(redraw);
        frame->SetPicture(picture, name.GetText());
        // Written after SetPicture, so that the kept attributes are the ones the frame ends up
        // with.
        frame->pictureAttributes = attributes;
        frame->scaleSet = scaleSet;
        After(redraw, 1);
    }
    DrawUndoRecord* MakeInverse() const override { return Counted(new (std::nothrow) PictureUndoRecord(frame)); }

private:
    PictureFrameObject* frame;
    PictureRecord* picture;
    WideTextHolder name;
    PictureAttributes attributes;
    int32_t scaleSet;
};

// Keeps the embedded object as a byte stream and not as a reference, because the object's content
// can change in place while it is edited. Restore builds a new object from the bytes and hands it
// to the frame.
class OleDataUndoRecord final : public ObjectRecord {
public:
    explicit OleDataUndoRecord(OleFrameObject* f) : ObjectRecord(f), frame(f) {
        // A frame without an item leaves the stream empty, and Restore then keeps whatever object
        // the frame has.
        if (f->item) WriteOle1ObjectData(&bytes, f->container, f->item, 0);
    }
    void Restore(int redraw) override {
        Before(redraw);
        // A record that reads back no object leaves the frame's object.
        MemoryReader reader(bytes);
        if (bytes.GetSize() > 0)
            if (OleObjectSite* site = ReadOleObject(&reader, frame->container)) frame->SetOleItem(nullptr, site);
        After(redraw, 1);
    }
    DrawUndoRecord* MakeInverse() const override { return Counted(new (std::nothrow) OleDataUndoRecord(frame)); }

private:
    OleFrameObject* frame;
    MemoryWriter bytes;
};

class ControlListUndoRecord final : public ObjectRecord {
public:
    explicit ControlListUndoRecord(FormControlObject* c) : ObjectRecord(c), control(c) {
        attributes = c->attributes;
        caption.InitCopy(c->caption);
        // A control can have up to two item lists. A list the control lacks, or one that could not
        // be allocated, stays null here, and Restore skips it.
        for (int i = 0; i < 2; ++i)
            if (ControlItemList* list = c->GetItemList(i)) {
                lists[i] = new (std::nothrow) ControlItemList;
                if (lists[i]) lists[i]->CopyFrom(*list);
            }
    }
    ~ControlListUndoRecord() override {
        for (ControlItemList* l : lists) delete l;
    }
    void Restore(int redraw) override {
        control->attributes = attributes;
        control->caption.AssignHolder(caption);
        for (int i = 0; i < 2; ++i)
            if (ControlItemList* list = control->GetItemList(i); list && lists[i]) list->CopyFrom(*lists[i]);
        After(redraw, 1);
    }
    DrawUndoRecord* MakeInverse() const override { return Counted(new (std::nothrow) ControlListUndoRecord(control)); }

private:
    FormControlObject* control;
    ControlFontAttributes attributes;
    WideTextHolder caption;
    ControlItemList* lists[2] = {nullptr, nullptr};
};

// 0 for a null object, which falls in none of the type ranges tested below, so callers need no
// null test of their own.
int32_t TypeOf(const DrawObject* o) { return o ? o->GetTypeCode() : 0; }

// The host items of the selected objects: for each, the page object that
// owns it with a duplicate of the item, put back in place of the item the
// object then has.
class HostItemUndoRecord final : public DrawUndoRecord {
public:
    // Take runs once for each selected host item and fills the entries. The selection pointer is
    // not counted, so the selection has to outlive the record, whose inverse reads it again.
    explicit HostItemUndoRecord(const DrawingSelection* s) : selection(s) {
        s->ForEachSelectedHostItem(Take, this, 0);
    }
    ~HostItemUndoRecord() override {
        for (Entry& e : entries) {
            if (e.item) HostReleaseItem(e.item);
            e.object->Release();
        }
    }
    HostItemUndoRecord(const HostItemUndoRecord&) = delete;
    HostItemUndoRecord& operator=(const HostItemUndoRecord&) = delete;
    void Restore(int redraw) override {
        for (Entry& e : entries) {
            // The object owns its item, so the present one is released before it is replaced. The
            // object gets a fresh duplicate and the record keeps its own, which its destructor
            // releases; handing over the kept item itself would release it twice.
            if (e.object->hostItem) HostReleaseItem(e.object->hostItem);
            e.object->hostItem = e.item ? HostDuplicateItem(e.item) : nullptr;
            if (redraw) e.object->Invalidate();
        }
        // Host items changed, so the layout is requested even when no redraw was asked for.
        HostRequestRelayout();
    }
    DrawUndoRecord* MakeInverse() const override {
        return Counted(new (std::nothrow) HostItemUndoRecord(selection));
    }

private:
    struct Entry {
        DrawObject* object;  // counted
        InlineObject* item;  // a duplicate, or null
    };
    // Callback for one host item. The items come without their drawing objects, so the owner is
    // looked up on the page. An item with no owner there is passed over, and the walk goes on in
    // either case.
    static int Take(InlineObject* item, void* user, const ObjectRenderRecord*) {
        auto* self = static_cast<HostItemUndoRecord*>(user);
        DrawingPage* page = self->selection->GetPage();
        DrawObject* owner = page && item ? page->FindObjectByHostItem(item, 0) : nullptr;
        if (!owner) return 1;
        owner->AddRef();
        self->entries.push_back({owner, HostDuplicateItem(item)});
        return 1;
    }
    const DrawingSelection* selection;  // not counted
    std::vector<Entry> entries;
};

}  // namespace

// The makers below return null for a null object, for an object of another class and when memory
// runs out. AddRecord ignores null, so MakeUndoAction can ask for a record without testing the
// object first.
DrawUndoRecord* NewObjectListUndoRecord(DrawingPage* page) {
    return page ? Counted(new (std::nothrow) ObjectListUndoRecord(page)) : nullptr;
}
DrawUndoRecord* NewGeometryUndoRecord(DrawObject* o) { return o ? Counted(new (std::nothrow) GeometryUndoRecord(o)) : nullptr; }
DrawUndoRecord* NewPivotUndoRecord(DrawObject* o) { return o ? Counted(new (std::nothrow) PivotUndoRecord(o)) : nullptr; }
DrawUndoRecord* NewWrapDistanceUndoRecord(DrawObject* o) {
    return o ? Counted(new (std::nothrow) WrapDistanceUndoRecord(o)) : nullptr;
}
DrawUndoRecord* NewNameUndoRecord(DrawObject* o) { return o ? Counted(new (std::nothrow) NameUndoRecord(o)) : nullptr; }
DrawUndoRecord* NewAttributeUndoRecord(DrawObject* o) {
    Shape* s = AsShape(o);
    return s ? Counted(new (std::nothrow) AttributeUndoRecord(s)) : nullptr;
}
DrawUndoRecord* NewAdjustUndoRecord(DrawObject* o) {
    Shape* s = AsShape(o);
    return s ? Counted(new (std::nothrow) AdjustUndoRecord(s)) : nullptr;
}
DrawUndoRecord* NewConnectorUndoRecord(DrawObject* o) {
    ConnectorObject* c = AsConnector(o);
    return c ? Counted(new (std::nothrow) ConnectorUndoRecord(c)) : nullptr;
}
DrawUndoRecord* NewPlacementUndoRecord(DrawingPage* page, DrawObject* o, int placement, int properties) {
    return o ? Counted(new (std::nothrow) PlacementUndoRecord(page, o, placement, properties)) : nullptr;
}
DrawUndoRecord* NewVertexRingUndoRecord(DrawObject* o) {
    LineObject* l = AsLineObject(o);
    return l ? Counted(new (std::nothrow) VertexRingUndoRecord(l)) : nullptr;
}
DrawUndoRecord* NewVertexValueUndoRecord(DrawObject* o) {
    LineObject* l = AsLineObject(o);
    return l ? Counted(new (std::nothrow) VertexValueUndoRecord(l)) : nullptr;
}
DrawUndoRecord* NewTextEffectUndoRecord(DrawObject* o) {
    TextEffectObject* t = AsTextEffect(o);
    return t ? Counted(new (std::nothrow) TextEffectUndoRecord(t)) : nullptr;
}
DrawUndoRecord* NewPictureUndoRecord(DrawObject* o) {
    PictureFrameObject* f = AsPictureFrame(o);
    return f ? Counted(new (std::nothrow) PictureUndoRecord(f)) : nullptr;
}
DrawUndoRecord* NewOleDataUndoRecord(DrawObject* o) {
    OleFrameObject* f = AsOleFrame(o);
    return f ? Counted(new (std::nothrow) OleDataUndoRecord(f)) : nullptr;
}
DrawUndoRecord* NewHostItemUndoRecord(const DrawingSelection* selection) {
    return selection ? Counted(new (std::nothrow) HostItemUndoRecord(selection)) : nullptr;
}
DrawUndoRecord* NewControlListUndoRecord(DrawObject* o) {
    FormControlObject* c = AsFormControl(o);
    return c ? Counted(new (std::nothrow) ControlListUndoRecord(c)) : nullptr;
}
DrawUndoRecord* NewControlValueUndoRecord(DrawObject* o) {
    FormControlObject* c = AsFormControl(o);
    return c ? Counted(new (std::nothrow) ControlValueUndoRecord(c)) : nullptr;
}

// ---- the action ----

RecordUndoAction::RecordUndoAction(DrawingPage* page, const DrawingSelection* selection, int textId)
    : DrawUndoAction(textId), page_(page) {
    if (!selection) return;
    // Copies the list, so later changes of the selection do not reach the action. Without a
    // selection the list stays empty.
    for (ObjectListNode* n = selection->selected.head; n; n = n->next) AppendToObjectList(&selection_, n->object, 0);
}

RecordUndoAction::~RecordUndoAction() {
    selection_.Destroy();
    records_.Destroy();
}

RecordUndoAction* NewRecordUndoAction(DrawingPage* page, const DrawingSelection* selection, int textId) {
    auto* a = new (std::nothrow) RecordUndoAction(page, selection, textId);
    if (a) a->AddRef();
    return a;
}

// Takes over the caller's reference: the list holds its own and the caller's is dropped here. A
// maker's result can therefore be passed in directly, and must not be released afterwards.
void RecordUndoAction::AddRecord(DrawUndoRecord* record) {
    if (!record) return;
    AppendToList(&records_, record, 1);
    record->Release(1);
}

// Restores from the head of the list, which is the record made last, back to the one made first.
// Where one record depends on another, the dependent one has to be added earlier.
void RecordUndoAction::Restore(DrawingSelection* selection, int redraw) {
    std::vector<DrawUndoRecord*> walk;
    for (ObjectListNode* n = records_.head; n; n = n->next) {
        // The walk holds its own references, so it does not depend on the list staying unchanged
        // while the records run.
        n->object->AddRef();
        walk.push_back(static_cast<DrawUndoRecord*>(n->object));
    }
    for (DrawUndoRecord* r : walk) {
        r->Restore(redraw);
        r->Release(1);
    }
    if (!selection) return;
    // Invalidated both before and after the exchange, so that the frames of the old selection
    // vanish and those of the new one appear.
    if (redraw) InvalidateAllObjects(&selection->selected);
    selection->ReplaceSelection(selection_);
    if (redraw) InvalidateAllObjects(&selection->selected);
}

// Has to run before Restore, since the new records snapshot the objects as they are now. Returns
// null only if the action itself cannot be allocated; a record whose inverse could not be
// allocated is left out.
RecordUndoAction* RecordUndoAction::MakeInverse(const DrawingSelection* selection) const {
    RecordUndoAction* inverse = NewRecordUndoAction(page_, selection, Name());
    if (!inverse) return nullptr;
    // Copied because CanMerge compares it.
    inverse->subject = subject;
    // From the record made first to the one made last, each at the head:
    // the inverse list keeps the order of the records it came from.
    std::vector<DrawUndoRecord*> order;
    for (ObjectListNode* n = records_.head; n; n = n->next) order.push_back(static_cast<DrawUndoRecord*>(n->object));
    for (auto it = order.rbegin(); it != order.rend(); ++it) inverse->AddRecord((*it)->MakeInverse());
    return inverse;
}

// True when the next action repeats this one: same text, subject and page, and the same selected
// objects in any order. As the counts are equal, testing one direction is enough: A, B matches B,
// A but not A, C. Even then only two kinds of action qualify, 25075 and the control value change.
bool RecordUndoAction::CanMerge(const DrawUndoAction* next) const {
    const auto* other = dynamic_cast<const RecordUndoAction*>(next);
    if (!other || other->Name() != Name() || other->subject != subject || other->page_ != page_) return false;
    if (other->selection_.count != selection_.count) return false;
    for (ObjectListNode* n = selection_.head; n; n = n->next)
        if (!ObjectListContains(&other->selection_, n->object)) return false;
    return Name() == 25075 || Name() == kControlValueUndoText;
}

// The way without a view: the inverse records no selection, and none is changed. ApplyUndo takes
// its own path for these actions, with the selection and the host's context.
DrawUndoAction* RecordUndoAction::Apply() {
    RecordUndoAction* inverse = MakeInverse(nullptr);
    Restore(nullptr, 1);
    return inverse;
}

RecordUndoAction* NewControlValueUndoAction(DrawObject* control, DrawingPage* page) {
    DrawUndoRecord* record = NewControlValueUndoRecord(control);
    if (!record) return nullptr;
    RecordUndoAction* a = NewRecordUndoAction(page, nullptr, kControlValueUndoText);
    if (!a) {
        // AddRecord, which would have taken over this reference, is not reached here, so it is
        // released by hand.
        record->Release(1);
        return nullptr;
    }
    a->subject = control;
    a->AddRecord(record);
    return a;
}

// ---- the selection's makers ----

namespace {

// Records the path and geometry of each connector on the page (types 13 to 15), selected or not.
// The callback captures nothing; the action travels through the visitor's first value as an
// integer and is cast back.
void AddConnectorRecords(RecordUndoAction* a, DrawingPage* page) {
    VisitObjects(page, [](VisitorRecord* r) {
        auto* action = reinterpret_cast<RecordUndoAction*>(r->values[0]);
        const int32_t t = TypeOf(r->visited);
        if (t >= 13 && t <= 15) {
            action->AddRecord(NewConnectorUndoRecord(r->visited));
            action->AddRecord(NewGeometryUndoRecord(r->visited));
        }
        return 1;
    }, 0, reinterpret_cast<intptr_t>(a));
}

bool IsCallout(int32_t t) { return t >= 500 && t <= 599; }

// The visitor passes on one pointer-sized value here, so the action and the page go together in
// this struct. It lives on the caller's stack for the length of the walk.
struct PropertiesWalk {
    RecordUndoAction* action;
    DrawingPage* page;
};

// Records all that a properties change can touch on one object. For type 17 that is placement,
// geometry, pivot, name, attributes, picture and wrap distances; type 16 has a text effect record
// in place of the picture.
int PropertiesRecords(VisitorRecord* r) {
    auto* w = reinterpret_cast<PropertiesWalk*>(r->values[0]);
    DrawObject* o = r->visited;
    const int32_t t = TypeOf(o);
    RecordUndoAction* a = w->action;
    // Added first and so restored last among this object's records: the host is synchronised once
    // the geometry is back.
    a->AddRecord(NewPlacementUndoRecord(w->page, o, 1, 1));
    a->AddRecord(NewGeometryUndoRecord(o));
    a->AddRecord(NewPivotUndoRecord(o));
    a->AddRecord(NewNameUndoRecord(o));
    if ((t >= 10 && t <= 18) || (t >= 50 && t <= 58) || t >= 100) a->AddRecord(NewAttributeUndoRecord(o));
    if (t == 16) a->AddRecord(NewTextEffectUndoRecord(o));
    if (t == 17 || (t >= 50 && t <= 58)) a->AddRecord(NewPictureUndoRecord(o));
    a->AddRecord(NewWrapDistanceUndoRecord(o));
    if (t >= kFormControlFirst && t <= kFormControlLast) {
        a->AddRecord(NewControlValueUndoRecord(o));
        a->AddRecord(NewControlListUndoRecord(o));
    }
    return 1;
}

}  // namespace

// Selects the records by what the command is about to change. Cases that act on the object under
// the mouse use hit.object, the others the selection or the whole page. When no object was hit, h
// is null, the makers return null, and the action simply lacks those records.
DrawUndoAction* DrawingSelection::MakeUndoAction(int textId, int withPlacement) {
    RecordUndoAction* a = NewRecordUndoAction(page, this, textId);
    if (!a) return nullptr;
    DrawObject* h = hit.object;
    switch (textId) {
    case 25074: case 25075: case 25076: case 25077: case 25080: case 25083: case 25084:
        AddConnectorRecords(a, page);
        for (ObjectListNode* n = selected.head; n; n = n->next) {
            auto* o = static_cast<DrawObject*>(n->object);
            // Added before the geometry, so that it runs after it on restore. A selected connector
            // gets a second geometry record besides the one from AddConnectorRecords; both hold
            // the same state, so the repetition changes nothing.
            if (withPlacement) a->AddRecord(NewPlacementUndoRecord(page, o, 1, 1));
            a->AddRecord(NewGeometryUndoRecord(o));
            if (IsCallout(TypeOf(o))) a->AddRecord(NewAdjustUndoRecord(o));
        }
        break;
    case 25078:
        a->AddRecord(NewPivotUndoRecord(h));
        break;
    case 25079:
        a->AddRecord(NewWrapDistanceUndoRecord(h));
        break;
    case 25081: {
        // A dragged connector needs just its own path recorded, while for another shape all
        // connectors of the page are. A callout of type 512, for example, gets the page's
        // connector records, an adjust record and a geometry record.
        const int32_t t = TypeOf(h);
        if (t >= 13 && t <= 15) {
            a->AddRecord(NewConnectorUndoRecord(h));
            a->AddRecord(NewGeometryUndoRecord(h));
        } else {
            AddConnectorRecords(a, page);
        }
        if (withPlacement) a->AddRecord(NewPlacementUndoRecord(page, h, 1, 0));
        a->AddRecord(NewAdjustUndoRecord(h));
        if (t == 124 || IsCallout(t)) a->AddRecord(NewGeometryUndoRecord(h));
        break;
    }
    case 25082: {
        AddConnectorRecords(a, page);
        PropertiesWalk w{a, page};
        VisitObjects(&selected, PropertiesRecords, 0, reinterpret_cast<intptr_t>(&w));
        // Added last and so restored first: the page has its old objects again before their
        // properties are written back.
        a->AddRecord(NewObjectListUndoRecord(page));
        break;
    }
    case 25085: case 25086: case 25087: case 25088: case 25089: case 25091: case 25093: case 25094: case 25103:
    case 25104: case 25105: case 25107: case 25108:
        // Commands that change which objects the page has or their order. The list record is
        // enough for the objects, as it keeps references to them.
        AddConnectorRecords(a, page);
        a->AddRecord(NewObjectListUndoRecord(page));
        break;
    case 25095: case 25096: case 25098: case 25099: case 25100: case 25101: case 25102:
        // Edits of the vertex ring. The ring is restored first and the geometry after it.
        a->AddRecord(NewGeometryUndoRecord(h));
        a->AddRecord(NewVertexRingUndoRecord(h));
        break;
    case 25097:
        // Here the vertices keep their number, so their values suffice and the ring stays linked
        // as it is.
        a->AddRecord(NewGeometryUndoRecord(h));
        a->AddRecord(NewVertexValueUndoRecord(h));
        break;
    case 25109:
        a->AddRecord(NewConnectorUndoRecord(h));
        a->AddRecord(NewGeometryUndoRecord(h));
        break;
    case 25110: {
        VisitObjects(&selected, [](VisitorRecord* r) {
            const int32_t t = TypeOf(r->visited);
            if (t == 17 || (t >= 50 && t <= 58))
                reinterpret_cast<RecordUndoAction*>(r->values[0])->AddRecord(NewPictureUndoRecord(r->visited));
            return 1;
        }, 0, reinterpret_cast<intptr_t>(a));
        break;
    }
    case 25111: {
        // In the host's inline context the first selected object is taken as the subject,
        // otherwise the one under the mouse.
        DrawObject* o = HostIsInlineContext() == 1 ? GetFirstSelected() : h;
        a->AddRecord(NewOleDataUndoRecord(o));
        a->AddRecord(NewGeometryUndoRecord(o));
        break;
    }
    case 25141:
        a->AddRecord(NewControlValueUndoRecord(h));
        break;
    case 25142:
        // Recorded only for a single selected object; with several, the action restores just the
        // selection.
        if (selected.count == 1) a->AddRecord(NewControlListUndoRecord(GetFirstSelected()));
        break;
    default:
        // No records: the action restores only the selection.
        break;
    }
    return a;
}

// Serves undo and redo alike: the caller files the returned inverse for the opposite direction. An
// action of another class runs its own Apply, and a null action gives null.
DrawUndoAction* DrawingSelection::ApplyUndo(DrawContext* ctx, DrawUndoAction* action) {
    auto* a = dynamic_cast<RecordUndoAction*>(action);
    if (!a) return action ? action->Apply() : nullptr;
    HostContextScope scope;
    scope.Enter(ctx, page);
    // Taken before Restore overwrites the state it has to capture. If memory runs out, the restore
    // still goes ahead and null is returned, so the step cannot be reversed.
    RecordUndoAction* inverse = a->MakeInverse(this);
    a->Restore(this, 1);
    HostRequestRelayout();
    // By now Restore has replaced the selection, so this synchronises the host items of the
    // objects the action had selected.
    SyncHostItems(&selected, 1, 1, nullptr);
    scope.Leave();
    return inverse;
}
