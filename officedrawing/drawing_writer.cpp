/*
 * Turns drawing objects into nested Office Drawing records. A caller gathers the pictures of its
 * objects, then writes the group record, which stores those pictures and empties the shape id
 * table, and then the drawings. WriteDrawing sends its objects through WriteShapeTree, which
 * enters an id in the table before WriteShape writes the shape; WriteRules comes last because it
 * looks ids up there. EscherRecordWriter fills in a record's length at its end, so records nest by
 * nested Begin and End calls. WriteDrawingStream runs the whole sequence for a stand-alone stream.
 */
#include "officedrawing/drawing_writer.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "base/memory_stream.h"
#include "base/ref_counted.h"
#include "drawing/draw_object.h"
#include "drawing/forms/form_controls.h"
#include "drawing/host/drawing_host.h"
#include "drawing/objects/connector_object.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/ole_object_streams.h"
#include "drawing/objects/picture_frame.h"
#include "drawing/render/attribute_records.h"
#include "officedrawing/drawing_reader.h"
#include "officedrawing/shape_to_properties.h"
#include "pictures/picture_record.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"

namespace {

// Drawing index 0 starts its shape ids at 1024, index 1 at 2048. WriteDrawingGroup's first word
// and AssignHostShapeIds both count on this step.
constexpr uint32_t kFirstShapeIdStep = 1024;

std::vector<DrawObject*> Members(const GroupObject* group) {
    std::vector<DrawObject*> out;
    for (int i = 0; i < group->MemberCount(); ++i) out.push_back(group->Member(i));
    return out;
}

// These ranges have to agree with the branches of WriteRules: 13 to 15 become connector rules, 124
// an arc rule, and 500 to 599 callout rules.
bool IsRuleObject(const DrawObject* object) {
    const int32_t type = object->GetTypeCode();
    return (type >= 500 && type <= 599) || (type >= 13 && type <= 15) || type == 124;
}

// Visits an object before its members; AssignHostShapeIds depends on that order, since
// WriteShapeTree deals out ids the same way. A group at depth 32 is still visited, but its members
// are not.
template <typename Visit>
void VisitTree(DrawObject* object, Visit visit, int depth) {
    visit(object);
    if (object->Kind() != kDrawGroupKind || depth >= kMaxContainerNesting) return;
    for (DrawObject* member : Members(static_cast<GroupObject*>(object))) VisitTree(member, visit, depth + 1);
}

}  // namespace

// ---- records ----

void EscherRecordWriter::Begin(MemoryWriter* stream, uint16_t fbt, uint16_t version, uint16_t instance) {
    stream_ = stream;
    // The start is kept so that End can come back to it; the length stays 0 until then. Type
    // 0xF00B with version 3 and instance 5 gives the header word 0xF00B0053.
    start_ = stream->GetSize();
    header_ = uint32_t(version & 0xF) | uint32_t(instance & 0xFFF) << 4 | uint32_t(fbt) << 16;
    stream->WriteU32(header_);
    stream->WriteU32(0);
}

// Changes only the kept header word; the stream gets it when End rewrites the header. That lets a
// count become the instance after the body has been written, as long as the call comes before End.
void EscherRecordWriter::SetInstance(uint16_t instance) {
    header_ = (header_ & ~0xFFF0u) | uint32_t(instance & 0xFFF) << 4;
}

// Patches the header in place, then returns to the end so that an enclosing record can go on. The
// length leaves out the 8 header bytes: a record from 100 to 124 gets 16. A second End does
// nothing.
void EscherRecordWriter::End() {
    if (!stream_) return;
    const int32_t end = stream_->GetSize();
    stream_->SetPosition(start_);
    stream_->WriteU32(header_);
    stream_->WriteU32(uint32_t(end - start_ - 8));
    stream_->SetPosition(end);
    stream_ = nullptr;
}

