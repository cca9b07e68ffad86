/*
 * Turns the records of a drawing stream into drawing objects, placed on pages or in an object
 * list. Two entry points at the end build a context over a bounded copy of the reader and feed
 * each top-level container to a handler; EscherContainer::ReadChildren walks nested containers and
 * gives each record to the innermost one. A shape container gathers its records in a property set
 * and makes its object in Finish, which hands it to the group container around it, and finished
 * groups travel upward until the outermost becomes the context's root group. The drawing group has
 * to come before the drawings, since shapes are converted against the picture store it fills. The
 * shape-id map, shared through the context, lets connector rules find shapes finished earlier.
 */
#include "officedrawing/drawing_reader.h"

#include <cstring>
#include <new>
#include <vector>

#include "base/byte_order.h"
#include "base/memory.h"
#include "base/memory_stream.h"
#include "base/ref_counted.h"
#include "drawing/host/drawing_host.h"
#include "drawing/objects/connector_object.h"
#include "drawing/objects/drawing_container.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/ole_object_streams.h"
#include "drawing/objects/text_effect.h"
#include "officedrawing/drawing_import_context.h"
#include "officedrawing/shape_objects.h"
#include "shapes/shape.h"

namespace {

// Groups and pages as the reader fills them.
void AddToGroup(GroupObject* group, DrawObject* object) {
    // Gives up the caller's reference once the group has the object, so the caller may go on using
    // the object only while something else, such as the shape-id map, holds it.
    group->AddMember(object);
    object->Release();
}

void AddToPage(DrawingPage* page, DrawObject* object) { AddDrawingObject(page, object); }

int ReadFixed(MemoryReader* body, uint8_t* out, int32_t n) { return body->Read(out, n); }

// The attribute records of the object made from the drawing group's
// default properties.
void TakeDefaultAttributes(DrawObject* object, DefaultAttributeSet* defaults) {
    // Two separate casts, not alternatives: an object that passes both gives its shape records and
    // its text effect record.
    if (const Shape* shape = AsShape(object)) {
        defaults->fill = shape->fill;
        defaults->line = shape->line;
        defaults->volume = shape->volume;
        defaults->shadow = shape->shadow;
    }
    if (const TextEffectObject* effect = AsTextEffect(object)) defaults->textEffect = effect->attributes;
}

// ---- the drawing group ----

class CBstoreContainer : public EscherContainer {
public:
    using EscherContainer::EscherContainer;
    RecordResult ReadContent(const EscherRecordReader& header, MemoryReader* body, EscherRecordHandler**) override {
        if (header.GetRecordType() != fbt::FBSE) {
            LogDrawingMessage("ERROR: Unexpected record");
            // A stray record does not cost the store: kDone makes the walk skip its body and go on
            // with the next entry.
            return RecordResult::kDone;
        }
        if (!body) return RecordResult::kDone;  // an FBSE is no container
        return ReadBlip(body) ? RecordResult::kDone : RecordResult::kFailed;
    }
    // The BLIP of one store entry into the store: its picture, else a
    // placeholder. 0 when the entry's fixed part cannot be read.
    int ReadBlip(MemoryReader* body) {
        return ReadBlipStoreEntry(body, &context->blips, context->delayedCallback, context->delayedUser);
    }
};

// Reads the drawing group: the picture store through a child handler, and the default properties
// into its own property set, which Finish turns into attributes. If the container is abandoned,
// Finish is not called and the host's defaults stay as they were.
class CDggContainer : public EscherContainer {
public:
    using EscherContainer::EscherContainer;
    RecordResult ReadContent(const EscherRecordReader& header, MemoryReader* body, EscherRecordHandler** child) override {
        switch (header.GetRecordType()) {
            case fbt::BStoreContainer:
                // A second store replaces the first instead of adding to it.
                context->blips.Clear();
                *child = new (std::nothrow) CBstoreContainer(context, header.length);
                return *child ? RecordResult::kChild : RecordResult::kFailed;
            case fbt::FDGGBlock: {
                uint8_t fdgg[16];
                if (!ReadFixed(body, fdgg, 16)) return RecordResult::kFailed;
                // A new drawing group starts a new set of shape ids; the references held under the
                // old ones are released with them.
                context->ClearShapeMap();
                return RecordResult::kDone;
            }
            case fbt::FOPT:
                if (!properties.ReadShapeProperties(body, header.GetRecordInstance())) return RecordResult::kFailed;
                defaultsPresent = 1;
                return RecordResult::kDone;
            case fbt::NativeProperties:
                if (!properties.ReadNativeProperties(body, header.GetRecordInstance())) return RecordResult::kFailed;
                defaultsPresent = 1;
                return RecordResult::kDone;
            case fbt::Clsid: {
                uint8_t clsid[16];
                return ReadFixed(body, clsid, 16) ? RecordResult::kDone : RecordResult::kFailed;
            }
            case fbt::SplitMenuColors:
                // The instance is the count of four-byte entries: an instance of 4 passes over 16
                // bytes. A null target skips without storing.
                return body->Read(nullptr, int32_t(header.GetRecordInstance()) * 4) ? RecordResult::kDone
                                                                                     : RecordResult::kFailed;
            default: return RecordResult::kDone;
        }
    }
    void Finish() override {
        // Without default records, neither the host's attributes nor defaultsRead is touched.
        if (!defaultsPresent) return;
        // A plain text effect carries every attribute record.
        properties.spt = 24;
        properties.controlValue = context->controlValue;
        // The object is a temporary carrier: converting the properties fills its attribute
        // records, these are copied out, and it is released without being placed or mapped.
        if (DrawObject* object = ShapePropertiesToObject(&properties, &context->blips)) {
            // New objects of the document take these attributes.
            if (context->host) TakeDefaultAttributes(object, &context->host->defaultAttributes);
            // Set even when there is no host to take the attributes: it tells that defaults were
            // present and could be converted.
            context->defaultsRead = 1;
            object->Release();
        }
    }

private:
    ShapePropertySet properties;
    int32_t defaultsPresent = 0;
};

// ---- the drawing ----

class CSpgrContainer : public EscherContainer {
public:
    // The parent is borrowed and outlives this handler, since each open child is owned by the
    // container around it through `pending`. It is null for a group container directly in a
    // drawing.
    CSpgrContainer(DrawingImportContext* context, uint32_t length, CSpgrContainer* parent)
        : EscherContainer(context, length), parent(parent) {}
    // Releases the group of a container that never finished. Finish empties the field when it
    // passes the group on, so nothing is released twice.
    ~CSpgrContainer() override {
        if (group) group->Release();
    }
    // The deepest open group wins; this container's own group is the answer when no child has one
    // yet, and null when there is none at all.
    GroupObject** CurrentGroupSlot() override {
        GroupObject** inner = pending ? pending->CurrentGroupSlot() : nullptr;
        return inner && *inner ? inner : group ? &group : nullptr;
    }
    RecordResult ReadContent(const EscherRecordReader& header, MemoryReader* body, EscherRecordHandler** child) override;
    void Finish() override {
        if (!group) return;
        GroupObject* placed = group;
        // Emptied before the hand-over, because the reference moves to the parent or the context
        // and the destructor must not release it again.
        group = nullptr;
        if (parent) {
            // A parent that has no group yet takes this one as its own, reference included;
            // otherwise the group becomes a member of the parent's group.
            if (parent->group) AddToGroup(parent->group, placed);
            else parent->group = placed;
        } else {
            // With several outermost group containers in one drawing, the last to finish is the
            // root and the earlier one is released.
            if (context->rootGroup) context->rootGroup->Release();
            context->rootGroup = placed;
        }
    }
    // Takes the object made for a shape of this container.
    void Place(DrawObject* object, uint32_t shapeId);

