/*
 * Builds an independent copy of a story, paragraph by paragraph, for a new owner that may be in
 * another document. The text is first copied raw, so it still names the source's objects and
 * formats; CopyParagraphObjects then walks the copy, duplicates each object and writes in the new
 * handles. Once these are in place, the new objects are anchored to the new story.
 */
#include "docstruct/table_story_copy.h"

#include <cstring>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "shell/document_heaps.h"

namespace {

uint32_t HandleAt(const uint16_t* item) { return uint32_t(item[2]) | (uint32_t(item[3]) << 16); }

void SetHandle(uint16_t* item, uint32_t handle) {
    item[2] = uint16_t(handle);
    item[3] = uint16_t(handle >> 16);
}

int MapCharFormatIndex(Document* source, Document* target, int index) {
    if (source == target) return index;
    // The index is range-checked, not matched by content: with 5 formats in the target, 7 becomes
    // 0 and 3 stays 3.
    return index >= 0 && index < target->charFormats.count ? index : 0;
}

// The text of one paragraph into its copy: objects copied (part 0 owns the
// object; later parts name the same copy), formats mapped.
void CopyParagraphObjects(Document* target, Document* source, Paragraph* copy) {
    uint16_t* t = copy->text;
    uint32_t lastSource = 0, lastCopy = 0;
    for (int pos = 0; pos < copy->length; pos += EscapeUnitsAt(t, pos)) {
        if (t[pos] == kEscFormat && pos + kFormatEscUnits <= copy->length) {
            if (t[pos + 1] == 0 && t[pos + 2] != 0x8000)
                t[pos + 2] = uint16_t(MapCharFormatIndex(source, target, t[pos + 2]));
            continue;
        }
        if (t[pos] != kEscObject || pos + kObjectEscUnits > copy->length) continue;
        const uint32_t handle = HandleAt(t + pos);
        // Only a run of the same handle shares a copy: 9, 9, 12 makes two objects, the second item
        // reusing the first one's.
        if (handle && handle == lastSource) {
            SetHandle(t + pos, lastCopy);
            continue;
        }
        InlineObject* object = ObjectFromHandle(source, handle);
        InlineObject* dup = object ? CopyInlineObject(target, source, object, 0) : nullptr;
        uint32_t newHandle = dup ? RegisterObjectHandle(target, dup) : 0;
        // Without a handle the text could not name the copy, so it is freed here rather than
        // leaked.
        if (dup && !newHandle) FreeInlineObject(target, dup);
        if (dup && newHandle) {
            dup->anchorParagraph = copy;
            // Filled in by CopyCellStoryText, which knows the new story.
            dup->anchorStory = nullptr;
        }
        lastSource = handle;
        lastCopy = newHandle;
        // After a failure this writes 0, so the copy never keeps a handle belonging to the source.
        SetHandle(t + pos, newHandle);
    }
    if (!(copy->flags & 0x0003) || lastCopy) return;
    // An object paragraph whose object could not be copied holds no object.
    copy->flags &= uint16_t(~kParaObject);
}

}  // namespace

int MapParaFormatIndex(Document* source, Document* target, int index) {
    if (source == target) return index;
    return index >= 0 && index < target->paraFormats.count ? index : 0;
}

Story* CopyCellStoryText(Document* target, int kind, void* owner, Document* source, const Story* story) {
    auto* copy = static_cast<Story*>(AllocDocumentBlock(target, sizeof(Story)));
    if (!copy) return nullptr;
    std::memset(copy, 0, sizeof *copy);
    copy->doc = target;
    // The caller's kind replaces the source's; the other flag bits carry over.
    copy->kindFlags = uint16_t((story->kindFlags & ~kStoryKindMask) | (kind & kStoryKindMask));
    copy->owner = owner;
    Paragraph* last = nullptr;
    for (const Paragraph* p = story->first; p; p = p->next) {
        Paragraph* q = NewParagraph(target, p->length, 1);
        if (!q) {
            // Earlier paragraphs are already linked into the copy, so they go with it.
            DeleteStory(copy);
            return nullptr;
        }
        std::memcpy(q->text, p->text, size_t(p->length) * 2);
        q->text[p->length] = 0;
        // The copy doesn't take over a page format or section start, and is marked changed.
        q->flags = uint16_t((p->flags & ~(kParaOwnPageFormat | kParaSectionStart)) | kParaChanged);
        q->flags2 = p->flags2;
        q->paraFormat = uint16_t(MapParaFormatIndex(source, target, p->paraFormat));
        q->order = p->order;
        q->listNumber = p->listNumber;
        q->prev = last;
        if (last) last->next = q;
        else copy->first = q;
        last = q;
        CopyParagraphObjects(target, source, q);
        // Must follow CopyParagraphObjects: until then the handles belong to the source and would
        // be looked up in the wrong document.
        for (int pos = 0; pos + kObjectEscUnits <= q->length; pos += EscapeUnitsAt(q->text, pos))
            if (q->text[pos] == kEscObject)
                if (InlineObject* o = ObjectFromHandle(target, HandleAt(q->text + pos))) o->anchorStory = copy;
    }
    return copy;
}
