// Emptying the render cache of a view's drawing layer, in its least form
// until drawing layers keep render caches of their own.
#pragma once

void ClearDrawingLayerRenderCache(void* layer);