    // The four integers of the FSPGR record found in a shape of this container. Child anchors read
    // later copy them as their group rectangle; they are zero until that record arrives.
    int32_t fspgr[4] = {0, 0, 0, 0};
    GroupObject* group = nullptr;
    CSpgrContainer* parent;
};

// Gathers the records of one shape in a property set, and makes the object when the container
// finishes, because any later record may still change the properties. An abandoned shape therefore
// makes no object. The parent is the group container around it, or null directly in a drawing.
class CSpContainer : public EscherContainer {
public:
    CSpContainer(DrawingImportContext* context, uint32_t length, CSpgrContainer* parent)
        : EscherContainer(context, length), parent(parent) {
        properties.controlValue = context->controlValue;
    }
    RecordResult ReadContent(const EscherRecordReader& header, MemoryReader* body, EscherRecordHandler** child) override;
    void Finish() override { CreateObject(); }
    void CreateObject();
    void TakeControlData(const BiffControlData& data);

    ShapePropertySet properties;
    CSpgrContainer* parent;
    // Keeps a second call of CreateObject from converting the properties and placing the shape
    // again.
    int32_t created = 0;
};

// Reads the connection rules of a drawing and glues connectors to shapes already in the shape-id
// map. A shape that has not finished by then is not found, so the rules have to follow the shapes
// they name.
class CSolverContainer : public EscherContainer {
public:
    using EscherContainer::EscherContainer;
    RecordResult ReadContent(const EscherRecordReader& header, MemoryReader* body, EscherRecordHandler**) override {
        if (!body) return RecordResult::kDone;
        switch (header.GetRecordType()) {
            case fbt::ConnectorRule: {
                uint8_t rule[24];
                if (!ReadFixed(body, rule, 24)) return RecordResult::kFailed;
                // The ids of the two glued shapes lie at offsets 4 and 8, the connector's own at
                // 12, and the two connection sites at 16 and 20. The first four bytes are not
                // used.
                const uint32_t spidA = LoadU32(rule + 4), spidB = LoadU32(rule + 8), spidC = LoadU32(rule + 12);
                DrawObject* connector = context->shapeIds.FindObject(spidC);
                const int32_t type = connector ? connector->GetTypeCode() : 0;
                // The type code is tested before the cast, so an object under the connector's id
                // whose code is not 13, 14 or 15 is treated like a missing connector.
                if (ConnectorObject* c = type >= 13 && type <= 15 ? AsConnector(connector) : nullptr) {
                    LogDrawingMessage("Restore connections for 0x%X, 0x%X, 0x%X", spidA, spidB, spidC);
                    const uint32_t ids[2] = {spidA, spidB}, sites[2] = {LoadU32(rule + 16), LoadU32(rule + 20)};
                    for (int end = 0; end < 2; ++end) {
                        DrawObject* glued = context->shapeIds.FindObject(ids[end]);
                        if (!glued) LogDrawingMessage(end ? "Not found obj2: %d" : "Not found obj1: %d", int32_t(ids[end]));
                        // No reference is taken here. A missing shape clears the end but leaves
                        // its site as it was; UnglueLostEnds later clears ends whose object is not
                        // placed.
                        c->ends[end].object = glued;
                        if (glued) c->ends[end].site = int32_t(sites[end]);
                    }
                } else {
                    LogDrawingMessage("Connector not found (0x%X)", spidC);
                }
                // A rule whose connector is missing is not a failure: the rules after it are still
                // read.
                return RecordResult::kDone;
            }
            case fbt::ArcRule:
            case fbt::CalloutRule: {
                uint8_t rule[8];
                return ReadFixed(body, rule, 8) ? RecordResult::kDone : RecordResult::kFailed;
            }
            default: return RecordResult::kDone;
        }
    }
};

// Opens the containers directly inside a drawing, with a null parent: a group found here is
// outermost, and a shape found here joins no group, though a background shape is still kept in the
// context.
class CDgContainer : public EscherContainer {
public:
    using EscherContainer::EscherContainer;
    RecordResult ReadContent(const EscherRecordReader& header, MemoryReader* body, EscherRecordHandler** child) override {
        switch (header.GetRecordType()) {
            case fbt::SpgrContainer:
                *child = new (std::nothrow) CSpgrContainer(context, header.length, nullptr);
                return *child ? RecordResult::kChild : RecordResult::kFailed;
            case fbt::SpContainer:
                *child = new (std::nothrow) CSpContainer(context, header.length, nullptr);
                return *child ? RecordResult::kChild : RecordResult::kFailed;
            case fbt::SolverContainer:
                *child = new (std::nothrow) CSolverContainer(context, header.length);
                return *child ? RecordResult::kChild : RecordResult::kFailed;
            case fbt::FDG: {
                uint8_t fdg[8];
                return ReadFixed(body, fdg, 8) ? RecordResult::kDone : RecordResult::kFailed;
            }
            case fbt::FRITContainer:
            // Neither of these types is listed in IsContainerType, so both come with a body, and
            // the instance counts its four-byte entries.
            case fbt::ColorScheme:
                return body->Read(nullptr, int32_t(header.GetRecordInstance()) * 4) ? RecordResult::kDone
                                                                                     : RecordResult::kFailed;
            default: return RecordResult::kDone;
        }
    }
};

// The body reader is left unnamed because a group container reads nothing itself: records other
// than its two kinds of child are skipped whole.
RecordResult CSpgrContainer::ReadContent(const EscherRecordReader& header, MemoryReader*, EscherRecordHandler** child) {
    switch (header.GetRecordType()) {
        case fbt::SpgrContainer:
            *child = new (std::nothrow) CSpgrContainer(context, header.length, this);
            return *child ? RecordResult::kChild : RecordResult::kFailed;
        case fbt::SpContainer:
            *child = new (std::nothrow) CSpContainer(context, header.length, this);
            return *child ? RecordResult::kChild : RecordResult::kFailed;
        default: return RecordResult::kDone;
    }
}

// Takes over the caller's reference on every path: it becomes the container's own, is released on
// a failed allocation, or is given up in AddToGroup.
void CSpgrContainer::Place(DrawObject* object, uint32_t shapeId) {
    if (!group) {
        // The first shape of a group container is the group itself; a first
        // shape that is no group gets one made around it.
        if (object->Kind() == kDrawGroupKind) {
            // The group shape returns here, so the callbacks and the host item tag below are for
            // members. When its container finishes, the group enters the parent's group directly,
            // not through Place.
            group = static_cast<GroupObject*>(object);
            return;
        }
        group = new (std::nothrow) GroupObject;
        if (!group) {
            object->Release();
            return;
        }
    }
    // The text item read with this shape moves to its object, and the context's pointer is emptied
    // so that the next shape does not get the same item.
    if (context->pendingTextItem) {
        object->hostItem = context->pendingTextItem;
        context->pendingTextItem = nullptr;
    }
    ObjectRenderRecord zeroed = {};
    // A preset record takes precedence; otherwise the client callback fills a zeroed one for this
    // shape id. With neither, the object gets no render information and the placement callback is
    // not called.
    ObjectRenderRecord* render = context->presetRender;
    if (!render && context->clientCallback) {
        render = &zeroed;
        context->clientCallback(shapeId, nullptr, nullptr, nullptr, nullptr, render, context->clientUser);
    }
    if (render) {
        object->GetRenderInfo(render, object->hostItemData, nullptr);
        if (context->placementCallback) context->placementCallback(shapeId, render, context->placementUser);
    }
    if (object->hostItem) HostSetItemTag(object->hostItem, int(shapeId));
    // Last, because it gives up the reference that this method was handed.
    AddToGroup(group, object);
}

// Stores what each record says about the shape; nothing is converted yet. kFailed makes the walk
// abandon the whole shape, while a record of unknown type or unexpected length is passed over.
RecordResult CSpContainer::ReadContent(const EscherRecordReader& header, MemoryReader* body, EscherRecordHandler**) {
    if (!body) return RecordResult::kDone;  // a container inside a shape is passed over
    const uint16_t type = header.GetRecordType();
    // Taken before the record is read, so the callbacks below get the shape's own id only when its
    // FSP record came earlier.
    const uint32_t id = uint32_t(properties.spid);
    switch (type) {
        case fbt::FSPGR: {
            int32_t r[4];
            for (int32_t& v : r)
                if (!body->ReadI32(&v)) return RecordResult::kFailed;
            // Written to the container, not to this shape, so that the anchors of the later shapes
            // in the group can use it.
            if (parent) memcpy(parent->fspgr, r, sizeof r);
            return RecordResult::kDone;
        }
        case fbt::FSP: {
            uint32_t spid = 0, flags = 0;
            // The shape type is not in the body: it is the record's instance.
            properties.spt = header.GetRecordInstance();
            if (!body->ReadU32(&spid) || !body->ReadU32(&flags)) return RecordResult::kFailed;
            properties.spid = int32_t(spid);
            properties.shapeFlags = flags;
            return RecordResult::kDone;
        }
        case fbt::FOPT:
            return properties.ReadShapeProperties(body, header.GetRecordInstance()) ? RecordResult::kDone
                                                                                     : RecordResult::kFailed;
        case fbt::NativeProperties:
            return properties.ReadNativeProperties(body, header.GetRecordInstance()) ? RecordResult::kDone
                                                                                      : RecordResult::kFailed;
        case fbt::TextBox:
            if (header.length) {
                // Failure to make an item is not fatal and leaves an item that is already pending
                // in place.
                if (HostItem* item = HostCreateItemFromData(body, int32_t(header.length)))
                    context->pendingTextItem = item;
            }
            return RecordResult::kDone;
        case fbt::ClientTextbox: {
            uint32_t value = 0;
            // A body of any other length leaves the value 0. The callback gets the value through a
            // pointer and may replace it by an item; 0 on return keeps the pending item unchanged.
            if (header.length == 4 && !body->ReadU32(&value)) return RecordResult::kFailed;
            if (context->clientCallback) {
                intptr_t item = intptr_t(value);
                context->clientCallback(id, nullptr, &item, nullptr, nullptr, nullptr, context->clientUser);
                if (item) context->pendingTextItem = reinterpret_cast<HostItem*>(item);
            }
            return RecordResult::kDone;
        }
        case fbt::Anchor:
        case fbt::ChildAnchor: {
            int32_t r[4];
            for (int32_t& v : r)
                if (!body->ReadI32(&v)) return RecordResult::kFailed;
            memcpy(properties.anchorRect, r, sizeof r);
            // 1 marks an anchor in the drawing's space, 2 one in a group's space, and 3, set
            // below, one whose form belongs to the client.
            properties.anchorKind = type == fbt::Anchor ? 1 : 2;
            // The group flag comes from the FSP record, which has to precede the anchor. With
            // group B inside group A, an ordinary shape of B takes B's rectangle, while B's own
            // group shape takes A's; an outermost group shape has no container further out and
            // takes its own.
            if (type == fbt::ChildAnchor && parent) {
                // A group shape's own FSPGR is the space of its children; its
                // anchor lies in the space of the group around it.
                const CSpgrContainer* space =
                    (properties.shapeFlags & fsp::fGroup) && parent->parent ? parent->parent : parent;
                memcpy(properties.groupRect, space->fspgr, sizeof properties.groupRect);
            }
            return RecordResult::kDone;
        }
        case fbt::ClientAnchor: {
            properties.anchorKind = 3;
            // The body is read only into a buffer set up beforehand with exactly this size.
            // Otherwise it stays unread and the walk skips it, but the anchor kind is 3 all the
            // same.
            if (properties.clientAnchor && int32_t(header.length) == properties.clientAnchorSize) {
                if (!body->Read(properties.clientAnchor, properties.clientAnchorSize)) return RecordResult::kFailed;
            }
            if (context->placementCallback) {
                ObjectRenderRecord render = {};
                render.hostItemData = properties.clientAnchor;
                context->placementCallback(id, &render, context->placementUser);
            }
            return RecordResult::kDone;
        }
        case fbt::ClientData:
            // Bodies of 0 or 4 bytes mean that the client keeps the data, so it is asked to fill
            // the record. Any other length clears the record and marks its kind as cleared.
            if (header.length == 0 || header.length == 4) {
                if (context->clientCallback)
                    context->clientCallback(id, &properties.client, nullptr, nullptr, nullptr, nullptr,
                                            context->clientUser);
            } else {
                memset(&properties.client, 0, sizeof properties.client);
                properties.client.SetKind(kClientKindCleared);
            }
            return RecordResult::kDone;
        case fbt::OleObject:
            if (header.length) {
                OleContainer* storage = context->host ? context->host->oleContainer : nullptr;
                // Not read when there is no host storage or the shape already has an item; both
                // cases end in the same log line as a failed read.
                OleObjectSite* site = storage && !properties.oleItem ? ReadOleObject(body, storage) : nullptr;
                if (site) {
                    properties.oleStorage = storage;
                    properties.oleItem = site;
                    properties.oleOwned = 1;
                } else {
                    LogDrawingMessage("ReadOleObject FAILED (clipboard import)");
                }
            }
            return RecordResult::kDone;
        default:
            // Unknown records are offered raw. The address points into the stream's own bytes, so
            // a receiver that needs them longer than the stream lives has to copy them.
            if (header.length && context->recordCallback)
                context->recordCallback(id, type, 0, header.GetRecordInstance(), body->CurrentAddress(),
                                        int32_t(header.length), context->recordUser);
            return RecordResult::kDone;
    }
}

// Lays the caller's form-control settings over the shape's properties. The client record must
// already be in place, because its kind decides the parameters.
void CSpContainer::TakeControlData(const BiffControlData& data) {
    properties.nativePresent[kNativeControl] = 1;
    // The destination sets the count, so controlRecord must not be larger than the 92 bytes of the
    // source record.
    memcpy(properties.controlRecord, data.record, sizeof properties.controlRecord);
    if (data.name) properties.controlName.Assign(data.name);
    // Emptied first, so that kinds other than 11 and 20, or a failed resize, leave no old
    // parameters behind.
    properties.ResizeControlParameters(0);
    const uint16_t kind = properties.client.Kind();
    if (kind == 11 || kind == 20) {
        if (int32_t* words = properties.ResizeControlParameters(2)) {
            // Kind 11 stores whether the state is zero, then the value: state 0 and value 5 give 1
            // and 5, state 2 gives 0 and 5. Kind 20 stores the two values as they are.
            words[0] = kind == 11 ? (data.state == 0 ? 1 : 0) : data.value;
            words[1] = kind == 11 ? data.value : data.secondValue;
        }
    }
    if (data.itemData && data.itemBytes > 0) {
        LinkedRangeData& link = properties.sourceLink;
        // The properties own their copy, so the old block is freed before the new one is made. If
        // the allocation fails the size becomes 0, which keeps block and size in agreement.
        FreeMem(link.block);
        link.block = AllocMem(uint32_t(data.itemBytes), 0);
        link.size = link.block ? data.itemBytes : 0;
        if (link.block) memcpy(link.block, data.itemData, size_t(data.itemBytes));
    }
}

// Converts the gathered properties to an object and hands it on. A background shape goes to the
// context and leaves early: it is not mapped or placed, and the common object data stays waiting
// for a later shape.
void CSpContainer::CreateObject() {
    if (created) return;
    created = 1;
    if (properties.shapeFlags & fsp::fBackground) {
        if (context->background) {
            // The later background wins; the earlier one is released first because the context
            // holds a single reference.
            LogDrawingMessage("ERROR: Duplicated background object");
            context->background->Release();
            context->background = nullptr;
        }
        LogDrawingMessage("Create background object");
        properties.spt = 1;
        properties.controlValue = context->controlValue;
        context->background = ShapePropertiesToObject(&properties, &context->blips);
        return;
    }
    LogDrawingMessage("Create object");
    const uint32_t id = uint32_t(properties.spid);
    if ((properties.shapeFlags & fsp::fOleShape) && context->clientCallback) {
        // Goes in as the picture id and may come back as the address of the object's bytes. The
        // size stays 0 unless the callback sets it, so an unchanged picture id is not taken for an
        // address.
        intptr_t data = properties.Value(prop::pictureId);
        int32_t size = 0;
        ShapeClientRecord* client = context->importMode == 1 ? &properties.client : nullptr;
        const int answered = context->clientCallback(id, client, nullptr, &data, &size, nullptr, context->clientUser);
        OleContainer* storage = context->host ? context->host->oleContainer : nullptr;
        if (answered && data && size > 0 && storage && !properties.oleItem) {
            MemoryReader object(reinterpret_cast<const uint8_t*>(data), size);
            if (OleObjectSite* site = ReadOleObject(&object, storage)) {
                properties.oleStorage = storage;
                properties.oleItem = site;
                properties.oleOwned = 1;
            }
        }
        if (!properties.oleItem) LogDrawingMessage("ReadOleObject FAILED (MSWord import)");
    }
    // The patriarch, the drawing's outermost group shape, does not use up the common data; it
    // waits for the next shape that is not one.
    const bool common = context->commonObjectData && !(properties.shapeFlags & fsp::fPatriarch);
    if (common) {
        properties.client = *context->commonObjectData;
        // After the client record was copied in, since TakeControlData reads its kind. Control
        // properties that the stream itself supplied take precedence.
        if (context->controlData && !properties.nativePresent[kNativeControl]) TakeControlData(*context->controlData);
    }
    properties.controlValue = context->controlValue;
    DrawObject* object = ShapePropertiesToObject(&properties, &context->blips);
    // The client record goes back to the caller even when no object was made, and the pointer is
    // emptied so that the data serves one shape.
    if (common) {
        *context->commonObjectData = properties.client;
        context->commonObjectData = nullptr;
    }
    if (!object) {
        LogDrawingMessage("ERROR: Object not created");
        // The frame asked for the shape's text stays with its host: it goes
        // to no other shape.
        context->pendingTextItem = nullptr;
        return;
    }
    context->lastObject = object;
    // Must come before the object is placed: the map takes its own reference here, while placing
    // gives up the one from the conversion. That reference also keeps lastObject, which holds
    // none, pointing at a live object.
    context->MapShape(id, object);
    if (!parent) {
        // A shape directly in a drawing is placed nowhere.
        context->pendingTextItem = nullptr;
        // The map's reference remains, so a connector rule can still find this shape by id until
        // the map is cleared.
        object->Release();
        return;
    }
    parent->Place(object, id);
}

}  // namespace

