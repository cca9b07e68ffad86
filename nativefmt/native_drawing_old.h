// Objects of native files before 3.10: shapes, pictures, OLE objects and
// floating frames kept as object records on pages, in header and footer
// frame sets and in the text become drawing objects of the layers (or of
// the inline drawing page) while the file is read.
#pragma once
#include <cstdint>

class DrawObject;
struct Document;
struct InlineObject;
struct InlineGroupObject;
struct InlineLineObject;
struct LinkedPictureObject;
struct OleInlineObject;
struct PlacementAnchor;
struct RectangleObject;
struct EllipseObject;
class PictureFrameObject;

// The object as read (a success mark for the callers, who never free it:
// it is the host item of its drawing object, entered in a header/footer
// set, or freed), the new drawing item that stands for an object in the
// text, or null when memory runs out (the object is then freed). Anchor
// kind 0 is chosen by the object: header and footer frames, else a layer
// object (8); 1024 a note object, 4096/8192 a header/footer frame, 0x4000
// an object in the text. Section -1 is the body's layer.
InlineObject* ConvertOldAnchoredObject(Document* doc, InlineObject* object, int32_t anchorKind, int32_t section,
                                       int32_t part);
// An object of an old page entry or frame set converted (the reader
// keeps nothing of it); one that nothing took is freed. 0 without memory.
int ConvertStoredOldObject(Document* doc, InlineObject* object, int32_t anchorKind, int32_t section, int32_t part);
// The anchor of an old layer object: on page `part` of the body (section
// -1) or in header/footer set `part` of the section; the object's wrap
// bits move into the anchor.
void MakeAnchorForOldObject(Document* doc, InlineObject* object, int32_t section, int32_t part,
                            PlacementAnchor* anchor);
// The drawing object of an old object by its type (part 1 to 4: a
// frame's side lines); frames and tables stay as the drawing's host item,
// every other object is freed. Null when nothing is made.
DrawObject* ConvertOldObjectToDrawing(Document* doc, InlineObject* object, int32_t part, PlacementAnchor* anchor);

DrawObject* ConvertOldTableToFrame(Document* doc, InlineObject* table, PlacementAnchor* anchor);
DrawObject* ConvertOldLinkedPicture(Document* doc, const LinkedPictureObject* picture, PlacementAnchor* anchor);
DrawObject* ConvertOldLine(Document* doc, const InlineLineObject* line, PlacementAnchor* anchor);
DrawObject* ConvertOldRectangle(Document* doc, const RectangleObject* rectangle, PlacementAnchor* anchor);
DrawObject* ConvertOldEllipse(Document* doc, const EllipseObject* ellipse, PlacementAnchor* anchor);
DrawObject* ConvertOldGroup(Document* doc, InlineGroupObject* group, PlacementAnchor* anchor);
DrawObject* ConvertOldOleObject(Document* doc, OleInlineObject* ole, PlacementAnchor* anchor);

// A linked picture's colours, crop, rotation and source.
void ApplyOldPictureAttributes(Document* doc, PictureFrameObject* frame, const LinkedPictureObject* picture);
// A child's box as fractions of its group's box (left, top, right,
// bottom); a box of no width gives 0 and 1 across, of no height down.
void RelativeChildRect(const PlacementAnchor& group, const PlacementAnchor& child, double out[4]);
// The file that holds a linked picture's bytes: for a picture kept inside
// the document a new temporary file with its bytes, else the picture's
// own path. 0 when a file cannot be opened or no name made.
int ExtractLinkedPictureData(const LinkedPictureObject* picture, wchar_t* outPath, int capacity);
