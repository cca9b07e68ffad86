#include "drawing/docdlg_layer_cache_least.h"

// Drawing layers cache no renderings yet: there is nothing to empty.
void ClearDrawingLayerRenderCache(void*) {}
