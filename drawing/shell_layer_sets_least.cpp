/*
 * Keeps the drawing objects whose host frames belong to the second set apart from the rest of a
 * layer. The mark is the slot number on the host item, not on the object, so an object without a
 * host never counts as second. Copying adds marked twins to the same layer, and taking later moves
 * marked objects to another layer or deletes them together with their hosts.
 */
#include "drawing/shell_layer_sets_least.h"

#include <vector>

#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"

namespace {
constexpr int16_t kSecondSetSlot = 1;

bool IsSecond(const DrawObject* object) {
    return object && object->hostItem && object->hostItem->headerFooterSlot == kSecondSetSlot;
}
}  // namespace

int CopyLayerObjectsForSecondSet(Document* doc, DrawingPage* layer, int sectionIndex) {
    if (!layer) return 0;
    // A snapshot: the copies are appended to the page being walked.
    std::vector<DrawObject*> objects(layer->objects, layer->objects + layer->count);
    int copies = 0;
    for (DrawObject* object : objects) {
        InlineObject* host = object->hostItem;
        // Hosts are text frames; other hosts have no copy of their own here.
        if (!host || IsSecond(object) || host->type != kObjectFrame) continue;
        FrameObject* hostCopy = CopyFrameObject(doc, doc, AsFrame(host), 0);
        if (!hostCopy) return -1;
        hostCopy->headerFooterSlot = kSecondSetSlot;
        hostCopy->placementSection = int16_t(sectionIndex);
        DrawObject* clone = object->Clone();
        if (!clone) {
            // The frame copy is not yet tied to any object, so it has to be freed by hand. Copies
            // finished in earlier rounds stay on the layer.
            FreeInlineObject(doc, hostCopy);
            return -1;
        }
        clone->hostItem = hostCopy;
        const int added = AddDrawingObject(layer, clone);
        // The local reference is given up whether or not the page took the clone, so clone must
        // not be used below.
        clone->Release();
        if (!added) {
            FreeInlineObject(doc, hostCopy);
            return -1;
        }
        ++copies;
    }
    return copies;
}

int TakeSecondSetObjects(Document* doc, DrawingPage* from, DrawingPage* to) {
    if (!from) return 0;
    int handled = 0;
    // The index stands still after a removal, because the next object then moves into slot i.
    for (int i = 0; i < from->count;) {
        DrawObject* object = from->objects[i];
        if (!IsSecond(object)) {
            ++i;
            continue;
        }
        if (to) {
            if (!AddDrawingObject(to, object)) return handled;
            DeleteDrawingObject(from, object);
        } else {
            InlineObject* host = object->hostItem;
            // The host is detached before the object is deleted and freed last, so the object
            // never points to a freed host.
            object->hostItem = nullptr;
            DeleteDrawingObject(from, object);
            FreeInlineObject(doc, host);
        }
        ++handled;
    }
    return handled;
}

int IsSecondSetObject(const DrawingPage* layer, int index) {
    return layer && index >= 0 && index < layer->count && IsSecond(layer->objects[index]) ? 1 : 0;
}
