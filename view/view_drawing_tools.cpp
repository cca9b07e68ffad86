#include "view/view_drawing_tools.h"

#include <cmath>
#include <initializer_list>
#include <cwchar>
#include <string>
#include <vector>

#include "base/int_math.h"
#include "controls/combo_box.h"
#include "controls/strip_commands.h"
#include "docmodel/document.h"
#include "docmodel/editing_view.h"
#include "docmodel/story.h"
#include "view/drawing_inline_view.h"
#include "drawing/text_host/drawing_anchors.h"
#include "drawing/text_host/drawing_host_context.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/edit/drawing_selection.h"
#include "drawing/edit/layer_editor.h"
#include "drawing/object_mode.h"
#include "drawing/objects/object_traversal.h"
#include "drawing/objects/picture_frame.h"
#include "layout/paint_layers.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "view/view_device_contexts.h"
#include "view/view_edit_modes.h"
#include "services/application_record.h"
#include "services/language_file.h"
#include "drawing/objects/drawing_page.h"
#include "view/frame_link_mode.h"
#include "view/view_caret_display.h"
#include "view/view_objects.h"
#include "view/view_record.h"
#include "view/view_scrolling.h"
#include "view/view_modes.h"
#include "view/view_status.h"
#include "view/view_cursor.h"
#include "docstruct/object_name.h"
#include "docstruct/table.h"
#include "docstruct/view_selection.h"
#include "view/view_strip_states.h"
#include "view/view_shell_hooks.h"

