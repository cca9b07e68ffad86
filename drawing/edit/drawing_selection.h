// The editing controller of one drawing page as one view shows it: the
// selected objects, the mouse-tracking state machine that turns presses,
// drags and releases into selection changes, moves, resizes, rotations,
// handle drags and rubber bands, the painting of the page's objects with
// the selection frames and the XOR feedback of a drag, and the cursor and
// status text that follow the pointer.
//
// Every entry from outside brackets its work in a HostContextScope with the
// caller's context and the selection's page. The host's read-only answer
// (code 25) decides which editing paths run: while it answers 1 the mouse
// only clicks form controls and follows hyperlinks.
#pragma once
#include <windows.h>

#include <cstdint>

#include "base/ref_counted.h"
#include "drawing/host/tracking_records.h"

class CreationTool;
class DrawObject;
class DrawUndoAction;
class RenderCache;
struct DeviceContext;
struct DrawContext;
struct DrawingPage;
struct OleContainer;
struct OleObjectSite;
struct Hyperlink;
struct InlineObject;

// Answer bits of the mouse events.
constexpr int kMouseRotationBegan = 1;
constexpr int kMouseToolFinished = 2;
constexpr int kMouseCreatedHostItem = 4;
constexpr int kMouseHyperlink = 8;

// The view's record of a hyperlink to follow: the address at byte 4 and the
// location at byte 514, each a terminated UTF-16 text.
struct HyperlinkTarget {
    int32_t reserved;
    wchar_t address[255];
    wchar_t location[256];
};

// Undo texts of the tracking drags (the others are the commands').
constexpr int kUndoMove = 25074;
constexpr int kUndoResize = 25076;
constexpr int kUndoPivot = 25078;
constexpr int kUndoAdjust = 25081;
constexpr int kUndoProperties = 25082;
constexpr int kUndoCopyDrag = 25091;
constexpr int kUndoNewObject = 25105;
constexpr int kUndoOleVerb = 25111;

class DrawingSelection : public RefCounted {
public:
    // No reference yet: the creator takes the first (NewDrawingSelection).
    DrawingSelection(DrawingPage* page, HWND ownerWindow);
    ~DrawingSelection() override;
    DrawingSelection(const DrawingSelection&) = delete;
    DrawingSelection& operator=(const DrawingSelection&) = delete;

    // ---- lifetime and state ----
    void SetPage(DrawingPage* page);
    DrawingPage* GetPage() const { return page; }
    void CopyTrackingFrom(const DrawingSelection& other);
    void TakeToolFrom(DrawingSelection& other);
    int GetEditMode() const { return track.mode; }
    void SetEditMode(DrawContext* ctx, int mode);
    void SetEditItem(DrawContext* ctx, InlineObject* item);
    void SetHoverObject(InlineObject* item);
    DrawObject* GetHoverObject() const { return hoverObject; }
    int GetToolType() const;
    DrawObject* GetFirstSelected() const;
    InlineObject* GetHitHostItem() const;
    int GetSelectedText(DrawContext* ctx, wchar_t* buffer, int n) const;
    int IsBodyDrag() const;
    int GetRubberBand(RECT* out) const;
    int AreAllPictures() const;
    using NameCallback = int (*)(const wchar_t* name, int selected, void* user);
    int ForEachObjectName(DrawContext* ctx, NameCallback callback, void* user) const;
    using HostItemCallback = int (*)(InlineObject* item, void* user, const struct ObjectRenderRecord* record);
    int ForEachSelectedHostItem(HostItemCallback callback, void* user, int extra) const;
    void RepeatControlPress(DrawContext* ctx);
    int IsSelected(const DrawObject* object) const;
    int SelectedCount() const { return selected.count; }

