// The state of one OpenDocument import and the steps its parts share: the
// parsed style table with its records per family, the character and
// paragraph property readers, list levels, the application of named
// styles and master pages, the text targets and paragraph assembly, and
// the element dispatch. One import runs at a time; the state is zeroed at
// the start of each.
#pragma once
#include <cstdint>

#include "docmodel/border_format.h"
#include "docmodel/char_format.h"
#include "docmodel/para_format.h"
#include "docmodel/document.h"
#include "docmodel/page_formats.h"
#include "docstruct/comments.h"

struct Document;
struct Story;
struct Paragraph;
struct TabList;
struct ListStyle;

// The character properties of a style, each -1 when the style leaves it.
struct OdfCharProperties {
    int32_t font, asianFont, complexFont;
    int32_t size, asianSize, complexSize;
    int32_t bold, asianBold, complexBold;
    int32_t italic, asianItalic, complexItalic;
    int32_t underline, doubleUnderline;
    int32_t color, backgroundColor;
    int32_t language, asianLanguage, complexLanguage;
    int32_t caps, smallCaps;
    int32_t positionSize, positionShift;
    int32_t letterSpacing, scale;
    int32_t hidden;  // text:display="none"
    int32_t strike;  // struck through, 1 or 0
};
static_assert(sizeof(OdfCharProperties) == 27 * 4, "27 properties");

enum OdfStyleFamily : int32_t {
    kOdfFamilyOther = 0,
    kOdfFamilyParagraph = 1,
    kOdfFamilyText = 2,
    kOdfFamilySection = 3,
    kOdfFamilyListBullet = 4,
    kOdfFamilyListImage = 5,
    kOdfFamilyListNumber = 6,
    kOdfFamilyListOutline = 7,
    kOdfFamilyTable = 8,
    kOdfFamilyTableColumn = 9,
    kOdfFamilyTableCell = 10,
    kOdfFamilyPageLayout = 11,
    kOdfFamilyMasterPage = 12,
    kOdfFamilyGraphics = 13,
    kOdfFamilyDateStyle = 16,
    kOdfFamilyFontDecl = 17,
    kOdfFamilyGradient = 18,
    kOdfFamilyFillImage = 19,
    kOdfFamilyTableRow = 20,
};

// Page-layout flags.
constexpr uint32_t kOdfPageUsageMask = 0x7;
constexpr uint32_t kOdfPageLeft = 1;
constexpr uint32_t kOdfPageRight = 2;
constexpr uint32_t kOdfPageMirrored = 4;
constexpr uint32_t kOdfHeaderPresent = 0x8;
constexpr uint32_t kOdfHeaderExact = 0x10;
constexpr uint32_t kOdfFooterPresent = 0x20;
constexpr uint32_t kOdfFooterExact = 0x40;
// The spacing of a header or footer whose content outgrows it is taken up
// by the content.
constexpr uint32_t kOdfHeaderDynamic = 0x80;
constexpr uint32_t kOdfFooterDynamic = 0x100;
// table:align="margins": the table fills the width between the margins.
constexpr int16_t kOdfTableAlignMargins = 4;

// Lines running down the page from the right ("tb-rl", "tb").
constexpr uint16_t kOdfPageVertical = 0x2;

struct OdfPageGeometry {
    int16_t width, height;
    int16_t marginLeft, marginTop, marginRight, marginBottom;
    uint16_t orientation;  // bit 0 landscape, kOdfPageVertical
    int32_t defaultTray;
    int32_t spare[3];
    int16_t firstPageNumber;
};

// Header and footer values of a page layout.
enum {
    kOdfHeaderLeft = 0,
    kOdfHeaderHeight,
    kOdfHeaderRight,
    kOdfHeaderSpacing,
    kOdfFooterLeft,
    kOdfFooterSpacing,
    kOdfFooterRight,
    kOdfFooterHeight,
};

// A fill as drawing objects take it over.
struct OdfFill {
    int32_t present;
    int32_t kind;  // 2 picture, 3 linear, 4 square, 6 radial
    uint32_t colour1, colour2;  // RGB
    int32_t percent1, percent2;
    uint32_t picture[4];
    int32_t pictureWord;
    int32_t scale;
    int32_t flag;
    int32_t centreX, centreY;  // -100..100
    int32_t angle;             // degrees
    int32_t transparency;
};

