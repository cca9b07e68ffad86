/*
 * Swaps a page's object list with a recorded one: applying an action first records the page's
 * current list in an inverse from the same factory, then rebuilds the page from its own list. Undo
 * and redo thus run through the same code.
 */
#include "drawing/draw_undo.h"

#include <new>
#include <vector>

#include "drawing/draw_object.h"

namespace {

class PageUndoAction final : public DrawUndoAction {
public:
    PageUndoAction(DrawingPage* page, int name, bool recordObjects)
        : DrawUndoAction(name), page_(page), recorded_(recordObjects) {
        page_->AddRef();
        if (!recorded_) return;
        objects_.assign(page->objects, page->objects + page->count);
        // These references keep an object alive after the page drops it, so it can be put back
        // later.
        for (DrawObject* o : objects_) o->AddRef();
    }
    ~PageUndoAction() override {
        for (DrawObject* o : objects_) o->Release();
        page_->Release(1);
    }
    DrawUndoAction* Apply() override {
        // Made before the page changes, so it records the set about to be replaced; if it is null,
        // the page stays untouched.
        DrawUndoAction* inverse = NewPageUndoAction(page_, Name(), recorded_);
        if (!inverse || !recorded_) return inverse;
        // The recorded set replaces the page's, bottom first as it was.
        while (page_->count > 0) page_->RemoveObject(nullptr, page_->objects[page_->count - 1]);
        for (DrawObject* o : objects_) AddDrawingObject(page_, o);
        return inverse;
    }

private:
    DrawingPage* page_;
    bool recorded_;
    std::vector<DrawObject*> objects_;
};

}  // namespace

DrawUndoAction* NewPageUndoAction(DrawingPage* page, int name, bool recordObjects) {
    if (!page) return nullptr;
    auto* action = new (std::nothrow) PageUndoAction(page, name, recordObjects);
    if (action) action->AddRef();
    return action;
}
