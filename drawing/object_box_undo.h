// The undo step of a drag that moved or sized a drawing object: the host
// item's box before the drag; applying it puts that box back and gives the
// step that restores the box the drag left.
#pragma once
#include <windows.h>

#include <new>

#include "docstruct/inline_object.h"
#include "drawing/draw_undo.h"

// Undo names.
constexpr int kTextObjectMoveUndo = 19900;
constexpr int kTextObjectSizeUndo = 19901;

class ObjectBoxUndo : public DrawUndoAction {
public:
    ObjectBoxUndo(int name, InlineObject* host, const RECT& box) : DrawUndoAction(name), host_(host), box_(box) {}
    DrawUndoAction* Apply() override {
        if (!host_) return nullptr;
        const RECT now = {host_->x, host_->y, host_->x + host_->width, host_->y + host_->height};
        auto* inverse = new (std::nothrow) ObjectBoxUndo(Name(), host_, now);
        if (!inverse) return nullptr;
        host_->x = box_.left;
        host_->y = box_.top;
        host_->width = box_.right - box_.left;
        host_->height = box_.bottom - box_.top;
        inverse->AddRef();
        return inverse;
    }

private:
    InlineObject* host_;
    RECT box_;
};