// What a graphics style says of the objects that take it.
struct OdfDrawingProperties {
    int32_t anchor;  // 0 as character, 1 page, 2 frame, 3 paragraph, 4 character, 5 other
    int32_t anchorPage;
    int32_t x, y;
    int32_t horizontalPos, horizontalRel, verticalPos, verticalRel;
    int32_t relationsGiven;  // bit 0 horizontal, bit 1 vertical
    int32_t wrap, wrapSide;
    int32_t fillGiven;
    OdfFill fill;
    int32_t lineGiven, linePresent, lineStyle, lineWidth, lineColour;
    int32_t padding[4];  // left, right, top, bottom
    int32_t margins[4];  // left, right, top, bottom
    int32_t startArrow, startArrowSize[2], endArrow, endArrowSize[2];
    int32_t shadowOn, shadowType, shadowFlag, shadowScale[2], shadowColour, shadowTransparency;
    int32_t shadowOffset[2];
    int32_t textVerticalAlign;  // 0 top, 1 middle, 2 bottom
};

constexpr int kOdfNameUnits = 64;
constexpr int kOdfReferenceTargetUnits = 301;
constexpr int kOdfDateFormatUnits = 64;
constexpr int kOdfFontFamilyUnits = 30;

struct OdfStyle {
    int32_t family;
    int32_t reserved;
    int32_t isDefault;  // a default style (style:default-style) of its family
    wchar_t name[kOdfNameUnits];
    // The name a user sees: the display name, else the name with its
    // escapes decoded.
    wchar_t displayName[kOdfNameUnits];
    wchar_t nextStyleName[kOdfNameUnits];
    wchar_t parentStyleName[kOdfNameUnits];
    OdfCharProperties charProperties;
    int32_t modelStyleIndex;
    int32_t relativeSize;
    // Paragraph and list levels.
    ParaFormat paraFormat;
    int32_t masterPage;
    wchar_t masterPageName[kOdfNameUnits];  // found when first applied if read before its master page
    // Text.
    CharFormat charFormat;
    // Section and page layout.
    PageFormat pageFormat;
    OdfPageGeometry pageGeometry;
    uint32_t pageFlags;
    int16_t headerFooter[8];
    // Master page.
    int32_t pageLayout;
    int32_t nextMasterPage;
    Story* header;
    Story* headerLeft;
    Story* footer;
    Story* footerLeft;
    // The drawing page of the objects anchored in its headers and footers
    // (one reference held), made on first use.
    struct DrawingPage* drawingPage;
    // Tables.
    int16_t sectionIndent[2];  // a section's left and right margins
    int16_t paragraphBreakAfter;  // a paragraph's fo:break-after: 1 a page, 2 a column
    int32_t tableWidth;
    int16_t tableRelWidth;  // style:rel-width in percent of the room, 0 not given
    int16_t tableAlign;  // 1 left, 2 centre, 3 right, kOdfTableAlignMargins, 0 not given
    // A table's breaks: 0 none, 1 a page, 2 a column.
    int16_t tableBreakBefore, tableBreakAfter;
    int16_t tableSpaceBefore, tableSpaceAfter;  // fo:margin-top and fo:margin-bottom
    int16_t tableRightToLeft;  // style:writing-mode rl-tb: the cells run from the right
    // A table row's height and its rule (kRowHeightExactly or kRowHeightAtLeast).
    int16_t rowHeight;
    uint16_t rowHeightRule;
    int32_t columnWidth;
    int32_t relColumnWidth;
    ObjectFormat cellFormat;
    int16_t cellPadding[4];  // left, top, right, bottom
    uint8_t verticalAlign;
    // Graphics.
    OdfDrawingProperties drawing;
    // Gradient and fill image.
    OdfFill fill;
    // Font declaration.
    wchar_t fontFamily[kOdfFontFamilyUnits];
    // Date and time style: the picture of its parts.
    wchar_t dateFormat[kOdfDateFormatUnits];
};

// A growing UTF-16 buffer of text and four-unit format instructions.
struct OdfTextBuffer {
    uint16_t* text;
    int32_t length;
    int32_t capacity;
};