namespace {

constexpr UINT kButtonPressed = 1280;
constexpr int kNameUnits = 100;
constexpr uint32_t kTextNoName = TEXT_ID(25056);
constexpr uint32_t kTextMoreItems = TEXT_ID(16004);
constexpr int kFirstListItem = 6750;
constexpr int kMaxListMenus = 30;
constexpr int kCommandObjectState = 26821;
constexpr int kFirstTool = 27000;
constexpr uint16_t kDocNamesOutsideHeaders = 0x100;

bool InObjectMode(const View* view) { return view->editMode == 1; }

DrawingInlineObject* SelectedInlineDrawing(const View* view) {
    InlineObject* o = view->cursorKind == kCursorFrame ? view->selectedFrame : nullptr;
    return o && o->type == kObjectDrawing ? static_cast<DrawingInlineObject*>(o) : nullptr;
}

LayerSelection* ActiveLayer(View* view) { return GetCurrentLayerSelection(view); }

DrawingSelection* ActiveSelection(View* view) {
    LayerSelection* s = ActiveLayer(view);
    return s ? LayerEditor(s, view->window) : nullptr;
}

bool IsOleType(int t) { return t >= 50 && t <= 58; }

// The picture colour mode of a picture or OLE frame; -1 for other objects.
int ColourModeOf(const DrawObject* o) {
    const PictureFrameObject* f = o ? AsPictureFrame(o) : nullptr;
    return f ? f->pictureAttributes.colourMode : -1;
}

bool DrawingInHeaderOrFooter(const DrawObject* o) {
    const InlineObject* host = o->hostItem;
    if (host && ((host->flags & (kObjectHeaderFrame | kObjectFooterFrame)) ||
                 (host->placementFlags & kHostHeaderFooterPage)))
        return true;
    const ObjectAnchor* a = AnchorOfItemData(o->hostItemData);
    return a && (a->flags & kAnchorHeaderFooter);
}

void NameOf(const NamedObjectEntry& e, wchar_t* out) {
    out[0] = 0;
    if (!e.object) return;
    if (e.isDrawing) static_cast<const DrawObject*>(e.object)->CopyName(out, kNameUnits);
    else wcsncpy(out, static_cast<const InlineObject*>(e.object)->name, kNameUnits - 1);
    out[kNameUnits - 1] = 0;
}

// The strips that show the name list and the names each was last given.
struct ShownNameList {
    std::vector<HWND> strips;
    std::vector<std::wstring> names;
};

std::vector<HWND> StripsWithNameList() {
    std::vector<HWND> strips;
    const ApplicationRecord& app = App();
    for (int i = 0; i < app.stripCount; ++i) {
        HWND strip = app.stripWindow[i];
        if (!app.stripSwitchedOn[i] || !strip) continue;
        RECT r = {};
        SendStripItemMessage(strip, kStripObjectNames, kCbGetListRect, 0, reinterpret_cast<LPARAM>(&r));
        if (r.right > r.left) strips.push_back(strip);
    }
    return strips;
}

void ShowNameList(View* view) {
    // The status line asks for the list on every move of the cursor: with
    // no strip showing it nothing is walked, and lists that already hold
    // the names (and the placeholder) are left alone.
    static ShownNameList shown;
    std::vector<HWND> strips = StripsWithNameList();
    if (strips.empty()) {
        shown = {};
        return;
    }
    Document* doc = view->document;
    std::vector<std::wstring> names;
    for (int i = 0; doc && i < doc->namedCount; ++i) {
        const NamedObjectEntry& e = doc->namedObjects[i];
        if ((e.flags & 0x3) || !e.object) continue;
        const bool inHeader = e.isDrawing ? DrawingInHeaderOrFooter(static_cast<const DrawObject*>(e.object))
                                          : FindHeaderFooterFrameOf(static_cast<const InlineObject*>(e.object)) != nullptr;
        if (doc->viewMode == 1 ? !inHeader : ((doc->optionsB & kDocNamesOutsideHeaders) && inHeader)) continue;
        wchar_t name[kNameUnits];
        NameOf(e, name);
        if (name[0]) names.emplace_back(name);
    }
    bool same = strips == shown.strips && names == shown.names;
    for (size_t i = 0; same && i < strips.size(); ++i)
        same = SendStripItemMessage(strips[i], kStripObjectNames, kCbGetCount, 0, 0) == LRESULT(names.size() + 1);
    if (same) return;
    shown.strips = std::move(strips);
    shown.names = names;
    BroadcastStripCommand(kStripObjectNames, kCbReset, 0);
    for (const std::wstring& name : names) AddStripObjectName(name.c_str());
    wchar_t none[kNameUnits] = L"";
    GetLanguageString(kTextNoName, none, kNameUnits);
    BroadcastStripCommand(kStripObjectNames, kCbInsertString, -1, intptr_t(none));
    SetStripComboDropHeight(kStripObjectNames, int(names.size()) + 1, 10);
}

void ShowSelectedName(View* view) {
    wchar_t name[kNameUnits] = L"";
    DrawingSelection* editor = InObjectMode(view) ? ActiveSelection(view) : nullptr;
    const DrawObject* single = editor && editor->SelectedCount() == 1 ? editor->GetFirstSelected() : nullptr;
    if (single) single->CopyName(name, kNameUnits);
    else if (view->cursorKind == kCursorFrame && view->selectedFrame) wcsncpy(name, view->selectedFrame->name, kNameUnits - 1);
    name[kNameUnits - 1] = 0;
    if (!name[0]) GetLanguageString(kTextNoName, name, kNameUnits);
    SelectStripObjectName(name, 1);

    // The colour-mode buttons: one picture, or pictures of one mode.
    int mode = -1;
    const DrawingInlineObject* inlineDrawing = SelectedInlineDrawing(view);
    if (single || inlineDrawing) {
        mode = ColourModeOf(single ? single : inlineDrawing->drawObject);
    } else if (editor && editor->SelectedCount() > 1) {
        for (ObjectListNode* n = editor->Selected().head; n; n = n->next) {
            const int m = ColourModeOf(static_cast<const DrawObject*>(n->object));
            if (m < 0 || (n != editor->Selected().head && m != mode)) {
                mode = -1;
                break;
            }
            mode = m;
        }
    }
    for (int i = 0; i < 3; ++i) BroadcastStripCommand(26900 + i, kButtonPressed, mode == i ? 1 : 0, 0);
}

struct Box {
    RECT r;
    double distance;
};

// The distance between two spans on one axis: 0 when one edge of the
// object lies within the visible span.
int32_t SpanDistance(int32_t lo, int32_t hi, int32_t vlo, int32_t vhi) {
    if ((lo >= vlo && lo <= vhi) || (hi >= vlo && hi <= vhi)) return 0;
    int32_t best = std::abs(lo - vlo);
    for (int32_t d : {std::abs(lo - vhi), std::abs(hi - vlo), std::abs(hi - vhi)})
        if (d < best) best = d;
    return best;
}

}  // namespace

