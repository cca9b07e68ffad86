/*
 * Calls AlphaBlend through a pointer looked up at run time, so the program starts even without
 * msimg32.dll.
 */
#include "shell/services/alpha_blend.h"

namespace {

using AlphaBlendProc = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);

AlphaBlendProc LoadAlphaBlend() {
    static bool tried = false;
    static AlphaBlendProc proc = nullptr;
    // The lookup is tried once, and a failure is remembered as null. The library is never
    // released, because the pointer leads into it.
    if (!tried) {
        tried = true;
        if (HMODULE library = LoadLibraryW(L"msimg32.dll"))
            proc = reinterpret_cast<AlphaBlendProc>(reinterpret_cast<void*>(GetProcAddress(library, "AlphaBlend")));
    }
    return proc;
}

}  // namespace

int CallAlphaBlend(HDC target, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                   BLENDFUNCTION blend) {
    AlphaBlendProc proc = LoadAlphaBlend();
    if (!proc) return 0;
    return proc(target, x, y, width, height, source, sx, sy, sw, sh, blend) ? 1 : 0;
}
