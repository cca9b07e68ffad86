/*
 * Turns drawing pages into a byte stream that reaches the host in slices, each slice ending where
 * the host has data of its own to add. Pages are added first; Prepare then collects the pictures
 * of the pages it accepts into one store, counts shapes and assigns ids, and only after that can
 * the group and the single drawings be written. While a drawing is written, the client data, text
 * and OLE methods append entries to records_, and WriteDrawing afterwards cuts the finished bytes
 * at the positions they noted.
 */
#include "officedrawing/word_drawing_writer.h"

#include <cstring>

#include "base/memory_stream.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/ole_object_streams.h"
#include "drawing/objects/text_effect.h"
#include "drawing/forms/form_controls.h"
#include "drawing/host/drawing_host.h"
#include "officedrawing/drawing_reader.h"
#include "officedrawing/shape_to_properties.h"
#include "shapes/shape_factory.h"

namespace {

constexpr uint32_t kIdStep = 1024;

DrawingObjects ObjectsOf(const DrawingPage* page) { return DrawingObjects{page->objects, page->count}; }

// The form-control record of an object: the caption in caption mode, else
// the button's or the list's values; the attributes in both.
std::shared_ptr<FormControlRecord> ControlRecordOf(DrawObject* object, const ShapePropertySet* set, bool captionMode) {
    auto* control = dynamic_cast<FormControlObject*>(object);
    if (!control) return nullptr;
    auto record = std::make_shared<FormControlRecord>();
    std::memcpy(record->attributes, set->controlRecord, sizeof record->attributes);
    if (captionMode) {
        if (const wchar_t* caption = control->caption.GetText()) record->caption = caption;
    } else if (auto* box = dynamic_cast<CheckBoxFormControl*>(control)) {
        record->state = box->checked;
        // The record holds the opposite of the object's flag: a defined box gives 0, an undefined
        // one 1.
        record->inverted = box->defined ? 0 : 1;
    } else if (auto* list = dynamic_cast<ListFormControl*>(control)) {
        record->state = list->selection;
        record->selection = list->selection;
        record->further = list->dropDownLines;
        if (list->items.GetCount() > 0) {
            MemoryWriter bytes;
            if (list->items.Write(&bytes)) {
                const uint8_t* data = nullptr;
                const int32_t n = bytes.GetData(&data, 0);
                record->itemList.assign(data, data + n);
            }
        }
    }
    return record;
}

// These types are a subset of the 20 to 29 range that WriteClientData treats as form controls;
// they get a text box record even without a host item.
bool IsCaptionType(int32_t type) { return type == 20 || type == 22 || type == 23 || type == 24 || type == 27; }

}  // namespace

WordDrawingWriter::WordDrawingWriter(DrawingContainer* container) : container_(container) { wordOutput = 1; }

// Matches each AddRef made in AddPage, so a page added twice is also given back twice.
WordDrawingWriter::~WordDrawingWriter() {
    for (Page& p : pages_) DeleteDrawingPage(p.page);
}

void WordDrawingWriter::AddPage(DrawingPage* page, int32_t extraFrames) {
    if (!page) return;
    page->AddRef();
    pages_.push_back(Page{page, extraFrames, 0, false});
}

void WordDrawingWriter::Prepare(uint32_t firstIdBase) {
    pictures.Clear();
    drawingCount_ = 0;
    for (Page& p : pages_) {
        p.prepared = false;
        // Outside Word output, a page whose extra frames cancel its objects, such as 3 objects
        // with -3 frames, is left unprepared. It takes no drawing index, and WriteDrawing returns
        // 0 for it.
        if (!wordOutput && p.extraFrames == -p.page->count) continue;
        const int32_t objects = GatherPictures(ObjectsOf(p.page));
        p.shapeCount = objects + p.extraFrames + 1;
        p.prepared = true;
        // The index passed here counts prepared pages only. WriteDrawing counts the same way, so
        // the page order must not change between the two.
        AssignHostShapeIds(ObjectsOf(p.page), drawingCount_);
        ++drawingCount_;
    }
    extraFrameIds = firstIdBase;
    pictureCount_ = pictures.GetCount();
    // The drawing group's defaults: the document's default attributes.
    if (!container_) return;
    // A temporary text effect object carries the defaults, because it has fill, line, shadow,
    // volume and text attributes together. Without a container or without this object,
    // groupDefaults stays as it was.
    DrawObject* object = CreateDrawObject(kTypeTextEffect, 0);
    if (TextEffectObject* effect = AsTextEffect(object)) {
        const DefaultAttributeSet& d = container_->defaultAttributes;
        effect->fill = d.fill;
        effect->line = d.line;
        effect->shadow = d.shadow;
        effect->volume = d.volume;
        effect->attributes = d.textEffect;
        ObjectToShapeProperties(&groupDefaults, effect, kAnchorModeNone, &pictures);
    }
    if (object) object->Release();
}

int WordDrawingWriter::HasDrawings() const {
    for (const Page& p : pages_)
        if (p.prepared && p.shapeCount) return 1;
    return 0;
}

