#include "view/view_mouse.h"

#include <windows.h>

#include <initializer_list>

#include "dialogs/prompt_dialog.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "view/anchor_drag.h"
#include "view/anchor_markers.h"
#include "view/comment_commands.h"
#include "drawing/text_host/drawing_anchors.h"
#include "docstruct/comments.h"
#include "docstruct/form_field.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "docstruct/table_selection.h"
#include "docstruct/view_selection.h"
#include "controls/button_popup_hold.h"
#include "controls/strip_commands.h"
#include "controls/tool_tip.h"
#include "dialogs/docmodel/header_footer_dialog.h"
#include "docmodel/section.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "services/input_queue.h"
#include "layout/background_layout.h"
#include "layout/field_text_header_footer.h"
#include "layout/page_refresh.h"
#include "view/view_refresh.h"
#include "view/frame_link_mode.h"
#include "view/guide_lines.h"
#include "layout/pagination.h"
#include "view/view_caret_display.h"
#include "view/view_cursor.h"
#include "docstruct/hyperlink_table.h"
#include "view/hyperlink_follow.h"
#include "view/view_hit_test.h"
#include "view/view_hover.h"
#include "view/view_messages.h"
#include "view/view_mouse_text.h"
#include "view/view_objects.h"
#include "view/view_record.h"
#include "view/view_scrolling.h"
#include "view/view_strip_states.h"
#include "view/view_state.h"
#include "view/view_windows.h"
#include "view/view_zoom.h"