int IsDrawingCommandEnabled(View* view, int command) {
    if (!view) return 0;
    DrawContext context;
    InitDrawContext(&context, view, nullptr, nullptr);
    if (command == kCommandObjectState) {
        DrawingSelection* editor = ActiveSelection(view);
        return editor ? editor->GetCommandState(&context, command) : 0;
    }
    if (view->cursorKind == kCursorFrame && view->selectedFrame) {
        const DrawingInlineObject* o = SelectedInlineDrawing(view);
        const DrawObject* d = o ? o->drawObject : nullptr;
        if (!d) return 0;
        const int t = d->GetTypeCode();
        if ((command >= 26842 && command <= 26845) && !IsOleType(t) && t != 17) return d->IsOrdinaryShape();
        if (IsOleType(t)) return (command >= 26900 && command <= 26909) || (command >= 26811 && command <= 26823);
        if (t == 17) return command >= 26900 && command <= 26909;
        return command == 26810;
    }
    if (InObjectMode(view)) {
        DrawingSelection* editor = ActiveSelection(view);
        return editor ? editor->GetCommandState(&context, command) : 0;
    }
    return 0;
}

int RunDrawingCommand(View* view, int command) {
    if (!view || !view->document) return 0;
    // With the view's device context: the host takes the frames the
    // command gives the objects.
    DrawContext context;
    InitDrawContext(&context, view, nullptr, AcquireViewDC(view));
    int ran = 0;
    bool layerCommand = false;
    if (command == kCommandObjectState) {
        if (DrawingSelection* editor = ActiveSelection(view)) ran = editor->HandleCommand(&context, command);
        UpdateAllStripButtons(view);
    } else if (DrawingInlineObject* o = SelectedInlineDrawing(view)) {
        // The drawing in the text runs the command in a selection of its own.
        const int result = EditDrawingInlineObject(view, o, command);
        ran = result & kEditInlineRan;
        if (ran) SetDocumentModified(view->document);
        if (result & kEditInlineChanged) view->updateFlags |= kViewRelayout;
        UpdateAllStripButtons(view);
    } else if (InObjectMode(view)) {
        if (DrawingSelection* editor = ActiveSelection(view)) ran = editor->HandleCommand(&context, command);
        layerCommand = true;
    }
    if (context.dc) ReleaseViewDC(view);
    if (ran) {
        if (LayerSelection* s = ActiveLayer(view)) {
            InlineObject* selected = SyncLayerSelected(s);
            // In object mode the view shows what the layer now holds
            // selected, as after a click.
            if (layerCommand) {
                view->selectedFrame = selected;
                view->objectMode = selected ? 1 : 0;
            }
        }
        UpdateDrawingToolStates(view, kToolStatesSelected);
        InvalidateDocumentViews(view->document, nullptr, 0);
    }
    return ran ? 1 : 0;
}

int SelectDrawingTool(View* view, int command) {
    DrawingSelection* editor = view ? ActiveSelection(view) : nullptr;
    const int type = command - kFirstTool;
    if (!editor || type < 0) return 0;
    DrawContext context;
    InitDrawContext(&context, view, nullptr, nullptr);
    if (!editor->StartCreationTool(&context, type)) return 0;
    if (!InObjectMode(view) && !SetViewEditMode(view, 7117, false)) return 0;
    editor->UpdateCursor(0);
    if (view->window) SetCapture(view->window);
    if (type == 11 || type == 12) {
        view->toolFlags |= 0x1;
        view->toolCount = 0;
    } else if (type >= 13 && type <= 15) {
        view->toolFlags |= 0x40;
    }
    if (type != 0) BroadcastStripCommand(command, kButtonPressed, 1, 0);
    UpdateDrawingToolStates(view, kToolStatesModes);
    return 1;
}

