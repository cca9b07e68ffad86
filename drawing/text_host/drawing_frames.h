// The text frames of drawing objects: the text of a text box, a callout, a
// comment frame or any shape with text lives in a frame of the text engine,
// which the drawing module holds as the object's host item. These are the
// operations the host answers the module's item requests with, and the
// record through which the module and the importers say where a frame sits
// inside its object.
#pragma once
#include <windows.h>

#include <cstdint>

struct DeviceContext;
struct Document;
struct FrameObject;
struct InlineObject;
struct PagePaintPass;
struct Story;
struct View;

struct FrameProperties {
    uint8_t* anchor;                  // the object's 56-byte anchor record, or null
    double left, top, right, bottom;  // the text rectangle, fractions 0..1 of the object
    int32_t margin;                   // inner margin, added on every side
    int32_t distances[4];             // inner distances (low 16 bits used)
    int32_t quarterTurns;
    int32_t verticalAlignment;
    int32_t fixedPlacement;
    int32_t autoHeight;
    int32_t autoWidth;
    int32_t minWidthFactor, minHeightFactor, maxWidthFactor, maxHeightFactor;
};

// Frame flags of the frames of drawing objects.
constexpr uint16_t kFrameAutoHeight = 0x1;
constexpr uint16_t kFrameAutoWidth = 0x2;
constexpr uint32_t kPlacementFixed = 0x1000;

// Kind 1 makes a frame of a drawing object (with the properties when
// given); any other kind makes nothing. Null without memory.
FrameObject* CreateFrameWithProperties(Document* doc, int kind, const FrameProperties* properties);
// Where the frame sits: its placement and text rectangle from the properties.
void SetFramePosition(Document* doc, FrameObject* frame, const FrameProperties& properties);
void SetFrameProperties(Document* doc, FrameObject* frame, const FrameProperties& properties);
// The frame's rectangle: its placement's position and size (a frame of a
// header/footer's second set lies one page height further down).
void FrameRect(const Document* doc, const FrameObject* frame, RECT* out);
// Takes the frame out of its chain of linked frames before its object is
// deleted: the links before and after it are cut and the frames around it
// linked, each with its undo step.
void UnchainFrame(Document* doc, FrameObject* frame);

// The text of the item as its object paints: at once in a view editing an
// inline drawing, else only inside a page pass.
void DrawItemText(View* view, DeviceContext* dc, InlineObject* item, PagePaintPass* pass);
// The view's caret goes into the frame's text (laid out first when it
// never was).
void EditItemText(View* view, InlineObject* item);
// The text of an object through a temporary file: the document in the file
// pasted at the start of the story, or the story written as RTF. A failed
// load or copy leaves the story as it was.
void LoadItemTextFromFile(Document* doc, const wchar_t* path, Story* story);
void SaveItemTextToFile(Document* doc, const wchar_t* path, Story* story);
// Drops the last paragraph of a story whose last two are empty (three
// paragraphs at least).
void TrimTrailingEmptyParagraph(Story* story);
// The largest text room at a place: the nearest text frame (over its
// chain), table cell or page outward from the story, turned as the
// objects around are; 2360 for a size found nowhere. The height.
int32_t AvailableTextSize(Document* doc, Story* start, int32_t* width, int32_t* height);
