// The record that holds everything of one open document: its pools, the
// interned format tables, the body story and the working state that the
// loaders, layout, the view and printing keep per document. Plain record,
// never copied; every function of the model takes it first.
#pragma once
#include <cstdint>

#include "docmodel/border_format.h"
#include "docmodel/story.h"
#include "graphics/colours.h"

struct MemPool;
struct DeviceContext;
struct FileObject;
struct View;
struct FontEntry;
struct CharFormat;
struct ParaFormat;
struct CharacterStyle;
struct ParagraphStyle;
struct Section;
struct PageFormat;
struct TabList;
struct NumberingDef;
struct FormatRecord;
struct HyperlinkTableEntry;
struct CharAttributeSet;
struct ListStyle;
struct Comment;
struct Revision;
struct InlineObject;
struct DrawingContainer;
struct DrawingPage;
struct UndoRecord;
struct KeyTable;

// A (pointer, count) pair of an interned table; entries are addressed by
// 16-bit indices, the array moves when it grows.
template <typename T>
struct DocTable {
    T* items;
    int32_t count;
};

// Footnote and endnote settings, stored whole by the native format.
struct NoteSettings {
    uint8_t placement;
    uint8_t restart;
    int16_t firstNumber;
    int16_t distances[4];
    BorderLine separator;
    int16_t numberFormat;
};
static_assert(sizeof(NoteSettings) == 24, "note settings block is 24 bytes");

struct ChangeTrackingSettings {
    int32_t trackChanges;
    int32_t showMarksOnScreen;
    int32_t showMarksInPrint;
    int32_t editCycle;
    int32_t insertionMark;
    int32_t insertionColour;
    int32_t deletionMark;
    int32_t deletionColour;
    int32_t formatChangeMark;
    int32_t formatChangeColour;
    int32_t changeBarPosition;
    int32_t changeBarColour;
};

struct SortedStringList {
    uint32_t byteValue;
    int32_t count;
    int32_t capacity;
    wchar_t** strings;
};

// Objects referenced from object escapes of text streams. A stream keeps a
// 32-bit word where the original layout held a pointer, so the escape
// stores a handle: the index + 1 of the object in this table (0 = none).
struct ObjectHandleTable {
    InlineObject** objects;
    int32_t count;
    int32_t capacity;
    int32_t freeFrom;  // no slot below this one is free
};

// The rest of a note too tall for the page it began on: its lines from
// `from` down in area `area` of its story (a note's story is laid out in
// tall areas one below the other), and on the page that shows them where
// they stand (y) and how much of them it shows (height).
struct NoteContinuation {
    InlineObject* note;
    int32_t area, from;
    int32_t y, height;
};

// One laid-out page of the body in the document's page table. The native
// file keeps these 28 bytes: top at 0 (y), the value at 4 (flags), the
// section at 10, the word at 12 (hyphenation counter), the words at 16 and
// 18 (notes placed, notes waiting) and the value at 20 (line-number state).
struct PageTableEntry {
    int32_t y;  // top of the page in the view's column of pages
    int32_t section;
    uint32_t flags;  // 0x0800 line-number state known
    int32_t lineNumberState;  // last line number drawn, -1 unknown
    // The file keeps 16 bits of each; a long document places more notes.
    int32_t notesPlaced;
    int32_t notesWaiting;
    int16_t hyphenationCounter;
    // The lines of a note begun on an earlier page that this page shows
    // above its own notes (none: a null note).
    NoteContinuation noteGoingOn;
};
constexpr uint32_t kPageLineNumberKnown = 0x0800;
// Document state word: set while a layout run is in progress.
constexpr uint32_t kDocLayoutLocked = 0x1000;
// Runs keep 12-bit page numbers, so a body holds at most this many pages.
constexpr int kMaxLaidOutPages = 4090;

struct LayoutContext;

// A field that shows the page number of another place: where it is, and
// the order number of the body paragraph that holds or anchors it.
struct PageRefEntry {
    Story* story;
    Paragraph* paragraph;
    int32_t unitOffset;
    int32_t anchorOrdinal;
    Paragraph* anchorParagraph;  // the body paragraph that holds or anchors it
};
constexpr uint32_t kLayoutMetFields = 0x10000000;