namespace {

struct MouseState {
    int x, y;
    uint32_t keys;
    DWORD moveTick;
    int downX, downY;
    DWORD downTick;
    bool moved;
    bool onObjects;  // the press went to the drawing layer
    bool onLink;     // the press went to link mode
};
MouseState gMouse = {};
constexpr UINT_PTR kHoverTimer = 1603;
// A press becomes a drag once the mouse moved more than 5 pixels either
// way, or the button was held for half a second.
constexpr int kDragSlop = 5;
constexpr DWORD kHoldTime = 500;
constexpr uint16_t kToolNothing = 13;
constexpr uint32_t kTextPointerPlace = TEXT_ID(17097);
constexpr int kItemPointerPlace = 7767;

// A frame that stands on the page in page units: a header or footer, or
// the text frame of a drawing object on the body layer. Its text takes
// the mouse when it is pressed.
bool IsPageFrame(const InlineObject* object) {
    return object && object->type == kObjectFrame &&
           (object->flags & (kObjectHeaderFrame | kObjectFooterFrame | kObjectHostItem));
}

bool InFrameBox(const InlineObject* frame, int32_t x, int32_t y) {
    return x >= frame->x && x < frame->x + frame->width && y >= frame->y && y < frame->y + frame->height;
}

// The frame a drag works in: the pressed one, or another frame of its
// chain on the hit's page when the point lies in that one's box.
InlineObject* HitObjectForDrag(View* view, const HitResult& hit) {
    InlineObject* pressed = view->pressedObject;
    if (!IsPageFrame(pressed) || InFrameBox(pressed, hit.x, hit.y)) return pressed;
    const FrameObject* first = static_cast<const FrameObject*>(pressed);
    for (int steps = 0; first->previousFrame && steps < 10000; ++steps) first = first->previousFrame;
    int steps = 0;
    for (FrameObject* f = const_cast<FrameObject*>(first); f && steps < 10000; f = f->nextFrame, ++steps)
        if (f != pressed && IsPageFrame(f) && f->placementPage == hit.page && InFrameBox(f, hit.x, hit.y)) return f;
    return pressed;
}

// While a page frame was pressed, the mouse works in its text; while an
// inline object was pressed (a form field), the point is taken relative to
// its box wherever it lies, so that a release off the box does nothing.
HitResult InPressedFrame(View* view, const HitResult& hit, uint32_t flags) {
    InlineObject* pressed = view->pressedObject;
    if (!pressed || hit.kind == kHitNone) return hit;
    if (IsPageFrame(pressed)) return ToObjectCoordinates(view, hit, HitObjectForDrag(view, hit), flags);
    if (pressed->type == kObjectFrame) return hit;
    return ToObjectCoordinates(view, hit, pressed, flags);
}

// The guide drag's key flags: Ctrl makes a new guide, Alt snaps to the grid.
int GuideKeys(uint32_t keys) {
    return ((keys & MK_CONTROL) ? kGuideKeyCtrl : 0) | (GetKeyState(VK_MENU) < 0 ? kGuideKeySnap : 0);
}

// The object under a point in link mode, as the layer answers it.
struct LinkHit {
    HitResult at;
    int answer;
    InlineObject* object;
    DrawObject* drawObject;
};

LinkHit HitForLink(View* view, int x, int y) {
    LinkHit h{HitTestViewPoint(view, x, y, kHitKeepEnds, nullptr), kObjectAnswerText, nullptr, nullptr};
    // Frames link on the body layer alone: no other layer becomes current.
    h.answer = HitTestViewObjects(view, h.at, 1, &h.object);
    h.drawObject = FindDrawingObjectForHit(view, h.answer, h.object);
    return h;
}

// The comment balloons whose look a press changes: the one pressed and
// the one whose text held the cursor. Layout shows the balloon being
// edited whole; the pages of both take their balloons again once the
// press has moved the cursor.
struct CommentPress {
    InlineObject* pressed = nullptr;
    InlineObject* left = nullptr;
    bool alreadyEdited = false;  // the press lands in the balloon being edited
};

CommentPress TakeCommentPress(View* view, InlineObject* hit) {
    Document* doc = view->document;
    CommentPress press;
    if (IsCommentFrame(doc, hit)) press.pressed = hit;
    InlineObject* editing = GetObjectAtCursor(view);
    if (IsCommentFrame(doc, editing)) {
        if (editing != press.pressed) press.left = editing;
        else press.alreadyEdited = true;
    }
    return press;
}

void RefreshCommentPages(View* view, const CommentPress& press) {
    Document* doc = view->document;
    // A press within the balloon already being edited changes nothing;
    // hidden balloons have no look to change.
    if (press.alreadyEdited || (doc->optionsB & kOptionCommentsHidden) || doc->viewMode == 1 || doc->viewMode == 3)
        return;
    int pages[2] = {-1, -1};
    int n = 0;
    for (const InlineObject* frame : {press.pressed, press.left}) {
        if (!frame || frame->placementPage < 0 || frame->placementPage >= doc->body.areaCount) continue;
        if (n == 1 && pages[0] == frame->placementPage) continue;
        pages[n++] = frame->placementPage;
    }
    for (int i = 0; i < n; ++i) {
        UpdatePageMarks(doc, pages[i]);
        InvalidateViewsFromPage(doc, pages[i]);
    }
    // The balloons were laid out again: the caret takes its place anew.
    if (n) SyncCursorWithLayout(view, 0, 1);
}

bool OnPage(View* view, const HitResult& hit) {
    if (hit.kind == kHitNone || hit.page < 0 || hit.page >= view->document->body.areaCount) return false;
    const StoryArea& area = view->document->body.areas[hit.page];
    return hit.x >= 0 && hit.x < area.width && hit.y >= 0 && hit.y < area.height;
}

// The header and footer that serve the page under the pointer are laid for
// that page before anything on it is hit: a pair last laid for another page
// would show that page's numbers and place its objects there.
void LayPairOfPageAt(View* view, int y) {
    const int page = GetPageAtWindowY(view, y);
    if (page >= 0 && view->document && page < view->document->pageCount) RelayoutPageHeaderFooter(view->document, page);
}

}  // namespace

