/*
 * Keeps one process-wide list of hosted frames: HostFrameOnPage appends to it, ForEachHostItem
 * scans it by document and page, and ForgetStorySources filters a document's entries out.
 */
#include "docstruct/revisions.h"
#include "docstruct/story_sources_least.h"

#include <cstring>

#include "base/memory.h"
#include "shell/document_heaps.h"

namespace {

struct HostedFrame {
    Document* doc;
    int page;
    const InlineObject* drawing;
    InlineObject* frame;
};

template <typename T>
struct Registry {
    T* items = nullptr;
    int count = 0;
    int capacity = 0;

    // Counts the new slot at once and leaves filling it to the caller. Growth may move the block,
    // so a returned pointer holds good just until the next Add.
    T* Add() {
        if (count == capacity) {
            const int grown = capacity + 16;
            void* block = items ? ReallocMem(items, uint32_t(grown) * sizeof(T)) : AllocMem(uint32_t(grown) * sizeof(T));
            if (!block) return nullptr;
            items = static_cast<T*>(block);
            capacity = grown;
        }
        return &items[count++];
    }
    template <typename Pred>
    void RemoveIf(Pred pred) {
        // Packs the kept items to the front in their old order; capacity stays for reuse.
        int kept = 0;
        for (int i = 0; i < count; ++i)
            if (!pred(items[i])) items[kept++] = items[i];
        count = kept;
    }
};

Registry<HostedFrame> g_hosted;

}  // namespace

int HostFrameOnPage(Document* doc, int page, const InlineObject* drawing, InlineObject* frame) {
    HostedFrame* entry = g_hosted.Add();
    if (!entry) return 0;
    *entry = {doc, page, drawing, frame};
    return 1;
}

int ForEachHostItem(Document* doc, int page, const InlineObject* drawing, int (*callback)(InlineObject*, void*),
                    void* user) {
    int count = 0;
    for (int i = 0; i < g_hosted.count; ++i) {
        // Copied, so that a callback which registers another frame and moves the array leaves this
        // entry intact.
        const HostedFrame e = g_hosted.items[i];
        if (e.doc != doc || e.page != page || (drawing && e.drawing != drawing)) continue;
        callback(e.frame, user);
        ++count;
    }
    return count;
}

void ForgetStorySources(Document* doc) {
    g_hosted.RemoveIf([doc](const HostedFrame& e) { return e.doc == doc; });
}