void GoToObjectByName(View* view, const wchar_t* name) {
    NamedObjectPlace place{};
    if (!view) return;
    if (!FindNamedObject(view->document, name, &place)) {
        // No such object: nothing stays selected in object mode, and a
        // selected object of the text gives way to the caret at its anchor.
        if (InObjectMode(view)) {
            if (LayerSelection* s = ActiveLayer(view)) LayerHandleCommand(s, kLayerDeselect);
            view->selectedFrame = nullptr;
            view->objectMode = 0;
            InvalidateDocumentViews(view->document, nullptr, 0);
        } else if (view->cursorKind == kCursorFrame) {
            SelectInlineObject(view, nullptr);
        }
        return;
    }
    if (place.isDrawing) {
        // A drawing is selected on its layer in object mode: in the normal
        // view any, in the header and footer view those of the headers and
        // footers; the view then shows it.
        const int mode = view->document->viewMode;
        if (mode != 0 && (mode != 1 || place.layerIndex < 0)) return;
        if (!InObjectMode(view)) EnterObjectMode(view);
        SetActiveDrawingLayer(view, place.layerIndex);
        LayerSelection* s = ActiveLayer(view);
        DrawingSelection* editor = s ? LayerEditor(s, view->window) : nullptr;
        if (!editor) return;
        wchar_t limited[kNameUnits];
        wcsncpy(limited, name, kNameUnits - 1);
        limited[kNameUnits - 1] = 0;
        DrawContext context;
        InitDrawContext(&context, view, nullptr, nullptr);
        editor->ClearSelection();
        editor->SelectByName(&context, limited);
        // A read-only document's selection takes no shapes: the view shows
        // the object as its own choice, as after a click on it.
        const DrawObject* named = editor->GetFirstSelected();
        if (!named && s->layer) named = s->layer->FindObjectByName(limited, 0);
        s->selected = named ? named->hostItem : nullptr;
        view->selectedFrame = SyncLayerSelected(s);
        view->objectMode = s->selected ? 1 : 0;
        CaptureSelectedAnchorGeometry(view);
        ScrollSelectedDrawingIntoView(view, nullptr);
        InvalidateDocumentViews(view->document, nullptr, 0);
        return;
    }
    auto* object = static_cast<InlineObject*>(place.object);
    if (object->type != kObjectTable) {
        SelectInlineObject(view, object);
        return;
    }
    Table* table = static_cast<TableObject*>(object)->table;
    if (!table || table->rowCount < 1 || !object->anchorStory || !object->anchorParagraph) return;
    const TextPosition at{object->anchorParagraph, uint16_t(object->anchorOffset), 0, 0};
    SetViewCursorSimple(view, object->anchorStory, &at, nullptr);
    const CellRange all = {0, 0, kRangeToRowEnd, table->rowCount - 1};
    SelectTableCells(view, table, &all);
}

int GoToObjectFromStrip(View* view, HWND strip) {
    if (!view || !view->document) return 0;
    const int mode = view->document->viewMode;
    if ((mode == 2 || mode == 3) && !AskSwitchToNormalView(view)) return 0;
    wchar_t name[35] = L"";
    if (strip && IsWindow(strip)) SendStripItemMessage(strip, kStripObjectNames, WM_GETTEXT, 35, LPARAM(name));
    else BroadcastStripCommand(kStripObjectNames, WM_GETTEXT, 35, intptr_t(name));
    name[34] = 0;
    if (!name[0]) return 0;
    GoToObjectByName(view, name);
    ScrollCursorIntoView(view, 0, 1);
    UpdateStatusLine(view);
    return 1;
}

int AddStripObjectName(const wchar_t* text) {
    BroadcastStripCommand(kStripObjectNames, kCbAddString, 0, intptr_t(text));
    return 1;
}

int SelectStripObjectName(const wchar_t* text, int select) {
    if (!select) return 1;
    BroadcastStripCommand(kStripObjectNames, kCbSelectExact, -1, intptr_t(text));
    return 0;
}