int WordDrawingWriter::WriteDrawingGroup(DrawingSink sink, void* user) {
    // One count per prepared page, in page order, so the array has exactly drawingCount_ entries.
    std::vector<int32_t> counts;
    for (const Page& p : pages_)
        if (p.prepared) counts.push_back(p.shapeCount);
    MemoryWriter scratch;
    DrawingWriter::WriteDrawingGroup(&scratch, drawingCount_, counts.data(), pictureCount_);
    const uint8_t* bytes = nullptr;
    const int32_t n = scratch.GetData(&bytes, 0);
    if (sink) sink(user, bytes, n, nullptr, nullptr, nullptr, 0, 0);
    return 1;
}

int WordDrawingWriter::WriteDrawing(DrawingPage* page, DrawingSink sink, void* user,
                                    int (*provider)(void*, int32_t, ShapeClientRecord*, uint8_t*), void* providerUser) {
    textFrameOf = provider;
    textFrameUser = providerUser;
    int32_t index = 0;
    const Page* found = nullptr;
    for (const Page& p : pages_) {
        if (!p.prepared) continue;
        if (p.page == page) {
            found = &p;
            break;
        }
        ++index;
    }
    if (!found) return 0;
    records_.clear();
    MemoryWriter scratch;
    // Numbers follow the index among prepared pages: the first drawing gets number 1 and id base
    // 1024, the second number 2 and 2048.
    DrawingWriter::WriteDrawing(&scratch, ObjectsOf(page), found->extraFrames, index + 1,
                                (uint32_t(index) + 1) * kIdStep, found->shapeCount, nullptr);
    const uint8_t* bytes = nullptr;
    const int32_t n = scratch.GetData(&bytes, 0);
    int32_t from = 0;
    // With 350 bytes and records at 120 and 300, the sink gets bytes 0 to 120 with the first
    // record, 120 to 300 with the second, and the last 50 with no client record. A slice can be
    // empty when two records share a position. The pointers handed over lead into records_, which
    // the next WriteDrawing clears, so a sink that needs the data longer must copy it.
    for (const DrawingExportObject& r : records_) {
        if (sink)
            sink(user, bytes + from, r.position - from, &r.client, r.hostValue, r.oleData.empty() ? nullptr : r.oleData.data(),
                 int32_t(r.oleData.size()), 0);
        from = r.position;
    }
    if (n > from && sink) sink(user, bytes + from, n - from, nullptr, nullptr, nullptr, 0, 0);
    return 1;
}

void WordDrawingWriter::WriteClientData(MemoryWriter* stream, ShapePropertySet* set, DrawObject* object) {
    EscherRecordWriter r;
    r.Begin(stream, fbt::ClientData, 0, 0);
    stream->WriteU32(1);
    r.End();
    DrawingExportObject record;
    // Taken after End, so the slice handed to the sink includes the whole client data record and
    // the host's own bytes follow it.
    record.position = stream->GetSize();
    record.client = set->client;
    if (object && object->GetTypeCode() >= 20 && object->GetTypeCode() <= 29)
        record.control = ControlRecordOf(object, set, false);
    records_.push_back(std::move(record));
}

// Requires an object, unlike WriteClientData, which accepts null. An object that has neither a
// caption type nor a host item writes nothing and adds no entry.
void WordDrawingWriter::WriteShapeText(MemoryWriter* stream, ShapePropertySet* set, DrawObject* object) {
    const int32_t type = object->GetTypeCode();
    const bool caption = IsCaptionType(type);
    if (!caption && !object->hostItem) return;
    EscherRecordWriter r;
    r.Begin(stream, fbt::ClientTextbox, 0, 0);
    if (set->IsSet(prop::lTxid)) stream->WriteU32(uint32_t(set->Value(prop::lTxid)));
    r.End();
    DrawingExportObject record;
    record.position = stream->GetSize();
    record.client = set->client;
    record.hostValue = object->hostItem;
    if (caption) {
        record.control = ControlRecordOf(object, set, true);
        // The raw pointer stays valid because the entry's shared pointer owns the control record
        // and moves with it into records_. If the object is not a form control, the host item
        // remains the value.
        if (record.control) record.hostValue = record.control.get();
    }
    records_.push_back(std::move(record));
}

void WordDrawingWriter::WriteOleData(MemoryWriter* stream, ShapePropertySet* set, DrawObject*) {
    // The object's data goes beside the stream, to the Word writer's
    // object pool.
    DrawingExportObject record;
    record.position = stream->GetSize();
    record.client = set->client;
    MemoryWriter data;
    // The data goes into a writer of its own, so the drawing stream does not grow here. If writing
    // fails, the entry is still added with empty data, and the sink receives a null pointer and
    // length 0 for it.
    if (WriteOle1ObjectData(&data, static_cast<OleContainer*>(set->oleStorage), static_cast<OleObjectSite*>(set->oleItem), 0)) {
        const uint8_t* bytes = nullptr;
        const int32_t n = data.GetData(&bytes, 0);
        record.oleData.assign(bytes, bytes + n);
    }
    records_.push_back(std::move(record));
}