// Fields: the display options the field texts follow, bits of the layout
// state word (`layoutFlags`) that each layout run works out from the view
// options and the document's options: dates of printing are refreshed in
// the print set, numbered items in hidden text count only where hidden text
// shows, and on screen field codes (option word A's kDocShowFieldCodes) and
// bookmarks (option word B's kDocShowBookmarks) show when asked for.
constexpr uint32_t kDisplayRefreshPrintDates = 0x0001;
constexpr uint32_t kDisplayHiddenItemsUncounted = 0x0002;
constexpr uint32_t kDisplayFieldCodes = 0x0004;
constexpr uint32_t kDisplayBookmarks = 0x0400;
constexpr uint16_t kDocShowFieldCodes = 0x0080;  // in optionsA
constexpr uint16_t kDocShowBookmarks = 0x0080;   // in optionsB

// Summary information: offsets of its texts in the block and their room.
constexpr int kSummaryTitle = 0;
constexpr int kSummarySubject = 60;
constexpr int kSummaryAuthor = 120;
constexpr int kSummaryKeywords = 180;
constexpr int kSummaryComments = 300;
constexpr int kSummaryUnits = 556;

// An entry of the named-object list: the object (an InlineObject, or a
// drawing object when isDrawing is set), the value layout gave it, its
// flags (0x4: it takes part in formulas) and its kind word (stored files
// keep its high half). Until a stored drawing object is found, its flags
// name it as (drawing page + 1) x 65536 + its position on that page.
struct NamedObjectEntry {
    void* object;
    int32_t isDrawing;
    int32_t value;
    uint32_t flags;
    uint32_t kind;
    // Form navigation: the object's place in the tab order (drawing objects
    // used as form controls also need form flag 8 and not 2).
    int32_t tabOrder;
    uint32_t formFlags;
};
constexpr uint32_t kNamedInFormulas = 0x4;

// The kinds of fields a story holds.
struct StoryFieldMask {
    const Story* story;
    uint32_t mask;
};

// Fax recipients as the document stores them: n pairs of texts (each
// without terminator in a block of its own, null for length 0).
struct FaxRecipientSet {
    uint16_t flags;
    uint16_t count;         // n
    uint16_t* lengths;      // 2n
    wchar_t** texts;        // 2n
};

// The page background: the picture's name and two further names of it,
// its stored data and the import number the picture got.
constexpr int kBackgroundNameUnits = 261;
struct PageBackground {
    wchar_t names[3][kBackgroundNameUnits];
    uint8_t* data;
    uint32_t dataLength;
    int32_t pictureNumber;
};

struct DataField;
struct DataSource;

// The document's data source and the names of its merge fields. The
// record shown (0: the field names) is the document's mergeValue; its
// mergeFlags are the database-field options: bits 0-1 the bracket style
// (1 parentheses, 2 braces, 3 angle brackets, 0 square brackets), bit 2
// numbering, bit 3 the first record of the database-list source holds the
// names.
struct DocumentMergeData {
    wchar_t dataSourcePath[261];  // may be rewritten with where it was found
    int16_t dataSourceType;
    int32_t loadedRecord;      // the record whose values dataFields holds
    DataSource* printSource;   // kept open by a print run
    DataField** dataFields;    // one block: pointers, then the records
    int32_t dataFieldCount;
    wchar_t** fieldNames;      // one block: pointers, then the names
    int32_t fieldNameCount;
    bool firstRecordNames;     // shown record numbers are one less
    bool keepNames;            // set while a print run holds the names
    wchar_t* mergeFieldNames;  // NUL-separated, ended by an empty name
    int32_t mergeFieldNameCapacity;  // characters
    uint32_t viewOptions;      // kViewDataValues, kViewRefreshDataFields
};
constexpr uint32_t kViewDataValues = 0x80;
constexpr uint32_t kViewRefreshDataFields = 0x10000000;

