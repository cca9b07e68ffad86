/*
 * Creates, copies, shows and frees the typed records of objects that stand in a document, with a
 * switch on the type choosing the handling. NewInlineObject hands out zero-filled pool blocks; the
 * copies made here start as a byte copy in such a block and then replace the pointers the record
 * owns, so that two records do not free the same memory. FreeInlineObject drops what the type
 * owns, then the object's name entry, then the record itself. Owned blocks come from two
 * allocators, and each must go back to the one it came from.
 */
#include "docstruct/inline_object.h"

#include <cstring>
#include <cwchar>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/view_notifications.h"
#include "docmodel/story.h"
#include "docstruct/formula_objects.h"
#include "docstruct/table.h"
#include "docmodel/text_frames.h"
#include "docmodel/drawing_model_hooks.h"
#include "graphics/colours.h"

namespace {

// Zero-filled, so a new record starts with null pointers and zero counts, which the free functions
// can take even when the rest was never set. A size of zero or less gives null.
void* ObjectAlloc(Document* doc, int size) {
    if (size <= 0) return nullptr;
    void* block = PoolAlloc(doc->largePool, uint32_t(size));
    if (block) std::memset(block, 0, size_t(size));
    return block;
}

// A new record of the same type holding a byte copy of the source.
template <typename T>
T* ByteCopy(Document* target, const T* source) {
    // The assignment overwrites the whole new record, common part included, and brings over the
    // source's pointers as they are. A caller must replace or clear each owned pointer before the
    // copy can be freed as an object.
    auto* copy = static_cast<T*>(NewInlineObject(target, source->type, sizeof(T), source->flags));
    if (copy) *copy = *source;
    return copy;
}

// Length in units of a block of `count` zero-terminated strings.
int EntryBlockUnits(const wchar_t* entries, int count) {
    // The running total is also the offset of the next string. "Yes" and "No" give 4, then 4 + 3 =
    // 7 units, terminators included.
    int units = 0;
    for (int i = 0; i < count; ++i) units += int(wcslen(entries + units)) + 1;
    return units;
}

}  // namespace

int InlineObjectSize(int type) {
    switch (type) {
        case kObjectFrame: return sizeof(FrameObject);
        case kObjectTable: return sizeof(TableObject);
        case kObjectLinkedPicture: return sizeof(LinkedPictureObject);
        case kObjectLine: return sizeof(InlineLineObject);
        case kObjectRectangle: return sizeof(RectangleObject);
        case kObjectEllipse: return sizeof(EllipseObject);
        case kObjectGroup: return sizeof(InlineGroupObject);
        case kObjectOle: return sizeof(OleInlineObject);
        case kObjectHorizontalRule: return sizeof(HorizontalRuleObject);
        case kObjectCheckBox: return sizeof(CheckBoxObject);
        case kObjectDropDown: return sizeof(DropDownObject);
        case kObjectDrawing: return sizeof(DrawingInlineObject);
        default: return 0;
    }
}

InlineObject* NewInlineObject(Document* doc, int type, int size, uint16_t flags) {
    // Never smaller than the type's record, so that no type's fields lie
    // past the block.
    if (size < InlineObjectSize(type)) size = InlineObjectSize(type);
    // An unknown type has size 0 in InlineObjectSize, so this second floor makes sure the common
    // fields set below lie inside the block.
    if (size < int(sizeof(InlineObject))) size = sizeof(InlineObject);
    auto* object = static_cast<InlineObject*>(ObjectAlloc(doc, size));
    if (!object) return nullptr;
    object->type = uint16_t(type);
    object->flags = flags;
    // The block is zero already; just the fields that start at something else are set here, with
    // -1 for no stacking place and no run yet.
    object->stackingOrder = -1;
    object->anchorRun = -1;
    return object;
}

// Drops what the record owns but leaves the record itself, with the pointers nulled, so that a
// second call finds nothing more to free. Types without a case here own nothing that this function
// releases.
int ReleaseObjectPayload(Document* doc, InlineObject* object) {
    switch (object->type) {
        case kObjectLinkedPicture: {
            auto* picture = static_cast<LinkedPictureObject*>(object);
            FreeMem(picture->filterPreferences);
            picture->filterPreferences = nullptr;
            break;
        }
        case kObjectGroup: {
            auto* group = static_cast<InlineGroupObject*>(object);
            for (int i = 0; group->children && i < group->childCount; ++i) {
                // Children go through the full free by type, so a group inside a group is taken
                // apart by recursion.
                FreeInlineObject(doc, group->children[i]);
                group->children[i] = nullptr;
            }
            PoolFree(group->children);
            group->children = nullptr;
            group->childCount = 0;
            break;
        }
        case kObjectOle: {
            auto* ole = static_cast<OleInlineObject*>(object);
            OleObjectSite* site = ole->site;
            // The site is detached from the record before the notification, so code that the
            // handler runs and that looks at this object no longer finds it there.
            ole->site = nullptr;
            if (site) GetViewNotifications().removeOleObject(doc, site);
            break;
        }
        default: break;
    }
    return 1;
}

