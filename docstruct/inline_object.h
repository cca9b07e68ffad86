// Objects that sit in a document and are not plain text: a common record
// part for every type and a part by type, created, copied and freed by type.
#pragma once
#include <cstdint>

#include "docmodel/border_format.h"

struct Document;
struct Paragraph;
struct Story;
struct Table;
class DrawObject;
struct OleObjectSite;

// Object types.
constexpr uint16_t kObjectFrame = 1;
constexpr uint16_t kObjectTable = 2;
constexpr uint16_t kObjectLinkedPicture = 3;
constexpr uint16_t kObjectLine = 4;
constexpr uint16_t kObjectRectangle = 5;
constexpr uint16_t kObjectEllipse = 6;
constexpr uint16_t kObjectGroup = 7;
constexpr uint16_t kObjectOle = 8;
constexpr uint16_t kObjectHorizontalRule = 9;
constexpr uint16_t kObjectCheckBox = 10;
constexpr uint16_t kObjectDropDown = 11;
constexpr uint16_t kObjectDrawing = 13;

// Flags of the common part.
constexpr uint16_t kObjectHiddenHost = 0x0002;  // the host item of a hidden drawing object
constexpr uint16_t kObjectPlacedUnsized = 0x0004;
constexpr uint16_t kObjectHostItem = 0x0008;
constexpr uint16_t kObjectCommentFrame = 0x0200;
constexpr uint16_t kObjectNote = 0x0400;
constexpr uint16_t kObjectHeaderFrame = 0x1000;
constexpr uint16_t kObjectFooterFrame = 0x2000;
constexpr uint16_t kObjectInText = 0x4000;
constexpr uint16_t kObjectInFrontOfText = 0x8000;  // a drawing object's host item: painted over the text

// Display flags.
constexpr uint16_t kObjectNotPrinted = 0x0001;
constexpr uint16_t kObjectNotShown = 0x0100;

constexpr int kObjectNameUnits = 34;

// The whole width or height as a ratio of a text area.
constexpr int32_t kWholeRatio = 40000;

struct InlineObject {
    uint16_t type;
    uint16_t flags;
    int32_t number;
    int32_t pendingDrawingIndex;
    uint16_t displayFlags;
    int32_t stackingOrder;
    wchar_t name[kObjectNameUnits];
    Story* anchorStory;
    Paragraph* anchorParagraph;
    int32_t anchorOffset;
    int32_t anchorRun;
    int32_t ascent;
    int32_t descent;
    uint32_t placementFlags;
    int16_t placementPage;
    int32_t placementParagraph;
    int32_t x, y, width, height;
    int32_t textArea[4];  // left, top, right, bottom in kWholeRatio parts of the size
    int16_t wrapDistances[4];  // left, top, right, bottom
    int16_t revision;
    // Host item of a positioned drawing object: where it is to go
    // (alignment, reference, offset across and down), the wrap side (low
    // two bits), and the header/footer slot and section it was placed in.
    int32_t horizontalSpec[3];
    int32_t verticalSpec[3];
    uint32_t wrapSideWord;
    int16_t headerKind;
    int16_t headerSection;
};

// Where an object's item sits: story, paragraph, run and unit offset.
struct ObjectItemAnchor {
    Story* story;
    Paragraph* paragraph;
    int32_t run;
    int32_t offset;
};

inline ObjectItemAnchor AnchorOf(const InlineObject* object) {
    return {object->anchorStory, object->anchorParagraph, object->anchorRun, object->anchorOffset};
}

inline void SetAnchor(InlineObject* object, const ObjectItemAnchor& anchor) {
    object->anchorStory = anchor.story;
    object->anchorParagraph = anchor.paragraph;
    object->anchorRun = anchor.run;
    object->anchorOffset = anchor.offset;
}

struct FrameObject : InlineObject {
    int16_t innerDistances[4];
    int32_t objectFormat;
    uint16_t frameFlags;
    int32_t maxHeight;
    int32_t minHeight;
    int32_t verticalAlignment;
    int32_t rotation;
    Story* story;
    int32_t storyShared;
    FrameObject* nextFrame;
    FrameObject* previousFrame;
    int32_t minWidth;
    int32_t maxWidth;
    int32_t frameHeight;
    int32_t frameWidth;
    int32_t inset;
};