int EscherRecordReader::Begin(MemoryReader* stream) {
    uint32_t words[2];
    if (!stream->ReadU32(&words[0]) || !stream->ReadU32(&words[1])) {
        *this = EscherRecordReader();
        return 0;
    }
    // A first word of 0xF00B0033 gives type 0xF00B and instance 3; the lowest four bits are the
    // version.
    firstWord = words[0];
    length = words[1];
    // Counted from the position after the header and in 64 bits, so that a length near the 32-bit
    // limit does not wrap. A header at position 100 with length 20 ends at 128.
    end = int64_t(stream->GetPosition()) + length;
    valid = true;
    return 1;
}

// Each handler owns the child open in it, so deleting the outermost frees the whole chain without
// finishing any of it.
EscherRecordHandler::~EscherRecordHandler() { delete pending; }

GroupObject** EscherRecordHandler::CurrentGroupSlot() { return pending ? pending->CurrentGroupSlot() : nullptr; }

void EscherRecordHandler::FinishAll() {
    std::vector<EscherRecordHandler*> chain;
    for (EscherRecordHandler* h = this; h; h = h->pending) chain.push_back(h);
    // Innermost first, because a shape's Finish adds to its parent's group and a group's Finish
    // passes it on. The handlers are not deleted here and their counts stay unchanged.
    for (size_t i = chain.size(); i-- > 0;) chain[i]->Finish();
}