void FreeInlineObject(Document* doc, InlineObject* object) {
    if (!object) return;
    switch (object->type) {
        case kObjectFrame: FreeObjectStory(doc, static_cast<FrameObject*>(object)); break;
        case kObjectTable: FreeTableObject(object); break;
        case kObjectLinkedPicture:
        case kObjectGroup:
        case kObjectOle: ReleaseObjectPayload(doc, object); break;
        case kObjectCheckBox: FreeCheckBoxObject(static_cast<CheckBoxObject*>(object)); break;
        case kObjectDropDown: FreeDropDownObject(static_cast<DropDownObject*>(object)); break;
        case kObjectDrawing: FreeDrawingInlineObject(static_cast<DrawingInlineObject*>(object)); break;
        default: break;
    }
    // The name entry is dropped while the record still exists, since the record is passed along.
    // Without a document there is no name list to clean and the step is skipped.
    if (doc) ForgetNamedObject(doc, object);
    PoolFree(object);
}

// A null result means either that memory ran out or that the type has no copy here: linked
// pictures, lines, rectangles, ellipses, groups and OLE objects end in the default case.
InlineObject* CopyInlineObject(Document* target, Document* source, const InlineObject* object, uint32_t options) {
    if (!object) return nullptr;
    switch (object->type) {
        case kObjectFrame: return CopyFrameObject(target, source, static_cast<const FrameObject*>(object), options);
        case kObjectTable: return CopyTableObject(target, source, object, options);
        case kObjectHorizontalRule:
            return CopyFormFieldObject(target, source, static_cast<const HorizontalRuleObject*>(object));
        case kObjectCheckBox: return CopyCheckBoxObject(target, static_cast<const CheckBoxObject*>(object));
        case kObjectDropDown: return CopyDropDownObject(target, static_cast<const DropDownObject*>(object));
        case kObjectDrawing: return CopyDrawingInlineObject(target, static_cast<const DrawingInlineObject*>(object));
        default: return nullptr;
    }
}

bool FloatingObjectsShown(const Document* doc) {
    constexpr int32_t kHtmlFormatCode = 12;
    return doc->viewMode == 0 || doc->viewMode == 1 || (doc->viewMode == 2 && doc->detectedFormat == kHtmlFormatCode);
}

int IsObjectShown(const Document* doc, const InlineObject* object, bool printing) {
    // Where floating objects have no place, an object shows just when it stands in the text, and
    // neither the display flags nor printing matter.
    if (!FloatingObjectsShown(doc)) return (object->flags & kObjectInText) ? 1 : 0;
    // The document option overrides the object's own flag: with 0x2000 set, an object marked as
    // not printed still counts as shown. The screen has its own pair, 0x1000 and kObjectNotShown.
    if (printing) return (doc->optionsA & 0x2000) || !(object->displayFlags & kObjectNotPrinted) ? 1 : 0;
    return (doc->optionsA & 0x1000) || !(object->displayFlags & kObjectNotShown) ? 1 : 0;
}

void FreeObjectStory(Document*, FrameObject* frame) {
    // A shared story is left alive and just the pointer is dropped, because another holder still
    // uses it.
    if (frame->story && !frame->storyShared) DeleteStory(frame->story);
    frame->story = nullptr;
}

HorizontalRuleObject* NewCheckBoxField(Document* doc, uint16_t flags) {
    auto* rule = static_cast<HorizontalRuleObject*>(
        NewInlineObject(doc, kObjectHorizontalRule, sizeof(HorizontalRuleObject), flags));
    if (!rule) return nullptr;
    // 5 is solid (1) plus width in per cent (4), so the width of 100 below means the full line.
    rule->ruleFlags = 5;
    rule->alignment = 2;
    rule->ruleWidth = 100;
    rule->colours[0] = 0;
    rule->colours[1] = 14;
    rule->ruleHeight = 17;
    return rule;
}