int ViewMouseMove(View* view, int x, int y, uint32_t keys, int real) {
    if (real) {
        gMouse.keys = keys;
        gMouse.moveTick = GetTickCount();
    }
    // A view in the background, or a document locked against the mouse,
    // shows the plain arrow and nothing else.
    if (!view->active || (view->document && (view->document->optionsA & 0x8000))) {
        SetCursor(GetViewCursorSlot(1));
        return 1;
    }
    LayPairOfPageAt(view, y);
    if (view->editMode == 1) {
        // In object mode the status strip shows where the pointer is on its
        // page.
        const HitResult at = HitTestViewPoint(view, x, y, kHitKeepEnds, nullptr);
        if (OnPage(view, at)) {
            wchar_t place[80];
            FormatMeasureMessage(place, 80, kTextPointerPlace, 0, at.x, at.y);
            BroadcastStripCommand(kItemPointerPlace, WM_SETTEXT, intptr_t(place));
        }
    }
    if (real) {
        ArmHoverTimer(view, x, y);
        gMouse.x = x;
        gMouse.y = y;
        gMouse.keys = keys;
        gMouse.moveTick = GetTickCount();
    }
    const bool dragging = IsViewDragRunning() && (keys & MK_LBUTTON);
    if (InFrameLinkMode(view)) {
        const LinkHit h = HitForLink(view, x, y);
        SetCursor(GetViewCursorSlot(FrameLinkTrack(view, h.at, h.answer, h.drawObject, h.object)));
        return 1;
    }
    if (view->tool == kToolZoomRectangle) {
        const HitResult at = HitTestViewPoint(view, x, y, kHitKeepEnds, nullptr);
        SetCursor(GetViewCursorSlot(7));
        TrackZoomRectangle(view, dragging ? 1 : 0, OnPage(view, at) ? at.page : -1, at.x, at.y);
        return 1;
    }
    if (view->tool == kGuideDragHorizontal || view->tool == kGuideDragVertical) {
        const HitResult at = HitTestViewPoint(view, x, y, kHitKeepEnds, nullptr);
        TrackGuideDrag(view, GuideHit{at.page, at.x, at.y, -1}, OnPage(view, at) ? 1 : 0, GuideKeys(keys), dragging ? 1 : 0);
        return 1;
    }
    if (!dragging && GetViewState(view, 0)) {
        const HitResult at =
            HitTestViewPoint(view, x, y, kHitTakeEnds, view->cursorKind == kCursorFrame ? view->selectedFrame : nullptr);
        if (OnPage(view, at)) {
            bool hinted = false;
            HoverInText(view, at, &hinted);
            if (!hinted) ShowSelectedObjectStatus(view);
        } else {
            SetCursor(GetViewCursorSlot(6));
            HideToolTip(0, false);
        }
    } else if (GetViewState(view, 0)) {
        SetCursor(GetViewCursorSlot(1));
    } else if (view->editMode == 1 && !dragging) {
        ObjectModeHover(view, HitTestViewPoint(view, x, y, kHitKeepEnds, nullptr));
    }
    if (!dragging) return 1;
    if (!gMouse.moved) {
        const int dx = x - gMouse.downX, dy = y - gMouse.downY;
        gMouse.moved = dx > kDragSlop || dx < -kDragSlop || dy > kDragSlop || dy < -kDragSlop ||
                       GetTickCount() - gMouse.downTick > kHoldTime;
        // Until it counts as moved the press point stands: no jitter.
        if (!gMouse.moved) return 1;
    }
    if (view->mouseState == kMouseAnchorDrag) {
        const HitResult at = HitTestViewPoint(view, x, y, kHitKeepEnds, nullptr);
        if (OnPage(view, at)) TrackAnchorDrag(view, PagePosition{&view->document->body, at.page, at.x, at.y});
        return 1;
    }
    if (view->tool == kToolPageObjectMove) {
        TrackPageObjectMove(view, HitTestViewPoint(view, x, y, kHitKeepEnds, nullptr));
        return 1;
    }
    if (gMouse.onObjects) {
        ObjectModeMouseMove(view, HitTestViewPoint(view, x, y, kHitKeepEnds, nullptr), keys);
        return 1;
    }
    AutoScrollWhileDragging(view, x, y);
    MouseMoveInText(view,
                    InPressedFrame(view, HitTestViewPoint(view, x, y, kHitKeepEnds | kHitOnObjectRun, nullptr),
                                   kHitKeepEnds),
                    keys, 0);
    return 1;
}

