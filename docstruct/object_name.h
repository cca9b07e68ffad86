// Names of the objects of a document: inline objects keep one in their
// record, drawing objects in the drawing module. A name is valid when it is
// not empty and no other object of the document has it (compared without
// regard to case); default names are a type label and a number one above
// the highest used with that label anywhere in the document.
#pragma once
#include <cstdint>

#include "docmodel/model_declarations.h"

struct DrawingPage;
class DrawObject;

// Where FindNamedObject found an object: a drawing object of a layer (the
// main layer has index -1, a section's layer the section's index) or an
// inline object (no layer, index -2).
struct NamedObjectPlace {
    void* object;
    int32_t isDrawing;
    DrawingPage* layer;
    int32_t layerIndex;
};

constexpr int kInlineObjectLayer = -2;
constexpr int kMainDrawingLayer = -1;

int ValidateObjectName(Document* doc, const wchar_t* name, const void* object, int report);
int CheckRenamedObjectName(Document* doc, const wchar_t* newName, const wchar_t* oldName, int report);
int GetDrawingTypeLabel(wchar_t* out, int capacity, const DrawObject* object);
int GetObjectTypeLabel(wchar_t* out, int capacity, const InlineObject* object);
bool IsNameableObject(const InlineObject* object);
int MakeDefaultObjectName(Document* doc, wchar_t* out, int capacity, const void* object, int isDrawing);
// While a run of default names is open for a document (runs nest), the
// numbers its inline objects' names hold are read once for each label
// instead of for every name: the names given meanwhile must be those of
// drawing objects only (a drawing page naming its objects), which leave
// the inline objects' names as they are. Each thread has its own run.
void BeginDefaultObjectNames(Document* doc);
void EndDefaultObjectNames(Document* doc);
// Mode 2 keeps the stored name as it is.
int EnsureObjectName(Document* doc, InlineObject* object, int mode);
// Without a story the body, without a document the story's; the end
// paragraph (default the story's sentinel) is not visited.
void EnsureObjectNamesInRange(Document* doc, Story* story, Paragraph* first, Paragraph* end);
int FindNamedObject(Document* doc, const wchar_t* name, NamedObjectPlace* place);
// Reports (name, isSelected, data) for the named objects the flags ask
// for: 2 inline objects (4 also those not active), 1 selected drawing
// objects. The number reported.
using NamedObjectCallback = void (*)(const wchar_t* name, int isSelected, void* data);
int ForEachNamedObject(View* view, NamedObjectCallback callback, void* data, int flags);
bool IsObjectActive(Document* doc, const InlineObject* object, bool printing);
// The entries of the document's named-object list that take part in
// formulas (flag 0x4), by position.
const void* GetListedNamedObject(Document* doc, int n);
int ListedNamedObjectOrdinal(Document* doc, const wchar_t* name);
bool GetListedNamedObjectName(Document* doc, int n, wchar_t* out, int capacity);
// Puts the caret in front of a named inline object; 1 when it was found.
int GoToNamedObject(View* view, const wchar_t* name);