struct OdfTextTarget {
    Story* story;
    Paragraph* insertion;  // the next paragraph goes after it
    Paragraph* firstParagraph;  // the story's empty first paragraph when entered
    Paragraph* following;  // the paragraph after the insertion point
    TabList* tabs;         // being built by a tab-stops element
    int32_t paraFormat;
    OdfTextBuffer saved;   // the paragraph text of the target below
    int32_t breakAfter;    // the paragraph being read ends its page (1) or column (2)
};
constexpr int kOdfTargetLevels = 16;

struct OdfColumns {
    int32_t kind;
    int32_t count;
    int32_t gap;
    int32_t index;
    int32_t relWidths[kPageColumnsMax];
    int32_t gapsBefore[kPageColumnsMax];
    int32_t gapsAfter[kPageColumnsMax];
    int32_t spaceBefore, spaceAfter;
};

struct OdfElementNode {
    int32_t id;
    int32_t depth;  // the elements open with it, itself included
    OdfElementNode* next;
};

// Parts of the package being read.
enum OdfPart : int32_t {
    kOdfPartNone = 0,
    kOdfPartStyles = 1,
    kOdfPartAutomatic = 2,
    kOdfPartMaster = 3,
    kOdfPartFonts = 4,
    kOdfPartBody = 5,
    kOdfPartMeta = 6,
};

constexpr int kOdfSpanDepth = 64;
// Elements open inside each other that a member may have: past it the
// member's reading stops there, its open elements closed (the parser keeps
// a record of each open element, and so does the import).
constexpr int kOdfMaxElementDepth = 10000;
// Tables open inside each other; level 0 stands for none.
constexpr int kOdfTableLevels = 16;
constexpr int kOdfListStyleNameUnits = 32;

// A changed region of the tracked changes: what changed, who and when,
// and for a deletion the paragraphs it took out of the text.
constexpr int kOdfChangeIdUnits = 64;
struct OdfChangedRegion {
    int32_t kind;  // 1 insertion, 2 deletion, 3 format change, 0 not yet known
    wchar_t id[kOdfChangeIdUnits];
    wchar_t author[128];
    int32_t date;
    int32_t revision;
    int32_t storyEntered;
    struct Story* story;
    struct Paragraph* deleted;  // chain linked by next, or null
};

// Kinds of header and footer stories.
constexpr int32_t kOdfInHeaderFooter = 1;
constexpr int32_t kOdfInFooter = 2;
constexpr int32_t kOdfInLeftPages = 4;

// A drawing shape being read: the element that made it, its object, the
// text frame its text goes into, and what was in force when the frame's
// story was entered.
struct OdfShapeNode {
    int32_t element;
    class DrawObject* object;
    struct FrameObject* textFrame;
    int32_t shapeTextStarted;  // the text frame's story is entered
    int32_t ownTextFrame;  // made for the text alone: dropped when empty
    OdfCharProperties paragraphCharProperties;
};
constexpr int kOdfShapeLevels = 16;
// Text boxes nest in the texts of at most this many shapes.
constexpr int kOdfShapeTextLevels = 3;

// A shape named by "draw:id" for the connectors glued to it, and a text
// box that continues in the text box of another name.
constexpr int kOdfDrawIdUnits = 301;
struct OdfShapeId {
    class DrawObject* object;
    wchar_t id[kOdfDrawIdUnits];
};
struct OdfFrameLink {
    struct FrameObject* frame;
    wchar_t next[kOdfDrawIdUnits];
};

// The geometry of the custom shape being read.
struct OdfCustomShapeState {
    int32_t viewBox[4];  // left, top, right, bottom
    double modifiers[10];
    int32_t handleCount;
    int32_t adjustPosition;
};

// A bookmark or reference-mark name that had to change to be unique:
// references to the name read find the name used.
struct OdfSubstituteName {
    wchar_t* read;  // AllocMem copy
    int32_t kind;   // 0 bookmark, 1 reference mark
    wchar_t used[21];
};

constexpr int kOdfTrackedListStyles = 512;
constexpr int kOdfSectionDepth = 16;