constexpr int kPrinterNameUnits = 140;
constexpr int kReservationUnits = 16;

struct Document {
    int32_t viewMode;
    int32_t screenMargins[3];
    MemPool* smallPool;
    MemPool* largePool;
    MemPool* scratchPool;
    DeviceContext* measuringDevice;

    // Native-file state (native reader).
    int32_t fileVersion;
    uint32_t fileFlags;
    int32_t fileValue;
    int32_t byteSwapped;
    uint32_t* paragraphOffsetChunks[4];  // 16128 file offsets each
    int32_t storedParagraphCount;
    int32_t loadOnDemand;
    void* nativeReader;
    int16_t nativeValue;
    FileObject* openFile;

    DocTable<FontEntry> fonts;
    DocTable<CharFormat> charFormats;
    DocTable<ParaFormat> paraFormats;
    DocTable<CharacterStyle> charStyles;
    DocTable<ParagraphStyle> paraStyles;
    struct ParagraphStyleIndex* paraStyleIndex;  // FindParagraphStyle's (styles.cpp)
    // The paragraph style a file marks as its built-in heading of each level
    // 1 to 9 by the style's identifier rather than its name (a Word file
    // written in another language), its index + 1; 0 for none.
    int16_t builtinHeadingStyles[10];
    DocTable<Section> sections;
    DocTable<PageFormat> pageFormats;
    DocTable<TabList> tabLists;
    DocTable<NumberingDef> numberingDefs;
    DocTable<BorderFormat> borderFormats;
    DocTable<ObjectFormat> objectFormats;
    DocTable<FormatRecord> formatRecords;
    DocTable<HyperlinkTableEntry> hyperlinks;
    DocTable<CharAttributeSet> attributeSets;
    DocTable<ListStyle*> listStyles;
    DocTable<Comment> comments;
    DocTable<Revision*> revisions;  // entry 0 is an empty record
    DocTable<wchar_t*> authors;

    // The settings of footnotes, and of every note not flagged as an
    // endnote; those of endnotes beside them.
    NoteSettings notes;
    NoteSettings endnotes;
    int16_t nativePair[2];
    SortedStringList strings;
    int16_t outlineSpacingFactor;
    int16_t outlineLevelsShown;

    Story body;
    View* firstView;

    // Mail merge, form fields, bookmarks.
    wchar_t* mergeStrings[5];
    uint32_t mergeFlags;
    int32_t mergeValue;
    InlineObject** formFields;
    int32_t formFieldCount;
    int32_t formFieldCapacity;
    void* bookmarks;
    int32_t bookmarkCount;
    int32_t bookmarkCapacity;
    int32_t bookmarkSequence;
    // Above the number of every entry of the bookmark table, so that a new
    // number is known new without a search.
    uint64_t bookmarkNumberBound;

    // Layout working state.
    PageTableEntry* pages;  // second heap
    int32_t pageCount;
    int32_t pageCapacity;
    LayoutContext* mainLayout;
    uint32_t outputOptions;  // bit 0 while formatted for printing
    uint32_t previousLayoutFlags;
    int32_t layoutValue;
    int32_t layoutValueOne;
    int16_t currentPageNumber;
    int16_t currentPageCount;
    int32_t knownPageCount;      // pages of the last complete layout
    int32_t pageRefPasses;       // layouts again for changed page references since they last agreed
    int32_t firstPageTop;        // top of the first page in the view's column of pages
    int32_t halfPageGap;         // half the gap between pages (0 in the no-page mode)

    void* formulaVariables;  // head of the FormulaVariable list
    uint16_t optionsA;
    uint16_t optionsB;  // bit 0x20: measure with the printer
    uint16_t importerViewValues[2];
    int32_t decimalSeparator;
    int32_t modified;
    int32_t modified2;
    wchar_t fileName[262];

    DrawingContainer* drawing;
    DrawingPage* objectLayer;
    DrawingPage* inlineDrawingPage;
    DrawingPage* commentLayer;