void UpdateDrawingToolStates(View* view, int flags) {
    if (!view || !view->active || !view->window) return;
    HWND frame = GetParent(view->window);
    if (frame && IsIconic(frame)) return;
    if (flags & kToolStatesModes) {
        BroadcastStripCommand(kStripObjectMode, kButtonPressed, (view->viewOptions & 2) ? 1 : 0, 0);
        BroadcastStripCommand(kStripLinkMode, kButtonPressed, InFrameLinkMode(view) ? 1 : 0, 0);
    }
    if (flags & kToolStatesNames) ShowNameList(view);
    if (flags & (kToolStatesNames | kToolStatesSelected)) ShowSelectedName(view);
}

std::vector<const DrawObject*> SelectedLayerDrawings(View* view) {
    std::vector<const DrawObject*> objects;
    LayerSelection* s = view ? ActiveLayer(view) : nullptr;
    if (!s) return objects;
    if (DrawingSelection* editor = s->editor)
        for (ObjectListNode* n = editor->Selected().head; n; n = n->next) objects.push_back(static_cast<const DrawObject*>(n->object));
    for (int32_t i = 0; objects.empty() && s->selected && s->layer && i < s->layer->count; ++i)
        if (s->layer->objects[i] && s->layer->objects[i]->hostItem == s->selected) objects.push_back(s->layer->objects[i]);
    return objects;
}

void CaptureSelectedAnchorGeometry(View* view) {
    const std::vector<const DrawObject*> objects = SelectedLayerDrawings(view);
    CaptureAnchorGeometry(view, objects.data(), int(objects.size()));
}

int ScrollSelectedDrawingIntoView(View* view, POINT bounds[2]) {
    LayerSelection* s = view ? ActiveLayer(view) : nullptr;
    DrawingSelection* editor = s ? LayerEditor(s, view->window) : nullptr;
    Document* doc = view ? view->document : nullptr;
    if (!editor || !doc || !view->window) return 0;
    DrawContext context;
    InitDrawContext(&context, view, nullptr, nullptr);
    HostContextScope scope;
    scope.Enter(&context, s->layer);
    UpdateAllGeometry(s->layer);
    scope.Leave();
    RECT client;
    GetClientRect(view->window, &client);
    const uint32_t zoom = view->scale > 0 ? uint32_t(view->scale) : 1200u;
    const POINT corners[2] = {{0, 0},
                              {LONG(ScaleUnsigned(uint32_t(client.right), zoom, uint32_t(ViewDpiX()))),
                               LONG(ScaleUnsigned(uint32_t(client.bottom), zoom, uint32_t(ViewDpiY())))}};
    POINT visible[2];
    ViewPointsToDocPoints(view, corners, 2, visible);
    const std::vector<const DrawObject*> objects = SelectedLayerDrawings(view);
    bool found = false, settled = false;
    Box best{};
    for (size_t k = 0; k < objects.size() && !settled; ++k) {
        const DrawObject* o = objects[k];
        RECT r;
        o->GetRedrawBounds(&r, 0);
        if (s->section) {
            // A header/footer object shows on the section's page nearest
            // the middle of the window.
            const int slot = o->hostItem ? o->hostItem->headerKind : 0;
            const int middle = GetPageAtY(doc, view->scrollY + (visible[1].y - visible[0].y) / 2);
            const int section = view->drawingLayerSection;
            const int page = LayerPageForSection(doc, section, slot, middle);
            if (page < 0) continue;
            OffsetRect(&r, 0, BodyLayerPageTop(doc, page));
        } else if (o->hostItem) {
            OffsetRect(&r, 0, BodyLayerPageTop(doc, o->hostItem->placementPage));
        }
        const int32_t dx = SpanDistance(r.left, r.right, visible[0].x, visible[1].x);
        const int32_t dy = SpanDistance(r.top, r.bottom, visible[0].y, visible[1].y);
        const double distance = std::sqrt(double(dx) * dx + double(dy) * dy);
        const bool inside = r.left >= visible[0].x && r.right <= visible[1].x && r.top >= visible[0].y &&
                            r.bottom <= visible[1].y;
        if (inside) {
            found = true;
            best = {r, -1};
            settled = true;
        } else if (distance == 0) {
            best = {r, 0};
            found = settled = true;
        } else if (!found || distance < best.distance) {
            best = {r, distance};
            found = true;
        }
    }
    if (!found) return 0;
    if (best.distance >= 0) {
        PagePosition p;
        DocPointToPagePosition(doc, {best.r.left, best.r.top}, &p);
        if (p.story)
            ShowPositionInView(view, p.story, p.page, p.x, p.y, best.r.right - best.r.left, best.r.bottom - best.r.top,
                               0, 0, 1);
    }
    if (bounds) {
        const POINT points[2] = {{best.r.left, best.r.top}, {best.r.right, best.r.bottom}};
        DocPointsToViewPoints(view, points, 2, bounds);
    }
    return 1;
}