    // ---- selection operations (each tells the host, code 34) ----
    void Select(DrawObject* object, int toggle);
    void ClearSelection();
    void SelectAll();
    void SelectInRect(const RECT& rect, int add);
    void SelectByName(DrawContext* ctx, const wchar_t* name);
    void SelectByHostItem(DrawContext* ctx, InlineObject* item, int flag);
    void SelectNextObject(int next);
    void FixConnectors();
    void ResizeItemObjects(DrawContext* ctx, InlineObject* item, int32_t width, int32_t height, int anchor);

    // ---- commands (drawing_commands.cpp) ----
    // Runs a command id 26808..26931; 1 when it did something.
    int HandleCommand(DrawContext* ctx, int id);
    // 1 when the command is offered (in a read-only document only the
    // select-next, check-box and list commands are).
    int GetCommandState(DrawContext* ctx, int id);
    int GetCommandCheck(DrawContext* ctx, int id);
    // Fills the verb submenu of the first selected object when it is an OLE
    // frame (else of none) through the OLE layer; its verbs come back as
    // commands 26811 and up. The OLE layer's answer.
    BOOL AddVerbMenu(HMENU menu, UINT position, UINT firstId, UINT lastId, int flag);
    // What is selected, for the choice of a context menu.
    int GetSelectionKind(int useHit) const;
    void DeleteSelected();
    // The selection is replaced by copies of itself moved by (dx, dy), on
    // top of every other object; 0 without a selection.
    int DuplicateSelected(double dx, double dy);
    int GroupSelected();
    int UngroupSelected();
    int ReorderSelected(int front);
    void SetPictureColourMode(int mode);
    void AdjustPictureBrightness(int value, int set);
    void AdjustPictureContrast(int value, int set);
    void AdjustPictureGamma(int value, int set);
    int LoadPropertiesModel(DrawObject* object);

    // ---- the clipboard (drawing_clipboard.cpp) ----
    // The selection as an Office Drawing stream, a single OLE object or a
    // single picture frame's picture too; 1.
    int CopyToClipboard();
    // Format 0: the first that the clipboard has of the drawing stream, the
    // OLE object, a metafile, a device-independent bitmap, a bitmap. 1 when
    // something was pasted; it is then the selection.
    int PasteFromClipboard(int format);
    // As PasteFromClipboard, one undo step recorded first.
    int Paste(DrawContext* ctx, int format);
    int InsertPictureData(const void* bytes, int32_t count, int32_t kind);
    int InsertObject(DrawContext* ctx, DrawObject* object, SIZE size);
    int InsertCopies(DrawContext* ctx, const ObjectList& source);
    int InsertPictureFile(DrawContext* ctx, const wchar_t* path);

    // ---- the creation tool (edit mode 3) ----
    // Arms a tool for the type; 0 when none could be made.
    int StartCreationTool(DrawContext* ctx, int type);
    void CancelCreationTool(DrawContext* ctx);
    // Makes the tool's object, records its undo and selects it; 1 when it
    // got a host item.
    int CommitCreation();
    CreationTool* GetTool() const { return tool; }

    // ---- questions of the view ----
    // 0 nothing, 1 a text item (out item), 2 route the mouse here.
    int HandleTrackingHit(DrawContext* ctx, int32_t x, int32_t y, int handlesOnly, int32_t layerMask,
                          InlineObject** item);
    DrawObject* ObjectAtPoint(DrawContext* ctx, int32_t x, int32_t y, int full);
    DrawObject* ObjectUnderPoint(POINT point);

    // ---- mouse events (document units; flags of the mouse message) ----
    int MouseDown(DrawContext* ctx, int32_t x, int32_t y, uint32_t flags, int linksInactive);
    int MouseMove(DrawContext* ctx, int32_t x, int32_t y, uint32_t flags, int linksInactive);
    int MouseUp(DrawContext* ctx, int32_t x, int32_t y, uint32_t flags, int linksInactive, HyperlinkTarget* target);
    int DoubleClick(DrawContext* ctx, int32_t x, int32_t y, uint32_t flags);

