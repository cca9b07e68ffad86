// A drawing page with a selection over it for the tests of the editing
// code, and a host whose read-only answer the test sets: the view has the
// focus, every object is on the shown page, comment frames show when asked,
// and every undo action handed over is kept (with a reference).
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "drawing/draw_object.h"
#include "drawing/draw_undo.h"
#include "drawing/edit/drawing_selection.h"
#include "shapes/shape_factory.h"
#include "tests/drawing/recording_host.h"

struct SelectionDesk {
    SelectionDesk() : host(1) {
        host.answer = [this](const HostRequest& r) -> intptr_t {
            if (extra) {
                const intptr_t a = extra(r);
                if (a != INTPTR_MIN) return a;
            }
            switch (r.code) {
            case kHostIsReadOnly: return readOnly;
            case kHostViewHasFocus: return focus;
            case kHostIsObjectOnPage: return 1;
            case kHostIsItemHidden: return showComments;
            case kHostGetInsertPosition:
                *reinterpret_cast<POINT*>(r.p) = insertAt;
                return 0;
            case kHostRecordUndo: {
                auto* a = reinterpret_cast<DrawUndoAction*>(r.q);
                a->AddRef();
                undo.push_back(a);
                return 0;
            }
            default: return INTPTR_MIN;
            }
        };
        page = NewDrawingPage();
        selection = NewDrawingSelection(page, nullptr);
    }
    ~SelectionDesk() {
        for (DrawUndoAction* a : undo) a->Release(1);
        ReleaseDrawingSelection(selection);
        DeleteDrawingPage(page);
    }
    SelectionDesk(const SelectionDesk&) = delete;
    SelectionDesk& operator=(const SelectionDesk&) = delete;

    // A new object of the type code on top of the page, which holds it.
    DrawObject* Put(int type, RECT frame) {
        DrawObject* o = CreateDrawObject(type, 0);
        o->SetBounds(frame);
        AddDrawingObject(page, o);
        o->Release();
        return o;
    }
    std::vector<int> UndoTexts() const {
        std::vector<int> v;
        for (DrawUndoAction* a : undo) v.push_back(a->Name());
        return v;
    }

    RecordingHost host;
    int readOnly = 0;
    int focus = 1;
    int showComments = 0;
    POINT insertAt = {0, 0};
    // Answers of the test's own before the desk's (INTPTR_MIN: the desk's).
    std::function<intptr_t(const HostRequest&)> extra;
    std::vector<DrawUndoAction*> undo;
    DrawingPage* page;
    DrawingSelection* selection;
};