    int32_t windowNumber;
    uint32_t gridHorizontal;
    uint32_t gridVertical;
    int32_t snapToGrid;
    int16_t snapSecond;
    int32_t gridValue;
    uint8_t snapTolerance;
    KeyTable* keyTable;
    void* menuOwner;
    void* menu;
    int16_t menuValue;

    // Colour settings: colour index + 1, 0 = default.
    int16_t textColour;
    int16_t commentColour;
    int16_t linkColour;
    int16_t visitedLinkColour;
    int16_t activeLinkColour;
    int16_t settingsWord;

    int16_t requestedType;
    wchar_t sourcePath[262];
    int32_t detectedFormat;

    int32_t creationTime;
    int32_t otherTime;
    int32_t modificationTime;
    wchar_t* statisticsTexts[2];
    int32_t firstChangeDone;
    // Counts the changes marked: what was worked out from the text keeps
    // the count it was worked out at.
    uint32_t changeCount;

    int32_t noPageDisplay;
    int32_t readOnly;
    uint32_t stateFlags;  // 0x200: new undo records join the group record
    UndoRecord* undoGroup;
    uint32_t compatibilityFlags;
    uint32_t layoutFlags;
    int32_t undoGroupDepth;
    int32_t undoGroupCount;

    int32_t commentDisplay;
    int32_t commentAreaWidth;
    int32_t commentColourFixed;  // -1 = the author's colour

    ChangeTrackingSettings tracking;

    DocumentColours colours;  // the document's own colour list (indices from 512)

    ObjectHandleTable objectHandles;

    // Painting: the page surface (colour index + 1, 0 none; the background
    // picture's file name, null none) and the layout options word the
    // painters read.
    int16_t pageColour;
    wchar_t* backgroundPicture;
    uint32_t paintLayoutOptions;
    // Imported documents: the heading levels a table of contents takes
    // (1-15), 0 when no contents field gave them.
    int32_t contentsDepth;
    // Word import: the generation of Word the document was read from (15,
    // 2 or 13; other readers' codes otherwise) and the count of saves.
    int32_t loadedFormat;
    int32_t revisionNumber;
    // Document windows: the number of an untitled document (negative for
    // a document that shows no window's menus).
    int32_t untitledNumber;

    // Field texts after pagination: the fields that show page numbers of
    // other places (kept in the document's heap), and the kinds of content
    // layout met (bit 0x10000000: a field's text was asked for).
    PageRefEntry* pageRefs;
    int32_t pageRefCount;
    int32_t pageRefCapacity;
    uint32_t layoutMet;
    // Set: the field refresh replaces page, date, number, calculation and
    // reference fields by their text.
    int32_t fieldsToText;
    // Document view: system font (0x1) and time (0x2) changes that reached
    // an inactive window, applied when it next gets the focus or paints.
    uint32_t viewPendingChanges;
    // The change word that the stories' change words are carried up to.
    uint32_t changeWord;
    // Comment balloons: 0 right of the text, 1 left of it, 2 right on even
    // page indexes and left on odd ones, 3 the reverse.
    int32_t balloonSide;
    // Hyperlink table: set once the full table was reported in the log.
    int32_t hyperlinkLimitLogged;
    // The header and footer dialog's options, as a value: the drawing grid
    // above (GetHeaderFooterOptions, docmodel/header_footer_options.h), so
    // that the dialog, its undo step, the native reader and the painting
    // share one record. The dialog edits the upper halves of words[0] and
    // words[1] and the lower half of words[2] on its second page, the rest
    // on its first.
    struct HeaderFooterOptions {
        uint32_t words[3];   // gridHorizontal, gridVertical, snapToGrid
        uint16_t switchWord; // snapSecond
        uint8_t optionByte;  // gridOption
        int32_t distance;    // gridValue, 1/1200 inch
    };
    // The drawing grid's byte that the header and footer dialog switches.
    uint8_t gridOption;
    // Word import: the file's display switches (option words) and its form
    // or revision protection: flags (bit 1 protected, bit 2 of an older
    // generation), the file's 32-bit key and "*" as the stand-in for the
    // unknown password.
    uint16_t optionWord1;
    uint16_t optionWord2;
    uint32_t protectionFlags;
    uint32_t protectionKey;
    wchar_t protectionPassword[16];
    // Layout: the fast update after typing (its span and pending runs, in
    // the document's heap; null until the first update).
    struct FastUpdateState* fastUpdate;
    // Layout: the pages of the page layout, for the views that lay the text
    // out on pages of their own (null until first taken).
    struct PrintedPages* printedPages;
    // Document view: the zoom the next view of the document starts from
    // (mode 0 percentage, 1 whole page, 2 page width, and the zoom value),
    // and the mark by which relaying every page view handles a document once.
    uint8_t storedZoomMode;
    int32_t storedZoom;
    uint8_t viewRelayoutMark;
    // Loading: the view mode (0 to 3) a loaded file was saved in, which the
    // first view of the document takes with the stored zoom.
    uint8_t storedViewMode;
    // Rich-text control: 1 for the document a control holds (never a file's).
    uint8_t richTextControl;
    // Layout refresh: the change word of the last repaint request and the
    // changes kept for the next one; the page width of the normal view
    // wrapped to its window (0 until a view tells it); set while fonts of
    // one name wait to be merged once the layout is complete.
    uint32_t lastChangeWord;
    uint32_t pendingChangeWord;
    int32_t windowPageWidth;
    uint8_t fontMergePending;