    // ---- painting (selection_painting.cpp) ----
    void PaintObjects(DrawContext* ctx, DeviceContext* dc, int useCache, int32_t layerMask, const RECT* clip);
    void PaintSelectionFrames(DrawContext* ctx, DeviceContext* dc, int useCache, int32_t layerMask, const RECT* clip);
    void PaintTrackingFeedback(DrawContext* ctx, DeviceContext* dc);
    void RequestFeedbackRepaint(int flag);
    void SetRenderCache(int index, int count);
    void ClearRenderCaches();
    RenderCache* GetRenderCache() const { return renderCache; }
    // An OLE object dragged over the page (no site: the drop marker at the
    // point shown or hidden) or dropped on it (a new OLE frame of the site
    // at the point, at its natural size, on top). 0 outside a window view
    // or without memory for the frame.
    int DropOleObject(POINT point, int show, OleObjectSite* site);

    // ---- cursors and status texts (drawing_cursors.cpp) ----
    void UpdateCursor(int linksActive);
    // The cursor index the state asks for (UpdateCursor sets it).
    int ChooseCursor(int linksActive) const;
    int GetStatusText(DrawContext* ctx, wchar_t* buffer, int size, int selectionOnly);

    // ---- undo (drawing_undo.cpp) ----
    // A new action of this page holding the records the text id names and a
    // copy of the selection; one reference for the caller, null without memory.
    DrawUndoAction* MakeUndoAction(int textId, int withPlacement);
    // Undoes (or redoes) the action; its inverse, one reference for the caller.
    DrawUndoAction* ApplyUndo(DrawContext* ctx, DrawUndoAction* action);

    // ---- read by the tests and the view ----
    const DragState& Track() const { return track; }
    const ObjectHit& Hit() const { return hit; }
    const ObjectList& Selected() const { return selected; }
    void ReplaceSelection(const ObjectList& objects);

    // ---- fields, in order ----
    DrawingPage* page;  // not counted
    ObjectList selected;  // head: the object selected last
    InlineObject* editItem = nullptr;
    DrawObject* hoverObject = nullptr;  // counted
    RenderCache* renderCaches[1] = {nullptr};
    int32_t cacheIndex = 0;
    int32_t cacheCount = 1;
    DragState track;
    RenderCache* renderCache = nullptr;
    CreationTool* tool = nullptr;
    ObjectHit hit;
    int32_t dragResult = 0;
    HWND ownerWindow;
    int32_t markerShown = 0;
    int32_t markerPoint[2] = {0, 0};

private:
    void UpdateTrackPoint(int32_t x, int32_t y, uint32_t flags, int buttonDown);
    void Decide(ObjectHit* out, int handlesOnly, int32_t layerMask);
    void NotifySelectionChanged();
    void RedrawSelection();
    void EmptySelection();
    void AddSelected(DrawObject* object);
    void FollowDraggedSides();
    void PropertiesPath();
    void FinishPaste(const RECT* oldUnion);
    bool Moved() const;
};

// Ties a selection's window to the OLE container of its objects: nothing
// to do here (the OLE layer takes the window from the host when it shows
// an object). 0.
int LinkOleWindow(HWND window, OleContainer* container, int flag);

// A selection with its creator's reference; null without memory.
DrawingSelection* NewDrawingSelection(DrawingPage* page, HWND ownerWindow);
// Drops a reference; the last one destroys the selection.
void ReleaseDrawingSelection(DrawingSelection* selection);

// Fills the view's hyperlink record from a link: the address (part 1, or
// part 2 when part 1 is empty) and the location (part 3).
void FormatHyperlinkText(const Hyperlink& link, HyperlinkTarget* target);
// An object's label: the hyperlink's whole text (with useLink and a link),
// the object's name, or the language text 26000 + its type code.
void GetObjectDisplayText(const DrawObject* object, wchar_t* buffer, int size, int useLink);