struct OpenDocumentParse {
    Document* document;
    wchar_t packageFolder[261];
    // Dispatch.
    int32_t part;
    int32_t savedPart;
    int32_t unknownDepth;
    int32_t skipDepth;  // content whose handlers are not part of this import
    // An annotation refused a place is skipped with its text: 1 + the
    // annotations opened inside it.
    int32_t skipAnnotation;
    int32_t elementDepth;  // elements open (ends of earlier parts that broke off not seen)
    int32_t stoppedTooDeep;  // the member's reading stopped at kOdfMaxElementDepth
    OdfElementNode* elementStack;
    // Text targets.
    OdfTextTarget targets[kOdfTargetLevels];
    int32_t paragraphCount[kOdfTargetLevels];
    int32_t targetLevel;
    int32_t targetOverflow;  // stories entered beyond the stack's depth
    OdfTextTarget* currentTarget;
    uint32_t pendingParagraphFlags;
    int32_t pendingPageFormat;
    int32_t pendingSection;
    int32_t pendingApply;
    // Text buffers.
    OdfTextBuffer paragraphText;
    OdfTextBuffer elementText;
    // Styles.
    OdfStyle* styles;
    int32_t styleCount;
    int32_t styleCapacity;
    int32_t currentStyle;
    int32_t headerFooterStyleKind;
    OdfCharProperties paragraphCharProperties;
    OdfCharProperties runCharProperties;
    OdfCharProperties spanStack[kOdfSpanDepth];
    int32_t spanDepth;
    int32_t spanOverflow;  // spans opened beyond the stack's depth
    int32_t pendingInsertion, pendingDeletion, pendingFormatChange;
    OdfColumns columns;
    wchar_t listStyleName[kOdfListStyleNameUnits];
    int32_t currentListStyle;
    int32_t listDepth;
    // The model list style of each open text:list (its text:style-name, else
    // the enclosing list's), for list paragraphs whose style names none.
    int32_t listNesting;
    int32_t listLevelsRead;  // the list style being read defined a level
    int16_t listStyleStack[16];
    // The indents of the open text:section elements, each its own margins
    // added to the enclosing one's.
    int16_t sectionIndents[kOdfSectionDepth][2];
    // Per model list style (the first kOdfTrackedListStyles), the levels
    // placed by label alignment: a paragraph's own left margin replaces
    // theirs instead of adding to it.
    uint16_t labelAlignedLevels[kOdfTrackedListStyles];
    // The background of each open text:section (an inner one without its
    // own shows the outer one's), painted behind its paragraphs.
    Shading sectionBackgrounds[kOdfSectionDepth];
    int32_t sectionDepth;
    int32_t headingLevel;
    int32_t outlineListStyle;
    int32_t currentMasterPage;
    int32_t inListHeader;
    int32_t inTableOfContent;
    // Content.
    int32_t hyperlinkOpen;
    int32_t linkStylePushed;
    // The note being read: its frame, label, and whether its story is open.
    struct FrameObject* currentNote;
    wchar_t noteLabel[30];
    int32_t noteBodyOpen;
    int32_t footnoteCount, endnoteCount;
    int32_t noteIsEndnote;  // the note being read is an endnote
    NoteSettings footnoteSettings, endnoteSettings;
    // The line above the footnotes of the first page layout that gives one
    // (its distances and line, in footnoteLine), once footnoteLineRead.
    int32_t footnoteLineRead;
    NoteSettings footnoteLine;
    // The date or time field being read: its picture and value.
    wchar_t fieldDateFormat[kOdfDateFormatUnits];
    int32_t fieldValue;
    wchar_t keywords[120];  // the meta data's keywords so far
    // Names given to bookmarks and reference marks so far (AllocMem copies).
    wchar_t** referenceNames;
    int32_t referenceNameCount;
    int32_t referenceNameCapacity;
    OdfSubstituteName* substituteNames;
    int32_t substituteNameCount, substituteNameCapacity;
    // The open reference: 1 shows its own text, 2 becomes a reference
    // field to referenceTarget that shows referenceShow.
    int32_t referenceAsText;
    int32_t referenceShow;
    wchar_t referenceTarget[kOdfReferenceTargetUnits];
    // Index marks: their text is gathered while a mark range is open.
    int32_t collectIndexText;
    OdfTextBuffer indexText;
    // The table of contents' entry template being read: the paragraph
    // style it names (-1 none) and the tab stops it gives.
    int32_t tocEntryStyle;
    TabList* tocTabs;
    int32_t tableDepth;
    int32_t fieldKind;    // 1 page number, 14 page count, -1 the element's text
    int32_t fieldFormat;
    int32_t spanNesting;  // open span elements, and whether each pushed
    uint8_t spanPushed[kOdfSpanDepth];
    // Tracked changes and annotations.
    OdfChangedRegion* changedRegions;
    int32_t changedRegionCount, changedRegionCapacity;
    int32_t inChangedRegion;
    int32_t currentAnnotation;
    struct FrameObject* annotationFrame;
    TextAnchor annotationAnchor;
    int32_t annotationInCell, annotationRow, annotationCell;
    int32_t annotationTime;
    wchar_t annotationAuthor[256];
    // The character properties of the paragraph the annotation stands in,
    // given back at its end.
    OdfCharProperties annotationCharProperties;
    // The drawing frame being read: its size, and the picture it shows.
    int32_t inFrame;
    int32_t frameHasObject;
    int32_t frameWidth, frameHeight;
    class PictureFrameObject* framePicture;
    // Numbers the storages of the embedded objects: the time of the first.
    int32_t objectCounter;
    // The frame's attributes, to which those of its child are appended
    // (AllocMem copies: name, value, ..., null).
    char** frameAttributes;
    // Drawing shapes: the open shapes and groups (the top is the current
    // shape), the page that took the last anchored object, the last
    // drawing item of the text, shapes by id and text-box links.
    OdfShapeNode shapeStack[kOdfShapeLevels];
    int32_t shapeDepth;
    class DrawObject* currentShape;  // the top shape's object
    int32_t inShapeText;             // text read now belongs to a shape
    // Inside a header or footer of a master page: its kind (the
    // kOdfIn* bits), the master page and the level of its text target.
    int32_t inHeaderFooter;
    int32_t headerFooterMaster;
    int32_t headerFooterLevel;
    struct DrawingPage* currentAnchorPage;
    // Where the names given to unnamed objects of a page got to (base text
    // and counter), so that each name is found without trying every one
    // taken before it.
    struct DrawingPage* namingPage;
    int32_t namingBase, namingCounter;
    struct DrawingInlineObject* currentInlineObject;
    OdfShapeId* shapeIds;
    int32_t shapeIdCount, shapeIdCapacity;
    OdfFrameLink* frameLinks;
    int32_t frameLinkCount, frameLinkCapacity;
    OdfCustomShapeState customShape;
};

