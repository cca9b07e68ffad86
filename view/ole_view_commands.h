// The OLE commands of the text view, on the Edit menu: Insert Object, the
// verbs and Convert of the selected object (the menu's last item becomes
// the object's verb popup), and the document's links.
#pragma once
#include <windows.h>

class OleFrameObject;
struct View;

constexpr int kCommandInsertObject = 5740;
constexpr int kCommandObjectMenu = 5717;
constexpr int kCommandFirstObjectVerb = 26811;
constexpr int kCommandLastObjectVerb = 26820;
constexpr int kCommandEditLinks = 26821;
constexpr int kCommandConvertObject = 26822;

// 1 when the command is one of these (it ran, or could not run now).
int HandleOleViewCommand(View* view, int command);
// The Edit menu's last item as the verb popup of the selected object, or
// a disabled "Object" item without one; before the menu's states are set.
void FillObjectVerbMenu(View* view, HMENU editMenu);
// Insert Object and Links enabled as the view allows; after the menu's
// states are set.
void UpdateOleMenuItems(View* view, HMENU editMenu);
// The OLE frame of the drawing selected in the text, or null.
OleFrameObject* SelectedOleFrame(View* view);