void ViewMouseDown(View* view, int x, int y, uint32_t keys) {
    if (view->window && GetFocus() != view->window) SetFocus(view->window);
    // A strip button held for its popup lets go; the tooltip goes.
    ResetPressedButton();
    HideToolTip(0, false);
    // The idle work after the press reaches the frame.
    struct IdleTarget {
        ~IdleTarget() {
            if (App().frameWindow) SetIdleMessageTarget(App().frameWindow);
        }
    } idleTarget;
    gMouse.downX = x;
    gMouse.downY = y;
    gMouse.downTick = GetTickCount();
    gMouse.keys = keys;
    gMouse.moved = false;
    gMouse.onObjects = false;
    gMouse.onLink = false;
    // A change just made (an object moved or sized) may have sent the
    // layout back: the pressed page is laid out before it is hit.
    if (const int pressed = GetPageAtWindowY(view, y); pressed >= 0) RelayoutToPage(view->document, pressed + 1, 0);
    LayPairOfPageAt(view, y);
    const HitResult hit = HitTestViewPoint(view, x, y, (keys & MK_SHIFT) ? kHitKeepEnds : 0,
                                           view->cursorKind == kCursorFrame ? view->selectedFrame : nullptr);
    if (!OnPage(view, hit)) {
        // Beside every page: the running tool ends and nothing is tracked.
        EndViewMouseMode(view);
        return;
    }
    SetViewDragRunning(true);
    if (InFrameLinkMode(view)) {
        // The press picks a frame; the release does nothing more.
        gMouse.onLink = true;
        const LinkHit h = HitForLink(view, x, y);
        FrameLinkClick(view, h.at, h.answer, h.drawObject, h.object);
        return;
    }
    if (view->tool == kToolZoomRectangle) {
        BeginZoomRectangle(view, hit.page, hit.x, hit.y);
        if (view->window) SetCapture(view->window);
        return;
    }
    // A drawing being created takes every press on a page: the mode stays.
    const bool creating = ObjectCreationRunning(view);
    InlineObject* object = nullptr;
    const int answer =
        view->tool == 0 && !creating ? HitTestViewObjects(view, hit, 0, &object, 1) : kObjectAnswerText;
    const CommentPress commentPress = view->tool == 0 ? TakeCommentPress(view, object) : CommentPress{};
    if (view->tool == 0 && answer == kObjectAnswerAnchorMarker) {
        StartAnchorDrag(view, PagePosition{&view->document->body, hit.page, hit.x, hit.y});
    } else if (view->tool == 0 && answer == kObjectAnswerSelectedBox && BeginPageObjectMove(view, hit)) {
        // The selected object anchored to its page follows the mouse to
        // wherever it is released.
    } else if (view->tool == 0 && (answer == kObjectAnswerVerticalGuide || answer == kObjectAnswerHorizontalGuide)) {
        // A guide line: dragged until the button comes up.
        const bool horizontal = answer == kObjectAnswerHorizontalGuide;
        view->tool = horizontal ? kGuideDragHorizontal : kGuideDragVertical;
        BeginGuideDrag(view, GuideHit{hit.page, hit.x, hit.y, GuideIndexOfLastHit()}, horizontal);
    } else if (view->tool == 0 && (creating || ClassifyClick(view, answer, object) == 1)) {
        gMouse.onObjects = true;
        if (!ObjectModeMouseDown(view, hit, keys)) SetViewDragRunning(false);
    } else {
        LeaveViewObjectMode(view);
        view->pressedObject = IsPageFrame(object) ? object : nullptr;
        const HitResult at = InPressedFrame(view, hit, (keys & MK_SHIFT) ? kHitKeepEnds : 0);
        MouseDownInText(view, at, keys);
        // A form field pressed on its box or button acts on release there.
        if (!view->pressedObject && (view->flags & kViewFormFieldPress)) view->pressedObject = at.object;
    }
    if (view->window && IsViewDragRunning()) SetCapture(view->window);
    RefreshCommentPages(view, commentPress);
}

