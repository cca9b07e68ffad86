// The colour editor's working state as its list and dialog tests set it
// up: three built-in colours and a working copy of two document colours,
// the first of the test's choosing and "Moss" second.
#pragma once

#include <cstring>

#include "base/memory.h"
#include "dialogs/graphics/colour_editor_lists.h"

inline ColourEntry MakeColourEntry(const wchar_t* name, int r, int g, int b) {
    ColourEntry e;
    std::memset(&e, 0, sizeof e);
    wcsncpy(e.name, name, 19);
    e.model = 1;
    e.value[0] = uint8_t(r);
    e.value[1] = uint8_t(g);
    e.value[2] = uint8_t(b);
    return e;
}

struct ColourEditorSetUp {
    ColourEntry builtIns[3] = {MakeColourEntry(L"Black", 0, 0, 0), MakeColourEntry(L"Red", 255, 0, 0),
                               MakeColourEntry(L"White", 255, 255, 255)};
    ColourEntry* document = nullptr;
    uint16_t count = 0;
    wchar_t custom[kColourNameCapacity] = L"";
    ColourEditorState state;

    ColourEditorSetUp(bool shown, const ColourEntry& first, int selectedRow = -1) {
        document = static_cast<ColourEntry*>(AllocMem(3 * sizeof(ColourEntry)));
        document[0] = first;
        document[1] = MakeColourEntry(L"Moss", 60, 120, 40);
        count = 2;
        state.documentList = &document;
        state.documentCount = &count;
        state.builtInList = builtIns;
        state.builtInCount = 3;
        state.showBuiltIns = shown ? 1 : 0;
        state.recordBrushes = 0;
        state.customNameOut = custom;
        state.selectedPosition = selectedRow;
    }
    ~ColourEditorSetUp() { FreeMem(document); }
    ColourEditorSetUp(const ColourEditorSetUp&) = delete;
    ColourEditorSetUp& operator=(const ColourEditorSetUp&) = delete;
};