namespace {

// A record with a body of fixed words.
void WriteWords(MemoryWriter* stream, uint16_t fbt, uint16_t version, uint16_t instance,
                std::initializer_list<uint32_t> words) {
    EscherRecordWriter r;
    r.Begin(stream, fbt, version, instance);
    for (uint32_t w : words) stream->WriteU32(w);
    r.End();
}

// The shape's FOPT (what differs from the baseline) and its own record
// 0xF150, each with its count as instance.
void WritePropertyRecords(MemoryWriter* stream, const ShapePropertySet& set, const ShapePropertySet* baseline,
                          int withLinks) {
    EscherRecordWriter opt;
    opt.Begin(stream, fbt::FOPT, 3, 0);
    opt.SetInstance(uint16_t(set.WriteShapeProperties(stream, baseline, 0, 1000)));
    opt.End();
    EscherRecordWriter native;
    native.Begin(stream, fbt::NativeProperties, 0, 0);
    native.SetInstance(uint16_t(set.WriteNativeProperties(stream, withLinks)));
    native.End();
}

}  // namespace

// ---- the writer ----

DrawingWriter::DrawingWriter() = default;
DrawingWriter::~DrawingWriter() = default;

// Counts groups as well as their members. A pattern or picture fill names its picture by uid,
// which is looked up in the picture store and skipped if not found; a picture frame holds its
// record directly and adds it only while kept is set.
void DrawingWriter::GatherObject(DrawObject* object, int32_t* count, int depth) {
    VisitTree(
        object,
        [&](DrawObject* o) {
            ++*count;
            const int32_t type = o->GetTypeCode();
            const bool filled = type >= 10 && (type <= 18 || (type >= 50 && type <= 58) || type >= 100);
            if (const Shape* shape = filled ? AsShape(o) : nullptr)
                if (shape->fill.present && (shape->fill.kind == kFillPattern || shape->fill.kind == kFillPicture))
                    if (PictureRecord* picture = FindPictureByUID(GetPictureStore(), shape->fill.pictureId))
                        pictures.AddPicture(picture, 1);
            PictureFrameObject* frame = (type == 17 || (type >= 50 && type <= 58)) ? AsPictureFrame(o) : nullptr;
            if (frame && frame->picture && frame->kept) pictures.AddPicture(frame->picture, 1);
        },
        depth);
}

int32_t DrawingWriter::GatherPictures(const DrawingObjects& objects) {
    int32_t count = 0;
    for (int32_t i = 0; i < objects.count; ++i) GatherObject(objects.objects[i], &count, 0);
    return count;
}

// Has to run before the drawings: it empties the id table that they fill. The table then lasts
// across drawings, so a later one can name a master from an earlier one.
int DrawingWriter::WriteDrawingGroup(MemoryWriter* stream, int32_t drawingCount, const int32_t* shapeCounts,
                                     int32_t pictureCount) {
    shapeIds.Clear();
    int32_t total = 0;
    for (int32_t j = 0; j < drawingCount; ++j) total += shapeCounts[j];
    EscherRecordWriter group;
    group.Begin(stream, fbt::DggContainer, 15, 0);
    {
        EscherRecordWriter fdgg;
        fdgg.Begin(stream, fbt::FDGGBlock, 0, 0);
        // One drawing with 4 shapes gives 1024 + 4 = 1028, one above its last id, 1027. The second
        // word is one more than the number of id pairs that follow.
        stream->WriteU32(uint32_t(drawingCount) * kFirstShapeIdStep + uint32_t(total));
        stream->WriteU32(uint32_t(drawingCount + 1));
        stream->WriteU32(uint32_t(total));
        stream->WriteU32(uint32_t(drawingCount));
        for (int32_t j = 0; j < drawingCount; ++j) stream->WriteU32(uint32_t(j + 1)), stream->WriteU32(uint32_t(shapeCounts[j]));
        fdgg.End();
    }
    if (!standAlone) {
        groupDefaults.nativePresent[kNativeCommon] = groupDefaults.nativePresent[kNativeParameters] = 0;
        WritePropertyRecords(stream, groupDefaults, nullptr, 0);
    }
    if (pictureCount > 0) {
        EscherRecordWriter store;
        store.Begin(stream, fbt::BStoreContainer, 15, uint16_t(pictureCount));
        for (int32_t i = 0; i < pictures.GetCount(); ++i) {
            PictureRecord* picture = pictures.GetPicture(i);
            if (!picture) continue;
            MemoryWriter blip;
            WriteBlipRecord(&blip, picture);
            const uint8_t* bytes = nullptr;
            const int32_t size = blip.GetData(&bytes, 0);
            const int32_t type = PictureKindToBlipType(picture->kind);
            EscherRecordWriter entry;
            entry.Begin(stream, fbt::FBSE, 2, uint16_t(type));
            stream->WriteU8(uint8_t(type));
            stream->WriteU8(0);
            stream->Write(picture->uid, 16);
            stream->WriteU16(0);
            stream->WriteU32(uint32_t(size));
            stream->WriteU32(uint32_t(pictures.GetRefCount(i)));
            // With a delayed writer the entry is only its 36 fixed bytes, which hold the value the
            // writer returned. Without one that value is 0 and the picture follows inside the
            // entry, 36 + size bytes in all.
            const uint32_t delay = writeDelayedPicture ? writeDelayedPicture(delayedUser, bytes, size) : 0;
            stream->WriteU32(delay);
            stream->WriteU32(0);
            if (!writeDelayedPicture) stream->Write(bytes, size);
            entry.End();
        }
        store.End();
    }
    if (wordOutput) WriteWords(stream, fbt::SplitMenuColors, 0, 4, {0x0000FFFF, 0x00FF0000, 0x00808080, 0x100000F7});
    group.End();
    return 1;
}