DrawingImportContext::DrawingImportContext() = default;

DrawingImportContext::~DrawingImportContext() {
    ClearShapeMap();
    if (background) background->Release();
    if (rootGroup) rootGroup->Release();
}

// Leaves the shape-id map and the background alone; FinishPage is what empties those.
void DrawingImportContext::StartPage() {
    if (rootGroup) rootGroup->Release();
    rootGroup = nullptr;
    lastObject = nullptr;
}

namespace {

// Compares by identity through all nested groups; the tree's own root counts as part of it.
bool InTree(const DrawObject* tree, const DrawObject* object) {
    if (tree == object) return true;
    if (tree->Kind() != kDrawGroupKind) return false;
    const GroupObject* group = static_cast<const GroupObject*>(tree);
    for (int i = 0; i < group->MemberCount(); ++i)
        if (InTree(group->Member(i), object)) return true;
    return false;
}

}  // namespace

void DrawingImportContext::FinishPage(DrawingPage* page) {
    LogDrawingMessage("Finish page");
    // First, while both the root group and the shape-id map still exist: it walks the map for
    // connectors and the group's tree for the objects they are glued to.
    UnglueLostEnds(page != nullptr);
    if (rootGroup) {
        if (page) {
            LogDrawingMessage("Insert %d object(s) to page", rootGroup->MemberCount());
            // The root group itself does not reach the page: its direct members become the page's
            // objects, and nested groups stay whole.
            for (int i = 0; i < rootGroup->MemberCount(); ++i) AddToPage(page, rootGroup->Member(i));
            page->MakeNamesUnique(0);
        }
        rootGroup->Release();
        rootGroup = nullptr;
    }
    if (background) {
        if (page && background->GetTypeCode() == 100) {
            LogDrawingMessage("Assign background to page");
            // Just the fill passes to the page; the background object is released below whether or
            // not it was used.
            if (const Shape* shape = AsShape(background)) page->Background() = shape->fill;
        }
        background->Release();
        background = nullptr;
    }
    ClearShapeMap();
    lastObject = nullptr;
}

