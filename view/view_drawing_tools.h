// The view's side of the drawing commands: whether a drawing command is
// offered for what the view has selected, running it on the layer's
// selection or on a drawing in the text, arming a creation tool, keeping
// the drawing tool strips (object names, object mode, picture colour
// modes) in step, bringing the selected objects into sight, the pop-up
// list of a list control, and the drawing layer under a screen point.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

class DrawObject;
class DrawingSelection;
struct InlineObject;
struct View;

// Strip controls.
constexpr int kStripObjectMode = 5820;
constexpr int kStripLinkMode = 5951;
constexpr int kStripObjectNames = 5929;
// Bits of UpdateDrawingToolStates.
constexpr int kToolStatesModes = 0x1;
constexpr int kToolStatesNames = 0x2;  // implies kToolStatesSelected
constexpr int kToolStatesSelected = 0x4;

int IsDrawingCommandEnabled(View* view, int command);
// 1 when the command ran.
int RunDrawingCommand(View* view, int command);
// Commands 27000 + an object type: the layer's creation tool for the
// type. 1 when it started.
int SelectDrawingTool(View* view, int command);
int AddStripObjectName(const wchar_t* text);
// The object of that name gone to: a drawing object selected on its layer,
// a table selected whole, any other inline object selected.
void GoToObjectByName(View* view, const wchar_t* name);
// The name chosen or typed in the strip's object-name box gone to (in the
// draft and outline views after the switch to the normal view the user
// agrees to); 1 when it was looked up.
int GoToObjectFromStrip(View* view, HWND strip);
// Selects the name in the strips' list when `select` is set; 1 when it is 0.
int SelectStripObjectName(const wchar_t* text, int select);
void UpdateDrawingToolStates(View* view, int flags);
// The drawings selected on the view's active layer: the layer's selection,
// or in a read-only document (whose selection takes no shapes) the one the
// view shows selected.
std::vector<const DrawObject*> SelectedLayerDrawings(View* view);
// The boxes the selected drawings are placed against, taken for a change
// of their position's reference.
void CaptureSelectedAnchorGeometry(View* view);
// Scrolls the selected object nearest to the window into it (nothing when
// one is wholly in sight); with `bounds`, that object's box in view
// points. 1 when an object was chosen.
int ScrollSelectedDrawingIntoView(View* view, POINT bounds[2]);
// A pop-up list of the texts (null-terminated array) at the rectangle's
// lower right corner (client coordinates), in columns the screen holds;
// the chosen index or -1.
int ShowObjectListMenu(View* view, const RECT& rect, const wchar_t* const* texts);
// Its menu: items with ids 6750 + index, `perColumn` to a column, each
// further column a submenu of the last item (at most 30 menus).
HMENU BuildObjectListMenu(const wchar_t* const* texts, int perColumn);
// The drawing selection of the document window's layer under a screen
// point (converted to the window's client coordinates), made active; null
// for any other window.
DrawingSelection* FindDropTarget(POINT* screen);
// The header or footer frame whose story holds the object, or null.
InlineObject* FindHeaderFooterFrameOf(const InlineObject* object);