int DrawingWriter::WriteDrawing(MemoryWriter* stream, const DrawingObjects& objects, int32_t extraFrames,
                                int32_t drawingId, uint32_t firstShapeId, int32_t shapeCount,
                                const FillAttributes* background) {
    uint32_t next = firstShapeId + 1;
    EscherRecordWriter drawing;
    drawing.Begin(stream, fbt::DgContainer, 15, 0);
    // The last id follows from the caller's count: first id 1024 and 4 shapes give 1027. The count
    // therefore has to cover the patriarch and whatever extra frames and background are written.
    WriteWords(stream, fbt::FDG, 0, uint16_t(drawingId), {uint32_t(shapeCount), firstShapeId + uint32_t(shapeCount) - 1});
    {
        EscherRecordWriter patriarch;
        patriarch.Begin(stream, fbt::SpgrContainer, 15, 0);
        EscherRecordWriter own;
        own.Begin(stream, fbt::SpContainer, 15, 0);
        WriteWords(stream, fbt::FSPGR, 1, 0, {0, 0, 0, 0});
        WriteWords(stream, fbt::FSP, 2, 0, {firstShapeId, fsp::fGroup | fsp::fPatriarch});
        own.End();
        const std::vector<DrawObject*> snapshot(objects.objects, objects.objects + objects.count);
        for (DrawObject* object : snapshot) WriteShapeTree(stream, firstShapeId, &next, object, 1);
        for (int32_t i = 0; textFrameOf && i < extraFrames; ++i) {
            ShapeClientRecord client = {};
            uint8_t hostRecord[kHostItemDataBytes] = {};
            if (textFrameOf(textFrameUser, i, &client, hostRecord)) WriteShapeRecord(stream, &next, &client, hostRecord);
        }
        patriarch.End();
    }
    if (background && background->present) {
        // A temporary rectangle carries the fill through the usual conversion and is released at
        // the end. Its shape container sits directly in the drawing, outside the patriarch's
        // group, and has no anchor.
        DrawObject* rectangle = CreateDrawObject(kTypeRectangle, 0);
        if (Shape* shape = AsShape(rectangle)) {
            shape->fill = *background;
            shape->line.present = 0;
            ShapePropertySet set, baseline;
            ObjectToShapeProperties(&set, rectangle, kAnchorModeNone, &pictures);
            set.Slot(prop::bwMode)->Set(9);
            set.Flag(flag::fBackground).Set(1);
            for (int32_t& present : set.nativePresent) present = 0;
            EscherRecordWriter sp;
            sp.Begin(stream, fbt::SpContainer, 15, 0);
            WriteWords(stream, fbt::FSP, 2, 1, {next++, fsp::fBackground | fsp::fHaveSpt});
            WritePropertyRecords(stream, set, &baseline, standAlone);
            sp.End();
        }
        if (rectangle) rectangle->Release();
    }
    WriteRules(stream, objects);
    drawing.End();
    return 1;
}