void DrawingImportContext::UnglueLostEnds(bool placed) {
    // Connector ends hold no references: an end glued to an object that
    // does not reach the page or list (an abandoned group's) is freed.
    for (int32_t i = 0; i < shapeIds.GetCount(); ++i) {
        // The cast gives null for other objects, and the loop condition then skips them.
        ConnectorObject* c = AsConnector(shapeIds.GetObjectAt(i));
        for (int end = 0; c && end < 2; ++end)
            if (c->ends[end].object && !(placed && rootGroup && InTree(rootGroup, c->ends[end].object)))
                c->ends[end].object = nullptr;
    }
}

void DrawingImportContext::MapShape(uint32_t shapeId, DrawObject* object) {
    // A negative result means that the map did not store the object, so no reference is taken;
    // ClearShapeMap releases exactly one for each stored entry.
    if (shapeIds.Add(shapeId, object) >= 0) object->AddRef();
}

void DrawingImportContext::ClearShapeMap() {
    for (int32_t i = 0; i < shapeIds.GetCount(); ++i) shapeIds.GetObjectAt(i)->Release();
    shapeIds.Clear();
}

EscherContainer* MakeTopLevelHandler(DrawingImportContext* context, const EscherRecordReader& header) {
    if (header.GetRecordType() == fbt::DggContainer) return new (std::nothrow) CDggContainer(context, header.length);
    if (header.GetRecordType() == fbt::DgContainer) return new (std::nothrow) CDgContainer(context, header.length);
    // Null stands for an unknown record type as well as for a failed allocation; callers treat
    // both alike.
    return nullptr;
}