HorizontalRuleObject* CopyFormFieldObject(Document* target, Document* source, const HorizontalRuleObject* rule) {
    HorizontalRuleObject* copy = ByteCopy(target, rule);
    // Colours are indices into a document's own table, so in another document the same number
    // could name another colour. Within one document the indices stay valid.
    if (copy && target != source)
        for (uint16_t& c : copy->colours) c = CopyColourBetweenDocuments(&source->colours, &target->colours, c);
    return copy;
}

InlineObject* CopyCheckBoxObject(Document* target, const CheckBoxObject* object) {
    CheckBoxObject* copy = ByteCopy(target, object);
    if (!copy) return nullptr;
    copy->label = nullptr;
    if (object->label) {
        const size_t units = wcslen(object->label) + 1;
        // The label comes from AllocMem because FreeCheckBoxObject returns it with FreeMem;
        // drop-down entries come from the pool and go back with PoolFree.
        copy->label = static_cast<wchar_t*>(AllocMem(uint32_t(units * sizeof(wchar_t))));
        if (!copy->label) {
            PoolFree(copy);
            return nullptr;
        }
        wmemcpy(copy->label, object->label, units);
    }
    return copy;
}

InlineObject* CopyDropDownObject(Document* target, const DropDownObject* object) {
    DropDownObject* copy = ByteCopy(target, object);
    if (!copy) return nullptr;
    copy->entries = nullptr;
    if (object->entries && object->entryCount > 0) {
        const int units = EntryBlockUnits(object->entries, object->entryCount);
        copy->entries = static_cast<wchar_t*>(ObjectAlloc(target, units * int(sizeof(wchar_t))));
        if (!copy->entries) {
            PoolFree(copy);
            return nullptr;
        }
        wmemcpy(copy->entries, object->entries, size_t(units));
    } else {
        // Keeps the count in step with the null block, so that nobody walks strings that are not
        // there.
        copy->entryCount = 0;
    }
    return copy;
}

void FreeCheckBoxObject(CheckBoxObject* object) {
    FreeMem(object->label);
    object->label = nullptr;
}

void FreeDropDownObject(DropDownObject* object) {
    PoolFree(object->entries);
    object->entries = nullptr;
    object->entryCount = 0;
}

int SetDropDownEntries(Document* doc, DropDownObject* object, const wchar_t* const* entries, int count) {
    int units = 0;
    for (int i = 0; i < count; ++i) units += int(wcslen(entries[i])) + 1;
    wchar_t* block = nullptr;
    if (count > 0) {
        // The new block is filled before the old one is freed, so the given strings may point into
        // the old entries, and a failed allocation leaves the field unchanged.
        block = static_cast<wchar_t*>(ObjectAlloc(doc, units * int(sizeof(wchar_t))));
        if (!block) return 0;
        wchar_t* at = block;
        for (int i = 0; i < count; ++i) {
            const size_t n = wcslen(entries[i]) + 1;
            wmemcpy(at, entries[i], n);
            at += n;
        }
    }
    FreeDropDownObject(object);
    object->entries = block;
    object->entryCount = count;
    // A selection past the new end falls back to the first entry: selected 3 with 3 entries left
    // becomes 0.
    if (object->selected >= count) object->selected = 0;
    return 1;
}

InlineObject* CopyDrawingInlineObject(Document* target, const DrawingInlineObject* object) {
    DrawingInlineObject* copy = ByteCopy(target, object);
    if (!copy) return nullptr;
    copy->drawObject = nullptr;
    if (object->drawObject) {
        const DrawingModelHooks& drawing = GetDrawingModelHooks();
        DrawingPage* page = drawing.inlinePage(target);
        DrawObject* clone = page ? drawing.addClone(page, object->drawObject) : nullptr;
        if (!clone) {
            PoolFree(copy);
            return nullptr;
        }
        drawing.addRef(clone);  // the record's reference
        // The clone points back to its record, which FreeDrawingInlineObject checks before it
        // clears the link.
        drawing.setHostItem(clone, copy);
        copy->drawObject = clone;
    }
    return copy;
}

void FreeDrawingInlineObject(DrawingInlineObject* object) {
    if (DrawObject* d = object->drawObject) {
        object->drawObject = nullptr;
        const DrawingModelHooks& drawing = GetDrawingModelHooks();
        // The back link is cleared just when it still names this record; a drawing object that has
        // since been given another host keeps it.
        if (drawing.hostItem(d) == object) drawing.setHostItem(d, nullptr);
        drawing.release(d);
    }
}
