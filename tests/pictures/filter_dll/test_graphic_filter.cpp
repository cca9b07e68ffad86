// A graphic import filter of the tests' own, speaking the filter protocol.
// What it imports is told by the first word at the picture's position:
// HANDLE (a metafile handle), BITS (a global block of metafile bits),
// GARBAGE (a global block of nonsense) or ERROR (the filter's own 5304).
// GetFilterInfo answers version 2 only; GetFilterPref adds 1 to every
// preference byte. Built a second time exporting only "ImportGR".
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "pictures/foreign_filters.h"

namespace {

// The picture file and position from either layout of the description.
bool ReadWord(const uint8_t* spec, bool standard, char* word, size_t capacity) {
    wchar_t path[130] = {};
    memcpy(path, spec + (standard ? 8 : 12), 123 * 2);
    uint32_t position;
    memcpy(&position, spec + (standard ? 256 : 260), 4);
    FILE* f = _wfopen(path, L"rb");
    if (!f) return false;
    fseek(f, long(position), SEEK_SET);
    const size_t n = fread(word, 1, capacity - 1, f);
    fclose(f);
    word[n] = 0;
    for (size_t i = 0; i < n; ++i)
        if (word[i] < 'A' || word[i] > 'Z') word[i] = 0;
    return true;
}

HMETAFILE SmallMetafile() {
    HDC dc = CreateMetaFileW(nullptr);
    Rectangle(dc, 0, 0, 1440, 720);
    return CloseMetaFile(dc);
}

int16_t Import(uint8_t* spec, ForeignPictureInfo* info, bool standard) {
    char word[16];
    if (!ReadWord(spec, standard, word, sizeof word)) return 5303;
    info->left = info->top = 0;
    info->right = 1440;
    info->bottom = 720;
    info->inch = 1440;
    if (strcmp(word, "HANDLE") == 0) {
        info->metafile = SmallMetafile();
    } else if (strcmp(word, "BITS") == 0) {
        HMETAFILE mf = SmallMetafile();
        const UINT size = GetMetaFileBitsEx(mf, 0, nullptr);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
        GetMetaFileBitsEx(mf, size, GlobalLock(block));
        GlobalUnlock(block);
        DeleteMetaFile(mf);
        info->metafile = block;
    } else if (strcmp(word, "GARBAGE") == 0) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 64);
        memset(GlobalLock(block), 0xAB, 64);
        GlobalUnlock(block);
        info->metafile = block;
    } else {
        return 5304;
    }
    return 0;
}

}  // namespace

extern "C" {

__declspec(dllexport) int16_t WINAPI GetFilterInfo(int16_t version, const wchar_t*, HGLOBAL* preferences,
                                                   HGLOBAL* fileTypes) {
    if (version != 2) return 0;
    *preferences = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8);
    memcpy(GlobalLock(*preferences), "PREFS01", 8);
    GlobalUnlock(*preferences);
    *fileTypes = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4);
    return 2;
}

__declspec(dllexport) void WINAPI GetFilterPref(HINSTANCE, HWND, HGLOBAL preferences, int16_t) {
    auto* bytes = static_cast<uint8_t*>(GlobalLock(preferences));
    for (SIZE_T i = 0; bytes && i < GlobalSize(preferences); ++i) ++bytes[i];
    GlobalUnlock(preferences);
}

#ifdef QLV_FILTER_ONLY_IMPORT_GR
__declspec(dllexport) int16_t WINAPI ImportGR(HDC, uint8_t* spec, ForeignPictureInfo* info, HGLOBAL) {
    // Which layout came tells the caller's choice: the standard one has the
    // path at byte 8, the other at byte 12.
    return Import(spec, info, spec[8] != 0);
}
#else
__declspec(dllexport) int16_t WINAPI ImportGr(HDC, uint8_t* spec, ForeignPictureInfo* info, HGLOBAL) {
    return Import(spec, info, true);
}
#endif

}  // extern "C"