void ViewMouseUp(View* view, int x, int y, uint32_t keys) {
    (void)keys;
    if (gMouse.onLink) {
        FrameLinkRelease(view);
    } else if (IsViewDragRunning() && view->tool == kToolZoomRectangle) {
        FinishZoomRectangle(view);
    } else if (view->tool == kGuideDragHorizontal || view->tool == kGuideDragVertical) {
        const HitResult at = HitTestViewPoint(view, x, y, kHitKeepEnds, nullptr);
        EndGuideDrag(view, GuideHit{at.page, at.x, at.y, -1}, GuideKeys(keys));
        view->tool = 0;
    } else if (IsViewDragRunning()) {
        if (!gMouse.moved) {
            x = gMouse.downX;
            y = gMouse.downY;
        }
        LayPairOfPageAt(view, y);
        if (view->mouseState == kMouseAnchorDrag) {
            const HitResult at = HitTestViewPoint(view, x, y, kHitKeepEnds, nullptr);
            if (OnPage(view, at)) FinishAnchorDrag(view, PagePosition{&view->document->body, at.page, at.x, at.y});
            view->mouseState = 0;
        } else if (view->tool == kToolPageObjectMove) {
            EndPageObjectMove(view, HitTestViewPoint(view, x, y, kHitKeepEnds, nullptr));
        } else if (gMouse.onObjects) {
            ObjectModeMouseUp(view, HitTestViewPoint(view, x, y, kHitKeepEnds, nullptr), keys);
        } else {
            const HitResult hit = InPressedFrame(
                view,
                HitTestViewPoint(view, x, y, kHitKeepEnds, view->cursorKind == kCursorFrame ? view->selectedFrame : nullptr),
                kHitKeepEnds);
            if (gMouse.moved && view->tool != kToolNothing) MouseMoveInText(view, hit, keys, 0);
            MouseUpInText(view, hit, keys);
        }
    } else if (view->tool == kToolNothing) {
        view->tool = 0;
    }
    SetViewDragRunning(false);
    gMouse.onObjects = false;
    gMouse.onLink = false;
    view->pressedObject = nullptr;
    view->flags &= ~kViewMouseSelecting;
    if (view->window && GetCapture() == view->window) ReleaseCapture();
    if (view->cursorKind == kCursorCaret) ShowViewCaret(view);
    UpdateAllStripButtons(view);
}

void ViewDoubleClick(View* view, int x, int y, uint32_t keys) {
    // In link mode the first press of the two did the work.
    if (InFrameLinkMode(view)) return;
    LayPairOfPageAt(view, y);
    const HitResult pageHit = HitTestViewPoint(view, x, y, 0, nullptr);
    // A drawing being created ends where it was double-clicked.
    if (ObjectCreationRunning(view)) {
        ObjectModeDoubleClick(view, pageHit, keys);
        return;
    }
    InlineObject* object = nullptr;
    const int answer = view->tool == 0 ? HitTestViewObjects(view, pageHit, 0, &object, 1) : kObjectAnswerText;
    const HitResult hit = IsPageFrame(object) ? HitTestFrameOnPage(view, pageHit, object, 0) : pageHit;
    if (answer == kObjectAnswerVerticalGuide || answer == kObjectAnswerHorizontalGuide) {
        // The guides belong to the page's header/footer set: its dialog,
        // on that guide.
        RunPageHeaderFooterDialog(view->document, hit.page, GuideIndexOfLastHit(),
                                  answer == kObjectAnswerHorizontalGuide ? 1 : 0);
        return;
    }
    // A drawing object, in front of the text or behind it where no text
    // covers it, or a handle of the selected one takes the double click in
    // its layer; the box of a selected object anchored to its page is only
    // moved, and has no text to pick.
    const bool pageBox = answer == kObjectAnswerSelectedBox && IsPageObjectMoveAt(view, pageHit);
    if (answer == kObjectAnswerInFront || answer == kObjectAnswerBehind ||
        (answer == kObjectAnswerSelectedBox && !pageBox)) {
        ObjectModeDoubleClick(view, pageHit, keys);
        return;
    }
    if (pageBox || view->editMode == 1) return;
    MouseDoubleClickInText(view, hit, 0);
}