namespace {

// Bytes of the container left at a stream position. With 100 remaining at mark 40, position 70
// leaves 70. Bytes read by nested children count too, so outer handlers need no update during the
// walk.
int64_t Left(const EscherRecordHandler* h, int64_t position) { return int64_t(h->remaining) - (position - h->mark); }

// These types reach ReadContent with a null body. A type for which a handler returns kChild has to
// be listed here, since that branch alone takes the child into the chain.
bool IsContainerType(uint16_t type) {
    switch (type) {
        case fbt::DggContainer:
        case fbt::BStoreContainer:
        case fbt::DgContainer:
        case fbt::SpgrContainer:
        case fbt::SpContainer:
        case fbt::SolverContainer: return true;
        default: return false;
    }
}

}  // namespace

int EscherRecordEnd(MemoryReader* stream, EscherRecordReader* header) {
    if (!header->valid) return 0;
    const int64_t rest = header->end - stream->GetPosition();
    // With a record end of 128, position 120 leaves 8 bytes to skip, while position 130 means that
    // 2 bytes of the next record were consumed.
    if (rest < 0) {
        LogDrawingMessage("FATAL ERROR: %d bytes overread in this record", int32_t(-rest));
        header->valid = false;
        return 0;
    }
    // Tested against the stream first, which also keeps the conversion to 32 bits within range.
    if (rest > 0 && (rest > stream->Remaining() || !stream->Read(nullptr, int32_t(rest)))) {
        header->valid = false;
        return 0;
    }
    return 1;
}

int FeedContainer(MemoryReader* stream, EscherContainer** slot) {
    // An empty slot is nothing to do, not a failure.
    if (!*slot) return 1;
    const int read = (*slot)->ReadChildren(stream);
    // Done: complete, or abandoned after a failure.
    if ((*slot)->IsDone()) {
        delete *slot;
        *slot = nullptr;
    }
    return read;
}