// The one parse state of the import.
OpenDocumentParse& OdfState();

// Vocabulary-side helpers of the readers.
// Compares two names without regard to case (nonzero when equal).
bool OdfNamesEqual(const wchar_t* a, const wchar_t* b);
// The attribute's value equals the keyword, without regard to case.
bool OdfValueIs(const char* value, const char* keyword);

// The format's own defaults for text that no style of the file sets: the
// mark in the text size of 12 pt, no hyphenation; false without memory.
bool GiveOdfFormatDefaults(Document* doc, ParaFormat* format);

// Style table.
int ReadOdfStyle(const char** attributes, int isDefault, int isCommon, int family);
OdfStyle* FindOdfStyle(const wchar_t* name, int family);
// The default style of the family, or null.
OdfStyle* FindOdfDefaultStyle(int family);
// A family list ("'Courier New', monospace") cut to its first family, in
// place, without its quotes and blanks.
void FirstOdfFontFamily(wchar_t* text);
int FindOdfStyleIndex(const wchar_t* name, int family);
// The document style made from the paragraph or text style of that name;
// -1 when none was made.
int FindOdfModelStyle(const wchar_t* name, int family);
// A style name as a user sees it: "_20_" and the other "_hex_" escapes
// that keep a name an XML name stand for their characters again.
void DecodeOdfStyleName(const wchar_t* name, wchar_t* out, int capacity);
void InitOdfGraphicStyle(OdfStyle* record, const wchar_t* parentName);
void ReadOdfGradient(const char** attributes, OdfStyle* record);
int ParseOdfColor(const char* text);
int ParseHexByte(int high, int low);
void FreeOdfStyles();

// Character and paragraph properties.
void ClearOdfCharProperties(OdfCharProperties* block);
void ReadOdfTextProperties(const char** attributes, OdfCharProperties* block, CharFormat* format, int32_t* sizeUnit,
                           int32_t* asianSizeUnit, int32_t* complexSizeUnit);