void DoFormFieldAction(View* view, int action, int value) {
    InlineObject* field = view->cursorKind == kCursorFrame ? view->selectedFrame : nullptr;
    if (!field) return;
    bool changed = false;
    if (action == 1) {
        // Open the list at the field's lower right corner: the caret
        // place just after the field, on its line's bottom.
        if (field->type != kObjectDropDown || !field->anchorParagraph || !view->window) return;
        ViewCursor after{};
        after.pos = TextPosition{field->anchorParagraph, uint16_t(field->anchorOffset + kObjectEscUnits), 0, 0};
        ResolvePositionRun(&after.pos);
        CaretRect caret{};
        if (!GetCaretRect(view, field->anchorStory, &after, &caret, nullptr)) return;
        ShowDropDownMenu(view, static_cast<DropDownObject*>(field), false, POINT{caret.x, caret.y + caret.height},
                         false);
        return;
    }
    if (field->type == kObjectCheckBox) {
        int32_t& state = static_cast<CheckBoxObject*>(field)->state;
        const int32_t before = state;
        switch (action) {
            case 3: state = (state ^ 1) & ~0x20; break;
            case 4: if ((state & 0x20) || !(state & 1)) state = (state & ~0x20) | 1; break;
            case 5: if (state & 0x21) state &= ~0x21; break;
            default: break;
        }
        changed = state != before;
    } else if (field->type == kObjectDropDown && action == 2) {
        auto* list = static_cast<DropDownObject*>(field);
        if (value != list->selected && value >= 0 && value < list->entryCount) {
            list->selected = value;
            changed = true;
        }
    }
    if (!changed) return;
    if (action == 2) {
        // The field takes the width of its new entry: size it again when
        // its line is laid.
        field->flags |= kObjectPlacedUnsized;
        RelayoutObjectAnchor(view->document, field);
    }
    SetDocumentModified(view->document);
    if (view->window) InvalidateRect(view->window, nullptr, FALSE);
}

POINT ViewMouseDownPoint() { return POINT{gMouse.downX, gMouse.downY}; }

void RepeatLastMouseMove(View* view) { ViewMouseMove(view, gMouse.x, gMouse.y, gMouse.keys, 0); }

void ArmHoverTimer(View* view, int32_t x, int32_t y) {
    if (!view->window) return;
    const int dx = x - gMouse.x, dy = y - gMouse.y;
    const bool still = dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2;
    RECT client{};
    GetClientRect(view->window, &client);
    const bool inside = PtInRect(&client, POINT{x, y}) != 0;
    // A pointer that jumped hides the tooltip of where it was; it still
    // arms the timer, so that it shows one where it comes to rest.
    if (!still || !inside) HideToolTip(0, false);
    if (inside) SetTimer(view->window, kHoverTimer, 20, nullptr);
}

void HoverTimerTick(View* view) {
    if (GetTickCount() - gMouse.moveTick <= 500) return;
    KillTimer(view->window, kHoverTimer);
    // The pointer may have come to rest elsewhere (on a strip button whose
    // tip is waiting): the view's last move then no longer stands.
    POINT at{};
    const HWND under = GetCursorPos(&at) ? WindowFromPoint(at) : nullptr;
    if (under == view->window || IsChild(view->window, under)) RepeatLastMouseMove(view);
}
