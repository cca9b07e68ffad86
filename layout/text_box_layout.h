// Text boxes of drawing objects: the text rectangle lies inside the
// object at ratios of its size (40000 = the whole width or height).
#pragma once
#include <windows.h>

#include <cstdint>

#include "docstruct/inline_object.h"

struct FrameObject;

// From the text's needed size (textSize in) the object size that holds
// it, at most maxSize (the page's right and bottom edges), and the text
// size the object then gives (textSize out); `around`, when given, holds
// the object's own text margins across and down, which the object holds
// besides its text.
void FitTextBoxSize(const InlineObject* host, const FrameObject* frame, const int32_t maxSize[2], int32_t textSize[2],
                    int32_t objectSize[2], const int32_t around[2] = nullptr);

struct Document;
struct PageBoxWithMargins;
class DrawObject;

// The group whose members may carry texts of their own: the look a wrap
// outline stands for, else the object; null when it is no group.
DrawObject* GroupOfObject(DrawObject* object);
// Where a member of the group stands when the group fills target: its
// share of the group's bounds, as the group's painting lays it.
RECT GroupMemberRect(DrawObject* group, const DrawObject* member, const RECT& target);

// The object takes its geometry again; an object that grows with its text
// (kind 0x2000) then takes the size its text box needs, at most the page.
void ResizeTextBoxObject(Document* doc, DrawObject* object, const PageBoxWithMargins& page);
// Lays out the text box of each item of the object (a group's members
// too) inside the object's rectangle, at the text rectangle's ratios; the
// object's kind 0x4000 tells afterwards whether its text depends on the
// page. The items take the anchor order.
void LayOutObjectTextBoxes(Document* doc, DrawObject* object, int anchorOrder);
// Registers a visited item of the object in the named-object list under
// the anchor order (flags: hidden, a member, in a header or footer).
void RegisterObjectItem(Document* doc, DrawObject* item, DrawObject* object, int anchorOrder);
// The text boxes laid out after the page's objects are placed (kind
// 0x1000) of the objects placed on the page; 1 while one still waits for
// its place.
int LayOutTextBoxesOfPage(Document* doc, int page);
// The page layer's objects placed on the page (and their members) enter
// the named-object list: paragraph-anchored ones under their anchor order,
// page-anchored ones under the order of the page's first paragraph + 1.
int RegisterObjectsOfPage(Document* doc, int page, int firstOrder);
// Every drawing object of the page layer and the header/footer layers
// registered by name (members of groups too); the count of top objects.
int RegisterAllDrawingObjects(Document* doc);
