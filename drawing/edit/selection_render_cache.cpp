/*
 * Makes, keys, empties and releases a render cache through functions that accept a null cache, so
 * callers need not check whether NewSelectionRenderCache ran out of memory.
 */
#include "drawing/edit/selection_render_cache.h"

#include <new>

#include "drawing/draw_object.h"

#include "drawing/render/render_caches.h"

RenderCache* NewSelectionRenderCache() {
    auto* cache = new (std::nothrow) RenderCache;
    if (cache) cache->AddRef();
    return cache;
}

void FreeSelectionRenderCache(RenderCache* cache) {
    if (!cache) return;
    ClearRenderCache(cache);
    cache->Release(1);
}

void EmptySelectionRenderCache(RenderCache* cache) {
    if (cache) ClearRenderCache(cache);
}

void KeySelectionRenderCache(RenderCache* cache, int32_t key1, int32_t key2) {
    if (cache) cache->SetKey(key1, key2);
}

void DropFromRenderCache(RenderCache* cache, DrawObject* object) {
    if (!cache || !object) return;
    // Entries are dropped by object id; the callback captures nothing, so the cache travels as the
    // user pointer.
    object->Visit([](DrawObject* o, void* user) {
        static_cast<RenderCache*>(user)->Drop(uint32_t(o->id));
        return 1;
    }, cache);
}