void ReadOdfParagraphProperties(const char** attributes, ParaFormat* format);
// A length held in 16 bits, saturated.
int16_t Clamp16(int32_t v);
int ReadOdfBorder(BorderLine* line, int32_t* padding, const char** attributes, int paddingAttribute,
                  int widthAttribute, int borderAttribute);
int BorderLineWidth(const BorderLine* line);
void ReadOdfProperties(OdfStyle* record, const char** attributes);
// The character format a paragraph format's mark refers to (format 0 when
// out of range).
const CharFormat& OdfMarkFormat(const ParaFormat& format);

// List level styles.
// The label alignment of a list level: where its label and text stand.
void ReadOdfListLabelAlignment(OdfStyle* record, const char** attributes);
int ReadOdfListLevelStyle(const char** attributes, int kind);
// A list style that defined no level numbers every level "1.", as the
// reference does.
void DefineDefaultOdfListLevels();
// The document list style of that name (free and hidden ones skipped),
// added empty when missing; -1 without memory.
int FindOrAddOdfListStyle(const wchar_t* name);

// Applying styles and master pages.
// The character properties in force from a paragraph's mark format; the
// pending run properties cleared.
void SetOdfParagraphCharProperties(const CharFormat& format);
void ApplyOdfNamedStyle(const wchar_t* name, int family, int lookUp, int push);
// A paragraph style's format and text properties for the paragraph begun.
void ApplyOdfParagraphStyle(OdfStyle* style);
void BuildOdfSection(OdfStyle* masterPage, int replaceFirst, int32_t* sectionOut, int32_t* pageFormatOut);

// Text assembly.
void InitOdfTextBuffer(OdfTextBuffer* buffer);
void FreeOdfTextBuffer(OdfTextBuffer* buffer);
// Appends text; writePending first writes the run properties pending as
// format instructions.
void AppendOdfText(OdfTextBuffer* buffer, const uint16_t* text, int length, int writePending);
// Appends the parser's UTF-8 text, decoded (control characters but tabs and
// line ends made spaces, soft hyphens markers, non-breaking hyphens hyphens).
void AppendOdfUtf8Text(OdfTextBuffer* buffer, const char* bytes, int length, int writePending);
void AppendOdfFormatInstruction(OdfTextBuffer* buffer, int id, int value);
void EnterOdfStory(Story* story);
// The breaks and section starts waiting for the next paragraph go to it only
// in the body (bodyStory): a note or a frame inside the paragraph that asked
// for them leaves them to that paragraph.
Paragraph* AddOdfParagraph(Document* doc, Paragraph* previous, Paragraph* next, const uint16_t* text, int length,
                           int paraFormat, bool bodyStory);
// Ends the paragraph being read into the current target.
void EndOdfParagraph();

// Bookmark names: unique among those given so far, at most 20 characters.
int IsReferenceNameUsed(const wchar_t* name);
int AppendNumberSuffix(int number, wchar_t* name, int capacity);
int MakeUniqueReferenceName(wchar_t* name, int kind, int capacity);
// The name a bookmark (kind 0) or reference mark (1) of that name was
// stored under: 1 when it changed (out holds the new name), else out
// holds a copy of the name.
int LookUpSubstituteName(const wchar_t* name, int kind, wchar_t* out, int capacity);
void AddReferenceName(const wchar_t* name);
void FreeReferenceNames();

// A tab stop of a "style:tab-stop" or "text:index-entry-tab-stop" added
// to the list (which may move).
void AddOdfTabStop(TabList** list, const char** attributes);

// Tracked changes and annotations: the elements of the body that make
// revisions and comments (true when the element was one of them); the
// regions freed with the import.
bool StartOdfChangeElement(int id, const char** attributes);
bool EndOdfChangeElement(int id);
void FreeOdfChangedRegions();

// Tables: the table elements of the body (true when the element was one),
// the styles of tables, columns and cells applied to the open table.
bool StartOdfTableElement(int id, const char** attributes);
bool EndOdfTableElement(int id);
void ApplyOdfTableStyle(const OdfStyle* style);
// The row and cell being read of the outermost open table.
bool GetOdfOuterTablePosition(int* row, int* cell);
// The row being read of the outermost open table and how far its open
// cell stands from the row's first (0 while its columns are shares).
bool GetOdfOuterCellPlace(int* row, int32_t* offset);
void FreeOdfTables();