HMENU BuildObjectListMenu(const wchar_t* const* texts, int perColumn) {
    if (!texts) return nullptr;
    if (perColumn < 1) perColumn = 1;
    HMENU top = CreatePopupMenu();
    if (!top) return nullptr;
    wchar_t more[31] = L"";
    GetLanguageString(kTextMoreItems, more, 31);
    HMENU current = top;
    int inColumn = 0, menus = 1;
    for (int i = 0; texts[i]; ++i) {
        if (inColumn == perColumn) {
            // A full column: the next items go into a submenu.
            if (menus >= kMaxListMenus) break;
            HMENU next = CreatePopupMenu();
            if (!next) break;
            AppendMenuW(current, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(next), more);
            current = next;
            inColumn = 0;
            ++menus;
        }
        AppendMenuW(current, MF_STRING, UINT_PTR(kFirstListItem + i), texts[i]);
        ++inColumn;
    }
    return top;
}

int ShowObjectListMenu(View* view, const RECT& rect, const wchar_t* const* texts) {
    if (!view || !view->window) return -1;
    const int itemHeight = GetSystemMetrics(SM_CYMENUCHECK) + 4;
    HMENU top = BuildObjectListMenu(texts, GetSystemMetrics(SM_CYSCREEN) / (itemHeight > 0 ? itemHeight : 1) - 1);
    if (!top) return -1;
    POINT corner = {rect.right, rect.bottom};
    ClientToScreen(view->window, &corner);
    HWND owner = App().frameWindow ? App().frameWindow : view->window;
    const int chosen =
        CallViewShell(&ViewShellHooks::trackPopupMenu, top, TPM_RIGHTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, corner.x, corner.y, owner, nullptr, 0, 0);
    DestroyMenu(top);  // with its submenus
    return chosen >= kFirstListItem ? chosen - kFirstListItem : -1;
}

DrawingSelection* FindDropTarget(POINT* screen) {
    if (!screen) return nullptr;
    HWND window = WindowFromPoint(*screen);
    HWND parent = window ? GetParent(window) : nullptr;
    wchar_t name[8] = L"";
    if (!parent || !GetClassNameW(parent, name, 8) || wcscmp(name, L"WP") != 0) return nullptr;
    View* view = GetViewOfWindow(window);
    Document* doc = view ? view->document : nullptr;
    if (!doc || doc->viewMode == 2 || doc->viewMode == 3) return nullptr;
    ScreenToClient(window, screen);
    int section = -1;
    if (doc->viewMode == 1) {
        const POINT logical = {ScaleSigned(screen->x, view->scale, ViewDpiX()), ScaleSigned(screen->y, view->scale, ViewDpiY())};
        PagePosition p;
        ViewPointToPagePosition(view, logical, &p);
        if (p.page >= 0 && p.page < doc->pageCount) section = doc->pages[p.page].section;
    }
    auto* s = static_cast<LayerSelection*>(GetViewDrawingLayer(view, section, 1));
    if (!s) return nullptr;
    if (section != view->drawingLayerSection) SetActiveDrawingLayer(view, section);
    return LayerEditor(s, window);
}

InlineObject* FindHeaderFooterFrameOf(const InlineObject* object) {
    const Story* story = object ? object->anchorStory : nullptr;
    for (int depth = 0; story && depth < 64; ++depth) {
        if ((story->kindFlags & kStoryKindMask) != kStoryFrame || !story->owner) return nullptr;
        auto* frame = static_cast<InlineObject*>(story->owner);
        if (frame->flags & (kObjectHeaderFrame | kObjectFooterFrame)) return frame;
        story = frame->anchorStory;
    }
    return nullptr;
}