// Rebuilds the chain from the pending pointers, outermost first, and works on its last handler
// until the chain or the stream is used up. Containers still open at the end keep their counts, so
// that a later call can resume them from another reader.
int EscherContainer::ReadChildren(MemoryReader* stream) {
    std::vector<EscherRecordHandler*> chain;
    for (EscherRecordHandler* h = this; h; h = h->pending) {
        // Positions may start anew in each piece of the stream, so the counts are tied to this
        // reader's position before any byte is read.
        h->mark = stream->GetPosition();
        chain.push_back(h);
    }
    // Drops the innermost handler (finished or abandoned) from the chain;
    // this one is left to whoever holds it, done.
    auto drop = [&]() {
        EscherRecordHandler* h = chain.back();
        chain.pop_back();
        if (chain.empty()) {
            // The outermost handler belongs to the caller's slot and is not deleted here; a zero
            // count makes IsDone report it.
            h->remaining = 0;
            return;
        }
        // Unlinked before the deletion, or the parent's destructor would delete the child a second
        // time.
        chain.back()->pending = nullptr;
        delete h;
    };
    // Reading goes on after an abandoned container's end; false when the
    // stream ends first.
    auto skipContainer = [&](int64_t containerEnd) {
        if (containerEnd - stream->GetPosition() > stream->Remaining()) {
            stream->Seek(stream->GetPosition() + stream->Remaining());
            return false;
        }
        stream->Seek(int32_t(containerEnd));
        return true;
    };
    // Becomes 0 only when the outermost container holds an overlong record and its own end is not
    // in the stream. Other failures cost just the container they occur in.
    int result = 1;
    while (!chain.empty()) {
        EscherRecordHandler* h = chain.back();
        const int64_t at = stream->GetPosition();
        const int64_t left = Left(h, at);
        // Tested before the check for an empty stream, so containers that end exactly with the
        // piece are finished now. When a child and its parent end together, two passes finish
        // them, child first. A container of length 0 finishes at once.
        if (left <= 0) {
            LogDrawingMessage("Container is done");
            h->Finish();
            drop();
            continue;
        }
        if (stream->Remaining() == 0) break;  // the rest comes with the next piece
        // With 5 bytes left, no header fits; they are skipped and the next pass finds 0 left and
        // finishes the container.
        if (left < 8) {
            // Too little for a record: the tail is passed over.
            if (stream->Remaining() < left) break;
            stream->Read(nullptr, int32_t(left));
            continue;
        }
        EscherRecordReader header;
        // A header split between pieces is not touched: its bytes stay unread and still count as
        // part of the container.
        if (stream->Remaining() < 8) break;
        header.Begin(stream);
        const uint16_t type = header.GetRecordType();
        // A record longer than its container is damaged: the container is
        // abandoned and reading goes on after it.
        if (int64_t(header.length) + 8 > left) {
            LogDrawingMessage("FATAL ERROR: %d bytes overread in this container", int32_t(int64_t(header.length) + 8 - left));
            drop();
            if (!skipContainer(at + left)) {
                if (chain.empty()) result = 0;
                break;
            }
            continue;
        }
        EscherRecordHandler* child = nullptr;
        RecordResult r;
        if (IsContainerType(type)) {
            // The limit bounds the chain, and with it the recursion of the destructors and of
            // CurrentGroupSlot.
            if (int32_t(chain.size()) >= kMaxContainerNesting) {
                r = RecordResult::kDone;  // too deep: passed over whole
            } else {
                r = h->ReadContent(header, nullptr, &child);
            }
            if (r == RecordResult::kChild && child) {
                delete h->pending;
                h->pending = child;
                // The stream stands just after the child's header, where its full length is still
                // to be read. The next pass then works on the child.
                child->mark = stream->GetPosition();
                chain.push_back(child);
                continue;
            }
            // A container that the handler did not want is skipped whole, its nested records
            // unseen.
            if (r != RecordResult::kFailed) {
                if (!EscherRecordEnd(stream, &header)) {
                    // The stream ends inside the record.
                    stream->Seek(stream->GetPosition() + stream->Remaining());
                    break;
                }
                continue;
            }
        } else {
            if (header.length > uint32_t(stream->Remaining())) {
                // The body is not all here: the stream ends inside it.
                stream->Seek(stream->GetPosition() + stream->Remaining());
                break;
            }
            // A reader over the body alone, so that a handler cannot read into the next record
            // whatever its fields claim.
            MemoryReader body(stream->CurrentAddress(), int32_t(header.length));
            r = h->ReadContent(header, &body, &child);
            // The handler moved only the body reader; the stream is advanced by the same amount,
            // and EscherRecordEnd then skips what was left unread.
            stream->Read(nullptr, body.GetPosition());
            EscherRecordEnd(stream, &header);  // the body lies in the stream
            if (r != RecordResult::kFailed) continue;
        }
        // The content stopped early: the container is abandoned.
        drop();
        if (!skipContainer(at + left)) break;
    }
    const int64_t at = stream->GetPosition();
    for (EscherRecordHandler* h : chain) {
        const int64_t left = Left(h, at);
        // Writes back the counts of the containers still open: 100 remaining at mark 8 becomes 40
        // at mark 68.
        h->remaining = left > 0 ? uint32_t(left) : 0;
        h->mark = at;
    }
    return result;
}