// Note settings and date styles.
void ReadOdfNumbering(const char** attributes, int id);
// "style:footnote-sep" of a page layout: the first one read sets the line.
void ReadOdfFootnoteSeparator(const OdfStyle* layout, const char** attributes);
void ReadOdfDateStyle(OdfStyle* record, int id, int isLong, int isTextual, const wchar_t* text, int length);
// The document takes the settings of the kind it holds more of.
void SetOdfDocumentNoteSettings();
// Dates of the meta data and of changes ("2004-03-01T10:20:30"): time
// values, 0 for empty input.
int32_t ParseOdfIsoDate(const wchar_t* text, int length);
// A field's date value: the same fields at fixed positions.
int32_t ParseOdfDateTimeValue(const char* text);

// Pictures and embedded objects of drawing frames; the picture of a fill
// image.
void StartOdfFrame(const char** attributes);
void EndOdfFrame();
void ReadOdfImage(const char** attributes);
// The picture of the image just begun held in its office:binary-data, as
// base64 text; the end of the image.
void ReadOdfImageData(const wchar_t* text, size_t length);
void EndOdfImage();
void ReadOdfEmbeddedObject(const char** attributes);
// The object member at `path` copied into a new object file (its storage
// "_<n>" in the file's "ObjectPool"); on success `path` names that file
// and `name` the storage, else both stay.
constexpr int kOdfStorageNameUnits = 24;
int StoreOdfEmbeddedObject(wchar_t* path, wchar_t* name);
// The member "xlink:href" names as the picture of the current shape (or
// the frame's picture); 0 when there is none to take it.
int StoreOdfPicture(const char** attributes);
void ReadOdfFillImage(const char** attributes, OdfStyle* record);
class PictureRecord* ReadOdfObjectReplacement(const wchar_t* path);

// Drawing shapes and frames: the elements of the body that make drawing
// objects (true when the element was one of them); the text frames
// chained, the objects' final geometry, and what the shapes kept freed
// once the content has been read.
bool StartOdfShapeElement(int id, const char** attributes);
bool EndOdfShapeElement(int id);
class DrawObject* ReadOdfDrawShape(const char** attributes, int type);
// A picture or object frame anchored to a page or paragraph, or in a
// group, placed like a shape (taking a reference of its own): 1 when
// placed, -1 when it could not be, 0 when it belongs in the text.
int PlaceOdfDrawObject(class DrawObject* object, const char** attributes, int width, int height);
void LinkOdfTextFrames();
void FinishOdfDrawingObjects();
void FreeOdfShapes();
// The current shape (the object whose text or geometry is being read).
class DrawObject* CurrentOdfShape();
// Custom shapes: the preset a shape name stands for (-1 for none), the
// variant of a fontwork name, a handle term's value, and the geometry and
// handle elements of the current shape.
int OdfCustomShapeType(const wchar_t* name);
int FontworkVariantFromName(const wchar_t* name);
double EvaluateOdfHandleTerm(const wchar_t* text, int length);
void ReadOdfCustomShape(const char** attributes);
void ReadOdfShapeHandle(const char** attributes);
// Leaves the story of the shape's text; a frame made for the text alone
// goes when it holds none (1 when the shape keeps its frame).
void LeaveOdfShapeText(OdfShapeNode* node);
int DropEmptyShapeText(OdfShapeNode* node);
// A frame for the text of a drawing object (a host item, its story
// made), and the groups of the body.
struct FrameObject* CreateOdfTextFrame();
void StartOdfGroup(const char** attributes);
void EndOdfGroup();
// The saved copy of a frame's attributes.
int SaveOdfAttributes(const char** attributes);
void AppendSavedOdfAttributes(const char** attributes);
void FreeSavedOdfAttributes();

// Element handlers of the style parts and of the body.
void OdfStyleElementStart(int id, const char** attributes);
void OdfStyleElementEnd(int id);
void OdfContentElementStart(int id, const char** attributes);
void OdfContentElementEnd(int id);
// Content elements whose subtree this import leaves out.
bool IsSkippedOdfContent(int id);
