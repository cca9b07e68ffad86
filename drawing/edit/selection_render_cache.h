// The selection's render cache seen from the selection: made, keyed on the
// device context's logical scale, emptied and freed here, so that the
// selection's files need not see the cache's own types.
#pragma once
#include <cstdint>

class RenderCache;

// With one reference; null without memory.
RenderCache* NewSelectionRenderCache();
// Empties the cache and drops the reference.
void FreeSelectionRenderCache(RenderCache* cache);
void EmptySelectionRenderCache(RenderCache* cache);
// Empties the cache when the key (the logical scale) changes.
void KeySelectionRenderCache(RenderCache* cache, int32_t key1, int32_t key2);
// Forgets what the cache keeps of the object and, in a group, its children.
void DropFromRenderCache(RenderCache* cache, class DrawObject* object);
