#include "services/alpha_blend.h"

#include "services/application_record.h"

namespace {

bool gTried = false;
AlphaBlendProc gProc = nullptr;

}  // namespace

AlphaBlendProc LoadAlphaBlend() {
    if (!gTried) {
        gTried = true;
        if (HMODULE library = LoadLibraryW(L"msimg32.dll")) {
            gProc = reinterpret_cast<AlphaBlendProc>(reinterpret_cast<void*>(GetProcAddress(library, "AlphaBlend")));
            if (gProc)
                App().alphaBlendLibrary = library;
            else
                FreeLibrary(library);
        }
    }
    return gProc;
}

void ReleaseAlphaBlend() {
    ApplicationRecord& app = App();
    if (app.alphaBlendLibrary) FreeLibrary(app.alphaBlendLibrary);
    app.alphaBlendLibrary = nullptr;
    gProc = nullptr;
    gTried = false;
}

int CallAlphaBlend(HDC target, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                   BLENDFUNCTION blend) {
    AlphaBlendProc proc = LoadAlphaBlend();
    if (!proc) return 0;
    return proc(target, x, y, width, height, source, sx, sy, sw, sh, blend) ? 1 : 0;
}