struct LinkedPictureObject : InlineObject {
    int16_t innerDistances[4];
    BorderSet borders;
    Shading shading;
    uint16_t colourIndices[2];
    uint32_t keptByteCount;
    wchar_t path[261];
    int16_t pictureKind;
    uint32_t keptOffset;
    uint16_t rotation;
    uint8_t optionBytes[2];
    uint16_t pictureFlags;
    int32_t colours[2];
    int16_t naturalSize[2];
    uint16_t displaySize[2];
    int32_t crop[4];
    wchar_t filterName[257];
    wchar_t thirdName[257];
    void* filterPreferences;  // AllocMem block, owned
    uint16_t importNumber;
    int32_t rotatedPlacement[4];
    uint16_t trailingOption;
};

struct InlineLineObject : InlineObject {
    int16_t colour;
    int16_t lineWidth;
    int16_t value;
};

struct RectangleObject : InlineObject {
    Shading shading;
    BorderLine outline;
    uint16_t radii[2];
    uint16_t value;
};

struct EllipseObject : InlineObject {
    Shading shading;
    BorderLine outline;
    uint16_t value;
};

struct InlineGroupObject : InlineObject {
    int32_t childCount;
    InlineObject** children;  // document pool array
};

struct OleInlineObject : InlineObject {
    int16_t innerDistances[4];
    BorderSet borders;
    Shading shading;
    int32_t naturalSize[2];
    int32_t displaySize[2];
    OleObjectSite* site;
    uint16_t trailingOption;
};

struct HorizontalRuleObject : InlineObject {
    uint8_t ruleFlags;  // 1 solid, 2 shaded, 4 width in per cent of the line
    uint8_t alignment;  // 0 left, 1 right, 2 centre
    int16_t ruleWidth;
    uint16_t colours[2];
    uint16_t ruleHeight;
};

struct CheckBoxObject : InlineObject {
    int32_t state;  // 1 checked, 0x10 sunken frame, 0x20 undetermined
    int32_t charFormat;
    wchar_t* label;   // AllocMem, owned
    int32_t boxSize;  // the box's side when the field fixes it, else 0: its text's font size
};

struct DropDownObject : InlineObject {
    int32_t selected;
    int32_t charFormat;
    int32_t entryCount;
    wchar_t* entries;  // pool block of consecutive zero-terminated strings, owned
};

struct DrawingInlineObject : InlineObject {
    DrawObject* drawObject;  // one reference held
};

// The record size of a type; 0 for a type that does not exist.
int InlineObjectSize(int type);

InlineObject* NewInlineObject(Document* doc, int type, int size, uint16_t flags);
void FreeInlineObject(Document* doc, InlineObject* object);
int ReleaseObjectPayload(Document* doc, InlineObject* object);
InlineObject* CopyInlineObject(Document* target, Document* source, const InlineObject* object, uint32_t options);
// Objects that float on the page rather than stand in a line take their
// places and show in the page views (0 and 1), and on an HTML page also in
// the view it always shows in (2): its floats stand beside its text there
// as a browser shows them.
bool FloatingObjectsShown(const Document* doc);
int IsObjectShown(const Document* doc, const InlineObject* object, bool printing);

// Per-type creators and copies.
// Frames are created and copied by the document model (docmodel/text_frames.h).
void FreeObjectStory(Document* doc, FrameObject* frame);
// The rule object of the readers (a flat line across the text), with the
// object flags given.
HorizontalRuleObject* NewCheckBoxField(Document* doc, uint16_t flags);
HorizontalRuleObject* CopyFormFieldObject(Document* target, Document* source, const HorizontalRuleObject* rule);
InlineObject* CopyCheckBoxObject(Document* target, const CheckBoxObject* object);
InlineObject* CopyDropDownObject(Document* target, const DropDownObject* object);
void FreeCheckBoxObject(CheckBoxObject* object);
void FreeDropDownObject(DropDownObject* object);
// Sets the entries of a drop-down field from `count` strings; 1 or 0.
int SetDropDownEntries(Document* doc, DropDownObject* object, const wchar_t* const* entries, int count);
InlineObject* CopyDrawingInlineObject(Document* target, const DrawingInlineObject* object);
void FreeDrawingInlineObject(DrawingInlineObject* object);