// The slot carries an open container from one call to the next, and that one is fed before any new
// header is read. The length limits where a new top-level record may start; the containers
// themselves read up to their own length or the end of the stream.
int ReadEscherChunk(MemoryReader* stream, int32_t length, DrawingImportContext* context, EscherContainer** slot) {
    const int64_t end = int64_t(stream->GetPosition()) + length;
    if (*slot) {
        if (!FeedContainer(stream, slot)) return 0;
        if (*slot) return 1;  // still open: the rest comes with the next piece
    }
    while (stream->GetPosition() < end) {
        EscherRecordReader header;
        // Too few bytes for a header end the chunk without an error.
        if (!header.Begin(stream)) return 1;
        EscherContainer* handler = MakeTopLevelHandler(context, header);
        if (handler) {
            delete *slot;
            *slot = handler;
            handler->mark = stream->GetPosition();
            if (!FeedContainer(stream, slot)) return 0;
            if (*slot) return 1;  // the chunk ends inside this container
            continue;
        }
        // Records that are not top-level containers are skipped, as is one whose handler could not
        // be allocated.
        if (!EscherRecordEnd(stream, &header)) return 1;  // the chunk ends inside a record
    }
    return 1;
}

// Reads a run of top-level containers and makes a page of each drawing that yields a root group.
// Returns 0 at the first unreadable or unknown container; pages already passed to the callback are
// not taken back.
int dwParseWholeDocument(DrawingContainer* host, MemoryReader* source, int32_t length, ShapeClientCallback client,
                         void* clientUser, ShapePlacementCallback placement, void* placementUser,
                         DrawingPageCallback pageCallback, void* pageUser, DelayedBlipCallback delayed,
                         void* delayedUser, ShapeRecordCallback record, void* recordUser, int importMode) {
    DrawingImportContext context;
    context.host = host;
    context.clientCallback = client, context.clientUser = clientUser;
    context.placementCallback = placement, context.placementUser = placementUser;
    context.delayedCallback = delayed, context.delayedUser = delayedUser;
    context.recordCallback = record, context.recordUser = recordUser;
    context.importMode = importMode;
    LogDrawingMessage("dwParseWholeDocument : %d bytes", length);
    if (length < 0) length = 0;
    if (length > source->Remaining()) length = source->Remaining();
    // The range alone: no record is ever read past it.
    const int32_t start = source->GetPosition();
    MemoryReader stream(source->CurrentAddress(), length);
    // The source moves past the whole range before any parsing, so the caller finds it at the same
    // place on success and on failure.
    source->Seek(start + length);
    int32_t pageCount = 0;
    bool first = true;
    while (stream.Remaining() > 0) {
        context.StartPage();
        // Every container after the first is preceded by one extra byte, which is skipped.
        if (!first) stream.Read(nullptr, 1);
        first = false;
        EscherRecordReader header;
        if (!header.Begin(&stream)) return 0;
        EscherContainer* handler = MakeTopLevelHandler(&context, header);
        if (!handler) {
            LogDrawingMessage("Unknown up-level container.");
            return 0;
        }
        handler->mark = stream.GetPosition();
        const int fed = FeedContainer(&stream, &handler);
        // A container still open here is deleted without Finish, which releases its groups; after
        // a complete one the slot is already null.
        delete handler;  // complete or not
        if (!fed) {
            LogDrawingMessage("Fatal error occured.");
            return 0;
        }
        // Also catches a container cut off by the end of the range: its recorded end then lies
        // beyond the stream.
        if (!EscherRecordEnd(&stream, &header)) return 0;
        // A drawing group makes no root group, so it produces no page and does not advance the
        // page number.
        if (context.rootGroup) {
            DrawingPage* page = NewDrawingPage();
            if (page) {
                context.FinishPage(page);
                if (pageCallback) pageCallback(pageCount, page, pageUser);
                // The page lives only for the duration of the callback.
                DeleteDrawingPage(page);
            } else {
                context.FinishPage(nullptr);
            }
            // Counted even when no page could be made, so the later drawings keep their numbers.
            ++pageCount;
        }
    }
    LogDrawingMessage("dwParseWholeEscherStream done.");
    return 1;
}

// Reads one block without callbacks and appends the root group's members to the target list. It is
// all or nothing: a failure or an incomplete container returns 0 before anything is appended.
int dwParseWholeEscherStream(MemoryReader* source, int32_t length, DrawingContainer* host, ObjectList* target) {
    DrawingImportContext context;
    context.host = host;
    LogDrawingMessage("dwParseWholeEscherStream : %d bytes", length);
    context.StartPage();
    if (length < 0) length = 0;
    if (length > source->Remaining()) length = source->Remaining();
    const int32_t start = source->GetPosition();
    MemoryReader stream(source->CurrentAddress(), length);
    source->Seek(start + length);
    EscherContainer* pending = nullptr;
    const int read = ReadEscherChunk(&stream, length, &context, &pending);
    if (!read) {
        delete pending;
        LogDrawingMessage("Fatal error occured.");
        return 0;
    }
    // The whole block was given as a single chunk, so no further piece can complete a container
    // that is still open.
    if (pending) {
        LogDrawingMessage("Unexpected end of data");
        delete pending;
        return 0;
    }
    LogDrawingMessage("dwParseWholeEscherStream done.");
    // Before the context goes out of scope and releases its objects: connector ends glued to
    // shapes outside the root group must not keep pointing at them. With no target, every end is
    // cleared.
    context.UnglueLostEnds(target != nullptr);
    if (context.rootGroup && target) {
        for (int i = 0; i < context.rootGroup->MemberCount(); ++i) AppendToObjectList(target, context.rootGroup->Member(i), 1);
    }
    return 1;
}