void DrawingWriter::WriteRules(MemoryWriter* stream, const DrawingObjects& objects) {
    std::vector<DrawObject*> rules;
    for (int32_t i = 0; i < objects.count; ++i)
        VisitTree(objects.objects[i], [&](DrawObject* o) { if (IsRuleObject(o)) rules.push_back(o); }, 0);
    if (rules.empty()) return;
    EscherRecordWriter solver;
    solver.Begin(stream, fbt::SolverContainer, 15, uint16_t(rules.size()));
    uint32_t ruid = 1;
    for (DrawObject* o : rules) {
        const int32_t type = o->GetTypeCode();
        const uint32_t spid = shapeIds.FindId(o);
        if (type >= 13 && type <= 15) {
            const ConnectorObject* c = AsConnector(o);
            // An unattached end is written as shape id 0 and site 0xFFFFFFFF. A connector attached
            // only at end 0, to site 2 of shape 1026, gives ids 1026 and 0 and sites 2 and
            // 0xFFFFFFFF.
            uint32_t ids[2] = {0, 0}, sites[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
            for (int end = 0; c && end < 2; ++end)
                if (c->ends[end].object) {
                    ids[end] = shapeIds.FindId(c->ends[end].object);
                    sites[end] = uint32_t(c->ends[end].site);
                }
            WriteWords(stream, fbt::ConnectorRule, 1, 0, {ruid++, ids[0], ids[1], spid, sites[0], sites[1]});
        } else {
            WriteWords(stream, type == 124 ? fbt::ArcRule : fbt::CalloutRule, 0, 0, {ruid++, spid});
        }
    }
    solver.End();
}

// The id is entered here but used up in WriteShape, which raises the counter as it writes the FSP
// record. A group's own shape comes before its members: with next id 1025, a group of two takes
// 1025 and its members 1026 and 1027.
void DrawingWriter::WriteShapeTree(MemoryWriter* stream, uint32_t firstShapeId, uint32_t* nextShapeId,
                                   DrawObject* object, int topLevel) {
    shapeIds.Add(*nextShapeId, object);
    if (object->Kind() != kDrawGroupKind) {
        WriteShape(stream, firstShapeId, nextShapeId, object, topLevel);
        return;
    }
    EscherRecordWriter group;
    group.Begin(stream, fbt::SpgrContainer, 15, 0);
    WriteShape(stream, firstShapeId, nextShapeId, object, topLevel);
    for (DrawObject* member : Members(static_cast<GroupObject*>(object)))
        WriteShapeTree(stream, firstShapeId, nextShapeId, member, 0);
    group.End();
}

// Converts the object to properties, lets the callbacks adjust them, and only then writes the
// records. The shape's id must already be in the table, since FindId is asked for it here.
int DrawingWriter::WriteShape(MemoryWriter* stream, uint32_t firstShapeId, uint32_t* nextShapeId, DrawObject* object,
                              int topLevel) {
    ShapePropertySet set, baseline;
    const int32_t type = object->GetTypeCode();
    if (wordOutput && (type == 17 || (type >= 50 && type <= 58))) {
        baseline.Flag(flag::fLine).Set(0);
        if (type >= 50) baseline.Flag(flag::pictureActive).Set(1);
    }
    // A linked text frame names its successor's shape number, which the
    // host keeps on the successor's item.
    if (object->hostItem && object->Kind() != kDrawGroupKind) {
        int tag = 0;
        if (HostGetLinkedItem(object->hostItem, 2, &tag) && tag) object->nextTextBox = tag;
    }
    // A group member is placed as a child whatever the output; a top-level object gets a plain
    // rectangle in a stand-alone stream and a client anchor otherwise.
    const int32_t mode = !topLevel ? kAnchorModeChild : standAlone ? kAnchorModeRectangle : kAnchorModeClient;
    set.spid = int32_t(shapeIds.FindId(object));
    ObjectToShapeProperties(&set, object, mode, &pictures);
    // The master is named only if it already has an id, so masters have to be written earlier with
    // the same writer.
    if (DrawObject* master = masterOf ? masterOf(masterUser, object) : nullptr)
        if (const uint32_t id = shapeIds.FindId(master)) set.Slot(prop::hspMaster)->Set(int32_t(id));
    // The client block carries the id relative to the drawing: 1027 in a drawing that starts at
    // 1024 is stored as 3.
    StoreU32(set.client.bytes + 2, uint32_t(set.spid) - firstShapeId);
    if (object->hostItem && textIdOf) set.Slot(prop::lTxid)->Set(textIdOf(textIdUser, object->hostItem));
    if (type >= 50 && type <= 58 && oleIdOf) set.Slot(prop::pictureId)->Set(oleIdOf(oleIdUser, set.oleItem, set.oleStorage));
    const bool group = object->Kind() == kDrawGroupKind;
    EscherRecordWriter sp;
    sp.Begin(stream, fbt::SpContainer, 15, 0);
    if (group) WriteWords(stream, fbt::FSPGR, 1, 0, {0, 0, 10000, 10000});
    // Four flags are taken from the conversion and the rest worked out here. An unflipped plain
    // shape inside a group, without a master, gets fHaveAnchor, fHaveSpt and fChild.
    uint32_t flags = (set.shapeFlags & (fsp::fFlipH | fsp::fFlipV | fsp::fOleShape | fsp::fConnector)) | fsp::fHaveAnchor;
    flags |= group ? fsp::fGroup : fsp::fHaveSpt;
    if (!topLevel) flags |= fsp::fChild;
    if (set.Value(prop::hspMaster)) flags |= fsp::fHaveMaster;
    WriteWords(stream, fbt::FSP, 2, uint16_t(set.spt), {(*nextShapeId)++, flags});
    WritePropertyRecords(stream, set, &baseline, standAlone);
    if (extraRecordOf) {
        MemoryWriter body;
        uint16_t recordType = 0, version = 0, instance = 0;
        if (extraRecordOf(extraRecordUser, object->hostItemData, &recordType, &version, &instance, &body)) {
            const uint8_t* bytes = nullptr;
            const int32_t n = body.GetData(&bytes, 0);
            EscherRecordWriter extra;
            extra.Begin(stream, recordType, version, instance);
            stream->Write(bytes, n);
            extra.End();
        }
    }
    switch (set.anchorKind) {
        case kAnchorModeRectangle:
        case kAnchorModeChild:
            WriteWords(stream, set.anchorKind == kAnchorModeRectangle ? fbt::Anchor : fbt::ChildAnchor, 0, 0,
                       {uint32_t(set.anchorRect[0]), uint32_t(set.anchorRect[1]), uint32_t(set.anchorRect[2]),
                        uint32_t(set.anchorRect[3])});
            break;
        case kAnchorModeClient: {
            EscherRecordWriter anchor;
            anchor.Begin(stream, fbt::ClientAnchor, 0, 0);
            if (wordOutput) stream->WriteU32(0);
            else if (set.clientAnchor) stream->Write(set.clientAnchor, set.clientAnchorSize);
            anchor.End();
            break;
        }
        default: break;
    }
    if (!group) {
        WriteClientData(stream, &set, object);
        WriteShapeText(stream, &set, object);
    }
    if ((set.shapeFlags & fsp::fOleShape) && set.oleItem) WriteOleData(stream, &set, object);
    sp.End();
    return 1;
}

// Changes the caller's client record in place. The shape takes its id from the same counter as the
// objects but is not entered in the id table, so rules and masters cannot name it.
int DrawingWriter::WriteShapeRecord(MemoryWriter* stream, uint32_t* nextShapeId, ShapeClientRecord* client,
                                    const uint8_t* hostRecord) {
    StoreU32(client->bytes + 2, uint32_t(extraFrameIds++));
    StoreU16(client->bytes + 6, uint16_t(LoadU16(client->bytes + 6) | 0x20));
    EscherRecordWriter sp;
    sp.Begin(stream, fbt::SpContainer, 15, 0);
    WriteWords(stream, fbt::FSP, 2, 201, {(*nextShapeId)++, fsp::fHaveAnchor | fsp::fHaveSpt});
    {
        // Locked text and turn, automatic margins, no fill, no line, shown.
        static const struct { uint16_t id; uint32_t value; } kEntries[] = {
            {127, 0x01040104}, {191, 0x00080008}, {447, 0x00100000}, {511, 0x00080000}, {959, 0x000A0000}};
        EscherRecordWriter opt;
        // The instance is the number of entries in the table above and has to change with it; an
        // entry takes 2 + 4 bytes, so the body is 30.
        opt.Begin(stream, fbt::FOPT, 3, 5);
        for (const auto& e : kEntries) stream->WriteU16(e.id), stream->WriteU32(e.value);
        opt.End();
    }
    if (hostRecord) {
        EscherRecordWriter anchor;
        anchor.Begin(stream, fbt::ClientAnchor, 0, 0);
        stream->Write(hostRecord, kHostItemDataBytes);
        anchor.End();
    }
    ShapePropertySet set;
    set.client = *client;
    WriteClientData(stream, &set, nullptr);
    sp.End();
    return 1;
}

void DrawingWriter::WriteClientData(MemoryWriter* stream, ShapePropertySet* set, DrawObject*) {
    EscherRecordWriter r;
    r.Begin(stream, fbt::ClientData, 0, 0);
    stream->Write(set->client.bytes, int32_t(sizeof set->client.bytes));
    r.End();
}

// A form control's caption takes precedence over a host item, and an object with neither gets no
// text record.
void DrawingWriter::WriteShapeText(MemoryWriter* stream, ShapePropertySet*, DrawObject* object) {
    const int32_t type = object->GetTypeCode();
    if (type == 20 || type == 22 || type == 23 || type == 24 || type == 27) {
        EscherRecordWriter r;
        r.Begin(stream, fbt::TextBox, 0, 0);
        WriteTextAsRtf(stream, static_cast<FormControlObject*>(object)->caption.GetText());
        r.End();
    } else if (object->hostItem) {
        // The item's text as the host saves it.
        EscherRecordWriter r;
        r.Begin(stream, fbt::TextBox, 0, 0);
        HostSaveItemData(stream, object->hostItem);
        r.End();
    }
}

void DrawingWriter::WriteOleData(MemoryWriter* stream, ShapePropertySet* set, DrawObject*) {
    EscherRecordWriter r;
    r.Begin(stream, fbt::OleObject, 0, 0);
    WriteOle1ObjectData(stream, static_cast<OleContainer*>(set->oleStorage), static_cast<OleObjectSite*>(set->oleItem), 0);
    r.End();
}

// Gives host items the ids their shapes will get: index 0 starts at 1025, since 1024 is the
// patriarch's. Objects without a host item use up a number too, which keeps later ones in step.
void AssignHostShapeIds(const DrawingObjects& objects, int32_t drawingIndex) {
    uint32_t number = uint32_t(drawingIndex + 1) * kFirstShapeIdStep + 1;
    for (int32_t i = 0; i < objects.count; ++i)
        VisitTree(objects.objects[i], [&](DrawObject* o) { if (o->hostItem) HostSetItemTag(o->hostItem, int(number)); ++number; }, 0);
}

int WriteTextAsRtf(MemoryWriter* stream, const wchar_t* text) {
    static const char kOpen[] = "{\\rtf1\\ansi ";
    stream->Write(kOpen, 12);
    for (const wchar_t* p = text ? text : L""; *p; ++p) {
        const uint16_t unit = uint16_t(*p);
        if (unit < 128) {
            stream->WriteU8(uint8_t(unit));
        } else {
            char escape[16];
            const int n = snprintf(escape, sizeof escape, "\\u%u ", unsigned(unit));
            stream->Write(escape, n);
        }
    }
    stream->WriteU8('}');
    return stream->WriteU8(0);
}

// Copies the list, head first, into an array; a null list still gives a stream, with the patriarch
// as its only shape.
int WriteDrawingStream(MemoryWriter* stream, const ObjectList* list) {
    std::vector<DrawObject*> objects;
    for (const ObjectListNode* n = list ? list->head : nullptr; n; n = n->next)
        objects.push_back(static_cast<DrawObject*>(n->object));
    return WriteDrawingStream(stream, DrawingObjects{objects.data(), int32_t(objects.size())});
}

int WriteDrawingStream(MemoryWriter* stream, const DrawingObjects& objects) {
    DrawingWriter writer;
    writer.standAlone = 1;
    // The gathered count leaves out the patriarch, which WriteDrawing adds itself, hence the 1:
    // three objects give 4.
    const int32_t shapeCount = writer.GatherPictures(objects) + 1;
    // The host learns each object's shape number, for the links of text frames.
    AssignHostShapeIds(objects, 0);
    writer.WriteDrawingGroup(stream, 1, &shapeCount, writer.pictures.GetCount());
    writer.WriteDrawing(stream, objects, 0, 1, kFirstShapeIdStep, shapeCount, nullptr);
    return 1;
}