    // Fields and formulas: the summary texts (kSummaryUnits units at the kSummary offsets, or null), the
    // user's names the fields show, the named-object list, and the field
    // kinds per story and of the whole document.
    wchar_t* summary;
    wchar_t* userFirstNames;
    wchar_t* userLastName;
    NamedObjectEntry* namedObjects;
    int32_t namedCount;
    int32_t namedCapacity;
    // The tab order and form flags of entries that a new layout dropped,
    // given back when their object is registered again.
    NamedObjectEntry* droppedFormEntries;
    int32_t droppedFormCount;
    StoryFieldMask* storyMasks;
    int32_t storyMaskCount;
    int32_t storyMaskCapacity;
    uint32_t documentFieldMask;
    // Layout for the page fields: the total page count of the last complete
    // layout and the page and section being laid out.
    int32_t totalPageCount;
    int32_t layoutPage;
    int32_t layoutSection;
    // Mail merge: the data source and the merge-field names.
    DocumentMergeData merge;
    // Stored with the document: the printer it was formatted for, the
    // reservation text, the document flag word (0x20 main drawing layer,
    // 0x40 inline drawing page, 0x40000 comment layer, 0x1000000), the two
    // page-count words of the last layout (-1: not counted), the value of
    // the mail-merge settings, the fax recipients and the page background.
    wchar_t printerName[kPrinterNameUnits + 1];
    wchar_t reservationText[kReservationUnits + 1];
    uint32_t documentFlags;
    int32_t storedPageCounts[2];
    int32_t mergeSettingValue;
    FaxRecipientSet fax;
    PageBackground background;
};

// Object handles kept in object escapes. Register returns 0 without memory.
uint32_t RegisterObjectHandle(Document* doc, InlineObject* object);
InlineObject* ObjectFromHandle(const Document* doc, uint32_t handle);
void ReleaseObjectHandle(Document* doc, uint32_t handle);

// The document's field data: texts copied into AllocMem blocks (null
// clears); SetSummaryText takes one of the kSummary offsets. Both return 0
// without memory.
int SetSummaryText(Document* doc, int offset, const wchar_t* text);
int SetUserNames(Document* doc, const wchar_t* firstNames, const wchar_t* lastName);
// Whether the fields show their codes in place of their results now.
inline bool FieldCodesShown(const Document* doc) { return doc && (doc->layoutFlags & kDisplayFieldCodes) != 0; }
void FreeFaxRecipients(FaxRecipientSet* list);
void FreePageBackground(PageBackground* background);
// Frees what the field data above holds (the formula variables and the
// merge data among it) and sets it back as a new document has it.
void FreeDocumentFieldData(Document* doc);
